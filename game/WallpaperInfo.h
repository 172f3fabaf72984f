// The 23 wallpapers: their fixed definitions (what unlocks each and for how much) and each one's
// unlock state, kept by the economy module and saved with it.
#pragma once

#include "foundation/json/Json.h"

#include <array>

class GameModule;

// What pays for an unlock or a reward (shared with the sign-in and wheel rewards).
enum class CurrencyType : int { None = 0, Coin = 1, Diamond = 2, Ads = 3 };

struct WallpaperData {
    int Index = 0;
    CurrencyType Type = CurrencyType::None;
    int Count = 0;
};

class WallpaperInfo {
public:
    static constexpr int COUNT = 23;
    // The fixed definitions in index order.
    static const std::array<WallpaperData, COUNT>& Definitions();

    explicit WallpaperInfo(WallpaperData data) : Data(data), IsLock(data.Index != 0) {}

    // Tries to unlock, paying from the economy: false exactly when this call unlocked it; true
    // otherwise (already unlocked, not enough currency, or a kind without an unlock rule).
    bool Buy(GameModule& economy);
    // {"IsLock": bool}.
    VornPlugin::Data::Json::JObjectPtr ToJson() const;
    // Reads "IsLock", true when missing.
    void InitInfo(const VornPlugin::Data::Json::JObjectPtr& json);

    WallpaperData Data;
    bool IsLock;
};
