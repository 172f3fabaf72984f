/*
 * Drives three small screen components. A tab turned on through its toggle shows its nodes and
 * contents and turns off the tabs beside it. A reflective switch calls a named bool method once at
 * Awake and sets objects shown or hidden from the answer. A badge subscribes to a mark and mirrors
 * its state on a dot, with the attached flag and the token kept in step so that it holds one
 * subscription at a time.
 */
#include "screens/common/Widgets.h"

#include "screens/common/ScreenKit.h"

#include "game/NotifyMark.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

using namespace engine;

namespace {

using ScreenKit::SetShown;

} // namespace

// ---- TabBtn ----

void TabBtn::Awake() { _toggle = GetComponent<Toggle>(); }

// The isActived test stops a tab that is already on from running the whole switch and raising its
// event again.
void TabBtn::OnToggleOn(bool active) {
    if (active && !isActived) Activate(true);
}

void TabBtn::SetActive(bool active) {
    if (!active) return;
    if (Toggle* toggle = _toggle.Get()) toggle->SetIsOn(true);
}

// Turning a tab on calls this with false on its siblings, and that branch skips the sibling loop,
// so the calls go one level deep. Each sibling called this way raises its own onActiveChange with
// false before this tab raises true.
void TabBtn::Activate(bool active) {
    SetShown(activeNode, active);
    SetShown(disactiveNode, !active);
    isActived = active;
    Toggle* toggle = _toggle.Get();
    if (active && toggle && toggle->transform()->parent()) {
        for (Transform* sibling : toggle->transform()->parent()->Children()) {
            GameObject* other = sibling->gameObject();
            if (other == toggle->gameObject() || !other->activeInHierarchy()) continue;
            if (TabBtn* tab = other->GetComponent<TabBtn>()) {
                tab->Activate(false);
            } else {
                Log::Warning("TabBtn: " + other->name + " beside the tab " + gameObject()->name + " has no TabBtn");
            }
        }
    }
    for (const auto& content : contents) SetShown(content, active);
    onActiveChange.Invoke(active, customArg);
}

// ---- ShowByFunc ----

void ShowByFunc::Awake() {
    Component* target = InvokeTarget.Get();
    if (!target || FuncName.empty()) return;
    // A template names an object; its transform then stands for it, and the method is looked
    // for among the object's components.
    std::vector<Component*> candidates{target};
    if (dynamic_cast<Transform*>(target)) {
        candidates.clear();
        for (Component* c : target->gameObject()->GetComponents<Component>()) {
            if (!dynamic_cast<Transform*>(c)) candidates.push_back(c);
        }
        if (candidates.empty()) candidates.push_back(target);
    }
    // Overloads share a name, so the search accepts just one that takes no list and no parameters,
    // matching the empty argument list passed to Invoke.
    auto takesNothing = [this](Component* c) {
        for (const MethodInfo* m : TypeRegistry::FindMethods(TypeRegistry::Of(c), FuncName)) {
            if (!m->takesList && m->params.empty()) return true;
        }
        return false;
    };
    auto found = std::find_if(candidates.begin(), candidates.end(), takesNothing);
    if (found == candidates.end()) {
        Log::Error("ShowByFunc: " + TypeRegistry::ClassName(candidates.front()) + "." + FuncName + " not found!");
        return;
    }
    target = *found;
    const std::string typeName = TypeRegistry::ClassName(target);
    Value answer;
    std::string error;
    if (!TypeRegistry::Invoke(target, FuncName, {}, &answer, &error)) {
        Log::Error("ShowByFunc: " + typeName + "." + FuncName + " failed: " + error);
        return;
    }
    if (!answer.Is<bool>()) {
        Log::Error("ShowByFunc: " + typeName + "." + FuncName + " should return bool!");
        return;
    }
    // Equality covers both settings: answer false with Show false gives true, so the objects
    // appear; answer true with Show false hides them.
    const bool shown = answer.Get<bool>() == Show;
    if (Targets.empty()) {
        gameObject()->SetActive(shown);
        return;
    }
    for (const auto& t : Targets) SetShown(t, shown);
}

// ---- CommonRedPoint ----

void CommonRedPoint::SetData(std::shared_ptr<RedPointMark> newMark) {
    if (!newMark) {
        ShowDot(false);
        return;
    }
    // The token belongs to the old mark, so it must be given back before mark is replaced.
    if (hasAdd) Detach();
    mark = std::move(newMark);
    Attach();
}

void CommonRedPoint::OnEnable() {
    if (!mark) {
        ShowDot(false);
    } else if (!hasAdd) {
        Attach();
    }
}

// The mark is dropped too, so enabling the badge again hides the dot until SetData is called.
void CommonRedPoint::OnDisable() {
    if (hasAdd) Detach();
    mark.reset();
}

void CommonRedPoint::Attach() {
    hasAdd = true;
    // The mark answers at once with its state, so the dot is right from here on.
    token_ = mark->AddListener([self = Ref<CommonRedPoint>(this)](bool shown) {
        if (CommonRedPoint* badge = self.Get()) badge->ShowDot(shown);
    });
}

void CommonRedPoint::Detach() {
    if (mark) mark->RemoveListener(token_);
    hasAdd = false;
    token_ = 0;
}

void CommonRedPoint::ShowDot(bool shown) { SetShown(goRedPoint, shown); }

bool NotifyMarkView::IsShown() const { return mark_.IsNotify(); }
std::uint64_t NotifyMarkView::AddListener(std::function<void(bool shown)> listener) {
    return mark_.AddOnChange(std::move(listener));
}
void NotifyMarkView::RemoveListener(std::uint64_t token) { mark_.RemoveOnChange(token); }
