/*
 * Routes the menu's requests to whichever provider is present at the moment of the call. Volumes
 * go to the live audio player or else to PlayerPrefs, toasts to GameServices or else to CommonTip,
 * and dialogs to DialogOpener or else to a log line and a toast. Nothing is cached, so a provider
 * installed later is used from the next call on.
 */
#include "screens/menu/MenuServices.h"

#include "screens/audio/AudioManager.h"
#include "screens/common/CommonTip.h"

#include "game/GameServices.h"
#include "game/WallpaperInfo.h"

#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"

namespace MenuServices {

namespace {
// Without the start scene's players (a screen shown on its own) the volumes live under the keys
// the scene's players use.
constexpr const char* MUSIC_KEY = "MusicVol";
constexpr const char* SOUND_KEY = "SfxVol";
} // namespace

// Null both when there is no AudioManager and when its player reference is empty; callers treat
// the two cases alike.
AudioPlayer* Music() { return AudioManager::Ins ? AudioManager::Ins->MusicPlayer.Get() : nullptr; }
AudioPlayer* Sound() { return AudioManager::Ins ? AudioManager::Ins->SfxPlayer.Get() : nullptr; }

float MusicVolume() {
    AudioPlayer* p = Music();
    // A volume that was never stored reads as 1.0.
    return p ? p->Vol() : engine::PlayerPrefs::GetFloat(MUSIC_KEY, 1.0f);
}
float SoundVolume() {
    AudioPlayer* p = Sound();
    return p ? p->Vol() : engine::PlayerPrefs::GetFloat(SOUND_KEY, 1.0f);
}
void SetMusicVolume(float volume) {
    if (AudioPlayer* p = Music()) p->SetVol(volume);
    else engine::PlayerPrefs::SetFloat(MUSIC_KEY, volume);
}
void SetSoundVolume(float volume) {
    if (AudioPlayer* p = Sound()) p->SetVol(volume);
    else engine::PlayerPrefs::SetFloat(SOUND_KEY, volume);
}

void ShowTip(const std::string& text) {
    if (GameServices::TipShower) GameServices::ShowTip(text);
    else CommonTip::Show(text);
}

void OpenDialog(const std::string& name) {
    if (DialogOpener) {
        // The null info marks a dialog that was opened without a wallpaper.
        DialogOpener(name, nullptr);
        return;
    }
    engine::Log::Info(name + " is not in this build yet");
    ShowTip(name);
}

// Shares DialogOpener with OpenDialog, so an installed opener tells the requests apart by name.
// Without an opener, info goes unused.
void OpenWallpaperDialog(WallpaperInfo* info) {
    if (DialogOpener) {
        DialogOpener("WallpaperDialog", info);
        return;
    }
    engine::Log::Info("WallpaperDialog is not in this build yet");
    ShowTip("WallpaperDialog");
}

} // namespace MenuServices
