// SaveData: the player's save document, one JSON object with a member per saved module, kept in the
// file "SaveData" under the persistent folder. Written atomically with the previous save kept as
// "SaveData.bak"; a file that cannot be read back is moved aside ("SaveData.corrupt", then
// "SaveData.corrupt.1", ".2", ...), never overwritten.
#pragma once

#include "foundation/json/Json.h"

#include <string>

class SaveData {
public:
    static constexpr const char* FILE_NAME = "SaveData";
    static constexpr const char* BACKUP_NAME = "SaveData.bak";
    static constexpr const char* CORRUPT_NAME = "SaveData.corrupt";

    // The document to start from: "SaveData" when it holds a JSON object; otherwise (after moving a
    // bad file aside as "SaveData.corrupt") "SaveData.bak" when that does; otherwise an empty object.
    // Every fallback is logged. Temporary files left by a save that was cut short are removed first.
    static VornPlugin::Data::Json::JObjectPtr Load();

    // Replaces the save with the text, keeping the save it replaces as "SaveData.bak". False with the
    // reason in `error` after any failure; the earlier save is then still whole on disk.
    static bool Write(const std::string& text, std::string& error);

    // True when a bad save could not be moved aside: writing is refused for the rest of the run so
    // that it is not overwritten.
    static bool WritesBlocked() { return blocked_; }

private:
    static VornPlugin::Data::Json::JObjectPtr ParseDocument(const std::string& text);
    static void MoveAside(const std::string* text);

    static inline bool blocked_ = false;
};
