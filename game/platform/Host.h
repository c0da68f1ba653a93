// What answers the platform bridge's calls: the host activity through JNI on Android, the desktop
// host on a desktop, a fake in tests.
#pragma once

#include <string>

namespace PlatformEx {

class Host {
public:
    virtual ~Host() = default;

    // Analytics: fire and forget.
    virtual void sendAnalyticsScreen(const std::string& name) = 0;
    virtual void sendAnalyticsEvent(const std::string& screen, const std::string& category, const std::string& action,
                                    const std::string& label, int value) = 0;
    // Store and review pages open beside the game; the call returns at once.
    virtual void openStorePage(const std::string& address) = 0;
    virtual void openReview(const std::string& address) = 0;
    virtual bool isNewReviewController() = 0;
    virtual std::string getLanguageCode() = 0;
    // text: the message to share; path: the full path of a JPEG screenshot.
    virtual void openShareDialog(const std::string& text, const std::string& path) = 0;
    // The current value, "" when there is none.
    virtual std::string getRemoteConfig(const std::string& key) = 0;
};

}  // namespace PlatformEx
