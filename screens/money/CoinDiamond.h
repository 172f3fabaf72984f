// CoinDiamond: the counter bar of coins and diamonds with its two "+" buttons. It also plays the
// flying-currency reward effect: a handful of coin or diamond icons that fly from where the reward
// was given into the matching counter. CurrencyFly is the flight of one such icon.
#pragma once

#include "game/ClientEvent.h"
#include "game/WallpaperInfo.h"
#include "foundation/util/Singleton.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"

#include <memory>

namespace engine {
class Template;
class Text;
class Transform;
} // namespace engine

class CoinDiamond : public Singleton<CoinDiamond> {
public:
    static constexpr const char* EFF_COIN = "Effect/Eff_Coin";
    static constexpr const char* EFF_DIAMOND = "Effect/Eff_Diamond";
    static constexpr int EFF_MIN_COUNT = 3;
    static constexpr int EFF_MAX_COUNT = 9;

    // Icons flying from `_posSpawn` (world position) into the coin or diamond counter.
    void GetCurrencyEff(engine::Vector3 _posSpawn, CurrencyType _type);
    // Writes the balances into the counters.
    void RefreshInfo();

    void BtnAddCoin();
    void BtnAddDiamond();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<engine::Text> txtCoin;
    engine::Ref<engine::Text> txtDiamond;
    engine::Ref<engine::Transform> trsCoin;
    engine::Ref<engine::Transform> trsDiamond;
    std::shared_ptr<engine::Template> goEff;

protected:
    // The first bar keeps the place: later ones (another screen's copy) only show the balances.
    void OnSingletonCreate() override;

private:
    void OnRefresh(ClientEvent&, const EventArgs&) { RefreshInfo(); }
    EventListener listener_;
    bool shownOnce_ = false;
};

// One flying icon: over one second it swings out and lands on its target, then goes.
class CurrencyFly : public engine::Behaviour {
public:
    static constexpr float TIME_SCALE = 2.5f;
    static constexpr float END = 0.4f;
    static constexpr float SWING_END = 0.2f;
    static constexpr float SWING_X = 50.0f;
    static constexpr float SWING_Y = 50.0f;

    // Starts the flight from the icon's current position to the target's.
    void Fly(engine::Transform* target);
    void FixedUpdate() override;

    // Where the icon stands at parameter d (seconds since the start / TIME_SCALE).
    engine::Vector3 At(float d) const { return {x.Evaluate(d), y.Evaluate(d), 0.0f}; }

    engine::AnimationCurve x;
    engine::AnimationCurve y;
    float elapsed = 0.0f;
    bool flying = false;
};
