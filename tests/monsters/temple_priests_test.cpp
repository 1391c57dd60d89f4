// Temple priests beside their altars and the roaming aligned priests and
// Angels, with the altar data their records carry.

#include <cstring>

#include "core/hero.h"
#include "core/movement.h"
#include "dungeon/dungeon.h"
#include "monsters/monster_creation.h"
#include "monsters/temple_priests.h"
#include "tests/core/movement_fixture.h"

namespace {

class TemplePriests : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        temple = room(10, 5, 30, 12, room_temple);
        place_hero(12, 7);
        hero.alignment_type = 1;
        reset_kind_vitals();
    }
    void TearDown() override {
        // Made through the creation code, so not in the fixture's own list.
        while (monster *m = fmon) {
            fmon = m->next;
            remove_monster_at(m->x, m->y);
            while (object *o = m->minvent) {
                obj_extract_self(o);
                dealloc_obj(o);
            }
            free_monster_record(m);
        }
        monsters.clear();
        reset_kind_vitals();
        MovementLevel::TearDown();
    }
    room_info *temple = nullptr;
};

TEST_F(TemplePriests, APriestStandsEastOfItsAltarWithItsData) {
    set(20, 8, terrain_altar, 4 | altar_shrine);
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
    ASSERT_GE(m->extension_length, priest_extension_size);
    const uint8_t *ext = monster_extension(m);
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
        m->asleep = true;
        set(20, 8, row.terrain, row.flags);
        place_hero(row.inside ? 12 : 40, row.inside ? 7 : 15);
        std::strcpy(hero.rooms_here, rooms_at_square(hero.x, hero.y, 0));
        anger_temple_priest();
        EXPECT_EQ(m->asleep, !row.angry);
        EXPECT_EQ(m->peaceful, !row.angry);
        EXPECT_EQ(m->temple_priest, !row.roams);
        EXPECT_EQ(m->minion, row.roams);
        if (row.roams) {
            EXPECT_EQ(monster_extension(m)[1], 0);
        }
        EXPECT_EQ(find_temple_priest(room_index(temple) + room_number_offset) == m, !row.roams);
        remove_monster_at(m->x, m->y);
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
        int mask, alignment;
    } rows[] = {{0, alignment_none}, {1, -1}, {2, 0}, {4, 1}, {2 | altar_shrine, 0}};
    for (const auto &row : rows) EXPECT_EQ(altar_mask_alignment(row.mask), row.alignment) << row.mask;
}

TEST_F(TemplePriests, OnlyPriestsAndAngelsRoamAsMinions) {
    EXPECT_EQ(create_roaming_minion(mk_jackal, 1, 20, 8, 1), nullptr);
    // An Angel of the hero's own alignment that is not peaceful is a renegade.
    monster *renegade = create_roaming_minion(mk_angel, 1, 20, 8, 0);
    ASSERT_NE(renegade, nullptr);
    EXPECT_TRUE(renegade->minion);
    EXPECT_FALSE(renegade->peaceful);
    EXPECT_EQ(static_cast<int8_t>(monster_extension(renegade)[0]), 1);
    EXPECT_EQ(monster_extension(renegade)[1], 1);
    monster *chaotic = create_roaming_minion(mk_aligned_priest, -1, 22, 8, 0);
    ASSERT_NE(chaotic, nullptr);
    EXPECT_EQ(static_cast<int8_t>(monster_extension(chaotic)[0]), -1);
    EXPECT_EQ(monster_extension(chaotic)[1], 0) << "another god's servant is no renegade";
    // A level's aligned monster of another kind is made all the same.
    monster *jackal = make_aligned_monster(mk_jackal, 24, 8, 4, -1);
    ASSERT_NE(jackal, nullptr);
    EXPECT_FALSE(jackal->minion);
}

}  // namespace
