// Shared helpers for the engine core tests: a clean world per test and a behaviour that writes
// every life-cycle call into one journal.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace coretest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public engine::Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void Note(const std::string& what) { Journal().push_back(name() + ":" + what); }
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Shutdown();
        Journal().clear();
    }
    void TearDown() override {
        engine::Application::Shutdown();
        Journal().clear();
    }
    static void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine::Application::Step(dt);
    }
    // The journal since the last call, then cleared.
    static std::vector<std::string> Take() {
        auto out = Journal();
        Journal().clear();
        return out;
    }
};

} // namespace coretest
