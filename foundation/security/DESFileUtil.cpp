#include "foundation/security/DESFileUtil.h"

#include "foundation/security/DESKey.h"
#include "foundation/security/DESUtil.h"
#include "foundation/security/FileBytes.h"
#include "foundation/security/KeyAsset.h"

namespace VornPlugin::Security {

void DESFileUtil::WriteAllText(const std::filesystem::path& path, const std::string& text,
                               const std::string& key, const std::string& iv) {
    detail::WriteFileBytes(path, DESUtil::Encrypt(text, key, iv));
}

std::string DESFileUtil::ReadAllText(const std::filesystem::path& path, const std::string& key,
                                     const std::string& iv) {
    return DESUtil::Decrypt(detail::ReadFileText(path), key, iv);
}

void DESFileUtil::WriteAllBytes(const std::filesystem::path& path, const Bytes& bytes,
                                const std::string& key, const std::string& iv) {
    const Bytes cipher = DESUtil::Encrypt(bytes, key, iv);
    detail::WriteFileBytes(path, std::string_view(reinterpret_cast<const char*>(cipher.data()), cipher.size()));
}

Bytes DESFileUtil::ReadAllBytes(const std::filesystem::path& path, const std::string& key, const std::string& iv) {
    const std::string bytes = detail::ReadFileBytes(path);
    return DESUtil::Decrypt(Bytes(bytes.begin(), bytes.end()), key, iv);
}

void DESFileUtil::DefaultWrite(const std::filesystem::path& path, const std::string& text) {
    const KeyPair pair = KeyAsset::Load(DESKey::DEFAULT_NAME);
    WriteAllText(path, text, pair.key, pair.iv);
}

std::string DESFileUtil::DefaultRead(const std::filesystem::path& path) {
    const KeyPair pair = KeyAsset::Load(DESKey::DEFAULT_NAME);
    return ReadAllText(path, pair.key, pair.iv);
}

void DESFileUtil::DefaultEncrypt(const std::filesystem::path& source, const std::filesystem::path& target) {
    DefaultWrite(target, detail::ReadFileText(source));
}

void DESFileUtil::DefaultDecrypt(const std::filesystem::path& source, const std::filesystem::path& target) {
    const std::string text = DefaultRead(source);
    detail::WriteFileBytes(target, text);
}

} // namespace VornPlugin::Security
