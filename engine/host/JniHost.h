// JniHost: the host bridge over JNI. Calls go to the singleton that the static
// com.corvane.NativePluginBase.ins() returns, each method with the Java argument and result types of
// its row in the call table; answers come back through a com.corvane.NativeDelegate proxy whose
// methods are native, and are handed to the main thread through MainThreadQueue. Calls are made
// on the main thread; answers may come on any Java thread.
#pragma once

#include "engine/host/NativeHost.h"

#include <jni.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class JniHost : public NativeHost, public std::enable_shared_from_this<JniHost> {
public:
    // The Java class of the callback proxy, shipped with the host (engine/host/java).
    static constexpr const char* PROXY_CLASS = "com/corvane/NativeDelegateProxy";

    // Finds the Java classes and registers the proxy's native methods, on a thread that sees the
    // application's classes (the main thread). Null, with one logged line, when that fails.
    static std::shared_ptr<JniHost> Create(JavaVM* vm);
    ~JniHost() override;

    // Answers reach these on the main thread; the last host made gets the Java side's answers.
    void SetCallback(CallbackSink onCallback, EventSink onEvent) override;
    // A method outside the call table, or arguments of other kinds than its row, is refused with a
    // logged line. Results: String as text, boolean as "true"/"false", void as "".
    std::string Call(const std::string& method, const std::vector<Arg>& args) override;

    // The JNI signature of a table method ("" for one outside the table).
    static std::string Signature(const std::string& method);
    // The methods of the call table, in its order.
    static std::vector<std::string> Methods();

private:
    explicit JniHost(JavaVM* vm) : vm_(vm) {}
    // The singleton, fetched on first use and kept.
    jobject GetJavaIns(JNIEnv* env);
    // Logs and clears a pending Java exception; true when there was one.
    static bool Failed(JNIEnv* env, const std::string& what);

    static void JNICALL OnCallback(JNIEnv* env, jobject self, jint id, jstring content);
    static void JNICALL OnEvent(JNIEnv* env, jobject self, jstring evt, jstring content);
    static void Deliver(std::weak_ptr<JniHost> host, bool event, int id, std::string name, std::string content);

    JavaVM* vm_;
    jclass pluginClass_ = nullptr;
    jclass proxyClass_ = nullptr;
    jobject ins_ = nullptr;
    std::map<std::string, jmethodID> methods_;
    CallbackSink onCallback_;
    EventSink onEvent_;
};

} // namespace engine
