// Target paths: how scripts (and tools) name a live object, component or value.
//   @Type        first live component of Type (or a derived type), in load order; @Type#2 the second
//   /Root/Child  an object by hierarchy names, active or not
// followed by dotted steps through registered fields, list indices [i] and component types:
//   @LevelSelection.Levels[0].Button.interactable    /Canvas/Cash.Text.text
// Every object has active, activeInHierarchy, name, tag, layer; every component gameObject
// and (behaviours) enabled; every list count.
#pragma once
#include <string>

#include "platform/core/reflection.h"
#include "platform/core/value.h"

namespace dd {

class Object;

/// Where a path ends: an object, a value in place, or a property of an object.
struct PathCursor {
    Object* object = nullptr;           // at an object (GameObject or Component)
    void* ptr = nullptr;                // at a value in place ...
    const TypeDesc* desc = nullptr;     // ... of this kind
    const FieldInfo* property = nullptr;  // at a property of propertySelf
    void* propertySelf = nullptr;
    void* refSlot = nullptr;            // when the cursor followed a reference: the reference itself
    const TypeDesc* refDesc = nullptr;
    Value value;                        // a computed read-only value (count)
    bool hasValue = false;
};

/// Resolves path; on failure returns false with a message naming the step that failed.
bool resolvePath(const std::string& path, PathCursor& out, std::string& error);
/// Resolves all but the last step and returns the last step's name (for calls).
bool resolveOwner(const std::string& path, PathCursor& owner, std::string& last, std::string& error);
/// Reads the value a cursor points at.
Value readCursor(const PathCursor& c);
/// Writes a value at a cursor; false when it cannot be written or has the wrong kind.
bool writeCursor(const PathCursor& c, const Value& v, std::string& error);
/// Finds an object by hierarchy path "/Root/Child", active or not.
Object* findByHierarchyPath(const std::string& path);

}  // namespace dd
