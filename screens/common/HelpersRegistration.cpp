/*
 * Describes the shared screen and audio components to the type registry, binding a string name to
 * each listed member so that it can be set or called by that name. Fields give direct access,
 * properties go through a getter and setter, and methods can be invoked. State that the components
 * work out at run time is left unregistered. A separate function at the end registers what the
 * component blocks do not cover.
 */
#include "screens/common/HelpersRegistration.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "screens/audio/AudioManager.h"
#include "screens/audio/AudioPlayer.h"
#include "screens/common/Black.h"
#include "screens/common/CommonTip.h"
#include "screens/common/FocusCellButton.h"
#include "screens/common/FocusMarkerFit.h"
#include "screens/common/FocusShownIn.h"
#include "screens/common/MenuBackBtn.h"
#include "screens/common/ScreenFit.h"
#include "screens/common/ShowEffects.h"
#include "screens/common/WaitTip.h"
#include "screens/common/WaitingDialog.h"
#include "screens/common/Widgets.h"
#include "ui/UIRegistration.h"

REGISTER_COMPONENT(MenuBackBtn) {
    r.Field("destroy", &MenuBackBtn::destroy);
    r.Field("dontRespondToEscapeKey", &MenuBackBtn::dontRespondToEscapeKey);
    r.Method("OnClick", &MenuBackBtn::OnClick);
}

REGISTER_COMPONENT(FocusCellButton) {
    // Links the base type, so only the member added by this class is listed here.
    r.Base<VornPlugin::Focus::FocusScrollerItem>();
    r.Field("Click", &FocusCellButton::Click);
}

// Area may stay unset; IsShown then measures against the root transform.
REGISTER_COMPONENT(FocusShownIn) { r.Field("Area", &FocusShownIn::Area); }

// The default width and height are not listed because Awake reads them from Frame. Margin and
// MaxSide start at 12 and 700 from their initializers.
REGISTER_COMPONENT(FocusMarkerFit) {
    r.Field("Frame", &FocusMarkerFit::Frame);
    r.Field("Hand", &FocusMarkerFit::Hand);
    r.Field("Margin", &FocusMarkerFit::Margin);
    r.Field("MaxSide", &FocusMarkerFit::MaxSide);
}

REGISTER_COMPONENT(WaitingDialog) { r.Base<VornUI::UIBehaviour>(); }

REGISTER_COMPONENT(TweenOnUIShow) { r.Base<VornUI::UIBehaviour>(); }

REGISTER_COMPONENT(UIFadeIn) {
    r.Base<VornUI::UIBehaviour>();
    r.Field("onlyOnResume", &UIFadeIn::onlyOnResume);
}

// May be left unset, as OnSingletonCreate then searches the object and its children. The sequence
// s belongs to the running fade and is not listed.
REGISTER_COMPONENT(Black) { r.Field("group", &Black::group); }

REGISTER_COMPONENT(CommonTip) {
    r.Field("group", &CommonTip::group);
    // Unlike group, Content is not searched for: when it is unset, OnShow plays the toast without
    // setting any text.
    r.Field("Content", &CommonTip::Content);
}

REGISTER_COMPONENT(WaitTip) { r.Field("group", &WaitTip::group); }

REGISTER_COMPONENT(AudioPlayer) {
    r.Field("saveKey", &AudioPlayer::saveKey);
    // The string has to match the name used in the data letter for letter, so it cannot be
    // respelled here alone.
    r.Field("defalutVol", &AudioPlayer::defalutVol);
    // Setting Vol by name runs SetVol instead of writing a member directly.
    r.Property("Vol", &AudioPlayer::Vol, &AudioPlayer::SetVol);
}

REGISTER_COMPONENT(AudioManager) {
    r.Field("MusicPlayer", &AudioManager::MusicPlayer);
    r.Field("SfxPlayer", &AudioManager::SfxPlayer);
    r.Field("VoicePlayer", &AudioManager::VoicePlayer);
    r.Field("MusicList", &AudioManager::MusicList);
    r.Field("Block_Fly", &AudioManager::Block_Fly);
    r.Field("Block_Destroy", &AudioManager::Block_Destroy);
    r.Field("Game_Win", &AudioManager::Game_Win);
    r.Field("GetCoin", &AudioManager::GetCoin);
    r.Method("PlayRandomMusic", &AudioManager::PlayRandomMusic);
}

REGISTER_COMPONENT(AutoAudioBtn) { r.Field("AudioClipPath", &AutoAudioBtn::AudioClipPath); }

REGISTER_COMPONENT(PlaySfxOnShow) { r.Field("clip", &PlaySfxOnShow::clip); }

REGISTER_COMPONENT(SettingToggle) {
    r.Field("onNode", &SettingToggle::onNode);
    r.Field("offNode", &SettingToggle::offNode);
}

REGISTER_COMPONENT(ScreenFit) {
    r.Field("Canvas", &ScreenFit::Canvas);
    r.Field("Tall", &ScreenFit::Tall);
    r.Field("Wide", &ScreenFit::Wide);
    r.Field("BottomMargin", &ScreenFit::BottomMargin);
    r.Field("GameArea", &ScreenFit::GameArea);
    r.Field("SafeArea", &ScreenFit::SafeArea);
    r.Field("LeftEdge", &ScreenFit::LeftEdge);
    r.Field("RightEdge", &ScreenFit::RightEdge);
    r.Field("TopEdge", &ScreenFit::TopEdge);
    r.Field("BottomEdge", &ScreenFit::BottomEdge);
}

REGISTER_COMPONENT(FullScreen) {
    r.Field("ExtendToTop", &FullScreen::ExtendToTop);
    r.Field("ExtendToBottom", &FullScreen::ExtendToBottom);
    r.Field("ExtendToLeft", &FullScreen::ExtendToLeft);
    r.Field("ExtendToRight", &FullScreen::ExtendToRight);
}

// Nothing to set by name; the empty block still makes the type known to the registry.
REGISTER_COMPONENT(CoverFit) {}

REGISTER_COMPONENT(TabBtn) {
    r.Field("activeNode", &TabBtn::activeNode);
    r.Field("disactiveNode", &TabBtn::disactiveNode);
    r.Field("contents", &TabBtn::contents);
    // The registered name differs from the accessors behind it; data uses onActiveChange, while
    // reads and writes go through the two functions.
    r.Property("onActiveChange", &TabBtn::onActiveChangeCalls, &TabBtn::SetOnActiveChangeCalls);
    r.Field("customArg", &TabBtn::customArg);
    r.Method("OnToggleOn", &TabBtn::OnToggleOn);
    r.Method("SetActive", &TabBtn::SetActive);
}

REGISTER_COMPONENT(ShowByFunc) {
    r.Field("InvokeTarget", &ShowByFunc::InvokeTarget);
    r.Field("FuncName", &ShowByFunc::FuncName);
    r.Field("Show", &ShowByFunc::Show);
    r.Field("Targets", &ShowByFunc::Targets);
}

REGISTER_COMPONENT(CommonRedPoint) { r.Field("goRedPoint", &CommonRedPoint::goRedPoint); }

// Call this before loading a scene that has clip fields, because their paths need the loader to
// become clips.
void RegisterScreenHelperTypes() {
    VornUI::RegisterTypes();
    // Clip fields of the scene name sound files by path.
    engine::AudioClip::RegisterLoader();
}
