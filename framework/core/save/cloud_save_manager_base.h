#pragma once
// The hook through which a game can keep its save files with an online service. This game
// registers no provider; when one exists and says it is available, GameSave sends existence
// checks, loads and deletes to it, and saves to it as well as to the local files. The loading
// queue asks it to fetch everything at start-up and waits for its first fetch. A provider that
// replaces the saved data raises Events::DataStorage::CloudSaveLoaded.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/core/singleton/singleton.h"

class CloudSaveManagerBase : public Engine::Component {
  public:
    static inline Singleton::Instance<CloudSaveManagerBase> instance;

    // Derived providers that need Awake call this one first.
    void Awake() override;

    virtual bool IsCloudSaveAvailable() = 0;
    virtual void LoadAll(bool networkOnly) = 0;
    virtual bool Exists(std::string_view fileName) = 0;
    virtual void Delete(std::string_view fileName) = 0;
    // The complete file contents, version included.
    virtual std::vector<uint8_t> GetSaveData(std::string_view fileName) = 0;
    virtual void Save(std::string_view fileName, const std::vector<uint8_t>& data) = 0;
    // Ends when the first fetch is over.
    virtual Engine::Routine InitialWait() = 0;
};
