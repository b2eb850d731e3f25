#pragma once
#include <concepts>
#include <limits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "framework/xml/XmlElement.h"

namespace NORVA {

class XmlFieldWriter;
class XmlFieldReader;

// A record the xml serialiser can store: it names its root element and lists
// its fields once for both directions.
//   struct SaveSlot {
//       std::string name; int coins = 0; std::vector<int> items;
//       static const char* XmlTypeName() { return "SaveSlot"; }
//       template <typename V> void XmlFields(V& v) { v("name", name); v("coins", coins); v("items", items); }
//   };
// Field types: std::string, bool, integers, float, double, enumerations (by
// their number), Vector2, Vector3, Color, other records, and std::vector of
// any of these.
template <typename T>
concept XmlRecord = std::default_initializable<T> && requires(T& t, XmlFieldWriter& w, XmlFieldReader& r) {
    { T::XmlTypeName() } -> std::convertible_to<std::string_view>;
    t.XmlFields(w);
    t.XmlFields(r);
};

// Writes records as xml elements and reads them back. Each field is an
// element named after it; a list holds one element per item, named after
// the item's type ("int", "string", "boolean", "float", a record's name...).
// Reading ignores unknown elements and leaves fields whose element is
// missing at their default; a value that does not parse fails the read.
class XmlSerializer {
public:
    template <XmlRecord T>
    static std::string Serialize(const T& obj) {
        return ToElement(obj).ToString(true);
    }

    template <XmlRecord T>
    static XmlElement ToElement(const T& obj) {
        XmlElement root(T::XmlTypeName());
        WriteValue(root, obj);
        return root;
    }

    // None, with the reason in `error`, for malformed xml, another root
    // element or a value that does not parse.
    template <XmlRecord T>
    static std::optional<T> Deserialize(std::string_view xml, std::string* error = nullptr) {
        std::string reason;
        std::optional<XmlElement> root = XmlElement::Parse(xml, &reason);
        std::optional<T> result;
        if (root) result = FromElement<T>(*root, reason);
        if (!result && error) *error = reason;
        return result;
    }

    template <XmlRecord T>
    static std::optional<T> FromElement(const XmlElement& root, std::string& error) {
        if (root.GetName() != std::string_view(T::XmlTypeName())) {
            error =
                "<" + root.GetName() + "> was not expected; the root must be <" + std::string(T::XmlTypeName()) + ">";
            return std::nullopt;
        }
        T obj{};
        if (!ReadValue(root, obj, error)) return std::nullopt;
        return obj;
    }

    template <typename F>
    static void WriteValue(XmlElement& e, const F& value);
    template <typename F>
    static bool ReadValue(const XmlElement& e, F& value, std::string& error);

    // The element name of a list item of type F.
    template <typename F>
    static const char* ItemName();

    // Text forms of the plain values.
    static std::string FormatBool(bool v) { return v ? "true" : "false"; }
    static std::string FormatDouble(double v, bool asFloat);
    static bool ParseBool(std::string_view text, bool& out);
    static bool ParseSigned(std::string_view text, long long& out, long long min, long long max);
    static bool ParseUnsigned(std::string_view text, unsigned long long& out, unsigned long long max);
    static bool ParseDouble(std::string_view text, double& out);
    static bool ParseFloat(std::string_view text, float& out);

private:
    template <typename F>
    struct IsVector : std::false_type {};
    template <typename E, typename A>
    struct IsVector<std::vector<E, A>> : std::true_type {};

    static bool BadValue(const XmlElement& e, const char* kind, std::string& error);
};

// Adds one child element per field.
class XmlFieldWriter {
public:
    explicit XmlFieldWriter(XmlElement& parent) : mParent(parent) {}
    template <typename F>
    void operator()(const char* name, const F& value) {
        XmlSerializer::WriteValue(mParent.AddChild(name), value);
    }

private:
    XmlElement& mParent;
};

// Reads each field from the child element of its name, when there is one.
class XmlFieldReader {
public:
    XmlFieldReader(const XmlElement& parent, std::string& error) : mParent(parent), mError(error) {}
    template <typename F>
    void operator()(const char* name, F& value) {
        if (!mOk) return;
        if (const XmlElement* child = mParent.FindChild(name))
            if (!XmlSerializer::ReadValue(*child, value, mError)) mOk = false;
    }
    bool Ok() const { return mOk; }

private:
    const XmlElement& mParent;
    std::string& mError;
    bool mOk = true;
};

template <typename F>
const char* XmlSerializer::ItemName() {
    if constexpr (std::is_same_v<F, std::string>) return "string";
    else if constexpr (std::is_same_v<F, bool>) return "boolean";
    else if constexpr (std::is_same_v<F, float>) return "float";
    else if constexpr (std::is_same_v<F, double>) return "double";
    else if constexpr (std::is_enum_v<F>) return "int";
    else if constexpr (std::is_integral_v<F> && std::is_signed_v<F>) return sizeof(F) > 4 ? "long" : "int";
    else if constexpr (std::is_integral_v<F>) return sizeof(F) > 4 ? "unsignedLong" : "unsignedInt";
    else if constexpr (std::is_same_v<F, engine::Vector2>) return "Vector2";
    else if constexpr (std::is_same_v<F, engine::Vector3>) return "Vector3";
    else if constexpr (std::is_same_v<F, engine::Color>) return "Color";
    else if constexpr (XmlRecord<F>) return F::XmlTypeName();
    else static_assert(sizeof(F) == 0, "this type cannot be a list item in xml");
}

template <typename F>
void XmlSerializer::WriteValue(XmlElement& e, const F& value) {
    if constexpr (std::is_same_v<F, std::string>) {
        e.SetText(value);
    } else if constexpr (std::is_same_v<F, bool>) {
        e.SetText(FormatBool(value));
    } else if constexpr (std::is_floating_point_v<F>) {
        e.SetText(FormatDouble(static_cast<double>(value), std::is_same_v<F, float>));
    } else if constexpr (std::is_enum_v<F>) {
        e.SetText(std::to_string(static_cast<long long>(value)));
    } else if constexpr (std::is_integral_v<F>) {
        e.SetText(std::to_string(value));
    } else if constexpr (std::is_same_v<F, engine::Vector2>) {
        XmlFieldWriter w(e);
        w("x", value.x);
        w("y", value.y);
    } else if constexpr (std::is_same_v<F, engine::Vector3>) {
        XmlFieldWriter w(e);
        w("x", value.x);
        w("y", value.y);
        w("z", value.z);
    } else if constexpr (std::is_same_v<F, engine::Color>) {
        XmlFieldWriter w(e);
        w("r", value.r);
        w("g", value.g);
        w("b", value.b);
        w("a", value.a);
    } else if constexpr (IsVector<F>::value) {
        using E = typename F::value_type;
        static_assert(!IsVector<E>::value, "lists of lists cannot be stored in xml");
        for (const E& item : value) WriteValue(e.AddChild(ItemName<E>()), item);
    } else if constexpr (XmlRecord<F>) {
        // The field list only reads the record when writing.
        XmlFieldWriter w(e);
        const_cast<F&>(value).XmlFields(w);
    } else {
        static_assert(sizeof(F) == 0, "this type cannot be stored in xml");
    }
}

template <typename F>
bool XmlSerializer::ReadValue(const XmlElement& e, F& value, std::string& error) {
    if constexpr (std::is_same_v<F, std::string>) {
        value = e.GetText();
        return true;
    } else if constexpr (std::is_same_v<F, bool>) {
        return ParseBool(e.GetText(), value) || BadValue(e, "a boolean", error);
    } else if constexpr (std::is_floating_point_v<F>) {
        if constexpr (std::is_same_v<F, float>) {
            return ParseFloat(e.GetText(), value) || BadValue(e, "a number", error);
        } else {
            double d = 0;
            if (!ParseDouble(e.GetText(), d)) return BadValue(e, "a number", error);
            value = static_cast<F>(d);
            return true;
        }
    } else if constexpr (std::is_enum_v<F>) {
        using U = std::underlying_type_t<F>;
        U raw{};
        if (!ReadValue(e, raw, error)) return false;
        value = static_cast<F>(raw);
        return true;
    } else if constexpr (std::is_integral_v<F> && std::is_signed_v<F>) {
        long long v = 0;
        if (!ParseSigned(e.GetText(), v, std::numeric_limits<F>::min(), std::numeric_limits<F>::max()))
            return BadValue(e, "an integer in range", error);
        value = static_cast<F>(v);
        return true;
    } else if constexpr (std::is_integral_v<F>) {
        unsigned long long v = 0;
        if (!ParseUnsigned(e.GetText(), v, std::numeric_limits<F>::max()))
            return BadValue(e, "an unsigned integer in range", error);
        value = static_cast<F>(v);
        return true;
    } else if constexpr (std::is_same_v<F, engine::Vector2>) {
        XmlFieldReader r(e, error);
        r("x", value.x);
        r("y", value.y);
        return r.Ok();
    } else if constexpr (std::is_same_v<F, engine::Vector3>) {
        XmlFieldReader r(e, error);
        r("x", value.x);
        r("y", value.y);
        r("z", value.z);
        return r.Ok();
    } else if constexpr (std::is_same_v<F, engine::Color>) {
        XmlFieldReader r(e, error);
        r("r", value.r);
        r("g", value.g);
        r("b", value.b);
        r("a", value.a);
        return r.Ok();
    } else if constexpr (IsVector<F>::value) {
        using E = typename F::value_type;
        value.clear();
        const std::string_view itemName = ItemName<E>();
        for (const XmlElement& child : e.Children()) {
            if (child.GetName() != itemName) continue;
            E item{};
            if (!ReadValue(child, item, error)) return false;
            value.push_back(std::move(item));
        }
        return true;
    } else if constexpr (XmlRecord<F>) {
        XmlFieldReader r(e, error);
        value.XmlFields(r);
        return r.Ok();
    } else {
        static_assert(sizeof(F) == 0, "this type cannot be read from xml");
    }
}

}  // namespace NORVA
