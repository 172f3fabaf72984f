// AESFileUtil: AESUtil applied to whole files (Base64 text inside). Writes replace the file
// atomically; any file error raises CryptoException.
#pragma once

#include "foundation/security/AESUtil.h"
#include "foundation/security/CipherFileUtil.h"

namespace VornPlugin::Security {

class AESFileUtil : public CipherFileUtil<AESUtil> {};

} // namespace VornPlugin::Security
