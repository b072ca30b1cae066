/*
 * Resolves a binding by reflection in two stages: first from the target and type name to a live
 * component, then along the dotted path to the address of the final field, where writeRef stores
 * the object. Nothing is written before the last path step, so a path that fails midway leaves the
 * component unchanged.
 */
#include "football/field_binding.h"

#include <sstream>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace dd {

namespace {
// Returns false in every case, so a caller can report and leave in one statement.
bool fail(const std::string& who, const FieldBinding& b, const std::string& why) {
    log::error(who + ": binding " + b.component + "." + b.field + " <- " + b.part + ": " + why);
    return false;
}

// Writes a reference into the field described by desc at addr (a Ref or a list of Refs).
bool writeRef(const TypeDesc* desc, void* addr, Object* obj) {
    const Value v = Value::object(obj);
    if (desc->kind == Kind::Ref) return desc->set && desc->set(addr, v);
    if (desc->kind == Kind::List && desc->elem && desc->elem->kind == Kind::Ref) {
        // The list grows first because the element is set in place; if the element type refuses
        // the object, the list is cut back so no empty entry stays behind.
        const std::size_t n = desc->size(addr);
        desc->resize(addr, n + 1);
        if (desc->elem->set(desc->at(addr, n), v)) return true;
        desc->resize(addr, n);
        return false;
    }
    return false;
}
}  // namespace

bool applyBinding(const FieldBinding& b, Object* obj, const std::string& who) {
    GameObject* go = b.target.get();
    if (!go) return fail(who, b, "no target object");
    if (!obj) return fail(who, b, "nothing to hand over");
    const TypeInfo* type = TypeRegistry::instance().find(b.component);
    if (!type) return fail(who, b, "unknown component type");
    Component* c = go->getComponent(*type);
    if (!c) return fail(who, b, "the target has no such component");

    std::vector<std::string> steps;
    std::stringstream ss(b.field);
    for (std::string s; std::getline(ss, s, '.');) steps.push_back(s);
    if (steps.empty()) return fail(who, b, "empty field path");

    const TypeInfo* info = type;
    void* self = nullptr;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const FieldInfo* f = info->field(steps[i]);
        if (!f || !f->addr) return fail(who, b, "unknown field '" + steps[i] + "'");
        // The first step starts from the component, later ones from the struct reached before. For
        // "armLeft.bone1", step 0 yields the address of armLeft and step 1 that of bone1 inside
        // it.
        void* addr = f->addr(i == 0 ? f->self(c) : self);
        if (i + 1 == steps.size()) {
            if (!writeRef(f->type, addr, obj)) return fail(who, b, "the field does not take this part");
            return true;
        }
        if (f->type->kind != Kind::Struct) return fail(who, b, "'" + steps[i] + "' is not a struct");
        info = f->type->structInfo();
        self = addr;
    }
    return false;
}

DD_REGISTER(FieldBinding) {
    t.field("target", &FieldBinding::target);
    t.field("component", &FieldBinding::component);
    t.field("field", &FieldBinding::field);
    t.field("part", &FieldBinding::part);
}

}  // namespace dd
