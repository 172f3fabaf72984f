// The advertisement module's own rules: the house ad's hide window from the remote configuration,
// and the rect text that places native and floating ads over a UI element.
#include "services/AdsModule.h"

#include "common/TestSupport.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VornPlugin::Data::Json;

namespace {

// Days are numbered from 0 for Sunday, but the list starts with Monday and puts Sunday last. A
// range whose start is above its end wraps: 5 to 1 gives Friday, Saturday, Sunday and Monday,
// stored as 1, 5, 6, 0. One object serves all the cases, so each call must replace the previous
// list.
TEST(AdShowTimeTest, WeekDaysRunMondayFirstAndWrap) {
    struct Case {
        int start, end;
        std::vector<int> days;
    };
    const Case cases[] = {
        {1, 5, {1, 2, 3, 4, 5}}, {5, 1, {1, 5, 6, 0}}, {0, 3, {1, 2, 3, 0}}, {3, 3, {3}}, {6, 0, {6, 0}},
    };
    AdShowTime time(JArray::Parse("[[1, 5], [12, 14]]"));
    for (const Case& c : cases) {
        time.GetWeekDays(c.start, c.end);
        EXPECT_EQ(time.weekDays, c.days) << c.start << "-" << c.end;
    }
}

TEST(AdShowTimeTest, HideWindowByDayAndHour) {
    // The order matters: the enumerators give Sun = 0 to Sat = 6, the same day numbers as in the
    // window text.
    enum { Sun, Mon, Tue, Wed, Thu, Fri, Sat };
    struct Case {
        const char* adHideTime;
        int day, hour;
        bool show;
    };
    // The first pair is a range of days with both ends included, the second a range of hours
    // without its end: [12, 14] hides at 12 and 13 but not at 14. An end of 24 is allowed, so [0,
    // 24] covers the whole day. Day 7, hour 25, negative numbers, text in place of a number and
    // extra entries each make the whole window unusable.
    const Case cases[] = {
        {"[[1, 5], [12, 14]]", Wed, 13, false},
        {"[[1, 5], [12, 14]]", Wed, 14, true},
        {"[[1, 5], [12, 14]]", Wed, 11, true},
        {"[[1, 5], [12, 14]]", Mon, 12, false},
        {"[[1, 5], [12, 14]]", Sat, 13, true},
        {"[[6, 0], [0, 24]]", Sat, 0, false},
        {"[[6, 0], [0, 24]]", Sun, 23, false},
        {"[[6, 0], [0, 24]]", Mon, 10, true},
        {"[[5, 1], [0, 24]]", Sun, 5, false},
        {"[[5, 1], [0, 24]]", Tue, 5, true},
        {"[[3, 3], [10, 10]]", Wed, 10, true}, // an empty range of hours hides nothing
        // No usable window: the ad may always show.
        {"[]", Wed, 13, true},
        {"[[1, 5]]", Wed, 13, true},
        {"[[1, 5], [12]]", Wed, 13, true},
        {"[[1, 5], [\"12\", 14]]", Wed, 13, true},
        {"[[1, 5], [12, 14], [1, 1]]", Wed, 13, true},
        {"[[1, 5], {\"a\": 1}]", Wed, 13, true},
        {"[[1, 7], [12, 14]]", Wed, 13, true},
        {"[[-1, 5], [12, 14]]", Wed, 13, true},
        {"[[1, 5], [12, 25]]", Wed, 13, true},
        {"[[1, 5], [-1, 14]]", Wed, 13, true},
    };
    for (const Case& c : cases) {
        AdShowTime time(JArray::Parse(c.adHideTime));
        EXPECT_EQ(time.IsShowAt(c.day, c.hour), c.show) << c.adHideTime << " day " << c.day << " " << c.hour << ":00";
    }
    // IsShow takes no day or hour, but with no window the answer is the same at any time, so this
    // check does not depend on when it runs.
    EXPECT_TRUE(AdShowTime(nullptr).IsShow());
}

// The text is x|y|width|height as fractions of the screen, with y measured down from the top. At
// 720 x 1280 the slot's upper side is at 1120 from the bottom, so y is (1280 - 1120) / 1280 =
// 0.125. There is no fixture, so the test starts and stops the engine itself.
TEST(AdsModuleTest, RectTextOfAnElementAtTwoScreenShapes) {
    testsupport::RestartHeadless();
    engine::GameObject* root = engine::GameObject::Create("Canvas", std::make_unique<engine::RectTransform>());
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>();
    auto element = [root](const char* name) {
        auto* rect = static_cast<engine::RectTransform*>(
            engine::GameObject::Create(name, std::make_unique<engine::RectTransform>(), root->transform())
                ->transform());
        return rect;
    };
    engine::RectTransform* whole = element("Whole");
    whole->Stretch();
    // 360 x 320 design units, its centre 180 left of and 320 above the screen's centre.
    engine::RectTransform* slot = element("Slot");
    slot->SetSizeDelta({360, 320});
    slot->SetAnchoredPosition({-180, 320});
    struct Case {
        int width, height;
        const char* whole;
        const char* slot;
    };
    // The screen size is kept outside the scene, so it is saved here and restored after the cases.
    const int savedWidth = engine::Screen::width();
    const int savedHeight = engine::Screen::height();
    const Case cases[] = {
        // Design size: the slot spans x 0..360 and y 800..1120 of 720 x 1280.
        {720, 1280, "0|0|1|1", "0|0.125|0.5|0.25"},
        // Wider: the canvas keeps its scale and grows to 1080 wide, so the slot spans x 180..540.
        {1080, 1280, "0|0|1|1", "0.166667|0.125|0.333333|0.25"},
    };
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.width, c.height);
        engine::Canvas::ForceUpdateCanvases();
        EXPECT_EQ(AdsModule::GetCornerInfo(whole, nullptr), c.whole) << c.width << "x" << c.height;
        EXPECT_EQ(AdsModule::GetCornerInfo(slot, nullptr), c.slot) << c.width << "x" << c.height;
    }

    engine::Screen::SetSize(savedWidth, savedHeight);

    // A null rect must end in a logged error for each call, without being read.
    testsupport::LogCapture log(engine::LogLevel::Error);
    AdsModule ads;
    ads.ShowNative(nullptr, nullptr, "");
    ads.ShowFloat(nullptr, nullptr, "");
    EXPECT_TRUE(log.Contains("[AdModule]:ShowNative Rect is NULL"));
    EXPECT_TRUE(log.Contains("[AdModule]:ShowFloat Rect is NULL"));
    engine::Application::Shutdown();
}

} // namespace
