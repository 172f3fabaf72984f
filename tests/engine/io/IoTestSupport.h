// Shared helpers of the io tests: a temporary folder per test and a capture of log lines.
#pragma once

#include "engine/core/Log.h"
#include "engine/io/File.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace iotest {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "tt-io-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& Path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// Every log line written while it lives.
class LogCapture {
public:
    LogCapture() {
        token_ = engine::Log::AddListener(
            [this](engine::LogLevel level, const std::string& line) { lines_.emplace_back(level, line); });
    }
    ~LogCapture() { engine::Log::RemoveListener(token_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(engine::LogLevel level) const {
        int count = 0;
        for (const auto& entry : lines_) count += entry.first == level ? 1 : 0;
        return count;
    }
    int Total() const { return static_cast<int>(lines_.size()); }
    bool Contains(const std::string& text) const {
        for (const auto& entry : lines_) {
            if (entry.second.find(text) != std::string::npos) return true;
        }
        return false;
    }

private:
    std::uint64_t token_ = 0;
    std::vector<std::pair<engine::LogLevel, std::string>> lines_;
};

inline void WriteRaw(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadRaw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline fs::path FixtureRoot(const std::string& name) { return fs::path(GAME_TEST_FIXTURES) / "io" / name; }

// Disarms the fault hook even when an assertion leaves the test early.
struct FaultGuard {
    ~FaultGuard() { engine::File::FailNthOperation(0); }
};

} // namespace iotest
