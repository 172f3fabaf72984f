// ObjectExtension: the get-or-add step for components, used by the screen stack.
#pragma once

#include "engine/core/GameObject.h"

namespace ObjectExtension {

// The object's component of kind T when it has one, otherwise a new one added to it.
template <class T>
T* GetOrAddComponent(engine::GameObject* object) {
    if (object == nullptr) return nullptr;
    if (T* existing = object->GetComponent<T>()) return existing;
    return object->AddComponent<T>();
}

} // namespace ObjectExtension
