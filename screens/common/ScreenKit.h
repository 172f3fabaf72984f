// Small helpers every screen uses: show or hide an object from a template reference, and show a
// tip through the screens' dialog port.
#pragma once

#include "game/ports/Dialogs.h"
#include "game/ports/Port.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

namespace ScreenKit {

// Shows or hides the object (nothing for a missing one); an object already so is left alone.
inline void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.Get(); g && g->activeSelf() != shown) g->SetActive(shown);
}

inline void Tip(const std::string& text) { ports::Installed<ports::Dialogs>::Get().ShowTip(text); }

} // namespace ScreenKit
