// TextHelper: placed on a text node of a screen template, it puts the text of its Key into the
// node's text when it is created. The node's text is the UI's Text, a component implementing
// ITextTarget, or one the installed TextAccess finds.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "foundation/localization/ITextTarget.h"

#include <functional>
#include <memory>
#include <string>

namespace VornPlugin {

class TextHelper : public engine::Behaviour {
public:
    // Reaches a text component of another kind. Find answers null when the object has none; the
    // target it gives must live as long as the object's component does.
    struct TextAccess {
        std::function<ITextTarget*(engine::GameObject& object)> Find;
    };
    static void SetTextAccess(TextAccess access);

    // True once the type is known to templates by the name "TextHelper".
    static const bool REGISTERED;

    std::string Key;
    // The text as the template had it, for the restore action.
    std::string OriginStringValue;

    void Awake() override;

    // Editor actions, also usable by tools: put the template's text back when the text is empty;
    // clear the text and its font.
    void Restore();
    void Clean();

    // The text component of this object, or null: an ITextTarget component first, then the UI's
    // Text, then whatever the installed TextAccess finds.
    ITextTarget* Target();

private:
    std::unique_ptr<ITextTarget> uiText_;
};

} // namespace VornPlugin
