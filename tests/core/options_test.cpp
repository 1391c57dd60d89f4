// The option records, tables and defaults, and the option-string parser:
// negation, the last-to-first order, every kind of value rule, escapes, the
// fruit list, the menu key map, the repeat warnings and the messages of
// each situation (before the game starts, from the file, during play).

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "core/option_handlers.h"
#include "core/options.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "objects/objects.h"
#include "tests/core/option_fixture.h"

namespace {

using option_test::OptionState;
using option_test::raw_lines;
using option_test::window_lines;

// Feeds option strings to the parser and checks the global options they change and the messages
// they cause. The helpers before_start, from_file and during_play set windows_ready and pass the
// flags for each situation; expected messages from the first two arrive in raw_lines, and those
// from play in window_lines. The fixture sets up the defaults afresh for each test and clears the
// output afterwards. Within a test the strings build on one another, so a later expectation often
// depends on what an earlier line left behind. Other tests check the option tables and call the
// helper functions directly.
class Options : public OptionState {};

const bool_option *bool_row(const char *name) {
    // The table ends with a row whose name is null, and the loop relies on that row instead of the
    // count. A name must match in full here, unlike in the parser, which accepts shortened names.
    for (const bool_option *row = bool_options; row->name; ++row)
        if (std::strcmp(row->name, name) == 0) return row;
    return nullptr;
}

const compound_option *compound_row(const char *name) {
    for (const compound_option *row = compound_options; row->name; ++row)
        if (std::strcmp(row->name, name) == 0) return row;
    return nullptr;
}

// Looks for a whole line among all those recorded, for cases where the wanted message need not be
// the last.
bool has_line(const std::vector<std::string> &lines, const std::string &text) {
    for (const std::string &line : lines)
        if (line == text) return true;
    return false;
}

std::string pack_order_text() {
    // The order holds 15 class symbols, so 20 characters leave room for the terminator.
    char text[20];
    oc_to_str(gflags.packorder, text);
    return text;
}

// ---- Tables and defaults ----

TEST_F(Options, TablesHaveTheirCountsEndRowsAndNamedRows) {
    // The count is the index of the end row. Should a row be added without raising the count, this
    // element would have a name and the check would fail.
    EXPECT_EQ(bool_options[bool_option_count].name, nullptr);
    EXPECT_EQ(compound_options[compound_option_count].name, nullptr);
    EXPECT_STREQ(bool_options[0].name, "altmeta");
    EXPECT_STREQ(bool_options[bool_option_count - 1].name, "wraptext");
    EXPECT_STREQ(compound_options[0].name, "align");
    EXPECT_STREQ(compound_options[compound_option_count - 1].name, "BGMfile");

    // The names of both tables go into one set, so a name repeated within a table or between the
    // two makes the set smaller than the sum of the counts.
    std::set<std::string> names;
    int unsupported = 0;
    for (const bool_option *row = bool_options; row->name; ++row) {
        names.insert(row->name);
        // A row without a flag pointer is known by name but has no variable to set; mail, checked
        // below, is one of them. Code that walks the table must test the pointer before using it.
        if (!row->flag) ++unsupported;
    }
    for (const compound_option *row = compound_options; row->name; ++row) names.insert(row->name);
    EXPECT_EQ(names.size(), static_cast<size_t>(bool_option_count + compound_option_count)) << "a name repeats";
    EXPECT_EQ(unsupported, 13);

    const bool_option *autopickup = bool_row("autopickup");
    ASSERT_NE(autopickup, nullptr);
    EXPECT_EQ(autopickup->flag, &gflags.autopickup);
    EXPECT_TRUE(autopickup->default_value);
    EXPECT_EQ(autopickup->mode, option_mode_in_game);
    EXPECT_EQ(bool_row("null")->flag, &gflags.null_padding);
    EXPECT_EQ(bool_row("fullscreen")->mode, option_mode_initial);
    EXPECT_EQ(bool_row("mail")->flag, nullptr);
    EXPECT_TRUE(bool_row("mail")->default_value);

    EXPECT_EQ(compound_row("boulder")->max_length, 1);
    EXPECT_EQ(compound_row("tile_file")->max_length, 70);
    EXPECT_EQ(compound_row("menu_search")->mode, option_mode_initial);
    EXPECT_STREQ(compound_row("fruit")->description, "the name of a fruit you enjoy eating");

    EXPECT_STREQ(capability_options[capability_option_count - 1].name, "mouse_support");
    // This is the top bit of a 32-bit mask, so the value has to be handled as unsigned.
    EXPECT_EQ(capability_options[capability_option_count - 1].bit, 0x80000000u);
    EXPECT_STREQ(capability2_options[2].name, "wraptext");
    EXPECT_STREQ(menu_key_options[8].name, "menu_deselect_page");
    EXPECT_EQ(menu_key_options[8].key, '\\');
}

TEST_F(Options, SetupWithoutSourcesGivesTheDefaults) {
    for (const bool_option *row = bool_options; row->name; ++row) {
        // Rows without a variable are skipped, as there is nothing to compare for them.
        if (row->flag) {
            EXPECT_EQ(*row->flag, row->default_value) << row->name;
        }
    }
    EXPECT_FALSE(gflags.scores_own);
    EXPECT_EQ(gflags.scores_top, 3);
    EXPECT_EQ(gflags.scores_around, 2);
    EXPECT_EQ(iflags.runmode, 1);
    EXPECT_EQ(iflags.msghistory, 20);
    EXPECT_EQ(iflags.menu_headings, 7);
    EXPECT_EQ(gflags.initial_role, -1);
    EXPECT_EQ(gflags.initial_alignment, -1);
    EXPECT_EQ(iflags.boulder_symbol, 0);
    EXPECT_EQ(iflags.travel_x, 255);
    EXPECT_EQ(gflags.warning_level, 1);
    EXPECT_EQ(pack_order_text(), "$\")[%?+!=/(*`0_");
    // A zero in first place is an empty list, which stands for all classes.
    EXPECT_EQ(gflags.pickup_types[0], 0);
    EXPECT_EQ(gflags.pickup_burden, 2);
    // The length is given because the five answers are compared as plain bytes, with no terminator
    // assumed after them.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(gflags.disclose), 5), "nnnnn");
    EXPECT_EQ(gflags.menustyle, 3);
    EXPECT_EQ(object_class_symbols[3], '[');
    EXPECT_EQ(monster_class_symbols[53], '@');
    EXPECT_EQ(warning_symbols[5], '5');
    EXPECT_STREQ(favourite_fruit, "slime mold");
    ASSERT_NE(fruit_list, nullptr);
    EXPECT_STREQ(fruit_list->name, "slime mold");
    // The default fruit is already in the list as number 1, so the first new fruit gets number 2.
    EXPECT_EQ(current_fruit, 1);
    EXPECT_STREQ(fruit_kind_name(), "fruit");
    EXPECT_TRUE(raw_lines.empty());
}

TEST_F(Options, ModeSettersAndCapabilityTests) {
    // The name may be shortened and in any case: "AUTOP" finds autopickup in the boolean table,
    // and "pickup_t" finds pickup_types in the compound table.
    set_option_mod_status("AUTOP", option_mode_shown);
    EXPECT_EQ(bool_row("autopickup")->mode, option_mode_shown);
    set_option_mod_status("pickup_t", option_mode_initial);
    EXPECT_EQ(compound_row("pickup_types")->mode, option_mode_initial);
    // A status of 4 is out of range. It is reported, and the mode stays as the first call set it.
    set_option_mod_status("autopickup", 4);
    EXPECT_TRUE(has_line(raw_lines, "set_option_mod_status: status out of range 4."));
    EXPECT_EQ(bool_row("autopickup")->mode, option_mode_shown);
    // One mask can reach both tables: bit 0x1 changes a boolean row and bit 0x20 a compound row.
    set_wc_option_mod_status(0x1 | 0x20, option_mode_initial);  // color, tile_width
    EXPECT_EQ(bool_row("color")->mode, option_mode_initial);
    EXPECT_EQ(compound_row("tile_width")->mode, option_mode_initial);
    set_wc2_option_mod_status(0x4, -1);
    EXPECT_TRUE(has_line(raw_lines, "set_wc2_option_mod_status: status out of range -1."));
    // The modes are stored in the global tables, so the changed rows are put back by hand before
    // the test ends.
    set_option_mod_status("autopickup", option_mode_in_game);
    set_option_mod_status("pickup_types", option_mode_in_game);
    set_option_mod_status("color", option_mode_in_game);
    set_option_mod_status("tile_width", option_mode_shown);

    EXPECT_TRUE(in_capability_table("color"));
    EXPECT_FALSE(in_capability_table("autopickup"));
    // The fake port declares just hilite_pet and player_selection. Color is a known capability
    // that it lacks, so being in the table and being supported are two separate answers.
    EXPECT_TRUE(port_supports_option("hilite_pet"));
    EXPECT_TRUE(port_supports_option("player_selection"));
    EXPECT_FALSE(port_supports_option("color"));
    EXPECT_TRUE(in_capability_table2("softkeyboard"));
    EXPECT_FALSE(port_supports_option2("softkeyboard"));
}

// ---- Names, negation and order ----

TEST_F(Options, NegationAndTheLastToFirstOrder) {
    struct row {
        const char *text;
        bool autopickup;
    };
    // Each negation flips the meaning, so "nono" and "!!" cancel out. In "noautopickup,autopickup"
    // the right-hand part is applied first and the left-hand one then overrides it, which leaves
    // the option off. Empty parts, as after the double comma, are ignored without a message.
    const row rows[] = {
        {"noautopickup", false},
        {"!autopickup", false},
        {"NOautopickup", false},
        {"nonoautopickup", true},
        {"!!autopickup", true},
        {"  autopickup  ", true},
        {"autop", true},
        {"autopickup,noautopickup", true},   // the first occurrence is applied last
        {"noautopickup,autopickup", false},
        {"noautopickup,,", false},
    };
    for (const row &r : rows) {
        // Starts from the opposite value, so that a string that is ignored cannot pass as correct.
        gflags.autopickup = !r.autopickup;
        before_start(r.text);
        EXPECT_EQ(gflags.autopickup, r.autopickup) << r.text;
    }
    // The front line is read only when the check fails, and then the list is not empty.
    EXPECT_TRUE(raw_lines.empty()) << raw_lines.front();
}

TEST_F(Options, TheCallersTextIsNotChanged) {
    char text[] = "autopickup , fruit:kiwi  ,time";
    const std::string before = text;
    // The parser needs to split and trim the text, yet the caller's array must come out unchanged.
    // The blanks around the parts are dropped: the fruit is "kiwi" without the two blanks that
    // follow it.
    before_start(text);
    EXPECT_EQ(text, before);
    EXPECT_TRUE(gflags.time);
    EXPECT_STREQ(favourite_fruit, "kiwi");
}

TEST_F(Options, BadSyntaxIsReportedForItsSituation) {
    before_start("au");
    EXPECT_EQ(last(raw_lines), "Bad syntax in MURKDELVEOPTIONS: au.");
    EXPECT_EQ(option_test::waits, 1);
    // The negation is removed before the error is reported, so "noau" is named as "au". The
    // message also changes its source from the variable to the file.
    from_file("noau");
    EXPECT_EQ(last(raw_lines), "Bad syntax in OPTIONS in defaults.md: au.");
    during_play("au");
    EXPECT_EQ(last(window_lines), "Bad syntax: au.  Enter \"?g\" for help.");
    during_play("autopickup:yes");  // a boolean takes no value
    EXPECT_EQ(last(window_lines), "Bad syntax: autopickup:yes.  Enter \"?g\" for help.");
    // The complaint about bad syntax would have been recorded here, so a list that stays empty
    // shows that neither text was treated as a faulty option.
    window_lines.clear();
    during_play("help:x");  // a text beginning with 'h' or '?' shows the help instead
    during_play("?");
    EXPECT_TRUE(window_lines.empty());
}

TEST_F(Options, APartOfMoreThan128CharactersIsTooLong) {
    std::string part = "fruit:" + std::string(123, 'p');  // 129 characters
    before_start(part.c_str());
    EXPECT_EQ(last(raw_lines), "Bad syntax in MURKDELVEOPTIONS: option too long.");
    EXPECT_STREQ(favourite_fruit, "slime mold");
    // Without the last letter the part has 6 + 122 = 128 characters, which is the limit. It is
    // accepted without a new message, and the name is cut to 31 characters.
    part.pop_back();  // 128 characters are fine; the name keeps 31
    before_start(part.c_str());
    EXPECT_EQ(raw_lines.size(), 1u);
    EXPECT_EQ(std::string(favourite_fruit), std::string(31, 'p'));
}

TEST_F(Options, ShortNamesNeedTheirMinimumLength) {
    // Two letters are enough for fruit and for graphics, whose first symbol becomes 'X'. Each
    // option has its own minimum, so a short form that works for one need not work for another.
    before_start("fr:kiwi");
    EXPECT_STREQ(favourite_fruit, "kiwi");
    before_start("gr:X");
    EXPECT_EQ(current_map_symbols[0], 'X');
    raw_lines.clear();
    before_start("ti");  // two letters never name a boolean
    EXPECT_EQ(last(raw_lines), "Bad syntax in MURKDELVEOPTIONS: ti.");
    // The third letter makes the difference: "ti" is refused above and "tim" is accepted as time.
    before_start("tim");
    EXPECT_TRUE(gflags.time);
    before_start("colou");  // the other spelling of color
    EXPECT_TRUE(iflags.color);
    before_start("nocolour");
    EXPECT_FALSE(iflags.color);
}

// ---- Booleans ----

TEST_F(Options, BooleansDuringPlay) {
    during_play("fullscreen");
    EXPECT_EQ(last(window_lines), "fullscreen can be set only from MURKDELVEOPTIONS or defaults.md.");
    EXPECT_FALSE(iflags.fullscreen);
    during_play("mail");
    EXPECT_EQ(last(window_lines), "The \"mail\" option is not available.");
    window_lines.clear();
    // Asking for an unavailable option is worth a message when it is switched on during play.
    // Switching it off, or naming it before the start, passes in silence.
    during_play("nomail");
    before_start("mail");
    EXPECT_TRUE(window_lines.empty());
    EXPECT_TRUE(raw_lines.empty());

    during_play("time");
    EXPECT_TRUE(gflags.status_redraw);
    // The redraw flag is cleared first, so that finding it set shows the effect of nocolor and not
    // of an earlier option. The vision flag below is handled in the same way.
    need_redraw = false;
    during_play("nocolor");
    EXPECT_TRUE(need_redraw);
    vision_recalc_pending = 0;
    during_play("lit_corridor");
    EXPECT_EQ(vision_recalc_pending, 1);

    need_redraw = false;
    // The two graphics options share one variable: DECgraphics selects set 2, IBMgraphics replaces
    // it with set 1, and switching that off goes back to set 0.
    before_start("DECgraphics");
    EXPECT_EQ(current_symbol_set, 2);
    EXPECT_TRUE(need_redraw);
    before_start("IBMgraphics");
    EXPECT_EQ(current_symbol_set, 1);
    before_start("noIBMgraphics");
    EXPECT_EQ(current_symbol_set, 0);
}

TEST_F(Options, GenderNames) {
    before_start("female");
    EXPECT_TRUE(gflags.female);
    EXPECT_EQ(gflags.initial_gender, 1);
    before_start("nofemale");
    EXPECT_FALSE(gflags.female);
    EXPECT_EQ(gflags.initial_gender, 0);
    // Both names work on the same flag in opposite directions, so nomale gives a female hero.
    before_start("nomale");
    EXPECT_TRUE(gflags.female);
    during_play("male");
    EXPECT_EQ(last(window_lines), "That is not anatomically possible.");
    EXPECT_TRUE(gflags.female);
    // Once play has begun the gender is fixed, but asking for what the hero already is causes no
    // refusal.
    during_play("fem");  // no change asked for
    EXPECT_TRUE(gflags.female);
}

// ---- Compound values ----

TEST_F(Options, MenustyleForms) {
    struct row {
        const char *text;
        int style;
        bool bad;
    };
    // The short form "menu" needs no value and gives 3, while the full name without a value is
    // refused. A value is recognised by its beginning: "p" gives 2 and "t" gives 0.
    const row rows[] = {
        {"menu", 3, false},           {"nomenustyle", 0, false},     {"menustyle:p", 2, false},
        {"menustyle:Combination", 1, false}, {"menustyle:none", 0, false}, {"menu:t", 0, false},
        {"menustyle", -1, true},      {"menustyle:x", -1, true},
    };
    for (const row &r : rows) {
        // The value -1 is none of the styles, so it shows whether a refused string left the option
        // untouched.
        gflags.menustyle = -1;
        raw_lines.clear();
        before_start(r.text);
        EXPECT_EQ(gflags.menustyle, r.style) << r.text;
        EXPECT_EQ(!raw_lines.empty(), r.bad) << r.text;
    }
}

TEST_F(Options, BoulderSymbol) {
    before_start("boulder:0");
    EXPECT_EQ(iflags.boulder_symbol, '0');
    before_start("boulder:a");
    EXPECT_EQ(last(raw_lines), "Badoption - boulder symbol 'a' conflicts with a monster symbol.");
    before_start("boulder:3");
    EXPECT_EQ(last(raw_lines), "Badoption - boulder symbol '3' conflicts with a warning symbol.");
    // Both refusals above must keep the symbol that was set before them.
    EXPECT_EQ(iflags.boulder_symbol, '0');
    // Escapes are decoded before the symbol is stored: hexadecimal 60 is the code of '`'.
    before_start("boulder:\\x60");
    EXPECT_EQ(iflags.boulder_symbol, '`');
    before_start("boulder:\\");  // a backslash that ends the value is taken as it is
    EXPECT_EQ(iflags.boulder_symbol, '\\');
    before_start("noboulder");
    EXPECT_EQ(last(raw_lines), "The boulder option may not be negated.");
    // During play the symbol may already be on the screen, so a change has to ask for a redraw.
    need_redraw = false;
    during_play("boulder:^");
    EXPECT_EQ(iflags.boulder_symbol, '^');
    EXPECT_TRUE(need_redraw);
}

TEST_F(Options, ScoresItems) {
    // A number is followed by a word that may be cut to one letter, and the items may be separated
    // by a blank or a slash. "3t 1a" therefore means 3 at the top and 1 around.
    before_start("scores:3t 1a");
    EXPECT_EQ(gflags.scores_top, 3);
    EXPECT_EQ(gflags.scores_around, 1);
    before_start("scores:10 top/2 around/own");
    EXPECT_EQ(gflags.scores_top, 10);
    EXPECT_EQ(gflags.scores_around, 2);
    EXPECT_TRUE(gflags.scores_own);
    // An item can be negated inside the value, although the option as a whole cannot, as the last
    // check shows.
    before_start("scores:!own");
    EXPECT_FALSE(gflags.scores_own);
    before_start("scores:99999999999999999999t");  // held within an int
    // A number with too many digits is held at the largest value of a 32-bit int instead of
    // wrapping round to a small or negative one.
    EXPECT_EQ(gflags.scores_top, 2147483647);
    raw_lines.clear();
    before_start("scores:5x");
    EXPECT_EQ(last(raw_lines), "Bad syntax in MURKDELVEOPTIONS: scores:5x.");
    before_start("noscores:3t");
    EXPECT_EQ(last(raw_lines), "The scores option may not be negated.");
}

TEST_F(Options, DiscloseAnswers) {
    auto answers = [] { return std::string(reinterpret_cast<const char *>(gflags.disclose), 5); };
    // The answers are stored in the order i, a, v, g, c. Starting from "nnnnn", the string sets i
    // to '+', v to '-' and g to 'y', and the two categories it does not name keep their 'n'.
    before_start("disclose:+i -v yg");
    EXPECT_EQ(answers(), "+n-yn");
    // The string adds to what is there: just the third answer changes, from '-' to '+'.
    before_start("disclose:k");  // killed means vanquished; no prefix means '+'
    EXPECT_EQ(answers(), "+n+yn");
    // Without a value the option sets all five answers to 'y', and its negation sets them all to
    // '-'. The words ALL and none do the same.
    before_start("disclose");
    EXPECT_EQ(answers(), "yyyyy");
    before_start("nodisclose");
    EXPECT_EQ(answers(), "-----");
    before_start("disclose:ALL");
    EXPECT_EQ(answers(), "yyyyy");
    before_start("disclose:none");
    EXPECT_EQ(answers(), "-----");
    EXPECT_TRUE(raw_lines.empty());
    // The 'n' is read as a prefix, and 'q' after it names no category, so the string is refused.
    before_start("disclose:nq");
    EXPECT_EQ(last(raw_lines), "Bad syntax in MURKDELVEOPTIONS: disclose:nq.");
    before_start("nodisclose:i");
    EXPECT_EQ(last(raw_lines), "The disclose option may not both have a value and be negated.");
}

TEST_F(Options, PickupTypes) {
    before_start("pickup_types:$?");
    // What is stored are class numbers and not symbols, in the order typed and ended by a zero: 12
    // for '$' and 9 for '?'.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(gflags.pickup_types)), "\x0c\x09");
    before_start("pickup_types: all");
    EXPECT_EQ(gflags.pickup_types[0], 0);
    // The repeated '$' is stored once. The unknown 'x' causes the message, but the classes found
    // before it are kept.
    before_start("pickup_types:$$x");  // the valid classes stay
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(gflags.pickup_types)), "\x0c");
    EXPECT_EQ(last(raw_lines), "Bad syntax in MURKDELVEOPTIONS: pickup_types:$$x.");
    raw_lines.clear();
    gflags.autopickup = false;
    before_start("pickup_types");  // a value is required before the game starts
    EXPECT_EQ(last(raw_lines), "Bad syntax in MURKDELVEOPTIONS: pickup_types.");
    // The bare name is reported as faulty and still switches autopickup on; its negation below
    // switches it off without touching the list.
    EXPECT_TRUE(gflags.autopickup);
    before_start("nopickup_types");
    EXPECT_FALSE(gflags.autopickup);
    before_start("nopickup_types:$");
    EXPECT_EQ(last(raw_lines), "The pickup_types option may not both have a value and be negated.");
}

TEST_F(Options, PickupTypesAskedDuringPlay) {
    // Style 0 makes the option ask with a line of text, which the fake port answers from
    // line_answer.
    gflags.menustyle = 0;
    before_start("pickup_types:!");
    option_test::line_answer = "  $?  ";
    during_play("pickup_types");
    ASSERT_EQ(option_test::prompts.size(), 1u);
    // The brackets show the symbols in pack order, followed by the letters a and m, and the
    // parentheses show the present choice. The answer is trimmed, so the blanks around "$?" do not
    // count.
    EXPECT_EQ(option_test::prompts[0], "New pickup_types: [$\")[%?+!=/(*`0_ am] (!)");
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(gflags.pickup_types)), "\x0c\x09");
    option_test::line_answer = "\033";
    during_play("pickup_types");  // escape keeps what was there
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(gflags.pickup_types)), "\x0c\x09");
    // The second question already shows the classes chosen by the first, which proves that they
    // were stored.
    EXPECT_EQ(option_test::prompts.back(), "New pickup_types: [$\")[%?+!=/(*`0_ am] ($?)");
}

TEST_F(Options, InitialOnlyValuesDuringPlay) {
    struct row {
        const char *text;
        const char *name;
    };
    const row rows[] = {
        {"pettype:horse", "pettype"}, {"name:Bob", "name"},          {"dogname:Rex", "dogname"},
        {"msghistory:5", "msghistory"}, {"objects:ABC", "objects"}, {"pickup_burden:b", "pickup_burden"},
        {"windowtype:x", "windowtype"}, {"menu_headings:bold", "menu_headings"},
    };
    for (const row &r : rows) {
        // Emptied for each row, so that the size check proves a single message for each refused
        // option.
        window_lines.clear();
        during_play(r.text);
        ASSERT_EQ(window_lines.size(), 1u) << r.text;
        EXPECT_EQ(window_lines[0], std::string(r.name) + " can be set only from MURKDELVEOPTIONS or defaults.md.");
    }
    // The negated form is held back in the same way: the history keeps its 20 lines. The checks
    // after it show that the refused values of the rows changed nothing either.
    during_play("nomsghistory");
    EXPECT_EQ(iflags.msghistory, 20);
    EXPECT_STREQ(player_name, "");
    EXPECT_EQ(preferred_pet, 0);
    EXPECT_EQ(gflags.pickup_burden, 2);
}

TEST_F(Options, PetTypeAndNames) {
    before_start("pettype:horse");
    EXPECT_EQ(last(raw_lines), "Unrecognized pet type 'horse'.");
    // The word is translated into one letter: Feline gives 'c', dog gives 'd', and the negated
    // option gives 'n' for no pet. Upper and lower case make no difference.
    before_start("pettype:Feline");
    EXPECT_EQ(preferred_pet, 'c');
    before_start("nopettype");
    EXPECT_EQ(preferred_pet, 'n');
    before_start("pettype:dog");
    EXPECT_EQ(preferred_pet, 'd');
    // Names that are too long are cut without a message. A pet's name keeps 62 characters and the
    // hero's name, below, keeps 31.
    before_start(("dogname:" + std::string(80, 'r')).c_str());
    EXPECT_EQ(std::string(dog_name), std::string(62, 'r'));
    before_start("horsename:Silver");
    EXPECT_STREQ(horse_name, "Silver");
    before_start("BGMfile:song.ogg");
    EXPECT_STREQ(bgm_file, "song.ogg");
    before_start("nocatname");
    EXPECT_EQ(last(raw_lines), "The catname option may not be negated.");
    before_start(("name:" + std::string(40, 'n')).c_str());
    EXPECT_EQ(std::string(player_name), std::string(31, 'n'));
}

// Each bad name must be reported with its whole part and must leave the choice open: the role
// stays at -1 and the text of the role choice stays empty.
TEST_F(Options, UnknownRoleRaceGenderAndAlignmentAreBadSyntax) {
    for (const char *text : {"role:Nobody", "character:Nobody", "race:Nobody", "gender:Nobody", "align:Nobody"}) {
        raw_lines.clear();
        before_start(text);
        EXPECT_EQ(last(raw_lines), std::string("Bad syntax in MURKDELVEOPTIONS: ") + text + ".");
    }
    EXPECT_EQ(gflags.initial_role, -1);
    EXPECT_STREQ(role_choice_text, "");

    // A single string fills several variables at once. The role is kept both as a number and as
    // the text that was typed, so "Valk" is not written out in full. The gender sets the female
    // flag as well as the initial gender.
    before_start("role:Valk,race:elf,gender:female,align:chaotic");
    EXPECT_EQ(gflags.initial_role, role_valkyrie);
    EXPECT_STREQ(role_choice_text, "Valk");
    EXPECT_EQ(gflags.initial_race, race_elf);
    EXPECT_EQ(option_race_letter, 'e');
    EXPECT_EQ(gflags.initial_gender, gender_female);
    EXPECT_TRUE(gflags.female);
    EXPECT_EQ(gflags.initial_alignment, alignment_chaotic);
    raw_lines.clear();
    before_start("role:random");  // random is a choice, not an unknown name
    EXPECT_EQ(gflags.initial_role, choice_random);
    EXPECT_TRUE(raw_lines.empty());
}

TEST_F(Options, NumberPad) {
    before_start("number_pad");
    EXPECT_TRUE(iflags.number_pad);
    // The port is told of the change exactly once, and with the value 0 when the pad is switched
    // on.
    EXPECT_EQ(option_test::keypad_states, std::vector<int>{0});
    before_start("number_pad:2");
    EXPECT_TRUE(iflags.number_pad);
    EXPECT_TRUE(iflags.number_pad_variant);
    // The value 1 has to clear the variant that 2 set; otherwise the older choice would linger
    // while the pad itself stays on.
    before_start("number_pad:1");
    EXPECT_FALSE(iflags.number_pad_variant);
    before_start("number_pad:0");
    EXPECT_FALSE(iflags.number_pad);
    before_start("nonumber_pad");
    EXPECT_FALSE(iflags.number_pad);
    EXPECT_TRUE(raw_lines.empty());
    before_start("number_pad:x");
    EXPECT_EQ(last(raw_lines), "Bad syntax in MURKDELVEOPTIONS: number_pad:x.");
    before_start("nonumber_pad:1");
    EXPECT_EQ(last(raw_lines), "The number_pad option may not both have a value and be negated.");
}

TEST_F(Options, WordAndNumberValues) {
    struct row {
        const char *text;
        // Points at the live global, so the row reads the value after the string has been applied.
        const int32_t *field;
        int32_t expected;
    };
    // Negation does not mean zero throughout: noscroll_amount gives 1 and noscroll_margin gives 5,
    // while norunmode and notile_width give 0. Words may be shortened, as "sh" is for moretype,
    // and their case is ignored.
    const row rows[] = {
        {"runmode:w", &iflags.runmode, 2},           {"runmode:CRAWL", &iflags.runmode, 3},
        {"norunmode", &iflags.runmode, 0},           {"moretype:sh", &iflags.moretype, 1},
        {"moretype:minimum", &iflags.moretype, 2},   {"nomoretype", &iflags.moretype, 0},
        {"msghistory:50", &iflags.msghistory, 50},   {"nomsghistory", &iflags.msghistory, 0},
        {"tile_width:32", &iflags.tile_width, 32},   {"notile_width", &iflags.tile_width, 0},
        {"scroll_amount:3", &iflags.scroll_amount, 3}, {"noscroll_amount", &iflags.scroll_amount, 1},
        {"noscroll_margin", &iflags.scroll_margin, 5}, {"vary_msgcount:4", &iflags.vary_msgcount, 4},
        {"align_status:Left", &iflags.align_status, 1}, {"align_message:bottomside", &iflags.align_message, 4},
        {"map_mode:ascii8x12", &iflags.map_mode, 6}, {"map_mode:fit_to_screen", &iflags.map_mode, 10},
        {"player_selection:prompts", &iflags.player_selection, 1},
        {"pickup_burden:Overtaxed", &gflags.pickup_burden, 4}, {"pickup_burden:l", &gflags.pickup_burden, 5},
        {"menu_headings:UNDERLINE", &iflags.menu_headings, 4}, {"font_size_menu:12", &iflags.font_sizes[window_font_menu], 12},
    };
    for (const row &r : rows) {
        before_start(r.text);
        EXPECT_EQ(*r.field, r.expected) << r.text;
    }
    EXPECT_TRUE(raw_lines.empty()) << raw_lines.front();
    // A word may be shorter than the known one but not longer, so "walker" is refused although "w"
    // is accepted. The two font names fail as options, before their values matter.
    for (const char *bad : {"runmode:walker", "moretype:x", "align_status:middle", "map_mode:ascii9x9",
                            "player_selection:x", "pickup_burden:q", "menu_headings:italic", "fontxyz:1",
                            "font_size_huge:3"}) {
        raw_lines.clear();
        before_start(bad);
        EXPECT_EQ(last(raw_lines), std::string("Bad syntax in MURKDELVEOPTIONS: ") + bad + ".");
    }
    before_start("noalign_status");
    EXPECT_EQ(last(raw_lines), "The align_status option may not both have a value and be negated.");
    before_start("notile_height:3");
    EXPECT_EQ(last(raw_lines), "The tile_height option may not both have a value and be negated.");
}

TEST_F(Options, HeapTextValues) {
    // Each window name is followed by a text colour up to the slash and a background up to the
    // next blank. An unknown window such as bogus is passed over with its colours, and TXT is
    // recognised in capitals. A text colour containing a blank is dropped, yet its background "c"
    // is still stored.
    before_start("windowcolors:menu white/black  msg green/yellow bogus red/blue TXT a b/c");
    EXPECT_STREQ(iflags.window_colours[colour_menu_fg], "white");
    EXPECT_STREQ(iflags.window_colours[colour_menu_bg], "black");
    EXPECT_STREQ(iflags.window_colours[colour_message_fg], "green");
    EXPECT_STREQ(iflags.window_colours[colour_message_bg], "yellow");
    EXPECT_EQ(iflags.window_colours[colour_status_fg], nullptr);
    EXPECT_EQ(iflags.window_colours[colour_text_fg], nullptr);  // "a b" holds a blank
    EXPECT_STREQ(iflags.window_colours[colour_text_bg], "c");
    EXPECT_TRUE(raw_lines.empty());
    // Without a slash there is no background to read, and the string is refused.
    before_start("windowcolors:menu white");
    EXPECT_EQ(last(raw_lines), "Bad syntax in MURKDELVEOPTIONS: windowcolors:menu white.");

    before_start("font_map:Courier,fontstatus:Fixed");
    EXPECT_STREQ(iflags.font_names[window_font_map], "Courier");
    EXPECT_STREQ(iflags.font_names[window_font_status], "Fixed");
    // The second file is applied first and the first one replaces it, so a stored heap text has to
    // give way to a newer one.
    before_start("tile_file:a.bmp,tile_file:b.bmp");
    EXPECT_STREQ(iflags.tile_file, "a.bmp");
}

TEST_F(Options, PackOrder) {
    // The named classes move forward and the others keep their order behind them. Coins stay in
    // front as long as '$' is not named.
    before_start("packorder:?!");
    EXPECT_EQ(pack_order_text(), "$?!\")[%+=/(*`0_");
    // This builds on the order just made. Now '$' is named, so it takes its place after '%', and
    // "?!" keep the lead among the rest.
    before_start("packorder:%$");
    EXPECT_EQ(pack_order_text(), "%$?!\")[+=/(*`0_");
    raw_lines.clear();
    // A repeated class, a symbol that is not allowed and an unknown letter are all refused, and
    // the order made above must survive all three.
    for (const char *bad : {"packorder:??", "packorder:]", "packorder:x"}) {
        before_start(bad);
        EXPECT_EQ(last(raw_lines), std::string("Bad syntax in MURKDELVEOPTIONS: ") + bad + ".");
    }
    EXPECT_EQ(pack_order_text(), "%$?!\")[+=/(*`0_");
}

TEST_F(Options, SuppressAlert) {
    before_start("suppress_alert:3.4.0");
    // The version is packed with one byte for each part, starting at the top byte: 3, 4 and 0
    // become 0x03, 0x04 and 0x00.
    EXPECT_EQ(gflags.suppress_alert, 0x03040000);
    EXPECT_TRUE(raw_lines.empty());
    before_start("suppress_alert:3.x");  // not a version: nothing happens
    EXPECT_EQ(gflags.suppress_alert, 0x03040000);
    EXPECT_TRUE(raw_lines.empty());
    // A version later than the game's own is refused in each situation. Before the start the
    // report carries its explanation inside the usual text for bad syntax, and during play it is a
    // message of its own.
    before_start("suppress_alert:9.9.9");
    EXPECT_EQ(last(raw_lines),
              "Bad syntax in MURKDELVEOPTIONS: \nsuppress_alert=9.9.9 Invalid reference to a future version ignored.");
    during_play("suppress_alert:9.9.9");
    EXPECT_EQ(last(window_lines), "You can't disable new feature alerts for future versions.");
    during_play("suppress_alert:3.4.3");
    EXPECT_EQ(last(window_lines), "Feature change alerts disabled for Murkdelve 3.4.3 features and prior.");
    during_play("nosuppress_alert");
    EXPECT_EQ(last(window_lines), "The suppress_alert option may not be negated.");
}

TEST_F(Options, SymbolValues) {
    before_start("objects:AB\\x43");
    // Symbols are filled in from index 1, and the code \x43 is 'C'. Index 4 was not reached by the
    // three new symbols and keeps its default '='.
    EXPECT_EQ(std::string(object_class_symbols + 1, 4), "ABC=");
    before_start("monsters:^A");
    EXPECT_EQ(monster_class_symbols[1], '\x01');
    // The warnings start at index 0, unlike the classes above, so two characters replace the first
    // two and leave "2345" standing.
    before_start("warnings:ab");
    EXPECT_EQ(std::string(warning_symbols, 6), "ab2345");
    // The trap symbols are a section of the one map symbol table that starts at index 41; index 42
    // shows that a short value leaves the rest alone.
    before_start("traps:+");
    EXPECT_EQ(current_map_symbols[41], '+');
    EXPECT_EQ(current_map_symbols[42], '^');
    // The \m escape sets the top bit: '!' is 0x21, and with 0x80 added it becomes 0xA1. The cast
    // is needed because such a value may be negative as a plain char.
    before_start("effects:\\m!");
    EXPECT_EQ(static_cast<unsigned char>(current_map_symbols[63]), 0xA1u);
    EXPECT_TRUE(raw_lines.empty());
    // A decimal code above 255 does not fit a symbol: refused, nothing changes.
    before_start("dungeon:\\300");
    EXPECT_EQ(last(raw_lines), "Bad syntax in MURKDELVEOPTIONS: dungeon:\\300.");
    EXPECT_EQ(current_map_symbols[0], ' ');
    before_start("nographics:x");
    EXPECT_EQ(last(raw_lines), "The graphics option may not be negated.");
}

TEST_F(Options, EscapeDecoding) {
    struct row {
        const char *source;
        const char *decoded;
        bool fine;
    };
    // Digits without a letter are decimal, so \101 is 101, the letter 'e', while \o101 is octal
    // for 65, the letter 'A'. Codes may go up to 255, which is why 256 and octal 777 fail. A
    // marker at the very end has nothing to act on and stands for itself. In \x4g the code ends at
    // the first character that is not a hexadecimal digit.
    const row rows[] = {
        {"plain", "plain", true},   {"\\x41\\X4a", "AJ", true},  {"\\101\\o101", "eA", true},
        {"\\255", "\xff", true},    {"^A^[", "\x01\x1b", true},  {"\\mA", "\xc1", true},
        {"\\m\\x41", "\xc1", true}, {"\\n\\t\\\\\\q", "\n\t\\q", true},
        {"ab\\", "ab\\", true},     {"ab^", "ab^", true},        {"\\m", "m", true},
        {"x\\256", "x", false},     {"\\o777", "", false},       {"\\x4g", "\x04g", true},
    };
    for (const row &r : rows) {
        char out[64];
        EXPECT_EQ(decode_escapes(r.source, out), r.fine) << r.source;
        // Even after a failure the output is a complete string that holds what was decoded before
        // the bad code, such as "x" for x\256.
        EXPECT_STREQ(out, r.decoded) << r.source;
        char in_place[64];
        std::strcpy(in_place, r.source);
        // Source and target may be the same buffer, because an escape never yields more characters
        // than it occupies, so writing does not overtake reading.
        decode_escapes(in_place, in_place);
        EXPECT_STREQ(in_place, r.decoded) << r.source;
    }
}

TEST_F(Options, MenuKeyAliases) {
    before_start("menu_first_page:#,menu_search:\\x26");
    // The alias maps the typed key to the command: '#' now acts as '^', and '&', written as
    // hexadecimal 26, acts as ':'. A key without an alias, such as '{', stands for itself.
    EXPECT_EQ(menu_command_for_key('#'), '^');
    EXPECT_EQ(menu_command_for_key('&'), ':');
    EXPECT_EQ(menu_command_for_key('{'), '{');
    EXPECT_TRUE(raw_lines.empty());
    // Letters, digits, some symbols, a carriage return and a zero are refused as keys. The last
    // string fails for its name, since these options do not accept a shortened one.
    for (const char *bad : {"menu_first_page:a", "menu_first_page:5", "menu_first_page:]", "menu_first_page:!",
                            "menu_first_page:\\r",
                            "menu_first_page:\\x00", "menu_first:#"}) {
        raw_lines.clear();
        before_start(bad);
        EXPECT_EQ(last(raw_lines), std::string("Bad syntax in MURKDELVEOPTIONS: ") + bad + ".");
    }
    before_start("nomenu_search:&");
    EXPECT_EQ(last(raw_lines), "The menu_search option may not be negated.");
    clear_menu_key_map();
    // Each turn adds a different key, so the table fills exactly to its size. One more alias must
    // be refused, and '&' must go on standing for itself.
    for (int k = 0; k < menu_key_map_size; ++k) EXPECT_TRUE(add_menu_key_alias(static_cast<char>(0x80 + k), '>'));
    EXPECT_FALSE(add_menu_key_alias('&', '>'));
    EXPECT_EQ(menu_command_for_key('&'), '&');
}

TEST_F(Options, FavouriteFruitAndTheFruitList) {
    before_start("fruit:apple");
    EXPECT_STREQ(favourite_fruit, "apple");
    // Before the start the name is just stored; the list still has its single entry.
    EXPECT_EQ(fruit_list->next, nullptr);  // added by setup_options, not before the game starts
    before_start("nofruit");
    EXPECT_STREQ(favourite_fruit, "slime mold");
    during_play("fruit:quince");
    EXPECT_STREQ(favourite_fruit, "quince");
    // During play the new name joins the list at once as number 2 and becomes the current fruit.
    // Going back to slime mold finds entry 1 again and adds nothing.
    EXPECT_EQ(current_fruit, 2);
    during_play("fruit:slime mold");
    EXPECT_EQ(current_fruit, 1);
    char other[] = "quince";
    // Adding a name that is already listed returns its old number.
    EXPECT_EQ(add_fruit_name(other), 2);
    EXPECT_EQ(current_fruit, 1) << "only the favourite sets the current fruit";
}

TEST_F(Options, AmbiguousFavouritesAreCandied) {
    struct row {
        const char *name;
        const char *becomes;
    };
    // A name that could be read as another object gets "candied " in front: names with a curse or
    // a count, food kinds, and the corpse, egg or tin of a known monster. "7" alone would pass for
    // a count, but "7up" would not. The added word takes 8 of the 31 characters, so a long name
    // loses its end.
    const row rows[] = {
        {"cursed apple", "candied cursed apple"},
        {"12 apples", "candied 12 apples"},
        {"7", "candied 7"},
        {"empty tin", "candied empty tin"},
        {"tin of spinach", "candied tin of spinach"},
        {"partly eaten kumquat berry", "candied partly eaten kumquat be"},  // 8 + 23 characters
        {"egg", "candied egg"},                  // the name of a food kind
        {"newt corpse", "candied newt corpse"},  // a monster kind's corpse, egg or tin
        {"newt egg", "candied newt egg"},
        {"tin of newt", "candied tin of newt"},
        {"7up", "7up"},
        {"gnu corpse", "gnu corpse"},
        {"mango", "mango"},
    };
    for (const row &r : rows) {
        std::snprintf(favourite_fruit, sizeof favourite_fruit, "%s", r.name);
        // The function is given the favourite_fruit buffer itself and rewrites it in place, which
        // is why the changed name is read back from there.
        int number = add_fruit_name(favourite_fruit);
        EXPECT_STREQ(favourite_fruit, r.becomes) << r.name;
        EXPECT_EQ(current_fruit, number);
    }
    // A name from a separate buffer that is not the favourite has to enter the list without the
    // added word.
    char not_favourite[] = "cursed apple";
    add_fruit_name(not_favourite);
    bool kept = false;
    for (fruit_record *f = fruit_list; f; f = f->next) kept |= std::strcmp(f->name, "cursed apple") == 0;
    EXPECT_TRUE(kept) << "other names stay as they are";
}

TEST_F(Options, FruitListLimits) {
    char name[32];
    // Setup has already used number 1, so the new names run from 2 to 127 and fill the list.
    for (int k = 2; k <= 127; ++k) {
        std::snprintf(name, sizeof name, "fruit %d", k);
        EXPECT_EQ(add_fruit_name(name), k);
    }
    std::snprintf(name, sizeof name, "one too many");
    // On a full list the call still has to return a number that exists. It hands out one from 1 to
    // 127 and adds no entry, as the count below confirms.
    int number = add_fruit_name(name);
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 127);
    int count = 0;
    for (fruit_record *f = fruit_list; f; f = f->next) ++count;
    EXPECT_EQ(count, 127);

    // During play the same limit is told to the player and the old favourite stays. A name that is
    // already listed needs no new entry and is therefore accepted.
    during_play("fruit:one more");
    EXPECT_EQ(last(window_lines), "Doing that so many times isn't very fruitful.");
    EXPECT_STREQ(favourite_fruit, "slime mold");
    during_play("fruit:fruit 50");  // a fruit already listed is fine
    EXPECT_EQ(current_fruit, 50);
}

TEST_F(Options, RepeatsInTheFileAreWarnedOnce) {
    set_option_dup_tracking(true);
    // Plain and negated forms count as the same option. The second use gives the warning and the
    // third is silent, so three lines lead to one message.
    from_file("autopickup");
    from_file("noautopickup");
    from_file("autopickup");
    from_file("fruit:a");
    from_file("fruit:b");
    before_start("fruit:c");  // not from the file: not counted
    set_option_dup_tracking(false);
    const std::vector<std::string> expected = {
        "\nWarning - Boolean option specified multiple times: autopickup.\n",
        "\nWarning - compound option specified multiple times: fruit.\n",
    };
    EXPECT_EQ(raw_lines, expected);
    EXPECT_EQ(option_test::waits, 2);
    // Switching the tracking off also resets the pointer to null, which is how a later start can
    // tell that no counters are in use.
    EXPECT_EQ(iflags.opt_booldup, nullptr);

    set_option_dup_tracking(true);
    // A second start without a stop is reported for both tables, but leaves counters that can be
    // used and begin at zero.
    set_option_dup_tracking(true);
    EXPECT_TRUE(has_line(raw_lines, "iflags.opt_booldup already on (memory leak)"));
    EXPECT_TRUE(has_line(raw_lines, "iflags.opt_compdup already on (memory leak)"));
    EXPECT_NE(iflags.opt_booldup, nullptr);
    EXPECT_EQ(iflags.opt_booldup[0], 0);
    set_option_dup_tracking(false);
}

TEST_F(Options, OptionNameMatching) {
    struct row {
        const char *text;
        const char *name;
        int minimum;
        // When this is set, the name ends at a colon or an equals sign, and blanks before the sign
        // are ignored. When it is not, the value counts as part of the name, and "fruit:x" no
        // longer matches.
        bool stop_at_value;
        bool matches;
    };
    // To match, a text must be a beginning of the name and reach the minimum length. "au" is too
    // short for 3, "autopickupx" is longer than the name, and "travel" departs from "traps" at the
    // fourth letter.
    const row rows[] = {
        {"auto", "autopickup", 3, false, true},     {"AUTOPICKUP", "autopickup", 3, false, true},
        {"au", "autopickup", 3, false, false},      {"autopickupx", "autopickup", 3, false, false},
        {"fruit:x", "fruit", 5, false, false},      {"fruit:x", "fruit", 5, true, true},
        {"fruit  =x:y", "fruit", 5, true, true},    {"fr=apple", "fruit", 2, true, true},
        {"tra", "traps", 2, false, true},           {"travel", "traps", 2, false, false},
    };
    for (const row &r : rows)
        EXPECT_EQ(option_name_matches(r.text, r.name, r.minimum, r.stop_at_value), r.matches) << r.text;
}

// The parser tries the special names and then the compound rows in table
// order; that order must not matter, so no part may select two of them.
TEST_F(Options, EveryCompoundRowHasARuleAndNoPartSelectsTwo) {
    struct rule {
        std::string name;
        int minimum;
        // Marks a special name that is selected by any part beginning with it, however the part
        // goes on, so its minimum length plays no role in the comparison.
        bool begins_with;
    };
    std::vector<rule> rules;
    for (int k = 0; k < special_option_count; ++k) {
        const special_option &row = special_options[k];
        rules.push_back({row.name, row.minimum, row.match == special_match::part_begins_with});
    }
    for (const compound_option *row = compound_options; row->name; ++row) {
        if (row->handler) {
            // The minimum has to lie between 2 and the length of the name; a larger one could not
            // be reached even by the full name.
            EXPECT_GE(row->minimum, 2) << row->name;
            EXPECT_LE(row->minimum, static_cast<int>(std::strlen(row->name))) << row->name;
            rules.push_back({row->name, row->minimum, false});
            continue;
        }
        bool menu_key = false;
        for (int k = 0; k < menu_key_option_count; ++k) menu_key |= std::strcmp(menu_key_options[k].name, row->name) == 0;
        // A row without a handler is allowed when its name is a menu key or begins with "font", as
        // those are recognised in another way.
        EXPECT_TRUE(menu_key || std::strncmp(row->name, "font", 4) == 0) << row->name << " has no rule";
    }
    auto lower = [](std::string text) {
        for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (size_t a = 0; a < rules.size(); ++a)
        for (size_t b = a + 1; b < rules.size(); ++b) {
            // Names are compared in lower case because the parser ignores case as well.
            std::string x = lower(rules[a].name), y = lower(rules[b].name);
            size_t common = 0;
            while (common < x.size() && common < y.size() && x[common] == y[common]) ++common;
            if (rules[a].begins_with || rules[b].begins_with) {
                // A part beginning with the one name that is also a prefix of the other.
                const std::string &prefix = rules[a].begins_with ? x : y;
                const std::string &other = rules[a].begins_with ? y : x;
                // Such a rule takes each part that begins with its name. If the other name began
                // with it too, writing that other name would select both.
                EXPECT_NE(other.compare(0, prefix.size(), prefix), 0) << x << " and " << y;
            } else {
                // A part that selects both names must be a beginning of both and reach both
                // minimums. With minimums of 2 and 3 it would need 3 letters in common, so names
                // that share just 2 are kept apart.
                size_t needed = static_cast<size_t>(std::max(rules[a].minimum, rules[b].minimum));
                EXPECT_LT(common, needed) << x << " and " << y << " share a selecting prefix";
            }
        }
}

TEST_F(Options, OcToStrSkipsIllegalClasses) {
    // The list ends at the zero. Number 12 gives '$' and number 2 gives ')'; number 30 between
    // them is reported and left out, and the classes after it are still converted.
    const uint8_t classes[] = {12, 30, 2, 0};
    char text[8];
    oc_to_str(classes, text);
    EXPECT_STREQ(text, "$)");
    EXPECT_TRUE(has_line(raw_lines, "oc_to_str:  illegal object class 30"));
}

}  // namespace
