// RunAfter: runs a callback once after a delay of scaled time, filed under an owner object,
// and cancels all of an owner's pending callbacks at once. Each task is a short-lived scene
// object named "RunAfter"; destroying the owner does not cancel its tasks (it is only a key).
// Depends on core.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "platform/core/game_object.h"

namespace dd {

class RunAfter : public Behaviour {
    DD_OBJECT(RunAfter, Behaviour)
public:
    using Task = std::function<void()>;
    using Table = std::map<std::uint64_t, std::vector<Ref<RunAfter>>>;

    /// Owner (its instance id) → its tasks that have neither run nor been cancelled.
    static Table& Hash();

    std::uint64_t _owner = 0;
    Task _task;

    /// Schedules task after time s of scaled time under owner; returns the task component.
    static Ref<RunAfter> runAfter(const Object& owner, Task task, float time);
    /// Cancels every pending task of the owner; other owners are untouched.
    static void removeTasks(const Object& owner);
    /// Takes task off the owner's list without cancelling it.
    static void removeTask(const Object& owner, const Ref<RunAfter>& task);
    /// Number of pending tasks of an owner.
    static int pendingCount(const Object& owner);

    /// Stores owner and task and arms the delayed run.
    void runTask(const Object& owner, Task task, float time);
    /// Disarms the delayed run and destroys this task's object.
    void cleanUp();
    /// The delayed run: the task, off the list, then clean up.
    void _runTask();

    void OnDestroy() override;

private:
    static void removeTaskById(std::uint64_t owner, const RunAfter* task);
};

}  // namespace dd
