// ITextTarget: what a text helper needs from the text component beside it. A component may
// implement it directly; the UI's own text is reached through TextHelper::SetTextAccess instead,
// since the engine does not know this library.
#pragma once

#include <string>

namespace VornPlugin {

class ITextTarget {
public:
    virtual ~ITextTarget() = default;
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
    // Empties the text and drops its font (the clean action of a text helper).
    virtual void ClearTextAndFont() { SetText(""); }
};

} // namespace VornPlugin
