/*
 * Stores each object's placement relative to its parent and derives world values on demand by
 * recursing up the parent chain, so moving a parent needs no rewrite of its children's local
 * values. World setters go the other way: they convert through the parent's inverse and end in the
 * local setters, which flag the subtree through MarkChanged. Sibling order lives in the parent's
 * child list, or in the World's root list for objects without a parent, and re-parenting must keep
 * these lists and parent_ in step.
 */
#include "engine/core/Transform.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <map>

namespace engine {

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Walks one name at a time and skips empty parts, so "a//b" finds the same object as "a/b". There
// is no backtracking: the first living child with a matching name is taken, and if the rest of the
// path is not under it the result is null, even when a later sibling of the same name has it. A
// path with no names in it gives null, not this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->IsAlive() && child->gameObject()->name == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& list = parent_->children_;
        return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    auto& roots = World::Get().roots;
    return static_cast<int>(std::find(roots.begin(), roots.end(), gameObject()) - roots.begin());
}

namespace {
template <class T>
bool MoveTo(std::vector<T>& list, T item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    int from = static_cast<int>(it - list.begin());
    // The index is the final position, counted after the item has been taken out. With A, B, C, D,
    // moving A to 2 leaves B, C, D and inserts before D, giving B, C, A, D.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    // False tells the caller that the order is unchanged, so no change hooks run.
    if (from == to) return false;
    list.erase(it);
    list.insert(list.begin() + to, item);
    return true;
}
} // namespace

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        if (MoveTo(parent_->children_, this, index)) {
            parent_->OnChildrenChanged();
            MarkChanged();
        }
    } else {
        MoveTo(World::Get().roots, gameObject(), index);
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(parent_ ? parent_->childCount() - 1 : static_cast<int>(World::Get().roots.size()) - 1);
}

std::string Transform::GetPath() const {
    std::string path = gameObject()->name;
    for (const Transform* t = parent_; t; t = t->parent_) path = t->gameObject()->name + "/" + path;
    return path;
}

Transform::WorldPlacement Transform::CaptureWorldPlacement() const { return {position(), rotation(), lossyScale()}; }

void Transform::RestoreWorldPlacement(const WorldPlacement& placement) {
    Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
    // Local scale is the world scale divided by the parent's, per axis: 6 under a parent of 2
    // becomes 3. An axis where the parent's scale is zero cannot be divided and takes the world
    // value as it is.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
    localScale_ = {safeDiv(placement.scale.x, parentScale.x), safeDiv(placement.scale.y, parentScale.y),
                   safeDiv(placement.scale.z, parentScale.z)};
    localRotation_ =
        parent_ ? (Quaternion::Inverse(parent_->rotation()) * placement.rotation).normalized() : placement.rotation;
    localPosition_ = parent_ ? parent_->InverseTransformPoint(placement.position) : placement.position;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (!IsAlive() || (newParent && !newParent->IsAlive())) {
        Log::Error("SetParent refused: " + GetName() + " or its new parent is destroyed");
        return;
    }
    // IsChildOf also counts the transform itself, so this covers parenting to itself as well as to
    // a descendant. A cycle would make the upward walks, such as root() and position(), run
    // without end.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent would make " + GetName() + " its own ancestor");
        return;
    }
    // World values are computed through parent_, so they must be read before the link changes.
    WorldPlacement before = CaptureWorldPlacement();
    Transform* oldParent = parent_;
    auto& roots = World::Get().roots;
    if (oldParent) {
        auto& list = oldParent->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    } else {
        roots.erase(std::remove(roots.begin(), roots.end(), gameObject()), roots.end());
    }
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
    } else {
        roots.push_back(gameObject());
    }
    // Runs once parent_ points at the new parent, because the local values are worked out against
    // it. Without worldPositionStays the local values stay untouched and the world placement
    // shifts instead.
    if (worldPositionStays) RestoreWorldPlacement(before);
    MarkChanged();
    OnParentChanged(oldParent);

    // Notices: old and new parents hear about their children; the moved subtree about its parent.
    auto childrenChanged = [](Transform* t) {
        if (!t || !t->IsAlive()) return;
        t->OnChildrenChanged();
        for (auto* b : t->gameObject()->GetComponents<Behaviour>()) {
            if (b->isActiveAndEnabled())
                World::Call(b, "OnTransformChildrenChanged", [b] { b->OnTransformChildrenChanged(); });
        }
    };
    childrenChanged(oldParent);
    childrenChanged(newParent);
    GameObject* self = gameObject();
    // While the object is still being built, its behaviours get no parent notice and the tree is
    // not synced.
    if (!self->building_) {
        for (auto& t : World::Subtree(self)) {
            // A callback may destroy objects further on in the walk, so each entry is looked up
            // again before use.
            GameObject* g = t.Get();
            if (!g) continue;
            for (auto* b : g->GetComponents<Behaviour>()) {
                if (b->isActiveAndEnabled())
                    World::Call(b, "OnTransformParentChanged", [b] { b->OnTransformParentChanged(); });
            }
        }
        if (self->Life()->exists) World::SyncTree(self);
    }
}

// Uses its own stack instead of recursion, so a deep tree cannot exhaust the call stack.
// Descendants only get the flag; OnPlacementChanged runs for this transform alone, since their
// local placement is the same.
void Transform::MarkChanged() {
    // Children move with their parent: their world placement changed too.
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->hasChanged = true;
        stack.insert(stack.end(), t->children_.begin(), t->children_.end());
    }
    OnPlacementChanged();
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkChanged();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    MarkChanged();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkChanged();
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent * local, so the local part is the parent's inverse * q, in that
    // order.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Matrix4 Transform::localToWorldMatrix() const {
    Matrix4 local = Matrix4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Scales, then rotates, then offsets, and hands the result to the parent to do the same. With no
// parent or rotation, scale 2 and position (1, 0, 0), the point (3, 0, 0) becomes (7, 0, 0).
Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse: the ancestors' placement comes off first, then this offset,
// rotation and scale, so 7 in the example there goes back to (7 - 1) / 2 = 3. An axis with zero
// scale has lost its value and gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

// Like TransformPoint but without the offsets: a vector is scaled and rotated, while position has
// no effect on it.
Vector3 Transform::TransformVector(Vector3 v) const {
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    Vector3 r = Quaternion::Inverse(localRotation_) * inParent;
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

void Transform::Translate(Vector3 delta, bool inWorld) {
    // A local delta is turned by the world rotation but not scaled, so its length stays in world
    // units even under a scaled parent.
    SetPosition(position() + (inWorld ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 euler, bool inWorld) {
    Quaternion q = Quaternion::Euler(euler);
    if (inWorld) {
        // Multiplying on the left turns about the world axes, on the right about the object's own
        // axes.
        SetRotation(q * rotation());
    } else {
        SetLocalRotation(localRotation_ * q);
    }
}

void Transform::ApplyTemplate(const VornPlugin::Data::Json::JObject&) {}

// Writes the fields directly so that the subtree is marked and the hook called once, after all
// three are in place, not once per setter.
void Transform::CopyFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    MarkChanged();
}

namespace {
// The map is created on first use, so kinds can be registered from static initializers in other
// source files whatever order those run in.
std::map<std::string, Transform::Factory>& Kinds() {
    static std::map<std::string, Transform::Factory> kinds;
    return kinds;
}
} // namespace

// Registering a name again replaces its earlier factory.
void Transform::RegisterKind(const std::string& kind, Factory factory) { Kinds()[kind] = std::move(factory); }

std::unique_ptr<Transform> Transform::CreateKind(const std::string& kind) {
    auto it = Kinds().find(kind);
    // An empty factory counts as unknown, since calling it would throw.
    if (it == Kinds().end() || !it->second) return nullptr;
    return it->second();
}

} // namespace engine
