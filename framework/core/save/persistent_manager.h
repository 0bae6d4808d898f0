#pragma once
// Base of every manager that keeps its state in one save file. The manager describes its
// record once, in Serialize (see SaveArchive), and the base does the rest: it queues the
// manager's Init in the start-up loading queue under the manager's type name (Init loads the
// file unless overridden), reloads on CloudSaveLoaded, and saves through the save queue.
//
//   class GemManager final : public PersistentManager {
//     public:
//       static constexpr std::string_view SAVE_FILE_NAME = "gems.bin";
//       static constexpr int32_t SAVE_FILE_VERSION = 0;
//       GemManager() : PersistentManager("GemManager", SAVE_FILE_NAME, SAVE_FILE_VERSION) {}
//     private:
//       void RegisterListeners() override;       // from Start, before Init is queued
//       void Serialize(SaveArchive& archive) override;
//   };
//
// Loading never loses a good record: a file that is not one whole record (cut short, extra
// bytes, a value out of range, longer than any record can be) is answered from its backup
// when that is whole, and its next write keeps the backup as it is; a missing file with a
// whole backup is restored from it; a file that cannot be opened is never written over.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "framework/core/save/game_save.h"
#include "framework/core/save/save_archive.h"

class PersistentManager : public Engine::Component {
  public:
    // Room over the largest record a manager declares before a file counts as damaged.
    static constexpr size_t SIZE_SLACK = 4096;
    // The `largestRecord` of a record with no bound of its own (a list that keeps growing):
    // any save file can be read.
    static constexpr size_t ANY_SIZE = GameSave::MAX_SAVE_FILE_SIZE - SIZE_SLACK;
    // A text field bounded by the file alone (names the game or a designer chose).
    static constexpr SaveText ANY_TEXT{
        .fallback = {}, .initial = {}, .maxLength = GameSave::MAX_SAVE_FILE_SIZE};

    void Start() override;

    std::string_view GetSaveFileName() const { return saveFileName; }
    // Reads a record held in memory as a load reads the file (for fuzzing and tools); answers
    // whether it was one whole record. Nothing is saved.
    bool LoadRecord(std::vector<uint8_t> contents);
    // The record a save would write now.
    std::vector<uint8_t> BuildRecord();
    // Whether the last load found a whole record (its own or the backup's) or wrote defaults.
    bool LoadedWhole() const { return loadedWhole; }

  protected:
    // `largestRecord`: the most bytes a whole record of this manager can take.
    PersistentManager(std::string_view typeName, std::string_view saveFileName,
                      int32_t saveFileVersion, size_t largestRecord = 256);

    virtual void Serialize(SaveArchive& archive) = 0;
    // Event listeners; called from Start, before Init is queued.
    virtual void RegisterListeners() {}
    // The start-up work run by the loading queue.
    virtual void Init() { Load(); }
    // A stored record older than this version is not read: the manager starts afresh.
    virtual int32_t OldestReadableVersion() const { return 0; }
    // Called after every load, whatever it found (derived state, cross-field checks).
    virtual void OnLoaded() {}
    // Whether the state to save exists yet (Save does nothing until it does).
    virtual bool IsReadyToSave() const { return true; }

    void Load();
    void Save();
    bool IsInitDone() const { return initDone; }

    // Set in the constructor when the loading-queue item needs them.
    std::vector<std::string> loadingDependencies;
    bool loadingHighPriority = false;
    // Cleared in the constructor of a manager whose load is not start-up work of its own:
    // another part of the game has it load when it needs the record, Init never runs and no
    // cloud save reloads it.
    bool queuesInit = true;
    // Cleared in the constructor of a manager whose record a cloud save must not replace.
    bool reloadsOnCloudSave = true;

  private:
    enum class Outcome { WHOLE, DAMAGED, EMPTY, UNREADABLE, TOO_OLD };
    Outcome ReadFrom(std::string_view fileName, std::string* problem);
    Outcome Read(GameSave& save, std::string* problem);
    void Write(GameSave& save);
    void SetDefaults();

    std::string typeName;
    std::string saveFileName;
    int32_t saveFileVersion;
    size_t maxFileSize;
    bool initDone = false;
    bool loadedWhole = false;
};
