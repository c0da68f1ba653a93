// The JNI bridge against a real Java VM and the host classes in tests/fixtures/bridge/.
#include "game/platform/NativeControllerJni.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "game/platform/NativeBridge.h"
#include "tests/interop/bridge/TestJvm.h"

namespace {

using PlatformEx::NativeControllerJni;

// Drives the native side of the bridge against a real Java VM and checks what arrives in Java and
// what comes back. A test points the bridge at a host class by name, makes calls, and compares the
// lines the recording host kept with the expected ones. The VM, the chosen host class, the record
// and the captured VM output are shared by the whole process, so the fixture empties or resets
// them around each test. Other tests choose hosts that are absent, mismatched or throwing and
// expect empty answers with no Java exception left pending.
const char* const RECORDING_HOST = "bridgetest/RecordingHost";

using lqtest::codePoints;

// TearDown's checks apply to each test, so one that asserts nothing about JNI itself still fails
// on a VM warning or a pending exception. Output that a test takes for itself is no longer seen
// there.
class NativeControllerJniTest : public ::testing::Test {
protected:
    void SetUp() override {
        _env = lqtest::testJniEnv();
        ASSERT_NE(_env, nullptr) << "the Java VM did not start";
        // Set anew each time, because TearDown unsets it and several tests switch to another
        // class.
        NativeControllerJni::setJavaVM(lqtest::testJavaVM(), RECORDING_HOST);
        // Both calls drain what the VM's start or an earlier test left, so that later comparisons
        // see this test's traces only.
        takeHostCalls();
        lqtest::takeJvmOutput();
    }

    void TearDown() override {
        // -Xcheck:jni reports a call made while an exception is pending or left unchecked, and a
        // frame holding more local references than it planned for.
        if (_env) {
            EXPECT_FALSE(_env->ExceptionCheck());
            EXPECT_EQ(lqtest::takeJvmOutput(), "");
        }
        // Done even when the VM did not start, so that neither the class chosen by a test nor a
        // NativeBridge host carries over to the next.
        NativeControllerJni::setJavaVM(nullptr, nullptr);
        PlatformEx::NativeBridge::setHost(nullptr);
    }

    std::vector<std::string> takeHostCalls() { return lqtest::takeRecordedCalls(); }

    // Every call of the bridge once, with answers ignored.
    static void callEverything(const char* text) {
        NativeControllerJni::sendAnalyticsScreen(text);
        NativeControllerJni::sendAnalyticsEvent(text, text, text, text, 7);
        NativeControllerJni::openStorePage(text);
        NativeControllerJni::openReview(text);
        NativeControllerJni::getLanguageCode();
        NativeControllerJni::openShareDialog(text, text);
        NativeControllerJni::getRemoteConfig(text);
    }

    // Belongs to the thread that runs the tests; a JNI environment must not be used from another
    // thread.
    JNIEnv* _env = nullptr;
};

TEST_F(NativeControllerJniTest, EveryCallReachesItsHostMethodWithTextIntact) {
    // Each text strains the conversion in its own way: nothing at all, quotes and a backslash,
    // three-byte characters, characters that need a surrogate pair, and control characters.
    const std::string texts[] = {
        "",
        "say \"hi\" \\ back",
        u8"第1章脱出",
        u8"ヒント回数",
        u8"𠮷野家の🔍",  // outside the basic plane: four bytes in UTF-8, six in JNI's modified form
        u8"改行\nと\tタブ",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::string path = "/data/shots/" + text + ".jpg";
        // Hex code points keep each recorded call on one ASCII line. The last text becomes
        // [6539,884c,a,3068,9,30bf,30d6], where its line break is just "a" and cannot split the
        // entry.
        const std::string t = codePoints(text);
        NativeControllerJni::sendAnalyticsScreen(text.c_str());
        NativeControllerJni::sendAnalyticsEvent(text.c_str(), "cat", "act", "lab", -42);
        NativeControllerJni::openStorePage(("https://example.com/" + text).c_str());
        NativeControllerJni::openReview(text.c_str());
        NativeControllerJni::openShareDialog(text.c_str(), path.c_str());
        NativeControllerJni::getRemoteConfig(text.c_str());
        const std::vector<std::string> expected = {
            "sendAnalyticsScreen " + t,
            "sendAnalyticsEvent " + t + " " + codePoints("cat") + " " + codePoints("act") + " " + codePoints("lab") +
                " -42",
            "openStorePage " + codePoints("https://example.com/" + text),
            "openStorePage " + t,  // a review opens through the store page method
            "openShareDialog " + t + " " + codePoints(path),
            "getRemoteConfig " + t,
        };
        // Taking the calls also empties the record, so each text is compared with its own six
        // lines.
        EXPECT_EQ(takeHostCalls(), expected);
    }
}

// A null pointer has to reach Java as an empty string: the record shows [], the same as for "",
// and the calls are made rather than skipped.
TEST_F(NativeControllerJniTest, NullTextsArriveAsEmptyStrings) {
    NativeControllerJni::sendAnalyticsEvent(nullptr, nullptr, nullptr, nullptr, 0);
    NativeControllerJni::openShareDialog(nullptr, nullptr);
    EXPECT_EQ(NativeControllerJni::getRemoteConfig(nullptr), "");
    EXPECT_EQ(takeHostCalls(), (std::vector<std::string>{"sendAnalyticsEvent [] [] [] [] 0", "openShareDialog [] []",
                                                         "getRemoteConfig []"}));
}

TEST_F(NativeControllerJniTest, StringsComeBackAsUtf8) {
    EXPECT_EQ(NativeControllerJni::getLanguageCode(), "zh-Hant");
    // Java holds each of the last two characters as a surrogate pair; they have to come back as
    // one four-byte UTF-8 sequence each, not as two encoded halves.
    EXPECT_EQ(NativeControllerJni::getRemoteConfig("title_info_00"), u8"お知らせ：\"新章\" 𠮷🔍");
    EXPECT_EQ(NativeControllerJni::getRemoteConfig("empty"), "");
    EXPECT_EQ(NativeControllerJni::getRemoteConfig("title_info_09"), "");  // the host answers null
    // One language call and three configuration calls: the one answered with null reached the host
    // too.
    EXPECT_EQ(takeHostCalls().size(), 4u);
}

TEST_F(NativeControllerJniTest, MissingClassOrMethodReturnsAtOnceWithEmptyAnswers) {
    const char* const classes[] = {
        "bridgetest/NoSuchHost",
        "bridgetest.RecordingHost",   // dotted: not a JNI class name
        "bridgetest/MismatchedHost",  // every method there under another signature
        "",
    };
    for (const char* name : classes) {
        SCOPED_TRACE(name);
        NativeControllerJni::setJavaVM(lqtest::testJavaVM(), name);
        // In JNI a failed class or method lookup leaves an exception pending, and few JNI
        // functions may be called in that state. Running all the calls in a row shows that each
        // failure is cleared before the next call.
        callEverything(u8"テキスト");
        EXPECT_EQ(NativeControllerJni::getLanguageCode(), "");
        EXPECT_EQ(NativeControllerJni::getRemoteConfig("title_info_00"), "");
        EXPECT_FALSE(_env->ExceptionCheck());
        EXPECT_EQ(takeHostCalls(), std::vector<std::string>{});  // MismatchedHost records here too
    }
}

TEST_F(NativeControllerJniTest, ThrowingHostMethodIsClearedAndTheGameGoesOn) {
    NativeControllerJni::setJavaVM(lqtest::testJavaVM(), "bridgetest/ThrowingHost");
    callEverything("x");
    EXPECT_EQ(NativeControllerJni::getLanguageCode(), "");
    EXPECT_EQ(NativeControllerJni::getRemoteConfig("title_info_00"), "");
    EXPECT_FALSE(_env->ExceptionCheck());

    // Going back to a working host shows that earlier exceptions do not switch the bridge off for
    // good.
    NativeControllerJni::setJavaVM(lqtest::testJavaVM(), RECORDING_HOST);
    EXPECT_EQ(NativeControllerJni::getLanguageCode(), "zh-Hant");
}

TEST_F(NativeControllerJniTest, NoLocalReferenceIsLeftBehind) {
    // Under -Xcheck:jni the VM warns as soon as a frame holds more local references than planned
    // (the capacity asked for plus a margin of 32); a call that leaked even one would pass that
    // within the loop. The failing paths must release theirs too.
    const char* const hosts[] = {RECORDING_HOST, "bridgetest/ThrowingHost", "bridgetest/MismatchedHost"};
    for (const char* host : hosts) {
        SCOPED_TRACE(host);
        NativeControllerJni::setJavaVM(lqtest::testJavaVM(), host);
        // With a frame planned for 1 reference the warning comes beyond 1 + 32 = 33. One leak per
        // round of callEverything would add up to 40 in the loop below.
        ASSERT_EQ(_env->PushLocalFrame(1), JNI_OK);
        for (int i = 0; i < 40; ++i) callEverything(u8"参照");
        // Drops whatever gathered in this frame, so the next host starts from a fresh one.
        _env->PopLocalFrame(nullptr);
        // Taken once per host, so that a warning is charged to the host named in the trace.
        EXPECT_EQ(lqtest::takeJvmOutput().find("JNI local refs"), std::string::npos);
    }
    // The recording host alone has logged 40 rounds of 7 calls, 280 lines that no check here
    // needs.
    takeHostCalls();
}

// A new std::thread is not attached to the VM and so has no JNI environment. The bridge has to
// answer with empty strings there and not attach the thread on its own.
TEST_F(NativeControllerJniTest, ThreadWithoutJniEnvironmentGetsEmptyAnswers) {
    // A start value other than "" tells an empty answer from an assignment that never happened.
    std::string language = "unset";
    std::string remote = "unset";
    std::thread outsider([&] {
        callEverything("x");
        language = NativeControllerJni::getLanguageCode();
        remote = NativeControllerJni::getRemoteConfig("title_info_00");
    });
    // The strings are written by the other thread and may be read only after the join.
    outsider.join();
    EXPECT_EQ(language, "");
    EXPECT_EQ(remote, "");
    EXPECT_EQ(takeHostCalls(), std::vector<std::string>{});
}

// Goes in one layer higher, through NativeBridge with the JNI host installed, to show that calls
// and answers pass both layers.
TEST_F(NativeControllerJniTest, NativeBridgeReachesTheHostThroughTheJniHost) {
    PlatformEx::NativeBridge::setHost(&NativeControllerJni::getHost());
    PlatformEx::NativeBridge::sendAnalyticsEvent("NovelScene", u8"第2章脱出", u8"ヒント回数", u8"第2章", 3);
    // The null becomes an empty text on the way, and the review appears in the record as
    // openStorePage [].
    PlatformEx::NativeBridge::openReview(nullptr);
    EXPECT_EQ(PlatformEx::NativeBridge::getLanguageCode(), "zh-Hant");
    // Has no line in the expected record: this answer comes without a recorded host call.
    EXPECT_FALSE(PlatformEx::NativeBridge::isNewReviewController());
    const std::vector<std::string> expected = {
        "sendAnalyticsEvent " + codePoints("NovelScene") + " " + codePoints(u8"第2章脱出") + " " +
            codePoints(u8"ヒント回数") + " " + codePoints(u8"第2章") + " 3",
        "openStorePage []",
        "getLanguageCode",
    };
    EXPECT_EQ(takeHostCalls(), expected);
}

}  // namespace
