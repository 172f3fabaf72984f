#include "qr/QRGenerator.h"

namespace VornPlugin::QR {

QRTexture QRGenerator::EncodeString(const std::string& text) {
    return EncodeString(text, QRColor::Black(), QRColor::White(), ECCLevel::L);
}

QRTexture QRGenerator::EncodeString(const std::string& text, QRColor dark, QRColor light) {
    return EncodeString(text, dark, light, ECCLevel::L);
}

QRTexture QRGenerator::EncodeString(const std::string& text, QRColor dark, QRColor light,
                                    ECCLevel errorCorrectionLevel) {
    QRCodeGenerator generator;
    return generator.CreateQrCode(text, errorCorrectionLevel, false).GetGraphic(PIXELS_PER_MODULE, dark, light);
}

} // namespace VornPlugin::QR
