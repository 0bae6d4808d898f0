/*
 * Keeps save files as byte vectors in a map and logs load, delete and save requests as text in
 * calls, in the order made. A test sets available and fetched to steer what the code under test
 * sees, then reads files and calls.
 */
#pragma once
// A cloud save provider kept in memory, recording what it was asked.
#include <map>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "framework/core/save/cloud_save_manager_base.h"

class TestCloudProvider final : public CloudSaveManagerBase {
  public:
    bool IsCloudSaveAvailable() override { return available; }
    void LoadAll(bool networkOnly) override {
        calls.push_back(networkOnly ? "LoadAll(true)" : "LoadAll(false)");
    }
    bool Exists(std::string_view fileName) override {
        return files.count(std::string(fileName)) > 0;
    }
    void Delete(std::string_view fileName) override {
        calls.push_back("Delete " + std::string(fileName));
        files.erase(std::string(fileName));
    }
    std::vector<uint8_t> GetSaveData(std::string_view fileName) override {
        // An unknown name gives an empty vector, and operator[] also adds that name to files.
        return files[std::string(fileName)];
    }
    void Save(std::string_view fileName, const std::vector<uint8_t>& data) override {
        calls.push_back("Save " + std::string(fileName));
        files[std::string(fileName)] = data;
    }
    Engine::Routine InitialWait() override {
        // Suspends until a test sets fetched; the provider must outlive the routine, which reads
        // it through this.
        co_await Engine::Until([this] { return fetched; });
    }

    bool available = true;
    bool fetched = false;
    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<std::string> calls;
};
