/*
 * Checks that posted work stays queued until Drain runs it in posting order, and that an exception
 * in one item is logged instead of reaching the caller of Drain.
 */
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace engine;

TEST(MainThreadQueue, RunsWorkFromOtherThreadsInOrderOnDrain) {
    MainThreadQueue::Clear();
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) MainThreadQueue::Post([&seen, i] { seen.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(seen.empty());
    MainThreadQueue::Drain();
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForNextDrainAndThrowsAreLogged) {
    MainThreadQueue::Clear();
    int runs = 0;
    std::vector<std::string> errors;
    auto token = Log::AddListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Exception) errors.push_back(line);
    });
    // The nested item must outlast the first Drain: runs is 1 after it and 2 after the second.
    // Posting before the throw shows that the failure does not lose the new item.
    MainThreadQueue::Post([&] {
        ++runs;
        MainThreadQueue::Post([&] { ++runs; });
        throw std::runtime_error("boom");
    });
    MainThreadQueue::Drain();
    EXPECT_EQ(runs, 1);
    MainThreadQueue::Drain();
    EXPECT_EQ(runs, 2);
    Log::RemoveListener(token);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}
