// The phone build's native module loaded as a phone loads it: the host activity, whose class
// comes from a class loader of its own, loads the module, and the VM calls its JNI_OnLoad. From
// then on the platform bridge reaches the activity, from the loading thread and from a thread
// the engine attaches later (the game's main thread on a phone), which cannot find the class.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "game/platform/NativeBridge.h"
#include "tests/interop/bridge/TestJvm.h"

namespace {

using lqtest::codePoints;
using PlatformEx::NativeBridge;

// bridgetest/PhoneLoader.start(classes, module), with any Java exception described and cleared.
bool startThePhone(JNIEnv* env) {
    jclass loader = env->FindClass("bridgetest/PhoneLoader");
    if (!loader) return false;
    jmethodID start = env->GetStaticMethodID(loader, "start", "(Ljava/lang/String;Ljava/lang/String;)V");
    jstring classes = env->NewStringUTF(LQ_PHONE_CLASSES_DIR);
    jstring module = env->NewStringUTF(LQ_PHONE_MODULE);
    if (start) env->CallStaticVoidMethod(loader, start, classes, module);
    const bool failed = !start || env->ExceptionCheck();
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    env->DeleteLocalRef(module);
    env->DeleteLocalRef(classes);
    env->DeleteLocalRef(loader);
    return !failed;
}

TEST(PhoneModule, LoadedThroughItsEntryTheBridgeReachesTheHostActivity) {
    JNIEnv* env = lqtest::testJniEnv();
    ASSERT_NE(env, nullptr) << "the Java VM did not start";
    // Linked in, the module is in memory, but nothing of it has been entered yet.
    EXPECT_EQ(NativeBridge::getHost(), nullptr);
    EXPECT_EQ(NativeBridge::getLanguageCode(), "");

    ASSERT_TRUE(startThePhone(env));
    ASSERT_NE(NativeBridge::getHost(), nullptr);
    // The activity is out of the system class loader's reach, as an app's classes are.
    jclass direct = env->FindClass("com/lanternquill/game/GameActivity");
    EXPECT_EQ(direct, nullptr);
    env->ExceptionClear();
    lqtest::takeJvmOutput();

    EXPECT_EQ(NativeBridge::getLanguageCode(), "zh-Hant");
    NativeBridge::sendAnalyticsScreen("TitleScene");
    NativeBridge::sendAnalyticsEvent("GameApplication", u8"アプリ", u8"起動", u8"新規", 0);
    NativeBridge::openStorePage("https://apps.lanternquill.example/android/details?id=com.lanternquill.quindle");
    NativeBridge::openShareDialog(u8"謎を解いた！", "/data/shot.jpg");
    EXPECT_EQ(NativeBridge::getRemoteConfig("title_info_00"), u8"お知らせ：\"新章\" 𠮷🔍");

    std::string fromEngineThread;
    std::thread engineThread([&] {
        JavaVM* vm = lqtest::testJavaVM();
        void* threadEnv = nullptr;
        if (vm->AttachCurrentThread(&threadEnv, nullptr) != JNI_OK) return;
        fromEngineThread = NativeBridge::getLanguageCode();
        vm->DetachCurrentThread();
    });
    engineThread.join();
    EXPECT_EQ(fromEngineThread, "zh-Hant");

    const std::vector<std::string> expected = {
        "getLanguageCode",
        "sendAnalyticsScreen " + codePoints("TitleScene"),
        "sendAnalyticsEvent " + codePoints("GameApplication") + " " + codePoints(u8"アプリ") + " " +
            codePoints(u8"起動") + " " + codePoints(u8"新規") + " 0",
        "openStorePage " + codePoints("https://apps.lanternquill.example/android/details?id=com.lanternquill.quindle"),
        "openShareDialog " + codePoints(u8"謎を解いた！") + " " + codePoints("/data/shot.jpg"),
        "getRemoteConfig " + codePoints("title_info_00"),
        "getLanguageCode",
    };
    EXPECT_EQ(lqtest::takeRecordedCalls(), expected);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(lqtest::takeJvmOutput(), "");
}

}  // namespace
