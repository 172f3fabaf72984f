// The host callbacks table: ids, one-shot answers, content that is not an object.
#include "services/NativeDelegate.h"

#include <gtest/gtest.h>

using namespace VornPlugin::Data::Json;

namespace {

TEST(NativeDelegateTest, CallbacksAreNumberedFromOneAndAnsweredOnce) {
    NativeDelegate d;
    EXPECT_EQ(d.WrapCallback(nullptr), -1);
    std::vector<std::string> answers;
    const int a = d.WrapCallback([&](const JObjectPtr& o) { answers.push_back(o ? o->ToString() : "null"); });
    const int b = d.WrapCallback([&](const JObjectPtr& o) { answers.push_back(o ? o->ToString() : "null"); });
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    d.OnCallback(-1, "{}");
    d.OnCallback(b, "[1]");
    d.OnCallback(a, R"({"ok":1})");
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
    d.OnEvent("User.Logout", "garbage");
    d.OnEvent("Other", "{}");
    EXPECT_EQ(seen, "aba-");
}

} // namespace
