// Every UI component, its template fields and its callable members, by name for templates.
// Kept in one file that the UI's drawing code links in, so a program that only names these types
// in templates still has them registered.
#include "engine/core/TypeRegistry.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEvent.h"

namespace engine {

namespace ui_detail {
// Referenced from the renderer so this file is always linked.
void LinkRegistrations() {}
} // namespace ui_detail

// These names are the keys of one bound call in a template. InvokePersistent reads the filled
// struct when the event fires, so a renamed key here breaks the templates that use it.
REGISTER_STRUCT(PersistentCall) {
    r.Field("target", &PersistentCall::target);
    r.Field("component", &PersistentCall::component);
    r.Field("method", &PersistentCall::method);
    r.Field("args", &PersistentCall::args);
    r.Field("object", &PersistentCall::object);
}

// Registered as a struct because it is a value held inside a component, not something attached to
// an object.
REGISTER_STRUCT(ColorBlock) {
    r.Field("normalColor", &ColorBlock::normalColor);
    r.Field("highlightedColor", &ColorBlock::highlightedColor);
    r.Field("pressedColor", &ColorBlock::pressedColor);
    r.Field("selectedColor", &ColorBlock::selectedColor);
    r.Field("disabledColor", &ColorBlock::disabledColor);
    r.Field("colorMultiplier", &ColorBlock::colorMultiplier);
    r.Field("fadeDuration", &ColorBlock::fadeDuration);
}

// The lambda runs once, while statics are initialised; the bool only gives it something to
// initialise, and nothing reads it, hence maybe_unused. Each name is paired by hand with a number
// that has to equal the C++ enumerator's value. Nothing here compares the two, so a change to an
// enum must be repeated in this list.
[[maybe_unused]] static const bool uiEnumsRegistered = [] {
    TypeRegistry::RegisterEnum<Image::Type>({{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
    TypeRegistry::RegisterEnum<Image::FillMethod>(
        {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});
    // The number is row times three plus column, with rows from upper to lower and columns from
    // left to right: MiddleRight is 1 * 3 + 2 = 5.
    TypeRegistry::RegisterEnum<TextAnchor>({{"UpperLeft", 0},
                                            {"UpperCenter", 1},
                                            {"UpperRight", 2},
                                            {"MiddleLeft", 3},
                                            {"MiddleCenter", 4},
                                            {"MiddleRight", 5},
                                            {"LowerLeft", 6},
                                            {"LowerCenter", 7},
                                            {"LowerRight", 8}});
    // Overflow appears in this enum and in the next one. Registering by enum type keeps the two
    // sets of names apart.
    TypeRegistry::RegisterEnum<HorizontalWrapMode>({{"Wrap", 0}, {"Overflow", 1}});
    TypeRegistry::RegisterEnum<VerticalWrapMode>({{"Truncate", 0}, {"Overflow", 1}});
    TypeRegistry::RegisterEnum<FontStyle>({{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}});
    TypeRegistry::RegisterEnum<Selectable::Transition>({{"None", 0}, {"ColorTint", 1}});
    TypeRegistry::RegisterEnum<Slider::Direction>(
        {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    TypeRegistry::RegisterEnum<ScrollRect::MovementType>({{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});
    // The numbers have gaps at 1 and 5, so they cannot be read off the position in the list:
    // IntegerNumber stands second but is 2, and Pin stands seventh but is 8.
    TypeRegistry::RegisterEnum<InputField::ContentType>({{"Standard", 0},
                                                         {"IntegerNumber", 2},
                                                         {"DecimalNumber", 3},
                                                         {"Alphanumeric", 4},
                                                         {"EmailAddress", 6},
                                                         {"Password", 7},
                                                         {"Pin", 8}});
    TypeRegistry::RegisterEnum<GridLayoutGroup::Constraint>(
        {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}});
    TypeRegistry::RegisterEnum<GridLayoutGroup::Axis>({{"Horizontal", 0}, {"Vertical", 1}});
    TypeRegistry::RegisterEnum<ContentSizeFitter::FitMode>(
        {{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}});
    TypeRegistry::RegisterEnum<InputField::LineType>(
        {{"SingleLine", 0}, {"MultiLineSubmit", 1}, {"MultiLineNewline", 2}});
    return true;
}();

// The draw walk reads sortingOrder only from an outermost canvas or from one with overrideSorting
// set. A nested canvas without it is drawn as part of the canvas above, whatever its own order
// says. The two sorting layer fields take no part in that sort.
REGISTER_COMPONENT(Canvas) {
    r.Field("overrideSorting", &Canvas::overrideSorting);
    r.Field("sortingOrder", &Canvas::sortingOrder);
    r.Field("sortingLayerID", &Canvas::sortingLayerID);
    r.Field("sortingLayerName", &Canvas::sortingLayerName);
}

REGISTER_COMPONENT(CanvasScaler) { r.Field("referenceResolution", &CanvasScaler::referenceResolution); }

// The component's enabled flag matters as much as its field: RaycastAll passes over the graphics
// of a canvas whose raycaster is disabled, while a canvas with no raycaster at all still takes
// hits.
REGISTER_COMPONENT(GraphicRaycaster) { r.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics); }

// Only alpha goes through a setter. The draw walk reads blocksRaycasts and ignoreParentGroups
// afresh on each build, so a plain write to either is picked up by the next one.
REGISTER_COMPONENT(CanvasGroup) {
    r.Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha);
    r.Field("interactable", &CanvasGroup::interactable);
    r.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    r.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// Has nothing to set, since its clip comes from the object's own rect, but it needs an entry for
// templates to name it.
REGISTER_COMPONENT(RectMask2D) {}

// When false, the graphics on the mask's object are not drawn, yet the first of them still gives
// the mask its shape.
REGISTER_COMPONENT(Mask) { r.Field("showMaskGraphic", &Mask::showMaskGraphic); }

// Image, RawImage and Text take these entries in through their Base<Graphic> line, so an entry
// added here reaches all three. The material is set by name.
REGISTER_COMPONENT(Graphic) {
    r.Property("color", &Graphic::color, &Graphic::SetColor);
    r.Field("raycastTarget", &Graphic::raycastTarget);
    r.Property("material", &Graphic::materialName, &Graphic::SetMaterialName);
    // Registered as methods so that a bound call can ask for a rebuild by name.
    r.Method("SetVerticesDirty", &Graphic::SetVerticesDirty);
    r.Method("SetAllDirty", &Graphic::SetAllDirty);
}

REGISTER_COMPONENT(Image) {
    r.Base<Graphic>();
    // The template's "sprite" is a path, while the C++ getter called sprite is found under
    // "spriteAsset". Keep the two apart when adding code that sets either by name.
    r.Property("sprite", &Image::spritePath, &Image::SetSpritePath);
    // The sprite itself, so copies keep a sprite that code set (it has no path).
    r.Property("spriteAsset", &Image::sprite, &Image::SetSprite);
    r.Property("type", &Image::type, &Image::SetType);
    r.Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod);
    r.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
    r.Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin);
    r.Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise);
    r.Property("fillCenter", &Image::fillCenter, &Image::SetFillCenter);
    r.Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect);
    r.Property("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier, &Image::SetPixelsPerUnitMultiplier);
    r.Method("SetNativeSize", &Image::SetNativeSize);
}

REGISTER_COMPONENT(RawImage) {
    r.Base<Graphic>();
    // Paired like Image's sprite: "texture" is the path and "textureAsset" the texture object
    // itself.
    r.Property("texture", &RawImage::texturePath, &RawImage::SetTexturePath);
    r.Property("textureAsset", &RawImage::texture, &RawImage::SetTexture);
    r.Property("uvRect", &RawImage::uvRect, &RawImage::SetUvRect);
    r.Method("SetNativeSize", &RawImage::SetNativeSize);
}

REGISTER_COMPONENT(Text) {
    r.Base<Graphic>();
    r.Property("text", &Text::text, &Text::SetText);
    // "font" is the resource path, where empty means the default font, and "fontAsset" is the font
    // object, where null means the same.
    r.Property("font", &Text::fontPath, &Text::SetFontPath);
    r.Property("fontAsset", &Text::font, &Text::SetFont);
    r.Property("fontSize", &Text::fontSize, &Text::SetFontSize);
    // From here to supportRichText the setters store the value and mark the vertices dirty.
    // Registering them as properties keeps that step when a value is set by name; a bare field
    // write would leave the old mesh standing.
    r.Property("fontStyle", &Text::fontStyle, &Text::SetFontStyle);
    r.Property("alignment", &Text::alignment, &Text::SetAlignment);
    r.Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow);
    r.Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow);
    r.Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing);
    r.Property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText);
    // Plain public members: writing one by name does not itself mark the vertices dirty, unlike
    // the properties above.
    r.Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
    r.Field("resizeTextMinSize", &Text::resizeTextMinSize);
    r.Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
    // The same setter as the "text" property, offered as a method so that an event can call it: a
    // binding with method "SetText" and args ["Ready"] puts that word in the label.
    r.Method("SetText", &Text::SetText);
}

REGISTER_COMPONENT(LimitVisibleCharacters) {
    // Goes through a setter, so a count set by name takes the same path as one set from code.
    r.Property("visibleCharacterCount", &LimitVisibleCharacters::visibleCharacterCount,
               &LimitVisibleCharacters::SetVisibleCharacterCount);
}

REGISTER_COMPONENT(Shadow) {
    r.Property("effectColor", &Shadow::effectColor, &Shadow::SetEffectColor);
    r.Property("effectDistance", &Shadow::effectDistance, &Shadow::SetEffectDistance);
    r.Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
}

// Adds no entries of its own; colour, distance and alpha use are set through those of Shadow.
REGISTER_COMPONENT(Outline) { r.Base<Shadow>(); }

// The common part of Button, Toggle, Slider and InputField, which name it as their base. A new
// entry here becomes available on all four.
REGISTER_COMPONENT(Selectable) {
    r.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);
    r.Field("transition", &Selectable::transition);
    r.Field("colors", &Selectable::colors);
    // Refers to a graphic that is already in the scene, so it holds a reference and not a path as
    // Image's "sprite" does.
    r.Property("targetGraphic", &Selectable::targetGraphic, &Selectable::SetTargetGraphic);
    r.Method("Select", &Selectable::Select);
}

REGISTER_COMPONENT(Button) {
    r.Base<Selectable>();
    // Works on the list of bound calls, not on the event object. Its elements are described by the
    // PersistentCall struct registered above.
    r.Property("onClick", &Button::onClickCalls, &Button::SetOnClickCalls);
    r.Method("Press", &Button::Press);
}

REGISTER_COMPONENT(Toggle) {
    r.Base<Selectable>();
    // Setting this by name raises onValueChanged when the state changes, just as SetIsOn does from
    // code.
    r.Property("isOn", &Toggle::isOn, &Toggle::SetIsOn);
    r.Property("graphic", &Toggle::graphic, &Toggle::SetGraphic);
    r.Property("group", &Toggle::group, &Toggle::SetGroup);
    // Reads and replaces only the calls bound in a template. Listeners added from code live in a
    // separate list and are neither returned nor lost.
    r.Property("onValueChanged", &Toggle::onValueChangedCalls, &Toggle::SetOnValueChangedCalls);
    // Lets one toggle mirror another: bound to the other's onValueChanged with no args, it is
    // handed the new state, and it sets this one without raising a second event.
    r.Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

REGISTER_COMPONENT(ToggleGroup) {
    r.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    // Takes sendCallback as an argument. A default value is not part of a member pointer, so a
    // binding states its choice in args, for example [false].
    r.Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

REGISTER_COMPONENT(Slider) {
    r.Base<Selectable>();
    r.Property("minValue", &Slider::minValue, &Slider::SetMinValue);
    r.Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue);
    r.Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers);
    // Takes a name from the Slider::Direction list above, so "BottomToTop" gives 2.
    r.Property("direction", &Slider::direction, &Slider::SetDirection);
    r.Property("fillRect", &Slider::fillRect, &Slider::SetFillRect);
    r.Property("handleRect", &Slider::handleRect, &Slider::SetHandleRect);
    r.Property("value", &Slider::value, &Slider::SetValue);
    r.Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue);
    // Like Toggle's entry of the same name, this goes through a getter and setter for the bound
    // calls.
    r.Property("onValueChanged", &Slider::onValueChangedCalls, &Slider::SetOnValueChangedCalls);
}

// Content, viewport and the positions go through setters, while the movement settings are plain
// fields, so writing one of those runs no other code.
REGISTER_COMPONENT(ScrollRect) {
    r.Property("content", &ScrollRect::content, &ScrollRect::SetContent);
    r.Property("viewport", &ScrollRect::viewport, &ScrollRect::SetViewport);
    r.Field("horizontal", &ScrollRect::horizontal);
    r.Field("vertical", &ScrollRect::vertical);
    r.Field("movementType", &ScrollRect::movementType);
    r.Field("elasticity", &ScrollRect::elasticity);
    r.Field("inertia", &ScrollRect::inertia);
    r.Field("decelerationRate", &ScrollRect::decelerationRate);
    r.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    r.Property("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::SetNormalizedPosition);
    // The two single-axis entries let a template or a binding address one direction without
    // stating the other.
    r.Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
               &ScrollRect::SetHorizontalNormalizedPosition);
    r.Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
               &ScrollRect::SetVerticalNormalizedPosition);
    r.Property("onValueChanged", &ScrollRect::onValueChangedCalls, &ScrollRect::SetOnValueChangedCalls);
    // Can be bound to an event that has no arguments, such as a button's click, and is then called
    // with an empty list.
    r.Method("StopMovement", &ScrollRect::StopMovement);
}

REGISTER_COMPONENT(InputField) {
    r.Base<Selectable>();
    r.Property("textComponent", &InputField::textComponent, &InputField::SetTextComponent);
    r.Property("placeholder", &InputField::placeholder, &InputField::SetPlaceholder);
    r.Property("characterLimit", &InputField::characterLimit, &InputField::SetCharacterLimit);
    // Takes the names registered above, whose numbers have gaps, so a name is clearer here than a
    // number.
    r.Field("contentType", &InputField::contentType);
    r.Field("lineType", &InputField::lineType);
    r.Field("asteriskChar", &InputField::asteriskChar);
    r.Field("readOnly", &InputField::readOnly);
    r.Property("text", &InputField::text, &InputField::SetText);
    // The two events keep separate lists of bound calls, so a call bound to one is not made by the
    // other.
    r.Property("onValueChanged", &InputField::onValueChangedCalls, &InputField::SetOnValueChangedCalls);
    r.Property("onEndEdit", &InputField::onEndEditCalls, &InputField::SetOnEndEditCalls);
    // As methods, these let a binding on another widget start or end editing in this field.
    r.Method("ActivateInputField", &InputField::ActivateInputField);
    r.Method("DeactivateInputField", &InputField::DeactivateInputField);
}

// The same eight entries are written out again for VerticalLayoutGroup, with no common base named.
// One added here must be added there too if templates are to reach it on both.
REGISTER_COMPONENT(HorizontalLayoutGroup) {
    r.Field("padding", &HorizontalLayoutGroup::padding);
    r.Field("childAlignment", &HorizontalLayoutGroup::childAlignment);
    r.Field("spacing", &HorizontalLayoutGroup::spacing);
    r.Field("childControlWidth", &HorizontalLayoutGroup::childControlWidth);
    r.Field("childControlHeight", &HorizontalLayoutGroup::childControlHeight);
    r.Field("childForceExpandWidth", &HorizontalLayoutGroup::childForceExpandWidth);
    r.Field("childForceExpandHeight", &HorizontalLayoutGroup::childForceExpandHeight);
    // The settings above are plain fields and writing them runs no code, so this gives a binding a
    // call of its own to make after a change.
    r.Method("ForceLayout", &HorizontalLayoutGroup::ForceLayout);
}

REGISTER_COMPONENT(VerticalLayoutGroup) {
    r.Field("padding", &VerticalLayoutGroup::padding);
    r.Field("childAlignment", &VerticalLayoutGroup::childAlignment);
    r.Field("spacing", &VerticalLayoutGroup::spacing);
    r.Field("childControlWidth", &VerticalLayoutGroup::childControlWidth);
    r.Field("childControlHeight", &VerticalLayoutGroup::childControlHeight);
    r.Field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth);
    r.Field("childForceExpandHeight", &VerticalLayoutGroup::childForceExpandHeight);
    r.Method("ForceLayout", &VerticalLayoutGroup::ForceLayout);
}

REGISTER_COMPONENT(GridLayoutGroup) {
    r.Field("padding", &GridLayoutGroup::padding);
    r.Field("childAlignment", &GridLayoutGroup::childAlignment);
    r.Field("cellSize", &GridLayoutGroup::cellSize);
    r.Field("spacing", &GridLayoutGroup::spacing);
    // constraint and startAxis take the enum names registered above: "FixedColumnCount" is 1 and
    // "FixedRowCount" is 2.
    r.Field("constraint", &GridLayoutGroup::constraint);
    r.Field("constraintCount", &GridLayoutGroup::constraintCount);
    r.Field("startAxis", &GridLayoutGroup::startAxis);
    r.Method("ForceLayout", &GridLayoutGroup::ForceLayout);
}

REGISTER_COMPONENT(ContentSizeFitter) {
    // Each axis has its own mode, so a template can fit the height with "PreferredSize" and leave
    // the width "Unconstrained".
    r.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    r.Field("verticalFit", &ContentSizeFitter::verticalFit);
    r.Method("Fit", &ContentSizeFitter::Fit);
}

REGISTER_COMPONENT(EventSystem) {
    r.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    r.Field("doubleClickTime", &EventSystem::doubleClickTime);
}

} // namespace engine
