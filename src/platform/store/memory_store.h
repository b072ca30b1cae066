// Memory store: the in-memory twin of the persistent store, for tests and as the fallback
// when no database can be opened. Same typed semantics, nothing survives the process.
// Depends on key_value_store.h only.
#pragma once
#include <string>
#include <unordered_map>
#include <variant>

#include "platform/store/key_value_store.h"

namespace dd {

class MemoryStore final : public KeyValueStore {
public:
    MemoryStore() = default;
    ~MemoryStore() override = default;

    int getInt(const std::string& key, int def = 0) override;
    void setInt(const std::string& key, int value) override;
    float getFloat(const std::string& key, float def = 0.0f) override;
    void setFloat(const std::string& key, float value) override;
    std::string getString(const std::string& key, const std::string& def = "") override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;

    /// Number of keys held.
    size_t size() const { return values_.size(); }

private:
    using Value = std::variant<int, float, std::string>;
    std::unordered_map<std::string, Value> values_;
};

}  // namespace dd
