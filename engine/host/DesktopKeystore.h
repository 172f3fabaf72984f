// DesktopKeystore: what the platform's keystore does for the desktop host. Small secrets (the
// account's user name and password) are sealed with AES-256-GCM under a random key made once per
// install and kept in its own file in the data folder, readable by the player alone. The key never
// ships with the program and never leaves that file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DesktopKeystore {
public:
    // The key's file in the persistent data folder.
    static constexpr const char* KEY_FILE = "Keystore.key";
    static constexpr std::size_t KEY_BYTES = 32;

    // Base64 text of nonce, ciphertext and tag; "" when the key cannot be had (logged).
    static std::string Seal(const std::string& plain);
    // The sealed text opened again; nullopt when it was not sealed with this install's key, was
    // changed, or the key cannot be had (logged, never with the text itself).
    static std::optional<std::string> Open(const std::string& sealed);

    static std::filesystem::path KeyPath();

private:
    // The install's key: read from its file, or made and written atomically (mode 0600) when
    // there is none. A file that is not a key is left alone for the player to look at.
    static std::optional<std::string> Key(bool create);
};

} // namespace engine
