// PatchStage: where a new set of patch files is gathered, checked, before it goes live. The stage is
// a folder inside the download folder (the loader lists only the files directly in it, so it never
// sees the stage). A commit writes the stage's manifest (atomically, last: it is the commit mark)
// and then moves every staged file into place and deletes what the set removes. A program killed
// at any point leaves either no manifest (the stage is thrown away at the next start: the old set
// stays) or a manifest (the next start finishes the moves: the whole new set is live).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace VornPlugin::Update {

class PatchStage {
public:
    // Names of the stage's own files start with a dot, which no patch file name may.
    static constexpr const char* STAGE_DIR_NAME = ".stage";
    static constexpr const char* MANIFEST_NAME = ".commit";

    enum class Recovery {
        Nothing,       // no stage was there
        Discarded,     // an uncommitted stage was removed
        RolledForward, // a committed stage was finished
        Failed,        // a committed stage could not be finished (kept for the next try)
    };

    explicit PatchStage(std::filesystem::path downloadDir);

    const std::filesystem::path& Folder() const { return folder_; }

    // Keeps the bytes as the staged copy of `name` when their MD5 is `md5` (ignoring case): written
    // under a temporary name in the stage, checked on disk, then renamed. On failure, `error` says
    // why and nothing of that name is staged.
    bool Put(const std::string& name, std::string_view bytes, const std::string& md5, std::string& error);
    // Keeps bytes that need no check (the new patch index) as the staged copy of `name`.
    bool PutChecked(const std::string& name, std::string_view bytes);
    // True when the stage holds `name` with that MD5 (a download resumed after a cut).
    bool Holds(const std::string& name, const std::string& md5) const;

    // Makes the staged `moves` and the removal of `deletes` live all together; false (with one
    // logged line) when the commit mark could not be written (nothing changed) or the moves could
    // not be finished (the next Recover tries again).
    bool Commit(const std::vector<std::string>& moves, const std::vector<std::string>& deletes);

    // Throws the stage away.
    void Discard();

    // At start, before the loader reads the download folder: finishes a committed stage or throws
    // away an uncommitted one. Safe to run any number of times, also after being killed inside it.
    static Recovery Recover(const std::filesystem::path& downloadDir);

private:
    static bool RollForward(const std::filesystem::path& downloadDir, const std::vector<std::string>& moves,
                            const std::vector<std::string>& deletes);

    std::filesystem::path downloadDir_;
    std::filesystem::path folder_;
};

} // namespace VornPlugin::Update
