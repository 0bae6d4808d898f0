#pragma once
// The key-value store kept in one JSON file in the data folder. The file is read when the
// store is made; Save hands a snapshot to the platform's file writer, which copies the
// previous file to a backup beside it ("keyvalues.json1") and replaces the file durably, off
// the main thread. A damaged or missing file is answered from a whole backup, and a damaged
// file never becomes the backup; a file that cannot be read is never written over.
#include <filesystem>
#include <map>
#include <variant>

#include "engine/platform/file_writer.h"
#include "engine/platform/key_value_store.h"

namespace Engine {

class FileKeyValueStore final : public KeyValueStore {
  public:
    static constexpr const char* FILE_NAME = "keyvalues.json";
    static constexpr const char* BACKUP_SUFFIX = "1";
    static constexpr size_t MAX_FILE_SIZE = 1 << 20;

    // A missing file (and backup) is an empty store; a damaged one without a whole backup is
    // logged and read as empty.
    explicit FileKeyValueStore(std::filesystem::path file);

    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int value) override;
    void DeleteKey(std::string_view key) override;
    void Save() override;

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path backupFile() const;
    // False when the file exists but could not be read: nothing is saved then.
    bool writable() const { return writable_; }

  private:
    using Value = std::variant<std::string, int>;
    enum class Outcome { LOADED, MISSING, DAMAGED, UNREADABLE };
    void Load();
    Outcome LoadFrom(const std::filesystem::path& path, std::string* problem);
    void ReportFinishedWrite();

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    WriteTicket lastWrite_;
    bool writable_ = true;
    bool keepBackup_ = false;  // the file on disk is not whole: the next write keeps the backup
};

}  // namespace Engine
