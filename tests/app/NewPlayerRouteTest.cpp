// A new player's first hours, from an empty data folder, driven only by taps at window pixels: the
// sign-in on the first start, the lucky wheel, the shop reached from the coin exchange, levels 1 to 9
// won, the first undo bought once the free ones are used up, a lost level and its second chance, a
// wallpaper bought with the coins collected on the way, and the level list. Run in each language.
// With PLAYTHROUGH_SHOTS naming a folder, each moment is also written there as
// <folder>/<language>/NN-<moment>.png and listed on the standard output.
#include "AppTestSupport.h"
#include "common/FakePorts.h"

#include "screens/board/BlockItemView.h"
#include "screens/board/GameBoard.h"
#include "screens/common/ScreenPorts.h"
#include "screens/dialogs/DailyDialogs.h"
#include "screens/dialogs/GuideDialog.h"
#include "screens/dialogs/LevelDialogs.h"
#include "screens/dialogs/WallpaperDialog.h"
#include "screens/money/CoinDiamond.h"
#include "screens/money/MoneyDialogs.h"
#include "screens/money/ShopStore.h"

#include "engine/render/PixelBuffer.h"
#include "engine/render/Screen.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <tuple>

using namespace apptest;
using VornPlugin::LanguageEnum;
using VornPlugin::Data::Json::JArray;

namespace {

// The back end's product list as the shop would get it; nothing is bought on the route.
class ListedProducts : public ShopStore {
public:
    ListedProducts() {
        for (auto [id, goods, cn, us] :
             {std::tuple{2, "[[1000, 60]]", 6.0f, 0.99f}, std::tuple{3, "[[1000, 320]]", 30.0f, 4.99f},
              std::tuple{4, "[[1000, 680]]", 68.0f, 9.99f}}) {
            ShopProduct p;
            p.ID = id;
            p.Goods = JArray::Parse(goods);
            p.ImgName = "Icon_Diamond_" + std::to_string(id);
            p.CNPrice = cn;
            p.USPrice = us;
            products_.push_back(p);
        }
    }
    void UpdateProducts(std::function<void()> done) override { done(); }
    std::vector<ShopProduct> GetProductList() override { return products_; }
    void Consumable(const ShopProduct&, Goods done) override { done(nullptr); }
    void Restore(const ShopProduct&, Goods done) override { done(nullptr); }

private:
    std::vector<ShopProduct> products_;
};

struct Lang {
    const char* name;
    LanguageEnum lang;
};

class NewPlayerRoute : public AppFixture, public ::testing::WithParamInterface<Lang> {
protected:
    void SetUp() override {
        closeStartSignIn = false;
        ShopStore::Set(&store_);
    }
    void TearDown() override {
        spy_.reset();
        AppFixture::TearDown();
        ShopStore::Set(nullptr);
    }

    // Draws the frame, checks that something is drawn and, when asked, writes it.
    void Shot(const std::string& moment) {
        UISystem::RenderFrame(*device);
        PixelBuffer frame = device->ReadPixels();
        std::set<std::uint32_t> colours;
        for (int y = 0; y < frame.height; y += 16)
            for (int x = 0; x < frame.width; x += 16) {
                PixelRGBA p = frame.GetPixel(x, y);
                colours.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
            }
        EXPECT_GT(colours.size(), 20u) << moment << " looks blank";
        ++shots_;
        const char* dir = std::getenv("PLAYTHROUGH_SHOTS");
        if (!dir || !*dir) return;
        char number[8];
        std::snprintf(number, sizeof number, "%02d", shots_);
        const std::filesystem::path folder = std::filesystem::path(dir) / GetParam().name;
        std::filesystem::create_directories(folder);
        const std::string file = (folder / (std::string(number) + "-" + moment + ".png")).string();
        EXPECT_TRUE(device->SavePNG(file)) << file;
        std::printf("%s\n", file.c_str());
        std::fflush(stdout);
    }

    // Taps a button of a screen, found by the method its template binds it to.
    void Press(Component* screen, const std::string& method, float settle = 0.6f) {
        ASSERT_NE(screen, nullptr) << method;
        Button* b = ButtonFor(screen->gameObject(), method);
        ASSERT_NE(b, nullptr) << method;
        Tap(b->transform());
        Seconds(settle);
    }
    void PressAt(GameObject* go, float settle = 0.6f) {
        ASSERT_NE(go, nullptr);
        Tap(go);
        Seconds(settle);
    }
    static GameObject* In(Component* screen, const std::string& path) {
        Transform* t = screen ? screen->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }

    // Waits for the floors to land; a guide that opens is watched through one loop and closed by a tap.
    bool ReadyToPlay() {
        if (!RunUntil([] { return GameBoard::Ins && !GameBoard::Ins->IsFlying(); }, 8.0f)) return false;
        RunUntil([] { return FindInScene<GuideDialog>() || Client::Ins->Level()->IsLevelStart; }, 8.0f);
        if (FindInScene<GuideDialog>()) {
            Seconds(7.0f);
            TapPixel({Screen::width() * 0.5f, Screen::height() * 0.5f});
            Frames(2);
        }
        return RunUntil([] { return !FindInScene<GuideDialog>() && Client::Ins->Level()->IsLevelStart; }, 8.0f);
    }
    void TapView(const BlockItemView* view) {
        TapPixel(GameBoard::Ins->ScreenPixelOf(view));
        RunUntil([] { return Client::Ins->Level()->isAllBlocksFlyEnd(); }, 3.0f);
        Seconds(0.35f);
    }
    // Plays towards a win until the win dialog shows; false when the level is lost or stuck.
    bool PlayToWin() {
        for (int taps = 0; taps < 400 && !FindInScene<GameWinDialog>(); ++taps) {
            if (FindInScene<GameFailedPreDialog>()) return false;
            auto views = GameBoard::Ins->PickableViews();
            if (views.empty()) return false;
            TapView(WinningPick(*Levels(), views));
        }
        GameWinDialog* win = FindInScene<GameWinDialog>();
        if (win) Seconds(3 * GameWinDialog::STAR_TIME + 0.3f);
        return win != nullptr;
    }
    // The face in reach of which the store holds the fewest.
    const BlockItemView* SinglePick(const std::vector<BlockItemView*>& views) {
        auto store = StoreFaces(*Levels());
        const BlockItemView* best = nullptr;
        for (const BlockItemView* v : views)
            if (!best || store[v->data->Type] < store[best->data->Type]) best = v;
        return best;
    }
    // The exchange's offer for this many diamonds.
    static DtoCItem* Offer(int diamonds) {
        for (DtoCItem* item : Find<AddCoinDialog>()->GetComponentsInChildren<DtoCItem>())
            if (item->gameObject()->activeInHierarchy() && item->Data.Diamond == diamonds) return item;
        return nullptr;
    }
    static int Coins() { return Economy()->Coin; }
    static int Diamonds() { return Economy()->Diamond; }

    ListedProducts store_;
    int shots_ = 0;
    std::vector<std::string> tips;
    std::unique_ptr<testsupport::TipSpy> spy_ = std::make_unique<testsupport::TipSpy>(ScreenPorts::Dialogs(), tips);
};

TEST_P(NewPlayerRoute, FromTheFirstStartToTheLevelList) {
    // ---- the first start: the sign-in dialog over the menu; its video pays day 1 twice ----
    ASSERT_TRUE(Boot(720, 1280, GetParam().lang)) << "the main menu did not appear";
    ASSERT_NE(DailySignDialog::Ins, nullptr) << "a new player is not offered the sign-in";
    Seconds(0.6f);
    Shot("menu-sign-in");
    Press(DailySignDialog::Ins, "BtnAdsSign");
    ASSERT_TRUE(RunUntil([] { return Coins() == 60; }, 5.0f)) << "coins " << Coins();
    Seconds(1.0f);
    Shot("sign-in-collected");
    PressAt(In(DailySignDialog::Ins, "Content/BG/Close"));
    ASSERT_EQ(DailySignDialog::Ins, nullptr);

    // ---- the wheel's three free spins ----
    PressAt(Menu("BottomBar/BtnTurn"));
    LuckyTurnDialog* wheel = LuckyTurnDialog::Ins;
    ASSERT_NE(wheel, nullptr);
    for (int turn = 0; turn < 3; ++turn) {
        Press(wheel, "BtnAds", 0.1f);
        ASSERT_TRUE(RunUntil([&] { return wheel->isStarted; }, 5.0f));
        ASSERT_TRUE(RunUntil([&] { return !wheel->isStarted; }, 10.0f));
        Seconds(1.0f);
    }
    Shot("wheel-turned");
    Press(wheel, "BtnCloseClick");
    ASSERT_EQ(LuckyTurnDialog::Ins, nullptr);

    // ---- free diamonds for a video, from the menu's free-diamond button ----
    PressAt(Menu("TopBar/BtnAddDiamond"));
    if (AddDiamondDialog* free = Find<AddDiamondDialog>()) Press(free, "BtnOk", 2.0f);

    // ---- the coin exchange: an offer beyond the diamonds leads to the shop ----
    Press(CoinDiamond::Ins, "BtnAddCoin");
    ASSERT_NE(Find<AddCoinDialog>(), nullptr);
    DtoCItem* beyond = nullptr;
    for (int price : {200, 100, 50, 20, 10, 5})
        if (price > Diamonds() && Offer(price)) beyond = Offer(price);
    ASSERT_NE(beyond, nullptr);
    Press(beyond, "BtnOK");
    ASSERT_NE(Find<ShopDialog>(), nullptr) << "no shop after an offer beyond the diamonds";
    Shot("shop");
    Press(Find<ShopDialog>(), "BtnClose");
    ASSERT_EQ(Find<ShopDialog>(), nullptr);
    // The wheel's diamonds become coins, for the prop and the wallpaper later on.
    for (int price : {100, 50, 20, 10, 5})
        for (int n = 0; n < 10 && Diamonds() >= price && Offer(price); ++n) Press(Offer(price), "BtnOK", 1.0f);
    Press(Find<AddCoinDialog>(), "BtnClose");
    ASSERT_EQ(Find<AddCoinDialog>(), nullptr);
    ASSERT_GE(Coins(), GameModule::PROP_COST + 100) << "the sign-in, wheel and exchange paid too little";

    // ---- levels 1 to 9 won; the first three wins are shown ----
    PressAt(Menu("Content/Main/Btn_Play"), 0.0f);
    for (int level = 1; level <= 9; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(ReadyToPlay());
        ASSERT_EQ(Levels()->CurrentLevel, level);
        ASSERT_TRUE(PlayToWin()) << "not won";
        if (level <= 3) Shot("level-" + std::to_string(level) + "-won");
        Press(FindInScene<GameWinDialog>(), "BtnNextLevel", 0.0f);
    }

    // ---- level 10: the undo is unlocked; once the free ones are used, one is bought ----
    ASSERT_TRUE(ReadyToPlay());
    ASSERT_EQ(Levels()->CurrentLevel, 10);
    while (Economy()->Prop_RevokeNum > 0) {
        TapView(GameBoard::Ins->PickableViews().front());
        const int left = Economy()->Prop_RevokeNum;
        Press(GameBoard::Ins, "BtnRevoke", 0.8f);
        ASSERT_EQ(Economy()->Prop_RevokeNum, left - 1) << "an undo was not used";
    }
    const int coins = Coins();
    Press(GameBoard::Ins, "BtnRevoke");
    BuyPropDialog* buy = Find<BuyPropDialog>();
    ASSERT_NE(buy, nullptr) << "no offer to buy an undo";
    Shot("buy-prop");
    Press(buy, "BtnOk");
    EXPECT_EQ(Find<BuyPropDialog>(), nullptr);
    EXPECT_EQ(Coins(), coins - GameModule::PROP_COST);
    ASSERT_EQ(Economy()->Prop_RevokeNum, 1);
    TapView(GameBoard::Ins->PickableViews().front());
    const std::size_t waiting = Levels()->listStoreBlockData.size();
    Press(GameBoard::Ins, "BtnRevoke", 0.3f);
    EXPECT_EQ(Economy()->Prop_RevokeNum, 0);
    EXPECT_EQ(Levels()->listStoreBlockData.size() + 1, waiting) << "the bought undo did not take the pick back";
    Shot("prop-used");

    // ---- singles until the store is full: the second chance, taken ----
    for (int taps = 0; taps < 20 && !FindInScene<GameFailedPreDialog>(); ++taps) {
        ASSERT_EQ(FindInScene<GameWinDialog>(), nullptr);
        TapView(SinglePick(GameBoard::Ins->PickableViews()));
    }
    GameFailedPreDialog* second = FindInScene<GameFailedPreDialog>();
    ASSERT_NE(second, nullptr) << "a full store did not lose the level";
    Shot("level-lost");
    Press(second, "BtnExtra", 3.0f);
    ASSERT_EQ(FindInScene<GameFailedPreDialog>(), nullptr) << "the second chance was not taken";
    EXPECT_LT(Levels()->listStoreBlockData.size(), static_cast<std::size_t>(LevelModule::MAX_STORE_NUM));
    Shot("second-chance-taken");

    // ---- home, and a wallpaper bought with the coins left ----
    Press(GameBoard::Ins, "BtnPause");
    Press(FindInScene<GamePauseDialog>(), "BtnToMainBoard", 0.0f);
    ASSERT_TRUE(RunUntil([] { return MainBoard::Ins != nullptr; }, 3.0f));
    Seconds(1.0f);
    PressAt(Menu("BottomBar/BtnWallPaper"));
    auto* holder = MainBoard::Ins->scrPaper->GetCellViewsHolderIfVisible(2);
    ASSERT_TRUE(holder && holder->root);
    PressAt(holder->root.Get());
    WallpaperDialog* paper = Find<WallpaperDialog>();
    ASSERT_NE(paper, nullptr);
    const int before = Coins();
    PressAt(In(paper, "Content/BG/BottomBtn/OK_Cost"), 1.0f);
    EXPECT_EQ(Coins(), before - 100);
    EXPECT_FALSE(Economy()->listWallpaperInfos[2].IsLock);
    Shot("wallpaper-bought");
    PressAt(Menu("WallpaperPanel/Panel/BtnClose"));

    // ---- the level list: nine levels passed, the tenth open ----
    PressAt(Menu("Button"));
    EXPECT_TRUE(Menu("LevelPanel")->activeSelf());
    EXPECT_EQ(Levels()->UnlockMaxLevel, 10);
    Shot("level-list");
}

INSTANTIATE_TEST_SUITE_P(Languages, NewPlayerRoute,
                         ::testing::Values(Lang{"en", LanguageEnum::en}, Lang{"zh", LanguageEnum::zh},
                                           Lang{"zht", LanguageEnum::zht}),
                         [](const ::testing::TestParamInfo<Lang>& info) { return std::string(info.param.name); });

} // namespace
