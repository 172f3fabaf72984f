// PlayerPrefs: the engine's plain key-value store for small settings (volumes, session stamps,
// encrypted preferences), kept in memory and saved to "prefs.json" in the persistent data folder.
// Main thread only.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class PlayerPrefs {
public:
    // A key holds one value of one type; a getter of another type answers its fallback, and a
    // setter of another type replaces the value and its type.
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int fallback = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float fallback = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the file it was loaded from atomically when something changed since the last load or
    // save (true when nothing needed writing; a store never used is not even loaded). A failed write answers false and is logged; memory keeps the values
    // and a later Save tries again.
    static bool Save();
    // Drops memory (unsaved changes too) and reads the file again from the current persistent
    // folder. A file that cannot be read as preferences is moved aside as "prefs.json.corrupt"
    // (".1", ".2", ... when taken: no earlier one is overwritten) with a logged warning and the store starts empty. A file that cannot be read at all, or not
    // moved aside, is left as it is: the store starts empty and Save refuses to write over it until
    // the next Reload. A temporary file left by a save that was cut short is removed first.
    static void Reload();

    // True when there are changes that Save has not written yet.
    static bool IsDirty();
    // The file the store was loaded from (loads the store if needed).
    static std::filesystem::path FilePath();
};

} // namespace engine
