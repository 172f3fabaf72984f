// LocalizedUtil: the text of a key in the current language (T), the line-break placeholder of the
// text tables, the composite formatting of "{0}"-style placeholders, and script checks on text.
#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace VornPlugin {

class LocalizedUtil {
public:
    // Tables write a line break as this placeholder.
    static constexpr const char* NEWLINE_PLACEHOLDER = "$$$";
    // One CJK unified ideograph U+4E00..U+9FA5; one Latin letter.
    static constexpr const char* RegexChineseStr = "[\u4e00-\u9fa5]";
    static constexpr const char* RegexEnglishStr = "[a-zA-Z]";

    // The text of key with line breaks restored, or key itself (logged) when it has no text.
    static std::string T(const std::string& key);
    static std::string ToLocalized(const std::string& key);
    // The same with the text's placeholders filled first: T("UI_SIGNITEM_SETORIGIN", 3).
    template <class... Args>
    requires(sizeof...(Args) > 0) static std::string T(const std::string& key, const Args&... args) {
        return Localized(key, {FormatArg(args)...});
    }
    template <class... Args>
    requires(sizeof...(Args) > 0) static std::string ToLocalized(const std::string& key, const Args&... args) {
        return Localized(key, {FormatArg(args)...});
    }

    // Every "$$$" replaced by "\r\n".
    static std::string RecoverNewLine(const std::string& text);
    // The reverse, for writing tables: "\r\n", then a lone "\r", then a lone "\n" become "$$$".
    static std::string ReplaceNewLine(const std::string& text);

    static bool ContainChinese(std::string_view text);
    static bool ContainChineseOrEnglish(std::string_view text);

    // Composite formatting: "{0}" takes args[0], "{{" and "}}" are literal braces. A placeholder
    // whose index has no argument, or a brace that opens nothing, stays as written (a table typo
    // must not take the screen down); such a text is logged once per call.
    static std::string Format(const std::string& pattern, const std::vector<std::string>& args);
    template <class... Args>
    requires(sizeof...(Args) > 0) static std::string Format(const std::string& pattern, const Args&... args) {
        return Format(pattern, std::vector<std::string>{FormatArg(args)...});
    }

    // One value as text: integers in decimal, floating values in their shortest round-trip form with
    // the current culture's decimal separator, booleans as "True"/"False", texts as they are.
    static std::string FormatArg(const std::string& value) { return value; }
    static std::string FormatArg(std::string_view value) { return std::string(value); }
    static std::string FormatArg(const char* value) { return value ? std::string(value) : std::string(); }
    static std::string FormatArg(bool value) { return value ? "True" : "False"; }
    static std::string FormatArg(char value) { return std::string(1, value); }
    static std::string FormatArg(float value);
    static std::string FormatArg(double value);
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) static std::string FormatArg(I value) {
        char buf[24];
        auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
        (void)ec;
        return std::string(buf, ptr);
    }
    template <class E>
    requires std::is_enum_v<E>
    static std::string FormatArg(E value) { return FormatArg(static_cast<std::underlying_type_t<E>>(value)); }

private:
    static std::string Localized(const std::string& key, const std::vector<std::string>& args);
};

} // namespace VornPlugin
