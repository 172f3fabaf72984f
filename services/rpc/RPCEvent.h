// RPCEvent: an event's handler list, replaced as a whole by compare-and-swap, so handlers can be added
// and removed from any thread while the main thread fires it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace VornPlugin::RPC {

template <class... Args>
class RPCEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns the token that removes the handler again.
    std::uint64_t Add(Handler handler) {
        std::uint64_t token = ++nextToken_;
        Update([&](List& list) { list.emplace_back(token, handler); });
        return token;
    }

    void Remove(std::uint64_t token) {
        Update(
            [token](List& list) { std::erase_if(list, [token](const auto& entry) { return entry.first == token; }); });
    }

    // Calls every handler of the list as it stands when the call begins.
    void Invoke(Args... args) const {
        std::shared_ptr<const List> list = list_.load();
        for (const auto& entry : *list) entry.second(args...);
    }

private:
    using List = std::vector<std::pair<std::uint64_t, Handler>>;

    template <class Change>
    void Update(Change change) {
        std::shared_ptr<const List> seen = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*seen);
            change(*next);
            if (list_.compare_exchange_weak(seen, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
    std::atomic<std::uint64_t> nextToken_{0};
};

} // namespace VornPlugin::RPC
