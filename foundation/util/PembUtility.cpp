#include "foundation/util/PembUtility.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <functional>
#include <random>
#include <stdexcept>

namespace PembUtility {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Reads one vector of t, lets change edit it and writes it back.
template <class Get, class Set, class Change>
void Edit(Transform* t, Get get, Set set, Change change) {
    if (t == nullptr) return;
    Vector3 v = (t->*get)();
    change(v);
    (t->*set)(v);
}

Transform* FindDepthFirst(Transform* t, const std::function<bool(const std::string&)>& match) {
    if (t == nullptr) return nullptr;
    if (match(t->gameObject()->name)) return t;
    for (Transform* child : t->ChildrenView()) {
        if (!child->gameObject()->activeInHierarchy()) continue;
        if (Transform* found = FindDepthFirst(child, match)) return found;
    }
    return nullptr;
}

Vector3 Divide(Vector3 a, Vector3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }

} // namespace

#define PEMB_AXIS_SETTER(Name, Get, Set, axis)                                                                         \
    void TransformExtensionMethods::Name(Transform* t, float value) {                                                  \
        Edit(t, &Transform::Get, &Transform::Set, [value](Vector3& v) { v.axis = value; });                            \
    }
PEMB_AXIS_SETTER(SetPositionX, position, SetPosition, x)
PEMB_AXIS_SETTER(SetPositionY, position, SetPosition, y)
PEMB_AXIS_SETTER(SetPositionZ, position, SetPosition, z)
PEMB_AXIS_SETTER(SetLocalPositionX, localPosition, SetLocalPosition, x)
PEMB_AXIS_SETTER(SetLocalPositionY, localPosition, SetLocalPosition, y)
PEMB_AXIS_SETTER(SetLocalPositionZ, localPosition, SetLocalPosition, z)
PEMB_AXIS_SETTER(SetEulerAngleX, eulerAngles, SetEulerAngles, x)
PEMB_AXIS_SETTER(SetEulerAngleY, eulerAngles, SetEulerAngles, y)
PEMB_AXIS_SETTER(SetEulerAngleZ, eulerAngles, SetEulerAngles, z)
PEMB_AXIS_SETTER(SetLocalEulerAngleX, localEulerAngles, SetLocalEulerAngles, x)
PEMB_AXIS_SETTER(SetLocalEulerAngleY, localEulerAngles, SetLocalEulerAngles, y)
PEMB_AXIS_SETTER(SetLocalEulerAngleZ, localEulerAngles, SetLocalEulerAngles, z)
PEMB_AXIS_SETTER(SetLocalScaleX, localScale, SetLocalScale, x)
PEMB_AXIS_SETTER(SetLocalScaleY, localScale, SetLocalScale, y)
PEMB_AXIS_SETTER(SetLocalScaleZ, localScale, SetLocalScale, z)
#undef PEMB_AXIS_SETTER

void TransformExtensionMethods::SetUniformLocalScale(Transform* t, float s) {
    if (t) t->SetLocalScale({s, s, s});
}

void TransformExtensionMethods::ResetLocal(Transform* t) {
    if (t == nullptr) return;
    t->SetLocalPosition(Vector3::zero());
    t->SetLocalRotation(engine::Quaternion::identity());
    t->SetLocalScale(Vector3::one());
}

Transform* TransformExtensionMethods::FindOrCreate(Transform* t, const std::string& name) {
    if (t == nullptr) return nullptr;
    if (Transform* found = t->Find(name)) return found;
    Transform* created = GameObject::Create(name, t)->transform();
    ResetLocal(created);
    return created;
}

Transform* TransformExtensionMethods::FindInAllChild(Transform* t, const std::string& name) {
    return FindDepthFirst(t, [&](const std::string& n) { return n == name; });
}

Transform* TransformExtensionMethods::FindInAllChildFuzzy(Transform* t, const std::string& name) {
    return FindDepthFirst(t, [&](const std::string& n) { return n.find(name) != std::string::npos; });
}

Vector3 TransformExtensionMethods::CounteractLocalScale(Transform* t) {
    if (t == nullptr) return Vector3::one();
    Vector3 scale = CounteractLocalScaleRecursion(t, Vector3::one());
    t->SetLocalScale(scale);
    return scale;
}

Vector3 TransformExtensionMethods::CounteractLocalScaleRecursion(Transform* t, Vector3 scale) {
    for (Transform* p = t ? t->parent() : nullptr; p != nullptr; p = p->parent())
        scale = Divide(scale, p->localScale());
    return scale;
}

Vector2 TransformExtensionMethods::ScreenPos(Transform* t) {
    if (t == nullptr) return {};
    return engine::RectTransformUtility::WorldToScreenPoint(t->position());
}

Vector2 TransformExtensionMethods::ScreenPosRate(Transform* t) {
    Vector2 p = ScreenPos(t);
    return {p.x / static_cast<float>(engine::Screen::width()), p.y / static_cast<float>(engine::Screen::height())};
}

void TransformExtensionMethods::DestroyAllChildren(Transform* t) {
    if (t == nullptr) return;
    for (Transform* child : t->Children()) engine::Object::Destroy(child->gameObject());
}

int LayerUtility::GetLayerIndex(int mask) {
    for (int i = 0; i < 32; ++i) {
        if ((mask >> i) == 1) return i;
    }
    engine::Log::Error("获取layermask的序号时出错");
    return -1;
}

int LayerUtility::GetLayerMaskFromIndex(int index) {
    return static_cast<int>(1u << (static_cast<unsigned>(index) & 31u));
}

void LayerUtility::SetLayer(GameObject* object, int mask) {
    if (object) object->layer = GetLayerIndex(mask);
}

void LayerUtility::SetLayerRecursion(GameObject* object, int mask) {
    SetLayerRecursionByIndex(object, GetLayerIndex(mask));
}

void LayerUtility::SetLayerRecursionByIndex(GameObject* object, int layer) {
    if (object == nullptr) return;
    object->layer = layer;
    for (Transform* child : object->transform()->ChildrenView()) SetLayerRecursionByIndex(child->gameObject(), layer);
}

float MathUtility::UniformLerp(float from, float to, float& timer, float time) {
    timer += engine::Time::deltaTime();
    return engine::Mathf::Lerp(from, to, time > 0 ? timer / time : 1.0f);
}

engine::Quaternion MathUtility::UniformLerp(engine::Quaternion from, engine::Quaternion to, float& timer, float time) {
    timer += engine::Time::deltaTime();
    return engine::Quaternion::Slerp(from, to, engine::Mathf::Clamp01(time > 0 ? timer / time : 1.0f));
}

Vector3 MathUtility::UniformLerp(Vector3 from, Vector3 to, float& timer, float time) {
    timer += engine::Time::deltaTime();
    return Vector3::Lerp(from, to, time > 0 ? timer / time : 1.0f);
}

Vector3 MathUtility::MoveTowardsAngle(Vector3 from, Vector3 to, float t) {
    auto axis = [t](float a, float b) {
        float delta = engine::Mathf::DeltaAngle(a, b);
        if (std::fabs(delta) <= t) return b;
        return a + (delta > 0 ? t : -t);
    };
    return {axis(from.x, to.x), axis(from.y, to.y), axis(from.z, to.z)};
}

} // namespace PembUtility

float RangeFloat::Random() const {
    static std::mt19937 generator{std::random_device{}()};
    // An integer draw scaled by its largest value reaches max itself.
    double u = static_cast<double>(generator()) / static_cast<double>(std::mt19937::max());
    return min + static_cast<float>(u) * (max - min);
}

void StopWatchUtil::Start(const std::string& name) {
    if (!watchs.emplace(name, std::chrono::steady_clock::now()).second) {
        throw std::logic_error("stopwatch " + name + " already runs");
    }
}

void StopWatchUtil::Stop(const std::string& name) {
    auto it = watchs.find(name);
    if (it == watchs.end()) throw std::logic_error("no stopwatch " + name);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - it->second);
    watchs.erase(it);
    engine::Log::Info(name + " : " + std::to_string(ms.count()));
}

const std::unordered_map<int, std::string>& FastIntToString::Dict() {
    static const auto* dict = [] {
        auto* d = new std::unordered_map<int, std::string>();
        for (int i = -100; i <= 100; ++i) d->emplace(i, std::to_string(i));
        return d;
    }();
    return *dict;
}

std::string FastIntToString::ToStringFast(int i) {
    if (IsCached(i)) return Dict().at(i);
    return std::to_string(i);
}
