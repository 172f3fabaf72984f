/*
 * Checks which folders Paths answers for saved data and for assets, and when the data folder is
 * created. The environment, the chosen data folder and the asset roots belong to the whole
 * process, so each test puts back what it changed.
 */
#include "engine/io/Paths.h"

#include "IoTestSupport.h"

#include <optional>

using engine::Paths;
using namespace iotest;

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied at once, because setenv or unsetenv may invalidate the pointer
        // from getenv.
        if (const char* old = std::getenv(name)) old_ = old;
        // Null removes the variable, while "" keeps it set but empty; the tests need both.
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the scope, as string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

TEST(Paths, DefaultDataFolderFollowsTheEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/tripletiles"},
        {nullptr, "/home/p", "/home/p/.local/share/tripletiles"},
        {"", "/home/p", "/home/p/.local/share/tripletiles"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/tripletiles"}, // only absolute XDG paths count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Paths::DefaultPersistentDataPath(), fs::path(c.expected));
    }
}

TEST(Paths, OverriddenDataFolderIsCreatedOnUse) {
    TempDir dir;
    const fs::path wanted = dir / "deep" / "data";
    Paths::SetPersistentDataPath(wanted);
    EXPECT_FALSE(fs::exists(wanted)) << "nothing is created before it is asked for";
    EXPECT_EQ(Paths::PersistentDataPath(), wanted);
    EXPECT_TRUE(fs::is_directory(wanted));

    // Removed behind the game's back (a cleared cache): it comes back on the next use.
    fs::remove_all(wanted);
    EXPECT_EQ(Paths::PersistentDataPath(), wanted);
    EXPECT_TRUE(fs::is_directory(wanted));

    {
        ScopedEnv xdg("XDG_DATA_HOME", (dir / "xdg").c_str());
        // An empty path drops the override and brings back the default. That default is taken from
        // XDG_DATA_HOME, which points into the temporary folder here; otherwise asking for the
        // path would create a folder in the real home.
        Paths::SetPersistentDataPath({});
        EXPECT_EQ(Paths::PersistentDataPath(), dir / "xdg" / "tripletiles");
    }
    Paths::SetPersistentDataPath({});
}

TEST(Paths, AssetFoldersHangOffEveryRootInOrder) {
    Paths::SetAssetRoots({"/a", "/b"});
    EXPECT_EQ(Paths::ResourceRoots(), (std::vector<fs::path>{"/a/Resources", "/b/Resources"}));
    EXPECT_EQ(Paths::StreamingAssetsPaths(), (std::vector<fs::path>{"/a/StreamingAssets", "/b/StreamingAssets"}));
    // The single-path form answers for the first root.
    EXPECT_EQ(Paths::StreamingAssetsPath(), fs::path("/a/StreamingAssets"));
    // Restores the two built-in roots, with the source assets ahead of the build assets.
    Paths::ResetAssetRoots();
    ASSERT_EQ(Paths::AssetRoots().size(), 2u);
    EXPECT_EQ(Paths::AssetRoots()[0], fs::path(GAME_SOURCE_ASSETS));
    EXPECT_EQ(Paths::AssetRoots()[1], fs::path(GAME_BUILD_ASSETS));
}
