// The hot update against a local HTTPS back end: checks and their listener calls, patch sets fetched,
// checked and put in place all at once, cut and tampered downloads, refused names, an unreadable
// index, signed replies, and a commit killed at random instants.
#include "services/BackEndTestSupport.h"
#include "services/ClientTestSupport.h"

#include "services/http/HttpManager.h"
#include "services/update/IndexSignature.h"
#include "services/update/PatchStage.h"
#include "services/update/UpdateManager.h"

#include "foundation/json/JsonNumber.h"
#include "foundation/resources/ResManager.h"
#include "foundation/resources/UResources.h"
#include "foundation/security/Base64.h"
#include "foundation/security/DESUtil.h"
#include "foundation/security/MD5Util.h"

#include "engine/core/GameObject.h"
#include "engine/io/File.h"
#include "engine/io/TextAsset.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace VornPlugin::Update;
using testsupport::BackEndRun;
using testsupport::LogCapture;
using testsupport::ReadFile;
using testsupport::TlsTestServer;
using testsupport::WriteFile;
using VornPlugin::Data::Json::JObject;
using VornPlugin::Data::Json::JObjectPtr;
using VornPlugin::Security::MD5Util;

namespace {

// The package version the tests pass to Init. A stored index made for 7 is expected to be thrown
// away, and the check request is expected to carry 8.
constexpr int VERSION = 8;

// Every listener call as a line; progress reports of one file collapse into one line, their values
// kept apart.
struct Recorder : IUpdateListener {
    std::vector<std::string> calls;
    // The values by file name. They are left out of the recorded line, because their number
    // depends on how the transfer is cut into chunks, which would make the expected strings
    // unstable.
    std::map<std::string, std::vector<float>> progress;
    // Fetches a found patch at once, as the start module does.
    bool fetch = true;
    std::function<void()> onFind;

    // Only a line that starts with "progress" and equals the one before it is dropped. Three
    // reports of "progress a 1/3" leave one line, while two "finish" calls in a row would leave
    // two and so show up as a difference.
    void Add(const std::string& line) {
        if (calls.empty() || calls.back() != line || line.rfind("progress", 0) != 0) calls.push_back(line);
    }
    // Uses the same ", " that LastOf splits on, so a recorded message must not hold that separator
    // itself.
    std::string Joined() const {
        std::string all;
        for (const auto& c : calls) all += (all.empty() ? "" : ", ") + c;
        return all;
    }
    void OnPassUpdate() override { Add("pass"); }
    void OnFindMainUpdate(const std::string& info) override { Add("main " + info); }
    // The line is added before the fetch starts, so "find" stands ahead of whatever the download
    // reports. An empty notice leaves two blanks, as in "find  1".
    void OnFindPatchUpdate(const std::string& info, float size) override {
        Add("find " + info + " " + VornPlugin::Data::Json::Number::FormatGeneral(size, 7));
        if (fetch) UpdateManager::Ins()->GotoPatchUpdate();
    }
    void OnPatchDownloadProgress(const std::string& name, float p, int current, int total) override {
        Add("progress " + name + " " + std::to_string(current) + "/" + std::to_string(total));
        progress[name].push_back(p);
    }
    void OnPatchDownloadFail(const std::string& error) override { Add("fail " + error); }
    void OnPatchDownloadFinish() override { Add("finish"); }
    void OnVerifyStart() override { Add("verify"); }
    void OnVerifyFail() override { Add("verify-fail"); }
    void OnVerifySuccess() override { Add("verify-ok"); }
    void OnError(const std::string& error) override { Add("error " + error); }
};

// One entry of a patch set, used from both sides: Serve publishes its bytes and PatchP describes
// it in the reply, so the two agree unless a test makes them differ.
struct File {
    std::string name;
    int version = 1;
    std::string bytes; // empty: a deletion
    // Summed into the size that the listener is told, but not for deletions: 1.5 and 2.0 plus a
    // deletion of 9.0 are announced as 3.5.
    float size = 1.0f;
};

// Builds a bundle holding one asset on disk and hands back its bytes, so that the same bytes can
// be served, hashed and compared with the installed file.
std::string Bundle(const std::string& asset, const std::string& text) {
    testsupport::TempDir dir("bundle");
    testsupport::WriteBundle(dir / "b.zip", {{asset, text}});
    return ReadFile(dir / "b.zip");
}

// An Ed25519 key pair made for the test.
struct SigningKey {
    SigningKey() : key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free) {}
    std::string PublicPem() const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, key.get());
        char* data = nullptr;
        // The pointer leads into the BIO's own buffer, so the string has to be copied out before
        // BIO_free.
        const long n = BIO_get_mem_data(bio, &data);
        std::string pem(data, static_cast<std::size_t>(n));
        BIO_free(bio);
        return pem;
    }
    // P with its "Sig" added.
    void Sign(const JObjectPtr& p) const {
        // The text is taken before "Sig" is added, so the signature covers the other members as
        // they stand at this moment. A member changed later makes it invalid.
        const std::string text = IndexSignature::SignedText(p);
        // An Ed25519 signature is 64 bytes long. The length variable goes in as the room available
        // and comes back as the bytes written.
        unsigned char sig[64];
        std::size_t len = sizeof sig;
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        // The digest argument stays null because Ed25519 does its own hashing, and OpenSSL refuses
        // a separate digest for it. For the same reason the text is signed in one call instead of
        // through updates.
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key.get());
        EVP_DigestSign(ctx, sig, &len, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        EVP_MD_CTX_free(ctx);
        p->Add("Sig", VornPlugin::Security::Base64::Encode(std::string_view(reinterpret_cast<char*>(sig), len)));
    }
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key;
};

// Runs the update manager against a local back end. The request handlers work on the server's
// threads while the test thread steps the engine, so the two meet only in replies, checks and
// gets, under the mutex. A test usually sets up files with Serve and answers with Reply, then
// calls Check and compares the recorded calls.
class UpdateManagerTest : public ::testing::Test {
public:
    void SetUp() override {
        // Makes the client accept the certificate of the local test server, without which the
        // https requests would fail.
        engine::WebRequest::Settings().caBundle = server.CaPem().string();
        // Both timeouts are shorter than the ten seconds RunUntil waits by default, so a stalled
        // connection can surface as an error before the test gives up.
        engine::WebRequest::Settings().connectTimeout = 5.0;
        engine::WebRequest::Settings().responseTimeout = 5.0;
        // The loader is a process-wide singleton. Dropping it keeps the list of downloaded files
        // of an earlier test out of this one.
        ResManager::DestroyInstance();
        // Notes the "P" parameter, then answers with the front reply. The front is removed only
        // while another one follows, so with two replies the first check gets the first and all
        // later checks get the second. With none set, the answer says nothing is newer.
        server.Post("/check", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            checks.push_back(req.get_param_value("P"));
            std::string body = replies.empty() ? R"({"P": {"Type": 0}})" : replies.front();
            if (replies.size() > 1) replies.erase(replies.begin());
            res.set_content(body, "application/json");
        });
    }
    // The settings are global and may hold a publisher key or an OpenURL callback that refers to a
    // local variable of the finished test, so they go back to their defaults here.
    void TearDown() override {
        UpdateManager::Settings() = UpdateSettings();
        ResManager::DestroyInstance();
    }

    // The back end answers the next checks with these replies, the last one for ever after.
    void Reply(std::vector<std::string> texts) {
        std::lock_guard<std::mutex> lock(mutex);
        replies = std::move(texts);
    }
    // Serves the files under "/PatchDownload/<name>-<version>".
    void Serve(const std::vector<File>& files) {
        for (const File& f : files) {
            // A deletion has nothing to download, so no address is set up for it.
            if (f.bytes.empty()) continue;
            const std::string path = "/PatchDownload/" + f.name + "-" + std::to_string(f.version);
            // The bytes and the path are captured by value because the handler stays registered
            // after the caller's list is gone.
            server.Get(path, [this, path, bytes = f.bytes](const httplib::Request&, httplib::Response& res) {
                std::lock_guard<std::mutex> lock(mutex);
                ++gets[path];
                res.set_content(bytes, "application/octet-stream");
            });
        }
    }
    // A patch reply's P for the files (MD5 of their bytes unless `md5` says otherwise).
    JObjectPtr PatchP(int patchVersion, const std::vector<File>& files, std::map<std::string, std::string> md5 = {}) {
        auto patches = std::make_shared<JObject>();
        for (const File& f : files) {
            auto entry = std::make_shared<JObject>();
            entry->Add("Version", f.version);
            entry->Add("Size", f.size);
            // A digest given by the test wins, then a file without bytes gets the empty text that
            // marks a deletion, and otherwise the digest is worked out from the bytes served.
            entry->Add("MD5", md5.count(f.name) ? md5[f.name] : f.bytes.empty() ? "" : MD5Util::GetMD5(f.bytes));
            // The order of adding counts: the expected progress lines number the files in this
            // order, as with x 1/3 followed by gone 2/3.
            patches->Add(f.name, VornPlugin::Data::Json::JTokenPtr(entry));
        }
        auto p = std::make_shared<JObject>();
        p->Add("Type", 2);
        p->Add("PatchVersion", patchVersion);
        p->Add("Info", "notice");
        // The placeholders stand for the file name and its version, so file "a" of version 2 is
        // fetched from "/PatchDownload/a-2", the path that Serve registers.
        p->Add("URL", server.Url("/PatchDownload/{0}-{1}"));
        p->Add("Patches", VornPlugin::Data::Json::JTokenPtr(patches));
        return p;
    }
    static std::string Wrap(const JObjectPtr& p) { return R"({"P": )" + p->ToString() + "}"; }

    // Starts a check and steps frames until the listener's last call starts with `last` (or ten
    // seconds pass); with `last` empty, until the reply has been handled.
    bool Check(const std::string& last, Recorder& listener) {
        // These members are expected in the request after the version and patch level that the
        // manager puts in itself.
        auto custom = JObject::Parse(R"({"appId": "A1", "pkgType": "test", "udid": "dev-1"})");
        UpdateManager* updates = UpdateManager::Ins();
        updates->Init(VERSION);
        // The count from before the check lets the wait below tell this request from those of
        // earlier checks in the same test.
        std::size_t sent = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            sent = checks.size();
        }
        updates->CheckUpdate(server.Url("/check"), custom, &listener);
        // No call is expected here, so there is none to wait for. The wait ends once this request
        // has reached the back end and no request is pending, and the result tells whether the
        // listener stayed silent.
        if (last.empty()) {
            RunUntil([&] { return VornPlugin::Http::HttpManager::PendingCount() == 0 && Sent() > sent; });
            return listener.calls.empty();
        }
        // Compares only the beginning of the last call, so "fail" is enough to wait for "fail HTTP
        // 404". A call that is already followed by another one no longer matches.
        return RunUntil([&] { return !listener.calls.empty() && listener.calls.back().rfind(last, 0) == 0; });
    }
    // Takes the mutex itself, so it must not be called while the caller holds it. This is why
    // Check reads its first count in a block that ends before the wait.
    std::size_t Sent() {
        std::lock_guard<std::mutex> lock(mutex);
        return checks.size();
    }
    // A reply saying nothing is newer than patch level `patchVersion`.
    std::string NothingNewer(int patchVersion) const {
        return R"({"P": {"Type": 0, "PatchVersion": )" + std::to_string(patchVersion) + R"(, "URL": ")" +
               server.Url("/PatchDownload/{0}-{1}") + R"("}})";
    }
    // "find notice 3, fail HTTP 404" gives "fail HTTP 404", and a text with one call comes back
    // whole. An empty text stays empty, which Check takes as expecting silence.
    static std::string LastOf(const std::string& calls) {
        const auto at = calls.rfind(", ");
        return at == std::string::npos ? calls : calls.substr(at + 2);
    }
    // Steps the engine on the calling thread, since requests and listener calls make progress only
    // with the frames. The condition is tested before the first step. The limit is real time,
    // while each step counts as 0.02 seconds of game time.
    static bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::Application::Step(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Stands in for the next start of the game: the loader and the update manager made afresh.
    void NextRun() {
        // The manager goes first and the loader after it. The download folder is then prepared
        // before Init reads the installed index, so what is found afterwards comes from disk and
        // not from memory.
        if (UpdateManager* updates = UpdateManager::Current()) engine::Object::DestroyImmediate(updates->gameObject());
        ResManager::DestroyInstance();
        UpdateManager::PrepareDownloadDir();
        UpdateManager::Ins()->Init(VERSION);
    }
    // The installed name has no version in it: "a-1" and "a-2" on the server both end up as "a",
    // the newer one replacing the older.
    std::filesystem::path Live(const std::string& name) const { return ResManager::FullDownloadDir() + name; }
    // How often this version of the file was requested. Looking up a path that was not requested
    // adds it with a count of zero, so even this read needs the lock.
    int Gets(const std::string& name, int version = 1) {
        std::lock_guard<std::mutex> lock(mutex);
        return gets["/PatchDownload/" + name + "-" + std::to_string(version)];
    }

    BackEndRun run;
    TlsTestServer server;
    // Guards the three containers below, which the request handlers change while the test thread
    // reads or sets them.
    std::mutex mutex;
    std::vector<std::string> replies;
    std::vector<std::string> checks;
    // Requests by full path, "/PatchDownload/<name>-<version>", counted in the handlers that Serve
    // sets up.
    std::map<std::string, int> gets;
};

TEST_F(UpdateManagerTest, ListenerCallsInOrder) {
    const std::vector<File> three = {{"a", 1, "A", 1.5f}, {"b", 1, "B", 2.0f}, {"c", 1, "", 9.0f}};
    struct Case {
        const char* why;
        // A function instead of a plain list because the patch replies need the fixture's server
        // address and digests.
        std::function<std::vector<std::string>(UpdateManagerTest&)> replies;
        std::string calls;
    };
    // The cases share one manager and one download folder, so their order matters: the first check
    // must still report patch level 0, and the last one must report the 3 installed by the case
    // with the deletion.
    const Case cases[] = {
        {"nothing newer", [](auto&) { return std::vector<std::string>{R"({"P": {"Type": 0}})"}; },
         "verify, verify-ok, pass"},
        {"empty reply counts as nothing newer", [](auto&) { return std::vector<std::string>{"{}"}; },
         "verify, verify-ok, pass"},
        {"back-end error", [](auto&) { return std::vector<std::string>{R"({"E": "x"})"}; }, "error x"},
        {"whole package", [](auto&) { return std::vector<std::string>{R"({"P": {"Type": 1, "Info": "big"}})"}; },
         "main big"},
        {"unknown type", [](auto&) { return std::vector<std::string>{R"({"P": {"Type": 3}})"}; }, ""},
        {"reply not JSON", [](auto&) { return std::vector<std::string>{"<html>busy</html>"}; }, ""},
        {"patch with a deletion, then the check after it",
         [&](UpdateManagerTest& t) {
             // A finished patch leads to another check by itself. The second reply answers that
             // one, which is where the closing "verify, verify-ok, pass" comes from.
             return std::vector<std::string>{Wrap(t.PatchP(3, three)), R"({"P": {}})"};
         },
         "find notice 3.5, progress a 1/3, progress b 2/3, progress c 3/3, finish, verify, verify-ok, pass"},
        {"file missing on the server",
         [&](UpdateManagerTest& t) {
             // "gone" is listed but not served. The failure ends the run of downloads, so no
             // progress is expected for y although the server has it.
             return std::vector<std::string>{Wrap(t.PatchP(3, {{"x", 1, "X"}, {"gone", 1, "G"}, {"y", 1, "Y"}}))};
         },
         "find notice 3, progress x 1/3, progress gone 2/3, fail HTTP 404"},
    };
    Serve(three);
    Serve({{"x", 1, "X"}, {"y", 1, "Y"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Recorder listener;
        Reply(c.replies(*this));
        EXPECT_TRUE(Check(LastOf(c.calls), listener)) << listener.Joined();
        // Goes on stepping for a tenth of a second after the expected last call, so that a surplus
        // call would be recorded and break the comparison below.
        RunUntil([] { return false; }, 0.1);
        EXPECT_EQ(listener.Joined(), c.calls);
        // The listener hears nothing of an unknown type, but the manager still keeps the number it
        // received.
        if (std::string(c.why) == "unknown type") {
            EXPECT_EQ(UpdateManager::Ins()->UpdateTypeOfLastReply(), 3);
        }
        // Progress of a file must not fall and must end at 1, for the deletion "c" as well. Only
        // "gone" is exempt from the end value, since its transfer fails.
        for (const auto& [name, values] : listener.progress) {
            SCOPED_TRACE(name);
            for (std::size_t i = 1; i < values.size(); ++i) EXPECT_LE(values[i - 1], values[i]);
            if (name != "gone") {
                EXPECT_EQ(values.back(), 1.0f);
            }
        }
    }
    // The checks sent the version, the installed patch level and the caller's members.
    std::lock_guard<std::mutex> lock(mutex);
    auto first = JObject::Parse(checks.front());
    EXPECT_EQ(first->ToString(), R"({"version":8,"patchVersion":0,"appId":"A1","pkgType":"test","udid":"dev-1"})");
    EXPECT_EQ(JObject::Parse(checks.back())->Item("patchVersion")->AsInt(), 3);
}

TEST_F(UpdateManagerTest, PatchOfThreeBundlesGoesLiveAndIsLoadedAfterARestart) {
    // The package must already hold an asset of this name. Otherwise the load after the restart
    // would not show that the patch takes precedence over the built-in one.
    const auto builtIn = VornPlugin::Update::UResources::Load<engine::TextAsset>("Data");
    ASSERT_NE(builtIn, nullptr);
    const std::vector<File> files = {{"Data", 2, Bundle("Data.json", R"({"patched": true})")},
                                     {"UI_!_Atlas_!_Icon", 1, Bundle("Icon.json", "{}")},
                                     {"Config", 1, Bundle("Config.json", "{}")}};
    Serve(files);
    Reply({Wrap(PatchP(4, files)), NothingNewer(4)});
    Recorder listener;
    ASSERT_TRUE(Check("pass", listener)) << listener.Joined();
    for (const File& f : files) {
        EXPECT_EQ(ReadFile(Live(f.name)), f.bytes) << f.name;
        EXPECT_EQ(Gets(f.name, f.version), 1);
    }
    // The stage folder holds the set until it is complete, and nothing of it may remain after the
    // files have moved into place.
    EXPECT_FALSE(engine::File::DirectoryExists(ResManager::FullDownloadDir() + PatchStage::STAGE_DIR_NAME));

    NextRun();
    EXPECT_EQ(UpdateManager::Ins()->PatchVersionCode(), 4);
    auto patched = VornPlugin::Update::UResources::Load<engine::TextAsset>("Data");
    ASSERT_NE(patched, nullptr);
    EXPECT_EQ(patched->text, R"({"patched": true})");
    // Nothing newer on the next check: the installed files pass their MD5 check without a download.
    Recorder again;
    ASSERT_TRUE(Check("pass", again)) << again.Joined();
    EXPECT_EQ(again.Joined(), "verify, verify-ok, pass");
    // Still the one request from the installation, so the check was settled by the digest of the
    // file on disk.
    EXPECT_EQ(Gets("Data", 2), 1);

    // A damaged installed file is offered for repair and fetched again.
    WriteFile(Live("Config"), "damaged");
    Recorder repair;
    ASSERT_TRUE(Check("pass", repair)) << repair.Joined();
    // Only Config is fetched, so it counts as 1/1 and the size is its own. The notice is empty
    // because this reply has no Info. Although the recorder asks for the fetch inside the "find"
    // call, "verify-fail" still comes before the first progress.
    EXPECT_EQ(repair.Joined(), "verify, find  1, verify-fail, progress Config 1/1, finish, verify, verify-ok, pass");
    EXPECT_EQ(UpdateManager::Ins()->PatchVersionCode(), 4);
    EXPECT_EQ(ReadFile(Live("Config")), files[2].bytes);
}

TEST_F(UpdateManagerTest, DownloadCutHalfWayPutsNothingLiveAndTheNextCheckResumes) {
    const std::vector<File> files = {{"a", 1, "first file"}, {"b", 1, std::string(64 * 1024, 'b')}, {"c", 1, "C"}};
    Serve({files[0], files[2]});
    // Set by the test thread and read by the handler on a server thread, hence atomic.
    std::atomic<bool> cut{true};
    server.Get("/PatchDownload/b-1", [&](const httplib::Request&, httplib::Response& res) {
        const std::string bytes = files[1].bytes;
        if (!cut) {
            res.set_content(bytes, "application/octet-stream");
            return;
        }
        // Half the file, then the connection goes.
        res.set_content_provider(bytes.size(), "application/octet-stream",
                                 [bytes](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     // The first call, at offset 0, sends 32 KiB of the 64 KiB
                                     // announced. The next one starts at 32768 and returns false,
                                     // which makes the server drop the connection, so the client
                                     // sees a body shorter than promised.
                                     if (offset > 0) return false;
                                     sink.write(bytes.data(), bytes.size() / 2);
                                     return true;
                                 });
    });
    Reply({Wrap(PatchP(1, files))});
    Recorder listener;
    ASSERT_TRUE(Check("fail", listener)) << listener.Joined();
    EXPECT_EQ(listener.calls.front(), "find notice 3");
    EXPECT_EQ(listener.calls.back().find("MD5"), std::string::npos) << "the transfer itself should fail";
    // Not even "a" may be live, although it arrived complete: a set goes in as a whole, and the
    // index goes with it.
    for (const char* name : {"a", "b", "c", ".patchIndex"}) EXPECT_FALSE(engine::File::Exists(Live(name))) << name;
    EXPECT_TRUE(ResManager::Ins().DownloadedFiles.empty());

    cut = false;
    Reply({Wrap(PatchP(1, files)), NothingNewer(1)});
    Recorder resumed;
    ASSERT_TRUE(Check("pass", resumed)) << resumed.Joined();
    // One request over both checks means that the finished file was kept in the stage folder and
    // taken from there.
    EXPECT_EQ(Gets("a"), 1) << "the file fetched before the cut was fetched again";
    for (const File& f : files) EXPECT_EQ(ReadFile(Live(f.name)), f.bytes) << f.name;
}

TEST_F(UpdateManagerTest, DigestMismatchIsRefusedAndTheInstalledSetStays) {
    const std::vector<File> v1 = {{"a", 1, "A1"}};
    Serve(v1);
    Reply({Wrap(PatchP(1, v1)), NothingNewer(1)});
    Recorder first;
    ASSERT_TRUE(Check("pass", first)) << first.Joined();

    const std::vector<File> v2 = {{"a", 2, "A2 tampered"}, {"b", 1, "B"}};
    Serve(v2);
    // The reply states the digest of "A2" while the server sends "A2 tampered", so the download
    // itself succeeds and only the comparison can stop it.
    Reply({Wrap(PatchP(2, v2, {{"a", MD5Util::GetMD5("A2")}}))});
    Recorder second;
    ASSERT_TRUE(Check("fail MD5 mismatch for a", second)) << second.Joined();
    EXPECT_EQ(ReadFile(Live("a")), "A1");
    // "b" matches its own digest but belongs to the refused set, so it stays out too.
    EXPECT_FALSE(engine::File::Exists(Live("b")));
    NextRun();
    EXPECT_EQ(UpdateManager::Ins()->PatchVersionCode(), 1);
    // A file that failed its digest must not wait in the stage folder, where a later check could
    // take it for one already fetched.
    EXPECT_FALSE(engine::File::Exists(ResManager::FullDownloadDir() + PatchStage::STAGE_DIR_NAME + "/a"));
}

TEST_F(UpdateManagerTest, NamesLeavingTheDownloadFolderAreRefused) {
    struct Case {
        std::string name;
        bool allowed;
    } const cases[] = {{"UI_!_Atlas_!_Icon", true},
                       {"Config", true},
                       {"a b%{1}", true},
                       {"..", false},
                       {".", false},
                       {"", false},
                       {"../evil", false},
                       {"a/b", false},
                       {"a\\b", false},
                       {"/etc/x", false},
                       {".patchIndex", false},
                       {".stage", false},
                       {"line\nbreak", false}};
    for (const Case& c : cases) EXPECT_EQ(UpdateManager::IsPatchName(c.name), c.allowed) << c.name;
    // The name is escaped before it goes into the address: the blank becomes %20, the percent sign
    // %25 and the braces %7B and %7D. The "{1}" inside the name is therefore not mistaken for the
    // placeholder, and only the real one turns into 7.
    EXPECT_EQ(UpdateManager::PatchURL("https://h/P/{0}-{1}", "a b%{1}", 7), "https://h/P/a%20b%25%7B1%7D-7");

    const std::vector<File> files = {{"../evil", 1, "E"}, {"ok", 1, "OK"}, {"../gone", 1, ""}};
    Serve({files[1]});
    // This file lies one level above the download folder, exactly where the deletion "../gone"
    // points. It must survive.
    WriteFile(run.data / "gone", "keep");
    // "/PatchDownload/../evil-1" shortens to this address. Since a request for it would succeed,
    // the file can be absent only because the name was refused, not because of a 404.
    server.Get("/evil-1", [&](const httplib::Request&, httplib::Response& res) { res.set_content("E", "text/plain"); });
    Reply({Wrap(PatchP(1, files)), NothingNewer(1)});
    Recorder listener;
    LogCapture log(engine::LogLevel::Warning);
    ASSERT_TRUE(Check("pass", listener)) << listener.Joined();
    // The refused entries keep their place in the count, so "ok" is 2/3. The announced size is 2
    // because evil and ok count 1 each and the deletion counts nothing.
    EXPECT_EQ(listener.Joined(), "find notice 2, progress ok 2/3, finish, verify, verify-ok, pass");
    EXPECT_FALSE(engine::File::Exists(run.data / "evil"));
    EXPECT_EQ(ReadFile(run.data / "gone"), "keep");
    EXPECT_EQ(ReadFile(Live("ok")), "OK");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

TEST_F(UpdateManagerTest, UnreadableIndexAtStartFallsBackToTheDefaultIndex) {
    // The stored index is enciphered, so content has to pass through this to get as far as the
    // JSON and version checks.
    auto index = [](const std::string& json) { return VornPlugin::Security::DESUtil::DefaultEncrypt(json); };
    struct Case {
        const char* why;
        std::string content;
    } const cases[] = {
        {"not enciphered", "garbage !!"},
        {"enciphered, not JSON", index("not json")},
        {"enciphered JSON array", index("[1]")},
        {"another version", index(R"({"Version": 7, "PatchVersion": 3, "Patches": {}})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WriteFile(Live(".patchIndex"), c.content);
        // Without a readable index nothing vouches for this file. Were it left in place, the
        // loader could pick it over the built-in "Data".
        WriteFile(Live("Data"), "old bundle");
        // The loader has to be made again so that it finds the files just written, and not the
        // empty list left by the case before.
        ResManager::DestroyInstance();
        LogCapture log(engine::LogLevel::Warning);
        UpdateManager::Ins()->Init(VERSION);
        EXPECT_EQ(UpdateManager::Ins()->PatchVersionCode(), 0);
        EXPECT_FALSE(engine::File::Exists(Live(".patchIndex")));
        EXPECT_FALSE(engine::File::Exists(Live("Data")));
        EXPECT_TRUE(ResManager::Ins().DownloadedFiles.empty());
        EXPECT_EQ(log.lines.size(), 1u);
    }
    // The start goes on: the next check answers as for a first start.
    Recorder listener;
    ASSERT_TRUE(Check("pass", listener)) << listener.Joined();
}

TEST_F(UpdateManagerTest, SignedRepliesWhenThePublisherKeyIsSet) {
    SigningKey publisher;
    SigningKey other;
    struct Case {
        const char* why;
        bool keyOn;
        std::function<void(const JObjectPtr&)> sign;
        std::string calls;
    };
    const Case cases[] = {
        {"signed", true, [&](const JObjectPtr& p) { publisher.Sign(p); }, "verify, verify-ok, pass"},
        {"unsigned", true, [](const JObjectPtr&) {}, "error the update index is not signed"},
        {"changed after signing", true,
         [&](const JObjectPtr& p) {
             // Signs patch level 0 and then changes it to 9, so the signature is well formed but
             // belongs to another text.
             publisher.Sign(p);
             p->Add("PatchVersion", 9);
         },
         "error the update index's signature does not match"},
        {"signed by another key", true, [&](const JObjectPtr& p) { other.Sign(p); },
         "error the update index's signature does not match"},
        {"signature not Base64", true, [](const JObjectPtr& p) { p->Add("Sig", "*"); },
         "error the update index's signature is not Base64"},
        {"key off, unsigned", false, [](const JObjectPtr&) {}, "verify, verify-ok, pass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // An empty key switches signature checking off, which the last case relies on to have an
        // unsigned reply accepted.
        UpdateManager::Settings().PublisherPublicKey = c.keyOn ? publisher.PublicPem() : "";
        // The escaped character and the fraction put the signed text to the test: the manager
        // parses the reply and must arrive at exactly the text that was signed, whichever way
        // these two are written.
        auto p = JObject::Parse(R"({"Type": 0, "PatchVersion": 0, "Info": "\u4E2D", "Size": 1.5})");
        c.sign(p);
        Reply({Wrap(p)});
        Recorder listener;
        EXPECT_TRUE(Check(LastOf(c.calls), listener)) << listener.Joined();
        EXPECT_EQ(listener.Joined(), c.calls);
    }
}

TEST_F(UpdateManagerTest, WholePackageOpensOnlyHttpsAndStoreAddresses) {
    std::vector<std::string> opened;
    UpdateManager::Settings().OpenURL = [&](const std::string& url) { opened.push_back(url); };
    UpdateManager::Ins()->GoToMainUpdate();
    EXPECT_TRUE(opened.empty()) << "nothing before a whole-package reply";
    struct Case {
        std::string url;
        bool opens;
    } const cases[] = {{"https://store.example/app.apk", true}, {"market://details?id=x", true},
                       {"http://store.example/app.apk", false}, {"file:///etc/passwd", false},
                       {"javascript:alert(1)", false},          {"", false}};
    // The addresses that may open come first, so a refused one that left the previous address in
    // place would show up as an opened page.
    for (const Case& c : cases) {
        opened.clear();
        Reply({R"({"P": {"Type": 1, "Info": "big", "URL": ")" + c.url + R"("}})"});
        Recorder listener;
        ASSERT_TRUE(Check("main big", listener)) << listener.Joined();
        UpdateManager::Ins()->GoToMainUpdate();
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
}

TEST_F(UpdateManagerTest, PlainHttpIsRefusedForTheCheckAndTheDownloads) {
    Recorder check;
    UpdateManager::Ins()->Init(VERSION);
    UpdateManager::Ins()->CheckUpdate("http://127.0.0.1:1/check", nullptr, &check);
    // Tested without stepping a single frame: the address is refused inside CheckUpdate, before
    // any request is made.
    EXPECT_EQ(check.Joined(), "error the update check address is not an https address");

    auto p = PatchP(1, {{"a", 1, "A"}});
    // Replaces the https address put in by PatchP. The check itself still goes over https, so only
    // the download is refused, and that after the patch has been announced.
    p->Add("URL", "http://127.0.0.1:1/PatchDownload/{0}-{1}");
    Reply({Wrap(p)});
    Recorder download;
    ASSERT_TRUE(Check("fail", download)) << download.Joined();
    EXPECT_EQ(download.Joined(), "find notice 1, fail the download address is not an https address");
}

TEST_F(UpdateManagerTest, IndexRulesForFetchingVerifyingAndTheStoredFile) {
    // Joins the names in the map's own order, so the comparisons below test the order of the
    // entries as well as which ones are there.
    auto names = [](const PatchMap& map) {
        std::string all;
        for (const auto& [name, patch] : map) all += (all.empty() ? "" : " ") + name;
        return all;
    };
    auto index = [](std::vector<std::pair<std::string, Patch>> entries) {
        PatchIndex i;
        for (const auto& [name, patch] : entries) i.UpdatePatch(name, patch);
        return i;
    };

    // Fetched: newer versions, new names and every deletion; equal or older versions are left out.
    const PatchIndex local = index({{"a", {2, 1, "A"}}, {"b", {1, 1, "B"}}, {"c", {3, 1, "C"}}, {"d", {1, 1, "D"}}});
    const PatchIndex server =
        index({{"a", {2, 1, "A2"}}, {"b", {2, 1, "B2"}}, {"c", {1, 1, "C1"}}, {"d", {1, 1, ""}}, {"e", {1, 1, "E"}}});
    // a has the same version and c an older one, so both drop out. b rises from 1 to 2 and e is
    // new. d has the same version too, but its empty digest marks a deletion, which is passed on
    // regardless of version.
    EXPECT_EQ(names(PatchIndex::FilterUpdatePatch(local, server)), "b d e");

    // Verified against the files on disk: digests compare ignoring case; a deletion whose file is
    // back is offered again.
    WriteFile(Live("upper"), "U");
    WriteFile(Live("lower"), "L");
    WriteFile(Live("damaged"), "X");
    WriteFile(Live("back"), "again");
    // Has to follow the writes above, so that the loader's list of downloaded files includes them.
    ResManager::Ins().ReadDownloadDir();
    std::string upper = MD5Util::GetMD5("U");
    // The cast to unsigned char is needed because std::toupper is undefined for negative values.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const PatchIndex installed = index({{"upper", {1, 1, upper}},
                                        {"lower", {1, 1, MD5Util::GetMD5("L")}},
                                        {"damaged", {1, 1, MD5Util::GetMD5("Y")}},
                                        {"missing", {1, 1, MD5Util::GetMD5("M")}},
                                        {"back", {1, 0, ""}},
                                        {"gone", {1, 0, ""}}});
    // damaged holds "X" against the digest of "Y", missing has no file, and back is a deletion
    // whose file exists. gone is a deletion already carried out, so it is left out.
    EXPECT_EQ(names(installed.VerifyPatches()), "damaged missing back");

    // The stored file: four members in order, a null base address, and no notice when read back.
    PatchIndex stored = index({{"a", {1, 1.5f, "ab"}}});
    stored.Version = VERSION;
    stored.PatchVersion = 3;
    stored.PatchBaseURL.reset();
    EXPECT_EQ(
        stored.ToFileJObject()->ToString(),
        R"({"Version":8,"PatchVersion":3,"PatchBaseURL":null,"Patches":{"a":{"Version":1,"Size":1.5,"MD5":"ab"}}})");
    ASSERT_TRUE(stored.WriteToFile(Live(".patchIndex")));
    // The version passed in differs from the stored one on purpose: the result must carry the 8
    // from the file and not the 9 given here.
    const PatchIndex read = PatchIndex::ReadFromFile(Live(".patchIndex"), VERSION + 1);
    EXPECT_EQ(read.Version, VERSION);
    EXPECT_EQ(read.PatchVersion, 3);
    EXPECT_FALSE(read.PatchBaseURL.has_value());
    EXPECT_FALSE(read.PatchInfo.has_value());
    ASSERT_NE(read.Patches.Find("a"), nullptr);
    EXPECT_EQ(read.Patches.Find("a")->MD5, "ab");

    // A member that is no object, or an MD5 that is no text, reads as empty.
    const PatchMap odd = Patch::CreateDicFromJObj(JObject::Parse(R"({"x": 5, "y": {"Version": 2, "MD5": 7}})"));
    EXPECT_EQ(names(odd), "x y");
    EXPECT_EQ(odd.Find("x")->Version, 0);
    // A number in place of an object gives version 0 and an empty digest, and an empty digest
    // means deletion. y keeps its version 2, but its numeric MD5 is dropped, so it counts as a
    // deletion as well.
    EXPECT_TRUE(odd.Find("x")->NeedDelete());
    EXPECT_EQ(odd.Find("y")->Version, 2);
    EXPECT_TRUE(odd.Find("y")->NeedDelete());

    // No installed index before the first Init.
    if (UpdateManager* updates = UpdateManager::Current()) engine::Object::DestroyImmediate(updates->gameObject());
    // A new manager reports -1 until Init has run, which sets it apart from the 0 that Init gives
    // when nothing is installed.
    EXPECT_EQ(UpdateManager::Ins()->PatchVersionCode(), -1);
}

} // namespace
