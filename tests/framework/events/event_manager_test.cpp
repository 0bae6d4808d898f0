/*
 * Checks an event bus on which listeners are registered by event type together with an owner, and
 * a raise runs them at once in registration order. The static calls reach the bus through one
 * shared instance, which the fixture creates in a fresh world. Callbacks append to a shared list
 * of strings, so a comparison shows both which listeners ran and in what order. The harder cases
 * change the listener list or destroy owners while a raise is still walking it.
 */
#include "framework/core/events/event_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/events/events.h"
#include "tests/support/test_world.h"

using namespace Events;

namespace {

// An empty component, needed as an owner that is a component and not a node.
class Listening : public Engine::Component {};

struct Challenge {};  // a plain (non scene) owner

class EventBusTest : public ::testing::Test {
  protected:
    EventBusTest() {
        Engine::Node* managers = tw.world().CreateNode("Managers");
        bus = managers->AddComponent<EventManager>();
    }
    Engine::Node* NewOwnerNode(const char* name) { return tw.world().CreateNode(name); }

    ::Test::TestWorld tw;
    // Used to read listener counts, which show entries that are kept although they no longer run.
    // The node owns it.
    EventManager* bus;
    std::vector<std::string> calls;
};

TEST_F(EventBusTest, RaisingAnUnknownTypeMakesAnEmptyListAndReturns) {
    EventManager::Call<Progression::Revive>();
    EXPECT_EQ(bus->ListenerCount<Progression::Revive>(), 0u);
    EXPECT_EQ(tw.log().Count(Engine::LogLevel::Error), 0u);
}

TEST_F(EventBusTest, ListenersRunInRegistrationOrderWithOrWithoutData) {
    Engine::Node* a = NewOwnerNode("A");
    EventManager::AddListener<Progression::Win>(a, [&] { calls.push_back("plain"); });
    EventManager::AddListener<Progression::Win>(a, [&](const Progression::Win& w) {
        calls.push_back("data " + std::to_string(w.reward) + (w.perfect ? " perfect" : ""));
    });
    EventManager::AddListener<Progression::Win>(a, [&] { calls.push_back("plain again"); });
    EventManager::Call(Progression::Win(7, true));
    EXPECT_EQ(calls, (std::vector<std::string>{"plain", "data 7 perfect", "plain again"}));
}

// Registrations are not merged, so code that registers twice gets two calls for one raise.
TEST_F(EventBusTest, SameCallbackRegisteredTwiceRunsTwice) {
    Engine::Node* a = NewOwnerNode("A");
    auto cb = [&] { calls.push_back("x"); };
    EventManager::AddListener<Core::Init>(a, cb);
    EventManager::AddListener<Core::Init>(a, cb);
    EventManager::Call<Core::Init>();
    EXPECT_EQ(calls.size(), 2u);
}

// Raising by type alone passes no record. A listener that wants one is skipped with an error of
// its own, while the plain listener between the two still runs. The error names the owner's node
// and, for a component, also its type in brackets.
TEST_F(EventBusTest, RaiseWithoutRecordSkipsEachDataListenerWithAnError) {
    Engine::Node* player = NewOwnerNode("Player");
    auto* owner = player->AddComponent<Listening>();
    EventManager::AddListener<Progression::Win>(
        owner, [&](const Progression::Win&) { calls.push_back("data1"); });
    EventManager::AddListener<Progression::Win>(owner, [&] { calls.push_back("plain"); });
    EventManager::AddListener<Progression::Win>(
        player, [&](const Progression::Win&) { calls.push_back("data2"); });
    EventManager::Call<Progression::Win>();
    EXPECT_EQ(calls, (std::vector<std::string>{"plain"}));
    EXPECT_EQ(tw.log().Count(Engine::LogLevel::Error), 2u);
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error,
                                  "Event Events.Progression.Win has no additional data but Player "
                                  "((anonymous namespace)::Listening) is listening for it"));
    EXPECT_TRUE(tw.log().Contains(
        Engine::LogLevel::Error,
        "Event Events.Progression.Win has no additional data but Player is listening for it"));
}

TEST_F(EventBusTest, DestroyedOwnersArePrunedPlainOwnersNeverAre) {
    Engine::Node* node = NewOwnerNode("Doomed");
    auto* component = NewOwnerNode("Host")->AddComponent<Listening>();
    // A plain object gives the bus no sign when its life ends, so its entry stays until it is
    // removed by hand. Here it outlives both raises.
    Challenge challenge;
    EventManager::AddListener<Core::Init>(node, [&] { calls.push_back("node"); });
    EventManager::AddListener<Core::Init>(component, [&] { calls.push_back("component"); });
    EventManager::AddListener<Core::Init>(&challenge, [&] { calls.push_back("plain"); });
    // A null owner counts as a dead one: the callback does not run and the entry is pruned.
    EventManager::AddListener<Core::Init>(nullptr, [&] { calls.push_back("nobody"); });
    Engine::Destroy(node);
    Engine::Destroy(component);
    // Destroy takes effect at the end of the frame, so a step is needed before the owners are
    // really gone.
    tw.Step();
    EXPECT_EQ(bus->ListenerCount<Core::Init>(), 4u);  // dead ones wait for the next raise
    EventManager::Call<Core::Init>();
    EXPECT_EQ(calls, (std::vector<std::string>{"plain"}));
    EXPECT_EQ(bus->ListenerCount<Core::Init>(), 1u);
    tw.Step(3);
    EventManager::Call<Core::Init>();
    EXPECT_EQ(calls, (std::vector<std::string>{"plain", "plain"}));
}

// The counterpart of pruning: between Destroy and the end of the frame the owner still receives
// events.
TEST_F(EventBusTest, OwnerStillAliveUntilEndOfFrameIsCalled) {
    Engine::Node* node = NewOwnerNode("Doomed");
    EventManager::AddListener<Core::Init>(node, [&] { calls.push_back("node"); });
    Engine::Destroy(node);
    EventManager::Call<Core::Init>();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EventBusTest, ListenerDestroyingAnotherOwnerOutrightStopsItsCallback) {
    Engine::Node* first = NewOwnerNode("First");
    auto* victim = NewOwnerNode("Victim")->AddComponent<Listening>();
    // The victim dies after the raise has begun, so whether an owner is alive has to be checked
    // right before its callback and not once at the start.
    EventManager::AddListener<Core::Init>(first, [&] { Engine::DestroyImmediate(victim); });
    EventManager::AddListener<Core::Init>(victim, [&] { calls.push_back("victim"); });
    EventManager::Call<Core::Init>();
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, ListenerAddedDuringRaiseOfSameTypeRunsInThatRaiseOtherTypeDoesNot) {
    Engine::Node* a = NewOwnerNode("A");
    EventManager::AddListener<Core::Init>(a, [&] {
        calls.push_back("first");
        // Enough to move the list's storage while this callback runs.
        for (int i = 0; i < 40; ++i)
            EventManager::AddListener<Core::Init>(a, [&, i] {
                // The index is captured by value because the loop is over when this runs. One
                // report from the last of the 40 is enough to show that the walk reached the end
                // of the grown list.
                if (i == 39) calls.push_back("late");
            });
        EventManager::AddListener<Core::PreInit>(a, [&] { calls.push_back("other type"); });
    });
    EventManager::Call<Core::Init>();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(EventBusTest, ReentrantRaiseCompletesBeforeTheOuterGoesOn) {
    Engine::Node* a = NewOwnerNode("A");
    int depth = 0;
    EventManager::AddListener<Core::Init>(a, [&] {
        calls.push_back("outer1");
        // The counter stops the recursion after one nested raise. The outer raise logs outer1, the
        // nested one logs outer1, outer2 and pre in full, and then the outer goes on with outer2
        // and pre.
        if (depth++ == 0) EventManager::Call<Core::Init>();
    });
    EventManager::AddListener<Core::Init>(a, [&] {
        calls.push_back("outer2");
        EventManager::Call<Core::PreInit>();
    });
    EventManager::AddListener<Core::PreInit>(a, [&] { calls.push_back("pre"); });
    EventManager::Call<Core::Init>();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"outer1", "outer1", "outer2", "pre", "outer2", "pre"}));
}

TEST_F(EventBusTest, NestedRaisePruningDoesNotShiftTheOuterWalk) {
    Engine::Node* a = NewOwnerNode("A");
    Engine::Node* doomed = NewOwnerNode("Doomed");
    bool inner = false;
    EventManager::AddListener<Core::Init>(doomed, [&] { calls.push_back("doomed"); });
    EventManager::AddListener<Core::Init>(a, [&] {
        calls.push_back(inner ? "inner" : "outer");
        if (!inner) {
            inner = true;
            // The nested raise finds a dead owner at index 0 while the outer walk stands at index
            // 1. Were the entry erased at once, "last" would slide from index 2 to 1 and the outer
            // walk would miss it.
            Engine::DestroyImmediate(doomed);
            EventManager::Call<Core::Init>();
        }
    });
    EventManager::AddListener<Core::Init>(a, [&] { calls.push_back("last"); });
    EventManager::Call<Core::Init>();
    EXPECT_EQ(calls, (std::vector<std::string>{"doomed", "outer", "inner", "last", "last"}));
    // Once the outer raise is over, the dead entry is gone.
    EXPECT_EQ(bus->ListenerCount<Core::Init>(), 2u);
}

TEST_F(EventBusTest, ThrowingListenerIsLoggedAndTheRestRun) {
    Engine::Node* a = NewOwnerNode("A");
    // An exception must not leave the raise: it is logged and the next listener still gets its
    // turn.
    EventManager::AddListener<Core::Init>(a, [&] { throw std::runtime_error("boom"); });
    EventManager::AddListener<Core::Init>(a, [&] { calls.push_back("after"); });
    EventManager::Call<Core::Init>();
    EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Exception, "boom"));
}

TEST_F(EventBusTest, RemoveListenersTakesEveryTypeOfThatOwnerOnly) {
    // Two owners of the same type, told apart by their addresses.
    Challenge mine, other;
    EventManager::AddListener<Core::Init>(&mine, [&] { calls.push_back("mine"); });
    EventManager::AddListener<Core::End>(&mine, [&] { calls.push_back("mine end"); });
    EventManager::AddListener<Core::Init>(&other, [&] { calls.push_back("other"); });
    EventManager::RemoveListeners(&mine);
    EventManager::Call<Core::Init>();
    EventManager::Call<Core::End>();
    EXPECT_EQ(calls, (std::vector<std::string>{"other"}));
}

TEST_F(EventBusTest, TickIsRaisedEveryFrame) {
    Engine::Node* a = NewOwnerNode("A");
    int ticks = 0;
    EventManager::AddListener<Core::Tick>(a, [&] { ++ticks; });
    // Nothing here raises Tick; the bus does so itself as the frames pass.
    tw.Step(5);
    EXPECT_EQ(ticks, 5);
}

TEST_F(EventBusTest, LastBusCreatedWins) {
    auto* second = tw.world().CreateNode("Second")->AddComponent<EventManager>();
    EXPECT_EQ(EventManager::instance.Get(), second);
    Engine::DestroyImmediate(second->node());
    // The first bus still exists, but the shared instance does not fall back to it. A raise then
    // logs an error and returns.
    EXPECT_FALSE(EventManager::instance);
    EventManager::Call<Core::Init>();
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "EventManager has no instance"));
}

}  // namespace
