#include "screens/board/BoardLinks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/host/NativeHost.h"

#include <algorithm>

namespace BoardLinks {

namespace {

VornUI::UIMod<>* overrideStack = nullptr;
float musicVolume = 1.0f;
float soundVolume = 1.0f;
constexpr const char* BLOCKER = "UI/Menu/AlphaBlock";

void Note(const std::string& line) {
    engine::Log::Info(line);
    if (Trace) Trace(line);
}

const char* GuideName(GuideType type) {
    switch (type) {
    case GuideType::FirstLevel: return "FirstLevel";
    case GuideType::Revoke: return "Revoke";
    case GuideType::Magic: return "Magic";
    case GuideType::Shuffling: return "Shuffling";
    }
    return "?";
}

} // namespace

VornUI::UIMod<>* MenuStack() {
    if (overrideStack != nullptr) return overrideStack;
    // The start scene keeps the menu stack on its root object "ModMenu".
    engine::GameObject* root = engine::GameObject::FindRoot("ModMenu");
    return root != nullptr ? root->GetComponent<VornUI::UIMod<>>() : nullptr;
}

void SetMenuStack(VornUI::UIMod<>* stack) { overrideStack = stack; }

void OverlayDialog(const std::string& templatePath) {
    VornUI::UIMod<>* stack = MenuStack();
    if (stack == nullptr) {
        engine::Log::Error("No menu stack to open " + templatePath + " on");
        return;
    }
    // A missing blocker must not keep the dialog from opening: the level would be stuck.
    if (!engine::Template::Load(BLOCKER)) {
        engine::Log::Warning(std::string("No blocker template ") + BLOCKER + ", " + templatePath + " opens without it");
        stack->Overlay({templatePath});
        return;
    }
    stack->Overlay({BLOCKER, templatePath});
}

void Back() {
    if (VornUI::UIMod<>* stack = MenuStack()) stack->Back(true);
}

void ShowMainBoard() {
    VornUI::UIMod<>* stack = MenuStack();
    if (stack == nullptr) return;
    stack->Cover({"UI/Menu/MainBoard"}, false);
}

void ShowGuide(GuideType type, bool manual) {
    Note(std::string("Guide ") + GuideName(type) + (manual ? " (manual)" : ""));
}

void ShowBuyProp(int type) { Note("BuyProp " + std::to_string(type)); }

float MusicVolume() { return musicVolume; }
void SetMusicVolume(float volume) { musicVolume = std::clamp(volume, 0.0f, 1.0f); }
float SoundVolume() { return soundVolume; }
void SetSoundVolume(float volume) { soundVolume = std::clamp(volume, 0.0f, 1.0f); }

void Review() {
    Note("Review");
    engine::NativeHost::Current().Call("review", {});
}

} // namespace BoardLinks
