#pragma once
// The race screen's score: the running score with a pulse whenever it changes, the high score
// (shown until the race starts), and verbal praise with bonus points. Praise never repeats the
// text it gave last time for the same tier and leaves after a second, or at once when the race
// is no longer being played.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "framework/core/ui/ui_element.h"

class ScoreGroup final : public UiElement {
  public:
    static constexpr float VERBAL_REWARD_DURATION = 1.0f;  // unscaled seconds
    static constexpr float VERBAL_REWARD_SCALE_TIER_1 = 1.0f;
    static constexpr float VERBAL_REWARD_SCALE_TIER_2 = 1.15f;
    static constexpr float VERBAL_REWARD_SCALE_TIER_3 = 1.3f;
    static inline const Engine::Vector3 ADD_SCORE_SCALE{1.3f, 1.3f, 1.0f};
    static constexpr std::array<std::string_view, 12> VERBAL_REWARDS_TIER_1 = {
        "Nice!",      "Good job!",  "Great!", "Good!", "Nice job!", "Nicely done!",
        "Well done!", "Excellent!", "Cool!",  "Okay!", "Neat!",     "Not bad!"};
    static constexpr std::array<std::string_view, 17> VERBAL_REWARDS_TIER_2 = {
        "Amazing!",    "Wow!",          "Beautiful!", "Awesome!",     "Unstoppable!",
        "Exquisite!",  "What a style!", "Terrific!",  "Wonderful!",   "Extraordinary!",
        "Impressive!", "Marvellous!",   "Superb!",    "Outstanding!", "Bravo!",
        "Classic!",    "Epic!"};
    static constexpr std::array<std::string_view, 5> VERBAL_REWARDS_TIER_3 = {
        "Incredible!", "Unbelievable!", "Fantastic!", "Godlike!", "Perfect!"};

    Engine::Ref<Engine::Text> scoreText;  // "Text"
    Engine::Vector3 initialScale{1};
    Engine::Tween scaleTweener;
    Engine::Color defaultVerbalRewardColor{1, 1, 1, 1};
    int initialVerbalRewardFontSize = 0;
    Engine::Ref<Engine::Text> verbalReward;  // "VerbalReward"
    bool verbalRewardActive = false;
    int32_t score = 0;
    int32_t highscore = 0;
    int lastVerbalRewardTier = -1;
    int bestVerbalTierSeen = 0;
    int lastTier1VerbalRewardTextIndex = -1;
    int lastTier2VerbalRewardTextIndex = -1;
    int lastTier3VerbalRewardTextIndex = -1;
    int initialSpecialAddedScoreFontSize = 0;  // of "AddedScore/Score"
    float verbalRewardEndTime = 0;
    Engine::Ref<Engine::CanvasGroup> highscoreGroup;          // "HighscoreGroup"
    Engine::Ref<Engine::CanvasGroup> specialAddedScoreGroup;  // "AddedScore"
    Engine::Vector3 initialSpecialAddedScorePosition{0};
    bool scoreChanged = false;

    // Praise of a tier (1 to 3) with its bonus points.
    void ShowVerbalReward(int tier);
    std::string GetVerbalRewardText(int tier);
    void OnAddSpecialScore(int32_t points, int tier);
    // The pulse of a changed score, once a frame.
    void CheckForScoreChange();

    void OnEnable() override;
    void Update() override;

  private:
    void OnInit();
    void OnStart();
    void OnScoreChanged(int32_t newScore);
    void EndVerbalReward();
    Engine::Text* AddedScoreText(std::string_view child) const;

    bool initialized = false;
};
