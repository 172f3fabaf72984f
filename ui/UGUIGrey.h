// UGUIGrey: greying UI graphics to show them disabled. One shared grey material, looked up once at
// start-up; a graphic is grey exactly while it draws with that material.
#pragma once

#include "engine/core/Math.h"

#include <optional>

namespace engine {
class Button;
class Graphic;
class Material;
} // namespace engine

namespace VornUI {

class UGUIGrey {
public:
    // The shared grey material; null until Init found it.
    static engine::Material* UI_Default_Grey_Mat;

    // Looks the grey material up (once; later calls do nothing). Start-up registration calls it,
    // and so does the first greying or test if that comes first. Without it nothing is grey.
    static void Init();
    // Grey, or back to originMaterial (null: the graphic's default material).
    static void SetGreyMaterail(engine::Graphic* graphic, bool grey, engine::Material* originMaterial = nullptr);
    static bool IsGrey(const engine::Graphic* graphic);
    // Makes the button (non-)interactable and greys every active image on it and below it while
    // it is not. labelColor is accepted for callers that pass one; labels keep their colour.
    static void SetBtnDisableGrey(engine::Button* button, bool enable,
                                  std::optional<engine::Color> labelColor = std::nullopt);

    // Init against another material name, so the start-up path for a missing one can be run.
    static void InitFrom(const char* materialName);

private:
    static bool initialised_;
};

} // namespace VornUI
