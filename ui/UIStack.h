// UIStack: the pages of open screens. A page is one full screen: a bottom group (the covering
// screen) and the groups overlaid on it (dialogs). Cover hides the current page and starts a new
// one, Overlay adds a group to the top page, Back closes the top group and resumes what lies
// below. Every instance gets its own canvas, numbered so that later groups draw above earlier.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "ui/IUIBehaviours.h"
#include "ui/UIArgs.h"
#include "ui/UIPool.h"

#include <deque>
#include <memory>
#include <vector>

namespace VornUI {

class UIStack;

// One screen instance of a group.
struct UIItem {
    std::shared_ptr<engine::Template> Template;
    engine::Ref<engine::GameObject> Instance;
    // Null when per-object canvases are off.
    engine::Ref<engine::Canvas> InstanceCanvas;
    // The stack behaviours of the instance's root object, in component order, taken once.
    std::vector<engine::Ref<IUIStackBehaviour>> UiStackBehaviours;

    UIItem(std::shared_ptr<engine::Template> tmpl, engine::GameObject* instance, engine::Canvas* canvas);
};

// Screens opened together by one Overlay or Cover, first lowest.
class UIGroup {
public:
    // Builds the group: spawns each template's instance from the stack's pool (under the group's
    // own object "Group" when the stack makes one) and gives it a canvas when asked.
    UIGroup(UIStack* stack, const std::vector<std::shared_ptr<engine::Template>>& templates);

    UIStack* Stack() const { return stack_; }
    engine::GameObject* GroupObject() const { return groupObject_.Get(); }
    const std::vector<UIItem>& Items() const { return items_; }

    // A fresh instance from the pool for every item's template, moved under the group's object.
    void Spawn();

    // ---- used by the stack ----
    void Enter(const UIArgs& args);
    void Pause(bool cover);
    void Resume(bool fromCover);
    void Close();
    // Hands every instance back to the pool, then destroys the group's object.
    void Despawn(bool destroy);
    void SetActive(bool active);

private:
    UIStack* stack_;
    engine::Ref<engine::GameObject> groupObject_;
    std::vector<UIItem> items_;
};

using UIGroupPtr = std::shared_ptr<UIGroup>;

// Groups of one full screen, first = bottom.
class UIPage {
public:
    std::deque<UIGroupPtr> Groups;
    UIGroupPtr LastGroup() const { return Groups.empty() ? nullptr : Groups.back(); }
};

using UIPagePtr = std::shared_ptr<UIPage>;

class UIStack : public UIPool {
public:
    bool CreateGroupObject = true;
    bool CreateCanvasPerObject = true;
    int CanvasSortOffset = 20;
    // The canvas of the stack's own object, taken when the stack is created.
    engine::Ref<engine::Canvas> ThisCanvas;
    // Last = current page.
    std::vector<UIPagePtr> Pages;

    // Adds a group over the top group of the current page (a new page when the stack is empty).
    // Null, with a logged error and the stack unchanged, when a template is missing.
    UIGroupPtr Overlay(const std::vector<std::shared_ptr<engine::Template>>& templates, const UIArgs& args = {});
    // Pauses and hides the current page and opens a new page with the group. The covered page
    // keeps its instances alive whatever destroyBefore says.
    UIGroupPtr Cover(const std::vector<std::shared_ptr<engine::Template>>& templates, bool destroyBefore = false,
                     const UIArgs& args = {});
    // Closes the top group; logs an error on an empty stack.
    void Back(bool destroy);
    // Closes groups from the top until `group` is the top group (every group when it is not on
    // the stack).
    void BackTo(const UIGroupPtr& group, bool destroy);

    // The current page, or null.
    UIPagePtr TopPage() const { return Pages.empty() ? nullptr : Pages.back(); }
    // The top group of the current page, or null.
    UIGroupPtr TopGroup() const;

    // Called after every group is built.
    virtual void OnUIGroupCreated(UIGroup& uiGroup) { (void)uiGroup; }

    // Numbers the canvases of the shown page's active instances from the stack's own canvas.
    void UpdateCanvasOrder();

protected:
    void OnUIPoolCreate() override;

private:
    bool CheckTemplates(const std::vector<std::shared_ptr<engine::Template>>& templates, const char* what) const;
    void ShowPage(const UIPagePtr& page);
    // Closes and hands back the page's last group.
    void CloseLast(const UIPagePtr& page, bool destroy);
};

} // namespace VornUI
