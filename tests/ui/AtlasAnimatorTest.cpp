/*
 * Checks that Atlas finds sprites by name and that AnimatorCheckEnd raises its notice once per
 * pass of a clip. The atlas tests fill the two parallel lists by hand, or load a real atlas after
 * RegisterTypes, and then look names up. The animator tests build one looping state and collect
 * each notice through a callback, either by stepping the application frame by frame or by placing
 * the animator at a chosen time and calling Check directly.
 */
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture2D.h"
#include "foundation/localization/LResources.h"
#include "ui/AnimatorCheckEnd.h"
#include "ui/Atlas.h"
#include "ui/UIRegistration.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VornUI;

namespace {

std::shared_ptr<engine::Sprite> MakeSprite(const std::string& name) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    return s;
}

} // namespace

TEST(AtlasTest, NamesMapToTheirFirstSpriteAndMissingSpritesAreLogged) {
    Atlas atlas;
    auto first = MakeSprite("a1"), second = MakeSprite("a2"), other = MakeSprite("b");
    // The lists pair up by index: "Icon_A" stands at 0 and 2, so the lookup must give the sprite
    // at 0, and "Icon_Gone" is paired with null.
    atlas.Sprites = {first, nullptr, second, other};
    atlas.SpriteNames = {"Icon_A", "Icon_Gone", "Icon_A", "Icon_B"};
    std::vector<std::string> errors;
    auto token = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    EXPECT_EQ(atlas.GetSprite("Icon_A"), first);
    EXPECT_EQ(atlas.GetSprite("Icon_B"), other);
    // Two lookups leave one error, so a null entry is reported once and not on each call. The
    // later lookups of that name return null without logging again.
    EXPECT_EQ(errors, std::vector<std::string>{"null sprite for Icon_Gone"});
    errors.clear();
    EXPECT_EQ(atlas.GetSprite("Icon_Gone"), nullptr);
    EXPECT_EQ(atlas.GetSprite("Icon_Nowhere"), nullptr);
    EXPECT_TRUE(errors.empty());
    // The listener writes to the local errors vector, so it has to go before that vector does.
    engine::Log::RemoveListener(token);
}

TEST(AtlasTest, AnAtlasWithoutSpritesHasNone) {
    Atlas atlas;
    atlas.SpriteNames = {"Icon_A"};
    EXPECT_EQ(atlas.GetSprite("Icon_A"), nullptr);
    EXPECT_FALSE(atlas.Dics.has_value());
}

TEST(AtlasTest, TheGeneratedIconAtlasLoadsByPath) {
    RegisterTypes();
    auto atlas = engine::Resources::Load<Atlas>("UI/Atlas/Icon");
    ASSERT_NE(atlas, nullptr);
    ASSERT_FALSE(atlas->Sprites.empty());
    // Equal sizes, with Sprites known not to be empty, make the front() call on SpriteNames valid.
    ASSERT_EQ(atlas->Sprites.size(), atlas->SpriteNames.size());
    // The game's own loaders (downloaded files first, language folder first) reach it too.
    EXPECT_EQ(VornPlugin::LResources::Load<Atlas>("UI/Atlas/Icon"), atlas);
    const std::string& name = atlas->SpriteNames.front();
    auto sprite = atlas->GetSprite(name);
    ASSERT_NE(sprite, nullptr);
    EXPECT_NE(sprite->texture(), nullptr);
}

class CheckEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypes();
        object = engine::GameObject::Create("Anim");
        animator = object->AddComponent<Animator>();
        AnimatorState state;
        state.name = "Loop";
        AnimationClip clip;
        clip.name = "Spin";
        clip.length = 2.0f;
        state.clips.push_back(clip);
        // push_back copies the state, so its clip has to be added before this.
        animator->states.push_back(state);
        check = object->AddComponent<AnimatorCheckEnd>();
        check->OnAnimatorStateEnd = [this](const AnimatorStateInfo& info, const AnimationClip* c) {
            reports.push_back(info.normalizedTime);
            // The clip pointer is null for a state without clips, which the placeholder text makes
            // visible to the tests.
            clipName = c ? c->name : "<none>";
        };
    }
    void TearDown() override { engine::Application::Shutdown(); }

    engine::GameObject* object = nullptr;
    Animator* animator = nullptr;
    AnimatorCheckEnd* check = nullptr;
    std::vector<float> reports;
    std::string clipName;
};

TEST_F(CheckEndTest, ALoopingStateReportsOncePerLoopAtNinetyPercent) {
    for (int frame = 0; frame < 60 * 6; ++frame) engine::Application::Step(1.0f / 60.0f);
    ASSERT_EQ(reports.size(), 3u);
    // Seconds into the run at each report: about 1.8, 3.8 and 5.8.
    for (std::size_t i = 0; i < reports.size(); ++i) {
        // Normalized time times the 2 s clip length gives seconds: 0.9 becomes 1.8. A report can
        // come up to one frame late, hence the tolerance of 1/60 s.
        EXPECT_NEAR(reports[i] * 2.0f, 1.8f + 2.0f * static_cast<float>(i), 1.0f / 60.0f + 1e-3f);
    }
    EXPECT_EQ(clipName, "Spin");
}

TEST_F(CheckEndTest, AJumpOverTheEndReportsAtOnceAndRearmsOnTheNextPass) {
    struct Step {
        float time;
        bool reported;
    };
    // Normalized times seen frame by frame, and whether that frame raises the notice.
    const Step steps[] = {{0.5f, false}, {0.85f, false}, {1.02f, true},  {1.05f, false},
                          {1.5f, false}, {1.9f, true},   {1.95f, false}, {2.1f, false}};
    int expected = 0;
    for (const auto& s : steps) {
        // Play sets the time directly, so a frame can skip the threshold: 0.85 to 1.02 passes 0.9
        // unseen and still reports, while 2.1 does not, as 1.9 already reported that pass.
        animator->Play("Loop", s.time);
        check->Check();
        if (s.reported) ++expected;
        EXPECT_EQ(static_cast<int>(reports.size()), expected) << "at " << s.time;
    }
}

TEST_F(CheckEndTest, AStateWithoutAClipReportsNoClip) {
    animator->states[0].clips.clear();
    animator->Play("Loop", 0.95f);
    check->Check();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(clipName, "<none>");
}
