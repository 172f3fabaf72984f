#include "foundation/security/AESFileUtil.h"

#include "foundation/security/AESUtil.h"
#include "foundation/security/FileBytes.h"

namespace VornPlugin::Security {

void AESFileUtil::WriteAllText(const std::filesystem::path& path, const std::string& text,
                               const std::string& key, const std::string& iv) {
    detail::WriteFileBytes(path, AESUtil::Encrypt(text, key, iv));
}

std::string AESFileUtil::ReadAllText(const std::filesystem::path& path, const std::string& key,
                                     const std::string& iv) {
    return AESUtil::Decrypt(detail::ReadFileText(path), key, iv);
}

void AESFileUtil::WriteAllBytes(const std::filesystem::path& path, const Bytes& bytes,
                                const std::string& key, const std::string& iv) {
    const Bytes text = AESUtil::Encrypt(bytes, key, iv);
    detail::WriteFileBytes(path, std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

Bytes AESFileUtil::ReadAllBytes(const std::filesystem::path& path, const std::string& key, const std::string& iv) {
    const std::string bytes = detail::ReadFileBytes(path);
    return AESUtil::Decrypt(Bytes(bytes.begin(), bytes.end()), key, iv);
}

} // namespace VornPlugin::Security
