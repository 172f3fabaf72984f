// Defines: the game's fixed identifiers and setting keys.
#pragma once

namespace Defines {

// The back end's application identifier of this game, sent as "appId" (a setting of the build).
inline constexpr const char* VORN_GAME_CENTER_APPID = "7A3F0C9E5B1D4E2F8A6C3B9D0E1F2A4C";
// The back end's base address (a setting of the build; the back-end client's settings can point
// a run elsewhere).
inline constexpr const char* VORN_GAME_CENTER_URL = "https://gamecenter.vorn-games.com";
// The default share link; empty, so sharing falls back to the remote configuration's link.
inline constexpr const char* VORN_GAME_SHARE_URL = "";

inline constexpr const char* SettingUDID = "UDID";
inline constexpr const char* LogoutEvent = "User.Logout";
inline constexpr const char* ShareAssetsImage = "AssetImage";
inline constexpr const char* ShareMacketUrl = "MarketURL";

} // namespace Defines
