/*
 * Converts patch records between JSON, memory and the enciphered index file, and works out which
 * files need fetching. A reply or the stored file passes through the PatchIndex constructor, which
 * fills a PatchMap and its total size. FilterUpdatePatch then compares two such indexes by
 * version, while VerifyPatches compares one with the files on disk. An empty MD5 means a deletion
 * throughout, so both treat it apart from a download.
 */
#include "services/update/PatchIndex.h"

#include "foundation/resources/UResources.h"
#include "foundation/security/DESFileUtil.h"
#include "foundation/security/DESUtil.h"
#include "foundation/security/MD5Util.h"

#include "engine/core/Log.h"
#include "engine/io/File.h"

namespace VornPlugin::Update {

using VornPlugin::Data::Json::JNull;
using VornPlugin::Data::Json::JObject;
using VornPlugin::Data::Json::JTokenPtr;

namespace {

// A member's text, or nothing when it is missing or null.
std::optional<std::string> OptionalText(const JTokenPtr& token) {
    if (!token || !token->IsValid()) return std::nullopt;
    return token->OptString();
}

} // namespace

UpdateHosts& DefaultUpdateHosts() {
    // Built on first use and shared by all callers. A change reaches the indexes constructed
    // afterwards, whose default members copy from it, and not those that already exist.
    static UpdateHosts hosts;
    return hosts;
}

JObjectPtr Patch::ToJObject() const {
    auto json = std::make_shared<JObject>();
    json->Add("Version", Version);
    json->Add("Size", Size);
    json->Add("MD5", MD5);
    return json;
}

Patch Patch::FromJObject(const JObjectPtr& json) {
    Patch patch;
    if (!json) return patch;
    patch.Version = json->Item("Version")->OptInt(0);
    patch.Size = json->Item("Size")->OptFloat(0.0f);
    JTokenPtr md5 = json->Item("MD5");
    // A missing or non-text MD5 becomes empty, so such an entry counts as a deletion.
    patch.MD5 = md5->IsString() ? md5->AsString() : std::string();
    return patch;
}

void PatchMap::Set(const std::string& name, const Patch& patch) {
    // A linear search keeps the insertion order: setting b again in a, b, c leaves the order a, b,
    // c.
    for (auto& entry : entries_) {
        if (entry.first == name) {
            entry.second = patch;
            return;
        }
    }
    entries_.emplace_back(name, patch);
}

const Patch* PatchMap::Find(const std::string& name) const {
    for (const auto& entry : entries_) {
        if (entry.first == name) return &entry.second;
    }
    return nullptr;
}

JObjectPtr Patch::DicToJObj(const PatchMap& patches) {
    auto json = std::make_shared<JObject>();
    for (const auto& [name, patch] : patches) json->Add(name, JTokenPtr(patch.ToJObject()));
    return json;
}

PatchMap Patch::CreateDicFromJObj(const JObjectPtr& json) {
    PatchMap patches;
    if (!json) return patches;
    for (const auto& [name, value] : *json) patches.Set(name, Patch::FromJObject(value->OptObject(nullptr)));
    return patches;
}

PatchIndex::PatchIndex(const JObjectPtr& json, int versionCode) {
    // Without a "Version" the index takes versionCode, so UpdateManager::Init then accepts it as
    // belonging to the running version.
    Version = json->Item("Version")->OptInt(versionCode);
    PatchVersion = json->Item("PatchVersion")->OptInt(0);
    PatchInfo = OptionalText(json->Item("Info"));
    PatchBaseURL = OptionalText(json->Item("URL"));
    Patches = Patch::CreateDicFromJObj(json->Item("Patches")->OptObject(nullptr));
    CalcTotalSize();
}

void PatchIndex::CalcTotalSize() {
    float total = 0.0f;
    for (const auto& [name, patch] : Patches) {
        if (!patch.NeedDelete()) total += patch.Size;
    }
    totalPatchSize_ = total;
}

void PatchIndex::SetNewPatches(PatchMap patches) {
    Patches = std::move(patches);
    // The total is cached, so replacing the map has to refresh it.
    CalcTotalSize();
}

JObjectPtr PatchIndex::ToFileJObject() const {
    auto json = std::make_shared<JObject>();
    json->Add("Version", Version);
    json->Add("PatchVersion", PatchVersion);
    if (PatchBaseURL)
        json->Add("PatchBaseURL", *PatchBaseURL);
    else
        json->Add("PatchBaseURL", JTokenPtr(std::make_shared<JNull>()));
    json->Add("Patches", JTokenPtr(Patch::DicToJObj(Patches)));
    return json;
}

std::string PatchIndex::ToFileText() const { return Security::DESUtil::DefaultEncrypt(ToFileJObject()->ToString()); }

bool PatchIndex::WriteToFile(const std::filesystem::path& path) const {
    std::string text;
    try {
        text = ToFileText();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Update: cannot encipher the patch index: ") + e.what());
        return false;
    }
    return engine::File::WriteAtomic(path, text);
}

PatchIndex PatchIndex::ReadFromFile(const std::filesystem::path& path, int versionCode) {
    const std::string text = Security::DESFileUtil::DefaultRead(path);
    JObjectPtr json = JObject::Parse(text);
    // A null result is turned into an exception, so callers handle a bad index in one way.
    if (!json) throw Data::Json::JsonException("the patch index is not a JSON object");
    return PatchIndex(json, versionCode);
}

PatchMap PatchIndex::FilterUpdatePatch(const PatchIndex& local, const PatchIndex& server) {
    PatchMap fetch;
    for (const auto& [name, patch] : server.Patches) {
        const Patch* have = local.Patches.Find(name);
        // With the local entry at version 3, a server entry at 3 or 2 is left out and one at 4 is
        // taken. A deletion is taken whatever the versions are.
        if (!have || patch.NeedDelete() || have->Version < patch.Version) fetch.Set(name, patch);
    }
    return fetch;
}

PatchMap PatchIndex::VerifyPatches() const {
    PatchMap faulty;
    for (const auto& [name, patch] : Patches) {
        const std::optional<std::filesystem::path> file = UResources::ReqFile(name);
        // The conditional covers the whole "or" after the colon. Testing for a missing file first
        // keeps the empty optional from being dereferenced.
        if (patch.NeedDelete() ? file.has_value() : !file || !FileHasMD5(*file, patch.MD5)) faulty.Set(name, patch);
    }
    return faulty;
}

MainPakIndex::MainPakIndex(const JObjectPtr& json, int versionCode) {
    Version = json->Item("Version")->OptInt(versionCode);
    Info = json->Item("Info")->OptString();
    URL = json->Item("URL")->OptString();
}

bool FileHasMD5(const std::filesystem::path& path, const std::string& md5) {
    try {
        return Security::MD5Util::EqualIgnoreCase(Security::MD5Util::GetMD5ForFile(path), md5);
    } catch (const std::exception&) {
        // An unreadable file counts as a mismatch, so a damaged file leads to a new download
        // instead of ending the verification.
        return false;
    }
}

} // namespace VornPlugin::Update
