// The hero's spell memory: starting spells, the fading of one turn a turn,
// and the list as the game state stores it.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "magic/magic.h"
#include "tests/objects/object_fixture.h"

namespace {

// The known-spell list is global and outlives a test, so it is emptied on both sides of each one.
// Tests fill it through add_starting_spell or write to known_spells directly, then look at the
// entries or at the bytes that stored() makes of them.
class SpellMemory : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        clear_known_spells();
    }
    void TearDown() override {
        clear_known_spells();
        ObjectTest::TearDown();
    }

    // Goes through the same save_known_spells the game state uses, into a new vector each time, so
    // two states of the list can be compared byte for byte.
    static std::vector<uint8_t> stored() {
        std::vector<uint8_t> bytes;
        byte_writer out{&bytes};
        save_known_spells(out);
        return bytes;
    }
};

}  // namespace

TEST_F(SpellMemory, StartingSpellsFillTheListInOrderOnceEach) {
    add_starting_spell(kind_spellbook_healing);
    add_starting_spell(kind_spellbook_fireball);
    ASSERT_EQ(known_spell_count(), 2);
    EXPECT_EQ(known_spells[0].kind, kind_spellbook_healing);
    EXPECT_EQ(known_spells[0].level, 1);
    EXPECT_EQ(known_spells[0].turns_remembered, 20000);
    EXPECT_EQ(known_spells[1].kind, kind_spellbook_fireball);
    // The caller gives only the kind; the level is looked up from it, 1 for healing and 4 for
    // fireball.
    EXPECT_EQ(known_spells[1].level, 4);
    EXPECT_EQ(known_spell_index(kind_spellbook_fireball), 1);
    // An unknown spell gives -1 because 0 is the index of the first entry.
    EXPECT_EQ(known_spell_index(kind_spellbook_dig), -1);
    EXPECT_TRUE(shown_lines().empty());

    // Adding a known kind again must not make a second entry: the count stays at 2 and a single
    // error line is shown.
    add_starting_spell(kind_spellbook_healing);
    EXPECT_EQ(known_spell_count(), 2);
    ASSERT_EQ(shown_lines().size(), 1u);
    EXPECT_EQ(shown_lines()[0], "Error: Spell healing already known.");
}

TEST_F(SpellMemory, EachTurnEveryKnownSpellFadesByOneAndStopsAtNothing) {
    add_starting_spell(kind_spellbook_healing);
    add_starting_spell(kind_spellbook_knock);
    // With one turn left, the first ageing brings this to 0 and the second must leave it there,
    // not at -1.
    known_spells[1].turns_remembered = 1;
    // An entry past the end of the list is not touched.
    known_spells[3] = {kind_spellbook_sleep, 1, 50};
    // Entry 2 is still empty and ends the list, so entry 3 keeps its 50 turns while entry 0 goes
    // from 20000 to 19998.
    age_spell_memory();
    age_spell_memory();
    EXPECT_EQ(known_spells[0].turns_remembered, 19998);
    EXPECT_EQ(known_spells[1].turns_remembered, 0);
    EXPECT_EQ(known_spells[3].turns_remembered, 50);
}

TEST_F(SpellMemory, TheStoredListIsFortyFourEntriesOfEightBytes) {
    add_starting_spell(kind_spellbook_dig);
    known_spells[0].turns_remembered = 0x4E1F;  // 19999
    std::vector<uint8_t> bytes = stored();
    ASSERT_EQ(bytes.size(), 352u);
    // Kind in two bytes, low byte first, then the level, a zero byte, and the turns in four bytes,
    // low byte first: 0x4E1F becomes 1F 4E 00 00.
    const uint8_t first[8] = {kind_spellbook_dig & 0xFF, kind_spellbook_dig >> 8, 5, 0, 0x1F, 0x4E, 0, 0};
    EXPECT_EQ(0, std::memcmp(bytes.data(), first, sizeof first));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.end()), std::vector<uint8_t>(344, 0));

    clear_known_spells();
    byte_reader in(bytes.data(), bytes.size());
    std::string error;
    ASSERT_TRUE(restore_known_spells(in, &error)) << error;
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(known_spell_count(), 1);
    EXPECT_EQ(stored(), bytes);
}

TEST_F(SpellMemory, ADamagedListIsRefusedAndTheListInPlayKept) {
    struct damage {
        const char *what;
        // Offset of the first byte overwritten in the stored list; an entry starts at every
        // multiple of 8, with its turns 4 bytes in.
        size_t at;
        std::vector<uint8_t> bytes;
        size_t length;
    };
    // The turns 0x4E21 are 20001, one more than the 20000 of a fresh spell. Offset 43 * 8 = 344 is
    // the last entry, which must stay empty to end the list.
    const damage cases[] = {
        {"a kind that is no spellbook", 0, {0x01, 0x00}, 352},
        {"a kind past the table", 8, {0xFF, 0x7F}, 352},
        {"memory below nothing", 4, {0xFF, 0xFF, 0xFF, 0xFF}, 352},
        {"memory past a fresh spell's", 4, {0x21, 0x4E, 0x00, 0x00}, 352},
        {"no end to the list", 43 * 8, {kind_spellbook_sleep & 0xFF, kind_spellbook_sleep >> 8}, 352},
        {"cut short", 0, {}, 351},
    };
    add_starting_spell(kind_spellbook_dig);
    add_starting_spell(kind_spellbook_light);
    const std::vector<uint8_t> sound = stored();
    for (const damage &d : cases) {
        SCOPED_TRACE(d.what);
        std::vector<uint8_t> bytes = sound;
        // The cut-short case has nothing to write, and data() of an empty vector may be null,
        // which memcpy must not be given.
        if (!d.bytes.empty()) std::memcpy(bytes.data() + d.at, d.bytes.data(), d.bytes.size());
        byte_reader in(bytes.data(), d.length);
        std::string error;
        EXPECT_FALSE(restore_known_spells(in, &error));
        EXPECT_FALSE(error.empty());
        // A refusal has no partial effect: the reader is back at its start and the list still
        // saves to the same bytes.
        EXPECT_EQ(in.pos, 0u);
        EXPECT_EQ(stored(), sound);
    }
}
