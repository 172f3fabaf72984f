/*
 * Moves a focus between UI items by direction and clicks them without a pointer. A FocusItem turns
 * the shared FocusManager's updates off when it is enabled, registers two frames later, and hands
 * Register a callback that turns them on again. To move, Get first asks GetFixed for a hand-set
 * answer and otherwise scores the candidates in SearchScored. Clicks go out as OnPointerClick
 * messages, in many cases only while the manager's ClickEnable holds. Subclasses add neighbour
 * lists, exclusions, repeat on hold and text entry; the cancel, menu and home items sit in lists
 * of their own on the manager.
 */
#include "ui/focus/FocusItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "ui/UGUIGrey.h"

#include <algorithm>

namespace VornPlugin::Focus {

using engine::Vector3;

namespace {

engine::GameObject* ParentObject(const engine::GameObject* g) {
    engine::Transform* p = g ? g->transform()->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

bool Contains(const std::vector<engine::Ref<FocusItem>>& list, const FocusItem* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

// ---- registration ----

void FocusItem::Awake() {
    if (!Target) Target = dynamic_cast<engine::RectTransform*>(transform());
    // The listener captures this, so OnDestroy has to remove it by its token. After a scene load,
    // an item that passes IsActive registers again.
    sceneToken_ = engine::SceneManager::AddSceneLoadedListener([this](const engine::Scene&) {
        if (IsActive()) StartRegistration();
    });
}

void FocusItem::OnEnable() { StartRegistration(); }

void FocusItem::OnDisable() {
    if (FocusManager::HasIns()) FocusManager::Ins()->UnRegister(Root.Get(), this);
}

void FocusItem::OnDestroy() { engine::SceneManager::RemoveSceneLoadedListener(sceneToken_); }

void FocusItem::StartRegistration() {
    // This check comes before SetCanUpdate(false): an inactive item must not stop updates when it
    // has no registration under way to start them again.
    if (!isActiveAndEnabled()) return;
    FocusManager::Ins()->SetCanUpdate(false);
    StartCoroutine(RegisterLater());
}

// The root is looked up only after the two frames, so a parent changed in that time still counts.
// Register's callback undoes the SetCanUpdate(false) of StartRegistration.
engine::Coroutine FocusItem::RegisterLater() {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    FindRoot();
    FocusManager* manager = FocusManager::Ins();
    manager->Register(Root.Get(), this, [manager] { manager->SetCanUpdate(true); });
}

void FocusItem::FindRoot() {
    if (!Root) Root = gameObject()->GetComponentInParent<FocusRoot>(true);
}

// ---- what the search needs ----

bool FocusItem::IsActive() const {
    bool result = true;
    // Without an Image, the raycast, grey and colour tests are passed over. The CanvasGroup is
    // read from this object alone, so the alpha of one on a parent is not considered here.
    const engine::Image* image = gameObject()->GetComponent<engine::Image>();
    if (image) result = image->raycastTarget && !VornUI::UGUIGrey::IsGrey(image);
    if (!IgnoreAlpha) {
        if (image) result = result && image->color().a > 0;
        if (const auto* group = gameObject()->GetComponent<engine::CanvasGroup>())
            result = result && group->alpha() > 0;
    }
    return result && gameObject()->activeInHierarchy() && enabled() && isActive;
}

// Builds the first-focus key from the names of root, grandparent, parent and item: Shop, List, Row
// and Buy give ShopListRowBuy. Items with the same four names share a key, and a rename or move
// between HoldFirst and ReleaseFirst changes it.
std::string FocusItem::EncodeString() const {
    const engine::GameObject* parent = ParentObject(gameObject());
    const engine::GameObject* grand = ParentObject(parent);
    std::string out = Root ? Root->gameObject()->name : std::string();
    if (grand) out += grand->name;
    if (parent) out += parent->name;
    return out + gameObject()->name;
}

Vector3 FocusItem::GetFocusPos(bool ignorePos) const {
    const engine::RectTransform* rect = Target.Get();
    // Searches pass ignorePos as true, so ForceFocusPos shifts the reported position without
    // changing which neighbour is found.
    if (!ignorePos && ForceFocusPos && ForceFocusPos->gameObject()->activeSelf()) rect = ForceFocusPos.Get();
    Vector3 centre = transform()->position();
    if (rect) {
        Vector3 corners[4];
        rect->GetWorldCorners(corners);
        // Corners 0 and 2 are opposite, so their mean is the centre: (100, 50) and (300, 90) give
        // (200, 70). The return sets z to 0, which keeps search distances flat.
        centre = (corners[0] + corners[2]) * 0.5f;
    }
    return {centre.x + OffsetPos.x, centre.y + OffsetPos.y, 0};
}

Vector3 FocusItem::DirVector(FocusDirType dir) {
    switch (dir) {
    case FocusDirType::Left: return {-1, 0, 0};
    case FocusDirType::Right: return {1, 0, 0};
    case FocusDirType::Up: return {0, 1, 0};
    case FocusDirType::Down: return {0, -1, 0};
    }
    return {};
}

// Returns true when the move is settled, with the result in out, and false when the caller has to
// search. Null candidates settle it too, which is why callers may dereference the list after a
// false.
bool FocusItem::GetFixed(FocusDirType dir, const std::vector<FocusItem*>* candidates, bool releaseOnNeighbour,
                         FocusItem*& out) {
    out = this;
    if (!candidates) return true;
    bool blocked = false;
    FocusItem* neighbour = nullptr;
    switch (dir) {
    case FocusDirType::Left: blocked = DisableLeft, neighbour = Left.Get(); break;
    case FocusDirType::Right: blocked = DisableRight, neighbour = Right.Get(); break;
    case FocusDirType::Up: blocked = DisableUp, neighbour = Up.Get(); break;
    case FocusDirType::Down: blocked = DisableDown, neighbour = Down.Get(); break;
    default: ReleaseFirst(); return true;
    }
    // A blocked direction keeps the focus here and leaves the first focus held; it also wins over
    // a neighbour set for the same side.
    if (blocked) return true;
    if (neighbour && neighbour->IsActive()) {
        if (releaseOnNeighbour) ReleaseFirst();
        out = neighbour;
        return true;
    }
    return false;
}

FocusItem* FocusItem::Get(FocusDirType dir, const std::vector<FocusItem*>* candidates) {
    FocusItem* out = this;
    if (GetFixed(dir, candidates, true, out)) return out;
    FocusItem* found = Search(DirVector(dir), *candidates);
    ReleaseFirst();
    return found ? found : this;
}

engine::GameObject* FocusItem::ParentOf(const engine::Component* c) {
    return c ? ParentObject(c->gameObject()) : nullptr;
}

// Scores each active candidate with dot above minDot as DisWeight / d + dot * AngleWeight, plus
// the bonus, plus RootWeight under the same root. Going right with an offset of (3, 4), d is 5 and
// dot 0.6; weights of 100 and 10 would give 20 + 6 = 26. direction needs length 1 for dot to be a
// cosine.
FocusItem* FocusItem::SearchScored(Vector3 direction, const std::vector<FocusItem*>& candidates, float minDot,
                                   const std::function<float(FocusItem*, float, float)>& bonus) {
    const Vector3 from = GetFocusPos(true);
    FocusItem* best = nullptr;
    float bestScore = 0;
    for (FocusItem* c : candidates) {
        if (!c || c == this || !c->IsActive()) continue;
        const Vector3 v = c->GetFocusPos(true) - from;
        const float d = v.magnitude();
        const float dot = d > 0 ? Vector3::Dot(direction, v * (1.0f / d)) : 0.0f;
        if (!(dot > minDot)) continue;
        // A candidate at the same point has dot 0, so it gets this far only when minDot is
        // negative; skipping it avoids the division by zero below.
        if (d == 0) {
            engine::Log::Error("找到完全重合的点，跳过" + c->gameObject()->name);
            continue;
        }
        const float nearTerm = DisWeight / d;
        float score = nearTerm + dot * AngleWeight + bonus(c, dot, nearTerm);
        if (c->Root.Get() == Root.Get()) score += RootWeight;
        // bestScore starts at 0, so a score of 0 or less is never chosen, and on a tie the earlier
        // candidate stays.
        if (score > bestScore) {
            best = c;
            bestScore = score;
        }
    }
    return best;
}

FocusItem* FocusItem::Search(Vector3 direction, const std::vector<FocusItem*>& candidates) {
    const engine::GameObject* parent = ParentOf(this);
    // A dot above 0.99 means within about 8 degrees of the direction, and nearTerm above 1.1 means
    // closer than DisWeight / 1.1: with a DisWeight of 220, under 200 units.
    return SearchScored(direction, candidates, Dot, [&](FocusItem* c, float dot, float nearTerm) {
        const engine::GameObject* cParent = ParentOf(c);
        // A close, aligned sibling or child is almost certainly the one meant.
        return dot > 0.99f && nearTerm > 1.1f && (cParent == parent || cParent == gameObject()) ? 1500.0f : 0.0f;
    });
}

// ---- focus and clicks ----

void FocusItem::HoldFirst() {
    FirstFocus = true;
    if (TraceFirstFocus) FocusManager::Ins()->AddFirstFocus(EncodeString());
}

void FocusItem::ReleaseFirst() {
    FirstFocus = false;
    if (TraceFirstFocus) FocusManager::Ins()->RemoveFirstFocus(EncodeString());
}

void FocusItem::OnFocused() {
    if (FocusManager::Ins()->ClickEnable()) OnGetFocus.Invoke();
    if (engine::EventSystem* es = engine::EventSystem::current()) es->SetSelectedGameObject(nullptr);
}

void FocusItem::OnLostFocuse() {
    if (FocusManager::Ins()->ClickEnable()) OnLoseFocus.Invoke();
}

void SendFocusClick(engine::GameObject* target) {
    engine::PointerEventData data(engine::EventSystem::current());
    engine::SendMessage(target, "OnPointerClick", data, engine::SendMessageOptions::DontRequireReceiver);
}

void FocusItem::DoPointerClick() {
    FocusManager* manager = FocusManager::Ins();
    // Only the click depends on the two switches; updates are turned on and the first focus is
    // held either way.
    if (IsShowEffect && manager->ClickEnable()) SendFocusClick(gameObject());
    manager->SetCanUpdate(true);
    HoldFirst();
}

// ---- kinds ----

FocusItem* FocusItemMulti::Get(FocusDirType dir, const std::vector<FocusItem*>* candidates) {
    FocusItem* out = this;
    if (GetFixed(dir, candidates, true, out)) return out;
    const std::vector<engine::Ref<FocusItem>>* list = nullptr;
    switch (dir) {
    case FocusDirType::Left: list = &Lefts; break;
    case FocusDirType::Right: list = &Rights; break;
    case FocusDirType::Up: list = &Ups; break;
    case FocusDirType::Down: list = &Downs; break;
    }
    // The first active entry wins, so list order is priority: with an inactive first entry and an
    // active second, the second is taken. With none active, the search below decides.
    if (list && !list->empty()) {
        for (const auto& item : *list) {
            if (item && item->IsActive()) {
                ReleaseFirst();
                return item.Get();
            }
        }
    }
    FocusItem* found = Search(DirVector(dir), *candidates);
    ReleaseFirst();
    return found ? found : this;
}

FocusItem* FocusItemWithExcept::Get(FocusDirType dir, const std::vector<FocusItem*>* candidates) {
    FocusItem* out = this;
    // Passing false keeps the first focus held when a fixed neighbour answers. That neighbour is
    // returned before the exclusions are looked at, so they limit the search alone.
    if (GetFixed(dir, candidates, false, out)) return out;
    const std::vector<engine::Ref<FocusItem>>* except = nullptr;
    switch (dir) {
    case FocusDirType::Left: except = &LeftExcept; break;
    case FocusDirType::Right: except = &RightExcept; break;
    case FocusDirType::Up: except = &UpExcept; break;
    case FocusDirType::Down: except = &DownExcept; break;
    }
    std::vector<FocusItem*> rest;
    for (FocusItem* c : *candidates) {
        if (!except || !Contains(*except, c)) rest.push_back(c);
    }
    FocusItem* found = Search(DirVector(dir), rest);
    ReleaseFirst();
    return found ? found : this;
}

void FocusItemPress::OnPointerDown() {
    if (!IsShowEffect || !FocusManager::Ins()->ClickEnable()) return;
    isInvoking = false;
    isLoseFocus = false;
    CancelRepeat();
    if (isActiveAndEnabled()) repeat_ = StartCoroutine(Repeat());
    isInvoking = true;
}

// Runs on the game clock, keeping to the schedule however the frames fall.
engine::Coroutine FocusItemPress::Repeat() {
    // perSec is raised to at least 1, which rules out dividing by zero. With needWaitforSec 0.5
    // and perSec 10, clicks fall due at 0.5, 0.6, 0.7 and so on; a frame that jumps from 0.4 to
    // 0.75 sends those three at once.
    const float step = 1.0f / static_cast<float>(std::max(perSec, 1));
    float elapsed = 0;
    float due = needWaitforSec;
    for (;;) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
        while (elapsed >= due) {
            OnDown();
            due += step;
        }
    }
}

void FocusItemPress::CancelRepeat() {
    if (repeat_) StopCoroutine(repeat_);
    repeat_ = {};
}

void FocusItemPress::OnDown() {
    // OnLostFocuse sets this flag, so if a click moves the focus away, further clicks due in the
    // same pass of Repeat are dropped here.
    if (isLoseFocus) return;
    isInvoking = true;
    SendFocusClick(gameObject());
    isDown = true;
    FocusManager::Ins()->SetCanUpdate(true);
    HoldFirst();
}

void FocusItemPress::OnPointerUp() {
    if (!IsShowEffect || !FocusManager::Ins()->ClickEnable()) return;
    // isDown tells whether Repeat has clicked during this press. Let go before needWaitforSec and
    // it is false, so the release makes the one click; after a longer hold the release adds none.
    if (isInvoking) {
        CancelRepeat();
        if (!isDown) OnDown();
    } else {
        OnDown();
    }
    isDown = false;
}

void FocusItemPress::OnLostFocuse() {
    FocusItem::OnLostFocuse();
    if (!FocusManager::Ins()->ClickEnable()) return;
    CancelRepeat();
    isDown = false;
    isInvoking = false;
    isLoseFocus = true;
}

// Raises the event without asking ClickEnable, unlike the base class, so it fires even while
// clicks are switched off.
void FocusGuideItem::OnFocused() {
    OnGetFocus.Invoke();
    if (engine::EventSystem* es = engine::EventSystem::current()) es->SetSelectedGameObject(nullptr);
}

void FocusInputItem::Awake() {
    FocusItem::Awake();
    if (!inputItem) inputItem = gameObject()->GetComponent<engine::InputField>();
}

void FocusInputItem::OnFocused() {
    FocusItem::OnFocused();
    isFoucsed = true;
    if (inputItem) strInput = inputItem->text();
}

void FocusInputItem::OnLostFocuse() {
    FocusItem::OnLostFocuse();
    isFoucsed = false;
}

void FocusInputItem::Update() {
    if (!isFoucsed || !inputItem) return;
    if (!inputItem->isFocused()) {
        // While the item has the focus but its field is not being edited, text changed from
        // elsewhere is put back to the last remembered text, without a change notice.
        if (inputItem->text() != strInput) inputItem->SetTextWithoutNotify(strInput);
    } else {
        strInput = inputItem->text();
        typedFrame_ = engine::Time::frameCount();
    }
}

bool FocusInputItem::Typing() const {
    // Typing lasts one frame beyond the last edit seen by Update: if typedFrame_ is 100, frame 101
    // still passes and 102 does not. A key handled just after the field closes thus still counts
    // as typing.
    return inputItem && (inputItem->isFocused() || typedFrame_ + 1 >= engine::Time::frameCount());
}

bool FocusInputItem::EndTyping() {
    if (!Typing()) return false;
    StopTyping();
    return true;
}

void FocusInputItem::StopTyping() {
    // With -2 the sum in Typing is -1, below frame 0, so the extra frame ends at once.
    typedFrame_ = -2;
    if (!inputItem) return;
    // Without the selection, Backspace is the back key again rather than an edit.
    engine::EventSystem* es = engine::EventSystem::current();
    if (es && es->currentSelectedGameObject() == inputItem->gameObject()) es->SetSelectedGameObject(nullptr);
    inputItem->DeactivateInputField();
}

// Noted at the press because the field may have stopped editing by the release, which then ends
// the typing instead of clicking.
void FocusInputItem::OnPointerDown() { okEndsTyping_ = Typing(); }

void FocusInputItem::OnPointerUp() {
    if (!okEndsTyping_) {
        FocusItem::OnPointerUp();
        return;
    }
    okEndsTyping_ = false;
    StopTyping();
}

// ---- key items ----

void FocusCancelItem::OnBackUp() {
    if (FocusManager::Ins()->ClickEnable()) SendFocusClick(gameObject());
}

void FocusCancelItem::OnEnable() {
    // Joins the list at once, while Root is looked up two frames later and may be null until then.
    FocusManager::Ins()->CancelItems.push_back(this);
    StartCoroutine(FindRootLater());
}

engine::Coroutine FocusCancelItem::FindRootLater() {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    FindRoot();
}

void FocusCancelItem::FindRoot() {
    if (!Root) Root = gameObject()->GetComponentInParent<FocusRoot>(true);
}

namespace {
// Removes every entry equal to item; a list without it stays unchanged.
template <class T>
void RemoveFrom(std::vector<engine::Ref<T>>& list, const T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
} // namespace

void FocusCancelItem::OnDisable() {
    if (FocusManager::HasIns()) RemoveFrom(FocusManager::Ins()->CancelItems, this);
}

void FocusShieldCancelItem::OnEnable() { FocusManager::Ins()->ShieldCancelItems.push_back(this); }
void FocusShieldCancelItem::OnDisable() {
    if (FocusManager::HasIns()) RemoveFrom(FocusManager::Ins()->ShieldCancelItems, this);
}

// Menu and Home click whatever the click switch says.
void FocusMenuItem::OnMenu() { SendFocusClick(gameObject()); }
void FocusMenuItem::OnEnable() { FocusManager::Ins()->MenuItems.push_back(this); }
void FocusMenuItem::OnDisable() {
    if (FocusManager::HasIns()) RemoveFrom(FocusManager::Ins()->MenuItems, this);
}

void FocusHomeItem::OnHome() { SendFocusClick(gameObject()); }
void FocusHomeItem::OnEnable() { FocusManager::Ins()->HomeItems.push_back(this); }
void FocusHomeItem::OnDisable() {
    if (FocusManager::HasIns()) RemoveFrom(FocusManager::Ins()->HomeItems, this);
}

// ---- visibility switches ----

void EnableOnFocusable::OnEnable() {
    // Checked only as the object is enabled: if Enable() changes later, a hidden object stays
    // hidden until something activates it and this runs again.
    if (!FocusManager::Ins()->Enable()) gameObject()->SetActive(false);
}

void DisableOnFocusable::OnEnable() {
    if (FocusManager::Ins()->Enable()) gameObject()->SetActive(false);
}

} // namespace VornPlugin::Focus
