// PlayerPrefsAES: small named values kept in the engine's preference store so that neither names nor
// values read in the clear there: the name becomes its MD5 hex digest, the value its AES text
// (default key). Numbers are stored as text in the game's number format.
#pragma once

#include <cstdint>
#include <string>

namespace VornPlugin::Security {

class PlayerPrefsAES {
public:
    // Stores the value, replacing any earlier one; the empty text makes the preference read as absent.
    static void SetString(const std::string& name, const std::string& value);
    // The stored text, or the fallback when there is none, it is empty, or it cannot be deciphered
    // (a store edited by hand: logged as a warning).
    static std::string GetString(const std::string& name, const std::string& fallback = "");

    static void SetInt(const std::string& name, std::int32_t value);
    static void SetLong(const std::string& name, std::int64_t value);
    static void SetFloat(const std::string& name, float value);   // 7 significant digits
    static void SetDouble(const std::string& name, double value); // 15 significant digits
    static void SetBool(const std::string& name, bool value);     // "True" / "False"

    // The stored text parsed; absent, undecipherable or unparsable text gives the fallback.
    static std::int32_t GetInt(const std::string& name, std::int32_t fallback = 0);
    static std::int64_t GetLong(const std::string& name, std::int64_t fallback = 0);
    static float GetFloat(const std::string& name, float fallback = 0.0f);
    static double GetDouble(const std::string& name, double fallback = 0.0);
    static bool GetBool(const std::string& name, bool fallback = false);

    // The name under which a preference sits in the engine's store.
    static std::string StoredName(const std::string& name);
};

} // namespace VornPlugin::Security
