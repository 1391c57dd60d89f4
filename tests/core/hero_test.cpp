/*
 * Checks the hero record in its two forms: the live global, read through property, condition and
 * bit accessors, and the 1480-byte little-endian image that is stored. The byte writer and reader
 * are tested first, at each width and at the end of the data. Tests on the live hero share one
 * global and so reset the game before and after themselves. The image tests use local records
 * instead: distinctive_hero fills one, encoded turns it into bytes, and decode_hero_record must
 * give the same record back or refuse without touching its output. Holder and steed are pointers
 * in memory but ids in the image, so the caller links them again after decoding.
 */
#include "core/hero.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "monsters/monster.h"
#include "tests/support/fresh_game.h"

namespace {

// ---------------------------------------------------------------------------
// Byte writer and reader

TEST(ByteWriter, WritesLittleEndianAtEachWidth) {
    // All writes go to one buffer, so a value written at the wrong width also shifts everything
    // after it. The widths add up to 19 bytes.
    std::vector<uint8_t> out;
    byte_writer w{&out};
    w.put_u8(0xAB);
    w.put_i8(-1);
    w.put_u16(0x1234);
    w.put_i16(-2);
    w.put_u32(0x01020304);
    w.put_i32(-3);
    // Raw bytes keep their order, 9 then 8; only the wider numbers are laid out low byte first.
    const uint8_t tail[] = {9, 8};
    w.put_bytes(tail, 2);
    w.put_zeros(3);
    // 0x1234 is stored as 34 12, and negative numbers in two's complement: -2 in two bytes is FE
    // FF, -3 in four is FD FF FF FF.
    const std::vector<uint8_t> want = {0xAB, 0xFF, 0x34, 0x12, 0xFE, 0xFF, 0x04, 0x03, 0x02,
                                       0x01, 0xFD, 0xFF, 0xFF, 0xFF, 9,    8,    0,    0, 0};
    EXPECT_EQ(out, want);
}

TEST(ByteReader, ReadsEachWidthAndRefusesReadsPastTheEnd) {
    // Each case reads from its own bytes with one operation; a refused read
    // must leave every byte for the next one.
    struct read_case {
        const char *name;
        std::vector<uint8_t> bytes;
        // Every operation is wrapped to give an int64_t, which can hold both -128 from a signed
        // byte and 0x81020304 from an unsigned word, so one column of expected values serves all
        // widths.
        std::function<bool(byte_reader &, int64_t *)> read;
        bool ok;
        int64_t value;
        // Counts the bytes left after the operation, whether it succeeded or was refused.
        size_t remaining_after;
    };
    auto u8 = [](byte_reader &r, int64_t *v) { uint8_t x; bool ok = r.get_u8(&x); *v = x; return ok; };
    auto i8 = [](byte_reader &r, int64_t *v) { int8_t x; bool ok = r.get_i8(&x); *v = x; return ok; };
    auto u16 = [](byte_reader &r, int64_t *v) { uint16_t x; bool ok = r.get_u16(&x); *v = x; return ok; };
    auto i16 = [](byte_reader &r, int64_t *v) { int16_t x; bool ok = r.get_i16(&x); *v = x; return ok; };
    auto u32 = [](byte_reader &r, int64_t *v) { uint32_t x; bool ok = r.get_u32(&x); *v = x; return ok; };
    auto i32 = [](byte_reader &r, int64_t *v) { int32_t x; bool ok = r.get_i32(&x); *v = x; return ok; };
    // Packs the three bytes with the first one lowest, so 1, 2, 3 gives 0x030201 and a changed
    // order would change the value.
    auto bytes3 = [](byte_reader &r, int64_t *v) {
        uint8_t x[3] = {0, 0, 0};
        bool ok = r.get_bytes(x, 3);
        *v = x[0] | x[1] << 8 | x[2] << 16;
        return ok;
    };
    auto skip2 = [](byte_reader &r, int64_t *v) { *v = 0; return r.skip(2); };
    // The first eight rows succeed and show the sign handling and the bytes used up. The last six
    // ask for more than there is: a four-byte read from three bytes must fail and still leave 3,
    // not use up what it could get.
    const read_case cases[] = {
        // name              bytes                         read    ok     value        left
        {"u8",               {0x80, 1},                    u8,     true,  0x80,        1},
        {"i8 negative",      {0x80},                       i8,     true,  -128,        0},
        {"u16",              {0x34, 0x12, 7},              u16,    true,  0x1234,      1},
        {"i16 negative",     {0xFE, 0xFF},                 i16,    true,  -2,          0},
        {"u32 top bit",      {0x04, 0x03, 0x02, 0x81},     u32,    true,  0x81020304,  0},
        {"i32 negative",     {0xFD, 0xFF, 0xFF, 0xFF},     i32,    true,  -3,          0},
        {"bytes",            {1, 2, 3, 4},                 bytes3, true,  0x030201,    1},
        {"skip",             {1, 2, 3},                    skip2,  true,  0,           1},
        {"u8 empty",         {},                           u8,     false, 0,           0},
        {"u16 one short",    {1},                          u16,    false, 0,           1},
        {"u32 one short",    {1, 2, 3},                    u32,    false, 0,           3},
        {"i32 one short",    {1, 2, 3},                    i32,    false, 0,           3},
        {"bytes one short",  {1, 2},                       bytes3, false, 0,           2},
        {"skip one short",   {1},                          skip2,  false, 0,           1},
    };
    for (const read_case &c : cases) {
        SCOPED_TRACE(c.name);
        byte_reader r(c.bytes.data(), c.bytes.size());
        int64_t value = 0;
        EXPECT_EQ(c.read(r, &value), c.ok);
        // A refused read has no value to compare; only its result and the remaining count matter.
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
        EXPECT_EQ(r.remaining(), c.remaining_after);
    }
}

TEST(ByteReader, StopsExactlyAtTheEndOfASequence) {
    // Seven bytes are four, two and one. After the first two reads one byte is left, so a second
    // two-byte read must fail, and the 7 read next shows that the refusal used nothing up.
    const uint8_t data[] = {1, 2, 3, 4, 5, 6, 7};
    byte_reader r(data, sizeof data);
    uint32_t a;
    uint16_t b;
    uint8_t c;
    ASSERT_TRUE(r.get_u32(&a));
    ASSERT_TRUE(r.get_u16(&b));
    EXPECT_FALSE(r.get_u16(&b));
    ASSERT_TRUE(r.get_u8(&c));
    EXPECT_EQ(c, 7);
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_FALSE(r.get_u8(&c));
}

// ---------------------------------------------------------------------------
// Properties and conditions

class HeroTest : public ::testing::Test {
protected:
    // The hero is a global shared by all tests, so each starts from a reset game and leaves one
    // behind.
    void SetUp() override { reset_game_for_test(); }
    void TearDown() override { reset_game_for_test(); }
};

TEST_F(HeroTest, HasPropertyFollowsTheThreeWords) {
    struct property_case {
        const char *name;
        int p;
        uint32_t extrinsic, blocked, intrinsic;
        bool expected;
    };
    // A property is in effect when its blocked word is 0 and its extrinsic or intrinsic word is
    // not. Any nonzero intrinsic word will do: a source bit, the control bit alone or a timeout of
    // 7. One blocked bit outweighs both sources, as in the row with a worn item, a timeout of 50
    // and from_form, which still expects false.
    const property_case cases[] = {
        // name                    p    extrinsic     blocked      intrinsic                  expected
        {"nothing",                12,  0,            0,           0,                         false},
        {"intrinsic source only",  12,  0,            0,           from_outside,              true},
        {"control bit only",       18,  0,            0,           under_control,             true},
        {"timeout only",           28,  0,            0,           7,                         true},
        {"extrinsic only",         42,  worn_bit_amulet,  0,           0,                         true},
        {"blocked intrinsic",      12,  0,            worn_bit_cloak,  from_role_level,           false},
        {"blocked extrinsic",      13,  worn_bit_cloak,   worn_bit_armor,  0,                         false},
        {"blocked, both sources",  30,  worn_bit_eyewear, worn_bit_eyewear, 50 | from_form,           false},
        {"blocked alone",          19,  0,            worn_bit_boots,  0,                         false},
        {"last property",          66,  0,            0,           from_outside,              true},
    };
    for (const property_case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each row from an empty record, so the words of the row before cannot keep a
        // property alive.
        hero = hero_record{};
        hero.properties[c.p] = {c.extrinsic, c.blocked, c.intrinsic};
        EXPECT_EQ(has_property(c.p), c.expected);
        // No other property is disturbed by one property's words.
        EXPECT_FALSE(has_property(c.p == 1 ? 2 : 1));
    }
}

// Held counts both sources and ignores what suppresses them.
TEST_F(HeroTest, APropertyIsHeldFromEitherSourceWhateverSuppressesIt) {
    // Differs from has_property in the row with a worn cloak and a blocking armor bit: held here,
    // though not in effect there. A blocked word by itself is no source, so the last row is not
    // held.
    const struct {
        const char *name;
        uint32_t extrinsic, blocked, intrinsic;
        bool held;
    } cases[] = {
        {"nothing", 0, 0, 0, false},
        {"intrinsic", 0, 0, from_outside, true},
        {"worn", worn_bit_amulet, 0, 0, true},
        {"worn and suppressed", worn_bit_cloak, worn_bit_armor, 0, true},
        {"suppressed alone", 0, worn_bit_boots, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        hero = hero_record{};
        hero.properties[13] = {c.extrinsic, c.blocked, c.intrinsic};
        EXPECT_EQ(property_words_set(13), c.held);
    }
    // Numbers just before and just past the table count as not held and are not used as an index.
    EXPECT_FALSE(property_words_set(-1));
    EXPECT_FALSE(property_words_set(property_count));
}

TEST_F(HeroTest, OutOfRangePropertyNumbersAreNeverInEffect) {
    // Every word in effect: a number outside 0..66 must still read as false
    // and must not reach into neighbouring fields.
    for (hero_property &prop : hero.properties) prop = {worn_bit_armor, 0, from_outside};
    // The numbers are the nearest ones on each side of the table, -1 and 67, and two further out.
    // Reading gives false or 0, and setting is ignored.
    for (int p : {-1, property_count, property_count + 1, -1000}) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(has_property(p));
        EXPECT_EQ(property_timeout(p), 0u);
        set_property_timeout(p, 5);  // ignored, touches nothing
    }
    for (const hero_property &prop : hero.properties) EXPECT_EQ(prop.intrinsic, from_outside);
    // In the stored order this field comes right after the properties, at 84 + 67 * 12 = 888. If
    // memory follows the same order, a timeout written one entry too far would land near here.
    EXPECT_EQ(hero.confuse_touch_charges, 0);
}

TEST_F(HeroTest, EachConditionReadsItsOwnProperty) {
    struct condition_case {
        const char *name;
        bool (*test)();
        int p;
    };
    // Pairs each condition function with the one property it must read, so a function tied to the
    // wrong property fails either its own row or the check of the others.
    const condition_case cases[] = {
        {"levitating",    hero_levitating,    prop_levitation},
        {"flying",        hero_flying,        prop_flying},
        {"blind",         hero_blind,         prop_blinded},
        {"stunned",       hero_stunned,       prop_stunned},
        {"confused",      hero_confused,      prop_confused},
        {"hallucinating", hero_hallucinating, prop_hallucination},
    };
    for (const condition_case &c : cases) {
        SCOPED_TRACE(c.name);
        hero = hero_record{};
        EXPECT_FALSE(c.test());
        set_property_timeout(c.p, 3);
        EXPECT_TRUE(c.test());
        // The timeout of 3 is still running; the block alone turns the condition off.
        hero.properties[c.p].blocked = worn_bit_helmet;
        EXPECT_FALSE(c.test());
        // Assigning all three words clears both the block and the timeout, so only the worn ring
        // can make the condition true now.
        hero.properties[c.p] = {worn_bit_left_ring, 0, 0};
        EXPECT_TRUE(c.test());
        // The other conditions stay off.
        for (const condition_case &other : cases) {
            if (other.p != c.p) {
                EXPECT_FALSE(other.test()) << other.name;
            }
        }
    }
}

TEST_F(HeroTest, CreamBlindsUnlessSightIsKeptByAWornItem) {
    // Cream blinds through its own counter, while the property's three words all stay 0.
    hero.creamed_turns = 1;
    EXPECT_TRUE(hero_blind());
    EXPECT_FALSE(has_property(prop_blinded));  // the cream is not the property itself
    // The block on the blinded property must also stop the cream, though the cream is not one of
    // that property's sources.
    hero.properties[prop_blinded].blocked = worn_bit_eyewear;
    EXPECT_FALSE(hero_blind());
    hero.properties[prop_blinded].blocked = 0;
    hero.creamed_turns = 0;
    EXPECT_FALSE(hero_blind());
    // Only a count above 0 blinds; a test for nonzero would wrongly take -4 as blind.
    hero.creamed_turns = -4;
    EXPECT_FALSE(hero_blind());
}

TEST_F(HeroTest, HallucinationResistanceCancelsHallucination) {
    set_property_timeout(prop_hallucination, 40);
    // The timeout of 40 keeps running underneath: resistance hides the hallucination without
    // ending it, which is why it shows again once the resistance is blocked.
    hero.properties[prop_hallucination_resistance].extrinsic = worn_bit_artifact;
    EXPECT_FALSE(hero_hallucinating());
    // A suppressed resistance protects nothing.
    hero.properties[prop_hallucination_resistance].blocked = worn_bit_cloak;
    EXPECT_TRUE(hero_hallucinating());
}

TEST_F(HeroTest, TimeoutSetterKeepsTheSourceBits) {
    // The intrinsic word is shared: the low 24 bits count turns and bits above them name the
    // sources. Setting a timeout must therefore replace only the low part.
    const uint32_t sources = from_race_level | from_outside | under_control;
    hero.properties[prop_levitation].intrinsic = sources | 12;
    EXPECT_EQ(property_timeout(prop_levitation), 12u);

    struct timeout_case { int32_t turns; uint32_t stored; };
    // The largest stored timeout is 0xFFFFFF. A larger number is cut down to it, and -5 becomes 0
    // instead of wrapping to a huge unsigned value.
    const timeout_case cases[] = {
        // turns        stored
        {100,           100},
        {0,             0},
        {0xFFFFFF,      0xFFFFFF},
        {0x1000000,     0xFFFFFF},  // clamped, never spills into the source bits
        {INT32_MAX,     0xFFFFFF},
        {-5,            0},
    };
    for (const timeout_case &c : cases) {
        SCOPED_TRACE(c.turns);
        set_property_timeout(prop_levitation, c.turns);
        EXPECT_EQ(property_timeout(prop_levitation), c.stored);
        // The rows run one after another on the same word, so the source bits have to survive all
        // six writes.
        EXPECT_EQ(hero.properties[prop_levitation].intrinsic & ~timeout_mask, sources);
    }
    // With the timeout at 0 the sources still hold the property.
    set_property_timeout(prop_levitation, 0);
    EXPECT_TRUE(hero_levitating());
    // Without sources the property ends with its timeout.
    hero.properties[prop_confused].intrinsic = 0;
    // The same two steps as for levitation, but from an empty word: 2 turns on the property, 0
    // ends it, since no source bit is left to hold it.
    set_property_timeout(prop_confused, 2);
    EXPECT_TRUE(hero_confused());
    set_property_timeout(prop_confused, 0);
    EXPECT_FALSE(hero_confused());
}

TEST_F(HeroTest, BitFieldAccessorsReadTheirBits) {
    struct state_case { const char *name; bool (*test)(); uint8_t bit; };
    const state_case cases[] = {
        {"engulfed",          hero_engulfed,           state_engulfed},
        {"under water",       hero_under_water,        state_under_water},
        {"hiding",            hero_hiding,             state_hiding},
        {"female own form",   kept_own_form_female,    state_female_own_form},
        {"invulnerable",      hero_invulnerable,       state_invulnerable},
        {"buried",            hero_buried,             state_buried},
    };
    for (const state_case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each accessor is tried with its bit alone and then with every bit but its own. The
        // second try catches one that tests for a nonzero byte or uses too wide a mask.
        hero.state_bits = c.bit;
        EXPECT_TRUE(c.test());
        hero.state_bits = static_cast<uint8_t>(~c.bit);
        EXPECT_FALSE(c.test());
    }

    // Passtune knowledge is a small number kept inside event_bits, so it must be masked and
    // shifted out. Flags around it are set to show that they do not leak into the result.
    hero.event_bits = event_drawbridge_opened | event_quest_flag_2 | (passtune_known << event_passtune_shift);
    EXPECT_EQ(hero_passtune_knowledge(), passtune_known);
    // Here every bit outside the passtune field is set, the hardest case for the mask.
    hero.event_bits = static_cast<uint8_t>(~event_passtune_mask) | (passtune_heard_of << event_passtune_shift);
    EXPECT_EQ(hero_passtune_knowledge(), passtune_heard_of);
    // Crowning is packed the same way into event_bits2: first 3 with other flags set, then 0 with
    // all the other bits set.
    hero.event_bits2 = event2_ascended | event2_demigod | event2_entered_gate | (3 << event2_crowning_shift);
    EXPECT_EQ(hero_crowning(), 3);
    hero.event_bits2 = static_cast<uint8_t>(~event2_crowning_mask);
    EXPECT_EQ(hero_crowning(), 0);
}

// ---------------------------------------------------------------------------
// The stored image

// A record in which every field holds its own value, so that a field written
// at the wrong offset or width shows up as a wrong byte.
hero_record distinctive_hero() {
    // Starts from a cleared record, so holder and steed are null. The values below must also pass
    // the decoder's range checks, because the same record serves the round trip; a new field needs
    // a valid value that differs from its neighbours.
    hero_record h{};
    h.x = 41; h.y = -7; h.dx = 1; h.dy = -1; h.dz = 1;
    h.travel_x = 70; h.travel_y = 19; h.prev_x = 40; h.prev_y = 8;
    // The negative dungeon number checks that the sign survives a one-byte field: -3 is stored as
    // 0xFD.
    h.level = {2, 5}; h.prev_level = {2, 4}; h.pending_level = {-3, 9};
    h.pending_level_flags = 0x81; h.moved_this_turn = 1;
    h.run_corner_count = -2;
    h.experience_level = 14; h.highest_level = 17;
    h.trap_turns = 0x0305; h.trap_type = hold_lava;
    // Room lists are zero-terminated strings whose characters are room numbers. The numbers used
    // start at 3, as the decoder refuses a 2. The longest lists here have four rooms, which with
    // the terminator fill the five-byte field.
    std::strcpy(h.rooms_here, "\x03\x07");
    std::strcpy(h.rooms_before, "\x04");
    std::strcpy(h.rooms_entered, "\x05\x06\x07\x08");
    std::strcpy(h.shops_here, "\x09");
    std::strcpy(h.shops_before, "\x0a\x0b");
    std::strcpy(h.shops_entered, "\x0c");
    std::strcpy(h.shops_left, "\x0d\x0e\x0f\x10");
    h.nutrition = -123456; h.hunger_state = hunger_weak;
    // The base differs for each word and the property number is added, so both a swapped word and
    // a wrong index show. Property 66 gets the intrinsic word 0x30000 + 66 = 0x30042.
    for (int p = 0; p < property_count; ++p)
        h.properties[p] = {0x100u + p, 0x2000u + p, 0x30000u + static_cast<uint32_t>(p)};
    h.confuse_touch_charges = 3;
    std::strcpy(h.sickness_cause, "a tainted lichen corpse");
    h.sickness_kinds = sick_food_poisoning | sick_illness;
    h.night_vision_range = 1; h.xray_range = 8;
    h.ball_glyph = 2001; h.chain_glyph = 2002; h.ball_chain_order = chain_on_ball;
    h.ball_chain_felt = felt_ball | felt_chain;
    h.own_kind = 330; h.polyform_kind = 155; h.polyform_hp = 31; h.polyform_hp_max = 44;
    h.polymorph_turns = 900;
    for (int a = 0; a < attribute_count; ++a) {
        h.saved_attr_base[a] = static_cast<int8_t>(10 + a);
        h.saved_attr_max[a] = static_cast<int8_t>(20 + a);
    }
    h.lycanthropy_kind = -1; h.creamed_turns = 6; h.engulfed_turns = 2;
    h.state_bits = state_female_own_form | state_attack_pose;
    h.harassment_countdown = 77;
    h.event_bits = event_minor_oracle | event_drawbridge_opened;
    h.event_bits2 = event2_demigod | (2 << event2_crowning_shift);
    h.carried_specials = carry_amulet | carry_quest_artifact;
    for (int i = 0; i < conduct_count; ++i) h.conduct[i] = 1000 + i;
    for (int a = 0; a < attribute_count; ++a) {
        // Strength gets values far above the other attributes, 118 with a maximum of 125, so the
        // decoder's limit for it has to allow them.
        h.attributes.attr_current[a] = static_cast<int8_t>(a == attr_str ? 118 : 13 + a);
        h.attributes.attr_exercise[a] = static_cast<int8_t>(-50 + a);
        h.attributes.attr_bonus[a] = static_cast<int8_t>(-a);
        h.attributes.attr_max[a] = static_cast<int8_t>(a == attr_str ? 125 : 18 + a);
        h.attributes.attr_temp[a] = static_cast<int8_t>(a - 3);
        h.attributes.attr_temp_timer[a] = static_cast<int8_t>(a * 7);
    }
    h.alignment_type = -1; h.alignment_record = -77;
    h.alignment_base = -1; h.alignment_at_birth = 1;
    h.luck = -10; h.extra_luck = 3; h.hit_bonus = -4; h.damage_bonus = 5; h.armour_class = -20;
    h.spell_protection = 200; h.spell_protection_countdown = 9; h.spell_protection_interval = 10;
    h.hp = 123; h.hp_max = 150; h.energy = 45; h.energy_max = 60;
    h.god_anger = 2; h.god_gifts = 1; h.divine_protection = 4; h.prayer_timeout = 300;
    h.gold = 0x12345678; h.starting_gold = 650; h.experience = 80000; h.score_experience = 320001;
    h.cleansed_turn = 4321; h.sleep_start_turn = 5555; h.vault_turns = 6;
    h.gallop_turns = 11; h.ride_turns = 99; h.deaths_survived = 1; h.grave_arise_kind = 201;
    h.birth_time = -2; h.weapon_slots = 3; h.skills_advanced = 4;
    // The remainder keeps each entry a real skill number, 0 to 39. Entry 59 gets 59 - 40 = 19, the
    // value looked for in the offset table.
    for (int i = 0; i < skill_record_size; ++i) h.skill_record[i] = static_cast<uint8_t>(i % 40);
    // Levels repeat after five skills and maxima after seven, but the practice value is different
    // for every skill: skill 39 gets 0xF027. Its high bit is set, so reading it as signed would
    // show.
    for (int s = 0; s < skill_count; ++s)
        h.skills[s] = {static_cast<int8_t>(s % 5 + 1), static_cast<int8_t>(s % 7),
                       static_cast<uint16_t>(0xF000 + s)};
    h.two_weapon = 1;
    return h;
}

// Begins with an empty vector, so the size of the result is the size of one image and offsets
// count from its start.
std::vector<uint8_t> encoded(const hero_record &h) {
    std::vector<uint8_t> out;
    encode_hero_record(h, &out);
    return out;
}

// Builds the value low byte first. The top byte is made unsigned before its shift, because
// shifting it as a plain int could run into the sign bit.
uint32_t stored_u32(const std::vector<uint8_t> &b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(HeroImage, FieldsSitAtTheirStoredOffsets) {
    const std::vector<uint8_t> b = encoded(distinctive_hero());
    ASSERT_EQ(b.size(), hero_record_size);
    // The constant and the plain number are both checked: if a change to the record also changed
    // the constant, the number would still show that the stored format had moved.
    ASSERT_EQ(b.size(), 1480u);

    struct offset_case { const char *field; size_t at; int width; uint32_t value; };
    // Offsets in arrays follow from the entry size. Properties start at 84 and take 12 bytes each,
    // so the last word of property 66 is at 84 + 66 * 12 + 8 = 884. Skills start at 1316 with 4
    // bytes each, so the practice of skill 39 is at 1316 + 39 * 4 + 2 = 1474. Negative fields are
    // listed as their unsigned bytes, such as 0xF6 for a luck of -10.
    const offset_case cases[] = {
        // field                              at     width  value
        {"x",                                 0,     1,     41},
        {"dz",                                4,     1,     1},
        {"travel_x",                          6,     1,     70},
        {"level.dungeon",                     10,    1,     2},
        {"pending_level.dungeon",             14,    1,     0xFD},
        {"pending_level_flags",               16,    1,     0x81},
        {"moved_this_turn",                   17,    1,     1},
        {"run_corner_count",                  20,    4,     0xFFFFFFFE},
        {"experience_level",                  24,    4,     14},
        {"trap_type",                         36,    4,     hold_lava},
        {"rooms_here",                        40,    1,     3},
        {"rooms_entered[3]",                  53,    1,     8},
        {"shops_left",                        70,    1,     0x0d},
        {"nutrition",                         76,    4,     static_cast<uint32_t>(-123456)},
        {"hunger_state",                      80,    4,     hunger_weak},
        {"properties[0].extrinsic",           84,    4,     0x100},
        {"properties[1].blocked",             100,   4,     0x2001},
        {"properties[66].intrinsic",          884,   4,     0x30042},
        {"confuse_touch_charges",             888,   4,     3},
        {"sickness_cause",                    892,   1,     'a'},
        {"sickness_kinds",                    975,   1,     3},
        {"night_vision_range",                976,   4,     1},
        {"ball_chain_felt",                   996,   4,     3},
        {"own_kind",                          1000,  4,     330},
        {"polymorph_turns",                   1016,  4,     900},
        {"saved_attr_base[0]",                1020,  1,     10},
        {"saved_attr_max[5]",                 1031,  1,     25},
        {"lycanthropy_kind",                  1032,  4,     0xFFFFFFFF},
        {"state_bits",                        1044,  1,     0x88},
        {"harassment_countdown",              1048,  4,     77},
        {"event_bits",                        1052,  1,     0x81},
        {"event_bits2",                       1053,  1,     0x18},
        {"carried_specials",                  1056,  1,     0x11},
        {"conduct[0]",                        1060,  4,     1000},
        {"conduct[10]",                       1100,  4,     1010},
        {"attr_current[str]",                 1104,  1,     118},
        {"attr_temp_timer[cha]",              1139,  1,     35},
        {"alignment_type",                    1140,  1,     0xFF},
        {"alignment_record",                  1144,  4,     static_cast<uint32_t>(-77)},
        {"alignment_at_birth",                1149,  1,     1},
        {"luck",                              1150,  1,     0xF6},
        {"extra_luck",                        1151,  1,     3},
        {"armour_class",                      1154,  1,     0xEC},
        {"spell_protection_interval",         1157,  1,     10},
        {"hp",                                1160,  4,     123},
        {"energy_max",                        1172,  4,     60},
        {"gold",                              1192,  4,     0x12345678},
        {"vault_turns",                       1216,  4,     6},
        {"gallop_turns",                      1228,  4,     11},
        {"grave_arise_kind",                  1240,  4,     201},
        {"birth_time",                        1244,  4,     0xFFFFFFFE},
        {"skills_advanced",                   1252,  4,     4},
        {"skill_record[59]",                  1315,  1,     19},
        {"skills[0].level",                   1316,  1,     1},
        {"skills[1].maximum",                 1321,  1,     1},
        {"skills[39].practice",               1474,  2,     0xF027},
        {"two_weapon",                        1476,  1,     1},
    };
    for (const offset_case &c : cases) {
        SCOPED_TRACE(c.field);
        // Reads just as many bytes as the field is wide, without extending the sign; any width
        // other than 1 or 2 is taken as 4.
        uint32_t got = c.width == 1   ? b[c.at]
                       : c.width == 2 ? static_cast<uint32_t>(b[c.at] | b[c.at + 1] << 8)
                                      : stored_u32(b, c.at);
        EXPECT_EQ(got, c.value);
    }
}

TEST(HeroImage, PaddingAndAbsentMonstersAreWrittenAsZeros) {
    // Every byte of the in-memory record nonzero, struct padding included:
    // none of it may leak into the image. No holder and no steed are id 0.
    hero_record h;
    std::memset(&h, 0xA5, sizeof h);
    // The encoder takes the ids from the monsters these point to, and pointers filled with 0xA5
    // point to none, so they must be cleared before encoding.
    h.holder = h.steed = nullptr;
    const std::vector<uint8_t> b = encoded(h);
    ASSERT_EQ(b.size(), hero_record_size);
    struct zero_run { const char *what; size_t at, length; };
    // The runs do not overlap, so their lengths can be added up below. A new field that uses up
    // padding has to shorten its run here.
    const zero_run runs[] = {
        // what                          at     length
        {"padding after dz",             5,     1},
        {"padding after flags",          18,    2},
        {"padding after room lists",     75,    1},
        {"padding after state_bits",     1045,  3},
        {"padding after event_bits2",    1054,  2},
        {"padding after specials",       1057,  3},
        {"padding after alignment",      1141,  3},
        {"padding after protection",     1158,  2},
        {"no holder and no steed",       1220,  8},
        {"padding at the end",           1477,  3},
        // The last byte of each text field terminates it.
        {"end of rooms_here",            44,    1},
        {"end of shops_left",            74,    1},
        {"end of sickness_cause",        974,   1},
    };
    for (const zero_run &r : runs) {
        SCOPED_TRACE(r.what);
        for (size_t i = r.at; i < r.at + r.length; ++i) EXPECT_EQ(b[i], 0) << "byte " << i;
    }
    // And nothing else is zero: each field was written from the record.
    size_t zeros = 0;
    // The comparison counts as 1 or 0, so this adds one for each zero byte in the whole image.
    for (uint8_t byte : b) zeros += byte == 0;
    size_t expected_zeros = 0;
    for (const zero_run &r : runs) expected_zeros += r.length;
    // The seven room lists take five bytes each, and two of their terminators are among the runs.
    // The runs hold 31 bytes, so 31 + 5 = 36 zeros are expected.
    expected_zeros += 5;  // the last bytes of the other five room lists
    // One zero too many means a field was not written from the record, since every field byte was
    // filled with 0xA5.
    EXPECT_EQ(zeros, expected_zeros);
}

TEST(HeroImage, RoundTripKeepsEveryFieldAndNamesHolderAndSteedByTheirIds) {
    hero_record h = distinctive_hero();
    monster holder{}, steed{};
    // Four different bytes in the id show a wrong byte order, which a small number such as 77
    // could not do as fully.
    holder.id = 0x01020304;
    steed.id = 77;
    h.holder = &holder;
    h.steed = &steed;
    const std::vector<uint8_t> b = encoded(h);
    EXPECT_EQ(stored_u32(b, 1220), 0x01020304u);
    EXPECT_EQ(stored_u32(b, 1224), 77u);

    hero_record back;
    // Fills the target with junk, so a field the decoder forgets keeps 0x5A bytes and makes the
    // second encoding differ.
    std::memset(&back, 0x5A, sizeof back);
    std::string error;
    // The ids come back apart from the record, since decoding has no monsters to point to; the
    // caller uses them to find holder and steed later.
    hero_monster_ids ids{};
    ASSERT_TRUE(decode_hero_record(b.data(), b.size(), &back, &ids, &error)) << error;
    EXPECT_EQ(ids.holder, 0x01020304u);
    EXPECT_EQ(ids.steed, 77u);
    // The links wait for the monsters to be back.
    EXPECT_EQ(back.holder, nullptr);
    EXPECT_EQ(back.steed, nullptr);
    // Without the links the second image would hold zeros at bytes 1220 to 1227 and could not
    // equal the first.
    back.holder = &holder;
    back.steed = &steed;
    EXPECT_EQ(encoded(back), b);
    // Equal bytes alone would not reveal a mistake made the same way in both directions, so some
    // fields are also compared with the values first put in.
    EXPECT_EQ(back.pending_level, (level_id{-3, 9}));
    EXPECT_STREQ(back.sickness_cause, "a tainted lichen corpse");
    EXPECT_STREQ(back.shops_left, "\x0d\x0e\x0f\x10");
    EXPECT_EQ(back.properties[prop_detect_monsters].intrinsic, 0x30042u);
    EXPECT_EQ(back.attributes.attr_exercise[attr_str], -50);
    EXPECT_EQ(back.skills[39].practice, 0xF027);
    EXPECT_EQ(back.gold, 0x12345678);
    EXPECT_EQ(back.birth_time, -2);
}

TEST(HeroImage, ClearedRecordAndOverlongTextDecode) {
    std::string error;
    hero_record back{};
    // An all-zero record must lie within every range check and needs no ids: passing nullptr for
    // them is allowed.
    const std::vector<uint8_t> cleared = encoded(hero_record{});
    EXPECT_TRUE(decode_hero_record(cleared.data(), cleared.size(), &back, nullptr, &error)) << error;

    // A text filling its whole field is cut to keep the stored terminator.
    hero_record h = distinctive_hero();
    // Leaves no terminator in the field. Of its 83 bytes the image keeps 82 and ends with a zero;
    // the five-byte room list keeps four in the same way.
    std::memset(h.sickness_cause, 'z', sizeof h.sickness_cause);
    std::memset(h.rooms_here, 4, sizeof h.rooms_here);
    const std::vector<uint8_t> b = encoded(h);
    ASSERT_TRUE(decode_hero_record(b.data(), b.size(), &back, nullptr, &error)) << error;
    EXPECT_EQ(std::strlen(back.sickness_cause), 82u);
    EXPECT_STREQ(back.rooms_here, "\x04\x04\x04\x04");
}

TEST(HeroImage, DecodeRefusesDamagedImagesAndLeavesTheRecordAlone) {
    struct damage_case {
        const char *name;
        std::function<void(std::vector<uint8_t> &)> damage;
        // The message must contain this text, so a refusal for some other reason does not pass the
        // case.
        const char *error_part;
    };
    // Stores a number low byte first, as the image does. Going through unsigned turns -1 into four
    // 0xFF bytes.
    auto put32 = [](std::vector<uint8_t> &b, size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    };
    // The first three rows break the size, the others put one stored field out of range at its
    // offset. The damaged skill entry is number 2, within the four advances of the record, and
    // names skill 40, one past the last. The room list with number 2 gets a zero after it, so it
    // is still properly ended and the low number is the only thing wrong.
    const damage_case cases[] = {
        {"truncated",                [](auto &b) { b.pop_back(); },                       "1479 bytes"},
        {"empty",                    [](auto &b) { b.clear(); },                          "0 bytes"},
        {"overlong",                 [](auto &b) { b.push_back(0); },                     "1481 bytes"},
        {"experience level 31",      [&](auto &b) { put32(b, 24, 31); },                  "experience_level is 31"},
        {"experience level -1",      [&](auto &b) { put32(b, 24, -1); },                  "experience_level"},
        {"highest level 99",         [&](auto &b) { put32(b, 28, 99); },                  "highest_level"},
        {"trap type 5",              [&](auto &b) { put32(b, 36, 5); },                   "trap_type"},
        {"hunger state 7",           [&](auto &b) { put32(b, 80, 7); },                   "hunger_state"},
        {"x-ray radius 16",          [&](auto &b) { put32(b, 980, 16); },                 "xray_range"},
        {"night vision negative",    [&](auto &b) { put32(b, 976, -1); },                 "night_vision_range"},
        {"ball and chain order 3",   [&](auto &b) { put32(b, 992, 3); },                  "ball_chain_order"},
        {"negative own kind",        [&](auto &b) { put32(b, 1000, -1); },                "own_kind"},
        {"lycanthropy kind -2",      [&](auto &b) { put32(b, 1032, -2); },                "lycanthropy_kind"},
        {"alignment type 2",         [](auto &b) { b[1140] = 2; },                        "alignment_type"},
        {"luck 11",                  [](auto &b) { b[1150] = 11; },                       "luck"},
        {"skills advanced 61",       [&](auto &b) { put32(b, 1252, 61); },                "skills_advanced"},
        {"skill record names 40",    [](auto &b) { b[1256 + 2] = 40; },                   "skill_record entry 2"},
        {"negative strength",        [](auto &b) { b[1104] = 0xFF; },                     "attr_current"},
        {"saved maximum 126",        [](auto &b) { b[1026] = 126; },                      "saved_attr_max"},
        {"sickness cause unended",   [](auto &b) { std::memset(&b[892], 'x', 83); },      "sickness_cause"},
        {"room list unended",        [](auto &b) { std::memset(&b[55], 3, 5); },          "shops_here"},
        {"room number below 3",      [](auto &b) { b[45] = 2; b[46] = 0; },               "rooms_before holds room number 2"},
    };
    const std::vector<uint8_t> good = encoded(distinctive_hero());
    for (const damage_case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy of a good image, so its one change is the only reason to
        // refuse.
        std::vector<uint8_t> b = good;
        c.damage(b);
        hero_record out = distinctive_hero();
        // The image holds 123 hit points. With 4242 here, a decoder that wrote fields before it
        // had finished checking would be caught even if the damage lies in a later field.
        out.hp = 4242;
        std::string error;
        EXPECT_FALSE(decode_hero_record(b.data(), b.size(), &out, nullptr, &error));
        EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
        EXPECT_EQ(out.hp, 4242);
        // Would show the bad number if the cases with a level of 31 or -1 had stored it before
        // refusing.
        EXPECT_EQ(out.experience_level, 14);
    }
}

TEST(HeroImage, SkillRecordEntriesPastTheAdvancesAreNotChecked) {
    // Only the first skills_advanced entries name skills; the rest are unused.
    std::vector<uint8_t> b = encoded(distinctive_hero());
    // The record has four advances, so entry 10 is unused and even 0xFF passes there, while 40 in
    // entry 2 is refused above.
    b[1256 + 10] = 0xFF;
    hero_record out;
    std::string error;
    EXPECT_TRUE(decode_hero_record(b.data(), b.size(), &out, nullptr, &error)) << error;
}

}  // namespace
