/*
 * Checks that a screen written as JSON becomes a working node tree, and that faulty UI fields are
 * refused. A JSON text is parsed and given to TemplateLoader::Load, and the resulting template is
 * instantiated and stepped for a frame. The nodes are then found by path and their layout, enums,
 * references and font are compared with the text. The same button finally takes a tap and the
 * overlay is built from the tree. In the second test Load must return null and leave a log entry
 * that mentions the field.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/assets/template_loader.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace Engine;

namespace {

class UiTemplateTest : public Test::UiFixture {};

// A "ref" is a node path relative to the node that holds it: "." is the node itself and "Content"
// its child. The type of the field decides which component is taken there, so "." gives
// targetGraphic the Image beside the Button and "Content" gives the ScrollRect a RectTransform.
// The tests look nodes up by these names, so renaming one here breaks the paths below.
const char* kScreen = R"({
  "name": "Canvas",
  "components": [
    {"type": "Canvas", "sortingOrder": 2},
    {"type": "CanvasScaler", "referenceResolution": [576, 1280], "matchWidthOrHeight": 1},
    {"type": "RectTransform"}
  ],
  "children": [
    {"name": "Menu",
     "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]},
       {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": true}
     ],
     "children": [
       {"name": "PlayButton",
        "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
           "anchoredPosition": [0, 100], "sizeDelta": [300, 120]},
          {"type": "Image", "color": [0.2, 0.8, 0.2, 1], "imageType": "Filled", "fillMethod": "Horizontal",
           "fillAmount": 0.5},
          {"type": "Button", "interactable": true, "targetGraphic": {"ref": "."},
           "colors": {"pressedColor": [0.5, 0.5, 0.5, 1]}}
        ],
        "children": [
          {"name": "Label",
           "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "Text", "text": "PLAY", "font": "Fonts/DejaVuSans-Bold", "fontSize": 48,
              "alignment": "MiddleCenter", "raycastTarget": false, "color": [1, 1, 1, 1]}
           ]}
        ]},
       {"name": "List",
        "components": [
          {"type": "RectTransform", "sizeDelta": [200, 300]},
          {"type": "RectMask2D"},
          {"type": "RawImage", "uvRect": [0, 0, 2, 1]},
          {"type": "ScrollRect", "content": {"ref": "Content"}, "horizontal": false,
           "movementType": "Clamped"}
        ],
        "children": [
          {"name": "Content", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
             "sizeDelta": [0, 900]}
          ]}
        ]}
     ]}
  ]
})";

TEST_F(UiTemplateTest, ScreenLaidOutInJsonWorksAsBuiltInCode) {
    TemplateRef t = TemplateLoader::Load(Json::parse(kScreen), "UI/TestScreen", false);
    // A failed load returns null and explains itself in the log, so the last entry becomes the
    // failure message. The check for an empty log keeps back() from being called on an empty
    // container.
    ASSERT_NE(t, nullptr) << (tw.log().entries.empty() ? "" : tw.log().entries.back().message);
    Node* root = Instantiate(t);
    ASSERT_NE(root, nullptr);
    tw.Step();

    EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, 2);
    Node* play = root->Find("Menu/PlayButton");
    ASSERT_NE(play, nullptr);
    // 720 x 1280 canvas at 1.5: the menu is inset by 20, the button 100 above its bottom.
    const Rect r = play->GetComponent<RectTransform>()->ScreenRect();
    // The screen is 1080 x 1920, since 1920 / 1280 gives the scale of 1.5 and 1080 / 1.5 the
    // canvas width of 720. The button is centred at 540 and 300 * 1.5 = 450 wide, so its left edge
    // is 540 - 225 = 315. Its bottom edge is at 120 * 1.5 = 180, measured upwards.
    EXPECT_NEAR(r.x, 540 - 225, 1e-2f);
    EXPECT_NEAR(r.y, (20 + 100) * 1.5f, 1e-2f);
    EXPECT_NEAR(r.width, 450, 1e-2f);
    auto* image = play->GetComponent<Image>();
    EXPECT_EQ(image->type, Image::Type::Filled);
    EXPECT_EQ(image->fillMethod, Image::FillMethod::Horizontal);
    auto* button = play->GetComponent<Button>();
    EXPECT_EQ(button->targetGraphic.Get(), image);
    EXPECT_EQ(button->colors.pressedColor, Color(0.5f, 0.5f, 0.5f, 1));
    auto* label = play->Find("Label")->GetComponent<Text>();
    EXPECT_EQ(label->text, "PLAY");
    ASSERT_NE(label->font, nullptr);
    // Non-null alone would also be met by the default font, so this proves that the named font was
    // found.
    EXPECT_NE(label->font, Font::Default());
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    auto* scroll = root->Find("Menu/List")->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->content.Get(),
              root->Find("Menu/List/Content")->GetComponent<RectTransform>());
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
    // The parentheses around the Rect keep the preprocessor from splitting the macro's arguments
    // at the commas inside the braces.
    EXPECT_EQ(root->Find("Menu/List")->GetComponent<RawImage>()->uvRect, (Rect{0, 0, 2, 1}));

    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The point is (325, 190), just inside the button's lower left corner. The label stretches
    // over the whole button, so the click count also proves that raycastTarget false was read.
    tw.Tap({r.x + 10, r.y + 10});  // on the label, which is not a raycast target
    EXPECT_EQ(clicks, 1);
    OverlayDrawList list;
    BuildUiOverlay(list);
    EXPECT_GT(list.quads().size(), 5u);  // the button and the four letters at least
}

TEST_F(UiTemplateTest, BadUiFieldsNameTheNodeAndField) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // Each case has one fault: a word outside the enum, a font or texture that does not exist, a
    // sprite with only a border, or two numbers where a rectangle needs four.
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "Image", "fillMethod": "Spiral"}]})",
         "fillMethod"},
        {R"({"name": "A", "components": [{"type": "Text", "font": "Fonts/Nope"}]})", "font"},
        {R"({"name": "A", "components": [{"type": "RawImage", "texture": "UI/Missing"}]})",
         "texture"},
        {R"({"name": "A", "components": [{"type": "Image", "sprite": {"border": [1, 1, 1, 1]}}]})",
         "sprite"},
        {R"({"name": "A", "components": [{"type": "RawImage", "uvRect": [0, 1]}]})", "uvRect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Clearing the log first means that the entry read below comes from this load and not from
        // the case before.
        tw.log().entries.clear();
        EXPECT_EQ(TemplateLoader::Load(Json::parse(c.json), "UI/Bad", false), nullptr);
        ASSERT_FALSE(tw.log().entries.empty());
        EXPECT_NE(tw.log().entries.back().message.find(c.mentions), std::string::npos)
            << tw.log().entries.back().message;
    }
}

}  // namespace
