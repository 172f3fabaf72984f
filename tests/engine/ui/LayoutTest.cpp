// Layout of anchored and stretched elements under the root canvas, at window sizes of the design
// aspect and wider, and the size-changed notice.
#include "UITestSupport.h"

#include "engine/core/Template.h"

using namespace uitest;

namespace {

class SizeWatcher : public Behaviour {
public:
    int changes = 0;
    void OnRectTransformDimensionsChange() override { ++changes; }
};

void ExpectCorner(const Vector3& got, float x, float y) {
    EXPECT_NEAR(got.x, x, 0.01f);
    EXPECT_NEAR(got.y, y, 0.01f);
}

} // namespace

struct WindowCase {
    int w, h;
    float scale;
    float canvasW, canvasH;
};

class LayoutTest : public UITest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(LayoutTest, AnchoredAndStretchedChildrenFollowTheWindow) {
    const WindowCase c = GetParam();
    // Built at one size, then the window changes: the layout must follow.
    GameObject* corner = Element("TopLeft");
    Rect(corner)->SetAnchorMin({0, 1});
    Rect(corner)->SetAnchorMax({0, 1});
    Rect(corner)->SetPivot({0, 1});
    Rect(corner)->SetAnchoredPosition({10, -20});
    Rect(corner)->SetSizeDelta({100, 50});

    GameObject* right = Element("RightMiddle", {-50, 0}, {40, 40});
    Rect(right)->SetAnchorMin({1, 0.5f});
    Rect(right)->SetAnchorMax({1, 0.5f});

    GameObject* full = Element("Full");
    Rect(full)->Stretch();
    auto* watcher = full->AddComponent<SizeWatcher>();

    GameObject* inset = Element("Inset", full->transform());
    Rect(inset)->Stretch();
    Rect(inset)->SetOffsetMin({10, 20});
    Rect(inset)->SetOffsetMax({-30, -40});

    Screen::SetSize(c.w, c.h);
    Canvas::ForceUpdateCanvases();

    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    RectTransform* root = Rect(canvasObject);
    EXPECT_NEAR(root->rect().width, c.canvasW, 0.01f);
    EXPECT_NEAR(root->rect().height, c.canvasH, 0.01f);

    Vector3 corners[4];
    Rect(corner)->GetWorldCorners(corners);
    // World units are window pixels with the origin at the window's centre.
    ExpectCorner(corners[1], (-c.canvasW / 2 + 10) * c.scale, (c.canvasH / 2 - 20) * c.scale);
    ExpectCorner(corners[3], (-c.canvasW / 2 + 110) * c.scale, (c.canvasH / 2 - 70) * c.scale);

    Rect(right)->GetWorldCorners(corners);
    ExpectCorner(corners[0], (c.canvasW / 2 - 70) * c.scale, -20 * c.scale);

    EXPECT_NEAR(Rect(full)->rect().width, c.canvasW, 0.01f);
    EXPECT_NEAR(Rect(full)->rect().height, c.canvasH, 0.01f);
    Rect(full)->GetWorldCorners(corners);
    ExpectCorner(corners[0], -c.w / 2.0f, -c.h / 2.0f);
    ExpectCorner(corners[2], c.w / 2.0f, c.h / 2.0f);

    EXPECT_NEAR(Rect(inset)->rect().width, c.canvasW - 40, 0.01f);
    EXPECT_NEAR(Rect(inset)->rect().height, c.canvasH - 60, 0.01f);
    Rect(inset)->GetWorldCorners(corners);
    ExpectCorner(corners[0], (-c.canvasW / 2 + 10) * c.scale, (-c.canvasH / 2 + 20) * c.scale);
    EXPECT_EQ(Rect(inset)->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(Rect(inset)->offsetMax(), Vector2(-30, -40));

    // The stretched child heard of its size whenever the window's shape changed it.
    bool canvasChanged = c.canvasW != 720.0f || c.canvasH != 1280.0f;
    EXPECT_EQ(watcher->changes > 0, canvasChanged);
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutTest,
                         ::testing::Values(WindowCase{360, 640, 0.5f, 720, 1280},  // the design aspect
                                           WindowCase{540, 640, 0.5f, 1080, 1280}, // wider: more width
                                           WindowCase{720, 960, 0.75f, 960, 1280}));

TEST_F(UITest, ReparentingKeepsTheWorldPlaceOrTheAnchoredPosition) {
    GameObject* a = Element("A", {100, 0}, {200, 200});
    GameObject* b = Element("B", {-100, 50}, {50, 50});
    Vector3 before = b->transform()->position();
    b->transform()->SetParent(a->transform(), true);
    EXPECT_EQ(b->transform()->position(), before);
    EXPECT_EQ(Rect(b)->anchoredPosition(), Vector2(-200, 50));

    GameObject* c = Element("C", {30, 40}, {10, 10});
    c->transform()->SetParent(a->transform(), false);
    EXPECT_EQ(Rect(c)->anchoredPosition(), Vector2(30, 40));
    EXPECT_EQ(c->transform()->localPosition(), Vector3(30, 40, 0));

    // Moving a rect by its local position moves its anchored position with it.
    c->transform()->SetLocalPosition({5, 6, 0});
    EXPECT_EQ(Rect(c)->anchoredPosition(), Vector2(5, 6));
}

TEST_F(UITest, CopiesKeepTheRectAndTheUiComponents) {
    GameObject* original = Element("Cell", {40, -30}, {120, 60});
    Rect(original)->SetAnchorMin({0, 1});
    Rect(original)->SetAnchorMax({1, 1});
    Rect(original)->SetPivot({0.5f, 1});
    Rect(original)->SetSizeDelta({-20, 60});
    Colour(original, Color::red())->raycastTarget = false;
    GameObject* copy = Template::Clone(original, canvasObject->transform());
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->transform()->IsRectTransform());
    EXPECT_EQ(Rect(copy)->anchorMin(), Vector2(0, 1));
    EXPECT_EQ(Rect(copy)->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(Rect(copy)->pivot(), Vector2(0.5f, 1));
    EXPECT_EQ(Rect(copy)->rect().size(), Rect(original)->rect().size());
    EXPECT_EQ(copy->transform()->position(), original->transform()->position());
    Image* image = copy->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->color(), Color::red());
    EXPECT_FALSE(image->raycastTarget);
}
