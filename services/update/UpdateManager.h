// UpdateManager: the hot update. It asks the back end whether a newer whole package or newer patch
// files exist for the running version, fetches patch files one at a time into a stage under the
// download folder, checks each against its MD5 before it is kept, makes the whole set live at once
// with the new enciphered index, checks the installed files when nothing is newer, and reports
// every step to one listener.
#pragma once

#include "services/update/IUpdateListener.h"
#include "services/update/PatchIndex.h"
#include "services/update/PatchStage.h"

#include "foundation/json/Json.h"

#include "engine/core/Behaviour.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VornPlugin::Update {

// Settings of the hot update; the program may change them before the first check, tests shorten
// the waits.
struct UpdateSettings {
    // PEM text of the publisher's Ed25519 public key. When set, a reply whose "P" has no valid
    // "Sig" is refused (see IndexSignature). Empty: replies are not signed.
    std::string PublisherPublicKey;
    // Seconds before the check, or one file's download, is given up; zero or less waits as long as
    // the network layer lets it.
    float CheckTimeOut = -1.0f;
    float DownloadTimeOut = -1.0f;
    // Opens a whole package's address outside the game; null: the desktop's browser.
    std::function<void(const std::string& url)> OpenURL;
};

class UpdateManager : public engine::Behaviour {
public:
    static constexpr const char* INDEX_FILE_NAME = ".patchIndex";
    static constexpr const char* AUTO_OBJECT_NAME = "UpdateManager(AUTO)";

    // The instance: made on first use on a kept object of its own.
    static UpdateManager* Ins();
    // The instance, or null; makes nothing.
    static UpdateManager* Current() { return _ins; }
    // The download folder followed by ".patchIndex".
    static std::string Full_Index_File_Path();
    static UpdateSettings& Settings();

    // At start, before the loader reads the download folder: finishes a patch set that was being
    // made live when the program stopped, or throws away an unfinished download.
    static PatchStage::Recovery PrepareDownloadDir();

    // A name a patch file may have: a plain file name that is none of the update's own files.
    static bool IsPatchName(const std::string& name);
    // The download address of one file: {0} the name (percent-encoded), {1} the version.
    static std::string PatchURL(const std::string& baseURL, const std::string& name, int version);

    int VersionCode = 0;
    std::string CheckUpdateUrl;
    JObjectPtr CustomData;
    IUpdateListener* Listener = nullptr;

    // Takes the running version and loads the installed index (an unreadable index or one of
    // another version: the downloaded files go and the default index is used).
    void Init(int versionCode);
    void CheckUpdate(const std::string& url, const JObjectPtr& customData, IUpdateListener* listener);
    // A check with the values of the last one.
    void CheckUpdate();
    // Fetches the files of the last patch reply, or repairs what the last check found faulty.
    void GotoPatchUpdate();
    // Opens the whole package's address (https or a store address) after a whole-package reply.
    void GoToMainUpdate();

    // The installed patch level; -1 before Init.
    int PatchVersionCode() const { return _patchIndexLocal ? _patchIndexLocal->PatchVersion : -1; }
    bool IsDownloading() const { return download_ != nullptr; }
    // The "Type" of the last reply that carried one.
    int UpdateTypeOfLastReply() const { return _updateType; }

    void Awake() override;
    void OnDestroy() override;

private:
    struct Download;

    void OnCheckReply(const std::optional<std::string>& error, const std::string& text);
    void VerifyPatches();
    void DownloadNext();
    void OnDownloaded(const std::optional<std::string>& error, const std::string& bytes);
    void FailDownload(const std::string& error);
    void FinishDownload();
    void Progress(const std::string& name, float progress, int current, int total);
    template <class F>
    void Tell(F&& call) {
        if (Listener) call(*Listener);
    }

    static inline UpdateManager* _ins = nullptr;

    std::optional<PatchIndex> _patchIndexLocal;
    std::optional<PatchIndex> _patchIndexNew;
    std::optional<MainPakIndex> _mainPakIndexFromServer;
    int _updateType = static_cast<int>(UpdateType::NoUpdate);
    std::unique_ptr<Download> download_;
    // Callbacks of requests still under way hold this weakly, so a dropped manager is never touched.
    std::shared_ptr<UpdateManager*> self_;
};

} // namespace VornPlugin::Update
