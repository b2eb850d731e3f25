#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace engine {

// The contents of a text or binary file under data/resources, as read by
// Resources::LoadText.
class TextAsset {
public:
    TextAsset(std::string name, std::string contents) : mName(std::move(name)), mText(std::move(contents)) {}

    // The file name without folder and extension.
    const std::string& GetName() const { return mName; }
    const std::string& Text() const { return mText; }
    std::span<const uint8_t> Bytes() const { return {reinterpret_cast<const uint8_t*>(mText.data()), mText.size()}; }
    size_t Size() const { return mText.size(); }

private:
    std::string mName;
    std::string mText;
};

}  // namespace engine
