/*
 * Reads the transform and name through the owning object, and copes with having none.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    // Static because a reference to it is returned.
    static const std::string none;
    return gameObject_ ? gameObject_->name : none;
}

} // namespace engine
