/*
 * Drives a three-column scroller from a template and checks that its cells match the data at many
 * scroll positions. SetUp puts a RecordingCell on the cell template before data is set, so the
 * cells made from it carry one and remember the index and value last handed to them.
 * ExpectShowsWhatIsSeen works out the visible rows on its own from the offset and compares them
 * with the scroller's holders. The list is shared between test and scroller, and some tests change
 * it after handing it over.
 */
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"
#include "engine/ui/RectTransform.h"
#include "ui/SimpleScroller.h"
#include "ui/UIRegistration.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VornUI;
using engine::GameObject;

namespace {

// Remembers what it was last given.
class RecordingCell : public SimpleCellView {
public:
    int shownIndex = -1;
    int shownValue = -1;
    int updates = 0;
    void UpdateCell(SimpleViewHolder& holder, const std::any& data) override {
        ++updates;
        shownIndex = holder.ItemIndex;
        // The pointer form of any_cast gives null for an empty or foreign value instead of
        // throwing, so -1 stands for no data. Items() yields no negative values, which keeps the
        // two apart.
        const int* v = std::any_cast<int>(&data);
        shownValue = v ? *v : -1;
    }
};

} // namespace

REGISTER_COMPONENT(RecordingCell) { r.Base<VornUI::SimpleCellView>(); }

class ScrollerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Types must be registered before the template that names them is instantiated.
        RegisterTypes();
        root = engine::Template::Instantiate("Test/LongGrid");
        ASSERT_NE(root, nullptr);
        scroller = root->GetComponent<SimpleScroller>();
        ASSERT_NE(scroller, nullptr);
        ASSERT_NE(scroller->cellTemplate.Get(), nullptr);
        scroller->cellTemplate->AddComponent<RecordingCell>();
    }
    void TearDown() override { engine::Application::Shutdown(); }

    static std::shared_ptr<std::vector<int>> Items(int n) {
        auto v = std::make_shared<std::vector<int>>();
        // Multiples of 7 differ from their index beyond item 0, so a cell that showed its index
        // would be caught.
        for (int i = 0; i < n; ++i) v->push_back(i * 7);
        return v;
    }
    RecordingCell* CellOf(engine::CellViewsHolder* h) { return h->root->GetComponent<RecordingCell>(); }

    // Every visible cell shows its own item, and exactly the rows the viewport overlaps are shown.
    void ExpectShowsWhatIsSeen(const std::vector<int>& data) {
        const float stride = 170.0f, cell = 160.0f, view = 1280.0f;
        float offset = scroller->ScrollOffset();
        int firstRow = static_cast<int>(std::floor(offset / stride));
        // The last 10 units of a stride are spacing. At offset 165 row 0 has ended at 160, so the
        // first row is 1; the last is ceil(1445 / 170) - 1 = 8.
        if (firstRow * stride + cell <= offset) ++firstRow;
        int lastRow = static_cast<int>(std::ceil((offset + view) / stride)) - 1;
        // Rounds up to whole rows: 10 items make 4, and the last index is capped at 9. With no
        // items at offset 0, first is 0 and last is -1, which gives the expected count of 0.
        int rows = (static_cast<int>(data.size()) + 2) / 3;
        lastRow = std::min(lastRow, rows - 1);
        int first = firstRow * 3, last = std::min(static_cast<int>(data.size()) - 1, lastRow * 3 + 2);
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_EQ(scroller->VisibleCellCount(), last - first + 1) << "offset " << offset;
        for (auto* h : scroller->VisibleHolders()) {
            ASSERT_GE(h->ItemIndex, first);
            ASSERT_LE(h->ItemIndex, last);
            RecordingCell* c = CellOf(h);
            ASSERT_EQ(c->shownIndex, h->ItemIndex);
            ASSERT_EQ(c->shownValue, data[static_cast<std::size_t>(h->ItemIndex)]);
            ASSERT_TRUE(h->root->activeSelf());
        }
    }

    GameObject* root = nullptr;
    SimpleScroller* scroller = nullptr;
};

TEST_F(ScrollerTest, TenThousandItemsKeepOnlyTheSeenCellsFromEndToEnd) {
    auto data = Items(10000);
    scroller->SetDatas(data);
    EXPECT_EQ(scroller->GetItemsCount(), 10000);
    ExpectShowsWhatIsSeen(*data);
    float end = scroller->ContentLength() - scroller->ViewportLength();
    ASSERT_GT(end, 500000.0f);
    int maxCreated = 0;
    // Forward by uneven steps through the frame loop (as a drag moves the content), then back.
    for (float offset = 0; offset <= end; offset += 613.0f) {
        auto* content = scroller->content.Get();
        // Moves the content directly, without SetScrollOffset, so the scroller has to pick up the
        // new position during Step.
        content->SetAnchoredPosition({content->anchoredPosition().x, offset});
        engine::Application::Step(0.016f);
        ExpectShowsWhatIsSeen(*data);
        maxCreated = std::max(maxCreated, scroller->CreatedCellCount());
    }
    scroller->SetScrollOffset(end);
    ExpectShowsWhatIsSeen(*data);
    EXPECT_NE(scroller->GetCellViewsHolderIfVisible(9999), nullptr);
    // Steps of 97 are shorter than a row, so rows are also seen partly scrolled out.
    for (float offset = end; offset >= 0; offset -= 97.0f) {
        scroller->SetScrollOffset(offset);
        ExpectShowsWhatIsSeen(*data);
    }
    // At most 9 rows of 3 can overlap a 1280-unit viewport with 170-unit rows.
    EXPECT_LE(scroller->CreatedCellCount(), 27);
    EXPECT_LE(maxCreated, 27);
    // Cells made but not counted would show up as extra children here.
    EXPECT_EQ(static_cast<int>(scroller->content->ChildrenView().size()), scroller->CreatedCellCount());
}

TEST_F(ScrollerTest, EmptyListShowsNothingAndClearActiveEmptiesTheCallersList) {
    scroller->SetDatas(Items(0));
    EXPECT_EQ(scroller->VisibleCellCount(), 0);
    auto data = Items(30);
    scroller->SetDatas(data);
    EXPECT_GT(scroller->VisibleCellCount(), 0);
    scroller->ClearActive();
    EXPECT_TRUE(data->empty());
    EXPECT_EQ(scroller->VisibleCellCount(), 0);
    EXPECT_EQ(scroller->GetItemsCount(), 0);
}

TEST_F(ScrollerTest, ChangesToTheCallersListShowLaterWhileTheCountStays) {
    auto data = Items(12);
    scroller->SetDatas(data);
    (*data)[4] = 999;
    // The count was fixed at 12 by SetDatas, so this thirteenth entry gets no cell even after
    // Refresh.
    data->push_back(1234);
    EXPECT_EQ(scroller->GetItemsCount(), 12);
    scroller->Refresh();
    RecordingCell* c = CellOf(scroller->GetCellViewsHolderIfVisible(4));
    EXPECT_EQ(c->shownValue, 999);
    EXPECT_EQ(scroller->GetCellViewsHolderIfVisible(12), nullptr);
    // A list that shrank under the grid hands the cell nothing instead of reading past its end.
    data->resize(3);
    scroller->Refresh();
    // Item 5 still has a cell, since the count stays 12, but the list ends at index 2.
    EXPECT_EQ(CellOf(scroller->GetCellViewsHolderIfVisible(5))->shownValue, -1);
}

TEST_F(ScrollerTest, RefreshUpdatesEveryVisibleCellOnce) {
    auto data = Items(9);
    scroller->SetDatas(data);
    std::vector<int> before;
    // Taken as a baseline because SetDatas has already updated the cells; the check is on the
    // difference of one.
    for (auto* h : scroller->VisibleHolders()) before.push_back(CellOf(h)->updates);
    scroller->Refresh();
    auto holders = scroller->VisibleHolders();
    ASSERT_EQ(holders.size(), before.size());
    for (std::size_t i = 0; i < holders.size(); ++i) EXPECT_EQ(CellOf(holders[i])->updates, before[i] + 1);
}

TEST_F(ScrollerTest, SmoothScrollPutsTheItemWhereAsked) {
    auto data = Items(300);
    scroller->SetDatas(data);
    // Row 50 starts 8500 units down; offset 0.5 and pivot 0 put its top edge mid-viewport.
    bool done = false;
    scroller->SmoothScrollTo(150, 0.15f, 0.5f, 0.0f, [&] { done = true; });
    EXPECT_TRUE(scroller->IsSmoothScrolling());
    // Ten frames of 0.016 s pass the 0.15 s duration; the limit of 12 ends the loop if the
    // callback never comes.
    for (int i = 0; i < 12 && !done; ++i) engine::Application::Step(0.016f);
    EXPECT_TRUE(done);
    // Row 50 starts at 8500, less half the view, 640: 7860.
    EXPECT_NEAR(scroller->ScrollOffset(), 50 * 170.0f - 640.0f, 0.01f);
    ExpectShowsWhatIsSeen(*data);
    // At once with no duration; clamped at the ends.
    scroller->SmoothScrollTo(0, 0.0f);
    EXPECT_EQ(scroller->ScrollOffset(), 0.0f);
    scroller->SmoothScrollTo(299, 0.0f);
    EXPECT_NEAR(scroller->ScrollOffset(), scroller->ContentLength() - 1280.0f, 0.01f);
}

TEST_F(ScrollerTest, CellSizeComesFromTheTemplateOrItsLayoutElement) {
    auto* layout = scroller->cellTemplate->GetComponent<engine::LayoutElement>();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->preferredWidth, 220.0f);
    EXPECT_EQ(layout->preferredHeight, 160.0f);
    EXPECT_FALSE(scroller->cellTemplate->activeSelf());

    // Without the automatic size the template's own layout element decides.
    auto asset = engine::Resources::Load<engine::TextAsset>("Test/LongGrid");
    ASSERT_NE(asset, nullptr);
    std::string text = asset->text;
    // Changes the first match alone and fails when there is none, so a changed template can't turn
    // this into a test of the unmodified text unnoticed.
    auto replace = [&](const std::string& from, const std::string& to) {
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("\"cellsPerLine\"", "\"__AUTO_ITEM_SIZE\": false, \"cellsPerLine\"");
    replace("{\"type\": \"Image\"",
            "{\"type\": \"LayoutElement\", \"fields\": {\"preferredWidth\": 100, \"preferredHeight\": 300}}, "
            "{\"type\": \"Image\"");
    auto json = VornPlugin::Data::Json::JObject::Parse(text);
    GameObject* other = engine::Template::Instantiate(*json);
    auto* s = other->GetComponent<SimpleScroller>();
    // A second instance has its own cell template, which the recorder added in SetUp did not
    // reach.
    s->cellTemplate->AddComponent<RecordingCell>();
    s->SetDatas(Items(30));
    // 1280 / 310 -> rows 0..4 overlap the viewport.
    EXPECT_EQ(s->VisibleCellCount(), 15);
    auto* first = static_cast<engine::RectTransform*>(s->GetCellViewsHolderIfVisible(0)->root->transform());
    EXPECT_EQ(first->rect().width, 100.0f);
    EXPECT_EQ(first->rect().height, 300.0f);
}
