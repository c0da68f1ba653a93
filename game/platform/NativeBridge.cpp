// The platform bridge: forwards to the installed host.
#include "game/platform/NativeBridge.h"

#include "game/platform/Host.h"

namespace PlatformEx {
namespace {

// Passes each call on to one shared host pointer, tested anew every time, so a host may be
// installed or removed between calls. Raw text pointers become strings here first, because
// building a std::string from null is undefined.
std::string textOf(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace

Host* NativeBridge::_host = nullptr;

// Replaces the previous host without deleting it.
void NativeBridge::setHost(Host* host) { _host = host; }

Host* NativeBridge::getHost() { return _host; }

void NativeBridge::sendAnalyticsScreen(const std::string& name) {
    if (_host) _host->sendAnalyticsScreen(name);
}

void NativeBridge::sendAnalyticsEvent(const std::string& screen, const std::string& category, const std::string& action,
                                      const std::string& label, int value) {
    if (_host) _host->sendAnalyticsEvent(screen, category, action, label, value);
}

void NativeBridge::openStorePage(const char* address) {
    if (_host) _host->openStorePage(textOf(address));
}

void NativeBridge::openReview(const char* address) {
    if (_host) _host->openReview(textOf(address));
}

// With no host the answer is false, as the test stops before the call.
bool NativeBridge::isNewReviewController() { return _host && _host->isNewReviewController(); }

std::string NativeBridge::getLanguageCode() { return _host ? _host->getLanguageCode() : std::string(); }

void NativeBridge::openShareDialog(const char* text, const char* path) {
    if (_host) _host->openShareDialog(textOf(text), textOf(path));
}

std::string NativeBridge::getRemoteConfig(const std::string& key) {
    // No host looks the same as a key without a value: the title's ticker drops "" and stays
    // hidden.
    return _host ? _host->getRemoteConfig(key) : std::string();
}

}  // namespace PlatformEx
