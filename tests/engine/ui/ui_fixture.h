#pragma once
// A test world with an event system, a screen of a chosen size and helpers that build UI trees.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "tests/support/test_world.h"

namespace Test {

class UiFixture : public ::testing::Test {
  protected:
    UiFixture() { Engine::Screen::SetSize(1080, 1920); }
    ~UiFixture() override { Engine::Screen::SetSize(576, 1024); }

    // A root canvas scaled to the 576 x 1280 reference.
    Engine::Node* MakeCanvas(const char* name = "Canvas", float match = 1.0f,
                             int sortingOrder = 0) {
        Engine::Node* n = tw.world().CreateNode(name);
        auto* canvas = n->AddComponent<Engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        auto* scaler = n->AddComponent<Engine::CanvasScaler>();
        scaler->referenceResolution = {576, 1280};
        scaler->matchWidthOrHeight = match;
        return n;
    }
    Engine::Node* MakeRect(const char* name, Engine::Node* parent, Engine::Vector2 anchorMin,
                           Engine::Vector2 anchorMax, Engine::Vector2 pivot,
                           Engine::Vector2 position, Engine::Vector2 size) {
        Engine::Node* n = tw.world().CreateNode(name, parent);
        n->AddComponent<Engine::RectTransform>()->Set(anchorMin, anchorMax, pivot, position, size);
        return n;
    }
    // A centred image of the given size at a position in canvas units from the parent's centre.
    Engine::Image* MakeImage(const char* name, Engine::Node* parent, Engine::Vector2 position,
                             Engine::Vector2 size) {
        Engine::Node* n =
            MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        return n->AddComponent<Engine::Image>();
    }

    TestWorld tw;
    Engine::EventSystem& events = *Engine::EventSystem::current();
};

}  // namespace Test
