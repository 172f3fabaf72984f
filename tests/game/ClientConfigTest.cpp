// The client configuration: the enciphered build file, and the host and remote layers on top of it.
#include "services/ClientTestSupport.h"

#include "game/ClientConfig.h"
#include "game/ports/BackEnd.h"
#include "game/Defines.h"

#include "foundation/security/DESUtil.h"
#include "foundation/resources/ResManager.h"

#include "engine/io/Paths.h"
#include "engine/io/Resources.h"

#include <gtest/gtest.h>

using namespace VornPlugin::Data::Json;
using VornPlugin::Security::DESUtil;

namespace {

class ClientConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Paths::SetPersistentDataPath(data_.Path());
        engine::Resources::UnloadAll();
        VornPlugin::Update::ResManager::DestroyInstance();
    }
    void TearDown() override {
        VornPlugin::Update::ResManager::DestroyInstance();
        engine::Resources::UnloadAll();
        engine::Paths::ResetAssetRoots();
        engine::Paths::SetPersistentDataPath({});
    }
    // Our own streaming assets in front; the key assets still come from the game's resources.
    void UseOwnAssets() { engine::Paths::SetAssetRoots({assets_.Path(), GAME_SOURCE_ASSETS}); }

    static void ExpectInitialBuildValues(const ClientConfig& c) {
        EXPECT_EQ(c.Version, "");
        EXPECT_EQ(c.VersionCode, 0);
        EXPECT_FALSE(c.TVMode);
        EXPECT_FALSE(c.Log);
        EXPECT_FALSE(c.ShowFPS);
    }

    testsupport::TempDir assets_{"config-assets"};
    testsupport::TempDir data_{"config-data"};
};

TEST_F(ClientConfigTest, TheBuiltConfigDeciphersToItsClearTextSource) {
    engine::Paths::ResetAssetRoots();
    const auto built = std::filesystem::path(GAME_TEST_BINARY_DIR) / "assets/StreamingAssets/Config.json";
    ASSERT_TRUE(std::filesystem::exists(built)) << "build the config_json target first: " << built;
    auto source = JObject::Parse(
        testsupport::ReadFile(std::filesystem::path(GAME_SOURCE_ASSETS) / "StreamingAssets/Config.source.json"));
    ASSERT_NE(source, nullptr);
    auto read = ClientConfig::ReadBuildFile();
    EXPECT_EQ(read->ToString(), source->ToString());

    ClientConfig config = ClientConfig::Load();
    EXPECT_EQ(config.Version, source->Item("Version")->AsString());
    EXPECT_EQ(config.VersionCode, source->Item("VersionCode")->AsInt());
    EXPECT_EQ(config.TVMode, source->Item("TVMode")->AsBool());
    EXPECT_EQ(config.ToJson()->ToString(), std::string("{\"TVMode\":") + (config.TVMode ? "true" : "false") +
                                               ",\"Log\":" + (config.Log ? "true" : "false") +
                                               ",\"ShowFPS\":" + (config.ShowFPS ? "true" : "false") + "}");
}

TEST_F(ClientConfigTest, AMissingUndecipherableOrMalformedBuildFileGivesTheInitialValues) {
    UseOwnAssets();
    struct Case {
        const char* why;
        std::optional<std::string> file;
    };
    const Case cases[] = {
        {"missing", std::nullopt},
        {"not enciphered", std::string("{\"VersionCode\": 5, \"TVMode\": true}")},
        {"wrong key", DESUtil::Encrypt("{\"VersionCode\": 5}", "otherkey", "othervec")},
        {"malformed clear text", DESUtil::DefaultEncrypt("{\"VersionCode\": 5, ")},
        {"clear text not an object", DESUtil::DefaultEncrypt("[5, true]")},
        {"empty", std::string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove(assets_ / "StreamingAssets/Config.json");
        if (c.file) testsupport::WriteFile(assets_ / "StreamingAssets/Config.json", *c.file);
        ClientConfig config;
        EXPECT_NO_THROW(config = ClientConfig::Load());
        ExpectInitialBuildValues(config);
    }
}

TEST_F(ClientConfigTest, ADownloadedConfigWinsOverTheShippedOne) {
    UseOwnAssets();
    testsupport::WriteFile(assets_ / "StreamingAssets/Config.json", DESUtil::DefaultEncrypt(R"({"VersionCode": 1})"));
    testsupport::WriteFile(data_ / "Update/Config",
                           DESUtil::DefaultEncrypt(R"({"Version": "1.2.0", "VersionCode": 12, "ShowFPS": true})"));
    ClientConfig config = ClientConfig::Load();
    EXPECT_EQ(config.Version, "1.2.0");
    EXPECT_EQ(config.VersionCode, 12);
    EXPECT_TRUE(config.ShowFPS);
}

TEST_F(ClientConfigTest, RemoteLayerKeepsOmittedSwitchesButResetsTheFixedDefaults) {
    ClientConfig config;
    int changes = 0;
    config.OnChange = [&] { ++changes; };
    config.OnConfigInited(JObject::Parse(
        R"({"SupportFeedback": false, "ShowInterADInterval": 7, "AdHideTime": [1, 2], "share_url": "https://s"})"));
    ASSERT_NE(config.AdHideTime, nullptr);
    EXPECT_EQ(config.ShareURL.value_or(""), "https://s");

    config.OnConfigInited(JObject::Parse(R"({"SupportIAP": true})"));
    EXPECT_TRUE(config.SupportIAP);
    EXPECT_FALSE(config.SupportFeedback); // kept from the earlier remote layer
    EXPECT_TRUE(config.SupportShare);
    EXPECT_FALSE(config.SupportCDKey);
    EXPECT_EQ(config.ShowInterADInterval, 3);
    EXPECT_EQ(config.AdHideTime, nullptr);
    EXPECT_EQ(config.ShareURL.value_or("unset"), Defines::VORN_GAME_SHARE_URL);
    EXPECT_EQ(config.ServerConfig->ToString(), R"({"SupportIAP":true})");

    config.OnConfigInited(JObject::Parse(R"({"AdHideTime": {"from": 1}})"));
    EXPECT_EQ(config.AdHideTime, nullptr);

    config.OnConfigInited(nullptr);
    EXPECT_TRUE(config.SupportIAP);
    EXPECT_EQ(changes, 4);
}

TEST_F(ClientConfigTest, RemoteLayerTakesTheBackEndAddresses) {
    struct Addresses : ports::BackEnd {
        std::optional<std::string> CheckUpdateURL() override { return "https://u"; }
        std::optional<std::string> FeedBackURL() override { return std::nullopt; }
    } backEnd;
    ClientConfig config;
    ports::Installed<ports::BackEnd>::Install(&backEnd);
    config.OnConfigInited(std::make_shared<JObject>());
    ports::Installed<ports::BackEnd>::Install(nullptr);
    EXPECT_EQ(config.CheckUpdateURL.value_or(""), "https://u");
    EXPECT_FALSE(config.FeedbackURL.has_value());
}

TEST_F(ClientConfigTest, NativeLayerFallsBackToFalseAndKeepsTheTypeName) {
    ClientConfig config;
    config.SetNativeConfig(JObject::Parse(
        R"({"TypeName": "huawei", "CanAutoLogin": true, "SupportPay": true, "UseLumet": true, "LumetAppID": "A1", "IsTivora": true})"));
    EXPECT_EQ(config.TypeName, "huawei");
    EXPECT_TRUE(config.SupportPay);
    EXPECT_EQ(config.LumetAppID, "A1");

    config.SetNativeConfig(JObject::Parse(R"({"SupportQuit": true})"));
    EXPECT_EQ(config.TypeName, "huawei");
    EXPECT_TRUE(config.SupportQuit);
    EXPECT_FALSE(config.SupportPay);
    EXPECT_FALSE(config.CanAutoLogin);
    EXPECT_FALSE(config.UseLumet);
    EXPECT_FALSE(config.IsTivora);
    EXPECT_EQ(config.LumetAppID, "");
    EXPECT_EQ(config.NativeConfig->ToString(), R"({"SupportQuit":true})");

    config.SetNativeConfig(nullptr);
    EXPECT_TRUE(config.SupportQuit);

    ClientConfig fresh;
    fresh.SetNativeConfig(std::make_shared<JObject>());
    EXPECT_EQ(fresh.TypeName, "test");
}

} // namespace
