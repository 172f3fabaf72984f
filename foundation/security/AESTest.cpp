#include "foundation/security/AESTest.h"

#include <charconv>
#include <chrono>

#include "engine/core/Log.h"
#include "foundation/json/Json.h"
#include "foundation/security/AESUtil.h"
#include "foundation/security/DESUtil.h"

namespace VornPlugin::Security {

namespace {

// Runs the operation, logs how long it took and then what it gave.
template <class F>
std::string Timed(const char* what, F&& operation) {
    const auto start = std::chrono::steady_clock::now();
    std::string result = operation();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    char number[32];
    const auto end = std::to_chars(number, number + sizeof number, elapsed.count(), std::chars_format::fixed, 3).ptr;
    engine::Log::Info(std::string(what) + ": " + std::string(number, end) + " ms");
    engine::Log::Info(result);
    return result;
}

} // namespace

void AESTest::Encry() {
    toDecry = Timed("AESTest.Encry", [this] { return AESUtil::DefaultEncrypt(toEncry); });
}

void AESTest::Decry() {
    const std::string text = Timed("AESTest.Decry", [this] { return AESUtil::DefaultDecrypt(toDecry); });
    (void)Data::Json::JObject::Parse(text);
}

void DESTest::Encry() {
    Timed("DESTest.Encry", [this] { return DESUtil::Encrypt(toEncry, key, iv); });
}

void DESTest::Decry() {
    Timed("DESTest.Decry", [this] { return DESUtil::Decrypt(toDecry, key, iv); });
}

} // namespace VornPlugin::Security
