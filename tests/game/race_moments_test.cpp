#include "game/score/race_moments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/assets/assets.h"
#include "framework/core/time/game_time.h"
#include "game/finish/finish.h"
#include "game/walls/wall.h"
#include "tests/game/race_fixture.h"

using namespace Engine;

namespace {

// A tank car on a road with a wall in its lane, a rival ahead that stalls, and the line at 400:
// the race screen hears the player's share of the track and praises each moment once.
TEST(RaceMoments, ProgressFollowsThePlayerAndEachMomentEarnsItsPraise) {
    ::Test::RaceFixture race;
    race.managers->AddComponent<GameTime>();
    race.managers->AddComponent<RaceMoments>();
    race.AddGround("Road", -20, 3000);
    Node* wall =
        Instantiate(Resources::Load("Props/Wall"), Vector3(0, 0, 150), Quaternion(1, 0, 0, 0));
    ASSERT_NE(wall, nullptr);
    Node* line = race.world().CreateNode("FinishLine");
    line->SetPosition(Vector3(0, 0, 400));
    line->AddComponent<Finish>();
    line->AddComponent<BoxCollider>()->SetSize(Vector3(80, 12, 2));
    line->GetComponent<BoxCollider>()->SetIsTrigger(true);
    ASSERT_NE(Instantiate(Resources::Load("UI/ScoreGroup")), nullptr);
    race.AddPlayer("RT");
    Vehicle* rival = race.AddComputer(-10, 60);

    std::vector<int> tiers;
    std::vector<float> progress;
    EventManager::AddListener<Events::Progression::VerbalRewardGiven>(
        race.managers,
        [&](const Events::Progression::VerbalRewardGiven& e) { tiers.push_back(e.tier); });
    EventManager::AddListener<Events::Progression::LevelProgressChanged>(
        race.managers, [&](const Events::Progression::LevelProgressChanged& e) {
            progress.push_back(e.progress);
        });
    race.StartRace();
    rival->Brake();
    rival->HasFinished();  // it stalls where it stands
    race.StepSeconds(8);

    EXPECT_EQ(tiers, (std::vector<int>{RaceMoments::OVERTAKE_TIER, RaceMoments::WALL_TIER,
                                       RaceMoments::CLEAN_FINISH_TIER}));
    ASSERT_GT(progress.size(), 20u);
    EXPECT_FLOAT_EQ(progress.front(), 0.0f);
    EXPECT_GT(progress.back(), 0.95f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

}  // namespace
