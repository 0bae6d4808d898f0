// Crash test of the save files and the key-value store: checks what the last (killed) run left
// in the data folder, then saves a few files and the store every frame until it is killed.
// Every file and backup must hold one complete record, never a short or mixed one, and a file
// never goes back to an older record; the store must be whole and never go back either.
//
//   save_storm --data-dir D            check, then storm until killed
//   save_storm --data-dir D --check    check only
//   save_storm --data-dir D --saves N  check, then save N records, write them all and stop
// Exit status 1 names the first broken file.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "engine/core/core.h"
#include "engine/engine_types.h"
#include "engine/platform/platform.h"
#include "framework/core/save/game_save.h"
#include "framework/core/save/game_save_manager.h"
#include "framework/framework_types.h"
#include "game/game_types.h"

namespace {

constexpr int FILES = 4;
constexpr int32_t VERSION = 1;
constexpr const char* STORE_KEY = "storm";

std::string FileName(int f) {
    return "storm" + std::to_string(f) + ".bin";
}

// Each record's fields depend on its sequence number, so a mix of two records shows.
size_t PayloadLength(int64_t seq) {
    return static_cast<size_t>((seq * 37) % 700);
}
char PayloadChar(int64_t seq) {
    return static_cast<char>('a' + seq % 26);
}
int32_t Check(int64_t seq) {
    return static_cast<int32_t>((seq * 2654435761u) ^ PayloadLength(seq));
}
size_t RecordSize(int64_t seq) {
    const size_t n = PayloadLength(seq);
    return 4 + 8 + (n < 128 ? 1 : 2) + n + 4;
}

void SaveRecord(const std::string& name, int64_t seq) {
    GameSave save(GameSave::Type::WRITE, VERSION);
    save.WriteLong(seq);
    save.WriteString(std::string(PayloadLength(seq), PayloadChar(seq)));
    save.WriteInt(Check(seq));
    save.Save(name);
}

size_t FileSize(const std::filesystem::path& p) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(p, ec);
    return ec ? 0 : static_cast<size_t>(size);
}

// The record in a save file (through the game's own loader), or why it is not a whole one.
struct Record {
    std::optional<int64_t> seq;
    std::string problem;
};

Record ReadRecord(const std::string& name) {
    const auto path = GameSave::GetSaveFilePath(name);
    const size_t size = FileSize(path);
    if (size == 0) return {std::nullopt, "is empty"};
    Engine::LogCapture log;
    GameSave load(GameSave::Type::READ, -1);
    load.Load(name);
    const int32_t version = load.GetVersion();
    const int64_t seq = load.ReadLong(-1);
    const std::string payload = load.ReadString("");
    const int32_t check = load.ReadInt(0);
    if (!log.entries.empty())
        return {std::nullopt, "did not load cleanly: " + log.entries.front().message};
    if (version != VERSION || seq < 0) return {std::nullopt, "has a bad header"};
    if (payload != std::string(PayloadLength(seq), PayloadChar(seq)) || check != Check(seq))
        return {std::nullopt, "mixes records"};
    if (size != RecordSize(seq)) return {std::nullopt, "has extra or missing bytes"};
    return {seq, ""};
}

std::filesystem::path FloorsFile() {
    return Engine::Application::persistentDataPath() / "floors.txt";
}

// The store's storm value, or why the store is not whole.
Record ReadStore() {
    Engine::LogCapture log;
    Engine::FileKeyValueStore store(Engine::Application::persistentDataPath() /
                                    Engine::FileKeyValueStore::FILE_NAME);
    if (log.Count(Engine::LogLevel::Error) > 0)
        return {std::nullopt, "is not whole: " + log.entries.front().message};
    return {std::stoll(store.GetString(STORE_KEY, "-1")), ""};
}

std::map<std::string, int64_t> ReadFloors() {
    std::map<std::string, int64_t> floors;
    std::ifstream in(FloorsFile());
    std::string name;
    int64_t seq;
    while (in >> name >> seq) floors[name] = seq;
    return floors;
}

// Checks every file and backup; returns the highest sequence number seen, or nothing.
std::optional<int64_t> CheckFiles() {
    std::map<std::string, int64_t> floors = ReadFloors();
    int64_t highest = -1;
    for (int f = 0; f < FILES; ++f) {
        const std::string name = FileName(f);
        const std::string backup = name + std::string(GameSave::BACKUP_SUFFIX);
        const bool written = floors.count(name) > 0;
        if (!GameSave::Exists(name)) {
            if (!written) continue;
            std::printf("%s is gone\n", name.c_str());
            return std::nullopt;
        }
        // The backup first: loading the save could replace an empty save by it.
        std::optional<int64_t> backupSeq;
        if (GameSave::Exists(backup)) {
            Record b = ReadRecord(backup);
            if (!b.seq) {
                std::printf("%s %s\n", backup.c_str(), b.problem.c_str());
                return std::nullopt;
            }
            backupSeq = b.seq;
        }
        Record r = ReadRecord(name);
        if (!r.seq) {
            std::printf("%s %s\n", name.c_str(), r.problem.c_str());
            return std::nullopt;
        }
        if (written && *r.seq < floors[name]) {
            std::printf("%s went back from record %lld to %lld\n", name.c_str(),
                        static_cast<long long>(floors[name]), static_cast<long long>(*r.seq));
            return std::nullopt;
        }
        if (backupSeq && *backupSeq > *r.seq) {
            std::printf("%s holds record %lld, newer than the file's %lld\n", backup.c_str(),
                        static_cast<long long>(*backupSeq), static_cast<long long>(*r.seq));
            return std::nullopt;
        }
        floors[name] = *r.seq;
        highest = std::max(highest, *r.seq);
    }
    Record store = ReadStore();
    if (!store.seq) {
        std::printf("%s %s\n", Engine::FileKeyValueStore::FILE_NAME, store.problem.c_str());
        return std::nullopt;
    }
    if (floors.count(STORE_KEY) > 0 && *store.seq < floors[STORE_KEY]) {
        std::printf("the key-value store went back from %lld to %lld\n",
                    static_cast<long long>(floors[STORE_KEY]), static_cast<long long>(*store.seq));
        return std::nullopt;
    }
    floors[STORE_KEY] = *store.seq;
    // The store is written at once, the files through the queue: it may be ahead of them.
    highest = std::max(highest, *store.seq);
    std::string text;
    for (const auto& [name, seq] : floors) text += name + " " + std::to_string(seq) + "\n";
    Engine::FileWriteResult saved =
        Engine::WriteFileDurably(FloorsFile(), std::vector<uint8_t>(text.begin(), text.end()));
    if (!saved.ok) {
        std::printf("%s\n", saved.error.c_str());
        return std::nullopt;
    }
    return highest;
}

}  // namespace

int main(int argc, char** argv) {
    Engine::RegisterEngineTypes();
    RegisterFrameworkTypes();
    RegisterGameTypes();
    CLI::App cli{"Save file crash test: check the data folder, then save until killed"};
    std::string dataDir;
    bool checkOnly = false;
    int64_t saves = 0;
    cli.add_option("--data-dir", dataDir, "Folder the saves go to")->required();
    cli.add_flag("--check", checkOnly, "Only check the files");
    cli.add_option("--saves", saves, "Stop after this many records, all written (0: never)")
        ->check(CLI::NonNegativeNumber);
    CLI11_PARSE(cli, argc, argv);

    Engine::Log::SetConsoleLevel(Engine::LogLevel::Exception);
    Engine::Application::SetPersistentDataPath(dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    Engine::World world;
    auto* queue = world.CreateNode("Managers")->AddComponent<Internal::GameSaveManager>();
    world.Step();

    const std::optional<int64_t> highest = CheckFiles();
    if (!highest) return 1;
    if (checkOnly) {
        std::printf("all files whole, newest record %lld\n", static_cast<long long>(*highest));
        return 0;
    }
    std::printf("storming\n");
    std::fflush(stdout);
    Engine::KeyValueStore& store = Engine::Platform::keyValueStore();
    for (int64_t seq = *highest + 1; saves == 0 || seq <= *highest + saves; ++seq) {
        SaveRecord(FileName(static_cast<int>(seq % FILES)), seq);
        store.SetString(STORE_KEY, std::to_string(seq));
        store.Save();
        world.Step();
    }
    queue->Flush(Internal::GameSaveManager::QUIT_FLUSH_LIMIT);
    Engine::Platform::fileWriter().WaitIdle();
    return 0;
}
