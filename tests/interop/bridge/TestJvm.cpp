// The test process's Java VM.
#include "tests/interop/bridge/TestJvm.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <vector>

#include "engine/base/Utf.h"

namespace lqtest {
namespace {

// Starts one Java VM for the process and holds what it prints until a test takes it. The VM's
// print hook appends each formatted message to a shared string and takeJvmOutput swaps that string
// out, both under one mutex, since the VM can print from threads of its own. Asking for the VM or
// its environment starts it on first use, so no setup call has to come before. The recorded calls
// are fetched from the Java host class as one text and split into lines.
std::mutex& outputMutex() {
    static std::mutex mutex;
    return mutex;
}

// Hold outputMutex() for as long as the returned reference is in use.
std::string& output() {
    static std::string text;
    return text;
}

// The VM's printing hook: everything it would write to the console comes here.
jint JNICALL collectOutput(FILE*, const char* format, va_list args) {
    // A va_list can be walked only once, so measuring uses a copy and printing the original.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return 0;
    // One byte more for the terminator that vsnprintf writes; it is not appended to the output.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    std::lock_guard<std::mutex> lock(outputMutex());
    output().append(buffer.data(), static_cast<std::size_t>(length));
    return length;
}

JavaVM* startVm() {
    // optionString is a plain char*, so the options live in named strings that last until
    // JNI_CreateJavaVM has returned.
    std::string classPath = "-Djava.class.path=" LQ_BRIDGE_CLASSES_DIR;
    std::string checkJni = "-Xcheck:jni";
    std::string smallHeap = "-Xmx64m";
    std::string hook = "vfprintf";
    JavaVMOption options[4] = {};
    options[0].optionString = &classPath[0];
    options[1].optionString = &checkJni[0];
    options[2].optionString = &smallHeap[0];
    options[3].optionString = &hook[0];
    options[3].extraInfo = reinterpret_cast<void*>(&collectOutput);
    JavaVMInitArgs args = {};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 4;
    args.options = options;
    // An option the VM does not know makes the start fail instead of being dropped silently,
    // -Xcheck:jni included.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm, &env, &args) != JNI_OK) {
        std::fprintf(stderr, "the test Java VM did not start\n");
        return nullptr;
    }
    return vm;
}

}  // namespace

JavaVM* testJavaVM() {
    // Never destroyed: a VM cannot be started again in the same process, and the process ends
    // with the tests.
    static JavaVM* vm = startVm();
    return vm;
}

JNIEnv* testJniEnv() {
    JavaVM* vm = testJavaVM();
    void* env = nullptr;
    // GetEnv succeeds only on a thread attached to the VM; on any other the result is null.
    if (!vm || vm->GetEnv(&env, JNI_VERSION_1_8) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

std::string takeJvmOutput() {
    std::lock_guard<std::mutex> lock(outputMutex());
    std::string text;
    text.swap(output());
    return text;
}

std::vector<std::string> takeRecordedCalls() {
    JNIEnv* env = testJniEnv();
    if (!env) return {"no Java VM"};
    jclass host = env->FindClass("bridgetest/RecordingHost");
    if (!host) {
        // Cleared so that the failed lookup does not leave an exception pending for the caller's
        // next JNI call.
        env->ExceptionClear();
        return {"RecordingHost not found"};
    }
    jmethodID take = env->GetStaticMethodID(host, "takeCalls", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(host, take));
    if (env->ExceptionCheck() || !text) {
        env->ExceptionClear();
        env->DeleteLocalRef(host);
        return {"takeCalls failed"};
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);  // the record is ASCII
    std::vector<std::string> lines;
    std::istringstream in(chars);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    env->ReleaseStringUTFChars(text, chars);
    // These calls do not run inside a Java method whose return would free local references, so
    // they are released by hand.
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(host);
    return lines;
}

std::string codePoints(const std::string& utf8) {
    std::string out = "[";
    for (char32_t c : engine::utf::utf8ToUtf32(utf8)) {
        char hex[16];
        // A character outside the basic plane is one entry: U+20BB7 gives 20bb7, not two
        // surrogates.
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(c));
        if (out.size() > 1) out += ",";
        out += hex;
    }
    return out + "]";
}

}  // namespace lqtest

// The VM keeps its own allocations to the end of the process; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\nleak:libjava.so\nleak:libjli.so\n"; }
