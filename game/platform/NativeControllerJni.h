// The Android side of the platform bridge: each call runs one static method of the host activity
// class through JNI. Built only where the JNI headers are found.
#pragma once

#include <string>

#include <jni.h>

namespace PlatformEx {

class Host;

class NativeControllerJni {
public:
    // Set once at start-up (from JNI_OnLoad): the VM and the host activity class in JNI form
    // ("org/example/GameActivity"). Until then every call is quiet. The class is looked up here,
    // on the calling thread, and kept: from JNI_OnLoad that finds it through the app's class
    // loader, which a thread the engine attached later (the game's main thread) cannot reach.
    // A class not found here is looked up again at each call.
    static void setJavaVM(JavaVM* vm, const char* hostClassName);
    static JavaVM* getJavaVM() { return _vm; }

    // Every call returns at once, quietly, when the calling thread has no JNI environment, the
    // class or the method is missing, or the host method throws; the string calls then give "".
    // A null pointer counts as "".
    static void sendAnalyticsScreen(const char* name);
    static void sendAnalyticsEvent(const char* screen, const char* category, const char* action, const char* label,
                                   int value);
    static void openStorePage(const char* address);
    static void openReview(const char* address);  // the host has one method for both
    static std::string getLanguageCode();
    static void openShareDialog(const char* text, const char* path);
    static std::string getRemoteConfig(const char* key);

    // A host for NativeBridge::setHost that forwards every call here.
    static Host& getHost();

private:
    static JavaVM* _vm;
    static std::string _hostClassName;
    static jclass _hostClass;  // a global reference, or null
};

}  // namespace PlatformEx
