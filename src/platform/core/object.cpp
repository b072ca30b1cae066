/*
 * Gives each Object a registry slot on construction and frees it on destruction, so resolve can
 * test an id without touching the object's memory. Freed slots are reused newest first. Nothing
 * here locks the shared registry.
 */
#include "platform/core/object.h"

#include <cstdio>
#include <string>

namespace dd {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a zero id is null
    std::vector<std::uint32_t> free;
    std::uint64_t serial = 0;
};

// Built on first use, so it is ready for static Objects in any file and outlives them.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

Object::Object() {
    Registry& r = registry();
    std::uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[index].object = this;
    id_ = {index, r.slots[index].generation};
    serial_ = ++r.serial;
}

Object::~Object() {
    Registry& r = registry();
    Slot& s = r.slots[id_.index];
    s.object = nullptr;
    // Makes ids already handed out stale: slot 3 goes from generation 1 to 2, so {3, 1} resolves
    // to null even after reuse.
    ++s.generation;
    r.free.push_back(id_.index);
}

Object* Object::resolve(ObjectId id) {
    const Registry& r = registry();
    if (id.index == 0 || id.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

std::size_t Object::liveCount() {
    const Registry& r = registry();
    // Leaves out the reserved slot 0: 5 slots with 1 free give 3 live.
    return r.slots.size() - 1 - r.free.size();
}

void throwIndexError(long long i, std::size_t n) {
    throw IndexOutOfRangeError("Index was outside the bounds of the array (index " + std::to_string(i) +
                               ", length " + std::to_string(n) + ")");
}

void throwNullError(const char* typeName) {
    (void)typeName;
    throw NullReferenceError("Object reference not set to an instance of an object");
}

}  // namespace dd
