#include "screens/menu/MenuServices.h"

#include "game/GameServices.h"
#include "game/WallpaperInfo.h"

#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"

namespace MenuServices {

namespace {
// The players' own preference keys, so the volumes survive until the audio players take them over.
constexpr const char* MUSIC_KEY = "MusicVol";
constexpr const char* SOUND_KEY = "SfxVol";
} // namespace

float MusicVolume() { return engine::PlayerPrefs::GetFloat(MUSIC_KEY, 1.0f); }
float SoundVolume() { return engine::PlayerPrefs::GetFloat(SOUND_KEY, 1.0f); }
void SetMusicVolume(float volume) { engine::PlayerPrefs::SetFloat(MUSIC_KEY, volume); }
void SetSoundVolume(float volume) { engine::PlayerPrefs::SetFloat(SOUND_KEY, volume); }

void ShowTip(const std::string& text) { GameServices::ShowTip(text); }

void OpenDialog(const std::string& name) {
    if (DialogOpener) {
        DialogOpener(name, nullptr);
        return;
    }
    engine::Log::Info(name + " is not in this build yet");
    ShowTip(name);
}

void OpenWallpaperDialog(WallpaperInfo* info) {
    if (DialogOpener) {
        DialogOpener("WallpaperDialog", info);
        return;
    }
    engine::Log::Info("WallpaperDialog is not in this build yet");
    ShowTip("WallpaperDialog");
}

} // namespace MenuServices
