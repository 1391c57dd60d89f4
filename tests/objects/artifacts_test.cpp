// The artifacts table, the game state of which artifacts exist and are
// known, their creation and the look-ups by name.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "artifact_fixture.h"
#include "core/attributes.h"
#include "core/bytes.h"
#include "monsters/shops.h"
#include "objects/inventory.h"

namespace {

// ---------------------------------------------------------------------------
// The table, row by row, in the words of the design.

struct expected_row {
    // Rows stand in artifact-number order: expected_rows[0] is compared with
    // pristine_artifacts[1]. A row added in the middle therefore shifts the numbers of those after
    // it.
    const char *name;
    const char *kind;
    // Space-separated words that flag_bits turns into a mask. The whole mask is compared, so an
    // extra flag in the table fails as surely as a missing one.
    const char *effects;
    const char *carried;
    // How this number reads depends on the target word in effects: with target_flags2 it is a bit
    // mask such as 0x80, with target_class a plain number such as 30.
    uint32_t target;
    // Compared as text with what attack_text builds, so spacing and order matter; "-" means
    // damage, dice and sides are zero.
    const char *attack;   // "damage to-hit damage-die"
    const char *defence;  // damage type words, "-" none
    const char *carried_defence;
    int invoke;
    // 1 is lawful, 0 neutral and -1 chaotic; -128 is artifact_unaligned, for rows that belong to
    // no alignment.
    int alignment;
    const char *role;     // monster kind name, "-" none
    const char *race;
    int cost;
};

// clang-format off
const expected_row expected_rows[] = {
    {"Excalibur", "long sword", "no_gen restricted intelligent searching", "", 0, "physical 5 10", "drain", "-", 0, 1, "knight", "-", 4000},
    {"Stormbringer", "runesword", "restricted intelligent attack_bonus drains_life", "", 0, "drain 5 2", "drain", "-", 0, -1, "-", "-", 8000},
    {"Mjollnir", "war hammer", "restricted attack_bonus", "", 0, "electricity 5 24", "-", "-", 0, 0, "valkyrie", "-", 4000},
    {"Cleaver", "battle-axe", "restricted", "", 0, "physical 3 6", "-", "-", 0, 0, "barbarian", "-", 1500},
    {"Grimtooth", "orcish dagger", "restricted", "", 0, "physical 2 6", "-", "-", 0, -1, "-", "orc", 300},
    {"Orcrist", "elven broadsword", "target_flags2", "", 0x80, "physical 5 0", "-", "-", 0, -1, "-", "elf", 2000},
    {"Sting", "elven dagger", "warns target_flags2", "", 0x80, "physical 5 0", "-", "-", 0, -1, "-", "elf", 800},
    {"Magicbane", "athame", "restricted attack_bonus", "", 0, "stun 3 4", "magic", "-", 0, 0, "wizard", "-", 3500},
    {"Frost Brand", "long sword", "restricted attack_bonus", "", 0, "cold 5 0", "cold", "-", 0, -128, "-", "-", 3000},
    {"Fire Brand", "long sword", "restricted attack_bonus", "", 0, "fire 5 0", "fire", "-", 0, -128, "-", "-", 3000},
    {"Dragon Slayer", "broadsword", "restricted target_class", "", 30, "physical 5 0", "-", "-", 0, -128, "-", "-", 500},
    {"Demonbane", "long sword", "restricted target_flags2", "", 0x100, "physical 5 0", "-", "-", 0, 1, "-", "-", 2500},
    {"Werebane", "silver saber", "restricted target_flags2", "", 0x4, "physical 5 0", "lycanthropy", "-", 0, -128, "-", "-", 1500},
    {"Grayswandir", "silver saber", "restricted hallucination_resistance", "", 0, "physical 5 0", "-", "-", 0, 1, "-", "-", 8000},
    {"Giant-Slayer", "long sword", "restricted target_flags2", "", 0x2000, "physical 5 0", "-", "-", 0, 0, "-", "-", 200},
    {"Ogresmasher", "war hammer", "restricted target_class", "", 41, "physical 5 0", "-", "-", 0, -128, "-", "-", 200},
    {"Trollsbane", "morning star", "restricted target_class", "", 46, "physical 5 0", "-", "-", 0, -128, "-", "-", 200},
    {"Vorpal-Weapon", "long sword", "restricted beheads", "", 0, "physical 5 20", "-", "-", 0, 0, "-", "-", 4000},
    {"Murasame Blade", "katana", "restricted", "", 0, "physical 0 15", "-", "-", 0, 1, "samurai", "-", 1200},
    {"Luck-Blade", "short sword", "restricted luck", "", 0, "physical 30 2", "-", "-", 0, -128, "-", "-", 300},
    {"Sunsword", "long sword", "restricted target_flags2", "", 0x2, "physical 5 0", "blinding", "-", 0, 1, "-", "-", 1500},
    {"Disrupt-Mace", "mace", "restricted target_flags2", "", 0x2, "physical 5 30", "-", "-", 0, -128, "-", "-", 500},
    {"The Orb of Detection", "crystal ball", "no_gen restricted intelligent", "telepathy half_spell_damage", 0, "-", "-", "magic", 13, 1, "archeologist", "-", 2500},
    {"The Heart of Ahriman", "luckstone", "no_gen restricted intelligent", "stealth", 0, "physical 5 0", "-", "-", 18, 0, "barbarian", "-", 2500},
    {"The Sceptre of Might", "mace", "no_gen restricted intelligent target_cross_aligned", "", 0, "physical 5 0", "-", "magic", 21, 1, "caveman", "-", 2500},
    {"The Staff of Aesculapius", "quarterstaff", "no_gen restricted intelligent attack_bonus drains_life regeneration", "", 0, "drain 0 0", "drain", "-", 68, 0, "healer", "-", 5000},
    {"The Magic Mirror of Merlin", "mirror", "no_gen restricted intelligent speaks", "telepathy", 0, "-", "-", "magic", 0, 1, "knight", "-", 1500},
    {"The Eyes of the Overworld", "lenses", "no_gen restricted intelligent xray", "", 0, "-", "-", "magic", 74, 0, "monk", "-", 2500},
    {"The Mitre of Holiness", "helm of brilliance", "no_gen restricted intelligent target_flags2", "", 0x2, "-", "-", "fire", 69, 1, "priest", "-", 2000},
    {"The Longbow of Diana", "bow", "no_gen restricted intelligent reflection", "telepathy", 0, "physical 5 0", "-", "-", 75, -1, "ranger", "-", 4000},
    {"The Master Key of Thievery", "skeleton key", "no_gen restricted intelligent speaks", "warns half_physical_damage teleport_control", 0, "-", "-", "-", 70, -1, "rogue", "-", 3500},
    {"The Tsurugi of Muramasa", "tsurugi", "no_gen restricted intelligent beheads luck", "", 0, "physical 0 8", "-", "-", 0, 1, "samurai", "-", 4500},
    {"The Platinum Vadovaian Express Card", "credit card", "no_gen restricted intelligent", "telepathy half_spell_damage", 0, "-", "-", "magic", 71, 0, "tourist", "-", 7000},
    {"The Orb of Fate", "crystal ball", "no_gen restricted intelligent luck", "warns half_spell_damage half_physical_damage", 0, "-", "-", "-", 72, 0, "valkyrie", "-", 3500},
    {"The Eye of the Aethiopica", "amulet of ESP", "no_gen restricted intelligent", "energy_regeneration half_spell_damage", 0, "-", "-", "magic", 73, 0, "wizard", "-", 4000},
};
// clang-format on

uint32_t flag_bits(const char *words) {
    // The bit numbers are spelled out instead of taken from the af constants, so renumbering a
    // flag makes the row test fail. Bits 4 and 7 have no word here, so a table row that sets
    // either one cannot match any expected text.
    static const struct { const char *word; int bit; } names[] = {
        {"no_gen", 0}, {"restricted", 1}, {"intelligent", 2}, {"speaks", 3}, {"warns", 5}, {"attack_bonus", 6},
        {"drains_life", 8}, {"searching", 9}, {"beheads", 10}, {"hallucination_resistance", 11},
        {"telepathy", 12}, {"stealth", 13}, {"regeneration", 14}, {"energy_regeneration", 15},
        {"half_spell_damage", 16}, {"half_physical_damage", 17}, {"teleport_control", 18}, {"luck", 19},
        {"target_kind", 20}, {"target_class", 21}, {"target_flags1", 22}, {"target_flags2", 23},
        {"target_cross_aligned", 24}, {"xray", 25}, {"reflection", 26},
    };
    // Each word ORs in one bit: "restricted luck" gives 1<<1 | 1<<19, which is 0x80002. An empty
    // string yields no words and so 0.
    uint32_t bits = 0;
    std::istringstream in(words);
    std::string word;
    while (in >> word) {
        bool found = false;
        for (const auto &n : names)
            if (word == n.word) bits |= 1u << n.bit, found = true;
        // A misspelt word is reported by name and the loop goes on, so the mask comparison in the
        // caller is likely to fail as well.
        EXPECT_TRUE(found) << word;
    }
    return bits;
}

// Turns a damage word into the number stored in the table. Callers deal with "-" first, because it
// is not in this list and would count as a failure.
int damage_number(const std::string &word) {
    static const struct { const char *word; int type; } names[] = {
        {"physical", 0}, {"magic", 1}, {"fire", 2}, {"cold", 3}, {"electricity", 6}, {"blinding", 11},
        {"stun", 12}, {"drain", 15}, {"lycanthropy", 29},
    };
    for (const auto &n : names)
        if (word == n.word) return n.type;
    // The ASSERT macros cannot be used in a function that returns a value, so the failure is
    // recorded here and -1 is returned.
    ADD_FAILURE() << word;
    return -1;
}

// Writes an attack in the form used by expected_rows. One nonzero field is enough to get the full
// text: the Staff of Aesculapius has drain damage without dice and reads "drain 0 0".
std::string attack_text(const artifact_attack &a) {
    // An attack with no damage, dice or sides but a nonzero type gives "?", which no expected row
    // contains, so a stray type shows up as a mismatch.
    if (!a.damage && !a.dice && !a.sides) return a.type ? "?" : "-";
    // Indexed by damage number. Entries past drain (15) are null pointers and come out as "?"; the
    // unnamed numbers below it print as an empty word.
    static const char *words[30] = {"physical", "magic", "fire", "cold", "", "", "electricity", "", "", "", "",
                                    "blinding", "stun", "", "", "drain"};
    std::ostringstream out;
    // The bound is tested before the array is indexed. The int casts print a number even where a
    // field has a character-sized type, which a stream would write as a character.
    out << (a.damage < 30 && words[a.damage] ? words[a.damage] : "?") << ' ' << int(a.dice) << ' ' << int(a.sides);
    return out.str();
}

// A negative kind means no role or race is demanded. It must be caught before kind_of is asked for
// a name.
std::string kind_name_or_dash(int kind) { return kind < 0 ? "-" : kind_of(kind)->name; }

}  // namespace

TEST_F(ArtifactTest, EveryRowIsAsDesigned) {
    // This has to stop the test on a mismatch, since the loop below indexes expected_rows up to
    // artifact_count - 1 and would read past the end of a shorter list.
    ASSERT_EQ(std::size(expected_rows), static_cast<size_t>(artifact_count));
    // Artifact numbers start at 1. Row 0 is an empty row in front, and row 36, one past the 35
    // artifacts, closes the table with a null name.
    EXPECT_EQ(pristine_artifacts[0].name, nullptr);
    EXPECT_EQ(pristine_artifacts[36].name, nullptr);
    EXPECT_EQ(pristine_artifacts[0].cost, 0);
    EXPECT_EQ(pristine_artifacts[36].alignment, artifact_unaligned);
    for (int a = 1; a <= artifact_count; ++a) {
        const expected_row &e = expected_rows[a - 1];
        const artifact_info &row = pristine_artifacts[a];
        SCOPED_TRACE(e.name);
        EXPECT_STREQ(row.name, e.name);
        // This is the kind's actual name, not its unidentified look: Sting is an "elven dagger"
        // here but a "runed dagger" in the list of discoveries.
        EXPECT_STREQ(kind_actual_name(row.kind), e.kind);
        EXPECT_EQ(row.effects, flag_bits(e.effects));
        EXPECT_EQ(row.carried_effects, flag_bits(e.carried));
        EXPECT_EQ(row.target, e.target);
        // A row without an attack has "0 0 0" as its words.
        std::string attack = attack_text(row.attack);
        EXPECT_EQ(attack == "physical 0 0" ? std::string("-") : attack, e.attack);
        // "-" is expected as 0, which is also the number for physical, so this check cannot tell a
        // physical defence from none.
        EXPECT_EQ(row.defence.damage, std::strcmp(e.defence, "-") ? damage_number(e.defence) : 0);
        EXPECT_EQ(row.carried_defence.damage,
                  std::strcmp(e.carried_defence, "-") ? damage_number(e.carried_defence) : 0);
        // ORing the three types gives 0 only if each of them is 0, so one comparison covers
        // attack, defence and carried defence.
        EXPECT_EQ(row.attack.type | row.defence.type | row.carried_defence.type, 0);
        EXPECT_EQ(row.invoke_power, e.invoke);
        EXPECT_EQ(row.alignment, e.alignment);
        EXPECT_EQ(kind_name_or_dash(row.role), e.role);
        EXPECT_EQ(kind_name_or_dash(row.race), e.race);
        EXPECT_EQ(row.cost, e.cost);
    }
}

// Each call to become starts a game and refits artifacts from pristine_artifacts. The three heroes
// follow one another so that anything left over from the previous fitting would be noticed.
TEST_F(ArtifactTest, ANewGameFitsTheTableToTheHero) {
    become(role_knight, race_human, alignment_lawful);
    EXPECT_EQ(artifacts[art_excalibur].role, mk_knight);
    EXPECT_EQ(artifacts[art_magic_mirror_of_merlin].role, mk_knight);

    // A chaotic wizard: the role's artifacts and its quest artifact turn chaotic.
    become(role_wizard, race_human, alignment_chaotic);
    // The table ties Excalibur to the knight. For another role the fitted copy drops that tie, and
    // -1 means no role is named.
    EXPECT_EQ(artifacts[art_excalibur].role, -1);
    // Magicbane is neutral (0) in the table; it takes the wizard's own alignment, here chaotic.
    EXPECT_EQ(artifacts[art_magicbane].alignment, -1);
    EXPECT_EQ(artifacts[art_eye_of_the_aethiopica].alignment, -1);
    EXPECT_EQ(artifacts[art_eye_of_the_aethiopica].role, mk_wizard);
    EXPECT_EQ(artifacts[art_mjollnir].alignment, 0);  // another role's
    EXPECT_EQ(artifacts[art_frost_brand].alignment, artifact_unaligned);

    // The next game starts from the table as built.
    become(role_valkyrie, race_human, alignment_lawful);
    // Back to the table's 0 from the -1 of the chaotic wizard's game, which shows that the fitting
    // starts from the pristine rows and not from the last fitted ones.
    EXPECT_EQ(artifacts[art_magicbane].alignment, 0);
    EXPECT_EQ(artifacts[art_mjollnir].alignment, 1);
    EXPECT_EQ(artifacts[art_orb_of_fate].alignment, 1);
    EXPECT_EQ(artifacts[art_excalibur].role, -1);
}

// Writes a known state, reads it back into another game, then damages one byte or the length at a
// time and expects the read to fail without changing anything.
TEST_F(ArtifactTest, TheStateRoundTripsAndRefusesDamage) {
    artifact_made_flags[art_sting] = 1;
    artifact_made_flags[art_orb_of_fate] = 1;
    // The Orb of Fate (34) is recorded before Sting (7) so that the later check can tell order of
    // discovery from order of number.
    record_artifact_discovery(art_orb_of_fate);
    record_artifact_discovery(art_sting);
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    write_artifact_state(out);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(artifact_state_size));

    // Starting another game clears the made flags and the discoveries, so what is found after the
    // read must have come from the record. This chaotic wizard also plays the part of the saved
    // hero.
    become(role_wizard, race_human, alignment_chaotic);
    EXPECT_EQ(count_existing_artifacts(), 0);
    gflags.initial_alignment = alignment_lawful;  // this session's option, not the saved hero's
    byte_reader in(bytes.data(), bytes.size());
    std::string error;
    ASSERT_TRUE(read_artifact_state(in, &error)) << error;
    EXPECT_EQ(count_existing_artifacts(), 2);
    EXPECT_FALSE(artifact_undiscovered(art_sting));
    EXPECT_EQ(discovered_artifacts[0], art_orb_of_fate);
    // Fitting by the lawful session option set above would have given 1 here instead of -1.
    EXPECT_EQ(artifacts[art_magicbane].alignment, -1);  // fitted again, to the saved hero

    struct damage {
        const char *what;
        int offset;  // byte changed; -1 cuts the record short
        uint8_t value;
    };
    // Offsets below artifact_rows hit the made flag of that artifact number; artifact_rows + n
    // hits entry n of the discovery list. Entries 0 and 1 hold the Orb of Fate and Sting, so entry
    // 2 is the first free one, and an artifact in entry 5 would follow zeros that already ended
    // the list.
    const damage cases[] = {
        {"a short record", -1, 0},
        {"a made flag of 2", art_cleaver, 2},
        {"the empty row made", 0, 1},
        {"the end row made", 36, 1},
        {"an artifact number past the table", artifact_rows + 2, 36},
        {"an artifact listed twice", artifact_rows + 2, art_orb_of_fate},
        {"an entry after the end", artifact_rows + 5, art_cleaver},
    };
    for (const damage &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy of the good record, so exactly one thing is wrong
        // with it.
        std::vector<uint8_t> bad = bytes;
        if (c.offset < 0)
            bad.pop_back();
        else
            bad[c.offset] = c.value;
        // The live state is written out before and after the failed read. Equal bytes show that a
        // refused record leaves nothing half loaded.
        std::vector<uint8_t> before;
        byte_writer keep{&before};
        write_artifact_state(keep);
        byte_reader damaged(bad.data(), bad.size());
        // Emptied for each case, so a message left by the previous one cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(read_artifact_state(damaged, &error));
        EXPECT_FALSE(error.empty());
        std::vector<uint8_t> after;
        byte_writer now{&after};
        write_artifact_state(now);
        EXPECT_EQ(before, after);
    }
}

TEST_F(ArtifactTest, NamesAreFoundAsThePlayerTypesThem) {
    // Numbers outside 1 to 35 give an empty string and not a null pointer, including the negative
    // one.
    EXPECT_STREQ(artifact_name_of(0), "");
    EXPECT_STREQ(artifact_name_of(36), "");
    EXPECT_STREQ(artifact_name_of(-1), "");
    EXPECT_STREQ(artifact_name_of(art_excalibur), "Excalibur");

    for (const char *typed : {"the orb of fate", "Orb of Fate", "THE ORB OF FATE"}) {
        // Starts at a value that is no kind, so the check below proves that the look-up filled it
        // in.
        int16_t kind = -1;
        EXPECT_STREQ(find_artifact_name(typed, &kind), "The Orb of Fate") << typed;
        EXPECT_EQ(kind, kind_crystal_ball);
    }
    int16_t kind = -1;
    // A leading "the" is dropped even where the artifact's own name has none. The rest must match
    // in full, so "orb" alone finds nothing.
    EXPECT_STREQ(find_artifact_name("the Sting", &kind), "Sting");
    EXPECT_EQ(find_artifact_name("orb", &kind), nullptr);
    EXPECT_EQ(find_artifact_name("", &kind), nullptr);

    // Taken: exactly that name of that kind, once made.
    EXPECT_FALSE(artifact_name_taken(kind_elven_dagger, "Sting"));
    // Until the artifact has been made its name is free, which is why the same query gives a
    // different answer after this line.
    artifact_made_flags[art_sting] = 1;
    EXPECT_TRUE(artifact_name_taken(kind_elven_dagger, "Sting"));
    // Unlike find_artifact_name, this check minds upper and lower case.
    EXPECT_FALSE(artifact_name_taken(kind_elven_dagger, "sting"));
    EXPECT_FALSE(artifact_name_taken(kind_dagger, "Sting"));
    EXPECT_FALSE(artifact_name_taken(kind_elven_dagger, ""));
}

// First checks which names the player is refused, then how set_artifact_by_name ties an object to
// its artifact and unties it again.
TEST_F(ArtifactTest, NamingMayNotMakeRestrictedArtifacts) {
    struct naming {
        int kind;
        int quantity;
        const char *name;
        bool refused;
    };
    // A refusal needs both the kind and the name to fit an artifact. Then either the restricted
    // flag or a stack is enough: Sting is not restricted, so one elven dagger may take the name
    // but two may not.
    const naming cases[] = {
        {kind_long_sword, 1, "Excalibur", true},     // no_gen and restricted
        {kind_elven_dagger, 1, "Sting", false},      // may be named
        {kind_elven_dagger, 2, "Sting", true},       // but not a stack
        {kind_elven_dagger, 1, "the Sting", false},
        {kind_dagger, 1, "Sting", false},            // not an artifact of this kind
        {kind_crystal_ball, 1, "Orb of Fate", true}, // the leading "The " is ignored
        {kind_elven_dagger, 1, "sting", false},      // otherwise exact
        {kind_long_sword, 1, "", false},
    };
    for (const naming &c : cases) {
        object *o = kept(plain(c.kind, c.quantity));
        EXPECT_EQ(artifact_name_restricted(o, c.name), c.refused) << c.name << " x" << c.quantity;
    }

    object *dagger = kept(plain(kind_elven_dagger));
    // A nonzero age is set first so that its reset to 0 on becoming an artifact can be seen.
    dagger->age = 55;
    set_artifact_by_name(dagger, "Sting", true);
    EXPECT_EQ(dagger->artifact, art_sting);
    EXPECT_EQ(dagger->age, 0);
    EXPECT_EQ(artifact_made_flags[art_sting], 1);
    // Passing false undoes the link: the object loses its artifact number and the made flag is
    // cleared, so Sting could be made again.
    set_artifact_by_name(dagger, "Sting", false);
    EXPECT_EQ(dagger->artifact, 0);
    EXPECT_EQ(artifact_made_flags[art_sting], 0);
    // Orcrist is an elven broadsword in the table, so the name does nothing for a dagger, even
    // with true.
    set_artifact_by_name(dagger, "Orcrist", true);  // another kind's
    EXPECT_EQ(dagger->artifact, 0);
}

TEST_F(ArtifactTest, ArtifactsByKindAreDrawnFromThoseLeft) {
    // These are the table's long swords except Excalibur, whose no_gen flag keeps it out of random
    // creation.
    const std::set<int> long_swords = {art_frost_brand, art_fire_brand, art_demonbane, art_giant_slayer,
                                       art_vorpal_weapon, art_sunsword};
    std::set<int> drawn;
    // Fixed seeds make the outcome repeatable. If the six were drawn evenly, a given sword would
    // be missed by 60 draws about once in 56,000.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        // Without this the made flags would pile up, and after six passes no long sword would be
        // left to draw.
        reset_artifact_state();
        seed_random(seed);
        object *sword = choose_new_artifact(plain(kind_long_sword), artifact_unaligned);
        kept(sword);
        ASSERT_TRUE(long_swords.count(sword->artifact)) << int(sword->artifact);
        EXPECT_STREQ(object_own_name(sword), artifacts[sword->artifact].name);
        EXPECT_EQ(artifact_made_flags[sword->artifact], 1);
        drawn.insert(sword->artifact);
    }
    // Set equality works both ways: nothing outside the list was drawn, and nothing in it was left
    // out.
    EXPECT_EQ(drawn, long_swords);

    // Each is made once; when none is left the sword stays what it was.
    reset_artifact_state();
    // There is no reset inside this loop, so six calls use up the six artifacts, whatever the
    // order.
    for (size_t i = 0; i < long_swords.size(); ++i)
        EXPECT_NE(kept(choose_new_artifact(plain(kind_long_sword), artifact_unaligned))->artifact, 0);
    object *last = kept(plain(kind_long_sword));
    // With nothing left the caller gets the same object back, unnamed and without an artifact
    // number, rather than null.
    EXPECT_EQ(choose_new_artifact(last, artifact_unaligned), last);
    EXPECT_EQ(last->artifact, 0);
    EXPECT_EQ(last->name_length, 0);
    EXPECT_EQ(count_existing_artifacts(), 6);
}

TEST_F(ArtifactTest, GiftsByAlignmentPreferTheRole) {
    // A neutral valkyrie is given Mjollnir first, made afresh.
    object *gift = kept(choose_new_artifact(nullptr, 0));
    EXPECT_EQ(gift->artifact, art_mjollnir);
    EXPECT_EQ(gift->kind, kind_war_hammer);
    EXPECT_EQ(gift->location, loc_free);

    // A chaotic human never gets the orcs' Grimtooth; the elves' blades may come.
    become(role_rogue, race_human, alignment_chaotic);
    std::set<int> chaotic;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        reset_artifact_state();
        seed_random(seed);
        chaotic.insert(kept(choose_new_artifact(nullptr, -1))->artifact);
    }
    // The Master Key of Thievery is chaotic and the rogue's own, yet it is absent because its
    // no_gen flag bars it as a gift.
    EXPECT_EQ(chaotic, (std::set<int>{art_stormbringer, art_orcrist, art_sting}));

    // Unaligned rows join once the gods have given a gift.
    reset_artifact_state();
    for (int a : {art_stormbringer, art_orcrist, art_sting}) artifact_made_flags[a] = 1;
    // The three chaotic candidates were marked as made above. With no object passed in and no row
    // left, the result is null, so callers asking for a gift must be ready for that.
    EXPECT_EQ(choose_new_artifact(nullptr, -1), nullptr);
    hero.god_gifts = 1;
    object *unaligned = kept(choose_new_artifact(nullptr, -1));
    EXPECT_EQ(artifacts[unaligned->artifact].alignment, artifact_unaligned);
}

TEST_F(ArtifactTest, DiscoveriesAreListedOnce) {
    EXPECT_TRUE(artifact_undiscovered(art_sting));
    record_artifact_discovery(art_sting);
    record_artifact_discovery(art_sting);
    EXPECT_FALSE(artifact_undiscovered(art_sting));
    // A zero entry ends the list, so an empty second slot shows that recording Sting twice took
    // one place.
    EXPECT_EQ(discovered_artifacts[1], 0);

    for (int a = 1; a <= artifact_count; ++a) record_artifact_discovery(a);
    EXPECT_EQ(discovered_artifacts[0], art_sting);
    // Sting keeps slot 0 and is skipped when its turn comes: 1 to 6 fill slots 1 to 6, and 8 to 35
    // fill slots 7 to 34. The last slot therefore holds 35.
    EXPECT_EQ(discovered_artifacts[artifact_count - 1], artifact_count);
    shown_lines().clear();
    // 36 is the closing row and not an artifact, so the call reports the number.
    record_artifact_discovery(36);
    EXPECT_TRUE(shown("couldn't discover artifact (36)"));

    shown_lines().clear();
    EXPECT_EQ(list_discovered_artifacts(0), artifact_count);
    // Stops the test before the indexing below if fewer than three lines were shown.
    ASSERT_GE(shown_lines().size(), 3u);
    EXPECT_EQ(shown_lines()[0], "Artifacts");
    // Listed in order of discovery, so Sting comes before Excalibur although its number is higher.
    // The kind appears as the hero sees it, still unidentified.
    EXPECT_EQ(shown_lines()[1], "  Sting [chaotic runed dagger]");
    EXPECT_EQ(shown_lines()[2], "  Excalibur [lawful long sword]");
}

TEST_F(ArtifactTest, RowLookUps) {
    object *luckstone = kept(plain(kind_luckstone));
    object *luck_blade = kept(artifact(art_luck_blade));
    object *sword = kept(plain(kind_short_sword));
    // The luckstone brings luck through its kind, the Luck-Blade through the luck flag in its row.
    EXPECT_TRUE(carries_luck(luckstone));
    EXPECT_TRUE(carries_luck(luck_blade));
    EXPECT_FALSE(carries_luck(sword));

    // An artifact is priced from its row, while a plain object falls back on the cost of its kind.
    EXPECT_EQ(artifact_base_cost(luck_blade), 300);
    EXPECT_EQ(artifact_base_cost(sword), object_kinds[kind_short_sword].cost);

    object *bow = kept(artifact(art_longbow_of_diana));
    // Reflection stands among the bow's effects, not its carried effects, so it needs the bow to
    // be wielded.
    EXPECT_FALSE(artifact_gives_reflection(bow));  // merely carried
    bow->worn_mask = worn_bit_weapon;
    EXPECT_TRUE(artifact_gives_reflection(bow));

    object *sunsword = kept(artifact(art_sunsword));
    EXPECT_TRUE(artifact_gives_light(sunsword));
    EXPECT_FALSE(artifact_gives_light(luck_blade));
    EXPECT_TRUE(object_cuts_webs(kept(artifact(art_sting))));
    EXPECT_TRUE(artifact_resists_type(damage_blind, sunsword));
    EXPECT_EQ(artifact_target(sunsword), mf2::undead);
    EXPECT_EQ(artifact_target(sword), 0u);
    EXPECT_TRUE(artifact_invoke_prop_is(kept(artifact(art_heart_of_ahriman)), prop_levitation));
    // The Orb of Detection has its magic protection in carried_defence; its ordinary defence is
    // empty.
    EXPECT_TRUE(artifact_carried_resists_type(damage_magic_missile, kept(artifact(art_orb_of_detection))));
    // One matching bit is enough: the Luck-Blade has luck but not xray.
    EXPECT_TRUE(artifact_has_flag(luck_blade, af::luck | af::xray));
    EXPECT_FALSE(artifact_has_flag(sword, af::luck));
}

TEST_F(ArtifactTest, UniqueKindsBecomeTheirArtifactWhenMade) {
    // No artifact row is made of a unique kind, so the object stays plain.
    object *candelabrum = kept(make_object(kind_candelabrum, true, false));
    EXPECT_EQ(candelabrum->artifact, 0);
    // Made with the chance of an artifact, some long swords become one.
    int artifacts_made = 0;
    // The last argument allows an artifact, which the candelabrum above was denied. The comparison
    // adds 1 for each sword that became one.
    for (int i = 0; i < 400; ++i) artifacts_made += kept(make_object(kind_long_sword, true, true))->artifact != 0;
    EXPECT_GT(artifacts_made, 0);
    // Six long swords can be created at random and each is made once, so 400 tries cannot yield
    // more.
    EXPECT_LE(artifacts_made, 6);
}

namespace {

TEST_F(ArtifactTest, ALuckArtifactTakesItsLuckAlongWhenItLeavesThePack) {
    object *blade = carried(artifact(20));  // Luck-Blade
    ASSERT_TRUE(carries_luck(blade));
    blade->blessed = true;
    // The blessing was set directly on a blade already in the pack, so the bonus has to be worked
    // out again before it is checked.
    recompute_extra_luck();
    // Must hold before the removal; otherwise the 0 expected afterwards would prove nothing.
    ASSERT_EQ(hero.extra_luck, 3);
    // No recompute follows this call, so the removal itself has to bring the hero's extra luck up
    // to date.
    remove_from_inventory(blade);
    EXPECT_EQ(hero.extra_luck, 0) << "dropped, the blade's luck goes with it";
    obfree(blade, nullptr);
}

}  // namespace
