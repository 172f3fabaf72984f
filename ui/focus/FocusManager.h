// Remote-control navigation: one focused element at a time, moved by the arrow keys to the best
// neighbour, clicked by OK; Back, Menu and Home click the elements a screen marks for them.
// FocusRoot marks a layer (a screen or a dialog), FocusManager keeps the registered items per
// root and picks the focus, FocusInputListener turns this frame's keys into events.
// Navigation is off until something sets FocusManager::Ins()->SetEnable(true). Main thread only.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIEvent.h"
#include "foundation/util/Singleton.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace VornPlugin::Focus {

enum class FocusDirType : int { Left = 0, Right = 1, Up = 2, Down = 3 };

class FocusItem;
class FocusCancelItem;
class FocusShieldCancelItem;
class FocusMenuItem;
class FocusHomeItem;

// The root object of a focus layer.
class FocusRoot : public engine::Behaviour {
public:
    // The higher, the more this layer stays on top of others.
    int PriorityLevel = 0;
    // 0: a layer of its own; roots sharing a non-zero value navigate as one layer.
    int RootLayer = 0;
};

// The items registered under one root, in registration order.
struct FocusContainer {
    engine::Ref<FocusRoot> Root;
    std::vector<engine::Ref<FocusItem>> Items;
};

// This frame's remote keys as events. Arrows, Menu and Home act on release; OK on press and on
// release (a release within PointerDownDelay of the last one is dropped); Back on both.
class FocusInputListener : public Singleton<FocusInputListener> {
public:
    engine::UIEvent<> OnLeft, OnRight, OnUp, OnDown;
    engine::UIEvent<> OnPointerDown, OnPointerUp;
    engine::UIEvent<> OnBackDown, OnBackUp;
    engine::UIEvent<> OnMenu, OnHome;
    // Seconds since the last delivered OK release, capped at PointerDownDelay.
    float delayTime = 0;

    bool IsLeftArrow() const;
    bool IsRightArrow() const;
    bool IsUpArrow() const;
    bool IsDownArrow() const;
    bool IsPointerDown() const;
    bool IsPointerUp() const;
    bool IsBackDown() const;
    bool IsBackUp() const;
    bool IsMenuUp() const;
    bool IsHomeUp() const;
    static constexpr float PointerDownDelay = 0.3f;

    void Update() override;
};

class FocusManager : public engine::Behaviour {
public:
    // Raised when the focus goes to nothing (and once when navigation is turned on).
    engine::UIEvent<> OnLoseFocus;
    // Raised with the newly focused item; once navigation is on it moves the marker.
    std::function<void(FocusItem*)> OnGetFocus = [](FocusItem*) {};

    // The enabled key items in the order they were enabled; the last of each is the one the key clicks.
    std::vector<engine::Ref<FocusCancelItem>> CancelItems;
    std::vector<engine::Ref<FocusShieldCancelItem>> ShieldCancelItems;
    std::vector<engine::Ref<FocusMenuItem>> MenuItems;
    std::vector<engine::Ref<FocusHomeItem>> HomeItems;
    // Paths (FocusItem::EncodeString) of items whose first-focus mark is kept across copies.
    std::vector<std::string> FirstFocusItems;
    // At most one per root, in creation order.
    std::vector<FocusContainer> Containers;
    engine::Ref<FocusItem> CurrentFocusItem;

    // The instance; the first call creates "FocusManager(AUTO)" (kept across scene loads) with
    // the manager and the key listener.
    static FocusManager* Ins();
    static void SetIns(FocusManager* manager);
    // Whether an instance exists, without making one.
    static bool HasIns() { return ins_.Get() != nullptr; }

    bool Enable() const { return _Enable; }
    // Turning it on initialises navigation; turning it off takes the key handlers away again.
    void SetEnable(bool value);
    bool ClickEnable() const { return clickEnable_; }
    void SetClickEnable(bool value) { clickEnable_ = value; }
    bool BackEnable() const { return backEnable_; }
    void SetBackEnable(bool value) { backEnable_ = value; }
    bool CanUpdate() const { return canUpdate; }
    void SetCanUpdate(bool value) { canUpdate = value; }

    // Adds the item under its root (while navigation is on), then calls onDone.
    void Register(FocusRoot* root, FocusItem* item, std::function<void()> onDone = {});
    void UnRegister(FocusRoot* root, FocusItem* item);
    // Moves the focus to item (null: to nothing).
    void Focus(FocusItem* item);
    // Focuses item four frames later, unless the focus meanwhile went to another root.
    void FocusDelayed(FocusItem* item);

    void AddFirstFocus(const std::string& path);
    void RemoveFirstFocus(const std::string& path);
    bool ContainsFirstFocus(const std::string& path) const;
    void OnUpdateList() { _needUpdate = canUpdate; }

    // The candidates of an arrow move from the current item.
    std::vector<FocusItem*> CurrentFocusItems() const;
    // The top layer's container (purges destroyed items and empty containers first); null when none.
    FocusContainer* LastFocusContainer();
    // The candidates of a re-choice of the focus; empty when there is no top layer.
    std::vector<FocusItem*> LastFocusItems();
    // Whether a re-choice is due at the end of this frame.
    bool NeedUpdate() const { return _needUpdate; }

    void LateUpdate() override;
    void OnDestroy() override;

    // The key handlers, as the listener's events call them.
    void OnKeyPointerDown();
    void OnKeyPointerUp();
    void OnKeyBackDown();
    void OnKeyBackUp();
    void OnKeyMenu();
    void OnKeyHome();
    void OnKeyDir(FocusDirType dir);

private:
    void InitFocus();
    // Ends typing in the focused text field, when there is typing to end.
    bool BackEndsTyping();
    void RemoveKeyHandlers();
    void UpdateList();
    void ChooseFocus();
    FocusContainer* FindContainer(const FocusRoot* root);
    FocusCancelItem* BackTarget();

    static inline engine::Ref<FocusManager> ins_;
    bool _needUpdate = false;
    bool _Enable = false;
    bool clickEnable_ = false;
    bool backEnable_ = false;
    bool canUpdate = false;
    // The Back press ended typing, so its release does nothing.
    bool backEndedTyping_ = false;
    struct KeyHandler {
        engine::UIEvent<> FocusInputListener::*event;
        std::uint64_t token;
    };
    std::vector<KeyHandler> keyHandlers_;
    engine::Ref<FocusInputListener> keyListener_;
};

} // namespace VornPlugin::Focus
