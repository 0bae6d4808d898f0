/*
 * Drives an AnimatedUiElement on a centred button through popping in and out, the importance
 * loops, pressing, toggling and the showing and hiding of a whole screen. The tests step the world
 * in 5 ms frames and read the node's scale and angle, along with the element's sequence and
 * currentSequenceType. An importance loop takes over when an appear or a toggle ends, so many
 * checks sit just before or just after the expected moment.
 */
#include "framework/core/ui/animated_ui_element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "framework/core/ui/ui.h"
#include "tests/support/test_world.h"

namespace {

using Importance = AnimatedUiElement::Importance;
using SequenceType = AnimatedUiElement::SequenceType;

class AnimatedUiElementTest : public ::testing::Test {
  protected:
    AnimatedUiElementTest() {
        Engine::Screen::SetSize(1080, 1920);
        Engine::Node* canvasNode = tw.world().CreateNode("Canvas");
        canvasNode->AddComponent<Engine::Canvas>();
        canvasNode->AddComponent<Engine::CanvasScaler>();
        panel = tw.world().CreateNode("Panel", canvasNode);
        panel->AddComponent<Engine::RectTransform>()->Stretch();
        panelGroup = panel->AddComponent<Engine::CanvasGroup>();
        button = tw.world().CreateNode("Button", panel);
        button->AddComponent<Engine::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                           {0, 0}, {200, 200});
        button->AddComponent<Engine::Image>();
        element = button->AddComponent<AnimatedUiElement>();
        Engine::Time::SetTimeScale(0);  // every animation runs on real time
    }
    ~AnimatedUiElementTest() override {
        // Time scale and screen size are set through static calls and would carry over into later
        // tests.
        Engine::Time::SetTimeScale(1);
        Engine::Screen::SetSize(576, 1024);
    }
    float ScaleX() const { return button->localScale().x; }
    float AngleZ() const {
        float z = button->localEulerAngles().z;
        // Maps angles above 180 to negative ones, so 355 reads as -5 and std::abs gives the real
        // tilt.
        return z > 180 ? z - 360 : z;
    }
    // Times (from now) at which the scale peaks above `above`, one per peak.
    std::vector<double> PeakTimes(double seconds, float above) {
        std::vector<double> peaks;
        float best = 0;
        double bestAt = 0;
        bool inPeak = false;
        for (int frame = 1; frame <= seconds / tw.frameTime(); ++frame) {
            tw.Step();
            const float s = ScaleX();
            if (s > above) {
                // The first sample above the threshold opens a peak; later ones move it only when
                // they are higher.
                if (!inPeak || s > best) {
                    best = s;
                    bestAt = frame * tw.frameTime();
                }
                inPeak = true;
            } else if (inPeak) {
                // A peak is reported once the scale is back at or below the threshold, so one
                // still open when the time runs out is left out.
                peaks.push_back(bestAt);
                inPeak = false;
                best = 0;
            }
        }
        return peaks;
    }

    ::Test::TestWorld tw{0.005f};
    Engine::Node* panel = nullptr;
    Engine::CanvasGroup* panelGroup = nullptr;
    Engine::Node* button = nullptr;
    AnimatedUiElement* element = nullptr;
    // The centre of the 1080 x 1920 screen, where the button sits.
    const Engine::Vector2 onButton{540, 960};
};

TEST_F(AnimatedUiElementTest, AppearPopsInFromFlatUnlessTheDesignerTurnedItOff) {
    // With doAppear off, none of the three calls below touches the scale, not even SetInvisible.
    element->doAppear = false;
    element->Appear();
    element->Disappear();
    element->SetInvisible();
    tw.StepSeconds(0.3);
    EXPECT_EQ(button->localScale(), Engine::Vector3(1, 1, 1));

    button->SetLocalEulerAngles({0, 0, 30});
    // The argument makes the animation run although doAppear is still false.
    element->Appear(true);
    // Before any step x and y are already 0 and the 30 degree tilt is cleared, while z stays at 1.
    EXPECT_EQ(button->localScale(), Engine::Vector3(0, 0, 1));
    EXPECT_NEAR(AngleZ(), 0, 1e-3);
    EXPECT_EQ(element->currentSequenceType, SequenceType::APPEAR);
    tw.StepSeconds(0.3);
    EXPECT_GT(button->localScale().y, 0.5f);
    EXPECT_NE(button->localScale().x, button->localScale().y);  // x takes longer
    tw.StepSeconds(0.4);
    EXPECT_NEAR(button->localScale().x, 1, 1e-4);
    EXPECT_NEAR(button->localScale().y, 1, 1e-4);
    EXPECT_FALSE(element->sequence.IsActive());
}

TEST_F(AnimatedUiElementTest, DisappearShrinksToNothingAndKeepsTheRotation) {
    button->SetLocalEulerAngles({0, 0, 12});
    element->Disappear();
    EXPECT_EQ(element->currentSequenceType, SequenceType::DISAPPEAR);
    tw.StepSeconds(0.08);
    EXPECT_GT(ScaleX(), 0.1f);
    tw.StepSeconds(0.09);
    // The shrink is under way at 0.08 s and over by 0.17 s. It ends with z at 0 too, unlike the
    // flat start of an appear.
    EXPECT_EQ(button->localScale(), Engine::Vector3(0, 0, 0));
    EXPECT_NEAR(AngleZ(), 12, 1e-3);
}

TEST_F(AnimatedUiElementTest, HighImportanceSnapsToFullScaleThenPulsesEvery135Seconds) {
    element->importance = Importance::HIGH;
    element->Appear();
    // A plain appear is still unfinished at 0.3 s. With HIGH the loop takes over between 0.32 and
    // 0.335 s and sets the scale to exactly 1, the value the pulse starts from.
    tw.StepSeconds(0.32);
    EXPECT_EQ(element->currentSequenceType, SequenceType::APPEAR);
    tw.StepSeconds(0.015);
    EXPECT_EQ(element->currentSequenceType, SequenceType::HIGH);
    EXPECT_EQ(button->localScale(), Engine::Vector3(1, 1, 1));
    // First peak one wait plus one half-pulse after the snap, then one per period.
    const std::vector<double> peaks = PeakTimes(4.5, 1.05f);
    // Peaks at about 1.175, 2.525 and 3.875 s fall inside the 4.5 s window; the next, at 5.225 s,
    // does not.
    ASSERT_EQ(peaks.size(), 3u);
    // A wait of 1 s and a pulse of 0.35 s give a first peak at 1 + 0.175 s and a period of 1.35 s.
    EXPECT_NEAR(peaks[0], 1.175, 0.02);
    // Peak times are multiples of the 5 ms frame, so the tolerance allows two frames of rounding.
    EXPECT_NEAR(peaks[1] - peaks[0], 1.35, 0.011);
    EXPECT_NEAR(peaks[2] - peaks[1], 1.35, 0.011);
}

TEST_F(AnimatedUiElementTest, SettingTheSameImportanceKeepsTheLoopAndAnotherReplacesIt) {
    element->SetImportance(Importance::HIGH);
    // The id tells a sequence that was kept from one that was rebuilt.
    const Engine::TweenId pulse = element->sequence.id();
    // Past the 1 s wait, so the pulse has begun and a restart would show as a jump back to 1.
    tw.StepSeconds(1.1);
    const float mid = ScaleX();
    EXPECT_GT(mid, 1.01f);
    element->SetImportance(Importance::HIGH);
    EXPECT_EQ(element->sequence.id(), pulse);
    EXPECT_EQ(ScaleX(), mid);

    element->SetImportance(Importance::SUPER);
    EXPECT_EQ(element->currentSequenceType, SequenceType::SUPER);
    EXPECT_EQ(ScaleX(), 1.0f);  // reset at once
    tw.StepSeconds(0.45);
    EXPECT_GT(std::abs(AngleZ()), 1.0f);

    // Leaving the loop has to bring scale and angle back to rest, wherever the wiggle was at that
    // moment.
    element->SetImportance(Importance::NORMAL);
    tw.StepSeconds(2);
    EXPECT_EQ(button->localScale(), Engine::Vector3(1, 1, 1));
    EXPECT_NEAR(AngleZ(), 0, 1e-3);
}

TEST_F(AnimatedUiElementTest, ImportanceOfAHiddenElementWaitsForTheNextAppear) {
    element->SetImportance(Importance::HIGH);
    // The button is now inactive only through its parent, and that is enough to count as hidden:
    // the new importance is stored but starts no sequence.
    panel->SetActive(false);
    element->SetImportance(Importance::SUPER);
    EXPECT_EQ(element->importance, Importance::SUPER);
    EXPECT_FALSE(element->sequence.IsActive());
    panel->SetActive(true);
    // Showing the panel again starts no loop by itself. The stored SUPER takes effect through
    // Appear, whose end is reached within 0.34 s.
    tw.StepSeconds(1);
    EXPECT_EQ(button->localScale(), Engine::Vector3(1, 1, 1));
    element->Appear();
    tw.StepSeconds(0.34);
    EXPECT_EQ(element->currentSequenceType, SequenceType::SUPER);
}

TEST_F(AnimatedUiElementTest, SuperWiggleEndsEveryLoopWhereItBegan) {
    element->SetImportance(Importance::SUPER);
    float widest = 0;
    float largest = 0;
    // 280 frames of 5 ms make one 1.4 s loop, so each inner pass stops on a loop boundary. Four
    // passes give a small error per loop the chance to add up and show.
    for (int loop = 1; loop <= 4; ++loop) {
        for (int frame = 0; frame < 280; ++frame) {  // 1.4 s
            tw.Step();
            widest = std::max(widest, std::abs(AngleZ()));
            largest = std::max(largest, ScaleX());
        }
        EXPECT_NEAR(AngleZ(), 0, 0.05) << "loop " << loop;
        EXPECT_NEAR(ScaleX(), 1, 1e-3) << "loop " << loop;
    }
    // Over the four loops the tilt reaches about 5 degrees and the scale grows by 7.5 percent.
    EXPECT_NEAR(widest, 5, 0.3);
    EXPECT_NEAR(largest, 1.075f, 0.002);
}

TEST_F(AnimatedUiElementTest, PressingAPulsingElementPausesItAndReleaseRestartsItsWait) {
    element->SetImportance(Importance::HIGH);
    // Half way through the 1 s wait, so the scale is still 1 when the press begins.
    tw.StepSeconds(0.5);
    element->OnHold();
    // Active but not playing means paused: the loop is kept for the release.
    EXPECT_FALSE(element->sequence.IsPlaying());
    EXPECT_TRUE(element->sequence.IsActive());
    tw.StepSeconds(0.1);
    EXPECT_NEAR(ScaleX(), 0.9f, 1e-4);
    tw.StepSeconds(1.5);
    EXPECT_NEAR(ScaleX(), 0.9f, 1e-4);  // the pulse stays paused

    element->OnRelease();
    EXPECT_TRUE(element->sequence.IsPlaying());
    tw.StepSeconds(0.1);
    EXPECT_NEAR(ScaleX(), 1, 1e-4);
    // This makes 0.95 s since the release, just short of the 1 s wait. A loop that went on from
    // where it was paused would have begun to pulse after 0.5 s.
    tw.StepSeconds(0.85);
    EXPECT_NEAR(ScaleX(), 1, 1e-4);  // still inside the restarted wait
    const std::vector<double> peaks = PeakTimes(0.5, 1.05f);
    ASSERT_EQ(peaks.size(), 1u);
    // 0.95 + 0.225 = 1.175 s after the release, the same delay as for a freshly started loop.
    EXPECT_NEAR(peaks[0], 0.225, 0.02);
}

TEST_F(AnimatedUiElementTest, PressingStopsAPopInWhereItIs) {
    element->Appear();
    tw.StepSeconds(0.2);
    element->OnHold();
    // A pop-in is ended by the press, not paused as a loop is, so the release simply brings the
    // scale to 1.
    EXPECT_FALSE(element->sequence.IsActive());
    tw.StepSeconds(0.1);
    EXPECT_NEAR(ScaleX(), 0.9f, 1e-4);
    element->OnRelease();
    tw.StepSeconds(0.1);
    EXPECT_NEAR(ScaleX(), 1, 1e-4);
}

TEST_F(AnimatedUiElementTest, TapsOnAClickableElementGiveFeedbackUnlessItsScreenHoldsInputBack) {
    element->clickable = true;
    // Switching the node off and on lets the element see clickable as it is enabled, and that adds
    // the ClickHandler. The second round below must not add another.
    button->SetActive(false);
    button->SetActive(true);
    ASSERT_NE(button->GetComponent<AnimatedUiElement::ClickHandler>(), nullptr);
    EXPECT_EQ(element->initialScale, Engine::Vector3(1, 1, 1));
    button->SetActive(false);
    button->SetActive(true);
    std::vector<AnimatedUiElement::ClickHandler*> handlers;
    button->GetComponents(handlers);
    EXPECT_EQ(handlers.size(), 1u);

    struct Case {
        bool interactable;
        float heldScale;
    };
    for (const Case& c : {Case{true, 0.9f}, Case{false, 1.0f}}) {
        SCOPED_TRACE(c.interactable);
        // The flag is on the panel's group and not on the button, so the element has to respect a
        // group above it: when input is held back the press leaves the scale at 1.
        panelGroup->SetInteractable(c.interactable);
        tw.PointerDown(onButton);
        tw.StepSeconds(0.15);
        EXPECT_NEAR(ScaleX(), c.heldScale, 1e-4);
        tw.PointerUp(onButton);
        tw.StepSeconds(0.15);
        EXPECT_NEAR(ScaleX(), 1, 1e-4);
    }
}

TEST_F(AnimatedUiElementTest, ToggleBouncesAndThenResumesTheImportanceLoop) {
    // Written to the field and not through SetImportance, so no loop starts yet; the toggle picks
    // the value up when it ends.
    element->importance = Importance::HIGH;
    element->OnToggle();
    EXPECT_EQ(element->currentSequenceType, SequenceType::TOGGLE);
    tw.StepSeconds(0.075);
    EXPECT_NEAR(ScaleX(), 0.9f, 1e-3);
    tw.StepSeconds(0.41);
    EXPECT_EQ(element->currentSequenceType, SequenceType::HIGH);

    // With NORMAL no loop follows the bounce, so currentSequenceType still reads TOGGLE once the
    // scale is at rest.
    element->importance = Importance::NORMAL;
    element->OnToggle();
    tw.StepSeconds(0.5);
    EXPECT_EQ(element->currentSequenceType, SequenceType::TOGGLE);
    EXPECT_NEAR(ScaleX(), 1, 1e-4);
}

TEST_F(AnimatedUiElementTest, KillAndDisableStopEverything) {
    element->SetImportance(Importance::SUPER);
    tw.StepSeconds(0.5);
    // Scale and angle are reset within the call itself, without a step.
    element->KillAnimation();
    EXPECT_FALSE(element->sequence.IsActive());
    EXPECT_EQ(button->localScale(), Engine::Vector3(1, 1, 1));
    EXPECT_NEAR(AngleZ(), 0, 1e-3);

    element->Appear();
    // The press already ends the appear, so the hold tween is what disabling the element has left
    // to stop.
    element->OnHold();
    element->SetEnabled(false);
    EXPECT_FALSE(element->sequence.IsActive());
    EXPECT_FALSE(element->holdTweener.IsActive());
}

TEST_F(AnimatedUiElementTest, AnimatedShowAndHideRunTheElementsBelowTheScreen) {
    Engine::Node* other = tw.world().CreateNode("Other", panel);
    auto* disabled = other->AddComponent<AnimatedUiElement>();
    // A disabled element has to be passed over: its scale stays at 1 below while the button's
    // drops to 0.
    disabled->SetEnabled(false);
    Ui::Show(panelGroup, false, true);
    // Flat before the first step, so the button is not seen at full size for a frame.
    EXPECT_EQ(button->localScale(), Engine::Vector3(0, 0, 1));
    EXPECT_EQ(other->localScale(), Engine::Vector3(1, 1, 1));
    tw.StepSeconds(0.7);
    EXPECT_NEAR(ScaleX(), 1, 1e-4);
    Ui::Hide(panelGroup, false, true);
    tw.StepSeconds(0.14);
    // The panel must stay active until its fade is over, or the shrinking below it would be cut
    // off.
    EXPECT_TRUE(panel->activeSelf());  // fading out meanwhile
    EXPECT_LT(ScaleX(), 0.6f);
    tw.StepSeconds(0.1);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
