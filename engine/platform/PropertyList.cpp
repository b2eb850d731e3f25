/*
 * Turns a PListValue tree into XML property-list text and reads such text back. Writing is a
 * single recursive walk that appends to one string. Reading runs a Reader, a recursive-descent
 * parser over a string_view: it skips the prolog, then builds one value, with arrays and
 * dictionaries calling back into the same value parser one level deeper. The parse steps share a
 * byte position and a failure flag, and the first failure fixes the error message. Files go
 * through the same parser after a size-limited read.
 */
#include "engine/platform/PropertyList.h"

#include <fstream>

namespace engine {

namespace {

// Looks at each source character once, so the ampersand of an inserted reference is not escaped
// again: "a<b" becomes "a&lt;b". Quotes can stay as they are because the result is only placed
// between tags, never inside an attribute.
void Escape(std::string& out, std::string_view s) {
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
}

void Indent(std::string& out, int depth) { out.append(static_cast<size_t>(depth), '\t'); }

// Starts its own line with the indent and ends it with a newline, so a caller only passes the
// depth. Children go one level deeper: for a dictionary at depth 0, the keys and their values both
// get one tab.
void WriteValue(std::string& out, const PListValue& v, int depth) {
    Indent(out, depth);
    switch (v.kind) {
        case PListValue::Kind::String:
        // Other does not record which element it came from, so it is written as a string too: an
        // integer element holding 5 is written back as the string "5".
        case PListValue::Kind::Other:
            out += "<string>";
            Escape(out, v.text);
            out += "</string>\n";
            break;
        case PListValue::Kind::Array:
            if (v.items.empty()) {
                out += "<array/>\n";
                break;
            }
            out += "<array>\n";
            for (const PListValue& item : v.items) WriteValue(out, item, depth + 1);
            Indent(out, depth);
            out += "</array>\n";
            break;
        case PListValue::Kind::Dict:
            if (v.entries.empty()) {
                out += "<dict/>\n";
                break;
            }
            out += "<dict>\n";
            for (const auto& [key, value] : v.entries) {
                Indent(out, depth + 1);
                out += "<key>";
                Escape(out, key);
                out += "</key>\n";
                WriteValue(out, value, depth + 1);
            }
            Indent(out, depth);
            out += "</dict>\n";
            break;
    }
}

// A small XML reader for the elements of a property list.
class Reader {
public:
    explicit Reader(std::string_view text) : s(text) {}

    // Expects exactly one value inside the plist element. The returned value is that inner one;
    // the plist element itself leaves no trace in the tree.
    std::optional<PListValue> Document() {
        SkipProlog();
        if (!ok) return std::nullopt;
        std::string name;
        bool empty = false;
        // OpenTag reports no reason of its own, so each caller names what it was looking for.
        if (!OpenTag(name, empty)) return Fail("no root element");
        std::optional<PListValue> root;
        if (name == "plist") {
            if (empty) return Fail("empty plist");
            SkipMisc();
            // The root value counts as level 1 of the nesting limit.
            root = Value(1);
            if (!root) return std::nullopt;
            SkipMisc();
            // A second value after the first also ends up here and fails, since only the closing
            // tag may follow.
            if (!CloseTag("plist")) return std::nullopt;
        } else {
            return Fail("root element is not plist");
        }
        SkipMisc();
        if (pos != s.size()) return Fail("text after the document");
        return root;
    }

    // Set by the first Fail, with the byte offset at which parsing stood.
    std::string error;

private:
    // Returns an empty optional so that parsers of values can fail in one return statement.
    // Functions that return bool use the comma operator to drop that result and yield false.
    std::optional<PListValue> Fail(const std::string& why) {
        // Later failures are often just consequences of the first, so only the first message is
        // kept.
        if (ok) error = why + " at byte " + std::to_string(pos);
        ok = false;
        return std::nullopt;
    }
    // Needs pos to be at most s.size(), because substr throws beyond that. At the very end it
    // compares an empty view and gives false.
    bool Starts(std::string_view p) const { return s.substr(pos, p.size()) == p; }
    void SkipSpace() {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\n' || s[pos] == '\r')) ++pos;
    }
    // Spaces and comments.
    void SkipMisc() {
        for (;;) {
            SkipSpace();
            if (!Starts("<!--")) return;
            // The search starts after the four opening characters, so the dashes of the opening
            // cannot serve as part of the end mark.
            const size_t end = s.find("-->", pos + 4);
            if (end == std::string_view::npos) {
                Fail("unclosed comment");
                // With the position at the end no further tag can be opened, so a value parser
                // called next stops at once and the comment's message stays.
                pos = s.size();
                return;
            }
            pos = end + 3;
        }
    }
    void SkipProlog() {
        // The three bytes are the UTF-8 byte order mark, which may stand before the declaration.
        if (s.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
        SkipSpace();
        if (Starts("<?xml")) {
            const size_t end = s.find("?>", pos);
            if (end == std::string_view::npos) {
                Fail("unclosed declaration");
                return;
            }
            pos = end + 2;
        }
        SkipMisc();
        if (Starts("<!DOCTYPE")) {
            // Only a plain document-type line: an internal subset could
            // declare entities, which are never resolved.
            const size_t end = s.find('>', pos);
            if (end == std::string_view::npos) {
                Fail("unclosed document type");
                return;
            }
            // In a document type with a subset, the bracket comes before the first '>' found
            // above, so looking at this stretch is enough to detect it.
            if (s.substr(pos, end - pos).find('[') != std::string_view::npos) {
                Fail("document type with an internal subset");
                return;
            }
            pos = end + 1;
        }
        SkipMisc();
    }
    // Reads one opening tag and moves past it. Attributes are dropped: <plist version="1.0"> gives
    // the name "plist". For <array/> the trailing slash is cut off first, giving "array" with
    // empty set to true. A closing tag, or anything but '<' at the position, gives false without
    // moving.
    bool OpenTag(std::string& name, bool& empty) {
        if (pos >= s.size() || s[pos] != '<' || Starts("</")) return false;
        const size_t end = s.find('>', pos);
        if (end == std::string_view::npos) return false;
        std::string_view inner = s.substr(pos + 1, end - pos - 1);
        empty = !inner.empty() && inner.back() == '/';
        if (empty) inner.remove_suffix(1);
        const size_t sp = inner.find_first_of(" \t\r\n");
        // Without a space in the tag sp is npos, and substr then takes the whole text.
        name = std::string(inner.substr(0, sp));
        pos = end + 1;
        return !name.empty();
    }
    bool CloseTag(std::string_view name) {
        SkipSpace();
        const std::string want = "</" + std::string(name);
        // This compares only a prefix: for the name "string", the text "</strings>" passes here
        // and is refused below, where '>' must follow.
        if (!Starts(want)) return Fail("expected " + want + ">"), false;
        pos += want.size();
        SkipSpace();
        if (pos >= s.size() || s[pos] != '>') return Fail("bad closing tag"), false;
        ++pos;
        return true;
    }
    // Character data up to the next '<', with references decoded.
    bool Text(std::string& out) {
        // Spaces and line breaks are kept as part of the text. Reaching the end of the input is no
        // error here; the CloseTag that callers run next reports it.
        while (pos < s.size() && s[pos] != '<') {
            const char c = s[pos];
            if (c != '&') {
                out += c;
                ++pos;
                continue;
            }
            const size_t semi = s.find(';', pos);
            // The distance limit keeps a stray '&' from pairing with a semicolon far away. The
            // longest plain hexadecimal form, &#x10FFFF; has a distance of 9 and fits.
            if (semi == std::string_view::npos || semi - pos > 12) return Fail("bad reference"), false;
            const std::string_view ref = s.substr(pos + 1, semi - pos - 1);
            if (ref == "amp") out += '&';
            else if (ref == "lt") out += '<';
            else if (ref == "gt") out += '>';
            else if (ref == "quot") out += '"';
            else if (ref == "apos") out += '\'';
            else if (ref.size() > 1 && ref[0] == '#') {
                unsigned long code = 0;
                // stoul throws when there are no digits, as in "&#x;", and when the number
                // overflows; both become an ordinary parse failure.
                try {
                    code = ref[1] == 'x' ? std::stoul(std::string(ref.substr(2)), nullptr, 16)
                                         : std::stoul(std::string(ref.substr(1)), nullptr, 10);
                } catch (...) {
                    return Fail("bad character reference"), false;
                }
                // Zero would put a null character into the text, and 0x10FFFF is the highest
                // Unicode code point.
                if (code == 0 || code > 0x10FFFF) return Fail("bad character reference"), false;
                AppendUtf8(out, code);
            } else {
                return Fail("entity references are not resolved"), false;
            }
            pos = semi + 1;
        }
        return true;
    }
    // Encodes one code point in one to four bytes, six bits in each byte after the first. For
    // example 0x20AC takes the three-byte branch and gives E2 82 AC.
    static void AppendUtf8(std::string& out, unsigned long c) {
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    std::optional<PListValue> Value(int depth) {
        // Checked before the tag is read, so the recursion, and with it the stack use, is bounded
        // whatever the input holds: level 32 is accepted, level 33 is not.
        if (depth > PropertyList::kMaxDepth) return Fail("nested too deeply");
        std::string name;
        bool empty = false;
        if (!OpenTag(name, empty)) return Fail("expected a value");
        if (name == "string" || name == "integer" || name == "real" || name == "date" || name == "data") {
            PListValue v = PListValue::String("");
            // Marks the scalar as not a string while keeping its text unconverted; whether an
            // integer or a date is well formed is not examined.
            if (name != "string") v.kind = PListValue::Kind::Other;
            if (empty) return v;
            if (!Text(v.text) || !CloseTag(name)) return std::nullopt;
            return v;
        }
        if (name == "true" || name == "false") {
            // These elements have no content, so the element name itself becomes the text.
            PListValue v = PListValue::String(name);
            v.kind = PListValue::Kind::Other;
            if (!empty && !CloseTag(name)) return std::nullopt;
            return v;
        }
        if (name == "array") {
            PListValue v = PListValue::Array();
            if (empty) return v;
            for (;;) {
                SkipMisc();
                // SkipMisc returns nothing, so an unclosed comment shows only in the flag.
                if (!ok) return std::nullopt;
                // Any closing tag ends the loop; CloseTag below then checks that it is the right
                // one, so "</dict>" inside an array fails.
                if (Starts("</")) break;
                std::optional<PListValue> item = Value(depth + 1);
                if (!item) return std::nullopt;
                v.items.push_back(std::move(*item));
            }
            if (!CloseTag("array")) return std::nullopt;
            return v;
        }
        if (name == "dict") {
            PListValue v = PListValue::Dict();
            if (empty) return v;
            for (;;) {
                SkipMisc();
                if (!ok) return std::nullopt;
                if (Starts("</")) break;
                std::string keyTag;
                bool keyEmpty = false;
                if (!OpenTag(keyTag, keyEmpty) || keyTag != "key") return Fail("expected a key");
                std::string key;
                // An empty key element is accepted and gives an empty key.
                if (!keyEmpty && (!Text(key) || !CloseTag("key"))) return std::nullopt;
                SkipMisc();
                std::optional<PListValue> value = Value(depth + 1);
                if (!value) return std::nullopt;
                // Entries are appended without a search, so a repeated key appears twice, in file
                // order.
                v.Add(std::move(key), std::move(*value));
            }
            if (!CloseTag("dict")) return std::nullopt;
            return v;
        }
        return Fail("unknown element " + name);
    }

    // A view, not a copy: the text must outlive the Reader.
    std::string_view s;
    size_t pos = 0;
    // Turns false at the first failure and is never set back, so a Reader serves for one document.
    bool ok = true;
};

}  // namespace

std::string PropertyList::Write(const PListValue& root) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    WriteValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

// `error` may be null and is written only when nullopt is returned.
std::optional<PListValue> PropertyList::Parse(std::string_view text, std::string* error) {
    if (text.size() > kMaxFileSize) {
        if (error) *error = "larger than " + std::to_string(kMaxFileSize) + " bytes";
        return std::nullopt;
    }
    Reader r(text);
    std::optional<PListValue> v = r.Document();
    if (!v && error) *error = r.error;
    return v;
}

// The error_code overload keeps a failed file query from throwing; a directory is reported as a
// missing file as well.
std::optional<PListValue> PropertyList::ReadFile(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (error) *error = "no file " + file.string();
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text;
    // One byte more than the limit, so that Parse can tell a file of exactly 1048576 bytes, which
    // is accepted, from a larger one cut off here.
    text.resize(kMaxFileSize + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cuts the buffer to what was read. If the file could not be opened this is zero, and Parse
    // then fails for want of a root element.
    text.resize(static_cast<size_t>(in.gcount()));
    return Parse(text, error);
}

}  // namespace engine
