/*
 * Brings the game up and follows its updates. Start settles the download folder and the language
 * before it loads texts, then creates the client, and the main board opens once the client reports
 * success. Update checks begin there or on return from a pause, and UpdateManager answers through
 * this object as its listener. Two fields carry the state between those calls: passUpdateTime
 * holds when an update check was last passed, and hasPatch goes from 0 to 1 when a patch is found
 * and to 2 when the update has passed, the only value that restarts the game.
 */
#include "screens/start/ModMenu.h"

#include "ui/focus/FocusManager.h"

#include "screens/common/ScreenPorts.h"
#include "screens/menu/MainBoard.h"
#include "screens/start/StartLanguage.h"

#include "services/NativeModule.h"
#include "services/ServiceModules.h"
#include "services/VornGameCenter.h"
#include "services/update/UpdateManager.h"

#include "game/Client.h"
#include "game/Defines.h"
#include "game/SUtility.h"

#include "foundation/localization/LString.h"
#include "foundation/localization/LocalizedDict.h"
#include "foundation/localization/Localization.h"
#include "foundation/security/PlayerPrefsAES.h"

#include "engine/core/Log.h"
#include "foundation/json/JsonNumber.h"

#include <memory>

#include <optional>

using namespace VornPlugin;
using VornPlugin::Data::Json::JObject;
using VornPlugin::Update::UpdateManager;

void ModMenu::Start() {
    // A patch set left half in place by a killed run is finished, or an unfinished download thrown
    // away, before anything is loaded from the download folder.
    UpdateManager::PrepareDownloadDir();
    std::string stored = Security::PlayerPrefsAES::GetString("lang", "");
    // An empty stored string means that no language was saved, so it is passed on as no value, not
    // as an empty name.
    LanguageEnum lang = StartLanguage::Choose(stored.empty() ? std::nullopt : std::optional<std::string>(stored),
                                              Localization::SystemLang());
    // The override wins over both the saved and the system language, and must be applied before
    // Init and the text loads below.
    if (LanguageOverride) lang = *LanguageOverride;
    Localization::Init(lang);
    LString::Load_LumetText();
    LString::Load_ScriptText();
    LString::Load_UIPrefabText();

    ScreenPorts::Install();
    Client* client = Client::Create();
    // The modules must be in place before client->Init runs.
    services::RegisterModules(*client);
    if (TVModeOverride) client->Config.TVMode = *TVModeOverride;
    // The TV edition is driven by the remote: every screen's focus items take part from here on.
    if (client->Config.TVMode) VornPlugin::Focus::FocusManager::Ins()->SetEnable(true);
    UpdateManager::Ins()->Init(client->Config.VersionCode);
    client->Init([this](std::exception_ptr error) {
        // After a failed start neither the main board nor the update check follows.
        if (error) return;
        MainBoard::Show();
        if (CheckUpdateAtStart) {
            // Cleared before the check, so a second run of this callback does not repeat it.
            CheckUpdateAtStart = false;
            // The remote configuration that names the address may not have come yet: the back
            // end's own address stands in.
            const auto& configured = Client::Ins->Config.CheckUpdateURL;
            CheckUpdateNow(configured ? *configured : VornGameCenter::VornGameCenter::CheckUpdateURL());
        }
    });
}

void ModMenu::OnDestroy() {
    // The manager may outlive this object, so its pointer is removed, but only if it still points
    // here; another listener is left in place.
    if (UpdateManager* updates = UpdateManager::Current(); updates && updates->Listener == this)
        updates->Listener = nullptr;
    UIMod<ModMenu>::OnDestroy();
    LocalizedDict::Ins().UnLoad();
}

void ModMenu::OnApplicationPause(bool paused) {
    if (paused) return;
    // A time of 0 means that no update check has been passed yet, so a return from a pause starts
    // none.
    if (passUpdateTime != 0 && Client::IsInited()) CheckUpdateIfNeed();
}

void ModMenu::CheckUpdateIfNeed() {
    if (!IsUpdateDue(SUtility::Stamp_NowDateTime(), passUpdateTime)) return;
    CheckUpdateNow(Client::Ins && Client::Ins->Config.CheckUpdateURL ? *Client::Ins->Config.CheckUpdateURL : "");
}

void ModMenu::CheckUpdateNow(const std::string& url) {
    auto args = std::make_shared<JObject>();
    args->Add("appId", Defines::VORN_GAME_CENTER_APPID);
    NativeModule* native = Client::Ins ? Client::Ins->Get<NativeModule>() : nullptr;
    // Without the native module the field is still sent, as an empty string.
    args->Add("pkgType", native ? native->GetPkgType() : std::string());
    args->Add("udid", NativeModule::GetDeviceID());
    UpdateManager::Ins()->CheckUpdate(url, args, this);
}

void ModMenu::RestartIfUpdate() {
    if (hasPatch != 2) return;
    // Cleared first: the restart can destroy this stack with the rest of the scene at once.
    hasPatch = 0;
    if (Client::Ins) Client::Ins->RestartGame();
}

void ModMenu::OnPassUpdate() {
    passUpdateTime = SUtility::Stamp_NowDateTime();
    // Only a patch found earlier moves on to 2. With none found the value stays 0, and the call
    // below returns without a restart.
    if (hasPatch == 1) hasPatch = 2;
    RestartIfUpdate();
}

void ModMenu::OnFindMainUpdate(const std::string&) { UpdateManager::Ins()->GoToMainUpdate(); }

void ModMenu::OnFindPatchUpdate(const std::string& info, float size) {
    engine::Log::Info("Find patch: " + info + ", " + VornPlugin::Data::Json::Number::FormatGeneral(size, 7));
    hasPatch = 1;
    UpdateManager::Ins()->GotoPatchUpdate();
}

// Progress, failure and verification change nothing here: hasPatch stays at 1 until OnPassUpdate.
void ModMenu::OnPatchDownloadProgress(const std::string&, float, int, int) {}
void ModMenu::OnPatchDownloadFail(const std::string&) {}
void ModMenu::OnPatchDownloadFinish() {}
void ModMenu::OnVerifyStart() {}
void ModMenu::OnVerifyFail() {}
void ModMenu::OnVerifySuccess() {}

void ModMenu::OnError(const std::string& error) { engine::Log::Error("热更新出错: " + error); }
