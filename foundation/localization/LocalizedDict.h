// LocalizedDict: the one dictionary from text key to text that every text table is loaded into.
// Texts are kept as the tables write them ("$$$" for a line break) and restored on lookup.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace VornPlugin {

class LocalizedDict {
public:
    // The single instance, made on first use.
    static LocalizedDict& Ins();

    std::unordered_map<std::string, std::string> Dict;

    // Adds the table at dictionaryPath ("ScriptText"), language folder first. A key already
    // present takes the new text (logged). A missing table, a table that is not one JSON object and
    // a member that is not a text are logged and skipped; what loaded before stays.
    void Load(const std::string& dictionaryPath);
    // Empties the dictionary.
    void UnLoad();

    // The text of key, formatted with args when there are any, line breaks restored; key itself
    // (logged) when no text or an empty text is stored under it.
    std::string Localized(const std::string& key, const std::vector<std::string>& args = {}) const;

    // Adds the members of one table's text (used by Load; tables built by tools and tests too).
    // Returns false when the text is not one JSON object.
    bool LoadText(const std::string& text, const std::string& dictionaryPath);
};

} // namespace VornPlugin
