// CryptoException: the one error type of the cipher, digest and key-asset helpers, and the byte
// buffer type they take and give.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace VornPlugin::Security {

using Bytes = std::vector<std::uint8_t>;

// Raised for a bad key or vector, bad Base64, a ciphertext of the wrong size or padding, a missing
// key asset, an unavailable cipher, or a file that cannot be read or written.
class CryptoException : public std::runtime_error {
public:
    explicit CryptoException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace VornPlugin::Security
