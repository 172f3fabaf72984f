// The TV edition played end to end with a remote alone, at 1280 x 720: only key events (or a game
// controller's buttons) reach the game, never a pointer. A new player starts on the menu, wins
// level 1 by moving the focus over the blocks, goes on to level 2, pauses and resumes with Back,
// goes home, scrolls the level list and opens and closes the daily and shop dialogs with Back.
// Each dialog that opens over the menu takes the focus, and Back closes it. The TV edition's own
// screens: the account screen typed in with the remote, and the house advertisement (from a local
// TLS server) whose reward OK claims and whose Back waits for its back button.
#include "app/AppTestSupport.h"

#include "screens/audio/Volumes.h"
#include "screens/board/BlockFocusItem.h"
#include "screens/board/GameBoard.h"
#include "screens/common/FocusCellButton.h"
#include "screens/dialogs/GuideDialog.h"
#include "screens/dialogs/LevelDialogs.h"
#include "screens/dialogs/LumetAdDialog.h"
#include "screens/dialogs/OrbiPassUI.h"
#include "screens/dialogs/QRCodeDialog.h"
#include "screens/dialogs/RedeemCodeDialog.h"
#include "screens/dialogs/WallpaperDialog.h"
#include "screens/money/MoneyDialogs.h"

#include "services/AdsModule.h"
#include "services/LoginModule.h"
#include "services/LumetAds.h"
#include "services/NativeModule.h"

#include "common/TlsTestServer.h"

#include "ui/focus/FocusManager.h"
#include "ui/focus/FocusScroll.h"

#include "engine/input/Input.h"
#include "engine/net/WebRequest.h"
#include "engine/render/PixelBuffer.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

using namespace apptest;
using VornPlugin::Focus::FocusItem;
using VornPlugin::Focus::FocusManager;

namespace {

enum class Key { Left, Right, Up, Down, Ok, Back };

// One kind of remote: how a key of it reaches the game.
struct Remote {
    const char* name;
    void (*send)(Key key, bool down);
};

void SendKeyboard(Key key, bool down) {
    struct Code {
        SDL_Keycode sym;
        SDL_Scancode scan;
    };
    static const Code codes[] = {{SDLK_LEFT, SDL_SCANCODE_LEFT},     {SDLK_RIGHT, SDL_SCANCODE_RIGHT},
                                 {SDLK_UP, SDL_SCANCODE_UP},         {SDLK_DOWN, SDL_SCANCODE_DOWN},
                                 {SDLK_RETURN, SDL_SCANCODE_RETURN}, {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE}};
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = codes[static_cast<int>(key)].sym;
    e.key.keysym.scancode = codes[static_cast<int>(key)].scan;
    // As the program's event pump does: the key state, and the edit keys of a field being typed in.
    Input::HandleEvent(e);
    UISystem::HandleEvent(e);
}

void SendController(Key key, bool down) {
    static const SDL_GameControllerButton buttons[] = {
        SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_UP,
        SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B};
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 0;
    e.cbutton.button = static_cast<Uint8>(buttons[static_cast<int>(key)]);
    Input::HandleEvent(e);
}

const Remote REMOTES[] = {{"Keyboard", SendKeyboard}, {"Controller", SendController}};

void PrintTo(const Remote& remote, std::ostream* out) { *out << remote.name; }

FocusItem* Current() { return FocusManager::HasIns() ? FocusManager::Ins()->CurrentFocusItem.Get() : nullptr; }

bool FocusedOn(const GameObject* target) { return Current() && Current()->gameObject() == target; }

// Whether the focus is on an item of the dialog or screen rooted at `root`.
bool FocusInside(const Component* root) {
    return root && Current() && Current()->transform()->IsChildOf(root->transform());
}

} // namespace

class RemoteRouteTest : public AppFixture, public ::testing::WithParamInterface<Remote> {
protected:
    void SetUp() override {
        ModMenu::TVModeOverride = true;
        closeStartSignIn = false;
    }
    void TearDown() override {
        AppFixture::TearDown();
        ModMenu::TVModeOverride.reset();
        Input::Reset();
    }

    // One press and release of a key, each in a frame of its own.
    void Press(Key key) {
        for (bool down : {true, false}) {
            GetParam().send(key, down);
            Input::NextFrame();
            Frames(1);
            // No input step runs in these frames: the edge must not stay for the next one.
            Input::NextFrame();
        }
        Frames(3);
        // OK releases closer than the listener's delay are dropped.
        if (key == Key::Ok) Seconds(0.35f);
    }

    // Moves the focus with the arrows until it is on `target`: each press goes along the axis
    // on which the target is farther, or the other one when that moves nothing.
    bool MoveTo(const GameObject* target, int limit = 40) {
        auto* wanted = target ? target->GetComponent<FocusItem>() : nullptr;
        if (!wanted) return false;
        if (!Current()) Press(Key::Down);
        for (int i = 0; i < limit && Current(); ++i) {
            if (FocusedOn(target)) return true;
            Vector3 d = wanted->GetFocusPos(true) - Current()->GetFocusPos(true);
            Key along = d.x < 0 ? Key::Left : Key::Right;
            Key across = d.y < 0 ? Key::Down : Key::Up;
            if (std::fabs(d.y) > std::fabs(d.x)) std::swap(along, across);
            FocusItem* before = Current();
            Press(along);
            if (Current() == before && std::fabs(d.x) > 1 && std::fabs(d.y) > 1) Press(across);
            if (Current() == before) return false;
        }
        return FocusedOn(target);
    }

    // Text as the remote's on-screen keyboard sends it, a character at a time.
    static void TypeText(const std::string& text) {
        for (char c : text) {
            SDL_Event typed{};
            typed.type = SDL_TEXTINPUT;
            typed.text.text[0] = c;
            UISystem::HandleEvent(typed);
            Frames(1);
        }
    }

    // Frames with a short real pause each, so that a local server gets to answer.
    static bool WaitFor(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    bool WaitForPlay() {
        return RunUntil(
            [] { return GameBoard::Ins && !GameBoard::Ins->IsFlying() && Client::Ins->Level()->IsLevelStart; }, 8.0f);
    }

    // The open dialog of this type holds the focus, and Back closes it.
    template <class Dialog>
    void CloseWithBack() {
        Dialog* dialog = FindInScene<Dialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(FocusInside(dialog)) << "the focus stayed beneath the dialog";
        Press(Key::Back);
        Seconds(0.6f);
        ASSERT_EQ(FindInScene<Dialog>(), nullptr) << "Back did not close the dialog";
    }

    // Opens a dialog with the menu button bound to `method` and closes it with Back; the focus
    // comes back to the button.
    // `inside` runs while the dialog is open.
    template <class Dialog>
    void OpenAndCloseWithBack(GameObject* screen, const std::string& method,
                              const std::function<void(Dialog*)>& inside = {}) {
        SCOPED_TRACE(method);
        Button* button = ButtonFor(screen, method);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(MoveTo(button->gameObject())) << "the focus does not reach " << method;
        Press(Key::Ok);
        Seconds(0.6f);
        if (inside && FindInScene<Dialog>()) inside(FindInScene<Dialog>());
        CloseWithBack<Dialog>();
        EXPECT_TRUE(FocusedOn(button->gameObject())) << "the focus did not come back to the button that opened it";
    }
};

TEST_P(RemoteRouteTest, PlaysAndVisitsTheDialogsWithTheRemoteAlone) {
    const bool shots = GetParam().send == SendKeyboard;
    // ---- a new player: the day's sign-in over the menu, closed with Back ----
    ASSERT_TRUE(Boot(1280, 720)) << "the main menu did not appear";
    ASSERT_TRUE(FocusManager::Ins()->Enable()) << "the TV edition did not turn navigation on";
    Seconds(0.6f);
    ASSERT_TRUE(signInOpenedAtStart);
    CloseWithBack<DailySignDialog>();

    // ---- the menu: move to Play and press OK ----
    GameObject* play = Menu("Content/Main/Btn_Play");
    ASSERT_TRUE(MoveTo(play));
    if (shots) SaveFrame("remote_menu_tv.png");
    Press(Key::Ok);
    ASSERT_NE(GameBoard::Ins, nullptr) << "OK on Play did not open the board";

    // ---- level 1: the guide, then blocks picked with the arrows and OK ----
    ASSERT_TRUE(RunUntil([] { return FindInScene<GuideDialog>() != nullptr; }, 8.0f));
    Seconds(7.0f);
    EXPECT_TRUE(FocusInside(FindInScene<GuideDialog>()));
    Press(Key::Ok);
    ASSERT_EQ(FindInScene<GuideDialog>(), nullptr) << "OK did not close the guide";
    ASSERT_TRUE(WaitForPlay());
    int picks = 0;
    while (!FindInScene<GameWinDialog>() && picks < 400) {
        ASSERT_EQ(FindInScene<GameFailedPreDialog>(), nullptr) << "level 1 was lost after " << picks << " picks";
        auto views = GameBoard::Ins->PickableViews();
        ASSERT_FALSE(views.empty());
        const BlockItemView* pick = WinningPick(*Levels(), views);
        // Any block of the same face does as well, should the first be out of the arrows' way.
        bool reached = MoveTo(pick->gameObject());
        for (const BlockItemView* v : views)
            if (!reached && v->data->Type == pick->data->Type) reached = MoveTo(v->gameObject());
        ASSERT_TRUE(reached) << "the arrows do not reach a block of the wanted face";
        if (shots && picks == 3) {
            Seconds(0.3f); // the marker glides onto the block
            SaveFrame("remote_board_tv.png");
        }
        ASSERT_TRUE(dynamic_cast<BlockFocusItem*>(Current()));
        Ref<BlockItemView> picked(Current()->GetComponent<BlockItemView>());
        Press(Key::Ok);
        ASSERT_TRUE(!picked || !picked->IsPickable()) << "OK did not pick the focused block";
        RunUntil([] { return Client::Ins->Level()->isAllBlocksFlyEnd(); }, 3.0f);
        Seconds(0.35f);
        // The focus stays on the board, on a block left to pick.
        if (!FindInScene<GameWinDialog>() && !GameBoard::Ins->PickableViews().empty()) {
            EXPECT_TRUE(dynamic_cast<BlockFocusItem*>(Current()) && Current()->IsActive())
                << "after a pick the focus is not on a pickable block";
        }
        ++picks;
    }
    GameWinDialog* win = FindInScene<GameWinDialog>();
    ASSERT_NE(win, nullptr) << "level 1 was not won";

    // ---- the win dialog: next level ----
    Seconds(3 * GameWinDialog::STAR_TIME + 0.3f);
    EXPECT_TRUE(FocusInside(win));
    if (shots) SaveFrame("remote_win_tv.png");
    ASSERT_TRUE(MoveTo(ButtonFor(win->gameObject(), "BtnNextLevel")->gameObject()));
    Press(Key::Ok);
    ASSERT_TRUE(WaitForPlay());
    EXPECT_EQ(Levels()->CurrentLevel, 2);

    // ---- Back pauses, Back resumes, and home from the pause dialog ----
    Press(Key::Back);
    Seconds(0.6f);
    GamePauseDialog* pause = FindInScene<GamePauseDialog>();
    ASSERT_NE(pause, nullptr) << "Back on the board did not pause";
    EXPECT_TRUE(FocusInside(pause));
    Press(Key::Back);
    Seconds(0.6f);
    EXPECT_EQ(FindInScene<GamePauseDialog>(), nullptr) << "Back did not resume";
    EXPECT_TRUE(FocusInside(GameBoard::Ins));
    Press(Key::Back);
    Seconds(0.6f);
    pause = FindInScene<GamePauseDialog>();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(MoveTo(ButtonFor(pause->gameObject(), "BtnToMainBoard")->gameObject()));
    Press(Key::Ok);
    ASSERT_TRUE(RunUntil([] { return MainBoard::Ins != nullptr && GameBoard::Ins == nullptr; }, 5.0f));
    Seconds(0.6f);
    // The day's reward is still waiting, so the menu offers it again.
    CloseWithBack<DailySignDialog>();

    // ---- the level list: the focus scrolls it down to later levels; Back closes it ----
    GameObject* menu = MainBoard::Ins->gameObject();
    GameObject* openList = ButtonFor(menu, "BtnOpenSelectLevel")->gameObject();
    ASSERT_TRUE(MoveTo(openList));
    Press(Key::Ok);
    Seconds(0.6f);
    ASSERT_TRUE(MainBoard::Ins->goLevelPanel->activeSelf());
    auto focusedLevel = [] {
        auto* cell = Current() ? Current()->GetComponent<LevelItem>() : nullptr;
        return cell && cell->Info ? cell->Info->LevelIndex : 0;
    };
    const int firstLevel = focusedLevel();
    ASSERT_GT(firstLevel, 0) << "the focus is not on a level of the list";
    RectTransform* content = MainBoard::Ins->scrLevel->content.Get();
    const float top = content->anchoredPosition().y;
    for (int i = 0; i < 8; ++i) Press(Key::Down);
    Seconds(0.5f);
    if (shots) SaveFrame("remote_levels_tv.png");
    EXPECT_GE(focusedLevel(), firstLevel + 8 * 4 - 4) << "the focus did not go down the list";
    EXPECT_GT(content->anchoredPosition().y, top + 500) << "the list did not scroll with the focus";
    Press(Key::Back);
    Seconds(0.3f);
    EXPECT_FALSE(MainBoard::Ins->goLevelPanel->activeSelf()) << "Back did not close the level list";
    EXPECT_TRUE(FocusedOn(openList));

    // ---- the drawer: its buttons are reached only while it is open ----
    GameObject* others = ButtonFor(menu, "BtnOthers")->gameObject();
    GameObject* music = Menu("BottomBar/OthersMask/Others/TogMusic");
    EXPECT_FALSE(music->GetComponent<FocusItem>()->IsActive()) << "a button of the closed drawer can take the focus";
    ASSERT_TRUE(MoveTo(others));
    Press(Key::Ok);
    Seconds(MainBoard::PANEL_MOVE_TIME + 0.1f);
    ASSERT_TRUE(MoveTo(music)) << "the focus does not reach the open drawer";
    Press(Key::Ok);
    EXPECT_EQ(Volumes::Music(), 0.0f) << "OK did not switch the music off";
    Press(Key::Ok);
    EXPECT_GT(Volumes::Music(), 0.0f);
    ASSERT_TRUE(MoveTo(others));
    Press(Key::Ok);
    Seconds(MainBoard::PANEL_MOVE_TIME + 0.1f);
    EXPECT_FALSE(music->GetComponent<FocusItem>()->IsActive());

    // ---- the wallpaper panel slides in; Back slides it out ----
    ASSERT_TRUE(MoveTo(ButtonFor(menu, "BtnWallPaper")->gameObject()));
    Press(Key::Ok);
    Seconds(MainBoard::PANEL_MOVE_TIME + 0.1f);
    ASSERT_TRUE(MainBoard::Ins->isWallpaperOpen);
    // A locked wallpaper offers itself for sale.
    PaperlItem* locked = nullptr;
    for (PaperlItem* paper : MainBoard::Ins->scrPaper->GetComponentsInChildren<PaperlItem>())
        if (!locked && paper->Info && paper->Info->IsLock) locked = paper;
    ASSERT_NE(locked, nullptr);
    ASSERT_TRUE(MoveTo(locked->gameObject())) << "the focus does not reach the wallpapers";
    Press(Key::Ok);
    Seconds(0.6f);
    CloseWithBack<WallpaperDialog>();
    Press(Key::Back);
    Seconds(MainBoard::PANEL_MOVE_TIME + 0.1f);
    EXPECT_FALSE(MainBoard::Ins->isWallpaperOpen) << "Back did not close the wallpaper panel";

    // ---- the daily and shop dialogs, each closed with Back ----
    OpenAndCloseWithBack<DailySignDialog>(menu, "BtnSign");
    OpenAndCloseWithBack<LuckyTurnDialog>(menu, "BtnTurn");
    // The coin shop's rows: the focus goes down them and the list follows.
    OpenAndCloseWithBack<AddCoinDialog>(menu, "BtnAddCoin", [this, shots](AddCoinDialog* shop) {
        RectTransform* rows = shop->GetComponentInChildren<VornUI::SimpleScroller>()->content.Get();
        const float top = rows->anchoredPosition().y;
        for (int i = 0; i < 3; ++i) Press(Key::Down);
        Seconds(0.3f);
        if (shots) SaveFrame("remote_shop_tv.png");
        EXPECT_TRUE(dynamic_cast<FocusCellButton*>(Current())) << "the focus is not on a row of the shop";
        EXPECT_GT(rows->anchoredPosition().y, top) << "the shop's list did not follow the focus";
    });
}

TEST_P(RemoteRouteTest, EveryDialogOverTheMenuTakesTheFocusAndBackClosesIt) {
    ASSERT_TRUE(Boot(1280, 720));
    Seconds(0.6f);
    CloseWithBack<DailySignDialog>();
    const std::size_t menuOnly = ModMenu::Ins->TopPage()->Groups.size();
    const std::vector<std::pair<std::string, std::function<void()>>> dialogs = {
        {"shop", [] { ShopDialog::Show(); }},
        {"coins", [] { AddCoinDialog::Show(); }},
        {"diamonds", [] { AddDiamondDialog::Show(); }},
        {"prop", [] { BuyPropDialog::Show(2); }},
        {"praise", [] { PraiseDialog::Show(); }},
        {"wheel", [] { LuckyTurnDialog::Show(); }},
        {"wheel upgrade", [] { LuckyTurnUpgradeDialog::Show(); }},
        {"wallpaper", [this] { WallpaperDialog::Show(&Economy()->listWallpaperInfos[1]); }},
        {"redeem code", [] { RedeemCodeDialog::Show(); }},
        {"account", [] { OrbiPassUI::Show("app", nullptr); }},
        {"link as a QR code", [] { Client::Ins->Get<NativeModule>()->OpenNativeView("https://help.example.com/faq"); }},
        {"user centre as a QR code",
         [] {
             Client::Ins->Config.UseLumet = true;
             Client::Ins->Get<LoginModule>()->OpenUserCenter();
         }},
    };
    for (const auto& [name, show] : dialogs) {
        SCOPED_TRACE(name);
        show();
        Seconds(0.6f);
        ASSERT_EQ(ModMenu::Ins->TopPage()->Groups.size(), menuOnly + 1);
        EXPECT_FALSE(FocusInside(MainBoard::Ins)) << "the focus stayed on the menu beneath";
        EXPECT_NE(Current(), nullptr);
        Press(Key::Back);
        Seconds(0.6f);
        EXPECT_EQ(ModMenu::Ins->TopPage()->Groups.size(), menuOnly) << "Back did not close the dialog";
        EXPECT_TRUE(FocusInside(MainBoard::Ins)) << "the focus did not come back to the menu";
    }
}

TEST_P(RemoteRouteTest, TheAccountScreenIsTypedInAndClosedWithTheRemote) {
    const bool shots = GetParam().send == SendKeyboard;
    ASSERT_TRUE(Boot(1280, 720));
    Seconds(0.6f);
    CloseWithBack<DailySignDialog>();
    Client::Ins->Config.SupportQRCode = true;
    GameObject* account = ButtonFor(MainBoard::Ins->gameObject(), "BtnAccount")->gameObject();
    ASSERT_TRUE(MoveTo(account)) << "the focus does not reach the account button";
    Press(Key::Ok);
    Seconds(0.6f);
    OrbiPassUI* screen = FindInScene<OrbiPassUI>();
    ASSERT_NE(screen, nullptr) << "OK did not open the account screen";
    InputField* name = screen->inpLoginUserName.Get();
    ASSERT_TRUE(FocusedOn(name->gameObject())) << "the focus does not start on the user name";

    // OK starts typing; Back leaves the field and nothing else.
    Press(Key::Ok);
    ASSERT_TRUE(name->isFocused()) << "OK did not start typing in the field";
    TypeText("player_7");
    Press(Key::Back);
    EXPECT_FALSE(name->isFocused()) << "Back did not leave the field";
    ASSERT_EQ(FindInScene<OrbiPassUI>(), screen) << "Back while typing closed the screen";
    EXPECT_EQ(name->text(), "player_7");
    // Out of the field, the arrows move on and OK on the field types again; OK also ends it.
    Press(Key::Down);
    EXPECT_TRUE(FocusedOn(screen->inpLoginPassword->gameObject()));
    Press(Key::Up);
    Press(Key::Ok);
    ASSERT_TRUE(name->isFocused());
    TypeText("x");
    Press(Key::Ok);
    EXPECT_FALSE(name->isFocused()) << "OK did not end typing";
    EXPECT_EQ(name->text(), "player_7x");
    Seconds(0.3f);
    if (shots) SaveFrame("remote_account_tv.png");

    // The find-password page shows its QR code; Back goes back to the login page.
    ASSERT_TRUE(MoveTo(screen->goFindPasswordButton.Get())) << "the focus does not reach the find-password link";
    Press(Key::Ok);
    Seconds(0.3f);
    ASSERT_TRUE(screen->goFindPassword->activeSelf());
    EXPECT_TRUE(screen->imgQRCode->gameObject()->activeSelf());
    EXPECT_TRUE(FocusInside(screen->goFindPassword->GetComponent<VornPlugin::Focus::FocusRoot>()))
        << "the focus stayed on the login page beneath";
    Press(Key::Back);
    Seconds(0.3f);
    EXPECT_FALSE(screen->goFindPassword->activeSelf()) << "Back did not leave the find-password page";
    ASSERT_EQ(FindInScene<OrbiPassUI>(), screen);
    EXPECT_TRUE(FocusInside(screen) && Current()->IsActive());

    Press(Key::Back);
    Seconds(0.6f);
    EXPECT_EQ(FindInScene<OrbiPassUI>(), nullptr) << "Back did not close the account screen";
    EXPECT_TRUE(FocusedOn(account)) << "the focus did not come back to the account button";
}

TEST_P(RemoteRouteTest, TheHouseAdPaysWithOkAndClosesWithBackOnceItsButtonShows) {
    const bool shots = GetParam().send == SendKeyboard;
    testsupport::TlsTestServer server;
    std::atomic<int> claims{0};
    server.Post("/api/Adv/get_adv", [&server](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"code": 1, "msg": "", "data": {"id": 5, "type": 1, "url": "https://play.example/get/5",)"
                        R"( "img": ")" +
                            server.Url("/ad.png") + R"(", "rewarded": false}})",
                        "application/json");
    });
    server.Post("/api/Adv/get_adv_reward", [&claims](const httplib::Request&, httplib::Response& res) {
        ++claims;
        res.set_content(R"({"code": 1, "msg": "", "data": {"reward": true}})", "application/json");
    });
    server.Get("/ad.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(PixelBuffer(200, 200, {240, 140, 60, 255}).EncodePNG(), "image/png");
    });
    const WebSettings webSaved = WebRequest::Settings();
    const LumetAdsSettings lumetSaved = LumetAds::Settings();
    WebRequest::Settings().caBundle = server.CaPem().string();
    WebRequest::Settings().reachability = 1;
    LumetAds::Settings().BaseURL = server.BaseUrl();
    LumetAds::Settings().RequestTimeout = 2.0f;

    ASSERT_TRUE(Boot(1280, 720));
    Seconds(0.6f);
    CloseWithBack<DailySignDialog>();
    const std::size_t menuOnly = ModMenu::Ins->TopPage()->Groups.size();
    AdsModule* ads = Client::Ins->Get<AdsModule>();
    std::vector<bool> rewards;
    auto show = [&] {
        ads->ShowLumetAd([&rewards](bool reward) { rewards.push_back(reward); });
        return WaitFor([] { return FindInScene<LumetAdDialog>() != nullptr; });
    };

    // The reward button takes the focus, and OK claims the reward.
    ASSERT_TRUE(show()) << "the house ad did not open";
    Seconds(0.6f);
    LumetAdDialog* dialog = FindInScene<LumetAdDialog>();
    EXPECT_TRUE(FocusInside(dialog));
    Press(Key::Ok);
    ASSERT_TRUE(WaitFor([&] { return !rewards.empty(); })) << "OK did not claim the reward";
    EXPECT_EQ(rewards, std::vector<bool>{true});
    EXPECT_EQ(claims.load(), 1);
    Seconds(0.6f);
    EXPECT_EQ(FindInScene<LumetAdDialog>(), nullptr) << "a granted claim closes the dialog";
    EXPECT_TRUE(FocusInside(MainBoard::Ins));

    // Back does nothing until the back button shows, then closes the dialog alone.
    ASSERT_TRUE(show());
    Seconds(0.6f);
    dialog = FindInScene<LumetAdDialog>();
    Press(Key::Back);
    Seconds(0.3f);
    ASSERT_EQ(FindInScene<LumetAdDialog>(), dialog) << "Back worked before the back button showed";
    EXPECT_EQ(ModMenu::Ins->TopPage()->Groups.size(), menuOnly + 1);
    EXPECT_TRUE(FocusInside(dialog));
    Seconds(LumetAdDialog::BACK_DELAY_SECONDS);
    ASSERT_TRUE(dialog->btnBack->activeSelf());
    if (shots) SaveFrame("remote_house_ad_tv.png");
    Press(Key::Back);
    Seconds(0.6f);
    EXPECT_EQ(FindInScene<LumetAdDialog>(), nullptr) << "Back did not close the house ad";
    EXPECT_EQ(ModMenu::Ins->TopPage()->Groups.size(), menuOnly) << "Back closed more than the house ad";
    EXPECT_TRUE(FocusInside(MainBoard::Ins));
    EXPECT_EQ(rewards.size(), 1u);

    Stop();
    server.Stop();
    WebRequest::Settings() = webSaved;
    LumetAds::Settings() = lumetSaved;
}

INSTANTIATE_TEST_SUITE_P(Remotes, RemoteRouteTest, ::testing::ValuesIn(REMOTES),
                         [](const ::testing::TestParamInfo<Remote>& info) { return std::string(info.param.name); });
