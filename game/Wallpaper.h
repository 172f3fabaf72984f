// Wallpaper: the menu scene's holder of the wallpaper picture behind the main menu.
#pragma once

#include "foundation/util/Singleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Wallpaper : public Singleton<Wallpaper> {
public:
    // The object that shows "Main_WallPaper_<index>"; the menu sets its texture.
    engine::Ref<engine::GameObject> rawWallPaper;
};
