/*
 * Checks a registry of questions in which one side registers a callback under a string and the
 * other asks by that string and gets the callback's result. Void, bool, int and scene object
 * questions are kept apart, so a name has meaning only together with its kind. A question takes
 * one answer, and asking without one logs an error.
 */
#include "framework/core/events/message_manager.h"

#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace {

class MessageManagerTest : public ::testing::Test {
  protected:
    MessageManagerTest() { tw.world().CreateNode("Managers")->AddComponent<MessageManager>(); }
    ::Test::TestWorld tw;
};

TEST_F(MessageManagerTest, EachKindAnswersFromItsOwnMap) {
    int commands = 0;
    Engine::Node* camera = tw.world().CreateNode("Camera");
    // The callback's result type decides which kind of question it answers.
    MessageManager::Listen("Reset", [&] { ++commands; });
    MessageManager::Listen("IsPlaying", [] { return true; });
    MessageManager::Listen("CommonLevel", [] { return 12; });
    MessageManager::Listen("Camera", [&] { return camera; });
    MessageManager::AskVoid("Reset");
    EXPECT_EQ(commands, 1);
    EXPECT_TRUE(MessageManager::AskBool("IsPlaying"));
    EXPECT_EQ(MessageManager::AskInt("CommonLevel"), 12);
    EXPECT_EQ(MessageManager::AskSceneObject("Camera"), camera);
    EXPECT_EQ(tw.log().Count(Engine::LogLevel::Error), 0u);
    // The same string in another kind's map is a different question.
    EXPECT_EQ(MessageManager::AskInt("IsPlaying"), 0);
}

TEST_F(MessageManagerTest, SecondAnswerIsRefusedAndTheFirstStays) {
    MessageManager::Listen("CommonLevel", [] { return 1; });
    // Refused with an error and not swapped in, so registration order decides who answers.
    MessageManager::Listen("CommonLevel", [] { return 2; });
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error,
                                  "There is already a listener for query \"CommonLevel\""));
    EXPECT_EQ(MessageManager::AskInt("CommonLevel"), 1);
}

TEST_F(MessageManagerTest, UnansweredQuestionsLogAndYieldNeutralValues) {
    struct Case {
        // Returns whether the neutral value came back: false, 0 or null. A void question has no
        // value to compare, so its case returns true and relies on the logged error.
        std::function<bool()> ask;
        const char* error;
    } cases[] = {
        {[] {
             MessageManager::AskVoid("Q");
             return true;
         },
         "No listeners for void query \"Q\""},
        {[] { return !MessageManager::AskBool("IsPlaying"); },
         "No listeners for bool query \"IsPlaying\""},
        {[] { return MessageManager::AskInt("Q") == 0; }, "No listeners for int query \"Q\""},
        {[] { return MessageManager::AskSceneObject("Q") == nullptr; },
         "No listeners for scene object query \"Q\""},
    };
    for (auto& c : cases) {
        // Cleared so that an error from an earlier case cannot satisfy this one.
        tw.log().Clear();
        EXPECT_TRUE(c.ask()) << c.error;
        EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, c.error)) << c.error;
    }
}

}  // namespace
