#include "framework/save_file_owners.h"

#include "framework/progression/challenges_manager.h"
#include "framework/progression/gem_manager.h"
#include "framework/progression/level_manager.h"
#include "framework/progression/offer_manager.h"
#include "framework/progression/score_manager.h"

std::vector<PersistentManager*> AddSaveFileOwners(Engine::Node& node) {
    auto* challenges = node.AddComponent<ChallengesManager>();
    challenges->BuildChallenges();  // what its record describes
    return {node.AddComponent<LevelManager>(), node.AddComponent<GemManager>(),
            node.AddComponent<ScoreManager>(), challenges, node.AddComponent<OfferManager>()};
}
