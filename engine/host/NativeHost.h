// NativeHost: the bridge to the platform host layer. The game calls named host methods with
// arguments; the host answers later through numbered one-shot callbacks (id + JSON text) and sends
// named events (name + JSON text). Answers always reach the game on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class NativeHost {
public:
    // Text, callback ids and plain numbers, times, flags.
    using Arg = std::variant<std::string, std::int32_t, std::int64_t, bool>;
    using CallbackSink = std::function<void(int callbackId, const std::string& json)>;
    using EventSink = std::function<void(const std::string& name, const std::string& json)>;

    virtual ~NativeHost() = default;

    // Where answers and events go (the host's callback proxy).
    virtual void SetCallback(CallbackSink onCallback, EventSink onEvent) = 0;
    // Calls the host method; methods with a result answer it as text (empty for none).
    virtual std::string Call(const std::string& method, const std::vector<Arg>& args) = 0;

    // The host of this run: the desktop stand-in unless one was installed.
    static NativeHost& Current();
    // Installs a host (tests, other platforms); null goes back to the desktop stand-in.
    static void SetCurrent(std::shared_ptr<NativeHost> host);
};

} // namespace engine
