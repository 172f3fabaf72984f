// Helpers of the localization tests: a scratch folder, a log recorder, and a guard that points the
// loaders at a test asset root and puts the language, the device source and the text dictionary
// back afterwards.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "foundation/localization/LocalizedDict.h"
#include "foundation/localization/Localization.h"
#include "services/resources/ResManager.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace l10ntest {

inline std::filesystem::path FixtureAssets() { return std::filesystem::path(GAME_TEST_FIXTURES) / "l10n" / "assets"; }
// The project's source tree (the fixtures live in <source>/tests/fixtures).
inline std::filesystem::path SourceRoot() { return std::filesystem::path(GAME_TEST_FIXTURES).parent_path().parent_path(); }

class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("tt-l10n-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Records every log line while it lives.
class LogRecorder {
public:
    LogRecorder() {
        token_ = engine::Log::AddListener(
            [this](engine::LogLevel level, const std::string& line) { lines_.emplace_back(level, line); });
    }
    ~LogRecorder() { engine::Log::RemoveListener(token_); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // How many lines of that level contain the text.
    int Count(engine::LogLevel level, const std::string& text) const {
        int n = 0;
        for (const auto& [l, line] : lines_) {
            if (l == level && line.find(text) != std::string::npos) ++n;
        }
        return n;
    }
    int Errors() const {
        int n = 0;
        for (const auto& entry : lines_) n += entry.first == engine::LogLevel::Error ? 1 : 0;
        return n;
    }
    void Clear() { lines_.clear(); }

private:
    std::uint64_t token_ = 0;
    std::vector<std::pair<engine::LogLevel, std::string>> lines_;
};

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
