#pragma once
// The player's part string (dna) and the model it selects, swapped after a short build effect.
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "framework/core/singleton/singleton.h"

namespace Engine {
class ParticleSystem;
}
namespace Events::Game {
struct SelectVehicle;
}

class ModelHandler final : public Engine::Component {
  public:
    static inline Singleton::Instance<ModelHandler> instance;
    static constexpr float MODEL_CHANGE_TIME = 0.5f;

    std::string dna;
    std::vector<Engine::TemplateRef> modelTemplates;  // 32, indexed by DNAToIndex
    Engine::Ref<Engine::ParticleSystem> dustParticles;
    std::vector<Engine::Ref<Engine::ParticleSystem>> toolParticles;

    void Awake() override;
    void OnEnable() override;

    void OnSelectVehicle(const Events::Game::SelectVehicle& data);
    Engine::Routine ChangeModel(std::string newDna, float time);
    // A template with exactly n parts, drawn uniformly; n must be 0 to 5.
    Engine::TemplateRef RandomModel(int numberOfCharacters) const;
    void ResetDNA();
    // The race starts with the model the editor is about to show: swaps still waiting for
    // their build effect land at once, the last one's dna on top.
    void FinishPendingSwaps();

    static int DNAToIndex(std::string_view dna);
    // Adds or removes one letter, keeping the string in ascending order.
    static std::string WithPart(std::string dna, char letter, bool on);
    // The dna strings of exactly n letters, in the order random picks draw from.
    static const std::vector<std::string>& Candidates(int n);

  private:
    Engine::Node* VehicleNode() const;
    void ReplaceModel(const std::string& newDna);
    void StopToolParticles();
    bool registered_ = false;
    int pendingSwaps_ = 0;
    std::string lastSwapDna_;  // the dna of the latest swap started
};
