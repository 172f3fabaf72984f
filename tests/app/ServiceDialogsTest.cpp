// The dialogs that talk to outside services, in the running program against local TLS servers: a
// redeem code typed and sent from the menu's drawer, with its coins and diamonds credited and
// saved; a link shown as a QR code (read back by an independent decoder from the screenshot); and
// the TV edition's house advertisement with its picture, its late back button and its reward.
#include "AppTestSupport.h"

#include "screens/common/MenuBackBtn.h"
#include "screens/common/ScreenPorts.h"
#include "screens/common/WaitingDialog.h"
#include "screens/dialogs/LumetAdDialog.h"
#include "screens/dialogs/QRCodeDialog.h"
#include "screens/dialogs/RedeemCodeDialog.h"
#include "services/AdsModule.h"
#include "services/LumetAds.h"
#include "services/NativeModule.h"
#include "services/VornGameCenter.h"

#include "common/FakePorts.h"
#include "common/TlsTestServer.h"
#include "qr/ZbarDecode.h"
#include "services/BackEndTestSupport.h"

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <mutex>
#include <thread>

using namespace apptest;
using VornPlugin::LanguageEnum;
using VornPlugin::Data::Json::JObject;
using VornPlugin::VornGameCenter::VornGameCenter;

namespace {

// The engine and service settings are shared by the whole process, so each test points them at its
// own local server and TearDown puts back what SetUp found. The server calls its handlers on
// threads of its own, so what they share with the test is either atomic or held under mutex_.
class ServiceDialogsTest : public AppFixture {
protected:
    void SetUp() override {
        webSaved_ = WebRequest::Settings();
        centerSaved_ = VornGameCenter::Settings();
        lumetSaved_ = LumetAds::Settings();
        WebRequest::Settings().caBundle = server.CaPem().string();
        WebRequest::Settings().reachability = 1;
        VornGameCenter::Settings().BaseURL = server.BaseUrl();
        // Two seconds bound each wait for a local answer; the redeem test lowers the limit for the
        // game centre once the program is up.
        VornGameCenter::Settings().RequestTimeout = 2.0f;
        LumetAds::Settings().BaseURL = server.BaseUrl();
        LumetAds::Settings().RequestTimeout = 2.0f;
        // The count goes up before the reply is even built, so a test that sees a new count can't
        // yet assume that the program has the new ad.
        server.Post("/api/Adv/get_adv", [this](const httplib::Request&, httplib::Response& res) {
            ++adFetches;
            std::lock_guard<std::mutex> lock(mutex_);
            res.set_content(adReply, "application/json");
        });
        server.Post("/api/Adv/get_adv_reward", [this](const httplib::Request&, httplib::Response& res) {
            ++claims;
            res.set_content(R"({"code": 1, "msg": "", "data": {"reward": true}})", "application/json");
        });
        server.Get("/ad.png", [](const httplib::Request&, httplib::Response& res) {
            // A sunset-orange card with a pale band, standing in for the platform's picture.
            PixelBuffer picture(300, 300, {240, 140, 60, 255});
            // Rows 120 to 179 of 300, a band 60 pixels high across the middle.
            for (int y = 120; y < 180; ++y)
                for (int x = 0; x < 300; ++x) picture.SetPixel(x, y, {250, 230, 180, 255});
            res.set_content(picture.EncodePNG(), "image/png");
        });
    }
    void TearDown() override {
        // The program goes down first, while the server still answers and the settings still point
        // to it. With the settings restored earlier, a late request could go out to the saved
        // addresses.
        AppFixture::TearDown();
        server.Stop();
        WebRequest::Settings() = webSaved_;
        VornGameCenter::Settings() = centerSaved_;
        LumetAds::Settings() = lumetSaved_;
        VornGameCenter::ResetRun();
    }

    // Frames with a short real pause each, so the local servers get to answer.
    static bool WaitFor(const std::function<bool()>& done) { return testsupport::RunUntil(done); }
    // Gives null both for a null component and for a path that isn't there.
    static GameObject* Child(Component* c, const std::string& path) {
        Transform* t = c ? c->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // Typed on the keyboard into the focused field, replacing what was there.
    static void Type(InputField* field, const std::string& text) {
        // The length is read once, in bytes: with "WRONG" left in the field, five backspaces go
        // out. The codes here are plain ASCII, so that is one key for each character.
        for (std::size_t i = field->text().size(); i > 0; --i) {
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            key.key.keysym.sym = SDLK_BACKSPACE;
            UISystem::HandleEvent(key);
        }
        // The event starts zeroed and the copy stops one byte short of the buffer, so the text
        // stays terminated. SDL's buffer has 32 bytes: a text over 31 bytes would be cut, and a
        // longer one needs several events.
        SDL_Event typed{};
        typed.type = SDL_TEXTINPUT;
        std::strncpy(typed.text.text, text.c_str(), sizeof typed.text.text - 1);
        UISystem::HandleEvent(typed);
        Frames(1);
    }
    // A whole press of Escape, down and up, which the dialogs take as the back key, and then one
    // frame to act on it.
    static void PressBack() {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) testsupport::SendKey(type, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, DT);
        Input::NextFrame();
        Frames(1);
    }
    // Works again after an earlier dialog has closed, because the drawer's button is tapped only
    // while the drawer is shut. The result is null if the dialog didn't open, so callers assert on
    // it.
    RedeemCodeDialog* OpenRedeemFromTheDrawer() {
        // Set after the boot and followed by a frame, so that the menu can take up the flag before
        // its button is tapped.
        Client::Ins->Config.SupportCDKey = true;
        Frames(1);
        if (!MainBoard::Ins->isOthersOpen) {
            Tap(Menu("BottomBar/BtnOthers"));
            // Time for the drawer to open, since the next tap has to land on a button inside it.
            Seconds(0.6f);
        }
        Tap(Menu("BottomBar/OthersMask/Others/BtnRedeem"));
        Frames(40);
        return Find<RedeemCodeDialog>();
    }
    // Takes the lock because the server's thread reads the same string. The new reply counts from
    // the next fetch on; an ad that the program already holds stays as it is.
    void SetAdReply(const std::string& reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        adReply = reply;
    }
    // Ad(5, false) gives id 5, a link that ends in "/5", this server's own picture and "rewarded":
    // false. The different link endings let a scanned code show which ad is on screen.
    std::string Ad(int id, bool rewarded) const {
        return R"({"code": 1, "msg": "", "data": {"id": )" + std::to_string(id) +
               R"(, "type": 1, "url": "https://play.example/get/)" + std::to_string(id) + R"(", "img": ")" +
               server.Url("/ad.png") + R"(", "rewarded": )" + (rewarded ? "true" : "false") + "}}";
    }
    // The QR code read back from a saved screenshot, within the given window rectangle.
    static std::optional<std::string> ScanScreenshot(const std::string& name) {
        // Reads the file that SaveFrame wrote under the same name, so the frame must be saved
        // first. A picture that can't be decoded gives nullopt, as opposed to an empty text.
        auto png = PixelBuffer::Decode(testsupport::ReadFile(std::string(GAME_TEST_BINARY_DIR) + "/" + name), name);
        if (!png) return std::nullopt;
        std::vector<std::uint8_t> grey(static_cast<std::size_t>(png->width) * png->height);
        for (int y = 0; y < png->height; ++y)
            for (int x = 0; x < png->width; ++x)
                grey[static_cast<std::size_t>(y) * png->width + x] = png->GetPixel(x, y).r;
        return qrtest::DecodeGrey(grey, png->width, png->height);
    }

    // Must stand before backEnd, which is built on a reference to it: members are constructed in
    // this order and destroyed in the reverse one.
    testsupport::TlsTestServer server;
    testsupport::LocalBackEnd backEnd{server};
    // Both counters are raised on the server's threads and read by the test between frames.
    std::atomic<int> adFetches{0};
    std::atomic<int> claims{0};

private:
    std::mutex mutex_;
    // Until a test calls SetAdReply, a fetch is told that there is no ad.
    std::string adReply = R"({"code": 0, "msg": "no ad"})";
    WebSettings webSaved_;
    VornPlugin::VornGameCenter::VornGameCenterSettings centerSaved_;
    LumetAdsSettings lumetSaved_;
};

TEST_F(ServiceDialogsTest, RedeemACodeFromTheMenuAndSeeTheBalancesRise) {
    ASSERT_TRUE(Boot());
    // Shorter than the 2.5 seconds that the SLOW answer sleeps, so that the time-out is sure to
    // come first.
    VornGameCenter::Settings().RequestTimeout = 1.0f;
    backEnd.SetAnswer([](const std::string& action, const std::string& params) {
        // The program sends other actions too; they get an empty success, and their parameters
        // aren't searched for a code.
        if (action != RedeemCodeDialog::ACTION) return testsupport::LocalBackEnd::Reply{200, R"({"P": null})"};
        const std::string code = JObject::Parse(params)->Item("code")->AsString();
        if (code == "GIFT-30")
            return testsupport::LocalBackEnd::Reply{200, R"({"P": [["diamond", 10], ["diamond", 20], ["coin", 5]]})"};
        if (code == "COINS") return testsupport::LocalBackEnd::Reply{200, R"({"P": [["coin", 7], ["gem", 3]]})"};
        // Four amounts to be handled with care: one beyond an int, a negative one, a fraction and
        // a number in quotes. The HUGE row expects the first to be cut to INT_MAX and the other
        // three to change nothing.
        if (code == "HUGE")
            return testsupport::LocalBackEnd::Reply{
                200, R"({"P": [["coin", 99999999999], ["diamond", -4], ["coin", 1.5], ["diamond", "9"]]})"};
        if (code == "EMPTY") return testsupport::LocalBackEnd::Reply{200, R"({"P": []})"};
        if (code == "HTML") return testsupport::LocalBackEnd::Reply{200, "<html>busy</html>"};
        if (code == "DOWN") return testsupport::LocalBackEnd::Reply{503, "down"};
        if (code == "SLOW") {
            // Past the request's time-out: the wait must end without it.
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            // Goes out about 1.5 seconds after the program has given up; the row expects the coins
            // to stay at 100.
            return testsupport::LocalBackEnd::Reply{200, R"({"P": [["coin", 1]]})"};
        }
        return testsupport::LocalBackEnd::Reply{200, R"({"E": "This code is not valid."})"};
    });
    std::vector<std::string> tips;
    // The spy writes into tips, so tips is declared first and outlives it.
    testsupport::TipSpy spy(ScreenPorts::Dialogs(), tips);

    RedeemCodeDialog* dialog = OpenRedeemFromTheDrawer();
    ASSERT_NE(dialog, nullptr);
    SaveFrame("redeem_dialog_en.png");
    // With the field still empty, OK must be answered by a tip alone, and the back end must see no
    // request.
    Tap(Child(dialog, "Content/BG/OK"));
    EXPECT_EQ(tips, std::vector<std::string>{"Please enter a code."});
    EXPECT_TRUE(backEnd.Received(RedeemCodeDialog::ACTION).empty());

    // Each row sets its own starting balances, so a row doesn't depend on what the one before it
    // credited.
    struct Case {
        const char* code;
        int coinsBefore, diamondsBefore;
        std::vector<std::string> tips;
        int coins, diamonds;
        bool closes;
    };
    // GIFT-30 has to stay last: the checks after the loop read the last request and expect its
    // balances after a restart, 100 + 5 = 105 coins and 50 + 10 + 20 = 80 diamonds. HUGE starts at
    // INT_MAX - 3, so that adding to it would overflow and the sum must stop at INT_MAX.
    const Case cases[] = {
        {"WRONG", 100, 50, {"This code is not valid."}, 100, 50, false},
        {"HTML", 100, 50, {"Response format error!"}, 100, 50, false},
        {"DOWN", 100, 50, {}, 100, 50, false},
        {"SLOW", 100, 50, {}, 100, 50, false},
        {"EMPTY", 100, 50, {}, 100, 50, false},
        {"COINS", 100, 50, {"+7 coins"}, 107, 50, true},
        {"HUGE", INT_MAX - 3, 50, {"+2147483647 coins"}, INT_MAX, 50, true},
        {"GIFT-30",
         100,
         50,
         {"+10 diamonds", "+20 diamonds", "+5 coins", "Code redeemed! You got 30 diamonds and 5 coins."},
         105,
         80,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Rows that credit something close the dialog, which leaves the old pointer useless; after
        // a refused code the same dialog is used again.
        if (!Find<RedeemCodeDialog>()) dialog = OpenRedeemFromTheDrawer();
        ASSERT_NE(dialog, nullptr);
        Economy()->Coin = c.coinsBefore;
        Economy()->Diamond = c.diamondsBefore;
        tips.clear();
        auto* field = Child(dialog, "Content/BG/Input")->GetComponent<InputField>();
        Tap(field->gameObject());
        Type(field, c.code);
        EXPECT_EQ(field->text(), c.code);
        // Taken before the tap, so that the wait below can tell this request from those of earlier
        // rows.
        const std::size_t sent = backEnd.Received(RedeemCodeDialog::ACTION).size();
        Tap(Child(dialog, "Content/BG/OK"));
        Frames(1);
        EXPECT_NE(Find<WaitingDialog>(), nullptr) << "the request runs behind the waiting dialog";
        // Both halves are needed: the request is counted when it reaches the server, while the
        // program still waits for the answer. For SLOW the waiting dialog goes at the time-out,
        // after about a second.
        ASSERT_TRUE(WaitFor(
            [&] { return backEnd.Received(RedeemCodeDialog::ACTION).size() > sent && !Find<WaitingDialog>(); }));
        Frames(40);
        EXPECT_EQ(tips, c.tips);
        EXPECT_EQ(Economy()->Coin, c.coins);
        EXPECT_EQ(Economy()->Diamond, c.diamonds);
        EXPECT_EQ(Find<RedeemCodeDialog>() == nullptr, c.closes);
    }
    const auto params = JObject::Parse(backEnd.Received(RedeemCodeDialog::ACTION).back());
    EXPECT_EQ(params->Item("code")->AsString(), "GIFT-30");
    EXPECT_EQ(params->Item("lang")->AsString(), "en_US");
    EXPECT_TRUE(params->Item("appId")->IsString());
    EXPECT_TRUE(params->Item("uid")->IsString());

    // Saved: the next start has the new balances.
    ASSERT_TRUE(Boot());
    EXPECT_EQ(Economy()->Coin, 105);
    EXPECT_EQ(Economy()->Diamond, 80);
}

TEST_F(ServiceDialogsTest, TheRedeemDialogInChinese) {
    ASSERT_TRUE(Boot(720, 1280, LanguageEnum::zh));
    RedeemCodeDialog* dialog = OpenRedeemFromTheDrawer();
    ASSERT_NE(dialog, nullptr);
    // Checks that the title comes from the Chinese text and not from the one written in the
    // template.
    EXPECT_EQ(Child(dialog, "Content/BG/TitleBar/Title")->GetComponent<Text>()->text(), "兑换码");
    SaveFrame("redeem_dialog_zh.png");
}

TEST_F(ServiceDialogsTest, ALinkOnTheTvIsAQrCodeThatScansBack) {
    struct Case {
        LanguageEnum lang;
        const char* screenshot;
        // Searched for as a part of the label, so one character is enough for the Chinese row.
        const char* tip;
    };
    const Case cases[] = {
        {LanguageEnum::en, "qr_dialog_en.png", "Scan the code with your phone"},
        {LanguageEnum::zh, "qr_dialog_zh.png", "扫"},
    };
    // Holds "?", "=" and "&", so a link that was cut or escaped on its way into the code wouldn't
    // compare equal.
    const std::string link = "https://help.example.com/faq?game=tiles&lang=1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenshot);
        ASSERT_TRUE(Boot(720, 1280, c.lang));
        // Set again after each boot and before the link is opened, since it decides that the link
        // becomes a code on screen.
        Client::Ins->Config.TVMode = true;
        Client::Ins->Get<NativeModule>()->OpenNativeView(link);
        Frames(40);
        QRCodeDialog* dialog = Find<QRCodeDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->imgQRCode->gameObject()->activeSelf());
        EXPECT_NE(Child(dialog, "Content/BG/Pos")->GetComponent<Text>()->text().find(c.tip), std::string::npos);
        SaveFrame(c.screenshot);
        // A picture without a readable code gives nullopt, which doesn't equal the link either.
        EXPECT_EQ(ScanScreenshot(c.screenshot), link) << "the screenshot's code reads back as the link";
        PressBack();
        Frames(30);
        EXPECT_EQ(Find<QRCodeDialog>(), nullptr) << "the back key closes it";
    }

    // A link too long for any code: the dialog opens without one, with one line in the log.
    testsupport::LogCapture log(LogLevel::Warning);
    // TV mode is still on from the last pass. The largest QR code holds 2953 bytes, so more than
    // 8000 can't fit at any size.
    Client::Ins->Get<NativeModule>()->OpenNativeView("https://x.example/" + std::string(8000, 'a'));
    Frames(40);
    QRCodeDialog* dialog = Find<QRCodeDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->imgQRCode->gameObject()->activeSelf());
    EXPECT_EQ(log.Count(LogLevel::Warning, "QR code"), 1);
}

TEST_F(ServiceDialogsTest, TheHouseAdOnTheTvShowsItsPictureAndPaysItsRewardOnce) {
    struct Case {
        LanguageEnum lang;
        const char* screenshot;
    };
    for (const Case& c : {Case{LanguageEnum::en, "house_ad_en.png"}, Case{LanguageEnum::zh, "house_ad_zh.png"}}) {
        SCOPED_TRACE(c.screenshot);
        // The second pass needs fresh counts, as it again expects exactly one claim.
        adFetches = 0;
        claims = 0;
        ASSERT_TRUE(Boot(720, 1280, c.lang));
        Client::Ins->Config.TVMode = true;
        SetAdReply(Ad(5, false));
        AdsModule* ads = Client::Ins->Get<AdsModule>();
        std::vector<bool> rewards;
        ads->ShowLumetAd([&](bool reward) { rewards.push_back(reward); });
        // Waits for the code and not just for the dialog, as the ad's details are read right after
        // this.
        ASSERT_TRUE(WaitFor([&] {
            LumetAdDialog* d = Find<LumetAdDialog>();
            return d && d->QRCode->gameObject()->activeSelf();
        }));
        LumetAdDialog* dialog = Find<LumetAdDialog>();
        ASSERT_NE(dialog->info, nullptr);
        EXPECT_NE(dialog->img->texture(), nullptr);
        EXPECT_TRUE(dialog->goInstall->activeSelf());
        EXPECT_FALSE(dialog->goView->activeSelf());
        // No way back for the first 3 seconds: the button is hidden and the back key does nothing.
        EXPECT_FALSE(dialog->btnBack->activeSelf());
        PressBack();
        Frames(30);
        ASSERT_EQ(Find<LumetAdDialog>(), dialog);
        // The frames run since the dialog opened count towards the 3 seconds, so 2.6 more are
        // enough.
        Seconds(2.6f);
        EXPECT_TRUE(dialog->btnBack->activeSelf());
        SaveFrame(c.screenshot);
        EXPECT_EQ(ScanScreenshot(c.screenshot), "https://play.example/get/5");

        // Taken before the tap, because the claim closes the dialog and the closing starts the
        // fetch that is awaited below.
        const int fetchesBefore = adFetches;
        Tap(Child(dialog, "Content/Side/BtnReward"));
        ASSERT_TRUE(WaitFor([&] { return !rewards.empty(); }));
        // The vector keeps one entry for each call, so this also proves that the callback ran
        // once.
        EXPECT_EQ(rewards, std::vector<bool>{true});
        EXPECT_EQ(claims.load(), 1);
        Frames(30);
        EXPECT_EQ(Find<LumetAdDialog>(), nullptr) << "a granted claim closes the dialog";
        ASSERT_TRUE(WaitFor([&] { return adFetches > fetchesBefore; })) << "closing fetches the next ad";
    }

    // An ad the platform says was rewarded already: the dialog opens, and a claim is refused
    // without asking the platform.
    SetAdReply(Ad(6, true));
    const int fetched = adFetches;
    Client::Ins->Get<AdsModule>()->CloseLumetAd();
    // The count alone isn't enough, as it rises on the server before the reply arrives; the id
    // shows that the program has taken the new ad.
    ASSERT_TRUE(WaitFor([&] { return adFetches > fetched && Client::Ins->Get<AdsModule>()->LumetAdInfo()->ID == 6; }));
    std::vector<std::string> tips;
    testsupport::TipSpy spy(ScreenPorts::Dialogs(), tips);
    Client::Ins->Get<AdsModule>()->ShowLumetAd(nullptr);
    ASSERT_TRUE(WaitFor([&] { return Find<LumetAdDialog>() != nullptr; }));
    Frames(40);
    const int claimsBefore = claims;
    Tap(Child(Find<LumetAdDialog>(), "Content/Side/BtnReward"));
    // A few frames will do, since the refusal comes without a round trip to the server.
    Frames(5);
    EXPECT_EQ(tips, std::vector<std::string>{LumetAdDialog::ALREADY_REWARDED});
    EXPECT_EQ(claims.load(), claimsBefore);
}

} // namespace
