/*
 * Forwards the rules' outward calls to the modules held by Client or to the handlers the screens
 * install. The calls that act report their trace line first, so it appears even when nothing is
 * there to serve them. Whether a module has a fitting method is settled at compile time inside
 * small templates, where an unfit call compiles to nothing. A missing client or a null module is
 * caught at run time through Ads and Stats.
 */
#include "game/GameServices.h"

#include "game/Client.h"

#include "services/AdsModule.h"
#include "services/AnalytcsModule.h"

#include <map>
#include <memory>
#include <type_traits>
#include <utility>

using namespace VornPlugin::Data::Json;

namespace {

// The advertisement and statistics modules grow their calls over time; each call is made when the
// module offers it, whatever the callbacks' exact argument types.
template <class A>
void CallShowInter(A* ads, const std::string& placement, GameServices::Action start, GameServices::Action finish) {
    // The generic lambdas accept whatever arguments the module passes and drop them. The actions
    // are captured by copy, so they stay valid if the module calls back after this function has
    // returned.
    auto onStart = [start](auto&&...) { if (start) start(); };
    auto onFinish = [finish](auto&&...) { if (finish) finish(); };
    // The check has to sit in a template: in ordinary code a missing method would be a compile
    // error instead of false. When it fails, neither action runs.
    if constexpr (requires { ads->ShowInter(placement, onStart, onFinish); }) ads->ShowInter(placement, onStart, onFinish);
}

template <class A>
void CallShowBanner(A* ads, const std::string& placement) {
    if constexpr (requires { ads->ShowBanner(placement); }) ads->ShowBanner(placement);
}

template <class A>
void CallHideBanner(A* ads) {
    if constexpr (requires { ads->HideBanner(); }) ads->HideBanner();
}

template <class A>
bool CallIsVideoReady(A* ads, const std::string& placement) {
    if constexpr (requires { { ads->IsVideoReady(placement) } -> std::convertible_to<bool>; }) return ads->IsVideoReady(placement);
    else return false;
}

inline bool StatusOf() { return false; }
inline bool StatusOf(bool status) { return status; }
// A real bool takes the plain overload above. Other single answers land here, and one that is not
// a JSON token counts as false.
template <class T>
bool StatusOf(const T& answer) {
    if constexpr (std::is_convertible_v<T, JTokenPtr>) {
        JTokenPtr token = answer;
        if (!token || !token->IsObject()) return false;
        // A JSON true is needed: a missing "Status", a number or a string gives false.
        JToken* status = token->AsObject()->Find("Status");
        return status != nullptr && status->IsBool() && status->AsBool();
    } else {
        return false;
    }
}

template <class A>
void CallShowVideo(A* ads, const std::string& placement, GameServices::Action start, GameServices::VideoDone finish) {
    auto onStart = [start](auto&&...) { if (start) start(); };
    auto onFinish = [finish](auto&&... answer) { if (finish) finish(StatusOf(answer...)); };
    if constexpr (requires { ads->ShowVideo(placement, onStart, onFinish); }) ads->ShowVideo(placement, onStart, onFinish);
}

template <class S>
void CallEvent(S* stats, const std::string& id, const std::string& key, int value) {
    // The probe uses an empty map and the real call sends one pair, so key "b" with value 2
    // arrives as {"b": 2}.
    if constexpr (requires { stats->Event(id, std::string(), std::map<std::string, int>{}); }) {
        stats->Event(id, std::string(), std::map<std::string, int>{{key, value}});
    }
}

template <class S>
void CallSetValid(S* stats) {
    if constexpr (requires { stats->SetValid(); }) stats->SetValid();
}

// Client::Ins is looked up on each call, so a client created later is picked up.
AdsModule* Ads() { return Client::Ins ? Client::Ins->Ads : nullptr; }
AnalytcsModule* Stats() { return Client::Ins ? Client::Ins->Analytcs : nullptr; }

} // namespace

void GameServices::ShowInter(const std::string& placement, Action onStart, Action onFinish) {
    Report("ShowInter");
    if (auto* ads = Ads()) CallShowInter(ads, placement, std::move(onStart), std::move(onFinish));
}

void GameServices::ShowBanner(const std::string& placement) {
    Report("ShowBanner");
    if (auto* ads = Ads()) CallShowBanner(ads, placement);
}

void GameServices::HideBanner() {
    Report("HideBanner");
    if (auto* ads = Ads()) CallHideBanner(ads);
}

bool GameServices::IsVideoReady(const std::string& placement) {
    auto* ads = Ads();
    return ads != nullptr && CallIsVideoReady(ads, placement);
}

void GameServices::ShowVideo(const std::string& placement, Action onStart, VideoDone onFinish) {
    Report("ShowVideo");
    if (auto* ads = Ads()) CallShowVideo(ads, placement, std::move(onStart), std::move(onFinish));
}

void GameServices::Stat(const std::string& id, const std::string& key, int value) {
    Report("Stat " + id + " " + key + "=" + std::to_string(value));
    if (auto* stats = Stats()) CallEvent(stats, id, key, value);
}

void GameServices::SetValid() {
    Report("SetValid");
    if (auto* stats = Stats()) CallSetValid(stats);
}

void GameServices::ShowTip(const std::string& text) {
    Report("Tip " + text);
    // Calling an empty std::function throws, so without an installed handler the tip ends at its
    // trace line.
    if (TipShower) TipShower(text);
}

void GameServices::PlaySound(const std::string& sound) {
    Report("Sound " + sound);
    if (SoundPlayer) SoundPlayer(sound);
}
