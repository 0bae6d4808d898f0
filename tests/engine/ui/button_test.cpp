#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/ui/ui_fixture.h"

using namespace Engine;

namespace {

// Records the pointer events a node receives.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
  public:
    void OnPointerDown(PointerEventData&) override { log += "down "; }
    void OnPointerUp(PointerEventData&) override { log += "up "; }
    void OnPointerClick(PointerEventData&) override { log += "click "; }
    std::string log;
};

class ButtonTest : public Test::UiFixture {
  protected:
    void SetUp() override {
        canvas = MakeCanvas();
        Image* image = MakeImage("Button", canvas, {0, 0}, {200, 100});
        button = image->node()->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        other = MakeImage("Other", canvas, {0, 300}, {200, 100});
    }
    const Vector2 onButton{540, 960};
    const Vector2 onOther{540, 960 + 450};
    const Vector2 onNothing{20, 20};
    Node* canvas = nullptr;
    Button* button = nullptr;
    Image* other = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ClicksOnlyOnPressAndReleaseOverTheSameTarget) {
    struct Case {
        const char* what;
        Vector2 press, release;
        int clicks;
    };
    const Case cases[] = {
        {"tap on the button", onButton, onButton, 1},
        {"press on the button, release elsewhere", onButton, onOther, 0},
        {"press on the button, release on nothing", onButton, onNothing, 0},
        {"press elsewhere, release on the button", onOther, onButton, 0},
        {"press on nothing, release on the button", onNothing, onButton, 0},
        {"moved within the button", onButton, onButton + Vector2(80, 30), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        tw.PointerDown(c.press);
        tw.Step();
        tw.PointerMove((c.press + c.release) * 0.5f);
        tw.Step();
        tw.PointerUp(c.release);
        tw.Step();
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(ButtonTest, PressAndReleaseGoToThePressedNodeAndClickBubblesFromChildren) {
    auto* rec = other->node()->AddComponent<Recorder>();
    Image* icon = MakeImage("Icon", other->node(), {0, 0}, {50, 50});  // covers the centre
    tw.Tap(onOther);
    EXPECT_EQ(rec->log, "down up click ");
    rec->log.clear();
    tw.PointerDown(onOther);
    tw.Step();
    tw.PointerUp(onNothing);
    tw.Step();
    EXPECT_EQ(rec->log, "down up ");  // the release still reaches the pressed node
    EXPECT_TRUE(icon->raycastTarget);
}

TEST_F(ButtonTest, NonInteractableButtonsDoNotClick) {
    button->SetInteractable(false);
    tw.Tap(onButton);
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    tw.Tap(onButton);
    EXPECT_EQ(clicks, 0);
    group->SetInteractable(true);
    tw.Tap(onButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ListenersAreRemovedByIdAndFailuresDoNotStopTheOthers) {
    std::string order;
    button->onClick.RemoveAllListeners();
    const ListenerId a = button->onClick.AddListener([&] { order += "a"; });
    button->onClick.AddListener([&] { throw std::runtime_error("boom"); });
    const ListenerId c = button->onClick.AddListener([&] { order += "c"; });
    tw.Tap(onButton);
    EXPECT_EQ(order, "ac");
    EXPECT_TRUE(tw.log().entries.size() > 0);
    EXPECT_TRUE(button->onClick.RemoveListener(a));
    EXPECT_FALSE(button->onClick.RemoveListener(a));
    tw.Tap(onButton);
    EXPECT_EQ(order, "acc");
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { order += "r"; });
    tw.Tap(onButton);
    EXPECT_EQ(order, "accr");
    EXPECT_FALSE(button->onClick.RemoveListener(c));
}

TEST_F(ButtonTest, ListenerOfADestroyedOwnerIsSkipped) {
    Node* owner = tw.world().CreateNode("Owner");
    int ownedCalls = 0;
    button->onClick.AddListener([&] { ++ownedCalls; }, owner);
    tw.Tap(onButton);
    EXPECT_EQ(ownedCalls, 1);
    Destroy(owner);
    tw.Step();
    tw.Tap(onButton);
    EXPECT_EQ(ownedCalls, 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, PressSelectsTheButtonAndTintsIt) {
    tw.PointerDown(onButton);
    tw.Step();
    EXPECT_EQ(events.currentSelectedGameObject(), button->node());
    EXPECT_EQ(button->GetComponent<Image>()->tintColor, button->colors.pressedColor);
    tw.PointerUp(onButton);
    tw.Step();
    EXPECT_EQ(button->GetComponent<Image>()->tintColor, button->colors.selectedColor);
    tw.Tap(onNothing);
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
    EXPECT_EQ(button->GetComponent<Image>()->tintColor, button->colors.normalColor);
    button->SetInteractable(false);
    EXPECT_EQ(button->GetComponent<Image>()->tintColor, button->colors.disabledColor);
}

// The tint is worked out only when something it depends on changes, so each such change must
// reach it: a group above turning non-interactable, the group going away, a hidden control
// coming back after its group changed.
TEST_F(ButtonTest, TintFollowsTheCanvasGroupsAbove) {
    const Color& tint = button->GetComponent<Image>()->tintColor;
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    EXPECT_EQ(tint, button->colors.disabledColor);
    group->SetEnabled(false);
    EXPECT_EQ(tint, button->colors.normalColor);
    group->SetEnabled(true);
    EXPECT_EQ(tint, button->colors.disabledColor);

    button->node()->SetActive(false);
    group->SetInteractable(true);
    button->node()->SetActive(true);
    EXPECT_EQ(tint, button->colors.normalColor);
    tw.Step();
    EXPECT_EQ(tint, button->colors.normalColor);
}

}  // namespace
