// Transform: an object's placement (local position, rotation, scale) and its place in the tree
// (parent, ordered children). Subclasses (the UI's rect transform) hook parent, child and
// template changes through the virtual members.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VornPlugin::Data::Json {
class JObject;
}

namespace engine {

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override = default;

    // ---- tree ----
    Transform* parent() const { return parent_; }
    // Moves this transform under `newParent` (null: a root). With worldPositionStays the world
    // position, rotation and scale are kept, otherwise the local ones. Refused (logged) when the
    // new parent is this transform or one of its descendants, or either side is destroyed.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    // Null (no log) when the index is out of range.
    Transform* GetChild(int index) const;
    // A copy of the child list, safe to walk while the tree changes.
    std::vector<Transform*> Children() const { return children_; }
    // The child list itself, for walks that change nothing (drawing, layout).
    const std::vector<Transform*>& ChildrenView() const { return children_; }
    // A descendant by name ("a") or by path of names ("a/b/c"), first match in child order,
    // inactive ones included; null when there is none.
    Transform* Find(std::string_view path) const;
    // True when this is `other` or lies under it.
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    // Clamped to the sibling range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Path of names from the root ("Canvas/Panel/Button").
    std::string GetPath() const;

    // ---- placement ----
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // World scale, ignoring skew from rotated parents.
    Vector3 lossyScale() const;

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;
    // Moves by `delta` in world space (local axes when inWorld is false).
    void Translate(Vector3 delta, bool inWorld = false);
    // Rotates by Euler angles about the local axes (world axes when inWorld).
    void Rotate(Vector3 euler, bool inWorld = false);

    // Set by every placement or parent change of this transform or an ancestor; whoever caches
    // placement clears it.
    bool hasChanged = true;

    // ---- hooks for subclasses ----
    // Reads this transform's part of an object template (the "rect" member and the like).
    virtual void ApplyTemplate(const VornPlugin::Data::Json::JObject& json);
    // After the parent changed (the placement has already been kept as asked).
    virtual void OnParentChanged(Transform* oldParent) { (void)oldParent; }
    // After a child was added, removed or reordered.
    virtual void OnChildrenChanged() {}
    // After the local placement changed.
    virtual void OnPlacementChanged() {}
    // True for transforms that lay themselves out in a parent rect.
    virtual bool IsRectTransform() const { return false; }
    // The name this kind is registered under (RegisterKind); empty for the plain transform.
    virtual std::string Kind() const { return {}; }
    // Takes over another transform's local placement (and, in subclasses, their own layout
    // settings) when an object is copied; the tree links are not touched.
    virtual void CopyFrom(const Transform& other);

    // Transform kinds by name, so templates can ask for a subclass ("RectTransform").
    using Factory = std::function<std::unique_ptr<Transform>()>;
    static void RegisterKind(const std::string& kind, Factory factory);
    // Null when the kind is unknown.
    static std::unique_ptr<Transform> CreateKind(const std::string& kind);

protected:
    // The world placement captured before a re-parent, restored after it by default.
    struct WorldPlacement {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    virtual WorldPlacement CaptureWorldPlacement() const;
    virtual void RestoreWorldPlacement(const WorldPlacement& placement);
    void MarkChanged();

private:
    friend class GameObject;
    friend struct World;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
};

} // namespace engine
