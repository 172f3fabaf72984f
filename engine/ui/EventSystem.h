// Pointer events for the UI. Mouse and touch input (fed in screen points, origin bottom-left)
// become enter, exit, down, up, click, begin-drag, drag, end-drag and scroll notices for the
// topmost raycast target under the pointer; each bubbles up to the nearest object with a
// component that handles it (enter and exit go to every object between the old and the new
// target). A touch enters at press and exits after release. Once a press moves past the drag
// threshold towards a drag handler (a scroll view), the press no longer clicks.
// The EventSystem component also keeps the selected object and routes typed text to it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class EventSystem;
class Graphic;

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system = nullptr) : eventSystem(system) {}
    virtual ~BaseEventData() = default;
    EventSystem* eventSystem = nullptr;
    bool used = false;
    void Use() { used = true; }
    GameObject* selectedObject() const;
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };
    using BaseEventData::BaseEventData;

    int pointerId = -1; // -1 mouse, 0.. touch fingers
    bool isTouch = false;
    InputButton button = InputButton::Left;
    Vector2 position; // screen point, origin bottom-left
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    int clickCount = 0;
    float clickTime = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    Ref<GameObject> pointerEnter;    // handler-less object under the pointer (the raycast hit)
    Ref<GameObject> pointerPress;    // object that took the down (or will take the click)
    Ref<GameObject> rawPointerPress; // the raycast hit at press
    Ref<GameObject> pointerDrag;     // object handling the drag
    Ref<GameObject> pointerCurrentRaycast;
    Ref<GameObject> pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;
    Ref<GameObject> lastPress; // for counting double clicks
};

// ---- handler interfaces ----
class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
public:
    virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(BaseEventData& e) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(BaseEventData& e) = 0;
};
// Text typed while the object is selected, and editing keys.
class ITextInputHandler : public virtual IEventSystemHandler {
public:
    enum class EditKey { Backspace, Delete, Enter, Escape, Left, Right, Home, End };
    virtual void OnTextInput(const std::string& utf8) = 0;
    virtual void OnEditKey(EditKey key) = 0;
};

// Sends an event to an object's handlers directly, as the event system does.
struct ExecuteEvents {
    // Calls the handler on every active component of `target` that implements it; true when
    // there was one.
    template <class Handler, class Data>
    static bool Execute(GameObject* target, Data& data);
    // Execute on the nearest object from `root` up that has such a handler; that object, or null.
    template <class Handler, class Data>
    static GameObject* ExecuteHierarchy(GameObject* root, Data& data) {
        GameObject* handler = GetEventHandler<Handler>(root);
        if (handler) Execute<Handler>(handler, data);
        return handler;
    }
    template <class Handler>
    static bool CanHandle(GameObject* target);
    // The nearest object from `root` up with an active handler, or null.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* root) {
        for (GameObject* g = root; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
            if (CanHandle<Handler>(g)) return g;
        }
        return nullptr;
    }
};

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// Calls the method of that name on every component of the object that has it (through the type
// registry), with these arguments. The pointer notices ("OnPointerClick", "OnPointerDown", ...)
// reach the handler interfaces with a pointer-event record. With RequireReceiver, finding no
// receiver logs an error. Returns the number of components called.
int SendMessage(GameObject* target, const std::string& method, const std::vector<Value>& args = {},
                SendMessageOptions options = SendMessageOptions::RequireReceiver);
int SendMessage(GameObject* target, const std::string& method, BaseEventData& data,
                SendMessageOptions options = SendMessageOptions::RequireReceiver);

class EventSystem : public Behaviour {
public:
    // The enabled event system made last, or null.
    static EventSystem* current();

    // Pixels a press must move before it becomes a drag.
    int pixelDragThreshold = 10;
    // Seconds within which two clicks count as a double click.
    float doubleClickTime = 0.3f;

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    // Deselects the old object and selects the new one (null clears the selection).
    void SetSelectedGameObject(GameObject* selected);
    bool alreadySelecting() const { return selecting_; }

    // ---- input entry points (screen points, origin bottom-left) ----
    void PointerMove(int pointerId, Vector2 position);
    void PointerDown(int pointerId, Vector2 position, bool isTouch = false,
                     PointerEventData::InputButton button = PointerEventData::InputButton::Left);
    void PointerUp(int pointerId, Vector2 position, bool isTouch = false,
                   PointerEventData::InputButton button = PointerEventData::InputButton::Left);
    void Scroll(Vector2 position, Vector2 delta);
    void TextInput(const std::string& utf8);
    void EditKey(ITextInputHandler::EditKey key);
    // A touch that ended without a release (the window lost it): ends drags and hover quietly.
    void CancelPointer(int pointerId);

    // The topmost raycast target under the point (object), or null.
    GameObject* RaycastObject(Vector2 position) const;
    // Whether any pointer is over a UI raycast target.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    PointerEventData* PointerData(int pointerId);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    PointerEventData& GetPointer(int pointerId);
    void HandleHover(PointerEventData& data, GameObject* newEnter);
    void ProcessDrag(PointerEventData& data);
    void ReleasePress(PointerEventData& data, GameObject* current);

    std::vector<std::unique_ptr<PointerEventData>> pointers_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
};

// ---- template definitions ----
namespace ui_detail {
inline void Call(IPointerEnterHandler* h, PointerEventData& d) { h->OnPointerEnter(d); }
inline void Call(IPointerExitHandler* h, PointerEventData& d) { h->OnPointerExit(d); }
inline void Call(IPointerDownHandler* h, PointerEventData& d) { h->OnPointerDown(d); }
inline void Call(IPointerUpHandler* h, PointerEventData& d) { h->OnPointerUp(d); }
inline void Call(IPointerClickHandler* h, PointerEventData& d) { h->OnPointerClick(d); }
inline void Call(IInitializePotentialDragHandler* h, PointerEventData& d) { h->OnInitializePotentialDrag(d); }
inline void Call(IBeginDragHandler* h, PointerEventData& d) { h->OnBeginDrag(d); }
inline void Call(IDragHandler* h, PointerEventData& d) { h->OnDrag(d); }
inline void Call(IEndDragHandler* h, PointerEventData& d) { h->OnEndDrag(d); }
inline void Call(IScrollHandler* h, PointerEventData& d) { h->OnScroll(d); }
inline void Call(ISelectHandler* h, BaseEventData& d) { h->OnSelect(d); }
inline void Call(IDeselectHandler* h, BaseEventData& d) { h->OnDeselect(d); }
bool HandlerActive(Component* c);
void ReportHandlerError(const char* what);
} // namespace ui_detail

template <class Handler>
bool ExecuteEvents::CanHandle(GameObject* target) {
    if (!target || !target->IsAlive() || !target->activeInHierarchy()) return false;
    for (Handler* h : target->GetComponents<Handler>()) {
        if (ui_detail::HandlerActive(dynamic_cast<Component*>(h))) return true;
    }
    return false;
}

template <class Handler, class Data>
bool ExecuteEvents::Execute(GameObject* target, Data& data) {
    if (!target || !target->IsAlive()) return false;
    bool any = false;
    for (Handler* h : target->GetComponents<Handler>()) {
        Component* c = dynamic_cast<Component*>(h);
        if (!ui_detail::HandlerActive(c)) continue;
        any = true;
        try {
            ui_detail::Call(h, data);
        } catch (const std::exception& e) {
            ui_detail::ReportHandlerError(e.what());
        }
    }
    return any;
}

} // namespace engine
