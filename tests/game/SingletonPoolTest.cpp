// Single-instance components, the object pool and the delayed self-destruction.
#include "RulesTestSupport.h"

#include "foundation/util/AutoDestroy.h"
#include "foundation/util/ObjectExtension.h"
#include "foundation/util/Pool.h"
#include "foundation/util/Singleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <stdexcept>

using namespace rulestest;

namespace {

// Singleton takes the class itself as its argument, so Holder::Ins is typed to Holder.
class Holder : public Singleton<Holder> {};

// Being both a component and an IPoolObject lets it sit on a pooled object and receive the pool's
// messages. The counts live on the instance, so they carry over when it is reused.
struct Counter : engine::Behaviour, IPoolObject {
    int spawns = 0, despawns = 0;
    void OnPoolSpawn() override { ++spawns; }
    void OnPoolDespawn() override { ++despawns; }
};

class TestPool : public PoolT<TestPool> {};

using Util = EngineFixture;

TEST_F(Util, TheLaterSingletonWinsAndOnlyItClearsTheHandle) {
    auto* first = engine::GameObject::Create("a")->AddComponent<Holder>();
    EXPECT_EQ(Holder::Ins, first);
    auto* second = engine::GameObject::Create("b")->AddComponent<Holder>();
    EXPECT_EQ(Holder::Ins, second);
    // The first holder dies while the handle already points at the second, so teardown may clear
    // Ins only when it still points at the dying object.
    engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(Holder::Ins, second);
    engine::Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(Holder::Ins, nullptr);
}

TEST_F(Util, GetOrAddComponentKeepsTheOneThere) {
    auto* object = engine::GameObject::Create("o");
    auto* added = ObjectExtension::GetOrAddComponent<Counter>(object);
    EXPECT_EQ(ObjectExtension::GetOrAddComponent<Counter>(object), added);
    // The size check catches a duplicate that comparing the returned pointers alone could miss.
    EXPECT_EQ(object->GetComponents<Counter>().size(), 1u);
}

TEST_F(Util, ADespawnedInstanceComesBackActiveAtTheNewPosition) {
    auto* pool = engine::GameObject::Create("pool")->AddComponent<TestPool>();
    EXPECT_EQ(TestPool::Ins, pool);
    // Set before the first Spawn so that the counters see the whole sequence: two spawns and one
    // despawn by the time they are checked.
    pool->_sendPoolMsg = true;
    int made = 0;
    // The shared template is also the key that Spawn, DespawnAll and ListOf are given. The factory
    // holds made by reference and counts real creations, which tells reuse from a new object.
    auto prefab = std::make_shared<PoolTemplate>(PoolTemplate{"dot", [&made] {
                                                                  ++made;
                                                                  auto* o = engine::GameObject::Create("dot");
                                                                  o->AddComponent<Counter>();
                                                                  return o;
                                                              }});
    engine::GameObject* a = pool->Spawn(prefab, {1, 2, 0});
    EXPECT_EQ(a->transform()->parent(), pool->transform());
    pool->Despawn(a);
    EXPECT_FALSE(a->activeSelf());
    engine::GameObject* b = pool->Spawn(prefab, {5, 6, 0});
    EXPECT_EQ(b, a);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FLOAT_EQ(b->transform()->position().x, 5);
    EXPECT_FLOAT_EQ(b->transform()->position().y, 6);
    EXPECT_EQ(b->GetComponent<Counter>()->spawns, 2);
    EXPECT_EQ(b->GetComponent<Counter>()->despawns, 1);

    pool->_asParentWhenSpawn = false;
    // The first instance is still out, so a second one is made and made becomes 2; DespawnAll then
    // puts both in the Despawned list.
    engine::GameObject* c = pool->Spawn(prefab);
    EXPECT_EQ(c->transform()->parent(), nullptr);
    pool->DespawnAll(prefab);
    EXPECT_EQ(pool->ListOf(prefab)->Spawned.size(), 0u);
    EXPECT_EQ(pool->ListOf(prefab)->Despawned.size(), 2u);

    // A kept instance destroyed from outside is skipped and a new one made.
    engine::Object::DestroyImmediate(a);
    // Both kept instances are now dead although the pool did not destroy them. Spawn has to pass
    // over both and call the factory again, taking made from 2 to 3.
    engine::Object::DestroyImmediate(c);
    engine::GameObject* d = pool->Spawn(prefab);
    EXPECT_EQ(made, 3);
    EXPECT_TRUE(d->IsAlive());

    EXPECT_THROW(pool->Despawn(nullptr), std::invalid_argument);
    // A template the pool has never spawned from is refused, even though it is a valid object.
    EXPECT_THROW(pool->DespawnAll(std::make_shared<PoolTemplate>()), std::invalid_argument);
    // A Ref turns false once its object is destroyed, so it can be tested afterwards where a raw
    // pointer would dangle.
    engine::Ref<engine::GameObject> stranger = engine::GameObject::Create("stranger");
    pool->Despawn(stranger.Get()); // unknown: destroyed
    EXPECT_FALSE(stranger);

    engine::Ref<engine::GameObject> live = d;
    // The instance is still spawned here, so Clean(true) destroys objects in use as well and
    // forgets the template's list.
    pool->Clean(true);
    EXPECT_FALSE(live);
    EXPECT_EQ(pool->ListOf(prefab), nullptr);
    engine::Object::DestroyImmediate(pool->gameObject());
    EXPECT_EQ(TestPool::Ins, nullptr);
}

TEST_F(Util, AutoDestroyWaitsInGameTimeUnlessToldOtherwise) {
    engine::Ref<engine::GameObject> game = engine::GameObject::Create("game");
    game->AddComponent<AutoDestroy>()->delay = 0.5f;
    engine::Ref<engine::GameObject> real = engine::GameObject::Create("real");
    auto* realTimer = real->AddComponent<AutoDestroy>();
    realTimer->delay = 0.5f;
    realTimer->ignoreTimeScale = true;
    // Sixty frames are one real second but no game time, so only the timer that ignores the scale
    // passes its 0.5 s. The second run at scale 1 supplies the game time the other one waits for.
    engine::Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_TRUE(game);
    EXPECT_FALSE(real);
    engine::Time::SetTimeScale(1.0f);
    Frames(60);
    EXPECT_FALSE(game);
}

} // namespace
