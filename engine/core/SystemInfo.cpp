/*
 * Produces a device id as hex text by hashing the first machine id found, or from random bytes
 * when that fails, and keeps it for the whole run.
 */
#include "engine/core/SystemInfo.h"

#include "engine/core/Log.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <random>

namespace engine {

namespace {

std::string ReadMachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::string id;
        if (in && std::getline(in, id) && !id.empty()) return id;
    }
    return {};
}

std::string Hex(const unsigned char* data, std::size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        // The high four bits come first, so byte 0x3C becomes "3c".
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

std::string MakeIdentifier() {
    const std::string machine = ReadMachineId();
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (!machine.empty() && EVP_Digest(machine.data(), machine.size(), digest.data(), &size, EVP_sha1(), nullptr) == 1)
        return Hex(digest.data(), size);
    Log::Warning("SystemInfo: no machine id; this run uses a random device id");
    std::random_device random;
    // Twenty bytes is the size of a SHA-1 digest, so both kinds of id have 40 digits.
    std::array<unsigned char, 20> bytes{};
    for (auto& b : bytes) b = static_cast<unsigned char>(random());
    return Hex(bytes.data(), bytes.size());
}

} // namespace

std::string SystemInfo::DeviceUniqueIdentifier() {
    // Made on the first call only, so even a random id stays the same between calls.
    static const std::string id = MakeIdentifier();
    return id;
}

} // namespace engine
