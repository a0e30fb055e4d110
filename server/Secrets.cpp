/*
 * Makes the random values and hashes for the players' secrets with OpenSSL. Random bytes become
 * hex texts or ids, a secret is hashed together with its salt, and hashes are compared without
 * stopping at the first difference. A failing random source or hash throws, so no half-made value
 * is returned.
 */
#include "Secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace zarnoth_server {

namespace {

std::string Hex(const unsigned char* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High half first: the byte 175 (0xAF) gives "af".
        text.push_back(kDigits[data[i] >> 4]);
        text.push_back(kDigits[data[i] & 15]);
    }
    return text;
}

void RandomBytes(unsigned char* out, int count) {
    if (RAND_bytes(out, count) != 1) throw std::runtime_error("the random source failed");
}

}  // namespace

std::string RandomHex(int bytes) {
    std::vector<unsigned char> data(static_cast<std::size_t>(bytes));
    RandomBytes(data.data(), bytes);
    return Hex(data.data(), data.size());
}

std::uint64_t RandomId() {
    unsigned char data[8];
    RandomBytes(data, 8);
    std::uint64_t id = 0;
    for (unsigned char b : data) id = (id << 8) | b;
    // Dropping two bits leaves at most 2^62 - 1, which stays positive in the signed 64-bit numbers
    // the ids are stored as.
    return id >> 2;
}

std::string SecretHash(const std::string& salt, const std::string& secret) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // The salt goes in before the secret; with another order no stored hash would match any more.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), salt.data(), salt.size()) != 1 ||
        EVP_DigestUpdate(context.get(), secret.data(), secret.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(digest, length);
}

bool SameSecret(const std::string& a, const std::string& b) {
    // CRYPTO_memcmp reads a.size() bytes of both texts, so the sizes must be found equal first.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace zarnoth_server
