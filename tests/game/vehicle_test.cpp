/*
 * Runs whole races in a simulated world and checks how vehicles, walls and the finish line behave.
 * A test typically lays ground, adds vehicles, calls StartRace and then steps the clock, for a
 * fixed time or until a condition holds, before it reads the vehicle's state. Each test or table
 * row builds its own RaceFixture and so begins with a new race. The waits on a condition sit
 * inside ASSERT_TRUE, so a timeout ends the test instead of letting later checks read a state that
 * was not reached.
 */
#include <gtest/gtest.h>

#include "game/finish/finish.h"
#include "game/vehicle/helicopter_arm.h"
#include "game/walls/tank_barrel.h"
#include "game/walls/wall.h"
#include "tests/game/race_fixture.h"

using namespace Engine;

namespace {

// Reads the first child's height relative to the vehicle's node, so lift and sinking show up apart
// from the vehicle's own position. The node must have a child.
float ModelLocalY(Vehicle* v) {
    return v->node()->GetChild(0)->localPosition().y;
}

struct GroundCase {
    const char* ground;
    const char* dna;
    float topSpeed;
};

}  // namespace

class VehicleGround : public ::testing::TestWithParam<GroundCase> {};

TEST_P(VehicleGround, TopSpeedFollowsGroundAndParts) {
    const GroundCase c = GetParam();
    ::Test::RaceFixture race;
    race.AddGround(c.ground, -20, 2000);
    Vehicle* player = race.AddPlayer(c.dna);
    race.StartRace();
    // Three seconds must be enough to reach top speed, since the next check compares the actual
    // speed, not just the limit, to within 0.01.
    race.StepSeconds(3);
    EXPECT_NEAR(player->speed.z, c.topSpeed, 0.01) << c.ground << " " << c.dna;
    EXPECT_NEAR(player->maxSpeed, c.topSpeed, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Grounds, VehicleGround,
    ::testing::Values(GroundCase{"Road", "R", 100.0f}, GroundCase{"Road", "O", 407.5f / 6},
                      GroundCase{"Stony", "O", 100.0f}, GroundCase{"Stony", "R", 407.5f / 6},
                      GroundCase{"Water", "B", 100.0f}, GroundCase{"Water", "T", 407.5f / 6},
                      GroundCase{"Treadmill", "R", 250.0f / 6},
                      GroundCase{"Treadmill", "HR", 407.5f / 6}),
    [](const ::testing::TestParamInfo<GroundCase>& info) {
        // The name becomes part of the test's name, as in Road_R, so it may hold only letters,
        // digits and underscores, and no two rows may share both ground and dna.
        return std::string(info.param.ground) + "_" + info.param.dna;
    });

TEST(Vehicle, ComputerPowerRunsBelowThePlayers) {
    ::Test::RaceFixture race;
    Vehicle* computer = race.AddComputer(10);
    // The multiplier is set by hand and no race is started, which pins the two ends of the power
    // range: 580 at 1 and 230 at 0.
    computer->speedMultiplier = 1;
    EXPECT_FLOAT_EQ(computer->CarPower(), 580);
    computer->speedMultiplier = 0;
    EXPECT_FLOAT_EQ(computer->CarPower(), 230);
}

TEST(Vehicle, DroppingOntoSlowerGroundCutsSpeedOnTheNextStep) {
    ::Test::RaceFixture race;
    race.AddGround("Road", -20, 220);
    race.AddGround("Stony", 200, 2000);
    Vehicle* player = race.AddPlayer("R");
    race.StartRace();
    ASSERT_TRUE(race.tw.StepUntil([&] { return player->speedMultiplier < 1; }, 5));
    // The multiplier drops first and the speed follows, so two more steps are allowed. The
    // expected 407.5 / 6, about 67.92, is the same top speed the table above gives R on Stony.
    race.tw.Step(2);
    EXPECT_NEAR(player->speed.z, 407.5f / 6, 0.01);
}

TEST(Vehicle, HelicoptersLiftOffByTheirRules) {
    struct Case {
        const char* dna;
        const char* ground;
        bool flies;
    };
    // Extra parts can keep a helicopter down: H lifts off from Road, while HT and HR need
    // Treadmill. R on Treadmill shows that the ground alone lifts nothing.
    const Case cases[] = {{"H", "Road", true},      {"H", "Water", true},
                          {"HT", "Road", false},    {"HT", "Treadmill", true},
                          {"HR", "Road", false},    {"HR", "Treadmill", true},
                          {"R", "Treadmill", false}};
    for (const Case& c : cases) {
        ::Test::RaceFixture race;
        race.AddGround(c.ground, -20, 2000);
        Vehicle* player = race.AddPlayer(c.dna);
        race.StartRace();
        race.StepSeconds(1.5);
        EXPECT_NEAR(ModelLocalY(player), c.flies ? Vehicle::HELI_DELTA_Y : 0.0f, 0.01)
            << c.dna << " on " << c.ground;
        // The arm may be null, so its speed is checked only for vehicles that have one.
        if (auto* arm = player->helicopterArm.Get()) {
            EXPECT_EQ(arm->IsFullSpeed, c.flies) << c.dna;
        }
    }
}

TEST(Vehicle, SinksIntoWaterByItsParts) {
    // Depths do not add up across parts: B gives -1.0 and O gives -5.25, yet BO gives -4.75.
    // Adding R to BO brings it back to -5.25.
    const std::pair<const char*, float> cases[] = {{"R", -1.5f},   {"O", -5.25f}, {"B", -1.0f},
                                                   {"BO", -4.75f}, {"BR", -1.5f}, {"BOR", -5.25f}};
    for (auto [dna, depth] : cases) {
        ::Test::RaceFixture race;
        race.AddGround("Water", -20, 2000);
        Vehicle* player = race.AddPlayer(dna);
        race.StartRace();
        race.StepSeconds(1.0);
        EXPECT_TRUE(player->isInWater) << dna;
        EXPECT_NEAR(ModelLocalY(player), depth, 0.01) << dna;
        // The model above only has to settle near the depth within a second, while the computed
        // target must match it already.
        EXPECT_FLOAT_EQ(player->BoatDeltaY(), depth) << dna;
    }
}

TEST(Vehicle, LeavesTheWaterBeforeTheShore) {
    ::Test::RaceFixture race;
    race.AddGround("Water", -20, 120);
    race.AddGround("Road", 100, 2000);
    Vehicle* player = race.AddPlayer("B");
    race.StartRace();
    // The vehicle has to be seen in the water first; otherwise the next wait could succeed at
    // once, before it had ever entered.
    ASSERT_TRUE(race.tw.StepUntil([&] { return player->isInWater; }, 2));
    ASSERT_TRUE(race.tw.StepUntil([&] { return !player->isInWater; }, 3));
    EXPECT_LT(player->node()->position().z, 100.0f);  // the far probe saw the shore coming
    race.StepSeconds(0.5);
    EXPECT_NEAR(ModelLocalY(player), 0.0f, 0.01);
}

TEST(Vehicle, TapAfterFinishingDoesNotRestart) {
    ::Test::RaceFixture race;
    race.AddGround("Road", -20, 2000);
    Vehicle* player = race.AddPlayer("R");
    race.StartRace();
    race.StepSeconds(1);
    player->Brake();
    player->HasFinished();
    race.tw.Tap(Vector2(100, 100));
    // Three seconds is the time in which the ground tests reach top speed, so a restart caused by
    // the tap would show here.
    race.StepSeconds(3);
    EXPECT_FALSE(player->isAccelerating);
    EXPECT_FLOAT_EQ(player->speed.z, 0.0f);
}

TEST(Vehicle, DragSteersWithinTheLateralLimit) {
    ::Test::RaceFixture race;
    race.AddGround("Road", -20, 2000);
    Vehicle* player = race.AddPlayer("R");
    race.StartRace();
    const float w = static_cast<float>(Screen::width());
    // 1/30 of the screen width in one frame asks for 100, clamped to 45.
    race.tw.PointerDown(Vector2(100, 300));
    // Gives the press a frame of its own, so the first move is a drag from a pointer that is
    // already down.
    race.tw.Step();
    for (int i = 1; i <= 60; ++i) {
        // Positions are absolute: each frame lies w / 30 further right, and the sixtieth ends at
        // 100 + 2w, where the pointer is released below without a further jump.
        race.tw.PointerMove(Vector2(100 + w * i / 30.0f, 300));
        race.tw.Step();
    }
    EXPECT_NEAR(player->speed.x, Vehicle::MAX_INPUT_VECTOR, 0.5);
    EXPECT_NEAR(player->node()->localEulerAngles().y, 35.0f, 0.5);
    race.tw.PointerUp(Vector2(100 + w * 2, 300));
    race.StepSeconds(3);
    EXPECT_NEAR(player->speed.x, 0.0f, 0.5);
}

// Puts one wall at z = 150 on a long road. gtest builds a new fixture for each test, so damage
// from one does not reach the next.
class WallHits : public ::testing::Test {
  protected:
    ::Test::RaceFixture race;
    Wall* wall = nullptr;
    void SetUp() override {
        race.AddGround("Road", -20, 3000);
        Node* w =
            Instantiate(Resources::Load("Props/Wall"), Vector3(0, 0, 150), Quaternion(1, 0, 0, 0));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests never run with a
        // null wall.
        ASSERT_NE(w, nullptr);
        wall = w->GetComponent<Wall>();
    }
};

TEST_F(WallHits, TwoHitsBounceTheThirdBringsItDown) {
    Vehicle* player = race.AddPlayer("R");
    race.StartRace();
    const int bricks = wall->RemainingBricks();
    for (int hit = 1; hit <= 2; ++hit) {
        // The wait stops at the step in which the damage reaches this count, so the rebound speed
        // is read before the vehicle can pick up speed again. A hit worth more than one would skip
        // the first value and time out.
        ASSERT_TRUE(race.tw.StepUntil([&] { return wall->damageTaken == hit; }, 10)) << hit;
        // The first two hits cost 6 bricks each, so 12 are gone after the second; the third takes
        // all that remain.
        EXPECT_EQ(wall->RemainingBricks(), bricks - 6 * hit);
        EXPECT_FLOAT_EQ(player->speed.z, Vehicle::DEFLECT_SPEED + 0.0f);
    }
    ASSERT_TRUE(race.tw.StepUntil([&] { return wall->damageTaken == 3; }, 10));
    EXPECT_EQ(wall->RemainingBricks(), 0);
    EXPECT_GT(player->speed.z, 0.0f);  // the last hit throws nobody back
    race.StepSeconds(2);
    EXPECT_GT(player->node()->position().z, 160.0f);
}

TEST_F(WallHits, TankFiresOneShellPerWallAndItsShellBringsTheWallDown) {
    Vehicle* player = race.AddPlayer("RT");
    race.StartRace();
    // Waits for any damage rather than for 3, so that the next check proves the first damage seen
    // was already the full amount.
    ASSERT_TRUE(race.tw.StepUntil([&] { return wall->damageTaken > 0; }, 5));
    EXPECT_EQ(wall->damageTaken, 3);  // the shell's damage
    EXPECT_EQ(wall->RemainingBricks(), 0);
    ASSERT_NE(player->tankBarrel.Get(), nullptr);
    // Leaves time for a second shot, which would show up as another entry in wallsShot.
    race.StepSeconds(1);
    EXPECT_EQ(player->tankBarrel->wallsShot.size(), 1u);
}

TEST(Finish, FirstAcrossWinsLaterFails) {
    struct Outcome {
        int wins = 0, fails = 0;
        bool canRevive = false;
    };
    // Runs one complete race to a line at z = 300 and returns what was raised; computerHead sets
    // how far forward the rival starts.
    auto run = [](float computerHead) {
        ::Test::RaceFixture race;
        race.AddGround("Road", -20, 3000);
        Node* line = race.world().CreateNode("FinishLine");
        line->SetPosition(Vector3(0, 0, 300));
        line->AddComponent<Finish>();
        line->AddComponent<BoxCollider>()->SetSize(Vector3(80, 12, 2));
        line->GetComponent<BoxCollider>()->SetIsTrigger(true);
        race.AddPlayer("R");
        race.AddComputer(10, computerHead);
        Outcome out;
        // Counts events instead of setting flags, so a second result raised by the later crossing
        // would make the checks below fail.
        EventManager::AddListener<Events::Progression::Win>(race.managers, [&] { ++out.wins; });
        EventManager::AddListener<Events::Progression::Fail>(
            race.managers, [&](const Events::Progression::Fail& f) {
                ++out.fails;
                out.canRevive = f.canRevive;
            });
        race.StartRace();
        // At R's road speed of 100 the line is about three seconds away plus acceleration, so
        // twelve leave plenty of time for both results to show.
        race.StepSeconds(12);
        return out;
    };
    const Outcome ahead = run(0);  // the computer's random parts are slower than R on road
    EXPECT_EQ(ahead.wins, 1);
    EXPECT_EQ(ahead.fails, 0);
    const Outcome behind = run(290);  // the computer starts next to the line
    EXPECT_EQ(behind.wins, 0);
    EXPECT_EQ(behind.fails, 1);
    EXPECT_TRUE(behind.canRevive);
}

TEST(Vehicle, InitStartsThePlayersVehicleAfresh) {
    ::Test::RaceFixture race;
    race.AddGround("Road", -20, 2000);
    Vehicle* player = race.AddPlayer("R");
    race.StartRace();
    race.StepSeconds(1);
    player->Brake();
    player->HasFinished();
    race.Raise<Events::Core::Init>();
    // No step is run after Init, so the finished flag, speed and position must already be reset
    // when Raise returns.
    EXPECT_FALSE(player->hasFinished);
    EXPECT_FLOAT_EQ(player->speed.z, 0.0f);
    EXPECT_FLOAT_EQ(player->node()->position().z, 0.0f);
    race.Raise<Events::Game::FinishEditing>();
    race.Raise<Events::Progression::Start>();
    race.tw.Tap(Vector2(100, 100));
    race.StepSeconds(1);
    EXPECT_GT(player->speed.z, 50.0f);  // the next level's tap starts it again
}

// A lost race revived: the player starts again before the line with the rival that beat it
// held behind, so the next crossing decides, and the player can win it.
TEST(Finish, AReviveAfterALossGivesARaceThePlayerCanStillWin) {
    ::Test::RaceFixture race;
    race.AddGround("Road", -20, 3000);
    Node* line = race.world().CreateNode("FinishLine");
    line->SetPosition(Vector3(0, 0, 300));
    line->AddComponent<Finish>();
    line->AddComponent<BoxCollider>()->SetSize(Vector3(80, 12, 2));
    line->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Vehicle* player = race.AddPlayer("R");
    Vehicle* rival = race.AddComputer(10, 290);
    int wins = 0, fails = 0;
    EventManager::AddListener<Events::Progression::Win>(race.managers, [&] { ++wins; });
    EventManager::AddListener<Events::Progression::Fail>(race.managers, [&] { ++fails; });
    race.StartRace();
    race.StepSeconds(12);
    ASSERT_EQ(fails, 1);
    // The player must be past the line as well, or finding it before the line after the revive
    // would prove nothing.
    ASSERT_GT(player->node()->position().z, 300.0f);

    race.Raise<Events::Progression::Revive>();
    EXPECT_LT(player->node()->position().z, 300.0f);
    EXPECT_LT(rival->node()->position().z, player->node()->position().z);
    race.tw.Tap(Vector2(288, 512));  // a tap must not set the held rival going again
    race.StepSeconds(5);
    EXPECT_EQ(wins, 1);
    // The counters span both attempts, so this is still the first loss: the second crossing added
    // a win and no new fail.
    EXPECT_EQ(fails, 1);
    EXPECT_LT(rival->node()->position().z, 300.0f);
}
