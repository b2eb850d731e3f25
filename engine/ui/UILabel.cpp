/*
 * Estimates how much room a text takes and sizes the label to it. The setters for text, font size
 * and overflow finish with FitToText, which measures lines through ForEachLine and resizes the
 * widget in the two Resize modes; the other modes leave the dimensions alone. Values loaded
 * through Reflect are stored without a fit, so Awake does the first one.
 */
#include "engine/ui/UILabel.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIJson.h"

namespace engine {
namespace {
const char* const kOverflowNames[] = {"ShrinkContent", "ClampContent", "ResizeFreely", "ResizeHeight"};

// Width of each line in "half font sizes" (narrow characters count 1, wide 2).
template <typename Fn>
void ForEachLine(const std::string& text, Fn fn) {
    int units = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            fn(units);
            units = 0;
        } else if (c < 0x80) {
            // Control characters such as tab and carriage return take no width.
            if (c >= 0x20) units += 1;
        } else if ((c & 0xC0) != 0x80) {
            units += 2;  // the lead byte of a multi-byte character
        }
    }
    // The last line has no newline to end it, so an empty text still counts as one line, as does
    // the end after a trailing newline.
    fn(units);
}
}  // namespace

ENGINE_IMPLEMENT_TYPE(UILabel)

void UILabel::Reflect(TypeBuilder<UILabel>& b) {
    // Callable by name, so that an animation event can change what a label says.
    b.Method("SetText", &UILabel::SetText);
    b.Field("text", &UILabel::mText, [](UILabel& l, const nlohmann::json& j) {
        if (j.is_string()) l.mText = j.get<std::string>();
    });
    b.Field("fontSize", &UILabel::mFontSize, [](UILabel& l, const nlohmann::json& j) {
        int s = l.mFontSize;
        if (uijson::ReadNumber(j, s)) l.mFontSize = std::max(1, s);
    });
    b.Field("overflow", &UILabel::mOverflow,
            [](UILabel& l, const nlohmann::json& j) { uijson::ReadEnum(j, kOverflowNames, l.mOverflow); });
    b.Field("font", &UILabel::mFontName, [](UILabel& l, const nlohmann::json& j) {
        if (j.is_string()) l.mFontName = j.get<std::string>();
    });
}

void UILabel::Awake() {
    FitToText();
    UIWidget::Awake();
}

void UILabel::SetText(const std::string& text) {
    if (text == mText) return;
    mText = text;
    FitToText();
}

void UILabel::SetFontSize(int size) {
    mFontSize = std::max(1, size);
    FitToText();
}

void UILabel::SetOverflow(UILabelOverflow o) {
    mOverflow = o;
    FitToText();
}

Vector2 UILabel::printedSize() const {
    int widest = 0, lines = 0;
    ForEachLine(mText, [&](int units) {
        widest = std::max(widest, units);
        ++lines;
    });
    // At font size 20, "Hi" plus one two-byte letter is 4 units, so 40 wide and 20 high.
    const float half = static_cast<float>(mFontSize) * 0.5f;
    return {static_cast<float>(widest) * half, static_cast<float>(lines * mFontSize)};
}

void UILabel::FitToText() {
    if (mOverflow == UILabelOverflow::ResizeFreely) {
        const Vector2 s = printedSize();
        SetDimensions(static_cast<int>(std::ceil(s.x)), static_cast<int>(std::ceil(s.y)));
    } else if (mOverflow == UILabelOverflow::ResizeHeight) {
        // Lines wrap at the widget's width.
        const float half = static_cast<float>(mFontSize) * 0.5f;
        // Avoids dividing by zero for a label without width.
        const float width = std::max(1.0f, static_cast<float>(mWidth));
        int lines = 0;
        ForEachLine(mText, [&](int units) {
            const float w = static_cast<float>(units) * half;
            // 30 units at size 20 are 300 wide; in a 140 wide label that makes 3 lines and a
            // height of 60. Blank lines still take one.
            lines += std::max(1, static_cast<int>(std::ceil(w / width)));
        });
        SetDimensions(mWidth, lines * mFontSize);
    }
}

void UILabel::MakePixelPerfect() {
    FitToText();
    UIWidget::MakePixelPerfect();
}

}  // namespace engine
