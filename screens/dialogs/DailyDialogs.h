// The daily dialogs of the main menu: the seven-day sign-in (collected plainly or doubled after a
// rewarded video), the lucky wheel (a weighted draw, then a spin that eases out onto the drawn
// slot, each turn paid by a rewarded video) and the wheel's reward multiplier sold for diamonds.
// SignItem and TurnItem are the day cells and the wheel's slot labels.
#pragma once

#include "game/DailySignModule.h"
#include "game/LuckyTurnModule.h"
#include "ui/UIBehaviour.h"

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

#include <array>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

// One day of the sign-in cycle: its number, its reward and whether it was collected.
class SignItem : public engine::Behaviour {
public:
    static constexpr float TICK_FROM_SCALE = 1.5f;
    static constexpr float TICK_TIME = 0.3f;

    void SetData(const SignItemData* data);
    void SetOrigin();
    void SetToday(bool show);
    void SetTick();

    engine::Ref<engine::GameObject> goSigned;
    engine::Ref<engine::GameObject> goNoSigned;
    engine::Ref<engine::GameObject> imgNormal;
    engine::Ref<engine::GameObject> imgToday;
    engine::Ref<engine::GameObject> imgTick;
    engine::Ref<engine::Image> imgCurrency;
    engine::Ref<engine::Text> txtDayNum;
    engine::Ref<engine::Text> txtCount;
    const SignItemData* Data = nullptr;

private:
    // The tick's own scale, taken before its first pop.
    bool tickScaleKept_ = false;
    float tickScale_ = 1.0f;
};

class DailySignDialog : public VornUI::SingleUiBehaviour<DailySignDialog> {
public:
    static constexpr const char* TEMPLATE = "UI/Menu/DailySignDialog";

    static void Show();

    void Awake() override;
    void OnUIShow(const VornUI::UIArgs& args) override;
    void SetSignBtn(bool show);

    void BtnSign();
    void BtnAdsSign();

    std::vector<engine::Ref<SignItem>> SignItems;
    engine::Ref<engine::GameObject> goSignBtn;
    engine::Ref<engine::GameObject> goSigntip;
    SignItem* todayItem = nullptr;

private:
    void Sign(bool _isAdsSign);
};

// A slot's label on the wheel: its currency and amount.
class TurnItem : public engine::Behaviour {
public:
    void SetData(const LuckyTurnItemData* data);

    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Text> txtCount;
    const LuckyTurnItemData* Data = nullptr;
};

class LuckyTurnDialog : public VornUI::SingleUiBehaviour<LuckyTurnDialog> {
public:
    static constexpr const char* TEMPLATE = "UI/Menu/LuckyTurnDialog";
    // Whole turns before the wheel settles, and the length of a spin in seconds.
    static constexpr int TurnNum = 5;
    static constexpr float maxLerpRotationTime = 4.0f;
    static constexpr float LAMP_STEP = 0.5f;
    static constexpr float LAMP_STEP_SPINNING = 0.1f;

    static void Show();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void OnUIShow(const VornUI::UIArgs& args) override;

    void RefreshInfo();
    int GetRandomValue() const;

    void BtnAds();
    void BtnUpgradeLevel();
    void BtnCloseClick();

    // The wheel angle, in degrees, at which slot i stands under the pointer.
    const std::array<float, LuckyTurnModule::SLOTS> _sectorsAngles{0.0f, 60.0f, 120.0f, 180.0f, 240.0f, 300.0f};
    engine::Ref<engine::Transform> goCircle;
    engine::Ref<engine::Text> txtFreeTimes;
    engine::Ref<engine::Text> txtUpgradeTimes;
    std::vector<engine::Ref<engine::GameObject>> goLight;
    std::vector<engine::Ref<TurnItem>> TurnItems;

    bool isStarted = false;
    int currentIndex = -1;
    float startAngle = 0.0f;
    float finalAngle = 0.0f;
    float currentLerpRotationTime = 0.0f;

private:
    void OnVideoWatched();
    engine::Coroutine StartSpin(int slot);
    engine::Coroutine LampLoop();
    void StopSpin();
};

class LuckyTurnUpgradeDialog : public VornUI::UIBehaviour {
public:
    static constexpr const char* TEMPLATE = "UI/Menu/LuckyTurnUpgradeDialog";

    static void Show();

    void Awake() override;
    void OnUIShow(const VornUI::UIArgs& args) override;

    void BtnOK();

    engine::Ref<engine::Text> txtBefore;
    engine::Ref<engine::Text> txtAfter;
    engine::Ref<engine::Text> txtCost;
};
