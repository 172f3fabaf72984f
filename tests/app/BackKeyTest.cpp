// The back key in the running program: Escape, Backspace and the Android back key close the open
// dialog, and on the main menu ask the host to quit, which the desktop confirms before ending.
#include "AppTestSupport.h"

#include "screens/dialogs/LevelDialogs.h"

#include "engine/host/DesktopHost.h"

#include <algorithm>

using namespace apptest;

namespace {

// The desktop host, with every call it gets written down.
class RecordingHost : public DesktopHost {
public:
    std::string Call(const std::string& method, const std::vector<Arg>& args) override {
        calls.push_back(method);
        return DesktopHost::Call(method, args);
    }
    int Count(const std::string& method) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), method));
    }
    std::vector<std::string> calls;
};

class BackKeyTest : public AppFixture {
protected:
    void SetUp() override {
        NativeHost::SetCurrent(host);
        DesktopHost::ConfirmQuit = [this](std::function<void(bool)> answer) {
            ++confirmations;
            answer(quitWhenAsked);
        };
        ASSERT_TRUE(Boot()) << "the main menu did not appear";
    }
    void TearDown() override {
        AppFixture::TearDown();
        DesktopHost::ConfirmQuit = nullptr;
        NativeHost::SetCurrent(nullptr);
    }
    static void Press(SDL_Keycode key, SDL_Scancode scancode) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) testsupport::SendKey(type, key, scancode, DT);
        // No input step runs in these frames: the release must not stay this frame's edge.
        Input::NextFrame();
        Frames(1);
    }
    static std::size_t OpenGroups() { return ModMenu::Ins->TopPage()->Groups.size(); }

    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    int confirmations = 0;
    bool quitWhenAsked = false;
};

TEST_F(BackKeyTest, EachBackKeyClosesTheDialogAndThenAsksToQuitFromTheMenu) {
    struct Case {
        const char* name;
        SDL_Keycode key;
        SDL_Scancode scancode;
    };
    const Case cases[] = {
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},
        {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE},
        {"Android back", SDLK_AC_BACK, SDL_SCANCODE_AC_BACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t menuOnly = OpenGroups();
        const int quits = host->Count("quit");
        PraiseDialog::Show();
        Frames(30);
        ASSERT_EQ(OpenGroups(), menuOnly + 1);
        // The dialog takes the press: it closes and the host hears nothing.
        Press(c.key, c.scancode);
        Frames(30);
        EXPECT_EQ(OpenGroups(), menuOnly);
        EXPECT_EQ(host->Count("quit"), quits);
        // On the menu the press becomes the quit request, which the player is asked to confirm.
        Press(c.key, c.scancode);
        EXPECT_EQ(host->Count("quit"), quits + 1);
        EXPECT_FALSE(Application::IsQuitting());
    }
    EXPECT_EQ(confirmations, 3);
    quitWhenAsked = true;
    Press(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(Application::IsQuitting());
}

} // namespace
