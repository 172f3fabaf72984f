// Recording fakes of the game's ports: every call the rules make outward lands in one journal, in the
// order made ("ShowInter", "Stat <id> <key>=<value>", "Tip <text>", "Sound <name>", "GameWinDialog", ...).
// The dialogs and sounds are installed for the recorder's lifetime; the advertisement and statistics
// fakes are modules, added to a client with AddModulesTo.
#pragma once

#include "game/BaseModule.h"
#include "game/Client.h"
#include "game/EventModule.h"
#include "game/GameModule.h"
#include "game/LevelModule.h"
#include "game/ports/Ads.h"
#include "game/ports/Dialogs.h"
#include "game/ports/Sounds.h"
#include "game/ports/Stats.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Installed as the dialogs while it lives: records each tip (after `tipPrefix`) and each link shown
// as a QR code ("QR " + link); the house advertisement answers "not rewarded" at once.
class ShownDialogs : public ports::Dialogs {
public:
    explicit ShownDialogs(std::string tipPrefix = "Tip ") : tipPrefix_(std::move(tipPrefix)) {
        ports::Installed<ports::Dialogs>::Install(this);
    }
    ~ShownDialogs() override { ports::Installed<ports::Dialogs>::Install(nullptr); }
    void ShowTip(const std::string& text) override { shown.push_back(tipPrefix_ + text); }
    void ShowQRCode(const std::string& url) override { shown.push_back("QR " + url); }
    void ShowWaitTip() override {}
    void HideWaitTip() override {}
    void ShowLumetAd(std::function<void(bool)> onReward) override {
        if (onReward) onReward(false);
    }
    void ShowGameFailedPre() override {}
    void ShowGameFailed() override {}
    void ShowGameWin() override {}
    std::vector<std::string> shown;

private:
    std::string tipPrefix_;
};

// Watches the tips of real dialogs: records each tip's text and passes every call on.
class TipSpy : public ports::Dialogs {
public:
    TipSpy(ports::Dialogs& inner, std::vector<std::string>& tips, std::string prefix = {})
        : inner_(inner), tips_(tips), prefix_(std::move(prefix)) {
        ports::Installed<ports::Dialogs>::Install(this);
    }
    ~TipSpy() override { ports::Installed<ports::Dialogs>::Install(nullptr); }
    void ShowTip(const std::string& text) override {
        tips_.push_back(prefix_ + text);
        inner_.ShowTip(text);
    }
    void ShowQRCode(const std::string& url) override { inner_.ShowQRCode(url); }
    void ShowWaitTip() override { inner_.ShowWaitTip(); }
    void HideWaitTip() override { inner_.HideWaitTip(); }
    void ShowLumetAd(std::function<void(bool)> onReward) override { inner_.ShowLumetAd(std::move(onReward)); }
    void ShowGameFailedPre() override { inner_.ShowGameFailedPre(); }
    void ShowGameFailed() override { inner_.ShowGameFailed(); }
    void ShowGameWin() override { inner_.ShowGameWin(); }

private:
    ports::Dialogs& inner_;
    std::vector<std::string>& tips_;
    std::string prefix_;
};

class PortRecorder {
public:
    using Journal = std::vector<std::string>;

    class Ads : public KeptStateModule, public ports::Ads {
    public:
        explicit Ads(Journal& j) : journal(j) {}
        void ShowInter(const std::string&, Action, Action) override { journal.push_back("ShowInter"); }
        void ShowBanner(const std::string&) override { journal.push_back("ShowBanner"); }
        void HideBanner() override { journal.push_back("HideBanner"); }
        bool IsVideoReady(const std::string&) override { return videoReady; }
        void ShowVideo(const std::string&, Action, VideoDone) override { journal.push_back("ShowVideo"); }
        Journal& journal;
        bool videoReady = true;
    };

    class Stats : public KeptStateModule, public ports::Stats {
    public:
        explicit Stats(Journal& j) : journal(j) {}
        void Event(const std::string& id, const std::string&, const Params& params) override {
            std::string line = "Stat " + id;
            for (const auto& [key, value] : params) line += " " + key + "=" + (value ? value->ToString() : "null");
            journal.push_back(line);
        }
        void SetValid() override { journal.push_back("SetValid"); }
        Journal& journal;
    };

    explicit PortRecorder(Journal& journal) : journal_(journal), dialogs_(journal), sounds_(journal) {
        ports::Installed<ports::Dialogs>::Install(&dialogs_);
        ports::Installed<ports::Sounds>::Install(&sounds_);
    }
    ~PortRecorder() {
        ports::Installed<ports::Dialogs>::Install(nullptr);
        ports::Installed<ports::Sounds>::Install(nullptr);
    }
    PortRecorder(const PortRecorder&) = delete;
    PortRecorder& operator=(const PortRecorder&) = delete;

    // Adds the advertisement and statistics fakes to the client; returns the advertisement fake.
    Ads& AddModulesTo(Client& client) {
        client.Add<Stats>(journal_);
        return client.Add<Ads>(journal_);
    }

private:
    class Dialogs : public ports::Dialogs {
    public:
        explicit Dialogs(Journal& j) : journal(j) {}
        void ShowTip(const std::string& text) override { journal.push_back("Tip " + text); }
        void ShowQRCode(const std::string& url) override { journal.push_back("QRCode " + url); }
        void ShowWaitTip() override { journal.push_back("WaitTip"); }
        void HideWaitTip() override { journal.push_back("WaitTip hidden"); }
        void ShowLumetAd(std::function<void(bool)>) override { journal.push_back("LumetAdDialog"); }
        void ShowGameFailedPre() override { journal.push_back("GameFailedPreDialog"); }
        void ShowGameFailed() override { journal.push_back("GameFailedDialog"); }
        void ShowGameWin() override { journal.push_back("GameWinDialog"); }
        Journal& journal;
    };
    class Sounds : public ports::Sounds {
    public:
        explicit Sounds(Journal& j) : journal(j) {}
        void Play(const std::string& sound) override { journal.push_back("Sound " + sound); }
        Journal& journal;
    };

    Journal& journal_;
    Dialogs dialogs_;
    Sounds sounds_;
};

// The game's own three modules for a client shell without start-up: made before the client exists
// (a fixture's members), handed to it by AddTo and owned by it from then on.
class GameModules {
public:
    void AddTo(Client& client) {
        client.Add(std::move(events_));
        client.Add(std::move(game_));
        client.Add(std::move(rules_));
    }

private:
    std::unique_ptr<EventModule> events_ = std::make_unique<EventModule>();
    std::unique_ptr<GameModule> game_ = std::make_unique<GameModule>();
    std::unique_ptr<LevelModule> rules_ = std::make_unique<LevelModule>();

public:
    EventModule& events = *events_;
    GameModule& game = *game_;
    LevelModule& rules = *rules_;
};

} // namespace testsupport
