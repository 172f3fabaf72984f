/*
 * Checks the arithmetic and tree order of transforms: world and local placement, changing parents,
 * sibling positions and rotation. Positions are compared through ExpectNear with a small
 * tolerance, since rotations leave rounding errors, while parents and sibling order are compared
 * exactly. Most expected vectors can be worked out by hand from a parent's scale, rotation and
 * position, applied in that order.
 */
#include "CoreTestSupport.h"

#include "engine/core/Math.h"

using namespace engine;
using namespace coretest;

namespace {

class TransformTest : public CoreTest {};

// Compares each axis on its own within 0.001, so a failure shows which one is off.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

TEST_F(TransformTest, WorldPlacementFollowsParents) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetLocalPosition({10, 0, 0});
    p->transform()->SetLocalEulerAngles({0, 0, 90});
    p->transform()->SetLocalScale({2, 2, 2});
    GameObject* c = GameObject::Create("c", p->transform());
    c->transform()->SetLocalPosition({1, 0, 0});
    // Scale takes (1, 0, 0) to (2, 0, 0), the quarter turn about Z makes it (0, 2, 0), and the
    // parent's position adds 10 to x.
    ExpectNear(c->transform()->position(), {10, 2, 0}, "rotated and scaled by the parent");
    ExpectNear(c->transform()->InverseTransformPoint(c->transform()->position()), {0, 0, 0}, "inverse");
    c->transform()->SetPosition({0, 0, 0});
    // The same steps backwards: the world origin is (-10, 0, 0) from the parent, turning back by
    // 90 degrees gives (0, 10, 0), and dividing by 2 gives (0, 5, 0).
    ExpectNear(c->transform()->localPosition(), {0, 5, 0}, "world position set through the parent");
    ExpectNear(c->transform()->lossyScale(), {2, 2, 2}, "lossy scale");
    EXPECT_NEAR(c->transform()->eulerAngles().z, 90, 1e-3f);
    // The flag stays set until someone clears it. The parent's scale is then set to the value it
    // already has, and that still counts as a change.
    c->transform()->hasChanged = false;
    p->transform()->SetLocalScale({2, 2, 2});
    EXPECT_TRUE(c->transform()->hasChanged) << "a parent's change reaches its children";
    Matrix4 m = c->transform()->localToWorldMatrix();
    ExpectNear(m.MultiplyPoint({1, 0, 0}), c->transform()->TransformPoint({1, 0, 0}), "matrix agrees");
    ExpectNear(m.inverse().MultiplyPoint(m.MultiplyPoint({3, 4, 5})), {3, 4, 5}, "matrix inverse");
}

TEST_F(TransformTest, ReparentKeepsWorldOrLocalPlacementAsAsked) {
    GameObject* a = GameObject::Create("a");
    a->transform()->SetLocalPosition({5, 5, 0});
    a->transform()->SetLocalEulerAngles({0, 0, 30});
    // An uneven scale above a rotated child is the harder case for keeping the world scale.
    a->transform()->SetLocalScale({2, 1, 1});
    GameObject* b = GameObject::Create("b");
    b->transform()->SetLocalPosition({-3, 1, 0});
    GameObject* c = GameObject::Create("c", a->transform());
    c->transform()->SetLocalPosition({1, 2, 0});
    c->transform()->SetLocalEulerAngles({0, 0, 15});
    Vector3 world = c->transform()->position();
    float worldAngle = c->transform()->eulerAngles().z;
    Vector3 worldScale = c->transform()->lossyScale();

    c->transform()->SetParent(b->transform());
    ExpectNear(c->transform()->position(), world, "world position kept");
    EXPECT_NEAR(c->transform()->eulerAngles().z, worldAngle, 1e-3f);
    ExpectNear(c->transform()->lossyScale(), worldScale, "world scale kept");

    // With false the local numbers stay as they were under b, so the object moves in the world.
    // Those numbers are the old world position as seen from b.
    c->transform()->SetParent(a->transform(), false);
    ExpectNear(c->transform()->localPosition(), b->transform()->InverseTransformPoint(world), "local placement kept");
}

TEST_F(TransformTest, ReparentRefusesCyclesAndDestroyedTargets) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->transform());
    GameObject* c = GameObject::Create("c", b->transform());
    // c sits below a through b, so this would close a loop. The call is refused and a stays a
    // root.
    a->transform()->SetParent(c->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    a->transform()->SetParent(a->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    GameObject* d = GameObject::Create("d");
    Object::Destroy(d);
    // d still has its memory until the frame ends, so its transform can be passed, but it is
    // refused as a parent and c stays under b.
    c->transform()->SetParent(d->transform());
    EXPECT_EQ(c->transform()->parent(), b->transform());
    EXPECT_TRUE(c->transform()->IsChildOf(a->transform()));
    EXPECT_EQ(c->transform()->root(), a->transform());
}

TEST_F(TransformTest, SiblingOrder) {
    GameObject* p = GameObject::Create("p");
    std::vector<Transform*> kids;
    for (const char* n : {"0", "1", "2", "3"}) kids.push_back(GameObject::Create(n, p->transform())->transform());
    auto order = [&] {
        std::string s;
        for (Transform* t : p->transform()->Children()) s += t->gameObject()->name;
        return s;
    };
    kids[0]->SetAsLastSibling();
    EXPECT_EQ(order(), "1230");
    kids[3]->SetAsFirstSibling();
    EXPECT_EQ(order(), "3120");
    // An index past the end is held to the last place, and a negative one to the first: 3120
    // becomes 3102, then 2310.
    kids[2]->SetSiblingIndex(99);
    EXPECT_EQ(order(), "3102");
    kids[2]->SetSiblingIndex(-5);
    EXPECT_EQ(order(), "2310");
    EXPECT_EQ(kids[1]->GetSiblingIndex(), 2);
    // Four children have the indices 0 to 3, so 4 is out of range and gives null.
    EXPECT_EQ(p->transform()->GetChild(4), nullptr);
    // Roots keep an order too.
    GameObject* q = GameObject::Create("q");
    q->transform()->SetAsFirstSibling();
    EXPECT_EQ(GameObject::GetRootObjects().front(), q);
}

TEST_F(TransformTest, EulerRoundTripAndQuaternionRotation) {
    const Vector3 angles[] = {{0, 0, 0}, {0, 0, 90}, {30, 45, 60}, {10, 200, 300}, {0, 0, 359}};
    for (Vector3 e : angles) {
        Quaternion q = Quaternion::Euler(e);
        // Compares rotations instead of angles, because different angle triples can describe the
        // same rotation and the ones read back need not match the input.
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_TRUE(q == back) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0}, "Z turns x towards y");
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3{0, 0, 1}, {1, 0, 0}, "Y turns z towards x");
}

} // namespace
