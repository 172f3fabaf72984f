// Layout of anchored and stretched elements under the root canvas, at window sizes of the design
// aspect and wider, and the size-changed notice.
#include "UITestSupport.h"

#include "engine/core/Template.h"
#include "engine/ui/LayoutGroup.h"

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
    auto sprite = Sprite::FromTexture(SolidTexture(8, 8, {0, 0, 255, 255}));
    original->GetComponent<Image>()->SetSprite(sprite); // set by code: it has no resource path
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
    EXPECT_EQ(image->sprite(), sprite);
}

TEST_F(UITest, LayoutGroupsPlaceTheirChildren) {
    auto topLeft = [](GameObject* g) {
        Vector3 c[4];
        Rect(g)->GetLocalCorners(c);
        Vector3 p = g->transform()->localPosition();
        return Vector2(c[1].x + p.x, c[1].y + p.y);
    };
    // A column 300 x 400 with padding (10, 10, 20, 20) and spacing 5: children of 100 and 50 high.
    GameObject* column = Element("Column", {0, 0}, {300, 400});
    auto* vertical = column->AddComponent<VerticalLayoutGroup>();
    vertical->padding = {10, 10, 20, 20};
    vertical->spacing = 5;
    GameObject* a = Element("A", column->transform(), {0, 0}, {100, 100});
    GameObject* b = Element("B", column->transform(), {0, 0}, {80, 50});
    GameObject* hidden = Element("Hidden", column->transform(), {0, 0}, {80, 50});
    hidden->SetActive(false);
    vertical->ForceLayout();
    EXPECT_EQ(topLeft(a), Vector2(-150 + 10, 200 - 20));
    EXPECT_EQ(topLeft(b), Vector2(-150 + 10, 200 - 20 - 100 - 5));
    EXPECT_EQ(vertical->PreferredSize(), Vector2(100 + 20, 100 + 5 + 50 + 40));

    // Centred and stretched across.
    vertical->childAlignment = TextAnchor::MiddleCenter;
    vertical->childControlWidth = true;
    vertical->childForceExpandWidth = true;
    vertical->ForceLayout();
    EXPECT_NEAR(Rect(b)->rect().width, 280.0f, 0.01f);
    // The block of 155 units sits in the middle of the 360 inside the padding.
    EXPECT_NEAR(topLeft(a).y, 200 - 20 - (360 - 155) / 2.0f, 0.01f);

    // A row, right-aligned.
    GameObject* row = Element("Row", {0, 0}, {400, 100});
    auto* horizontal = row->AddComponent<HorizontalLayoutGroup>();
    horizontal->childAlignment = TextAnchor::UpperRight;
    horizontal->spacing = 10;
    GameObject* r1 = Element("R1", row->transform(), {0, 0}, {50, 50});
    GameObject* r2 = Element("R2", row->transform(), {0, 0}, {60, 50});
    horizontal->ForceLayout();
    EXPECT_EQ(topLeft(r2).x + 60, 200.0f);
    EXPECT_EQ(topLeft(r1).x, 200.0f - 60 - 10 - 50);

    // A grid of three columns: the fourth cell starts the second row.
    GameObject* grid = Element("Grid", {0, 0}, {400, 400});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 80};
    g->spacing = {10, 20};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 4; ++i) cells.push_back(Element("C" + std::to_string(i), grid->transform()));
    g->ForceLayout();
    EXPECT_EQ(topLeft(cells[2]), Vector2(-200 + 220, 200));
    EXPECT_EQ(topLeft(cells[3]), Vector2(-200, 200 - 100));
    EXPECT_EQ(Rect(cells[3])->rect().size(), Vector2(100, 80));

    // A fitter sizes the grid to its cells; layout then follows in the frame.
    auto* fitter = grid->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->Fit();
    EXPECT_NEAR(Rect(grid)->rect().height, 80 * 2 + 20, 0.01f);
    cells[0]->SetActive(false);
    Application::Step(1.0f / 60);
    Application::Step(1.0f / 60);
    // Three cells make one row: the fitter shrinks the grid to 80 and the first row follows.
    EXPECT_NEAR(Rect(grid)->rect().height, 80.0f, 0.01f);
    EXPECT_EQ(topLeft(cells[1]), Vector2(-200, 40)) << "an object switched off leaves the layout";
}
