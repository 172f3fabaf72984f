// Purchases against a local TLS back end and the desktop host: the item list with good and bad
// records, purchases that are paid, cancelled or failed, goods paid in one run and delivered at the
// next start (saved at once), restores that never pay diamonds, and a back end that never answers.
#include "services/BackEndTestSupport.h"
#include "services/IAPModule.h"

#include "game/ClientTestSupport.h"
#include "game/GameModule.h"

#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

using namespace VornPlugin::Data::Json;
using testsupport::LocalBackEnd;
using testsupport::TlsTestServer;
using VornPlugin::VornGameCenter::VornGameCenter;

namespace {

constexpr const char* DIAMONDS = R"({"id": 1, "name": "d60", "payload": [[1000, 60]], "info": {"name": "60",
    "desc": "sixty", "img": "Icon_D1"}, "usPrice": 0.99, "cnPrice": 6, "googlePlayID": "gp.d60", "order": 3})";
constexpr const char* NO_ADS = R"({"id": 2, "name": "noads", "payload": [[1001, 1], [1000, 188]], "info":
    {"name": "No ads", "desc": "", "img": "Icon_NoAds", "type": 1}, "usPrice": 2.99, "cnPrice": 18, "order": 1})";

class IAPModuleTest : public clienttest::ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        web_ = engine::WebRequest::Settings();
        center_ = VornGameCenter::Settings();
        VornGameCenter::ResetRun();
        engine::WebRequest::Settings().caBundle = server.CaPem().string();
        engine::WebRequest::Settings().connectTimeout = 5.0;
        engine::WebRequest::Settings().reachability = 1;
        VornGameCenter::Settings().BaseURL = server.BaseUrl();
        VornGameCenter::Settings().RequestTimeout = 5.0f;
        SetReplies({});
    }
    void TearDown() override {
        VornGameCenter::ResetRun();
        ClientFixture::TearDown();
        engine::WebRequest::Settings() = web_;
        VornGameCenter::Settings() = center_;
    }

    // The result "P" of each order action; an action not named answers with no result.
    void SetReplies(std::map<std::string, std::string> results) {
        replies_ = std::make_shared<std::map<std::string, std::string>>(std::move(results));
        backEnd.SetAnswer([replies = replies_](const std::string& action, const std::string&) {
            auto found = replies->find(action);
            return LocalBackEnd::Reply{200,
                                       found == replies->end() ? R"({"P": null})" : R"({"P": )" + found->second + "}"};
        });
    }
    void SetHost(const std::string& settings) { testsupport::WriteFile(data_ / "DesktopHost.json", settings); }

    // Steps frames until done() holds; false when `seconds` of real time pass first.
    static bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::Application::Step(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // The client started, with the start-up delivery's request answered.
    IAPModule& Start() {
        Client* client = StartClient();
        EXPECT_TRUE(Client::IsInited());
        EXPECT_TRUE(RunUntil([&] { return backEnd.Received("Order.GetPayResult").size() >= payResultsSeen_ + 1; }));
        payResultsSeen_ = backEnd.Received("Order.GetPayResult").size();
        // Time for its reply to come back and be taken up.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        RunUntil([&] { return std::chrono::steady_clock::now() > until; });
        return *client->Get<IAPModule>();
    }
    // A second run of the program, without the first having saved on its way out.
    IAPModule& StartAgain() {
        engine::MainThreadQueue::Clear();
        Client::Ins->Destroy();
        Client::Ins = nullptr;
        VornGameCenter::ResetRun();
        testsupport::RestartHeadless();
        return Start();
    }
    std::shared_ptr<IAPProduct> Product(IAPModule& iap, int id) {
        bool listed = false;
        iap.UpdateProducts([&] { listed = true; });
        EXPECT_TRUE(RunUntil([&] { return listed; }));
        auto found = iap.Products.find(id);
        return found == iap.Products.end() ? nullptr : found->second;
    }
    // The diamonds of the save document as it is on disk now.
    int SavedDiamonds() const { return JObject::OptParse(SavedText())->Item("ModGame")->Item("Diamond")->OptInt(-1); }

    TlsTestServer server;
    LocalBackEnd backEnd{server};

private:
    engine::WebSettings web_;
    VornPlugin::VornGameCenter::VornGameCenterSettings center_;
    std::shared_ptr<std::map<std::string, std::string>> replies_;
    std::size_t payResultsSeen_ = 0;
};

TEST_F(IAPModuleTest, ItemListKeepsTheGoodRecordsAndSkipsEachBadOneWithALogLine) {
    IAPModule& iap = Start();
    SetReplies({{"Order.GetList", std::string("[") + DIAMONDS + ", " + NO_ADS +
                                      R"(, {"id": 3, "payload": [], "info": {}, "usPrice": 1, "cnPrice": 1, "order": 0},
                                      {"id": 1, "name": "again", "payload": [], "info": {}, "usPrice": 1,
                                       "cnPrice": 1, "order": 0}, "text", {"id": "4", "name": "x"}])"}});
    ASSERT_NE(Product(iap, 1), nullptr);
    const auto list = iap.GetProductList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->ID, 2); // order 1 before order 3
    EXPECT_EQ(list[0]->Type, IAPProductType::NonConsumable);
    EXPECT_EQ(list[0]->ImgName, "Icon_NoAds");
    EXPECT_EQ(list[1]->Type, IAPProductType::Consumable);
    EXPECT_EQ(list[1]->OtherInfo->ToString(), R"({"productType":0,"desc":"sixty","payType":"test"})");
    int skipped = 0;
    for (const auto& [level, line] : logs) skipped += line.find("skipped") != std::string::npos;
    EXPECT_EQ(skipped, 4);
    EXPECT_EQ(backEnd.Received("Order.GetList").back(), R"({"appId":")" + VornGameCenter::AppConfig()->AppID() +
                                                            R"(","pkgType":"desktop","udid":")" +
                                                            VornGameCenter::AppConfig()->UDID() + R"(","uid":")" +
                                                            VornGameCenter::CurUid().value_or("?") + R"("})");

    // A list that is no array leaves the shop empty, and the caller is still answered.
    SetReplies({{"Order.GetList", R"({"id": 1})"}});
    EXPECT_EQ(Product(iap, 1), nullptr);
    EXPECT_TRUE(iap.Products.empty());
}

TEST_F(IAPModuleTest, PurchasesThatArePaidCancelledOrFailed) {
    struct Case {
        const char* host;
        const char* createOrder; // result of "Order.CreateOrder"
        const char* goods;       // what the dialog gets
        int diamonds;            // saved right after the dialog credited the goods
    };
    const Case cases[] = {
        {R"({"PayResult": "success"})", R"({"usPrice": 0.99, "cnPrice": 6, "orderId": "o-1"})", "[[1000,60],[1000,60]]",
         120},
        {R"({"PayResult": "cancel"})", R"({"usPrice": 0.99, "cnPrice": 6, "orderId": "o-2"})", "null", 0},
        {R"({"PayResult": "failure"})", R"({"usPrice": 0.99, "cnPrice": 6, "orderId": "o-3"})", "null", 0},
        {R"({"PayResult": "success"})", "null", "null", 0}, // no order made: no payment at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " " + c.createOrder);
        SetHost(c.host);
        SetReplies({{"Order.GetList", std::string("[") + DIAMONDS + "]"}});
        IAPModule& iap = Client::Ins ? StartAgain() : Start();
        GameModule& game = *Client::Ins->Game();
        game.Diamond = 0;
        Client::Ins->Save();
        auto product = Product(iap, 1);
        ASSERT_NE(product, nullptr);
        SetReplies({{"Order.GetList", std::string("[") + DIAMONDS + "]"},
                    {"Order.CreateOrder", c.createOrder},
                    {"Order.GetPayResult", R"([{"payload": [[1000, 60]], "count": 2}, {"payload": [[1000, 5]],
                                               "count": 0}])"}});
        bool answered = false;
        std::string goods;
        product->Consumable(
            [&](const JArrayPtr& paid) {
                answered = true;
                goods = paid ? paid->ToString() : "null";
                if (paid)
                    for (const auto& row : *paid) game.AddDiamond(row->Item(1)->OptInt(0));
            },
            false);
        ASSERT_TRUE(RunUntil([&] { return answered; }));
        EXPECT_EQ(goods, c.goods);
        EXPECT_EQ(SavedDiamonds(), c.diamonds);
        EXPECT_EQ(JObject::OptParse(backEnd.Received("Order.CreateOrder").back())->Item("payType")->OptString(),
                  "test");
    }
}

TEST_F(IAPModuleTest, GoodsPaidInOneRunAreDeliveredOnceAtTheNextStartAndSavedAtOnce) {
    SetHost(R"({"PayResult": "success"})");
    SetReplies({{"Order.GetList", std::string("[") + DIAMONDS + "]"},
                {"Order.CreateOrder", R"({"usPrice": 0.99, "cnPrice": 6, "orderId": "o-9"})"},
                {"Order.GetPayResult", "[]"}});
    IAPModule& iap = Start();
    // Paid, but the back end has not booked the payment yet: nothing to deliver now.
    bool answered = false;
    JArrayPtr goods;
    Product(iap, 1)->Consumable(
        [&](const JArrayPtr& paid) {
            answered = true;
            goods = paid;
        },
        false);
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->Count(), 0);

    // The next start finds the payment; the back end hands it out once.
    SetReplies({{"Order.GetPayResult", R"([{"payload": [[1000, 50], [1001, 1], [1000, 20]], "count": 1}])"}});
    StartAgain();
    const int delivered = 50 + 20 + GameModule::REMOVE_ADS_DIAMOND;
    EXPECT_EQ(Client::Ins->Game()->Diamond, delivered);
    EXPECT_TRUE(Client::Ins->Game()->IsNoADS);
    EXPECT_EQ(SavedDiamonds(), delivered); // on disk before any clean shutdown

    SetReplies({{"Order.GetPayResult", "[]"}});
    StartAgain();
    EXPECT_EQ(Client::Ins->Game()->Diamond, delivered);
}

TEST_F(IAPModuleTest, RestoringTwiceGrantsTheFlagOnceAndNoDiamonds) {
    SetHost(R"({"Restore": true})");
    SetReplies({{"Order.GetList", std::string("[") + DIAMONDS + ", " + NO_ADS + "]"}});
    IAPModule& iap = Start();
    GameModule& game = *Client::Ins->Game();
    auto product = Product(iap, 2);
    ASSERT_NE(product, nullptr);
    for (int i = 0; i < 2; ++i) {
        bool answered = false;
        product->Restore([&](const JArrayPtr& goods) {
            answered = true;
            ASSERT_NE(goods, nullptr);
            EXPECT_EQ(goods->ToString(), "[[1001,1]]");
            game.RemoveAds(true);
        });
        ASSERT_TRUE(RunUntil([&] { return answered; }));
    }
    EXPECT_TRUE(game.IsNoADS);
    EXPECT_EQ(game.Diamond, 0);
    // A purchase answered again after the restore pays no diamonds either.
    IAPModule::DeliverGoods(JArray::Parse("[[1001, 1]]"));
    EXPECT_EQ(game.Diamond, 0);
    EXPECT_EQ(SavedDiamonds(), 0);

    // A consumable is never restored.
    bool refused = false;
    Product(iap, 1)->Restore([&](const JArrayPtr& goods) { refused = goods == nullptr; });
    EXPECT_TRUE(refused);
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "This Product is not NonConsumable, can not restore!"));
}

TEST_F(IAPModuleTest, AHungBackEndEndsEveryWaitWithinTheTimeOut) {
    SetReplies({{"Order.GetList", std::string("[") + DIAMONDS + "]"}});
    IAPModule& iap = Start();
    auto product = Product(iap, 1);
    ASSERT_NE(product, nullptr);
    server.NeverAnswer("/api");
    VornGameCenter::Settings().RequestTimeout = 0.3f;
    bool listed = false;
    bool bought = false;
    JArrayPtr goods = std::make_shared<JArray>();
    iap.UpdateProducts([&] { listed = true; });
    product->Consumable(
        [&](const JArrayPtr& paid) {
            bought = true;
            goods = paid;
        },
        false);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunUntil([&] { return listed && bought; }, 3.0));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_TRUE(iap.Products.empty());
    EXPECT_EQ(goods, nullptr); // the dialog shows its failure tip
}

} // namespace
