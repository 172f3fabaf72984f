// Dialogs: the few screens that the rules and services open without knowing the screen layer: the
// floating tip, the busy indicator, the level-end dialogs, the QR-code dialog (a TV shows links as QR
// codes) and the TV edition's house-advertisement dialog.
// Installed by the screens.
#pragma once

#include "game/ports/Port.h"

#include <functional>
#include <string>

namespace ports {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A short floating text.
    virtual void ShowTip(const std::string& text) = 0;
    // The link as a QR code (in place of a web view the device cannot open).
    virtual void ShowQRCode(const std::string& url) = 0;
    // The busy indicator while a request runs, and away again.
    virtual void ShowWaitTip() = 0;
    virtual void HideWaitTip() = 0;
    // The house advertisement that the advertisement module holds; onReward(true) once its reward
    // was claimed.
    virtual void ShowLumetAd(std::function<void(bool)> onReward) = 0;
    // The store is full: the offer to go on, then the lost level; and the won level.
    virtual void ShowGameFailedPre() = 0;
    virtual void ShowGameFailed() = 0;
    virtual void ShowGameWin() = 0;
};

class NoDialogs : public Dialogs {
public:
    void ShowTip(const std::string&) override { LogMissingOnce("The tip"); }
    void ShowQRCode(const std::string&) override { LogMissingOnce("The QR-code dialog"); }
    void ShowWaitTip() override {}
    void HideWaitTip() override {}
    void ShowLumetAd(std::function<void(bool)> onReward) override {
        LogMissingOnce("The house-advertisement dialog");
        if (onReward) onReward(false);
    }
    void ShowGameFailedPre() override { LogMissingOnce("The level-end dialogs"); }
    void ShowGameFailed() override { LogMissingOnce("The level-end dialogs"); }
    void ShowGameWin() override { LogMissingOnce("The level-end dialogs"); }
};

template <>
inline Dialogs& Fallback<Dialogs>() {
    static NoDialogs none;
    return none;
}

} // namespace ports
