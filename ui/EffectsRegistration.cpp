// The drawing and material effects of the screen framework, by name for templates.
#include "engine/audio/AudioClip.h"
#include "engine/core/TypeRegistry.h"
#include "ui/CircleImage.h"
#include "ui/ClipEffects.h"
#include "ui/UGUIGrey.h"
#include "ui/UIEffects.h"
#include "ui/UIRegistration.h"

namespace VornUI {

REGISTER_COMPONENT(CircleImage) {
    r.Base<engine::Image>();
    r.Field("fillPercent", &CircleImage::fillPercent);
    r.Field("fill", &CircleImage::fill);
    r.Field("thickness", &CircleImage::thickness);
    r.Field("segements", &CircleImage::segements);
}

REGISTER_COMPONENT(ClipImageByMoveVert) {
    r.Field("LT", &ClipImageByMoveVert::LT);
    r.Field("LB", &ClipImageByMoveVert::LB);
    r.Field("RT", &ClipImageByMoveVert::RT);
    r.Field("RB", &ClipImageByMoveVert::RB);
    r.Method("Refresh", &ClipImageByMoveVert::Refresh);
}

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

void RegisterEffectTypes() { UGUIGrey::Init(); }

} // namespace VornUI
