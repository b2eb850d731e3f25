#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace NORVA {

// A value held as text, converted implicitly from and to strings, numbers
// and bools. Numbers become their decimal text (floating-point numbers the
// shortest text that reads back exactly), bools "True" or "False". Reading a
// number or bool parses the text (blanks around it are allowed; bools in any
// letter case); text that is no such value, or out of the type's range,
// throws std::invalid_argument. TryAs<T>() is the non-throwing form.
class DataValue {
public:
    DataValue() = default;
    DataValue(std::string value) : RealValue(std::move(value)) {}
    DataValue(std::string_view value) : RealValue(value) {}
    DataValue(const char* value) : RealValue(value ? value : "") {}
    DataValue(float value);
    DataValue(double value);
    DataValue(int value);
    DataValue(unsigned value);
    DataValue(uint8_t value);
    DataValue(int64_t value);
    DataValue(bool value) : RealValue(value ? "True" : "False") {}

    std::string RealValue;

    operator std::string() const { return RealValue; }
    operator float() const { return As<float>(); }
    operator double() const { return As<double>(); }
    operator bool() const { return As<bool>(); }
    operator int() const { return As<int>(); }
    operator unsigned() const { return As<unsigned>(); }
    operator uint8_t() const { return As<uint8_t>(); }
    operator int64_t() const { return As<int64_t>(); }

    // The text parsed as T (float, double, bool, int, unsigned, uint8_t, int64_t), or nothing.
    template <typename T>
    std::optional<T> TryAs() const;
    // The text parsed as T; throws std::invalid_argument when it is not one.
    template <typename T>
    T As() const;
};

extern template std::optional<float> DataValue::TryAs<float>() const;
extern template std::optional<double> DataValue::TryAs<double>() const;
extern template std::optional<bool> DataValue::TryAs<bool>() const;
extern template std::optional<int> DataValue::TryAs<int>() const;
extern template std::optional<unsigned> DataValue::TryAs<unsigned>() const;
extern template std::optional<uint8_t> DataValue::TryAs<uint8_t>() const;
extern template std::optional<int64_t> DataValue::TryAs<int64_t>() const;
extern template float DataValue::As<float>() const;
extern template double DataValue::As<double>() const;
extern template bool DataValue::As<bool>() const;
extern template int DataValue::As<int>() const;
extern template unsigned DataValue::As<unsigned>() const;
extern template uint8_t DataValue::As<uint8_t>() const;
extern template int64_t DataValue::As<int64_t>() const;

}  // namespace NORVA
