#pragma once
// The key-value store kept in one JSON file in the data folder. The file is read when the
// store is made; Save hands a snapshot to the platform's file writer, which replaces the
// file durably off the main thread.
#include <filesystem>
#include <map>
#include <variant>

#include "engine/platform/file_writer.h"
#include "engine/platform/key_value_store.h"

namespace Engine {

class FileKeyValueStore final : public KeyValueStore {
  public:
    static constexpr const char* FILE_NAME = "keyvalues.json";
    static constexpr size_t MAX_FILE_SIZE = 1 << 20;

    // A missing file is an empty store; a damaged one is logged and read as empty.
    explicit FileKeyValueStore(std::filesystem::path file);

    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int value) override;
    void DeleteKey(std::string_view key) override;
    void Save() override;

    const std::filesystem::path& file() const { return file_; }

  private:
    using Value = std::variant<std::string, int>;
    void Load();
    void ReportFinishedWrite();

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    WriteTicket lastWrite_;
};

}  // namespace Engine
