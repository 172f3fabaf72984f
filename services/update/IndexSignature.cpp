/*
 * Checks the Ed25519 signature of an update reply. The signed text is rebuilt from the parsed
 * object, so it matches when the JSON writer reproduces the signer's bytes exactly.
 */
#include "services/update/IndexSignature.h"

#include "foundation/security/Base64.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace VornPlugin::Update {

using VornPlugin::Data::Json::JObject;
using VornPlugin::Data::Json::JObjectPtr;

std::string IndexSignature::SignedText(const JObjectPtr& p) {
    auto copy = std::make_shared<JObject>();
    // The top-level "Sig" alone is dropped; a member of that name deeper inside stays part of the
    // text.
    for (const auto& [name, value] : *p) {
        if (name != "Sig") copy->Add(name, value);
    }
    return copy->ToString();
}

bool IndexSignature::Verify(const JObjectPtr& p, const std::string& publicKeyPem, std::string& why) {
    // A null p ends here too, which is why SignedText may dereference it further down.
    auto sig = p ? p->Item("Sig") : nullptr;
    if (!sig || !sig->IsString()) {
        why = "the update index is not signed";
        return false;
    }
    Security::Bytes signature;
    try {
        signature = Security::Base64::Decode(sig->AsString());
    } catch (const std::exception&) {
        why = "the update index's signature is not Base64";
        return false;
    }
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(publicKeyPem.data(), static_cast<int>(publicKeyPem.size())), &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) {
        why = "the publisher key setting is not an Ed25519 public key";
        return false;
    }
    const std::string text = SignedText(p);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so no digest is named and the one-shot EVP_DigestVerify is
    // used. Failure can be 0 or a negative number, hence the comparisons with 1.
    const bool ok = ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
                    EVP_DigestVerify(ctx.get(), signature.data(), signature.size(),
                                     reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
    if (!ok) why = "the update index's signature does not match";
    return ok;
}

} // namespace VornPlugin::Update
