#pragma once
#include <string>
#include <variant>

namespace engine {

class Object;

// The one optional argument of a call by name (messages, scheduled calls,
// animation events, button clicks, native host messages).
using Variant = std::variant<std::monostate, bool, int, float, std::string, Object*>;

inline bool VariantIsEmpty(const Variant& v) { return std::holds_alternative<std::monostate>(v); }

}  // namespace engine
