// The RPC handler table: actions split into module and method, handlers bound from a marked class.
#include "services/rpc/RPCRouter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using VornPlugin::RPC::RPCInvokeAttribute;
using VornPlugin::RPC::RPCReq;
using VornPlugin::RPC::RPCReqPtr;
using VornPlugin::RPC::RPCRouter;

namespace {

class Shop {
public:
    static std::vector<RPCInvokeAttribute<Shop>> RPCInvokeMethods() {
        return {{"Buy", &Shop::Buy}, {"Sell", &Shop::Sell}};
    }
    std::vector<std::string> calls;

private:
    void Buy(const RPCReqPtr& req) { calls.push_back("Buy " + req->Action); }
    void Sell(const RPCReqPtr& req) { calls.push_back("Sell " + req->Action); }
};

// Calls the action's handler; false when there is none.
bool Handles(const RPCRouter& router, const std::string& action) {
    auto handler = router.Get(action);
    if (handler) handler(std::make_shared<RPCReq>(1, action, nullptr));
    return static_cast<bool>(handler);
}

TEST(RPCRouterTest, ActionsAreModuleDotMethod) {
    RPCRouter router;
    int hits = 0;
    router.Register("Game.Echo", [&](const RPCReqPtr&) { ++hits; });
    for (const char* bad : {"Echo", "Game.Echo.More", ""}) {
        EXPECT_THROW(
            {
                try {
                    router.Register(bad, [](const RPCReqPtr&) {});
                } catch (const std::invalid_argument& e) {
                    EXPECT_STREQ(e.what(), "RPC action should be Module.Method");
                    throw;
                }
            },
            std::invalid_argument)
            << bad;
    }
    struct Case {
        const char* action;
        bool found;
    };
    for (const Case& c : {Case{"Game.Echo", true}, Case{"Game.Other", false}, Case{"Other.Echo", false},
                          Case{"Game.Echo.x", false}, Case{"GameEcho", false}}) {
        EXPECT_EQ(Handles(router, c.action), c.found) << c.action;
    }
    EXPECT_EQ(hits, 1);
}

TEST(RPCRouterTest, MarkedMethodsRegisterAndRemove) {
    RPCRouter router;
    Shop shop;
    router.Register("Shop", shop);
    router.Register("Bank", "Pay", [](const RPCReqPtr&) {});
    EXPECT_TRUE(Handles(router, "Shop.Buy"));
    EXPECT_TRUE(Handles(router, "Shop.Sell"));
    EXPECT_EQ(shop.calls, (std::vector<std::string>{"Buy Shop.Buy", "Sell Shop.Sell"}));

    router.Remove("Shop", "Buy");
    EXPECT_FALSE(Handles(router, "Shop.Buy"));
    EXPECT_TRUE(Handles(router, "Shop.Sell"));
    router.Remove("Shop");
    EXPECT_FALSE(Handles(router, "Shop.Sell"));
    EXPECT_TRUE(Handles(router, "Bank.Pay"));
    router.RemoveAll();
    EXPECT_FALSE(Handles(router, "Bank.Pay"));
}

} // namespace
