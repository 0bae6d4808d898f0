#pragma once
// A test world with a save queue whose writes the test lets land (ManualFileWriter), and
// helpers to look at the saves folder byte by byte.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/core/save/game_save.h"
#include "framework/core/save/game_save_manager.h"
#include "tests/support/manual_file_writer.h"
#include "tests/support/test_world.h"

using Bytes = std::vector<uint8_t>;

inline Bytes ReadFileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::filesystem::path& p, const Bytes& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

class SaveFixture : public ::testing::Test {
  protected:
    SaveFixture() {
        manager = tw.world().CreateNode("Managers")->AddComponent<Internal::GameSaveManager>();
        tw.Step();  // Start: with no loading queue the manager starts draining at once
    }
    std::filesystem::path SavePath(const std::string& name) const {
        return tw.dataDir() / "Saves" / name;
    }
    // Saves a record of one int after `version`.
    static void SaveInt(const std::string& name, int32_t value, int32_t version = 1) {
        GameSave save(GameSave::Type::WRITE, version);
        save.WriteInt(value);
        save.Save(name);
    }
    static Bytes IntRecord(int32_t value, int32_t version = 1) {
        GameSave save(GameSave::Type::WRITE, version);
        save.WriteInt(value);
        return save.bytes();
    }

    ::Test::TestWorld tw;
    ::Test::ManualFileWriter writer;
    Internal::GameSaveManager* manager = nullptr;
};
