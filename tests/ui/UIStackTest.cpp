/*
 * Exercises the page stack: Cover starts a new page and hides the one below, Overlay adds a group
 * to the top page, and Back and BackTo undo them. Screens built by the fixture log their callbacks
 * under a tag, and Take returns and clears that log, so expected lists cover just the operations
 * since the previous Take. Order matters throughout, since a screen may act on the stack from
 * inside a callback.
 */
#include "StackTestSupport.h"

#include "engine/core/TypeRegistry.h"

using namespace stacktest;
using namespace VornUI;
using engine::GameObject;
using Strings = std::vector<std::string>;

// The quoted name is what a template's JSON gives as a component type, and the registered tag
// field is filled from its fields block.
REGISTER_COMPONENT_AS(stacktest::Recorder, "StackRecorder") {
    r.Base<VornUI::UIBehaviour>();
    r.Field("tag", &stacktest::Recorder::tag);
}

namespace {

// A bad index throws from at() instead of reading past the items. The result is null once the
// instance is gone.
GameObject* InstanceOf(const UIGroupPtr& g, int i = 0) {
    return g->Items().at(static_cast<std::size_t>(i)).Instance.Get();
}
// Needs a group whose items got a canvas; with CreateCanvasPerObject off, InstanceCanvas is null
// and must not be dereferenced.
int OrderOf(const UIGroupPtr& g, int i = 0) {
    return g->Items().at(static_cast<std::size_t>(i)).InstanceCanvas->sortingOrder;
}

// A dialog with nothing to show closes itself as soon as it is shown.
class SelfCloser : public Recorder {
public:
    void OnUIShow(const UIArgs& args) override {
        // Recording first puts Show ahead of the Close that the nested Back produces.
        Recorder::OnUIShow(args);
        GetComponentInParent<UIStack>(true)->Back(true);
    }
};

} // namespace

// Naming Recorder as the base lets a template set the inherited tag on this type too.
REGISTER_COMPONENT_AS(SelfCloser, "StackSelfCloser") { r.Base<stacktest::Recorder>(); }

TEST_F(StackTest, CallbacksOfEachOperationComeInOrder) {
    auto a = Screen("A"), b = Screen("B"), c = Screen("C");
    stack->Cover({a}, false, {});
    EXPECT_EQ(Take(), (Strings{"A:Spawned", "A:Show(0)"}));

    stack->Overlay({b, c}, {1, std::string("x")});
    // Pause carries 0 when a group is laid over on the same page, and Show carries the number of
    // arguments, here 1 and "x", so 2. Both screens are spawned before either is shown.
    EXPECT_EQ(Take(), (Strings{"A:Pause(0)", "B:Spawned", "C:Spawned", "B:Show(2)", "C:Show(2)"}));

    auto d = Screen("D");
    stack->Cover({d}, false, {});
    // Covering pauses each group of the page from the bottom up, with 1 marking that the whole
    // page is covered.
    EXPECT_EQ(Take(), (Strings{"A:Pause(1)", "B:Pause(1)", "C:Pause(1)", "D:Spawned", "D:Show(0)"}));

    stack->Back(true);
    EXPECT_EQ(Take(), (Strings{"D:Close", "D:Despawn", "A:Resume(1)", "B:Resume(1)", "C:Resume(1)"}));

    stack->Back(true);
    // The whole group is closed before any of it is despawned, and only then does the group below
    // resume.
    EXPECT_EQ(Take(), (Strings{"B:Close", "C:Close", "B:Despawn", "C:Despawn", "A:Resume(0)"}));
}

TEST_F(StackTest, OverlayOnAnEmptyStackMakesAPageThatOneBackEmpties) {
    auto g = stack->Overlay({Screen("A")});
    ASSERT_TRUE(g);
    ASSERT_EQ(stack->Pages.size(), 1u);
    EXPECT_EQ(stack->TopPage()->Groups.size(), 1u);
    stack->Back(true);
    EXPECT_TRUE(stack->Pages.empty());
}

TEST_F(StackTest, CanvasesAreNumberedFromTheStackCanvasSkippingInactiveItems) {
    canvas->sortingOrder = 0;
    auto cover = stack->Cover({Screen("Board")});
    auto dialog = stack->Overlay({Screen("Blocker"), Screen("Dialog")});
    EXPECT_EQ(OrderOf(cover), 0);
    // Numbers rise in steps of 20 from the stack canvas's own order across groups: Board 0,
    // Blocker 20, Dialog 40.
    EXPECT_EQ(OrderOf(dialog, 0), 20);
    EXPECT_EQ(OrderOf(dialog, 1), 40);
    EXPECT_TRUE(cover->Items()[0].InstanceCanvas->overrideSorting);

    // A screen that hides itself gives up its number to the next one.
    InstanceOf(dialog, 0)->SetActive(false);
    stack->UpdateCanvasOrder();
    EXPECT_EQ(OrderOf(dialog, 1), 20);

    canvas->sortingOrder = 100;
    stack->UpdateCanvasOrder();
    EXPECT_EQ(OrderOf(cover), 100);
    // The base moves to 100 and the inactive Blocker still takes no number, so Dialog gets 100 +
    // 20.
    EXPECT_EQ(OrderOf(dialog, 1), 120);
}

TEST_F(StackTest, CoverThenBackShowsTheWholeUncoveredPageAgain) {
    auto board = stack->Cover({Screen("Board")});
    auto dialog = stack->Overlay({Screen("Dialog")});
    auto shop = stack->Cover({Screen("Shop")});
    EXPECT_FALSE(InstanceOf(board)->activeSelf());
    EXPECT_FALSE(InstanceOf(dialog)->activeSelf());
    EXPECT_TRUE(InstanceOf(shop)->activeSelf());
    Take();

    stack->Back(true);
    EXPECT_TRUE(InstanceOf(board)->activeSelf());
    EXPECT_TRUE(InstanceOf(dialog)->activeSelf());
    // The uncovered page resumes from its lowest group upwards, after the closed screen has been
    // despawned.
    EXPECT_EQ(Take(), (Strings{"Shop:Close", "Shop:Despawn", "Board:Resume(1)", "Dialog:Resume(1)"}));
    EXPECT_EQ(OrderOf(board), 0);
    EXPECT_EQ(OrderOf(dialog), 20);
}

TEST_F(StackTest, BackToAcrossAPageResumesThePageAndTheTargetOnce) {
    auto board = stack->Cover({Screen("Board")});
    auto target = stack->Overlay({Screen("Target")});
    stack->Overlay({Screen("Above")});
    stack->Cover({Screen("Next")});
    stack->Overlay({Screen("Top")});
    Take();

    stack->BackTo(target, true);
    // Closing runs from the top down. Above is closed before its page resumes, so it never hears
    // Resume. Target hears Resume(1) because its page was uncovered and then Resume(0) because the
    // group over it went away.
    EXPECT_EQ(Take(), (Strings{"Top:Close", "Top:Despawn", "Next:Close", "Next:Despawn", "Above:Close", "Above:Despawn",
                               "Board:Resume(1)", "Target:Resume(1)", "Target:Resume(0)"}));
    ASSERT_EQ(stack->Pages.size(), 1u);
    EXPECT_EQ(stack->TopGroup(), target);
    EXPECT_TRUE(InstanceOf(board)->activeSelf());
    EXPECT_TRUE(InstanceOf(target)->activeSelf());
}

TEST_F(StackTest, BackToAcrossAPageOntoItsTopGroupResumesFromCoverOnly) {
    stack->Cover({Screen("Board")});
    auto target = stack->Overlay({Screen("Target")});
    stack->Cover({Screen("Next")});
    Take();
    stack->BackTo(target, true);
    // Nothing lay over Target within its own page, so no Resume(0) follows the page's Resume(1).
    EXPECT_EQ(Take(), (Strings{"Next:Close", "Next:Despawn", "Board:Resume(1)", "Target:Resume(1)"}));
}

TEST_F(StackTest, BackToAGroupNotOnTheStackClosesEverything) {
    stack->Cover({Screen("Board")});
    stack->Overlay({Screen("Dialog")});
    // This group is built directly and never pushed, so BackTo finds no match and goes on popping
    // until no page is left.
    auto stranger = std::make_shared<UIGroup>(stack, std::vector<std::shared_ptr<engine::Template>>{});
    stack->BackTo(stranger, true);
    EXPECT_TRUE(stack->Pages.empty());
}

TEST_F(StackTest, BackThatPopsTheLastPageTouchesNoCanvas) {
    auto a = stack->Cover({Screen("A")});
    engine::Canvas* c = a->Items()[0].InstanceCanvas.Get();
    ASSERT_NE(c, nullptr);
    // Marker values that renumbering would overwrite: a lone item takes the stack canvas's order
    // and has overrideSorting set.
    c->sortingOrder = 777;
    c->overrideSorting = false;
    // Passing false keeps the instance in the pool, so c can still be read after the pop.
    stack->Back(false);
    EXPECT_TRUE(stack->Pages.empty());
    EXPECT_EQ(c->sortingOrder, 777);
    EXPECT_FALSE(c->overrideSorting);
}

TEST_F(StackTest, EmptyStackOperationsAreLoggedAndChangeNothing) {
    ErrorLog log;
    stack->Back(true);
    stack->BackTo(nullptr, true);
    EXPECT_EQ(log.lines, (Strings{"没有任何界面可以回退", "fail"}));
    EXPECT_TRUE(stack->Pages.empty());
}

TEST_F(StackTest, MissingTemplateLeavesTheStackAsItWas) {
    stack->Cover({Screen("Board")});
    Take();
    ErrorLog log;
    // The valid Blocker comes before the null entry, yet the empty record below shows that it was
    // not spawned and that Board was not paused. Templates must therefore all be resolved before
    // anything on the stack changes.
    EXPECT_EQ(stack->Overlay({Screen("Blocker"), nullptr}), nullptr);
    // Spelling out the vector type picks the overload that takes paths rather than templates.
    EXPECT_EQ(stack->Overlay(std::vector<std::string>{"UI/Menu/NoSuchDialog"}), nullptr);
    EXPECT_EQ(stack->Cover(std::vector<std::string>{"UI/Menu/NoSuchBoard"}), nullptr);
    EXPECT_EQ(stack->Spawn("UI/Menu/NoSuchThing"), nullptr);
    // Four calls fail, and the lower bound leaves room for a call that logs more than one line.
    EXPECT_GE(log.lines.size(), 4u);
    EXPECT_TRUE(Take().empty());
    ASSERT_EQ(stack->Pages.size(), 1u);
    EXPECT_EQ(stack->TopPage()->Groups.size(), 1u);
}

TEST_F(StackTest, GroupsGetAStretchedGroupObjectAndInstancesACanvas) {
    auto g = stack->Overlay({Screen("A")});
    GameObject* groupObject = g->GroupObject();
    ASSERT_NE(groupObject, nullptr);
    EXPECT_EQ(groupObject->name, "Group");
    EXPECT_EQ(InstanceOf(g)->transform()->parent(), groupObject->transform());
    auto* rect = static_cast<engine::RectTransform*>(groupObject->transform());
    EXPECT_EQ(rect->anchorMin(), engine::Vector2(0, 0));
    // Anchors from (0, 0) to (1, 1) tie the group object to all edges of its parent.
    EXPECT_EQ(rect->anchorMax(), engine::Vector2(1, 1));
    EXPECT_NE(InstanceOf(g)->GetComponent<engine::GraphicRaycaster>(), nullptr);

    // The local g keeps the popped group alive, so its items can still be inspected.
    stack->Back(false);
    // The kept instance went back under the pool before its group's object was destroyed.
    GameObject* kept = InstanceOf(g);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->transform()->parent(), root->transform());
    EXPECT_FALSE(kept->activeSelf());
}

TEST_F(StackTest, WithoutGroupObjectsOrCanvasesInstancesSitUnderTheStack) {
    // Both switches are set before the Overlay call, since that is where the group object and
    // canvases are made.
    stack->CreateGroupObject = false;
    stack->CreateCanvasPerObject = false;
    auto g = stack->Overlay({Screen("A")});
    EXPECT_EQ(g->GroupObject(), nullptr);
    EXPECT_EQ(InstanceOf(g)->transform()->parent(), root->transform());
    EXPECT_EQ(g->Items()[0].InstanceCanvas.Get(), nullptr);
}

TEST_F(StackTest, ChildComponentsHearNoStackCallbacks) {
    // The recorder sits on a child and the root has no components, so a silent run through spawn,
    // show, close and despawn shows that callbacks go to the instance's root only.
    auto tmpl =
        std::make_shared<engine::Template>(VornPlugin::Data::Json::JObject::Parse(R"({"name": "Root", "children": [
            {"name": "Child", "components": [{"type": "StackRecorder", "fields": {"tag": "Child"}}]}]})"),
                                           "Test/Nested");
    stack->Overlay({tmpl});
    stack->Back(true);
    EXPECT_TRUE(Take().empty());
}

TEST_F(StackTest, AScreenClosingItselfWhileShownLeavesAConsistentStack) {
    stack->Cover({Screen("Board")});
    Take();
    auto closer = std::make_shared<engine::Template>(
        VornPlugin::Data::Json::JObject::Parse(
            R"({"name": "Closer", "components": [{"type": "StackSelfCloser", "fields": {"tag": "Closer"}}]})"),
        "Test/Closer");
    // Closer pops the group while Overlay is still showing it. After is already spawned, so it is
    // closed and despawned with the group, but it never gets a Show. Overlay still returns the
    // group, and Board resumes exactly once.
    auto g = stack->Overlay({closer, Screen("After")});
    ASSERT_TRUE(g);
    EXPECT_EQ(Take(), (Strings{"Board:Pause(0)", "Closer:Spawned", "After:Spawned", "Closer:Show(0)", "Closer:Close",
                               "After:Close", "Closer:Despawn", "After:Despawn", "Board:Resume(0)"}));
    ASSERT_EQ(stack->Pages.size(), 1u);
    EXPECT_EQ(stack->TopPage()->Groups.size(), 1u);
    // Runs a frame after the nested close, so work put off until then also meets the popped group.
    engine::Application::Step(0.016f);
}
