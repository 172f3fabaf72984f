/*
 * Checks reading raw files from the StreamingAssets folders of two asset roots, both directly and
 * through callbacks. Results carry the stored bytes, a text form and an error, and a failure is
 * reported in the result itself. The roots and the main-thread queue are shared static state, so
 * the fixture sets and resets them around each test.
 */
#include "engine/io/StreamingAssets.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/io/Paths.h"
#include "IoTestSupport.h"

using engine::MainThreadQueue;
using engine::Paths;
using engine::StreamingAssetResult;
using engine::StreamingAssets;
using namespace iotest;

namespace {

class StreamingAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::SetAssetRoots({FixtureRoot("rootA"), FixtureRoot("rootB")});
        MainThreadQueue::Clear();
    }
    void TearDown() override {
        MainThreadQueue::Clear();
        Paths::ResetAssetRoots();
    }
};

} // namespace

TEST_F(StreamingAssetsTest, ReadFindsTheFirstFolderHoldingTheFile) {
    // Both roots hold a Config.json, with false in rootA and true in rootB, so the value shows
    // which one was read.
    StreamingAssetResult config = StreamingAssets::Read("Config.json");
    EXPECT_TRUE(config.Ok()) << config.error;
    EXPECT_EQ(config.text, "{\"TVMode\": false}");

    StreamingAssetResult deep = StreamingAssets::Read("sub/Deep.txt");
    EXPECT_TRUE(deep.Ok()) << deep.error;
    EXPECT_EQ(deep.text, "deep");
    // The text loses the three-byte mark and the bytes keep it. The literal is split because
    // "\xbf" followed directly by "de" would be read as one longer hex escape.
    EXPECT_EQ(deep.bytes, "\xef\xbb\xbf"
                          "deep")
        << "bytes stay as stored";

    EXPECT_EQ(StreamingAssets::PathOf("sub/Deep.txt"), FixtureRoot("rootB") / "StreamingAssets" / "sub" / "Deep.txt");
    // Reading this name fails in the test below, yet PathOf still gives a path, under the first
    // root.
    EXPECT_EQ(StreamingAssets::PathOf("language.txt"), FixtureRoot("rootA") / "StreamingAssets" / "language.txt");
}

TEST_F(StreamingAssetsTest, FailuresAnswerWithAnErrorNamingTheFile) {
    for (const char* name : {"language.txt", "sub", "../Resources/Shared.txt", "/etc/hostname", ""}) {
        SCOPED_TRACE(name);
        StreamingAssetResult result = StreamingAssets::Read(name);
        EXPECT_FALSE(result.Ok());
        // The name is looked for inside quotes, so the empty name must show up as a bare pair of
        // quotes.
        EXPECT_NE(result.error.find("\"" + std::string(name) + "\""), std::string::npos) << result.error;
        EXPECT_TRUE(result.text.empty());
        EXPECT_TRUE(result.bytes.empty());
    }
    StreamingAssetResult missing = StreamingAssets::ReadFile(FixtureRoot("rootA") / "nothing.bin");
    EXPECT_FALSE(missing.Ok());
}

TEST_F(StreamingAssetsTest, AsyncReadsAnswerOnALaterDrainInCallOrder) {
    std::vector<std::string> seen;
    auto record = [&](StreamingAssetResult result) { seen.push_back(result.Ok() ? result.text : "error"); };
    StreamingAssets::ReadAsync("Config.json", record);
    StreamingAssets::ReadAsync("language.txt", record);
    // A full path skips the search through the roots, which is why this one gives rootB's true and
    // not rootA's false.
    StreamingAssets::ReadFileAsync(FixtureRoot("rootB") / "StreamingAssets" / "Config.json", record);
    EXPECT_TRUE(seen.empty());
    MainThreadQueue::Drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"{\"TVMode\": false}", "error", "{\"TVMode\": true}"}));
}
