/*
 * Drives a score group made from its template through events and direct calls, then checks the
 * texts, alphas, scales and font sizes that come out. The fixture puts the managers on one node
 * and records the points and praise tiers raised as events in two vectors. A test calls its
 * helpers in a fixed order: an earlier score if it wants one, then the group, then the race start.
 * Time moves when the test world is stepped, so a check made straight after an event sees the
 * state before any animation has run.
 */
#include "game/score/score_group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "framework/core/events/message_manager.h"
#include "framework/core/save/game_save_manager.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/core/time/game_time.h"
#include "framework/progression/score_manager.h"
#include "game/state/game_manager.h"
#include "tests/support/test_world.h"

using namespace Engine;

namespace {

// The race screen's score group from its template, over the game state and the score manager.
class ScoreGroupTest : public ::testing::Test {
  protected:
    // Both listeners are added before the closing step, so the two vectors record from the first
    // event a test raises. The step gives the new managers a frame before that.
    void SetUp() override {
        managers = tw.world().CreateNode("Managers");
        managers->AddComponent<EventManager>();
        managers->AddComponent<MessageManager>();
        managers->AddComponent<ResourceManager>();
        managers->AddComponent<Internal::GameSaveManager>();
        managers->AddComponent<GameTime>();
        managers->AddComponent<GameManager>();
        scores = managers->AddComponent<ScoreManager>();
        EventManager::AddListener<Events::Progression::AddScore>(
            managers,
            [this](const Events::Progression::AddScore& e) { addedScores.push_back(e.count); });
        EventManager::AddListener<Events::Progression::VerbalRewardGiven>(
            managers,
            [this](const Events::Progression::VerbalRewardGiven& e) { tiers.push_back(e.tier); });
        tw.Step();
    }
    // A score carried over from earlier levels and a best score, both `points`.
    void EarnEarlier(int32_t points) {
        // The points are added inside a started race that is then won, so they reach the score
        // manager by the same events as in play.
        Raise<Events::Progression::Start>();
        EventManager::Call(Events::Progression::AddScore(points));
        EventManager::Call(Events::Progression::Win());
        // The listener has recorded these points as well; a test that compares the vector wants
        // just the points it caused itself.
        addedScores.clear();
    }
    // Call this after EarnEarlier, so that the group comes up with the earlier score already in
    // place. The step gives the new group its first frame, after which its texts and alphas can be
    // read.
    void CreateGroup() {
        Node* n = Instantiate(Resources::Load("UI/ScoreGroup"));
        ASSERT_NE(n, nullptr);
        group = n->GetComponent<ScoreGroup>();
        ASSERT_NE(group, nullptr);
        tw.Step();
    }
    // Init, then the tap that starts the race.
    void StartPlaying() {
        Raise<Events::Core::Init>();
        Raise<Events::Progression::Start>();
        // Drops whatever was recorded up to the start, so that later comparisons cover the rewards
        // alone.
        addedScores.clear();
    }
    // Shorthand for events called without arguments. Events that carry a value are built and
    // passed to EventManager::Call directly.
    template <class T>
    void Raise() {
        EventManager::Call<T>();
    }
    // Paths start below the group's own node: "Text" is the running score and
    // "HighscoreGroup/Text" the best one.
    Text* TextAt(const std::string& path) const {
        return group->node()->Find(path)->GetComponent<Text>();
    }
    Node* Praise() const { return group->node()->Find("VerbalReward"); }
    CanvasGroup* AddedScore() const {
        return group->node()->Find("AddedScore")->GetComponent<CanvasGroup>();
    }
    CanvasGroup* Highscore() const {
        return group->node()->Find("HighscoreGroup")->GetComponent<CanvasGroup>();
    }
    GameManager::State State() const { return GameManager::instance->state; }

    ::Test::TestWorld tw;
    Node* managers = nullptr;
    ScoreManager* scores = nullptr;
    ScoreGroup* group = nullptr;
    // Points of the AddScore events in the order they were raised.
    std::vector<int32_t> addedScores;
    // Tiers of the VerbalRewardGiven events in the order they were raised.
    std::vector<int32_t> tiers;
};

// The parameter is the score earned before the group exists; 0 stands for no earlier race at all.
class ScoreGroupInit : public ScoreGroupTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(ScoreGroupInit, ShowsTheScoresAndTheBestOnlyWhenThereIsOne) {
    const int32_t earlier = GetParam();
    if (earlier > 0) EarnEarlier(earlier);
    CreateGroup();
    EXPECT_EQ(TextAt("Text")->text, std::to_string(earlier));
    EXPECT_EQ(TextAt("HighscoreGroup/Text")->text, std::to_string(earlier));
    // With 120 earned the best score is opaque, with 0 it is transparent. Its node is active in
    // both cases, so it is hidden by alpha, while the praise below is hidden by an inactive node.
    EXPECT_EQ(Highscore()->alpha, earlier > 0 ? 1.0f : 0.0f);
    EXPECT_TRUE(Highscore()->node()->activeSelf());
    EXPECT_FALSE(Praise()->activeSelf());
    EXPECT_TRUE(AddedScore()->node()->activeSelf());
    EXPECT_EQ(AddedScore()->alpha, 0.0f);
    // -1 means that no praise has been shown yet, and 0 lies below the lowest tier, so the first
    // praise of any real tier raises the best seen.
    EXPECT_EQ(group->lastVerbalRewardTier, -1);
    EXPECT_EQ(group->bestVerbalTierSeen, 0);
}

INSTANTIATE_TEST_SUITE_P(Earlier, ScoreGroupInit, ::testing::Values(0, 120),
                         [](const auto& info) { return "Best" + std::to_string(info.param); });

TEST_F(ScoreGroupTest, TheRaceStartFadesTheBestScoreAway) {
    EarnEarlier(300);
    CreateGroup();
    StartPlaying();
    // No step has run since the start event, so the fade has not moved yet.
    EXPECT_EQ(Highscore()->alpha, 1.0f);
    // The two samples bracket the fade: at 0.15 s it must be under way and at 0.35 s in total it
    // must be over.
    tw.StepSeconds(0.15);
    EXPECT_GT(Highscore()->alpha, 0.0f);
    EXPECT_LT(Highscore()->alpha, 1.0f);
    tw.StepSeconds(0.2);
    EXPECT_EQ(Highscore()->alpha, 0.0f);
}

TEST_F(ScoreGroupTest, PraiseNeverRepeatsItsLastTextAndComesFromItsTier) {
    CreateGroup();
    // The three arrays differ in length, so they are copied into vectors that can be indexed by
    // tier - 1.
    const std::vector<std::vector<std::string_view>> lists = {
        {ScoreGroup::VERBAL_REWARDS_TIER_1.begin(), ScoreGroup::VERBAL_REWARDS_TIER_1.end()},
        {ScoreGroup::VERBAL_REWARDS_TIER_2.begin(), ScoreGroup::VERBAL_REWARDS_TIER_2.end()},
        {ScoreGroup::VERBAL_REWARDS_TIER_3.begin(), ScoreGroup::VERBAL_REWARDS_TIER_3.end()}};
    EXPECT_EQ(lists[0].size(), 12u);
    EXPECT_EQ(lists[1].size(), 17u);
    EXPECT_EQ(lists[2].size(), 5u);
    std::string last[3];
    // A free random pick from the five texts of tier 3 would repeat about one time in five, so 300
    // rounds are ample to expose a lost rule against repeats.
    for (int round = 0; round < 300; ++round) {
        for (int tier = 1; tier <= 3;
             ++tier) {  // interleaved: each tier remembers its own last text
            const std::string text = group->GetVerbalRewardText(tier);
            const auto& list = lists[static_cast<size_t>(tier - 1)];
            EXPECT_NE(std::find(list.begin(), list.end(), text), list.end()) << text;
            EXPECT_NE(text, last[tier - 1]) << "tier " << tier << ", round " << round;
            last[tier - 1] = text;
        }
    }
    // Tiers outside 1 to 3 have no list and fall back to one fixed text, which may repeat.
    for (int tier : {0, 4, -1}) EXPECT_EQ(group->GetVerbalRewardText(tier), "Nice!");
}

// One row of the tier table: the tier shown, the points it must add and the factor on the font
// sizes.
struct TierCase {
    int tier;
    int32_t points;
    float scale;  // 0: the font size is left as it was
};

class ScoreGroupTier : public ScoreGroupTest, public ::testing::WithParamInterface<TierCase> {};

TEST_P(ScoreGroupTier, GivesItsPointsAndFontSize) {
    const TierCase c = GetParam();
    CreateGroup();
    StartPlaying();
    Text* praise = TextAt("VerbalReward");
    // Both sizes are read before the first praise, because showing it changes them.
    const int praiseSize = praise->fontSize;
    const int addedSize = TextAt("AddedScore/Score")->fontSize;
    group->ShowVerbalReward(c.tier);
    EXPECT_TRUE(Praise()->activeSelf());
    EXPECT_TRUE(group->verbalRewardActive);
    EXPECT_EQ(group->lastVerbalRewardTier, c.tier);
    // Exactly one event is expected, even for tier 7, whose single entry is 0 points.
    EXPECT_EQ(addedScores, std::vector<int32_t>{c.points});
    EXPECT_EQ(tiers, std::vector<int32_t>{c.tier});
    EXPECT_EQ(scores->GetScore(), c.points);
    EXPECT_EQ(TextAt("AddedScore/Score")->text,
              std::to_string(c.points));  // times the multiplier, 1 at level 1
    EXPECT_EQ(AddedScore()->alpha, 1.0f);
    // The scaled size is rounded, not cut off: a size of 45 at 1.15 gives 51.75 and so 52.
    const int wantPraise =
        c.scale > 0 ? static_cast<int>(std::lround(praiseSize * c.scale)) : praiseSize;
    const int wantAdded =
        c.scale > 0 ? static_cast<int>(std::lround(addedSize * c.scale)) : addedSize;
    EXPECT_EQ(praise->fontSize, wantPraise);
    EXPECT_EQ(TextAt("AddedScore/Score")->fontSize, wantAdded);
    EXPECT_EQ(TextAt("AddedScore/PlusSign")->fontSize, wantAdded);
    EXPECT_EQ(TextAt("AddedScore/Score")->color, group->defaultVerbalRewardColor);
    EXPECT_EQ(TextAt("AddedScore/PlusSign")->color, group->defaultVerbalRewardColor);
    group->ShowVerbalReward(c.tier);  // sizes come from the recorded ones, never compound
    EXPECT_EQ(praise->fontSize, wantPraise);
    EXPECT_EQ(TextAt("AddedScore/Score")->fontSize, wantAdded);
}

// Tier 7 lies outside the known tiers: it is still shown and reported, but adds 0 points and
// leaves the sizes alone.
INSTANTIATE_TEST_SUITE_P(Tiers, ScoreGroupTier,
                         ::testing::Values(TierCase{1, 25, 1.0f}, TierCase{2, 50, 1.15f},
                                           TierCase{3, 100, 1.3f}, TierCase{7, 0, 0.0f}),
                         [](const auto& info) { return "Tier" + std::to_string(info.param.tier); });

TEST_F(ScoreGroupTest, PraiseLeavesAfterASecondOfRealTimeEvenWhenTheGameIsPaused) {
    CreateGroup();
    StartPlaying();
    // Game time stands still from here on, so a praise timed by it would stay up and fail the
    // check at 1.1 s.
    Time::SetTimeScale(0);
    group->ShowVerbalReward(2);
    // 0.9 s is just short of the second and the next 0.2 s carry it past.
    tw.StepSeconds(0.9);
    EXPECT_TRUE(group->verbalRewardActive);
    tw.StepSeconds(0.2);
    // The time scale is static state, so it goes back to 1 here and does not stay at 0 for
    // whatever runs next.
    Time::SetTimeScale(1);
    EXPECT_FALSE(group->verbalRewardActive);
    EXPECT_EQ(group->bestVerbalTierSeen, 2);
    tw.StepSeconds(0.3);
    EXPECT_NEAR(Praise()->localScale().x, 0.0f, 1e-3f);  // popped out
}

TEST_F(ScoreGroupTest, PraiseLeavesAtOnceWhenTheRaceIsOver) {
    CreateGroup();
    StartPlaying();
    group->ShowVerbalReward(3);
    // 0.2 s is far short of the praise's one second, so its end after the next step must come from
    // the win.
    tw.StepSeconds(0.2);
    EventManager::Call(Events::Progression::Win());
    tw.Step();
    EXPECT_FALSE(group->verbalRewardActive);
    EXPECT_EQ(group->bestVerbalTierSeen, 3);
    group->lastVerbalRewardTier = 1;  // a lower tier later does not lower the best seen
    // Setting the fields by hand fakes a second praise of tier 1. The race is already won, so the
    // next step ends it and weighs 1 against the 3 seen before.
    group->verbalRewardActive = true;
    tw.Step();
    EXPECT_EQ(group->bestVerbalTierSeen, 3);
}

TEST_F(ScoreGroupTest, AChangedScorePulsesOnlyWhileReadyOrPlaying) {
    CreateGroup();
    StartPlaying();
    Node* text = group->node()->Find("Text");
    const Vector3 rest = text->localScale();
    // The event is raised directly, without adding points, so the text shows the number the event
    // carries.
    EventManager::Call(Events::Progression::ScoreChanged(480));
    tw.Step();
    EXPECT_EQ(TextAt("Text")->text, "480");
    EXPECT_GT(text->localScale().x, rest.x);
    EXPECT_LE(text->localScale().x, ScoreGroup::ADD_SCORE_SCALE.x);
    // The pulse leaves the depth scale alone.
    EXPECT_EQ(text->localScale().z, rest.z);
    EventManager::Call(Events::Progression::ScoreChanged(500));  // a new pulse starts from the top
    tw.Step();
    EXPECT_EQ(TextAt("Text")->text, "500");
    // After one step the scale is still above the midpoint between rest and peak, which a pulse
    // merely continuing from the first one need not be.
    EXPECT_GT(text->localScale().x, (rest.x + ScoreGroup::ADD_SCORE_SCALE.x) / 2);
    tw.StepSeconds(0.25);
    // The comparison is exact: the pulse has to end on the rest scale itself, or repeated pulses
    // could make the text drift.
    EXPECT_EQ(text->localScale(), rest);

    EventManager::Call(Events::Progression::Win());
    ASSERT_EQ(State(), GameManager::State::WON);
    // The race is won, so the change to 900 is ignored: the text keeps 500 and no pulse starts.
    EventManager::Call(Events::Progression::ScoreChanged(900));
    tw.Step();
    EXPECT_EQ(TextAt("Text")->text, "500");
    EXPECT_EQ(text->localScale(), rest);
}

}  // namespace
