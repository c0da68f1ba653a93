// The game's one channel to the platform: analytics, the share sheet, store pages, the device
// language and remote configuration values. Every call goes to the installed host; with none
// installed every call is quiet and the string calls return "".
#pragma once

#include <string>

namespace PlatformEx {

class Host;

class NativeBridge {
public:
    // The host is not owned and must outlive its installation; nullptr removes it.
    static void setHost(Host* host);
    static Host* getHost();

    static void sendAnalyticsScreen(const std::string& name);
    static void sendAnalyticsEvent(const std::string& screen, const std::string& category, const std::string& action,
                                   const std::string& label, int value);
    // A null pointer counts as "" in every call below.
    static void openStorePage(const char* address);
    static void openReview(const char* address);
    static bool isNewReviewController();  // asked only on iPhone and iPad targets
    static std::string getLanguageCode();
    static void openShareDialog(const char* text, const char* path);
    static std::string getRemoteConfig(const std::string& key);

private:
    static Host* _host;
};

}  // namespace PlatformEx
