/*
 * Reads each part of a math value through At, which puts a default in place of anything missing or
 * not a number, so malformed data gives defaults rather than an exception. The JSON library picks
 * these adl_serializer specializations by type, so code that converts a math type must include
 * this header. Writing produces arrays, a form that reading accepts.
 */
#pragma once
// JSON forms of the math types, so that scene and template data can set them:
// vectors as [x, y, z] arrays (or {"x":..} objects), quaternions as Euler
// degrees [x, y, z] or [x, y, z, w], colours as [r, g, b, a] (a defaults to 1),
// rectangles as [x, y, width, height].
#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine::jsonmath {
// Arrays are read by position and objects by key. As a Vector3, {"y": 2} gives (0, 2, 0) and [1,
// "a"] gives (1, 0, 0); null gives all defaults, replacing what the variable held.
inline float At(const nlohmann::json& j, size_t i, const char* key, float def) {
    if (j.is_array()) return i < j.size() && j[i].is_number() ? j[i].get<float>() : def;
    if (j.is_object()) {
        auto it = j.find(key);
        return it != j.end() && it->is_number() ? it->get<float>() : def;
    }
    return def;
}
}  // namespace engine::jsonmath

namespace nlohmann {
template <>
struct adl_serializer<engine::Vector2> {
    // Elements past the second are ignored: [1, 2, 3] reads as (1, 2).
    static void from_json(const json& j, engine::Vector2& v) {
        v = {engine::jsonmath::At(j, 0, "x", 0), engine::jsonmath::At(j, 1, "y", 0)};
    }
    static void to_json(json& j, const engine::Vector2& v) { j = json::array({v.x, v.y}); }
};
template <>
struct adl_serializer<engine::Vector3> {
    static void from_json(const json& j, engine::Vector3& v) {
        using engine::jsonmath::At;
        v = {At(j, 0, "x", 0), At(j, 1, "y", 0), At(j, 2, "z", 0)};
    }
    static void to_json(json& j, const engine::Vector3& v) { j = json::array({v.x, v.y, v.z}); }
};
template <>
struct adl_serializer<engine::Vector4> {
    static void from_json(const json& j, engine::Vector4& v) {
        using engine::jsonmath::At;
        // A missing w is 0 here, unlike the 1 used for a quaternion's w or a colour's alpha.
        v = {At(j, 0, "x", 0), At(j, 1, "y", 0), At(j, 2, "z", 0), At(j, 3, "w", 0)};
    }
    static void to_json(json& j, const engine::Vector4& v) { j = json::array({v.x, v.y, v.z, v.w}); }
};
template <>
struct adl_serializer<engine::Quaternion> {
    static void from_json(const json& j, engine::Quaternion& q) {
        using engine::jsonmath::At;
        // Only an array of exactly four is taken as raw components. Everything else is read as
        // degrees, so [0, 90, 0] is a quarter turn about y, and an object's "w" key is ignored.
        if (j.is_array() && j.size() == 4)
            q = engine::Quaternion(At(j, 0, "x", 0), At(j, 1, "y", 0), At(j, 2, "z", 0), At(j, 3, "w", 1));
        else q = engine::Quaternion::Euler(At(j, 0, "x", 0), At(j, 1, "y", 0), At(j, 2, "z", 0));
    }
    // All four components are written, since an array of three would be read back as degrees.
    static void to_json(json& j, const engine::Quaternion& q) { j = json::array({q.x, q.y, q.z, q.w}); }
};
template <>
struct adl_serializer<engine::Color> {
    static void from_json(const json& j, engine::Color& c) {
        using engine::jsonmath::At;
        // [1, 0, 0] is opaque red, and a value of the wrong kind becomes opaque black.
        c = engine::Color(At(j, 0, "r", 0), At(j, 1, "g", 0), At(j, 2, "b", 0), At(j, 3, "a", 1));
    }
    static void to_json(json& j, const engine::Color& c) { j = json::array({c.r, c.g, c.b, c.a}); }
};
template <>
struct adl_serializer<engine::Rect> {
    static void from_json(const json& j, engine::Rect& r) {
        using engine::jsonmath::At;
        // The object form needs the full keys "width" and "height"; other spellings leave the size
        // at 0.
        r = engine::Rect(At(j, 0, "x", 0), At(j, 1, "y", 0), At(j, 2, "width", 0), At(j, 3, "height", 0));
    }
    static void to_json(json& j, const engine::Rect& r) { j = json::array({r.x, r.y, r.width, r.height}); }
};
}  // namespace nlohmann
