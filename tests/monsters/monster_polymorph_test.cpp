// Monsters changing kind: the hit-point rule, the forms shape-changers take,
// eggs, kinds gone by genocide, and the golems' elemental effects.

#include <cstdio>
#include <string>
#include <vector>

#include "core/hero.h"
#include "core/flags.h"
#include "display/monster_names.h"
#include "frontend/window_port.h"
#include "core/light_sources.h"
#include "monsters/worms.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_life.h"
#include "monsters/monster_polymorph.h"
#include "monsters/monster_reactions.h"
#include "core/timers.h"
#include "monsters/monster_turn.h"
#include "objects/objects.h"
#include "tests/core/movement_fixture.h"

namespace {

// Checks what happens to a monster's record when it changes kind: level, hit points, belongings,
// names, disguises and the kinds it may become. A typical test puts monsters in the fixture's one
// room, sets the few fields that matter, calls the game function and then reads the record or the
// message lines. The genocide flags in kind_vitals are shared by the whole program, so they are
// reset before each test; light sources and worm tails, which a form change can leave behind, are
// released after it.
class MonsterPolymorph : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        room(10, 5, 30, 12);
        place_hero(12, 7);
        reset_kind_vitals();
    }
    // The light sources are looked up by the monster's address, so they go while the records on
    // fmon still exist and before the base class does its own clean-up. A randomly chosen form may
    // be a light emitter or a long worm even though the test did not ask for one.
    void TearDown() override {
        for (monster *m = fmon; m; m = m->next) del_light_source(light_owner_monster, m);
        free_all_worms();
        MovementLevel::TearDown();
    }
    // The first kind that comes out at this adjusted level now.
    static int kind_at_level(int level) {
        // Light emitters and the long worm are passed over because their forms bring light sources
        // or worm segments with them, and the hit-point test wants a change of level alone. The
        // level compared is the adjusted one, which is the level the monster will have after the
        // change.
        for (int k = 0; k < random_kind_limit; ++k)
            if (adjusted_monster_level(kind_of(k)) == level && !kind_has2(kind_of(k), mf2::human) &&
                !emits_light(kind_of(k)) && k != mk_long_worm)
                return k;
        return -1;
    }
};

TEST_F(MonsterPolymorph, HitPointsScaleWithTheLevels) {
    // The hit points keep their ratio to the level. From 5 to 10 they double, 20 to 40 and 40 to
    // 80. From level 0, 3 becomes 12, which fits 3 * (2 * 8) / 4. From 8 to 1, both 1/8 and 2/8
    // round down to 0 and are raised to 1.
    struct {
        int level, hp, max_hp, new_level, hp_after, max_after;
    } rows[] = {
        {5, 20, 40, 10, 40, 80},
        {0, 3, 4, 2, 12, 16},  // level 0 divides by 4
        {8, 1, 2, 1, 1, 1},    // never below 1
    };
    for (const auto &row : rows) {
        int k = kind_at_level(row.new_level);
        ASSERT_GE(k, 0) << row.new_level;
        monster *m = put_monster(mk_jackal, 20, 8);
        m->level = static_cast<uint8_t>(row.level);
        m->hit_points = row.hp;
        m->max_hit_points = row.max_hp;
        ASSERT_TRUE(change_monster_form(m, kind_of(k), false, false));
        EXPECT_EQ(m->kind, kind_of(k));
        EXPECT_EQ(m->level, row.new_level);
        EXPECT_EQ(m->hit_points, row.hp_after) << row.level << " to " << row.new_level;
        EXPECT_EQ(m->max_hit_points, row.max_after);
        remove_monster_at(20, 8);
    }
    monster *m = put_monster(mk_jackal, 22, 8);
    EXPECT_FALSE(change_monster_form(m, kind_of(mk_jackal), false, false)) << "the same kind";
    kind_vitals[mk_gnome_lord].flags |= vital_genocided;
    EXPECT_FALSE(change_monster_form(m, kind_of(mk_gnome_lord), false, false)) << "a genocided kind";
}

TEST_F(MonsterPolymorph, ShapeChangersNeverTakeTheGenericRaceKinds) {
    monster *chameleon = put_monster(mk_chameleon, 20, 8);
    chameleon->shape_changer = shape_changer_chameleon;
    int animals = 0;
    constexpr int trials = 3000;
    for (int i = 0; i < trials; ++i) {
        int k = choose_shape_changer_form(chameleon);
        // With a share q of animals among the random picks the expected rate is 1/3 + 2/3 * q, so
        // q = 0.3 would give about 0.53. The bound of 1/3 alone needs no knowledge of q, and 3000
        // trials keep the sampling error under 0.01.
        animals += kind_has1(kind_of(k), mf1::animal);
    }
    // A third chosen among animals, and the rest at random, some of them animals too.
    EXPECT_GT(animals / double(trials), 1.0 / 3);
    for (int i = 0; i < 300; ++i) {
        // A null kind leaves the choice to change_monster_form. Its result is ignored because a
        // refused change just leaves the previous form, which must pass the same two checks.
        change_monster_form(chameleon, nullptr, true, false);
        int k = monsndx(chameleon->kind);
        EXPECT_TRUE(k != mk_orc && k != mk_giant && k != mk_human && k != mk_elf) << k;
        EXPECT_FALSE(kind_has2(chameleon->kind, mf2::no_polymorph)) << k;
    }
}

TEST_F(MonsterPolymorph, EggsAndGenocide) {
    struct {
        int kind, hatches;
    } rows[] = {
        {mk_killer_bee, mk_killer_bee},
        {mk_scorpius, mk_scorpion},
        {mk_gargoyle, mk_gargoyle},
        {mk_jackal, -1},
        // The little form hatches from the eggs of its grown-up layer.
        {mk_cockatrice, mk_chickatrice},
        {mk_chickatrice, mk_chickatrice},
        {mk_red_dragon, mk_baby_red_dragon},
        {mk_crocodile, mk_baby_crocodile},
        {mk_little_dog, -1},
    };
    for (const auto &row : rows) EXPECT_EQ(hatchable_kind(row.kind), row.hatches) << row.kind;
    int queen_eggs = 0;
    // 7700 draws at 1 in 77 give 100 on average with a standard deviation near 10, so the margin
    // of 40 is about four deviations and a chance failure is rare.
    for (int i = 0; i < 7700; ++i) queen_eggs += laid_egg_kind(mk_queen_bee, false) == mk_queen_bee;
    EXPECT_NEAR(queen_eggs, 100, 40) << "1 in 77 a queen lays a queen's egg";
    EXPECT_EQ(laid_egg_kind(mk_queen_bee, true), mk_killer_bee);
    // Only the baby is marked. With true the adult counts as gone through its young form, with
    // false its own flag decides, and -1 is no kind and so is not reported gone.
    kind_vitals[mk_baby_red_dragon].flags |= vital_genocided;
    EXPECT_TRUE(species_gone(mk_red_dragon, true));
    EXPECT_FALSE(species_gone(mk_red_dragon, false));
    EXPECT_FALSE(species_gone(-1, true));
}

TEST_F(MonsterPolymorph, AGenocideClearsItsKindsOutOfTheLevel) {
    kind_vitals[mk_jackal].flags |= vital_genocided;
    kind_vitals[mk_doppelganger].flags |= vital_genocided;
    monster *jackal = put_monster(mk_jackal, 20, 8);
    monster *newt = put_monster(mk_newt, 21, 8);
    // A chameleon in a jackal's form lives on in another; a doppelganger dies in any form.
    monster *chameleon = put_monster(mk_jackal, 22, 8);
    // kind holds the present form and shape_changer the true identity, and the purge has to weigh
    // both: here the form is genocided but the identity is not, and for the doppelganger below it
    // is the other way round.
    chameleon->shape_changer = shape_changer_chameleon;
    monster *doppelganger = put_monster(mk_newt, 23, 8);
    doppelganger->shape_changer = shape_changer_doppelganger;

    object *jackal_egg = put(kind_egg, 25, 10);
    jackal_egg->corpse_kind = mk_jackal;
    schedule_egg_hatch(jackal_egg);
    object *newt_egg = put(kind_egg, 26, 10);
    newt_egg->corpse_kind = mk_newt;
    schedule_egg_hatch(newt_egg);
    // An egg in a box in the hero's pack is found too.
    object *box = carry(kind_large_box);
    object *boxed_egg = make_object(kind_egg, false, false);
    boxed_egg->corpse_kind = mk_jackal;
    add_to_container(box, boxed_egg);
    schedule_egg_hatch(boxed_egg);
    // A timer that never started would make the zero counts after the purge meaningless.
    ASSERT_TRUE(jackal_egg->timer_count && newt_egg->timer_count && boxed_egg->timer_count);

    purge_genocided_monsters();

    EXPECT_LE(jackal->hit_points, 0);
    EXPECT_LE(doppelganger->hit_points, 0);
    EXPECT_GT(newt->hit_points, 0);
    EXPECT_GT(chameleon->hit_points, 0);
    EXPECT_NE(chameleon->kind, kind_of(mk_jackal));
    EXPECT_EQ(jackal_egg->timer_count, 0);
    EXPECT_EQ(boxed_egg->timer_count, 0);
    EXPECT_NE(newt_egg->timer_count, 0);
    // The surviving egg still has a running timer that refers to it, so it is stopped before the
    // level is torn down.
    cancel_egg_hatch(newt_egg);
    while (object *inside = box->contents) {
        obj_extract_self(inside);
        dealloc_obj(inside);
    }
}

TEST_F(MonsterPolymorph, TheNewBodyLetsGoOfWhatItCannotHold) {
    // A hill giant wields a dagger and carries a boulder; as a jackal it can
    // hold neither, as another giant it keeps both.
    struct {
        int into;
        bool keeps;
    } rows[] = {{mk_jackal, false}, {mk_stone_giant, true}};
    for (const auto &row : rows) {
        movement_lines().clear();
        monster *m = put_monster(mk_hill_giant, 20, 8);
        object *dagger = make_object(kind_dagger, false, false);
        add_to_minv(m, dagger);
        m->wielded = dagger;
        // Wielding is recorded twice, in the monster's pointer and in the object's worn mask, and
        // the form change must clear both or neither.
        dagger->worn_mask = worn_weapon_bit;
        object *boulder = make_object(kind_boulder, false, false);
        add_to_minv(m, boulder);
        ASSERT_TRUE(change_monster_form(m, kind_of(row.into), false, false));
        EXPECT_EQ(dagger->location == loc_floor, !row.keeps) << row.into;
        EXPECT_EQ(boulder->location == loc_floor, !row.keeps) << row.into;
        EXPECT_EQ(m->wielded == dagger, row.keeps) << row.into;
        if (!row.keeps) {
            EXPECT_EQ(dagger->worn_mask, 0u);
            EXPECT_EQ(m->weapon_check, weapon_check_none);
            EXPECT_EQ(dagger->x, 20);
            EXPECT_EQ(boulder->y, 8);
            EXPECT_EQ(m->minvent, nullptr);
        }
        remove_monster_at(20, 8);
    }
}

TEST_F(MonsterPolymorph, TheFormChangeNamesTheOldFormByItsKindNotItsGivenName) {
    lit_room(10, 5, 30, 12);
    place_hero(12, 7);
    monster *m = put_monster(mk_jackal, 14, 7);
    m = set_monster_name(m, "Pip");
    // Naming can move the monster to a new record, so the fixture's list has to follow or its
    // clean-up would use the old address.
    monsters.back() = m;
    movement_lines().clear();
    ASSERT_TRUE(change_monster_form(m, kind_of(mk_coyote), false, true));
    EXPECT_TRUE(said("The jackal turns into Pip!")) << all_lines();
}

// A golem turned to stone is told of by the stone golem's kind, whatever it
// is called.
TEST_F(MonsterPolymorph, AGolemTurnedToStoneIsNowAStoneGolemByName) {
    lit_room(10, 5, 30, 12);
    place_hero(12, 7);
    monster *m = put_monster(mk_clay_golem, 14, 7);
    m = set_monster_name(m, "Lump");
    monsters.back() = m;
    movement_lines().clear();
    golem_turns_to_stone(m);
    EXPECT_EQ(m->kind, kind_of(mk_stone_golem));
    EXPECT_TRUE(said("Lump solidifies...")) << all_lines();
    EXPECT_TRUE(said("Now it's a stone golem.")) << all_lines();
}

TEST_F(MonsterPolymorph, APlayerMonsterLosesItsTitleInTheEndgameOnly) {
    for (bool endgame : {false, true}) {
        // The endgame is staged by giving the astral landmark and the hero the same level, {8, 1};
        // otherwise the landmark is empty and the hero is at {1, 1}. Only the first case cuts the
        // name before " the ".
        dungeon_landmarks.astral = endgame ? level_id{8, 1} : level_id{};
        hero.level = endgame ? level_id{8, 1} : level_id{1, 1};
        monster *m = put_monster(mk_valkyrie, 20, 8);
        m = set_monster_name(m, "Brynja the Stalwart");
        monsters.back() = m;
        ASSERT_TRUE(change_monster_form(m, kind_of(mk_jackal), true, false));
        EXPECT_STREQ(monster_own_name(m), endgame ? "Brynja" : "Brynja the Stalwart");
        remove_monster_at(20, 8);
    }
}

TEST_F(MonsterPolymorph, ProtectionFromShapeChangersHoldsThemInTheirOwnForms) {
    lit_room(10, 5, 30, 12);
    place_hero(12, 7);
    monster *chameleon = put_monster(mk_newt, 20, 8);
    chameleon->shape_changer = shape_changer_chameleon;
    monster *wererat = put_monster(mk_wererat, 21, 8);
    monster *mimic = put_monster(mk_small_mimic, 22, 8);
    mimic->disguise_type = disguise_object;
    mimic->disguise = kind_boulder;

    // Protection puts the chameleon back in its own kind and clears shape_changer, so that it no
    // longer counts as a shape-changer. The mimic is left asleep, which the second half of the
    // test depends on.
    restore_shape_changers();
    EXPECT_EQ(chameleon->kind, kind_of(mk_chameleon));
    EXPECT_EQ(chameleon->shape_changer, shape_changer_none);
    EXPECT_EQ(wererat->kind, kind_of(mk_human_wererat));
    EXPECT_TRUE(said("The wererat changes into a human."));
    EXPECT_EQ(mimic->disguise_type, disguise_none);
    EXPECT_TRUE(mimic->asleep);

    // The identity was cleared above, so it must be found again from the kind, which is why the
    // chameleon had to return to its own form first.
    restart_shape_changers();
    EXPECT_EQ(chameleon->shape_changer, shape_changer_chameleon);
    EXPECT_EQ(wererat->kind, kind_of(mk_human_wererat)) << "the were-creature changes by its own turns";
    EXPECT_NE(mimic->disguise_type, disguise_none) << "the sleeping mimic in sight disguises itself again";
}

TEST_F(MonsterPolymorph, AShapeChangerArrivingWithItsLevelFollowsTheProtection) {
    monster *chameleon = put_monster(mk_chameleon, 20, 8);
    shape_changer_arrival_check(chameleon);
    EXPECT_EQ(chameleon->shape_changer, shape_changer_chameleon) << "unprotected, it takes its gift back";

    hero.properties[prop_protection_from_shape_changers].intrinsic = from_outside;
    monster *sandestin = put_monster(mk_red_dragon, 21, 8);
    sandestin->shape_changer = shape_changer_sandestin;
    monster *werewolf = put_monster(mk_werewolf, 22, 8);
    shape_changer_arrival_check(sandestin);
    shape_changer_arrival_check(werewolf);
    EXPECT_EQ(sandestin->kind, kind_of(mk_sandestin));
    EXPECT_EQ(sandestin->shape_changer, shape_changer_none);
    EXPECT_EQ(werewolf->kind, kind_of(mk_human_werewolf));
}

TEST_F(MonsterPolymorph, AMonsterDisguisedAsAnObjectLooksMoreVividUnderHealing) {
    monster *mimic = put_monster(mk_large_mimic, 20, 8);
    mimic->disguise_type = disguise_object;
    mimic->disguise = kind_boulder;
    // Four calls and two messages: the two healing books count, knock does not, and a disguise as
    // a map feature has no object whose colour could improve.
    disguised_healing_message(mimic, kind_spellbook_healing);
    disguised_healing_message(mimic, kind_spellbook_extra_healing);
    disguised_healing_message(mimic, kind_spellbook_knock);
    mimic->disguise_type = disguise_map_feature;
    disguised_healing_message(mimic, kind_spellbook_healing);
    ASSERT_EQ(movement_lines().size(), 2u);
    EXPECT_EQ(movement_lines()[0], "The boulder seems a more vivid gray than before.");
}

TEST_F(MonsterPolymorph, ElementsOnFleshAndIronGolems) {
    struct {
        int golem, damage_type, damage;
        bool heals, slows;
    } rows[] = {
        {mk_flesh_golem, damage_shock, 5, false, false},
        {mk_flesh_golem, damage_shock, 6, true, false},
        {mk_flesh_golem, damage_fire, 9, false, true},
        {mk_iron_golem, damage_shock, 9, false, true},
        {mk_iron_golem, damage_fire, 9, true, false},
        {mk_iron_golem, damage_cold, 9, false, false},
    };
    for (const auto &row : rows) {
        monster *g = put_monster(row.golem, 20, 8);
        // Low hit points and a high maximum leave room to heal in full. 5 points of shock do
        // nothing for the flesh golem, while 6 heal all 6, from 10 to 16, so the threshold lies
        // between them.
        g->hit_points = 10;
        g->max_hit_points = 100;
        golem_damage_effect(g, row.damage_type, row.damage);
        EXPECT_EQ(g->hit_points, row.heals ? 10 + row.damage : 10) << row.golem << " " << row.damage_type;
        EXPECT_EQ(g->speed, row.slows ? speed_slow : speed_normal) << row.golem << " " << row.damage_type;
        remove_monster_at(20, 8);
    }
}


// Monster polymorph control in debug mode: the form is typed, a name that
// is no kind is refused, and the fifth refusal gives up for a random form.
TEST_F(MonsterPolymorph, DebugPolymorphControlAsksForTheForm) {
    // The lambda given to read_line captures nothing, so static queues are how it shares the
    // answers and prompts with the test.
    static std::vector<std::string> typed, asked;
    gflags.debug_mode = true;
    iflags.debug_choose_polymorph = true;
    active_port.read_line = [](const char *prompt, char *buffer, size_t size) {
        asked.push_back(prompt);
        std::string answer = typed.empty() ? "" : typed.front();
        if (!typed.empty()) typed.erase(typed.begin());
        std::snprintf(buffer, size, "%s", answer.c_str());
    };
    monster *m = put_monster(mk_jackal, 14, 7);
    typed = {"no such thing", "hill orc"};
    asked.clear();
    EXPECT_EQ(choose_shape_changer_form(m), mk_hill_orc);
    ASSERT_EQ(asked.size(), 2u);
    const std::string name = monster_the_name(m);
    EXPECT_EQ(asked[0], "Change " + name + " into what kind of monster? [type the name]");
    EXPECT_TRUE(said("You cannot polymorph " + name + " into that.")) << all_lines();

    // The sixth answer is valid but must stay unread: after five refusals the choice is random,
    // hence only the check that the form is at least 0.
    typed = {"x", "x", "x", "x", "x", "hill orc"};
    asked.clear();
    int form = choose_shape_changer_form(m);
    EXPECT_EQ(asked.size(), 5u) << "five tries at most";
    EXPECT_TRUE(said("That's enough tries!"));
    EXPECT_GE(form, 0);

    iflags.debug_choose_polymorph = false;
    asked.clear();
    choose_shape_changer_form(m);
    EXPECT_TRUE(asked.empty()) << "without the control nothing is asked";
    gflags.debug_mode = false;
}

}  // namespace
