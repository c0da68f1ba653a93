// The bridge forwards to whichever host is installed, and is quiet without one.
#include "game/platform/NativeBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/platform/Host.h"

namespace {

using PlatformEx::NativeBridge;

// Turns each request into one string with "|" between its arguments, so that a lost, swapped or
// altered argument shows in a plain comparison. The getters answer with values unlike the "" and
// false that the bridge gives without a host, so a forwarded question can't be mistaken for an
// unanswered one.
class FakeHost : public PlatformEx::Host {
public:
    std::vector<std::string> calls;

    void sendAnalyticsScreen(const std::string& name) override { calls.push_back("screen " + name); }
    void sendAnalyticsEvent(const std::string& screen, const std::string& category, const std::string& action,
                            const std::string& label, int value) override {
        calls.push_back("event " + screen + "|" + category + "|" + action + "|" + label + "|" + std::to_string(value));
    }
    void openStorePage(const std::string& address) override { calls.push_back("store " + address); }
    void openReview(const std::string& address) override { calls.push_back("review " + address); }
    bool isNewReviewController() override { return true; }
    std::string getLanguageCode() override { return "zh-Hans"; }
    void openShareDialog(const std::string& text, const std::string& path) override {
        calls.push_back("share " + text + "|" + path);
    }
    std::string getRemoteConfig(const std::string& key) override { return "value of " + key; }
};

// Passes a null address and a null path among the ordinary values, so both tests also cover null
// pointers, with and without a host. The getters are left to the tests, which expect different
// answers.
void callEverything() {
    NativeBridge::sendAnalyticsScreen("TitleScene");
    NativeBridge::sendAnalyticsEvent("NovelScene", u8"第1章脱出", u8"ヒント回数", u8"第1章", 4);
    NativeBridge::openStorePage("https://example.com/app");
    NativeBridge::openReview(nullptr);
    NativeBridge::openShareDialog(u8"シェア", nullptr);
}

TEST(NativeBridge, WithoutHostEveryCallIsQuiet) {
    // The host is shared by the whole process, so none may be left over from another test.
    NativeBridge::setHost(nullptr);
    callEverything();
    EXPECT_EQ(NativeBridge::getLanguageCode(), "");
    EXPECT_EQ(NativeBridge::getRemoteConfig("title_info_00"), "");
    EXPECT_FALSE(NativeBridge::isNewReviewController());
}

TEST(NativeBridge, ForwardsEveryCallToTheInstalledHost) {
    FakeHost host;
    NativeBridge::setHost(&host);
    callEverything();
    EXPECT_EQ(NativeBridge::getLanguageCode(), "zh-Hans");
    EXPECT_EQ(NativeBridge::getRemoteConfig("title_info_03"), "value of title_info_03");
    EXPECT_TRUE(NativeBridge::isNewReviewController());
    const std::vector<std::string> expected = {
        "screen TitleScene", u8"event NovelScene|第1章脱出|ヒント回数|第1章|4", "store https://example.com/app",
        "review ",  // a null address counts as ""
        u8"share シェア|",
    };
    EXPECT_EQ(host.calls, expected);

    // The host lives on this function's stack and must be uninstalled before it goes. The call
    // that follows must then leave its list unchanged.
    NativeBridge::setHost(nullptr);
    NativeBridge::sendAnalyticsScreen("after");
    EXPECT_EQ(host.calls.size(), expected.size());
}

}  // namespace
