#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "tests/support/test_world.h"

using namespace Engine;

namespace {

// Frames of 1/8 s are exact in binary, so positions below compare exactly.
constexpr float kFrame = 0.125f;

class Gauge final : public Component {
  public:
    float level() const { return level_; }
    void SetLevel(float v) {
        level_ = v;
        ++writes;
    }
    int writes = 0;
    Color tint = Color::White();

  private:
    float level_ = 0;
};

struct TweenTest : ::testing::Test {
    ::Test::TestWorld tw{kFrame};
    Node* node = tw.world().CreateNode("N");
    float x() const { return node->localPosition().x; }
};

}  // namespace

TEST_F(TweenTest, MovesWithTheDefaultEaseAndCompletesOnce) {
    int done = 0, updates = 0;
    Tween t =
        Tweens::LocalMoveX(node, 8, 1).OnComplete([&] { ++done; }).OnUpdate([&] { ++updates; });
    tw.Step(4);
    EXPECT_FLOAT_EQ(x(), 6.0f);  // out-quad at half time: 0.75 of the way
    EXPECT_TRUE(t.IsPlaying());
    tw.Step(4);
    EXPECT_FLOAT_EQ(x(), 8.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(updates, 8);
    EXPECT_FALSE(t.IsActive());
    tw.Step(4);
    EXPECT_EQ(done, 1);
    t.Kill(true);  // a finished handle ignores everything
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, DelayWaitsAndStartsFromTheValueAtItsEnd) {
    Tweens::LocalMoveX(node, 8, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    tw.Step(2);
    node->SetLocalPosition({2, 0, 0});
    tw.Step(2);
    EXPECT_FLOAT_EQ(x(), 2.0f);  // still waiting
    tw.Step(4);
    EXPECT_FLOAT_EQ(x(), 5.0f);
    tw.Step(4);
    EXPECT_FLOAT_EQ(x(), 8.0f);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    struct Case {
        int loops;
        LoopType type;
        int frames;
        float x;
        bool active;
        int completedLoops;
    } cases[] = {
        {3, LoopType::Restart, 12, 0.5f, true, 1},    {3, LoopType::Restart, 24, 1.0f, false, 0},
        {2, LoopType::Yoyo, 10, 0.75f, true, 1},      {2, LoopType::Yoyo, 16, 0.0f, false, 0},
        {3, LoopType::Yoyo, 24, 1.0f, false, 0},      {-1, LoopType::Yoyo, 82, 0.25f, true, 10},
        {-1, LoopType::Restart, 82, 0.25f, true, 10}, {-1, LoopType::Yoyo, 90, 0.75f, true, 11},
    };
    for (const Case& c : cases) {
        node->SetLocalPosition({0, 0, 0});
        int done = 0;
        Tween t = Tweens::LocalMoveX(node, 1, 1)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++done; });
        tw.Step(c.frames);
        SCOPED_TRACE(testing::Message() << c.loops << " loops, " << c.frames << " frames");
        EXPECT_FLOAT_EQ(x(), c.x);
        EXPECT_EQ(t.IsActive(), c.active);
        EXPECT_EQ(done, c.active ? 0 : 1);
        if (c.active) {
            EXPECT_EQ(t.CompletedLoops(), c.completedLoops);
        }
        t.Kill();
    }
}

TEST_F(TweenTest, RealTimeIgnoresTheTimeScale) {
    Node* other = tw.world().CreateNode("Other");
    Tweens::LocalMoveX(node, 1, 1).SetEase(Ease::Linear).SetRealTime();
    Tweens::LocalMoveX(other, 1, 1).SetEase(Ease::Linear);
    Time::SetTimeScale(0);
    tw.Step(4);
    EXPECT_FLOAT_EQ(x(), 0.5f);
    EXPECT_FLOAT_EQ(other->localPosition().x, 0.0f);
    Time::SetTimeScale(0.5f);
    tw.Step(4);
    EXPECT_FLOAT_EQ(x(), 1.0f);
    EXPECT_FLOAT_EQ(other->localPosition().x, 0.25f);
}

TEST_F(TweenTest, KillAndCompleteByTarget) {
    Node* b = tw.world().CreateNode("B");
    int doneA = 0, doneB = 0;
    Tweens::LocalMoveX(node, 8, 1).SetEase(Ease::Linear).OnComplete([&] { ++doneA; });
    Tweens::Scale(node, 3.0f, 1).OnComplete([&] { ++doneA; });
    Tweens::LocalMoveY(b, 5, 1).OnComplete([&] { ++doneB; });
    tw.Step(4);
    EXPECT_TRUE(Tweens::IsTweening(node));
    EXPECT_EQ(Tweens::Kill(node), 2);
    EXPECT_FALSE(Tweens::IsTweening(node));
    EXPECT_FLOAT_EQ(x(), 4.0f);  // stays where it was
    EXPECT_EQ(Tweens::Complete(b), 1);
    EXPECT_FLOAT_EQ(b->localPosition().y, 5.0f);
    tw.Step(8);
    EXPECT_FLOAT_EQ(x(), 4.0f);
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(doneB, 1);
}

TEST_F(TweenTest, CompleteJumpsToTheEndEvenDuringTheDelayOrWithLoops) {
    int done = 0;
    Tween a = Tweens::LocalMoveX(node, 8, 1).SetDelay(5).OnComplete([&] { ++done; });
    tw.Step();
    a.Complete();
    EXPECT_FLOAT_EQ(x(), 8.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(a.IsActive());

    Tween b = Tweens::LocalMoveX(node, 0, 1).SetLoops(2, LoopType::Yoyo);
    tw.Step();
    b.Complete();
    EXPECT_FLOAT_EQ(x(), 8.0f);  // an even yo-yo ends where it began
}

TEST_F(TweenTest, ADestroyedTargetDropsItsTweensQuietly) {
    auto* gauge = node->AddComponent<Gauge>();
    int calls = 0;
    Tween onNode =
        Tweens::LocalMoveX(node, 8, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    Tween onGauge =
        Tweens::To<&Gauge::level, &Gauge::SetLevel>(gauge, 1.0f, 1).OnComplete([&] { ++calls; });
    Tween onTint = Tweens::ToField<&Gauge::tint>(gauge, Color(0, 0, 0, 1), 1).SetEase(Ease::Linear);
    tw.Step(2);
    EXPECT_EQ(calls, 2);
    EXPECT_GT(gauge->writes, 0);
    EXPECT_EQ(gauge->tint, Color(0.75f, 0.75f, 0.75f, 1));
    Destroy(node);
    tw.Step(12);  // any write through the dead gauge would trip the address sanitizer
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(onNode.IsActive());
    EXPECT_FALSE(onGauge.IsActive());
    EXPECT_FALSE(onTint.IsActive());
    EXPECT_EQ(TweenManager::Current().liveTweenCount(), 0u);
}

TEST_F(TweenTest, GetterSetterTweensOfValuesColoursAndOwnedValues) {
    Color tint = Color::White();
    Vector2 offset{1, 1};
    Tweens::To([&] { return tint; }, [&](const Color& c) { tint = c; }, Color(0, 0, 0, 0), 1)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return offset; }, [&](const Vector2& v) { offset = v; }, Vector2(0.5f, 0.5f),
               1)
        .SetRelative()
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
    std::vector<float> seen;
    Tweens::Float(10, 20, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    tw.Step(4);
    EXPECT_EQ(tint, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(offset.x, 1.25f);
    EXPECT_EQ(seen, (std::vector<float>{12.5f, 15, 17.5f, 20}));
    tw.Step(4);
    EXPECT_FLOAT_EQ(offset.y, 1.5f);
    tw.Step(4);
    EXPECT_FLOAT_EQ(offset.y, 1.25f);  // on its way back

    // A plain value tween owned by a node stops with it.
    float owned = 0;
    Tweens::Float(0, 1, 1, [&](float v) { owned = v; }).SetTarget(node).SetEase(Ease::Linear);
    tw.Step(2);
    EXPECT_FLOAT_EQ(owned, 0.25f);
    Destroy(node);
    tw.Step(4);
    EXPECT_FLOAT_EQ(owned, 0.25f);
}

TEST_F(TweenTest, RelativeMovesAndRotations) {
    node->SetLocalPosition({2, 0, 0});
    Tweens::LocalMoveX(node, 3, 1).SetRelative().SetEase(Ease::Linear);
    Node* spinner = tw.world().CreateNode("Spinner");
    Tweens::LocalRotate(spinner, {0, 0, -360}, 1).SetRelative().SetEase(Ease::Linear).SetLoops(-1);
    Node* turner = tw.world().CreateNode("Turner");
    turner->SetLocalEulerAngles({0, 0, 170});
    Tweens::LocalRotate(turner, {0, 0, -170}, 1)
        .SetEase(Ease::Linear);  // the short way, through 180
    tw.Step(4);
    EXPECT_FLOAT_EQ(x(), 3.5f);
    auto sameRotation = [](const Quaternion& a, const Quaternion& b) {
        return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < 1e-5f;
    };
    EXPECT_TRUE(sameRotation(spinner->localRotation(), QuaternionFromEuler({0, 0, 180})));
    EXPECT_TRUE(sameRotation(turner->localRotation(), QuaternionFromEuler({0, 0, 180})));
    tw.Step(2);
    EXPECT_TRUE(sameRotation(spinner->localRotation(), QuaternionFromEuler({0, 0, 90})));
    EXPECT_TRUE(sameRotation(turner->localRotation(), QuaternionFromEuler({0, 0, -175})));
}

TEST_F(TweenTest, WorldAxisAndQuaternionTweens) {
    Node* parent = tw.world().CreateNode("Parent");
    parent->SetLocalPosition({10, 0, 0});
    Node* child = tw.world().CreateNode("Child", parent);
    Tweens::MoveX(child, 20, 1).SetEase(Ease::Linear);
    Tweens::ScaleY(child, 3, 1).SetEase(Ease::Linear);
    Tweens::LocalRotateQuaternion(child, QuaternionFromEuler({0, 90, 0}), 1).SetEase(Ease::Linear);
    tw.Step(4);
    EXPECT_FLOAT_EQ(child->position().x, 15.0f);
    EXPECT_FLOAT_EQ(child->localPosition().x, 5.0f);
    EXPECT_EQ(child->localScale(), Vector3(1, 2, 1));
    EXPECT_NEAR(child->localEulerAngles().y, 45.0f, 1e-3);
}

TEST_F(TweenTest, PauseResumeAndRestart) {
    Tween t = Tweens::LocalMoveX(node, 8, 1).SetEase(Ease::Linear);
    tw.Step(2);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    tw.Step(4);
    EXPECT_FLOAT_EQ(x(), 2.0f);
    t.Play();
    tw.Step(2);
    EXPECT_FLOAT_EQ(x(), 4.0f);
    t.Restart();
    EXPECT_FLOAT_EQ(x(), 0.0f);
    tw.Step(2);
    EXPECT_FLOAT_EQ(x(), 2.0f);
}

TEST_F(TweenTest, CallbacksMayStartKillAndThrow) {
    // A completion that starts the next tween, a tween that kills itself, and one that throws.
    Tween self;
    int selfUpdates = 0;
    self = Tweens::LocalMoveY(node, 1, 1).OnUpdate([&] {
        ++selfUpdates;
        self.Kill();
    });
    Node* chained = tw.world().CreateNode("Chained");
    Tweens::LocalMoveX(chained, 1, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        Tweens::LocalMoveX(chained, 0, 0.25f).SetEase(Ease::Linear);
    });
    Tweens::LocalMoveZ(node, 1, 1).OnUpdate([] { throw std::runtime_error("boom"); });
    tw.Step(3);
    EXPECT_EQ(selfUpdates, 1);
    EXPECT_FLOAT_EQ(chained->localPosition().x, 0.5f);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Exception, "boom"));
    EXPECT_FALSE(Tweens::IsTweening(node));
}

TEST_F(TweenTest, UpdateCallbackMayRestartItsTween) {
    int done = 0, updates = 0;
    Tween t;
    t = Tweens::LocalMoveX(node, 1, 0.25f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    t.OnUpdate([&] {
        if (++updates == 2) t.Restart();  // on the frame it would have finished
    });
    tw.Step(2);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(x(), 0.0f);
    tw.Step(2);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(x(), 1.0f);
}

TEST_F(TweenTest, SetterMayKillItsOwnTween) {
    // The capture lives in the tween's own storage; the sanitizer would see it freed under the
    // running setter.
    const std::string label(100, 'x');
    size_t seen = 0;
    Tweens::Float(0, 1, 1, [this, &seen, label](float) {
        Tweens::Kill(node);
        seen += label.size();
    }).SetTarget(node);
    tw.Step(3);
    EXPECT_EQ(seen, 100u);
    EXPECT_EQ(TweenManager::Current().liveTweenCount(), 0u);
}

TEST_F(TweenTest, ZeroDurationFinishesOnItsFirstFrame) {
    int done = 0;
    Tweens::LocalMoveX(node, 4, 0).OnComplete([&] { ++done; });
    EXPECT_FLOAT_EQ(x(), 0.0f);
    tw.Step();
    EXPECT_FLOAT_EQ(x(), 4.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, CapacityIsReservedAndGrowsWithAWarning) {
    TweenManager& m = TweenManager::Current();
    EXPECT_EQ(m.tweenCapacity(), 400u);
    EXPECT_EQ(m.sequenceCapacity(), 150u);
    for (int i = 0; i < 400; ++i) Tweens::LocalMoveX(node, 1, 1);
    for (int i = 0; i < 150; ++i) Tweens::NewSequence().AppendInterval(1);
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 0u);
    int done = 0;
    Tweens::LocalMoveY(node, 2, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Tweens::NewSequence().AppendInterval(1);
    EXPECT_EQ(tw.log().Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(tw.log().Contains("growing to 800"));
    EXPECT_EQ(m.tweenCapacity(), 800u);
    EXPECT_EQ(m.sequenceCapacity(), 300u);
    EXPECT_EQ(m.liveTweenCount(), 401u);
    EXPECT_EQ(m.liveSequenceCount(), 151u);
    tw.Step(8);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(node->localPosition().y, 2.0f);
    EXPECT_EQ(m.liveTweenCount(), 0u);
    EXPECT_EQ(m.liveSequenceCount(), 0u);
}

TEST_F(TweenTest, MissingNodeGivesAnInertHandle) {
    Tween t = Tweens::LocalMoveX(nullptr, 1, 1).SetEase(Ease::Linear).OnComplete([] {});
    EXPECT_FALSE(t.IsActive());
    t.Complete();
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "missing node"));
}

TEST_F(TweenTest, FadesAndColoursUiFields) {
    // A flash: opacity 0.75 to 0 on real time while the game is frozen, then switched off.
    auto* group = node->AddComponent<CanvasGroup>();
    auto* image = node->AddComponent<Image>();
    group->alpha = 0.75f;
    Tweens::ToField<&CanvasGroup::alpha>(group, 0.0f, 0.25f)
        .SetEase(Ease::Linear)
        .SetRealTime()
        .OnComplete([this] { node->SetActive(false); });
    Tweens::ToField<&Image::color>(image, Color(1, 0, 0, 1), 0.5f).SetEase(Ease::Linear);
    Tweens::ToField<&Image::fillAmount>(image, 0.0f, 0.5f).SetEase(Ease::Linear).SetRealTime();
    auto* rect = tw.world().CreateNode("Rect")->AddComponent<RectTransform>();
    Tweens::To<&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition>(
        rect, Vector2(0, 40), 0.5f)
        .SetEase(Ease::Linear)
        .SetRealTime();
    Time::SetTimeScale(0);
    tw.Step();
    EXPECT_FLOAT_EQ(group->alpha, 0.375f);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.75f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 10));
    EXPECT_EQ(image->color, Color::White());
    tw.Step();
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(node->activeSelf());
    Time::SetTimeScale(1);
    tw.Step(2);
    EXPECT_EQ(image->color, Color(1, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(image->fillAmount, 0.0f);
}
