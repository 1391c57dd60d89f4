// Temple priests beside their altars and the roaming aligned priests and
// Angels, with the altar data their records carry.

#include <cstring>

#include <string>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/movement.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "magic/magic.h"
#include "monsters/monster_turn.h"
#include "dungeon/dungeon.h"
#include "monsters/monster_creation.h"
#include "monsters/temple_priests.h"
#include "tests/core/movement_fixture.h"
#include "tests/monsters/made_monsters.h"

namespace {

// Checks how temple priests and roaming minions are made, talk, take gifts, guard their shrine,
// move and are named, on a level with one lit temple. A test usually makes an altar and priest
// through tended_temple, sets the hero's square and room strings with enter, calls the function
// under test, then reads the monster record, the hero's fields and the message lines through said.
// Hero, monster list, role and messages are shared global state, so tests reset what an earlier
// call changed, and TearDown frees the monsters and restores the role.
class TemplePriests : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        temple = room(10, 5, 30, 12, room_temple);
        // Lit, so that the hero sees who speaks.
        temple->lit = true;
        // The bounds reach one square past the room's 10 to 30 by 5 to 12 on each side, so its
        // walls are lit as well.
        for (int x = 9; x <= 31; ++x)
            for (int y = 4; y <= 13; ++y) level_cell(x, y).flags |= cell_lit;
        place_hero(12, 7);
        // Matches the lawful altar of tended_temple, so the hero shares the priest's god unless a
        // test changes this.
        hero.alignment_type = 1;
        reset_kind_vitals();
        // The role is a global, so it is kept here for TearDown to put back after this suite has
        // swapped in the first table entry.
        saved_role = hero_role;
        hero_role = role_table[0];
        answer_line_prompts_from_queue();
    }
    void TearDown() override {
        // Made through the creation code, so not in the fixture's own list.
        while (monster *m = fmon) {
            // The list head moves on before the record is freed, since m->next can't be read
            // afterwards.
            fmon = m->next;
            remove_monster_at(m->x, m->y);
            // Takes the head of the inventory again each time round, so the loop ends only because
            // extracting an object unlinks it from minvent.
            while (object *o = m->minvent) {
                obj_extract_self(o);
                dealloc_obj(o);
            }
            free_monster_record(m);
        }
        // Records on fmon are freed by now, so the fixture's own list is emptied before the base
        // TearDown runs and could meet them again.
        monsters.clear();
        reset_kind_vitals();
        hero_role = saved_role;
        MovementLevel::TearDown();
    }
    // The hero stands at (x, y) with that square's rooms, having come from
    // outside any temple.
    void enter(int x, int y) {
        // The room string is computed for the new square, and an empty rooms_before makes this an
        // arrival; enter_temple stays silent when the temple is already listed there.
        place_hero(x, y);
        std::strcpy(hero.rooms_here, rooms_at_square(x, y, 0));
        hero.rooms_before[0] = 0;
    }
    // A lawful temple with its shrine at (20, 8) and its priest beside it.
    monster *tended_temple() {
        set(20, 8, terrain_altar, altar_lawful | altar_shrine);
        // The altar has to be set first, because the priest's record takes its alignment from the
        // altar found at these coordinates.
        return create_temple_priest(hero.level, temple, 20, 8, false);
    }
    // Room strings and priest records hold the room index plus this offset, so the bare index
    // would not match them.
    int temple_number() const { return room_index(temple) + room_number_offset; }
    static bool said(const char *text) {
        // Looks for a substring in the lines gathered since the last clear, so a test that repeats
        // a message must clear movement_lines first.
        for (const std::string &line : movement_lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    room_info *temple = nullptr;
    role_info saved_role;
};

TEST_F(TemplePriests, APriestStandsEastOfItsAltarWithItsData) {
    set(20, 8, terrain_altar, 4 | altar_shrine);
    // Stands on the very square the priest needs, one east of the altar, to force the displacement
    // checked below.
    monster *occupant = put_monster(mk_jackal, 21, 8);
    monster *m = create_temple_priest(hero.level, temple, 20, 8, false);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->kind, kind_of(mk_aligned_priest));
    EXPECT_EQ(m->x, 21);
    EXPECT_EQ(m->y, 8);
    EXPECT_FALSE(occupant->x == 21 && occupant->y == 8) << "the square's occupant is moved away";
    EXPECT_TRUE(m->temple_priest);
    EXPECT_TRUE(m->peaceful);
    EXPECT_FALSE(m->asleep);
    // The length is asserted before the bytes are read, so a record that is too short stops the
    // test here.
    ASSERT_GE(m->extension_length, priest_extension_size);
    const uint8_t *ext = monster_extension(m);
    // The alignment is a signed value kept in an unsigned byte; without the cast a chaotic -1
    // would read as 255.
    EXPECT_EQ(static_cast<int8_t>(ext[0]), 1) << "a lawful altar, the shrine bit aside";
    EXPECT_EQ(ext[1], room_index(temple) + room_number_offset);
    EXPECT_EQ(ext[2], 20);
    EXPECT_EQ(ext[3], 8);
    EXPECT_EQ(static_cast<int8_t>(ext[4]), hero.level.dungeon);
    EXPECT_EQ(static_cast<int8_t>(ext[5]), hero.level.level);
    int books = 0;
    for (object *o = m->minvent; o; o = o->next) books += o->object_class == spellbook_class;
    EXPECT_GE(books, 2);
    EXPECT_LE(books, 4);
}

// A desecrated temple's priest wakes angry; once its altar is gone or serves
// another god it leaves the temple and roams as a minion.
TEST_F(TemplePriests, ADesecratedTemplesPriestTurnsOnTheHero) {
    // Terrain and flags describe the altar square after the priest has been made, and the three
    // booleans say where the hero stands and what should become of the priest.
    struct {
        const char *name;
        int terrain, flags;
        bool inside, angry, roams;
    } rows[] = {
        {"altar intact", terrain_altar, 4 | altar_shrine, true, true, false},
        {"altar converted", terrain_altar, 1, true, true, true},
        {"altar dug away", terrain_room, 0, true, true, true},
        {"hero outside the temple", terrain_altar, 4 | altar_shrine, false, false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        set(20, 8, terrain_altar, 4 | altar_shrine);
        monster *m = create_temple_priest(hero.level, temple, 20, 8, false);
        ASSERT_NE(m, nullptr);
        // Put to sleep so that waking shows; a priest that was already awake would prove nothing.
        m->asleep = true;
        set(20, 8, row.terrain, row.flags);
        // (12, 7) lies inside the temple and (40, 15) beyond its east wall at x 31.
        place_hero(row.inside ? 12 : 40, row.inside ? 7 : 15);
        // anger_temple_priest is given no priest or room, so the hero's room string must agree
        // with the new square before the call.
        std::strcpy(hero.rooms_here, rooms_at_square(hero.x, hero.y, 0));
        anger_temple_priest();
        EXPECT_EQ(m->asleep, !row.angry);
        EXPECT_EQ(m->peaceful, !row.angry);
        EXPECT_EQ(m->temple_priest, !row.roams);
        EXPECT_EQ(m->minion, row.roams);
        if (row.roams) {
            // This byte held the temple's room number; for a minion it is the renegade mark, so a
            // leftover number would make the priest look like a renegade.
            EXPECT_EQ(monster_extension(m)[1], 0);
        }
        // Compares two truth values: a priest that stays must be found by its room number, and one
        // that roams must not be.
        EXPECT_EQ(find_temple_priest(room_index(temple) + room_number_offset) == m, !row.roams);
        // Each row needs a temple with a single priest, so this one is unlinked and freed before
        // the next is made.
        remove_monster_at(m->x, m->y);
        // Correct only while m heads the list, as the monster made last in this row.
        fmon = m->next;
        while (object *o = m->minvent) {
            obj_extract_self(o);
            dealloc_obj(o);
        }
        free_monster_record(m);
    }
}

TEST_F(TemplePriests, AltarMasksGiveTheirAlignments) {
    struct {
        // Mask bits 1, 2 and 4 give -1, 0 and 1. An empty mask gives alignment_none, which keeps
        // "no god" apart from neutral 0, and the shrine bit changes nothing.
        int mask, alignment;
    } rows[] = {{0, alignment_none}, {1, -1}, {2, 0}, {4, 1}, {2 | altar_shrine, 0}};
    for (const auto &row : rows) EXPECT_EQ(altar_mask_alignment(row.mask), row.alignment) << row.mask;
}

TEST_F(TemplePriests, OnlyPriestsAndAngelsRoamAsMinions) {
    // A kind that is neither priest nor Angel is refused with null, so callers must check the
    // result.
    EXPECT_EQ(create_roaming_minion(mk_jackal, 1, 20, 8, 1), nullptr);
    // An Angel of the hero's own alignment that is not peaceful is a renegade.
    monster *renegade = create_roaming_minion(mk_angel, 1, 20, 8, 0);
    ASSERT_NE(renegade, nullptr);
    EXPECT_TRUE(renegade->minion);
    EXPECT_FALSE(renegade->peaceful);
    EXPECT_EQ(static_cast<int8_t>(monster_extension(renegade)[0]), 1);
    // For a minion the second byte marks a renegade: alignment 1 equals the hero's and the last
    // argument asked for a hostile one.
    EXPECT_EQ(monster_extension(renegade)[1], 1);
    monster *chaotic = create_roaming_minion(mk_aligned_priest, -1, 22, 8, 0);
    ASSERT_NE(chaotic, nullptr);
    EXPECT_EQ(static_cast<int8_t>(monster_extension(chaotic)[0]), -1);
    EXPECT_EQ(monster_extension(chaotic)[1], 0) << "another god's servant is no renegade";
    // A level's aligned monster of another kind is made all the same.
    monster *jackal = make_aligned_monster(mk_jackal, 24, 8, 4, -1);
    ASSERT_NE(jackal, nullptr);
    // The jackal is created, but without the minion flag, so its record isn't to be read as minion
    // data.
    EXPECT_FALSE(jackal->minion);
}

// A level-10 hero giving 2000 is pious, and blessed only while less than
// twice the gift remains; refusing costs a coaligned hero a point.
TEST_F(TemplePriests, OfferingsAreRewardedByTheirSize) {
    // Gold is the purse before the gift. From 5000, giving 2000 leaves 3000, below 4000, so the
    // blessing comes; from 7000 it leaves 5000 and none comes. A gift of 100 is called cheap with
    // 4900 left but is thanked with 50 left.
    struct {
        int gold;
        const char *typed;
        const char *line;
        bool blessed;
        int record_change;
    } rows[] = {
        {5000, "2000", "\"Thou art indeed a pious individual.\"", true, 0},
        {7000, "2000", "\"Thou art indeed a pious individual.\"", false, 0},
        {5000, "0", "\"Thou shalt regret thine action!\"", false, -1},
        {5000, "100", "\"Cheapskate.\"", false, 0},
        {150, "100", "\"I thank thee for thy contribution.\"", false, 0},
        {20000, "9000", "\"Thy selfless generosity is deeply appreciated.\"", false, 2},
    };
    monster *priest = tended_temple();
    ASSERT_NE(priest, nullptr);
    enter(12, 7);
    // The size of a gift is judged against the hero's level, so the amounts in the rows hold for
    // level 10 only.
    hero.experience_level = 10;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed);
        movement_lines().clear();
        hero.gold = row.gold;
        // Reset for each row so that record_change is measured from 5 and doesn't add up across
        // rows.
        hero.alignment_record = 5;
        // Cleared so that a blessing from an earlier row can't pass for one given in this row.
        set_property_timeout(prop_clairvoyant, 0);
        // The answer must be queued before the chat, which asks for the amount while it runs.
        typed_lines().push_back(row.typed);
        temple_priest_chat(priest);
        EXPECT_TRUE(said("asks you for a contribution for the temple."));
        EXPECT_TRUE(said(row.line));
        EXPECT_EQ(said("I bestow upon thee a blessing."), row.blessed);
        EXPECT_EQ(property_timeout(prop_clairvoyant) >= 500, row.blessed);
        EXPECT_EQ(hero.alignment_record, 5 + row.record_change);
        EXPECT_TRUE(priest->peaceful);
    }
}

TEST_F(TemplePriests, APennilessHeroGetsAlmsOrASermon) {
    monster *priest = tended_temple();
    ASSERT_NE(priest, nullptr);
    enter(12, 7);
    hero.gold = 0;
    // Enough for the priest to spare two coins, which is what tells alms from the sermon further
    // down.
    priest->gold = 5;
    int religious = hero.conduct[conduct_religious];
    temple_priest_chat(priest);
    EXPECT_TRUE(said("gives you two bits for an ale."));
    EXPECT_EQ(hero.conduct[conduct_religious], religious + 1) << "every chat with a priest counts once";
    EXPECT_EQ(hero.gold, 2);
    // The two coins just received are taken away again, since a hero with gold is asked for a
    // contribution instead.
    hero.gold = 0;
    priest->gold = 0;
    temple_priest_chat(priest);
    EXPECT_TRUE(said("preaches the virtues of poverty."));
    // Both purses are still empty, so only the negative record turns the sermon into a refusal.
    // The messages aren't cleared between these chats, but each expected text is a different one.
    hero.alignment_record = -1;
    temple_priest_chat(priest);
    EXPECT_TRUE(said("is not interested."));
    // Asleep, it wakes angry and grumbles.
    priest->asleep = true;
    temple_priest_chat(priest);
    // The priest's sex isn't set by this test, so either pronoun is accepted.
    EXPECT_TRUE(said("breaks out of his reverie!") || said("breaks out of her reverie!"));
    EXPECT_FALSE(priest->peaceful);
}

TEST_F(TemplePriests, EnteringATendedTempleGreetsTheHero) {
    struct {
        // Peace needs both a shared alignment and a record that isn't too low: the second row
        // spoils the record, the third the alignment.
        int alignment, record;
        const char *feeling;
    } rows[] = {
        {1, 0, "You experience a strange sense of peace."},
        {1, -4, "You have a strange forbidding feeling..."},
        {-1, 0, "You have a strange forbidding feeling..."},
    };
    monster *priest = tended_temple();
    ASSERT_NE(priest, nullptr);
    for (const auto &row : rows) {
        movement_lines().clear();
        hero.alignment_type = static_cast<int8_t>(row.alignment);
        hero.alignment_record = row.record;
        enter(12, 7);
        enter_temple(temple_number());
        EXPECT_TRUE(said("Pilgrim, you enter a sacred place!")) << row.feeling;
        EXPECT_TRUE(said(row.feeling)) << row.feeling;
    }
    // Coming from inside the temple says nothing.
    movement_lines().clear();
    // With the same rooms before and after, the hero hasn't newly entered the temple.
    std::strcpy(hero.rooms_before, hero.rooms_here);
    enter_temple(temple_number());
    EXPECT_TRUE(movement_lines().empty());
}

// An untended temple makes a ghost one time in five; a blind hero only
// senses it.
TEST_F(TemplePriests, AnUntendedTempleMayRaiseAGhost) {
    // No priest is created in this test, which is what makes the temple untended.
    enter(12, 7);
    int ghosts = 0;
    const int visits = 400;
    for (int i = 0; i < visits; ++i) {
        movement_lines().clear();
        // A ghost leaves this at -3, so it is zeroed before each visit for the check to see only
        // the present one.
        multi_turns = 0;
        enter_temple(temple_number());
        if (said("An enormous ghost appears next to you!")) {
            ++ghosts;
            EXPECT_EQ(multi_turns, -3);
            EXPECT_STREQ(wake_message, "You regain your composure.");
        }
        // Removes the ghost so that they don't pile up around the hero over 400 visits.
        free_made_monsters();
    }
    multi_turns = 0;
    // 400 visits should give about 80 ghosts, and counts from 51 to 109 pass. The standard
    // deviation is 8, so chance alone rarely falls outside.
    EXPECT_GT(ghosts, visits / 5 - 30);
    EXPECT_LT(ghosts, visits / 5 + 30);

    hero.properties[prop_blinded].intrinsic = 100;
    enter(12, 7);
    bool sensed = false;
    // At one chance in five, 60 visits all miss about once in 700,000 runs, so the loop can stop
    // at the first presence sensed.
    for (int i = 0; i < 60 && !sensed; ++i) {
        movement_lines().clear();
        enter_temple(temple_number());
        sensed = said("You sense a presence close by!");
        EXPECT_FALSE(said("An enormous ghost appears next to you!"));
        free_made_monsters();
    }
    multi_turns = 0;
    hero.properties[prop_blinded].intrinsic = 0;
    EXPECT_TRUE(sensed);
}

TEST_F(TemplePriests, TheSanctuaryNeedsAPeacefulCoalignedPriestAndAShrine) {
    monster *priest = tended_temple();
    ASSERT_NE(priest, nullptr);
    enter(12, 7);
    monster *inside = put_monster(mk_jackal, 14, 7);
    monster *outside = put_monster(mk_jackal, 40, 15);
    // Given a monster, the call judges the monster's own square, so the zero coordinates don't
    // matter; with a null monster, as below, the coordinates are used.
    EXPECT_TRUE(in_sanctuary(inside, 0, 0));
    EXPECT_FALSE(in_sanctuary(outside, 0, 0)) << "it stands outside the hero's temple";
    EXPECT_TRUE(in_sanctuary(nullptr, 15, 9));
    monster *angel = put_monster(mk_angel, 16, 7);
    EXPECT_FALSE(in_sanctuary(angel, 0, 0)) << "minion kinds pay it no heed";
    hero.alignment_record = -4;
    EXPECT_FALSE(in_sanctuary(inside, 0, 0)) << "the hero has sinned";
    // Each condition is put back before the next is spoiled, so a failed check points to one
    // cause.
    hero.alignment_record = 0;
    hero.alignment_type = -1;
    EXPECT_FALSE(in_sanctuary(inside, 0, 0)) << "another god's priest";
    hero.alignment_type = 1;
    priest->peaceful = false;
    EXPECT_FALSE(in_sanctuary(inside, 0, 0));
}

TEST_F(TemplePriests, PriestsAreNamedByTheirGods) {
    // The names are asked for rather than written out, so the expected phrases follow the role's
    // gods.
    const std::string lawful = god_name_of(1), chaotic = god_name_of(-1);
    monster *priest = tended_temple();
    ASSERT_NE(priest, nullptr);
    // Set by hand because the title, priest or priestess, depends on it.
    priest->female = false;
    char buffer[120];
    EXPECT_EQ(std::string(priest_phrase(priest, buffer, sizeof buffer, false, false)), "the priest of " + lawful);
    priest->female = true;
    // The last argument asks for the word "invisible"; the priest itself hasn't been made so.
    EXPECT_EQ(std::string(priest_phrase(priest, buffer, sizeof buffer, false, true)),
              "the invisible priestess of " + lawful);
    // Lawful like the hero yet not peaceful, which makes it a renegade; the Angel below is
    // peaceful and gets no such word.
    monster *renegade = create_roaming_minion(mk_aligned_priest, 1, 30, 10, 0);
    ASSERT_NE(renegade, nullptr);
    renegade->female = false;
    EXPECT_EQ(std::string(priest_phrase(renegade, buffer, sizeof buffer, false, false)),
              "the renegade priest of " + lawful);
    monster *angel = create_roaming_minion(mk_angel, -1, 32, 10, 1);
    ASSERT_NE(angel, nullptr);
    EXPECT_EQ(std::string(priest_phrase(angel, buffer, sizeof buffer, false, false)), "the Angel of " + chaotic);
    angel->tameness = 10;
    EXPECT_EQ(std::string(priest_phrase(angel, buffer, sizeof buffer, false, false)),
              "the guardian Angel of " + chaotic);
    monster *elemental = send_god_minion(-1, false);
    ASSERT_NE(elemental, nullptr);
    // The kind sent isn't fixed by the call, so the expected phrase is built from the name of
    // whatever came.
    EXPECT_EQ(std::string(priest_phrase(elemental, buffer, sizeof buffer, false, false)),
              std::string("the ") + elemental->kind->name + " of " + chaotic);
    // A damaged alignment byte names no god of the hero's pantheon.
    monster_extension(angel)[0] = 7;
    EXPECT_EQ(std::string(priest_phrase(angel, buffer, sizeof buffer, false, false)), "the guardian Angel of Moloch");
}

// Standing on the altar, the hero is struck from the temple's wall.
TEST_F(TemplePriests, HarmingThePriestOnItsAltarBringsTheBoltFromAWall) {
    monster *priest = tended_temple();
    ASSERT_NE(priest, nullptr);
    // Resistance and 500 hit points keep the hero alive through the repeated bolts.
    hero.properties[prop_shock_resistance].intrinsic |= from_outside;
    hero.hp = hero.hp_max = 500;
    enter(20, 8);
    bool struck = false;
    // From the altar the bolt may start at a wall that is too far away, so up to ten tries are
    // allowed for one to come.
    for (int i = 0; i < 10 && !struck; ++i) {
        movement_lines().clear();
        shrine_god_strikes_hero(priest);
        bool roared = said("Thou shalt suffer!") || said("How darest thou harm my servant!") ||
                      said("Thou dost profane my shrine!");
        // The first letter is left out so that the match holds with or without a capital B.
        struck = said("olt of lightning");
        // The god's words and the bolt must come together or not at all.
        EXPECT_EQ(roared, struck) << "a wall too far off sends nothing";
    }
    EXPECT_TRUE(struck) << "the bolt flew at the hero";
    // Off the altar and lined up with it, the bolt comes every time.
    enter(20, 11);
    // (20, 11) shares the altar's column, so no luck is involved and five strikes in a row must
    // all land.
    for (int i = 0; i < 5; ++i) {
        movement_lines().clear();
        shrine_god_strikes_hero(priest);
        EXPECT_TRUE(said("olt of lightning"));
    }
    // Outside the temple nothing happens.
    enter(40, 15);
    movement_lines().clear();
    shrine_god_strikes_hero(priest);
    EXPECT_TRUE(movement_lines().empty());
}

TEST_F(TemplePriests, APriestKeepsNearItsAltarAndAnAngryOneAttacks) {
    monster *priest = tended_temple();
    ASSERT_NE(priest, nullptr);
    enter(12, 7);
    remove_monster_at(priest->x, priest->y);
    // Eight columns east and three rows south of the altar, so the priest has to walk back to pass
    // the checks below.
    put_monster_at(priest, 28, 11);
    // Unseen by it, the hero is not kept in line with.
    hero.properties[prop_invisible].intrinsic = 100;
    for (int turn = 0; turn < 30; ++turn) priest_turn(priest);
    hero.properties[prop_invisible].intrinsic = 0;
    // It isn't expected to stand still, only to end within two squares of the altar in each
    // direction.
    EXPECT_LE(std::abs(priest->x - 20), 2);
    EXPECT_LE(std::abs(priest->y - 8), 2);

    // Beside the hero an angry priest strikes.
    hero.hp = hero.hp_max = 5000;
    priest->peaceful = false;
    remove_monster_at(priest->x, priest->y);
    put_monster_at(priest, 13, 7);
    // The priest aims at where it believes the hero is, and its turns against an unseen hero may
    // have left another square here.
    priest->believed_x = static_cast<uint8_t>(hero.x);
    priest->believed_y = static_cast<uint8_t>(hero.y);
    movement_lines().clear();
    // 0 means the priest spent its turn without moving; -1, expected at the end, leaves the move
    // to the ordinary monster code.
    EXPECT_EQ(priest_turn(priest), 0);
    EXPECT_FALSE(movement_lines().empty()) << "the blow is told";
    EXPECT_EQ(priest->x, 13);

    // Out of its temple it moves as any monster does.
    remove_monster_at(priest->x, priest->y);
    put_monster_at(priest, 40, 15);
    EXPECT_EQ(priest_turn(priest), -1);
}

}  // namespace
