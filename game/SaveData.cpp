#include "game/SaveData.h"

#include "foundation/io/CacheFile.h"

#include "engine/core/Log.h"
#include "engine/io/File.h"

#include <exception>
#include <optional>

using namespace VornPlugin::Data::Json;
using VornPlugin::CacheFile;

JObjectPtr SaveData::ParseDocument(const std::string& text) {
    try {
        auto node = JToken::Parse(text);
        if (node && node->IsObject()) return node->AsObject();
    } catch (const std::exception&) {}
    return nullptr;
}

void SaveData::MoveAside(const std::string* text) {
    // Every damaged save is kept under its own name: an earlier one is never overwritten.
    const std::string first = CacheFile::PathOf(CORRUPT_NAME);
    if (auto kept = engine::File::MoveAside(CacheFile::PathOf(FILE_NAME), first)) {
        engine::Log::Warning(std::string("SaveData: ") + FILE_NAME + " cannot be read; kept as " +
                             kept->filename().string());
        return;
    }
    // A copy does as well as a move: what matters is that the bad file's bytes survive the next save.
    const std::string copy = engine::File::FreeName(first).filename().string();
    if (text != nullptr && CacheFile::Save(copy, *text)) {
        engine::Log::Warning(std::string("SaveData: ") + FILE_NAME + " cannot be read; copied to " + copy);
        return;
    }
    blocked_ = true;
    engine::Log::Error(std::string("SaveData: ") + FILE_NAME +
                       " cannot be read nor moved aside; saving is off for this run");
}

JObjectPtr SaveData::Load() {
    blocked_ = false;
    // A run killed in the middle of a save leaves its temporary file behind.
    for (const char* name : {FILE_NAME, BACKUP_NAME}) engine::File::RemoveStaleTemporaries(CacheFile::RootDir(), name);
    std::optional<std::string> text;
    const bool exists = CacheFile::IsFileExist(FILE_NAME);
    if (CacheFile::Read(FILE_NAME, text)) {
        if (auto document = ParseDocument(*text)) return document;
        MoveAside(&*text);
    } else if (exists) {
        MoveAside(nullptr);
    }

    std::optional<std::string> backup;
    if (CacheFile::Read(BACKUP_NAME, backup)) {
        if (auto document = ParseDocument(*backup)) {
            engine::Log::Warning(std::string("SaveData: starting from ") + BACKUP_NAME);
            return document;
        }
        engine::Log::Warning(std::string("SaveData: ") + BACKUP_NAME + " cannot be read either");
    }
    if (exists) engine::Log::Warning("SaveData: starting from an empty save");
    return std::make_shared<JObject>();
}

bool SaveData::Write(const std::string& text, std::string& error) {
    error.clear();
    if (blocked_) {
        error = std::string("saving is off: an unreadable ") + FILE_NAME + " could not be moved aside";
        return false;
    }
    // The save being replaced becomes the backup first; both writes are atomic, so at every moment
    // "SaveData" and "SaveData.bak" each hold a whole document.
    if (CacheFile::IsFileExist(FILE_NAME)) {
        std::optional<std::string> previous;
        if (!CacheFile::Read(FILE_NAME, previous)) {
            error = std::string("cannot read the previous save to keep it as ") + BACKUP_NAME;
        } else if (!ParseDocument(*previous)) {
            // Damaged since it was read at start: keep the good backup and set the bad bytes aside.
            MoveAside(&*previous);
            if (blocked_) {
                error = std::string("an unreadable ") + FILE_NAME + " could not be moved aside";
                return false;
            }
        } else if (!CacheFile::Save(BACKUP_NAME, *previous)) {
            error = std::string("cannot keep the previous save as ") + BACKUP_NAME;
        }
    }
    if (!CacheFile::Save(FILE_NAME, text)) {
        error = std::string("cannot write ") + FILE_NAME;
        return false;
    }
    if (!error.empty()) error = "the new save is written, but " + error;
    return error.empty();
}
