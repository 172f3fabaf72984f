/*
 * Reads JSON text tables into one shared map and answers lookups from it. Load fetches a table as
 * a text asset and hands it to LoadText, which parses the whole document before it adds the first
 * entry. Localized finds a text, fills its placeholders and then restores its line breaks. A
 * failed lookup is logged and gives the key back, so a screen shows the key in place of the text.
 */
#include "foundation/localization/LocalizedDict.h"

#include "engine/core/Log.h"
#include "engine/io/TextAsset.h"
#include "foundation/json/Json.h"
#include "foundation/localization/LResources.h"
#include "foundation/localization/LocalizedUtil.h"
#include "foundation/localization/ShowByLang.h"
#include "foundation/localization/TextHelper.h"

namespace VornPlugin {

namespace Json = Data::Json;

namespace {

// Templates name these components only by text, so nothing in code would pull their files out of
// the library; whoever uses the text tables gets them registered too.
[[maybe_unused]] const bool COMPONENTS_LINKED = TextHelper::REGISTERED && ShowByLang::REGISTERED;

} // namespace

LocalizedDict& LocalizedDict::Ins() {
    static LocalizedDict instance;
    return instance;
}

void LocalizedDict::Load(const std::string& dictionaryPath) {
    std::shared_ptr<engine::TextAsset> asset;
    try {
        asset = LResources::Load<engine::TextAsset>(dictionaryPath);
    } catch (const std::exception& e) {
        // The path was cached as something else: the table is unusable, the game goes on.
        engine::Log::Error("没有找到当前语言对应的资源" + dictionaryPath + " (" + e.what() + ")");
        return;
    }
    if (!asset) {
        engine::Log::Error("没有找到当前语言对应的资源" + dictionaryPath);
        return;
    }
    LoadText(asset->text, dictionaryPath);
}

bool LocalizedDict::LoadText(const std::string& text, const std::string& dictionaryPath) {
    Json::JTokenPtr root;
    try {
        root = Json::JToken::Parse(text);
    } catch (const std::exception& e) {
        engine::Log::Error("text table " + dictionaryPath + " is not valid JSON, skipped: " + e.what());
        return false;
    }
    if (!root || !root->IsObject()) {
        engine::Log::Error("text table " + dictionaryPath + " is not one JSON object, skipped");
        return false;
    }
    const Json::JObjectPtr table = root->AsObject();
    for (const auto& [key, value] : *table) {
        if (!value || !value->IsString()) {
            engine::Log::Error("text table " + dictionaryPath + ": the value of " + key + " is not a text, skipped");
            continue;
        }
        // try_emplace leaves a present entry alone, so the new text is assigned below and the
        // table loaded last wins.
        auto [it, added] = Dict.try_emplace(key, value->AsString());
        if (!added) {
            engine::Log::Error(LocalizedUtil::Format("发现重复的key{0},将替换该key对应的值", {key}));
            it->second = value->AsString();
        }
    }
    return true;
}

void LocalizedDict::UnLoad() { Dict.clear(); }

std::string LocalizedDict::Localized(const std::string& key, const std::vector<std::string>& args) const {
    const auto it = Dict.find(key);
    if (it != Dict.end()) {
        // Placeholders are filled before line breaks are restored, so "{0}$$$ok" with "Al" gives
        // "Al\r\nok", and a "$$$" inside an argument becomes a break too. Without arguments Format
        // is skipped and braces stay as written, "{{" included.
        const std::string text = args.empty() ? it->second : LocalizedUtil::Format(it->second, args);
        // The test comes after formatting, so "{0}" filled with an empty argument also ends in the
        // key.
        if (!text.empty()) return LocalizedUtil::RecoverNewLine(text);
    }
    engine::Log::Error("没有找到相应的本地化字符串:" + key);
    return key;
}

} // namespace VornPlugin
