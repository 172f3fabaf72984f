#include "ui/UGUIGrey.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace VornUI {

engine::Material* UGUIGrey::UI_Default_Grey_Mat = nullptr;
bool UGUIGrey::initialised_ = false;

void UGUIGrey::Init() {
    if (initialised_) return;
    InitFrom(engine::Material::GREY_NAME);
}

void UGUIGrey::InitFrom(const char* materialName) {
    initialised_ = true;
    // The renderer's grey effect is one object for the whole program, so a graphic that a
    // template greys by name counts as grey here too; it is never unloaded.
    UI_Default_Grey_Mat = engine::Material::Find(materialName);
    if (UI_Default_Grey_Mat == nullptr || UI_Default_Grey_Mat->effect() != engine::MaterialEffect::Grey) {
        UI_Default_Grey_Mat = nullptr;
        engine::Log::Error("没有找到UI/Default-Grey，你是否移除了它?");
    }
}

void UGUIGrey::SetGreyMaterail(engine::Graphic* graphic, bool grey, engine::Material* originMaterial) {
    if (graphic == nullptr) return;
    Init(); // a screen greying something before start-up registration still gets grey
    graphic->SetMaterial(grey ? UI_Default_Grey_Mat : originMaterial);
    graphic->SetMaterialDirty();
}

bool UGUIGrey::IsGrey(const engine::Graphic* graphic) {
    Init();
    return graphic != nullptr && UI_Default_Grey_Mat != nullptr && graphic->material() == UI_Default_Grey_Mat;
}

void UGUIGrey::SetBtnDisableGrey(engine::Button* button, bool enable, std::optional<engine::Color> labelColor) {
    (void)labelColor;
    if (button == nullptr) return;
    button->SetInteractable(enable);
    for (engine::Image* image : button->GetComponentsInChildren<engine::Image>()) {
        if (image->isActiveAndEnabled()) SetGreyMaterail(image, !enable, nullptr);
    }
}

} // namespace VornUI
