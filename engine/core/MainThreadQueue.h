// MainThreadQueue: library threads (sockets, the host) post work here; the frame drains it on the
// main thread, so game code never runs anywhere else.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    // Safe from any thread.
    static void Post(std::function<void()> work);
    // Runs everything posted so far, in order; called once a frame on the main thread.
    // Work posted while draining runs in the next drain.
    static void Drain();
    // Drops queued work without running it (tests, shutdown).
    static void Clear();
};

} // namespace engine
