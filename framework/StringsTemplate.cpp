/*
 * Holds the localised texts as one constant table with both languages side by side and turns it
 * into rows that carry a single language. BuildRows asks UseChinese once, then adds a row per key
 * with the chosen column of kTexts; GetText later finds the row through Tem and hands out a
 * reference to its text. The choice is made while the rows are built, so a later change in the
 * setting asset does not alter rows that already exist. A missing asset or key ends in a warning,
 * not in a failure.
 */
#include "framework/StringsTemplate.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/runtime/Debug.h"
#include "framework/SettingReader.h"

namespace NORVA {
namespace {

// One table entry. The pointers refer to string literals, so nothing here owns or frees memory.
// Some entries hold resource names in place of wording, such as appIcon with "appIcon" and
// "appIcon(cn)"; these have to match the resources and are not free to be reworded or translated.
struct LocalisedText {
    // Different in every entry; BuildRows adds each one without looking for a repeat.
    const char* key;
    const char* english;
    const char* chinese;
};

// In table order; texts are exact, full-width punctuation and blanks included.
const LocalisedText kTexts[] = {
    {"ShareLabel", "Share", "分享"},
    {"EmailLabel", "E-mail", "邮件"},
    {"PhotosLabel", "Photos", "相册"},
    {"Info", "INFO", "信息"},
    {"contactUs", "Contact Us", "联系我们"},
    {"likeUs", "Like Us", "关注我们"},
    {"rateUs", "Rate For Us", "为我们点赞"},
    {"FacebookItemIcon", "info02", "likeUs"},
    {"LoadingLogo", "LoadingLogo", "LoadingLogo(cn)"},
    {"LoadingLabel", "Loading……", "加载中……"},
    {"Skip", "Skip", "跳过"},
    {"ForParents", "forparents", "forparents(cn)"},
    {"MoreGame", "but_mgame", "but_mgame(cn)"},
    {"appIcon", "appIcon", "appIcon(cn)"},
    {"HomepageTitle", "homepage", "homepagecn"},
    {"New", "NEW", "新的"},
    {"HeartTip", "Hey, you've got just enough hearts for a date!", "快去参加小马跑酷吧！ "},
    {"CoinNotEnough", "Not Enough Coins", "没有足够的金币"},
    {"CoinNotEnough_Label", "Go to Horse Parkour to get more coins!", "参加小马跑酷以获取更多金币！"},
    {"CoinGo", "Go to Parkour", "参加跑酷"},
    {"ChoiceGift", "Please choose one!", "请选择一个礼物！"},
    {"ChoiceAnotherGift", "Choose another one!", "选择另一个礼物？"},
    {"ComeBackTomorrow", "Remember to come back tomorrow！", "记得明天再来！"},
    {"TrainClass", "Choose a difficulty level", "选择难度级别"},
    {"TrainGuide", "Tap as fast as you can!", "尽可能快的点击哦！"},
    {"SceneTipContent_P001", "Hey, Her Highness might need to change her clothes first.",
     "公主的衣服脏啦，帮公主换件衣服再来玩吧！"},
    {"SceneTipContent_P002", "Did she play in the mud? She needs to get changed!",
     "小马衣服脏啦，换一件衣服再来玩吧！"},
    {"SceneTipContent_P003", "It seems that she needs to take a bath first!", "小马脏了呢，给小马洗个澡再来玩吧！"},
    {"SceneTipContent_P004", "She's hungry. Feed her, please!", "小马饿了呢，先去吃点东西再来玩吧！"},
    {"SceneTipContent_P006", "Train her first to warm her up, then come back to play!",
     "先去训练一下，给小马热热身再来玩吧！"},
    {"SceneTipContent_P007", "Go to Horse Parkour!", "快去参加小马跑酷吧！"},
    {"Training_Title", "Choose a difficulty level", "选择难度级别"},
    {"TrainingHelp_0", "Tap as fast as you can!", "尽可能快的点击哦！"},
    {"TrainingHelp_1", "Tap them both as fast as possible!", "尽可能快的同时点击2个哦！"},
    {"Traininglevel_0", "Easy", "简单"},
    {"Traininglevel_1", "Normal", "中等"},
    {"Traininglevel_2", "Difficult", "困难"},
    {"Trainingtips", "How to play", "玩法"},
    {"RaceScene_Pause", "Pause", "暂停"},
    {"RaceScene_MainScene", "Home", "主场景"},
    {"RaceScene_Resume", "Continue", "继续"},
    {"SignDays_01", "Day 1", "第一天"},
    {"SignDays_02", "Day 2", "第二天"},
    {"SignDays_03", "Day 3", "第三天"},
    {"SignDays_04", "Day 4", "第四天"},
    {"SignAllRewardsBtn", "Open all", "开启全部礼包"},
    {"SignMoreRewardsBtn", "One More", "免费再开一个"},
    {"SignFinishBtn", "Finish", "完成了"},
    {"SignTitle", "You have some new presents", "你有新的礼物啦"},
    {"SignOpenAllNotice", "OPEN ALL！", "开启全部！"},
    {"TouchGrade_Perfect", "Perfect", "完美"},
    {"TouchGrade_Good", "Good", "真棒"},
    {"TouchGrade_Miss", "Miss", "错过"},
    {"Talk_0", "Hi, Princess Mira! It's been a long time!", "米拉公主，好久不见啦！"},
    {"Talk_1", "Yeah, it's been a while.", "是呀，好久不见了呢！"},
    {"Talk_2", "Guess what I've got you!", "猜猜看，这次我给你带来了什么礼物呢？"},
    {"Talk_3", "What is it?", "有礼物吗？好期待呀！"},
    {"Talk_4", "Wow, what a lovely horse.", "哇！好可爱的小马！是送我的吗？"},
    {"Talk_5", "Well done!", "好厉害！"},
    {"Talk_6", "Haha, I hope you'll like her!", "哈哈，是的，希望你喜欢！"},
    {"Talk_7", "I think we're going to be best friends.", "好开心呀，它一定会成为我最亲密的朋友呢！"},
    {"Gongxi", "Congratulations", "恭喜"},
    {"Get", "Collected:", "本次获得:"},
    {"Now", "Total Coins:", "持有金币:"},
};

bool UseChinese() {
    const SettingAsset* setting = SettingReader::ScriptableObject();
    if (!setting) {
        engine::Debug::LogWarning("StringsTemplate: no setting asset, the texts are in English");
        return false;
    }
    std::string name(engine::SystemLanguageName(setting->Language));
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The whole name has to match, not just its beginning: "Chinese" and "CHINESE" select the
    // Chinese column, while a longer name such as "ChineseSimplified" gives English.
    return name == "chinese";
}

}  // namespace

void StringsTemplate::BuildRows(TemplateRows<StringsTemplate>& rows) {
    // Asked once, outside the loop, so that all rows share one language and a missing asset is
    // warned about once, not once per text.
    bool chinese = UseChinese();
    for (const LocalisedText& t : kTexts) rows.Add(t.key, chinese ? t.chinese : t.english);
}

const std::string& StringsTemplate::GetText(std::string_view textKey) {
    // Static because the method returns a reference; a local string would be gone by the time the
    // caller reads it.
    static const std::string s_empty;
    if (const StringsTemplate* row = Tem(textKey)) return row->text;
    // The view is copied into a string because a string_view cannot be joined with +. The warning
    // is repeated at every request for a missing key.
    engine::Debug::LogWarning("StringsTemplate: no text for key \"" + std::string(textKey) + "\"");
    return s_empty;
}

}  // namespace NORVA
