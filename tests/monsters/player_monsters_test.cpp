// Player-monsters: their kit, level and hit points on ordinary levels and in
// the endgame, their names and sexes, the square they are made on, groups,
// their taunts; the items a new monster gets to escape, attack and grow
// stronger with; and the single items handed to monsters.

#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "core/hero.h"
#include "core/roles.h"
#include "core/status.h"
#include "dungeon/dungeon.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "monsters/temple_priests.h"
#include "objects/artifacts.h"
#include "objects/object_kinds.h"
#include "objects/worn_items.h"
#include "tests/core/movement_fixture.h"

namespace {

// Drives the creation code on a one-room level and judges what comes out, mostly as bounds or sets
// gathered over many random draws, since a single draw proves little. Monsters hang on the global
// fmon list, which the teardown empties together with their inventories. Tests either ask the
// creation code for a monster or place a bare record with stand(), and call clear_monsters() when
// the next pass needs a fresh level. That call tears down and lays the level again without saving
// the hero's role a second time, so changes to the role last one pass at most.
class PlayerMonsters : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        lay_level();
        reset_kind_vitals();
        reset_artifact_state();
        // The taunt test overwrites fields of the global role, so a copy is kept here for
        // TearDown() to put back.
        saved_role = hero_role;
    }
    void TearDown() override {
        // Made through the creation code, so not in the fixture's own list.
        while (monster *m = fmon) {
            // The list head moves on before the record is freed, so the loop condition never reads
            // freed memory.
            fmon = m->next;
            // An x of zero marks a monster that is not on the map, which has no square to be taken
            // off.
            if (m->x) remove_monster_at(m->x, m->y);
            while (object *o = m->minvent) {
                // Taking the object out of the list is what makes minvent advance and lets the
                // loop end. The objects have to go before the monster's record, because that
                // record holds the head of their list.
                obj_extract_self(o);
                free_object_tree(o);
            }
            free_monster_record(m);
        }
        // Records placed with a plain put_monster() would still be in this list although the loop
        // above has freed them, so the list is emptied before the base class tears down.
        monsters.clear();
        reset_kind_vitals();
        reset_artifact_state();
        hero_role = saved_role;
        MovementLevel::TearDown();
    }
    // Makes the hero's level part of the endgame's dungeon.
    void enter_endgame() { dungeon_landmarks.astral = level_id{hero.level.dungeon, 9}; }
    // A record of the kind standing at x, y, freed with the level.
    monster *stand(int kind, int x, int y) {
        monster *m = put_monster(kind, x, y);
        // put_monster() has just added the record to the fixture's own list. Dropping that entry
        // leaves fmon as the one list through which TearDown() frees it, which also lets a test
        // free the record itself.
        monsters.pop_back();
        return m;
    }
    // Counts entries in the inventory, not pieces: a stack of the kind adds one whatever its
    // quantity.
    static int count_kind(const monster *m, int kind) {
        int n = 0;
        for (const object *o = m->minvent; o; o = o->next) n += o->kind == kind;
        return n;
    }
    // A null text, as an unnamed monster's name is, gives false instead of reaching strncmp.
    static bool starts_with(const char *text, const std::string &prefix) {
        return text && std::strncmp(text, prefix.c_str(), prefix.size()) == 0;
    }
    // One big room; the object kinds with the probabilities of a game, for
    // the random objects of a kit.
    void lay_level() {
        init_object_kinds();
        room(3, 2, 75, 18);
        place_hero(4, 3);
    }
    void clear_monsters() {
        // Calls the base SetUp() rather than the one above, so saved_role keeps the role from the
        // start of the test. A test that needs the endgame marks it again after this call.
        TearDown();
        MovementLevel::SetUp();
        lay_level();
    }
    role_info saved_role;
};

// ---------------------------------------------------------------------------
// The name table and the object ranges of the kit

TEST_F(PlayerMonsters, TheFirstNameTableHasOneWomanAndEndsEmpty) {
    // The last entry is an empty string that closes the table, so it is a marker and not a name
    // that may be given out.
    EXPECT_STREQ(player_monster_names[player_monster_name_count - 1], "");
    const char *woman = player_monster_names[player_monster_female_name];
    ASSERT_NE(woman[0], '\0');
    std::set<std::string> distinct;
    int women = 0;
    for (const char *name : player_monster_names) {
        distinct.insert(name);
        // The comparison adds 1 for an entry spelled like the woman's name. A second such entry
        // would make the name ambiguous, because the naming tests tell a woman of a mixed role by
        // her name alone.
        women += std::strcmp(name, woman) == 0;
        if (name[0]) {
            // These three names are given outside the table: Ivra and Eve to women of the one-sex
            // kinds, Adam and Eve when the table is used up. Inside the table they would blur
            // those cases.
            EXPECT_NE(std::string(name), "Adam");
            EXPECT_NE(std::string(name), "Eve");
            EXPECT_NE(std::string(name), "Ivra");
        }
    }
    EXPECT_EQ(women, 1) << "the woman's name is not repeated";
    // The set also holds the empty last entry, so a size below the full count means that at least
    // one spelling occurs twice.
    EXPECT_LT(distinct.size(), static_cast<size_t>(player_monster_name_count)) << "a few names repeat";
}

TEST_F(PlayerMonsters, TheKitRangesEndAtTheNamedKinds) {
    // The rows run in pairs, low end and then high end, such as spear 10 to bullwhip 64. The last
    // two, 87 and 83, lie inside the dragon scale mail range of 82 to 90.
    struct {
        int kind, number;
        const char *name;
    } ends[] = {
        {kind_spear, 10, "spear"},
        {kind_bullwhip, 64, "bullwhip"},
        {kind_gray_dragon_scale_mail, 82, "gray dragon scale mail"},
        {kind_yellow_dragon_scale_mail, 90, "yellow dragon scale mail"},
        {kind_elven_leather_helm, 71, "elven leather helm"},
        {kind_helm_of_telepathy, 81, "helm of telepathy"},
        {kind_plate_mail, 100, "plate mail"},
        {kind_chain_mail, 107, "chain mail"},
        {kind_oilskin_cloak, 121, "oilskin cloak"},
        {kind_cloak_of_displacement, 128, "cloak of displacement"},
        {kind_elven_shield, 130, "elven shield"},
        {kind_shield_of_reflection, 135, "shield of reflection"},
        {kind_leather_gloves, 136, "leather gloves"},
        {kind_gauntlets_of_dexterity, 139, "gauntlets of dexterity"},
        {kind_low_boots, 140, "low boots"},
        {kind_levitation_boots, 149, "levitation boots"},
        {kind_dilithium_crystal, 390, "dilithium crystal"},
        {kind_jade, 411, "jade"},
        {kind_black_dragon_scale_mail, 87, "black dragon scale mail"},
        {kind_silver_dragon_scale_mail, 83, "silver dragon scale mail"},
    };
    for (const auto &end : ends) {
        // Number and name are checked together: the number catches a shifted constant, the name an
        // object table whose rows no longer line up with the constants.
        EXPECT_EQ(end.kind, end.number) << end.name;
        EXPECT_STREQ(kind_actual_name(end.kind), end.name);
    }
}

// ---------------------------------------------------------------------------
// Making one

TEST_F(PlayerMonsters, OnAnOrdinaryLevelOneIsUnnamedOfLevelOneToSixteen) {
    std::set<int> levels;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        seed_random(seed);
        // Seeds 1 to 60 taken modulo 15 give the offsets 0 to 14 four times each, so a kind is
        // tried with several random sequences.
        int kind = mk_archeologist + static_cast<int>(seed % 15);
        monster *m = make_player_monster(kind, 30, 10, true);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(monsndx(m->kind), kind);
        EXPECT_EQ(monster_own_name(m), nullptr) << "special only in the endgame";
        EXPECT_GE(m->level, 1);
        EXPECT_LE(m->level, 16);
        levels.insert(m->level);
        EXPECT_EQ(m->hit_points, m->max_hit_points);
        // The bounds fit a base of 30 plus 1 to 10 points a level: 31 to 40 at level 1, 46 to 190
        // at level 16.
        EXPECT_GE(m->hit_points, 30 + m->level);
        EXPECT_LE(m->hit_points, 30 + 10 * m->level);
        EXPECT_FALSE(m->peaceful);
        EXPECT_EQ(count_kind(m, kind_fake_amulet), 0);
        int weapons = 0;
        for (const object *o = m->minvent; o; o = o->next) weapons += o->object_class == weapon_class;
        // A monk may come without a weapon, so the check for at least one leaves that kind out.
        if (kind != mk_monk) {
            EXPECT_GE(weapons, 1) << kind;
        }
        clear_monsters();
    }
    // More than 8 of the 16 possible levels must turn up over the 60 seeds, which a fixed or
    // barely varying level would fail.
    EXPECT_GT(levels.size(), 8u);
}

TEST_F(PlayerMonsters, ASpecialOneInTheEndgameIsNamedAndCarriesTheImitation) {
    enter_endgame();
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        // Odd seeds make a knight and even ones a valkyrie, so both a kind of either sex and one
        // that must be female pass through the same checks.
        int kind = seed % 2 ? mk_knight : mk_valkyrie;
        monster *m = make_player_monster(kind, 30, 10, true);
        ASSERT_NE(m, nullptr);
        EXPECT_GE(m->level, 15);
        EXPECT_LE(m->level, 30);
        // At level 15 the hit points lie between 46 and 210, at level 30 between 61 and 360.
        EXPECT_GE(m->hit_points, m->level + 31);
        EXPECT_LE(m->hit_points, 10 * m->level + 60);
        const char *name = monster_own_name(m);
        ASSERT_NE(name, nullptr);
        // The rank depends on level, kind and sex, so the title is built from the finished
        // monster; naming can still change the sex.
        std::string title = std::string(" the ") + role_rank_title(m->level, kind, m->female);
        // The name must be longer than the title, which proves that a first name stands in front
        // of it. It also keeps the pointer in the next check from starting before the string.
        ASSERT_GT(std::strlen(name), title.size());
        EXPECT_STREQ(name + std::strlen(name) - title.size(), title.c_str());
        EXPECT_EQ(count_kind(m, kind_fake_amulet), 1);
        EXPECT_EQ(count_kind(m, kind_amulet_of_vadova), 0);
        EXPECT_NE(mon_worn_in_slot(m, worn_bit_armor), nullptr) << "its body armour is put on";
        if (kind == mk_valkyrie) {
            EXPECT_TRUE(m->female);
        }
        clear_monsters();
        // The level has been laid anew, so it is marked as the endgame again. The mark left by the
        // last pass also serves the knight made after the loop.
        enter_endgame();
    }
    // Not asked for: an ordinary one, even in the endgame.
    monster *m = make_player_monster(mk_knight, 30, 10, false);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(monster_own_name(m), nullptr);
    EXPECT_LE(m->level, 16);
}

TEST_F(PlayerMonsters, AnOccupantIsMovedAwayAndOtherKindsAreRefused) {
    monster *jackal = stand(mk_jackal, 20, 8);
    monster *knight = make_player_monster(mk_knight, 20, 8, false);
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->x, 20);
    EXPECT_EQ(knight->y, 8);
    // The newcomer takes the square and the jackal has to give way. The checks that follow make
    // sure the map finds it at its new coordinates and that it was moved, not killed.
    EXPECT_FALSE(jackal->x == 20 && jackal->y == 8);
    EXPECT_EQ(unburied_monster_at(jackal->x, jackal->y), jackal);
    EXPECT_GT(jackal->hit_points, 0);

    // The last two kinds lie just outside the range from archeologist to wizard, where an
    // off-by-one error would show. The casts to int give the list a single element type.
    for (int kind : {int{mk_human}, int{mk_jackal}, mk_archeologist - 1, mk_wizard + 1})
        EXPECT_EQ(make_player_monster(kind, 40, 8, false), nullptr) << kind;
    EXPECT_EQ(unburied_monster_at(40, 8), nullptr);
}

TEST_F(PlayerMonsters, AGroupFillsFreeSquaresAndStopsWhenThereAreNone) {
    make_player_monster_group(5, false);
    // The group call reports nothing back here, so its work is counted from fmon, which was empty
    // before.
    int made = 0;
    for (monster *m = fmon; m; m = m->next) {
        int kind = monsndx(m->kind);
        EXPECT_TRUE(kind >= mk_archeologist && kind <= mk_wizard) << kind;
        EXPECT_GE(m->x, 2);
        EXPECT_LE(m->x, 77);
        EXPECT_GE(m->y, 1);
        EXPECT_LE(m->y, 19);
        ++made;
    }
    EXPECT_EQ(made, 5);

    clear_monsters();
    // With stone everywhere there is no square to stand on. The call has to give up and return
    // instead of searching on, and must leave no half-placed record in fmon.
    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) level_cell(x, y).terrain = terrain_stone;
    make_player_monster_group(3, false);
    EXPECT_EQ(fmon, nullptr);
}

TEST_F(PlayerMonsters, TheAstralLevelGreetsTheHeroWithRivalsAndTheGodsServants) {
    // Looks for the text anywhere within a recorded line, so words around it do not matter.
    auto said = [](const std::string &text) {
        for (const std::string &line : movement_lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    };
    // A record of 0 earns no guardian and 9 earns one. The third row has the highest record but
    // also conflict, and conflict wins: no guardian, and one to four hostile angels instead.
    struct {
        int record;
        bool conflict;
        int guardians, hostile_angels_low, hostile_angels_high;
    } rows[] = {{0, false, 0, 0, 0}, {9, false, 1, 0, 0}, {20, true, 0, 1, 4}};
    for (const auto &row : rows) {
        enter_endgame();
        hero.alignment_type = 1;
        hero.alignment_record = row.record;
        hero.properties[prop_conflict].intrinsic = row.conflict;
        monster *other_angel = create_roaming_minion(mk_angel, -1, 20, 8, 1);
        ASSERT_NE(other_angel, nullptr);
        // Made tame on purpose, so that the later check for a tameness of 0 shows that the arrival
        // itself breaks the bond with an angel of another alignment.
        other_angel->tameness = 5;
        // Shares the hero's alignment of 1, unlike the angel above, and therefore has to stay
        // peaceful.
        monster *own_priest = create_roaming_minion(mk_aligned_priest, 1, 22, 8, 1);
        ASSERT_NE(own_priest, nullptr);
        // Messages from the setup are dropped, so that the searches below see only what the
        // arrival prints.
        movement_lines().clear();
        arrive_on_astral_level();

        EXPECT_FALSE(other_angel->peaceful);
        EXPECT_EQ(other_angel->tameness, 0);
        EXPECT_TRUE(own_priest->peaceful);
        int rivals = 0, guardians = 0, hostile_angels = 0;
        for (monster *m = fmon; m; m = m->next) {
            int kind = monsndx(m->kind);
            if (kind >= mk_archeologist && kind <= mk_wizard) {
                ++rivals;
                EXPECT_NE(monster_own_name(m), nullptr) << "special in the endgame";
                EXPECT_FALSE(m->peaceful);
            }
            // The angel placed by the test is hostile by now and would otherwise be counted among
            // those sent by the hero's god.
            if (kind != mk_angel || m == other_angel) continue;
            if (m->peaceful) {
                ++guardians;
                EXPECT_EQ(m->tameness, 10);
                EXPECT_GE(m->level, 15);
                EXPECT_LE(m->level, 22);
                EXPECT_GE(m->max_hit_points, m->level + 31);
                // Its own long sword, or a silver saber when it has no
                // weapon, blessed and enchanted; an amulet of reflection
                // unless its shield reflects.
                object *weapon = nullptr;
                for (object *o = m->minvent; o; o = o->next)
                    if (o->kind == kind_silver_saber || o->kind == kind_long_sword) weapon = o;
                ASSERT_NE(weapon, nullptr);
                EXPECT_TRUE(weapon->blessed);
                EXPECT_GE(weapon->enchantment, 1);
                object *shield = mon_worn_in_slot(m, worn_bit_shield);
                bool reflecting_shield = shield && shield->kind == kind_shield_of_reflection;
                EXPECT_EQ(count_kind(m, kind_amulet_of_reflection), reflecting_shield ? 0 : 1);
            } else {
                ++hostile_angels;
                // The first byte of the extension holds the alignment. It is read as a signed
                // byte, since alignments such as -1 occur too.
                EXPECT_EQ(static_cast<int8_t>(monster_extension(m)[0]), 1) << "of the hero's own god";
            }
        }
        EXPECT_GE(rivals, 3);
        EXPECT_LE(rivals, 6);
        EXPECT_EQ(guardians, row.guardians) << row.record;
        EXPECT_GE(hostile_angels, row.hostile_angels_low);
        EXPECT_LE(hostile_angels, row.hostile_angels_high);
        EXPECT_EQ(said("A voice booms: \"Thy desire for conflict shall be fulfilled!\""), row.conflict);
        // Comparing with a truth value tests both directions: the line must appear when a guardian
        // comes and must be missing when none does.
        EXPECT_EQ(said("A voice whispers: \"Thou hast been worthy of me!\""), row.guardians > 0);
        EXPECT_EQ(said("An angel appears near you."), row.guardians > 0);
        clear_monsters();
    }
}

// ---------------------------------------------------------------------------
// Names

TEST_F(PlayerMonsters, WomenOfTheRolesTakeOnlyWomensNames) {
    const std::string woman = player_monster_names[player_monster_female_name];
    for (int kind : {mk_cavewoman, mk_priestess, mk_valkyrie}) {
        monster *m = stand(kind, 30, 10);
        m->level = 10;
        std::set<std::string> firsts;
        for (int i = 0; i < 300; ++i) {
            // Set back to male before each draw, so the check below proves that naming itself
            // makes the monster female and does not merely keep an earlier result.
            m->female = false;
            char name[128];
            name_player_monster(m, name, sizeof name);
            EXPECT_TRUE(m->female);
            std::string text = name;
            // The text before " the " is the first name. With the rank title for level 10 put back
            // behind it, it must give the full text again.
            std::string first = text.substr(0, text.find(" the "));
            firsts.insert(first);
            EXPECT_EQ(text, first + " the " + role_rank_title(10, kind, true));
        }
        // Equality of the sets demands two things of the 300 draws: no other name appears, and
        // each of the three turns up at least once.
        EXPECT_EQ(firsts, (std::set<std::string>{"Ivra", "Eve", woman})) << kind;
        clear_monsters();
    }
    // A man of a role is a woman only by the woman's name.
    monster *m = stand(mk_knight, 30, 10);
    int women = 0;
    for (int i = 0; i < 300; ++i) {
        char name[128];
        name_player_monster(m, name, sizeof name);
        // The sex is not reset between draws here. After a draw of the woman's name has made the
        // knight female, the next man's name has to make it male again.
        EXPECT_EQ(m->female, starts_with(name, woman + " the ")) << name;
        // A name beginning with " the " would mean that the empty entry closing the table had been
        // drawn.
        EXPECT_FALSE(starts_with(name, "Ivra") || starts_with(name, "Eve") || starts_with(name, " the ")) << name;
        women += m->female;
    }
    EXPECT_GT(women, 0);
}

TEST_F(PlayerMonsters, NamesInUseAreNotDrawnAndWithNoneLeftTheyAreAdamAndEve) {
    // Every name of the table taken by a living player-monster of the level.
    std::set<std::string> names(std::begin(player_monster_names), std::end(player_monster_names));
    int x = 5;
    monster *first_holder = nullptr;
    for (const std::string &name : names) {
        if (name.empty()) continue;
        // Setting a name hands back a monster pointer, and that one is kept rather than the one
        // passed in. The title after the name matters too: a name counts as taken when the
        // holder's full name begins with it.
        monster *m = set_monster_name(stand(mk_samurai, x++, 5), (name + " the Ninja").c_str());
        if (!first_holder) first_holder = m;
    }
    // With the whole table taken the draw reports null, and it is this result that sends naming to
    // Adam and Eve in the rows below.
    for (int draw = 0; draw < 5; ++draw) EXPECT_EQ(random_player_monster_name(), nullptr);
    struct {
        int kind;
        const char *expected;
    } rows[] = {{mk_cavewoman, "Eve the "}, {mk_priestess, "Eve the "}, {mk_knight, "Adam the "}, {mk_wizard, "Adam the "}};
    for (const auto &row : rows) {
        monster *m = stand(row.kind, 40, 12);
        m->level = 3;
        char name[128];
        name_player_monster(m, name, sizeof name);
        EXPECT_EQ(std::string(name), row.expected + std::string(role_rank_title(3, row.kind, m->female)));
        EXPECT_EQ(m->female, row.kind == mk_cavewoman || row.kind == mk_priestess);
        remove_monster_at(40, 12);
        // Unlinks the monster by moving the list head, which is right only while it is the record
        // added last. It carries nothing, so there is no inventory to free first.
        fmon = m->next;
        free_monster_record(m);
    }
    // A dead holder does not keep its name.
    first_holder->hit_points = 0;
    const char *freed = random_player_monster_name();
    ASSERT_NE(freed, nullptr);
    // Just one holder is dead, so the one name that can be drawn must be the name it bears.
    EXPECT_TRUE(starts_with(monster_own_name(first_holder), std::string(freed) + " ")) << freed;
    // Nor does a holder of another kind.
    first_holder->hit_points = 10;
    // Changing the kind returns the monster to use from here on, so the pointer is replaced by the
    // result.
    first_holder = set_monster_kind(first_holder, kind_of(mk_jackal), 0);
    EXPECT_NE(random_player_monster_name(), nullptr);
}

// ---------------------------------------------------------------------------
// Armour and taunts

TEST_F(PlayerMonsters, ArmourPiecesGetTheirRandomBlessingAndEnchantment) {
    monster *m = stand(mk_knight, 30, 10);
    // Kind 0 stands for no piece of armour; nothing may be made for it.
    give_player_monster_armor(m, 0);
    EXPECT_EQ(m->minvent, nullptr);
    std::set<int> enchantments;
    bool blessed = false, cursed = false, proofed = false;
    for (int i = 0; i < 200; ++i) give_player_monster_armor(m, kind_helmet);
    for (object *o = m->minvent; o; o = o->next) {
        EXPECT_EQ(o->kind, kind_helmet);
        EXPECT_FALSE(o->blessed && o->cursed);
        enchantments.insert(o->enchantment);
        blessed |= o->blessed;
        cursed |= o->cursed;
        proofed |= o->erodeproof;
    }
    EXPECT_TRUE(blessed && cursed && proofed);
    // The set is ordered, so its first and last elements are the lowest and highest enchantment.
    // Both ends, -3 and 7, must be reached within the 200 helmets, not merely respected.
    EXPECT_EQ(*enchantments.begin(), -3);
    EXPECT_EQ(*enchantments.rbegin(), 7);
}

TEST_F(PlayerMonsters, TauntsFollowWhetherTheHeroSharesTheRole) {
    // A plain line, not speech in quotes.
    const std::set<std::string> same = {"Talk? -- I can't win, and neither will you!",
                                        "Talk? -- You don't deserve to win!",
                                        "Talk? -- Mine should be the honor, not yours!"};
    const std::set<std::string> other = {"Talk? -- The low-life wants to talk, eh?", "Talk? -- Fight, scum!",
                                         "Talk? -- Here is what I have to say!"};
    // A female kind of -1 means that the role has none of its own. The priestess matches through
    // the female kind and the caveman through the male one, so both fields of the role are needed
    // to recognise a rival of the same role.
    struct {
        int hero_kind, hero_female_kind, kind;
        bool same_role;
    } rows[] = {
        {mk_knight, -1, mk_knight, true},
        {mk_priest, mk_priestess, mk_priestess, true},
        {mk_caveman, mk_cavewoman, mk_caveman, true},
        {mk_knight, -1, mk_samurai, false},
        {mk_priest, mk_priestess, mk_healer, false},
    };
    for (const auto &row : rows) {
        // Written straight into the global role; the clear_monsters() at the end of the pass puts
        // the saved one back.
        hero_role.monster_kind = static_cast<int16_t>(row.hero_kind);
        hero_role.female_monster_kind = static_cast<int16_t>(row.hero_female_kind);
        monster *m = stand(row.kind, 30, 10);
        std::set<std::string> said;
        for (int i = 0; i < 40; ++i) {
            movement_lines().clear();
            player_monster_talk(m);
            ASSERT_EQ(movement_lines().size(), 1u);
            said.insert(movement_lines()[0]);
        }
        EXPECT_EQ(said, row.same_role ? same : other) << row.kind;
        movement_lines().clear();
        // Only the peaceful flag changes, so the silence that follows cannot come from the kind or
        // the role.
        m->peaceful = true;
        player_monster_talk(m);
        EXPECT_TRUE(movement_lines().empty()) << "a peaceful one says nothing";
        clear_monsters();
    }
}

// ---------------------------------------------------------------------------
// The random items of new monsters

using picker = int (*)(const monster *);

// The kinds the picker gives the monster over many draws.
std::set<int> picks(picker pick, const monster *m, int draws = 600) {
    // A 0 in the result stands for a draw that gave no item. Tests comparing the whole set need
    // enough draws for the rarest kind to show up, which is why some ask for 3000.
    std::set<int> kinds;
    for (int i = 0; i < draws; ++i) kinds.insert(pick(m));
    return kinds;
}

// Returns the lowest-numbered kind that passes the test, given the kind and its difficulty, or -1
// when none does. That -1 is no kind to make a monster of, so several callers assert on the result
// first.
int first_kind_where(const std::function<bool(const monster_kind *, int)> &test) {
    for (int k = 0; k < monster_kind_count; ++k)
        if (test(kind_of(k), kind_difficulty[k])) return k;
    return -1;
}

TEST_F(PlayerMonsters, KindsThatUseNoItemsAreGivenNone) {
    int kinds[] = {
        first_kind_where([](const monster_kind *k, int) { return kind_has1(k, mf1::animal); }),
        first_kind_where([](const monster_kind *k, int) { return kind_has1(k, mf1::mindless); }),
        first_kind_where([](const monster_kind *k, int) { return has_attack_type(k, attack_explode); }),
        first_kind_where([](const monster_kind *k, int) { return k->mclass == mclass_ghost; }),
        first_kind_where([](const monster_kind *k, int) { return k->mclass == mclass_kop; }),
    };
    for (int kind : kinds) {
        ASSERT_GE(kind, 0);
        monster *m = stand(kind, 30, 10);
        EXPECT_TRUE(kind_uses_no_items(m->kind)) << kind;
        // The set must be exactly {0}: none of the three pickers may give such a monster anything,
        // not even once in 50 draws.
        for (picker pick : {random_defensive_item, random_offensive_item, random_misc_item})
            EXPECT_EQ(picks(pick, m, 50), std::set<int>{0}) << kind;
        clear_monsters();
    }
    EXPECT_FALSE(kind_uses_no_items(kind_of(mk_knight)));
}

TEST_F(PlayerMonsters, DefensiveItemsGrowWithDifficulty) {
    // Finds an ordinary item user within a band of difficulty. Floating eyes and Pestilence are
    // left out because they have rules of their own, tested further down, which would upset the
    // exact sets.
    auto user = [](int low, int high) {
        return first_kind_where([=](const monster_kind *k, int d) {
            return d >= low && d <= high && !kind_uses_no_items(k) && k->mclass != mclass_eye &&
                   k != kind_of(mk_pestilence);
        });
    };
    const std::set<int> easy = {kind_scroll_teleportation, kind_scroll_create_monster, kind_potion_healing,
                                kind_potion_extra_healing, kind_potion_full_healing, kind_wand_digging,
                                kind_wand_teleportation};
    monster *weak = stand(user(1, 3), 30, 10);
    // The set holds no 0, so a monster free of special limits gets an item on each draw.
    EXPECT_EQ(picks(random_defensive_item, weak), easy);
    std::set<int> hard = easy;
    hard.insert(kind_wand_create_monster);
    monster *strong = stand(user(9, 60), 31, 10);
    EXPECT_EQ(picks(random_defensive_item, strong), hard);

    // Pestilence drinks sickness, not full healing; a floater and a
    // shopkeeper never dig down.
    monster *pestilence = stand(mk_pestilence, 32, 10);
    std::set<int> got = picks(random_defensive_item, pestilence);
    EXPECT_TRUE(got.count(kind_potion_sickness));
    EXPECT_FALSE(got.count(kind_potion_full_healing));
    int floater = first_kind_where(
        [](const monster_kind *k, int) { return k->mclass == mclass_eye && !kind_uses_no_items(k); });
    ASSERT_GE(floater, 0);
    EXPECT_FALSE(picks(random_defensive_item, stand(floater, 33, 10)).count(kind_wand_digging));
    // Turns the same weak monster into a shopkeeper, so that any difference from its earlier set
    // comes from the flag alone.
    weak->shopkeeper = true;
    got = picks(random_defensive_item, weak);
    EXPECT_FALSE(got.count(kind_wand_digging));
    // The draw that would have been a wand of digging is not replaced by something else but yields
    // nothing.
    EXPECT_TRUE(got.count(0));
}

TEST_F(PlayerMonsters, ANoTeleportLevelDrawsAgainForTeleportingItems) {
    monster *m = stand(mk_knight, 30, 10);
    auto wands = [&] {
        // Both runs start from the same seed, so the two counts differ through the level's flag
        // and not through luck.
        seed_random(9);
        int n = 0;
        for (int i = 0; i < 3000; ++i) n += random_defensive_item(m) == kind_wand_teleportation;
        return n;
    };
    int open = wands();
    current_level.level_flags.features |= level_no_teleport;
    int closed = wands();
    EXPECT_GT(closed, 0) << "a second teleporting draw is kept";
    // A teleporting item survives only if a second draw teleports as well, so the count has to
    // fall below a third. With 300 wands on the open level, at most 99 would pass on the closed
    // one.
    EXPECT_LT(closed * 3, open);
}

TEST_F(PlayerMonsters, OffensiveItemsGrowWithDifficultyAndEarthNeedsAHardHead) {
    // Kinds with such bodies are left out because a monster that passes walls may be given a
    // scroll of earth, as the end of this test shows, and the exact sets below do not contain it.
    auto user = [](int low, int high) {
        return first_kind_where([=](const monster_kind *k, int d) {
            return d >= low && d <= high && !kind_uses_no_items(k) &&
                   !kind_has1(k, mf1::amorphous | mf1::passes_walls | mf1::unsolid);
        });
    };
    const std::set<int> easy = {kind_wand_striking,   kind_potion_acid,     kind_potion_confusion,
                                kind_potion_blindness, kind_potion_sleeping, kind_potion_paralysis,
                                kind_wand_magic_missile};
    monster *weak = stand(user(1, 3), 30, 10);
    EXPECT_EQ(picks(random_offensive_item, weak), easy);
    monster *middling = stand(user(4, 6), 31, 10);
    EXPECT_EQ(picks(random_offensive_item, middling), easy);
    std::set<int> hard = easy;
    for (int k : {kind_wand_sleep, kind_wand_fire, kind_wand_cold, kind_wand_lightning, kind_wand_death})
        hard.insert(k);
    monster *strong = stand(user(8, 60), 32, 10);
    // Twelve kinds, the seven easy ones and five more wands, must all turn up, so this asks for
    // 3000 draws instead of 600.
    EXPECT_EQ(picks(random_offensive_item, strong, 3000), hard);

    // Under an iron helmet the boulders of a scroll of earth do no harm.
    object *helmet = make_object(kind_dwarvish_iron_helm, false, false);
    add_to_minv(middling, helmet);
    // Wearing is recorded on both sides, in the object's mask and in the wearer's. Both are set by
    // hand here, since the helmet was only put into the inventory.
    helmet->worn_mask = worn_bit_helmet;
    middling->worn_mask |= worn_bit_helmet;
    EXPECT_TRUE(picks(random_offensive_item, middling).count(kind_scroll_earth));
    int wall_walker = first_kind_where(
        [](const monster_kind *k, int) { return kind_has1(k, mf1::passes_walls) && !kind_uses_no_items(k); });
    ASSERT_GE(wall_walker, 0);
    EXPECT_TRUE(picks(random_offensive_item, stand(wall_walker, 33, 10)).count(kind_scroll_earth));
}

TEST_F(PlayerMonsters, MiscellaneousItemsKeepToWhoCanUseThem) {
    // A difficulty of at most 5 leaves polymorph open and a living kind leaves life saving open,
    // so this monster can receive the full list. Despite its name, the variable below holds
    // whichever kind fits first.
    int low = first_kind_where([](const monster_kind *k, int d) {
        return d <= 5 && !kind_uses_no_items(k) && !kind_is_nonliving(k);
    });
    ASSERT_GE(low, 0);
    monster *knight = stand(low, 30, 10);
    std::set<int> got = picks(random_misc_item, knight, 3000);
    EXPECT_EQ(got, (std::set<int>{kind_potion_polymorph, kind_wand_polymorph, kind_amulet_of_life_saving,
                                  kind_potion_speed, kind_wand_speed_monster, kind_potion_invisibility,
                                  kind_wand_make_invisible, kind_potion_gain_level}));
    // No polymorph above difficulty 5; no life saving for what never lived.
    int undead = first_kind_where([](const monster_kind *k, int d) {
        return d > 5 && kind_has2(k, mf2::undead) && !kind_uses_no_items(k);
    });
    ASSERT_GE(undead, 0);
    got = picks(random_misc_item, stand(undead, 31, 10), 3000);
    for (int k : {kind_potion_polymorph, kind_wand_polymorph, kind_amulet_of_life_saving})
        EXPECT_FALSE(got.count(k)) << k;
    // A vault guard does not speed up; a peaceful monster does not turn
    // invisible before a hero who could not see it.
    knight->vault_guard = true;
    got = picks(random_misc_item, knight, 3000);
    EXPECT_FALSE(got.count(kind_potion_speed) || got.count(kind_wand_speed_monster));
    // The guard flag is cleared before the peaceful one is set, so each rule is seen by itself.
    knight->vault_guard = false;
    knight->peaceful = true;
    got = picks(random_misc_item, knight, 3000);
    EXPECT_FALSE(got.count(kind_potion_invisibility) || got.count(kind_wand_make_invisible));
    // As with the shopkeeper's digging, an item that is held back leaves the monster with nothing
    // on that draw.
    EXPECT_TRUE(got.count(0));
}

// ---------------------------------------------------------------------------
// Single items handed to monsters

TEST_F(PlayerMonsters, AGivenItemIsFittedToItsNewOwner) {
    monster *knight = stand(mk_knight, 30, 10);
    EXPECT_EQ(give_item(knight, 0), 0);
    EXPECT_EQ(knight->minvent, nullptr);
    for (int i = 0; i < 30; ++i) {
        // The return value is the enchantment of the new item, so the range can be checked without
        // searching the inventory.
        int enchantment = give_item(knight, kind_long_sword);
        EXPECT_GE(enchantment, 3);
        EXPECT_LE(enchantment, 6);
    }
    int prince = first_kind_where([](const monster_kind *k, int) { return kind_has2(k, mf2::prince); });
    ASSERT_GE(prince, 0);
    monster *m = stand(prince, 31, 10);
    for (int i = 0; i < 30; ++i) {
        // Lower bounds only: a prince's weapon is at least +1, and its armour is never below 0.
        EXPECT_GE(give_item(m, kind_mace), 1);
        EXPECT_GE(give_item(m, kind_plate_mail), 0);
    }
    // A demon's blessed things turn cursed; the Book of the Dead is cursed
    // and the Candelabrum comes without candles.
    monster *demon = stand(first_kind_where([](const monster_kind *k, int) {
                               return k->mclass == mclass_demon && !kind_has2(k, mf2::prince);
                           }),
                           32, 10);
    for (int i = 0; i < 40; ++i) give_item(demon, kind_potion_water);
    for (object *o = demon->minvent; o; o = o->next) EXPECT_FALSE(o->blessed);
    give_item(knight, kind_book_of_the_dead);
    give_item(knight, kind_candelabrum);
    for (object *o = knight->minvent; o; o = o->next) {
        if (o->kind == kind_book_of_the_dead) {
            EXPECT_TRUE(o->cursed && !o->blessed);
        }
        // For this object the enchantment field counts the candles, so 0 means an empty holder,
        // which cannot be lit either.
        if (o->kind == kind_candelabrum) {
            EXPECT_TRUE(o->enchantment == 0 && !o->lit && !o->cursed && !o->blessed);
        }
    }
}

}  // namespace
