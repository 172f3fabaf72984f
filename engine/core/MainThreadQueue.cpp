/*
 * Collects work under a mutex and runs it in batches on the thread that calls Drain.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/core/Log.h"

#include <exception>
#include <string>
#include <utility>

namespace engine {
namespace {

std::mutex& QueueMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::function<void()>>& Pending() {
    static std::vector<std::function<void()>> pending;
    return pending;
}

} // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    // Calling an empty function would throw in Drain.
    if (!work) return;
    std::lock_guard<std::mutex> lock(QueueMutex());
    Pending().push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(QueueMutex());
        // Taking the whole batch lets work run unlocked, so it can call Post without deadlock.
        batch.swap(Pending());
    }
    for (auto& work : batch) {
        // Caught per item, so the rest of the batch still runs.
        try {
            work();
        } catch (const std::exception& e) {
            Log::Exception(std::string("MainThreadQueue: ") + e.what());
        }
    }
}

void MainThreadQueue::Clear() {
    std::lock_guard<std::mutex> lock(QueueMutex());
    Pending().clear();
}

} // namespace engine
