/*
 * Covers the component that serves the shared menu settings. A default-built config supplies the
 * fallback values, the JSON asset is read into the same struct, and whatever is assigned to the
 * component is then reachable through its static instance. A second test hands the reader an enum
 * name it doesn't know and expects the read to return false.
 */
#include "framework/common_ui/common_ui.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "tests/support/test_world.h"

namespace {

TEST(CommonUi, TheShippedAssetReadsThroughTheComponentAndAFreshOneHasTheDefaults) {
    ::Test::TestWorld tw;
    const CommonUiConfig fresh;
    EXPECT_EQ(fresh.startMenuMinLevel, 3);
    EXPECT_TRUE(fresh.startMenuBottomButtons.empty());
    EXPECT_FALSE(fresh.hasStartOverlay);
    EXPECT_TRUE(fresh.showRestartButton);
    EXPECT_TRUE(fresh.showSkipLevelButton);

    auto* ui = tw.world().CreateNode("CommonUi")->AddComponent<CommonUi>();
    EXPECT_EQ(ui->Config().startMenuMinLevel, 3);  // no asset named yet
    CommonUiConfig shipped;
    ASSERT_TRUE(Engine::Resources::LoadData("Config/CommonUiConfig", shipped));
    ASSERT_EQ(shipped.startMenuBottomButtons.size(), 2u);
    EXPECT_EQ(shipped.startMenuBottomButtons[0].type, BottomButton::CHALLENGE);
    EXPECT_EQ(shipped.startMenuBottomButtons[0].lockLevel, 4);
    // The loaded struct is assigned by hand, so this test doesn't depend on the component finding
    // its asset by name.
    ui->config = std::make_shared<CommonUiConfig>(shipped);
    tw.Step();
    EXPECT_EQ(CommonUi::instance.Get(), ui);
    EXPECT_EQ(CommonUi::instance->Config().startMenuBottomButtons.size(), 2u);
}

TEST(CommonUi, AnUnknownButtonKindIsRefused) {
    ::Test::TestWorld tw;
    CommonUiConfig config;
    Engine::ReadContext ctx("Config/Broken.json");
    const auto json = Engine::Json::parse(R"({"startMenuBottomButtons": [{"type": "JUKEBOX"}]})");
    EXPECT_FALSE(Engine::ReadStruct(json, config, ctx));
}

}  // namespace
