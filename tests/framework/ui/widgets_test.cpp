// The UI widgets' rules: the frame-rate meter's caps, the loading bar's formula and easing,
// rounded corners, the switch's first state, the rotation's way back, the light streak's
// start, and notch insets from the command line.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/screen.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "framework/core/ui/fps_meter.h"
#include "framework/core/ui/grayscale_effect.h"
#include "framework/core/ui/light_effect.h"
#include "framework/core/ui/loading_bar.h"
#include "framework/core/ui/rotating_ui_element.h"
#include "framework/core/ui/rounded_image.h"
#include "framework/core/ui/toggle_button.h"
#include "tests/support/test_world.h"

using namespace Engine;

namespace {

TEST(FpsMeter, ShowsTheRoundedRateCappedAtOneHundredTwentyAndZeroWithoutAFrame) {
    // The arguments are completed frames and elapsed seconds: 29 / 0.5 gives 58, and 500 / 0.5
    // would be 1000 but is held at 120.
    EXPECT_EQ(FpsMeter::Shown(30, 0.5f), 60);
    EXPECT_EQ(FpsMeter::Shown(29, 0.5f), 58);
    EXPECT_EQ(FpsMeter::Shown(1, 0.52f), 2);     // 1.92 rounds up
    EXPECT_EQ(FpsMeter::Shown(500, 0.5f), 120);  // above 120
    EXPECT_EQ(FpsMeter::Shown(0, 0.6f), 0);      // no frame completed in the interval
}

TEST(FpsMeter, CountsTwiceASecondFromItsCachedTexts) {
    ::Test::TestWorld tw(1.0f / 50.0f);
    Node* node = tw.world().CreateNode("Fps");
    auto* text = node->AddComponent<Text>();
    auto* meter = node->AddComponent<FpsMeter>();
    tw.Step();
    // The cap is itself a value that gets shown, so the table must reach index 120, which takes
    // 121 entries.
    EXPECT_EQ(meter->cachedNumberStrings[120], "120");
    // 0.6 s is enough to pass one half-second count, and frames of 1/50 s make the rate 50.
    tw.StepSeconds(0.6);
    EXPECT_EQ(text->text, "50");
}

TEST(LoadingBar, TheTargetIsNineTenthsQueueOneTenthSceneAndTheFillEasesHalfWayThenSnapsBack) {
    // 0.9 * 0.5 + 0.1 * 1.0 = 0.55.
    EXPECT_FLOAT_EQ(LoadingBar::Target(0.5f, 1.0f), 0.55f);
    ::Test::TestWorld tw;
    Node* node = tw.world().CreateNode("Bar");
    auto* bar = node->AddComponent<LoadingBar>();
    bar->fill = node->AddComponent<Image>();
    bar->fill->fillAmount = 0;
    bar->Advance(0.8f);  // a new target: the step is half the way, 0.4
    EXPECT_FLOAT_EQ(bar->fill->fillAmount, 0.4f);
    // The target is unchanged, so the step of 0.4 is kept and the fill arrives at 0.8. Halving the
    // remaining gap again would stop at 0.6.
    bar->Advance(0.8f);
    EXPECT_FLOAT_EQ(bar->fill->fillAmount, 0.8f);
    bar->Advance(0.5f);  // below the fill: set at once
    EXPECT_FLOAT_EQ(bar->fill->fillAmount, 0.5f);
}

TEST(LoadingBar, FadesInOverFourTenthsAfterItsFirstFrame) {
    ::Test::TestWorld tw(0.05f);
    Node* node = tw.world().CreateNode("Bar");
    auto* group = node->AddComponent<CanvasGroup>();
    // Starting fully visible makes the 0 read after the first frame proof that the bar hid the
    // group itself.
    group->alpha = 1;
    node->AddComponent<LoadingBar>();
    tw.Step();  // Start hides it, the first frame only clears the flag
    EXPECT_FLOAT_EQ(group->alpha, 0);
    // Four frames of 0.05 s are 0.2 s, half of the 0.4 s fade; four more complete it.
    tw.Step(4);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    tw.Step(4);
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST(RoundedImage, TheMultiplierKeepsCornersToTheShortSideAndRoundnessZeroIsATinyRadius) {
    // The rows fit 2 * first / (second * roundness): 200 / 100 = 2, 200 / 200 = 1 and 200 / 50 =
    // 4. Roundness 0 is treated as 0.001, which keeps the divisor above zero.
    EXPECT_FLOAT_EQ(RoundedImage::Multiplier(100, 100, 1), 2);
    EXPECT_FLOAT_EQ(RoundedImage::Multiplier(100, 200, 1), 1);     // twice the box, same share
    EXPECT_FLOAT_EQ(RoundedImage::Multiplier(100, 100, 0.5f), 4);  // half the corners
    EXPECT_FLOAT_EQ(RoundedImage::Multiplier(100, 100, 0),
                    RoundedImage::Multiplier(100, 100, 0.001f));
    // A side of zero length would also divide by zero, and the result must not become infinite.
    EXPECT_FALSE(std::isinf(RoundedImage::Multiplier(100, 0, 0)));
}

TEST(ToggleButton, IsOnOnceInitialisedAndSetStateBeforeTheFirstFrameInitialisesIt) {
    ::Test::TestWorld tw;
    Node* node = tw.world().CreateNode("Switch");
    node->AddComponent<RectTransform>();
    node->AddComponent<Button>();
    // The switch's parts are found by these names, so they are in place before the ToggleButton is
    // added and first used.
    for (const char* part : {"On", "Off", "Toggle", "Text"})
        tw.world().CreateNode(part, node)->AddComponent<RectTransform>();
    node->Find("Text")->AddComponent<Text>();
    auto* toggle = node->AddComponent<ToggleButton>();
    // No frame has run yet, so SetState has to do the initialising first. Otherwise a later
    // first-time setup, which turns the switch on, could override the requested off.
    toggle->SetState(false);
    EXPECT_TRUE(toggle->initialized);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(node->Find("On")->activeSelf());
    EXPECT_EQ(node->Find("Text")->GetComponent<Text>()->text, "OFF");
    auto* knob = node->Find("Toggle")->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(knob->anchoredPosition().x, 20);
    node->GetComponent<Button>()->Press();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_FLOAT_EQ(knob->anchoredPosition().x, -20);
    // When on, the knob is anchored to the parent's right edge, so x = -20 lies 20 units inside
    // it. When off, x = 20 is measured from the left edge.
    EXPECT_EQ(knob->anchorMin(), Vector2(1, 0.5f));
}

// A switch set to the state it shows leaves its parts alone: every change after that, by
// SetState or by a press, must still reach every part.
TEST(ToggleButton, EachSetStateOrPressLeavesEveryPartShowingTheNewState) {
    ::Test::TestWorld tw;
    Node* node = tw.world().CreateNode("Switch");
    node->AddComponent<RectTransform>();
    auto* button = node->AddComponent<Button>();
    for (const char* part : {"On", "Off", "Toggle", "Text"})
        tw.world().CreateNode(part, node)->AddComponent<RectTransform>();
    auto* text = node->Find("Text")->AddComponent<Text>();
    auto* toggle = node->AddComponent<ToggleButton>();
    const auto* knob = node->Find("Toggle")->GetComponent<RectTransform>();
    const auto* label = node->Find("Text")->GetComponent<RectTransform>();
    // Compares every part with one expected state, so a part left behind by a skipped update shows
    // up at the step where it happened.
    const auto expectShows = [&](bool on) {
        EXPECT_EQ(toggle->IsOn(), on);
        EXPECT_EQ(node->Find("On")->activeSelf(), on);
        EXPECT_EQ(node->Find("Off")->activeSelf(), !on);
        EXPECT_FLOAT_EQ(knob->anchoredPosition().x,
                        on ? ToggleButton::KNOB_ON_X : ToggleButton::KNOB_OFF_X);
        EXPECT_EQ(knob->anchorMin().x, on ? 1 : 0);
        EXPECT_FLOAT_EQ(label->anchoredPosition().x,
                        on ? ToggleButton::LABEL_ON_X : ToggleButton::LABEL_OFF_X);
        EXPECT_EQ(text->text, on ? "ON" : "OFF");
    };
    // For a press, the state is the expected result and not an argument, so it must be the
    // opposite of the state in the step before.
    struct Step {
        bool press;  // else SetState(state)
        bool state;
    };
    // Repeated states are mixed with real changes: on, on, off, off, press to on, on again, press
    // to off, on, off, press to on. Each change that follows a repeat checks that the shortcut did
    // not leave stale state behind.
    const Step steps[] = {{false, true},  {false, true}, {false, false}, {false, false},
                          {true, true},   {false, true}, {true, false},  {false, true},
                          {false, false}, {true, true}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        if (steps[i].press) {
            button->Press();
        } else {
            toggle->SetState(steps[i].state);
        }
        expectShows(steps[i].state);
    }
}

TEST(RotatingUiElement, DisabledMidTurnItGoesBackToItsFirstAngle) {
    ::Test::TestWorld tw;
    Node* node = tw.world().CreateNode("Spinner");
    node->SetLocalEulerAngles({0, 0, 30});
    auto* spin = node->AddComponent<RotatingUiElement>();
    tw.StepSeconds(2);  // a quarter turn, clockwise
    // The turn goes from 30 to -60 degrees, which may be read back as 300. DeltaAngle compares the
    // two modulo 360.
    EXPECT_NEAR(Mathf::DeltaAngle(node->localEulerAngles().z, 30 - 90), 0, 1.0f);
    spin->SetEnabled(false);
    EXPECT_NEAR(node->localEulerAngles().z, 30, 1e-3f);
}

TEST(LightEffect, TheStreakStartsFullyLeftOfItsParent) {
    // The arguments are the streak's width and height, its angle in degrees and the parent's
    // width. At 340 degrees the tilt is 20 degrees (0.349066 rad), so the streak covers 20 * cos +
    // 100 * sin = about 53 units across, and the start is -(53 + 200) / 2 = about -126.5.
    EXPECT_FLOAT_EQ(LightEffect::StartX(20, 100, 360, 200), -110);  // upright: half of 20 + 200
    EXPECT_NEAR(LightEffect::StartX(20, 100, 340, 200),
                -(20 * std::cos(0.349066f) + 100 * std::sin(0.349066f) + 200) / 2, 1e-3f);
}

// The menu keeps its sweep while hidden; shown again it starts over from the left, and from
// the new left edge when the layout changed meanwhile.
TEST(LightEffect, ShownAgainTheSweepStartsOverFromTheLeftOfTheLayoutItMeets) {
    ::Test::TestWorld tw(0.05f);
    Node* outer = tw.world().CreateNode("Button");
    auto* outerRect = outer->AddComponent<RectTransform>();
    outerRect->SetSizeDelta({200, 100});
    Node* effect = tw.world().CreateNode("Shine", outer);
    effect->AddComponent<RectTransform>();
    // The streak is created before the LightEffect is added, because its start position is already
    // read before any frame has run.
    auto* streak = tw.world().CreateNode("Light", effect)->AddComponent<RectTransform>();
    streak->SetSizeDelta({20, 100});
    effect->AddComponent<LightEffect>();
    const auto x = [streak] { return streak->anchoredPosition().x; };
    EXPECT_FLOAT_EQ(x(), -110);
    tw.StepSeconds(LightEffect::WAIT + LightEffect::SWEEP / 2);  // half way across
    EXPECT_NEAR(x(), 0, 10);
    // The first pass keeps the old width and tests only the restart, from -110. The second doubles
    // the width, which moves the start to -(20 + 400) / 2 = -210.
    for (const float width : {200.0f, 400.0f}) {
        effect->SetActive(false);
        // The size changes while the effect is inactive, so the new left edge has to be worked out
        // when it is activated again.
        outerRect->SetSizeDelta({width, 100});
        tw.StepSeconds(0.5f);
        effect->SetActive(true);
        const float start = -(20 + width) / 2;
        EXPECT_FLOAT_EQ(x(), start);
        tw.StepSeconds(LightEffect::WAIT / 2);  // still waiting at the left
        EXPECT_FLOAT_EQ(x(), start);
        tw.StepSeconds(LightEffect::WAIT / 2 + LightEffect::SWEEP);
        // The sweep ends at the mirror image of its start, fully past the right edge.
        EXPECT_NEAR(x(), -start, 1e-3f);
    }
}

TEST(SafeAreaInsets, ParseOneTwoOrFourPixelCountsAndFollowTheScreenSize) {
    struct Case {
        const char* text;
        bool ok;
        SafeAreaInsets insets;
    };
    // One number fills the first inset, two fill the first two, four fill all. Three or five
    // numbers, a trailing comma, a negative number or trailing letters reject the whole text.
    const Case cases[] = {
        {"90", true, {90, 0, 0, 0}},
        {"90,40", true, {90, 40, 0, 0}},
        {"90,40,10,12", true, {90, 40, 10, 12}},
        {"", false, {}},
        {"90,", false, {}},
        {"90,40,10", false, {}},
        {"-5", false, {}},
        {"1,2,3,4,5", false, {}},
        {"9x", false, {}},
    };
    for (const Case& c : cases) {
        SafeAreaInsets got;
        EXPECT_EQ(Screen::ParseSafeAreaInsets(c.text, got), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(got, c.insets) << c.text;
        }
    }
    Screen::SetSize(1080, 2400);
    Screen::SetSafeAreaInsets({90, 40, 0, 0});
    // The second inset lifts the rectangle to y = 40, and both come off the height: 2400 - 90 - 40
    // = 2270.
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 40, 1080, 2270}));
    // Insets are kept as pixel counts across a resize and are not scaled: 1600 - 130 = 1470.
    Screen::SetSize(720, 1600);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 40, 720, 1470}));
    // The screen state is static, so the insets are cleared and the size is set to 576 by 1024 for
    // the tests that follow.
    Screen::SetSafeAreaInsets({});
    Screen::SetSize(576, 1024);
}

}  // namespace

namespace {

TEST(GrayscaleEffect, TheManagersToggleGreysEveryCameraInAPostProcessPassAndBackAgain) {
    ::Test::TestWorld tw;
    RenderSystem render(std::make_unique<NullRenderBackend>());
    tw.world().AddSystem(&render);
    // The render system owns the backend once it is moved in, so the test reaches its pass counter
    // through this reference.
    auto& backend = static_cast<NullRenderBackend&>(render.backend());
    auto* camera = tw.world().CreateNode("Camera")->AddComponent<Camera>();
    auto* manager = tw.world().CreateNode("Managers")->AddComponent<GrayscaleEffectManager>();
    tw.Step();
    EXPECT_EQ(backend.grayscalePasses, 0);
    manager->Toggle();
    tw.Step();
    // Toggling on adds the effect component to the camera's node, and toggling off removes it
    // again, as the null check further down shows.
    EXPECT_NE(camera->node()->GetComponent<GrayscaleEffect>(), nullptr);
    EXPECT_FLOAT_EQ(camera->grayscaleBlend, 1);
    EXPECT_EQ(backend.grayscalePasses, 1);
    manager->Toggle();
    tw.Step();
    EXPECT_EQ(camera->node()->GetComponent<GrayscaleEffect>(), nullptr);
    // The counter reads 0 again after a frame without the effect, so it holds the passes of the
    // latest frame and not a running total.
    EXPECT_EQ(backend.grayscalePasses, 0);
    // The world is declared first and so outlives the render system. The system has to be taken
    // out before it is destroyed at the end of this scope.
    tw.world().RemoveSystem(&render);
}

}  // namespace
