/*
 * Exercises the instance pool that the stack carries as its UIPool base, using the fixture's
 * recorded callbacks and the pool's per-template lists. An instance moves from the spawned list to
 * the kept list on Despawn with false, and back again on a later Spawn of the same template.
 * Destroying instead, through the pool or from outside, must leave no entry that a later Spawn
 * could hand out.
 */
#include "StackTestSupport.h"

using namespace stacktest;
using namespace VornUI;
using engine::GameObject;
using Strings = std::vector<std::string>;

using PoolTest = StackTest;

TEST_F(PoolTest, SpawnTwiceGivesTwoInstancesAndRespawnGivesTheKeptOneBack) {
    auto tip = Screen("Tip");
    // The qualified name selects the pool's own Spawn, which takes a template; an unqualified
    // Spawn on the stack also accepts a path.
    GameObject* first = stack->UIPool::Spawn(tip);
    GameObject* second = stack->UIPool::Spawn(tip);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(Take(), (Strings{"Tip:Spawned", "Tip:Spawned"}));

    stack->Despawn(first, false);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform()->parent(), root->transform());
    EXPECT_FALSE(stack->IsSpawned(first));

    GameObject* again = stack->UIPool::Spawn(tip);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_TRUE(stack->IsSpawned(again));
    // Take empties the record, so the two earlier Spawned entries do not show up again here.
    EXPECT_EQ(Take(), (Strings{"Tip:Despawn", "Tip:Spawned"}));
}

TEST_F(PoolTest, KeptInstancesAreReusedFirstKeptFirst) {
    auto tip = Screen("Tip");
    GameObject* a = stack->UIPool::Spawn(tip);
    GameObject* b = stack->UIPool::Spawn(tip);
    // b goes back before a although a was spawned first, which tells return order apart from
    // creation order.
    stack->Despawn(b, false);
    stack->Despawn(a, false);
    EXPECT_EQ(stack->UIPool::Spawn(tip), b);
    EXPECT_EQ(stack->UIPool::Spawn(tip), a);
}

TEST_F(PoolTest, DespawningTwiceOrUnknownOrNullDoesNothing) {
    auto tip = Screen("Tip");
    GameObject* a = stack->UIPool::Spawn(tip);
    stack->Despawn(a, false);
    Take();
    stack->Despawn(a, false);
    stack->Despawn(nullptr, true);
    GameObject* stranger = GameObject::Create("Stranger");
    stack->Despawn(stranger, true);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(stranger->IsAlive());
    // A second entry for the same instance would let two later spawns share one object.
    EXPECT_EQ(stack->ListOf(tip)->Despawned().size(), 1u);
}

TEST_F(PoolTest, AKeptInstanceDestroyedFromOutsideIsSkippedWithAnError) {
    auto tip = Screen("Tip");
    GameObject* a = stack->UIPool::Spawn(tip);
    stack->Despawn(a, false);
    // The kept list now holds a dead entry, which the next Spawn must step over.
    engine::Object::DestroyImmediate(a);
    ErrorLog log;
    GameObject* fresh = stack->UIPool::Spawn(tip);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsAlive());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "生成物体:Tip时出错，回收池中的一个实例为空，你是否手动的销毁了该物体");
}

TEST_F(PoolTest, DespawnWithDestroyEndsTheInstance) {
    auto tip = Screen("Tip");
    GameObject* a = stack->UIPool::Spawn(tip);
    // The Ref turns false once its object is destroyed, whereas the raw pointer could no longer be
    // tested.
    engine::Ref<GameObject> ref(a);
    stack->Despawn(a, true);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(stack->ListOf(tip)->Despawned().empty());
    EXPECT_TRUE(stack->ListOf(tip)->Spawned().empty());
}

TEST_F(PoolTest, CleanWithDestroyEndsLiveAndKeptInstances) {
    auto tip = Screen("Tip");
    engine::Ref<GameObject> live(stack->UIPool::Spawn(tip));
    GameObject* k = stack->UIPool::Spawn(tip);
    engine::Ref<GameObject> kept(k);
    stack->Despawn(k, false);
    stack->Clean(true);
    EXPECT_FALSE(live);
    EXPECT_FALSE(kept);
    // Clean drops the template's list itself, while a single destroying Despawn leaves an empty
    // list behind.
    EXPECT_EQ(stack->ListOf(tip), nullptr);
}

TEST_F(PoolTest, LiveInstancesDestroyedFromOutsideAreForgottenAndClosingThemIsSafe) {
    auto tip = Screen("Tip");
    auto group = stack->Overlay({tip});
    GameObject* live = group->Items()[0].Instance.Get();
    engine::Object::Destroy(live);
    engine::Application::Step(0.016f);
    stack->Back(true);
    EXPECT_TRUE(stack->Pages.empty());
    GameObject* fresh = stack->UIPool::Spawn(tip);
    ASSERT_NE(fresh, nullptr);
    // The dead instance must not be counted beside the fresh one, which would give 2.
    EXPECT_EQ(stack->SpawnedCount(), 1);
    EXPECT_EQ(stack->ListOf(tip)->Spawned().size(), 1u);
}
