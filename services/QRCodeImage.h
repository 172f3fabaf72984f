// QRCodeImage: the QR code of a text (a link) as an engine texture, black modules on white, for the
// screens that show links on a TV.
#pragma once

#include <memory>
#include <string>

namespace engine {
class Texture2D;
} // namespace engine

namespace QRCodeImage {

// Null, with one logged line, when the text is too long for the largest symbol or cannot be encoded;
// the caller then shows no code.
std::shared_ptr<engine::Texture2D> Of(const std::string& text);

} // namespace QRCodeImage
