/*
 * Runs the hot update: it asks the back end what is new, fetches the patch files one at a time and
 * reports to the listener. CheckUpdate loads the installed index and posts the versions;
 * OnCheckReply picks a patch update, a whole package or a verification. GotoPatchUpdate then
 * starts a Download, which DownloadNext and OnDownloaded pass between them until FinishDownload
 * commits the stage and checks again. While download_ is set, no check and no second download can
 * start. Network callbacks hold a weak token, so they do nothing once the component is destroyed.
 */
#include "services/update/UpdateManager.h"

#include "services/http/HttpManager.h"
#include "services/update/IndexSignature.h"

#include "foundation/resources/ResManager.h"
#include "foundation/resources/UResources.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Application.h"
#include "engine/io/File.h"
#include "engine/net/WebRequest.h"

#include <SDL.h>

#include <cctype>
#include <exception>

namespace VornPlugin::Update {

using VornPlugin::Data::Json::JObject;
using VornPlugin::Data::Json::JTokenPtr;

// The list being fetched, and what the installed index becomes once all of it is in place.
struct UpdateManager::Download {
    std::vector<PatchMap::Entry> list;
    // Position in the list of the entry under way. It advances after the entry was refused,
    // recorded or staged, so OnDownloaded can find its entry by it.
    std::size_t next = 0;
    // A copy, so a check reply that replaces _patchIndexNew in the meantime does not change the
    // address or version this download works with.
    PatchIndex server;
    // Starts as the installed index and takes over each handled entry. It becomes _patchIndexLocal
    // after a successful commit; a failed download just drops it.
    PatchIndex result;
    std::vector<std::string> moves;
    std::vector<std::string> deletes;
    // What the request under way reported last; -1 before its first report.
    float lastProgress = -1.0f;
};

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size() ||
            std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

bool IsHttps(const std::string& url) { return StartsWithNoCase(url, "https://"); }

// The store's own scheme, which the platform hands to the store application.
bool IsStoreAddress(const std::string& url) { return StartsWithNoCase(url, "market://"); }

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, or the loop would never
    // end.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

} // namespace

UpdateManager* UpdateManager::Ins() {
    // Awake sets _ins, so this relies on AddComponent having run Awake by the time it returns. An
    // instance placed in a scene is used as it is once it is awake.
    if (_ins == nullptr) {
        auto* object = engine::GameObject::Create(AUTO_OBJECT_NAME);
        engine::Object::DontDestroyOnLoad(object);
        object->AddComponent<UpdateManager>();
    }
    return _ins;
}

std::string UpdateManager::Full_Index_File_Path() { return ResManager::FullDownloadDir() + INDEX_FILE_NAME; }

UpdateSettings& UpdateManager::Settings() {
    static UpdateSettings settings;
    return settings;
}

PatchStage::Recovery UpdateManager::PrepareDownloadDir() {
    const PatchStage::Recovery outcome = PatchStage::Recover(ResManager::FullDownloadDir());
    // A loader that read the folder before this sees the finished set too.
    if (outcome == PatchStage::Recovery::RolledForward) ResManager::Ins().ReadDownloadDir();
    return outcome;
}

bool UpdateManager::IsPatchName(const std::string& name) {
    // Names with a leading dot ("..", the index, the stage and its temporary files) are the update's own.
    if (name.empty() || name.front() == '.') return false;
    // Bytes from 0x80 up pass, so UTF-8 names are allowed. "ui/a" is refused for its separator,
    // "ui_a" is accepted.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

std::string UpdateManager::PatchURL(const std::string& baseURL, const std::string& name, int version) {
    std::string url = baseURL;
    // The encoded name holds no braces, so the second replacement never touches it.
    ReplaceAll(url, "{0}", engine::PercentEncode(name));
    ReplaceAll(url, "{1}", std::to_string(version));
    return url;
}

void UpdateManager::Awake() {
    _ins = this;
    // Requests keep a weak pointer to this token instead of a bare this. A check or download
    // started before Awake would find it empty and its reply would be dropped.
    self_ = std::make_shared<UpdateManager*>(this);
}

void UpdateManager::OnDestroy() {
    // From here on every pending callback fails to lock its token and returns without touching
    // this object.
    self_.reset();
    // A later instance may have taken over _ins, and that one must stay registered.
    if (_ins == this) _ins = nullptr;
}

// Loads the installed index, or clears the downloaded files when it is unreadable or belongs to
// another application version. In each case _patchIndexLocal holds a value afterwards, which
// CheckUpdate depends on. With no index file at all it starts from an empty one, whose
// PatchVersion is 0.
void UpdateManager::Init(int versionCode) {
    VersionCode = versionCode;
    ResManager& loader = ResManager::Ins();
    if (auto file = UResources::ReqFile(INDEX_FILE_NAME)) {
        std::string why;
        try {
            PatchIndex stored = PatchIndex::ReadFromFile(*file, versionCode);
            if (stored.Version == versionCode) {
                _patchIndexLocal = std::move(stored);
                return;
            }
            why = "it belongs to version " + std::to_string(stored.Version);
        } catch (const std::exception& e) {
            why = std::string("it cannot be read (") + e.what() + ")";
        }
        engine::Log::Warning("Update: the patch index is not used, " + why + "; the downloaded files are removed");
        // The index goes last: a run stopped in between finds it again and finishes the removal.
        const auto files = loader.DownloadedFiles;
        for (const auto& [name, path] : files) {
            if (name != INDEX_FILE_NAME) engine::File::Remove(path);
        }
        engine::File::Remove(*file);
        // Files staged for the rejected index go as well; the loader's list is then read again,
        // since it still names the removed files.
        PatchStage(ResManager::FullDownloadDir()).Discard();
        loader.ReadDownloadDir();
    }
    _patchIndexLocal = PatchIndex();
}

void UpdateManager::CheckUpdate(const std::string& url, const JObjectPtr& customData, IUpdateListener* listener) {
    CheckUpdateUrl = url;
    CustomData = customData;
    Listener = listener;
    CheckUpdate();
}

void UpdateManager::CheckUpdate() {
    if (download_) {
        // Every check reads the installed index anew, which would pull it from under the download.
        engine::Log::Warning("Update: a check was asked for while patch files are being fetched; not started");
        return;
    }
    // The index is read from disk for each check, so the patchVersion sent below describes what is
    // really installed.
    Init(VersionCode);
    auto params = std::make_shared<JObject>();
    params->Add("version", VersionCode);
    params->Add("patchVersion", _patchIndexLocal->PatchVersion);
    if (CustomData) {
        for (const auto& [name, value] : *CustomData) params->Add(name, value);
    }
    if (!IsHttps(CheckUpdateUrl)) {
        Tell([](IUpdateListener& l) { l.OnError("the update check address is not an https address"); });
        return;
    }
    engine::WWWForm form;
    form.AddField("P", params->ToString());
    // The reply may come after this component is gone; the callback locks the token first and
    // reaches the object through it.
    std::weak_ptr<UpdateManager*> weak = self_;
    Http::HttpManager::Post(
        CheckUpdateUrl, form,
        [weak](const std::optional<std::string>& error, Http::WebCall& www) {
            if (auto alive = weak.lock()) (*alive)->OnCheckReply(error, www.text());
        },
        nullptr, Settings().CheckTimeOut);
}

void UpdateManager::OnCheckReply(const std::optional<std::string>& error, const std::string& text) {
    if (error && !error->empty()) {
        Tell([&](IUpdateListener& l) { l.OnError(*error); });
        return;
    }
    JObjectPtr reply;
    try {
        reply = JObject::Parse(text);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Update: the check's reply is not JSON: ") + e.what());
        return;
    }
    if (!reply) {
        engine::Log::Warning("Update: the check's reply is not a JSON object");
        return;
    }
    if (JTokenPtr e = reply->Item("E"); e->IsString()) {
        const std::string message = e->AsString();
        Tell([&](IUpdateListener& l) { l.OnError(message); });
        return;
    }
    JObjectPtr p = reply->Item("P")->OptObject(nullptr);
    // An empty object stands in for a missing "P", so the code below needs no null test. With a
    // publisher key set, it is refused as unsigned.
    if (!p) p = std::make_shared<JObject>();
    // The signature is checked before any member of P is used, so a refused reply leaves
    // _updateType and the stored indexes as they were.
    if (const std::string& key = Settings().PublisherPublicKey; !key.empty()) {
        std::string why;
        if (!IndexSignature::Verify(p, key, why)) {
            engine::Log::Warning("Update: reply refused: " + why);
            Tell([&](IUpdateListener& l) { l.OnError(why); });
            return;
        }
    }
    // A missing "Type" reads as 0, which is NoUpdate and leads to a verification of the installed
    // files.
    _updateType = p->Item("Type")->OptInt(0);
    switch (_updateType) {
    case static_cast<int>(UpdateType::Patch): {
        _patchIndexNew = PatchIndex(p, VersionCode);
        const std::string info = _patchIndexNew->PatchInfo.value_or("");
        const float size = _patchIndexNew->TotalPatchSize();
        Tell([&](IUpdateListener& l) { l.OnFindPatchUpdate(info, size); });
        break;
    }
    case static_cast<int>(UpdateType::MainPak): {
        _mainPakIndexFromServer = MainPakIndex(p, VersionCode);
        const std::string info = _mainPakIndexFromServer->Info;
        Tell([&](IUpdateListener& l) { l.OnFindMainUpdate(info); });
        break;
    }
    case static_cast<int>(UpdateType::NoUpdate):
        // Kept even though nothing is new: if the verification finds faulty files, this index
        // supplies the address to fetch them from.
        _patchIndexNew = PatchIndex(p, VersionCode);
        Tell([](IUpdateListener& l) { l.OnVerifyStart(); });
        VerifyPatches();
        break;
    default: break;
    }
}

// Checks the installed files against the local index and is the one place that reports
// OnPassUpdate. On faults it puts the faulty entries in place of the new index's own, so that
// GotoPatchUpdate fetches exactly those.
void UpdateManager::VerifyPatches() {
    PatchMap faulty = _patchIndexLocal->VerifyPatches();
    if (faulty.empty()) {
        Tell([](IUpdateListener& l) { l.OnVerifySuccess(); });
        Tell([](IUpdateListener& l) { l.OnPassUpdate(); });
        return;
    }
    _patchIndexNew->SetNewPatches(std::move(faulty));
    const std::string info = _patchIndexNew->PatchInfo.value_or("");
    const float size = _patchIndexNew->TotalPatchSize();
    Tell([&](IUpdateListener& l) { l.OnFindPatchUpdate(info, size); });
    Tell([](IUpdateListener& l) { l.OnVerifyFail(); });
}

void UpdateManager::GotoPatchUpdate() {
    if (!_patchIndexNew || !_patchIndexLocal || download_) return;
    // After a NoUpdate reply the list holds the faulty files and is taken whole. Comparing
    // versions would drop them, because their entries carry the same version as the installed
    // index they came from.
    const PatchMap list = _updateType == static_cast<int>(UpdateType::NoUpdate)
                              ? _patchIndexNew->Patches
                              : PatchIndex::FilterUpdatePatch(*_patchIndexLocal, *_patchIndexNew);
    download_ = std::make_unique<Download>();
    download_->list.assign(list.begin(), list.end());
    download_->server = *_patchIndexNew;
    download_->result = *_patchIndexLocal;
    DownloadNext();
}

void UpdateManager::Progress(const std::string& name, float progress, int current, int total) {
    Tell([&](IUpdateListener& l) { l.OnPatchDownloadProgress(name, progress, current, total); });
}

// Walks the list until an entry needs the network, starts that one request and returns;
// OnDownloaded advances the position and calls it again. Deletions and files already staged are
// settled inside the loop. When the list is used up, or was empty from the start, it goes on to
// FinishDownload.
void UpdateManager::DownloadNext() {
    PatchStage stage(ResManager::FullDownloadDir());
    while (download_ && download_->next < download_->list.size()) {
        Download& d = *download_;
        // A copy of the entry, so the name and patch do not depend on the Download object staying
        // alive.
        const auto [name, patch] = d.list[d.next];
        const int position = static_cast<int>(d.next) + 1;
        const int total = static_cast<int>(d.list.size());
        if (!IsPatchName(name)) {
            // A name that could reach outside the download folder, or one of the update's own files.
            engine::Log::Warning("Update: the patch name \"" + engine::PercentEncode(name) + "\" is refused");
            ++d.next;
            continue;
        }
        // A deletion is just recorded here and carried out at the commit. A file staged by an
        // earlier, broken-off download is reported as complete without a request.
        if (patch.NeedDelete() || stage.Holds(name, patch.MD5)) {
            (patch.NeedDelete() ? d.deletes : d.moves).push_back(name);
            d.result.UpdatePatch(name, patch);
            ++d.next;
            Progress(name, 1.0f, position, total);
            continue;
        }
        if (!d.server.PatchBaseURL) {
            // FailDownload destroys the Download that d refers to, so nothing may use d after it;
            // the same holds for the failure below.
            FailDownload("the update index has no download address");
            return;
        }
        const std::string url = PatchURL(*d.server.PatchBaseURL, name, patch.Version);
        if (!IsHttps(url)) {
            FailDownload("the download address is not an https address");
            return;
        }
        d.lastProgress = -1.0f;
        std::weak_ptr<UpdateManager*> weak = self_;
        // Each request has its own flag, shared by its two callbacks. A late progress call for
        // file 1 is dropped even while file 2 is being fetched.
        auto finished = std::make_shared<bool>(false);
        Http::HttpManager::Get(
            url,
            [weak, finished](const std::optional<std::string>& error, Http::WebCall& www) {
                *finished = true;
                if (auto alive = weak.lock()) (*alive)->OnDownloaded(error, www.bytes());
            },
            [weak, finished, name = name, position, total](float progress) {
                // The manager reports one more progress after completion; by then the list has moved on.
                if (*finished) return;
                auto alive = weak.lock();
                if (!alive || !(*alive)->download_) return;
                (*alive)->download_->lastProgress = progress;
                (*alive)->Progress(name, progress, position, total);
            },
            Settings().DownloadTimeOut);
        return;
    }
    if (download_) FinishDownload();
}

void UpdateManager::OnDownloaded(const std::optional<std::string>& error, const std::string& bytes) {
    if (!download_) return;
    if (error && !error->empty()) {
        FailDownload(*error);
        return;
    }
    Download& d = *download_;
    const auto [name, patch] = d.list[d.next];
    std::string why;
    // Put compares the MD5 before the file counts as staged. A mismatch ends the whole download,
    // so no set with a damaged file reaches the commit.
    if (!PatchStage(ResManager::FullDownloadDir()).Put(name, bytes, patch.MD5, why)) {
        engine::Log::Warning("Update: " + why);
        FailDownload(why);
        return;
    }
    // Makes sure the listener sees each file reach 1. If the last report was 0.97, or none came
    // and the value is still -1, one more is sent; after a report of 1 it is not repeated.
    if (d.lastProgress < 1.0f) Progress(name, 1.0f, static_cast<int>(d.next) + 1, static_cast<int>(d.list.size()));
    d.moves.push_back(name);
    d.result.UpdatePatch(name, patch);
    ++d.next;
    DownloadNext();
}

// Clears the download before telling the listener, so the listener may call GotoPatchUpdate again
// from within the callback.
void UpdateManager::FailDownload(const std::string& error) {
    // What was fetched and checked stays in the stage; the next download of the same files skips it.
    download_.reset();
    Tell([&](IUpdateListener& l) { l.OnPatchDownloadFail(error); });
}

void UpdateManager::FinishDownload() {
    // Taking the download out of the member first is what lets the CheckUpdate at the end run,
    // since it refuses to start while download_ is set.
    std::unique_ptr<Download> d = std::move(download_);
    // Init compares this with the running version at the next check; another value would make it
    // remove the files just installed.
    d->result.Version = VersionCode;
    d->result.PatchVersion = d->server.PatchVersion;
    PatchStage stage(ResManager::FullDownloadDir());
    std::string indexText;
    try {
        indexText = d->result.ToFileText();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Update: cannot encipher the patch index: ") + e.what());
    }
    // The index goes in last, so it is moved into place after all the files it lists.
    d->moves.push_back(INDEX_FILE_NAME);
    // The steps depend on this order: Commit looks for every name in the moves, the index
    // included, and gives up if one is not staged. An index that could not be enciphered leaves
    // the text empty and ends here too.
    if (indexText.empty() || !stage.PutChecked(INDEX_FILE_NAME, indexText) || !stage.Commit(d->moves, d->deletes)) {
        Tell([](IUpdateListener& l) { l.OnPatchDownloadFail("the new patch set could not be put in place"); });
        return;
    }
    // The index in memory changes after the commit has succeeded, so until then it keeps
    // describing the old set.
    _patchIndexLocal = std::move(d->result);
    ResManager::Ins().ReadDownloadDir();
    Tell([](IUpdateListener& l) { l.OnPatchDownloadFinish(); });
    // Checks once more with the new versions. A NoUpdate reply then leads to a verification of the
    // files just installed, and OnPassUpdate comes from there.
    CheckUpdate();
}

void UpdateManager::GoToMainUpdate() {
    if (!_mainPakIndexFromServer) return;
    const std::string& url = _mainPakIndexFromServer->URL;
    if (!IsHttps(url) && !IsStoreAddress(url)) {
        engine::Log::Warning("Update: the package address is neither an https nor a store address; not opened");
        return;
    }
    // A handler in the settings replaces SDL altogether. Without one, a headless run opens nothing
    // and logs nothing.
    if (Settings().OpenURL) {
        Settings().OpenURL(url);
    } else if (!engine::Application::Options().headless && SDL_OpenURL(url.c_str()) != 0) {
        engine::Log::Warning(std::string("Update: cannot open the package address (") + SDL_GetError() + ")");
    }
}

} // namespace VornPlugin::Update
