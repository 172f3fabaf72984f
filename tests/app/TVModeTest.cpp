// The TV edition's switch: the program's --tv (or the desktop setting) turns remote navigation on
// at start; without it the game starts with navigation off.
#include "AppTestSupport.h"

#include "game/Client.h"
#include "ui/focus/FocusManager.h"

#include <gtest/gtest.h>

namespace {

class TVModeTest : public apptest::AppFixture {
protected:
    void TearDown() override {
        AppFixture::TearDown();
        ModMenu::TVModeOverride.reset();
    }
};

TEST_F(TVModeTest, TheSwitchTurnsRemoteNavigationOnAtStart) {
    for (bool tv : {false, true}) {
        SCOPED_TRACE(tv ? "TV edition" : "phone edition");
        if (tv) ModMenu::TVModeOverride = true;
        ASSERT_TRUE(Boot());
        EXPECT_EQ(Client::Ins->Config.TVMode, tv);
        using VornPlugin::Focus::FocusManager;
        EXPECT_EQ(FocusManager::HasIns() && FocusManager::Ins()->Enable(), tv);
    }
}

} // namespace
