// AsyncExt: walks a sequence one element at a time where each step may finish on a later frame; the
// next element starts only when the current step calls its continuation.
#pragma once

#include "engine/core/Log.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace AsyncExt {

// One walk: the sequence (a copy, so the caller's list may change meanwhile) and its position.
template <class T>
struct AsyncLoop : std::enable_shared_from_this<AsyncLoop<T>> {
    std::vector<T> list;
    typename std::vector<T>::iterator ite;
    bool started = false;
    std::function<void(T, std::function<void()>)> block;
    std::function<void()> cb;

    void Step() {
        if (!started) {
            started = true;
            ite = list.begin();
        } else {
            ++ite;
        }
        if (ite == list.end()) {
            auto done = std::move(cb);
            cb = nullptr;
            if (done) done();
            return;
        }
        // Each continuation moves the walk on once; a step that calls it twice must not skip the
        // following element or finish the walk twice.
        auto self = this->shared_from_this();
        auto used = std::make_shared<bool>(false);
        auto next = [self, used] {
            if (*used) {
                engine::Log::Warning("AsyncExt: a step called its continuation twice; the second call is ignored");
                return;
            }
            *used = true;
            self->Step();
        };
        if (block) block(*ite, next);
    }
};

// Calls block(element, next) for each element in order, moving on only when next is called, then
// cb (at once for an empty sequence). A step that finishes synchronously starts the next one from
// inside its own call.
template <class T>
void ForEachAsync(std::vector<T> list, std::function<void(T, std::function<void()>)> block, std::function<void()> cb) {
    auto loop = std::make_shared<AsyncLoop<T>>();
    loop->list = std::move(list);
    loop->block = std::move(block);
    loop->cb = std::move(cb);
    loop->Step();
}

} // namespace AsyncExt
