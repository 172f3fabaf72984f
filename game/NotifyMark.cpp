/*
 * Passes on/off changes up a graph of badge marks. Each mark keeps a count of lit children, and a
 * change in one adjusts its parents' counts, which may flip them and carry the change further up.
 * Links are stored on both sides, parents_ and children_, and Attach and Detach edit the two
 * together. The marks are raw pointers that are not owned here, so the destructor unlinks both
 * directions.
 */
#include "game/NotifyMark.h"

#include "engine/core/Log.h"

#include <algorithm>

NotifyMark::~NotifyMark() {
    // Iterates over a copy because Detach erases from parents_.
    for (NotifyMark* parent : std::vector<NotifyMark*>(parents_)) Detach(parent);
    for (NotifyMark* child : children_) {
        auto& theirs = child->parents_;
        theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    }
}

void NotifyMark::ChangeNotify(bool isNotify) {
    // Stops repeated calls from counting the same child twice, and ends the climb at the first
    // mark whose state stays the same.
    if (isNotify == isNotify_) return;
    isNotify_ = isNotify;
    for (NotifyMark* parent : std::vector<NotifyMark*>(parents_)) {
        if (parent == nullptr) continue;
        parent->subNotifyCount_ += isNotify ? 1 : -1;
        // With two lit children, one going off takes the count from 2 to 1 and the parent stays
        // lit.
        parent->ChangeNotify(parent->subNotifyCount_ > 0);
    }
    // A handler may add or remove handlers; the ones present now are called.
    const auto handlers = handlers_;
    for (const auto& [token, handler] : handlers)
        if (handler) handler(isNotify);
}

void NotifyMark::OnSubNotifyChange(bool notify) {
    subNotifyCount_ += notify ? 1 : -1;
    ChangeNotify(subNotifyCount_ > 0);
}

bool NotifyMark::SetParentNotify(NotifyMark* parent) {
    if (parent != nullptr && std::find(parents_.begin(), parents_.end(), parent) != parents_.end()) return true;
    // Walk up from the new parent: meeting this mark on the way means the link would close a loop.
    std::vector<const NotifyMark*> pending{parent};
    // If A hangs under B, putting B under A starts at A, reaches B through A's parents and is
    // refused. The walk runs before any Detach, so a refusal leaves the old links in place.
    while (!pending.empty()) {
        const NotifyMark* mark = pending.back();
        pending.pop_back();
        if (mark == nullptr) continue;
        if (mark == this) {
            engine::Log::Warning("NotifyMark: a parent link that would make a loop was refused");
            return false;
        }
        pending.insert(pending.end(), mark->parents_.begin(), mark->parents_.end());
    }
    for (NotifyMark* earlier : std::vector<NotifyMark*>(parents_)) Detach(earlier);
    if (parent != nullptr) Attach(parent);
    return true;
}

void NotifyMark::Detach(NotifyMark* parent) {
    parents_.erase(std::remove(parents_.begin(), parents_.end(), parent), parents_.end());
    if (parent == nullptr) return;
    auto& theirs = parent->children_;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    // An unlit mark added nothing to the count, so there is nothing to take back.
    if (isNotify_) {
        parent->subNotifyCount_ -= 1;
        parent->ChangeNotify(parent->subNotifyCount_ > 0);
    }
}

void NotifyMark::Attach(NotifyMark* parent) {
    parents_.push_back(parent);
    parent->children_.push_back(this);
    if (isNotify_) {
        parent->subNotifyCount_ += 1;
        parent->ChangeNotify(parent->subNotifyCount_ > 0);
    }
}

// The children stay linked and keep their own flags.
void NotifyMark::CleanSub() {
    subNotifyCount_ = 0;
    ChangeNotify(false);
}

void NotifyMark::Reset() {
    subNotifyCount_ = 0;
    // Turning off first lets parents and listeners hear the change. The Detach calls then find an
    // unlit mark and do not lower the counts a second time.
    ChangeNotify(false);
    for (NotifyMark* parent : std::vector<NotifyMark*>(parents_)) Detach(parent);
    handlers_.clear();
}

std::uint64_t NotifyMark::AddOnChange(Handler handler) {
    // Tokens start at 1, so 0 can serve callers as "no handler".
    const std::uint64_t token = ++nextToken_;
    handlers_.emplace_back(token, handler);
    // A copy: the handler may add handlers of its own, which moves the list.
    if (handler) handler(isNotify_);
    return token;
}

void NotifyMark::RemoveOnChange(std::uint64_t token) {
    // An unknown or already removed token is ignored.
    auto it = std::find_if(handlers_.begin(), handlers_.end(), [token](const auto& h) { return h.first == token; });
    if (it != handlers_.end()) handlers_.erase(it);
}
