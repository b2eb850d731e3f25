#pragma once
#include <string>

#include "engine/ui/UIWidget.h"

namespace engine {

enum class UILabelOverflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };

// A widget showing a line (or lines) of text in the widget's colour. With no
// font metrics yet, the printed size is an estimate: half the font size per
// narrow character, the full font size per wide (non-ASCII) one, and the font
// size per line.
class UILabel : public UIWidget {
    ENGINE_TYPE(UILabel, UIWidget)
public:
    using Overflow = UILabelOverflow;

    UILabel() = default;

    const std::string& GetText() const { return mText; }
    void SetText(const std::string& text);
    int GetFontSize() const { return mFontSize; }
    // At least 1.
    void SetFontSize(int size);
    UILabelOverflow GetOverflow() const { return mOverflow; }
    void SetOverflow(UILabelOverflow o);
    const std::string& GetFontName() const { return mFontName; }
    void SetFontName(const std::string& name) { mFontName = name; }

    // Estimated size of the whole text on one line per '\n', in UI units.
    Vector2 printedSize() const;
    // ResizeFreely labels take the printed size.
    void MakePixelPerfect() override;

protected:
    void Awake() override;

private:
    void FitToText();

    std::string mText;
    int mFontSize = 20;
    UILabelOverflow mOverflow = UILabelOverflow::ShrinkContent;
    std::string mFontName;
};

}  // namespace engine
