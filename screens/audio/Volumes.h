// Volumes: the music and sound-effect volumes (0 to 1), in one place for every screen. They live in
// the start scene's players when those exist and in the preferences under the players' own keys
// otherwise, so the main menu and the pause dialog always agree and a restart keeps the choice.
#pragma once

namespace Volumes {

// The preference keys of the start scene's music and effects players.
constexpr const char* MUSIC_KEY = "MusicVol";
constexpr const char* SOUND_KEY = "SfxVol";

float Music();
float Sound();
void SetMusic(float volume);
void SetSound(float volume);

} // namespace Volumes
