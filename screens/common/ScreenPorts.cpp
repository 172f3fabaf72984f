/*
 * Connects the game's dialog and sound ports to the concrete screens and the audio manager. Game
 * code calls the port interfaces, and the two adapters here forward each call to a dialog's static
 * function or to the effects player. Install must run before the game relies on these ports, and
 * calling it again changes nothing.
 */
#include "screens/common/ScreenPorts.h"

#include "screens/audio/AudioManager.h"
#include "screens/audio/AudioPlayer.h"
#include "screens/common/CommonTip.h"
#include "screens/board/BoardLinks.h"
#include "screens/common/WaitingDialog.h"
#include "screens/dialogs/LevelDialogs.h"
#include "screens/dialogs/LumetAdDialog.h"
#include "screens/dialogs/QRCodeDialog.h"

#include "game/ports/Dialogs.h"
#include "game/ports/Sounds.h"

namespace ScreenPorts {

namespace {

class ScreenDialogs : public ports::Dialogs {
public:
    void ShowTip(const std::string& text) override { CommonTip::Show(text); }
    void ShowQRCode(const std::string& url) override { QRCodeDialog::Show(url); }
    void ShowWaitTip() override { WaitingDialog::Show(); }
    void HideWaitTip() override {
        // Back is sent only while a waiting dialog lives, so a hide without a matching show does
        // nothing.
        if (WaitingDialog::Ins) BoardLinks::Back();
    }
    void ShowLumetAd(std::function<void(bool)> onReward) override { LumetAdDialog::Show(std::move(onReward)); }
    void ShowGameFailedPre() override { GameFailedPreDialog::Show(); }
    void ShowGameFailed() override { GameFailedDialog::Show(); }
    void ShowGameWin() override { GameWinDialog::Show(); }
};

class EffectSounds : public ports::Sounds {
public:
    void Play(const std::string& sound) override {
        AudioManager* audio = AudioManager::Ins;
        AudioPlayer* player = audio ? audio->SfxPlayer.Get() : nullptr;
        if (player == nullptr) return;
        // Four names select clips set on the audio manager; any other name becomes a path, so
        // "Click" plays "Audio/Click".
        if (sound == "Block_Fly")
            player->Play(audio->Block_Fly);
        else if (sound == "Block_Destroy")
            player->Play(audio->Block_Destroy);
        else if (sound == "Game_Win")
            player->Play(audio->Game_Win);
        else if (sound == "GetCoin")
            player->Play(audio->GetCoin);
        else
            player->Play("Audio/" + sound);
    }
};

} // namespace

ports::Dialogs& Dialogs() {
    static ScreenDialogs dialogs;
    return dialogs;
}

void Install() {
    static EffectSounds sounds;
    // Each port is checked by itself, so a test can replace one and still get the other from here.
    // The installed objects are function statics, so the pointers handed over outlive this call.
    if (!ports::Installed<ports::Dialogs>::IsInstalled()) ports::Installed<ports::Dialogs>::Install(&Dialogs());
    if (!ports::Installed<ports::Sounds>::IsInstalled()) ports::Installed<ports::Sounds>::Install(&sounds);
}

} // namespace ScreenPorts
