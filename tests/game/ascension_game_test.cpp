// The whole game, end to end, in the real executable: a hero is created, is
// given the quest by its leader, kills the nemesis for the Bell, performs
// the invocation, takes the Amulet in the sanctum, climbs back through
// Gehennom and the dungeon into the planes and offers the Amulet on the
// astral plane's altar; a second run offers it at an altar of another
// alignment.
//
// The walk is played in debug mode, and its debug commands shorten it:
// - the hero's experience level is raised to 14 with #levelchange, and the
//   leader's question "adjust?" raises the alignment record, so that the
//   leader gives the quest at once;
// - ^V (level teleport) goes straight to the level of the quest portal, to
//   the quest's locate and goal levels, to the valley and the invocation
//   level;
// - ^F maps each level, ^T (a controlled teleport) puts the hero beside the
//   place the walk goes to, and ^W wishes for the wand the nemesis is killed
//   with and for the Candelabrum, its candles and the Book of the Dead;
// - in the sanctum, which lets no one teleport past its west court, the
//   hero is raised to experience level 30 and wishes for a cloak of magic
//   resistance, an amulet of ESP, a silver saber, a unicorn horn, the
//   wand that breaks the locked doors, and the scrolls that genocide the
//   sanctum's undead and then, with the answer "*" (below), remove the
//   armed demons of its court and the high priest with them, who drops the
//   Amulet in the temple, where the hero picks it up (the run at another
//   alignment's altar wishes for the Amulet instead);
// - the climb through Gehennom goes a level at a time by level teleports
//   (the mysterious force meets them as it meets the stairs), then straight
//   to the first level, whose stairs lead into the planes; the earth, air
//   and fire planes are crossed to their portals (with a ring of levitation,
//   and the air and fire planes cleared as the astral plane is, below), and
//   the water plane, whose portal the map cannot show, is left by a level
//   teleport;
// - the arch-villain, who follows the Amulet into the planes and arrives
//   beside the hero on the earth plane, is killed there with a wished-for
//   wand of death before it can take the Amulet back;
// - on the astral plane blessed scrolls of genocide are wished for, and
//   before each leg of the way to a temple's altar one is read with the
//   answer "*", which in debug mode removes every monster of the level: the
//   plane's guardians, the player-monsters made on arrival and the nasties
//   its spellcasters summon would otherwise soon surround the hero, and
//   travel stops beside any monster that is not tame.
// The walk is one game, which plays on with the keys the test appends to its
// script as it goes. Levels are generated, so the walk finds its way by
// looking first: it asks the what-is command about squares (which takes no
// time) and takes the next step from the answers.
//
// A debug game's end is logged but enters no score list, and the tombstone
// is drawn only for a death: the end is checked in its messages, the
// disclosure questions, the end texts and the log file's line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/game_runner.h"
#include "tests/support/screen_text.h"

namespace fs = std::filesystem;

namespace {

// Enough Escapes to close every --more--, text window and menu an action
// leaves open; at the command prompt an Escape does nothing.
std::string flush() {
    std::string keys;
    for (int i = 0; i < 30; ++i) keys += "char esc\n";
    return keys;
}

std::string key(char c) { return std::string("char ") + c + "\n"; }
std::string keys(const std::string &text) {
    std::string out;
    for (char c : text) out += key(c);
    return out;
}
std::string extended(const char *name) { return "char #\ntext " + std::string(name) + "\nchar enter\n"; }
// A level teleport to a level named as the prompt takes it: a depth, a
// special level's name, or a branch's.
std::string level_teleport(const char *where) { return "char ^V\ntext " + std::string(where) + "\nchar enter\n"; }
// The cursor keys to the map's top left corner, column 1 of row 0, from
// anywhere: the cursor stops at the edges.
std::string cursor_to_corner() { return "text HHHHHHHHHHKKK\n"; }
// The cursor keys for a move by (dx, dy).
std::string cursor_by(int dx, int dy) {
    auto along = [](int d, char one, char eight, char back_one, char back_eight) {
        int n = d < 0 ? -d : d;
        return std::string(n / 8, d < 0 ? back_eight : eight) + std::string(n % 8, d < 0 ? back_one : one);
    };
    std::string moves = along(dx, 'l', 'L', 'h', 'H') + along(dy, 'j', 'J', 'k', 'K');
    return moves.empty() ? std::string() : "text " + moves + "\n";
}

// The eight directions, as the movement keys and as steps on the map.
struct direction {
    char key;
    int dx, dy;
};
constexpr direction directions[] = {{'h', -1, 0}, {'l', 1, 0},  {'k', 0, -1}, {'j', 0, 1},
                                    {'y', -1, -1}, {'u', 1, -1}, {'b', -1, 1}, {'n', 1, 1}};

class Ascension : public game_run_fixture {
protected:
    // Whether the game was started, and whether its end was reported.
    bool started = false, end_reported = false;
    // The inventory letters of the invocation items.
    char bell = '?', candelabrum = '?', book = '?';
    // The wand of death the walk kills with.
    char wand = '?';
    char amulet = '?';
    // The wand of death the arch-villain is killed with on the earth plane.
    char death_wand = '?';

    void SetUp() override {
        game_run_fixture::SetUp();
        // No pet: it would follow the hero through portals and stand where
        // the walk goes; the short form of messages keeps a prompt alone on
        // the message lines, without a --more-- before the keys that answer it.
        std::ofstream(dir / "defaults.md") << "OPTIONS=!news,!legacy,!verbose,pettype:none\n";
        // Two hours past the other whole games' start, on the same day: on
        // that calendar no lich comes for the Book of the Dead while the
        // hero reads it, to follow the hero down into the sanctum.
        extra_environment = {"TROXDELVE_JOURNAL=" + (dir / "journal.txt").string(),
                             "TROXDELVE_TIME=" + std::to_string(1773144000 + 2 * 3600)};
    }

    void TearDown() override {
        // A walk that does not end the game quits it.
        if (followed > 0) {
            EXPECT_EQ(end_followed(flush() + quit_keys()), 0) << output();
        }
        game_run_fixture::TearDown();
    }
    static std::string quit_keys() { return "alt q\nchar y\nchar q\nchar x\n"; }

    // Plays the keys on in the game (started at the first), leaving open
    // what they open (a menu, a --more--): the next keys answer it. The
    // messages they gave.
    std::string play_open(const std::string &keys) {
        if (!started) {
            follow("char y\nsnap opening\n" + flush(), {"-D", "-uquorin-val-hum-fem-neu"});
            started = true;
        }
        size_t from = whole_journal().size();
        if (!send(keys) && !end_reported) {
            end_reported = true;
            ADD_FAILURE() << "the game ended in the walk, with exit code " << followed_status << ":\n" << output();
        }
        return whole_journal().substr(from);
    }
    // Plays the keys on and closes what they leave open; the messages they gave.
    std::string play(const std::string &keys) { return play_open(keys + flush()); }

    // Whether the messages hold the whole line, or a part of one.
    static bool said(const std::string &journal, const std::string &line) {
        return journal.find("message " + line + "\n") != std::string::npos;
    }
    static bool said_part(const std::string &journal, const std::string &text) {
        return journal.find(text) != std::string::npos;
    }

    // The what-is command's answer for each probe: the cursor keys that lead
    // from the hero to the square asked about.
    std::vector<std::string> what_is(const std::vector<std::string> &cursor_keys) {
        std::string all;
        for (const std::string &k : cursor_keys) all += key(';') + k + key('.') + flush();
        std::string journal = play(all);
        std::vector<std::string> answers;
        size_t at = 0;
        while ((at = journal.find("message Pick an object.\n", at)) != std::string::npos) {
            at = journal.find('\n', at) + 1;
            answers.push_back(journal.substr(at, journal.find('\n', at) - at));
        }
        answers.resize(cursor_keys.size());
        return answers;
    }

    // The keys that bring a position prompt's cursor to the feature the
    // what-is command names so, found by pressing its map symbol: the first
    // to name it of one to eight presses, or nothing.
    std::string cursor_to_feature(char symbol, const std::string &name) {
        std::vector<std::string> probes;
        for (int n = 1; n <= 8; ++n) probes.push_back(keys(std::string(n, symbol)));
        std::vector<std::string> answers = what_is(probes);
        for (size_t i = 0; i < probes.size(); ++i)
            if (answers[i].find(name) != std::string::npos) return probes[i];
        return "";
    }

    // A square beside the feature the cursor keys lead to that the hero may
    // stand on: its direction from the feature, or none.
    const direction *open_side(const std::string &cursor_keys) {
        std::vector<std::string> probes;
        for (const direction &d : directions) probes.push_back(cursor_keys + key(d.key));
        std::vector<std::string> answers = what_is(probes);
        for (size_t i = 0; i < probes.size(); ++i)
            if (answers[i].find("room") != std::string::npos || answers[i].find("corridor") != std::string::npos)
                return &directions[i];
        return nullptr;
    }
    static const direction &opposite(const direction &d) {
        for (const direction &o : directions)
            if (o.dx == -d.dx && o.dy == -d.dy) return o;
        return d;
    }

    std::string frame_rows(const char *name) {
        std::vector<uint32_t> pixels = frame_pixels(name);
        std::string all;
        for (const std::string &row : frame_text(pixels.data())) all += row + "\n";
        return all;
    }
    // Whether the snapped frame shows the text; on failure the frame's rows
    // say what it showed instead.
    ::testing::AssertionResult shows(const char *name, const char *text) {
        if (frame_contains(frame_pixels(name).data(), text)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << " does not show \"" << text << "\":\n" << frame_rows(name);
    }

    // ---- The legs of the walk. Each plays its keys with snaps and checks
    // what they did.

    void take(const std::string &leg_keys) { play(leg_keys); }

    // Wishes for the object and takes the wish into the walk; the inventory
    // letter the object got, or '?' when none was named.
    char wish(const char *what) {
        std::string keys_of_wish = "char ^W\ntext " + std::string(what) + "\nchar enter\n";
        std::string journal = play(keys_of_wish);
        size_t at = journal.find("message ");
        if (at == std::string::npos || journal.compare(at + 9, 3, " - ") != 0) {
            ADD_FAILURE() << "the wish for " << what << " gave no object: " << journal;
            return '?';
        }
        return journal[at + 8];
    }

    // A neutral human Valkyrie, raised to experience level 14: the level the
    // leader asks for.
    void create_the_hero() {
        play("");
        EXPECT_TRUE(shows("opening", "Velkommen quorin, welcome to Murkdelve!")) << "the greeting";
        EXPECT_TRUE(said_part(whole_journal(), "You are a neutral human Valkyrie.")) << whole_journal();
        std::string raise = extended("levelchange") + "text 14\nchar enter\n";
        std::string journal = play(raise);
        EXPECT_TRUE(said(journal, "Welcome to experience level 14.")) << journal;
    }
    std::string whole_journal() {
        std::ifstream in(dir / "journal.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Down to the level of the quest portal, where the leader's call is
    // heard, and through the portal to the quest's home.
    bool enter_the_quest(std::string *why) {
        std::string down = level_teleport("The Quest") + flush() + "char ^F\n";
        std::string journal = play(down);
        EXPECT_TRUE(said(journal, "A faint voice rings in your head, the voice of the Norn:")) << journal;
        std::string portal = cursor_to_feature('^', "magic portal");
        if (portal.empty()) {
            *why = "no magic portal on the level of the quest's branch";
            return false;
        }
        const direction *side = open_side(portal);
        if (!side) {
            *why = "no square beside the quest portal to stand on";
            return false;
        }
        std::string step = "char ^T\n" + portal + key(side->key) + key('.') + flush() + key(opposite(*side).key);
        // The portal's messages may take one --more-- or two, as the message
        // line falls, before the home level's first greeting.
        journal = play(step + "char esc\nsnap home\nchar esc\nsnap home2\n");
        EXPECT_TRUE(said(journal, "You activated a magic portal!")) << journal;
        EXPECT_TRUE(said(journal, "You feel dizzy for a moment, but the sensation passes.")) << journal;
        const char *greeting = "Snow squeals under your boots";
        EXPECT_TRUE(frame_contains(frame_pixels("home2").data(), greeting) || shows("home", greeting))
            << "the home level's first greeting";
        return true;
    }

    // To the leader, who stands by the well in the hall's inner court: the
    // hero is put on the well's square, beside her. She asks the alignment
    // record to be raised (debug mode asks "adjust?") and gives the quest.
    void meet_the_leader() {
        std::string visit = "char ^F\n" + flush() + "char ^T\nchar {\nchar .\nsnap met\nchar esc\nsnap asked\nchar esc\nchar y\nsnap given\n";
        std::string journal = play(visit);
        EXPECT_TRUE(shows("met", "weigh your thread")) << "the leader's first words";
        EXPECT_TRUE(said(journal, "You are currently 0 and require 20.")) << journal;
        EXPECT_TRUE(shows("given", "You are ready.")) << "the leader gives the quest";
    }

    // The quest's locate level and its goal, where the nemesis sits at the
    // eastern end of the fire hall with the quest artifact; the hero is put
    // beside it and kills it with a wand of death, then takes what it left.
    bool kill_the_nemesis(std::string *why) {
        wand = wish("wand of death");
        play(level_teleport("Val-loca") + "snap locate\n");
        EXPECT_TRUE(shows("locate", "The snow gives way to black rock")) << "the locate level's greeting";
        play(level_teleport("Val-goal") + "snap goal\n");
        EXPECT_TRUE(shows("goal", "The heat is crushing.")) << "the goal level's greeting";
        take("char ^F\n");
        // The first lava in reading order is the western end of the hall's
        // northern lava pool; the nemesis sits 33 columns east of it and 6 rows down.
        std::string lava = cursor_to_corner() + key('}');
        std::vector<std::string> seen = what_is({lava});
        if (seen[0].find("lava") == std::string::npos) {
            *why = "the goal level's lava is not where its design puts it: " + seen[0];
            return false;
        }
        std::string beside = "char ^T\n" + lava + cursor_by(32, 6) + key('.') + flush();
        std::string kill = beside + "char z\n" + key(wand) + "char l\n";
        std::string journal = play(kill);
        EXPECT_TRUE(said(journal, "You kill Lord Surtur!")) << journal;
        return true;
    }

    // The nemesis left the Bell and the quest artifact on its square, among
    // whatever else it carried; the pile's menu gives their letters.
    void take_the_bell() {
        std::string look = "char l\n" + flush() + "char ,\nsnap pile\n";
        std::string journal = play_open(look);
        std::vector<std::string> rows = frame_text(frame_pixels("pile").data());
        std::string pick = key(menu_letter(rows, "a silver bell")) + key(menu_letter(rows, "The Orb of Fate")) +
                           "char enter\n";
        journal += play(pick);
        EXPECT_TRUE(shows("pile", "a silver bell")) << "the Bell where the nemesis died";
        EXPECT_TRUE(shows("pile", "The Orb of Fate"));
        bell = letter_of(journal, "a silver bell.");
        EXPECT_TRUE(said_part(journal, "a glass orb named The Orb of Fate.")) << journal;
    }

    // The letter of the menu row "x - ..." that holds the text, or '?'.
    static char menu_letter(const std::vector<std::string> &rows, const std::string &text) {
        for (const std::string &row : rows) {
            size_t at = row.find(text);
            if (at == std::string::npos) continue;
            size_t dash = row.rfind(" - ", at);
            if (dash != std::string::npos && dash >= 1) return row[dash - 1];
        }
        ADD_FAILURE() << "no menu row with " << text;
        return '?';
    }

    // The inventory letter the message "X - what" gave, or '?'.
    static char letter_of(const std::string &journal, const std::string &what) {
        size_t at = journal.find(" - " + what);
        if (at == std::string::npos || at < 1) {
            ADD_FAILURE() << "no object " << what << " in " << journal;
            return '?';
        }
        return journal[at - 1];
    }

    // The rows of the level teleport's menu, both pages of it.
    std::vector<std::string> level_menu() {
        play("char ^V\ntext ?\nchar enter\nsnap menu1\nchar >\nsnap menu2\n");
        std::vector<std::string> rows = frame_text(frame_pixels("menu1").data());
        for (const std::string &row : frame_text(frame_pixels("menu2").data())) rows.push_back(row);
        return rows;
    }
    // The keys that pick the level named so from the level teleport's menu,
    // or nothing when the menu has no such level.
    static std::string menu_pick(const std::vector<std::string> &rows, const std::string &name) {
        bool second_page = false;
        for (const std::string &row : rows) {
            if (row.find("(1 of 2)") != std::string::npos) second_page = true;
            size_t at = row.find(" -    " + name + ":");
            if (at == std::string::npos || at < 1) continue;
            return "char ^V\ntext ?\nchar enter\n" + std::string(second_page ? "char >\n" : "") + key(row[at - 1]);
        }
        return "";
    }
    // The last depth of the dungeon named so, from the menu's heading line
    // "NAME: levels A to B".
    static int last_depth(const std::vector<std::string> &rows, const std::string &name) {
        for (const std::string &row : rows) {
            size_t at = row.find(name + ": levels ");
            if (at == std::string::npos) continue;
            size_t to = row.find(" to ", at);
            if (to != std::string::npos) return std::atoi(row.c_str() + to + 4);
        }
        return 0;
    }

    // The Candelabrum with seven candles and the Book of the Dead, wished
    // for: their keepers' levels are left out of the walk.
    void gather_the_invocation_items() {
        candelabrum = wish("Candelabrum of Invocation");
        char candles = wish("7 blessed wax candles");
        book = wish("Book of the Dead");
        std::string attach = "char a\n" + key(candles) + "char y\n";
        std::string journal = play(attach);
        EXPECT_TRUE(said_part(journal, "You attach 7 candles to ")) << journal;
    }

    // To the valley by the level teleport's menu, down to the level above
    // Gehennom's last, and onto its invocation square, which the dungeon
    // overview names there.
    bool stand_on_the_invocation_square(std::string *why) {
        std::vector<std::string> menu = level_menu();
        std::string valley = menu_pick(menu, "valley");
        int last = last_depth(menu, "Gehennom");
        if (valley.empty() || last < 2) {
            *why = "the level teleport's menu lists no valley or no Gehennom";
            return false;
        }
        std::string journal = play(valley);
        EXPECT_TRUE(said(journal, "You arrive at the Valley of the Dead...")) << journal;
        std::string down = level_teleport(std::to_string(last - 1).c_str()) + flush() + "char ^O\nsnap overview1\nchar space\nsnap overview2\nchar space\nsnap overview3\n";
        journal = play(down);
        int x = 0, y = 0, hx = 0, hy = 0;
        std::string overview;
        for (const char *page : {"overview1", "overview2", "overview3"}) overview += frame_rows(page);
        size_t at = overview.find("Invocation position @ (");
        if (at != std::string::npos)
            std::sscanf(overview.c_str() + at, "Invocation position @ (%d,%d), hero @ (%d,%d)", &x, &y, &hx, &hy);
        if (x < 1) {
            *why = "the dungeon overview names no invocation position on the level above Gehennom's last:\n" +
                   overview;
            return false;
        }
        std::string onto = "char ^T\n" + cursor_to_corner() + cursor_by(x - 1, y) + key('.');
        journal = play(onto);
        EXPECT_TRUE(said(journal, "You feel a strange vibration under your feet.")) << journal;
        return true;
    }

    // The walk from the hero's creation to the invocation square.
    bool walk_to_the_invocation_square(std::string *why) {
        create_the_hero();
        if (!enter_the_quest(why)) return false;
        meet_the_leader();
        if (!kill_the_nemesis(why)) return false;
        take_the_bell();
        gather_the_invocation_items();
        return stand_on_the_invocation_square(why);
    }

    // On the invocation square the Bell is rung, the Candelabrum lit and
    // the Book of the Dead read: the floor shakes, the walls crumble and
    // stairs lead down.
    void perform_the_invocation() {
        std::string ring = "char a\n" + key(bell);
        std::string journal = play(ring);
        EXPECT_TRUE(said_part(journal, "an unsettling shrill sound...")) << journal;
        std::string light = "char a\n" + key(candelabrum);
        journal = play(light);
        EXPECT_TRUE(said_part(journal, "with a strange light!")) << journal;
        std::string read = "char r\n" + key(book);
        journal = play(read + "snap invoked\n");
        EXPECT_TRUE(said(journal, "The floor shakes violently under you!")) << journal;
        EXPECT_TRUE(said(journal, "The walls around you begin to bend and crumble!")) << journal;
        EXPECT_TRUE(said(journal, "You are standing at the top of a stairwell leading down!")) << journal;
    }

    // Down the stairs the invocation opened, to the sanctum, whose temple
    // has the altar (the invocation level has none).
    void enter_the_sanctum() {
        take("char >\n" + flush() + "char ^F\n");
        EXPECT_FALSE(cursor_to_feature('_', "altar").empty()) << "no altar on the level below the invocation";
    }

    // Whether a what-is answer names a monster: its symbol is a letter or
    // one of the other symbols of monster classes.
    static bool names_monster(const std::string &answer) {
        const std::string prefix = "message ";
        if (answer.size() <= prefix.size() || answer.compare(0, prefix.size(), prefix) != 0) return false;
        unsigned char symbol = static_cast<unsigned char>(answer[prefix.size()]);
        return std::isalpha(symbol) || (symbol && std::strchr("&@:;'", symbol));
    }

    // Whether the hero stands on the square the cursor keys lead to from
    // the map's corner.
    bool hero_at(const std::string &cursor_keys) {
        return what_is({cursor_to_corner() + cursor_keys})[0].find("quorin") != std::string::npos;
    }

    // What the fights on the way use: the unicorn horn applied before each
    // travel (spells and the monsters' flashes blind, confuse and stun), and
    // what is done before each travel (the planes are cleared first).
    char horn = '?';
    std::string before_each_travel;

    // Travels to the square the cursor keys lead to from the map's corner,
    // fighting what stops the travel: while the travel ends short of the
    // place, the monster beside the hero or two steps away (one holding the
    // hero first) is dealt with: beside the hero it is fought with the
    // wielded weapon, further away it is stepped toward. With no monster
    // near, a turn is waited. Whether the place was reached.
    bool fight_to(const std::string &cursor_keys) {
        return fight_to(cursor_keys, [&] { return hero_at(cursor_keys); });
    }
    bool fight_to(const std::string &cursor_keys, const std::function<bool()> &arrived) {
        for (int round = 0; round < 24; ++round) {
            take("char a\n" + key(horn) + flush() + before_each_travel + travel_to(cursor_keys));
            if (arrived()) return true;
            // The squares beside the hero, then those two steps away.
            std::vector<std::string> probes;
            std::vector<std::pair<int, int>> offsets;
            for (int ring = 1; ring <= 2; ++ring)
                for (int dy = -ring; dy <= ring; ++dy)
                    for (int dx = -ring; dx <= ring; ++dx)
                        if (std::max(std::abs(dx), std::abs(dy)) == ring) {
                            offsets.push_back({dx, dy});
                            probes.push_back(cursor_by(dx, dy));
                        }
            std::vector<std::string> answers = what_is(probes);
            int target = -1;
            for (size_t i = 0; i < answers.size(); ++i)
                if (names_monster(answers[i]) && (target < 0 || answers[i].find("holding you") != std::string::npos))
                    target = static_cast<int>(i);
            if (target < 0) {
                take("char s\n");
                continue;
            }
            auto [tx, ty] = offsets[target];
            const direction *way = nullptr;
            for (const direction &d : directions)
                if (d.dx == (tx > 0) - (tx < 0) && d.dy == (ty > 0) - (ty < 0)) way = &d;
            std::string blow;
            if (std::max(std::abs(tx), std::abs(ty)) == 1) {
                for (int i = 0; i < 3; ++i) blow += "char F\n" + key(way->key) + flush();
            } else {
                blow = key(way->key) + flush();
            }
            take(blow);
        }
        return false;
    }

    // The Amulet, which the sanctum's high priest keeps in the temple at
    // the sanctum's east end. The hero, raised to experience level 30,
    // wears a cloak of magic resistance and an amulet of ESP (so that
    // monsters are seen while blinded), wields a blessed silver saber and
    // genocides the undead classes of the sanctum, then removes the rest of
    // its monsters, the high priest among them, who drops the Amulet; the
    // walk fights what comes on its way to the three locked doors on the
    // way east, the last of them hidden, each broken by a wand of striking
    // zapped from the square before it, and on to the temple's altar. The
    // Amulet is picked up where the priest stood, and a potion of full
    // healing cures what the walk left.
    bool take_the_amulet_from_the_sanctum(std::string *why) {
        take(extended("levelchange") + "text 30\nchar enter\n");
        char cloak = wish("cloak of magic resistance");
        take("char W\n" + key(cloak));
        char esp = wish("blessed amulet of ESP");
        take("char P\n" + key(esp));
        char saber = wish("blessed +7 silver saber");
        take("char w\n" + key(saber));
        horn = wish("blessed unicorn horn");
        char striking = wish("wand of striking");
        genocide = wish("6 blessed scrolls of genocide");
        for (const char *undead : {"L", "V", "Z", "M", "W"}) {
            std::string read = "char r\n" + key(genocide) + "char esc\nchar esc\ntext " + undead + "\nchar enter\n";
            std::string journal = play(read);
            EXPECT_TRUE(said_part(journal, "Wiped out all ")) << undead << ": " << journal;
        }
        // The armed demons and the rest of the court, and the high priest
        // with them, are removed; the Amulet, which may not leave the level,
        // falls where the priest stood.
        {
            std::string journal = play(clear_the_level());
            EXPECT_TRUE(said_part(journal, "Eliminated ")) << journal;
        }
        // The sanctum's only altar, and its three doors west of it on its row.
        std::string altar = keys("_");
        for (int door_dx : {-50, -16, -10}) {
            if (!fight_to(altar + cursor_by(door_dx - 1, 0))) {
                *why = "the walk does not reach the door " + std::to_string(-door_dx) +
                       " squares west of the sanctum's altar";
                return false;
            }
            bool broken = false;
            for (int tries = 0; tries < 3 && !broken; ++tries) {
                take("char z\n" + key(striking) + "char l\n" + flush());
                broken = what_is({key('l')})[0].find("(broken door)") != std::string::npos;
            }
            if (!broken) {
                *why = "the door " + std::to_string(-door_dx) + " squares west of the sanctum's altar stays whole";
                return false;
            }
        }
        if (!fight_to(altar)) {
            *why = "the walk does not reach the sanctum's altar";
            return false;
        }
        // Where the Amulet lies: the temple's squares around the altar,
        // seen from it, are looked at for it.
        std::vector<std::string> probes;
        std::vector<std::pair<int, int>> offsets;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -10; dx <= 11; ++dx) {
                offsets.push_back({dx, dy});
                probes.push_back(cursor_to_corner() + altar + cursor_by(dx, dy));
            }
        std::vector<std::string> answers = what_is(probes);
        size_t found = 0;
        while (found < answers.size() && answers[found].find("Amulet of Vadova") == std::string::npos &&
               answers[found].find("amulet") == std::string::npos)
            ++found;
        if (found == answers.size()) {
            *why = "the Amulet is not seen in the sanctum's temple";
            return false;
        }
        if (!fight_to(altar + cursor_by(offsets[found].first, offsets[found].second))) {
            *why = "the walk does not reach the square where the Amulet lies";
            return false;
        }
        std::string journal = play_open("char ,\nsnap pile\n");
        std::string pick;
        if (!said_part(journal, " - the Amulet of Vadova."))
            pick = key(menu_letter(frame_text(frame_pixels("pile").data()), "Amulet of Vadova")) + "char enter\n";
        journal += play(pick);
        amulet = letter_of(journal, "the Amulet of Vadova.");
        char potion = wish("blessed potion of full healing");
        take("char q\n" + key(potion));
        return true;
    }

    // The Amulet wished for, where the walk is shortened past the sanctum.
    void take_the_amulet() {
        std::string journal = play("char ^W\ntext Amulet of Vadova\nchar enter\n");
        amulet = letter_of(journal, "the Amulet of Vadova.");
    }

    // Up from the sanctum: the hero climbs Gehennom a level at a time by
    // level teleports (with the Amulet, debug mode's teleport meets the
    // mysterious force as the stairs do: one climb in four it holds the hero
    // back or pushes the hero down), from its fourth level above the bottom,
    // the deepest where the force acts, to the valley; then to the first
    // level and up its stairs into the planes. A meal on the way keeps the
    // teleports' hunger off.
    bool climb_to_the_planes(std::string *why) {
        char food = wish("food ration");
        take("char e\n" + key(food));
        std::vector<std::string> menu = level_menu();
        int bottom = last_depth(menu, "Gehennom");
        int top = bottom - 22;
        // Eighteen climbs all pass the force about once in two hundred games:
        // while it has not come, the hero goes back down and climbs again.
        std::string journal;
        bool forced = false;
        for (int round = 0; round < 4 && !forced; ++round) {
            std::string climb = round ? level_teleport(std::to_string(bottom - 4).c_str()) + flush() : "";
            for (int depth = bottom - 4; depth >= top; --depth)
                climb += level_teleport(std::to_string(depth).c_str()) + flush();
            journal = play(climb);
            forced = said(journal, "A mysterious force momentarily surrounds you...");
        }
        EXPECT_TRUE(forced) << journal;
        take(level_teleport("1"));
        // The last flight: the hero is put beside the up stairs and steps onto
        // them (the teleport fails now and then with the Amulet, and is tried
        // again; a monster on the stairs is killed first).
        for (int level = 1; level >= 1; --level) {
            bool up = false;
            for (int tries = 0; tries < 8 && !up; ++tries) {
                take("char ^F\n");
                const direction *side = open_side(key('<'));
                if (!side) {
                    *why = "no square to stand on beside the up stairs of level " + std::to_string(level);
                    return false;
                }
                std::string step = "char ^T\nchar <\n" + key(side->key) + "char .\n" + flush() +
                                   key(opposite(*side).key) + flush() + "char <\n";
                if (level == 1) step += "snap beware\nchar y\nsnap earth\n";
                journal = play(step);
                // The same keys would fail the same way: a turn of waiting
                // changes what comes next.
                if (said(journal, "You feel disoriented for a moment.") || said(journal, "Sorry...")) {
                    take("char s\n");
                    continue;
                }
                if (said(journal, "You can't go up here.")) {
                    take("char ^T\nchar <\n" + key(side->key) + "char .\n" + flush() + "char z\n" + key(wand) +
                         key(opposite(*side).key));
                    continue;
                }
                up = true;
                if (level == 1) {
                    EXPECT_TRUE(shows("beware", "Beware, there will be no return! Still"));
                    EXPECT_TRUE(said(journal, "You are surrounded by solid rock.")) << "the earth plane: " << journal;
                }
            }
            if (!up) {
                *why = "the hero never reached the up stairs of level " + std::to_string(level);
                return false;
            }
        }
        return true;
    }

    // An arch-villain that was made and is not left sleeping in its tower
    // follows the Amulet into the planes and stands beside the hero on the
    // earth plane's arrival: the what-is command finds it among the eight
    // squares around, and a wand of death kills it before it can take the
    // Amulet back. False when it is not there.
    bool kill_the_arch_villain() {
        // The ray misses now and then, and what it carries may save it: the
        // walk zaps until it dies, finding it anew before each zap and
        // wishing for a new wand every four zaps.
        for (int zaps = 0; zaps < 12; ++zaps) {
            std::vector<std::string> probes;
            for (const direction &d : directions) probes.push_back(key(d.key));
            std::vector<std::string> answers = what_is(probes);
            size_t i = 0;
            while (i < probes.size() && answers[i].find("Wizard of Vadova") == std::string::npos) ++i;
            if (i == probes.size()) {
                if (zaps) ADD_FAILURE() << "the Wizard of Vadova left the hero's side after " << zaps << " zaps";
                return zaps > 0;
            }
            if (zaps % 4 == 0) death_wand = wish("wand of death");
            std::string zap = "char z\n" + key(death_wand) + key(directions[i].key);
            std::string journal = play(zap);
            if (said(journal, "You kill the Wizard of Vadova!")) return true;
            EXPECT_TRUE(said_part(journal, "The death ray misses") || said_part(journal, "The death ray hits"))
                << "zap " << zaps + 1 << ": " << journal;
        }
        ADD_FAILURE() << "the Wizard of Vadova outlives twelve death rays";
        return true;
    }

    // Through the elemental planes to the astral plane. The earth, air and
    // fire planes are crossed from their arrival to their portal at the far
    // end by travel, fighting what stops it (a ring of levitation, put on
    // on the earth plane, keeps the hero up in the air and over the fire
    // plane's lava; on the air and fire planes, whose crowds soon surround
    // the hero, a scroll of genocide read with "*" clears the plane before
    // each travel). The water plane keeps no memory of its map, whose
    // bubbles move every turn, so its portal cannot be found on the map:
    // the ring is taken off there and a level teleport goes on to the
    // astral plane.
    void cross_the_planes_by_portals() {
        struct plane {
            const char *next_greeting;
            bool cleared;
        };
        const plane planes[] = {{"You are floating in the open sky.", false},
                                {"You are engulfed by heat and the smell of sulphur.", true},
                                {"You are in a world of water.", true}};
        genocide = wish("20 blessed scrolls of genocide");
        char ring = wish("blessed ring of levitation");
        take("char P\n" + key(ring) + "char r\n");
        for (const plane &p : planes) {
            take("char ^F\n");
            // The magic portal among the first traps in reading order.
            std::vector<std::string> probes;
            for (int n = 1; n <= 8; ++n) probes.push_back(cursor_to_corner() + keys(std::string(n, '^')));
            std::vector<std::string> answers = what_is(probes);
            std::string portal;
            for (size_t i = 0; i < answers.size() && portal.empty(); ++i)
                if (answers[i].find("(magic portal)") != std::string::npos) portal = keys(std::string(i + 1, '^'));
            if (portal.empty()) {
                ADD_FAILURE() << "no magic portal on the map before \"" << p.next_greeting << "\"";
                return;
            }
            before_each_travel = p.cleared ? clear_the_level() : "";
            bool through = fight_to(portal, [&] {
                play("");
                return said_part(whole_journal(), p.next_greeting);
            });
            before_each_travel.clear();
            if (!through) {
                ADD_FAILURE() << "the walk does not pass the portal to \"" << p.next_greeting << "\"";
                return;
            }
        }
        std::string last = "char R\n" + key(ring) + flush() + level_teleport("-5") + flush();
        std::string journal = play(last);
        EXPECT_TRUE(said(journal, "You arrive on the astral plane.")) << journal;
    }

    // The astral plane's three temples, their altars in reading order: where
    // each temple's closed door lies from its altar, and the way in through it.
    struct temple {
        int door_dx, door_dy;
        direction in;
    };
    static constexpr temple temples[] = {{0, 2, {'k', 0, -1}}, {-10, 0, {'l', 1, 0}}, {0, -2, {'j', 0, 1}}};

    // The blessed scrolls of genocide the walk clears the astral plane with.
    char genocide = '?';

    // Reads a blessed scroll of genocide and answers "*": in debug mode that
    // removes every monster of the level. The plane's guardians, the
    // player-monsters made on arrival and the nasties its spellcasters
    // summon would soon stand all around the hero, and travel stops beside
    // any monster that is not tame. The two Escapes close the messages of
    // the reading before the question (the second, when the scroll is known
    // and only one message comes, is an empty answer, and the question is
    // asked again).
    std::string clear_the_level() const {
        return "char r\n" + key(genocide) + "char esc\nchar esc\ntext *\nchar enter\n" + flush();
    }

    // The keys of a travel to the square the cursor keys lead to from the
    // map's corner: a monster that comes stops the travel now and then, and
    // it is taken up again toward the same place.
    static std::string travel_to(const std::string &cursor_keys) {
        std::string keys_of_travel = "char _\n" + cursor_to_corner() + cursor_keys + "char .\n" + flush();
        for (int i = 0; i < 4; ++i) keys_of_travel += "char _\nchar .\n" + flush();
        return keys_of_travel;
    }

    // To the altar of the temple n (0 to 2): with the plane cleared first
    // each time, the hero travels to the square before the temple's door,
    // opens the door and travels on to the altar, where the look-here
    // command tells the altar's god and alignment. Each leg is tried again,
    // the plane cleared anew, while its end is not reached. The look-here
    // message, or nothing when the altar was not reached.
    std::string reach_altar(int n) {
        const temple &t = temples[n];
        std::string altar = keys(std::string(n + 1, '_'));
        std::string before_door = altar + cursor_by(t.door_dx - t.in.dx, t.door_dy - t.in.dy);
        bool at_door = false;
        for (int tries = 0; tries < 3 && !at_door; ++tries) {
            take(clear_the_level() + travel_to(before_door));
            // A monster may have opened it (the opening below then does nothing).
            std::string door = what_is({key(t.in.key)})[0];
            at_door = door.find("(closed door)") != std::string::npos || door.find("(open door)") != std::string::npos;
        }
        if (!at_door) return "";
        std::string open;
        for (int i = 0; i < 3; ++i) open += "char o\n" + key(t.in.key) + flush();
        for (int tries = 0; tries < 3; ++tries) {
            std::string in = (tries ? "" : open) + clear_the_level() + travel_to(altar) + "char :\n";
            std::string journal = play(in);
            size_t at = journal.find("message There is an altar to ");
            if (at != std::string::npos) return journal.substr(at + 8, journal.find('\n', at) - at - 8);
        }
        return "";
    }

    // An altar of one of the alignments named, on the astral plane: the
    // hero goes from temple to temple, reading each altar's alignment where
    // it stands, and offers the Amulet at the first that has one of them.
    // The keys of the offering, or nothing when no altar reached has one.
    std::string offer_the_amulet(const std::vector<std::string> &alignments) {
        take("char ^F\n");
        genocide = wish("12 blessed scrolls of genocide");
        for (int n = 0; n < 3; ++n) {
            std::string look = reach_altar(n);
            if (look.empty()) {
                ADD_FAILURE() << "the walk does not reach the altar of the astral plane's temple " << n + 1;
                return "";
            }
            for (const std::string &alignment : alignments)
                if (look.find("(" + alignment + ") here.") != std::string::npos)
                    return extended("offer") + key(amulet);
        }
        ADD_FAILURE() << "no altar of the astral plane has the alignment asked for";
        return "";
    }

    // The end of the game after the offering: the offering's messages are
    // closed (their --more-- counted as they come), the disclosure
    // questions, which must be the ones named, are answered no, and the end
    // texts are shown in the frame "farewell". The messages from the
    // offering on.
    std::string offer_and_end(const std::string &offer, const std::vector<std::string> &questions) {
        fs::remove(dir / "logfile");
        size_t from = whole_journal().size();
        play_open(offer + "snap more0\n");
        for (int spaces = 0; spaces < 12; ++spaces) {
            std::string name = "more" + std::to_string(spaces);
            if (!fs::exists(dir / (name + ".png"))) break;
            if (frame_contains(frame_pixels(name.c_str()).data(), "Do you want your possessions identified?")) break;
            play_open("char space\n" + (spaces < 11 ? "snap more" + std::to_string(spaces + 1) + "\n" : ""));
        }
        std::string end;
        for (size_t q = 0; q < questions.size(); ++q) end += "snap question" + std::to_string(q) + "\nchar n\n";
        end += "snap farewell\n";
        EXPECT_EQ(end_followed(end + flush() + quit_keys()), 0) << output();
        std::string journal = whole_journal().substr(from);
        for (size_t q = 0; q < questions.size(); ++q)
            EXPECT_TRUE(shows(("question" + std::to_string(q)).c_str(), questions[q].c_str()));
        // A debug game's end is logged, and the score list is left alone.
        EXPECT_TRUE(said(journal, "Since you were in wizard mode, the score list will not be checked.")) << journal;
        EXPECT_EQ(fs::file_size(dir / "record"), 0u) << "a debug game entered the score list";
        return journal;
    }

    // The end texts of the frame "farewell", their rows joined with single
    // blanks, so that a sentence wrapped over rows reads whole.
    std::string farewell_text() {
        std::string text;
        for (std::string row : frame_text(frame_pixels("farewell").data())) {
            while (!row.empty() && row.back() == ' ') row.pop_back();
            if (!row.empty()) text += (text.empty() ? "" : " ") + row;
        }
        return text;
    }

    // The game's line in the log file: the only one, the file having been
    // removed before the last run.
    std::string log_line() {
        std::ifstream in(dir / "logfile");
        std::string line;
        std::getline(in, line);
        return line;
    }
    // The points of the log line: its second field.
    static long logged_points(const std::string &line) {
        size_t blank = line.find(' ');
        return blank == std::string::npos ? -1 : std::atol(line.c_str() + blank + 1);
    }

    // The end texts and the log file's line of the game that ended: the
    // farewell names the hero by the title, says how the hero left with the
    // points logged and with what cause word the game ended; the log line
    // ends with the hero and the death text.
    void expect_the_end(const std::string &title, const std::string &left, const std::string &cause,
                        const std::string &death) {
        std::string line = log_line();
        std::string farewell = farewell_text();
        EXPECT_NE(farewell.find("Farvel quorin the " + title + "..."), std::string::npos) << farewell;
        EXPECT_NE(farewell.find("You " + left + " with " + std::to_string(logged_points(line)) + " points,"),
                  std::string::npos)
            << farewell << "\nlogged: " << line;
        EXPECT_NE(farewell.find("when you " + cause + "."), std::string::npos) << farewell;
        EXPECT_NE(line.find(" Val Hum Fem Neu quorin," + death), std::string::npos) << line;
    }
};

}  // namespace

// The Amulet offered at an altar of another alignment: its god takes the
// Amulet and the game ends as an escape. The way there is shortened to a
// wish for the Amulet and level teleports to the earth and astral planes.
TEST_F(Ascension, TheAmuletOfferedAtACrossAlignedAltarEndsTheGameAsAnEscape) {
    create_the_hero();
    take_the_amulet();
    std::string earth = menu_pick(level_menu(), "astral");
    ASSERT_FALSE(earth.empty()) << "the level teleport's menu lists no astral plane";
    std::string journal = play(earth);
    EXPECT_TRUE(said(journal, "Destination is earth level.")) << journal;
    EXPECT_TRUE(said(journal, "You are surrounded by solid rock.")) << journal;
    EXPECT_TRUE(said(journal, "A voice booms out...")) << "the arch-villain follows the Amulet: " << journal;
    // Never made before, the arch-villain is made anew and comes.
    ASSERT_TRUE(kill_the_arch_villain()) << "the arch-villain is not beside the hero on the earth plane";
    journal = play(level_teleport("-5"));
    EXPECT_TRUE(said(journal, "You arrive on the astral plane.")) << journal;
    std::string offer = offer_the_amulet({"lawful", "chaotic"});
    ASSERT_FALSE(offer.empty());
    journal = offer_and_end(offer, {"Do you want your possessions identified?", "Do you want to see your attributes?",
                                    "Do you want an account of creatures", "Do you want to see your conduct?"});
    const std::string offered = "message You offer the Amulet of Vadova to ";
    size_t at = journal.find(offered);
    ASSERT_NE(at, std::string::npos) << journal;
    at += offered.size();
    std::string god = journal.substr(at, journal.find("...", at) - at);
    EXPECT_TRUE(said(journal, god + " accepts your gift, and gains dominion over Odin...")) << journal;
    EXPECT_TRUE(said(journal, "Odin is enraged...")) << journal;
    EXPECT_TRUE(said(journal, "Fortunately, " + god + " permits you to live...")) << journal;
    EXPECT_TRUE(said(journal, "A cloud of orange smoke surrounds you...")) << journal;
    EXPECT_FALSE(said_part(journal, "You ascend to the status of")) << journal;
    expect_the_end("Valkyrie", "escaped from the dungeon", "escaped", "escaped (in celestial disgrace)");
}

TEST_F(Ascension, FromTheHerosCreationToTheInvocationSquare) {
    std::string why;
    if (!walk_to_the_invocation_square(&why)) FAIL() << why;
}

TEST_F(Ascension, TheInvocationOpensTheStairsToTheSanctum) {
    std::string why;
    if (!walk_to_the_invocation_square(&why)) FAIL() << why;
    perform_the_invocation();
    enter_the_sanctum();
}

// The whole game: the Amulet offered at the own god's altar, and the hero
// ascends.
TEST_F(Ascension, TheAmuletIsTakenFromTheSanctumAndOfferedOnTheAstralPlane) {
    std::string why;
    if (!walk_to_the_invocation_square(&why)) FAIL() << why;
    perform_the_invocation();
    enter_the_sanctum();
    if (!take_the_amulet_from_the_sanctum(&why)) FAIL() << why;
    if (!climb_to_the_planes(&why)) FAIL() << why;
    // The arch-villain was made in its tower as the climb passed it, and
    // sleeps there: it stays behind with the dungeon's levels.
    EXPECT_FALSE(kill_the_arch_villain()) << "an arch-villain left sleeping in its tower follows the hero";
    cross_the_planes_by_portals();
    std::string offer = offer_the_amulet({"neutral"});
    ASSERT_FALSE(offer.empty());
    // The sanctum's undead were genocided on the way.
    std::string journal =
        offer_and_end(offer, {"Do you want your possessions identified?", "Do you want to see your attributes?",
                              "Do you want an account of creatures", "Do you want a list of species genocided?",
                              "Do you want to see your conduct?"});
    EXPECT_TRUE(said(journal, "You offer the Amulet of Vadova to Odin...")) << journal;
    EXPECT_TRUE(said(journal, "An invisible choir sings, and you are bathed in radiance...")) << journal;
    // The voice's verb is drawn at random.
    const std::string words = ": \"Congratulations, mortal!\"\n";
    size_t voice = journal.find("message The voice of Odin ");
    EXPECT_TRUE(voice != std::string::npos && journal.find(words, voice) == journal.find('\n', voice) + 1 - words.size())
        << journal;
    EXPECT_TRUE(said(journal, "\"In return for thy service, I grant thee the gift of Immortality!\"")) << journal;
    EXPECT_TRUE(said(journal, "You ascend to the status of Demigoddess...")) << journal;
    expect_the_end("Demigoddess", "went to your reward", "ascended", "ascended");
    // The invocation items carried are counted and listed with their worth.
    EXPECT_NE(farewell_text().find("The Book of the Dead (worth "), std::string::npos) << farewell_text();
}
