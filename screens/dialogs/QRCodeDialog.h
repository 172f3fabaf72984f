// QRCodeDialog: shows a link as a QR code for the player to scan with a phone, on the TV edition
// where links cannot be opened.
#pragma once

#include "ui/UIBehaviour.h"

#include "engine/core/Ref.h"

#include <string>

namespace engine {
class RawImage;
} // namespace engine

class QRCodeDialog : public VornUI::UIBehaviour {
public:
    static constexpr const char* ITEM_NAME = "UI/QRCodeDialog";
    static constexpr const char* BLOCKER = "UI/AlphaBg";

    // Opens the dialog over the current page for that link.
    static void Show(const std::string& URL);

    void Awake() override;
    // The code of the link, black on white; a link too long for a code shows none.
    void OnUIShowArgs(const std::string& url);

    engine::Ref<engine::RawImage> imgQRCode;
};
