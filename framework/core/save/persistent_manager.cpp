/*
 * Carries a manager's state between its fields and its save file by running the manager's
 * Serialize in one of three modes. Start hooks up the events and queues Init, whose default is
 * Load. Load reads the file through ReadFrom and Read, and the Outcome they return decides between
 * keeping the fields, trying the backup and setting defaults. Reading writes straight into the
 * manager's fields, even when the record turns out to be damaged, so the order of steps in Load
 * matters.
 */
#include "framework/core/save/persistent_manager.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "framework/core/events/data_storage_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/save/game_save.h"
#include "framework/core/save/game_save_manager.h"
#include "framework/core/startup/resource_manager.h"

using Engine::Log;

// The size limit is the declared record plus SIZE_SLACK: the default of 256 gives 256 + 4096 =
// 4352 bytes, and ANY_SIZE adds up to exactly MAX_SAVE_FILE_SIZE.
PersistentManager::PersistentManager(std::string_view typeName, std::string_view saveFileName,
                                     int32_t saveFileVersion, size_t largestRecord)
    : typeName(typeName),
      saveFileName(saveFileName),
      saveFileVersion(saveFileVersion),
      maxFileSize(largestRecord + SIZE_SLACK) {}

void PersistentManager::Start() {
    RegisterListeners();
    if (reloadsOnCloudSave)
        EventManager::AddListener<Events::DataStorage::CloudSaveLoaded>(this, [this] {
            // Until the queued Init has finished, the event is ignored; the default Init reads the
            // file itself when its turn comes.
            if (initDone) Load();
        });
    if (!queuesInit) return;
    if (!ResourceManager::instance) {
        Log::Error("{}: no ResourceManager to run its start-up work", typeName);
        return;
    }
    ResourceManager::instance->AddToLoadingQueue(
        [self = Engine::Ref<PersistentManager>(this)] {
            // The queue runs this later, so the Ref is tested before the manager is touched.
            if (!self) return;
            self->Init();
            self->initDone = true;
        },
        typeName, loadingDependencies, loadingHighPriority);
}

PersistentManager::Outcome PersistentManager::ReadFrom(std::string_view fileName,
                                                       std::string* problem) {
    GameSave save(GameSave::Type::READ, -1);
    save.Load(fileName, maxFileSize);
    // Returning before Read leaves the manager's fields as they were.
    if (save.Unreadable()) return Outcome::UNREADABLE;
    return Read(save, problem);
}

// Overwrites the manager's fields but neither calls OnLoaded nor changes loadedWhole. Contents of
// exactly maxFileSize bytes are accepted; one byte more is refused before any field changes.
bool PersistentManager::LoadRecord(std::vector<uint8_t> contents) {
    std::string problem;
    if (contents.size() > maxFileSize) return false;
    GameSave save(std::move(contents));
    return Read(save, &problem) == Outcome::WHOLE;
}

// A negative or too old version returns before Serialize, so the fields keep their earlier values.
// Every other outcome has already replaced them, and a caller that does not get WHOLE must decide
// what they should hold.
PersistentManager::Outcome PersistentManager::Read(GameSave& save, std::string* problem) {
    const int32_t version = save.GetVersion();
    if (save.HasData() && version < 0) {
        *problem = fmt::format("version {}", version);
        return Outcome::DAMAGED;
    }
    if (save.HasData() && version < OldestReadableVersion()) return Outcome::TOO_OLD;
    SaveArchive archive(SaveArchive::Mode::READ, &save, saveFileVersion);
    Serialize(archive);
    if (!save.HasData()) {
        *problem = "no record";
        return Outcome::EMPTY;
    }
    if (!archive.Whole()) {
        *problem = archive.Problem();
        return Outcome::DAMAGED;
    }
    // A newer game may have appended fields; ours ends where our version's record ends.
    if (version <= saveFileVersion && save.RemainingBytes() > 0) {
        *problem = fmt::format("{} bytes after the record", save.RemainingBytes());
        return Outcome::DAMAGED;
    }
    return Outcome::WHOLE;
}

void PersistentManager::SetDefaults() {
    // The null save is allowed because the DEFAULTS mode never touches it.
    SaveArchive archive(SaveArchive::Mode::DEFAULTS, nullptr, saveFileVersion);
    Serialize(archive);
}

void PersistentManager::Load() {
    const std::string backup = saveFileName + std::string(GameSave::BACKUP_SUFFIX);
    std::string problem;
    std::string backupProblem;
    Internal::GameSaveManager* queue = Internal::GameSaveManager::instance.Get();
    // Cleared below only for an unreadable file and for a damaged or empty one without a whole
    // backup.
    loadedWhole = true;
    if (!GameSave::Exists(saveFileName)) {
        if (GameSave::Exists(backup) && ReadFrom(backup, &backupProblem) == Outcome::WHOLE) {
            Log::Error("Save \"{}\" is missing; it was restored from its backup", saveFileName);
        } else {
            // A backup that was tried and found not whole has already altered the fields, so the
            // defaults must be set after that attempt.
            SetDefaults();
        }
        Save();
        OnLoaded();
        return;
    }
    switch (ReadFrom(saveFileName, &problem)) {
        case Outcome::WHOLE:
            break;
        case Outcome::TOO_OLD:
            // Read stopped before Serialize, so the fields still hold whatever preceded this load.
            SetDefaults();
            Save();
            break;
        case Outcome::UNREADABLE:
            // Whatever it holds may be the player's only good copy.
            SetDefaults();
            loadedWhole = false;
            if (queue) queue->Block(saveFileName);
            break;
        case Outcome::DAMAGED:
        case Outcome::EMPTY: {
            // The damaged file must not become the backup at the next write.
            if (queue) queue->KeepBackup(saveFileName);
            // Trying the backup overwrites the fields even if it fails, so what was salvaged from
            // the damaged file is first packed into a record in memory.
            std::vector<uint8_t> kept = BuildRecord();
            if (GameSave::Exists(backup) && ReadFrom(backup, &backupProblem) == Outcome::WHOLE) {
                Log::Error("Save \"{}\" is damaged ({}); its backup was used", saveFileName,
                           problem);
                // The fields now hold the backup's values and loadedWhole stays true. Nothing is
                // written here; the damaged file stays until the next save.
                break;
            }
            GameSave restore(std::move(kept));
            SaveArchive back(SaveArchive::Mode::READ, &restore, saveFileVersion);
            // Puts the salvaged values back over whatever the failed backup attempt left in the
            // fields.
            Serialize(back);
            loadedWhole = false;
            Log::Error(
                "Save \"{}\" is damaged ({}) and has no whole backup; what could be read is "
                "kept",
                saveFileName, problem);
            break;
        }
    }
    OnLoaded();
}

void PersistentManager::Write(GameSave& save) {
    SaveArchive archive(SaveArchive::Mode::WRITE, &save, saveFileVersion);
    Serialize(archive);
}

// Does not ask IsReadyToSave, unlike Save, so the caller gets a record whatever the state.
std::vector<uint8_t> PersistentManager::BuildRecord() {
    GameSave save(GameSave::Type::WRITE, saveFileVersion);
    Write(save);
    return save.bytes();
}

void PersistentManager::Save() {
    if (!IsReadyToSave()) return;
    GameSave save(GameSave::Type::WRITE, saveFileVersion);
    Write(save);
    save.Save(saveFileName);
}
