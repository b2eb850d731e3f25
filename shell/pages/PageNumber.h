#pragma once
#include <string>

namespace NORVA {

// The pages of the game; each value's name is the name of its scene.
enum class PageNumber : int {
    None = 0,
    TitleVideo = 1,
    MainPage = 2,
    Main = 3,
    P001 = 4,
    P002 = 5,
    P003 = 6,
    P006 = 7,
    P007 = 8,
    SampleScene = 9,
    loading = 10,
    Max = 11,
};

// The scene name of a page; an out-of-range value gives its number as text.
inline std::string PageNumberName(PageNumber page) {
    switch (page) {
        case PageNumber::None: return "None";
        case PageNumber::TitleVideo: return "TitleVideo";
        case PageNumber::MainPage: return "MainPage";
        case PageNumber::Main: return "Main";
        case PageNumber::P001: return "P001";
        case PageNumber::P002: return "P002";
        case PageNumber::P003: return "P003";
        case PageNumber::P006: return "P006";
        case PageNumber::P007: return "P007";
        case PageNumber::SampleScene: return "SampleScene";
        case PageNumber::loading: return "loading";
        case PageNumber::Max: return "Max";
    }
    return std::to_string(static_cast<int>(page));
}

}  // namespace NORVA
