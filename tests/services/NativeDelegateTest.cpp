// The host callbacks table: ids, one-shot answers, content that is not an object.
#include "services/NativeDelegate.h"

#include <gtest/gtest.h>

using namespace VornPlugin::Data::Json;

namespace {

// Callback `b` is answered before `a`, so the expected list follows the order of the answers, not
// of the ids.
TEST(NativeDelegateTest, CallbacksAreNumberedFromOneAndAnsweredOnce) {
    NativeDelegate d;
    // A missing callback gets -1 and uses up no number: the next one is still 1.
    EXPECT_EQ(d.WrapCallback(nullptr), -1);
    std::vector<std::string> answers;
    const int a = d.WrapCallback([&](const JObjectPtr& o) { answers.push_back(o ? o->ToString() : "null"); });
    const int b = d.WrapCallback([&](const JObjectPtr& o) { answers.push_back(o ? o->ToString() : "null"); });
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    d.OnCallback(-1, "{}");
    // Valid JSON that is no object still answers the callback, with null.
    d.OnCallback(b, "[1]");
    d.OnCallback(a, R"({"ok":1})");
    // Ignored, since the first answer took the entry out of the table; an unknown id such as 99 is
    // ignored as well.
    d.OnCallback(a, R"({"ok":2})");
    d.OnCallback(99, "{}");
    EXPECT_EQ(answers, (std::vector<std::string>{"null", R"({"ok":1})"}));
    EXPECT_TRUE(d.cbList.empty());
    EXPECT_EQ(d.WrapCallback([](const JObjectPtr&) {}), 3); // ids are never reused
}

TEST(NativeDelegateTest, EventsReachEveryHandlerInOrder) {
    NativeDelegate d;
    std::string seen;
    d.RegisterEvent("User.Logout", [&](const JObjectPtr&) { seen += "a"; });
    d.RegisterEvent("User.Logout", [&](const JObjectPtr& o) { seen += o ? "b" : "-"; });
    d.OnEvent("User.Logout", "{}");
    // Unreadable content does not stop the event: both handlers run and get null, which adds "a-"
    // to the "ab" before it.
    d.OnEvent("User.Logout", "garbage");
    d.OnEvent("Other", "{}");
    EXPECT_EQ(seen, "aba-");
}

TEST(NativeDelegateTest, RemovingTakesOutTheLastRegistrationOfTheHandler) {
    NativeDelegate d;
    std::string seen;
    // RegisterEvent returns the handler, and that value is what RemoveEvent uses to find it.
    auto a = d.RegisterEvent("E", [&](const JObjectPtr&) { seen += "a"; });
    auto b = d.RegisterEvent("E", [&](const JObjectPtr&) { seen += "b"; });
    d.RegisterEvent("E", a); // a, b, a
    d.RemoveEvent("E", a);
    d.OnEvent("E", "{}");
    // Removing the first "a" instead of the last would give "ba".
    EXPECT_EQ(seen, "ab");
    d.RemoveEvent("Unknown", a);
    d.RemoveEvent("E", a);
    d.RemoveEvent("E", b);
    d.RemoveEvent("E", b); // nothing left to remove
    seen.clear();
    d.OnEvent("E", "{}");
    EXPECT_EQ(seen, "");
    EXPECT_EQ(d.evtList.count("E"), 1u); // the name stays, with an empty list
    EXPECT_EQ(d.evtList.count("Unknown"), 0u);
}

} // namespace
