// IUpdateListener: what the hot update reports to the one object following a check and a download.
#pragma once

#include <string>

namespace VornPlugin::Update {

class IUpdateListener {
public:
    virtual ~IUpdateListener() = default;

    // The installed files are current and intact.
    virtual void OnPassUpdate() = 0;
    // A whole-package update exists; info is its notice.
    virtual void OnFindMainUpdate(const std::string& info) = 0;
    // Patch files must be fetched; size is their total as the back end states it.
    virtual void OnFindPatchUpdate(const std::string& info, float size) = 0;
    // Progress of one file (0 to 1), its 1-based position and the length of the download list.
    virtual void OnPatchDownloadProgress(const std::string& patchName, float currentProgress, int currentPatch,
                                         int totalPatch) = 0;
    // A file could not be had; the download stops.
    virtual void OnPatchDownloadFail(const std::string& error) = 0;
    // Every entry of the list was handled and the new set is in place.
    virtual void OnPatchDownloadFinish() = 0;
    virtual void OnVerifyStart() = 0;
    // The installed files are missing, damaged or left over.
    virtual void OnVerifyFail() = 0;
    virtual void OnVerifySuccess() = 0;
    // The check itself failed.
    virtual void OnError(const std::string& error) = 0;
};

} // namespace VornPlugin::Update
