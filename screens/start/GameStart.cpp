#include "screens/start/GameStart.h"

#include "game/Client.h"

#include "foundation/json/Json.h"
#include "foundation/security/AESKey.h"
#include "foundation/security/DESKey.h"
#include "foundation/security/KeyAsset.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <optional>

using namespace VornPlugin;
using VornPlugin::Data::Json::JObject;

namespace {

const std::string SCENES = "Scenes/";

// The bytes of the first file of the resource, read without logging: the caller says what failed.
std::optional<std::string> ReadQuietly(const std::string& path, std::type_index type) {
    auto file = engine::Resources::ResolveFile(path, engine::Resources::ExtensionsOf(type));
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    return bytes;
}

// A scene with at least one object: an empty one would open nothing but a blank window.
bool UsableScene(const std::string& text) {
    auto scene = JObject::OptParse(text, nullptr);
    if (!scene || !scene->ContainsKey("objects")) return false;
    auto objects = scene->Item("objects");
    return objects && objects->IsArray() && objects->Count() > 0;
}

// A key asset whose key and vector have sizes the cipher takes (checked without starting the cipher
// library, which start-up would otherwise pay for before the first frame).
bool UsableAesKey(const std::string& name, const std::string& text) {
    const Security::KeyPair pair = Security::KeyAsset::Parse(name, text);
    const std::size_t k = pair.key.size();
    return (k == 16 || k == 24 || k == 32) && pair.iv.size() == 16;
}
bool UsableDesKey(const std::string& name, const std::string& text) {
    const Security::KeyPair pair = Security::KeyAsset::Parse(name, text);
    return pair.key.size() == 8 && pair.iv.size() == 8;
}

bool Usable(const std::string& path, const std::string& text) {
    try {
        if (path.rfind(SCENES, 0) == 0) return UsableScene(text);
        if (path == Security::AESKey::DEFAULT_NAME) return UsableAesKey(path, text);
        return UsableDesKey(path, text);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::vector<std::string> GameStart::BuildAssets(const std::string& startScene) {
    return {SCENES + startScene, Security::AESKey::DEFAULT_NAME, Security::DESKey::DEFAULT_NAME};
}

std::string GameStart::FirstUnusableAsset(const std::string& startScene) {
    engine::Template::RegisterLoader();
    for (const std::string& path : BuildAssets(startScene)) {
        const bool scene = path.rfind(SCENES, 0) == 0;
        auto text = ReadQuietly(path, scene ? std::type_index(typeid(engine::Template))
                                            : std::type_index(typeid(engine::TextAsset)));
        if (!text || !Usable(path, *text)) return path;
    }
    return {};
}

bool GameStart::CheckBuildAssets(const std::string& startScene) {
    const std::string bad = FirstUnusableAsset(startScene);
    if (bad.empty()) return true;
    engine::Log::Error(Client::UNUSABLE_ASSET_LINE + bad);
    return false;
}
