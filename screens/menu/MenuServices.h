// MenuServices: what the main menu asks of neighbours that are not all in the game yet — the
// music and sound volumes, toasts, and the daily, shop and wallpaper dialogs. Each call goes to
// the real thing where it exists and to a plain stand-in otherwise (a dialog that is not in the
// game yet shows a toast naming what the button opens).
#pragma once

#include <functional>
#include <string>

class WallpaperInfo;

namespace MenuServices {

float MusicVolume();
float SoundVolume();
void SetMusicVolume(float volume);
void SetSoundVolume(float volume);

// A toast with the text.
void ShowTip(const std::string& text);

// Opens a dialog by its screen name ("DailySignDialog", "LuckyTurnDialog", ...).
void OpenDialog(const std::string& name);
void OpenWallpaperDialog(WallpaperInfo* info);

// Whether today's sign-in reward waits to be collected; unset while the sign-in rules are not in.
inline std::function<bool()> IsCanSign;

// Replaces what OpenDialog does (tests record the names; later dialogs install themselves).
inline std::function<void(const std::string& name, WallpaperInfo* info)> DialogOpener;

} // namespace MenuServices
