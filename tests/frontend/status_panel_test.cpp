// The status panel: every row in its place and colour, the strength forms,
// the red hit points, the status words and the level label, the polymorphed
// form, and nothing drawn while the panel is not on the screen.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/roles.h"
#include "frontend/font.h"
#include "frontend/status_panel.h"
#include "frontend/tile_map.h"
#include "monsters/monster_kinds.h"
#include "tests/frontend/text_ui_fixture.h"
#include "tests/support/fresh_game.h"

namespace {

// Colours are told from planes P1 and P2 of the lit pixels: both set is white, P2 alone red, P1
// alone black, as palette mode 0 shows them. none means no lit pixel at all, and mixed means the
// cells, or the planes within one cell, disagree.
enum class ink { none, black, red, white, mixed };

// Gives each test a known hero and an open map frame. Tests change the globals, call redraw, and
// read the result back from screen_planes with text_at and ink_at, so they check what was drawn
// rather than what was asked for.
class Panel : public text_ui::Screen {
protected:
    void SetUp() override {
        reset_game_for_test();
        text_ui::Screen::SetUp();
        active_port.open_window(window_type_map);  // the frame the panel sits in
        gflags.female = false;
        hero_role = role_table[role_wizard];
        hero_race = race_table[race_elf];
        // Both kinds are equal here, so the panel shows the hero's own title and points. The
        // polymorph test changes polyform_kind alone to get the other form.
        hero.own_kind = hero.polyform_kind = hero_role.monster_kind;
        std::snprintf(player_name, sizeof player_name, "%s", "kel");
        hero.level = level_id{0, 1};
        hero.experience_level = 1;
        hero.experience = 20;
        hero.hp = hero.hp_max = 12;
        hero.energy = 7;
        hero.energy_max = 9;
        hero.gold = 345;
        hero.armour_class = 9;
        hero.alignment_type = -1;
        hero.hunger_state = hunger_not_hungry;
        // The six values all differ, so two attributes swapped on the panel would be noticed. The
        // panel's order is not this one: it pairs STR with INT, DEX with WIS and CON with CHR.
        const int values[attribute_count] = {16, 18, 11, 14, 12, 10};  // Str Int Wis Dex Con Cha
        for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = hero.attributes.attr_max[a] = values[a];
    }
    void TearDown() override {
        reset_game_for_test();
        player_name[0] = '\0';
        text_ui::Screen::TearDown();
    }

    // The panel draws itself from the hero's state; the string passed here does not reach the
    // screen. Any write to the window therefore serves as a redraw.
    static void redraw() { active_port.write_text(status_window_id, 0, "ignored"); }

    // The cell's glyph bits in P1 or P2 (the panel's background has neither).
    static void cell_bits(int x, int y, uint8_t p1[16], uint8_t p2[16]) {
        // A cell is 16 pixels wide, so each of its rows takes two neighbouring bytes, stored at 2
        // * r and 2 * r + 1 as in font_glyphs. x has to be a multiple of 8, and the 16-byte arrays
        // hold eight rows at most.
        for (int r = 0; r < cell_height; ++r)
            for (int b = 0; b < 2; ++b) {
                int at = (y + r) * plane_row_bytes + x / 8 + b;
                p1[2 * r + b] = screen_planes[1][at];
                p2[2 * r + b] = screen_planes[2][at];
            }
    }
    // Reads the text back by comparing each cell with the font. The two planes are joined with OR
    // first, so a glyph is found whichever ink it was drawn in. A cell that matches no glyph reads
    // as '?', and a blank one as a space.
    static std::string text_at(int x, int y, int cells) {
        std::string text;
        for (int i = 0; i < cells; ++i) {
            uint8_t p1[16], p2[16], bits[16];
            cell_bits(x + 16 * i, y, p1, p2);
            for (int k = 0; k < 16; ++k) bits[k] = p1[k] | p2[k];
            char found = '?';
            for (int code = font_first_code; code <= 0x7E && found == '?'; ++code)
                if (std::memcmp(bits, font_glyphs[code - font_first_code], 16) == 0) found = static_cast<char>(code);
            text += found;
        }
        return text;
    }
    // The weights are those of relative luminance. With channels of 0 or 255 the usual gamma step
    // would change nothing, so it is left out. Yellow gives 0.2126 + 0.7152 = 0.9278, red 0.2126
    // and blue 0.0722.
    static double luminance(uint32_t pixel) {
        // Every colour is made of full or empty channels.
        return 0.2126 * ((pixel >> 16) & 0xFF) / 255.0 + 0.7152 * ((pixel >> 8) & 0xFF) / 255.0 +
               0.0722 * (pixel & 0xFF) / 255.0;
    }
    // The lowest contrast ratio between a lit and an unlit pixel of the same
    // text cell, read from the presented frame's plane rows; 99 for blank cells.
    static double weakest_contrast(const uint32_t *frame, int x, int y, int cells) {
        // Higher than any real ratio: white against black is 1.05 / 0.05 = 21.
        double weakest = 99;
        for (int i = 0; i < cells; ++i) {
            uint8_t p1[16], p2[16];
            cell_bits(x + 16 * i, y, p1, p2);
            std::vector<uint32_t> lit, unlit;
            for (int r = 0; r < cell_height; ++r)
                for (int px = 0; px < 16; ++px) {
                    // Byte and bit of the pixel within the cell, leftmost pixel in the highest
                    // bit. Row 3, pixel 9 is byte 2 * 3 + 1 = 7, shifted down by 7 - 1 = 6.
                    int b = 2 * r + px / 8;
                    bool on = ((p1[b] | p2[b]) >> (7 - px % 8)) & 1;
                    // Each plane row fills two bitmap rows. The even one is read because it is
                    // converted with and without rasterskip, while the odd one is left alone when
                    // rows are skipped.
                    uint32_t colour = frame[(2 * (y + r)) * 640 + x + 16 * i + px] & 0xFFFFFF;
                    (on ? lit : unlit).push_back(colour);
                }
            // Compares every lit pixel with every unlit one, so a single badly coloured pixel
            // decides the result. A blank cell has no lit pixels and leaves the weakest ratio as
            // it was.
            for (uint32_t a : lit)
                for (uint32_t b : unlit) {
                    double la = luminance(a), lb = luminance(b);
                    double ratio = (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
                    weakest = std::min(weakest, ratio);
                }
        }
        return weakest;
    }

    // The colour of the text's lit pixels, blank cells aside.
    static ink ink_at(int x, int y, int cells) {
        ink seen = ink::none;
        for (int i = 0; i < cells; ++i) {
            uint8_t p1[16], p2[16];
            cell_bits(x + 16 * i, y, p1, p2);
            bool any1 = false, any2 = false, same = true;
            for (int k = 0; k < 16; ++k) {
                any1 = any1 || p1[k];
                any2 = any2 || p2[k];
                same = same && p1[k] == p2[k];
            }
            // White needs P1 and P2 equal in all 16 bytes; a glyph whose planes differ in even one
            // byte, with bits in both, counts as mixed.
            ink cell = !any1 && !any2 ? ink::none : any2 && same ? ink::white : any2 && !any1 ? ink::red
                       : any1 && !any2 ? ink::black : ink::mixed;
            if (cell == ink::none) continue;
            // Cells of two different inks end the search at once, so a row passes as one colour
            // when all its letters share it.
            if (seen != ink::none && seen != cell) return ink::mixed;
            seen = cell;
        }
        return seen;
    }
};

TEST_F(Panel, EveryRowInItsPlaceAndColour) {
    redraw();
    struct row_case {
        int x, y;
        const char *text;
        ink colour;
    };
    // Positions are in plane pixels: cells are 16 apart, rows 8 apart. Trailing blanks are part of
    // the expected text, so letters left over at the end of a row would fail. Numbers are padded
    // with zeros, as in 20 points of experience at level 1 giving "01/000000020".
    const row_case rows[] = {
        {400, 24, "Kel           ", ink::red},
        {400, 32, "Evoker       ", ink::white},
        {400, 40, "Hit Points", ink::black},
        {472, 48, "012/012", ink::white},
        {400, 56, "Magical Power", ink::black},
        {472, 64, "007/009", ink::white},
        {400, 72, "Gold", ink::black},
        {472, 80, "0000345", ink::white},
        {400, 88, "Experience", ink::black},
        {432, 96, "01/000000020", ink::white},
        {408, 112, "STR", ink::red},
        {456, 112, "016", ink::white},
        {528, 112, "INT", ink::red},
        {576, 112, "018", ink::white},
        {408, 120, "DEX", ink::red},
        {456, 120, "014", ink::white},
        {528, 120, "WIS", ink::red},
        {576, 120, "011", ink::white},
        {408, 128, "CON", ink::red},
        {456, 128, "012", ink::white},
        {528, 128, "CHR", ink::red},
        {576, 128, "010", ink::white},
        {408, 136, "AC", ink::black},
        {456, 136, "009", ink::white},
        {512, 136, "Chaotic", ink::black},
        {400, 144, "              ", ink::none},
        {400, 152, "Dlvl:1        ", ink::red},
    };
    for (const row_case &r : rows) {
        int cells = static_cast<int>(std::strlen(r.text));
        EXPECT_EQ(text_at(r.x, r.y, cells), r.text) << r.x << "," << r.y;
        EXPECT_EQ(ink_at(r.x, r.y, cells), r.colour) << r.text;
    }
    // The frame as a whole also covers the grounds and borders, which text_at and ink_at do not
    // look at.
    expect_golden("status_panel", headless_last_frame());

    // Every letter stands out from the ground right beside it, with doubled
    // rows and with scan lines: the contrast of each lit pixel's colour with
    // every unlit pixel of its cell is at least 3.5 to 1.
    for (bool skip : {false, true}) {
        iflags.rasterskip = skip;
        present();
        const uint32_t *frame = headless_last_frame();
        for (const row_case &r : rows) {
            int cells = static_cast<int>(std::strlen(r.text));
            // The limit settles which ground each ink can have in mode 0. Red on yellow reaches
            // 0.9778 / 0.2626, about 3.7, and white on blue about 8.6, but red on blue gives about
            // 2.1 and white on yellow about 1.1.
            EXPECT_GE(weakest_contrast(frame, r.x, r.y, cells), 3.5) << r.text << (skip ? " with scan lines" : "");
        }
    }
    iflags.rasterskip = true;
}

// Two points are drawn in red, which fails the limit on the blue ground that suits white digits.
// So the ground under the current points has to change along with their ink.
TEST_F(Panel, LowHitPointsReadOnTheirGround) {
    hero.hp = 2;
    redraw();
    for (bool skip : {false, true}) {
        iflags.rasterskip = skip;
        present();
        EXPECT_GE(weakest_contrast(headless_last_frame(), 472, 48, 3), 3.5);
    }
    iflags.rasterskip = true;
}

TEST_F(Panel, StrengthForms) {
    struct strength_case {
        int stored;
        const char *shown;  // from x 408
    };
    const strength_case cases[] = {
        {3, "STR003"}, {18, "STR018"}, {19, "S18/01"}, {68, "S18/50"},
        {117, "S18/99"}, {118, "S18/**"}, {119, "STR019"}, {125, "STR025"},
    };
    for (const strength_case &c : cases) {
        hero.attributes.attr_current[attr_str] = static_cast<int8_t>(c.stored);
        redraw();
        EXPECT_EQ(text_at(408, 112, 6), c.shown) << c.stored;
    }
}

TEST_F(Panel, HitPointsTurnRedWhenLow) {
    struct points_case {
        int hp, hp_max;
        const char *shown;
        ink colour;
    };
    // The points are red at five or fewer, or when seven times them is no more than the maximum: 7
    // * 7 = 49 is red against 49, while 8 * 7 = 56 is white.
    const points_case cases[] = {
        {7, 49, "007/049", ink::red},  // the maximum is 7 times them
        {8, 49, "008/049", ink::white},
        {5, 5, "005/005", ink::red},   // five or fewer
        {6, 6, "006/006", ink::white},
        {-4, 10, "000/010", ink::red}, // below 0 shows 0
    };
    for (const points_case &c : cases) {
        hero.hp = c.hp;
        hero.hp_max = c.hp_max;
        redraw();
        EXPECT_EQ(text_at(472, 48, 7), c.shown);
        EXPECT_EQ(ink_at(472, 48, 3), c.colour) << c.shown;
        // The slash and the maximum begin three cells on, at 472 + 3 * 16 = 520, and are drawn
        // apart from the current points.
        EXPECT_EQ(ink_at(520, 48, 4), ink::white) << "the maximum stays white";
    }
}

TEST_F(Panel, StatusWordsFillLineOneThenLineTwo) {
    struct words_case {
        std::vector<const char *> words;
        std::vector<int> placed;
        const char *line1;
        const char *line2;
    };
    // A line holds 14 cells, with a blank between words. "Satiated FoodPois" would take 17, so the
    // second word goes to line two, and "Conf" still fits on line one at 8 + 1 + 4 = 13. After
    // "Blind" fills line two, line one has one cell left, enough for the blank but no letter, so
    // "Stun" is refused with 0.
    const words_case cases[] = {
        {{"Satiated", "FoodPois", "Conf"}, {1, 1, 1}, "Satiated Conf", "FoodPois"},
        {{"Satiated", "FoodPois", "Conf", "Blind", "Stun"}, {1, 1, 1, 1, 0}, "Satiated Conf", "FoodPois Blind"},
        {{"Overloaded", "Hallu"}, {1, 1}, "Overloaded", "Hallu"},
        // Fits on neither: cut to fill the first line with two cells free.
        {{"Satiated", "Overloaded", "Hallucination"}, {1, 1, 1}, "Satiated Hallu", "Overloaded"},
        {{"Satiated", "Overloaded", "Hallucinating", "Stun"}, {1, 1, 1, 1}, "Satiated Hallu", "Overloaded Stu"},
    };
    for (const words_case &c : cases) {
        // Null empties both lines; without it a case would start with the words of the one before.
        status_word_add(nullptr);
        for (size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(status_word_add(c.words[i]), c.placed[i]) << c.words[i];
        EXPECT_STREQ(status_words.line[0], c.line1);
        EXPECT_STREQ(status_words.line[1], c.line2);
        EXPECT_EQ(status_words.length[0], static_cast<int>(std::strlen(c.line1)));
    }

    // On the panel: the second line takes the place of the level label.
    hero.hunger_state = hunger_satiated;
    hero.properties[prop_sick].intrinsic = 20;
    hero.sickness_kinds = sick_food_poisoning;
    hero.properties[prop_confused].intrinsic = 5;
    redraw();
    EXPECT_EQ(text_at(400, 144, 14), "Satiated Conf ");
    EXPECT_EQ(text_at(400, 152, 14), "FoodPois      ");
    EXPECT_EQ(ink_at(400, 144, 14), ink::red);
    EXPECT_EQ(ink_at(400, 152, 14), ink::red);
}

TEST_F(Panel, APolymorphedHeroShowsTheFormAndItsHitPoints) {
    int bat = -1;
    // Takes the first bat in the table, so the test does not depend on its index.
    for (int k = 0; k < monster_kind_count && bat < 0; ++k)
        if (monster_kinds[k].mclass == mclass_bat) bat = k;
    ASSERT_GE(bat, 0);
    hero.polyform_kind = bat;
    hero.polyform_hp = 3;
    hero.polyform_hp_max = 30;
    redraw();
    std::string name = monster_kinds[bat].name;
    // The panel shows the name with a capital. The sum holds for a name that begins with a
    // lower-case letter.
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    EXPECT_EQ(text_at(400, 32, static_cast<int>(name.size())), name);
    EXPECT_EQ(text_at(472, 48, 7), "003/030");
    EXPECT_EQ(ink_at(472, 48, 3), ink::red);
    EXPECT_EQ(text_at(400, 144, 4), "Stun") << "a bat's form flutters";
}

TEST_F(Panel, NothingIsDrawnWhileThePanelIsNotOnTheScreen) {
    // The planes lie one after another in a single array, so one copy from the first byte covers
    // all three.
    std::vector<uint8_t> before(&screen_planes[0][0], &screen_planes[0][0] + sizeof screen_planes);
    game_running = false;
    redraw();
    EXPECT_EQ(std::memcmp(before.data(), screen_planes, sizeof screen_planes), 0) << "before the game runs";
    game_running = true;
    active_port.blank_window(text_screen_id);  // the text screen of character selection
    // Blanking the text screen changes the planes itself, so the copy to compare with is taken
    // again after it.
    before.assign(&screen_planes[0][0], &screen_planes[0][0] + sizeof screen_planes);
    redraw();
    EXPECT_EQ(std::memcmp(before.data(), screen_planes, sizeof screen_planes), 0) << "over the text screen";
}

TEST_F(Panel, BlankingClearsThePanelToItsBackground) {
    redraw();
    active_port.blank_window(status_window_id);
    // The background has no bits in P1 or P2, so cleared cells read as spaces.
    EXPECT_EQ(text_at(400, 24, 3), "   ");
    EXPECT_EQ(ink_at(400, 24, 14), ink::none);
    EXPECT_EQ(ink_at(400, 136, 14), ink::none);
}

// A write draws again only the panel's lines that come out otherwise than it
// shows them, and all of them after anything else drew over the panel. Each
// row changes what the panel should show or draws over it its own way, then
// the panel is written: the planes must be those of a redraw from a blanked
// panel.
TEST_F(Panel, AWriteAfterAnythingDrawnOverThePanelEqualsAFullRedraw) {
    // Plain function pointers, so the lambdas capture nothing and work on the globals. Their
    // changes to the hero are not undone and carry over into the cases that follow.
    struct overdraw_case {
        const char *what;
        void (*draw)();
    };
    static const overdraw_case cases[] = {
        {"nothing changed", [] {}},
        {"hit points and gold changed", [] {
             hero.hp = 3;
             hero.gold = 12345;
         }},
        {"a shorter name and title", [] {
             // One letter shorter than "kel", so the cell of the last old letter has to be
             // blanked.
             std::snprintf(player_name, sizeof player_name, "%s", "al");
             hero.experience_level = 14;
         }},
        {"status words on both lines, then fewer", [] {
             hero.hunger_state = hunger_satiated;
             hero.properties[prop_sick].intrinsic = 20;
             hero.sickness_kinds = sick_food_poisoning;
             hero.properties[prop_confused].intrinsic = 5;
             // This draw puts "FoodPois" on line two. Once the sickness is gone, the final draw
             // has to bring the level label back in its place.
             redraw();
             hero.properties[prop_sick].intrinsic = 0;
             hero.sickness_kinds = 0;
         }},
        {"power alone changed", [] { hero.energy = 3; }},
        {"experience alone changed", [] { hero.experience = 4321; }},
        {"an attribute alone changed", [] { hero.attributes.attr_current[attr_dex] = 17; }},
        {"the armour class alone changed", [] { hero.armour_class = -3; }},
        {"the alignment alone changed", [] { hero.alignment_type = 1; }},
        {"one status word for another", [] {
             hero.hunger_state = hunger_hungry;
             redraw();
             hero.hunger_state = hunger_weak;
         }},
        {"the level label alone changed", [] { hero.level = level_id{0, 7}; }},
        {"a menu over the panel", [] { run_one_line_menu("char esc\n"); }},
        {"a text window", [] {
             int id = active_port.open_window(window_type_text);
             for (int i = 0; i < 30; ++i) active_port.write_text(id, 0, "some text across the whole width of the screen");
             keys("char space\nchar esc\n");
             active_port.show_window(id, true);
             active_port.close_window(id);
         }},
        {"the overview map", [] {
             keys("char x\n");
             show_overview_map();
         }},
        {"a restored screen that showed other points", [] {
             // The saved screen shows 003 points, left from an earlier case. After the restore the
             // hero has 7 and the panel last drew 007, but the planes show 003 again, so comparing
             // values alone would wrongly leave the line as it is.
             save_screen();
             hero.hp = 7;
             redraw();
             restore_screen();
         }},
        {"the text screen, then the map frame again", [] {
             // The frame is drawn anew over the text screen, so what the panel showed before is
             // gone and all its lines are due again.
             active_port.blank_window(text_screen_id);
             text_out("a line of the text screen", text_new_line);
             active_port.open_window(window_type_map);
         }},
    };
    for (const overdraw_case &c : cases) {
        // Brings the panel up to date first, so that the redraw after the case's change is the
        // partial one under test.
        redraw();
        c.draw();
        redraw();
        std::vector<uint8_t> shown(&screen_planes[0][0], &screen_planes[0][0] + sizeof screen_planes);
        // The frame is copied because the blanking and redraw below present new ones.
        std::vector<uint32_t> frame(headless_last_frame(), headless_last_frame() + bitmap_pixels);
        // Blanking makes the next redraw draw every line, which gives the reference to compare
        // with.
        active_port.blank_window(status_window_id);
        redraw();
        EXPECT_EQ(std::memcmp(shown.data(), screen_planes, sizeof screen_planes), 0) << c.what;
        // The planes alone are not enough: a line drawn but not marked as changed would be right
        // in the planes and stale in the frame.
        EXPECT_EQ(std::memcmp(frame.data(), headless_last_frame(), frame.size() * sizeof(uint32_t)), 0) << c.what;
    }
}

}  // namespace
