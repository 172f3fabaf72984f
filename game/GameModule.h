// GameModule: the client's module for the economy: coins and diamonds, the prop stock, the
// wallpapers and the chosen one, the remove-ads purchase, the rating prompt's state, the cool-down
// between rewarded videos, and the change of day. Saved as "ModGame".
#pragma once

#include "game/BaseModule.h"
#include "game/ClientEvent.h"
#include "game/WallpaperInfo.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct DiamondToCoinData {
    int Coin = 0;
    int Diamond = 0;
    std::string ImgPath;
};

class GameModule : public BaseModule {
public:
    static constexpr int PROP_COST = 30;
    static constexpr int ADS_REWARD_DIAMOND = 5;
    static constexpr float ADS_COLDTIME = 120.0f;
    static constexpr int REMOVE_ADS_DIAMOND = 188;

    static inline ClientEvent EventOnRefreshCoinDiamond;
    static inline ClientEvent EventOnRefreshPropNum;
    static inline ClientEvent EventOnRefreshWallPaper;
    static inline ClientEvent EventOnRefreshRemoveAds;
    static inline ClientEvent EventOnTomorrow;

    GameModule();

    void Init(const std::shared_ptr<JsonLiteDB>& db, const JObjectPtr& json, std::function<void()> cb) override;
    void Ready() override {}
    void Destroy() override;
    std::string ToJsonKey() override { return "ModGame"; }
    JObjectPtr ToJsonValue() override;

    // A balance never wraps: a sum past the largest int stays there (with one logged line).
    void AddCoin(int n);
    void AddDiamond(int n);
    // A count of coins or diamonds from outside (a purchase, a redeem code) as an int: negative
    // counts give 0, counts past the largest int give the largest int, each with a logged line
    // naming `what`.
    static int CapCount(std::int64_t n, const std::string& what);
    bool UseCoin(int n);
    bool UseDiamond(int n);
    // Type 1 undo, 2 magic, 3 shuffle; with isCost the coins are taken (30 a prop) or the purchase fails.
    bool BuyProp(int type, int num, bool isCost);
    bool IsCanWatchVideo() const;
    // After the remove-ads purchase, or with restored set after its restore: the flag, the ad-type
    // wallpapers, the banner hidden, saved. Its diamonds come only with a purchase made while the
    // flag was still clear, never with a restore.
    void RemoveAds(bool restored = false);
    void ChangeWallpaper(int index);
    // True when a new day has begun since the last check (and announces it).
    bool isTomorrow();
    // The advertisement cool-down; called once a frame.
    void Update() override;
    void OnApplicationPause(bool paused) override {
        if (paused) OnPause();
    }
    void OnApplicationQuit() override { OnQuit(); }
    void OnPause();
    void OnQuit();

    int Coin = 0;
    int Diamond = 0;
    bool IsNoADS = false;
    int64_t TodayTime235959 = 0;
    bool IsFirstPraise = true;
    int64_t StampFirstPraise = 0;
    bool IsAlreadyPraise = false;
    int Prop_RevokeNum = 10;
    int Prop_MagicNum = 10;
    int Prop_ShufflingNum = 10;
    std::vector<WallpaperInfo> listWallpaperInfos;
    int CurrentPaperIndex = 0;
    float AdsColdTime = 0.0f;
    std::array<WallpaperData, WallpaperInfo::COUNT> arrWallpaperDatas;
    std::vector<DiamondToCoinData> listDtoC;

private:
    void OnTomorrow(ClientEvent&, const EventArgs&) {}
    void BuildWallpapers();
    void CheckDay() { isTomorrow(); }
    bool timerRegistered_ = false;
};
