/*
 * Keeps the player's dna, a sorted string of part letters, and swaps the vehicle's model to match
 * it. A SelectVehicle event updates dna and starts ChangeModel, which plays the particles, waits,
 * then calls ReplaceModel to turn the dna into an index for modelTemplates. ResetDNA skips the
 * wait, and FinishPendingSwaps cuts short the swaps still waiting. The swaps share pendingSwaps_
 * and lastSwapDna_, which must stay in step with the routines that are running.
 */
#include "game/editor/model_handler.h"

#include "engine/render/render.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/utils/d_node.h"
#include "framework/core/utils/d_random.h"

using namespace Engine;

namespace {
const Vector3 kModelSpawn{0, 0, -100};
}  // namespace

// Relies on the node's child order: child 0 is the vehicle, which also carries the dust, and child
// 1 holds the tool effects. Missing children just leave the effects unset.
void ModelHandler::Awake() {
    Singleton::SetInstance(this, instance);
    if (node()->childCount() > 0)
        dustParticles = node()->GetChild(0)->GetComponent<ParticleSystem>();
    if (node()->childCount() > 1)
        for (ParticleSystem* p : node()->GetChild(1)->GetComponentsInChildren<ParticleSystem>(true))
            toolParticles.emplace_back(p);
}

void ModelHandler::OnEnable() {
    // Enabling again must not add a second listener, or each toggle would start two swaps.
    if (registered_) return;
    registered_ = true;
    EventManager::AddListener<Events::Game::SelectVehicle>(
        this, [this](const Events::Game::SelectVehicle& e) { OnSelectVehicle(e); });
}

// Gives each letter its own bit, so order does not matter: "BHO" is 16 + 8 + 4 = 28, and an empty
// dna is 0. A repeated letter adds twice, so callers must pass each letter once at most.
int ModelHandler::DNAToIndex(std::string_view dna) {
    int index = 0;
    for (char c : dna) {
        switch (c) {
            case 'B':
                index += 16;
                break;
            case 'H':
                index += 8;
                break;
            case 'O':
                index += 4;
                break;
            case 'R':
                index += 2;
                break;
            case 'T':
                index += 1;
                break;
            default:
                break;
        }
    }
    return index;
}

std::string ModelHandler::WithPart(std::string dna, char letter, bool on) {
    const size_t at = dna.find(letter);
    if (on && at == std::string::npos) {
        // Stops at the first greater letter: for 'O' in "BT" that is index 1, which gives "BOT".
        size_t pos = 0;
        while (pos < dna.size() && dna[pos] <= letter) ++pos;
        dna.insert(dna.begin() + static_cast<long>(pos), letter);
    } else if (!on && at != std::string::npos) {
        dna.erase(at, 1);
    }
    return dna;
}

const std::vector<std::string>& ModelHandler::Candidates(int n) {
    static const std::vector<std::string> lists[6] = {
        {""},
        {"B", "H", "O", "R", "T"},
        {"BH", "BO", "BR", "BT", "HO", "HR", "HT", "OR", "OT", "RT"},
        {"BHO", "BHR", "BHT", "BOR", "BOT", "BRT", "HOR", "HOT", "HRT", "ORT"},
        {"BHOR", "BHOT", "BHRT", "BORT", "HORT"},
        {"BHORT"}};
    return lists[std::clamp(n, 0, 5)];
}

void ModelHandler::OnSelectVehicle(const Events::Game::SelectVehicle& data) {
    if (data.vehicle.size() == 1 &&
        std::string_view("BHORT").find(data.vehicle[0]) != std::string_view::npos)
        dna = WithPart(dna, data.vehicle[0], data.value);
    // Every toggle swaps once, to the dna of its own moment; later toggles never cancel it.
    StartRoutine(ChangeModel(dna, MODEL_CHANGE_TIME));
}

Node* ModelHandler::VehicleNode() const {
    return node()->childCount() > 0 ? node()->GetChild(0) : nullptr;
}

void ModelHandler::ReplaceModel(const std::string& newDna) {
    Node* vehicle = VehicleNode();
    if (!vehicle) return;
    // The old model goes before the new template is looked up, so a failed lookup leaves the
    // vehicle without a model.
    if (vehicle->childCount() > 0) Utils::DNode::DestroySafe(vehicle->GetChild(0));
    const int index = DNAToIndex(newDna);
    if (index >= static_cast<int>(modelTemplates.size()) || !modelTemplates[index]) {
        Log::Error("No vehicle model for dna \"{}\"", newDna);
        return;
    }
    // The old model was detached from the vehicle, so the new one is its child 0.
    Instantiate(modelTemplates[index], kModelSpawn, Quaternion(1, 0, 0, 0), vehicle);
}

// newDna is taken by value because the routine outlives the call that started it and needs its own
// copy after the wait.
Routine ModelHandler::ChangeModel(std::string newDna, float time) {
    ++pendingSwaps_;
    lastSwapDna_ = newDna;
    if (auto* dust = dustParticles.Get()) dust->Play(false);
    for (auto& p : toolParticles)
        if (auto* ps = p.Get()) ps->Play();
    co_await Seconds(time);
    --pendingSwaps_;
    StopToolParticles();
    ReplaceModel(newDna);
}

void ModelHandler::FinishPendingSwaps() {
    if (pendingSwaps_ == 0) return;
    // Only swaps run here; the one left standing would have been the last one started.
    StopAllRoutines();
    // Stopped routines never reach their own decrement, so the count is cleared by hand.
    pendingSwaps_ = 0;
    StopToolParticles();
    ReplaceModel(lastSwapDna_);
}

void ModelHandler::StopToolParticles() {
    for (auto& p : toolParticles)
        if (auto* ps = p.Get()) ps->Stop();
}

TemplateRef ModelHandler::RandomModel(int numberOfCharacters) const {
    // Rejected here because Candidates would clamp the number and give a vehicle with another part
    // count.
    if (numberOfCharacters < 0 || numberOfCharacters > 5) {
        Log::Error("A vehicle has 0 to 5 parts, not {}", numberOfCharacters);
        return {};
    }
    const auto& candidates = Candidates(numberOfCharacters);
    const std::string& pick = candidates[static_cast<size_t>(
        Utils::DRandom::Range(0, static_cast<int>(candidates.size())))];
    const int index = DNAToIndex(pick);
    return index < static_cast<int>(modelTemplates.size()) ? modelTemplates[index] : TemplateRef{};
}

// Clears dna before raising ResetSelections; the selection buttons then only drop their ticks and
// send no SelectVehicle back.
void ModelHandler::ResetDNA() {
    dna.clear();
    ReplaceModel(dna);
    EventManager::Call<Events::Game::ResetSelections>();
}

void RegisterModelHandlerTypes() {
    Reflect::Component<ModelHandler>("ModelHandler")
        .Field("modelTemplates", &ModelHandler::modelTemplates);
}
