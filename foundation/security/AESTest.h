// AESTest and DESTest: scene components for trying the ciphers on a device: each operation times one
// text-form encryption or decryption and logs the milliseconds, then the result.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace VornPlugin::Security {

// Uses the default AES key and vector.
class AESTest : public engine::Behaviour {
public:
    std::string toEncry;
    std::string toDecry;

    // Encrypts toEncry and keeps the result in toDecry.
    void Encry();
    // Decrypts toDecry and parses it as a JSON object (the form the stored data has); errors raise.
    void Decry();
};

// Uses its own key and vector.
class DESTest : public engine::Behaviour {
public:
    std::string key;
    std::string iv;
    std::string toEncry;
    std::string toDecry;

    void Encry();
    void Decry();
};

} // namespace VornPlugin::Security
