// Log: the engine's log, with information, warning, error and exception levels.
// Lines go to stderr; tests and tools can listen to every line through a token.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Adds a listener that sees every line; returns a token for RemoveListener.
    static std::uint64_t AddListener(Listener listener);
    static void RemoveListener(std::uint64_t token);

    // Lines below this level are not printed to stderr (listeners still get them).
    static void SetConsoleLevel(LogLevel level);
};

} // namespace engine
