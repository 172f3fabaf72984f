// LuckyTurnModule: the client's module for the lucky wheel: six weighted reward slots, three turns
// a day (each after a rewarded video), and a reward multiplier bought with diamonds that the next
// reward uses up. Saved as "ModLuckyTurn"; drives the wheel's red dot.
#pragma once

#include "game/BaseModule.h"
#include "game/ClientEvent.h"
#include "game/NotifyMark.h"
#include "game/WallpaperInfo.h"

#include <array>
#include <cstdint>
#include <functional>

enum class LuckyTurnItemType : int {
    Diamond_5 = 1,
    Coin_20 = 2,
    Diamond_88 = 3,
    Diamond_15 = 4,
    Coin_30 = 5,
    Coin_66 = 6
};

// One slot of the wheel.
struct LuckyTurnItemData {
    LuckyTurnItemType ItemType = LuckyTurnItemType::Coin_20;
    ::CurrencyType CurrencyType = ::CurrencyType::None;
    // The slot's weight in the draw.
    int Probability = 0;
    // The amount before the multiplier.
    int Count = 0;
};

class LuckyTurnModule : public BaseModule {
public:
    static constexpr int MAX_TURNTIMES = 3;
    static constexpr int UPGRADE_COST = 5;
    static constexpr float UPGRADE_VALUE = 0.5f;
    static constexpr float MAX_UPGRADE_VALUE = 3.0f;
    static constexpr int SLOTS = 6;

    LuckyTurnModule();

    void Init(const std::shared_ptr<JsonLiteDB>& db, const JObjectPtr& json, std::function<void()> cb) override;
    void Ready() override {}
    void Destroy() override;
    std::string ToJsonKey() override { return "ModLuckyTurn"; }
    JObjectPtr ToJsonValue() override;

    // Counts a turn and saves (called once the turn's video was watched).
    void Turn();
    // Grants slot index times the multiplier, puts the multiplier back to 1 and returns the slot;
    // null (nothing granted) for an index that names no slot.
    const LuckyTurnItemData* GetReward(int index);
    // Buys one multiplier step for diamonds, up to the cap.
    void Upgrade();
    // The red dot is on while turns are left today.
    void CheckNotify();
    // Whether a turn is left today.
    bool IsCanTurn() const { return TodayTurnTimes < MAX_TURNTIMES; }

    // The slot that owns r in the ranges of the weights laid end to end (r from 0 to the total
    // weight - 1); -1 outside them.
    int SlotOf(int r) const;
    // A slot drawn by weight, from the game's random generator.
    int GetRandomValue() const;
    int TotalProbability() const;

    // The wheel dialog's spin: BeginSpin draws a slot and counts the turn (-1, and nothing counted,
    // when no turn is left or a spin is already running); EndSpin grants the drawn slot when the
    // wheel stops; DropSpin ends a spin cut short (the dialog closed): nothing is granted and the
    // turn stays used.
    int BeginSpin();
    const LuckyTurnItemData* EndSpin();
    void DropSpin();
    bool IsSpinning() const { return spinSlot_ >= 0; }

    std::array<LuckyTurnItemData, SLOTS> arrTurnData;
    ::NotifyMark NotifyMark;
    int TodayTurnTimes = 0;
    // Unix seconds of the last turn; 0 = never. Kept in the save only.
    int64_t LastTurnTime = 0;
    // The reward multiplier, 1 to 3 in steps of 0.5.
    float UpgradeTimes = 1.0f;

    // The day changed: three turns again, and an unused multiplier is lost.
    void OnRefreshInfo(ClientEvent&, const EventArgs&);

private:
    int spinSlot_ = -1;
};
