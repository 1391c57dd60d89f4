// The engrave command: the time a text costs, weapons dulling, the empty
// answer, adding to and wiping out an old text, and wands at the floor.

#include <deque>
#include <string>

#include "core/turn_cycle.h"
#include "level_creation_fixture.h"
#include "objects/objects.h"
#include "tests/support/queued_answers.h"

namespace {

// The read_line hook captures nothing, so the text a test wants typed reaches it through this
// shared string.
std::string &typed_text() {
    static std::string text;
    return text;
}
class EngraveCommand : public LevelCreation {
protected:
    // The base fixture goes first, since the hero's place and the hooks are set on top of what it
    // prepares. The queues and the text are emptied so that checks such as questions()[0] see only
    // this test's prompts.
    void SetUp() override {
        LevelCreation::SetUp();
        hero_on_floor_patch();
        hero.level = {0, 3};
        answers().clear();
        questions().clear();
        typed_text().clear();
        active_port.query_answer_key = [](const char *, const char *, int) { return next_queued_answer(escape_key); };
        active_port.read_line = [](const char *prompt, char *buffer, size_t size) {
            questions().push_back(prompt);
            // Cuts the text to the caller's buffer and ends it with a zero, as a real line prompt
            // must.
            std::snprintf(buffer, size, "%s", typed_text().c_str());
        };
        // Both are globals that engraving leaves behind: a negative multi_turns counts helpless
        // turns, and wake_message is the text shown after them. They are cleared before and after
        // each test so none starts helpless.
        multi_turns = 0;
        wake_message = nullptr;
    }
    void TearDown() override {
        multi_turns = 0;
        wake_message = nullptr;
        LevelCreation::TearDown();
    }
    // Enchantment and curse state are fixed before the object enters the pack, so chance in
    // make_object cannot alter the results. For wands the enchantment is the number of charges.
    // Callers keep the pointer addinv returns, not the one passed in.
    static object *carry(int kind, int enchantment) {
        object *o = make_object(kind, false, false);
        o->enchantment = static_cast<int8_t>(enchantment);
        o->cursed = o->blessed = false;
        return addinv(o);
    }
    // Engraves with the stylus (none: the fingers) and the typed text.
    static int engrave(object *stylus, const std::string &text, std::deque<int> more = {}) {
        // The prompt letters the pack in its order.
        char letter = '-';
        int slot = 0;
        // With no stylus the loop does not run and the letter stays '-', which chooses the
        // fingers. Otherwise the place in the pack gives the letter: slot 0 is 'a', slot 25 is
        // 'z', slot 26 is 'A'.
        for (object *o = invent; o && stylus; o = o->next, ++slot)
            if (o == stylus) letter = slot < 26 ? static_cast<char>('a' + slot) : static_cast<char>('A' + slot - 26);
        // The queue must follow the order of the prompts: first the stylus letter, then the
        // replies in more, such as 'y', 'n' or 'q' to the question about adding to an old text.
        answers().clear();
        answers().push_back(letter);
        for (int k : more) answers().push_back(k);
        typed_text() = text;
        return engrave_command();
    }
    static std::string text_here() {
        const engraving *e = engraving_at(hero.x, hero.y);
        return e ? e->text : "<none>";
    }
    // Matches any part of a message and counts all those gathered since the list was last cleared,
    // so an expected count of 1 also says that no earlier step of the test printed it.
    static int count_messages(const std::string &text) {
        int n = 0;
        for (const std::string &m : level_messages())
            if (m.find(text) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(EngraveCommand, RoveviruInTheDustCostsNoHelplessTurns) {
    EXPECT_EQ(engrave(nullptr, "Roveviru"), 1);
    EXPECT_EQ(multi_turns, 0);
    EXPECT_EQ(wake_message, nullptr);
    EXPECT_EQ(count_messages("You write in the dust with your fingers."), 1);
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questions()[0], "What do you want to write in the dust here?");
    const engraving *e = engraving_at(hero.x, hero.y);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, engr_dust);
    // Only the length is checked, because letters written in dust may slip.
    EXPECT_EQ(std::string(e->text).size(), 8u);
    EXPECT_EQ(hero.conduct[conduct_literacy], 1);

    // Twenty letters: two helpless turns, with the finishing text.
    delete_engraving_at(hero.x, hero.y);
    // Eight letters cost no helpless turn and these twenty cost two, which fits one turn for each
    // full ten.
    EXPECT_EQ(engrave(nullptr, "abcdefghij klmnopqrst"), 1);
    EXPECT_EQ(multi_turns, -2);
    ASSERT_NE(wake_message, nullptr);
    EXPECT_STREQ(wake_message, "You finish writing in the dust.");
}

TEST_F(EngraveCommand, DustLettersSlipAboutOneTimeInTwentyFive) {
    int slipped = 0, letters = 0;
    for (int i = 0; i < 100; ++i) {
        // Without this the next call would meet the old text and ask whether to add to it.
        delete_engraving_at(hero.x, hero.y);
        engrave(nullptr, "Roveviru");
        std::string t = text_here();
        for (size_t c = 0; c < t.size(); ++c, ++letters)
            if (t[c] != "Roveviru"[c]) ++slipped;
        multi_turns = 0;
    }
    // A hundred rounds of eight letters make 800, so one in twenty-five gives about 32 slips. The
    // wide limits, 9 to 69, leave room for chance.
    EXPECT_GT(slipped, 8);
    EXPECT_LT(slipped, 70) << letters << " letters";
}

// The rows fit a loss of half the letters written, rounded down but at least one: 7 letters cost
// 3, 4 cost 2, and 1 costs 1. A +0 blade stops at 7 letters, where it reaches -3. Dulling blades
// also cost one helpless turn per letter.
TEST_F(EngraveCommand, WeaponsDullByTheLengthWritten) {
    struct row {
        int kind;
        bool cursed;
        const char *text;
        const char *written;
        int enchantment_after;
        int helpless;
    };
    const row rows[] = {
        {kind_dagger, false, "Murkhold", "Murkhol", -3, 7},  // past the most a +0 blade writes
        {kind_dagger, false, "Murkhol", "Murkhol", -3, 7},
        {kind_dagger, false, "abcd", "abcd", -2, 4},
        {kind_dagger, false, "a", "a", -1, 1},
        {kind_athame, false, "Murkhold", "Murkhold", 0, 0},  // an uncursed athame keeps its edge
        {kind_athame, true, "Murkhold", "Murkhol", -3, 7},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.text);
        delete_engraving_at(hero.x, hero.y);
        level_messages().clear();
        multi_turns = 0;
        object *blade = carry(r.kind, 0);
        // The curse is set after carry, which always clears it.
        blade->cursed = r.cursed;
        EXPECT_EQ(engrave(blade, r.text), 1);
        const engraving *e = engraving_at(hero.x, hero.y);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->kind, engr_engraved);
        EXPECT_STREQ(e->text, r.written);
        EXPECT_EQ(blade->enchantment, r.enchantment_after);
        EXPECT_EQ(multi_turns, -r.helpless);
        bool cut = std::string(r.text) != r.written;
        EXPECT_EQ(count_messages("You only are able to write \""), cut ? 1 : 0);
        if (cut) {
            EXPECT_STREQ(wake_message, "You cannot write any more.");
        }
        delete_object(blade);
    }
    // A blade at -3 is too dull and writes in the dust.
    delete_engraving_at(hero.x, hero.y);
    object *dull = carry(kind_dagger, -3);
    EXPECT_EQ(engrave(dull, "ab"), 1);
    EXPECT_EQ(count_messages("too dull for engraving."), 1);
    EXPECT_EQ(engraving_at(hero.x, hero.y)->kind, engr_dust);
}

TEST_F(EngraveCommand, AnEmptyAnswerTakesNoTimeUnlessAWandWasZapped) {
    EXPECT_EQ(engrave(nullptr, ""), 0);
    EXPECT_EQ(count_messages("Never mind."), 1);
    EXPECT_EQ(engrave(nullptr, "   "), 0);
    EXPECT_EQ(engraving_at(hero.x, hero.y), nullptr);

    object *wand = carry(kind_wand_striking, 4);
    // The text is empty, yet the result is 1: the zap happens before the text is asked for, so the
    // turn is spent.
    EXPECT_EQ(engrave(wand, ""), 1);
    EXPECT_EQ(wand->enchantment, 3) << "the zap used a charge";
    EXPECT_EQ(count_messages("glows, then fades."), 1);

    object *empty = carry(kind_wand_striking, 0);
    EXPECT_EQ(engrave(empty, ""), 0) << "an empty wand is not zapped: it writes in the dust";
}

TEST_F(EngraveCommand, AddingToAndWipingOutTheOldText) {
    add_engraving(hero.x, hero.y, "old", 0, engr_dust);
    EXPECT_EQ(engrave(nullptr, "new", {'y'}), 1);
    // Three old letters and three new ones; the length holds even if a dust letter slips.
    EXPECT_EQ(text_here().size(), 6u);
    EXPECT_EQ(questions().back(), "What do you want to add to the writing in the dust here?");

    EXPECT_EQ(engrave(nullptr, "x", {'n'}), 1);
    EXPECT_EQ(count_messages("You wipe out the message that was written in the dust here."), 1);
    EXPECT_EQ(text_here().size(), 1u);

    // Quitting at the question costs no time, unlike the answers 'y' and 'n' above.
    EXPECT_EQ(engrave(nullptr, "more", {'q'}), 0);
    EXPECT_EQ(count_messages("Never mind."), 1);

    // Dust cannot wipe out an engraved text; the try takes time.
    delete_engraving_at(hero.x, hero.y);
    add_engraving(hero.x, hero.y, "carved", 0, engr_engraved);
    EXPECT_EQ(engrave(nullptr, "dust"), 1);
    EXPECT_EQ(count_messages("You cannot wipe out the message that is engraved in the floor here."), 1);
    EXPECT_EQ(text_here(), "carved");
}

TEST_F(EngraveCommand, WandsAtTheFloor) {
    // A wand of digging on a grave adds to the epitaph.
    level_cell(hero.x, hero.y).terrain = terrain_grave;
    // Marked as disturbed beforehand, or the first stylus used here would rouse the guardian
    // instead of reaching the epitaph.
    level_cell(hero.x, hero.y).flags = grave_disturbed;
    add_engraving(hero.x, hero.y, "Rest ", 0, engr_headstone);
    object *digging = carry(kind_wand_digging, 5);
    EXPECT_EQ(engrave(digging, "here"), 1);
    EXPECT_EQ(questions().back(), "What do you want to add to the epitaph on the headstone here?");
    EXPECT_EQ(engraving_at(hero.x, hero.y)->kind, engr_headstone);
    EXPECT_EQ(count_messages("Chips fly out from the headstone."), 1);
    EXPECT_TRUE(kind_has(kind_wand_digging, kf_name_known)) << "digging makes itself known";

    // A wand of fire burns; cancellation makes an old text vanish.
    level_cell(hero.x, hero.y).terrain = terrain_room;
    level_cell(hero.x, hero.y).flags = 0;
    delete_engraving_at(hero.x, hero.y);
    object *fire = carry(kind_wand_fire, 5);
    EXPECT_EQ(engrave(fire, "hot"), 1);
    EXPECT_EQ(engraving_at(hero.x, hero.y)->kind, engr_burned);
    EXPECT_EQ(count_messages("Flames fly from the wand."), 1);

    object *cancel = carry(kind_wand_cancellation, 5);
    // Relies on the burned text from the wand of fire still lying here. The zap removes it before
    // any new text is given, and the empty answer then leaves the floor bare.
    EXPECT_EQ(engrave(cancel, ""), 1);
    EXPECT_EQ(count_messages("The engraving on the floor vanishes!"), 1);
    EXPECT_EQ(engraving_at(hero.x, hero.y), nullptr);

}

TEST_F(EngraveCommand, RefusalsTakeNoTime) {
    level_cell(hero.x, hero.y).terrain = terrain_fountain;
    EXPECT_EQ(engrave(nullptr, "x"), 0);
    EXPECT_EQ(count_messages("You can't write on the water!"), 1);
    level_cell(hero.x, hero.y).terrain = terrain_lava;
    EXPECT_EQ(engrave(nullptr, "x"), 0);
    EXPECT_EQ(count_messages("You can't write on the lava!"), 1);
    level_cell(hero.x, hero.y).terrain = terrain_grave;
    // Fingers are turned away without disturbing the grave; the dagger below depends on that to be
    // the first stylus.
    EXPECT_EQ(engrave(nullptr, "x"), 0);
    EXPECT_EQ(count_messages("You would only make a small smudge on the"), 1);

    // The first stylus on a grave disturbs its undead guardian.
    object *dagger = carry(kind_dagger, 0);
    // Unlike the refusals above, this attempt takes a turn.
    EXPECT_EQ(engrave(dagger, "x"), 1);
    EXPECT_EQ(count_messages("You disturb the undead!"), 1);
    EXPECT_TRUE(level_cell(hero.x, hero.y).flags & grave_disturbed);
}

}  // namespace
