#pragma once
#include <concepts>
#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

// Template tables: read-only row tables written out in code, built once on
// first use and looked up by a composite text key whose parts are joined
// with ":".
//
// A table is a row class deriving from QDTemplate<itself>, with `key` as its
// first field, its own columns after it, a constructor that sets them, and
// one static function that adds the rows in order:
//
//   class FruitTemplate : public QDTemplate<FruitTemplate> {
//   public:
//       FruitTemplate(std::string k, std::string colour, int price)
//           : key(std::move(k)), Colour(std::move(colour)), Price(price) {}
//       std::string key;
//       std::string Colour;
//       int Price = 0;
//       static void BuildRows(TemplateRows<FruitTemplate>& rows) {
//           rows.Add("Red:apple", "red", 3);
//           rows.Add("Red:cherry", "red", 1);
//       }
//   };
//
//   const FruitTemplate* apple = FruitTemplate::Tem("Red", "apple");  // null when absent
//   std::vector<const FruitTemplate*> reds = FruitTemplate::Lis("Red");
//   for (const FruitTemplate& row : FruitTemplate::Dic()) ...         // in BuildRows order
//
// Key parts may be texts, integers (decimal digits), bools ("True"/"False"),
// floating-point numbers (shortest exact form), single chars, or enums; an
// enum contributes its value's name, which its namespace provides as a free
// function `EnumName(E)` returning something convertible to std::string_view.

namespace NORVA {

template <typename T>
concept TemplateKeyEnum = std::is_enum_v<T> && requires(T v) {
    { EnumName(v) } -> std::convertible_to<std::string_view>;
};

// Appends the text form of one key part.
template <typename T>
void AppendTemplateKey(std::string& out, const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_pointer_v<V> && std::is_convertible_v<const V&, std::string_view>) {
        if (value) out.append(std::string_view(value));  // a null text contributes nothing
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        out.append(std::string_view(value));
    } else if constexpr (std::is_same_v<V, bool>) {
        out.append(value ? "True" : "False");
    } else if constexpr (std::is_same_v<V, char>) {
        out.push_back(value);
    } else if constexpr (std::is_integral_v<V> || std::is_floating_point_v<V>) {
        fmt::format_to(std::back_inserter(out), "{}", value);
    } else if constexpr (std::is_enum_v<V>) {
        static_assert(TemplateKeyEnum<V>,
                      "an enum used in a template key needs a free function EnumName(E) in its namespace "
                      "returning the value's name");
        out.append(std::string_view(EnumName(value)));
    } else {
        static_assert(sizeof(V) == 0, "unsupported template key part type");
    }
}

// The text form of one key part.
template <typename T>
std::string TemplateKeyText(const T& value) {
    std::string out;
    AppendTemplateKey(out, value);
    return out;
}

// The key parts joined with ":".
template <typename First, typename... Rest>
std::string JoinTemplateKey(const First& first, const Rest&... rest) {
    std::string out;
    AppendTemplateKey(out, first);
    ((out.push_back(':'), AppendTemplateKey(out, rest)), ...);
    return out;
}

template <typename Row>
class TemplateRows;
template <typename Row>
class QDTemplate;

// A table's rows by key, walked in the order they were added. Row addresses
// stay fixed for the life of the table.
template <typename Row>
class TemplateDictionary {
public:
    using const_iterator = typename std::deque<Row>::const_iterator;

    // The row stored under exactly this key, or null.
    const Row* Find(std::string_view key) const {
        auto it = mIndex.find(key);
        return it == mIndex.end() ? nullptr : it->second;
    }
    bool TryGetValue(std::string_view key, const Row*& row) const {
        row = Find(key);
        return row != nullptr;
    }
    bool ContainsKey(std::string_view key) const { return mIndex.count(key) != 0; }
    size_t Count() const { return mRows.size(); }
    bool Empty() const { return mRows.empty(); }
    // The row added index-th (0 first); throws std::out_of_range past the end.
    const Row& At(size_t index) const { return mRows.at(index); }

    const_iterator begin() const { return mRows.begin(); }
    const_iterator end() const { return mRows.end(); }

private:
    friend class TemplateRows<Row>;
    friend class QDTemplate<Row>;

    void Clear() {
        mIndex.clear();
        mRows.clear();
    }

    // Keys are views of the rows' own `key` fields, which never change.
    std::deque<Row> mRows;
    std::unordered_map<std::string_view, const Row*> mIndex;
};

// Handed to a table's BuildRows: each Add makes one row from the arguments
// (passed to the row's constructor) and stores it under its `key`. A key
// already present is a fault of the table's data: Add throws
// std::runtime_error and the build stops.
template <typename Row>
class TemplateRows {
public:
    template <typename... Args>
    const Row& Add(Args&&... args) {
        Row& row = mData.mRows.emplace_back(std::forward<Args>(args)...);
        std::string_view key = row.key;
        if (!mData.mIndex.emplace(key, &row).second) {
            std::string shown(key);
            mData.mRows.pop_back();
            throw std::runtime_error("template table: duplicate key \"" + shown + "\"");
        }
        return row;
    }

private:
    friend class QDTemplate<Row>;
    explicit TemplateRows(TemplateDictionary<Row>& data) : mData(data) {}
    TemplateDictionary<Row>& mData;
};

// Static lookups of a table (see the top of this file). Row must provide
// `std::string key` and `static void BuildRows(TemplateRows<Row>&)`.
template <typename Row>
class QDTemplate {
public:
    // The whole table, built first if needed. If BuildRows throws, the rows
    // added so far are dropped, the table stays unbuilt (the next use builds
    // it again) and the exception goes on to the caller.
    static const TemplateDictionary<Row>& Dic() {
        State& s = GetState();
        if (s.msIsInit) return s.msData;
        if (s.mBuilding) throw std::logic_error("template table used while its rows are being built");
        s.mBuilding = true;
        try {
            TemplateRows<Row> rows(s.msData);
            Row::BuildRows(rows);
        } catch (...) {
            s.msData.Clear();
            s.mBuilding = false;
            throw;
        }
        s.mBuilding = false;
        s.msIsInit = true;
        return s.msData;
    }

    // The row whose key is the parts' texts joined with ":", or null (the
    // stored row itself, valid for the life of the process).
    template <typename First, typename... Rest>
    static const Row* Tem(const First& first, const Rest&... rest) {
        const TemplateDictionary<Row>& data = Dic();
        if constexpr (sizeof...(Rest) == 0 && std::is_pointer_v<First> &&
                      std::is_convertible_v<const First&, std::string_view>) {
            return data.Find(first ? std::string_view(first) : std::string_view());
        } else if constexpr (sizeof...(Rest) == 0 && std::is_convertible_v<const First&, std::string_view>) {
            return data.Find(std::string_view(first));
        } else {
            return data.Find(JoinTemplateKey(first, rest...));
        }
    }

    // Every row, in table order, whose key followed by ":" begins with each
    // part followed by ":" (whole parts only: "A", "1" takes "A:1" and
    // "A:1:x" but not "A:10"). No parts take every row.
    template <typename... Keys>
    static std::vector<const Row*> Lis(const Keys&... keys) {
        const TemplateDictionary<Row>& data = Dic();
        std::string prefix;
        ((AppendTemplateKey(prefix, keys), prefix.push_back(':')), ...);
        std::vector<const Row*> out;
        for (const Row& row : data)
            if (KeyWithColonStartsWith(row.key, prefix)) out.push_back(&row);
        return out;
    }

    static bool IsBuilt() { return GetState().msIsInit; }

    // Drops the rows so that the next use builds the table again (for tests
    // that build under other settings). Rows handed out before become invalid.
    static void Unload() {
        State& s = GetState();
        if (s.mBuilding) return;
        s.msData.Clear();
        s.msIsInit = false;
    }

protected:
    QDTemplate() = default;
    ~QDTemplate() = default;
    QDTemplate(const QDTemplate&) = default;
    QDTemplate& operator=(const QDTemplate&) = default;

private:
    struct State {
        TemplateDictionary<Row> msData;
        bool msIsInit = false;
        bool mBuilding = false;
    };
    // Made on first use, so a table may be used from any static initialiser.
    static State& GetState() {
        static State s_state;
        return s_state;
    }

    // Whether key + ":" begins with prefix, without building that text.
    static bool KeyWithColonStartsWith(std::string_view key, std::string_view prefix) {
        if (prefix.size() <= key.size()) return key.substr(0, prefix.size()) == prefix;
        return prefix.size() == key.size() + 1 && prefix.back() == ':' && prefix.substr(0, key.size()) == key;
    }
};

}  // namespace NORVA
