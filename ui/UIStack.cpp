/*
 * Keeps open screens as pages of groups and drives their life cycle. Overlay and Cover pause what
 * is on top, build a UIGroup from pooled instances, number the canvases and then call Enter; Back
 * and BackTo close groups from the top, return their instances to the pool and resume what is
 * uncovered. Screen callbacks can reenter the stack at nearly every step, so groups and pages are
 * held by shared pointers and lists are copied before being walked.
 */
#include "ui/UIStack.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace VornUI {

using engine::GameObject;

UIItem::UIItem(std::shared_ptr<engine::Template> tmpl, GameObject* instance, engine::Canvas* canvas)
    : Template(std::move(tmpl)), Instance(instance), InstanceCanvas(canvas) {
    // With no instance the behaviour list stays empty, and the group's walks pass over the item.
    if (!instance) return;
    for (IUIStackBehaviour* b : instance->GetComponents<IUIStackBehaviour>()) UiStackBehaviours.emplace_back(b);
}

UIGroup::UIGroup(UIStack* stack, const std::vector<std::shared_ptr<engine::Template>>& templates) : stack_(stack) {
    if (stack_->CreateGroupObject) {
        auto rect = std::make_unique<engine::RectTransform>();
        engine::RectTransform* r = rect.get();
        GameObject* g = GameObject::Create("Group", std::move(rect), stack_->transform());
        r->Stretch();
        groupObject_ = g;
    }
    for (const auto& tmpl : templates) {
        GameObject* instance = stack_->Spawn(tmpl);
        // A template that builds nothing is left out, so Items can be shorter than the list of
        // templates and their indexes need not match.
        if (!instance) continue;
        if (GameObject* g = groupObject_.Get()) instance->transform()->SetParent(g->transform(), true);
        engine::Canvas* canvas = nullptr;
        if (stack_->CreateCanvasPerObject) {
            // An instance reused from the pool may still carry the canvas from its last opening,
            // so it is looked up before one is added.
            canvas = instance->GetOrAddComponent<engine::Canvas>();
            instance->GetOrAddComponent<engine::GraphicRaycaster>();
        }
        items_.emplace_back(tmpl, instance, canvas);
    }
    // The hook runs before the group is on its page and before Enter. During an Overlay, TopGroup
    // still gives the group underneath; during a Cover it gives null, since the new page is still
    // empty.
    stack_->OnUIGroupCreated(*this);
}

void UIGroup::Spawn() {
    for (auto& item : items_) {
        GameObject* instance = stack_->Spawn(item.Template);
        item.Instance = instance;
        if (instance && groupObject_) instance->transform()->SetParent(groupObject_->transform(), true);
    }
}

// Callbacks may open or close screens; every walk below works on copies and re-checks liveness.
void UIGroup::Enter(const UIArgs& args) {
    auto items = items_;
    for (auto& item : items) {
        if (!item.Instance) continue;
        for (auto& ref : item.UiStackBehaviours) {
            IUIStackBehaviour* b = ref.Get();
            // References are resolved one at a time, so a behaviour destroyed by an earlier
            // callback is skipped.
            if (!b) continue;
            b->OnUIShow(args);
            // The typed arguments go out after OnUIShow, and only to behaviours that are engine
            // components and still alive.
            if (auto* component = dynamic_cast<engine::Component*>(b); component && component->IsAlive()) {
                UIShowArgs::Invoke(component, args);
            }
        }
    }
}

void UIGroup::Pause(bool cover) {
    auto items = items_;
    for (auto& item : items) {
        if (!item.Instance) continue;
        for (auto& ref : item.UiStackBehaviours) {
            if (IUIStackBehaviour* b = ref.Get()) b->OnUIPause(cover);
        }
    }
}

void UIGroup::Resume(bool fromCover) {
    auto items = items_;
    for (auto& item : items) {
        if (!item.Instance) continue;
        for (auto& ref : item.UiStackBehaviours) {
            if (IUIStackBehaviour* b = ref.Get()) b->OnUIResume(fromCover);
        }
    }
}

void UIGroup::Close() {
    auto items = items_;
    for (auto& item : items) {
        if (!item.Instance) continue;
        for (auto& ref : item.UiStackBehaviours) {
            if (IUIStackBehaviour* b = ref.Get()) b->OnUIClose();
        }
    }
}

void UIGroup::Despawn(bool destroy) {
    // Instances must leave before the group object is destroyed, because until the pool moves them
    // they are its children.
    for (auto& item : items_) stack_->Despawn(item.Instance.Get(), destroy);
    if (GameObject* g = groupObject_.Get()) engine::Object::Destroy(g);
    groupObject_ = nullptr;
}

void UIGroup::SetActive(bool active) {
    for (auto& item : items_) {
        if (GameObject* g = item.Instance.Get()) g->SetActive(active);
    }
}

void UIStack::OnUIPoolCreate() {
    UIPool::OnUIPoolCreate();
    // Read once at creation, so a canvas added to the stack's object later is not picked up.
    ThisCanvas = GetComponent<engine::Canvas>();
    if (!ThisCanvas && CreateCanvasPerObject) {
        engine::Log::Warning("UIStack on " + name() + " has no canvas: its screens are numbered from 0");
    }
}

UIGroupPtr UIStack::TopGroup() const {
    UIPagePtr page = TopPage();
    return page ? page->LastGroup() : nullptr;
}

// Runs before any pause or page change, which is what leaves the stack unchanged on failure. With
// the second of three templates null, the log says template 2 of 3.
bool UIStack::CheckTemplates(const std::vector<std::shared_ptr<engine::Template>>& templates, const char* what) const {
    for (std::size_t i = 0; i < templates.size(); ++i) {
        if (!templates[i]) {
            engine::Log::Error(std::string(what) + ": template " + std::to_string(i + 1) + " of " +
                               std::to_string(templates.size()) + " is missing; nothing opened");
            return false;
        }
    }
    return true;
}

UIGroupPtr UIStack::Overlay(const std::vector<std::shared_ptr<engine::Template>>& templates, const UIArgs& args) {
    if (!CheckTemplates(templates, "Overlay")) return nullptr;
    if (Pages.empty()) Pages.push_back(std::make_shared<UIPage>());
    UIPagePtr page = Pages.back();
    // Only the top group is paused here: the ones below were paused when it was overlaid.
    if (UIGroupPtr last = page->LastGroup()) last->Pause(false);
    auto group = std::make_shared<UIGroup>(this, templates);
    page->Groups.push_back(group);
    // Numbering needs the group already on its page, and comes before Enter so that OnUIShow sees
    // the final sorting orders.
    UpdateCanvasOrder();
    group->Enter(args);
    return group;
}

UIGroupPtr UIStack::Cover(const std::vector<std::shared_ptr<engine::Template>>& templates, bool destroyBefore,
                          const UIArgs& args) {
    (void)destroyBefore;
    if (!CheckTemplates(templates, "Cover")) return nullptr;
    if (UIPagePtr old = TopPage()) {
        auto groups = old->Groups;
        // Every group hears the pause while the whole page is still shown; hiding in the same loop
        // would let later groups be paused after earlier ones had vanished.
        for (auto& g : groups) g->Pause(true);
        for (auto& g : groups) g->SetActive(false);
    }
    auto page = std::make_shared<UIPage>();
    Pages.push_back(page);
    auto group = std::make_shared<UIGroup>(this, templates);
    page->Groups.push_back(group);
    UpdateCanvasOrder();
    group->Enter(args);
    return group;
}

// The page must have at least one group. It is taken off before OnUIClose runs, so a callback
// asking for the top group no longer finds it, and the local pointer keeps it alive until its
// instances are handed back.
void UIStack::CloseLast(const UIPagePtr& page, bool destroy) {
    UIGroupPtr group = page->Groups.back();
    page->Groups.pop_back();
    group->Close();
    group->Despawn(destroy);
}

// The reverse of the hiding in Cover: all groups are active again before the first one hears
// OnUIResume.
void UIStack::ShowPage(const UIPagePtr& page) {
    auto groups = page->Groups;
    for (auto& g : groups) g->SetActive(true);
    for (auto& g : groups) g->Resume(true);
}

// With groups A and B on the page, one Back closes B and resumes A with fromCover false. The next
// closes A, removes the page and shows the one below, whose groups all resume with fromCover true.
void UIStack::Back(bool destroy) {
    if (Pages.empty()) {
        engine::Log::Error("没有任何界面可以回退");
        return;
    }
    UIPagePtr page = Pages.back();
    CloseLast(page, destroy);
    if (UIGroupPtr last = page->LastGroup()) {
        last->Resume(false);
    } else {
        // Searched for instead of popped, since a close callback may have opened or removed pages
        // in the meantime.
        auto it = std::find(Pages.begin(), Pages.end(), page);
        if (it != Pages.end()) Pages.erase(it);
        if (Pages.empty()) return;
        ShowPage(Pages.back());
    }
    UpdateCanvasOrder();
}

void UIStack::BackTo(const UIGroupPtr& group, bool destroy) {
    if (Pages.empty()) {
        engine::Log::Error("fail");
        return;
    }
    bool overlaid = false;
    bool crossed = false;
    // With pages A, B and C, D, going back to A closes D and C, drops their page, then closes B
    // while it is still hidden. Only then is the page shown, so B is never resumed, and A hears
    // OnUIResume with true and then with false.
    while (!Pages.empty()) {
        UIPagePtr page = Pages.back();
        if (page->Groups.empty()) {
            // Only a callback that closed screens itself can leave this; drop it and go on.
            Pages.pop_back();
            continue;
        }
        // If the group is already on top, nothing closes or resumes and only the numbering is
        // redone. A null group matches none, so everything is closed.
        if (page->Groups.back() == group) break;
        CloseLast(page, destroy);
        overlaid = true;
        if (page->Groups.empty()) {
            auto it = std::find(Pages.begin(), Pages.end(), page);
            if (it != Pages.end()) Pages.erase(it);
            if (Pages.empty()) return;
            crossed = true;
            // Closings on a page that is now gone do not count as dialogs removed from the page
            // below it.
            overlaid = false;
        }
    }
    if (Pages.empty()) return;
    if (crossed) ShowPage(Pages.back());
    if (overlaid && group) group->Resume(false);
    UpdateCanvasOrder();
}

// Counts upward through the top page, lowest group first. With the stack's canvas at 100 and an
// offset of 20, two screens in the bottom group get 100 and 120, and a dialog over them 140.
void UIStack::UpdateCanvasOrder() {
    if (!CreateCanvasPerObject) return;
    UIPagePtr page = TopPage();
    if (!page) return;
    engine::Canvas* own = ThisCanvas.Get();
    int baseOrder = own ? own->sortingOrder : 0;
    int n = 0;
    for (auto& group : page->Groups) {
        for (auto& item : group->Items()) {
            GameObject* instance = item.Instance.Get();
            // Missing or inactive instances use up no number, so screens must be activated before
            // this is called.
            if (!instance || !instance->activeSelf()) continue;
            engine::Canvas* canvas = item.InstanceCanvas.Get();
            if (canvas) {
                canvas->overrideSorting = true;
                if (own) {
                    canvas->sortingLayerID = own->sortingLayerID;
                    canvas->sortingLayerName = own->sortingLayerName;
                }
                canvas->sortingOrder = baseOrder + CanvasSortOffset * n;
            }
            // Counted even when the instance has no canvas, which leaves a gap in the orders.
            ++n;
        }
    }
}

} // namespace VornUI
