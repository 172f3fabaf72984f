/*
 * Plays looping demonstrations of how blocks are collected and what the three props do.
 * GuideDialog chooses a page, and the page's Guide builds a script of timed actions that one
 * coroutine repeats. The actions move GuideItem blocks or whole floors by tweens, and the last
 * action of a script puts everything back for the next round. Blocks therefore record their home
 * before they are first moved. While the dialog is enabled over a level, the level is held.
 */
#include "screens/dialogs/GuideDialog.h"

#include "screens/board/BoardLinks.h"
#include "screens/board/GameBoard.h"

#include "game/Client.h"
#include "game/LevelModule.h"
#include "game/Utility.h"

#include "foundation/localization/LocalizedUtil.h"

#include "ui/UIArgs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace {

// A pause before the first step only; later rounds follow on without it.
constexpr float FIRST_REST = 1.0f;
constexpr float FLASH_HALF = 0.2f;
constexpr float FLASH_SCALE = 1.1f;
// The stock shown at the start of each round; the scripts then flash "9", and the magic one also
// "8", as props are used.
constexpr const char* FULL_STOCK = "10";

void SetActive(engine::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}

// Looks at the first child alone and returns null when there is none, so callers must accept a
// block without images.
engine::Image* ChildImage(engine::Transform* t) {
    if (t == nullptr || t->childCount() == 0) return nullptr;
    return t->GetChild(0)->gameObject()->GetComponent<engine::Image>();
}

} // namespace

// ---------------------------------------------------------------- one block

void GuideItem::Start() { Record(); }

// Stores the block's home once. The other methods call it first because a page may move a block
// before Start has run, and a later reading would take a store slot for the home position.
void GuideItem::Record() {
    if (recorded_) return;
    recorded_ = true;
    imgBG = ChildImage(transform());
    // The images are nested: the background is the block's first child, and the icon is the
    // background's first child.
    imgIcon = imgBG ? ChildImage(imgBG->transform()) : nullptr;
    trsPreParent = transform()->parent();
    PrePosition = transform()->position();
    if (imgBG) PreScale = imgBG->transform()->localScale();
    index = transform()->GetSiblingIndex();
}

void GuideItem::SetState(bool _flag) {
    Record();
    // The first call decides the resting state that Reset and MovePrePos return to. Later calls,
    // such as freeing a covered block, change just the colours.
    if (isFirst) {
        isFirst = false;
        flag = _flag;
    }
    engine::Color c = _flag ? engine::Color::white() : engine::Color::gray();
    if (imgIcon) imgIcon->SetColor(c);
    if (imgBG) imgBG->SetColor(c);
}

void GuideItem::Reset() {
    Record();
    // Running tweens are stopped first; a move still in progress would pull the block away again
    // after it was placed.
    engine::Tween::KillTweensOf(transform());
    if (imgBG) engine::Tween::KillTweensOf(imgBG->transform());
    // The parent is restored before the position, so that the recorded world position is the last
    // thing applied.
    transform()->SetParent(trsPreParent.Get(), true);
    transform()->SetPosition(PrePosition);
    if (imgBG) imgBG->transform()->SetLocalScale(PreScale);
    SetState(flag);
    // The order waits a moment, so every block is back under its floor before any is placed.
    engine::Ref<GuideItem> self(this);
    auto reorder = [self] {
        if (GuideItem* item = self.Get()) item->transform()->SetSiblingIndex(item->index);
    };
    // Without the Utility object there is nothing to wait with, so the order is restored at once.
    if (Utility::Ins != nullptr)
        Utility::Ins->Delay(reorder, 0.01f);
    else
        reorder();
}

// The block flies home under its current parent and goes back to its floor on arrival. The
// callback holds a Ref because the block may be gone by then.
void GuideItem::MovePrePos() {
    Record();
    engine::Ref<GuideItem> self(this);
    engine::Tween::MoveTo(transform(), PrePosition, MOVE_TIME)->OnComplete([self] {
        GuideItem* item = self.Get();
        if (item == nullptr) return;
        item->transform()->SetParent(item->trsPreParent.Get(), true);
        item->transform()->SetSiblingIndex(item->index);
        item->SetState(item->flag);
    });
}

// The object is kept and just its background shrinks to nothing, along with the icon inside it, so
// Reset can bring the block back by restoring PreScale.
void GuideItem::Destroy() {
    Record();
    if (imgBG) engine::Tween::ScaleTo(imgBG->transform(), 0.0f, REMOVE_TIME);
}

// Reparenting keeps the world position, so the block does not jump before it glides to the slot.
// Either argument may be null, and that part is then left out.
void GuideItem::MoveToSlot(engine::Transform* parent, engine::Transform* slot) {
    Record();
    if (parent != nullptr) transform()->SetParent(parent, true);
    if (slot != nullptr) engine::Tween::MoveTo(transform(), slot->position(), MOVE_TIME);
}

// ---------------------------------------------------------------- one page

GuideItem* Guide::F1(int i) const {
    return i < static_cast<int>(Floor_1_Blocks.size()) ? Floor_1_Blocks[static_cast<std::size_t>(i)].Get() : nullptr;
}

GuideItem* Guide::F2(int i) const {
    return i < static_cast<int>(Floor_2_Blocks.size()) ? Floor_2_Blocks[static_cast<std::size_t>(i)].Get() : nullptr;
}

void Guide::ToSlot(GuideItem* item, int slot) {
    if (item == nullptr || slot >= static_cast<int>(trsStore.size())) return;
    item->MoveToSlot(trsStoreParent.Get(), trsStore[static_cast<std::size_t>(slot)].Get());
}

void Guide::Remove(std::initializer_list<GuideItem*> items) {
    for (GuideItem* item : items)
        if (item != nullptr) item->Destroy();
}

void Guide::Free(std::initializer_list<GuideItem*> items) {
    for (GuideItem* item : items)
        if (item != nullptr) item->SetState(true);
}

// The new stock appears at once, while colour and size run as two separate sequences side by side,
// each 0.2 seconds out and 0.2 back. The button ends at scale 1.
void Guide::Flash(engine::Transform* button, engine::Text* text, const char* stock) {
    if (text != nullptr) text->SetText(stock);
    if (button == nullptr) return;
    if (auto* image = button->gameObject()->GetComponent<engine::Image>()) {
        engine::Sequence::Create()
            ->Append(engine::Tween::ColorTo(image, engine::Color::gray(), FLASH_HALF))
            ->Append(engine::Tween::ColorTo(image, engine::Color::white(), FLASH_HALF));
    }
    engine::Sequence::Create()
        ->Append(engine::Tween::ScaleTo(button, FLASH_SCALE, FLASH_HALF))
        ->Append(engine::Tween::ScaleTo(button, 1.0f, FLASH_HALF));
}

void Guide::PutFloor(int i, engine::Vector3 local) {
    if (i < static_cast<int>(Floors.size()))
        if (engine::Transform* floor = Floors[static_cast<std::size_t>(i)].Get()) {
            // A slide still running would carry the floor off again after it was placed.
            engine::Tween::KillTweensOf(floor);
            floor->SetLocalPosition(local);
        }
}

void Guide::MoveFloor(int i, engine::Vector3 local) {
    if (i < static_cast<int>(Floors.size()))
        if (engine::Transform* floor = Floors[static_cast<std::size_t>(i)].Get())
            engine::Tween::LocalMoveTo(floor, local, GuideItem::MOVE_TIME);
}

void Guide::SetStocks(const char* stock) {
    for (engine::Text* text : {txt_Prop_Revoke.Get(), txt_Prop_Magic.Get(), txt_Prop_Shuffling.Get()})
        if (text != nullptr) text->SetText(stock);
}

void Guide::StartGuide(GuideType _type, bool _isManual) {
    SetActive(goMask.Get(), !_isManual);
    SetActive(goClose.Get(), _isManual);
    SetActive(goDes.Get(), _isManual);
    SetStocks(FULL_STOCK);
    // Floors 1 and 3 lie beneath and start grey; floors 2 and 4 start white. On a block's first
    // showing these calls also fix its resting state, so they come before the script starts.
    for (auto* floor : {&Floor_1_Blocks, &Floor_3_Blocks})
        for (auto& item : *floor)
            if (item) item->SetState(false);
    for (auto* floor : {&Floor_2_Blocks, &Floor_4_Blocks})
        for (auto& item : *floor)
            if (item) item->SetState(true);
    switch (_type) {
    case GuideType::FirstLevel: StartCoroutine(Play(FirstLevelScript())); break;
    case GuideType::Revoke: StartCoroutine(Play(RevokeScript())); break;
    case GuideType::Magic: StartCoroutine(Play(MagicScript())); break;
    case GuideType::Shuffling: StartCoroutine(Play(ShufflingScript())); break;
    }
}

// Ends each round. It also lifts the mask and shows the close button, so a guide that was not
// opened by hand can be closed from here after one full round.
void Guide::Reset() {
    SetActive(goMask.Get(), false);
    SetActive(goClose.Get(), true);
    SetActive(goDes.Get(), true);
    SetStocks(FULL_STOCK);
    // A page without floors restores its blocks one by one. A page with floors never moved single
    // blocks, so placing the four floors is enough: two at the centre, one waiting above and one
    // to the right.
    if (Floors.empty()) {
        for (auto* floor : {&Floor_1_Blocks, &Floor_2_Blocks})
            for (auto& item : *floor)
                if (item) item->Reset();
        return;
    }
    PutFloor(0, {});
    PutFloor(1, {});
    PutFloor(2, {0.0f, SHUFFLE_AWAY, 0.0f});
    PutFloor(3, {SHUFFLE_AWAY, 0.0f, 0.0f});
}

void Guide::BtnClose() {
    if (GuideDialog* dialog = GetComponentInParent<GuideDialog>()) dialog->BtnClose();
}

// The script is taken by value, so the coroutine owns the steps it loops over after StartGuide has
// returned. It needs at least one step, since the waits inside the steps are what let the endless
// loop pause.
engine::Coroutine Guide::Play(Script script) {
    co_await engine::WaitForSeconds(FIRST_REST);
    for (;;) {
        for (const Step& step : script) {
            // A step without an action is a plain rest.
            if (step.act) step.act();
            co_await engine::WaitForSeconds(step.wait);
        }
    }
}

// Adds four steps lasting 1.6 seconds: three moves into slots 0, 1 and 2, then the removal. The
// blocks are looked up when the script is built, and null ones are skipped when it plays.
void Guide::AddTriple(Script& script, GuideItem* a, GuideItem* b, GuideItem* c) {
    script.push_back({[this, a] { ToSlot(a, 0); }, 0.3f});
    script.push_back({[this, b] { ToSlot(b, 1); }, 0.3f});
    script.push_back({[this, c] { ToSlot(c, 2); }, 0.5f});
    script.push_back({[a, b, c] { Remove({a, b, c}); }, 0.5f});
}

Guide::Script Guide::FirstLevelScript() {
    Script script;
    AddTriple(script, F2(6), F2(7), F2(8));
    AddTriple(script, F2(1), F2(3), F2(9));
    // Taking the last top block of a corner frees the four beneath it, two of which finish the triple.
    AddTriple(script, F2(0), F1(1), F1(7));
    // Each triple takes four steps, so index 8 is the first move of the third one. It is replaced
    // by the same move plus the freeing; adding or removing steps above shifts this index.
    script[8].act = [this] {
        ToSlot(F2(0), 0);
        Free({F1(0), F1(1), F1(7), F1(8)});
    };
    script.push_back({[this] { Reset(); }, 1.0f});
    return script;
}

// One block goes to the store, rests there, then returns as the prop flashes. MovePrePos gives it
// back its own floor, order and colour. A round lasts 3 seconds.
Guide::Script Guide::RevokeScript() {
    return {{[this] { ToSlot(F2(13), 0); }, 0.5f},
            {nullptr, 0.5f},
            {[this] {
                 Flash(trs_Prop_Revoke.Get(), txt_Prop_Revoke.Get(), "9");
                 if (GuideItem* item = F2(13)) item->MovePrePos();
             },
             1.0f},
            {[this] { Reset(); }, 1.0f}};
}

// The prop is used twice. The first use completes a triple around the block already in slot 0; the
// second takes all three blocks itself. Each use lights up two lower blocks.
Guide::Script Guide::MagicScript() {
    return {{[this] { ToSlot(F2(13), 0); }, 0.5f},
            {nullptr, 0.5f},
            {[this] {
                 Flash(trs_Prop_Magic.Get(), txt_Prop_Magic.Get(), "9");
                 ToSlot(F2(11), 1);
                 ToSlot(F2(17), 2);
                 Free({F1(27), F1(20)});
             },
             0.5f},
            {[this] {
                 Remove({F2(13), F2(11), F2(17)});
             },
             0.5f},
            {[this] {
                 Flash(trs_Prop_Magic.Get(), txt_Prop_Magic.Get(), "8");
                 ToSlot(F2(0), 0);
                 ToSlot(F2(2), 1);
                 ToSlot(F2(14), 2);
                 Free({F1(0), F1(23)});
             },
             0.5f},
            {[this] {
                 Remove({F2(0), F2(2), F2(14)});
             },
             0.5f},
            {[this] { Reset(); }, 1.0f}};
}

// Whole floors change places: the old ones leave up and right, the new ones come in.
Guide::Script Guide::ShufflingScript() {
    // The two spare floors are placed out of sight here as well as in Reset, because the first
    // round plays before any Reset step has run.
    return {{[this] {
                 PutFloor(2, {0.0f, SHUFFLE_AWAY, 0.0f});
                 PutFloor(3, {SHUFFLE_AWAY, 0.0f, 0.0f});
                 Flash(trs_Prop_Shuffling.Get(), txt_Prop_Shuffling.Get(), "9");
                 MoveFloor(1, {SHUFFLE_AWAY, 0.0f, 0.0f});
             },
             0.2f},
            {[this] {
                 MoveFloor(0, {0.0f, SHUFFLE_AWAY, 0.0f});
             },
             0.5f},
            {[this] { MoveFloor(2, {}); }, 0.2f},
            {[this] { MoveFloor(3, {}); }, 0.5f},
            {nullptr, 1.0f},
            {[this] { Reset(); }, 1.0f}};
}

// ---------------------------------------------------------------- the dialog

void GuideDialog::Show(GuideType _type, bool _isManual) {
    // A static initialiser runs once, on the first call, and the comma expression makes its value
    // true. It stands before OverlayDialog so that the handler is known when the arguments are
    // sent.
    static const bool handlerRegistered = (VornUI::UIShowArgs::Register<GuideDialog>(&GuideDialog::OnUIShowArgs), true);
    (void)handlerRegistered;
    BoardLinks::OverlayDialog(TEMPLATE, {_type, _isManual});
}

namespace {
// The level clock stands still and the banner shows while the guide is over a level.
void HoldLevel(bool hold) {
    // Nothing is held when there is no board or no client, so a guide opened elsewhere touches
    // neither the clock nor the banner.
    if (GameBoard::Ins == nullptr || Client::Ins == nullptr) return;
    if (LevelModule* rules = Client::Ins->Level()) rules->IsLevelStart = !hold;
    if (hold)
        Utility::Ads_ShowBanner();
    else
        Utility::Ads_HideBanner();
}
} // namespace

void GuideDialog::OnEnable() { HoldLevel(true); }

void GuideDialog::OnDisable() { HoldLevel(false); }

// Opened without its show arguments (a bare template, a preview): the first page, as at level 1.
void GuideDialog::Start() {
    // OnUIShowArgs sets this flag, so when the arguments came first the fallback page is not
    // started over the requested one.
    if (shown_) return;
    engine::Log::Info("GuideDialog opened without a page, showing the first");
    OnUIShowArgs(GuideType::FirstLevel, false);
}

// The two masks are opposites: one serves a guide opened by hand, the other a guide the game
// opened.
void GuideDialog::OnUIShowArgs(GuideType _type, bool _isManual) {
    shown_ = true;
    IsManual = _isManual;
    SetActive(goCloseMask.Get(), !IsManual);
    SetActive(goNextMask.Get(), IsManual);
    ShowPage(_type);
}

void GuideDialog::ShowPage(GuideType type) {
    static const char* const KEYS[] = {"UI_GUIDEDIALOG_ONUISHOWARGS", "UI_GUIDEDIALOG_ONUISHOWARGS_1",
                                       "UI_GUIDEDIALOG_ONUISHOWARGS_2", "UI_GUIDEDIALOG_ONUISHOWARGS_3"};
    // Guide types count from 1 and pages from 0, so type 1 uses the first key and the first page,
    // and type 4 the last.
    int page = static_cast<int>(type) - 1;
    if (page < 0 || page > 3) {
        engine::Log::Warning("No guide page " + std::to_string(static_cast<int>(type)));
        return;
    }
    if (txtDes) txtDes->SetText(VornPlugin::LocalizedUtil::T(KEYS[page]));
    // The text is already set at this point, so a dialog with fewer page objects still shows the
    // description.
    if (page >= static_cast<int>(Guides.size())) return;
    if (Guide* guide = Guides[static_cast<std::size_t>(page)].Get()) {
        guide->gameObject()->SetActive(true);
        guide->StartGuide(type, IsManual);
    }
}

// All pages are hidden first, so one at a time is visible. With index 0 the Revoke page comes
// next, 1 and 2 give the two types numbered after it, and from 3 on the button closes the dialog.
void GuideDialog::BtnNext() {
    for (auto& guide : Guides)
        if (guide) guide->gameObject()->SetActive(false);
    if (index >= 3) {
        BtnClose();
        return;
    }
    ShowPage(static_cast<GuideType>(static_cast<int>(GuideType::Revoke) + index));
    ++index;
}

void GuideDialog::BtnClose() { BoardLinks::Back(); }

// ---------------------------------------------------------------- registration

REGISTER_COMPONENT(GuideItem) {
    r.Base<engine::Behaviour>();
    // These methods can be called by name; MoveToSlot is not listed, so it is reached from C++
    // alone.
    r.Method("SetState", &GuideItem::SetState);
    r.Method("Reset", &GuideItem::Reset);
    r.Method("MovePrePos", &GuideItem::MovePrePos);
    r.Method("Destroy", &GuideItem::Destroy);
}

REGISTER_COMPONENT(Guide) {
    r.Base<engine::Behaviour>();
    r.Field("Floor_1_Blocks", &Guide::Floor_1_Blocks);
    r.Field("Floor_2_Blocks", &Guide::Floor_2_Blocks);
    r.Field("Floor_3_Blocks", &Guide::Floor_3_Blocks);
    r.Field("Floor_4_Blocks", &Guide::Floor_4_Blocks);
    r.Field("trsStoreParent", &Guide::trsStoreParent);
    r.Field("trsStore", &Guide::trsStore);
    r.Field("goMask", &Guide::goMask);
    r.Field("goClose", &Guide::goClose);
    r.Field("goDes", &Guide::goDes);
    r.Field("trs_Prop_Revoke", &Guide::trs_Prop_Revoke);
    r.Field("trs_Prop_Magic", &Guide::trs_Prop_Magic);
    r.Field("trs_Prop_Shuffling", &Guide::trs_Prop_Shuffling);
    r.Field("txt_Prop_Revoke", &Guide::txt_Prop_Revoke);
    r.Field("txt_Prop_Magic", &Guide::txt_Prop_Magic);
    r.Field("txt_Prop_Shuffling", &Guide::txt_Prop_Shuffling);
    r.Field("Floors", &Guide::Floors);
    r.Method("Reset", &Guide::Reset);
    r.Method("BtnClose", &Guide::BtnClose);
}

REGISTER_COMPONENT(GuideDialog) {
    r.Base<engine::Behaviour>();
    r.Field("goCloseMask", &GuideDialog::goCloseMask);
    r.Field("goNextMask", &GuideDialog::goNextMask);
    r.Field("txtDes", &GuideDialog::txtDes);
    r.Field("Guides", &GuideDialog::Guides);
    r.Field("IsManual", &GuideDialog::IsManual);
    // The page counter is a registered field like the references above, so its name and meaning
    // matter to data as well as to BtnNext.
    r.Field("index", &GuideDialog::index);
    r.Method("BtnNext", &GuideDialog::BtnNext);
    r.Method("BtnClose", &GuideDialog::BtnClose);
}
