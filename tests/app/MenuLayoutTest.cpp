// The main menu's layout from a 9:16 phone to a 3:4 tablet and on a tall phone: every button on
// screen and clear of the others and of the title, the panels inside the screen, and every text
// of the menu inside its box in each of the three languages.
#include "AppTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "screens/common/ScreenFit.h"

#include <string>
#include <vector>

using namespace apptest;
using VornPlugin::LanguageEnum;

namespace {

// An object's rect in window pixels.
Rect PixelRect(Transform* t) {
    Vector3 c[4];
    static_cast<RectTransform*>(t)->GetWorldCorners(c);
    Vector2 a = RectTransformUtility::WorldToScreenPoint(c[0]);
    Vector2 b = RectTransformUtility::WorldToScreenPoint(c[2]);
    return Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}

bool Inside(const Rect& r, float w, float h) {
    const float e = 0.5f;
    return r.xMin() >= -e && r.yMin() >= -e && r.xMax() <= w + e && r.yMax() <= h + e;
}

bool Within(const Rect& r, const Rect& area) {
    const float e = 0.5f;
    return r.xMin() >= area.xMin() - e && r.yMin() >= area.yMin() - e && r.xMax() <= area.xMax() + e &&
           r.yMax() <= area.yMax() + e;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() - 0.5f && b.xMin() < a.xMax() - 0.5f && a.yMin() < b.yMax() - 0.5f &&
           b.yMin() < a.yMax() - 0.5f;
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.xMin()) + "," + std::to_string(r.yMin()) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height) + ")";
}

} // namespace

class MenuLayoutTest : public AppFixture {};

TEST_F(MenuLayoutTest, ButtonsStayOnScreenAndApartFromPhoneToTablet) {
    struct Size {
        int w, h;
        ScreenInsets notch;
    };
    // The last two with a notch at the top and a home bar at the bottom.
    const ScreenInsets none{};
    const std::vector<Size> sizes = {
        {720, 1280, none},           {1080, 1920, none}, {960, 1280, none}, {1536, 2048, none},
        {720, 1560, none},           {540, 1200, none},  {1280, 720, none}, {720, 1280, {0, 0, 100, 40}},
        {720, 1560, {0, 0, 120, 50}}};
    const std::vector<std::string> main = {"Content/Main/Btn_Play", "Button",
                                           "TopBar/BtnAddDiamond",  "BottomBar/BtnSign",
                                           "BottomBar/BtnTurn",     "BottomBar/BtnWallPaper",
                                           "BottomBar/BtnOthers"};
    for (const Size& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + (s.notch.top > 0 ? " notched" : ""));
        Screen::SetSimulatedInsets(s.notch);
        ASSERT_TRUE(Boot(s.w, s.h));
        const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
        // Clear of the notch and the home bar.
        const Rect safe = Screen::safeArea();
        std::vector<Rect> rects;
        // Wider than 3:4 the menu keeps to the game area between the black edges.
        ASSERT_NE(ScreenFit::Ins, nullptr);
        const Rect area = PixelRect(ScreenFit::Ins->GameArea.Get());
        for (const std::string& path : main) {
            GameObject* g = Menu(path);
            ASSERT_NE(g, nullptr) << path;
            Rect r = PixelRect(g->transform());
            EXPECT_TRUE(Inside(r, w, h)) << path << " " << Describe(r);
            EXPECT_TRUE(Within(r, area)) << path << " " << Describe(r) << " outside " << Describe(area);
            EXPECT_TRUE(Within(r, safe)) << path << " " << Describe(r) << " outside " << Describe(safe);
            rects.push_back(r);
        }
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i], rects[j])) << main[i] << " overlaps " << main[j];
        // The title of the background stays clear of the buttons.
        Transform* word = GameObject::Find("Canvas/GameArea/SafeArea/MainBG/Word")->transform();
        Rect title = PixelRect(word);
        EXPECT_TRUE(Inside(title, w, h)) << Describe(title);
        for (std::size_t i = 0; i < rects.size(); ++i)
            EXPECT_FALSE(Overlap(title, rects[i])) << "title over " << main[i];

        // The drawer, once open, sits above its button and on screen.
        Tap(Menu("BottomBar/BtnOthers"));
        Seconds(0.6f);
        for (const char* path : {"BottomBar/OthersMask/Others/TogMusic", "BottomBar/OthersMask/Others/TogSound"}) {
            Rect r = PixelRect(Menu(path)->transform());
            EXPECT_TRUE(Inside(r, w, h)) << path;
            EXPECT_FALSE(Overlap(r, rects[6])) << path << " covers the drawer's button";
        }
        // The wallpaper panel opens fully on screen; the level panel fits.
        Tap(Menu("BottomBar/BtnWallPaper"));
        Seconds(0.6f);
        EXPECT_TRUE(Inside(PixelRect(Menu("WallpaperPanel/Panel")->transform()), w, h));
        Menu("WallpaperBack")->SetActive(false);
        MainBoard::Ins->BtnOpenSelectLevel();
        Frames(1);
        EXPECT_TRUE(Inside(PixelRect(Menu("LevelPanel/Panel")->transform()), w, h));
        if (s.w == 960) SaveFrame("menu_tablet_en.png");
    }
    Screen::SetSimulatedInsets({});
}

TEST_F(MenuLayoutTest, TextsFitTheirBoxesInEveryLanguage) {
    const std::vector<std::pair<LanguageEnum, std::string>> langs = {
        {LanguageEnum::en, "en"}, {LanguageEnum::zh, "zh"}, {LanguageEnum::zht, "zht"}};
    for (const auto& [lang, name] : langs) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Boot(720, 1280, lang));
        // Texts with their longest content: the level panel's totals and a three-digit level.
        Levels()->UnlockMaxLevel = Levels()->LevelCount();
        MainBoard::Ins->BtnOpenSelectLevel();
        MainBoard::Ins->scrLevel->ScrollTo(Levels()->LevelCount() - 1);
        Frames(2);
        Economy()->AdsColdTime = 3599.0f;
        Frames(1);
        int checked = 0;
        for (Text* text : MainBoard::Ins->gameObject()->GetComponentsInChildren<Text>(true)) {
            if (text->text().empty()) continue;
            RectTransform* box = text->rectTransform();
            const std::string path = text->transform()->GetPath();
            EXPECT_LE(text->preferredWidth(), box->rect().width + 0.5f) << path << " \"" << text->text() << "\"";
            EXPECT_LE(text->preferredHeight(), box->rect().height + 0.5f) << path << " \"" << text->text() << "\"";
            EXPECT_EQ(text->lineCount(), 1) << path;
            ++checked;
        }
        EXPECT_GE(checked, 5);
        MainBoard::Ins->BtnCloseSelectLevel();
        Frames(1);
        SaveFrame("menu_main_" + name + ".png");
    }
}
