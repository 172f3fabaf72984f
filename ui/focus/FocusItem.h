// Focus items: the elements the remote can reach. A FocusItem registers under its layer root,
// says whether it may take the focus now, where its focus point is and which neighbour lies in
// each direction, and clicks its own object when OK is released. The kinds below change one
// step each. The key items (Back, Menu, Home) and the visibility switches stand beside them.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIEvent.h"
#include "ui/focus/FocusManager.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class InputField;
class RectTransform;
} // namespace engine

namespace VornPlugin::Focus {

// The pointer-click notice a tap sends, to the components of `target` (a button there reacts).
void SendFocusClick(engine::GameObject* target);

class FocusItem : public engine::Behaviour {
public:
    // Takes the focus at every re-choice of its layer, even from another focused item.
    bool ForceFirstFocus = false;
    // The first-focus mark: set by a click, cleared when the focus leaves by a direction.
    bool FirstFocus = false;
    // Also keeps the mark by this item's path, so a re-created copy gets it back.
    bool TraceFirstFocus = false;
    // The layer root; the nearest one above when unset.
    engine::Ref<FocusRoot> Root;
    // The item's rectangle (its own by default).
    engine::Ref<engine::RectTransform> Target;
    // Added to the focus point (world units).
    engine::Vector2 OffsetPos;
    // Where the marker goes instead of the item's own rectangle, while that object is active.
    engine::Ref<engine::RectTransform> ForceFocusPos;
    // OK clicks the item only when set.
    bool IsShowEffect = true;
    // The marker glides to this item (cleared so it jumps, then set again by the marker).
    bool UseLerpEffect = true;
    // Skips the transparency tests of IsActive.
    bool IgnoreAlpha = false;
    float DisWeight = 1;
    float AngleWeight = 1;
    float RootWeight = 0;
    float Dot = 0.2f;
    bool DisableLeft = false;
    engine::Ref<FocusItem> Left;
    bool DisableRight = false;
    engine::Ref<FocusItem> Right;
    bool DisableUp = false;
    engine::Ref<FocusItem> Up;
    bool DisableDown = false;
    engine::Ref<FocusItem> Down;
    engine::UIEvent<> OnLoseFocus;
    engine::UIEvent<> OnGetFocus;
    bool isActive = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // May it take the focus now: shown, visible, taking taps and not greyed.
    virtual bool IsActive() const;
    virtual void SetIsActive(bool value) { isActive = value; }
    // Names of the root, grandparent, parent and own object, run together.
    std::string EncodeString() const;
    // The world centre of the item's rectangle (or of ForceFocusPos unless ignorePos) plus OffsetPos.
    virtual engine::Vector3 GetFocusPos(bool ignorePos) const;
    // The item an arrow in `dir` moves to from here (itself when none).
    virtual FocusItem* Get(FocusDirType dir, const std::vector<FocusItem*>* candidates);
    // The best candidate in `direction` (world units), or null.
    virtual FocusItem* Search(engine::Vector3 direction, const std::vector<FocusItem*>& candidates);
    virtual void FindRoot();
    void HoldFirst();
    void ReleaseFirst();
    virtual void OnFocused();
    virtual void OnLostFocuse();
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() { DoPointerClick(); }
    virtual void DoPointerClick();
    static float WeightByDot(float dot) { return dot > 0.9f ? 1000.0f : dot * 1000.0f; }

    // Calls bound in the template, for the type registry.
    std::vector<engine::PersistentCall> OnLoseFocusCalls() const { return OnLoseFocus.persistentCalls; }
    void SetOnLoseFocusCalls(std::vector<engine::PersistentCall> c) { OnLoseFocus.persistentCalls = std::move(c); }
    std::vector<engine::PersistentCall> OnGetFocusCalls() const { return OnGetFocus.persistentCalls; }
    void SetOnGetFocusCalls(std::vector<engine::PersistentCall> c) { OnGetFocus.persistentCalls = std::move(c); }

protected:
    // Registers two frames after being enabled, keeping the manager from re-choosing meanwhile.
    void StartRegistration();
    engine::Coroutine RegisterLater();
    // The base rule up to the explicit neighbour; true with `out` set when it decided.
    bool GetFixed(FocusDirType dir, const std::vector<FocusItem*>* candidates, bool releaseOnNeighbour,
                  FocusItem*& out);
    static engine::Vector3 DirVector(FocusDirType dir);
    // The scoring walk every search shares; `bonus` gives a candidate's alignment bonus from its
    // dot and distance terms.
    FocusItem* SearchScored(engine::Vector3 direction, const std::vector<FocusItem*>& candidates, float minDot,
                            const std::function<float(FocusItem*, float, float)>& bonus);
    static engine::GameObject* ParentOf(const engine::Component* c);

private:
    std::uint64_t sceneToken_ = 0;
};

// Per direction, a list of preferred neighbours (the first active one wins).
class FocusItemMulti : public FocusItem {
public:
    std::vector<engine::Ref<FocusItem>> Lefts, Rights, Ups, Downs;
    FocusItem* Get(FocusDirType dir, const std::vector<FocusItem*>* candidates) override;
};

// Per direction, items the search leaves out.
class FocusItemWithExcept : public FocusItem {
public:
    std::vector<engine::Ref<FocusItem>> LeftExcept, RightExcept, UpExcept, DownExcept;
    FocusItem* Get(FocusDirType dir, const std::vector<FocusItem*>* candidates) override;
};

// Held OK repeats the click: once after needWaitforSec, then perSec times a second.
class FocusItemPress : public FocusItem {
public:
    float needWaitforSec = 0.3f;
    int perSec = 15;
    bool isDown = false;
    bool isInvoking = false;
    bool isLoseFocus = false;
    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnLostFocuse() override;
    // One repetition.
    void OnDown();

private:
    void CancelRepeat();
    engine::Coroutine Repeat();
    engine::CoroutineHandle repeat_;
};

// Raises its focus event whether clicks are on or not (the guide listens to it).
class FocusGuideItem : public FocusItem {
public:
    void OnFocused() override;
};

// A text field that keys do not edit while it is focused but not being typed in. OK starts
// typing in it; while typing, OK or Back ends it (and Back then closes nothing).
class FocusInputItem : public FocusItem {
public:
    engine::Ref<engine::InputField> inputItem;
    std::string strInput;
    bool isFoucsed = false;
    void Awake() override;
    void OnFocused() override;
    void OnLostFocuse() override;
    void Update() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
    // Ends typing when the field is being typed in, or was until this frame's keys (a keyboard's
    // Escape or Enter ends it before the focus keys are read); true when it was.
    bool EndTyping();

private:
    bool Typing() const;
    void StopTyping();
    int typedFrame_ = -2;
    bool okEndsTyping_ = false;
};

// Clicked by the Back key (the last enabled one).
class FocusCancelItem : public engine::Behaviour {
public:
    engine::Ref<FocusRoot> Root;
    virtual void OnBackDown() {}
    virtual void OnBackUp();
    void OnEnable() override;
    void OnDisable() override;
    virtual void FindRoot();

private:
    engine::Coroutine FindRootLater();
};

// While one is enabled, Back acts only for the top layer's cancel item.
class FocusShieldCancelItem : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

// Clicked by the Menu key (the last enabled one).
class FocusMenuItem : public engine::Behaviour {
public:
    virtual void OnMenu();
    void OnEnable() override;
    void OnDisable() override;
};

// Clicked by the Home key (the last enabled one).
class FocusHomeItem : public engine::Behaviour {
public:
    virtual void OnHome();
    void OnEnable() override;
    void OnDisable() override;
};

// Shows its object only while navigation is on.
class EnableOnFocusable : public engine::Behaviour {
public:
    void OnEnable() override;
};

// Shows its object only while navigation is off.
class DisableOnFocusable : public engine::Behaviour {
public:
    void OnEnable() override;
};

} // namespace VornPlugin::Focus
