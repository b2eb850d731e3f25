/*
 * Wraps libcrypto's block calls, sizing the buffers for encoding and, for decoding, checking the
 * text strictly first and trimming the padding bytes afterwards.
 */
#include "engine/platform/Base64.h"

#include <openssl/evp.h>

namespace engine {

std::string Base64Encode(const uint8_t* data, size_t size) {
    // Four characters for each started group of three bytes: 4 bytes need 8. The terminating zero
    // that EVP_EncodeBlock adds falls on the string's own terminator.
    std::string out(4 * ((size + 2) / 3), '\0');
    if (size == 0) return out;
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    if (text.empty()) return std::vector<uint8_t>{};
    size_t padding = 0;
    if (text.back() == '=') ++padding;
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
    // Padding may only close the text; EVP_DecodeBlock would accept it elsewhere.
    for (size_t i = 0; i + padding < text.size(); ++i) {
        const char c = text[i];
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!ok) return std::nullopt;
    }
    std::vector<uint8_t> out(text.size() / 4 * 3);
    const int n =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0 || static_cast<size_t>(n) < padding) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes: 8 characters ending in one "=" give 6, cut
    // here to 5.
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

}  // namespace engine
