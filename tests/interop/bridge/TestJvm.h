// The one Java VM of a test process (a process can start only one), started on first use with the
// bridge tests' host classes on its class path and JNI checking (-Xcheck:jni) on.
#pragma once

#include <string>
#include <vector>

#include <jni.h>

namespace lqtest {

JavaVM* testJavaVM();
JNIEnv* testJniEnv();  // of the calling thread, which must be the one that started the VM

// What the VM printed since the last call (its JNI-checking warnings among it), and forgets it.
std::string takeJvmOutput();

// The calls bridgetest/RecordingHost has seen since the last time, one a line.
std::vector<std::string> takeRecordedCalls();
// How RecordingHost writes a text it received: its code points in hex ("[41,3042]").
std::string codePoints(const std::string& utf8);

}  // namespace lqtest
