// Helpers of the localization tests: a scratch folder, a log recorder, and a guard that points the
// loaders at a test asset root and puts the language, the device source and the text dictionary
// back afterwards.
#pragma once

#include "common/TestSupport.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "foundation/localization/LocalizedDict.h"
#include "foundation/localization/Localization.h"
#include "foundation/resources/ResManager.h"

#include <filesystem>

namespace l10ntest {

inline std::filesystem::path FixtureAssets() { return std::filesystem::path(GAME_TEST_FIXTURES) / "l10n" / "assets"; }
// The project's source tree (the fixtures live in <source>/tests/fixtures).
inline std::filesystem::path SourceRoot() {
    return std::filesystem::path(GAME_TEST_FIXTURES).parent_path().parent_path();
}

using testsupport::TempDir;
using testsupport::WriteFile;
// Records every log line while it lives.
using LogRecorder = testsupport::LogCapture;

// Points every loader at one asset root and an empty download folder; undoes it all on exit.
class LoaderGuard {
public:
    explicit LoaderGuard(const std::filesystem::path& assetRoot) {
        engine::Paths::SetAssetRoots({assetRoot});
        engine::Paths::SetPersistentDataPath(data_.Path());
        Fresh();
    }
    ~LoaderGuard() {
        Fresh();
        engine::Paths::ResetAssetRoots();
        engine::Paths::SetPersistentDataPath({});
        VornPlugin::Localization::SetDeviceLanguageSource({});
        VornPlugin::Localization::OnLanguageChanged.Clear();
        VornPlugin::Localization::SetLanguage(VornPlugin::LanguageEnum::unkonwn);
    }
    LoaderGuard(const LoaderGuard&) = delete;
    LoaderGuard& operator=(const LoaderGuard&) = delete;

    // Forgets every cached resource and waiting callback.
    static void Fresh() {
        engine::MainThreadQueue::Clear();
        VornPlugin::Update::ResManager::DestroyInstance();
        engine::Resources::UnloadAll();
        VornPlugin::LocalizedDict::Ins().UnLoad();
    }

private:
    TempDir data_;
};

// Runs queued main-thread work until nothing is left (bounded, so a loop cannot hang a test).
inline void DrainAll() {
    for (int i = 0; i < 20; ++i) engine::MainThreadQueue::Drain();
}

} // namespace l10ntest
