// Shared helpers of the io tests: a temporary folder per test and a capture of log lines.
#pragma once

#include "common/TestSupport.h"

#include "engine/io/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace iotest {

namespace fs = std::filesystem;

using testsupport::LogCapture;
using testsupport::TempDir;

inline void WriteRaw(const fs::path& path, const std::string& bytes) { testsupport::WriteFile(path, bytes); }
inline std::string ReadRaw(const fs::path& path) { return testsupport::ReadFile(path); }

inline fs::path FixtureRoot(const std::string& name) { return fs::path(GAME_TEST_FIXTURES) / "io" / name; }

// Disarms the fault hook even when an assertion leaves the test early.
struct FaultGuard {
    ~FaultGuard() { engine::File::FailNthOperation(0); }
};

} // namespace iotest
