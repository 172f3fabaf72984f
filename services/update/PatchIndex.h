// PatchIndex: the hot update's records. A Patch is one downloadable file, a PatchIndex a set of them
// with its versions (what is installed, or what the back end offers), a MainPakIndex a whole-package
// update. The installed index is kept enciphered as ".patchIndex" in the download folder.
#pragma once

#include "foundation/json/Json.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VornPlugin::Update {

using VornPlugin::Data::Json::JObjectPtr;

// The "Type" of the back end's answer to an update check.
enum class UpdateType : int { NoUpdate = 0, MainPak = 1, Patch = 2 };

class PatchMap;

// One downloadable file. An empty MD5 marks a file to delete.
struct Patch {
    int Version = 0;
    float Size = 0.0f;
    std::string MD5;

    bool NeedDelete() const { return MD5.empty(); }

    // {"Version": int, "Size": float, "MD5": string}.
    JObjectPtr ToJObject() const;
    // Missing members read as 0, 0 and the empty text.
    static Patch FromJObject(const JObjectPtr& json);
    // One member per entry, in the map's order.
    static JObjectPtr DicToJObj(const PatchMap& patches);
    // One entry per member; a member that is no object reads as an empty patch.
    static PatchMap CreateDicFromJObj(const JObjectPtr& json);
};

// Name to patch, in insertion order (every walk follows it).
class PatchMap {
public:
    using Entry = std::pair<std::string, Patch>;

    // Replaces the entry of that name in place, or adds it at the end.
    void Set(const std::string& name, const Patch& patch);
    const Patch* Find(const std::string& name) const;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

// Where patch files and whole packages come from unless the back end says otherwise.
struct UpdateHosts {
    // {0}: the file's name, {1}: its version.
    std::string PatchBaseURL = "https://update.vorn-games.com/PatchDownload/{0}-{1}";
    std::string MainPakURL = "https://update.vorn-games.com/MainDownload/110.apk";
};
UpdateHosts& DefaultUpdateHosts();

class PatchIndex {
public:
    static constexpr const char* DEFAULT_INFO = "默认补丁包更新公告";

    // The application version code the index belongs to.
    int Version = -1;
    int PatchVersion = 0;
    // Null when an index read back from a file or a reply had none.
    std::optional<std::string> PatchBaseURL = DefaultUpdateHosts().PatchBaseURL;
    std::optional<std::string> PatchInfo = std::string(DEFAULT_INFO);
    PatchMap Patches;

    PatchIndex() = default;
    // From a reply's or the file's object; versionCode stands in for a missing "Version".
    PatchIndex(const JObjectPtr& json, int versionCode);

    float TotalPatchSize() const { return totalPatchSize_; }
    void TotalPatchSize(float size) { totalPatchSize_ = size; }
    // The sum of the sizes of the files to fetch (deletions count nothing).
    void CalcTotalSize();

    void UpdatePatch(const std::string& name, const Patch& patch) { Patches.Set(name, patch); }
    void SetNewPatches(PatchMap patches);

    // The file's object: "Version", "PatchVersion", "PatchBaseURL" (null when unset), "Patches".
    JObjectPtr ToFileJObject() const;
    // The file's content: the compact JSON text enciphered with the default DES key.
    std::string ToFileText() const;
    // Writes the file's content atomically; false (with one logged line) when it could not.
    bool WriteToFile(const std::filesystem::path& path) const;
    // Reads an index file; CryptoException or a JSON error when it cannot be deciphered or read.
    static PatchIndex ReadFromFile(const std::filesystem::path& path, int versionCode);

    // Entries whose downloaded file is missing or damaged or, for a deletion, still there.
    PatchMap VerifyPatches() const;

    // The server's entries to fetch: new names, deletions, and higher versions than the local ones.
    static PatchMap FilterUpdatePatch(const PatchIndex& local, const PatchIndex& server);

private:
    float totalPatchSize_ = 0.0f;
};

// The answer of a whole-package update.
struct MainPakIndex {
    static constexpr const char* DEFAULT_INFO = "默认整包更新公告";

    int Version = 10000;
    std::string URL = DefaultUpdateHosts().MainPakURL;
    std::string Info = DEFAULT_INFO;

    MainPakIndex() = default;
    MainPakIndex(const JObjectPtr& json, int versionCode);
};

// True for a digest of the file that matches, ignoring case; false when it cannot be read.
bool FileHasMD5(const std::filesystem::path& path, const std::string& md5);

} // namespace VornPlugin::Update
