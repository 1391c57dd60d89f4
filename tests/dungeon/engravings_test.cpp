// Engravings and graves: wear by the rub-out table, seeded smudging, reading
// on arrival, the fear word, graves, the level-file section and the words for
// floors and ceilings.

#include <string>

#include "core/bytes.h"
#include "level_creation_fixture.h"

namespace {

// Checks how engravings wear, are read, are saved and restored, and which words name the floor and
// the ceiling. The usual path is add_engraving to write a text, one call that wears, reads, saves
// or replaces it, and then a look through engraving_at, current_level.engravings or the message
// list. The tests work on global state: level cells, turn_count, the hero's properties and the
// messages. Table-driven tests therefore free the engravings or set the cell again before each
// row, so that one row can't pass on what the last one left. The base SetUp runs first, because
// the hero is then put on the level it made.
class Engravings : public LevelCreation {
protected:
    void SetUp() override {
        LevelCreation::SetUp();
        hero_on_floor_patch();
    }
    static std::string text_at(int x, int y) {
        const engraving *e = engraving_at(x, y);
        return e ? e->text : "<none>";
    }
};

TEST_F(Engravings, SeededSmudgingIsFixedByTheSeed) {
    // "HELLO" with seed 7: position 7 mod 5 = 2 ('L'); the seed becomes 217,
    // choice 217 & 3 = 1 (substitute); then 97, and 97 mod 2 picks '_' of "|_".
    char once[] = "HELLO";
    smudge_text(once, 1, 7);
    EXPECT_STREQ(once, "HE_LO");

    std::string first;
    // The general generator is seeded with 1 and then 2, while smudge_text gets the same seed 41
    // both times. Equal results show that the seed argument alone decides the outcome. The text is
    // declared inside the loop because smudging works in place.
    for (int round = 0; round < 2; ++round) {
        char text[] = "Welcome to the dungeon, friend";
        seed_random(round + 1);  // the game's generator plays no part with a seed
        smudge_text(text, 12, 41);
        if (round == 0) first = text;
        else EXPECT_EQ(first, text);
    }
    // Without this the equality above would also hold if smudging changed nothing.
    EXPECT_NE(first, "Welcome to the dungeon, friend");
}

TEST_F(Engravings, SmudgingPunctuationLeavesNothingAndTheEngravingGoes) {
    char text[] = ".,-'";
    smudge_text(text, 200, 5);
    EXPECT_STREQ(text, "") << "punctuation wears to spaces, and trailing spaces are cut";

    add_engraving(12, 5, "?.|_`", 0, engr_dust);
    // Each call may wear only some characters, so it is repeated until the engraving is gone. The
    // limit of 50 keeps a text that never wears out from looping forever; the check below then
    // fails.
    for (int i = 0; i < 50 && engraving_at(12, 5); ++i) rub_out_engraving_at(12, 5, 5);
    EXPECT_EQ(engraving_at(12, 5), nullptr);
}

TEST_F(Engravings, WhatWearsAndWhere) {
    struct row {
        int kind;
        bool on_ice;
        bool wears;
    };
    // A count of 100 makes a sturdy kind lose exactly one character: the
    // chance is 1 in 1 + 50 / 101.
    const row rows[] = {
        {engr_dust, false, true},      {engr_blood, false, true},     {engr_engraved, false, true},
        {engr_marker, false, true},    {engr_burned, false, false},   {engr_burned, true, true},
        {engr_headstone, false, false}, {engr_headstone, true, false},
    };
    for (const row &r : rows) {
        free_engravings();
        level_cell(14, 6).terrain = r.on_ice ? terrain_ice : terrain_room;
        add_engraving(14, 6, "ABCDEFGH", 0, r.kind);
        rub_out_engraving_at(14, 6, 100);
        EXPECT_EQ(text_at(14, 6) != "ABCDEFGH", r.wears) << "kind " << r.kind << (r.on_ice ? " on ice" : "");
    }
    free_engravings();
    level_cell(14, 6).terrain = terrain_room;
    add_engraving(14, 6, "ABCDEFGH", 0, engr_engraved);
    rub_out_engraving_at(14, 6, 100);
    std::string worn = text_at(14, 6);
    int changed = 0;
    // Compares position by position with the original. Indexing the literal by worn.size() relies
    // on wear never making the text longer than its eight letters.
    for (size_t i = 0; i < worn.size(); ++i) changed += worn[i] != "ABCDEFGH"[i];
    EXPECT_EQ(changed, 1);
}

TEST_F(Engravings, LeadingBlanksAreSkippedAndALevelFileBringsThemBack) {
    add_engraving(6, 3, "first", 0, engr_dust);
    add_engraving(7, 3, "  worn", 0, engr_burned);
    engraving *worn = engraving_at(7, 3);
    // Only the pointer moves; the length still counts the two blanks. The save must write the
    // whole stored text, which is why "  worn" with its blanks is expected after the restore.
    worn->text += 2;  // as wear that reached the leading blanks leaves it
    add_engraving(8, 3, "third", 100, engr_engraved);  // still being written
    turn_count = 77;

    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    save_engravings(out);
    // Three records of 4 + 24 + length bytes, then the zero length.
    EXPECT_EQ(bytes.size(), 3 * 28u + 6 + 7 + 6 + 4);

    free_engravings();
    byte_reader in(bytes.data(), bytes.size());
    std::string error;
    ASSERT_TRUE(restore_engravings(in, &error)) << error;
    // Nothing may be left over: the zero length that ends the section has to be consumed too, or
    // whatever is read after it would start four bytes early.
    EXPECT_EQ(in.remaining(), 0u);
    // The list comes back in its order, the newest first.
    const engraving *e = current_level.engravings;
    ASSERT_TRUE(e && e->next && e->next->next);
    EXPECT_STREQ(e->text, "third");
    EXPECT_STREQ(e->next->text, "  worn");
    EXPECT_EQ(e->next->kind, engr_burned);
    EXPECT_STREQ(e->next->next->text, "first");
    EXPECT_EQ(e->next->next->next, nullptr);
    // Every restored text counts as finished; a turn already passed stays.
    EXPECT_EQ(e->turn, 77);
    EXPECT_EQ(e->next->next->turn, 0);
    // Read and written again, the section is the same bytes.
    std::vector<uint8_t> again, twice;
    byte_writer out_again{&again}, out_twice{&twice};
    save_engravings(out_again);
    byte_reader in_again(again.data(), again.size());
    ASSERT_TRUE(restore_engravings(in_again, &error)) << error;
    save_engravings(out_twice);
    EXPECT_EQ(twice, again);
}

TEST_F(Engravings, ADamagedSectionIsRefusedWithNothingKept) {
    add_engraving(6, 3, "hello", 0, engr_dust);
    std::vector<uint8_t> good;
    byte_writer out{&good};
    save_engravings(out);
    struct row {
        size_t offset;  // byte to change; past the end: cut there instead
        uint8_t value;
        const char *why;
    };
    // The good section is 38 bytes: the length in 0 to 3, the record in 4 to 27, "hello" with its
    // zero in 28 to 33, and the closing zero length. Changing byte 3 touches the high end of the
    // length and makes it huge. Byte 16 turns the record's own length from 6 into 4, against the 6
    // in front of it. Cutting at 30 leaves two characters of the text.
    const row rows[] = {
        {3, 0x10, "a text too long"},
        {12, 0, "off the map"},      // x
        {13, 30, "off the map"},     // y
        {24, 9, "no known kind"},    // kind
        {16, 4, "disagrees"},        // the record's own length
        {30, 0, "cut short"},
    };
    for (const row &r : rows) {
        std::vector<uint8_t> bad = good;
        if (r.offset == 30) bad.resize(30);
        else bad[r.offset] = r.value;
        // The list is emptied first, so the null check at the end proves that the refused section
        // added nothing.
        free_engravings();
        byte_reader in(bad.data(), bad.size());
        std::string error;
        EXPECT_FALSE(restore_engravings(in, &error)) << r.why;
        EXPECT_NE(error.find(r.why), std::string::npos) << error;
        EXPECT_EQ(current_level.engravings, nullptr);
    }
}

TEST_F(Engravings, TheFearWordCountsOnlyWhenFinishedAndNotOnHeadstones) {
    turn_count = 10;
    // The word is found inside a longer text and without regard to case.
    add_engraving(6, 4, "xx roVEviRU xx", 0, engr_dust);
    add_engraving(7, 4, "Roveviru", 11, engr_dust);
    add_engraving(8, 4, "Roveviru", 0, engr_headstone);
    EXPECT_TRUE(readable_engraving_has("Roveviru", 6, 4));
    EXPECT_FALSE(readable_engraving_has("Roveviru", 7, 4)) << "not finished before turn 11";
    EXPECT_FALSE(readable_engraving_has("Roveviru", 8, 4));
    EXPECT_FALSE(readable_engraving_has("Roveviru", 9, 4));
    // The turn named in the engraving already counts as finished: 11 is enough, 10 was not.
    turn_count = 11;
    EXPECT_TRUE(readable_engraving_has("Roveviru", 7, 4));
}

TEST_F(Engravings, ReadingOnArrival) {
    struct row {
        int kind;
        bool blind, ice;
        // A null first line means that no message at all may appear, as for dust and graffiti when
        // the hero is blind. Engraved text can still be felt, so its second line changes from
        // reading to feeling.
        const char *first, *second;
    };
    const row rows[] = {
        {engr_dust, false, false, "Something is written here in the dust.", "You read: \"Hi\"."},
        {engr_dust, false, true, "Something is written here in the frost.", "You read: \"Hi\"."},
        {engr_dust, true, false, nullptr, nullptr},
        {engr_engraved, true, false, "Something is engraved here on the floor.", "You feel the words: \"Hi\"."},
        {engr_headstone, false, false, "Something is engraved here on the floor.", "You read: \"Hi\"."},
        {engr_burned, false, true, "Some text has been melted into the ice here.", "You read: \"Hi\"."},
        {engr_burned, false, false, "Some text has been burned into the floor here.", "You read: \"Hi\"."},
        {engr_marker, false, false, "There's some graffiti on the floor here.", "You read: \"Hi\"."},
        {engr_marker, true, false, nullptr, nullptr},
        {engr_blood, false, false, "You see a message scrawled in blood here.", "You read: \"Hi\"."},
    };
    for (const row &r : rows) {
        free_engravings();
        level_cell(hero.x, hero.y).terrain = r.ice ? terrain_ice : terrain_room;
        // Set in every row, to 0 as well, so that blindness from an earlier row doesn't carry
        // over.
        set_property_timeout(prop_blinded, r.blind ? 5 : 0);
        add_engraving(hero.x, hero.y, "Hi", 0, r.kind);
        level_messages().clear();
        describe_engraving_at(hero.x, hero.y);
        if (!r.first) {
            EXPECT_TRUE(level_messages().empty()) << "kind " << r.kind;
            continue;
        }
        // Has to stop the test on failure, because the next lines index both messages.
        ASSERT_EQ(level_messages().size(), 2u) << "kind " << r.kind;
        EXPECT_EQ(level_messages()[0], r.first);
        EXPECT_EQ(level_messages()[1], r.second);
    }
    set_property_timeout(prop_blinded, 0);
}

TEST_F(Engravings, ALongTextIsReadCutTo231Characters) {
    add_engraving(hero.x, hero.y, std::string(300, 'a').c_str(), 0, engr_dust);
    // 300 characters plus the closing zero. The stored text keeps its full length; the cut to 231
    // shows only in the message.
    EXPECT_EQ(engraving_at(hero.x, hero.y)->length, 301u);
    describe_engraving_at(hero.x, hero.y);
    ASSERT_FALSE(level_messages().empty());
    EXPECT_EQ(level_messages().back(), "You read: \"" + std::string(231, 'a') + "\".");
}

TEST_F(Engravings, GravesStandOnlyOnBareRoomFloor) {
    // An older engraving on the square must give way to the headstone, since a square is asked for
    // a single engraving.
    add_engraving(20, 5, "old words", 0, engr_dust);
    turn_into_grave(20, 5, "Here lies the tester.");
    EXPECT_EQ(level_cell(20, 5).terrain, terrain_grave);
    const engraving *e = engraving_at(20, 5);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, engr_headstone);
    EXPECT_EQ(e->turn, 0);
    EXPECT_STREQ(e->text, "Here lies the tester.");
    // A random epitaph is one of ours.
    turn_into_grave(21, 5, nullptr);
    ASSERT_TRUE(engraving_at(21, 5));
    bool ours = false;
    for (int i = 0; i < epitaph_count; ++i) ours = ours || std::string(epitaphs[i]) == engraving_at(21, 5)->text;
    EXPECT_TRUE(ours);
    // Not in a corridor, not over a trap.
    level_cell(22, 5).terrain = terrain_corridor;
    turn_into_grave(22, 5, nullptr);
    EXPECT_EQ(level_cell(22, 5).terrain, terrain_corridor);
    // The terrain here is plain room floor, so the trap alone is what stops the grave. Neither the
    // terrain may change nor a headstone appear.
    create_trap_at(23, 5, trap_arrow);
    turn_into_grave(23, 5, nullptr);
    EXPECT_EQ(level_cell(23, 5).terrain, terrain_room);
    EXPECT_EQ(engraving_at(23, 5), nullptr);
}

TEST_F(Engravings, WordsForTheFloorAndTheCeiling) {
    struct row {
        int terrain;
        const char *surface, *ceiling;
    };
    const row rows[] = {
        {terrain_room, "floor", "ceiling"},       {terrain_corridor, "ground", "rock above"},
        {terrain_pool, "water", "rock above"},     {terrain_ice, "ice", "ceiling"},
        {terrain_lava, "lava", "rock above"},      {terrain_altar, "altar", "ceiling"},
        {terrain_grave, "headstone", "ceiling"},   {terrain_fountain, "fountain", "ceiling"},
        {terrain_drawbridge_down, "bridge", "ceiling"}, {terrain_door, "floor", "ceiling"},
        {terrain_air, "floor", "sky"},
    };
    for (const row &r : rows) {
        level_cell(25, 7).terrain = static_cast<int8_t>(r.terrain);
        // Cleared along with the terrain, so that the words depend on the terrain of the row and
        // not on leftover flags.
        level_cell(25, 7).flags = 0;
        EXPECT_STREQ(surface_word(25, 7), r.surface) << "terrain " << r.terrain;
        EXPECT_STREQ(ceiling_word(25, 7), r.ceiling) << "terrain " << r.terrain;
    }
    // The room a square belongs to names its ceiling.
    level_cell(25, 7).terrain = terrain_room;
    // Builds a table with one room: index 0 is the temple, and hx of -1 in the next entry ends the
    // list. A cell stores its room's index plus room_number_offset, so the offset by itself means
    // room 0.
    room_table[0] = room_info{};
    room_table[0].kind = room_temple;
    room_table[1].hx = -1;
    level_cell(25, 7).room = room_number_offset;
    EXPECT_STREQ(ceiling_word(25, 7), "temple's ceiling");
    // Shop kinds count upward from room_shop_base, so a kind above the base must still be called a
    // shop.
    room_table[0].kind = room_shop_base + 3;
    EXPECT_STREQ(ceiling_word(25, 7), "shop's ceiling");
}

TEST_F(Engravings, TheFloorIsOutOfReachWhileLevitatingOrEngulfed) {
    EXPECT_TRUE(floor_within_reach());
    set_property_timeout(prop_levitation, 10);
    EXPECT_FALSE(floor_within_reach());
    add_engraving(hero.x, hero.y, "ABCDEFGH", 0, engr_dust);
    rub_out_under_hero(5);
    EXPECT_EQ(text_at(hero.x, hero.y), "ABCDEFGH") << "a levitating hero's feet do not wear the floor";
    // Levitation ends before the hero is engulfed, so the next refusal comes from being engulfed
    // alone.
    set_property_timeout(prop_levitation, 0);
    hero.state_bits |= state_engulfed;
    EXPECT_FALSE(floor_within_reach());
    hero.state_bits = 0;
}

}  // namespace
