// The game's own text tables: every key the code, the screen templates or LString name has a text
// in every language, placeholders agree with the English text, and no key sits in two tables.
#include "L10nTestSupport.h"

#include "foundation/json/Json.h"
#include "foundation/localization/LString.h"
#include "foundation/localization/LocalizedUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

using namespace VornPlugin;
namespace fs = std::filesystem;
namespace Json = VornPlugin::Data::Json;

namespace {

// Checks the shipped text tables against each other and against the places that use their keys.
// ReadTables parses the JSON files directly, without the game's loader, and reports bad files as
// test failures while still returning what it could read. KeysUsedInTheSourceTree gathers keys
// from source text, from the templates among the resources and from LString, and the tests compare
// that list with the tables. The last test goes through the real loader and holds its result
// against ReadTables, so the two ways of reading must agree.
const char* const LANGUAGES[] = {"zh", "zht", "en"};
const char* const TABLES[] = {"LumetText", "ScriptText", "UIPrefabText"};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so callers notice it only when they use the text.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path ResourcesRoot() { return l10ntest::SourceRoot() / "assets" / "Resources"; }

// table name -> key -> text, for one language; failures name the file.
std::map<std::string, std::map<std::string, std::string>> ReadTables(const std::string& lang) {
    std::map<std::string, std::map<std::string, std::string>> tables;
    for (const char* table : TABLES) {
        const fs::path file = ResourcesRoot() / lang / (std::string(table) + ".json");
        // Creating the entry before parsing leaves an empty map for a table that fails, which the
        // at(table) calls further down rely on.
        auto& into = tables[table];
        Json::JTokenPtr root;
        try {
            root = Json::JToken::Parse(ReadText(file));
        } catch (const std::exception& e) {
            // ADD_FAILURE does not end the test, so the remaining tables are still read and
            // reported.
            ADD_FAILURE() << file << " does not parse: " << e.what();
            continue;
        }
        if (!root || !root->IsObject()) {
            ADD_FAILURE() << file << " is not one JSON object";
            continue;
        }
        for (const auto& [key, value] : *root->AsObject()) {
            if (!value || !value->IsString()) {
                ADD_FAILURE() << file << ": " << key << " is not a text";
                continue;
            }
            into[key] = value->AsString();
        }
    }
    return tables;
}

// A multiset ignores order but counts repeats: "{1} of {0}" agrees with "{0}/{1}", while "{0}{0}"
// does not agree with "{0}".
std::multiset<std::string> Placeholders(const std::string& text) {
    // Only bare indexes match; a placeholder with a format, such as "{0:0.00}", is not collected.
    static const std::regex placeholder(R"(\{\d+\})");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

// True for a path of exactly two parts, such as zh/ScriptText.json; a table directly under the
// root or deeper down is not matched. The names repeat LANGUAGES and TABLES, so a new language or
// table has to be added here too, or its files are scanned as templates. The extension is left to
// the caller.
bool IsTableFile(const fs::path& file) {
    const fs::path rel = fs::relative(file, ResourcesRoot());
    auto first = rel.begin();
    if (std::distance(rel.begin(), rel.end()) != 2) return false;
    const std::string folder = first->string();
    const std::string stem = file.stem().string();
    const bool langFolder = folder == "zh" || folder == "zht" || folder == "en";
    return langFolder && (stem == "LumetText" || stem == "ScriptText" || stem == "UIPrefabText");
}

// Keys set on text-helper components anywhere in a template: a component entry
// {"type": "TextHelper", "fields": {"Key": ...}} (the Key may also stand beside the type).
void CollectTemplateKeys(const Json::JTokenPtr& node, std::set<std::string>& keys) {
    if (!node) return;
    if (node->IsObject()) {
        const auto object = node->AsObject();
        const Json::JToken* type = object->Find("type");
        if (type && type->IsString() && type->AsString() == "TextHelper") {
            const Json::JToken* key = object->Find("Key");
            if (const Json::JToken* fields = object->Find("fields"); fields && fields->IsObject()) {
                // A Key inside "fields" wins over one beside the type, even when it then turns out
                // not to be a text.
                if (const Json::JToken* inner = const_cast<Json::JToken*>(fields)->AsObject()->Find("Key")) key = inner;
            }
            if (key && key->IsString() && !key->AsString().empty()) keys.insert(key->AsString());
        }
        // The walk goes on below a text helper as well, so helpers nested inside it are found.
        for (const auto& [name, value] : *object) CollectTemplateKeys(value, keys);
    } else if (node->IsArray()) {
        for (const auto& item : *node->AsArray()) CollectTemplateKeys(item, keys);
    }
}

std::set<std::string> TemplateKeysOf(const fs::path& file) {
    std::set<std::string> keys;
    try {
        CollectTemplateKeys(Json::JToken::Parse(ReadText(file)), keys);
    } catch (const std::exception&) {
        // not our file to judge; the template checks report it
    }
    return keys;
}

struct UsedKey {
    std::string key;
    // Used only to say in a failure message where the key came from; one key may be listed many
    // times.
    std::string where;
};

std::vector<UsedKey> KeysUsedInTheSourceTree() {
    std::vector<UsedKey> used;
    // Sees only a key written as a plain literal in the first argument; keys held in variables or
    // containing a backslash are missed. The backslash before the last quote is needed, because a
    // bracket followed directly by a quote would end the raw string there.
    static const std::regex call(R"((?:LocalizedUtil::T|ToLocalized|Localized)\(\s*"([^"\\]+)\")");
    // The constant's name is taken as the key, so LString::UI_COIN_NOT_ENOUGH asks for a text
    // under "UI_COIN_NOT_ENOUGH". A constant must therefore be named like its key.
    static const std::regex constant(R"(\bLString::([A-Za-z_][A-Za-z0-9_]*))");
    // Members of LString that are not text keys. A new one that the scanned sources name must be
    // added, or it is reported as a key without a text.
    static const std::set<std::string> notKeys = {
        "LumetText", "ScriptText", "UIPrefabText", "Load_LumetText", "Load_ScriptText", "Load_UIPrefabText", "AllKeys"};
    for (const char* folder : {"foundation", "engine", "game", "ui", "screens", "services", "qr", "app"}) {
        const fs::path dir = l10ntest::SourceRoot() / folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".inl") continue;
            const std::string text = ReadText(entry.path());
            // Regular expressions are slow over a whole tree: only files that could match get them.
            const bool callsT = text.find("Localized") != std::string::npos || text.find("::T(") != std::string::npos;
            // Tested apart from the calls so that a file with calls but no constants skips the
            // second expression below.
            const bool namesConstant = text.find("LString::") != std::string::npos;
            if (!callsT && !namesConstant) continue;
            const std::string where = fs::relative(entry.path(), l10ntest::SourceRoot()).string();
            for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
                used.push_back({(*it)[1].str(), where});
            }
            if (!namesConstant) continue;
            for (auto it = std::sregex_iterator(text.begin(), text.end(), constant); it != std::sregex_iterator();
                 ++it) {
                if (!notKeys.count((*it)[1].str())) used.push_back({(*it)[1].str(), where});
            }
        }
    }
    // Unlike the source folders above, this root is not checked first: the iterator throws if the
    // directory does not exist.
    for (const auto& entry : fs::recursive_directory_iterator(ResourcesRoot())) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json" || IsTableFile(entry.path())) continue;
        const std::string where = fs::relative(entry.path(), l10ntest::SourceRoot()).string();
        for (const auto& key : TemplateKeysOf(entry.path())) used.push_back({key, where});
    }
    // Adds the listed constants even when no scanned source names them, so an unused one still
    // needs its texts.
    for (const char* key : LString::AllKeys()) used.push_back({key, "LString"});
    return used;
}

} // namespace

// The check below is only as good as its template scan: it must find keys however deep they sit.
TEST(TextTablesTest, TheTemplateScanFindsEveryTextHelperKey) {
    const auto keys = TemplateKeysOf(l10ntest::FixtureAssets().parent_path() / "Sample.json");
    // Comparing whole sets also fails on a key collected by mistake, not just on a missed one.
    EXPECT_EQ(keys, (std::set<std::string>{"Sample_Title", "Sample_Body_Button_Text"}));
}

TEST(TextTablesTest, EveryUsedKeyHasATextInEveryLanguage) {
    const auto used = KeysUsedInTheSourceTree();
    ASSERT_GE(used.size(), LString::AllKeys().size());
    for (const char* lang : LANGUAGES) {
        std::map<std::string, std::string> all;
        // On a repeated key insert keeps the first text, whereas the loader keeps the last;
        // NoKeyIsInTwoTablesOfOneLanguage is what keeps this difference from mattering.
        for (const auto& [table, texts] : ReadTables(lang)) all.insert(texts.begin(), texts.end());
        for (const auto& u : used) {
            const auto it = all.find(u.key);
            EXPECT_TRUE(it != all.end() && !it->second.empty())
                << lang << ": no text for " << u.key << " (used in " << u.where << ")";
        }
    }
}

TEST(TextTablesTest, LanguagesAgreeOnKeysTablesAndPlaceholders) {
    const auto english = ReadTables("en");
    for (const char* lang : {"zh", "zht"}) {
        const auto other = ReadTables(lang);
        for (const char* table : TABLES) {
            const auto& en = english.at(table);
            const auto& tr = other.at(table);
            // This loop finds keys the translation lacks and the next one finds keys only the
            // translation has; both are needed for the key sets to be equal.
            for (const auto& [key, text] : en) {
                const auto it = tr.find(key);
                if (it == tr.end()) {
                    ADD_FAILURE() << lang << "/" << table << " lacks " << key;
                    continue;
                }
                EXPECT_EQ(Placeholders(it->second), Placeholders(text)) << lang << "/" << table << ": " << key;
            }
            for (const auto& [key, text] : tr) {
                EXPECT_TRUE(en.count(key))
                    << lang << "/" << table << " has " << key << ", which en/" << table << " lacks";
            }
        }
    }
}

TEST(TextTablesTest, NoKeyIsInTwoTablesOfOneLanguage) {
    for (const char* lang : LANGUAGES) {
        std::map<std::string, std::string> home;
        for (const auto& [table, texts] : ReadTables(lang)) {
            for (const auto& [key, text] : texts) {
                // emplace leaves an existing entry alone, so on a duplicate the iterator still
                // names the table that had the key first, and the message can give both.
                const auto [it, added] = home.emplace(key, table);
                EXPECT_TRUE(added) << lang << ": " << key << " is in " << it->second << " and " << table;
            }
        }
    }
}

TEST(TextTablesTest, TheLoadedTablesSpeakTheChosenLanguage) {
    l10ntest::LoaderGuard guard(l10ntest::SourceRoot() / "assets");
    const struct {
        LanguageEnum lang;
        const char* coins;
        const char* level;
    } cases[] = {
        {LanguageEnum::zh, "金币不足。", "第 7 关"},
        {LanguageEnum::zht, "金幣不足。", "第 7 關"},
        {LanguageEnum::en, "Not enough coins.", "Level 7"},
    };
    for (const auto& c : cases) {
        // The dictionary has to start empty for each language: keys left from the case before
        // would be logged as duplicates and break the zero-error check.
        l10ntest::LoaderGuard::Fresh();
        Localization::Init(c.lang);
        l10ntest::LogRecorder log;
        LString::Load_LumetText();
        LString::Load_ScriptText();
        LString::Load_UIPrefabText();
        EXPECT_EQ(log.Errors(), 0) << LanguageName(c.lang);
        EXPECT_EQ(LocalizedUtil::T(LString::UI_COIN_NOT_ENOUGH), c.coins);
        // The number 7 fills the placeholder, which shows that the chosen language's pattern was
        // formatted and not just found.
        EXPECT_EQ(LocalizedUtil::T(LString::UI_GAMEWINDIALOG_ONUISHOW, 7), c.level);
        const std::string guide = LocalizedUtil::T(LString::UI_GUIDEDIALOG_ONUISHOWARGS);
        // The guide text must come out with real line breaks and, as the next check demands,
        // without any "$$$" mark left over.
        EXPECT_NE(guide.find("\r\n"), std::string::npos) << guide;
        EXPECT_EQ(guide.find("$$$"), std::string::npos) << guide;
        std::size_t total = 0;
        for (const auto& [table, texts] : ReadTables(LanguageName(c.lang))) total += texts.size();
        // The sum of the table sizes equals the dictionary size only if the loader dropped no
        // entry and no key sits in two tables.
        EXPECT_EQ(LocalizedDict::Ins().Dict.size(), total);
    }
}
