// The platform bridge over JNI.
#include "game/platform/NativeControllerJni.h"

#include <vector>

#include "engine/base/Utf.h"
#include "game/platform/Host.h"

namespace PlatformEx {
namespace {

// A host method may throw and a failed lookup leaves an error pending; either must be cleared
// before the next JNI call. True when there was one.
bool clearPendingException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// A local reference deleted when the scope ends, so no call leaves one behind.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject ref) : _env(env), _ref(ref) {}
    ~LocalRef() {
        if (_ref) _env->DeleteLocalRef(_ref);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject get() const { return _ref; }

private:
    JNIEnv* _env;
    jobject _ref;
};

// Text crosses as UTF-16: the UTF-8 flavour of NewStringUTF/GetStringUTFChars is JNI's modified
// form, which spells letters outside the basic plane (rare kanji, emoji) differently.
jstring newJavaString(JNIEnv* env, const char* text) {
    const std::u16string units = engine::utf::utf8ToUtf16(text ? text : "");
    const std::vector<jchar> chars(units.begin(), units.end());
    jstring result = env->NewString(chars.data(), static_cast<jsize>(chars.size()));
    if (!result) clearPendingException(env);  // out of memory
    return result;
}

std::string utf8FromJava(JNIEnv* env, jstring text) {
    if (!text) return std::string();
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> chars(static_cast<std::size_t>(length));
    env->GetStringRegion(text, 0, length, chars.data());
    if (clearPendingException(env)) return std::string();
    return engine::utf::utf16ToUtf8(std::u16string(chars.begin(), chars.end()));
}

JNIEnv* threadEnv(JavaVM* vm) {
    void* env = nullptr;
    if (!vm || vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

// One static method of the host class, looked up for the calling thread: in the class kept at
// start-up when there is one, else in the class found by name now.
class HostMethod {
public:
    HostMethod(JavaVM* vm, jclass kept, const std::string& className, const char* name, const char* signature) {
        _env = threadEnv(vm);
        if (!_env || className.empty()) return;
        _class = kept;
        if (!_class) {
            _class = _env->FindClass(className.c_str());
            _ownsClass = _class != nullptr;
        }
        if (!_class) {
            clearPendingException(_env);  // NoClassDefFoundError
            return;
        }
        _id = _env->GetStaticMethodID(_class, name, signature);
        if (!_id) clearPendingException(_env);  // NoSuchMethodError
    }
    ~HostMethod() {
        if (_ownsClass) _env->DeleteLocalRef(_class);
    }
    HostMethod(const HostMethod&) = delete;
    HostMethod& operator=(const HostMethod&) = delete;

    bool found() const { return _id != nullptr; }
    JNIEnv* env() const { return _env; }

    template <typename... Args>
    void callVoid(Args... args) {
        _env->CallStaticVoidMethod(_class, _id, args...);
        clearPendingException(_env);
    }

    template <typename... Args>
    std::string callString(Args... args) {
        LocalRef result(_env, _env->CallStaticObjectMethod(_class, _id, args...));
        if (clearPendingException(_env)) return std::string();
        return utf8FromJava(_env, static_cast<jstring>(result.get()));
    }

private:
    JNIEnv* _env = nullptr;
    jclass _class = nullptr;
    bool _ownsClass = false;  // a local reference of this call
    jmethodID _id = nullptr;
};

// Calls a void host method that takes one text.
void callWithText(HostMethod& method, const char* text) {
    if (!method.found()) return;
    LocalRef jtext(method.env(), newJavaString(method.env(), text));
    if (jtext.get()) method.callVoid(jtext.get());
}

class JniHost : public Host {
public:
    void sendAnalyticsScreen(const std::string& name) override {
        NativeControllerJni::sendAnalyticsScreen(name.c_str());
    }
    void sendAnalyticsEvent(const std::string& screen, const std::string& category, const std::string& action,
                            const std::string& label, int value) override {
        NativeControllerJni::sendAnalyticsEvent(screen.c_str(), category.c_str(), action.c_str(), label.c_str(), value);
    }
    void openStorePage(const std::string& address) override { NativeControllerJni::openStorePage(address.c_str()); }
    void openReview(const std::string& address) override { NativeControllerJni::openReview(address.c_str()); }
    // Android has no review controller to choose; the game never asks there.
    bool isNewReviewController() override { return false; }
    std::string getLanguageCode() override { return NativeControllerJni::getLanguageCode(); }
    void openShareDialog(const std::string& text, const std::string& path) override {
        NativeControllerJni::openShareDialog(text.c_str(), path.c_str());
    }
    std::string getRemoteConfig(const std::string& key) override {
        return NativeControllerJni::getRemoteConfig(key.c_str());
    }
};

}  // namespace

JavaVM* NativeControllerJni::_vm = nullptr;
std::string NativeControllerJni::_hostClassName;
jclass NativeControllerJni::_hostClass = nullptr;

void NativeControllerJni::setJavaVM(JavaVM* vm, const char* hostClassName) {
    if (_hostClass) {
        // Released through the VM it came from; a thread without it leaves the reference to the
        // VM's end (a phone sets the VM once).
        if (JNIEnv* env = threadEnv(_vm)) env->DeleteGlobalRef(_hostClass);
        _hostClass = nullptr;
    }
    _vm = vm;
    _hostClassName = hostClassName ? hostClassName : "";
    JNIEnv* env = threadEnv(_vm);
    if (!env || _hostClassName.empty()) return;
    jclass found = env->FindClass(_hostClassName.c_str());
    if (!found) {
        clearPendingException(env);
        return;
    }
    _hostClass = static_cast<jclass>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
}

void NativeControllerJni::sendAnalyticsScreen(const char* name) {
    HostMethod method(_vm, _hostClass, _hostClassName, "sendAnalyticsScreen", "(Ljava/lang/String;)V");
    callWithText(method, name);
}

void NativeControllerJni::sendAnalyticsEvent(const char* screen, const char* category, const char* action,
                                             const char* label, int value) {
    HostMethod method(_vm, _hostClass, _hostClassName, "sendAnalyticsEvent",
                      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");
    if (!method.found()) return;
    JNIEnv* env = method.env();
    LocalRef jscreen(env, newJavaString(env, screen));
    LocalRef jcategory(env, newJavaString(env, category));
    LocalRef jaction(env, newJavaString(env, action));
    LocalRef jlabel(env, newJavaString(env, label));
    if (!jscreen.get() || !jcategory.get() || !jaction.get() || !jlabel.get()) return;
    method.callVoid(jscreen.get(), jcategory.get(), jaction.get(), jlabel.get(), static_cast<jint>(value));
}

void NativeControllerJni::openStorePage(const char* address) {
    HostMethod method(_vm, _hostClass, _hostClassName, "openStorePage", "(Ljava/lang/String;)V");
    callWithText(method, address);
}

void NativeControllerJni::openReview(const char* address) { openStorePage(address); }

std::string NativeControllerJni::getLanguageCode() {
    HostMethod method(_vm, _hostClass, _hostClassName, "getLanguageCode", "()Ljava/lang/String;");
    if (!method.found()) return std::string();
    return method.callString();
}

void NativeControllerJni::openShareDialog(const char* text, const char* path) {
    HostMethod method(_vm, _hostClass, _hostClassName, "openShareDialog", "(Ljava/lang/String;Ljava/lang/String;)V");
    if (!method.found()) return;
    JNIEnv* env = method.env();
    LocalRef jtext(env, newJavaString(env, text));
    LocalRef jpath(env, newJavaString(env, path));
    if (jtext.get() && jpath.get()) method.callVoid(jtext.get(), jpath.get());
}

std::string NativeControllerJni::getRemoteConfig(const char* key) {
    HostMethod method(_vm, _hostClass, _hostClassName, "getRemoteConfig", "(Ljava/lang/String;)Ljava/lang/String;");
    if (!method.found()) return std::string();
    LocalRef jkey(method.env(), newJavaString(method.env(), key));
    if (!jkey.get()) return std::string();
    return method.callString(jkey.get());
}

Host& NativeControllerJni::getHost() {
    static JniHost host;
    return host;
}

}  // namespace PlatformEx
