// The house advertisement against a local TLS open API: an ad fetched and kept, refusals and
// unreadable or missing answers keeping the old one, its picture downloaded once into the URL cache
// (with its QR code) and found there after a restart, and the reward claim.
#include "services/LumetAds.h"

#include "services/AdsModule.h"
#include "services/BackEndTestSupport.h"

#include "game/Client.h"

#include "foundation/resources/ResManager.h"
#include "foundation/resources/UrlCache.h"

#include "engine/render/PixelBuffer.h"
#include "engine/render/Texture2D.h"

#include "common/FakePorts.h"
#include "common/TlsTestServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using testsupport::BackEndRun;
using testsupport::RunUntil;
using testsupport::TlsTestServer;

namespace {

// "%IMG%" stands in for the picture address, which is known only once the test server runs;
// AdReply puts it in.
constexpr const char* AD = R"({"id": 12, "type": 1, "url": "https://play.example/app/12", "img": "%IMG%"})";

// Each test talks to a real TLS server held by the fixture. A test picks the next answer by
// assigning adReply or rewardReply before it asks, and afterwards reads what arrived from forms
// and pictureGets.
class LumetAdsTest : public ::testing::Test {
protected:
    // The test server's certificate has to be in the CA bundle before the first request, or the
    // TLS handshake would be refused.
    void SetUp() override {
        engine::WebRequest::Settings().caBundle = server.CaPem().string();
        engine::WebRequest::Settings().connectTimeout = 5.0;
        // The copy is taken before the two overrides below. The settings are shared beyond this
        // fixture, and TearDown puts this copy back.
        saved_ = LumetAds::Settings();
        LumetAds::Settings().BaseURL = server.BaseUrl();
        // Keeps the hung fetch short: it must end well within the five seconds that the time-out
        // check allows.
        LumetAds::Settings().RequestTimeout = 1.0f;
        // The id comes back as app_id=lumet-7 in the recorded forms.
        Client::Create()->Config.LumetAppID = "lumet-7";
        // adReply is handed on by reference when a request arrives, not when the handler is set
        // up, so a reply assigned later is the one sent.
        server.Post("/api/Adv/get_adv",
                    [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res, adReply); });
        server.Post("/api/Adv/get_adv_reward",
                    [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res, rewardReply); });
        // Counting the downloads here is what lets a test tell a picture read from the cache from
        // one fetched again. The 40 by 30 size is checked through the texture's width.
        server.Get("/img/ad.png", [this](const httplib::Request&, httplib::Response& res) {
            ++pictureGets;
            res.set_content(engine::PixelBuffer(40, 30, {200, 40, 40, 255}).EncodePNG(), "image/png");
        });
        // Reached by setting BaseURL to the server's address plus "/hung", since the client
        // appends the same API path to whatever base it has.
        server.NeverAnswer("/hung/api/Adv/get_adv");
    }
    // The server stops first because its handlers hold a pointer to this fixture; the shared
    // objects and settings are reset once no request can come in.
    void TearDown() override {
        server.Stop();
        VornPlugin::Update::ResManager::DestroyInstance();
        Client::Ins = nullptr;
        LumetAds::Settings() = saved_;
    }

    // Serves both API paths. It records the request before replying, so by the time a test hears
    // the answer its form is already in the list.
    void Answer(const httplib::Request& req, httplib::Response& res, const std::string& body) {
        {
            // The handler runs on a server thread, so additions to forms are made under the lock.
            // The braces release it before the reply is written.
            std::lock_guard<std::mutex> lock(mutex_);
            std::string form;
            // Fields are written in the order of this list, whatever order they were sent in, and
            // absent ones are left out. A claim thus reads "/api/Adv/get_adv_reward app_id=lumet-7
            // udid=... adv_id=12", and an ad request ends after udid.
            for (const char* field : {"app_id", "udid", "adv_id"})
                if (req.has_param(field))
                    form += std::string(form.empty() ? "" : " ") + field + "=" + req.get_param_value(field);
            forms.push_back(req.path + " " + form);
        }
        res.set_content(body, "application/json");
    }
    // Wraps the ad in a successful reply. `extra` is one or more further JSON members without a
    // leading comma, for example "rewarded": true.
    std::string AdReply(const std::string& extra = "") const {
        std::string ad = AD;
        // The 5 is the length of "%IMG%".
        ad.replace(ad.find("%IMG%"), 5, server.Url("/img/ad.png"));
        // size() - 1 is the position of the closing brace, so the extra members land inside the
        // object, after "img".
        if (!extra.empty()) ad.insert(ad.size() - 1, ", " + extra);
        return R"({"code": 1, "msg": "", "data": )" + ad + "}";
    }
    // The defaults describe a failure, which is also what Fetch returns if no answer came.
    struct Fetched {
        bool ok = false;
        std::shared_ptr<LumetAdInfo> info;
        std::string error;
    };
    // Turns the asynchronous GetAd into a plain call by running frames until the callback has been
    // heard.
    Fetched Fetch(LumetAds& ads) {
        // Empty means no answer yet, which a plain Fetched could not tell from an answer that
        // failed.
        std::optional<Fetched> got;
        ads.GetAd([&](bool ok, std::shared_ptr<LumetAdInfo> info, const std::string& error) {
            got = Fetched{ok, std::move(info), error};
        });
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); })) << "the fetch never answered";
        return got.value_or(Fetched{});
    }

    BackEndRun run;
    TlsTestServer server;
    std::string adReply;
    std::string rewardReply = R"({"code": 1, "msg": "", "data": {"reward": true}})";
    // Atomic because the server's thread counts up while the test reads it.
    std::atomic<int> pictureGets{0};
    // One entry for each API request, oldest first; Answer writes it. Picture downloads do not
    // appear here.
    std::vector<std::string> forms;

private:
    std::mutex mutex_;
    LumetAdsSettings saved_;
};

// One good fetch is followed by six bad replies and a time-out on the same LumetAds, so the first
// ad must survive them one after another.
TEST_F(LumetAdsTest, AFetchedAdIsKeptAndFailuresKeepTheOldOne) {
    LumetAds ads;
    adReply = AdReply();
    Fetched first = Fetch(ads);
    ASSERT_TRUE(first.ok) << first.error;
    // Compares pointers: the callback receives the very object that is kept, not a copy.
    ASSERT_EQ(ads.AdInfo, first.info);
    EXPECT_EQ(first.info->ID, 12);
    EXPECT_EQ(first.info->ADType, LumetAdType::Install);
    EXPECT_EQ(first.info->ADUrl, "https://play.example/app/12");
    EXPECT_FALSE(first.info->IsRewarded) << "an ad without \"rewarded\"";
    // The path ends in the ad's id, 12.
    EXPECT_EQ(first.info->texturePath, run.data.Path().string() + "/ADImages/12");
    ASSERT_EQ(forms.size(), 1u);
    // rfind with position 0 finds the text only at the very start, so this is a prefix check. The
    // udid value is left open.
    EXPECT_EQ(forms[0].rfind("/api/Adv/get_adv app_id=lumet-7 udid=", 0), 0u) << forms[0];

    struct Case {
        const char* why;
        std::string reply;
        std::string error;
    };
    // An empty `error` means that the wording is not fixed; the loop then asks only for some
    // non-empty text.
    const Case cases[] = {
        {"refused", R"({"code": 0, "msg": "no ad today"})", "no ad today"},
        {"not JSON", "<html>busy</html>", LumetAds::EMPTY_REPLY},
        {"empty", "", LumetAds::EMPTY_REPLY},
        {"no code", R"({"msg": "x"})", ""},
        {"ad without a picture", R"({"code": 1, "data": {"id": 3, "type": 2, "url": "https://p"}})", ""},
        {"data not an object", R"({"code": 1, "data": [1]})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        adReply = c.reply;
        Fetched again = Fetch(ads);
        EXPECT_FALSE(again.ok);
        // A failed fetch hands out null rather than the old ad, although the old ad is still held
        // in AdInfo.
        EXPECT_EQ(again.info, nullptr);
        if (!c.error.empty()) {
            EXPECT_EQ(again.error, c.error);
        }
        EXPECT_FALSE(again.error.empty());
        EXPECT_EQ(ads.AdInfo, first.info) << "the old ad stays";
    }

    // The request now goes to the path that never answers, so nothing but RequestTimeout can end
    // it.
    LumetAds::Settings().BaseURL = server.Url("/hung");
    const auto started = std::chrono::steady_clock::now();
    Fetched hung = Fetch(ads);
    EXPECT_EQ(hung.error, "TimeOut");
    // The limit is generous against the one-second time-out, to allow for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(ads.AdInfo, first.info);
}

// Four pictures are loaded in turn: from the server, from the cache, from a missing address and
// from a silent one. The server keeps running throughout, so its counter shows whether a download
// took place.
TEST_F(LumetAdsTest, ThePictureIsDownloadedOnceAndFoundInTheCacheAfterARestart) {
    adReply = AdReply(R"("rewarded": true)");
    std::shared_ptr<LumetAdInfo> info;
    {
        // LumetAds ends with this block, while the shared pointer keeps the info alive; loading
        // the picture must work without the object that fetched the ad.
        LumetAds ads;
        info = Fetch(ads).info;
    }
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsRewarded);
    bool loaded = false;
    info->LoadADTextureAysnc([&] { loaded = true; });
    ASSERT_TRUE(RunUntil([&] { return loaded; }));
    ASSERT_NE(info->ADTexture, nullptr);
    EXPECT_EQ(info->ADTexture->width(), 40);
    EXPECT_NE(info->QRCodeTexture, nullptr) << "the link's code comes with the picture";
    EXPECT_EQ(pictureGets.load(), 1);
    // The cached file is found from the folder and the picture's address together, so a second
    // info with both the same leads to the same file.
    const std::filesystem::path cached = VornPlugin::Update::UrlCache::PathOf(info->texturePath, info->ImageUrl);
    EXPECT_TRUE(std::filesystem::exists(cached)) << cached;

    // Another run: a new info for the same ad reads the picture from the cache.
    run.Restart();
    // Going through JSON gives a separate object for the same ad, so its texture has to be loaded
    // and cannot be shared with the first info.
    auto again = std::make_shared<LumetAdInfo>(info->ToJson());
    // Reset before each load; left at true, RunUntil would return at once and the checks would run
    // too early.
    loaded = false;
    again->LoadADTextureAysnc([&] { loaded = true; });
    ASSERT_TRUE(RunUntil([&] { return loaded; }));
    ASSERT_NE(again->ADTexture, nullptr);
    // Still 1 from the first load, though the server was there to be asked.
    EXPECT_EQ(pictureGets.load(), 1) << "no second download";

    // A picture address that answers 404 leaves both pictures empty.
    auto broken = std::make_shared<LumetAdInfo>(VornPlugin::Data::Json::JObject::Parse(
        R"({"id": 13, "type": 2, "url": "https://p", "img": ")" + server.Url("/img/none.png") + R"("})"));
    loaded = false;
    broken->LoadADTextureAysnc([&] { loaded = true; });
    // The completion callback comes after a failure too, so callers learn the outcome from
    // ADTexture and not from being called.
    ASSERT_TRUE(RunUntil([&] { return loaded; }));
    EXPECT_EQ(broken->ADTexture, nullptr);
    EXPECT_EQ(broken->QRCodeTexture, nullptr);

    // A picture host that never answers is given up after the fetch time-out.
    server.NeverAnswer("/img/hung.png");
    // The time-out is a static value shared with other tests, so it is kept here and put back
    // below.
    const float timeout = VornPlugin::Update::ResManager::FetchTimeoutSeconds;
    VornPlugin::Update::ResManager::FetchTimeoutSeconds = 0.5f;
    auto hung = std::make_shared<LumetAdInfo>(VornPlugin::Data::Json::JObject::Parse(
        R"({"id": 14, "type": 2, "url": "https://p", "img": ")" + server.Url("/img/hung.png") + R"("})"));
    loaded = false;
    const auto started = std::chrono::steady_clock::now();
    hung->LoadADTextureAysnc([&] { loaded = true; });
    // The result is stored instead of asserted at once: a failing ASSERT leaves the test and would
    // skip restoring the time-out.
    const bool answered = RunUntil([&] { return loaded; });
    VornPlugin::Update::ResManager::FetchTimeoutSeconds = timeout;
    ASSERT_TRUE(answered);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(hung->ADTexture, nullptr);
}

// The three claims share one info. The refusals come first, while IsRewarded is still false, so
// the change to true can come only from the granted claim.
TEST_F(LumetAdsTest, TheRewardClaim) {
    std::vector<std::string> journal;
    testsupport::PortRecorder ports(journal);
    adReply = AdReply();
    LumetAds ads;
    std::shared_ptr<LumetAdInfo> info = Fetch(ads).info;
    ASSERT_NE(info, nullptr);

    struct Case {
        const char* why;
        std::string reply;
        bool answer;
        // State of info->IsRewarded after the case, apart from `answer`, which is what the
        // callback was told.
        bool rewarded;
        std::vector<std::string> tips;
    };
    // A refusal shows the server's message, an unreadable reply shows EMPTY_REPLY, and a granted
    // claim shows nothing.
    const Case cases[] = {
        {"refused", R"({"code": 2, "msg": "come back tomorrow"})", false, false, {"Tip come back tomorrow"}},
        {"not JSON", "oops", false, false, {std::string("Tip ") + LumetAds::EMPTY_REPLY}},
        {"granted", R"({"code": 1, "msg": "", "data": {"reward": true}})", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        journal.clear();
        rewardReply = c.reply;
        // Optional, because false is a real answer here and must not be mistaken for still
        // waiting.
        std::optional<bool> answer;
        info->GetReward([&](bool reward) { answer = reward; });
        ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.answer);
        EXPECT_EQ(info->IsRewarded, c.rewarded);
        EXPECT_EQ(journal, c.tips);
    }
    // The last entry belongs to the last claim; the ad request that began the test is further up
    // the list.
    EXPECT_EQ(forms.back().rfind("/api/Adv/get_adv_reward app_id=lumet-7 udid=", 0), 0u) << forms.back();
    EXPECT_NE(forms.back().find(" adv_id=12"), std::string::npos) << forms.back();
}

// Walks one AdsModule through its states: no TV mode, a refused fetch, a fetched ad, the same ad
// shown again, and the ad after its reward. Each step depends on what the one before left behind.
TEST_F(LumetAdsTest, ShowingTheHouseAdFetchesOneUnlessAnUnrewardedOneIsKept) {
    std::vector<std::string> journal;
    testsupport::PortRecorder ports(journal);
    AdsModule ads;
    std::vector<bool> rewards;
    auto onReward = [&](bool reward) { rewards.push_back(reward); };

    ads.ShowLumetAd(onReward);
    // Nothing is expected, so there is no event to wait for; five frames give a wrongly started
    // fetch a chance to show itself.
    for (int i = 0; i < 5; ++i) engine::Application::Step(0.02f);
    EXPECT_TRUE(journal.empty()) << "nothing outside TV mode";
    EXPECT_TRUE(rewards.empty());

    Client::Ins->Config.TVMode = true;
    adReply = R"({"code": 0, "msg": "none left"})";
    ads.ShowLumetAd(onReward);
    ASSERT_TRUE(RunUntil([&] { return !rewards.empty(); }));
    // The waiting tip must be hidden before the message appears. The refusal also reaches the
    // caller, as a reward of false.
    EXPECT_EQ(journal, (std::vector<std::string>{"WaitTip", "WaitTip hidden", "Tip none left"}));
    EXPECT_EQ(rewards, std::vector<bool>{false});
    EXPECT_EQ(ads.LumetAdInfo(), nullptr);

    journal.clear();
    adReply = AdReply();
    ads.ShowLumetAd(onReward);
    // Waits on the journal because opening the dialog gives no reward answer yet.
    ASSERT_TRUE(RunUntil([&] { return journal.size() == 3; }));
    EXPECT_EQ(journal, (std::vector<std::string>{"WaitTip", "WaitTip hidden", "LumetAdDialog"}));
    ASSERT_NE(ads.LumetAdInfo(), nullptr);

    journal.clear();
    ads.ShowLumetAd(onReward);
    // Checked without running a frame: a kept, unrewarded ad opens inside the call, with no
    // waiting tip.
    EXPECT_EQ(journal, std::vector<std::string>{"LumetAdDialog"}) << "the kept ad opens at once";

    journal.clear();
    // Marks the kept object itself, which is what the next call looks at.
    ads.LumetAdInfo()->IsRewarded = true;
    ads.ShowLumetAd(onReward);
    EXPECT_EQ(journal, std::vector<std::string>{"WaitTip"}) << "a rewarded ad is fetched anew";
    // Lets the new fetch finish before the test ends, as the journal and the module it reports to
    // are locals.
    ASSERT_TRUE(RunUntil([&] { return journal.size() == 3; }));
}

} // namespace
