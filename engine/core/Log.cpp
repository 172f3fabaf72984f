/*
 * Sends each log line to stderr and to the registered listeners. The level shortcuts all go
 * through Write, and one mutex guards the listener list, token counter and console level shared by
 * all threads.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<std::uint64_t, Log::Listener>> listeners;
    std::uint64_t nextToken = 1;
    LogLevel consoleLevel = LogLevel::Info;
};

// Built on first use, so logging works even during static initialisation elsewhere.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelTag(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "I";
    case LogLevel::Warning: return "W";
    case LogLevel::Error: return "E";
    case LogLevel::Exception: return "X";
    }
    return "?";
}

} // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::Exception(std::string_view message) { Write(LogLevel::Exception, message); }

void Log::Write(LogLevel level, std::string_view message) {
    // The copy gives "%s" its terminating null, which a string_view need not have, and listeners
    // the std::string they take.
    std::string line(message);
    std::vector<Listener> listeners;
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        // Relies on LogLevel being declared in rising severity.
        if (level >= State().consoleLevel) {
            std::fprintf(stderr, "[%s] %s\n", LevelTag(level), line.c_str());
        }
        listeners.reserve(State().listeners.size());
        // Since these are copies, a listener removed by another thread meanwhile may still get
        // this line.
        for (auto& entry : State().listeners) listeners.push_back(entry.second);
    }
    // Listeners run outside the lock so that one may log or remove itself.
    for (auto& listener : listeners) listener(level, line);
}

std::uint64_t Log::AddListener(Listener listener) {
    std::lock_guard<std::mutex> lock(State().mutex);
    // Tokens start at 1 and are not reused, so removing one twice cannot hit another listener.
    std::uint64_t token = State().nextToken++;
    State().listeners.emplace_back(token, std::move(listener));
    return token;
}

void Log::RemoveListener(std::uint64_t token) {
    std::lock_guard<std::mutex> lock(State().mutex);
    auto& list = State().listeners;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->first == token) {
            list.erase(it);
            return;
        }
    }
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().consoleLevel = level;
}

} // namespace engine
