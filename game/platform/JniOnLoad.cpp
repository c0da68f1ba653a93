// The phone build's entry: the Java side loads the native module (System.loadLibrary), and the
// VM calls JNI_OnLoad in it before anything else of the game runs.
#include <jni.h>

#include "game/platform/NativeBridge.h"
#include "game/platform/NativeControllerJni.h"

#ifndef LQ_JNI_HOST_CLASS
#error "LQ_JNI_HOST_CLASS names the host activity class (a build setting of game/platform)"
#endif

// Keeps the VM and the host activity class, and routes the platform bridge (language, analytics,
// store and review pages, share sheet, remote configuration) to the activity. Runs on the thread
// that loads the module, whose class loader is the app's: the class is found here or never.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    PlatformEx::NativeControllerJni::setJavaVM(vm, LQ_JNI_HOST_CLASS);
    PlatformEx::NativeBridge::setHost(&PlatformEx::NativeControllerJni::getHost());
    return JNI_VERSION_1_6;
}
