// configcrypt: turns the clear-text build configuration into the enciphered Config.json that the
// game reads from its streaming assets, and back for inspection.
//
//   configcrypt encrypt --key-asset DESKey.json Config.source.json Config.json
//   configcrypt decrypt --key-asset DESKey.json Config.json Config.clear.json

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/security/DESUtil.h"

namespace {

using VornPlugin::Security::DESUtil;

// Binary mode keeps the bytes as they are on disk, which enciphered input needs.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("cannot read " + path.string());
    // The text goes on to the cipher unchanged, so a byte order mark left here would be enciphered
    // with it.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    return bytes;
}

// Written beside the target and renamed over it, so an interrupted build never leaves half a file.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // A bare file name has an empty parent path, so there is no directory to create.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::filesystem::path temporary = path;
    // Appends to the file name: out/Config.json becomes out/Config.json.tmp, in the same
    // directory, so the rename stays on one file system.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so the stream is tested only afterwards; the same
        // test also catches a failed open.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary);
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    std::filesystem::rename(temporary, path);
}

// Throws unless the text parses and its top level is an object; an array such as [1] is valid JSON
// but is refused. The parsed value is dropped, as callers need only the verdict.
void RequireObject(const std::string& text, const std::string& what) {
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(what + " is not JSON: " + e.what());
    }
    if (!parsed.is_object()) throw std::runtime_error(what + " is not a JSON object");
}

struct DesKey {
    std::string key;
    std::string iv;
};

DesKey ReadKeyAsset(const std::filesystem::path& path) {
    const std::string text = ReadFile(path);
    RequireObject(text, path.string());
    const nlohmann::json asset = nlohmann::json::parse(text);
    // On a const json, operator[] needs an existing key, so contains must come first in each pair
    // of tests.
    if (!asset.contains("key") || !asset["key"].is_string() || !asset.contains("iv") || !asset["iv"].is_string()) {
        throw std::runtime_error(path.string() + " needs the texts \"key\" and \"iv\"");
    }
    return {asset["key"].get<std::string>(), asset["iv"].get<std::string>()};
}

// Exit code 2 marks a wrong call; main returns 1 when the work itself fails.
int Usage() {
    std::fputs("usage: configcrypt encrypt|decrypt --key-asset KEY.json INPUT OUTPUT\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6 || std::string(argv[2]) != "--key-asset") return Usage();
    const std::string mode = argv[1];
    if (mode != "encrypt" && mode != "decrypt") return Usage();
    try {
        const DesKey key = ReadKeyAsset(argv[3]);
        const std::string input = ReadFile(argv[4]);
        std::string output;
        if (mode == "encrypt") {
            // The game drops a configuration it cannot parse; catch that here instead.
            RequireObject(input, argv[4]);
            output = DESUtil::Encrypt(input, key.key, key.iv);
        } else {
            output = DESUtil::Decrypt(input, key.key, key.iv);
        }
        // Reached only once reading and ciphering have succeeded, so an earlier failure leaves an
        // existing output file untouched.
        WriteFile(argv[5], output);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "configcrypt: %s\n", e.what());
        return 1;
    }
    return 0;
}
