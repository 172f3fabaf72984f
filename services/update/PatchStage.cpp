/*
 * Gathers checked files in a stage folder and makes them live as one set, in a way that survives
 * being stopped halfway. Files enter through Put or PutChecked; Commit then writes the manifest
 * and hands the same lists to RollForward, which renames and deletes. Recover reads the lists back
 * from a manifest left on disk and calls the same RollForward, so that step must stay repeatable.
 * The manifest decides everything: before it exists the stage may be dropped, and once it exists
 * the work has to be carried to its end.
 */
#include "services/update/PatchStage.h"

#include "services/update/PatchIndex.h"

#include "foundation/json/Json.h"

#include "engine/core/Log.h"
#include "engine/io/File.h"

namespace VornPlugin::Update {

using VornPlugin::Data::Json::JArray;
using VornPlugin::Data::Json::JArrayPtr;
using VornPlugin::Data::Json::JObject;
using VornPlugin::Data::Json::JObjectPtr;
using VornPlugin::Data::Json::JTokenPtr;

namespace {

constexpr const char* PART_SUFFIX = ".part";

// Items that are not text are skipped and a null list gives no names, so a manifest without
// "Delete" simply deletes nothing.
std::vector<std::string> Names(const JArrayPtr& list) {
    std::vector<std::string> names;
    if (!list) return names;
    for (const JTokenPtr& item : *list) {
        if (item && item->IsString()) names.push_back(item->AsString());
    }
    return names;
}

// A manifest only ever names plain files of the download folder; anything else means it was not
// written by us and is not followed.
bool PlainName(const std::string& name) {
    // A leading dot is allowed here, unlike in UpdateManager::IsPatchName, because the patch index
    // itself is among the files to move.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

} // namespace

PatchStage::PatchStage(std::filesystem::path downloadDir)
    : downloadDir_(std::move(downloadDir)), folder_(downloadDir_ / STAGE_DIR_NAME) {}

bool PatchStage::Put(const std::string& name, std::string_view bytes, const std::string& md5, std::string& error) {
    // A leading dot: no patch file can have the temporary name.
    const std::filesystem::path part = folder_ / ("." + name + PART_SUFFIX);
    const std::filesystem::path target = folder_ / name;
    // The earlier copy goes first; otherwise a failure below could leave an old download staged
    // under this name.
    engine::File::Remove(target);
    if (!engine::File::WriteAtomic(part, bytes)) {
        error = "cannot store the download of " + name;
        return false;
    }
    // The digest is taken from the stored file and not from the bytes in memory, so a faulty write
    // is caught as well.
    if (!FileHasMD5(part, md5)) {
        engine::File::Remove(part);
        error = "MD5 mismatch for " + name;
        return false;
    }
    // Both names are in the same folder, so the final name appears with content that is already
    // complete and checked.
    if (!engine::File::Rename(part, target)) {
        engine::File::Remove(part);
        error = "cannot store the download of " + name;
        return false;
    }
    return true;
}

bool PatchStage::PutChecked(const std::string& name, std::string_view bytes) {
    return engine::File::WriteAtomic(folder_ / name, bytes);
}

bool PatchStage::Holds(const std::string& name, const std::string& md5) const {
    const std::filesystem::path file = folder_ / name;
    // The name alone is not enough: a copy left from an earlier list may be another version of the
    // same file.
    return engine::File::Exists(file) && FileHasMD5(file, md5);
}

bool PatchStage::Commit(const std::vector<std::string>& moves, const std::vector<std::string>& deletes) {
    // This has to come before the manifest is written. RollForward takes an absent staged file as
    // one already moved, so it would pass over a lost file without a word.
    for (const std::string& name : moves) {
        if (!engine::File::Exists(folder_ / name)) {
            engine::Log::Error("Update: the staged file " + name + " is missing; the new patch set is not applied");
            return false;
        }
    }
    auto manifest = std::make_shared<JObject>();
    auto moveList = std::make_shared<JArray>();
    for (const std::string& name : moves) moveList->Add(name);
    auto deleteList = std::make_shared<JArray>();
    for (const std::string& name : deletes) deleteList->Add(name);
    manifest->Add("Move", JTokenPtr(moveList));
    manifest->Add("Delete", JTokenPtr(deleteList));
    if (!engine::File::WriteAtomic(folder_ / MANIFEST_NAME, manifest->ToString())) {
        engine::Log::Error("Update: cannot mark the new patch set as complete; it is not applied");
        return false;
    }
    // The set is committed by now. A false result leaves the manifest in place, and the next
    // Recover goes on from there.
    return RollForward(downloadDir_, moves, deletes);
}

void PatchStage::Discard() { engine::File::RemoveDirectory(folder_); }

bool PatchStage::RollForward(const std::filesystem::path& downloadDir, const std::vector<std::string>& moves,
                             const std::vector<std::string>& deletes) {
    const std::filesystem::path folder = downloadDir / STAGE_DIR_NAME;
    // A file already moved by an earlier, interrupted run is no longer in the stage: the move is done.
    for (const std::string& name : moves) {
        if (!PlainName(name)) continue;
        const std::filesystem::path staged = folder / name;
        if (!engine::File::Exists(staged)) continue;
        // The moves follow the caller's order. UpdateManager puts the patch index last, so it goes
        // live after the files it describes.
        if (!engine::File::Rename(staged, downloadDir / name)) {
            engine::Log::Error("Update: cannot move " + name + " into place; trying again at the next start");
            return false;
        }
    }
    for (const std::string& name : deletes) {
        if (PlainName(name) && !engine::File::Remove(downloadDir / name)) {
            engine::Log::Error("Update: cannot delete " + name + "; trying again at the next start");
            return false;
        }
    }
    // The mark goes first: a stage without it is only thrown away, which is now harmless.
    if (!engine::File::Remove(folder / MANIFEST_NAME)) return false;
    // The outcome is not checked: a folder left behind has no manifest any more, and the next
    // Recover removes it.
    engine::File::RemoveDirectory(folder);
    return true;
}

PatchStage::Recovery PatchStage::Recover(const std::filesystem::path& downloadDir) {
    const std::filesystem::path folder = downloadDir / STAGE_DIR_NAME;
    if (!engine::File::DirectoryExists(folder)) return Recovery::Nothing;
    // Without a manifest either no move has begun or every move and deletion is done, so the
    // folder can go in both cases.
    if (!engine::File::Exists(folder / MANIFEST_NAME)) {
        engine::File::RemoveDirectory(folder);
        engine::Log::Info("Update: an unfinished patch download was thrown away");
        return Recovery::Discarded;
    }
    auto text = engine::File::ReadAll(folder / MANIFEST_NAME);
    if (!text) {
        // Moves may be half done: the stage stays for the next start to finish.
        engine::Log::Error(
            "Update: the staged patch set's manifest cannot be read now; trying again at the next start");
        return Recovery::Failed;
    }
    JObjectPtr manifest = JObject::OptParse(*text, nullptr);
    if (!manifest) {
        // Written whole and renamed into place, so this is a damaged disk, not an interrupted commit.
        engine::Log::Error("Update: the staged patch set's manifest is damaged; the set is thrown away");
        engine::File::RemoveDirectory(folder);
        return Recovery::Discarded;
    }
    // The lists are run from their start again. With moves a and b, and a already in place, a is
    // skipped and b is renamed.
    if (!RollForward(downloadDir, Names(manifest->Item("Move")->OptArray(nullptr)),
                     Names(manifest->Item("Delete")->OptArray(nullptr))))
        return Recovery::Failed;
    engine::Log::Info("Update: a patch set interrupted while it was applied is now complete");
    return Recovery::RolledForward;
}

} // namespace VornPlugin::Update
