// Writing with a magic marker: the ink a kind costs and what a marker too
// dry for it does, the names the writer may use, and the blessing of what
// is written.

#include <gtest/gtest.h>

#include <string>

#include "core/game.h"
#include "magic/magic.h"
#include "objects/object_kinds.h"
#include "tests/magic/reading_fixture.h"

namespace {

// The tests go through write, which plays the whole dialogue with the marker and returns the
// result, so ink, messages and the written object can be checked after one call.
class Marker : public ReadingTest {
protected:
    // A marker keeps its charges in enchantment, a signed byte, so 127 is the most that fits. The
    // sign makes it blessed for 1, cursed for -1 and neither for 0.
    object *marker(int charges, int sign = 0) {
        object *o = scroll(kind_magic_marker, sign);
        o->enchantment = static_cast<int8_t>(charges);
        return o;
    }
    // Writes the typed name on the paper; the object written, if any.
    object *write(object *pen, object *paper, const std::string &name) {
        int paper_class = paper->object_class;  // the paper may be used up
        // The paper's letter answers the question of what to write on, and the queued line answers
        // the question of what to write.
        answer(std::string(1, paper->letter));
        port_state.lines_typed.push_back(name);
        write_with_marker(pen);
        // A refusal can come before the name is asked for. The unread line is dropped so that the
        // next write doesn't take it as its own.
        port_state.lines_typed.clear();
        // The first non-blank object of the paper's class counts as the written one. A caller that
        // relies on the result must therefore have no other such object in the pack, and must use
        // up one result before writing the next.
        for (object *o = invent; o; o = o->next)
            if (o != pen && o->object_class == paper_class && o->kind != kind_scroll_blank_paper &&
                o->kind != kind_spellbook_blank_paper)
                return o;
        return nullptr;
    }
};

// These are base costs, not what a writing spends: the amount spent is rolled and can be lower, as
// the tests on enchant armor show.
TEST_F(Marker, TheBaseInkOfAKind) {
    object *book = kept(plain(kind_spellbook_finger_of_death));
    EXPECT_EQ(ink_cost(book), 70);
    struct row {
        int kind, cost;
    } rows[] = {{kind_scroll_light, 8},          {kind_scroll_punishment, 10}, {kind_scroll_confuse_monster, 12},
                {kind_scroll_identify, 14},      {kind_scroll_charging, 16},   {kind_scroll_stinking_cloud, 20},
                {kind_scroll_genocide, 30}};
    for (const row &r : rows) EXPECT_EQ(ink_cost(kept(plain(r.kind))), r.cost) << kind_actual_name(r.kind);
}

TEST_F(Marker, SevenChargesCannotWriteEnchantArmorAndEightMayRunDry) {
    record_discovery(kind_scroll_enchant_armor, true, false);
    object *pen = marker(7);
    // Each of the 40 trials below uses up a sheet, whether it succeeds or dries out, so 50 are
    // enough. The refusal before them must cost neither ink nor paper.
    object *paper = scroll(kind_scroll_blank_paper, 0, 50);
    EXPECT_EQ(write(pen, paper, "enchant armor"), nullptr);
    EXPECT_TRUE(said("Your marker is too dry to write that!")) << all_said();
    EXPECT_EQ(pen->enchantment, 7);
    EXPECT_EQ(paper->quantity, 50);

    int dried = 0, trials = 40;
    for (int i = 0; i < trials; ++i) {
        // The charges are put back to 8 each time, the least that is allowed to try. Only a rolled
        // cost of 8 then succeeds; a higher one empties the marker and ruins the sheet.
        pen->enchantment = 8;
        object *written = write(pen, paper, "enchant armor");
        if (written) {
            EXPECT_EQ(pen->enchantment, 0) << "only a cost of 8 leaves it able to write";
            use_up_one(written);
        } else {
            ++dried;
        }
    }
    EXPECT_GT(dried, trials / 2) << "the cost is 8 to 15";
    EXPECT_TRUE(said("Your marker dries out!"));
    EXPECT_TRUE(said("The scroll is now useless and disappears!"));
}

TEST_F(Marker, TheScrollsNameMayComeWithItsWordsAndArmour) {
    record_discovery(kind_scroll_enchant_armor, true, false);
    object *pen = marker(60);
    object *written = write(pen, scroll(kind_scroll_blank_paper), "scroll of enchant armour");
    ASSERT_NE(written, nullptr) << all_said();
    EXPECT_EQ(written->kind, kind_scroll_enchant_armor);
    // A cost of 8 to 15 leaves between 45 and 52 of the 60 charges.
    EXPECT_LE(pen->enchantment, 60 - 8);
    EXPECT_GE(pen->enchantment, 60 - 15);
}

// A blessed marker on cursed paper gives 1 - 1 = 0, neither blessed nor cursed; on plain paper it
// gives 1 + 0, blessed.
TEST_F(Marker, TheBlessingsOfMarkerAndPaperAddUp) {
    record_discovery(kind_scroll_light, true, false);
    object *pen = marker(100, 1);
    object *written = write(pen, scroll(kind_scroll_blank_paper, -1), "light");
    ASSERT_NE(written, nullptr) << all_said();
    EXPECT_FALSE(written->blessed);
    EXPECT_FALSE(written->cursed);
    // Without this the second write could return the first scroll and check the wrong blessing.
    use_up_one(written);
    written = write(pen, scroll(kind_scroll_blank_paper, 0), "light");
    ASSERT_NE(written, nullptr);
    EXPECT_TRUE(written->blessed);
}

TEST_F(Marker, RefusalsBeforeTheInk) {
    object *pen = marker(50);
    object *full = scroll(kind_scroll_light);
    write(pen, full, "light");
    EXPECT_TRUE(said("That scroll is not blank!")) << all_said();
    object *paper = scroll(kind_scroll_blank_paper);
    write(pen, paper, "wishing");
    EXPECT_TRUE(said("There is no such scroll!")) << all_said();
    write(pen, paper, "blank paper");
    EXPECT_TRUE(said("It's obscene!")) << all_said();
    object *book = scroll(kind_spellbook_blank_paper);
    write(pen, book, "Book of the Dead");
    EXPECT_TRUE(said("No mere dungeon adventurer could write that.")) << all_said();
    // Naming a book by its appearance is understood, but is not enough to write it while the kind
    // is unknown.
    write(pen, book, kind_appearance(kind_spellbook_sleep));
    EXPECT_TRUE(said("Unfortunately you don't have enough information to go on.")) << all_said();
    // One check at the end covers all five refusals, since any ink spent on the way would show
    // here.
    EXPECT_EQ(pen->enchantment, 50);
}

// Unlike the tests above, this one never records the kind as known, so each attempt depends on
// luck.
TEST_F(Marker, AnUnknownKindIsMostlyMiswritten) {
    object *pen = marker(127);
    object *paper = scroll(kind_scroll_blank_paper, 0, 30);
    int written = 0;
    // Light has a base cost of 8, so stopping below that keeps refusals for a dry marker from
    // being counted as miswritten sheets. The ink may run out before the 30 sheets do.
    for (int i = 0; i < 30 && pen->enchantment >= 8; ++i)
        if (object *o = write(pen, paper, "light")) {
            ++written;
            use_up_one(o);
        }
    // Thirty tries at 1 in 15 give about 2 successes, well under the limit of 10.
    EXPECT_LT(written, 10) << "a non-Wizard of neutral luck fails 14 times in 15";
    EXPECT_TRUE(said("You don't know how to write that!")) << all_said();
    EXPECT_TRUE(said("You write \"" + std::string(player_name) + " was here!\" and the scroll disappears."));
}

}  // namespace
