/*
 * Base class for tests of the advert manager and its panel. A test first changes the two
 * configurations or places a save file, then calls Launch, raises scene events and reads what was
 * recorded or written. Launch copies the configurations, so later changes to the fixture's own do
 * not reach the manager. The platform services are replaced for the life of the fixture and put
 * back to null at its end.
 */
#pragma once
// A test world with MarqueeAdManager on a started loading queue, the shipped advert panel under
// a "Canvas", an AppConfig and a MarqueeConfig given in code, analytics and opened addresses
// recorded, and helpers for the scene cycle and the files the manager writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/platform/application.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/canvas.h"
#include "engine/video/video.h"
#include "framework/core/config/app.h"
#include "framework/core/events/core_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/message_manager.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/save/game_save.h"
#include "framework/core/save/game_save_manager.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/marquee/marquee_ad.h"
#include "framework/marquee/marquee_ad_manager.h"
#include "framework/marquee/marquee_store.h"
#include "tests/framework/marquee/marquee_record_v2.h"
#include "tests/support/test_world.h"

namespace MarqueeTest {

using Bytes = std::vector<uint8_t>;

// Derives the identifiers from the game name: "harbor" gives "com.test.harbor" and "store.harbor".
// An advert's video is named by adId.
inline MarqueeAdData Advert(std::string game, std::string adId, int32_t probability = 1) {
    MarqueeAdData ad;
    ad.gameName = game;
    ad.gameId = "com.test." + game;
    ad.gameStoreSuffix = "store." + game;
    ad.adId = std::move(adId);
    ad.probability = probability;
    return ad;
}

class Fixture : public ::testing::Test {
  protected:
    Fixture() {
        app.targetStore = Store::APP_STORE;
        config.applicationId = "com.test.self";
        config.applicationVersion = "1.2";
        // Their videos ship in the asset folder.
        config.defaultAdData = {Advert("harbor", "harbor_dash.mp4"),
                                Advert("sky", "sky_hopper.mp4")};
        Engine::Platform::SetAnalytics(&analytics);
        Engine::Platform::SetUriOpener(&opener);
        Engine::Platform::SetHttp(&fake);
    }
    // This body runs before the members are destroyed, so the platform lets go of the recorders
    // while they still exist. The installed-game hook is static and would otherwise carry over
    // into the next test.
    ~Fixture() override {
        Engine::Platform::SetHttp(nullptr);
        Engine::Platform::SetUriOpener(nullptr);
        Engine::Platform::SetAnalytics(nullptr);
        MarqueeStore::isGameInstalled = nullptr;
    }

    void Launch() {
        App::SetCurrentConfig(std::make_shared<AppConfig>(app));
        managers = tw.world().CreateNode("Managers");
        managers->AddComponent<EventManager>();
        managers->AddComponent<MessageManager>();
        resources = managers->AddComponent<ResourceManager>();
        managers->AddComponent<Internal::GameSaveManager>();
        manager = managers->AddComponent<MarqueeAdManager>();
        // Handed over before the first step, so the manager has its configuration when the frames
        // begin.
        manager->config = std::make_shared<MarqueeConfig>(config);
        Engine::Node* canvas = tw.world().CreateNode("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        panelNode = Engine::Instantiate(Engine::Resources::Load("UI/MarqueeAd"), canvas);
        // A fatal check leaves Launch but not the test that called it, so the caller goes on with
        // whatever was set up by then.
        ASSERT_NE(panelNode, nullptr);
        panel = panelNode->GetComponent<MarqueeAd>();
        // One frame passes first, so that components can put their loading work into the queue
        // before it is processed.
        tw.Step();
        resources->ProcessLoadingQueue();
        ASSERT_TRUE(tw.StepUntil([this] { return resources->IsLoadingDone(); }));
    }

    void SceneStart() { EventManager::Call<Events::Core::Init>(); }
    void RaceStart() { EventManager::Call<Events::Progression::Start>(); }
    // Also false when a parent such as the canvas is inactive, not just the panel itself.
    bool PanelShown() const { return panelNode->activeInHierarchy(); }
    // Names of the design events sent so far.
    std::vector<std::string> Designs() const { return analytics.designNames(); }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& e : analytics.events())
            if (e.kind == Engine::AnalyticsEventKind::Error) out.push_back(e.name);
        return out;
    }

    // Lets the save queue and the platform's writer finish.
    void Flush() {
        // Null before Launch. The loop is then skipped and just the platform's writer is waited
        // for.
        auto* queue = Internal::GameSaveManager::instance.Get();
        // A turn steps the world so the queue can move on, then waits for the file on its way. The
        // limit of 200 turns keeps a stuck queue from hanging the test.
        for (int i = 0; queue && i < 200 && (queue->writing() || !queue->queue().empty()); ++i) {
            tw.Step();
            Engine::Platform::fileWriter().WaitIdle();
        }
        Engine::Platform::fileWriter().WaitIdle();
    }
    // Must name the same file as the manager's SAVE_FILE_NAME, or a placed save would go
    // unnoticed.
    std::filesystem::path SavePath() const { return tw.dataDir() / "Saves" / "marquee.bin"; }
    std::filesystem::path VideoPath(const std::string& adId) const {
        return tw.dataDir() / "Marquee" / adId;
    }
    // The record in "marquee.bin", read field by field.
    RecordV2 Saved() {
        // Without this the file on disk could still be an older one.
        Flush();
        GameSave save(GameSave::Type::READ, -1);
        save.Load(MarqueeAdManager::SAVE_FILE_NAME);
        // The version read from the file, not the -1 given above. Fatal checks cannot be used here
        // because the function returns a value.
        EXPECT_EQ(save.GetVersion(), MarqueeAdManager::SAVE_FILE_VERSION);
        RecordV2 record = RecordV2::Read(save);
        EXPECT_FALSE(save.ReadFailed());
        // Bytes left over would mean that the file holds more than the record's fields, so both
        // layouts must match exactly.
        EXPECT_EQ(save.RemainingBytes(), 0u);
        return record;
    }
    // The bytes of a file written field by field, as the first game wrote them.
    static Bytes Written(const RecordV2& record,
                         int32_t version = MarqueeAdManager::SAVE_FILE_VERSION) {
        GameSave save(GameSave::Type::WRITE, version);
        record.Write(save);
        return save.bytes();
    }
    // Another version number, or raw bytes through PlaceBytes, lets a test offer the manager an
    // old or damaged file.
    void Place(const RecordV2& record, int32_t version = MarqueeAdManager::SAVE_FILE_VERSION) {
        PlaceBytes(Written(record, version));
    }
    void PlaceBytes(const Bytes& bytes) {
        // Nothing may have been saved yet, so the folder might not exist.
        std::filesystem::create_directories(SavePath().parent_path());
        // Binary mode keeps the bytes unchanged, and truncation leaves no tail of a longer earlier
        // file.
        std::ofstream out(SavePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    ::Test::TestWorld tw;
    AppConfig app;
    MarqueeConfig config;
    Engine::RecordingAnalytics analytics;
    Engine::FakeUriOpener opener;
    Engine::FakeHttpClient fake;
    // These pointers stay null until Launch has run. The objects belong to the test world.
    Engine::Node* managers = nullptr;
    ResourceManager* resources = nullptr;
    MarqueeAdManager* manager = nullptr;
    Engine::Node* panelNode = nullptr;
    MarqueeAd* panel = nullptr;
};

}  // namespace MarqueeTest
