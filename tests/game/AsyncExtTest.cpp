// The sequential walk: order, waiting for late continuations, and continuations misused.
#include "game/AsyncExt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(AsyncExtTest, WalksInOrderAndWaitsForEachContinuation) {
    std::vector<std::string> journal;
    std::vector<std::function<void()>> pending;
    std::vector<int> list = {1, 2, 3};
    AsyncExt::ForEachAsync<int>(
        list,
        [&](int v, std::function<void()> next) {
            journal.push_back("step " + std::to_string(v));
            if (v == 2)
                pending.push_back(std::move(next)); // answers later
            else
                next();
        },
        [&] { journal.push_back("done"); });
    list.push_back(4); // the caller's list may change meanwhile
    EXPECT_EQ(journal, (std::vector<std::string>{"step 1", "step 2"}));
    ASSERT_EQ(pending.size(), 1u);
    pending[0]();
    EXPECT_EQ(journal, (std::vector<std::string>{"step 1", "step 2", "step 3", "done"}));
    // A second call of one continuation moves nothing on.
    pending[0]();
    EXPECT_EQ(journal.size(), 4u);
}

TEST(AsyncExtTest, AnEmptySequenceFinishesAtOnce) {
    bool done = false;
    AsyncExt::ForEachAsync<int>(
        {}, [](int, std::function<void()>) { FAIL(); }, [&] { done = true; });
    EXPECT_TRUE(done);
    // A null final callback is fine.
    AsyncExt::ForEachAsync<int>(
        {1}, [](int, std::function<void()> next) { next(); }, nullptr);
}

} // namespace
