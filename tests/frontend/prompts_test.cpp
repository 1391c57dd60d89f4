// The port's questions: one-key answers with counts, the line editor and
// read_line, the extended-command reader with completion, the name prompt
// and the character selection screens.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/commands.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/random.h"
#include "core/roles.h"
#include "frontend/prompts.h"
#include "tests/frontend/text_ui_fixture.h"

namespace {

// Menu rows are compared through this, so the tests check a row's text and not the column where
// the menu starts. A row of blanks gives an empty string; without the npos check, substr would
// throw.
std::string trim_left(const std::string &s) {
    size_t at = s.find_first_not_of(' ');
    return at == std::string::npos ? std::string() : s.substr(at);
}

// The role choices, the flags and the player's name are globals shared by the tests in this
// program, so the fixture puts them into a known state before each test and clears most of them
// again afterwards.
class Prompts : public text_ui::Screen {
protected:
    void SetUp() override {
        text_ui::Screen::SetUp();
        // With all four at choice_none nothing is settled, so choose_character has every choice
        // still to make. Tests that want some of them given set those themselves.
        gflags.initial_role = gflags.initial_race = gflags.initial_gender = gflags.initial_alignment = choice_none;
        gflags.random_character = false;
        replaying = false;
        player_name[0] = '\0';
        // A fixed seed makes any random pick the same in every run; RandomChoicesKeepToTheRules
        // seeds again for each of its own runs.
        seed_random(1234);
    }
    // Tests switch hidechoices and replaying on and do not switch them off, so that is done here.
    // It also runs after a failed ASSERT has left the test body early.
    void TearDown() override {
        iflags.hidechoices = false;
        replaying = false;
        player_name[0] = '\0';
        text_ui::Screen::TearDown();
    }
    // Searches up to the first row without a name, or the end of the table. The -1 for an unknown
    // name equals what read_extended_command returns for no command, so callers must rule it out
    // before comparing the two.
    static int command_index(const char *name) {
        for (int i = 0; i < extended_command_rows && extended_commands[i].name; ++i)
            if (std::strcmp(extended_commands[i].name, name) == 0) return i;
        return -1;
    }
};

TEST_F(Prompts, OneKeyAnswersAndCounts) {
    struct answer_case {
        // Letters after an ESC in this string are accepted as answers but left out of the prompt:
        // "yn\033q" shows [yn] and still takes q.
        const char *choices;
        int default_answer;
        const char *script;
        int answer;
        // Expected answer_count. Where the choices hold '#', a typed number is returned as the
        // answer '#' with its value here, and -1 means no number was given. Without '#' in the
        // choices it is 0.
        int count;
        const char *shown;  // row 0 afterwards
    };
    // Refused keys are skipped and the wait goes on. ESC picks q when it is offered, even over the
    // default n. In a count, backspace removes one digit, so 1, 2, backspace, 3 gives 13, while a
    // refused letter drops the whole number: 1, 2, x, y is a plain y with count -1. Only a typed
    // answer is echoed after the prompt; one that came from ESC, Enter or space is not.
    const answer_case cases[] = {
        {"yn", 'n', "char esc\n", 'n', 0, "Go? [yn] (n)"},
        {"ynq", 'n', "char esc\n", 'q', 0, "Go? [ynq] (n)"},
        {"yn", 'n', "char 0xF1\n", 'n', 0, "Go? [yn] (n)"},  // Meta-q, the window's close
        {"yn", 'y', "char enter\n", 'y', 0, "Go? [yn] (y)"},
        {"yn", 'n', "char space\n", 'n', 0, "Go? [yn] (n)"},
        {"yn", 'n', "char Y\n", 'y', 0, "Go? [yn] (n) y"},
        {"yn", 'n', "char x\nchar #\nchar 5\nchar y\n", 'y', 0, "Go? [yn] (n) y"},
        {"yn", 0, "char n\n", 'n', 0, "Go? [yn] n"},
        {"yn\033q", 'n', "char q\n", 'q', 0, "Go? [yn] (n) q"},  // after ESC: accepted, not shown
        {"yn#", 'n', "char 1\nchar 2\nchar y\n", '#', 12, "Go? [yn#] (n) 12y"},
        {"yn#", 'n', "char y\n", 'y', -1, "Go? [yn#] (n) y"},
        {"yn#", 'n', "char 1\nchar 2\nchar x\nchar y\n", 'y', -1, "Go? [yn#] (n) y"},
        {"yn#", 'n', "char 1\nchar 2\nchar backspace\nchar 3\nchar n\n", '#', 13, "Go? [yn#] (n) 13n"},
        {"yn#", 'n', "char 4\nchar esc\n", 'n', -1, "Go? [yn#] (n) 4"},
        {"", 0, "char k\n", 'k', 0, "Go? k"},
    };
    for (const answer_case &c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.choices << "] " << c.script);
        // The keys are queued before the call, because the call itself reads them. The check for
        // pending items below then proves that the question took every key and did not end early.
        keys(c.script);
        EXPECT_EQ(active_port.query_answer_key("Go?", c.choices, c.default_answer), c.answer);
        EXPECT_EQ(answer_count, c.count);
        EXPECT_EQ(plane_row_text(0), c.shown);
        EXPECT_EQ(headless_pending_script_items(), 0);
        // The answered question stays visible but does not count as a message on the rows. That is
        // why the next case can ask at once, with no key in its script to dismiss a marker.
        EXPECT_EQ(message_length, 0);
        EXPECT_FALSE(text_cursor.blink_enabled) << "the cursor is off again";
    }

    // Hiding the choices removes the default from the prompt as well, but the typed answer is
    // still echoed.
    iflags.hidechoices = true;
    keys("char y\n");
    EXPECT_EQ(active_port.query_answer_key("Go?", "yn", 'n'), 'y');
    EXPECT_EQ(plane_row_text(0), "Go? y");
}

TEST_F(Prompts, TheQuestionShowsWhereTheAnswerIsTyped) {
    // The snap comes before the ESC in the script, so the frame is taken while the question still
    // waits for its answer.
    keys("snap asking\nchar esc\n");
    active_port.query_answer_key("Go?", "yn", 'n');
    std::vector<uint32_t> asking = snap_pixels("asking");
    // The cell under the cursor bar reads back as '?' in the frame text, which makes the cursor's
    // position testable as part of the string.
    EXPECT_EQ(frame_row_text(asking.data(), 0), "Go? [yn] (n) ?") << "the cursor bar waits after the prompt";
    EXPECT_TRUE(text_cursor.row == 2 && text_cursor.byte_column == 0) << "raw text after it starts below";

    // Too little room for nine digits after the prompt: they go on row 1.
    keys("char 1\nchar 2\nchar 3\nchar y\n");
    // The prompt with its choices and default is 35 columns wide, 36 with the blank after it. That
    // leaves 4 of the 40 columns, fewer than nine digits need, so the count and the final y are
    // typed at the start of row 1.
    EXPECT_EQ(active_port.query_answer_key("Count them all, every one", "yn#", 'n'), '#');
    EXPECT_EQ(answer_count, 123);
    EXPECT_EQ(plane_row_text(0), "Count them all, every one [yn#] (n)");
    EXPECT_EQ(plane_row_text(1), "123y");

    // A message on the rows is acknowledged before the question covers it.
    active_port.write_text(message_window_id, 0, "You see here a coin.");
    keys("snap acknowledging\nchar space\nchar y\n");
    active_port.query_answer_key("Pick it up?", "yn", 'n');
    EXPECT_EQ(snapped("acknowledging")[0], "You see here a coin.--more--");
    EXPECT_EQ(plane_row_text(0), "Pick it up? [yn] (n) y");

    // A question that fills both rows needs no marker after it.
    const char *long_question = "There are files from a game in progress under your name. Recover?";
    keys("char y\n");
    // The break falls between words: row 0 ends after 39 columns because "under" would not fit.
    // Row 1 takes the rest, the choices and the echoed answer, 36 columns in all.
    EXPECT_EQ(active_port.query_answer_key(long_question, "yn", 'n'), 'y');
    EXPECT_EQ(plane_row_text(0), "There are files from a game in progress");
    EXPECT_EQ(plane_row_text(1), "under your name. Recover? [yn] (n) y");
}

TEST_F(Prompts, ReadLine) {
    const std::string full(39, 'a');
    struct line_case {
        std::string script;
        size_t size;
        std::string result;
    };
    // Enter on an empty line returns the same "\033" as ESC, so a caller cannot tell them apart. A
    // line holds 39 characters even when the buffer has room for more: the "zz" is dropped and ESC
    // is then ignored until a backspace frees a cell. A size of 3 leaves two characters and the
    // terminator, so "abcdef" becomes "ab".
    const line_case cases[] = {
        {"char enter\n", 64, "\033"},
        {"char esc\n", 64, "\033"},
        {"text abc\nchar enter\n", 64, "abc"},
        {"text abc\nchar backspace\ntext d\nchar enter\n", 64, "abd"},
        {"char backspace\ntext ok\nchar enter\n", 64, "ok"},
        {"char a\nchar ^A\nchar 200\nchar b\nchar enter\n", 64, "ab"},  // no control or 8-bit codes
        {"text abcdef\nchar enter\n", 3, "ab"},                         // cut to the buffer
        {"text " + full + "zz\nchar esc\nchar enter\n", 64, full},       // a full line ignores ESC
        {"text " + full + "\nchar backspace\nchar esc\n", 64, "\033"},
        {"text abc\nchar 0xF1\n", 64, "\033"},
    };
    for (const line_case &c : cases) {
        SCOPED_TRACE(c.script);
        keys(c.script);
        char buffer[64];
        // The fill makes a missing terminator visible: with size 3, a result without its own null
        // would read as "ab" followed by X's.
        std::memset(buffer, 'X', sizeof buffer);
        active_port.read_line("Call it:", buffer, c.size);
        EXPECT_EQ(std::string(buffer), c.result);
        EXPECT_EQ(headless_pending_script_items(), 0);
        EXPECT_EQ(plane_row_text(0), "") << "the rows are cleared after";
    }

    // The rows are cleared once the line is read, so the typed text can only be seen in a frame
    // taken before the Enter.
    keys("text Fido\nsnap typing\nchar enter\n");
    char name[32];
    active_port.read_line("Call it:", name, sizeof name);
    std::vector<std::string> typing = snapped("typing");
    EXPECT_EQ(typing[0], "Call it:");
    EXPECT_EQ(typing[1].substr(0, 4), "Fido") << "the answer is typed on row 1";
}

// A full line ignores ESC, but a close of the window ends it as it ends every
// other wait; the child process has a time limit, since a reader that keeps
// ignoring the close never returns.
TEST_F(Prompts, ACloseEndsAFullLine) {
    struct reader_case {
        const char *name;
        // How many letters fill this reader's line. The script types two more, 41 for read_line
        // and 40 for read_extended_command, so the line is certainly full when the close arrives.
        size_t room;
        // Runs the reader and tells whether it returned its value for a cancelled input, "\033" or
        // -1.
        bool (*ended)();
    };
    const reader_case cases[] = {
        {"read_line", 39,
         [] {
             char buffer[64];
             active_port.read_line("Call it:", buffer, sizeof buffer);
             return std::string(buffer) == "\033";
         }},
        {"read_extended_command", 38, [] { return active_port.read_extended_command() == -1; }},
    };
    for (const reader_case &c : cases) {
        SCOPED_TRACE(c.name);
        // The statement runs in a child process, so the close request does not reach the later
        // tests. A reader that hangs is killed by the alarm's signal, which is not an exit with
        // code 0 and fails the test. The exit code also requires close_requested, so a reader that
        // ended for some other reason fails too.
        EXPECT_EXIT(
            {
                alarm(5);
                keys("text " + std::string(c.room + 2, 'a') + "\nclose\n");
                std::_Exit(c.ended() && close_requested ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(Prompts, ExtendedCommandsCompleteAsTheyAreTyped) {
    struct command_case {
        const char *script;
        const char *command;  // null: none
        const char *shown;    // row 0 afterwards
    };
    // Completion ignores case and shows the full name at once, but only typed letters count for
    // backspace: after "tw" two backspaces empty the line, although "twoweapon" was shown. In the
    // message for an unknown command, leading blanks are dropped and a run of blanks becomes one,
    // so " ver  x" is reported as "ver x".
    const command_case cases[] = {
        {"text two\nsnap typed\nchar enter\n", "twoweapon", "#twoweapon"},
        {"text TW\nchar enter\n", "twoweapon", "#twoweapon"},
        {"text q\nchar enter\n", "quit", "#quit"},
        {"text ?\nchar enter\n", "?", "#?"},
        {"text tw\nchar backspace\nchar backspace\ntext ve\nchar enter\n", "version", "#version"},
        {"text zzz\nchar enter\n", nullptr, "zzz: unknown extended command."},
        {"text  ver  x\nchar enter\n", nullptr, "ver x: unknown extended command."},
        {"text pr\nchar esc\n", nullptr, ""},
        {"char enter\n", nullptr, ""},
    };
    for (const command_case &c : cases) {
        SCOPED_TRACE(c.script);
        // The message about an unknown command stays on the rows. Left there, it would have to be
        // acknowledged before the next case's prompt, and that script has no key for it.
        active_port.blank_window(message_window_id);
        keys(c.script);
        int want = c.command ? command_index(c.command) : -1;
        // A name missing from the table would give -1, the same as a failed read, and the
        // comparison below could pass for the wrong reason.
        if (c.command) {
            ASSERT_GE(want, 0);
        }
        EXPECT_EQ(active_port.read_extended_command(), want);
        EXPECT_EQ(plane_row_text(0), c.shown);
        EXPECT_EQ(headless_pending_script_items(), 0);
    }
    std::vector<uint32_t> typed = snap_pixels("typed");
    // '#' is in column 0 and the typed "two" in columns 1 to 3, so the bar covers the first
    // completed letter, the w in column 4.
    EXPECT_EQ(frame_row_text(typed.data(), 0).substr(0, 10), "#two?eapon") << "the cursor sits after the typed letters";

    // While a command is replayed, the last answer comes back without a key.
    keys("text loot\nchar enter\n");
    int loot = active_port.read_extended_command();
    replaying = true;
    EXPECT_EQ(active_port.read_extended_command(), loot);
    // Two failed reads would both give -1 and agree with each other, so the answer is also checked
    // against the table.
    EXPECT_EQ(loot, command_index("loot"));
}

TEST_F(Prompts, TheNameIsAskedUntilOneIsGiven) {
    // The question is drawn on the cursor's row, so the checks below look for it on row 5 and for
    // the hint on row 6.
    place_text_cursor(0, 5);
    // The first Enter gives an empty name, which brings up the hint and asks again; the snap
    // catches that state before "Kel" is typed.
    keys("char enter\nsnap hint\ntext Kel\nchar enter\n");
    active_port.prompt_player_name();
    EXPECT_STREQ(player_name, "Kel");
    std::vector<std::string> hint = snapped("hint");
    EXPECT_EQ(hint[5].substr(0, 10), "Your Name?");
    EXPECT_EQ(hint[6], "Enter a name for your character...");
    EXPECT_EQ(plane_row_text(5), "Your Name? Kel");
    EXPECT_EQ(text_cursor.row, 6);
    EXPECT_EQ(text_cursor.byte_column, 0);

    // The name is cut to what fits on the row after the question.
    player_name[0] = '\0';
    keys("text " + std::string(40, 'n') + "\nchar enter\n");
    active_port.prompt_player_name();
    // The question and the blank after it take 11 of the 40 columns. Of the 40 letters typed 28
    // are kept, in columns 11 to 38, and the last column stays free.
    EXPECT_EQ(std::string(player_name), std::string(28, 'n'));
}

class Selection : public Prompts {
protected:
    // True when the four choices form a character the rules allow. Role and race are checked for
    // range first, since the calls after them use both. The race check gets -1 for gender and
    // alignment, which the last two calls test against the chosen role and race.
    static bool settled() {
        int role = gflags.initial_role, race = gflags.initial_race;
        return valid_role(role) && race >= 0 && race < race_count && race_compatible(role, race, -1, -1) &&
               gender_allowed(role, race, gflags.initial_gender) &&
               alignment_allowed(role, race, gflags.initial_alignment);
    }
};

TEST_F(Selection, MenusPickRoleRaceAndGenderAndASingleAlignmentIsTaken) {
    // The n declines the offer of a random character; w, e and f then answer one menu each. There
    // is no key for an alignment, so a menu for it would find the script empty.
    keys("snap asked\nchar n\nsnap roles\nchar w\nsnap races\nchar e\nsnap genders\nchar f\n");
    active_port.choose_character();
    EXPECT_EQ(gflags.initial_role, role_wizard);
    EXPECT_EQ(gflags.initial_race, race_elf);
    EXPECT_EQ(gflags.initial_gender, gender_female);
    EXPECT_EQ(gflags.initial_alignment, alignment_chaotic) << "an elven wizard can only be chaotic";
    EXPECT_EQ(headless_pending_script_items(), 0);

    std::vector<std::string> asked = snapped("asked");
    bool question = false;
    // The question may stand on any row, but it has to begin in the first column.
    for (const std::string &row : asked) question = question || row.find("Shall I pick a character") == 0;
    EXPECT_TRUE(question);

    std::vector<uint32_t> roles_frame = snap_pixels("roles");
    std::vector<std::string> roles = frame_text(roles_frame.data());
    EXPECT_EQ(trim_left(roles[0]), "Pick a role for your character");
    EXPECT_EQ(trim_left(roles[2]), "a - Archeologist");
    // No gender is chosen yet, so a role with two names shows both. The female character further
    // below sees only "Cavewoman" on this row.
    EXPECT_EQ(trim_left(roles[4]), "c - Caveman/Cavewoman");
    EXPECT_EQ(trim_left(roles[9]), "r - Rogue");
    EXPECT_EQ(trim_left(roles[10]), "R - Ranger") << "the second r is upper case";
    EXPECT_EQ(trim_left(roles[14]), "w - Wizard");
    EXPECT_EQ(trim_left(roles[15]), "* - Random");
    EXPECT_EQ(trim_left(roles[16]), "q - Quit");
    expect_golden("role_selection", roles_frame.data());

    std::vector<std::string> races = snapped("races");
    EXPECT_EQ(trim_left(races[0]), "Pick the race of your Wizard");
    EXPECT_EQ(trim_left(races[2]), "h - human");
    EXPECT_EQ(trim_left(races[3]), "e - elf");
    EXPECT_EQ(trim_left(races[4]), "g - gnome");
    EXPECT_EQ(trim_left(races[5]), "o - orc");
    // Each menu's title repeats what has been chosen so far, here the race and the role.
    EXPECT_EQ(trim_left(snapped("genders")[0]), "Pick the gender of your elven Wizard");
}

TEST_F(Selection, OnlyWhatIsMissingOrWrongIsAsked) {
    // Everything given: no question and no menu.
    gflags.initial_role = role_valkyrie;
    gflags.initial_race = race_human;
    gflags.initial_gender = gender_female;
    gflags.initial_alignment = alignment_neutral;
    active_port.choose_character();
    EXPECT_EQ(gflags.initial_role, role_valkyrie);
    EXPECT_EQ(gflags.initial_race, race_human);
    EXPECT_EQ(gflags.initial_gender, gender_female);
    EXPECT_EQ(gflags.initial_alignment, alignment_neutral);

    // A Valkyrie of no race yet: two races to choose from, then the gender and
    // a dwarf's alignment follow from the rules.
    gflags.initial_race = gflags.initial_gender = gflags.initial_alignment = choice_none;
    // The n again declines the random pick and d takes the dwarf. These are the only keys, because
    // a Valkyrie is female and a dwarf is lawful, so neither needs a menu.
    keys("char n\nsnap races\nchar d\n");
    active_port.choose_character();
    EXPECT_EQ(gflags.initial_race, race_dwarf);
    EXPECT_EQ(gflags.initial_gender, gender_female);
    EXPECT_EQ(gflags.initial_alignment, alignment_lawful);
    std::vector<std::string> races = snapped("races");
    EXPECT_EQ(trim_left(races[2]), "h - human");
    EXPECT_EQ(trim_left(races[3]), "d - dwarf");
    EXPECT_EQ(trim_left(races[4]), "* - Random");

    // A female character sees the roles' female names.
    gflags.initial_role = gflags.initial_race = gflags.initial_alignment = choice_none;
    gflags.initial_gender = gender_female;
    // The two n's mean different things: the first declines the random pick, the last chooses
    // neutral in the alignment menu. In between, p and h pick the priest and the human; the gender
    // is given and not asked.
    keys("char n\nsnap roles\nchar p\nchar h\nchar n\n");
    active_port.choose_character();
    EXPECT_EQ(gflags.initial_role, role_priest);
    EXPECT_EQ(gflags.initial_race, race_human);
    EXPECT_EQ(gflags.initial_alignment, alignment_neutral);
    std::vector<std::string> roles = snapped("roles");
    EXPECT_EQ(trim_left(roles[0]), "Pick a role for your female character");
    EXPECT_EQ(trim_left(roles[4]), "c - Cavewoman");
    EXPECT_EQ(trim_left(roles[8]), "p - Priestess");
    EXPECT_EQ(headless_pending_script_items(), 0);
}

TEST_F(Selection, RandomChoicesKeepToTheRules) {
    struct random_case {
        const char *script;
        bool random_request;
    };
    // Every key here accepts the random character, ESC included, which does not cancel the
    // selection. The row with random_request relies on the flag instead of an answer.
    const random_case cases[] = {
        {"char y\n", false}, {"char space\n", false}, {"char enter\n", false},
        {"char esc\n", false}, {"", true},
    };
    // Each of the 20 seeds runs all five cases. Seeding again before each case lets a failure be
    // repeated from the seed and script in the trace alone.
    for (int seed = 1; seed <= 20; ++seed)
        for (const random_case &c : cases) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ": " << c.script);
            seed_random(seed);
            // The run before settled all four choices, and settled choices are not made again, so
            // they are opened for each run.
            gflags.initial_role = gflags.initial_race = gflags.initial_gender = gflags.initial_alignment = choice_none;
            gflags.random_character = c.random_request;
            keys(c.script);
            active_port.choose_character();
            EXPECT_TRUE(settled()) << gflags.initial_role << " " << gflags.initial_race << " "
                                   << gflags.initial_gender << " " << gflags.initial_alignment;
            EXPECT_EQ(headless_pending_script_items(), 0);
        }

    // "Random" in a menu picks a role that suits what is already chosen.
    gflags.random_character = false;
    for (int seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        gflags.initial_role = choice_none;
        gflags.initial_race = race_dwarf;
        gflags.initial_gender = gender_male;
        gflags.initial_alignment = alignment_lawful;
        // Only the role is open, so a single menu follows the declined offer, and '*' is its
        // Random entry.
        keys("char n\nchar *\n");
        active_port.choose_character();
        // The role is checked against all three given choices together: one that allows dwarves
        // but not a lawful male would fail.
        EXPECT_TRUE(role_compatible(gflags.initial_role, race_dwarf, gender_male, alignment_lawful))
            << gflags.initial_role;
        EXPECT_EQ(headless_pending_script_items(), 0);
    }
}

}  // namespace
