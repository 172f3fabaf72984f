// The currency dialogs in the running program, driven by taps: the shop from the counter bar's
// "+" with a purchase that lands as flying diamonds, the exchange of diamonds for coins, free
// diamonds for a video, props bought on the board, the remove-ads purchase; and a picture of each
// dialog in English and simplified Chinese.
#include "AppTestSupport.h"
#include "common/FakePorts.h"
#include "services/BackEndTestSupport.h"

#include "screens/board/GameBoard.h"
#include "screens/common/ScreenPorts.h"
#include "screens/common/WaitingDialog.h"
#include "screens/money/CoinDiamond.h"
#include "screens/money/MoneyDialogs.h"

#include "ui/UGUIGrey.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <string>
#include <vector>

using namespace apptest;
using VornPlugin::Data::Json::JArray;
using VornPlugin::Data::Json::JArrayPtr;
using VornPlugin::VornGameCenter::VornGameCenter;

namespace {

// A purchase module of the test's own: a fixed product list; a purchase grants `grant` (null: fails).
class FakeStore : public ShopStore {
public:
    // Ids come in the order 2, 1, 3 from SetUp; RemoveAdsShowsItsPriceAndBuysOnce erases by
    // position, so index 1 has to stay the remove-ads product.
    std::vector<ShopProduct> products;
    // One grant answers both Consumable and Restore, whatever product is passed, so a test sets it
    // before the tap that leads to either.
    JArrayPtr grant;
    // Product ids in call order. Restore adds nothing here, so the list counts purchases alone.
    std::vector<int> bought;

    void UpdateProducts(std::function<void()> done) override { done(); }
    std::vector<ShopProduct> GetProductList() override { return products; }
    // Records the id before answering, so a purchase that fails with a null grant is listed too.
    // The answer arrives inside the call, with no frame in between. Remove-ads comes through here
    // as well, although its type is NonConsumable: its test expects id 1 in `bought`.
    void Consumable(const ShopProduct& product, Goods done) override {
        bought.push_back(product.ID);
        done(grant);
    }
    void Restore(const ShopProduct&, Goods done) override { done(grant); }
};

// `goods` is JSON text holding [goods id, amount] rows. Rows with the same id add up when granted:
// [[1000, 50], [1000, 20]] is worth 70 diamonds. The id also picks the picture, so id 2 gets
// "Icon_Diamond_2".
ShopProduct Product(int id, IAPProductType type, const std::string& goods, float cn, float us) {
    ShopProduct p;
    p.ID = id;
    p.Type = type;
    p.Goods = JArray::Parse(goods);
    p.ImgName = "Icon_Diamond_" + std::to_string(id);
    p.CNPrice = cn;
    p.USPrice = us;
    return p;
}

} // namespace

class MoneyDialogsTest : public AppFixture {
protected:
    void SetUp() override {
        store.products = {Product(2, IAPProductType::Consumable, "[[1000, 50], [1000, 20]]", 6.0f, 0.99f),
                          Product(1, IAPProductType::NonConsumable, "[[1001, 1], [1000, 188]]", 12.0f, 1.99f),
                          Product(3, IAPProductType::Consumable, "[[1000, 120]]", 30.0f, 4.5f)};
        // Registers the address of a fixture member, so the registration has to end before the
        // fixture is destroyed; TearDown sees to that.
        ShopStore::Set(&store);
    }
    void TearDown() override {
        ShopStore::Set(nullptr);
        AppFixture::TearDown();
    }

    // Searches the root objects in turn and returns the first T found, or null. The tests read
    // null as "this dialog is closed", so it is a normal answer and not an error.
    template <class T>
    static T* Open() {
        for (GameObject* root : GameObject::GetRootObjects())
            if (T* t = root->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    // The button below `screen` bound to `method`.
    static GameObject* Btn(Component* screen, const std::string& method) {
        // Matches the handler name stored in the button's click binding, not the object's name or
        // label. Renaming a bound method therefore makes this return null. Press checks for that;
        // a direct Tap(Btn(...)) passes the null on.
        for (Button* b : screen->gameObject()->GetComponentsInChildren<Button>())
            for (const PersistentCall& call : b->onClickCalls())
                if (call.method == method) return b->gameObject();
        return nullptr;
    }
    // Taps and lets the drop-in finish.
    void Press(GameObject* button) {
        // A fatal assertion leaves only this helper, not the calling test, which goes on to its
        // next line. That is why callers check the dialog they expected to open.
        ASSERT_NE(button, nullptr);
        Tap(button);
        Frames(30);
    }
    // A missing text turns into "(none)", so the comparison fails with a readable value instead of
    // dereferencing null.
    static std::string TextOf(const Ref<Text>& text) { return text ? text->text() : "(none)"; }
    // Reward icons in flight.
    static int Flying() { return static_cast<int>(ModTip::Ins->GetComponentsInChildren<CurrencyFly>().size()); }

    FakeStore store;
    // Filled by the TipSpy each test creates; the newest tip is at the back.
    std::vector<std::string> tips;
};

// Follows one purchase from the counter bar to the landing icons, then repeats it with a null
// grant. Starting from 3 diamonds, the rows of 50 and 20 give 73, and the failed second purchase
// has to leave that 73 alone.
TEST_F(MoneyDialogsTest, ShopFromTheCounterBarSellsDiamondsThatFlyIntoTheCounter) {
    ASSERT_TRUE(Boot());
    testsupport::TipSpy spy(ScreenPorts::Dialogs(), tips);
    Client::Ins->Config.SupportIAP = true;
    CoinDiamond* bar = CoinDiamond::Ins;
    ASSERT_NE(bar, nullptr);
    Press(Btn(bar, "BtnAddDiamond"));
    ShopDialog* shop = Open<ShopDialog>();
    ASSERT_NE(shop, nullptr);
    // The remove-ads product is not sold here; the cell shows the last diamond row and its price.
    ASSERT_EQ(shop->scroller->Data().Count(), 2);
    std::vector<ShopItem*> cells = shop->GetComponentsInChildren<ShopItem>();
    ShopItem* cell = nullptr;
    // Cells are picked by product id among the active ones, so the test does not depend on the
    // order in which the shop sorts or creates them.
    for (ShopItem* c : cells)
        if (c->gameObject()->activeInHierarchy() && c->data.ID == 2) cell = c;
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(TextOf(cell->txtDiamond), "x20");
    EXPECT_EQ(TextOf(cell->txtPrice), "$ 0.99");

    store.grant = JArray::Parse("[[1000, 50], [1000, 20]]");
    Economy()->Diamond = 3;
    Tap(Btn(cell, "BtnConsumable"));
    Frames(1);
    EXPECT_EQ(store.bought, std::vector<int>{2});
    EXPECT_EQ(Economy()->Diamond, 73); // both rows granted
    EXPECT_EQ(TextOf(bar->txtDiamond), "73");
    EXPECT_EQ(WaitingDialog::Ins, nullptr);
    EXPECT_NE(Open<ShopDialog>(), nullptr) << "the shop stays open";
    // Fatal, because calling back() on an empty vector on the next line would be undefined
    // behaviour.
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back(), "Purchase successful!");
    // The number of icons varies between 3 and 9, so the actual count is kept for the check just
    // before landing.
    const int icons = Flying();
    EXPECT_GE(icons, 3);
    EXPECT_LE(icons, 9);
    // Brackets the landing at one second: after one frame and 0.9 s all icons are still there, and
    // 0.2 s later, at about 1.1 s, all have gone.
    Seconds(0.9f);
    EXPECT_EQ(Flying(), icons);
    Seconds(0.2f);
    EXPECT_EQ(Flying(), 0) << "each icon lands one second after it starts";

    // A purchase that grants nothing changes nothing.
    store.grant = nullptr;
    Tap(Btn(cell, "BtnConsumable"));
    Frames(1);
    EXPECT_EQ(Economy()->Diamond, 73);
    EXPECT_EQ(tips.back(), "Purchase failed. Please try again.");
    EXPECT_EQ(Flying(), 0);
}

// The shop over the game's own purchase module, a local back end and the desktop host's payment.
class ShopPurchaseTest : public AppFixture {
protected:
    // The settings are process-wide, so they are copied before being pointed at the local server;
    // TearDown puts the copies back. The requests are verified against the test server's own CA
    // file.
    void SetUp() override {
        web_ = WebRequest::Settings();
        center_ = VornGameCenter::Settings();
        WebRequest::Settings().caBundle = server.CaPem().string();
        WebRequest::Settings().connectTimeout = 5.0;
        WebRequest::Settings().reachability = 1;
        VornGameCenter::Settings().BaseURL = server.BaseUrl();
        VornGameCenter::Settings().RequestTimeout = 5.0f;
        backEnd.SetAnswer([](const std::string& action, const std::string&) {
            static const std::map<std::string, std::string> results = {
                {"Order.GetList", R"([{"id": 7, "name": "d60", "payload": [[1000, 60]], "info": {"name": "60",
                    "desc": "", "img": "Icon_Diamond_2"}, "usPrice": 0.99, "cnPrice": 6, "order": 1}])"},
                {"Order.CreateOrder", R"({"usPrice": 0.99, "cnPrice": 6, "orderId": "o-1"})"},
                {"Order.GetPayResult", R"([{"payload": [[1000, 60]], "count": 1}])"}};
            // Wraps the canned result in the reply's "P" field, so Order.GetPayResult yields {"P":
            // [{"payload": [[1000, 60]], "count": 1}]}. An action without an entry still gets
            // status 200, with a null "P".
            auto found = results.find(action);
            return testsupport::LocalBackEnd::Reply{200, found == results.end() ? R"({"P": null})"
                                                                                : R"({"P": )" + found->second + "}"};
        });
    }
    // The program is shut down first, while the settings still name the local server; only then is
    // the run reset and the saved settings restored. Without the restore, later tests would keep
    // the address of a server that no longer exists.
    void TearDown() override {
        AppFixture::TearDown();
        VornGameCenter::ResetRun();
        WebRequest::Settings() = web_;
        VornGameCenter::Settings() = center_;
    }
    // Steps frames until done() holds or `seconds` of real time pass (the back end answers in real time).
    static bool WaitFor(const std::function<bool()>& done, double seconds = 10.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the deadline and before any frame, so one that already
        // holds returns at once without advancing the game.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frames(1);
            // Frames can run much faster than a reply arrives. The pause leaves the server time to
            // work and caps the default ten seconds at about 5000 frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Has to stay above backEnd, which is built from it: members are constructed in declaration
    // order and destroyed in reverse.
    testsupport::TlsTestServer server;
    testsupport::LocalBackEnd backEnd{server};

private:
    WebSettings web_;
    VornPlugin::VornGameCenter::VornGameCenterSettings center_;
};

TEST_F(ShopPurchaseTest, AProductPaidThroughTheHostRaisesTheDiamonds) {
    ASSERT_TRUE(Boot());
    testsupport::WriteFile(data.Path() / "DesktopHost.json", R"({"PayResult": "success"})");
    Client::Ins->Config.SupportIAP = true;
    // Goods paid before this run have been handed out at start.
    ASSERT_TRUE(WaitFor([&] { return !backEnd.Received("Order.GetPayResult").empty(); }));
    // The wait above proves only that the request reached the server. These frames let its answer
    // be handled, because the same canned 60 diamonds come back at start and must be in before the
    // counter is set to 0.
    Frames(30);
    Economy()->Diamond = 0;
    // The amount was written straight into the field, so the refresh event is raised by hand to
    // bring the counter up to date.
    GameModule::EventOnRefreshCoinDiamond.Trigger();
    Tap(CoinDiamond::Ins->trsDiamond->parent()->Find("Add"));
    ShopItem* cell = nullptr;
    // The product list comes over the network, so the shop may not exist yet, or may have no
    // cells, on the first tries; a null shop simply gives an empty list to search. The cell found
    // is kept for the steps below.
    ASSERT_TRUE(WaitFor([&] {
        ShopDialog* shop = ModMenu::Ins->GetComponentInChildren<ShopDialog>();
        for (ShopItem* c : shop ? shop->GetComponentsInChildren<ShopItem>() : std::vector<ShopItem*>{})
            if (c->gameObject()->activeInHierarchy() && c->data.ID == 7) cell = c;
        return cell != nullptr;
    }));
    Frames(30);
    EXPECT_EQ(cell->buyNum, 60);
    Tap(cell->txtPrice->transform());
    // Tests for exactly 60, so goods handed out twice in one step, reaching 120, would run into
    // the timeout instead of passing.
    ASSERT_TRUE(WaitFor([&] { return Economy()->Diamond == 60; }));
    EXPECT_EQ(CoinDiamond::Ins->txtDiamond->text(), "60");
    EXPECT_GE(ModTip::Ins->GetComponentsInChildren<CurrencyFly>().size(), 3u);
    EXPECT_EQ(WaitingDialog::Ins, nullptr);
}

TEST_F(MoneyDialogsTest, FlyingIconsStartAtTheSpawnPointAndEndOnTheCounter) {
    ASSERT_TRUE(Boot());
    CoinDiamond* bar = CoinDiamond::Ins;
    // Each call makes a varying 3 to 9 icons; twenty calls give 60 to 180 paths to examine. No
    // frame runs before they are collected, so none has landed, and At() samples each path without
    // waiting for the flight.
    for (int round = 0; round < 20; ++round) bar->GetCurrencyEff(Vector3::zero(), CurrencyType::Coin);
    std::vector<CurrencyFly*> icons = ModTip::Ins->GetComponentsInChildren<CurrencyFly>();
    ASSERT_GE(icons.size(), 60u);
    ASSERT_LE(icons.size(), 180u);
    const Vector3 target = bar->trsCoin->position();
    for (CurrencyFly* fly : icons) {
        EXPECT_NEAR(fly->At(0.0f).x, 0.0f, 1e-3f);
        EXPECT_NEAR(fly->At(CurrencyFly::END).x, target.x, 1e-3f);
        EXPECT_NEAR(fly->At(CurrencyFly::END).y, target.y, 1e-3f);
        // The swing stays within 50 units sideways and 50 below the start.
        EXPECT_LE(std::fabs(fly->x.Evaluate(CurrencyFly::SWING_END)), 50.0f + 1e-3f);
        EXPECT_LE(fly->y.Evaluate(CurrencyFly::SWING_END), 1e-3f);
        EXPECT_GE(fly->y.Evaluate(CurrencyFly::SWING_END), -50.0f - 1e-3f);
    }
}

// With 15 diamonds the 10-diamond row can be bought once: 5 diamonds and 110 coins remain. The
// second try needs 10, so both amounts must stay as they are.
TEST_F(MoneyDialogsTest, ExchangeSpendsDiamondsForCoinsOrLeadsToTheShop) {
    ASSERT_TRUE(Boot());
    testsupport::TipSpy spy(ScreenPorts::Dialogs(), tips);
    Economy()->Diamond = 15;
    Economy()->Coin = 0;
    Press(Btn(CoinDiamond::Ins, "BtnAddCoin"));
    AddCoinDialog* dialog = AddCoinDialog::Ins;
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->scroller->Data().Count(), static_cast<int>(Economy()->listDtoC.size()));
    // Finds an active row by its price in diamonds, or returns null. It is called afresh for the
    // second purchase instead of reusing the first pointer.
    auto cellFor = [&](int diamonds) -> DtoCItem* {
        for (DtoCItem* c : dialog->GetComponentsInChildren<DtoCItem>())
            if (c->gameObject()->activeInHierarchy() && c->Data.Diamond == diamonds) return c;
        return nullptr;
    };
    DtoCItem* ten = cellFor(10);
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(TextOf(ten->txtCoin), "x110");
    EXPECT_EQ(TextOf(ten->txtDiamond), "10");
    Tap(ten->btnOK->transform());
    Frames(1);
    EXPECT_EQ(Economy()->Diamond, 5);
    EXPECT_EQ(Economy()->Coin, 110);
    EXPECT_EQ(TextOf(CoinDiamond::Ins->txtCoin), "110");
    EXPECT_EQ(tips.back(), "Purchase successful!");
    EXPECT_GE(Flying(), 3);

    // Short of diamonds: nothing spent, and the shop opens.
    Tap(cellFor(10)->btnOK->transform());
    Frames(1);
    EXPECT_EQ(Economy()->Diamond, 5);
    EXPECT_EQ(Economy()->Coin, 110);
    EXPECT_EQ(tips.back(), "Not enough diamonds.");
    EXPECT_NE(Open<ShopDialog>(), nullptr);
}

TEST_F(MoneyDialogsTest, FreeDiamondsAfterAVideoPauseTheGameWhileShown) {
    ASSERT_TRUE(Boot());
    testsupport::TipSpy spy(ScreenPorts::Dialogs(), tips);
    Economy()->Diamond = 0;
    Economy()->AdsColdTime = 0.0f;
    Press(Menu("TopBar/BtnAddDiamond"));
    AddDiamondDialog* dialog = Open<AddDiamondDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TextOf(dialog->txtNum), ": 5");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Tap(Btn(dialog, "BtnOk"));
    Frames(3);
    EXPECT_EQ(Economy()->Diamond, 5);
    // Frames have passed since the cooldown was set, so a lower bound is checked rather than an
    // exact value.
    EXPECT_GT(Economy()->AdsColdTime, 119.0f);
    EXPECT_NE(std::find(tips.begin(), tips.end(), "You got 5 free diamonds!"), tips.end());
    EXPECT_GE(Flying(), 3);
    EXPECT_EQ(Open<AddDiamondDialog>(), nullptr);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MoneyDialogsTest, PropsOnTheBoardCostThirtyCoinsEachAndTheBuyButtonGreysWhenShort) {
    ASSERT_TRUE(Boot());
    testsupport::TipSpy spy(ScreenPorts::Dialogs(), tips);
    Levels()->UnlockMaxLevel = 12;
    Tap(Menu("Content/Main/Btn_Play"));
    // The board pointer is tested first, since it can be null until the board has been created.
    ASSERT_TRUE(RunUntil([] { return GameBoard::Ins && Client::Ins->Level()->IsLevelStart; }, 8.0f));
    Economy()->Coin = 30;
    // With no undo left, the button offers the prop for sale; the count shown is refreshed by the
    // event below.
    Economy()->Prop_RevokeNum = 0;
    GameModule::EventOnRefreshPropNum.Trigger();
    Press(Btn(GameBoard::Ins, "BtnRevoke"));
    BuyPropDialog* dialog = Open<BuyPropDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(TextOf(dialog->txtName), "Undo");

    struct Step {
        const char* press;
        int num;
        const char* cost;
        bool canBuy;
    };
    // The steps build on each other, as the dialog keeps its number between taps. The cost text
    // reads price/coins owned: three props give 3 x 30 = 90 against 30 coins, hence red and not
    // for sale. The last step returns to 1, so the purchase below costs exactly the 30 coins held
    // and leaves 0.
    const std::vector<Step> steps = {
        {"BtnMinus", 1, ":30/<Color=green>30</Color>", true}, // 1 stays 1
        {"BtnAdd", 2, ":60/<Color=red>30</Color>", false},    {"BtnAdd", 3, ":90/<Color=red>30</Color>", false},
        {"BtnMinus", 2, ":60/<Color=red>30</Color>", false},  {"BtnMinus", 1, ":30/<Color=green>30</Color>", true},
    };
    for (const Step& s : steps) {
        Tap(Btn(dialog, s.press));
        EXPECT_EQ(dialog->num, s.num) << s.press;
        EXPECT_EQ(TextOf(dialog->txtNum), std::to_string(s.num));
        EXPECT_EQ(TextOf(dialog->txtCost), s.cost);
        EXPECT_EQ(dialog->btnOK->interactable(), s.canBuy) << s.num;
        EXPECT_EQ(VornUI::UGUIGrey::IsGrey(dialog->btnOK->GetComponent<Image>()), !s.canBuy) << s.num;
    }

    Tap(dialog->btnOK->transform());
    Frames(2);
    EXPECT_EQ(Open<BuyPropDialog>(), nullptr);
    EXPECT_EQ(Economy()->Coin, 0);
    EXPECT_EQ(Economy()->Prop_RevokeNum, 1);
    EXPECT_EQ(tips.back(), "Purchase successful!");
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // The shop and the exchange stop the level clock while they stand over the board.
    for (auto show : {&ShopDialog::Show, &AddCoinDialog::Show}) {
        show();
        Frames(1);
        EXPECT_FALSE(Levels()->IsLevelStart);
        ModMenu::Ins->Back(true);
        Frames(1);
        EXPECT_TRUE(Levels()->IsLevelStart);
    }
}

TEST_F(MoneyDialogsTest, RemoveAdsShowsItsPriceAndBuysOnce) {
    ASSERT_TRUE(Boot());
    testsupport::TipSpy spy(ScreenPorts::Dialogs(), tips);
    Client::Ins->Config.SupportIAP = true;
    Economy()->Diamond = 0;
    RemoveAdsDialog::Show();
    Frames(30);
    RemoveAdsDialog* dialog = Open<RemoveAdsDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TextOf(dialog->txtDes), "Remove all ads forever for just $1.99!");
    store.grant = JArray::Parse("[[1001, 1], [1000, 188]]");
    Tap(Btn(dialog, "BtnTrial"));
    Frames(2);
    EXPECT_EQ(store.bought, std::vector<int>{1});
    EXPECT_TRUE(Economy()->IsNoADS);
    EXPECT_GE(Economy()->Diamond, 188);
    // Searched for anywhere in the list, so the check does not require this to be the last tip
    // shown.
    EXPECT_NE(std::find(tips.begin(), tips.end(), "Ads removed. Thank you!"), tips.end());
    EXPECT_EQ(Open<RemoveAdsDialog>(), nullptr);
    EXPECT_EQ(WaitingDialog::Ins, nullptr);
    EXPECT_NE(MainBoard::Ins, nullptr) << "only the two dialogs closed";

    // A restore with no remove-ads product to be had: its tip, and the dialog stays.
    store.products.erase(store.products.begin() + 1);
    RemoveAdsDialog::Show();
    Frames(30);
    // The store's grant is still set from the purchase above, so the tip comes from the missing
    // product and not from an empty answer.
    Tap(Btn(Open<RemoveAdsDialog>(), "BtnReTrial"));
    Frames(2);
    EXPECT_EQ(tips.back(), "Nothing to restore.");
    EXPECT_EQ(WaitingDialog::Ins, nullptr);
    ASSERT_NE(Open<RemoveAdsDialog>(), nullptr);
    ModMenu::Ins->Back(true);
    Frames(1);

    // Without any product the dialog closes on its own.
    store.products.clear();
    RemoveAdsDialog::Show();
    Frames(2);
    EXPECT_EQ(Open<RemoveAdsDialog>(), nullptr);
}

// One picture of each dialog per language, written next to the test binary for looking at.
TEST_F(MoneyDialogsTest, PicturesOfEveryDialog) {
    for (auto [lang, suffix] :
         {std::pair{VornPlugin::LanguageEnum::en, "en"}, std::pair{VornPlugin::LanguageEnum::zh, "zh"}}) {
        ASSERT_TRUE(Boot(720, 1280, lang));
        Economy()->Coin = 20; // the prop shows its grey button
        Economy()->Diamond = 25;
        GameModule::EventOnRefreshCoinDiamond.Trigger();
        // Wrapped in lambdas because the calls differ: the prop dialog takes an argument.
        const std::vector<std::pair<std::string, std::function<void()>>> dialogs = {
            {"shop", [] { ShopDialog::Show(); }},           {"coins", [] { AddCoinDialog::Show(); }},
            {"diamonds", [] { AddDiamondDialog::Show(); }}, {"prop", [] { BuyPropDialog::Show(2); }},
            {"removeads", [] { RemoveAdsDialog::Show(); }},
        };
        for (const auto& [name, show] : dialogs) {
            show();
            Frames(40);
            SaveFrame("money_" + name + "_" + suffix + ".png");
            // Closes the dialog before the next one opens, so each picture shows one dialog only.
            ModMenu::Ins->Back(true);
            Frames(1);
        }
        CoinDiamond::Ins->GetCurrencyEff(Vector3::zero(), CurrencyType::Diamond);
        Frames(20);
        SaveFrame(std::string("money_flight_") + suffix + ".png");
        if (lang == VornPlugin::LanguageEnum::zh) {
            ShopDialog::Show();
            Frames(2);
            // Set only when the cell for product 2 is found, so a missing cell fails the check as
            // surely as a wrong price. The Chinese price of 6.0 must appear without decimals.
            bool sawYuan = false;
            for (ShopItem* c : Open<ShopDialog>()->GetComponentsInChildren<ShopItem>())
                if (c->gameObject()->activeInHierarchy() && c->data.ID == 2) sawYuan = TextOf(c->txtPrice) == "￥ 6";
            EXPECT_TRUE(sawYuan);
        }
    }
}
