// Base64: the standard alphabet with "=" padding and no line breaks, the text form of every
// ciphertext the game stores or sends.
#pragma once

#include <string>
#include <string_view>

#include "foundation/security/CryptoException.h"

namespace VornPlugin::Security {

class Base64 {
public:
    static std::string Encode(const Bytes& bytes);
    static std::string Encode(std::string_view bytes);

    // White space (space, tab, CR, LF) anywhere is skipped; anything else outside the alphabet,
    // a length that is not a multiple of four, or misplaced "=" raises CryptoException.
    static Bytes Decode(std::string_view text);
};

} // namespace VornPlugin::Security
