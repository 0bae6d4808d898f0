/*
 * Checks how a vehicle's parts are written as a string of letters, and how the model on the
 * vehicle node follows that string. The first tests call the static string functions alone. The
 * ModelSwap tests send toggle events to a handler in a race fixture and step the virtual clock,
 * since a swap lands half a second after its toggle.
 */
#include "game/editor/model_handler.h"

#include <gtest/gtest.h>

#include "game/editor/editor_buttons.h"
#include "game/vehicle/vehicle.h"
#include "tests/game/race_fixture.h"

using namespace Engine;

TEST(ModelHandlerDna, IndexOfEveryPartSum) {
    // Each letter is worth one bit and the index is their sum: HORT is 8 + 4 + 2 + 1 = 15.
    const std::pair<const char*, int> cases[] = {{"", 0},      {"T", 1},   {"R", 2},
                                                 {"O", 4},     {"H", 8},   {"B", 16},
                                                 {"HORT", 15}, {"BT", 17}, {"BHORT", 31}};
    for (auto [dna, index] : cases) EXPECT_EQ(ModelHandler::DNAToIndex(dna), index) << dna;
}

TEST(ModelHandlerDna, PartsStayInAscendingOrder) {
    std::string dna;
    // The parts are added as R, B, T, yet the string comes out in alphabetical order, so one set
    // of parts has one spelling.
    dna = ModelHandler::WithPart(dna, 'R', true);
    dna = ModelHandler::WithPart(dna, 'B', true);
    dna = ModelHandler::WithPart(dna, 'T', true);
    EXPECT_EQ(dna, "BRT");
    EXPECT_EQ(ModelHandler::WithPart(dna, 'B', true), "BRT");  // already on: unchanged
    dna = ModelHandler::WithPart(dna, 'R', false);
    EXPECT_EQ(dna, "BT");
    EXPECT_EQ(ModelHandler::DNAToIndex(dna), 17);
    EXPECT_EQ(ModelHandler::WithPart("H", 'O', false), "H");
}

TEST(ModelHandlerDna, CandidatesCoverEveryDnaOnce) {
    std::set<std::string> seen;
    for (int n = 0; n <= 5; ++n)
        for (const auto& dna : ModelHandler::Candidates(n)) {
            EXPECT_EQ(dna.size(), static_cast<size_t>(n));
            EXPECT_TRUE(seen.insert(dna).second) << dna;
        }
    // Choosing n of five parts gives 1 + 5 + 10 + 10 + 5 + 1 = 32 strings; a repeat would already
    // have failed at the insert.
    EXPECT_EQ(seen.size(), 32u);
}

class ModelSwap : public ::testing::Test {
  protected:
    ::Test::RaceFixture race;
    Node* vehicleNode = nullptr;
    // The vehicle node must be there before ResetDNA, which puts the base model under it.
    void SetUp() override {
        // The handler's child 0 is the player's vehicle node that holds the model.
        vehicleNode = race.world().CreateNode("Vehicle", race.handler->node());
        race.handler->ResetDNA();
        race.tw.Step();
    }
    std::string ModelName() {
        return vehicleNode->childCount() ? vehicleNode->GetChild(0)->name() : std::string("(none)");
    }
    void Toggle(const char* letter, bool on) {
        EventManager::Call(Events::Game::SelectVehicle(letter, on));
    }
};

// Toggles at 0, 0.2 and 0.4 s land at 0.5, 0.7 and 0.9 s, and are looked at 0.02 s after each.
// Each swap shows the parts as they stood at its own toggle, so R appears alone although B and T
// are already chosen.
TEST_F(ModelSwap, EachToggleSwapsHalfASecondLaterToItsOwnDna) {
    EXPECT_EQ(ModelName(), "Base(Clone)");
    Toggle("R", true);
    race.StepSeconds(0.2);
    Toggle("B", true);
    race.StepSeconds(0.2);
    Toggle("T", true);
    EXPECT_EQ(ModelName(), "Base(Clone)");
    race.StepSeconds(0.12);  // 0.52 s after the first toggle
    EXPECT_EQ(ModelName(), "R(Clone)");
    race.StepSeconds(0.2);
    EXPECT_EQ(ModelName(), "BR(Clone)");
    race.StepSeconds(0.2);
    EXPECT_EQ(ModelName(), "BRT(Clone)");
    EXPECT_EQ(race.handler->dna, "BRT");
    EXPECT_EQ(vehicleNode->childCount(), 1u);
}

TEST_F(ModelSwap, ResetShowsBaseAtOnceButPendingSwapStillLands) {
    Toggle("O", true);
    race.StepSeconds(0.2);
    race.handler->ResetDNA();
    race.tw.Step();
    EXPECT_EQ(ModelName(), "Base(Clone)");
    EXPECT_EQ(race.handler->dna, "");
    // The toggle is now about 0.62 s old, past its half second, so its swap has landed despite the
    // reset.
    race.StepSeconds(0.4);
    EXPECT_EQ(ModelName(), "O(Clone)");
}

// RACE pressed within the build effect of a toggle: the race starts with the model the editor
// was about to show, and no swap lands afterwards, out on the track.
TEST_F(ModelSwap, RacePressedDuringABuildEffectRacesTheToggledModel) {
    Vehicle* player = vehicleNode->AddComponent<Vehicle>();
    player->isPlayer = true;
    Toggle("H", true);
    race.StepSeconds(0.1);
    Toggle("R", true);
    race.StepSeconds(0.1);
    race.world().CreateNode("Race")->AddComponent<RaceButton>()->ButtonAction();
    // Read with no step in between: the button must bring in the model and the player's dna within
    // the call itself.
    EXPECT_EQ(ModelName(), "HR(Clone)");
    EXPECT_EQ(player->dna, "HR");
    race.tw.Step();
    Node* model = vehicleNode->GetChild(0);
    // Long enough for both pending swaps to have come due. Comparing the node pointer also catches
    // a swap to a model of the same name.
    race.StepSeconds(1.0);
    EXPECT_EQ(vehicleNode->childCount(), 1u);
    EXPECT_EQ(vehicleNode->GetChild(0), model);
}
