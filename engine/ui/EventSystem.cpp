/*
 * Turns pointer, scroll and text input into handler calls on UI objects. Each pointer id has its
 * own PointerEventData, made on first use: PointerDown records the press and drag targets,
 * PointerMove feeds hover and ProcessDrag, and PointerUp or CancelPointer ends the gesture.
 * Selection is kept apart from the pointers, one object per system, and decides where TextInput
 * and EditKey go. The SendMessage functions reach handlers by method name instead, partly through
 * the type registry.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRenderer.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> list;
    return list;
}

GameObject* ParentObject(GameObject* g) {
    Transform* p = g ? g->transform()->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

// Finds the nearest object that is an ancestor of both, counting the objects themselves. Null when
// either is null or they sit in separate trees.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = ParentObject(x)) {
        for (GameObject* y = b; y; y = ParentObject(y)) {
            if (x == y) return x;
        }
    }
    return nullptr;
}

} // namespace

namespace ui_detail {
bool HandlerActive(Component* c) {
    if (!c || !c->IsAlive()) return false;
    // Only a Behaviour has its own enabled state; for other components the object being active in
    // the hierarchy decides.
    if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->gameObject()->activeInHierarchy();
}
void ReportHandlerError(const char* what) { Log::Exception(std::string("UI event handler failed: ") + what); }
} // namespace ui_detail

GameObject* BaseEventData::selectedObject() const {
    return eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;
}

// The system enabled last is the current one. When it is disabled, the one enabled before it takes
// over again.
EventSystem* EventSystem::current() {
    auto& list = Systems();
    return list.empty() ? nullptr : list.back();
}

void EventSystem::OnEnable() { Systems().push_back(this); }

void EventSystem::OnDisable() {
    auto& list = Systems();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void EventSystem::OnDestroy() { pointers_.clear(); }

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    // Set while the select and deselect handlers run, so a handler that tries to change the
    // selection gets an error instead of recursing. This test comes first, so even reselecting the
    // same object is refused then.
    if (selecting_) {
        Log::Error("EventSystem: selecting an object while another selection is running; ignored");
        return;
    }
    if (selected == selected_.Get()) return;
    selecting_ = true;
    BaseEventData e(this);
    if (GameObject* old = selected_.Get()) ExecuteEvents::Execute<IDeselectHandler>(old, e);
    // Assigned between the two calls: a deselect handler still sees the old object as selected, a
    // select handler already sees the new one.
    selected_ = selected;
    if (selected) ExecuteEvents::Execute<ISelectHandler>(selected, e);
    selecting_ = false;
}

PointerEventData& EventSystem::GetPointer(int pointerId) {
    for (auto& p : pointers_) {
        if (p->pointerId == pointerId) return *p;
    }
    // Entries are held by unique_ptr, so a reference returned earlier stays valid when the vector
    // grows for another pointer. It ends when that entry is erased.
    auto data = std::make_unique<PointerEventData>(this);
    data->pointerId = pointerId;
    pointers_.push_back(std::move(data));
    return *pointers_.back();
}

// Looks up without creating, so CancelPointer can tell an unknown pointer from a live one.
PointerEventData* EventSystem::PointerData(int pointerId) {
    for (auto& p : pointers_) {
        if (p->pointerId == pointerId) return p.get();
    }
    return nullptr;
}

GameObject* EventSystem::RaycastObject(Vector2 position) const {
    Graphic* g = UIRenderer::Raycast(position);
    return g ? g->gameObject() : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (auto& p : pointers_) {
        if (p->pointerId == pointerId) return p->pointerEnter.Get() != nullptr;
    }
    return false;
}

void EventSystem::HandleHover(PointerEventData& data, GameObject* newEnter) {
    GameObject* old = data.pointerEnter.Get();
    // An unchanged target needs no calls. The exception is a null pointerEnter with entries left
    // in hovered, which must still be worked off.
    if (old == newEnter && !(old == nullptr && !data.hovered.empty())) return;
    // Objects at or above the common ancestor stay hovered and hear nothing. Moving from child A
    // to child B of one panel sends an exit to A and an enter to B, but none to the panel.
    GameObject* common = CommonRoot(old, newEnter);
    if (!newEnter) {
        // Leaving everything: every hovered object hears its exit, innermost first.
        auto hovered = data.hovered;
        // The state is emptied before the handlers run, and the loop uses the copy, so changes a
        // handler makes to the hover list do not disturb it.
        data.hovered.clear();
        data.pointerEnter = nullptr;
        for (auto& h : hovered) {
            if (GameObject* g = h.Get()) ExecuteEvents::Execute<IPointerExitHandler>(g, data);
        }
        return;
    }
    for (GameObject* g = old; g && g != common; g = ParentObject(g)) {
        ExecuteEvents::Execute<IPointerExitHandler>(g, data);
        auto& hv = data.hovered;
        // Drops references whose object is gone along with the one just left.
        hv.erase(std::remove_if(hv.begin(), hv.end(), [g](const Ref<GameObject>& r) { return r.Get() == g || !r; }),
                 hv.end());
    }
    data.pointerEnter = newEnter;
    // The path is collected before any handler runs, so a handler that reparents objects cannot
    // change who gets an enter call.
    std::vector<GameObject*> entering;
    for (GameObject* g = newEnter; g && g != common; g = ParentObject(g)) entering.push_back(g);
    for (GameObject* g : entering) {
        ExecuteEvents::Execute<IPointerEnterHandler>(g, data);
        data.hovered.emplace_back(g);
    }
}

void EventSystem::PointerMove(int pointerId, Vector2 position) {
    PointerEventData& data = GetPointer(pointerId);
    // Must come before the position is overwritten, as it is the step since the last event.
    data.delta = position - data.position;
    data.position = position;
    GameObject* hit = RaycastObject(position);
    data.pointerCurrentRaycast = hit;
    bool pressed = data.pointerPress.Get() != nullptr || data.pointerDrag.Get() != nullptr || data.eligibleForClick;
    // A touch without a press does not hover, while other pointers do so on every move.
    if (!data.isTouch || pressed) HandleHover(data, hit);
    ProcessDrag(data);
}

void EventSystem::PointerDown(int pointerId, Vector2 position, bool isTouch, PointerEventData::InputButton button) {
    PointerEventData& data = GetPointer(pointerId);
    data.isTouch = isTouch;
    data.button = button;
    data.delta = Vector2::zero();
    data.position = position;
    data.pressPosition = position;
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    data.used = false;
    GameObject* hit = RaycastObject(position);
    data.pointerCurrentRaycast = hit;
    data.pointerPressRaycast = hit;
    // Hover is settled first, so an object hears its enter before its pointer down.
    HandleHover(data, hit);

    // A press on something that cannot be selected clears the selection.
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
    // Runs before the down handlers, so a selection they make survives. Pressing empty space gives
    // a null selectable and clears the selection too.
    if (selectable != selected_.Get()) SetSelectedGameObject(nullptr);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, data);
    // With no down handler, the object that would take the click counts as pressed, so
    // ReleasePress can still match it.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    float now = Time::unscaledTime();
    // The window runs from the previous press, not the first. With a doubleClickTime of 0.3,
    // presses at 1.0, 1.2 and 1.4 on one object count 1, 2 and 3. Unscaled time keeps this
    // independent of the game's time scale.
    if (pressed && pressed == data.lastPress.Get() && now - data.clickTime < doubleClickTime) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.lastPress = pressed;
    data.pointerPress = pressed;
    data.rawPointerPress = hit;
    // The drag target is fixed at the press, so a drag keeps going to it after the pointer has
    // left it.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    // Comes after useDragThreshold was set to true, so a handler can turn it off for this press
    // and the drag then begins without a minimum distance.
    if (GameObject* drag = data.pointerDrag.Get()) ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, data);
}

// Ends a press in a fixed order: pointer up, then click, then end of drag. The fields are cleared
// last, so the handlers can still read them.
void EventSystem::ReleasePress(PointerEventData& data, GameObject* current) {
    if (GameObject* press = data.pointerPress.Get()) ExecuteEvents::Execute<IPointerUpHandler>(press, data);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    // Read again, because the up handler may have destroyed the pressed object.
    GameObject* press = data.pointerPress.Get();
    // A click needs the release to resolve to the same object as the press. Sliding off a button
    // before letting go gives it an up but no click.
    if (press && press == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press, data);
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, data);
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
}

void EventSystem::PointerUp(int pointerId, Vector2 position, bool isTouch, PointerEventData::InputButton button) {
    PointerEventData& data = GetPointer(pointerId);
    data.isTouch = isTouch;
    data.button = button;
    data.delta = position - data.position;
    data.position = position;
    GameObject* hit = RaycastObject(position);
    data.pointerCurrentRaycast = hit;
    // Movement that arrives together with the release is handled first, so it can still start a
    // drag and take away the click.
    if (data.delta.sqrMagnitude() > 0) ProcessDrag(data);
    ReleasePress(data, hit);
    if (isTouch) {
        // A lifted finger is no longer anywhere, so its hover ends and its entry is dropped. The
        // exits must come before the erase, which destroys data. Other pointers stay and only
        // refresh their hover.
        HandleHover(data, nullptr);
        auto& list = pointers_;
        list.erase(
            std::remove_if(list.begin(), list.end(), [pointerId](const auto& p) { return p->pointerId == pointerId; }),
            list.end());
    } else {
        HandleHover(data, hit);
    }
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag) return;
    if (!data.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squared lengths to avoid a root. With a threshold of 10, a move of (6, 8) gives
        // 100 >= 100 and starts the drag. The distance is taken from the press position, so slow
        // movement adds up.
        bool far =
            !data.useDragThreshold || (data.position - data.pressPosition).sqrMagnitude() >= threshold * threshold;
        if (!far) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, data);
        // Set only after the begin call, so during OnBeginDrag the flag still reads false.
        data.dragging = true;
    }
    // Dragging something other than what was pressed takes the press away: no click follows.
    if (GameObject* press = data.pointerPress.Get(); press && press != data.pointerDrag.Get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, data);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // Fetched again because the handlers above may have destroyed the target. The move that starts
    // a drag also sends its first OnDrag.
    if (GameObject* d = data.pointerDrag.Get()) ExecuteEvents::Execute<IDragHandler>(d, data);
}

void EventSystem::Scroll(Vector2 position, Vector2 delta) {
    // Shares the entry of pointer -1, so scrolling also updates that pointer's position. The delta
    // is set back to zero afterwards, so later events do not carry it.
    PointerEventData& data = GetPointer(-1);
    data.position = position;
    data.scrollDelta = delta;
    GameObject* hit = RaycastObject(position);
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit, data);
    data.scrollDelta = Vector2::zero();
}

// Ends a gesture without a click: the pressed object gets its up, a running drag its end, and
// hovered objects their exits. An unknown id does nothing.
void EventSystem::CancelPointer(int pointerId) {
    PointerEventData* data = PointerData(pointerId);
    if (!data) return;
    if (GameObject* press = data->pointerPress.Get()) ExecuteEvents::Execute<IPointerUpHandler>(press, *data);
    if (GameObject* drag = data->pointerDrag.Get(); drag && data->dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, *data);
    data->pointerPress = nullptr;
    data->pointerDrag = nullptr;
    data->dragging = false;
    data->eligibleForClick = false;
    HandleHover(*data, nullptr);
    auto& list = pointers_;
    list.erase(
        std::remove_if(list.begin(), list.end(), [pointerId](const auto& p) { return p->pointerId == pointerId; }),
        list.end());
}

void EventSystem::TextInput(const std::string& utf8) {
    GameObject* target = selected_.Get();
    if (!target) return;
    for (ITextInputHandler* h : target->GetComponents<ITextInputHandler>()) {
        // The interface is cast across to Component to test its state; a handler that is no
        // Component yields null and is skipped.
        if (ui_detail::HandlerActive(dynamic_cast<Component*>(h))) h->OnTextInput(utf8);
    }
}

void EventSystem::EditKey(ITextInputHandler::EditKey key) {
    GameObject* target = selected_.Get();
    if (!target) return;
    for (ITextInputHandler* h : target->GetComponents<ITextInputHandler>()) {
        if (ui_detail::HandlerActive(dynamic_cast<Component*>(h))) h->OnEditKey(key);
    }
}

// ---- SendMessage ----

int SendMessage(GameObject* target, const std::string& method, const std::vector<Value>& args,
                SendMessageOptions options) {
    if (!target || !target->IsAlive()) return 0;
    int called = 0;
    for (Component* c : target->GetAllComponents()) {
        if (!TypeRegistry::HasMethod(c, method)) continue;
        std::string error;
        // A failed call is logged and not counted, so with RequireReceiver a method that fails
        // everywhere is also reported as having no receiver.
        if (TypeRegistry::Invoke(c, method, args, nullptr, &error)) {
            ++called;
        } else {
            Log::Error("SendMessage " + method + " to " + target->name + ": " + error);
        }
    }
    if (called == 0 && options == SendMessageOptions::RequireReceiver) {
        Log::Error("SendMessage " + method + " has no receiver on " + target->name);
    }
    return called;
}

int SendMessage(GameObject* target, const std::string& method, BaseEventData& data, SendMessageOptions options) {
    if (!target || !target->IsAlive()) return 0;
    // Pointer data sent under a known handler name goes through the typed interface, so the
    // handler receives the event itself.
    if (auto* p = dynamic_cast<PointerEventData*>(&data)) {
        bool handled = false;
        bool known = true;
        if (method == "OnPointerClick")
            handled = ExecuteEvents::Execute<IPointerClickHandler>(target, *p);
        else if (method == "OnPointerDown")
            handled = ExecuteEvents::Execute<IPointerDownHandler>(target, *p);
        else if (method == "OnPointerUp")
            handled = ExecuteEvents::Execute<IPointerUpHandler>(target, *p);
        else if (method == "OnPointerEnter")
            handled = ExecuteEvents::Execute<IPointerEnterHandler>(target, *p);
        else if (method == "OnPointerExit")
            handled = ExecuteEvents::Execute<IPointerExitHandler>(target, *p);
        else if (method == "OnBeginDrag")
            handled = ExecuteEvents::Execute<IBeginDragHandler>(target, *p);
        else if (method == "OnDrag")
            handled = ExecuteEvents::Execute<IDragHandler>(target, *p);
        else if (method == "OnEndDrag")
            handled = ExecuteEvents::Execute<IEndDragHandler>(target, *p);
        else if (method == "OnScroll")
            handled = ExecuteEvents::Execute<IScrollHandler>(target, *p);
        else
            known = false;
        if (known) {
            // Components that registered a method of this name are called as well, without
            // arguments. The inner call must not demand a receiver, since only the total tells
            // whether there was one. A handled event plus two registered methods returns 3.
            int extra = SendMessage(target, method, {}, SendMessageOptions::DontRequireReceiver);
            int total = (handled ? 1 : 0) + extra;
            if (total == 0 && options == SendMessageOptions::RequireReceiver) {
                Log::Error("SendMessage " + method + " has no receiver on " + target->name);
            }
            return total;
        }
    }
    // Selection events stop at the typed handler if there is one; otherwise they fall through to
    // the lookup by name.
    if (method == "OnSelect") {
        if (ExecuteEvents::Execute<ISelectHandler>(target, data)) return 1;
    } else if (method == "OnDeselect") {
        if (ExecuteEvents::Execute<IDeselectHandler>(target, data)) return 1;
    }
    // The registry call passes no arguments, so methods reached here do not see the event data.
    return SendMessage(target, method, std::vector<Value>{}, options);
}

} // namespace engine
