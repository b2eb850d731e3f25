/*
 * Reads XML text into a tree of XmlElement objects and writes such a tree back as indented text.
 * Parse runs a Parser once over the text: Document handles what surrounds the root, and Element
 * calls itself for each nested element. All parser methods move the shared position mPos forward;
 * one that fails leaves its reason in mError and returns false, which passes up to Fail. ToString
 * goes the other way through WriteTo, with Escape writing characters so that the parser reads them
 * back unchanged.
 */
#include "framework/xml/XmlElement.h"

#include <charconv>
#include <cstdint>

namespace NORVA {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Names are defined by what they may not contain. Bytes from 0x80 up are allowed, so UTF-8 names
// work, and a colon is simply part of the name.
bool IsNameChar(char c) {
    return !IsSpace(c) && c != '/' && c != '>' && c != '<' && c != '=' && c != '"' && c != '\'' && c != '&' &&
           c != '?' && c != '!';
}

// The range of cp sets the length, from one to four bytes. U+20AC takes three: 0xE2, 0x82, 0xAC.
// Reference has already refused surrogates and values above 0x10FFFF.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Called for control characters below 0x20, so two digits are enough and a leading zero is
// dropped: a carriage return becomes &#xD; and 0x1F becomes &#x1F;.
void AppendCharRef(std::string& out, unsigned char c) {
    static const char* kHex = "0123456789ABCDEF";
    out += "&#x";
    if (c >= 0x10) out += kHex[c >> 4];
    out += kHex[c & 0x0F];
    out += ';';
}

// Holds only a view of the text, which must stay alive while the parser runs. One object parses
// one document, as the position is not set back.
class Parser {
public:
    explicit Parser(std::string_view text) : mText(text) {}

    std::optional<XmlElement> Document(std::string& error) {
        // Skips a UTF-8 byte order mark. Error positions still count from the very start of the
        // text.
        if (mText.substr(0, 3) == "\xEF\xBB\xBF") mPos = 3;
        if (!Misc()) return Fail(error);
        if (AtEnd() || Peek() != '<') {
            mError = "no root element";
            return Fail(error);
        }
        XmlElement root;
        // The root counts as depth 1. The second Misc call lets comments and blanks follow it;
        // anything else there is refused below.
        if (!Element(root, 1) || !Misc()) return Fail(error);
        if (!AtEnd()) {
            mError = "content after the root element";
            return Fail(error);
        }
        return root;
    }

private:
    std::optional<XmlElement> Fail(std::string& error) {
        // The position is a byte offset from zero where parsing stopped. The text "abc" gives "no
        // root element (at byte 0)".
        error = mError + " (at byte " + std::to_string(mPos) + ")";
        return std::nullopt;
    }
    bool AtEnd() const { return mPos >= mText.size(); }
    // Has no bounds check, so callers test AtEnd first.
    char Peek() const { return mText[mPos]; }
    // Also works at the end of the text, where substr gives an empty view.
    bool StartsWith(std::string_view s) const { return mText.substr(mPos, s.size()) == s; }
    void SkipSpace() {
        while (!AtEnd() && IsSpace(Peek())) ++mPos;
    }
    // On failure mPos stays where it was, so the message points to the opening of the unclosed
    // part and not to the end of the text.
    bool SkipPast(std::string_view terminator, const char* what) {
        size_t end = mText.find(terminator, mPos);
        if (end == std::string_view::npos) {
            mError = std::string("unterminated ") + what;
            return false;
        }
        mPos = end + terminator.size();
        return true;
    }

    // Whitespace, comments and processing instructions outside the root.
    bool Misc() {
        for (;;) {
            SkipSpace();
            if (StartsWith("<?")) {
                if (!SkipPast("?>", "processing instruction")) return false;
            } else if (StartsWith("<!--")) {
                // The comment test must come before the one for "<!", which would match a comment
                // too.
                if (!SkipPast("-->", "comment")) return false;
            } else if (StartsWith("<!")) {
                mError = "document type declarations are not accepted";
                return false;
            } else {
                return true;
            }
        }
    }

    // Stops at the first character that cannot be in a name; an empty name is an error and leaves
    // out unchanged.
    bool Name(std::string& out) {
        size_t start = mPos;
        while (!AtEnd() && IsNameChar(Peek())) ++mPos;
        if (mPos == start) {
            mError = "a name was expected";
            return false;
        }
        out.assign(mText.substr(start, mPos - start));
        return true;
    }

    // At '&': appends the referenced character(s).
    bool Reference(std::string& out) {
        size_t semi = mText.find(';', mPos);
        // Allows at most 11 characters between '&' and ';', so a stray '&' does not pair up with a
        // distant semicolon. The longest usual form, &#x10FFFF;, has 8.
        if (semi == std::string_view::npos || semi - mPos > 12) {
            mError = "an unterminated '&' reference";
            return false;
        }
        std::string_view ref = mText.substr(mPos + 1, semi - mPos - 1);
        mPos = semi + 1;
        if (ref == "lt") out += '<';
        else if (ref == "gt") out += '>';
        else if (ref == "amp") out += '&';
        else if (ref == "quot") out += '"';
        else if (ref == "apos") out += '\'';
        else if (ref.size() >= 2 && ref[0] == '#') {
            int base = 10;
            std::string_view digits = ref.substr(1);
            // There is at least one character after '#' here, as the size test above ensures. Only
            // a small x marks a hexadecimal number.
            if (digits[0] == 'x') {
                base = 16;
                digits = digits.substr(1);
            }
            uint32_t cp = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, base);
            // The number must use up all the digits, so &#12a; is refused, and one too large for
            // 32 bits fails through ec. Zero, surrogates and values above 0x10FFFF are no valid
            // characters.
            if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || cp == 0 ||
                cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                mError = "a bad character reference '&" + std::string(ref) + ";'";
                return false;
            }
            AppendUtf8(out, cp);
        } else {
            mError = "an unknown entity '&" + std::string(ref) + ";'";
            return false;
        }
        return true;
    }

    bool AttributeValue(std::string& out) {
        if (AtEnd() || (Peek() != '"' && Peek() != '\'')) {
            mError = "a quoted attribute value was expected";
            return false;
        }
        // The opening quote decides which one closes the value, so the other kind may stand inside
        // it.
        const char quote = Peek();
        ++mPos;
        while (!AtEnd() && Peek() != quote) {
            char c = Peek();
            if (c == '<') {
                mError = "'<' inside an attribute value";
                return false;
            }
            if (c == '&') {
                // Reference has already moved past the ';'. Its result skips the blank conversion
                // below, so &#9; stays a tab while a literal tab becomes a blank.
                if (!Reference(out)) return false;
                continue;
            }
            // Skips the carriage return of a CR LF pair, so the two become one blank instead of
            // two.
            if (c == '\r' && mPos + 1 < mText.size() && mText[mPos + 1] == '\n') ++mPos;
            out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
            ++mPos;
        }
        if (AtEnd()) {
            mError = "an unterminated attribute value";
            return false;
        }
        ++mPos;
        return true;
    }

    // Expects mPos at the '<' and leaves it just behind the element. On failure the element may be
    // partly filled, but Document then returns no tree at all.
    bool Element(XmlElement& element, int depth) {
        // Each nesting level is one more recursive call, so this limit also bounds the stack that
        // a document can use.
        if (depth > XmlElement::kMaxDepth) {
            mError = "elements nested too deeply";
            return false;
        }
        ++mPos;  // '<'
        std::string name;
        if (!Name(name)) return false;
        element.SetName(name);
        for (;;) {
            SkipSpace();
            if (AtEnd()) {
                mError = "an unterminated start tag <" + name + ">";
                return false;
            }
            if (StartsWith("/>")) {
                mPos += 2;
                return true;
            }
            if (Peek() == '>') {
                ++mPos;
                break;
            }
            std::string attrName, value;
            if (!Name(attrName)) return false;
            SkipSpace();
            if (AtEnd() || Peek() != '=') {
                mError = "'=' was expected after the attribute " + attrName;
                return false;
            }
            ++mPos;
            SkipSpace();
            if (!AttributeValue(value)) return false;
            element.SetAttribute(attrName, std::move(value));
        }
        // Collects the text of the whole element, across its children: for "a<b/>c" it ends up as
        // "ac", and where the child stood is not kept.
        std::string text;
        for (;;) {
            if (AtEnd()) {
                mError = "the element <" + name + "> is not closed";
                return false;
            }
            if (StartsWith("</")) {
                mPos += 2;
                std::string closing;
                if (!Name(closing)) return false;
                if (closing != name) {
                    mError = "</" + closing + "> closes <" + name + ">";
                    return false;
                }
                SkipSpace();
                if (AtEnd() || Peek() != '>') {
                    mError = "'>' was expected after </" + closing;
                    return false;
                }
                ++mPos;
                element.SetText(std::move(text));
                return true;
            }
            // The longer openings are tested first, since "<!" and "<" would match them as well.
            if (StartsWith("<!--")) {
                if (!SkipPast("-->", "comment")) return false;
            } else if (StartsWith("<![CDATA[")) {
                // Skips the 9 characters of the opening; the 3 of "]]>" come off below. For
                // "<![CDATA[a<b]]>" start is 9 and mPos ends at 15, leaving the 3 characters
                // "a<b".
                size_t start = mPos + 9;
                if (!SkipPast("]]>", "CDATA section")) return false;
                text.append(mText.substr(start, mPos - 3 - start));
            } else if (StartsWith("<!")) {
                mError = "a declaration inside an element";
                return false;
            } else if (StartsWith("<?")) {
                if (!SkipPast("?>", "processing instruction")) return false;
            } else if (Peek() == '<') {
                // The child is added without a name and filled in place. The reference holds
                // during the call, because the recursion adds only to the child's own list.
                XmlElement& child = element.AddChild({});
                if (!Element(child, depth + 1)) return false;
            } else if (Peek() == '&') {
                if (!Reference(text)) return false;
            } else if (Peek() == '\r') {
                // Line ends read as a single line feed.
                text += '\n';
                ++mPos;
                if (!AtEnd() && Peek() == '\n') ++mPos;
            } else {
                text += Peek();
                ++mPos;
            }
        }
    }

    std::string_view mText;
    size_t mPos = 0;
    std::string mError;
};

}  // namespace

// Null means the attribute is absent, which sets it apart from one that is present but empty.
const std::string* XmlElement::FindAttribute(std::string_view name) const {
    for (const auto& [k, v] : mAttributes)
        if (k == name) return &v;
    return nullptr;
}

// An existing name gets the new value and keeps its place, so the order of writing does not
// change. A name repeated in a start tag therefore ends with its last value.
void XmlElement::SetAttribute(const std::string& name, std::string value) {
    for (auto& [k, v] : mAttributes)
        if (k == name) {
            v = std::move(value);
            return;
        }
    mAttributes.emplace_back(name, std::move(value));
}

XmlElement& XmlElement::AddChild(std::string name) {
    mChildren.emplace_back(std::move(name));
    return mChildren.back();
}

// Looks at direct children only and returns the first match.
const XmlElement* XmlElement::FindChild(std::string_view name) const {
    for (const XmlElement& c : mChildren)
        if (c.mName == name) return &c;
    return nullptr;
}

std::string XmlElement::Escape(std::string_view text, bool inAttribute) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Needed for the comparison below: where char is signed, UTF-8 bytes would be negative and
        // count as control characters.
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            // Escaping '>' also keeps "]]>" from appearing in plain text.
            case '>': out += "&gt;"; break;
            case '"':
                // WriteTo puts values in double quotes, so only this quote needs escaping, and
                // apostrophes can stay as they are.
                if (inAttribute) out += "&quot;";
                else out += ch;
                break;
            default:
                // Carriage returns would read back as line feeds, and in an
                // attribute tabs and line feeds as blanks; other control
                // characters have no literal form.
                if (c < 0x20 && (ch == '\r' || inAttribute || (ch != '\n' && ch != '\t'))) AppendCharRef(out, c);
                else out += ch;
        }
    }
    return out;
}

// Indents by two blanks per level and ends with a line break. Names are written as they are, so
// they must hold only characters that IsNameChar accepts to be read back.
void XmlElement::WriteTo(std::string& out, int depth) const {
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    out += indent;
    out += '<';
    out += mName;
    for (const auto& [k, v] : mAttributes) {
        out += ' ';
        out += k;
        out += "=\"";
        out += Escape(v, true);
        out += '"';
    }
    if (mChildren.empty() && mText.empty()) {
        out += " />\n";
        return;
    }
    out += '>';
    out += Escape(mText, false);
    // Without children the closing tag follows the text directly, since a line break added there
    // would be read back as part of the text.
    if (!mChildren.empty()) {
        out += '\n';
        for (const XmlElement& c : mChildren) c.WriteTo(out, depth + 1);
        out += indent;
    }
    out += "</";
    out += mName;
    out += ">\n";
}

std::string XmlElement::ToString(bool withDeclaration) const {
    std::string out;
    if (withDeclaration) out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    WriteTo(out, 0);
    return out;
}

// The tree holds its own copies, so the text is needed only during the call. The error string is
// written on failure only and may be null.
std::optional<XmlElement> XmlElement::Parse(std::string_view text, std::string* error) {
    std::string reason;
    Parser parser(text);
    std::optional<XmlElement> root = parser.Document(reason);
    if (!root && error) *error = reason;
    return root;
}

}  // namespace NORVA
