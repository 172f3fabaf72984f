/*
 * Lends out template instances and takes them back for reuse. Each template has one UIPoolObjList
 * holding its live and kept instances, while a second map leads from an instance id to its list,
 * so Despawn needs only the instance. Spawn and Despawn must change both records together, and
 * instances destroyed from outside are dropped from them at the next Spawn.
 */
#include "ui/UIPool.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/localization/LocalizedUtil.h"
#include "ui/IUIBehaviours.h"

#include <algorithm>

namespace VornUI {

using engine::GameObject;

engine::GameObject* UIPoolObjList::Spawn(engine::Transform* parent) {
    GameObject* instance = nullptr;
    // Kept instances leave from the front and Release adds at the back, so after closing A and
    // then B the next spawn returns A. Entries whose object is gone are logged and dropped until a
    // live one turns up.
    while (!_despawned.empty()) {
        engine::Ref<GameObject> kept = _despawned.front();
        _despawned.pop_front();
        if (kept) {
            instance = kept.Get();
            break;
        }
        engine::Log::Error(VornPlugin::LocalizedUtil::Format(
            "生成物体:{0}时出错，回收池中的一个实例为空，你是否手动的销毁了该物体", template_->RootName()));
    }
    // The parent matters only for a new build; a reused instance stays where Despawn put it.
    if (!instance) instance = template_->Instantiate(parent);
    if (instance) _spawned.emplace_back(instance);
    return instance;
}

void UIPoolObjList::Release(engine::GameObject* instance, bool destroy) {
    for (auto it = _spawned.begin(); it != _spawned.end(); ++it) {
        if (it->RawUnchecked() == instance) {
            _spawned.erase(it);
            break;
        }
    }
    if (!destroy) _despawned.emplace_back(instance);
}

void UIPool::Awake() { OnUIPoolCreate(); }

void UIPool::OnUIPoolCreate() {}

engine::GameObject* UIPool::Spawn(const std::shared_ptr<engine::Template>& tmpl) {
    if (!tmpl) {
        engine::Log::Error("UIPool.Spawn: no template");
        return nullptr;
    }
    auto found = _templateToList.find(tmpl.get());
    if (found == _templateToList.end()) {
        // The list holds the template's shared pointer, so the address used as key cannot pass to
        // another template while the entry exists.
        found = _templateToList.emplace(tmpl.get(), std::make_unique<UIPoolObjList>(tmpl)).first;
    }
    UIPoolObjList* list = found->second.get();
    PruneDestroyed();
    GameObject* instance = list->Spawn(transform());
    if (!instance) {
        engine::Log::Error("UIPool.Spawn: template " + tmpl->path() + " built nothing");
        return nullptr;
    }
    auto [it, added] = _insToList.emplace(instance->GetInstanceID(), LiveEntry{list, instance});
    if (!added) engine::Log::Error("UIPool.Spawn: " + instance->name + " is already live");
    (void)it;
    // Activation comes before OnUISpawned, so the behaviours are told once their object is
    // switched on.
    instance->SetActive(true);
    // Looked up at every call: a screen may add or remove pool behaviours while it lives.
    for (IUIPoolBehaviour* b : instance->GetComponents<IUIPoolBehaviour>()) {
        if (instance->IsAlive()) b->OnUISpawned();
    }
    return instance;
}

void UIPool::Despawn(engine::GameObject* instance, bool destroy) {
    if (!instance) return;
    auto found = _insToList.find(instance->GetInstanceID());
    // The entry is erased before the callbacks run, so an OnUIDespawn that despawns the same
    // instance again ends here.
    if (found == _insToList.end()) return;
    UIPoolObjList* list = found->second.list;
    list->Release(instance, destroy);
    _insToList.erase(found);
    for (IUIPoolBehaviour* b : instance->GetComponents<IUIPoolBehaviour>()) b->OnUIDespawn();
    if (destroy) {
        engine::Object::Destroy(instance);
        return;
    }
    // A callback may have destroyed the instance itself.
    if (!instance->IsAlive()) return;
    instance->SetActive(false);
    // Takes the instance out of the group object, which UIGroup::Despawn destroys right after
    // handing its items back.
    instance->transform()->SetParent(transform(), true);
}

void UIPool::Clean(bool destroy) {
    if (destroy) {
        for (auto& [key, list] : _templateToList) {
            (void)key;
            for (auto& r : list->_spawned) {
                if (r) engine::Object::Destroy(r.Get());
            }
            for (auto& r : list->_despawned) {
                if (r) engine::Object::Destroy(r.Get());
            }
        }
    }
    _templateToList.clear();
    // Live entries point into the lists just freed, so both maps are cleared together. Without
    // destroy the objects stay in the scene, and a later Despawn of one is ignored.
    _insToList.clear();
}

// Runs only from Spawn, so SpawnedCount and IsSpawned can still count an instance destroyed since
// the last one.
void UIPool::PruneDestroyed() {
    for (auto it = _insToList.begin(); it != _insToList.end();) {
        if (it->second.instance) {
            ++it;
            continue;
        }
        auto& spawned = it->second.list->_spawned;
        spawned.erase(std::remove_if(spawned.begin(), spawned.end(), [](const auto& r) { return !r; }), spawned.end());
        it = _insToList.erase(it);
    }
}

bool UIPool::IsSpawned(const engine::GameObject* instance) const {
    return instance && _insToList.count(instance->GetInstanceID()) > 0;
}

const UIPoolObjList* UIPool::ListOf(const std::shared_ptr<engine::Template>& tmpl) const {
    auto found = _templateToList.find(tmpl.get());
    return found == _templateToList.end() ? nullptr : found->second.get();
}

} // namespace VornUI
