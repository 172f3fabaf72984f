/*
 * Pins down the order and timing of component callbacks across creation, activation, enabling,
 * frames, destruction, pause and shutdown. Recorder writes one line per callback into a journal,
 * and Take returns those lines and empties the journal, so each check sees just what happened
 * since the last Take. Frames advances the engine, and effects that are put off until the end of a
 * frame show up after it. Mutator and Respawner go further and change the object tree from inside
 * callbacks, to prove that the running pass copes with it.
 */
#include "CoreTestSupport.h"

#include "engine/core/Ref.h"

#include <functional>
#include <map>
#include <stdexcept>

using namespace engine;
using namespace coretest;
using Lines = std::vector<std::string>;

namespace {

class LifeCycleTest : public CoreTest {};

TEST_F(LifeCycleTest, AwakeAndOnEnableRunInsideAddComponentStartBeforeFirstUpdate) {
    GameObject* g = GameObject::Create("a");
    g->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Lines{"a:Awake", "a:OnEnable"}));
    Frames(2);
    // Start appears once, ahead of the first Update, and is not repeated in the second frame.
    EXPECT_EQ(Take(), (Lines{"a:Start", "a:Update", "a:LateUpdate", "a:Update", "a:LateUpdate"}));
    Object::Destroy(g);
    EXPECT_TRUE(Take().empty()) << "callbacks of a destroy wait for the end of the frame";
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"a:OnDisable", "a:OnDestroy"}));
}

TEST_F(LifeCycleTest, InactiveObjectDefersAwakeUntilFirstActivation) {
    GameObject* g = GameObject::Create("a");
    // Must come before AddComponent, which would otherwise run Awake and OnEnable at once.
    g->SetActive(false);
    auto* r = g->AddComponent<Recorder>();
    Frames(1);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(r->HasAwoken());
    g->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"a:Awake", "a:OnEnable"}));
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"a:OnDisable", "a:OnEnable"})) << "Awake runs once only";
}

TEST_F(LifeCycleTest, NeverAwokenBehaviourGetsNoOnDestroy) {
    GameObject* g = GameObject::Create("a");
    g->SetActive(false);
    g->AddComponent<Recorder>();
    Object::Destroy(g);
    Frames(1);
    // OnDisable is missing as well, since the behaviour was never enabled in an active object.
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifeCycleTest, EnableFollowsHierarchyActivity) {
    GameObject* top = GameObject::Create("top");
    GameObject* mid = GameObject::Create("mid", top->transform());
    GameObject* leaf = GameObject::Create("leaf", mid->transform());
    auto* rm = mid->AddComponent<Recorder>();
    auto* rl = leaf->AddComponent<Recorder>();
    // Throws away the Awake and OnEnable lines from the setup, so the checks below start from an
    // empty journal.
    Take();

    top->SetActive(false);
    // One change at the top reaches the whole subtree, parents before children. The leaf's own
    // active flag is untouched, as the next two checks show.
    EXPECT_EQ(Take(), (Lines{"mid:OnDisable", "leaf:OnDisable"}));
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(leaf->activeSelf());

    // A disabled behaviour stays quiet when its object comes back.
    rl->SetEnabled(false);
    // The leaf already got OnDisable when top went inactive, so clearing its enabled flag now
    // gives no second one.
    EXPECT_TRUE(Take().empty());
    top->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"mid:OnEnable"}));
    EXPECT_TRUE(rm->isActiveAndEnabled());
    EXPECT_FALSE(rl->isActiveAndEnabled());

    // An inactive object in the middle shields its subtree.
    mid->SetActive(false);
    rl->SetEnabled(true);
    // Enabling the leaf under an inactive mid only sets its flag. Its OnEnable comes when mid is
    // activated again.
    EXPECT_EQ(Take(), (Lines{"mid:OnDisable"}));
    mid->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"mid:OnEnable", "leaf:OnEnable"}));

    // Moving under an inactive parent disables, moving out again enables.
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    leaf->transform()->SetParent(off->transform());
    EXPECT_EQ(Take(), (Lines{"leaf:OnDisable"}));
    leaf->transform()->SetParent(nullptr);
    EXPECT_EQ(Take(), (Lines{"leaf:OnEnable"}));
}

TEST_F(LifeCycleTest, DisabledBeforeStartStartsWhenEnabledAndOnlyRunningOnesUpdate) {
    GameObject* g = GameObject::Create("a");
    auto* r = g->AddComponent<Recorder>();
    // Awake and OnEnable have already run inside AddComponent, but Start has not, so it stays due
    // until the behaviour is enabled again.
    r->SetEnabled(false);
    Take();
    Frames(1);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifeCycleTest, DestroyedObjectReadsNullAtOnceButMemoryLastsTheFrame) {
    GameObject* g = GameObject::Create("a");
    GameObject* child = GameObject::Create("child", g->transform());
    auto* r = child->AddComponent<Recorder>();
    Ref<GameObject> ref(g);
    Ref<Recorder> childRef(r);
    // Unlike a Ref, which reads null as soon as Destroy is called, this record tells whether the
    // object's memory still exists.
    std::weak_ptr<ObjectLife> life = g->Life();

    Object::Destroy(g);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef) << "the subtree dies with its root";
    EXPECT_TRUE(ref.IsDestroyed());
    EXPECT_TRUE(life.lock()->exists) << "memory stays until the end of the frame";
    // The raw pointer may still be read here because the frame has not ended. After the next
    // Frames call g and r must not be used.
    EXPECT_EQ(r->name(), "child");
    EXPECT_EQ(GameObject::FindRoot("a"), nullptr);

    Frames(1);
    EXPECT_FALSE(life.lock()->exists);
    EXPECT_TRUE(GameObject::GetRootObjects().empty());
}

TEST_F(LifeCycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* g = GameObject::Create("a");
    auto* r = g->AddComponent<Recorder>();
    Take();
    Object::Destroy(r);
    EXPECT_EQ(g->GetComponent<Recorder>(), nullptr) << "a destroyed component is not found any more";
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"a:OnDisable", "a:OnDestroy"}));
    // The one component left is the transform.
    EXPECT_EQ(g->GetAllComponents().size(), 1u);
    Object::Destroy(g->transform());
    Frames(1);
    EXPECT_NE(GameObject::FindRoot("a"), nullptr) << "a transform cannot be destroyed alone";
}

TEST_F(LifeCycleTest, DelayedDestroyCountsScaledTime) {
    GameObject* g = GameObject::Create("a");
    Ref<GameObject> ref(g);
    Object::Destroy(g, 0.5f);
    Time::SetTimeScale(0);
    // With a time scale of 0 the delay does not run down, however many frames pass.
    Frames(60);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1);
    // These frames must add up to the 0.5 s delay, so the test needs a frame step of about 0.0162
    // s or more (0.5 / 31).
    Frames(31);
    EXPECT_FALSE(ref);
}

// Changes made to the tree from inside callbacks must not disturb the pass that is running.
std::map<std::string, int>& Updates() {
    // The counts live as long as the process and are shared between tests, so a test that reads
    // them clears them first.
    static std::map<std::string, int> counts;
    return counts;
}

// Counts its updates under its object's name, then runs whatever action the test has plugged in.
// Objects with the same name share one count.
class Mutator : public Behaviour {
public:
    std::function<void(Mutator*)> onUpdate;
    void Update() override {
        // Counted before the action runs, so an update that destroys its own object or throws is
        // still recorded.
        ++Updates()[name()];
        if (onUpdate) onUpdate(this);
    }
};

TEST_F(LifeCycleTest, TreeChangesDuringUpdateAreSafe) {
    Updates().clear();
    std::vector<Mutator*> ms;
    std::vector<GameObject*> objs;
    for (int i = 0; i < 6; ++i) {
        objs.push_back(GameObject::Create("o" + std::to_string(i)));
        ms.push_back(objs.back()->AddComponent<Mutator>());
    }
    // Gives each of the six objects a count of 1. Below, a count of 1 therefore means skipped in
    // the second frame, and 2 means updated in it.
    Frames(1);
    // o0 destroys o1 and makes new objects, o2 re-parents o3 under o4 and deactivates o5,
    // o3 destroys itself.
    ms[0]->onUpdate = [&](Mutator*) {
        Object::Destroy(objs[1]);
        for (int i = 0; i < 3; ++i) GameObject::Create("new")->AddComponent<Mutator>();
    };
    ms[2]->onUpdate = [&](Mutator*) {
        objs[3]->transform()->SetParent(objs[4]->transform());
        objs[5]->SetActive(false);
    };
    ms[3]->onUpdate = [&](Mutator* self) { Object::Destroy(self->gameObject()); };
    Frames(1);
    EXPECT_EQ(Updates()["o1"], 1) << "destroyed earlier in the pass: skipped";
    // o2 moved this object under o4 before its turn came, and it still got its update in the same
    // pass, neither lost nor doubled.
    EXPECT_EQ(Updates()["o3"], 2);
    EXPECT_EQ(Updates()["o5"], 1) << "deactivated earlier in the pass: skipped";
    // Without clearing these two actions the next frame would make three more objects and use
    // pointers to o1 and o3, which are gone by now. The action of o3 went with its object.
    ms[0]->onUpdate = nullptr;
    ms[2]->onUpdate = nullptr;
    Frames(1);
    // Three objects with one update each. Had they also run in the frame that made them, the
    // shared count would be 6.
    EXPECT_EQ(Updates()["new"], 3) << "made during Update: first Update in the next frame";
    EXPECT_EQ(objs[4]->transform()->childCount(), 0) << "o3 destroyed under its new parent";
}

TEST_F(LifeCycleTest, DestroyImmediateDuringUpdateOfAnotherIsSafe) {
    Updates().clear();
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto* ma = a->AddComponent<Mutator>();
    b->AddComponent<Mutator>();
    Frames(1);
    // The action holds b by reference and destroys it without waiting for the end of the frame, so
    // it may run in one frame only.
    ma->onUpdate = [&](Mutator*) { Object::DestroyImmediate(b); };
    Frames(1);
    EXPECT_EQ(GameObject::FindRoot("b"), nullptr);
    EXPECT_EQ(Updates()["a"], 2);
    // b comes after a in the pass, so it keeps just the count from the first frame.
    EXPECT_EQ(Updates()["b"], 1);
}

TEST_F(LifeCycleTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    GameObject* a = GameObject::Create("a");
    auto* m = a->AddComponent<Mutator>();
    GameObject::Create("b")->AddComponent<Recorder>();
    // Gets Start out of the way, so that the frame under test logs only Update and LateUpdate.
    Frames(1);
    Take();
    m->onUpdate = [](Mutator*) { throw std::runtime_error("boom"); };
    Frames(1);
    // b updates after a, so its lines prove that the exception ended neither the Update pass nor
    // the LateUpdate pass that follows.
    EXPECT_EQ(Take(), (Lines{"b:Update", "b:LateUpdate"}));
}

TEST_F(LifeCycleTest, PauseAndQuitReachActiveEnabledBehavioursOnce) {
    GameObject::Create("on")->AddComponent<Recorder>();
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Recorder>();
    off->SetActive(false);
    int saves = 0;
    // Hooks are told of both pause and resume; only the pause is counted, so the repeated
    // SetPaused(true) would show up as a 2.
    auto token = Application::AddPauseHook([&](bool paused) { saves += paused ? 1 : 0; });
    Take();
    Application::SetPaused(true);
    Application::SetPaused(true);
    Application::SetPaused(false);
    Application::Quit();
    Application::Quit();
    EXPECT_EQ(Take(), (Lines{"on:Pause", "on:Resume", "on:Quit"}));
    EXPECT_EQ(saves, 1);
    // The hook refers to the local counter, so it has to be removed before the test returns.
    Application::RemoveHook(token);
}

// Makes a new root object while its own is being destroyed. The new one has no Respawner, so the
// chain ends after one step.
class Respawner : public Behaviour {
public:
    void OnDestroy() override { GameObject::Create("made in OnDestroy"); }
};

TEST_F(LifeCycleTest, ShutdownAlsoEndsObjectsMadeWhileDestroying) {
    GameObject::Create("a")->AddComponent<Respawner>();
    Application::Shutdown();
    // A single sweep over the roots that existed at the start would leave the new object behind.
    EXPECT_TRUE(GameObject::GetRootObjects().empty());
}

TEST_F(LifeCycleTest, FindByNameAndPath) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel", canvas->transform());
    GameObject* button = GameObject::Create("Button", panel->transform());
    GameObject* hidden = GameObject::Create("Hidden", panel->transform());
    hidden->SetActive(false);
    EXPECT_EQ(canvas->transform()->Find("Panel/Button"), button->transform());
    EXPECT_EQ(canvas->transform()->Find("Panel/Hidden"), hidden->transform()) << "child search sees inactive ones";
    EXPECT_EQ(canvas->transform()->Find("Panel/Nope"), nullptr);
    // An empty path finds nothing; it does not mean the transform itself.
    EXPECT_EQ(canvas->transform()->Find(""), nullptr);
    // A bare name matches at any depth, while a path with slashes is followed from a root, with or
    // without a leading slash.
    EXPECT_EQ(GameObject::Find("Button"), button);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr) << "global search sees active ones only";
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), button);
    EXPECT_EQ(GameObject::Find("/Canvas/Panel/Button"), button);
    EXPECT_EQ(GameObject::Find("Panel/Button"), nullptr) << "a path starts at a root";
    EXPECT_EQ(GameObject::FindRoot("Canvas"), canvas);
    EXPECT_EQ(button->transform()->GetPath(), "Canvas/Panel/Button");
}

} // namespace
