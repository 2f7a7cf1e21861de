// Play scripts: what reads, and the one-line message for what does not.
#include "apps/play/play_script.h"

#include <gtest/gtest.h>

namespace outpost_play {
namespace {

// The text has 21 lines, of which the comment and the blank line yield no command, so 19 commands
// are expected. The checks below index the result by position: a line added in the middle of the
// text shifts the later indexes, while one added at the end changes only the count.
TEST(PlayScript, ReadsEveryCommandWithQuotesCommentsAndPathsWithSpaces) {
    // The literals must end in \n themselves, because adjacent C++ strings are joined without a
    // break. The dump line ends in \r\n on purpose, so that one Windows line ending is read among
    // Unix ones.
    const std::string text =
        "# a comment\n"
        "\n"
        "press @GameFlow.StartNewGame   # trailing comment\n"
        "press Canvas/Start Menu/New Game\n"
        "stick 1 -0.5\n"
        "axis Vertical 1\n"
        "wait 2.5\n"
        "frames 10\n"
        "focus lost\n"
        "relaunch\n"
        "teleport 1 0 -4\n"
        "walk-to nearest SavePoint 30\n"
        "walk-to \"Camp/Save Point 2\"\n"
        "walk-to nearest HitTarget enemyLevel=2\n"
        "expect label:Canvas/Start Menu/Title.text == \"New # game\"\n"
        "expect player.position == 1 0 -4 0.01\n"
        "expect count SavePoint >= 3\n"
        "print state.treasury._LvPers\n"
        "dump out.json\r\n"
        "ad close\n"
        "network off\n";
    std::string error;
    auto s = ParseScript(text, "t.play", &error);
    // ASSERT rather than EXPECT, since the next line dereferences s. On failure the parser's
    // message is printed, which names the script line it refused.
    ASSERT_TRUE(s) << error;
    // The count has to hold before c[0] to c[18] are read, otherwise the index checks would run
    // past the end of the vector.
    ASSERT_EQ(s->commands.size(), 19u);
    const auto& c = s->commands;
    EXPECT_EQ(c[0].target, "@GameFlow.StartNewGame");
    EXPECT_EQ(c[0].line, 3);
    // An unquoted press target runs to the end of the line, spaces included, so "Start Menu" needs
    // no quotes here.
    EXPECT_EQ(c[1].target, "Canvas/Start Menu/New Game");
    EXPECT_EQ(c[2].numbers, (std::vector<double>{1, -0.5}));
    EXPECT_EQ(c[6].focus, false);
    EXPECT_EQ(c[9].walk->component, "SavePoint");
    // The trailing 30 is taken as the timeout. The next walk-to gives none and gets 60, so 60 is
    // the default these checks pin down.
    EXPECT_EQ(c[9].timeout, 30);
    // Here the quotes matter: a number at the end of an unquoted walk-to is read as its timeout,
    // as "walk-to Camp 0" in the malformed cases shows. Quoted, the 2 stays part of the object's
    // name.
    EXPECT_EQ(c[10].walk->path, "Camp/Save Point 2");
    EXPECT_EQ(c[10].timeout, 60);
    // FIELD=VALUE is split at the equals sign into two members, and the value stays text, "2",
    // even where it looks like a number.
    EXPECT_EQ(c[11].walk->field, "enemyLevel");
    EXPECT_EQ(c[11].walk->value, "2");
    EXPECT_EQ(c[12].query->kind, Query::Kind::Label);
    EXPECT_EQ(c[12].query->target, "Canvas/Start Menu/Title");
    // A # inside quotes belongs to the value. The first press line shows the other case, where an
    // unquoted # after spaces ends the command and the spaces before it are dropped too.
    EXPECT_EQ(c[12].value, (std::vector<std::string>{"New # game"}));
    // The operands of expect stay separate texts in script order. The fourth, 0.01, is the
    // tolerance for the three coordinates, and Compare, tested further down, is what turns them
    // into numbers.
    EXPECT_EQ(c[13].value, (std::vector<std::string>{"1", "0", "-4", "0.01"}));
    EXPECT_EQ(c[14].query->kind, Query::Kind::Count);
    EXPECT_EQ(c[14].op, CompareOp::Ge);
    // The leading "state" selects the kind of query and is not kept, so the path begins with the
    // first field name.
    EXPECT_EQ(c[15].query->path, (std::vector<std::string>{"treasury", "_LvPers"}));
    // This would read "out.json\r" if the carriage return of that line were left on the last word.
    EXPECT_EQ(c[16].target, "out.json");
    EXPECT_EQ(c[17].verb, Command::Verb::Ad);
    EXPECT_EQ(c[17].target, "close");
    EXPECT_EQ(c[18].verb, Command::Verb::Network);
    EXPECT_FALSE(c[18].networkOn);
}

// The forms that reach into the game: escapes, indexed paths, components'
// fields, animators, JSON values for the state, place and wait-until.
TEST(PlayScript, ReadsEscapesIndexedPathsComponentsAndStateChanges) {
    // These are C++ literals, so \\n puts a backslash and an n into the script, which the script
    // parser must decode itself. Only the single \n at the end of each literal breaks a line.
    const std::string text =
        "expect label:Notice/Text.text == \"Two\\nlines \\\"quoted\\\" \\\\ and\\ttab\"\n"
        "expect \"label:Panel/Lines/Cost Line[2]/Label.text\" == 5\n"
        "expect object:Enemies/Wolf[1].MobileEnemy.startPosition == 1 2 3\n"
        "expect object:Lv. 3.active == true\n"
        "print animator:Camp/Sites/Sawmill/Mark.Upgrade\n"
        "expect count object:Lines/Cost Line == 3\n"
        "set state.productionSites.5.append {\"building\": \"Sawmill\", \"amountProduced\": 60} # a comment\n"
        "set state.inventory.append {\"iconName\": \"a # b\", \"bonuses\": [{\"kind\": 1, \"points\": 2}]}\n"
        "set state.inventory.remove 0\n"
        "set state.lastSavedPosition 1 2 3\n"
        "set object:Camp/Row 2.HitTarget.startPosition 4 5 6\n"
        "place \"Enemies/Wolf[1]\" 3 0 -4\n"
        "wait-until object:Tree[0].HitTarget.dead == false 40\n";
    std::string error;
    auto s = ParseScript(text, "t.play", &error);
    ASSERT_TRUE(s) << error;
    // Guards c[0] to c[12] below, in the same order as the 13 script lines.
    ASSERT_EQ(s->commands.size(), 13u);
    const auto& c = s->commands;
    EXPECT_EQ(c[0].value, (std::vector<std::string>{"Two\nlines \"quoted\" \\ and\ttab"}));
    // Quoting may enclose the whole query, prefix and property included. The index [2] stays in
    // the target text in the middle of the path; the parser only checks its form.
    EXPECT_EQ(c[1].query->target, "Panel/Lines/Cost Line[2]/Label");
    EXPECT_EQ(c[2].query->kind, Query::Kind::Object);
    EXPECT_EQ(c[2].query->target, "Enemies/Wolf[1]");
    EXPECT_EQ(c[2].query->component, "MobileEnemy");
    // The component's name appears twice, in component and as the first element of path. Code that
    // walks path to reach the field has to allow for that first element.
    EXPECT_EQ(c[2].query->path, (std::vector<std::string>{"MobileEnemy", "startPosition"}));
    // An object's name may itself contain a dot. "Lv. 3.active" must therefore be split from its
    // end, giving "Lv. 3" and "active"; a split at the first dot would give "Lv".
    EXPECT_EQ(c[3].query->target, "Lv. 3");
    EXPECT_EQ(c[3].query->property, "active");
    EXPECT_EQ(c[4].query->kind, Query::Kind::Animator);
    EXPECT_EQ(c[4].query->target, "Camp/Sites/Sawmill/Mark");
    EXPECT_EQ(c[4].query->property, "Upgrade");
    EXPECT_EQ(c[5].query->kind, Query::Kind::Count);
    // count takes either a component name, as in "count SavePoint" above, or an object path after
    // "object:". The kind is Count in both, and the prefix is dropped from the target.
    EXPECT_EQ(c[5].query->target, "Lines/Cost Line");
    // The operation "append" is kept as the last path element, after the field and the dictionary
    // key. The key 5 is text at this point.
    EXPECT_EQ(c[6].query->path, (std::vector<std::string>{"productionSites", "5", "append"}));
    // The JSON is parsed and written out again, so spacing goes and members come out in
    // alphabetical order: amountProduced precedes building although the script has them the other
    // way round. The comment behind the closing brace is dropped.
    EXPECT_EQ(c[6].value, (std::vector<std::string>{R"({"amountProduced":60,"building":"Sawmill"})"}));
    // The # sits in a JSON string and so does not start a comment. Nested objects are sorted and
    // compacted in the same way as the outer one.
    EXPECT_EQ(c[7].value, (std::vector<std::string>{R"({"bonuses":[{"kind":1,"points":2}],"iconName":"a # b"})"}));
    EXPECT_EQ(c[8].value, (std::vector<std::string>{"0"}));
    // For a vector in the state, the three numbers are checked and merged into one JSON array of
    // floats, so value has a single element. Compare the next set, on an object's component, where
    // they remain three separate texts.
    EXPECT_EQ(c[9].value, (std::vector<std::string>{"[1.0,2.0,3.0]"}));
    EXPECT_EQ(c[10].query->target, "Camp/Row 2");
    EXPECT_EQ(c[10].value, (std::vector<std::string>{"4", "5", "6"}));
    EXPECT_EQ(c[11].verb, Command::Verb::Place);
    EXPECT_EQ(c[11].target, "Enemies/Wolf[1]");
    EXPECT_EQ(c[11].numbers, (std::vector<double>{3, 0, -4}));
    EXPECT_EQ(c[12].verb, Command::Verb::WaitUntil);
    // The timeout is not split off as it is for walk-to: it stays the last element of value, after
    // the operand. Whoever runs the command must take it off before comparing.
    EXPECT_EQ(c[12].value, (std::vector<std::string>{"false", "40"}));
}

TEST(PlayScript, ReadsTheLayoutCommandsAndQueries) {
    const std::string text =
        "window 800 600\n"
        "set settings.interfaceScale 150\n"
        "expect window.size == 800 600\n"
        "expect rect:Inventory/Backpack Button.right <= 800\n"
        "expect rect:Menu/Canvas/Treasury == 1 2 3 4\n"
        "print button:@GameFlow.OpenBackpack.rect.x\n"
        "print player.head.y\n"
        "print button:@GameFlow.OpenBackpack.color\n";
    std::string error;
    auto s = ParseScript(text, "t.play", &error);
    ASSERT_TRUE(s) << error;
    const auto& c = s->commands;
    // Guards c[0] to c[7]; nothing below is safe to index if a line was skipped or read as two
    // commands.
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0].verb, Command::Verb::Window);
    EXPECT_EQ(c[0].numbers, (std::vector<double>{800, 600}));
    EXPECT_EQ(c[1].verb, Command::Verb::Set);
    EXPECT_EQ(c[1].query->kind, Query::Kind::Settings);
    EXPECT_EQ(c[1].query->path, (std::vector<std::string>{"interfaceScale"}));
    // The setting's value is range-checked while parsing but kept as the script's text, here "150"
    // and not a number.
    EXPECT_EQ(c[1].value, (std::vector<std::string>{"150"}));
    EXPECT_EQ(c[2].query->kind, Query::Kind::Window);
    EXPECT_EQ(c[2].query->property, "size");
    EXPECT_EQ(c[3].query->kind, Query::Kind::Rect);
    EXPECT_EQ(c[3].query->target, "Inventory/Backpack Button");
    EXPECT_EQ(c[3].query->property, "right");
    EXPECT_EQ(c[4].query->target, "Menu/Canvas/Treasury");
    // With no side named, the property is empty and the query stands for the whole rectangle,
    // which is why the script compares it with four numbers.
    EXPECT_EQ(c[4].query->property, "");
    EXPECT_EQ(c[5].query->kind, Query::Kind::Rect);
    // field tells the two rect forms apart: "button" means the target is what a press would take,
    // here @Component.Operation, whereas "rect:" is followed by an object path.
    EXPECT_EQ(c[5].query->field, "button");
    EXPECT_EQ(c[5].query->target, "@GameFlow.OpenBackpack");
    EXPECT_EQ(c[5].query->property, "x");
    // player.head has a kind of its own and is not read as a component called "head" with a field
    // "y".
    EXPECT_EQ(c[6].query->kind, Query::Kind::Head);
    EXPECT_EQ(c[6].query->property, "y");
    EXPECT_EQ(c[7].query->kind, Query::Kind::Button) << "other button: queries stay as they were";
}

// Messages are compared whole, so this test also fixes their wording. Several list the known
// commands, queries, settings or record members: adding one of those means updating the rows that
// recite the list.
TEST(PlayScript, MalformedLinesNameFileLineAndReason) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Numeric rows sit at or just past a limit where it matters: frames 2147483648 is one above
    // the largest value accepted, and 1e400 does not fit a double and so is refused as a number
    // rather than as out of range. Conditions may share a message, as 800.5, 32 and 20000 do for
    // window sides.
    const Case cases[] = {
        {"jump 3", "t.play:2: unknown command 'jump' (commands: press stick axis wait wait-until frames focus relaunch new-game ad network set key teleport place hit damage walk-to expect print dump window)"},
        {"set player.position 1", "t.play:2: expected 'set state.FIELD[.MEMBER...] VALUE', 'set object:PATH.COMPONENT.FIELD VALUE' or 'set settings.KEY VALUE'"},
        {"set state.treasury", "t.play:2: expected 'set state.FIELD[.MEMBER...] VALUE'"},
        // set is checked against the state's records before anything runs
        {"set state.treasury.gold 5", "t.play:2: set state.treasury: has no member 'gold' (members: experienceForNextLevel, level, experienceTotal, goldTotal, woodTotal, stoneTotal, steelTotal)"},
        {"set state.treasury.level 2.5", "t.play:2: set state.treasury.level: 2.5 is not a whole number in range"},
        {"set state.saveExists yes", "t.play:2: set state.saveExists: expected true or false, got \"yes\""},
        {"set state.character dog", "t.play:2: set state.character: \"dog\" is not a value of this enumeration"},
        {"set state.productionSites.x []", "t.play:2: set state.productionSites: a dictionary's keys are whole numbers, not 'x'"},
        {"set state.productionSites.5 {}", "t.play:2: set state.productionSites.5: expected a list [...], got {}"},
        {"set state.productionSites.5.append {\"building\": \"Sawmill\", \"amount\": 60}", "t.play:2: set state.productionSites.5.append: has no member 'amount' (members: building, amountProduced, storageVolume, level, maxLevel, amountPerStep, secondsPerStep, startUpgradePrice, upgradePriceGold, autoDeliveryPrice, isActive, siteNumber)"},
        {"set state.productionSites.5.append {\"isActive\": 1}", "t.play:2: set state.productionSites.5.append.isActive: expected true or false, got 1"},
        {"set state.inventory.append {\"bonuses\": [{\"kind\": \"Sharp\"}]}", "t.play:2: set state.inventory.append.bonuses.0.kind: \"Sharp\" is not a value of this enumeration"},
        {"set state.inventory.append {\"level\": 1", "t.play:2: unterminated JSON value"},
        {"set state.inventory.append {\"level\" 1}", "t.play:2: set '{\"level\" 1}' is not JSON"},
        {"set state.treasury.append {}", "t.play:2: set state.treasury: append needs a list"},
        {"set state.inventory.remove -1", "t.play:2: set state.inventory: remove takes an entry number from 0, got -1"},
        {"set state.inventory.first 1", "t.play:2: set state.inventory: a list's entries are numbered from 0, not 'first'"},
        {"set state.lastSavedPosition 1 2", "t.play:2: set state.lastSavedPosition: expected three numbers, got [1.0,2.0]"},
        {"set state.itemTemplates []", "t.play:2: set state.itemTemplates: cannot be set from a script"},
        {"set object:Camp/Gate.active true", "t.play:2: set object: changes a component's field: expected object:PATH.COMPONENT.FIELD, not '.active'"},
        {"set object:Camp/Gate 1", "t.play:2: expected 'set object:PATH.COMPONENT.FIELD VALUE'"},
        {"set object:Camp/Gate.HitTarget.dead", "t.play:2: expected 'set object:PATH.COMPONENT.FIELD VALUE'"},
        {"place Camp/Gate 1 2", "t.play:2: expected 'place OBJECT/PATH X Y Z'"},
        {"place 1 2 3", "t.play:2: expected 'place OBJECT/PATH X Y Z'"},
        {"place Camp/Gate[-1] 1 2 3", "t.play:2: 'Gate[-1]' in path 'Camp/Gate[-1]': an index is NAME[N] with N a whole number from 0"},
        {"wait-until state.saveExists true", "t.play:2: expected 'wait-until QUERY OP VALUE [TIMEOUT]' with OP one of == != < <= > >="},
        {"wait-until state.saveExists ==", "t.play:2: no value after '=='"},
        {"wait-until sate.x == 1 5", "t.play:2: unknown query 'sate.x' (queries: state. scene. time. player. object: animator: button: label: count file: settings. ui.focus window. rect:)"},
        {"press \"Camp\\Gate\"", "t.play:2: unknown escape '\\G' in quoted text (escapes: \\n \\t \\\" \\\\)"},
        {"press \"Camp/Gate\\\"", "t.play:2: unterminated quoted text"},
        {"expect object:Camp/Row[x].active == true", "t.play:2: 'Row[x]' in path 'Camp/Row[x]': an index is NAME[N] with N a whole number from 0"},
        {"expect object:Camp/[2].active == true", "t.play:2: '[2]' in path 'Camp/[2]': an index is NAME[N] with N a whole number from 0"},
        {"expect label:Lines/Line[].text == a", "t.play:2: 'Line[]' in path 'Lines/Line[]': an index is NAME[N] with N a whole number from 0"},
        {"expect animator:Camp/Gate == true", "t.play:2: query 'animator:Camp/Gate': expected animator:PATH.PARAMETER"},
        {"expect animator:Camp/Gate.Hit.on == true", "t.play:2: query 'animator:Camp/Gate.Hit.on': expected animator:PATH.PARAMETER"},
        {"expect count object: == 1", "t.play:2: expected 'count object:PATH'"},
        {"press", "t.play:2: expected 'press @Component.Operation' or 'press OBJECT/PATH'"},
        {"press @GameFlow", "t.play:2: '@GameFlow' is not @Component.Operation"},
        {"press @Game Flow.Start", "t.play:2: '@Game Flow.Start' is not @Component.Operation"},
        {"stick 1", "t.play:2: expected 'stick X Y'"},
        {"stick 2 0", "t.play:2: stick values lie between -1 and 1"},
        {"stick a 0", "t.play:2: 'a' is not a number (stick X Y)"},
        {"axis Sideways 1", "t.play:2: unknown axis 'Sideways' (Horizontal or Vertical)"},
        {"axis Horizontal", "t.play:2: expected 'axis Horizontal|Vertical VALUE'"},
        {"axis Horizontal 2", "t.play:2: axis value '2' is not a number from -1 to 1"},
        {"wait -1", "t.play:2: wait takes 0 to 10000000 seconds"},
        {"wait 1e400", "t.play:2: '1e400' is not a number (wait SECONDS)"},
        {"frames 2.5", "t.play:2: frames takes a whole number from 0 to 2147483647"},
        {"frames 2147483648", "t.play:2: frames takes a whole number from 0 to 2147483647"},
        {"focus away", "t.play:2: expected 'focus lost' or 'focus gained'"},
        {"relaunch now", "t.play:2: relaunch takes no argument"},
        {"new-game dog", "t.play:2: expected 'new-game', 'new-game boy' or 'new-game girl'"},
        {"new-game boy now", "t.play:2: expected 'new-game', 'new-game boy' or 'new-game girl'"},
        {"ad", "t.play:2: expected 'ad watch', 'ad close', 'ad fail' or 'ad none'"},
        {"ad skip", "t.play:2: expected 'ad watch', 'ad close', 'ad fail' or 'ad none'"},
        {"ad watch now", "t.play:2: expected 'ad watch', 'ad close', 'ad fail' or 'ad none'"},
        {"network up", "t.play:2: expected 'network on' or 'network off'"},
        {"key", "t.play:2: expected 'key escape', 'key backpack' or 'key NAME' (a key named as the window names it)"},
        {"teleport 1 2", "t.play:2: expected 'teleport X Y Z'"},
        {"damage -1", "t.play:2: damage takes 0 to 1000000000"},
        {"damage", "t.play:2: expected 'damage AMOUNT'"},
        {"hit Camp 0", "t.play:2: expected 'hit OBJECT/PATH DAMAGE' with a damage above 0"},
        {"hit Camp", "t.play:2: expected 'hit OBJECT/PATH DAMAGE' with a damage above 0"},
        {"walk-to", "t.play:2: expected 'walk-to OBJECT/PATH [TIMEOUT]' or 'walk-to nearest COMPONENT [FIELD=VALUE] [TIMEOUT]'"},
        {"walk-to nearest", "t.play:2: expected 'walk-to nearest COMPONENT [FIELD=VALUE] [TIMEOUT]'"},
        {"walk-to nearest HitTarget level 5", "t.play:2: expected FIELD=VALUE, got 'level'"},
        {"walk-to Camp 0", "t.play:2: walk-to timeout must be more than 0 seconds"},
        {"expect state.saveExists true", "t.play:2: expected 'expect QUERY OP VALUE [TOLERANCE]' with OP one of == != < <= > >="},
        {"expect state.saveExists ==", "t.play:2: no value after '=='"},
        {"expect sate.saveExists == true", "t.play:2: unknown query 'sate.saveExists' (queries: state. scene. time. player. object: animator: button: label: count file: settings. ui.focus window. rect:)"},
        {"expect state == 1", "t.play:2: query 'state' needs a field: state.FIELD"},
        {"expect state..treasury == 1", "t.play:2: query 'state..treasury' has an empty name between dots"},
        {"expect scene.number == 1", "t.play:2: query 'scene.number': expected scene.index or scene.name"},
        {"expect time.now > 1", "t.play:2: query 'time.now': expected time.real, time.game or time.factor"},
        {"expect player.PlayerHealth == 1", "t.play:2: query 'player.PlayerHealth': expected player.position or player.COMPONENT.FIELD"},
        {"expect object:Canvas.shown == true", "t.play:2: query 'object:Canvas.shown' ends in '.shown'; expected .active, .position or .COMPONENT.FIELD"},
        {"expect object:Canvas == true", "t.play:2: query 'object:Canvas' needs a target and expected .active, .position or .COMPONENT.FIELD"},
        {"expect button:Canvas == true", "t.play:2: query 'button:Canvas' needs a target and .interactable or .color"},
        {"expect file:../etc/passwd == exists", "t.play:2: query 'file:../etc/passwd' needs a file name inside the data folder"},
        {"print count", "t.play:2: expected 'count COMPONENT [FIELD=VALUE]'"},
        {"print", "t.play:2: no query"},
        {"dump a b", "t.play:2: expected 'dump [FILE]'"},
        {"press \"Canvas/Open", "t.play:2: unterminated quoted text"},
        {"window 800", "t.play:2: expected 'window WIDTH HEIGHT'"},
        {"window 800 wide", "t.play:2: 'wide' is not a number (window WIDTH HEIGHT)"},
        {"window 800.5 600", "t.play:2: window sides are whole numbers of pixels from 64 to 16384"},
        {"window 32 600", "t.play:2: window sides are whole numbers of pixels from 64 to 16384"},
        {"window 800 20000", "t.play:2: window sides are whole numbers of pixels from 64 to 16384"},
        {"set settings.interfaceScale", "t.play:2: expected 'set settings.KEY VALUE'"},
        {"set settings.interfaceScale 250", "t.play:2: set settings.interfaceScale takes a whole number from 75 to 200"},
        {"set settings.musicVolume loud", "t.play:2: set settings.musicVolume takes a whole number from 0 to 100"},
        {"set settings.language Deutsch", "t.play:2: set settings.language takes a language code such as en or ru"},
        {"set settings.fullscreen 1", "t.play:2: set settings.fullscreen takes true or false"},
        {"set settings.brightness 5", "t.play:2: unknown setting 'brightness' (language, musicVolume, effectsVolume, interfaceScale, fullscreen)"},
        {"expect window.depth == 1", "t.play:2: query 'window.depth' expects window.size, window.width or window.height"},
        {"expect rect: == 1", "t.play:2: query 'rect:' needs an object path: rect:PATH[.x|.y|.width|.height|.right|.bottom]"},
        {"expect button:.rect == 1", "t.play:2: query 'button:.rect' needs a button: button:TARGET.rect"},
        {"expect player.head.z == 1", "t.play:2: query 'player.head.z' expects player.head, player.head.x or player.head.y"},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::string text = std::string("wait 1\n") + c.line + "\nwait 1\n";
        // error is new for each row, so a message left from the row before cannot make this one
        // pass.
        auto s = ParseScript(text, "t.play", &error);
        EXPECT_FALSE(s) << c.line;
        // The script line is added to the failure output, since the loop gives every row the same
        // source position.
        EXPECT_EQ(error, c.message) << c.line;
    }
}

// A message quotes at most the first 200 characters of what it names, cut
// before a UTF-8 character that does not fit, and says how long it was.
TEST(PlayScript, MessagesQuoteAnExcerptOfALongLine) {
    // Far longer than the 200-byte excerpt, so a message that quoted its input in full would be
    // obvious from its size.
    const std::string huge(100000, 'x');
    // The two bytes of é are the 200th and 201st. Cutting at 200 would leave half a character, so
    // the excerpt ends after 199 bytes, while the length reported is that of the whole word: 199 +
    // 2 + 1000 = 1201.
    const std::string wide = std::string(199, 'a') + "\xc3\xa9" + std::string(1000, 'b');  // é across byte 200
    // quoted is only the part of the message that holds the excerpt. In the press row the @ counts
    // as part of the name, which leaves room for 199 x and makes the length 100001.
    const struct {
        std::string line;
        std::string quoted;
    } cases[] = {
        {huge, "unknown command '" + std::string(200, 'x') + "... (100000 bytes)'"},
        {"expect " + huge + " == 1", "unknown query '" + std::string(200, 'x') + "... (100000 bytes)'"},
        {"wait " + huge, "'" + std::string(200, 'x') + "... (100000 bytes)' is not a number"},
        {"press @" + huge, "'@" + std::string(199, 'x') + "... (100001 bytes)'"},
        {wide, "unknown command '" + std::string(199, 'a') + "... (1201 bytes)'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseScript(c.line + "\n", "t.play", &error));
        // A search and not an equality check, because the file, the line and any list of commands
        // or queries surround the excerpt. The failure output is cut as well, so a broken excerpt
        // does not flood the log.
        EXPECT_NE(error.find(c.quoted), std::string::npos) << error.substr(0, 500);
        // The excerpt, the file and line, and at most the list of commands or queries.
        EXPECT_LT(error.size(), 500u);
    }
}

// The operand is given as the list of texts that the parser leaves in Command::value, and the kind
// of the actual value decides how they are read.
TEST(PlayValue, ComparesByKindWithTolerance) {
    struct Case {
        PlayValue actual;
        CompareOp op;
        std::vector<std::string> value;
        bool holds;
    };
    // With no tolerance given, a small one still applies: 1.00005 equals 1 but 1.001 does not,
    // until 0.01 is passed. It also affects ordering, so 1.00005 is not greater than 1. A vector
    // takes its tolerance as a fourth number: 3 against 3.5 differs by 0.5, which fails by default
    // and holds with 1. An enumeration matches by name or by number.
    const Case cases[] = {
        {PlayValue::Number(1.00005), CompareOp::Eq, {"1"}, true},
        {PlayValue::Number(1.001), CompareOp::Eq, {"1"}, false},
        {PlayValue::Number(1.001), CompareOp::Eq, {"1", "0.01"}, true},
        {PlayValue::Number(2), CompareOp::Gt, {"1"}, true},
        {PlayValue::Number(1.00005), CompareOp::Gt, {"1"}, false},
        {PlayValue::Number(3), CompareOp::Le, {"3"}, true},
        {PlayValue::Bool(true), CompareOp::Eq, {"true"}, true},
        {PlayValue::Bool(true), CompareOp::Ne, {"false"}, true},
        {PlayValue::Enum(1, "girl"), CompareOp::Eq, {"girl"}, true},
        {PlayValue::Enum(1, "girl"), CompareOp::Eq, {"1"}, true},
        {PlayValue::Enum(1, "girl"), CompareOp::Ne, {"boy"}, true},
        {PlayValue::Vector({1, 2, 3}), CompareOp::Eq, {"1", "2", "3.00001"}, true},
        {PlayValue::Vector({1, 2, 3}), CompareOp::Eq, {"1", "2", "3.5"}, false},
        {PlayValue::Vector({1, 2, 3}), CompareOp::Eq, {"1", "2", "3.5", "1"}, true},
        {PlayValue::Vector({1, 2, 3}), CompareOp::Ne, {"1", "2", "4"}, true},
        {PlayValue::Vector({1, 2, 3}), CompareOp::Lt, {"2", "3", "4"}, true},
        {PlayValue::String("Lv. 3:  45/800"), CompareOp::Eq, {"Lv. 3:  45/800"}, true},
        {PlayValue::String("a"), CompareOp::Ne, {"b"}, true},
        {PlayValue::Null(), CompareOp::Eq, {"null"}, true},
    };
    for (const auto& c : cases) {
        std::string error;
        // Two results are kept apart: whether the comparison could be made at all, and its outcome
        // in *r. A row whose holds is false still needs r to be set.
        auto r = Compare(c.actual, c.op, c.value, &error);
        ASSERT_TRUE(r) << ToText(c.actual) << ": " << error;
        // The output shows only the first operand, so for vectors or a given tolerance look up the
        // row itself. Each row must have at least one operand for value[0] to exist.
        EXPECT_EQ(*r, c.holds) << ToText(c.actual) << " " << CompareOpText(c.op) << " " << c.value[0];
    }
}

// A comparison that makes no sense must be reported as an error and not as false; otherwise a !=
// check, or a mistyped script, would give a misleading result.
TEST(PlayValue, RefusesValuesOfTheWrongKind) {
    struct Case {
        PlayValue actual;
        CompareOp op;
        std::vector<std::string> value;
        const char* error;
    };
    // Rules differ by kind: a Boolean does not accept 1 for true, though an enumeration accepts
    // its number, and a vector needs all three coordinates. The tolerance is checked too, so -1 is
    // refused even though 1 equals 1.
    const Case cases[] = {
        {PlayValue::Number(1), CompareOp::Eq, {"one"}, "'one' is not a number"},
        {PlayValue::Number(1), CompareOp::Eq, {"1", "-1"}, "tolerance '-1' is not a number of 0 or more"},
        {PlayValue::Bool(true), CompareOp::Lt, {"true"}, "a Boolean compares only with == or !="},
        {PlayValue::Bool(true), CompareOp::Eq, {"1"}, "expected true or false, got '1'"},
        {PlayValue::Vector({1, 2, 3}), CompareOp::Eq, {"1", "2"}, "expected 3 numbers for a vector, got '1 2'"},
        {PlayValue::Enum(1, "girl"), CompareOp::Lt, {"boy"}, "an enumeration compares by name only with == or !="},
        {PlayValue::String("a"), CompareOp::Lt, {"b"}, "a string compares only with == or !="},
        {PlayValue::List(), CompareOp::Eq, {"1"}, "a list cannot be compared; compare one of its members"},
    };
    for (const auto& c : cases) {
        std::string error;
        // This tests that no result came back. A comparison that was made and did not hold would
        // count as a result and fail here.
        EXPECT_FALSE(Compare(c.actual, c.op, c.value, &error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace outpost_play
