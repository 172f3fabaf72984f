// WallpaperDialog: sells a locked wallpaper of the main menu's wallpaper panel for coins or
// diamonds, or, for the wallpaper that comes with the remove-ads purchase, points to that purchase.
#pragma once

#include "game/WallpaperInfo.h"
#include "ui/UIBehaviour.h"

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

class WallpaperDialog : public VornUI::UIBehaviour {
public:
    static constexpr const char* TEMPLATE = "UI/Menu/WallpaperDialog";

    // Opens the dialog over the menu for that wallpaper (kept by the economy module).
    static void Show(WallpaperInfo* info);

    void Awake() override;
    void OnUIShowArgs(WallpaperInfo* info);

    void BtnUnlock();
    void BtnAdsUnlock();

    WallpaperInfo* Info = nullptr;
    engine::Ref<engine::Text> txtCount;
    engine::Ref<engine::Text> txtDes;
    engine::Ref<engine::Image> imgCurrency;
    engine::Ref<engine::GameObject> goOKAds;
    engine::Ref<engine::GameObject> goOKCost;
};
