// GameServices: the few calls the rules make outward (advertisements, statistics, tips, sounds).
// Each goes to the client's module or screen helper when that offers it; every call is also
// reported to Trace, which tests and the desktop log use to see what the rules asked for.
#pragma once

#include "foundation/json/Json.h"

#include <functional>
#include <string>

class GameServices {
public:
    using Action = std::function<void()>;
    using VideoDone = std::function<void(bool status)>;

    // One line per outward call, for example "ShowInter", "SetValid", "Stat 玩家关卡进度 第1关通关=1".
    static inline std::function<void(const std::string&)> Trace;
    // Installed by the screens: the floating tip and the sound player.
    static inline std::function<void(const std::string& text)> TipShower;
    static inline std::function<void(const std::string& sound)> SoundPlayer;

    static void ShowInter(const std::string& placement, Action onStart, Action onFinish);
    static void ShowBanner(const std::string& placement);
    static void HideBanner();
    static bool IsVideoReady(const std::string& placement);
    // onFinish gets the answer's "Status".
    static void ShowVideo(const std::string& placement, Action onStart, VideoDone onFinish);

    // One statistics event with one parameter.
    static void Stat(const std::string& id, const std::string& key, int value);
    // Marks today's play valid for the statistics account.
    static void SetValid();

    static void ShowTip(const std::string& text);
    static void PlaySound(const std::string& sound);

private:
    static void Report(const std::string& line) {
        if (Trace) Trace(line);
    }
};
