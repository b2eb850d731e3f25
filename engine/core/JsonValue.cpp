/*
 * Prints shortened JSON values and tracks, per thread, which place in the data is being read, so
 * that a warning can show both. Contexts form a chain through mPrevious: each makes itself current
 * when built and puts back the one before it when destroyed. They must therefore end in reverse
 * order, on the thread that made them, as local variables do.
 */
#include "engine/core/JsonValue.h"

#include "engine/runtime/Debug.h"

namespace engine {
namespace {
// Deeper than this, an excerpt shows "..." for the rest.
constexpr int kExcerptDepth = 8;

thread_local const JsonReadContext* t_context = nullptr;

// The limit is checked between pieces, so the text may run somewhat past it and the caller trims
// it. A huge array costs only the few elements that fill the limit.
void Append(const nlohmann::json& j, std::string& out, size_t limit, int depth) {
    if (out.size() > limit) return;
    // The outermost value has depth 0, so nine levels are shown and a value at depth 9 becomes
    // "...".
    if (depth > kExcerptDepth) {
        out += "...";
        return;
    }
    if (j.is_array()) {
        out += '[';
        bool first = true;
        for (const auto& v : j) {
            if (out.size() > limit) break;
            if (!first) out += ',';
            first = false;
            Append(v, out, limit, depth + 1);
        }
        out += ']';
    } else if (j.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [k, v] : j.items()) {
            if (out.size() > limit) break;
            if (!first) out += ',';
            first = false;
            // Wrapping the key in a JSON value gives it quotes and escapes.
            out += nlohmann::json(k.substr(0, limit)).dump();
            out += ':';
            Append(v, out, limit, depth + 1);
        }
        out += '}';
    } else if (j.is_string()) {
        // Only the start of a long string is quoted; dump escapes control characters and NUL.
        out += nlohmann::json(j.get_ref<const std::string&>().substr(0, limit)).dump();
    } else {
        out += j.dump();
    }
}
}  // namespace

std::string JsonExcerpt(const nlohmann::json& value, size_t maxLength) {
    std::string out;
    Append(value, out, maxLength, 0);
    // A cut value ends up longer than the limit, which is how the cut is noticed: a long string
    // shortened to 60 characters gains two quotes and makes 62. It is then reduced to 57
    // characters plus the dots, 60 in all.
    if (out.size() > maxLength) {
        out.resize(maxLength > 3 ? maxLength - 3 : 0);
        out += "...";
    }
    return out;
}

// mJoined keeps its default of true, as the text is already complete.
JsonReadContext::JsonReadContext(std::string where) : mWhere(std::move(where)), mPrevious(t_context) {
    t_context = this;
}

// Keeps only views, so entering a field builds no string; mJoined is false until Current is
// called.
JsonReadContext::JsonReadContext(std::string_view source, std::string_view where, std::string_view field)
    : mSource(source), mPlace(where), mField(field), mJoined(false), mPrevious(t_context) {
    t_context = this;
}

JsonReadContext::JsonReadContext(std::string_view source, std::string_view objectPath, std::string_view componentType,
                                 std::string_view field)
    : mSource(source),
      mPlace(objectPath),
      mComponentType(componentType),
      mField(field),
      mComponentPlace(true),
      mJoined(false),
      mPrevious(t_context) {
    t_context = this;
}

JsonReadContext::~JsonReadContext() { t_context = mPrevious; }

// Joins the text on the first request and keeps it in the context for later warnings, giving for
// example "level: object 'A/B' component Lamp: field 'size'". The pointer is good only while that
// context lives.
const std::string* JsonReadContext::Current() {
    if (!t_context) return nullptr;
    if (!t_context->mJoined) {
        std::string& w = t_context->mWhere;
        w.append(t_context->mSource).append(": ");
        if (t_context->mComponentPlace) w.append("object '");
        w.append(t_context->mPlace);
        if (t_context->mComponentPlace) w.append("' component ").append(t_context->mComponentType);
        w.append(": field '");
        w.append(t_context->mField).append("'");
        t_context->mJoined = true;
    }
    return &t_context->mWhere;
}

namespace detail {
void WarnIntegerClamped(const nlohmann::json& value, const std::string& used) {
    const std::string* where = JsonReadContext::Current();
    Debug::LogWarning((where ? *where : std::string("a data value")) + ": the number " + JsonExcerpt(value) +
                      " does not fit an integer field; " + used + " is used");
}
}  // namespace detail

}  // namespace engine
