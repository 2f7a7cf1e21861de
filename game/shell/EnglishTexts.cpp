/*
 * Holds the English wording of the menus, the items and the application's own screens as three
 * constant tables in which a text's position is its id. When the component is created, OnCreate
 * hands the menu and item tables to FillTextTable, together with MenuText and ItemText. The
 * application texts take another way: AppText reads kAppText directly by enum value, so it needs
 * no earlier call. Nothing but row order ties an id to its text, so a row inserted or removed in
 * the middle renumbers all the rows after it.
 */
#include "game/shell/EnglishTexts.h"

#include <cstddef>
#include <iterator>

#include "engine/scene/component_registry.h"

namespace outpost {

// Scenes list the component by this name, so a renamed class needs its former name kept as an
// alias for them to load.
OUTPOST_COMPONENT(EnglishTexts)

namespace {

// Item 17 starts with the Cyrillic capital Es (U+0421), not a Latin C, and
// text 49 ends with a space: the countdown follows it on the same line.
constexpr const char* kMenuText[] = {
    /*  0 */ "",
    /*  1 */ "Lv.",
    /*  2 */ "Clothes",
    /*  3 */ "Weapons",
    /*  4 */ "Tools",
    /*  5 */ "Bronze",
    /*  6 */ "Silver",
    /*  7 */ "Gold",
    /*  8 */ "Platinum",
    /*  9 */ "Character",
    /* 10 */ "Health",
    /* 11 */ "Attack",
    /* 12 */ "Running speed",
    /* 13 */ "Armor",
    /* 14 */ "Regeneration",
    /* 15 */ "Characteristics",
    /* 16 */ "Wood mining.",
    /* 17 */ "Stone mining.",
    /* 18 */ "Mining Iron",
    /* 19 */ "Take Off",
    /* 20 */ "Put on",
    /* 21 */ "Attack Speed",
    /* 22 */ "Buy",
    /* 23 */ "buy \n"
             " Automatic picking",
    /* 24 */ "Upgrade",
    /* 25 */ "pick up",
    /* 26 */ "Sawmill income",
    /* 27 */ "The Quarry Revenue",
    /* 28 */ "Ore Mine Income",
    /* 29 */ "Sawmill",
    /* 30 */ "Stone quarry",
    /* 31 */ "Ore Mine",
    /* 32 */ "Mine Volume",
    /* 33 */ "Sawmill volume",
    /* 34 */ "Max.Volume",
    /* 35 */ "Sell",
    /* 36 */ "Sell All",
    /* 37 */ "Resources",
    /* 38 */ "inventory",
    /* 39 */ "Shop",
    /* 40 */ "Backpack",
    /* 41 */ "Backpack Volume",
    /* 42 */ "Backpack Full! \n"
             " \n"
             " take the items to the camp",
    /* 43 */ "Bridge",
    /* 44 */ "View ADS\n"
             " Get an extra life.",
    /* 45 */ "View ADS\n"
             " Time Zero",
    /* 46 */ "Yes",
    /* 47 */ "NO",
    /* 48 */ "Enter the dungeon",
    /* 49 */ "Ads will start in ",
    /* 50 */ "<color=yellow>View ADS</color> \n"
             " \n"
             " Increase backpack volume by 100%\n"
             " to the camp",
    /* 51 */ "Choose a Character",
    /* 52 */ "All saved data will be deleted \n"
             "\n"
             " Are you sure?",
    /* 53 */ "New game",
    /* 54 */ "Continue",
    /* 55 */ "Mined",
    /* 56 */ "View ADS\n"
             " Deliver the product.",
    /* 57 */ "mining camp\n"
             " finished work",
    /* 58 */ "Sawmill\n"
             " finished work",
    /* 59 */ "Stone quarry.\n"
             " finished work",
    /* 60 */ "Pick up finished products",
    /* 61 */ "auto delivery",
    /* 62 */ "Dungeon",
    /* 63 */ "Build...",
    /* 64 */ "<size=65><color=yellow>Hint:</color></size>\n"
             "\n"
             "\n"
             "  The level of the character increases when he gains experience points.\n"
             "\n"
             "  Experience points are gained in resource extraction and enemy battle.\n"
             "\n"
             " New clothes, tools, weapons -  can be obtained when passing the dungeon.\n"
             "\n"
             " To improve items and character click on the icon of the backpack.",
};

// Indexed by item id, with an empty text at 0. The numbers in the comments are only a reading aid:
// the compiler counts the entries. Adjacent string literals join into one, so a comma lost after
// "Hoodie" would make entry 2 "HoodieBody Armor - PX" and move "sneakers - SL" from 4 to 3. It
// would still compile, because this table and kMenuText have no size check.
constexpr const char* kItemText[] = {
    /*  0 */ "",
    /*  1 */ "T-shirt",
    /*  2 */ "Hoodie",
    /*  3 */ "Body Armor - PX",
    /*  4 */ "sneakers - SL",
    /*  5 */ "Boots SGL",
    /*  6 */ "Boots GL",
    /*  7 */ "Jacket - Pilot",
    /*  8 */ "Jacket Rg",
    /*  9 */ "Baseball cap",
    /* 10 */ "a cap UR",
    /* 11 */ "a cap KN",
    /* 12 */ "Helmet NG",
    /* 13 */ "Helmet ARm",
    /* 14 */ "Gloves ARm",
    /* 15 */ "Gloves ARt-t",
    /* 16 */ "Gloves Kn",
    /* 17 */ "Сleaver Mch",
    /* 18 */ "Axe LX",
    /* 19 */ "Axe CL",
    /* 20 */ "Hammer LX",
    /* 21 */ "Pick CL",
    /* 22 */ "Gun - SH",
    /* 23 */ "Gun - SN",
    /* 24 */ "Revolver",
    /* 25 */ "Pistol GL",
};

// One row for each AppTextId, in the order of the enum. The size is left open on purpose of the
// check below: with a fixed size of Count, a forgotten row would become a null pointer at the end
// and the sizes would still agree.
constexpr const char* kAppText[] = {
    /* QuitQuestion */ "Quit the game?",
    /* QuitKeys     */ "Esc or Enter: quit     any other key: stay",
    /* AdvertClosedIn      */ "Close in",
    /* AdvertClose        */ "Close",
    /* AdvertRewardIn     */ "Reward in",
    /* AdvertRewardEarned */ "Reward earned",
    /* AdvertNoNetwork        */ "No internet connection: the video is not available",
    /* AdvertVideoUnavailable */ "The video is not available right now: try again in a moment",
    /* DataFolderInUse        */ "Another game is using this save: this one plays without saving",
    /* AdvertTip1 */ "Walk into the camp's stock pile to empty your backpack into the treasury.",
    /* AdvertTip2 */ "Every level multiplies your nine characteristics by 1.2.",
    /* AdvertTip3 */ "Sawmills, quarries and mines keep working while you explore.",
    /* AdvertTip4 */ "A dungeon closes for a while after every visit: come back later.",
    /* PauseTitle             */ "Paused",
    /* PauseResume            */ "Resume",
    /* PauseSaveAndQuitToMenu */ "Save and quit to menu",
    /* PauseQuitGame          */ "Quit the game",
    /* PauseSettings        */ "Settings",
    /* SettingsTitle        */ "Settings",
    /* SettingsLanguage     */ "Language",
    /* SettingsMusic        */ "Music",
    /* SettingsEffects      */ "Effects",
    /* SettingsScale        */ "Interface scale",
    /* SettingsFullscreen   */ "Fullscreen",
    /* SettingsKeepRecording */ "Keep the session recording",
    /* SettingsOn           */ "On",
    /* SettingsOff          */ "Off",
    /* SettingsKeys         */ "Keys",
    /* SettingsKeyMoveUp    */ "Forward",
    /* SettingsKeyMoveDown  */ "Back",
    /* SettingsKeyMoveLeft  */ "Left",
    /* SettingsKeyMoveRight */ "Right",
    /* SettingsPressKey     */ "Press a key...",
    /* SettingsKeyHint      */ "Click a key to change it; Esc cancels",
    /* SettingsResetKeys    */ "Default keys",
    /* SettingsClose        */ "Close",
    /* LanguageChoiceTitle  */ "Choose a language",
    /* LanguageChoiceHint   */ "You can change it later in the settings",
};
// Stops the build when the enum and the table differ in length: the table has 38 rows, so a 39th
// id without its text fails here. Two swapped rows pass, since only the count is compared, so the
// order has to be checked by eye.
static_assert(std::size(kAppText) == static_cast<std::size_t>(AppTextId::Count));

}  // namespace

// The id is used as an index with no range check. Count is one past the last row and must not be
// passed. The pointer returned is to a string literal, which lives as long as the program and is
// not to be freed.
const char* EnglishTexts::AppText(AppTextId id) { return kAppText[static_cast<std::size_t>(id)]; }

// kAppText is left out here because AppText reads it in place.
void EnglishTexts::OnCreate() {
    FillTextTable(MenuText, kMenuText);
    FillTextTable(ItemText, kItemText);
}

}  // namespace outpost
