#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RecyclingGrid.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace engine;

namespace {

// A grid of `count` items in a 300 x 200 viewport with 100 x 50 cells and 10 units of spacing.
struct Grid {
    GameObject* root;
    RecyclingGrid* grid;
    RectTransform* content;
    std::vector<int> shown;

    Grid(bool vertical, int perLine, int count) {
        root = GameObject::Create("Grid", std::make_unique<RectTransform>());
        static_cast<RectTransform*>(root->transform())->SetSizeDelta({300, 200});
        GameObject* cell = GameObject::Create("Cell", std::make_unique<RectTransform>(), root->transform());
        static_cast<RectTransform*>(cell->transform())->SetSizeDelta({100, 50});
        cell->SetActive(false);
        GameObject* c = GameObject::Create("Content", std::make_unique<RectTransform>(), root->transform());
        content = static_cast<RectTransform*>(c->transform());
        grid = root->AddComponent<RecyclingGrid>();
        grid->cellTemplate = cell;
        grid->viewport = static_cast<RectTransform*>(root->transform());
        grid->content = content;
        grid->vertical = vertical;
        grid->cellsPerLine = perLine;
        grid->spacing = {10, 10};
        grid->onUpdateCell = [this](CellViewsHolder& h) { shown.push_back(h.ItemIndex); };
        grid->ResetItems(count);
    }
    std::set<int> Visible() const {
        std::set<int> out;
        for (auto* h : grid->VisibleHolders()) out.insert(h->ItemIndex);
        return out;
    }
};

} // namespace

class RecyclingGridTest : public ::testing::Test {
protected:
    void TearDown() override { Application::Shutdown(); }
};

TEST_F(RecyclingGridTest, ShowsTheLinesTheViewportOverlapsInEitherDirection) {
    struct Case {
        const char* name;
        bool vertical;
        int perLine;
        float offset;
        std::set<int> visible;
        float contentLength;
    };
    const Case cases[] = {
        // Rows of 60: 200 units show rows 0..3 (the fourth in part).
        {"vertical, one per row", true, 1, 0, {0, 1, 2, 3}, 100 * 50 + 99 * 10},
        // Scrolled 55: row 0 ends at 50, so rows 1..4 remain.
        {"vertical, scrolled past a row", true, 1, 55, {1, 2, 3, 4}, 100 * 50 + 99 * 10},
        {"vertical, three per row", true, 3, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 34 * 50 + 33 * 10},
        // Columns of 110 across 300 units: columns 0..2, two cells each.
        {"horizontal, two per column", false, 2, 0, {0, 1, 2, 3, 4, 5}, 50 * 100 + 49 * 10},
        {"horizontal, scrolled", false, 2, 230, {4, 5, 6, 7, 8, 9}, 50 * 100 + 49 * 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Grid g(c.vertical, c.perLine, 100);
        g.grid->SetScrollOffset(c.offset);
        EXPECT_EQ(g.Visible(), c.visible);
        EXPECT_FLOAT_EQ(g.grid->ContentLength(), c.contentLength);
        EXPECT_FLOAT_EQ(g.grid->ScrollOffset(), c.offset);
        Application::Shutdown();
    }
}

TEST_F(RecyclingGridTest, CellsSitInTheirSlots) {
    Grid g(true, 3, 10);
    auto* h = g.grid->GetCellViewsHolderIfVisible(4); // row 1, column 1
    ASSERT_NE(h, nullptr);
    Vector3 corners[4];
    h->rect()->GetLocalCorners(corners);
    Vector3 topLeft = h->rect()->localPosition() + corners[1];
    // The content's top edge is at the viewport's top (y = 100 in the viewport's space).
    Vector3 inViewport = g.content->localPosition() + topLeft;
    EXPECT_NEAR(inViewport.y, 100.0f - 60.0f, 0.01f);
    EXPECT_NEAR(inViewport.x, -150.0f + 110.0f, 0.01f);
}

TEST_F(RecyclingGridTest, ResetAndScrollClampToTheContent) {
    Grid g(true, 1, 100);
    g.grid->SetScrollOffset(1e9f);
    EXPECT_FLOAT_EQ(g.grid->ScrollOffset(), g.grid->ContentLength() - 200.0f);
    EXPECT_TRUE(g.Visible().count(99));
    // Fewer items: the position comes back inside the new content, and only those items show.
    g.grid->ResetItems(2);
    EXPECT_FLOAT_EQ(g.grid->ScrollOffset(), 0.0f);
    EXPECT_EQ(g.Visible(), (std::set<int>{0, 1}));
    g.grid->SetScrollOffset(-50.0f);
    EXPECT_FLOAT_EQ(g.grid->ScrollOffset(), 0.0f);
    g.grid->ResetItems(0);
    EXPECT_TRUE(g.Visible().empty());
    // Negative counts and bad offsets are taken as none and the start.
    g.grid->ResetItems(-5);
    EXPECT_EQ(g.grid->GetItemsCount(), 0);
    g.grid->ResetItems(10);
    g.grid->SetScrollOffset(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(g.grid->ScrollOffset(), 0.0f);
}

TEST_F(RecyclingGridTest, ScrollingReusesCellsInsteadOfMakingNew) {
    Grid g(true, 1, 1000);
    int made = g.grid->CreatedCellCount();
    for (float offset = 0; offset < 30000; offset += 25) g.grid->SetScrollOffset(offset);
    // At most one more than the lines a viewport can overlap at once.
    EXPECT_LE(g.grid->CreatedCellCount(), made + 1);
    EXPECT_LE(g.grid->CreatedCellCount(), 5);
}
