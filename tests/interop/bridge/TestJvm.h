// The one Java VM of a test process (a process can start only one), started on first use with the
// bridge tests' host classes on its class path and JNI checking (-Xcheck:jni) on.
#pragma once

#include <string>

#include <jni.h>

namespace lqtest {

JavaVM* testJavaVM();
JNIEnv* testJniEnv();  // of the calling thread, which must be the one that started the VM

// What the VM printed since the last call (its JNI-checking warnings among it), and forgets it.
std::string takeJvmOutput();

}  // namespace lqtest
