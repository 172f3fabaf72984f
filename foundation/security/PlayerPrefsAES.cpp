#include "foundation/security/PlayerPrefsAES.h"

#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "foundation/json/JsonNumber.h"
#include "foundation/security/AESKey.h"
#include "foundation/security/AESUtil.h"
#include "foundation/security/KeyAsset.h"
#include "foundation/security/MD5Util.h"

namespace VornPlugin::Security {

// Numbers go through the JSON layer's number text, the one place that knows the game's number format.
namespace Number = VornPlugin::Data::Json::Number;

namespace {

std::string IntegerText(std::int64_t value) {
    std::string text;
    Number::AppendInt(text, value);
    return text;
}

} // namespace

std::string PlayerPrefsAES::StoredName(const std::string& name) { return MD5Util::GetMD5(name); }

void PlayerPrefsAES::SetString(const std::string& name, const std::string& value) {
    const KeyPair pair = KeyAsset::Load(AESKey::DEFAULT_NAME);
    engine::PlayerPrefs::SetString(StoredName(name), AESUtil::Encrypt(value, pair.key, pair.iv));
}

std::string PlayerPrefsAES::GetString(const std::string& name, const std::string& fallback) {
    const std::string stored = engine::PlayerPrefs::GetString(StoredName(name), "");
    if (stored.empty()) return fallback;
    // A missing key asset is a broken build, not a broken store: that one is raised.
    const KeyPair pair = KeyAsset::Load(AESKey::DEFAULT_NAME);
    try {
        const std::string value = AESUtil::Decrypt(stored, pair.key, pair.iv);
        return value.empty() ? fallback : value;
    } catch (const CryptoException& e) {
        // The value itself stays out of the log: it may be a password.
        engine::Log::Warning("PlayerPrefsAES: the stored value of \"" + name + "\" cannot be deciphered (" + e.what() +
                             "); the default is used");
        return fallback;
    }
}

void PlayerPrefsAES::SetInt(const std::string& name, std::int32_t value) { SetString(name, IntegerText(value)); }
void PlayerPrefsAES::SetLong(const std::string& name, std::int64_t value) { SetString(name, IntegerText(value)); }
void PlayerPrefsAES::SetFloat(const std::string& name, float value) { SetString(name, Number::FormatFloat(value)); }
void PlayerPrefsAES::SetDouble(const std::string& name, double value) { SetString(name, Number::FormatDouble(value)); }
void PlayerPrefsAES::SetBool(const std::string& name, bool value) { SetString(name, value ? "True" : "False"); }

std::int32_t PlayerPrefsAES::GetInt(const std::string& name, std::int32_t fallback) {
    return Number::ParseInt(GetString(name)).value_or(fallback);
}

std::int64_t PlayerPrefsAES::GetLong(const std::string& name, std::int64_t fallback) {
    return Number::ParseLong(GetString(name)).value_or(fallback);
}

float PlayerPrefsAES::GetFloat(const std::string& name, float fallback) {
    return Number::ParseFloat(GetString(name)).value_or(fallback);
}

double PlayerPrefsAES::GetDouble(const std::string& name, double fallback) {
    return Number::ParseDouble(GetString(name)).value_or(fallback);
}

bool PlayerPrefsAES::GetBool(const std::string& name, bool fallback) {
    return Number::ParseBool(GetString(name)).value_or(fallback);
}

} // namespace VornPlugin::Security
