/*
 * Applies the default DES key pair to whole text files. Each operation loads the pair once, so key
 * and vector come from the same asset text.
 */
#include "foundation/security/DESFileUtil.h"

#include "foundation/security/DESKey.h"
#include "foundation/security/FileBytes.h"
#include "foundation/security/KeyAsset.h"

namespace VornPlugin::Security {

void DESFileUtil::DefaultWrite(const std::filesystem::path& path, const std::string& text) {
    const KeyPair pair = KeyAsset::Load(DESKey::DEFAULT_NAME);
    WriteAllText(path, text, pair.key, pair.iv);
}

std::string DESFileUtil::DefaultRead(const std::filesystem::path& path) {
    const KeyPair pair = KeyAsset::Load(DESKey::DEFAULT_NAME);
    return ReadAllText(path, pair.key, pair.iv);
}

// A byte-order mark in the source is dropped on reading, so decrypting the target does not bring
// it back.
void DESFileUtil::DefaultEncrypt(const std::filesystem::path& source, const std::filesystem::path& target) {
    DefaultWrite(target, detail::ReadFileText(source));
}

void DESFileUtil::DefaultDecrypt(const std::filesystem::path& source, const std::filesystem::path& target) {
    // Decryption finishes before the target is written, so a wrong key or damaged source that
    // raises leaves the target untouched.
    const std::string text = DefaultRead(source);
    detail::WriteFileBytes(target, text);
}

} // namespace VornPlugin::Security
