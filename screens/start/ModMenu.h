// ModMenu: the start scene's screen stack that carries every menu screen and dialog, and the
// program's way into the game: on start it picks the language, loads the text tables, creates and
// starts the client and, once the client is up, shows the main menu. It also listens to update
// checks and restarts the game once a fetched patch is in place.
#pragma once

#include "services/update/IUpdateListener.h"

#include "foundation/json/Json.h"
#include "foundation/localization/LanguageEnum.h"
#include "ui/UIMod.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class ModMenu : public VornUI::UIMod<ModMenu>, public VornPlugin::Update::IUpdateListener {
public:
    // Seconds between two update checks started on resume.
    static constexpr std::int64_t UPDATE_INTERVAL = 10800;

    // Stamp of the last update check that passed in this run; 0 while none has. Kept across
    // restarts of the game within one run.
    static inline std::int64_t passUpdateTime = 0;
    // 0 no patch; 1 a patch is being fetched; 2 the patch is in place and the next passed check
    // restarts the game.
    int hasPatch = 0;

    // A language for this run that wins over the stored choice (the program's --lang).
    static inline std::optional<VornPlugin::LanguageEnum> LanguageOverride;
    // Plays as the TV edition whatever the build's configuration says (the program's --tv, or the
    // desktop settings).
    static inline std::optional<bool> TVModeOverride;
    // One update check once the client is up (the program's --check-update, for trying a back end).
    static inline bool CheckUpdateAtStart = false;

    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Asks for an update check when more than UPDATE_INTERVAL seconds have passed since the last
    // passed one.
    void CheckUpdateIfNeed();
    // Asks for an update check at the address now, with this stack as the listener.
    void CheckUpdateNow(const std::string& url);
    void RestartIfUpdate();
    // Whether a check is due at `now` after one passed at `passed`.
    static bool IsUpdateDue(std::int64_t now, std::int64_t passed) { return now - passed > UPDATE_INTERVAL; }

    // ---- update listener ----
    void OnPassUpdate() override;
    void OnFindMainUpdate(const std::string& info) override;
    void OnFindPatchUpdate(const std::string& info, float size) override;
    void OnPatchDownloadProgress(const std::string& patchName, float progress, int currentPatch,
                                 int patchCount) override;
    void OnPatchDownloadFail(const std::string& error) override;
    void OnPatchDownloadFinish() override;
    void OnVerifyStart() override;
    void OnVerifyFail() override;
    void OnVerifySuccess() override;
    void OnError(const std::string& error) override;
};

// ModTip: the second stack of the start scene, under which toasts and effects are shown.
class ModTip : public VornUI::UIMod<ModTip> {};
