/*
 * Keeps all values in one hash map of variants, so a key holds a single type at a time. Getters
 * use find(), which never inserts, and setters replace value and type together.
 */
#include "platform/store/memory_store.h"

namespace dd {

int MemoryStore::getInt(const std::string& key, int def) {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // get_if() gives null for another type instead of throwing or converting: a key set with
    // setFloat(2.0f) reads here as def, not 2.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

void MemoryStore::setInt(const std::string& key, int value) { values_[key] = value; }

float MemoryStore::getFloat(const std::string& key, float def) {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

void MemoryStore::setFloat(const std::string& key, float value) { values_[key] = value; }

std::string MemoryStore::getString(const std::string& key, const std::string& def) {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void MemoryStore::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

bool MemoryStore::hasKey(const std::string& key) { return values_.count(key) != 0; }

void MemoryStore::deleteKey(const std::string& key) { values_.erase(key); }

void MemoryStore::deleteAll() { values_.clear(); }

}  // namespace dd
