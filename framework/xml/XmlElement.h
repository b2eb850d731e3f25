#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace NORVA {

// One element of a small xml document tree: a name, attributes, the
// character data directly inside it and child elements. Writes indented
// UTF-8 text and parses the subset that such files use: an optional
// declaration, comments, processing instructions, CDATA sections, the five
// named entities and numeric character references. Document type
// declarations are refused (no entity expansion), and nesting is limited.
class XmlElement {
public:
    // Deeper documents are refused by Parse.
    static constexpr int kMaxDepth = 256;

    XmlElement() = default;
    explicit XmlElement(std::string name) : mName(std::move(name)) {}

    const std::string& GetName() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    const std::string& GetText() const { return mText; }
    void SetText(std::string text) { mText = std::move(text); }

    const std::vector<std::pair<std::string, std::string>>& Attributes() const { return mAttributes; }
    // The attribute's value, or null.
    const std::string* FindAttribute(std::string_view name) const;
    void SetAttribute(const std::string& name, std::string value);

    const std::vector<XmlElement>& Children() const { return mChildren; }
    // The new child; valid until the next child is added to this element.
    XmlElement& AddChild(std::string name);
    // The first child with the name, or null.
    const XmlElement* FindChild(std::string_view name) const;

    // The element as text; with the declaration line when asked for.
    std::string ToString(bool withDeclaration = true) const;

    // The root element of a document, or none with the reason in `error`.
    static std::optional<XmlElement> Parse(std::string_view text, std::string* error = nullptr);

    // Text with the characters that markup uses replaced by references.
    static std::string Escape(std::string_view text, bool inAttribute);

private:
    void WriteTo(std::string& out, int depth) const;

    std::string mName;
    std::string mText;
    std::vector<std::pair<std::string, std::string>> mAttributes;
    std::vector<XmlElement> mChildren;
};

}  // namespace NORVA
