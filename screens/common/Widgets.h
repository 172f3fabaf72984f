// Small template components of the screens: a tab button beside a toggle, a switch of objects by
// a method's answer, and the red-dot badge that follows a notification mark.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Toggle;
}

// Raised with the tab's new state and its custom argument.
using TabBtnEvent = engine::UIEvent<bool, std::string>;

// One tab of a row of toggles: while active it shows its active node and its contents, and
// activating it deactivates every other tab beside it.
class TabBtn : public engine::Behaviour {
public:
    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::GameObject> activeNode;
    engine::Ref<engine::GameObject> disactiveNode;
    std::vector<engine::Ref<engine::GameObject>> contents;
    TabBtnEvent onActiveChange;
    std::string customArg;
    bool isActived = false;

    // Bound to the toggle's value change: a toggle turned on activates an inactive tab.
    void OnToggleOn(bool active);
    // True turns the toggle on (which then calls OnToggleOn); false does nothing.
    void SetActive(bool active);

    void Awake() override;

    std::vector<engine::PersistentCall> onActiveChangeCalls() const { return onActiveChange.persistentCalls; }
    void SetOnActiveChangeCalls(std::vector<engine::PersistentCall> calls) {
        onActiveChange.persistentCalls = std::move(calls);
    }

private:
    void Activate(bool active);
};

// Shows or hides objects by the answer of a bool method of another component, once when created.
class ShowByFunc : public engine::Behaviour {
public:
    engine::Ref<engine::Component> InvokeTarget;
    std::string FuncName;
    // False shows the objects when the method answers false.
    bool Show = true;
    // The objects switched; none means this component's own object.
    std::vector<engine::Ref<engine::GameObject>> Targets;

    void Awake() override;
};

// What a red dot follows: a named flag that tells its listeners when it changes. The game's
// notification marks are seen by the badge through this.
class RedPointMark {
public:
    virtual ~RedPointMark() = default;
    // For logs.
    virtual std::string Name() const = 0;
    virtual bool IsShown() const = 0;
    // Adds a listener, which the mark calls at once with its current state and then on every
    // change; the token takes it off again.
    virtual std::uint64_t AddListener(std::function<void(bool shown)> listener) = 0;
    virtual void RemoveListener(std::uint64_t token) = 0;
};

class NotifyMark;

// A rules module's red-dot mark seen as a badge's mark. The mark must outlive the view (the modules
// keep theirs for the whole run).
class NotifyMarkView final : public RedPointMark {
public:
    NotifyMarkView(NotifyMark& mark, std::string name) : mark_(mark), name_(std::move(name)) {}
    std::string Name() const override { return name_; }
    bool IsShown() const override;
    std::uint64_t AddListener(std::function<void(bool shown)> listener) override;
    void RemoveListener(std::uint64_t token) override;

private:
    NotifyMark& mark_;
    std::string name_;
};

// A red-dot badge: its dot is shown while the mark it follows is on, only while the badge's
// object is active. The owner gives it the mark again each time it shows the badge.
class CommonRedPoint : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> goRedPoint;
    std::shared_ptr<RedPointMark> mark;
    // The listener is attached to mark.
    bool hasAdd = false;

    // Follows mark; none hides the dot (and leaves an earlier mark as it was).
    void SetData(std::shared_ptr<RedPointMark> newMark);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Attach();
    void Detach();
    void ShowDot(bool shown);

    std::uint64_t token_ = 0;
};
