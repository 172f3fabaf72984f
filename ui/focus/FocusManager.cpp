/*
 * Turns remote keys into moves of a single focus and into clicks on the focused or marked items.
 * The listener's Update raises events for the frame's keys, and the handlers bound by InitFocus
 * either move the focus through Focus or call the item concerned. Register and UnRegister keep the
 * items per root and request a re-choice through _needUpdate, which LateUpdate answers with
 * ChooseFocus. Containers and CurrentFocusItem are the state these paths share; their references
 * can die, so dead entries are purged or skipped when candidates are gathered. SetEnable(true) has
 * to come first: until then no key handler is bound and Register does nothing.
 */
#include "ui/focus/FocusManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/BackKey.h"
#include "ui/focus/FocusItem.h"
#include "ui/focus/FocusScroll.h"

#include <algorithm>
#include <initializer_list>

namespace VornPlugin::Focus {

using engine::Input;
using engine::KeyCode;

namespace {

bool AnyUp(std::initializer_list<KeyCode> keys) {
    return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return Input::GetKeyUp(k); });
}
bool AnyDown(std::initializer_list<KeyCode> keys) {
    return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return Input::GetKeyDown(k); });
}

// OK: Return, the keypad's Enter, the remote's Select and a controller's A.
constexpr std::initializer_list<KeyCode> OK_KEYS = {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::JoystickButton0,
                                                    KeyCode::Select};
// Back: Escape (Android's back key reads as it), Pause, a controller's Back and B. Backspace
// counts too unless a text field has the keyboard (BackKey's rule).
constexpr std::initializer_list<KeyCode> BACK_KEYS = {KeyCode::Escape, KeyCode::Pause, KeyCode::JoystickButton11,
                                                      KeyCode::JoystickButton1};

// Keeps the order of the survivors, which the key item lists rely on: their back() must stay the
// last one enabled.
template <class T>
void PurgeDead(std::vector<engine::Ref<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const engine::Ref<T>& r) { return !r; }), list.end());
}

// Skips destroyed items without removing them, so const callers can use it. The raw pointers are
// meant for the current call only, not for keeping across frames.
void AppendLive(std::vector<FocusItem*>& out, const FocusContainer& c) {
    for (const auto& item : c.Items) {
        if (item) out.push_back(item.Get());
    }
}

} // namespace

// ---- keys ----

bool FocusInputListener::IsRightArrow() const { return Input::GetKeyUp(KeyCode::RightArrow); }
bool FocusInputListener::IsUpArrow() const { return Input::GetKeyUp(KeyCode::UpArrow); }
bool FocusInputListener::IsLeftArrow() const { return Input::GetKeyUp(KeyCode::LeftArrow); }
bool FocusInputListener::IsDownArrow() const { return Input::GetKeyUp(KeyCode::DownArrow); }
bool FocusInputListener::IsPointerDown() const { return AnyDown(OK_KEYS); }
bool FocusInputListener::IsPointerUp() const { return AnyUp(OK_KEYS); }
bool FocusInputListener::IsBackDown() const { return AnyDown(BACK_KEYS) || engine::BackKey::BackspacePressed(); }
bool FocusInputListener::IsBackUp() const { return AnyUp(BACK_KEYS) || engine::BackKey::Released(); }
bool FocusInputListener::IsMenuUp() const { return AnyUp({KeyCode::Menu, KeyCode::RightControl}); }
bool FocusInputListener::IsHomeUp() const { return Input::GetKeyUp(KeyCode::Home); }

// Within one frame a press is delivered before a release of the same kind, so a tap that begins
// and ends in the frame still arrives in order.
void FocusInputListener::Update() {
    // Unscaled time, so a slowed or stopped game clock does not hold back OK.
    delayTime = std::min(delayTime + engine::Time::unscaledDeltaTime(), PointerDownDelay);
    if (IsRightArrow()) OnRight.Invoke();
    if (IsUpArrow()) OnUp.Invoke();
    if (IsLeftArrow()) OnLeft.Invoke();
    if (IsDownArrow()) OnDown.Invoke();
    if (IsPointerDown()) OnPointerDown.Invoke();
    // A dropped release leaves the timer running. With releases at 0.2 s and 0.35 s after the last
    // delivered one, the first is dropped (0.2 < 0.3) and the second passes, because the timer
    // reached its cap of 0.3 in between.
    if (IsPointerUp() && delayTime >= PointerDownDelay) {
        delayTime = 0;
        OnPointerUp.Invoke();
    }
    if (IsBackDown()) OnBackDown.Invoke();
    if (IsBackUp()) OnBackUp.Invoke();
    if (IsMenuUp()) OnMenu.Invoke();
    if (IsHomeUp()) OnHome.Invoke();
}

// ---- the manager ----

FocusManager* FocusManager::Ins() {
    // The reference reads null once the manager is destroyed, so the next call builds a new one,
    // with navigation off again.
    if (FocusManager* m = ins_.Get()) return m;
    engine::GameObject* holder = engine::GameObject::Create("FocusManager(AUTO)");
    engine::Object::DontDestroyOnLoad(holder);
    FocusManager* manager = holder->AddComponent<FocusManager>();
    holder->AddComponent<FocusInputListener>();
    ins_ = manager;
    return manager;
}

void FocusManager::SetIns(FocusManager* manager) { ins_ = manager; }

// Only a real change of state does work: setting true twice neither binds the keys again nor
// raises OnLoseFocus a second time.
void FocusManager::SetEnable(bool value) {
    if (value && !_Enable) {
        InitFocus();
    } else if (!value && _Enable) {
        RemoveKeyHandlers();
    }
    _Enable = value;
}

void FocusManager::InitFocus() {
    OnLoseFocus.Invoke();
    clickEnable_ = true;
    backEnable_ = true;
    canUpdate = true;
    FocusInputListener* listener = FocusInputListener::Ins;
    if (!listener) listener = gameObject()->AddComponent<FocusInputListener>();
    keyListener_ = listener;
    RemoveKeyHandlers();
    // One helper serves all ten events by taking a pointer to the event member. The token is
    // stored beside it because a lambda cannot be found again by comparison when it has to be
    // removed.
    auto add = [&](engine::UIEvent<> FocusInputListener::*event, std::function<void()> fn) {
        keyHandlers_.push_back({event, (listener->*event).AddListener(std::move(fn))});
    };
    add(&FocusInputListener::OnPointerDown, [this] { OnKeyPointerDown(); });
    add(&FocusInputListener::OnPointerUp, [this] { OnKeyPointerUp(); });
    add(&FocusInputListener::OnBackDown, [this] { OnKeyBackDown(); });
    add(&FocusInputListener::OnBackUp, [this] { OnKeyBackUp(); });
    add(&FocusInputListener::OnMenu, [this] { OnKeyMenu(); });
    add(&FocusInputListener::OnHome, [this] { OnKeyHome(); });
    add(&FocusInputListener::OnLeft, [this] { OnKeyDir(FocusDirType::Left); });
    add(&FocusInputListener::OnRight, [this] { OnKeyDir(FocusDirType::Right); });
    add(&FocusInputListener::OnUp, [this] { OnKeyDir(FocusDirType::Up); });
    add(&FocusInputListener::OnDown, [this] { OnKeyDir(FocusDirType::Down); });
    // Assigned, not added: a callback set on OnGetFocus before navigation is turned on is replaced
    // here.
    OnGetFocus = [](FocusItem* item) {
        if (FocusFinger::Ins) FocusFinger::Ins->SetData(item);
    };
}

void FocusManager::RemoveKeyHandlers() {
    // The listener may be gone before the manager; then its events went with it and only the
    // records are cleared.
    if (FocusInputListener* listener = keyListener_.Get()) {
        for (const KeyHandler& h : keyHandlers_) (listener->*h.event).RemoveListener(h.token);
    }
    keyHandlers_.clear();
}

void FocusManager::OnDestroy() {
    // The bound lambdas hold a bare this, so they must leave the listener before the manager dies.
    RemoveKeyHandlers();
    // Another manager may have been made the instance through SetIns; destroying this one must not
    // clear that.
    if (ins_.Get() == this) ins_ = nullptr;
}

// The pointer goes into the vector and is valid only until Containers grows or shrinks.
FocusContainer* FocusManager::FindContainer(const FocusRoot* root) {
    for (FocusContainer& c : Containers) {
        if (c.Root.Get() == root) return &c;
    }
    return nullptr;
}

void FocusManager::Register(FocusRoot* root, FocusItem* item, std::function<void()> onDone) {
    // While navigation is off onDone is not called either, so a caller cannot count on it running.
    if (!_Enable) return;
    if (!root) {
        // Without a layer the item cannot be compared with others; it stays out of navigation.
        engine::Log::Warning("FocusManager: " + (item ? item->gameObject()->name : std::string("?")) +
                             " has no FocusRoot");
    } else {
        FocusContainer* c = FindContainer(root);
        if (!c) {
            Containers.push_back(FocusContainer{root, {}});
            // Taken after the push, which may move the whole vector.
            c = &Containers.back();
        }
        if (item && std::find(c->Items.begin(), c->Items.end(), item) == c->Items.end()) c->Items.push_back(item);
    }
    if (onDone) onDone();
    UpdateList();
}

void FocusManager::UnRegister(FocusRoot* root, FocusItem* item) {
    if (!_Enable) return;
    if (root) {
        for (auto it = Containers.begin(); it != Containers.end(); ++it) {
            if (it->Root.Get() != root) continue;
            if (item) it->Items.erase(std::remove(it->Items.begin(), it->Items.end(), item), it->Items.end());
            // The layer disappears with its last item, which lets the layer beneath become the top
            // one. The erase invalidates the iterator, so the loop has to end right after it.
            if (it->Items.empty()) Containers.erase(it);
            break;
        }
    }
    UpdateList();
}

void FocusManager::UpdateList() {
    if (!isActiveAndEnabled()) return;
    // Waiting a frame gathers a burst of registrations: ten items enabled together set the same
    // flag, and LateUpdate then chooses once.
    StartCoroutine([this]() -> engine::Coroutine {
        co_await engine::NextFrame();
        // Read after the wait, so the setting of that moment counts. With canUpdate off this also
        // cancels a request that is still pending.
        _needUpdate = canUpdate;
    });
}

void FocusManager::Focus(FocusItem* item) {
    FocusItem* current = CurrentFocusItem.Get();
    if (item == current) return;
    // The old item hears of its loss while CurrentFocusItem still names it; the new one is already
    // current when its OnFocused runs. Hooks that ask the manager for the focus depend on this
    // order.
    if (current) current->OnLostFocuse();
    CurrentFocusItem = item;
    if (item) {
        item->OnFocused();
        if (OnGetFocus) OnGetFocus(item);
    } else {
        OnLoseFocus.Invoke();
    }
}

void FocusManager::FocusDelayed(FocusItem* item) {
    if (!isActiveAndEnabled()) return;
    // Held as a Ref because the item can be destroyed during the wait; it then reads null and the
    // focus goes to nothing.
    engine::Ref<FocusItem> target = item;
    StartCoroutine([this, target]() -> engine::Coroutine {
        for (int i = 0; i < 4; ++i) co_await engine::NextFrame();
        FocusItem* current = CurrentFocusItem.Get();
        FocusItem* next = target.Get();
        if (current && next && current->Root.Get() != next->Root.Get()) co_return;
        Focus(next);
    });
}

void FocusManager::AddFirstFocus(const std::string& path) {
    if (!ContainsFirstFocus(path)) FirstFocusItems.push_back(path);
}

void FocusManager::RemoveFirstFocus(const std::string& path) {
    FirstFocusItems.erase(std::remove(FirstFocusItems.begin(), FirstFocusItems.end(), path), FirstFocusItems.end());
}

bool FocusManager::ContainsFirstFocus(const std::string& path) const {
    return std::find(FirstFocusItems.begin(), FirstFocusItems.end(), path) != FirstFocusItems.end();
}

// ---- layers ----

FocusContainer* FocusManager::LastFocusContainer() {
    for (FocusContainer& c : Containers) PurgeDead(c.Items);
    Containers.erase(std::remove_if(Containers.begin(), Containers.end(),
                                    [](const FocusContainer& c) { return c.Items.empty() || !c.Root; }),
                     Containers.end());
    FocusContainer* top = nullptr;
    for (FocusContainer& c : Containers) {
        // With >= the later container wins a tie: priorities 0, 1, 1 give the third, so of two
        // equal dialogs the one registered last is on top.
        if (!top || c.Root->PriorityLevel >= top->Root->PriorityLevel) top = &c;
    }
    return top;
}

std::vector<FocusItem*> FocusManager::LastFocusItems() {
    std::vector<FocusItem*> out;
    FocusContainer* top = LastFocusContainer();
    if (!top) return out;
    const FocusRoot* root = top->Root.Get();
    // A raised layer stands alone even if it shares its RootLayer. Two roots with RootLayer 2 and
    // PriorityLevel 0 are merged; if the top one has PriorityLevel 1, only its own items count.
    if (root->RootLayer == 0 || root->PriorityLevel > 0) {
        AppendLive(out, *top);
        return out;
    }
    for (const FocusContainer& c : Containers) {
        if (c.Root && c.Root->RootLayer == root->RootLayer) AppendLive(out, c);
    }
    return out;
}

std::vector<FocusItem*> FocusManager::CurrentFocusItems() const {
    std::vector<FocusItem*> out;
    const FocusItem* current = CurrentFocusItem.Get();
    if (!current) return out;
    const FocusRoot* root = current->Root.Get();
    // An item without a root gets layer 0 and matches no container below, so the result is empty.
    const int layer = root ? root->RootLayer : 0;
    for (const FocusContainer& c : Containers) {
        const FocusRoot* r = c.Root.Get();
        if (!r) continue;
        // Unlike LastFocusItems this ignores PriorityLevel: arrows stay within the current item's
        // layer, whichever layer is on top.
        if (layer != 0 ? r->RootLayer == layer : r == root) AppendLive(out, c);
    }
    return out;
}

// ---- the re-choice ----

void FocusManager::LateUpdate() {
    if (_needUpdate) ChooseFocus();
}

void FocusManager::ChooseFocus() {
    _needUpdate = false;
    FocusItem* target = nullptr;
    const std::vector<FocusItem*> items = Containers.empty() ? std::vector<FocusItem*>{} : LastFocusItems();
    if (!items.empty()) {
        for (FocusItem* it : items) {
            // The choice falls through four ranks: a forced item, the present focus, a marked
            // item, the first registered. The first match in registration order wins within a
            // rank.
            if (it->IsActive() && it->ForceFirstFocus) {
                target = it;
                break;
            }
        }
        FocusItem* current = CurrentFocusItem.Get();
        // Keeps the focus where it is when items merely come and go around it; it is lost only
        // once its item is no longer among the top layer's.
        if (!target && current && std::find(items.begin(), items.end(), current) != items.end()) target = current;
        if (!target) {
            for (FocusItem* it : items) {
                if (it->IsActive() && (it->FirstFocus || ContainsFirstFocus(it->EncodeString()))) {
                    target = it;
                    break;
                }
            }
        }
        // The last resort does not ask IsActive, so a layer with items always yields a target.
        if (!target) target = items.front();
    }
    // A re-choice makes the marker jump; gliding is for arrow moves.
    if (target) target->UseLerpEffect = false;
    Focus(target);
}

// ---- key handlers ----

void FocusManager::OnKeyPointerDown() {
    if (FocusItem* item = CurrentFocusItem.Get()) item->OnPointerDown();
}

void FocusManager::OnKeyPointerUp() {
    if (FocusItem* item = CurrentFocusItem.Get()) item->OnPointerUp();
}

void FocusManager::OnKeyDir(FocusDirType dir) {
    FocusItem* current = CurrentFocusItem.Get();
    if (!current) {
        // With nothing focused the arrow only requests a choice; it does not also move from the
        // item chosen.
        _needUpdate = canUpdate;
        return;
    }
    const std::vector<FocusItem*> candidates = CurrentFocusItems();
    // Null instead of an empty list tells Get there are no candidates. When it finds no neighbour
    // it returns the item itself, and Focus then does nothing.
    Focus(current->Get(dir, candidates.empty() ? nullptr : &candidates));
}

FocusCancelItem* FocusManager::BackTarget() {
    PurgeDead(CancelItems);
    PurgeDead(ShieldCancelItems);
    if (CancelItems.empty()) return nullptr;
    FocusCancelItem* c = CancelItems.back().Get();
    // With a shield up, a cancel item whose root is not the top layer's is passed over, and no
    // earlier cancel item is tried in its place.
    if (!ShieldCancelItems.empty()) {
        FocusContainer* top = LastFocusContainer();
        if (!top || top->Root.Get() != c->Root.Get()) return nullptr;
    }
    return c;
}

bool FocusManager::BackEndsTyping() {
    // The cast gives null both for no focus and for any other kind of item, so Back then goes on
    // to the cancel item.
    auto* input = dynamic_cast<FocusInputItem*>(CurrentFocusItem.Get());
    return input && input->EndTyping();
}

void FocusManager::OnKeyBackDown() {
    // Back while typing in a field only leaves the field; its release closes nothing either.
    if (BackEndsTyping()) {
        backEndedTyping_ = true;
        return;
    }
    if (FocusCancelItem* c = BackTarget()) c->OnBackDown();
}

void FocusManager::OnKeyBackUp() {
    const bool endedTyping = backEndedTyping_;
    // Cleared before anything else, so one press can swallow only its own release.
    backEndedTyping_ = false;
    if (endedTyping || BackEndsTyping()) {
        // Taken here too, so that leaving a text field does not also count as an unanswered back
        // key elsewhere.
        engine::BackKey::Take();
        return;
    }
    if (FocusCancelItem* c = BackTarget()) {
        // The press is answered here; screens that listen for an unanswered back key leave it.
        engine::BackKey::Take();
        c->OnBackUp();
    }
}

void FocusManager::OnKeyMenu() {
    // Purged first because back() is called straight through the reference. Shields have no say
    // over Menu or Home.
    PurgeDead(MenuItems);
    if (!MenuItems.empty()) MenuItems.back()->OnMenu();
}

void FocusManager::OnKeyHome() {
    PurgeDead(HomeItems);
    if (!HomeItems.empty()) HomeItems.back()->OnHome();
}

} // namespace VornPlugin::Focus
