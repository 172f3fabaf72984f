// The drawing and material effects of the screen framework, by name for templates.
#include "engine/audio/AudioClip.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture2D.h"
#include "ui/CircleImage.h"
#include "ui/ClipEffects.h"
#include "ui/PotSprite.h"
#include "ui/QuadMask.h"
#include "ui/UGUIGrey.h"
#include "ui/UIEffects.h"
#include "ui/UIRegistration.h"

namespace VornUI {

// r.Base links the type to Image, so a registry walk along base types, such as the one an event
// delegate makes to find its method, goes on to Image's own members.
REGISTER_COMPONENT(CircleImage) {
    r.Base<engine::Image>();
    r.Field("fillPercent", &CircleImage::fillPercent);
    r.Field("fill", &CircleImage::fill);
    r.Field("thickness", &CircleImage::thickness);
    // The string is the name by which templates find the member. It is separate from the C++
    // identifier, so changing it also means changing the templates that use it.
    r.Field("segements", &CircleImage::segements);
}

// Refresh is registered next to the fields so that it can be found by name at run time.
REGISTER_COMPONENT(ClipImageByMoveVert) {
    r.Field("LT", &ClipImageByMoveVert::LT);
    r.Field("LB", &ClipImageByMoveVert::LB);
    r.Field("RT", &ClipImageByMoveVert::RT);
    r.Field("RB", &ClipImageByMoveVert::RB);
    r.Method("Refresh", &ClipImageByMoveVert::Refresh);
}

// No members are listed, so only the type name becomes known and a template has no field to set
// here.
REGISTER_COMPONENT(SoulStoneClipEffect) {}

REGISTER_COMPONENT(UVMove) {
    r.Field("Speed", &UVMove::Speed);
    r.Field("PropertyName", &UVMove::PropertyName);
    r.Field("Renderer", &UVMove::Renderer);
    r.Field("SharedMaterial", &UVMove::SharedMaterial);
}

REGISTER_COMPONENT(RawImagePot) {
    r.Base<engine::RawImage>();
    r.Field("OriginSize", &RawImagePot::OriginSize);
    r.Method("SetOriginSize", &RawImagePot::SetOriginSize);
}

REGISTER_COMPONENT(UIEffectOrder) {
    r.Field("addSortingOrder", &UIEffectOrder::addSortingOrder);
    r.Field("once", &UIEffectOrder::once);
}

REGISTER_COMPONENT(UIFontDirty) {}

REGISTER_COMPONENT(Typewriter) {
    r.Field("delayBetweenSymbols", &Typewriter::delayBetweenSymbols);
    r.Field("typeSoundEffects", &Typewriter::typeSoundEffects);
    r.Field("audioSourceForTypeEffect", &Typewriter::audioSourceForTypeEffect);
}

} // namespace VornUI

namespace VornPlugin {

REGISTER_COMPONENT(QuadMask) {
    r.Field("Camera", &QuadMask::Camera);
    // Material is a property, not a plain field: reads go through materialName and writes through
    // SetMaterialName, so setting it runs the setter's code.
    r.Property("Material", &QuadMask::materialName, &QuadMask::SetMaterialName);
    r.Field("UseCameraZ", &QuadMask::UseCameraZ);
    r.Method("Set", &QuadMask::Set);
    r.Method("SetByWorld", &QuadMask::SetByWorld);
}

REGISTER_COMPONENT(PotSprite) {
    // Texture, Size and Transparent are written through their setters, while Color is stored
    // straight into the field.
    r.Property("Texture", &PotSprite::Texture, &PotSprite::SetTexture);
    r.Field("Color", &PotSprite::Color);
    r.Property("Size", &PotSprite::Size, &PotSprite::SetSize);
    r.Property("Transparent", &PotSprite::Transparent, &PotSprite::SetTransparent);
}

} // namespace VornPlugin

namespace Game {

REGISTER_COMPONENT(DarkHole) {
    r.Field("cam", &DarkHole::cam);
    r.Field("Alpha", &DarkHole::Alpha);
    r.Method("Set", &DarkHole::Set);
    r.Method("SetByWorld", &DarkHole::SetByWorld);
}

REGISTER_COMPONENT(AtsMobileVegatation) {
    r.Field("Wind", &AtsMobileVegatation::Wind);
    r.Field("WindFrequency", &AtsMobileVegatation::WindFrequency);
    r.Field("GrassWindFrequency", &AtsMobileVegatation::GrassWindFrequency);
}

} // namespace Game

namespace VornUI {

// The component blocks above are not run from here; the only work of this function is the set-up
// call for UGUIGrey.
void RegisterEffectTypes() { UGUIGrey::Init(); }

} // namespace VornUI
