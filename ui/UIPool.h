// UIPool: makes screen instances from templates and keeps closed ones, inactive under its own
// object, for the next spawn of the same template (first kept, first reused).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace VornUI {

// The instances of one template: live ones and kept ones.
class UIPoolObjList {
public:
    explicit UIPoolObjList(std::shared_ptr<engine::Template> tmpl) : template_(std::move(tmpl)) {}

    // A kept instance (skipping, with a logged error, any destroyed from outside), or a new one
    // built under `parent`; null only when the template builds nothing.
    engine::GameObject* Spawn(engine::Transform* parent);
    // Forgets a live instance; keeps it for reuse unless `destroy`.
    void Release(engine::GameObject* instance, bool destroy);

    const std::shared_ptr<engine::Template>& Template() const { return template_; }
    const std::vector<engine::Ref<engine::GameObject>>& Spawned() const { return _spawned; }
    const std::deque<engine::Ref<engine::GameObject>>& Despawned() const { return _despawned; }

private:
    friend class UIPool;
    std::shared_ptr<engine::Template> template_;
    std::vector<engine::Ref<engine::GameObject>> _spawned;
    std::deque<engine::Ref<engine::GameObject>> _despawned;
};

class UIPool : public engine::Behaviour {
public:
    // A live instance of the template: a kept one activated again, or a new one under this
    // object. Its root's pool behaviours hear OnUISpawned. Null (logged) for a null template.
    engine::GameObject* Spawn(const std::shared_ptr<engine::Template>& tmpl);
    // Hands a live instance back: its root's pool behaviours hear OnUIDespawn, then it is
    // destroyed, or deactivated and moved under this object (world placement kept). Unknown
    // instances, and null, are ignored.
    void Despawn(engine::GameObject* instance, bool destroy);
    // Forgets every instance; with destroy, destroys the live and the kept ones first.
    void Clean(bool destroy);

    // Live instances of every template.
    int SpawnedCount() const { return static_cast<int>(_insToList.size()); }
    // Whether the pool counts this instance as live.
    bool IsSpawned(const engine::GameObject* instance) const;
    // The list of a template (null before its first spawn).
    const UIPoolObjList* ListOf(const std::shared_ptr<engine::Template>& tmpl) const;

    void Awake() override;

protected:
    // Creation hook.
    virtual void OnUIPoolCreate();

private:
    std::map<const engine::Template*, std::unique_ptr<UIPoolObjList>> _templateToList;
    // Forgets live instances that were destroyed from outside the pool.
    void PruneDestroyed();

    struct LiveEntry {
        UIPoolObjList* list;
        engine::Ref<engine::GameObject> instance;
    };
    // Keyed by instance id: an address could be reused by a new object after a destroy.
    std::unordered_map<std::uint64_t, LiveEntry> _insToList;
};

} // namespace VornUI
