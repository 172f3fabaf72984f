/*
 * Shows the player's coin and diamond balances and plays the icons that fly into them. Balances
 * are read from the GameModule and redrawn whenever its refresh event fires while the bar is
 * enabled. GetCurrencyEff spawns the icons and gives each a CurrencyFly, which then moves by
 * itself on the fixed step and destroys its own object on arrival. The flight is purely visual and
 * changes no balance.
 */
#include "screens/money/CoinDiamond.h"

#include "screens/money/MoneyDialogs.h"
#include "screens/start/ModMenu.h"

#include "game/Client.h"
#include "game/GameModule.h"
#include "game/GameRandom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/Resources.h"
#include "engine/ui/Text.h"

#include <string>

using engine::Vector3;

namespace {

GameModule* Economy() { return Client::Ins ? Client::Ins->Game() : nullptr; }

float UniformFloat(float min, float max) {
    // Keeps the top 53 bits, as many as a double holds exactly, so unit lies in 0 up to but not
    // including 1.
    const double unit = static_cast<double>(GameRandom::Next() >> 11) / static_cast<double>(1ull << 53);
    return min + static_cast<float>(unit * (max - min));
}

} // namespace

void CoinDiamond::OnSingletonCreate() {
    if (Ins == nullptr) Ins = this;
}

void CoinDiamond::Awake() {
    Singleton<CoinDiamond>::Awake();
    // Created once and kept, so that OnDisable removes the same listener that OnEnable registered.
    listener_ = EventListener::Of(this, &CoinDiamond::OnRefresh);
}

void CoinDiamond::OnEnable() {
    GameModule::EventOnRefreshCoinDiamond.Register(listener_);
    if (!shownOnce_) {
        shownOnce_ = true;
        RefreshInfo();
    }
}

void CoinDiamond::OnDisable() { GameModule::EventOnRefreshCoinDiamond.Remove(listener_); }

void CoinDiamond::RefreshInfo() {
    GameModule* game = Economy();
    // With no client or game module the counters keep their current text.
    if (game == nullptr) return;
    if (engine::Text* coin = txtCoin.Get()) coin->SetText(std::to_string(game->Coin));
    if (engine::Text* diamond = txtDiamond.Get()) diamond->SetText(std::to_string(game->Diamond));
}

void CoinDiamond::BtnAddCoin() { AddCoinDialog::Show(); }

void CoinDiamond::BtnAddDiamond() {
    if (Client::Ins && Client::Ins->Config.SupportIAP)
        ShopDialog::Show();
    else
        AddDiamondDialog::Show();
}

void CoinDiamond::GetCurrencyEff(Vector3 _posSpawn, CurrencyType _type) {
    const bool diamond = _type == CurrencyType::Diamond;
    const char* path = diamond ? EFF_DIAMOND : EFF_COIN;
    engine::Transform* target = diamond ? trsDiamond.Get() : trsCoin.Get();
    goEff = engine::Resources::Load<engine::Template>(path);
    ModTip* tips = ModTip::Ins;
    // The effect is skipped with a warning if the template, the tip layer or the target counter is
    // missing, so a reward given without a visible bar still goes through.
    if (!goEff || tips == nullptr || target == nullptr) {
        engine::Log::Warning(std::string("No reward effect ") + path + (goEff ? ": no tip layer or counter" : ""));
        return;
    }
    const int n = GameRandom::Range(EFF_MIN_COUNT, EFF_MAX_COUNT + 1);
    for (int i = 0; i < n; ++i) {
        engine::GameObject* icon = goEff->Instantiate(tips->transform());
        if (icon == nullptr) return;
        icon->transform()->SetPosition(_posSpawn);
        icon->transform()->SetLocalScale(Vector3::one());
        CurrencyFly* fly = icon->GetComponent<CurrencyFly>();
        // An icon template may carry its own CurrencyFly; one is added only when it does not.
        if (fly == nullptr) fly = icon->AddComponent<CurrencyFly>();
        fly->Fly(target);
    }
}

void CurrencyFly::Fly(engine::Transform* target) {
    // Both ends are read once at the start, so an icon does not follow a counter that moves during
    // the flight.
    const Vector3 from = transform()->position();
    const Vector3 to = target->position();
    // Flat keys: the icon slows into its swing, then into the counter.
    x = engine::AnimationCurve({{0.0f, from.x}, {SWING_END, from.x + UniformFloat(-SWING_X, SWING_X)}, {END, to.x}});
    // The vertical swing goes only towards lower y, by up to SWING_Y, while the horizontal one
    // goes either way.
    y = engine::AnimationCurve({{0.0f, from.y}, {SWING_END, from.y + UniformFloat(-SWING_Y, 0.0f)}, {END, to.y}});
    elapsed = 0.0f;
    flying = true;
}

void CurrencyFly::FixedUpdate() {
    if (!flying) return;
    // Curve time runs slower than real time by TIME_SCALE: the swing ends at 0.2 * 2.5 = 0.5
    // seconds and the flight at 0.4 * 2.5 = 1 second.
    const float d = elapsed / TIME_SCALE;
    if (d >= END) {
        flying = false;
        engine::Object::Destroy(gameObject());
        return;
    }
    transform()->SetPosition(At(d));
    // Advanced after the move, so the first step still shows the icon at its starting point.
    elapsed += engine::Time::fixedDeltaTime();
}

REGISTER_COMPONENT(CoinDiamond) {
    r.Field("txtCoin", &CoinDiamond::txtCoin);
    r.Field("txtDiamond", &CoinDiamond::txtDiamond);
    r.Field("trsCoin", &CoinDiamond::trsCoin);
    r.Field("trsDiamond", &CoinDiamond::trsDiamond);
    r.Method("BtnAddCoin", &CoinDiamond::BtnAddCoin);
    r.Method("BtnAddDiamond", &CoinDiamond::BtnAddDiamond);
    r.Method("RefreshInfo", &CoinDiamond::RefreshInfo);
}

// Nothing to bind, since Fly sets all of its state at run time.
REGISTER_COMPONENT(CurrencyFly) {}
