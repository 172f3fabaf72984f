// NotifyMark: the on/off flag behind a red-dot badge. It tells its listeners when it changes and,
// through a parent link, keeps a parent badge lit while any of its children is.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class NotifyMark {
public:
    using Handler = std::function<void(bool isNotify)>;

    NotifyMark() = default;
    // Leaves the tree: a lit mark withdraws from its parent, children lose their link to it.
    ~NotifyMark();
    NotifyMark(const NotifyMark&) = delete;
    NotifyMark& operator=(const NotifyMark&) = delete;

    // A null mark counts as off.
    static bool Flag(const NotifyMark* mark) { return mark != nullptr && mark->isNotify_; }

    bool IsNotify() const { return isNotify_; }
    // Changes the flag alone: no counts, no events.
    void SetIsNotify(bool isNotify) { isNotify_ = isNotify; }
    // How many child marks are on.
    int SubNotifyCount() const { return subNotifyCount_; }
    const std::vector<NotifyMark*>& ParentMarks() const { return parents_; }

    // Sets the flag; a change climbs to the parents and then reaches the listeners.
    void ChangeNotify(bool isNotify);
    // Moves the mark under parent (null: under none). Refused, with a warning, when parent is this
    // mark or lies below it, since the change would then run round the loop for ever. Returns
    // whether the mark now hangs under parent.
    bool SetParentNotify(NotifyMark* parent);
    // A child turned on (true) or off (false).
    void OnSubNotifyChange(bool notify);
    // Forgets the children's count and turns the mark off.
    void CleanSub();
    // Off, out of its parent, with no listeners left.
    void Reset();

    // Adds a handler and calls it at once with the current flag. The token removes it again.
    std::uint64_t AddOnChange(Handler handler);
    void RemoveOnChange(std::uint64_t token);

private:
    void Detach(NotifyMark* parent);
    void Attach(NotifyMark* parent);

    bool isNotify_ = false;
    int subNotifyCount_ = 0;
    std::vector<NotifyMark*> parents_;
    // The marks hanging under this one, so that neither side is left pointing at a mark that is gone.
    std::vector<NotifyMark*> children_;
    std::vector<std::pair<std::uint64_t, Handler>> handlers_;
    std::uint64_t nextToken_ = 0;
};
