/*
 * Runs the show, hide and fade helpers of Ui on a small node tree and checks the opacity, activity
 * and input flags they leave behind. The fixture builds a canvas with one screen node that carries
 * a CanvasGroup; a test starts a fade, steps the world by hundredths of a second and reads the
 * group again. The later tests move on to nodes with canvases of their own, to finding animated
 * elements in a changing tree, and to the elastic curve.
 */
#include "framework/core/ui/ui.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "framework/core/ui/animated_ui_element.h"
#include "tests/support/test_world.h"

namespace {

class UiTest : public ::testing::Test {
  protected:
    UiTest() {
        canvasNode = tw.world().CreateNode("Canvas");
        canvasNode->AddComponent<Engine::Canvas>();
        screen = tw.world().CreateNode("Screen", canvasNode);
        screen->AddComponent<Engine::RectTransform>()->Stretch();
        group = screen->AddComponent<Engine::CanvasGroup>();
        Engine::Time::SetTimeScale(0);  // fades run on real time
    }
    // The time scale is set through a static call, not through the test world, so it has to be put
    // back to 1 for tests that run later in the same process.
    ~UiTest() override { Engine::Time::SetTimeScale(1); }
    // Frames until the group's opacity reaches `alpha`.
    int FramesUntilAlpha(float alpha) {
        // Opacity is compared before stepping, so a group already at the target gives 0. The exact
        // comparison relies on a fade landing precisely on its end value. After 1000 frames (10
        // seconds) the result is -1, which falls outside the tolerance of the expected counts used
        // here.
        for (int frames = 0; frames < 1000; ++frames) {
            if (group->alpha == alpha) return frames;
            tw.Step();
        }
        return -1;
    }
    ::Test::TestWorld tw{0.01f};
    Engine::Node* canvasNode = nullptr;
    Engine::Node* screen = nullptr;
    Engine::CanvasGroup* group = nullptr;
};

TEST_F(UiTest, FadeInLastsTheMissingOpacityTimesTheFadeDurationOverSpeed) {
    // The expected count is (1 - start opacity) * 0.2 s / speed / 0.01 s per frame. Starting at
    // 0.5 with speed 0.5 gives 0.5 * 0.2 / 0.5 = 0.2 s, or 20 frames. An inactive node counts as
    // opacity 0, so its stored alpha of 1 does not shorten the fade.
    struct Case {
        float startAlpha;
        bool startActive;
        float speed;
        int frames;
    };
    const Case cases[] = {
        {0, false, 1, 20},                            // an invisible group starts from 0
        {1, false, 1, 20},                            // ... whatever opacity it kept
        {0, true, 2, 10},       {0.5f, true, 1, 10},  // half faded: half as long
        {0.5f, true, 0.5f, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startAlpha << " " << c.startActive << " " << c.speed);
        // MakeInvisible also deactivates the node and zeroes the opacity, so it must come before
        // the two lines that set up the case's own start.
        Ui::MakeInvisible(group);
        screen->SetActive(c.startActive);
        group->alpha = c.startAlpha;
        // The previous case left the group interactable and MakeInvisible does not touch that
        // flag, so it is cleared here to prove that Show sets it.
        group->SetInteractable(false);
        Ui::Show(group, true, false, c.speed);
        EXPECT_TRUE(screen->activeSelf());
        EXPECT_TRUE(group->blocksRaycasts);
        EXPECT_TRUE(group->interactable());
        const int frames = FramesUntilAlpha(1);
        EXPECT_NEAR(frames, c.frames, 1);
    }
}

TEST_F(UiTest, FadeInCanHoldInputBackTillFullyVisible) {
    Ui::MakeInvisible(group);
    group->SetInteractable(false);
    // With the last argument true, input stays off until the fade ends. After 0.1 s of 0.2 s the
    // group is about half visible and still locked; the next 0.15 s carries it past the end.
    Ui::FadeIn(group, 1, true);
    tw.StepSeconds(0.1);
    EXPECT_FALSE(group->interactable());
    EXPECT_GT(group->alpha, 0.3f);
    tw.StepSeconds(0.15);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->interactable());
}

TEST_F(UiTest, AnimatedHideFadesOutOverTheCurrentOpacityThenDeactivates) {
    struct Case {
        bool fade, animated;
        float startAlpha;
        int frames;  // until the node is inactive
    };
    // Either flag alone is enough to fade. The time follows the opacity that is left: from 0.5 it
    // is 0.5 * 0.2 s = 0.1 s, or 10 frames.
    const Case cases[] = {
        {false, false, 1, 0},  // instant
        {false, true, 1, 20},  // an animated hide still fades
        {true, false, 1, 20},
        {true, true, 0.5f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fade << c.animated << c.startAlpha);
        // Brings back the node that the previous case's hide deactivated. The opacity is set
        // afterwards because MakeVisible puts it at 1.
        Ui::MakeVisible(group);
        group->alpha = c.startAlpha;
        Ui::Hide(group, c.fade, c.animated);
        // Checked before any frame has run: a screen that is fading out stops taking raycasts at
        // once, not when it is gone.
        EXPECT_FALSE(group->blocksRaycasts);
        int frames = 0;
        // The limit of 100 frames ends the loop if the node never goes inactive, so a broken hide
        // fails the test and does not hang it.
        while (screen->activeSelf() && frames < 100) {
            tw.Step();
            ++frames;
        }
        EXPECT_NEAR(frames, c.frames, 1);
        EXPECT_EQ(group->alpha, 0.0f);
    }
}

TEST_F(UiTest, AShowDuringAFadeOutWinsAndTheNodeStaysActive) {
    Ui::MakeVisible(group);
    // A fade-out ends by deactivating the node, so whatever interrupts it must also cancel that
    // ending. The 0.5 s wait is longer than a full fade, which gives a leftover ending time to do
    // its damage. The first half interrupts with an animated Show, the second with an instant
    // MakeVisible.
    Ui::FadeOut(group);
    tw.StepSeconds(0.1);
    Ui::Show(group, true, false);
    tw.StepSeconds(0.5);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(group->alpha, 1.0f);
    Ui::FadeOut(group);
    tw.StepSeconds(0.1);
    Ui::MakeVisible(group);
    tw.StepSeconds(0.5);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(group->alpha, 1.0f);
}

TEST_F(UiTest, MakeVisibleAndInvisibleLeaveTheInteractableFlag) {
    // The flag is set against each call, off before showing and on before hiding, so a call that
    // changed it would be noticed.
    group->SetInteractable(false);
    Ui::MakeVisible(group);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_FALSE(group->interactable());
    group->SetInteractable(true);
    Ui::MakeInvisible(group);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_TRUE(group->interactable());
}

TEST_F(UiTest, ANodeWithItsOwnCanvasIsHiddenByDisablingTheCanvas) {
    Engine::Node* child = tw.world().CreateNode("Child", screen);
    auto* nested = screen->AddComponent<Engine::Canvas>();
    // Both nodes start on the UI layer so that the move to Default on hiding, and back on showing,
    // can be seen on the child as well as on the node itself.
    screen->SetLayer(Engine::LayerMask::UI);
    child->SetLayer(Engine::LayerMask::UI);

    Ui::Hide(group, false, false);
    EXPECT_TRUE(screen->activeInHierarchy());
    EXPECT_FALSE(nested->enabled());
    EXPECT_EQ(screen->layer(), Engine::LayerMask::Default);
    EXPECT_EQ(child->layer(), Engine::LayerMask::Default);
    EXPECT_FALSE(Ui::IsActive(screen));
    EXPECT_FALSE(Ui::IsActive(child));  // the nearest canvas decides

    Ui::Show(group, false, false);
    EXPECT_TRUE(nested->enabled());
    EXPECT_EQ(child->layer(), Engine::LayerMask::UI);
    EXPECT_TRUE(Ui::IsActive(child));

    // An inactive node with its own canvas is activated too.
    screen->SetActive(false);
    Ui::SetActive(screen, true);
    EXPECT_TRUE(screen->activeSelf());
}

TEST_F(UiTest, IsActiveFollowsTheHierarchyAndTheNearestCanvas) {
    Engine::Node* loose = tw.world().CreateNode("Loose");
    EXPECT_TRUE(Ui::IsActive(loose));  // no canvas at all
    loose->SetActive(false);
    EXPECT_FALSE(Ui::IsActive(loose));
    EXPECT_TRUE(Ui::IsActive(screen));
    // The screen has no canvas of its own here, so the one on its parent is the nearest and
    // disabling it hides the screen too, although both nodes stay active.
    canvasNode->GetComponent<Engine::Canvas>()->SetEnabled(false);
    EXPECT_FALSE(Ui::IsActive(screen));
    EXPECT_FALSE(Ui::IsActive(nullptr));
}

TEST_F(UiTest, AnimatedShowsReachTheActiveElementsBelowAsTheTreeChanges) {
    const auto addElement = [&](const char* name, Engine::Node* parent) {
        Engine::Node* node = tw.world().CreateNode(name, parent);
        node->AddComponent<Engine::RectTransform>();
        node->AddComponent<AnimatedUiElement>();
        return node;
    };
    Engine::Node* shown = addElement("Shown", screen);
    Engine::Node* asleep = addElement("Asleep", screen);
    asleep->SetActive(false);
    Engine::Node* nested = tw.world().CreateNode("Nested", screen);
    auto* nestedCanvas = nested->AddComponent<Engine::Canvas>();
    nestedCanvas->SetEnabled(false);
    Engine::Node* hidden = addElement("UnderHiddenCanvas", nested);
    // Which nodes an appear starts on: it first flattens them.
    const auto appearing = [&](std::initializer_list<Engine::Node*> nodes) {
        // Scales go back to 1 before each round, so a 0 read afterwards can only come from this
        // call and not from an earlier appear.
        for (Engine::Node* n : nodes) n->SetLocalScale({1, 1, 1});
        Ui::PlayAppearAnimation(screen);
        std::string names;
        for (Engine::Node* n : nodes)
            if (n->localScale().x == 0) names += n->name() + " ";
        return names;
    };
    EXPECT_EQ(appearing({shown, asleep, hidden}), "Shown ");
    Engine::Node* added = addElement("Added", screen);
    EXPECT_EQ(appearing({shown, added}), "Shown Added ");
    // Waking the node and enabling the canvas must make both elements reachable, although earlier
    // rounds skipped them.
    asleep->SetActive(true);
    nestedCanvas->SetEnabled(true);
    EXPECT_EQ(appearing({asleep, hidden}), "Asleep UnderHiddenCanvas ");
    // Two elements found in earlier rounds drop out: one now hangs beside the screen and not below
    // it, the other has lost its component. Neither may be animated from a remembered list.
    shown->SetParent(canvasNode);
    Engine::DestroyImmediate(added->GetComponent<AnimatedUiElement>());
    EXPECT_EQ(appearing({shown, added, asleep}), "Asleep ");
    nested->SetParent(nullptr);  // the element under it goes along, and its canvas now counts
    nestedCanvas->SetEnabled(false);
    Engine::Node* moved = tw.world().CreateNode("Moved", screen);
    // Moving the element out from under the disabled canvas and back below the screen makes it
    // visible again, so the appear must find it at its new place.
    hidden->SetParent(moved);
    EXPECT_EQ(appearing({hidden}), "UnderHiddenCanvas ");
}

TEST_F(UiTest, ElasticEaseFallsBackToTheStandardShapeWithoutConfiguration) {
    const Engine::AnimationCurve& curve = Ui::GetElasticEase();
    ASSERT_FALSE(curve.empty());
    // The ends are held to 1e-4 so that an animation starts and finishes in place. Between them
    // the curve may stray up to 0.05 from the formula.
    EXPECT_NEAR(curve.Evaluate(0), 0, 1e-4);
    EXPECT_NEAR(curve.Evaluate(1), 1, 1e-4);
    for (float t : {0.1f, 0.25f, 0.5f, 0.8f})
        EXPECT_NEAR(curve.Evaluate(t), Engine::EaseValue(Engine::Ease::OutElastic, t), 0.05f) << t;
}

}  // namespace
