/*
 * Tests the row of three key slots, each a node with an "Active" and an "Inactive" child of which
 * one is shown. The group registers its listeners in its own Init; after that, scene starts and
 * key pickups arrive as events and redraw the slots from keyCount. The tests read the row back as
 * a three-letter string.
 */
#include "framework/common_ui/key_group.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "tests/support/test_world.h"

namespace {

class KeyGroupTest : public ::testing::Test {
  protected:
    KeyGroupTest() {
        // The event manager comes first, as the group's Init registers with it.
        tw.world().CreateNode("Managers")->AddComponent<EventManager>();
        Engine::Node* canvas = tw.world().CreateNode("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        Engine::Node* keys = tw.world().CreateNode("Keys", canvas);
        for (int i = 1; i <= 3; ++i) {
            Engine::Node* key = tw.world().CreateNode("Key" + std::to_string(i), keys);
            tw.world().CreateNode("Active", key);
            // The slots start out looking full, so the "III" expected after the first scene start
            // shows that they were really redrawn.
            tw.world().CreateNode("Inactive", key)->SetActive(false);
        }
        group = keys->AddComponent<KeyGroup>();
    }
    // Which slots show their "Active" child, as "AAI" and so on.
    std::string Slots() const {
        std::string out;
        for (int i = 1; i <= 3; ++i) {
            Engine::Node* key = group->node()->Find("Key" + std::to_string(i));
            const bool active = key->Find("Active")->activeSelf();
            // Checked on each read: exactly one of the two children is on, never both or neither.
            EXPECT_NE(active, key->Find("Inactive")->activeSelf());
            out += active ? 'A' : 'I';
        }
        return out;
    }

    ::Test::TestWorld tw;
    KeyGroup* group = nullptr;
};

TEST_F(KeyGroupTest, EverySceneStartShowsTheHeldKeysAndTheRestEmpty) {
    group->Init();
    group->Init();  // the listener is registered once
    EXPECT_EQ(EventManager::instance->ListenerCount<Events::Core::Init>(), 1u);
    EventManager::Call<Events::Core::Init>();
    EXPECT_EQ(Slots(), "III");
    // Set directly, without a pickup event, so the row changes only when the next scene start
    // redraws it.
    group->keyCount = 2;
    EventManager::Call<Events::Core::Init>();
    EXPECT_EQ(Slots(), "AAI");
}

TEST_F(KeyGroupTest, KeysPickedUpFillTheSlotsUpToThree) {
    group->Init();
    EventManager::Call<Events::Core::Init>();
    EventManager::Call<Events::Game::KeyCollected>();
    EXPECT_EQ(Slots(), "AII");
    // With the one above this makes four pickups; the count stops at 3 and the fourth changes
    // nothing.
    for (int i = 0; i < 3; ++i) EventManager::Call<Events::Game::KeyCollected>();
    EXPECT_EQ(group->keyCount, 3);
    EXPECT_EQ(Slots(), "AAA");
}

TEST_F(KeyGroupTest, ShowAndHideSwitchTheNode) {
    group->Init();
    EXPECT_TRUE(group->IsShowing());
    group->Hide();
    EXPECT_FALSE(group->IsShowing());
    group->Show();
    EXPECT_TRUE(group->IsShowing());
}

}  // namespace
