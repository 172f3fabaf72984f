// Shared fixture of the tween tests: a clean world and no tweens left over, frames stepped with
// deltas that add up exactly in binary.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

namespace tweentest {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    static void Clean() {
        engine::Tween::KillAll();
        engine::Application::Shutdown();
        engine::Time::SetTimeScale(1.0f);
    }
    static void Frames(int n, float dt = 0.125f) {
        for (int i = 0; i < n; ++i) engine::Application::Step(dt);
    }
    static engine::Transform* Object(const char* name = "tweened", engine::Vector3 at = {}) {
        auto* t = engine::GameObject::Create(name)->transform();
        t->SetLocalPosition(at);
        return t;
    }
};

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace tweentest
