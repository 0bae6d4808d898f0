#pragma once
// The persistent key-value store the game keeps small settings in: string and int values.
#include <string>
#include <string_view>

namespace Engine {

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    // A missing key, or one that holds the other kind of value, answers the fallback.
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Writes the pending changes to disk.
    virtual void Save() = 0;
};

}  // namespace Engine
