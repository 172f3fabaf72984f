/*
 * Builds the price table of the wallpapers and changes one wallpaper's lock state, either by
 * paying through the economy module or by reading saved JSON. Buy takes its price from the Data
 * given at construction. IsLock is the one value that ToJson writes and InitInfo reads back.
 */
#include "game/WallpaperInfo.h"

#include "game/GameModule.h"

using namespace VornPlugin::Data::Json;

const std::array<WallpaperData, WallpaperInfo::COUNT>& WallpaperInfo::Definitions() {
    static const std::array<WallpaperData, COUNT> definitions = [] {
        std::array<WallpaperData, COUNT> all{};
        for (int i = 0; i < COUNT; ++i) {
            WallpaperData& d = all[static_cast<size_t>(i)];
            d.Index = i;
            // The order of the branches matters, as each takes its lower bound from the ones
            // before: index 7 fails i <= 4 and gets 300 coins, index 15 passes 14 and gets 120
            // diamonds.
            if (i == 0)
                d = {0, CurrencyType::None, 0};
            else if (i == 1)
                d = {1, CurrencyType::Ads, 0};
            else if (i <= 4)
                d = {i, CurrencyType::Coin, 100};
            else if (i <= 8)
                d = {i, CurrencyType::Coin, 300};
            else if (i <= 13)
                d = {i, CurrencyType::Coin, 500};
            else if (i == 14)
                d = {i, CurrencyType::Coin, 800};
            else if (i <= 20)
                d = {i, CurrencyType::Diamond, 120};
            else if (i == 21)
                d = {i, CurrencyType::Coin, 1666};
            else
                d = {i, CurrencyType::Diamond, 400};
        }
        return all;
    }();
    return definitions;
}

bool WallpaperInfo::Buy(GameModule& economy) {
    if (!IsLock) return true;
    GameModule* game = &economy;
    switch (Data.Type) {
    case CurrencyType::Coin:
        // The lock opens only after the payment went through. For index 5, UseCoin(300) returning
        // true gives IsLock false and the result false; a refused payment leaves it locked and
        // gives true.
        if (game != nullptr && game->UseCoin(Data.Count)) {
            IsLock = false;
            return false;
        }
        return true;
    case CurrencyType::Diamond:
        if (game != nullptr && game->UseDiamond(Data.Count)) {
            IsLock = false;
            return false;
        }
        return true;
    case CurrencyType::None:
    // Nothing is charged for these kinds, and no video is started or checked here.
    case CurrencyType::Ads: IsLock = false; return false;
    }
    return true;
}

JObjectPtr WallpaperInfo::ToJson() const {
    auto json = std::make_shared<JObject>();
    json->Add("IsLock", IsLock);
    return json;
}

void WallpaperInfo::InitInfo(const JObjectPtr& json) {
    // Locked is set first, so null JSON or an invalid value overrides an earlier unlock.
    IsLock = true;
    if (!json) return;
    if (JToken* lock = json->Find("IsLock"); lock != nullptr && lock->IsValid()) IsLock = lock->OptBool(true);
}
