/*
 * Builds a save record in memory or reads one field by field, and moves whole files between that
 * memory and the disk or a cloud provider. A WRITE save collects bytes in `data` through `writer`,
 * and Save hands a copy to the GameSaveManager queue, which calls SaveAsync when the file's turn
 * comes. A READ save fills `reader` in Load, takes the version off the front, and then serves the
 * Read methods. Reads must follow the order of the writes, since nothing in the file marks the
 * fields.
 */
#include "framework/core/save/game_save.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "framework/core/save/cloud_save_manager_base.h"
#include "framework/core/save/game_save_manager.h"

using Engine::Log;

namespace {

// Everything in one open file, or the failure's text.
struct FileBytes {
    std::vector<uint8_t> bytes;
    std::string error;
};

FileBytes ReadOpenFile(std::FILE* file) {
    FileBytes out;
    uint8_t chunk[8192];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        out.bytes.insert(out.bytes.end(), chunk, chunk + n);
    if (std::ferror(file)) out.error = "read error";
    return out;
}

// Leaves the position at the start again, so ReadOpenFile reads the file whole. Answers -1 when
// the end cannot be reached.
long FileLength(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long length = std::ftell(file);
    std::rewind(file);
    return length;
}

}  // namespace

GameSave::GameSave(Type type, int32_t version) : type(type) {
    if (type == Type::WRITE) {
        data.reserve(64);  // most records fit
        // The writer appends to `data`, so the version must go in before the owner's fields.
        writer.emplace(data);
        if (version < 0)
            Log::Error("You should provide a valid version number for a WRITE game save file");
        this->version = version;
        writer->WriteInt(version);
    } else if (version >= 0) {
        Log::Error("You should not provide a version number for a READ game save file");
    }
    CheckSavesDirectory();
}

GameSave::GameSave(std::vector<uint8_t> contents) : type(Type::READ) {
    reader.emplace(std::move(contents));
    // Needs the reader in place; it takes the version off so that the next read gets the owner's
    // first field.
    version = ReadInt(0);
}

std::filesystem::path GameSave::GetSavesDirectory() {
    return Engine::Application::persistentDataPath() / "Saves";
}

std::filesystem::path GameSave::GetSaveFilePath(std::string_view name) {
    return GetSavesDirectory() / std::string(name);
}

void GameSave::CheckSavesDirectory() {
    // Looking on disk at every construction would be most of a save's cost on the main thread;
    // a folder removed later is made again by the write that needs it.
    static std::string checkedDataPath;
    const std::string& dataPath = Engine::Application::persistentDataPath().native();
    if (dataPath == checkedDataPath) return;
    std::error_code ec;
    const auto dir = GetSavesDirectory();
    if (!std::filesystem::exists(dir, ec) && !std::filesystem::create_directories(dir, ec) && ec) {
        Log::Error("Could not create the saves folder \"{}\": {}", dir.string(), ec.message());
        return;
    }
    // Remembered only on success, so the next construction tries again after a failure. Comparing
    // the path also covers a data folder that changes during the run.
    checkedDataPath = dataPath;
}

bool GameSave::IsCloudSaveAvailable() {
    CloudSaveManagerBase* provider = CloudSaveManagerBase::instance.Get();
    return provider && provider->IsCloudSaveAvailable();
}

bool GameSave::Exists(std::string_view name) {
    if (IsCloudSaveAvailable()) return CloudSaveManagerBase::instance->Exists(name);
    std::error_code ec;
    return std::filesystem::exists(GetSaveFilePath(name), ec);
}

void GameSave::Load(std::string_view name, size_t maxSize) {
    if (type == Type::WRITE) {
        Log::Warning("Load() called on WRITE game save.");
        return;
    }
    if (!Exists(name)) {
        Log::Warning("Attempted to load nonexistent save file \"{}\".", name);
        return;
    }
    if (IsCloudSaveAvailable()) {
        reader.emplace(CloudSaveManagerBase::instance->GetSaveData(name));
    } else {
        reader = LoadInternal(name, maxSize);
    }
    // Without a reader this gives version 0 and leaves `readFailed` clear, so callers tell absent
    // contents by HasData and a failed field by ReadFailed.
    version = ReadInt(0);
}

// Opens the file, checks its length before reading a byte, and turns to the backup only for a file
// of zero bytes. Other failures return nothing without looking at the backup, and only a failed
// open of the main file can set `unreadable`.
std::optional<SaveReader> GameSave::LoadInternal(std::string_view name, size_t maxSize) {
    const std::filesystem::path path = GetSaveFilePath(name);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        // The file can vanish between the check in Load and this open; that counts as missing, not
        // as unreadable.
        unreadable = errno != ENOENT;
        Log::Error("Could not open save \"{}\": {}", name, std::strerror(errno));
        return std::nullopt;
    }
    const long length = FileLength(file);
    // With the default limit, 65,536 bytes are read and 65,537 are refused; a length of -1, from a
    // failed seek, is refused as well.
    if (length < 0 || static_cast<unsigned long>(length) > maxSize) {
        std::fclose(file);
        Log::Error("Save \"{}\" is {} bytes, more than a record can be ({}); it is not read", name,
                   length, maxSize);
        return std::nullopt;
    }
    if (length == 0) {
        // The trace of a write that was cut off: the backup holds the previous contents.
        const bool closed = std::fclose(file) == 0;
        std::error_code ec;
        std::filesystem::remove(path, ec);
        if (!closed || ec)
            Log::Error("Could not close and delete corrupt save \"{}\": {}", name,
                       ec ? ec.message() : std::string("close failed"));
        std::filesystem::path backup = path;
        backup += BACKUP_SUFFIX;
        if (!std::filesystem::exists(backup, ec)) {
            Log::Error("File \"{}\" is 0 bytes and no backup is available", name);
            return std::nullopt;
        }
        // From here `file` is the backup, so the reading and closing below serve both cases.
        file = std::fopen(backup.c_str(), "rb");
        if (!file) {
            Log::Error("Could not open save \"{}\": {}",
                       std::string(name) + std::string(BACKUP_SUFFIX), std::strerror(errno));
            return std::nullopt;
        }
        const long backupLength = FileLength(file);
        if (backupLength < 0 || static_cast<unsigned long>(backupLength) > maxSize) {
            Log::Error("Backup for file \"{}\" is {} bytes, more than a record can be ({})", name,
                       backupLength, maxSize);
            std::fclose(file);
            return std::nullopt;
        }
        if (backupLength == 0) {
            Log::Error("Backup for file \"{}\" is 0 bytes", name);
            std::fclose(file);
            return std::nullopt;
        }
        Log::Error("File \"{}\" was 0 bytes but a backup was used successfully", name);
    }
    FileBytes contents = ReadOpenFile(file);
    std::fclose(file);
    if (!contents.error.empty()) {
        Log::Error("Could not read save \"{}\": {}", name, contents.error);
        return std::nullopt;
    }
    return SaveReader(std::move(contents.bytes));
}

void GameSave::Save(std::string_view name) {
    if (type == Type::READ) {
        Log::Warning("Save() called on READ game save.");
        return;
    }
    // The copy leaves `data` whole, so one record can be saved again or under another name. The
    // provider gets it first, since the queue then takes it by move.
    std::vector<uint8_t> copy = data;
    if (IsCloudSaveAvailable()) CloudSaveManagerBase::instance->Save(name, copy);
    if (Internal::GameSaveManager* queue = Internal::GameSaveManager::instance.Get()) {
        queue->Save(name, std::move(copy));
    } else {
        Log::Error("No save queue: \"{}\" was not written", name);
    }
}

// Locally only the named file is removed; its backup stays on disk, though Exists does not count
// it.
void GameSave::Delete(std::string_view name) {
    if (!Exists(name)) return;
    if (IsCloudSaveAvailable()) {
        CloudSaveManagerBase::instance->Delete(name);
        return;
    }
    std::error_code ec;
    if (!std::filesystem::remove(GetSaveFilePath(name), ec) && ec)
        Log::Error("Could not delete save \"{}\": {}", name, ec.message());
}

// Calls the given SaveReader method and puts `fallback` in place of a failed result. A file of
// four bytes holds just the version, so a following ReadInt(7) gives 7 and sets `readFailed`. A
// WRITE save, or one without contents, gets the fallback without the flag or a log line.
template <class T>
T GameSave::Read(std::optional<T> (SaveReader::*read)(), T fallback) {
    if (type != Type::READ || !reader) return fallback;
    std::optional<T> value = ((*reader).*read)();
    if (value) return *value;
    readFailed = true;
    Log::Error(reader->error());
    return fallback;
}

// Zero means either that all was read or that nothing was loaded; HasData tells the two apart.
size_t GameSave::RemainingBytes() const {
    return reader ? reader->remaining() : 0;
}

bool GameSave::ReadBool(bool fallback) {
    return Read(&SaveReader::ReadBool, fallback);
}
int32_t GameSave::ReadInt(int32_t fallback) {
    return Read(&SaveReader::ReadInt, fallback);
}
int64_t GameSave::ReadLong(int64_t fallback) {
    return Read(&SaveReader::ReadLong, fallback);
}
float GameSave::ReadFloat(float fallback) {
    return Read(&SaveReader::ReadFloat, fallback);
}
double GameSave::ReadDouble(double fallback) {
    return Read(&SaveReader::ReadDouble, fallback);
}
std::string GameSave::ReadString(std::string_view fallback) {
    return Read(&SaveReader::ReadString, std::string(fallback));
}

// `writer` exists only in WRITE saves, so each Write method asks here before using it.
bool GameSave::CanWrite() const {
    if (type == Type::WRITE) return true;
    Log::Warning("Game save not ready to write.");
    return false;
}

void GameSave::WriteBool(bool value) {
    if (CanWrite()) writer->WriteBool(value);
}
void GameSave::WriteInt(int32_t value) {
    if (CanWrite()) writer->WriteInt(value);
}
void GameSave::WriteLong(int64_t value) {
    if (CanWrite()) writer->WriteLong(value);
}
void GameSave::WriteFloat(float value) {
    if (CanWrite()) writer->WriteFloat(value);
}
void GameSave::WriteDouble(double value) {
    if (CanWrite()) writer->WriteDouble(value);
}
void GameSave::WriteString(std::string_view value) {
    if (CanWrite()) writer->WriteString(value);
}

Engine::WriteTicket GameSave::SaveAsync(std::string_view name, std::vector<uint8_t> contents,
                                        bool withBackup) {
    const std::filesystem::path path = GetSaveFilePath(name);
    std::filesystem::path backup;
    if (withBackup) {
        backup = path;
        backup += BACKUP_SUFFIX;
    }
    // The backup path stays empty when no backup is wanted. The limit equals the default one of
    // Load, so a file too long for Load does not replace an earlier backup.
    return Engine::Platform::fileWriter().Submit({.target = path,
                                                  .data = std::move(contents),
                                                  .backup = std::move(backup),
                                                  .backupLimit = MAX_SAVE_FILE_SIZE});
}
