/*
 * Sets up a race in the current world and drives it from code by raising the game's events. The
 * constructor builds the managers, fills the pool and adds the vehicle. After that, SetDna belongs
 * between LoadLevel, which clears the dna, and StartRace. Win and Fail listeners record the first
 * result and its time, which the getters report.
 */
#include "game/race/race_rig.h"

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "framework/core/events/message_manager.h"
#include "framework/core/startup/resource_manager.h"
#include "game/editor/model_handler.h"
#include "game/level/level_generator.h"
#include "game/state/game_manager.h"
#include "game/vehicle/vehicle.h"

using namespace Engine;

namespace {
constexpr int kMaxLoadingFrames = 60;
constexpr const char* kLevelPool = "Game/LevelPool";

// The template of each of the 32 vehicle models, in the model handler's order.
std::vector<TemplateRef> VehicleTemplates() {
    std::vector<TemplateRef> out;
    for (int index = 0; index < 32; ++index) {
        // The reverse of DNAToIndex: index 20 is 16 + 4, so the bits for k = 0 and k = 2 are set
        // and the name is "BO".
        std::string dna;
        for (int k = 0; k < 5; ++k)
            if (index & (16 >> k)) dna += "BHORT"[k];
        out.push_back(Resources::Load("Vehicles/" + (dna.empty() ? std::string("Base") : dna)));
    }
    return out;
}
}  // namespace

void RaceRig::LoadTemplates() {
    Resources::Load(kLevelPool);
    // The returned list is dropped; the call is made for the loading alone.
    VehicleTemplates();
}

RaceRig::RaceRig(bool withCamera) {
    World& world = World::Current();
    Node* managers = world.CreateNode("Managers");
    managers->AddComponent<EventManager>();
    managers->AddComponent<MessageManager>();
    managers->AddComponent<GameManager>();
    managers->AddComponent<LevelGenerator>();
    auto* resources = managers->AddComponent<ResourceManager>();
    managers_ = managers;
    // The level's gems and keys come from the game's pool, filled by the loading queue as at
    // start-up.
    Instantiate(Resources::Load(kLevelPool));
    resources->ProcessLoadingQueue();
    // Steps the world until the queue is done, but gives up after 60 frames so that a stuck load
    // cannot hang the rig.
    for (int frame = 0; frame < kMaxLoadingFrames && !resources->IsLoadingDone(); ++frame)
        world.Step();
    if (!resources->IsLoadingDone()) Log::Error("RaceRig: the loading queue did not finish");
    if (withCamera) Instantiate(Resources::Load("Game/CameraRig"));

    Node* handlerNode = world.CreateNode("ModelHandler");
    Node* vehicleNode = world.CreateNode("Vehicle", handlerNode);
    vehicleNode->SetTag("Player");
    vehicleNode->SetPosition(Vector3(0, 0, -100));
    auto* player = vehicleNode->AddComponent<Vehicle>();
    player->isPlayer = true;
    player_ = player;
    auto* handler = handlerNode->AddComponent<ModelHandler>();
    handler->modelTemplates = VehicleTemplates();
    handler_ = handler;

    // Both listeners capture this, so the rig must stay at its address while the events can still
    // arrive. Only the first result counts until LoadLevel sets NONE again.
    EventManager::AddListener<Events::Progression::Win>(managers, [this] {
        if (result_ != Result::NONE) return;
        result_ = Result::WON;
        finishedAt_ = Time::time();
    });
    EventManager::AddListener<Events::Progression::Fail>(managers, [this] {
        if (result_ != Result::NONE) return;
        result_ = Result::FAILED;
        finishedAt_ = Time::time();
    });
}

void RaceRig::LoadLevel(int number) {
    result_ = Result::NONE;
    EventManager::Call<Events::Core::PreInit>();
    EventManager::Call(
        Events::Progression::LoadLevel(Events::Progression::LevelType::COMMON, number));
    World::Current().Step();
    EventManager::Call<Events::Core::Init>();
    if (ModelHandler* h = handler_.Get()) h->ResetDNA();
}

void RaceRig::SetDna(const std::string& dna) {
    ModelHandler* h = handler_.Get();
    if (!h) return;
    h->ResetDNA();
    // WithPart sorts the letters and drops repeats: "TBB" becomes "BT".
    for (char part : dna) h->dna = ModelHandler::WithPart(h->dna, part, true);
    // A wait of 0 still runs as a routine, so frames are stepped here for the swap to land before
    // returning.
    h->StartRoutine(h->ChangeModel(h->dna, 0));
    World::Current().StepFrames(2);
}

void RaceRig::StartRace() {
    EventManager::Call<Events::Game::FinishEditing>();
    EventManager::Call<Events::Progression::Start>();
    World& world = World::Current();
    const Vector2 centre(Screen::width() / 2.0f, Screen::height() / 2.0f);
    // Both halves of the tap are queued before the single step, and the clock starts after it.
    world.input().QueuePointerDown(centre);
    world.input().QueuePointerUp(centre);
    world.Step();
    startedAt_ = Time::time();
}
