#pragma once
// One load or one save of a save file: a little-endian int32 version followed by the owner's
// fields in the order the owner writes them, with nothing before, between or after them.
//
//   GameSave save(GameSave::Type::WRITE, SAVE_FILE_VERSION);     // saving
//   save.WriteInt(gems);
//   save.Save(SAVE_FILE_NAME);
//
//   GameSave load(GameSave::Type::READ, -1);                     // loading
//   load.Load(SAVE_FILE_NAME);
//   gems = load.ReadInt(0);
//   if (load.GetVersion() >= 2) bonus = load.ReadBool(false);
//
// Every read has a fallback, so a short, old or damaged file never stops the game; a file of
// zero bytes is answered from the backup kept beside it ("gems.bin1"). Saves are queued with
// Internal::GameSaveManager, which writes them off the main thread.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/file_writer.h"
#include "framework/core/save/save_reader.h"
#include "framework/core/save/save_writer.h"

class GameSave {
  public:
    enum class Type : int32_t { READ = 0, WRITE = 1 };

    static constexpr std::string_view BACKUP_SUFFIX = "1";
    static constexpr bool READ_ERROR_VALUE_BOOL = false;
    static constexpr int32_t READ_ERROR_VALUE_INT = 0;
    static constexpr int64_t READ_ERROR_VALUE_LONG = 0;
    static constexpr float READ_ERROR_VALUE_FLOAT = 0;
    static constexpr double READ_ERROR_VALUE_DOUBLE = 0;
    static constexpr std::string_view READ_ERROR_VALUE_STRING = "";
    // No record comes near this; a longer file is damage, not something to read whole.
    static constexpr size_t MAX_SAVE_FILE_SIZE = 64 * 1024;

    // WRITE: the buffer starts with `version`. READ: pass -1; the version comes from the file.
    GameSave(Type type, int32_t version);
    // A READ save over contents already in memory (a kept copy, a fuzzed record).
    explicit GameSave(std::vector<uint8_t> contents);
    GameSave(const GameSave&) = delete;
    GameSave& operator=(const GameSave&) = delete;

    static bool Exists(std::string_view name);
    // A file longer than `maxSize` is not read: it loads like a damaged one, without data.
    void Load(std::string_view name, size_t maxSize = MAX_SAVE_FILE_SIZE);
    void Save(std::string_view name);
    static void Delete(std::string_view name);
    int32_t GetVersion() const { return version; }

    bool ReadBool(bool fallback = READ_ERROR_VALUE_BOOL);
    int32_t ReadInt(int32_t fallback = READ_ERROR_VALUE_INT);
    int64_t ReadLong(int64_t fallback = READ_ERROR_VALUE_LONG);
    float ReadFloat(float fallback = READ_ERROR_VALUE_FLOAT);
    double ReadDouble(double fallback = READ_ERROR_VALUE_DOUBLE);
    std::string ReadString(std::string_view fallback = READ_ERROR_VALUE_STRING);

    void WriteBool(bool value);
    void WriteInt(int32_t value);
    void WriteLong(int64_t value);
    void WriteFloat(float value);
    void WriteDouble(double value);
    void WriteString(std::string_view value);

    // After Load: whether file contents were read (possibly the backup's, for a zero-byte
    // file), and whether the file is there but could not be opened (permissions).
    bool HasData() const { return reader.has_value(); }
    bool Unreadable() const { return unreadable; }
    // Whether a field read failed since loading, and how many bytes no read has reached.
    bool ReadFailed() const { return readFailed; }
    size_t RemainingBytes() const;

    // The bytes written so far (WRITE saves).
    const std::vector<uint8_t>& bytes() const { return data; }

    // Hands the complete file contents to the platform's file writer: the current file is
    // durably copied to the backup (unless `withBackup` is false, or it is longer than any
    // save can be), then replaced durably (temporary file, flush, rename).
    static Engine::WriteTicket SaveAsync(std::string_view name, std::vector<uint8_t> contents,
                                         bool withBackup = true);

    static std::filesystem::path GetSavesDirectory();
    static std::filesystem::path GetSaveFilePath(std::string_view name);

  private:
    static void CheckSavesDirectory();
    std::optional<SaveReader> LoadInternal(std::string_view name, size_t maxSize);
    static bool IsCloudSaveAvailable();
    template <class T>
    T Read(std::optional<T> (SaveReader::*read)(), T fallback);
    bool CanWrite() const;

    Type type;
    int32_t version = 0;
    std::vector<uint8_t> data;
    std::optional<SaveReader> reader;
    std::optional<SaveWriter> writer;
    bool unreadable = false;
    bool readFailed = false;
};
