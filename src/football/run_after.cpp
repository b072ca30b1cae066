/*
 * Gives each delayed callback an object of its own and lists it in a static table under the
 * owner's instance id. runAfter files and arms a task; it ends by running or by being cancelled,
 * and both ways go through cleanUp, which destroys the object. Several paths may take the same
 * entry off the table, which does no harm because removing an absent entry changes nothing.
 */
#include "football/run_after.h"

#include <algorithm>

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(RunAfter) {
    // Tasks are filed under scene objects; a script names the owner by its object.
    t.staticOp("removeTasks", +[](Ref<GameObject> owner) {
        if (owner) RunAfter::removeTasks(*owner);
    });
    t.staticOp("removeTask", +[](Ref<GameObject> owner, Ref<RunAfter> task) {
        if (owner) RunAfter::removeTask(*owner, task);
    });
    t.staticOp("pendingCount", +[](Ref<GameObject> owner) { return owner ? RunAfter::pendingCount(*owner) : 0; });
    t.property("_owner", [](RunAfter& r) { return static_cast<int>(r._owner); }, nullptr);
    t.op("cleanUp", &RunAfter::cleanUp);
    t.op("_runTask", &RunAfter::_runTask);
}

// The function-local static is built on first use, so the table does not depend on the order of
// static initialisation.
RunAfter::Table& RunAfter::Hash() {
    static Table table;
    return table;
}

Ref<RunAfter> RunAfter::runAfter(const Object& owner, Task task, float time) {
    GameObject& go = GameObject::create("RunAfter");
    RunAfter& ra = go.addComponent<RunAfter>();
    Hash()[owner.instanceId()].push_back(Ref<RunAfter>(ra));
    ra.runTask(owner, std::move(task), time);
    return Ref<RunAfter>(ra);
}

void RunAfter::removeTasks(const Object& owner) {
    auto it = Hash().find(owner.instanceId());
    if (it == Hash().end()) return;
    // A cleaned-up task leaves the list from its OnDestroy later; work on a copy.
    std::vector<Ref<RunAfter>> tasks = it->second;
    for (auto& r : tasks)
        if (RunAfter* p = r.get()) p->cleanUp();
    // Emptying the list here drops the cancelled tasks at once, without waiting for their
    // OnDestroy.
    auto again = Hash().find(owner.instanceId());
    if (again != Hash().end()) again->second.clear();
}

void RunAfter::removeTask(const Object& owner, const Ref<RunAfter>& task) { removeTaskById(owner.instanceId(), task.get()); }

void RunAfter::removeTaskById(std::uint64_t owner, const RunAfter* task) {
    auto it = Hash().find(owner);
    if (it == Hash().end()) return;
    // Also sweeps out entries whose component is already gone; a null task removes only those.
    std::erase_if(it->second, [&](const Ref<RunAfter>& r) {
        RunAfter* p = r.get();
        return p == nullptr || p == task;
    });
}

int RunAfter::pendingCount(const Object& owner) {
    auto it = Hash().find(owner.instanceId());
    if (it == Hash().end()) return 0;
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(), [](const Ref<RunAfter>& r) {
        return r && !r->destroyPending() && !r->gameObject().destroyPending();
    }));
}

void RunAfter::runTask(const Object& owner, Task task, float time) {
    // Only the id is kept, so a waiting task does not hold on to its owner.
    _owner = owner.instanceId();
    _task = std::move(task);
    Invoke("_runTask", time, [this] { _runTask(); });
}

void RunAfter::cleanUp() {
    CancelInvoke();
    _task = nullptr;
    // cleanUp can run twice for one task, when the callback cancels its own owner's tasks; the
    // check avoids a second destroy.
    if (!gameObject().destroyPending()) destroy(&gameObject());
}

void RunAfter::_runTask() {
    // Keep the callable alive while it runs: it may cancel its own owner's tasks.
    Task task = _task;
    // The task is still listed while it runs, so a pendingCount made inside it counts this one
    // too.
    if (task) task();
    removeTaskById(_owner, this);
    cleanUp();
}

// Covers an object destroyed from elsewhere, which never passed through _runTask.
void RunAfter::OnDestroy() { removeTaskById(_owner, this); }

}  // namespace dd
