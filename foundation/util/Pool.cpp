#include "foundation/util/Pool.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <stdexcept>
#include <vector>

using engine::GameObject;

void Pool::OnPoolCreate() {
    _templateToList = std::make_unique<std::map<PoolTemplatePtr, std::shared_ptr<PoolObjList>>>();
    _insToList = std::make_unique<std::map<GameObject*, std::shared_ptr<PoolObjList>>>();
}

bool Pool::Exists(GameObject* object) const {
    auto it = alive_.find(object);
    return it != alive_.end() && it->second.Get() != nullptr;
}

const PoolObjList* Pool::ListOf(const PoolTemplatePtr& prefab) const {
    if (!_templateToList) return nullptr;
    auto it = _templateToList->find(prefab);
    return it == _templateToList->end() ? nullptr : it->second.get();
}

void Pool::SendMessage(GameObject* object, bool spawn) {
    // The pooled object itself: under the pool its transform root is the pool's object.
    for (auto* component : object->GetComponents<engine::Component>()) {
        if (auto* target = dynamic_cast<IPoolObject*>(component)) {
            if (spawn)
                target->OnPoolSpawn();
            else
                target->OnPoolDespawn();
            return;
        }
    }
}

GameObject* Pool::Spawn(const PoolTemplatePtr& prefab, engine::Vector3 position, engine::Quaternion rotation) {
    if (!_templateToList) OnPoolCreate();
    auto& list = (*_templateToList)[prefab];
    if (!list) list = std::make_shared<PoolObjList>();

    GameObject* instance = nullptr;
    while (!list->Despawned.empty()) {
        GameObject* candidate = *list->Despawned.begin();
        list->Despawned.erase(list->Despawned.begin());
        if (Exists(candidate)) {
            candidate->transform()->SetPosition(position);
            candidate->transform()->SetRotation(rotation);
            list->Spawned.insert(candidate);
            instance = candidate;
            break;
        }
        alive_.erase(candidate);
        engine::Log::Error("生成物体:" + (prefab ? prefab->name : std::string()) +
                           "时出错，回收池中的一个实例为空，你是否手动的销毁了该物体");
    }
    if (instance == nullptr) {
        if (!prefab || !prefab->create) throw std::invalid_argument("Pool: a template without a factory");
        instance = prefab->create();
        if (instance == nullptr) throw std::runtime_error("Pool: the template \"" + prefab->name + "\" made nothing");
        instance->transform()->SetPosition(position);
        instance->transform()->SetRotation(rotation);
        alive_[instance] = engine::Ref<GameObject>(instance);
        list->Spawned.insert(instance);
    }
    auto [it, added] = _insToList->emplace(instance, list);
    if (!added) engine::Log::Error("Pool: the instance " + instance->GetName() + " is already live");
    if (_asParentWhenSpawn) instance->transform()->SetParent(transform(), true);
    instance->SetActive(true);
    if (_sendPoolMsg) SendMessage(instance, true);
    return instance;
}

void Pool::Despawn(GameObject* ins) {
    if (ins == nullptr) throw std::invalid_argument("ins回收实例不能为空");
    if (!_insToList) OnPoolCreate();
    auto it = _insToList->find(ins);
    if (it == _insToList->end()) {
        engine::Log::Error(ins->GetName() + " 没有找到回收实例对应的列表,将会直接销毁该物体" +
                           std::to_string(ins->GetInstanceID()));
        engine::Object::Destroy(ins);
        return;
    }
    auto list = it->second;
    list->Spawned.erase(ins);
    list->Despawned.insert(ins);
    ins->SetActive(false);
    if (_sendPoolMsg) SendMessage(ins, false);
    _insToList->erase(it);
    if (_asParentAfterDespawn) ins->transform()->SetParent(transform(), true);
}

void Pool::DespawnAll(const PoolTemplatePtr& prefab) {
    const PoolObjList* list = ListOf(prefab);
    if (list == nullptr)
        throw std::invalid_argument("没有找到prefab对应的实例池" + (prefab ? prefab->name : std::string()));
    const std::vector<GameObject*> live(list->Spawned.begin(), list->Spawned.end());
    for (GameObject* ins : live) Despawn(ins);
}

void Pool::Clean(bool destroy) {
    if (!_templateToList) OnPoolCreate();
    for (auto& [prefab, list] : *_templateToList) {
        if (destroy) {
            for (GameObject* o : list->Spawned)
                if (Exists(o)) engine::Object::Destroy(o);
            for (GameObject* o : list->Despawned)
                if (Exists(o)) engine::Object::Destroy(o);
        }
        list->Spawned.clear();
        list->Despawned.clear();
    }
    _templateToList->clear();
    _insToList->clear();
    alive_.clear();
}
