/*
 * Drives small demonstrations of the UI framework: stacked screens and dialogs, pooled instances,
 * localized texts, masks, greying and a scrolling list. UIStackTest covers and overlays itself
 * with its templates, and the show arguments it passes can be read back in the log through
 * ActivePanelDialog and MsgTest. ActivePanelDialog finds its stack by searching the scene, so it
 * holds no reference to one. SampleOpener and LocalizationBoard::Show load the game's texts before
 * they open a screen. The registrations at the end tie names to the members here.
 */
#include "ui/debug/Samples.h"

#include "ui/QuadMask.h"
#include "ui/UGUIGrey.h"

#include "foundation/json/JsonNumber.h"
#include "foundation/localization/LString.h"
#include "foundation/localization/LocalizedDict.h"
#include "foundation/localization/LocalizedUtil.h"
#include "foundation/localization/Localization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <SDL.h>

#include <random>

namespace VornUI {

namespace {

std::mt19937& Random() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

std::string FlagText(bool flag) { return flag ? "True" : "False"; }

// One show argument as text: numbers, flags and texts as they read, objects by name.
std::string ArgText(const std::any& a) {
    // The pointer form of any_cast matches the exact stored type and gives null otherwise, so the
    // tests can run one after another without exceptions. A type with no line here, such as long,
    // falls through to DescribeAny.
    if (!a.has_value()) return "null";
    if (auto* s = std::any_cast<std::string>(&a)) return *s;
    if (auto* c = std::any_cast<const char*>(&a)) return *c != nullptr ? *c : "null";
    if (auto* i = std::any_cast<int>(&a)) return std::to_string(*i);
    if (auto* b = std::any_cast<bool>(&a)) return FlagText(*b);
    if (auto* f = std::any_cast<float>(&a)) return VornPlugin::Data::Json::FormatFloat(*f);
    if (auto* d = std::any_cast<double>(&a)) return VornPlugin::Data::Json::FormatFloat(static_cast<float>(*d));
    if (auto* g = std::any_cast<engine::GameObject*>(&a)) return *g != nullptr ? (*g)->name : "null";
    if (auto* t = std::any_cast<UIStackTest*>(&a)) return *t != nullptr ? (*t)->gameObject()->name : "null";
    return detail::DescribeAny(a);
}

// Opened on its own, a sample has no start-up to load the game's texts for it.
void LoadTextsIfNone() {
    // A filled dictionary is left alone, so a language that is already loaded is kept and later
    // calls stop here.
    if (!VornPlugin::LocalizedDict::Ins().Dict.empty()) return;
    using VornPlugin::LanguageEnum;
    LanguageEnum lang = VornPlugin::Localization::SystemLang();
    // Only zh and zht are taken over from the system; with any other system language the samples
    // read the en texts.
    if (lang != LanguageEnum::zh && lang != LanguageEnum::zht) lang = LanguageEnum::en;
    VornPlugin::Localization::Init(lang);
    VornPlugin::LString::Load_ScriptText();
}

} // namespace

void SampleOpener::Start() {
    LoadTextsIfNone();
    if (UIStack* s = stack.Get()) s->Cover(templates);
}

// ---------------------------------------------------------------- screen stack

void UIStackTest::Start() {
    if (showOnStart) ShowMainBoard();
}

void UIStackTest::ShowMainBoard() {
    // The returned group is kept because BackToMainBoard passes it to BackTo. Opening the main
    // board again replaces it, so going back then aims at the newest one.
    MainBoardGroup = Cover({TopPanel, MainBoard}, false, {std::string("this is args"), 12, 45.0f, this});
}

// Show looks the stack up in the scene rather than taking this one, so with several stack samples
// the dialog lands on the first that Find meets.
void UIStackTest::OverlayDialog() { ActivePanelDialog::Show(123, "args", gameObject()); }

void UIStackTest::CoverOtherBoard() { Cover({TopPanel, OtherBoard}); }

UIStackTest* UIStackTest::Find() {
    for (engine::GameObject* root : engine::GameObject::GetRootObjects())
        if (auto* found = root->GetComponentInChildren<UIStackTest>()) return found;
    return nullptr;
}

void ActivePanelDialog::Show(int score, const std::string& playerName, engine::GameObject* go) {
    UIStackTest* stack = UIStackTest::Find();
    if (stack == nullptr) {
        engine::Log::Error("ActivePanelDialog: no stack sample in the scene");
        return;
    }
    // The order of the arguments is a contract with the dialog: OnUIShow reads the first as an
    // int, and OnUIShowArgs takes int, text and object in this order.
    stack->Overlay({stack->Black, stack->Dialog}, {score, playerName, go});
}

void ActivePanelDialog::Awake() {
    if (auto* text = GetComponentInChildren<engine::Text>(true))
        text->SetText("id:" + std::to_string(std::uniform_int_distribution<int>(0, 99)(Random())));
}

void ActivePanelDialog::OnUIShow(const UIArgs& args) {
    // No arguments, or a first one that is not an int, leaves score null, and the log shows "?"
    // instead of a number.
    const int* score = args.empty() ? nullptr : std::any_cast<int>(&args[0]);
    engine::Log::Info("对话款出现了,得分是" + (score != nullptr ? std::to_string(*score) : std::string("?")));
}

// Gets the arguments already typed, by way of the UIShowArgs registration below. Nothing separates
// score and name, so OverlayDialog's 123 and "args" read as 123args in the log.
void ActivePanelDialog::OnUIShowArgs(int score, const std::string& playerName, engine::GameObject* go) {
    engine::Log::Warning(" 活动对话框显示了 参数是 " + std::to_string(score) + playerName +
                         (go != nullptr ? go->name : std::string("null")));
}

void ActivePanelDialog::OnUIPause(bool cover) { engine::Log::Warning(cover ? "活动界面被覆盖了" : "活动界面被叠加了"); }

std::string MsgTest::ArgsText(const UIArgs& args) {
    std::string text;
    // ShowMainBoard's arguments become "this is args, 12, ", then 45 as FormatFloat writes it,
    // then the name of the stack's object.
    for (const auto& a : args) text += (text.empty() ? "" : ", ") + ArgText(a);
    return text;
}

void MsgTest::OnUISpawned() { engine::Log::Info(gameObject()->name + " OnUISpawned"); }
void MsgTest::OnUIDespawn() { engine::Log::Info(gameObject()->name + " OnUIDespawn"); }
void MsgTest::OnUIClose() { engine::Log::Info(gameObject()->name + " OnUIClose"); }
void MsgTest::OnUIShow(const UIArgs& args) { engine::Log::Info(gameObject()->name + " OnUIShow : " + ArgsText(args)); }
void MsgTest::OnUIPause(bool cover) { engine::Log::Info(gameObject()->name + " OnUIPause " + FlagText(cover)); }
void MsgTest::OnUIResume(bool fromCover) {
    engine::Log::Info(gameObject()->name + " OnUIResume" + FlagText(fromCover));
}

// ---------------------------------------------------------------- pool

void UIPoolTest::Spawn() {
    // ins remembers just the latest instance, so after a second Spawn the other two buttons no
    // longer reach the first one.
    if (UIPool* p = pool.Get()) ins = p->Spawn(template1);
}

void UIPoolTest::Despawn() {
    if (UIPool* p = pool.Get()) p->Despawn(ins.Get(), false);
}

void UIPoolTest::DestroyIns() {
    if (UIPool* p = pool.Get()) p->Despawn(ins.Get(), true);
}

// ---------------------------------------------------------------- localization

UIGroupPtr LocalizationBoard::Show(UIStack& stack) {
    LoadTextsIfNone();
    return stack.Cover({engine::Template::Load(TEMPLATE)});
}

void LocalizationBoard::OnUIShow(const UIArgs& args) {
    UIBehaviour::OnUIShow(args);
    engine::Text* text = dynamicText.Get();
    if (text == nullptr) return;
    using VornPlugin::LocalizedUtil;
    text->SetText(LocalizedUtil::T("UI_LOCALIZATIONBOARD_ONUISHOW", 5));
    for (const char* key :
         {"UI_LOCALIZATIONBOARD_ONUISHOW_1", "UI_LOCALIZATIONBOARD_ONUISHOW_2", "UI_LOCALIZATIONBOARD_ONUISHOW_3",
          "UI_LOCALIZATIONBOARD_ONUISHOW_4", "UI_LOCALIZATIONBOARD_ONUISHOW_5", "UI_LOCALIZATIONBOARD_ONUISHOW_6"})
        text->SetText(LocalizedUtil::T(key));
}

// ---------------------------------------------------------------- masks and grey

engine::Vector2 PointerOnScreen() {
    int x = 0, y = 0;
    // SDL counts y down from the top of the window, while callers want it up from the bottom, so y
    // is turned over: with a height of 720, a pointer at y 100 becomes 620.
    SDL_GetMouseState(&x, &y);
    return {static_cast<float>(x), static_cast<float>(engine::Screen::height() - y)};
}

void DarkHoleTest::Update() {
    if (Game::DarkHole::ins == nullptr) return;
    const engine::Vector2 p = PointerOnScreen();
    // The rectangle starts at its lower left corner, so half the side is taken off to centre it:
    // radius 50 with the pointer at (300, 200) gives {275, 175, 50, 50}.
    Game::DarkHole::ins->Set({p.x - radius / 2, p.y - radius / 2, radius, radius});
}

void QuadMaskTest::Update() {
    auto* mask = GetComponent<VornPlugin::QuadMask>();
    if (mask == nullptr) return;
    if (followMouse) {
        const engine::Vector2 p = PointerOnScreen();
        mask->Set({p.x - radius / 2, p.y - radius / 2, radius, radius});
    } else {
        mask->SetByWorld(worldPos, worldSize);
    }
}

void TestUGUIGrey::Toggle() {
    auto* graphic = GetComponent<engine::Graphic>();
    // The current state is read from the graphic, not kept in a flag, so the toggle still turns
    // the right way when other code has changed the grey meanwhile.
    if (graphic != nullptr) UGUIGrey::SetGreyMaterail(graphic, !UGUIGrey::IsGrey(graphic));
}

// ---------------------------------------------------------------- recycling list

void MyCell::UpdateCell(SimpleViewHolder& holder, const std::any& data) {
    if (engine::Text* title = titleText.Get()) title->SetText(" Item " + std::to_string(holder.ItemIndex));
    // Data that is not a Color leaves the background as it was; the title is rewritten in either
    // case.
    if (auto* colour = std::any_cast<engine::Color>(&data)) {
        if (engine::Image* background = backgroundImage.Get()) background->SetColor(*colour);
    }
}

void MyController::Start() {
    std::uniform_real_distribution<float> channel(0.0f, 1.0f);
    colors = std::make_shared<std::vector<engine::Color>>();
    // Each channel runs from 0 up to but not including 1. A count of 0 or less gives an empty
    // list, which is still handed to the scroller.
    for (int i = 0; i < count; ++i) colors->push_back({channel(Random()), channel(Random()), channel(Random()), 1.0f});
    if (auto* scroller = GetComponent<SimpleScroller>()) scroller->SetDatas(SimpleList(colors));
}

// ---------------------------------------------------------------- registration

REGISTER_COMPONENT(SampleOpener) {
    r.Field("stack", &SampleOpener::stack);
    r.Field("templates", &SampleOpener::templates);
}

REGISTER_COMPONENT(UIStackTest) {
    r.Base<UIStack>();
    r.Field("TopPanel", &UIStackTest::TopPanel);
    r.Field("MainBoard", &UIStackTest::MainBoard);
    r.Field("Black", &UIStackTest::Black);
    r.Field("Dialog", &UIStackTest::Dialog);
    r.Field("OtherBoard", &UIStackTest::OtherBoard);
    r.Field("showOnStart", &UIStackTest::showOnStart);
    r.Method("ShowMainBoard", &UIStackTest::ShowMainBoard);
    r.Method("OverlayDialog", &UIStackTest::OverlayDialog);
    r.Method("CoverOtherBoard", &UIStackTest::CoverOtherBoard);
    r.Method("BackOne", &UIStackTest::BackOne);
    r.Method("BackToMainBoard", &UIStackTest::BackToMainBoard);
}

REGISTER_COMPONENT(ActivePanelDialog) {
    r.Base<UIBehaviour>();
    // Registered here rather than by name, so the object argument arrives as the object it is.
    UIShowArgs::Register<ActivePanelDialog>(&ActivePanelDialog::OnUIShowArgs);
}

REGISTER_COMPONENT(MsgTest) { r.Base<UIBehaviour>(); }

REGISTER_COMPONENT(UIPoolTest) {
    r.Field("pool", &UIPoolTest::pool);
    r.Field("template1", &UIPoolTest::template1);
    r.Field("ins", &UIPoolTest::ins);
    r.Method("Spawn", &UIPoolTest::Spawn);
    r.Method("Despawn", &UIPoolTest::Despawn);
    r.Method("DestroyIns", &UIPoolTest::DestroyIns);
}

REGISTER_COMPONENT(LocalizationBoard) {
    r.Base<UIBehaviour>();
    r.Field("dynamicText", &LocalizationBoard::dynamicText);
}

REGISTER_COMPONENT(DarkHoleTest) { r.Field("radius", &DarkHoleTest::radius); }

REGISTER_COMPONENT(QuadMaskTest) {
    r.Field("followMouse", &QuadMaskTest::followMouse);
    r.Field("radius", &QuadMaskTest::radius);
    r.Field("worldPos", &QuadMaskTest::worldPos);
    r.Field("worldSize", &QuadMaskTest::worldSize);
}

REGISTER_COMPONENT(TestUGUIGrey) { r.Method("Toggle", &TestUGUIGrey::Toggle); }

REGISTER_COMPONENT(MyCell) {
    r.Base<SimpleCellView>();
    r.Field("titleText", &MyCell::titleText);
    r.Field("backgroundImage", &MyCell::backgroundImage);
}

REGISTER_COMPONENT(MyController) { r.Field("count", &MyController::count); }

} // namespace VornUI
