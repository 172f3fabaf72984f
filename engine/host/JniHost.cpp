#include "engine/host/JniHost.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

#include "foundation/json/Utf.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// One row per Java method: its argument kinds (S String, I int, J long, Z boolean) and its result
// (V void, S String, Z boolean).
struct Row {
    const char* name;
    const char* args;
    char result;
};

constexpr Row TABLE[] = {
    {"init", "I", 'V'},
    {"login", "SI", 'V'},
    {"logout", "", 'V'},
    {"openUserCenter", "", 'V'},
    {"initAds", "", 'V'},
    {"showVideoAds", "SII", 'V'},
    {"showInterAds", "SII", 'V'},
    {"isVideoAdsReady", "S", 'Z'},
    {"showBannerAds", "S", 'V'},
    {"hideBannerAds", "", 'V'},
    {"showNativeAds", "SS", 'V'},
    {"hideNativeAds", "", 'V'},
    {"showFloatAds", "SS", 'V'},
    {"hideFloatAds", "", 'V'},
    {"order", "SI", 'V'},
    {"restore", "SI", 'V'},
    {"connectSNS", "SI", 'V'},
    {"share", "SSS", 'V'},
    {"review", "", 'V'},
    {"quit", "", 'V'},
    {"vibrator", "II", 'V'},
    {"localNotification", "SSJZ", 'V'},
    {"cleanNotification", "", 'V'},
    {"initLeaderboard", "", 'V'},
    {"showLeaderboard", "S", 'V'},
    {"reportLeaderboard", "SS", 'V'},
    {"openWebView", "S", 'V'},
    {"getDeviceInfo", "", 'S'},
    {"getPkgType", "", 'S'},
    {"getChannelName", "", 'S'},
    {"getTDAppID", "", 'S'},
    {"getDeviceID", "", 'S'},
    {"openURL", "S", 'V'},
    {"keystoreEncrypt", "S", 'S'},
    {"keystoreDecrypt", "S", 'S'},
};

constexpr const char* PLUGIN_CLASS = "com/corvane/NativePluginBase";
constexpr const char* DELEGATE_SIGNATURE = "(Lcom/corvane/NativeDelegate;)V";

const Row* Find(const std::string& method) {
    for (const Row& row : TABLE)
        if (method == row.name) return &row;
    return nullptr;
}

const char* JavaType(char kind) {
    switch (kind) {
    case 'S': return "Ljava/lang/String;";
    case 'I': return "I";
    case 'J': return "J";
    case 'Z': return "Z";
    default: return "V";
    }
}

bool Fits(char kind, const NativeHost::Arg& arg) {
    switch (kind) {
    case 'S': return std::holds_alternative<std::string>(arg);
    case 'I': return std::holds_alternative<std::int32_t>(arg);
    case 'J': return std::holds_alternative<std::int64_t>(arg);
    case 'Z': return std::holds_alternative<bool>(arg);
    default: return false;
    }
}

// The host that gets the Java side's answers: the proxy itself holds nothing.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}
std::weak_ptr<JniHost>& Sink() {
    static std::weak_ptr<JniHost> sink;
    return sink;
}

// JNI's own string form is modified UTF-8; the UTF-16 calls keep every character intact.
jstring ToJava(JNIEnv* env, const std::string& text) {
    const std::u16string units = VornPlugin::Data::Json::Utf::ToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string FromJava(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return VornPlugin::Data::Json::Utf::ToUtf8(units);
}

// The calling thread's JNI environment; a thread the VM does not know yet is attached for the
// scope and detached again.
class ThreadEnv {
public:
    explicit ThreadEnv(JavaVM* vm) : vm_(vm) {
        if (vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6) == JNI_EDETACHED) {
            if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) == JNI_OK)
                attached_ = true;
            else
                env_ = nullptr;
        }
    }
    ~ThreadEnv() {
        if (attached_) vm_->DetachCurrentThread();
    }
    ThreadEnv(const ThreadEnv&) = delete;
    ThreadEnv& operator=(const ThreadEnv&) = delete;
    JNIEnv* get() const { return env_; }

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

} // namespace

std::string JniHost::Signature(const std::string& method) {
    const Row* row = Find(method);
    if (!row) return {};
    std::string signature = "(";
    for (const char* k = row->args; *k; ++k) signature += JavaType(*k);
    return signature + ")" + JavaType(row->result);
}

std::vector<std::string> JniHost::Methods() {
    std::vector<std::string> names;
    for (const Row& row : TABLE) names.emplace_back(row.name);
    return names;
}

bool JniHost::Failed(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return false;
    jthrowable error = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "?";
    if (jclass throwable = env->FindClass("java/lang/Throwable")) {
        jmethodID toString = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
        auto message = toString ? static_cast<jstring>(env->CallObjectMethod(error, toString)) : nullptr;
        if (env->ExceptionCheck())
            env->ExceptionClear();
        else
            text = FromJava(env, message);
        if (message) env->DeleteLocalRef(message);
        env->DeleteLocalRef(throwable);
    } else {
        env->ExceptionClear();
    }
    env->DeleteLocalRef(error);
    std::replace(text.begin(), text.end(), '\n', ' ');
    Log::Error("JniHost: " + what + " failed: " + text);
    return true;
}

std::shared_ptr<JniHost> JniHost::Create(JavaVM* vm) {
    if (!vm) return nullptr;
    ThreadEnv thread(vm);
    JNIEnv* env = thread.get();
    if (!env) {
        Log::Error("JniHost: cannot attach to the Java VM");
        return nullptr;
    }
    std::shared_ptr<JniHost> host(new JniHost(vm));
    jclass plugin = env->FindClass(PLUGIN_CLASS);
    if (Failed(env, std::string("finding ") + PLUGIN_CLASS) || !plugin) return nullptr;
    host->pluginClass_ = static_cast<jclass>(env->NewGlobalRef(plugin));
    env->DeleteLocalRef(plugin);
    jclass proxy = env->FindClass(PROXY_CLASS);
    if (Failed(env, std::string("finding ") + PROXY_CLASS) || !proxy) return nullptr;
    host->proxyClass_ = static_cast<jclass>(env->NewGlobalRef(proxy));
    env->DeleteLocalRef(proxy);
    const JNINativeMethod natives[] = {
        {const_cast<char*>("onCallback"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(&JniHost::OnCallback)},
        {const_cast<char*>("onEvent"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&JniHost::OnEvent)},
    };
    if (env->RegisterNatives(host->proxyClass_, natives, 2) != JNI_OK || Failed(env, "registering the proxy"))
        return nullptr;
    std::lock_guard<std::mutex> lock(SinkMutex());
    Sink() = host;
    return host;
}

JniHost::~JniHost() {
    ThreadEnv thread(vm_);
    if (JNIEnv* env = thread.get()) {
        if (ins_) env->DeleteGlobalRef(ins_);
        if (proxyClass_) env->DeleteGlobalRef(proxyClass_);
        if (pluginClass_) env->DeleteGlobalRef(pluginClass_);
    }
}

jobject JniHost::GetJavaIns(JNIEnv* env) {
    if (ins_) return ins_;
    jmethodID ins = env->GetStaticMethodID(pluginClass_, "ins", "()Lcom/corvane/NativePluginBase;");
    if (Failed(env, "finding NativePluginBase.ins") || !ins) return nullptr;
    jobject local = env->CallStaticObjectMethod(pluginClass_, ins);
    if (Failed(env, "NativePluginBase.ins") || !local) return nullptr;
    ins_ = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    return ins_;
}

void JniHost::SetCallback(CallbackSink onCallback, EventSink onEvent) {
    onCallback_ = std::move(onCallback);
    onEvent_ = std::move(onEvent);
    ThreadEnv thread(vm_);
    JNIEnv* env = thread.get();
    if (!env) return;
    jobject ins = GetJavaIns(env);
    if (!ins) return;
    jmethodID setCallback = env->GetMethodID(pluginClass_, "setCallback", DELEGATE_SIGNATURE);
    if (Failed(env, "finding setCallback") || !setCallback) return;
    jmethodID make = env->GetMethodID(proxyClass_, "<init>", "()V");
    if (Failed(env, "finding the proxy's constructor") || !make) return;
    jobject proxy = env->NewObject(proxyClass_, make);
    if (!Failed(env, "making the proxy") && proxy) {
        env->CallVoidMethod(ins, setCallback, proxy);
        Failed(env, "setCallback");
    }
    if (proxy) env->DeleteLocalRef(proxy);
}

std::string JniHost::Call(const std::string& method, const std::vector<Arg>& args) {
    const Row* row = Find(method);
    if (!row) {
        Log::Error("JniHost: \"" + method + "\" is no host method");
        return {};
    }
    const std::size_t count = std::strlen(row->args);
    bool fits = args.size() == count;
    for (std::size_t i = 0; fits && i < count; ++i) fits = Fits(row->args[i], args[i]);
    if (!fits) {
        Log::Error("JniHost: \"" + method + "\" called with other arguments than " + Signature(method));
        return {};
    }
    ThreadEnv thread(vm_);
    JNIEnv* env = thread.get();
    if (!env) return {};
    jobject ins = GetJavaIns(env);
    if (!ins) return {};
    jmethodID id = nullptr;
    if (auto it = methods_.find(method); it != methods_.end()) {
        id = it->second;
    } else {
        id = env->GetMethodID(pluginClass_, row->name, Signature(method).c_str());
        if (Failed(env, "finding " + method) || !id) return {};
        methods_[method] = id;
    }
    // Every local reference of the call goes with this frame.
    if (env->PushLocalFrame(static_cast<jint>(count) + 4) != JNI_OK) {
        Failed(env, "making room for " + method);
        return {};
    }
    std::vector<jvalue> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Arg& arg = args[i];
        switch (row->args[i]) {
        case 'S': values[i].l = ToJava(env, std::get<std::string>(arg)); break;
        case 'I': values[i].i = std::get<std::int32_t>(arg); break;
        case 'J': values[i].j = std::get<std::int64_t>(arg); break;
        case 'Z': values[i].z = std::get<bool>(arg) ? JNI_TRUE : JNI_FALSE; break;
        default: break;
        }
    }
    std::string result;
    switch (row->result) {
    case 'S': {
        auto text = static_cast<jstring>(env->CallObjectMethodA(ins, id, values.data()));
        if (!Failed(env, method)) result = FromJava(env, text);
        break;
    }
    case 'Z': {
        const jboolean yes = env->CallBooleanMethodA(ins, id, values.data());
        if (!Failed(env, method)) result = yes ? "true" : "false";
        break;
    }
    default:
        env->CallVoidMethodA(ins, id, values.data());
        Failed(env, method);
        break;
    }
    env->PopLocalFrame(nullptr);
    return result;
}

void JniHost::Deliver(std::weak_ptr<JniHost> host, bool event, int id, std::string name, std::string content) {
    MainThreadQueue::Post([host = std::move(host), event, id, name = std::move(name), content = std::move(content)] {
        auto self = host.lock();
        if (!self) return;
        if (event && self->onEvent_) self->onEvent_(name, content);
        if (!event && self->onCallback_) self->onCallback_(id, content);
    });
}

void JNICALL JniHost::OnCallback(JNIEnv* env, jobject, jint id, jstring content) {
    std::weak_ptr<JniHost> host;
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        host = Sink();
    }
    Deliver(std::move(host), false, id, {}, FromJava(env, content));
}

void JNICALL JniHost::OnEvent(JNIEnv* env, jobject, jstring evt, jstring content) {
    std::weak_ptr<JniHost> host;
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        host = Sink();
    }
    Deliver(std::move(host), true, 0, FromJava(env, evt), FromJava(env, content));
}

} // namespace engine
