#include "screens/board/BoardLinks.h"

#include "screens/audio/AudioManager.h"
#include "screens/audio/AudioPlayer.h"
#include "screens/menu/MainBoard.h"
#include "screens/start/ModMenu.h"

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
    return ModMenu::Ins;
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
    // The game's own stack knows the main menu; a stack of a test's own is given the template.
    if (overrideStack == nullptr) {
        MainBoard::Show();
        return;
    }
    overrideStack->Cover({MainBoard::TEMPLATE}, false);
}

void ShowGuide(GuideType type, bool manual) {
    Note(std::string("Guide ") + GuideName(type) + (manual ? " (manual)" : ""));
}

void ShowBuyProp(int type) { Note("BuyProp " + std::to_string(type)); }

namespace {
AudioPlayer* Player(bool music) {
    AudioManager* audio = AudioManager::Ins;
    if (audio == nullptr) return nullptr;
    return music ? audio->MusicPlayer.Get() : audio->SfxPlayer.Get();
}
} // namespace

// Without the audio manager (tests of the board alone) the volumes are only remembered.
float MusicVolume() {
    AudioPlayer* p = Player(true);
    return p != nullptr ? p->Vol() : musicVolume;
}
void SetMusicVolume(float volume) {
    musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioPlayer* p = Player(true)) p->SetVol(musicVolume);
}
float SoundVolume() {
    AudioPlayer* p = Player(false);
    return p != nullptr ? p->Vol() : soundVolume;
}
void SetSoundVolume(float volume) {
    soundVolume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioPlayer* p = Player(false)) p->SetVol(soundVolume);
}

void Review() {
    Note("Review");
    engine::NativeHost::Current().Call("review", {});
}

} // namespace BoardLinks
