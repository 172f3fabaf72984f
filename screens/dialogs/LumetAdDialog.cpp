/*
 * Shows the advertisement module's cached ad and lets the player claim its reward. Show sends the
 * reward callback through the UI arguments to OnUIShowArgs, which keeps it, takes the ad's info
 * and starts loading the pictures. GetReward sends the claim, and a granted one closes the dialog
 * before the callback is told. Answers that arrive late go through a Ref that is tested first,
 * because the dialog may be gone by then.
 */
#include "screens/dialogs/LumetAdDialog.h"

#include "screens/board/BoardLinks.h"
#include "screens/common/MenuBackBtn.h"
#include "screens/common/ScreenKit.h"

#include "services/AdsModule.h"
#include "services/LumetAds.h"

#include "game/Client.h"
#include "game/SUtility.h"

#include "ui/UIArgs.h"
#include "ui/focus/FocusManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/Image.h"

#include <utility>

namespace {

AdsModule* Ads() { return Client::Ins ? Client::Ins->Get<AdsModule>() : nullptr; }

// A picture into its image; an image without one is hidden rather than drawn as a blank square.
void ShowTexture(const engine::Ref<engine::RawImage>& image, const std::shared_ptr<engine::Texture2D>& texture) {
    engine::RawImage* raw = image.Get();
    if (raw == nullptr) return;
    raw->SetTexture(texture);
    raw->gameObject()->SetActive(texture != nullptr);
}

} // namespace

void LumetAdDialog::Show(std::function<void(bool)> onReward) {
    AdsModule* ads = Ads();
    // With no module or no cached ad, nothing opens and onReward is never called.
    if (!ads || !ads->LumetAdInfo()) return;
    BoardLinks::OverlayDialog(TEMPLATE, {std::move(onReward)}, BLOCKER);
}

void LumetAdDialog::Awake() {
    if (transform()->childCount() > 0) SUtility::UI_DialogAnimation_1(transform()->GetChild(0), nullptr);
}

void LumetAdDialog::OnUIShowArgs(std::function<void(bool)> reward) {
    onReward = std::move(reward);
    AdsModule* ads = Ads();
    info = ads ? ads->LumetAdInfo() : nullptr;
    // Both images are hidden before the load starts; done afterwards, this could wipe pictures
    // that a quick load had already delivered.
    ShowTexture(img, nullptr);
    ShowTexture(QRCode, nullptr);
    if (info) {
        engine::Ref<LumetAdDialog> self(this);
        info->LoadADTextureAysnc([self] {
            if (LumetAdDialog* dialog = self.Get()) dialog->ShowPictures();
        });
    }
    ScreenKit::SetShown(goInstall, info && info->ADType == LumetAdType::Install);
    ScreenKit::SetShown(goView, info && info->ADType == LumetAdType::View);
    ScreenKit::SetShown(btnBack, false);
    StartCoroutine(ShowBackLater());
}

void LumetAdDialog::ShowPictures() {
    if (!info) return;
    ShowTexture(img, info->ADTexture);
    ShowTexture(QRCode, info->QRCodeTexture);
}

engine::Coroutine LumetAdDialog::ShowBackLater() {
    co_await engine::WaitForSeconds(BACK_DELAY_SECONDS);
    ScreenKit::SetShown(btnBack, true);
}

void LumetAdDialog::Update() {
    if (!MenuBackBtn::BackKeyPlatform || !engine::BackKey::Released()) return;
    // The back key is this dialog's, also while its button is still hidden: the menu under it
    // must not take the press.
    engine::BackKey::Take();
    // With remote navigation the back button's cancel item answers the key (only once it shows).
    if (VornPlugin::Focus::FocusManager::HasIns() && VornPlugin::Focus::FocusManager::Ins()->Enable()) return;
    // During the first 3 seconds the button is hidden, so the press is taken but closes nothing.
    engine::GameObject* back = btnBack.Get();
    if (back && back->activeSelf()) OnCloseClick();
}

// An ad already rewarded gets a message, while a claim still waiting for its answer is ignored
// silently.
void LumetAdDialog::GetReward() {
    if (!info) return;
    if (info->IsRewarded) {
        ScreenKit::Tip(ALREADY_REWARDED);
        return;
    }
    if (claiming_) return;
    claiming_ = true;
    engine::Ref<LumetAdDialog> self(this);
    // The callback is copied into the lambda, so the caller hears the result even if the dialog
    // has closed meanwhile. The claiming mark is cleared on either result, which lets a refused
    // claim be tried again.
    info->GetReward([self, reward = onReward](bool ret) {
        if (LumetAdDialog* dialog = self.Get()) dialog->claiming_ = false;
        if (ret && self.Get()) self->OnCloseClick();
        if (reward) reward(ret);
    });
}

void LumetAdDialog::OnCloseClick() { BoardLinks::Back(); }

// The module is told here and not in OnCloseClick, so the ad is finished with on the UI close
// itself, whichever path led to it.
void LumetAdDialog::OnUIClose() {
    UIBehaviour::OnUIClose();
    if (AdsModule* ads = Ads()) ads->CloseLumetAd();
}

// Runs during static initialization, so the handler is known before a dialog can be shown. The
// values Show passes must line up with the parameters of OnUIShowArgs.
[[maybe_unused]] static const bool lumetAdArgs =
    (VornUI::UIShowArgs::Register<LumetAdDialog>(&LumetAdDialog::OnUIShowArgs), true);

// The names are plain strings: renaming a member does not change the name it is registered under.
REGISTER_COMPONENT(LumetAdDialog) {
    r.Base<VornUI::UIBehaviour>();
    r.Field("img", &LumetAdDialog::img);
    r.Field("QRCode", &LumetAdDialog::QRCode);
    r.Field("btnBack", &LumetAdDialog::btnBack);
    r.Field("goInstall", &LumetAdDialog::goInstall);
    r.Field("goView", &LumetAdDialog::goView);
    r.Method("GetReward", &LumetAdDialog::GetReward);
    r.Method("OnCloseClick", &LumetAdDialog::OnCloseClick);
}
