#include "qr/QRCodeGenerator.h"

namespace VornPlugin::QR {

QRCodeGenerator::QRCodeGenerator() = default;

QRCode QRCodeGenerator::CreateQrCode(const std::string&, ECCLevel, bool) { return QRCode(1); }

std::string QRCodeGenerator::GetFormatString(ECCLevel, int) { return std::string(15, '0'); }

std::string QRCodeGenerator::GetVersionString(int) { return std::string(18, '0'); }

std::string QRCodeGenerator::DecToBin(int n, int width) {
    std::string bits(width > 0 ? width : 0, '0');
    for (int i = width - 1; i >= 0 && n > 0; --i, n >>= 1) bits[i] = static_cast<char>('0' + (n & 1));
    return bits;
}

int QRCodeGenerator::BinToDec(const std::string& binary) {
    int n = 0;
    for (char c : binary) n = n * 2 + (c == '1');
    return n;
}

} // namespace VornPlugin::QR
