/*
 * Encodes a text into QR pixels and makes a point-filtered texture of them, turning encoder
 * failures into a null result so that callers need no exception handling.
 */
#include "services/QRCodeImage.h"

#include "qr/QRGenerator.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

#include <exception>

namespace QRCodeImage {

std::shared_ptr<engine::Texture2D> Of(const std::string& text) {
    try {
        const VornPlugin::QR::QRTexture code = VornPlugin::QR::QRGenerator::EncodeString(text);
        // The encoder can also report failure by an empty result instead of an exception. The log
        // gives only the size of the text, since a link may carry a login token.
        if (code.Empty()) {
            engine::Log::Warning("QR code: nothing drawn for a text of " + std::to_string(text.size()) + " bytes");
            return nullptr;
        }
        auto texture = engine::Texture2D::FromPixels(code.Width, code.Height, code.Pixels);
        // Modules stay sharp squares at any size on screen.
        if (texture) texture->SetFilterMode(engine::FilterMode::Point);
        return texture;
    } catch (const VornPlugin::QR::DataTooLongException&) {
        engine::Log::Warning("QR code: a text of " + std::to_string(text.size()) +
                             " bytes is too long for the largest symbol; no code is shown");
    } catch (const std::exception& e) {
        // Covers standard exceptions from making the texture as well as from encoding, as both
        // happen inside the try block.
        engine::Log::Warning(std::string("QR code: cannot encode the text: ") + e.what());
    }
    return nullptr;
}

} // namespace QRCodeImage
