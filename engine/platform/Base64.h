#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Standard Base64 (RFC 4648 alphabet, "=" padding), through libcrypto.
std::string Base64Encode(const uint8_t* data, size_t size);
inline std::string Base64Encode(const std::vector<uint8_t>& data) { return Base64Encode(data.data(), data.size()); }
// The decoded bytes, or nothing when the text is not padded Base64 (white
// space, a wrong length or a character outside the alphabet).
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace engine
