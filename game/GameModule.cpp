/*
 * Holds the player's balances, props and wallpapers in memory, restores them in Init and hands
 * them back through ToJsonValue when the client saves. Methods that change a value write the field
 * before they trigger its event, so listeners read the new state. The change of day is found by
 * polling, from a timer and again on pause or quit, against the saved end of the current day.
 */
#include "game/GameModule.h"

#include "game/Client.h"
#include "game/ports/Ads.h"
#include "game/ports/Dialogs.h"
#include "game/ports/Sounds.h"
#include "game/ports/Stats.h"
#include "game/SUtility.h"
#include "game/Utility.h"

#include "foundation/localization/LocalizedUtil.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <charconv>
#include <limits>

using namespace VornPlugin::Data::Json;

namespace {
// Three days, as 3 * 86400 seconds.
constexpr int64_t FIRST_PRAISE_SECONDS = 259200;

// Null stands for a missing parent, a missing member and a member of another type alike, so
// callers need a single test.
JObjectPtr MemberObject(const JObjectPtr& parent, std::string_view name) {
    if (!parent) return nullptr;
    JTokenPtr member = parent->Item(name);
    if (!member || !member->IsObject()) return nullptr;
    return member->AsObject();
}

// The object must not be null. A missing or invalid member gives the default, which is also passed
// to the reader as its own fallback.
template <class T, class Reader>
T Read(const JObjectPtr& json, std::string_view key, T def, Reader read) {
    JToken* token = json->Find(key);
    if (token == nullptr || !token->IsValid()) return def;
    return read(*token, def);
}
} // namespace

GameModule::GameModule() : arrWallpaperDatas(WallpaperInfo::Definitions()) {
    // Each row is coins, diamonds and icon. The rate improves with size, from 10 coins a diamond
    // in the first row to 13 in the last.
    listDtoC = {{50, 5, "Icon_Coin_1"},   {110, 10, "Icon_Coin_2"},   {230, 20, "Icon_Coin_3"},
                {600, 50, "Icon_Coin_4"}, {1250, 100, "Icon_Coin_5"}, {2600, 200, "Icon_Coin_5"}};
    BuildWallpapers();
}

// Makes one entry per definition, in definition order. Init finds an entry by position while
// ToJsonValue names it by Data.Index, so the two must agree or saved unlocks would land on another
// wallpaper.
void GameModule::BuildWallpapers() {
    listWallpaperInfos.clear();
    for (const WallpaperData& data : arrWallpaperDatas) {
        listWallpaperInfos.emplace_back(data);
    }
}

void GameModule::Init(const std::shared_ptr<JsonLiteDB>&, const JObjectPtr& json, std::function<void()> cb) {
    EventOnTomorrow.Register(EventListener::Of(this, &GameModule::OnTomorrow));
    if (Utility::Ins != nullptr) {
        Utility::Ins->AddUpdateTimer(1.0f, {this, "isTomorrow", [this] { CheckDay(); }});
        timerRegistered_ = true;
    } else {
        engine::Log::Warning(
            "GameModule: no Utility in the scene; the change of day goes unnoticed until pause or quit");
    }

    JObjectPtr saved = MemberObject(json, "ModGame");
    // An empty object lets the reads below run unchanged, each giving its default on a first
    // start.
    if (!saved) saved = std::make_shared<JObject>();
    auto readInt = [](JToken& t, int def) { return t.OptInt(def); };
    auto readLong = [](JToken& t, int64_t def) { return t.OptLong(def); };
    auto readBool = [](JToken& t, bool def) { return t.OptBool(def); };
    Coin = Read(saved, "Coin", 0, readInt);
    Diamond = Read(saved, "Diamond", 0, readInt);
    IsNoADS = Read(saved, "IsNoADS", false, readBool);
    // A first start takes the end of today, so no change of day is announced before midnight.
    TodayTime235959 = Read(saved, "TodayTime235959", SUtility::Stamp_Today_23_59_59(), readLong);
    IsFirstPraise = Read(saved, "IsFirstPraise", true, readBool);
    StampFirstPraise = Read(saved, "StampFirstPraise", int64_t{0}, readLong);
    IsAlreadyPraise = Read(saved, "IsAlreadyPraise", false, readBool);
    Prop_RevokeNum = Read(saved, "Prop_RevokeNum", 10, readInt);
    Prop_MagicNum = Read(saved, "Prop_MagicNum", 10, readInt);
    Prop_ShufflingNum = Read(saved, "Prop_ShufflingNum", 10, readInt);
    // Strictly more than three days must have passed: a stamp of 100,000 still keeps the saved
    // flag at 359,200 and sets it to true one second later. A stamp of 0 sets it as well.
    if (SUtility::Stamp_NowDateTime() - StampFirstPraise > FIRST_PRAISE_SECONDS) IsFirstPraise = true;

    // Starting again from the definitions keeps states of an earlier Init from showing through
    // where the save has no entry.
    BuildWallpapers();
    if (JObjectPtr papers = MemberObject(saved, "WallpaperInfo")) {
        for (const auto& [name, value] : *papers) {
            // Only members named by a wallpaper's index apply; anything else in a damaged or foreign
            // save would otherwise unlock or lock the wrong wallpaper.
            int index = -1;
            const char* end = name.data() + name.size();
            auto [ptr, ec] = std::from_chars(name.data(), end, index);
            if (name.empty() || ec != std::errc() || ptr != end || index < 0 || index >= WallpaperInfo::COUNT) {
                engine::Log::Warning("GameModule: saved wallpaper \"" + name + "\" names no wallpaper; ignored");
                continue;
            }
            if (!value || !value->IsObject()) continue;
            listWallpaperInfos[static_cast<size_t>(index)].InitInfo(value->AsObject());
        }
    }
    // Read after the wallpapers, because the check below needs their restored locks.
    CurrentPaperIndex = Read(saved, "CurrentPaperIndex", 0, readInt);
    // The chosen wallpaper must be one the player owns; anything else shows the free one.
    if (CurrentPaperIndex < 0 || CurrentPaperIndex >= WallpaperInfo::COUNT ||
        listWallpaperInfos[static_cast<size_t>(CurrentPaperIndex)].IsLock)
        CurrentPaperIndex = 0;
    if (cb) cb();
}

void GameModule::Destroy() {
    // The timer's function captures this module, so it must be gone before the module is.
    // Interval, owner and name repeat those given in Init.
    if (timerRegistered_ && Utility::Ins != nullptr) Utility::Ins->RemoveUpdateTimer(1.0f, this, "isTomorrow");
    timerRegistered_ = false;
}

// The keys must stay the same as those Init reads; a renamed one would make the saved value fall
// back to its default.
JObjectPtr GameModule::ToJsonValue() {
    auto json = std::make_shared<JObject>();
    json->Add("Coin", Coin);
    json->Add("Diamond", Diamond);
    json->Add("IsNoADS", IsNoADS);
    json->Add("TodayTime235959", TodayTime235959);
    json->Add("IsFirstPraise", IsFirstPraise);
    json->Add("StampFirstPraise", StampFirstPraise);
    json->Add("IsAlreadyPraise", IsAlreadyPraise);
    json->Add("Prop_RevokeNum", Prop_RevokeNum);
    json->Add("Prop_MagicNum", Prop_MagicNum);
    json->Add("Prop_ShufflingNum", Prop_ShufflingNum);
    auto papers = std::make_shared<JObject>();
    for (const WallpaperInfo& info : listWallpaperInfos) papers->Add(std::to_string(info.Data.Index), info.ToJson());
    json->Add("WallpaperInfo", papers);
    json->Add("CurrentPaperIndex", CurrentPaperIndex);
    return json;
}

// For example, -5 becomes 0 and 3,000,000,000 becomes 2,147,483,647.
int GameModule::CapCount(std::int64_t n, const std::string& what) {
    constexpr std::int64_t MOST = std::numeric_limits<int>::max();
    if (n >= 0 && n <= MOST) return static_cast<int>(n);
    engine::Log::Warning("GameModule: " + what + " of " + std::to_string(n) + " taken as " +
                         std::to_string(n < 0 ? 0 : MOST));
    return n < 0 ? 0 : static_cast<int>(MOST);
}

namespace {
// total + n, kept inside the range of an int.
int SaturatingAdd(int total, int n, const char* what) {
    // The sum is made in 64 bits because an int overflow is undefined. 2,147,483,640 plus 10 is
    // seen here as 2,147,483,650 and held at 2,147,483,647.
    const std::int64_t sum = static_cast<std::int64_t>(total) + n;
    constexpr std::int64_t MOST = std::numeric_limits<int>::max();
    constexpr std::int64_t LEAST = std::numeric_limits<int>::min();
    if (sum >= LEAST && sum <= MOST) return static_cast<int>(sum);
    engine::Log::Warning(std::string("GameModule: the ") + what + " balance stays at its limit");
    return static_cast<int>(sum > MOST ? MOST : LEAST);
}
} // namespace

void GameModule::AddCoin(int n) {
    Coin = SaturatingAdd(Coin, n, "coin");
    ports::Installed<ports::Dialogs>::Get().ShowTip(VornPlugin::LocalizedUtil::T("GAMECLIENT_GAMEMODULE_ADDCOIN", n));
    ports::Installed<ports::Sounds>::Get().Play("GetCoin");
    EventOnRefreshCoinDiamond.Trigger();
}

void GameModule::AddDiamond(int n) {
    Diamond = SaturatingAdd(Diamond, n, "diamond");
    ports::Installed<ports::Dialogs>::Get().ShowTip(
        VornPlugin::LocalizedUtil::T("GAMECLIENT_GAMEMODULE_ADDDIAMOND", n));
    ports::Installed<ports::Sounds>::Get().Play("GetCoin");
    EventOnRefreshCoinDiamond.Trigger();
}

bool GameModule::UseCoin(int n) {
    // A balance equal to the price is enough. On a refusal nothing changes and no event is sent.
    if (Coin < n) return false;
    Coin -= n;
    EventOnRefreshCoinDiamond.Trigger();
    return true;
}

bool GameModule::UseDiamond(int n) {
    if (Diamond < n) return false;
    Diamond -= n;
    EventOnRefreshCoinDiamond.Trigger();
    return true;
}

bool GameModule::BuyProp(int type, int num, bool isCost) {
    if (isCost) {
        // Tested before anything changes, so a refused purchase leaves coins and stock as they
        // were. Five props need 150 coins.
        if (Coin < num * PROP_COST) return false;
        // This announces the new balance at once, so a listener to that event still sees the old
        // prop count.
        UseCoin(num * PROP_COST);
    }
    if (type == 1)
        Prop_RevokeNum += num;
    else if (type == 2)
        Prop_MagicNum += num;
    else if (type == 3)
        Prop_ShufflingNum += num;
    EventOnRefreshPropNum.Trigger();
    return true;
}

bool GameModule::IsCanWatchVideo() const {
    // The exact comparison with zero works because Update stops the countdown at exactly 0.
    return AdsColdTime == 0.0f && (Client::Ins != nullptr && Client::Ins->Ads().IsVideoReady(""));
}

void GameModule::RemoveAds(bool restored) {
    // A purchase restored (a reinstall, a second device) or answered twice by the store must not
    // pay its diamonds again; the flag and the unlocks are still applied.
    const bool already = IsNoADS;
    IsNoADS = true;
    EventOnRefreshRemoveAds.Trigger();
    if (!already && !restored) AddDiamond(REMOVE_ADS_DIAMOND);
    for (WallpaperInfo& info : listWallpaperInfos)
        if (info.Data.Type == CurrencyType::Ads) info.Buy(*this);
    Utility::Ads_HideBanner();
    // Saved last, so the file holds the flag, the diamonds and the unlocks together.
    if (Client::Ins != nullptr) Client::Ins->Save();
}

void GameModule::ChangeWallpaper(int index) {
    // The index is taken as given and not saved here; the choice reaches the file with the next
    // save.
    CurrentPaperIndex = index;
    if (Client::Ins != nullptr)
        Client::Ins->Analytcs().Event("壁纸解锁情况", {},
                                      {{"更换" + std::to_string(index) + "号壁纸", std::make_shared<JInt>(1)}});
    EventOnRefreshWallPaper.Trigger();
}

bool GameModule::isTomorrow() {
    // The mark is the last second of the stored day. With a mark of 86,399, that day's midnight of
    // 0 gives false and the next one, 86,400, gives true.
    if (SUtility::Stamp_Today_00_00_00() < TodayTime235959) return false;
    // Moved on before the event, so a listener that asks again gets false instead of starting a
    // second announcement. Several days away still give one event.
    TodayTime235959 = SUtility::Stamp_Today_23_59_59();
    EventOnTomorrow.Trigger();
    if (Client::Ins != nullptr) Client::Ins->Save();
    return true;
}

void GameModule::Update() {
    // A frame longer than the time left ends at 0, not below: 0.01 less 0.016 gives 0.
    if (AdsColdTime > 0.0f) AdsColdTime = std::max(0.0f, AdsColdTime - engine::Time::deltaTime());
}

void GameModule::OnPause() {
    // Must come before the mark is renewed below; the other way round, a day change not yet
    // noticed would be lost.
    isTomorrow();
    TodayTime235959 = SUtility::Stamp_Today_23_59_59();
    if (Client::Ins != nullptr) Client::Ins->Save();
}

void GameModule::OnQuit() { OnPause(); }
