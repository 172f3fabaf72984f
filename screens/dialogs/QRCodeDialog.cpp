/*
 * Show stacks the dialog on the current page with the link as its argument, and OnUIShowArgs turns
 * that link into the image's texture.
 */
#include "screens/dialogs/QRCodeDialog.h"

#include "screens/board/BoardLinks.h"

#include "services/QRCodeImage.h"

#include "game/SUtility.h"

#include "ui/UIArgs.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"

void QRCodeDialog::Show(const std::string& URL) { BoardLinks::OverlayDialog(ITEM_NAME, {URL}, BLOCKER); }

void QRCodeDialog::Awake() {
    if (transform()->childCount() > 0) SUtility::UI_DialogAnimation_1(transform()->GetChild(0), nullptr);
}

void QRCodeDialog::OnUIShowArgs(const std::string& url) {
    engine::RawImage* image = imgQRCode.Get();
    if (image == nullptr) return;
    std::shared_ptr<engine::Texture2D> code = QRCodeImage::Of(url);
    // A null code hides the image's object. The test has to come before the move below, which
    // leaves code empty.
    image->gameObject()->SetActive(code != nullptr);
    image->SetTexture(std::move(code));
}

// Runs during static initialisation, so the string argument is tied to its handler before a dialog
// is shown.
[[maybe_unused]] static const bool qrCodeArgs =
    (VornUI::UIShowArgs::Register<QRCodeDialog>(&QRCodeDialog::OnUIShowArgs), true);

REGISTER_COMPONENT(QRCodeDialog) {
    r.Base<VornUI::UIBehaviour>();
    r.Field("imgQRCode", &QRCodeDialog::imgQRCode);
}
