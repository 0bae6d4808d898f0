/*
 * Draws the score, the high score and the praise with its bonus popup, its own tweens and praise
 * timer running in real time. A praise sets its text and end time, raises AddScore, fills the
 * bonus popup and then reports itself; Update takes it down again. Score changes come in by event
 * and are only stored until the next Update draws them, so several in one frame give one pulse.
 * The font sizes, scale, colour and position found at the first enable are the base for the later
 * effects.
 */
#include "game/score/score_group.h"

#include <cmath>
#include <span>

#include "engine/assets/reflection.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "framework/core/time/game_time.h"
#include "framework/core/ui/ui.h"
#include "framework/core/utils/d_random.h"
#include "framework/progression/score_manager.h"
#include "game/state/game_manager.h"

using namespace Engine;

namespace {

constexpr float HIGHSCORE_FADE_DURATION = 0.3f;
constexpr float SCORE_FADE_DURATION = 0.3f;
constexpr float SCORE_PULSE_DURATION = 0.2f;

// The font size factor of a praise tier; none for a tier outside 1 to 3.
float TierScale(int tier) {
    switch (tier) {
        case 3:
            return ScoreGroup::VERBAL_REWARD_SCALE_TIER_3;
        case 2:
            return ScoreGroup::VERBAL_REWARD_SCALE_TIER_2;
        case 1:
            return ScoreGroup::VERBAL_REWARD_SCALE_TIER_1;
        default:
            return 0;
    }
}

// Font sizes are whole numbers: 36 at tier 3 is 46.8 and becomes 47.
int Scaled(int fontSize, float scale) {
    return static_cast<int>(std::lround(fontSize * scale));
}

Tween FadeTo(CanvasGroup* group, float alpha, float duration) {
    return Tweens::ToField<&CanvasGroup::alpha>(group, alpha, duration).SetRealTime();
}

}  // namespace

void ScoreGroup::OnEnable() {
    // Runs once: a second enable would double the listeners and could take a pulsing scale or an
    // enlarged font for the original.
    if (initialized) return;
    initialized = true;
    if (Node* text = node()->Find("Text")) {
        scoreText = text->GetComponent<Text>();
        initialScale = text->localScale();
    }
    EventManager::AddListener<Events::Core::Init>(this, [this] { OnInit(); });
    EventManager::AddListener<Events::Progression::Start>(this, [this] { OnStart(); });
    EventManager::AddListener<Events::Progression::ScoreChanged>(
        this, [this](const Events::Progression::ScoreChanged& e) { OnScoreChanged(e.score); });
    if (Node* praise = node()->Find("VerbalReward")) verbalReward = praise->GetComponent<Text>();
    if (Text* praise = verbalReward.Get()) {
        initialVerbalRewardFontSize = praise->fontSize;
        defaultVerbalRewardColor = praise->color;
    }
    if (Node* added = node()->Find("AddedScore")) {
        specialAddedScoreGroup = added->GetComponent<CanvasGroup>();
        initialSpecialAddedScorePosition = added->localPosition();
    }
    if (Text* addedScore = AddedScoreText("Score"))
        initialSpecialAddedScoreFontSize = addedScore->fontSize;
    if (Node* group = node()->Find("HighscoreGroup"))
        highscoreGroup = group->GetComponent<CanvasGroup>();
    // Only logged: each use below tests its reference, so a partly built group still shows the
    // parts it has.
    if (!scoreText || !verbalReward || !specialAddedScoreGroup || !highscoreGroup)
        Log::Error(
            "ScoreGroup \"{}\" misses one of Text, VerbalReward, AddedScore or HighscoreGroup",
            node()->name());
    // Puts the widgets in their starting state without waiting for the next Init event.
    OnInit();
}

void ScoreGroup::OnInit() {
    if (ScoreManager* scores = ScoreManager::instance.Get()) {
        score = scores->GetScore();
        highscore = scores->GetHighscore();
    }
    if (Text* text = scoreText.Get()) text->text = std::to_string(score);
    // A high score of 0 is hidden by alpha; the node itself is active either way.
    if (CanvasGroup* group = highscoreGroup.Get()) {
        group->alpha = highscore > 0 ? 1.0f : 0.0f;
        if (Node* text = group->node()->Find("Text"))
            if (auto* label = text->GetComponent<Text>()) label->text = std::to_string(highscore);
        group->node()->SetActive(true);
    }
    if (Text* praise = verbalReward.Get()) praise->node()->SetActive(false);
    verbalRewardActive = false;
    lastVerbalRewardTier = -1;
    bestVerbalTierSeen = 0;
    // Kept active but transparent; OnAddSpecialScore raises the alpha again.
    if (CanvasGroup* added = specialAddedScoreGroup.Get()) {
        added->node()->SetActive(true);
        added->alpha = 0;
    }
    // Drops a change still waiting from before, since the text above is already up to date.
    scoreChanged = false;
}

void ScoreGroup::OnStart() {
    if (CanvasGroup* group = highscoreGroup.Get()) FadeTo(group, 0, HIGHSCORE_FADE_DURATION);
    Text* text = scoreText.Get();
    CanvasGroup* textGroup = text ? text->node()->GetComponent<CanvasGroup>() : nullptr;
    // Only a fully transparent score is faded in; one already visible is left as it is.
    if (textGroup && textGroup->alpha == 0) FadeTo(textGroup, 1, SCORE_FADE_DURATION);
}

void ScoreGroup::OnScoreChanged(int32_t newScore) {
    // Changes that arrive while loading, or once the race is won or lost, are ignored.
    if (!GameManager::InState(GameManager::State::PLAYING) &&
        !GameManager::InState(GameManager::State::READY_TO_PLAY))
        return;
    score = newScore;
    scoreChanged = true;
}

void ScoreGroup::Update() {
    // EndVerbalReward clears the flag, so the disappear animations are started once per praise.
    if (verbalRewardActive && (!GameManager::InState(GameManager::State::PLAYING) ||
                               GameTime::UnscaledTimeSinceStart() >= verbalRewardEndTime))
        EndVerbalReward();
    CheckForScoreChange();
}

void ScoreGroup::EndVerbalReward() {
    if (Text* praise = verbalReward.Get()) Ui::PlayDisappearAnimation(praise->node());
    verbalRewardActive = false;
    bestVerbalTierSeen = std::max(bestVerbalTierSeen, lastVerbalRewardTier);
    if (CanvasGroup* added = specialAddedScoreGroup.Get())
        Ui::PlayDisappearAnimation(added->node());
}

void ScoreGroup::CheckForScoreChange() {
    if (!scoreChanged) return;
    scoreChanged = false;
    Text* text = scoreText.Get();
    if (!text) return;
    text->text = std::to_string(score);
    // The last pulse is finished first, or it would go on writing the scale under the new one.
    // Each pulse jumps to 1.3 and shrinks back in 0.2 seconds.
    scaleTweener.Complete();
    text->node()->SetLocalScale(ADD_SCORE_SCALE);
    scaleTweener = Tweens::Scale(text->node(), initialScale, SCORE_PULSE_DURATION)
                       .SetEase(Ease::Linear)
                       .SetRealTime();
}

void ScoreGroup::ShowVerbalReward(int tier) {
    Text* praise = verbalReward.Get();
    if (praise) {
        if (!praise->node()->activeSelf()) praise->node()->SetActive(true);
        praise->text = GetVerbalRewardText(tier);
        Ui::PlayAppearAnimation(praise->node());
    }
    verbalRewardActive = true;
    // A praise given while another shows replaces it and restarts the second: given at 10.0 and
    // 10.6, they leave at 11.6.
    verbalRewardEndTime = GameTime::UnscaledTimeSinceStart() + VERBAL_REWARD_DURATION;
    int32_t points = 0;
    switch (tier) {
        case 3:
            points = 100;
            break;
        case 2:
            points = 50;
            break;
        case 1:
            points = 25;
            break;
        default:
            break;
    }
    // Sized from the original font, not the current one, so scales don't pile up. A tier outside 1
    // to 3 keeps the last size and earns 0 points.
    if (praise) {
        if (const float scale = TierScale(tier); scale > 0)
            praise->fontSize = Scaled(initialVerbalRewardFontSize, scale);
        praise->color = defaultVerbalRewardColor;
    }
    lastVerbalRewardTier = tier;
    // The event carries the bare points, while the popup shows them multiplied: tier 2 at
    // multiplier 2 sends 50 and shows 100.
    EventManager::Call(Events::Progression::AddScore(points));
    const int32_t multiplier =
        ScoreManager::instance ? ScoreManager::instance->GetScoreMultiplier() : 1;
    OnAddSpecialScore(points * multiplier, tier);
    EventManager::Call(Events::Progression::VerbalRewardGiven(tier));
}

std::string ScoreGroup::GetVerbalRewardText(int tier) {
    std::span<const std::string_view> texts;
    int* lastIndex = nullptr;
    switch (tier) {
        case 1:
            texts = VERBAL_REWARDS_TIER_1;
            lastIndex = &lastTier1VerbalRewardTextIndex;
            break;
        case 2:
            texts = VERBAL_REWARDS_TIER_2;
            lastIndex = &lastTier2VerbalRewardTextIndex;
            break;
        case 3:
            texts = VERBAL_REWARDS_TIER_3;
            lastIndex = &lastTier3VerbalRewardTextIndex;
            break;
        default:
            return "Nice!";
    }
    // Starting from the last index makes the loop draw at least once, and it goes on until the
    // text differs. Before a tier's first praise the last index is -1, so the first draw stands.
    // Each list needs two texts or more, or the loop would never end.
    int index = *lastIndex;
    while (index == *lastIndex) index = Utils::DRandom::Index(static_cast<int32_t>(texts.size()));
    *lastIndex = index;
    return std::string(texts[static_cast<size_t>(index)]);
}

void ScoreGroup::OnAddSpecialScore(int32_t points, int tier) {
    CanvasGroup* group = specialAddedScoreGroup.Get();
    if (!group) return;
    Node* added = group->node();
    // Scale, alpha and position are reset, since the previous popup's animations may have left
    // them changed.
    added->SetLocalScale(Vector3(0));
    group->alpha = 1;
    added->SetLocalPosition(initialSpecialAddedScorePosition);
    const float scale = TierScale(tier);
    for (std::string_view child : {std::string_view("Score"), std::string_view("PlusSign")}) {
        Text* text = AddedScoreText(child);
        if (!text) continue;
        // The plus sign keeps its own text and takes only the colour and size.
        if (child == "Score") text->text = std::to_string(points);
        text->color = defaultVerbalRewardColor;
        if (scale > 0) text->fontSize = Scaled(initialSpecialAddedScoreFontSize, scale);
    }
    Ui::PlayAppearAnimation(added);
}

Text* ScoreGroup::AddedScoreText(std::string_view child) const {
    Node* text = node()->Find("AddedScore/" + std::string(child));
    return text ? text->GetComponent<Text>() : nullptr;
}

void RegisterScoreGroupTypes() {
    Reflect::Component<ScoreGroup>("ScoreGroup").Base<UiElement>();
}
