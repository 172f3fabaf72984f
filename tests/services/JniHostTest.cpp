// The JNI host against an embedded Java VM and the Java stand-in of the Android layer: every call of
// the native module reaches Java with its method name and Java argument types, answers from any Java
// thread reach the game on the main thread in the next frame, callback ids, the device id.
#include "services/AdsModule.h"
#include "services/ClientTestSupport.h"
#include "services/LoginModule.h"
#include "services/NativeModule.h"

#include "game/Client.h"

#include "game/Defines.h"

#include "foundation/json/Utf.h"
#include "foundation/security/PlayerPrefsAES.h"

#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/SystemInfo.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#ifdef GAME_HAS_JNI
#include "engine/host/JniHost.h"

#include <jni.h>
#endif

using namespace VornPlugin::Data::Json;

#ifdef GAME_HAS_JNI
// The VM keeps what it allocates until the process ends; the leak check is for our code.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }
#endif

namespace {

#ifdef GAME_HAS_JNI

// One VM for the test program (a process can make only one); the main thread stays attached.
JavaVM* TestVM() {
    // The initialiser runs once, at the first call, and later calls return the same pointer. A
    // failed start is remembered as null too, and SetUp then fails for each test.
    static JavaVM* vm = [] {
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        // Has to outlive the JNI_CreateJavaVM call, since the options below hold a bare pointer
        // into it.
        std::string classPath = std::string("-Djava.class.path=") + GAME_TEST_JAVA_CLASSES;
        // The option field is a non-const char pointer, hence the casts. -Xcheck:jni makes the VM
        // check how JNI is used, and -Xrs keeps it from taking over signals the test program may
        // need. The count set in nOptions must match this array.
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        // An option the VM does not know makes the start fail instead of being passed over
        // silently.
        args.ignoreUnrecognized = JNI_FALSE;
        return JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) == JNI_OK ? made : nullptr;
    }();
    return vm;
}

class JniHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        vm = TestVM();
        ASSERT_NE(vm, nullptr) << "no Java VM";
        // GetEnv succeeds just for a thread attached to the VM; the main thread is attached
        // because it created it.
        ASSERT_EQ(vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_OK);
        // A local reference may be kept in a member here: this thread was not entered from Java,
        // so the reference lives until TearDown deletes it.
        plugin = env->FindClass("com/corvane/NativePluginBase");
        ASSERT_NE(plugin, nullptr);
        host = engine::JniHost::Create(vm);
        ASSERT_NE(host, nullptr);
        engine::NativeHost::SetCurrent(host);
        engine::MainThreadQueue::Clear();
        engine::Paths::SetPersistentDataPath(data_.Path());
        engine::PlayerPrefs::Reload();
        // The id is cached in a static, which would otherwise carry over from an earlier test.
        NativeModule::_deviceID.clear();
        SetStatic("initAnswer", R"({"Config":{"TypeName":"java"},"LoginData":{"uid":7}})");
        SetStatic("deviceID", "");
        SetStatic("videoFinish", "{}");
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when the class may not have been
        // found. Waiting comes before the queue is cleared; an answer still on its way would
        // otherwise be queued afterwards and run in a later test.
        if (plugin) AwaitAnswers();
        engine::MainThreadQueue::Clear();
        // The current host is taken away before the fixture drops its own reference to it.
        engine::NativeHost::SetCurrent(nullptr);
        host.reset();
        if (plugin) env->DeleteLocalRef(plugin);
        engine::Paths::SetPersistentDataPath({});
    }

    // NewStringUTF reads JNI's modified UTF-8, which matches the standard form for plain text but
    // not for characters beyond the first plane, so values given here must keep to the first
    // plane.
    void SetStatic(const char* field, const std::string& value) {
        jfieldID id = env->GetStaticFieldID(plugin, field, "Ljava/lang/String;");
        jstring text = env->NewStringUTF(value.c_str());
        env->SetStaticObjectField(plugin, id, text);
        // Nothing frees local references by itself on a thread that does not return to Java, so
        // each string is released at once.
        env->DeleteLocalRef(text);
        NoJavaException();
    }
    // A pending exception has to be cleared before most other JNI calls are allowed. It is printed
    // and counted as a test failure, and the test goes on.
    void NoJavaException() {
        if (!env->ExceptionCheck()) return;
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "the stand-in threw";
    }
    // The calls Java saw since the last look, one a line.
    std::string TakeCalls() {
        // Taking the calls also empties the record, so two looks in a row do not show the same
        // call twice.
        jmethodID take = env->GetStaticMethodID(plugin, "takeCalls", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(plugin, take));
        NoJavaException();
        if (!text) return {};
        // Read as UTF-16: JNI's own UTF-8 is not standard beyond the first plane.
        std::u16string units(static_cast<std::size_t>(env->GetStringLength(text)), u'\0');
        // Copies into our own buffer, so there is no pinned memory to give back. The length counts
        // UTF-16 units: an emoji takes two.
        env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
        env->DeleteLocalRef(text);
        const std::string calls = Utf::ToUtf8(units);
        return calls;
    }
    // Waits until every answer sent from a Java thread is queued.
    void AwaitAnswers() {
        // This waits for queueing alone; the callbacks still need a Drain or a Step on the main
        // thread.
        env->CallStaticVoidMethod(plugin, env->GetStaticMethodID(plugin, "awaitAnswers", "()V"));
        NoJavaException();
    }
    // A module after its start-up answer arrived.
    void StartModule() {
        // Draining runs the start-up answer, and TakeCalls then discards the start-up lines, so a
        // test begins with an empty record. The assertion leaves just this helper when it fails;
        // the calling test continues.
        bool started = false;
        module.Init(nullptr, nullptr, [&] { started = true; });
        engine::MainThreadQueue::Drain();
        ASSERT_TRUE(started);
        TakeCalls();
    }

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jclass plugin = nullptr;
    std::shared_ptr<engine::JniHost> host;
    NativeModule module;
    testsupport::TempDir data_{"jni-data"};
};

// Compares the text Java recorded for each operation and then checks that no operation of the host
// is left without a case.
TEST_F(JniHostTest, EveryOperationReachesJavaWithItsArgumentTypes) {
    StartModule();
    struct Case {
        // Operations without a result use the comma operator: the call runs first, then "" becomes
        // the text to compare.
        std::function<std::string(NativeModule&)> call; // the operation; its result as text
        std::string java;                               // what Java saw
        std::string result = "";
    };
    auto text = std::make_shared<JObject>();
    text->Add("sku", std::string("gem"));
    // A null callback reaches Java as id -1 and null parameters as an empty object. The two
    // keystore rows show the length of the text in place of the text: 2 for "pw", 7 for "ks:d3A=".
    const Case cases[] = {
        {[](NativeModule& m) { return m.Login(nullptr, nullptr), ""; }, "login(String:{},Integer:-1)"},
        {[&](NativeModule& m) { return m.Login(text, nullptr), ""; }, R"(login(String:{"sku":"gem"},Integer:-1))"},
        {[](NativeModule& m) { return m.Logout(), ""; }, "logout()"},
        {[](NativeModule& m) { return m.OpenUserCenter(), ""; }, "openUserCenter()"},
        {[](NativeModule& m) { return m.InitAds(), ""; }, "initAds()"},
        {[](NativeModule& m) { return m.ShowVideoAds("v", nullptr, nullptr), ""; },
         "showVideoAds(String:v,Integer:-1,Integer:-1)"},
        {[](NativeModule& m) { return m.ShowInterAds("i", nullptr, nullptr), ""; },
         "showInterAds(String:i,Integer:-1,Integer:-1)"},
        {[](NativeModule& m) { return std::string(m.IsVideoAdsReady("v") ? "yes" : "no"); },
         "isVideoAdsReady(String:v)", "yes"},
        {[](NativeModule& m) { return m.ShowBannerAds("b"), ""; }, "showBannerAds(String:b)"},
        {[](NativeModule& m) { return m.HideBannerAds(), ""; }, "hideBannerAds()"},
        {[](NativeModule& m) { return m.ShowNativeAds("n", "1,2,3,4"), ""; }, "showNativeAds(String:n,String:1,2,3,4)"},
        {[](NativeModule& m) { return m.HideNativeAds(), ""; }, "hideNativeAds()"},
        {[](NativeModule& m) { return m.ShowFloatAds("f", "5,6"), ""; }, "showFloatAds(String:f,String:5,6)"},
        {[](NativeModule& m) { return m.HideFloatAds(), ""; }, "hideFloatAds()"},
        {[&](NativeModule& m) { return m.Order(text, nullptr), ""; }, R"(order(String:{"sku":"gem"},Integer:-1))"},
        {[](NativeModule& m) { return m.Restore(nullptr, nullptr), ""; }, "restore(String:{},Integer:-1)"},
        {[](NativeModule& m) { return m.ConnectSNS("sns", nullptr), ""; }, "connectSNS(String:sns,Integer:-1)"},
        // Characters beyond the first plane survive the trip both ways.
        {[](NativeModule& m) { return m.Share("中文 😀", "/img.png", "https://x"), ""; },
         "share(String:中文 😀,String:/img.png,String:https://x)"},
        {[](NativeModule& m) { return m.Review(), ""; }, "review()"},
        {[](NativeModule& m) { return m.Quit(), ""; }, "quit()"},
        {[](NativeModule& m) { return m.Vibrator(30, 128), ""; }, "vibrator(Integer:30,Integer:128)"},
        {[](NativeModule& m) { return m.LocalNotification("t", "m", 1767225600000LL, true), ""; },
         "localNotification(String:t,String:m,Long:1767225600000,Boolean:true)"},
        {[](NativeModule& m) { return m.CleanNotification(), ""; }, "cleanNotification()"},
        {[](NativeModule& m) { return m.InitLeaderboard(), ""; }, "initLeaderboard()"},
        {[](NativeModule& m) { return m.ShowLeaderboard("lb"), ""; }, "showLeaderboard(String:lb)"},
        {[](NativeModule& m) { return m.ReportLeaderboard("lb", 4200), ""; },
         "reportLeaderboard(String:lb,String:4200)"},
        {[](NativeModule& m) { return m.OpenNativeView("https://page"), ""; }, "openWebView(String:https://page)"},
        {[](NativeModule& m) { return m.GetDeviceInfo()->ToString(); }, "getDeviceInfo()", R"({"model":"stand-in"})"},
        {[](NativeModule& m) { return m.GetPkgType(); }, "getPkgType()", "apk"},
        {[](NativeModule& m) { return m.GetChannelName(); }, "getChannelName()", "store"},
        {[](NativeModule& m) { return m.GetTDAppID(); }, "getTDAppID()", "td"},
        {[](NativeModule&) { return NativeModule::GetDeviceID(); }, "getDeviceID()", "ignored"},
        {[](NativeModule&) { return NativeModule::OpenURL("https://page"), ""; }, "openURL(String:https://page)"},
        // The secret itself never shows in what the host layer is handed to record.
        {[](NativeModule&) { return NativeModule::KeystoreEncrypt("pw"); }, "keystoreEncrypt(Integer:2)", "ks:d3A="},
        {[](NativeModule&) { return NativeModule::KeystoreDecrypt("ks:d3A="); }, "keystoreDecrypt(Integer:7)", "pw"},
    };
    std::set<std::string> covered{"init"}; // sent at start-up
    for (const Case& c : cases) {
        SCOPED_TRACE(c.java);
        const std::string result = c.call(module);
        // The whole record is compared, so an extra call would add a line and fail the case.
        EXPECT_EQ(TakeCalls(), c.java);
        // The row marked "ignored" is the device id, whose text the table does not fix; its call
        // is still checked.
        if (c.result != "ignored") {
            EXPECT_EQ(result, c.result);
        }
        // The name ends at the bracket: "login(String:{},Integer:-1)" gives "login". The set
        // merges the two login rows into one entry.
        covered.insert(c.java.substr(0, c.java.find('(')));
    }
    // Every row of the host's call table has its case here.
    const auto methods = engine::JniHost::Methods();
    // Equality works both ways: a method in the host's table without a case fails, and so does a
    // case for a method the table lacks.
    EXPECT_EQ(covered, std::set<std::string>(methods.begin(), methods.end()));
}

TEST_F(JniHostTest, StartUpSendsTheProxyAndWaitsForTheAnswer) {
    testsupport::RestartHeadless();
    Client* client = Client::Create();
    // The start-up answer is shared out to the client's configuration and to this module's
    // LoginData, so both must exist before Init.
    LoginModule& login = client->Add<LoginModule>();
    struct Case {
        const char* answer;
        const char* config; // what the client's configuration holds afterwards
        const char* loginData;
    };
    // The second row has parts of the wrong kind: an array for Config ends as an empty object, and
    // a string for LoginData ends as null.
    const Case cases[] = {
        {R"({"Config":{"TypeName":"java"},"LoginData":{"uid":7}})", R"({"TypeName":"java"})", R"({"uid":7})"},
        {R"({"Config":[1],"LoginData":"x"})", "{}", "null"},
        {"[1,2]", "{}", "null"}, // no object at all: start-up still goes on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        SetStatic("initAnswer", c.answer);
        // A non-null object is put in first, so that a "null" afterwards shows the answer replaced
        // it and is no leftover.
        login.LoginData = std::make_shared<JObject>();
        // A new module per case starts its callback ids afresh, which is why init carries id 1 in
        // all three.
        NativeModule native;
        bool started = false;
        native.Init(nullptr, nullptr, [&] { started = true; });
        // The answer comes inside the init call, yet runs only when the frame drains the queue.
        EXPECT_EQ(TakeCalls(), "setCallback(String:NativeDelegateProxy)\ninit(Integer:1)");
        EXPECT_FALSE(started);
        engine::MainThreadQueue::Drain();
        EXPECT_TRUE(started);
        ASSERT_NE(client->Config.NativeConfig, nullptr);
        EXPECT_EQ(client->Config.NativeConfig->ToString(), c.config);
        EXPECT_EQ(login.LoginData ? login.LoginData->ToString() : "null", c.loginData);
    }
    // Ins is a static pointer and outlives the test, so it is reset here for the tests that
    // follow.
    Client::Ins = nullptr;
    engine::Application::Shutdown();
}

TEST_F(JniHostTest, LaterAnswersFromJavaThreadsRunOnTheMainThreadInTheNextFrame) {
    testsupport::RestartHeadless();
    StartModule();
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> seen;
    // The returned callback copies its label but refers to seen and mainThread, so it has to run
    // while this test's locals exist.
    auto note = [&](const std::string& what) {
        return [&, what](const JObjectPtr& o) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread) << what;
            seen.push_back(what + "=" + (o ? o->ToString() : "null"));
        };
    };
    // Start answered inside the call, finish from a Java thread: the ids are n and n+1.
    module.ShowVideoAds("v", note("start"), note("finish"));
    // Init used id 1, so the video takes 2 and 3. Order, restore and login then take 4, 5 and 6,
    // the last id checked below.
    EXPECT_EQ(TakeCalls(), "showVideoAds(String:v,Integer:2,Integer:3)");
    auto info = std::make_shared<JObject>();
    info->Add("sku", std::string("gem"));
    module.Order(info, note("order"));
    module.Restore(info, note("restore"));
    module.Login(nullptr, note("login"));
    AwaitAnswers();
    // By now the answers are queued but none has run; a callback called straight from a Java
    // thread would already have left an entry.
    EXPECT_TRUE(seen.empty());
    engine::Application::Step(0.02f);
    std::sort(seen.begin(), seen.end()); // Java threads answer in any order
    EXPECT_EQ(seen, (std::vector<std::string>{"finish={}", R"(login={"uid":1})", R"(order={"sku":"gem"})",
                                              "restore=null", "start={}"}));
    // An answered callback leaves the list, so nothing remains once all five have run.
    EXPECT_TRUE(module.nativeDelegate->cbList.empty());
    EXPECT_EQ(module.nativeDelegate->cbID, 6);

    // Events from a Java thread: one handler registered twice runs twice, once after one removal.
    int logouts = 0;
    auto handler = module.RegisterEvent(Defines::LogoutEvent, [&](const JObjectPtr&) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        ++logouts;
    });
    // The same handler is now held twice for the event. The first logout brings the count to 2;
    // after one removal the second logout adds 1, giving 3.
    module.nativeDelegate->RegisterEvent(Defines::LogoutEvent, handler);
    module.Logout();
    AwaitAnswers();
    engine::Application::Step(0.02f);
    EXPECT_EQ(logouts, 2);
    module.RemoveEvent(Defines::LogoutEvent, handler);
    module.Logout();
    AwaitAnswers();
    engine::Application::Step(0.02f);
    EXPECT_EQ(logouts, 3);
    engine::Application::Shutdown();
}

// Follows a video from the ads module through the native module to Java and back, with a different
// finish answer in each case.
TEST_F(JniHostTest, ARewardedVideoPaysOnlyWhenItsFinishAnswerSaysSo) {
    testsupport::RestartHeadless();
    Client* client = Client::Create();
    // The ads module works through the client's own native module, so the fixture's module stays
    // unused in this test.
    NativeModule& native = client->Add<NativeModule>();
    AdsModule& ads = client->Add<AdsModule>();
    native.Init(nullptr, nullptr, nullptr);
    engine::MainThreadQueue::Drain();
    TakeCalls();
    struct Case {
        const char* finish;
        const char* seen;
    };
    // A missing Status and text that is no JSON both count as not watched, but the finish callback
    // is still called, so a waiting caller is not left hanging.
    const Case cases[] = {
        {R"({"Status":true})", "start finish=true"},
        {R"({"Status":false})", "start finish=false"},
        {R"({"Placement":"v"})", "start finish=false"},
        {"not json", "start finish=false"},
    };
    // The id the next callback will get. Init used 1, so the first video shows 2 and 3, and adding
    // 2 per case moves on to 4 and 5.
    int n = native.nativeDelegate->cbID + 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finish);
        SetStatic("videoFinish", c.finish);
        std::string seen;
        ads.ShowVideo(
            "", [&] { seen += "start"; }, [&](bool status) { seen += status ? " finish=true" : " finish=false"; });
        EXPECT_EQ(TakeCalls(),
                  "showVideoAds(String:,Integer:" + std::to_string(n) + ",Integer:" + std::to_string(n + 1) + ")");
        AwaitAnswers();
        engine::Application::Step(0.02f);
        // The text is compared unsorted: start is queued inside the call, ahead of the finish
        // answer from a Java thread.
        EXPECT_EQ(seen, c.seen);
        n += 2;
    }
    engine::MainThreadQueue::Clear();
    Client::Ins = nullptr;
    engine::Application::Shutdown();
}

TEST_F(JniHostTest, AJavaExceptionIsOneLogLineAndTheBridgeGoesOn) {
    StartModule();
    testsupport::LogCapture log(engine::LogLevel::Error);
    module.Share("throw", "", "");
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("share refused"));
    // A normal answer here shows that the exception was cleared and does not spoil the next call.
    EXPECT_EQ(module.GetPkgType(), "apk");
    // Arguments of the wrong kinds never reach Java.
    EXPECT_EQ(host->Call("vibrator", {engine::NativeHost::Arg(std::string("30")), engine::NativeHost::Arg(1)}), "");
    EXPECT_EQ(host->Call("noSuchMethod", {}), "");
    EXPECT_EQ(log.Errors(), 3);
    EXPECT_EQ(TakeCalls(), "share(String:throw,String:,String:)\ngetPkgType()");
}

TEST_F(JniHostTest, DeviceIdIsStoredAtTheFirstRunAndReadBackLater) {
    using VornPlugin::Security::PlayerPrefsAES;
    // Expected wherever Java gives no usable id.
    const std::string engineId = engine::SystemInfo::DeviceUniqueIdentifier();
    struct Case {
        const char* why;
        std::string stored;
        std::string java;
        std::string id;
        std::string calls;
    };
    // Spaces are removed inside the id as well as around it: "  ab 12-c d " becomes "ab12-cd". A
    // stored id wins over the one Java would give.
    const Case cases[] = {
        {"stored id, no Java call", "kept-1", "java-id", "kept-1", ""},
        {"spaces removed", "", "  ab 12-c d ", "ab12-cd", "getDeviceID()"},
        {"all-zero id", "", "00000000-0000-0000-0000-000000000000", engineId, "getDeviceID()"},
        {"only spaces", "", "   ", engineId, "getDeviceID()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Without this, the id cached by one case would answer the next before storage or Java
        // were asked.
        NativeModule::_deviceID.clear();
        PlayerPrefsAES::SetString(Defines::SettingUDID, c.stored);
        SetStatic("deviceID", c.java);
        EXPECT_EQ(NativeModule::GetDeviceID(), c.id);
        // Whichever source the id came from, it is stored, so that a later run finds it without
        // asking Java.
        EXPECT_EQ(PlayerPrefsAES::GetString(Defines::SettingUDID), c.id);
        // Cached afterwards.
        EXPECT_EQ(NativeModule::GetDeviceID(), c.id);
        // Checked after both lookups: a second question to Java would show as a second line.
        EXPECT_EQ(TakeCalls(), c.calls);
    }
    // The fallback cases compare against this value, and an empty one would let them pass without
    // an id.
    EXPECT_FALSE(engineId.empty());
}

#else

// In this branch the fixture class does not exist, so its name is free for a plain test. The run
// then lists the suite as skipped instead of leaving it out.
TEST(JniHostTest, NeedsAJdk) { GTEST_SKIP() << "built without a JDK: the JNI host is not built"; }

#endif

} // namespace
