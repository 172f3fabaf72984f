/*
 * Checks lookup of components through a plain C++ interface, messages sent by method name, and
 * copying of live objects, on small trees built in code. ClickTarget reports its object's name as
 * Id, so Ids turns a lookup result into one string that proves both which components were found
 * and in what order. The message test depends on the registration block, which binds the name Ping
 * to the method. Other does not implement the interface and has no registration here, so it stands
 * for a component that lookups and messages must pass over.
 */
#include "CoreTestSupport.h"

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;
using namespace coretest;

namespace hiertest {

struct IClickable {
    virtual ~IClickable() = default;
    virtual std::string Id() const = 0;
};

class ClickTarget : public Behaviour, public IClickable {
public:
    std::string Id() const override { return name(); }
    int pings = 0;
    void Ping() { ++pings; }
};

class Other : public Behaviour {};

} // namespace hiertest

using namespace hiertest;

REGISTER_COMPONENT(hiertest::ClickTarget) { r.Method("Ping", &ClickTarget::Ping); }

namespace {

class HierarchyTest : public CoreTest {};

// Puts a space after each name, the last one included, so expected strings end with a blank.
std::string Ids(const std::vector<IClickable*>& list) {
    std::string s;
    for (auto* c : list) s += c->Id() + " ";
    return s;
}

TEST_F(HierarchyTest, ComponentsByInterfaceOnSelfChildrenAndAncestors) {
    // root(ClickTarget) > a(Other, ClickTarget) > a1(ClickTarget, inactive) ; root > b(ClickTarget)
    GameObject* root = GameObject::Create("root");
    root->AddComponent<ClickTarget>();
    GameObject* a = GameObject::Create("a", root->transform());
    a->AddComponent<Other>();
    a->AddComponent<ClickTarget>();
    GameObject* a1 = GameObject::Create("a1", a->transform());
    a1->AddComponent<ClickTarget>();
    a1->SetActive(false);
    GameObject* b = GameObject::Create("b", root->transform());
    b->AddComponent<ClickTarget>();

    EXPECT_EQ(Ids(root->GetComponentsInChildren<IClickable>()), "root a b ");
    // Passing true includes inactive objects. The walk goes depth first, so a1 comes before its
    // parent's sibling b.
    EXPECT_EQ(Ids(root->GetComponentsInChildren<IClickable>(true)), "root a a1 b ");
    EXPECT_EQ(Ids(a1->GetComponentsInParent<IClickable>(true)), "a1 a root ");
    // The search begins at a1 itself. Being inactive it drops out, yet its active ancestors are
    // still found.
    EXPECT_EQ(Ids(a1->GetComponentsInParent<IClickable>()), "a root ");
    EXPECT_EQ(a->GetComponent<IClickable>()->Id(), "a");
    EXPECT_EQ(b->GetComponent<Other>(), nullptr);
    // Other and ClickTarget both derive from Behaviour; the transform does not count as one.
    EXPECT_EQ(a->GetComponents<Behaviour>().size(), 2u);

    // A handle through an interface dies with its component.
    Ref<IClickable> ref(b->GetComponent<IClickable>());
    EXPECT_TRUE(ref);
    Object::Destroy(b);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ids(root->GetComponentsInChildren<IClickable>()), "root a ") << "destroyed at once for lookups";
}

TEST_F(HierarchyTest, SendMessageReachesRegisteredReceiversOnly) {
    GameObject* g = GameObject::Create("g");
    auto* b1 = g->AddComponent<ClickTarget>();
    g->AddComponent<Other>();
    auto* b2 = g->AddComponent<ClickTarget>();
    // The return value is the number of components that took the message, here both ClickTargets.
    EXPECT_EQ(g->SendMessage("Ping"), 2);
    EXPECT_EQ(b1->pings + b2->pings, 2);
    EXPECT_EQ(g->SendMessage("Nothing"), 0);
}

TEST_F(HierarchyTest, InstantiateCopiesALiveObjectUnderANewParent) {
    GameObject* item = GameObject::Create("Item");
    item->transform()->SetLocalPosition({3, 4, 0});
    GameObject::Create("Icon", item->transform())->AddComponent<ClickTarget>();
    GameObject* list = GameObject::Create("List");
    list->transform()->SetLocalPosition({100, 0, 0});
    GameObject* copy = GameObject::Instantiate(item, list->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), list->transform());
    EXPECT_EQ(copy->transform()->localPosition(), (Vector3{3, 4, 0}));
    ASSERT_NE(copy->transform()->Find("Icon"), nullptr);
    EXPECT_NE(copy->transform()->Find("Icon")->gameObject()->GetComponent<ClickTarget>(), nullptr);
    // With true the copy keeps its world position: under a parent at x = 100 its local x has to
    // become -97.
    GameObject* placed = GameObject::Instantiate(item, list->transform(), true);
    EXPECT_EQ(placed->transform()->position(), (Vector3{3, 4, 0}));
}

} // namespace
