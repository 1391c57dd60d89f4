// What a thrown object does when it reaches a monster besides hitting: a
// unicorn catching gems, the quest leader catching the artifact, food for
// tameable monsters, and gold caught, taken as a bribe, or missed.

#include <string>

#include "combat/combat.h"
#include "magic/beams.h"
#include "monsters/quest.h"
#include "objects/inventory.h"
#include "tests/combat/thrown_fixture.h"

namespace {

// Puts a monster on the map, sends one object at it, and checks what became of the object, the
// monster and the hero. Apart from the gold test, the tests call reaches, which skips the flight
// and runs only the meeting; the gold test calls throw_gold, which carries the coins along
// hero.dx, dy and dz. In the gem, pie and food tests a false result leaves the object with the
// test, which frees it. Luck, role, message lines and object_in_flight are shared globals, so
// loops set them afresh between rounds.
class ThrownAtMonsters : public ThrownLevel {
protected:
    // The object reaches the monster as if thrown from the hero's square.
    bool reaches(monster *m, object *o) {
        // Both globals are set before the call so that the state matches a throw that has just
        // arrived on the monster's square. object_in_flight also serves as a result: tests expect
        // it to be null once the object has been taken or used up.
        beam_hit_position = {static_cast<int8_t>(m->x), static_cast<int8_t>(m->y)};
        object_in_flight = o;
        return thrown_object_meets_monster(m, o);
    }
    monster *unicorn(int kind) {
        monster *m = put_monster(kind, 24, 9);
        // Starts hostile, so a later check that the unicorn is peaceful proves that the gem
        // changed it.
        m->peaceful = false;
        return m;
    }
    // The flag belongs to the kind, not to one object, so it outlasts the gem and has to be undone
    // with reset_object_kinds.
    void know_kind(int kind) { object_kinds[kind].flags |= kf_name_known; }
};

TEST_F(ThrownAtMonsters, AUnicornTakesGemsByWhatTheHeroKnowsOfThem) {
    hero.alignment_type = 1;     // lawful, as the white unicorn: what counts
    hero.alignment_record = -3;  // however the hero stands with the god
    struct {
        int kind;
        bool identified;
        bool kept;
        const char *how;
        int luck_low, luck_high;
    } cases[] = {
        {kind_ruby, true, true, "gratefully", 5, 5},
        {kind_ruby, false, true, "gratefully", 1, 1},
        {kind_white_glass, true, false, "is not interested in your junk.", 0, 0},
        {kind_white_glass, false, true, "graciously", 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.identified ? " known" : " unknown"));
        // The first case identifies rubies and the second needs them unknown; without this reset
        // the second would gain 5 luck instead of 1.
        reset_object_kinds();
        hero.luck = 0;
        movement_lines().clear();
        monster *m = unicorn(mk_white_unicorn);
        object *gem = make(c.kind);
        gem->appearance_seen = true;
        if (c.identified) know_kind(c.kind);
        bool kept = reaches(m, gem);
        EXPECT_EQ(kept, c.kept);
        EXPECT_NE(all_lines().find(c.how), std::string::npos) << all_lines();
        EXPECT_GE(hero.luck, c.luck_low);
        EXPECT_LE(hero.luck, c.luck_high);
        EXPECT_TRUE(m->peaceful);
        // A kept gem now belongs to the unicorn and must not be freed here; a refused one is still
        // loose.
        if (kept) {
            EXPECT_EQ(gem->carrier, m);
            EXPECT_EQ(object_in_flight, nullptr);
        } else {
            dealloc_obj(gem);
        }
        // Every case uses the same square, so it is emptied before the next unicorn arrives.
        remove_monster_at(m->x, m->y);
    }

    // A cross-aligned unicorn takes an identified gem hesitatingly: luck
    // moves by -3..3.
    hero.luck = 0;
    reset_object_kinds();
    know_kind(kind_ruby);
    monster *black = unicorn(mk_black_unicorn);
    object *ruby = make(kind_ruby);
    ruby->appearance_seen = true;
    movement_lines().clear();
    EXPECT_TRUE(reaches(black, ruby));
    EXPECT_NE(all_lines().find("hesitatingly accepts your gift."), std::string::npos) << all_lines();
    EXPECT_GE(hero.luck, -3);
    EXPECT_LE(hero.luck, 3);
    remove_monster_at(black->x, black->y);

    // A tame one only catches and drops it.
    monster *pet = unicorn(mk_white_unicorn);
    pet->tameness = 10;
    object *gem = make(kind_ruby);
    movement_lines().clear();
    EXPECT_FALSE(reaches(pet, gem));
    EXPECT_NE(all_lines().find("catches and drops"), std::string::npos) << all_lines();
    dealloc_obj(gem);
}

TEST_F(ThrownAtMonsters, TheArchersBonusGoesByRaceAndRoleAndAFormOfAnotherRaceLosesIt) {
    struct Case {
        const char *who;
        int role, race, form, launcher;
        int bonus;
    };
    const Case cases[] = {
        {"a human archeologist", role_archeologist, race_human, -1, kind_elven_bow, 0},
        {"an elf with an elven bow", role_archeologist, race_elf, -1, kind_elven_bow, 2},
        {"an elf in an elf's form", role_archeologist, race_elf, mk_woodland_elf, kind_elven_bow, 2},
        {"a human in an elf's form", role_archeologist, race_human, mk_woodland_elf, kind_elven_bow, 0},
        {"a Samurai with a yumi", role_samurai, race_human, -1, kind_yumi, 2},
        {"a Samurai in an elf's form", role_samurai, race_human, mk_woodland_elf, kind_yumi, 0},
    };
    // The hit chance is not read directly. Each case finds the lowest hero.hit_bonus at which an
    // arrow hits, and the first case, with no bonus, sets the reference. If that one first hits at
    // -12, say, an archer with a bonus of 2 first hits at -14, and -12 - (-14) = 2.
    int reference = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.who);
        hero_role = role_table[c.role];
        hero_race = race_table[c.race];
        // Own and current kind both start as the race's monster; a form then replaces only the
        // current one, so the hero's race stays known underneath. A form of -1 means none.
        hero.own_kind = hero.polyform_kind = static_cast<int16_t>(race_table[c.race].monster_kind);
        hero_monster.kind = kind_of(hero.own_kind);
        if (c.form >= 0) {
            hero.polyform_kind = static_cast<int16_t>(c.form);
            hero_monster.kind = kind_of(c.form);
        }
        hero.experience_level = kind_of(mk_woodland_elf)->level;  // the same level in and out of form
        hero.attributes.attr_current[attr_dex] = hero.attributes.attr_max[attr_dex] = 10;
        // The same skill level everywhere keeps skill from adding to the difference being
        // measured.
        for (hero_skill &sk : hero.skills) sk = {skill_basic, skill_expert, 0};
        object *bow = addinv(make(c.launcher));
        bow->enchantment = 0;
        set_primary_weapon(bow);
        monster *m = put_monster(mk_jackal, 30, 9);
        int threshold = 0;
        bool found = false;
        // Climbing from the bottom makes the first hit the lowest one. The 200 shots per step give
        // a rare hit time to show; one overlooked would move the threshold up and spoil the
        // subtraction.
        for (int increment = -40; increment < 20 && !found; ++increment) {
            hero.hit_bonus = static_cast<int8_t>(increment);
            for (int i = 0; i < 200 && !found; ++i) {
                // Hit points are restored before each shot, so any loss below 10000 comes from
                // this arrow and the jackal outlives it.
                m->hit_points = m->max_hit_points = 10000;
                m->asleep = false;
                object *arrow = make(kind_arrow);
                arrow->enchantment = 0;
                // A hit counts whether the arrow is reported as gone or the jackal merely lost hit
                // points. The comma keeps both assignments under the if.
                if (reaches(m, arrow) || m->hit_points < 10000) found = true, threshold = increment;
                // A broken or used-up arrow is gone (and no longer in flight).
                if (object_in_flight == arrow && arrow->location == loc_free) dealloc_obj(arrow);
                // The arrow may just have been freed, so the global must not go on pointing at it.
                object_in_flight = nullptr;
            }
        }
        // Without a hit, threshold would still be 0 and the comparison below would mean nothing.
        ASSERT_TRUE(found);
        // Comparing addresses works because c is a reference into the array; a copy would never
        // match.
        if (&c == &cases[0]) reference = threshold;
        EXPECT_EQ(reference - threshold, c.bonus);
        // The bow is unwielded and taken out of the inventory before it is freed, so neither still
        // refers to it.
        set_primary_weapon(nullptr);
        remove_from_inventory(bow);
        dealloc_obj(bow);
        remove_monster_at(30, 9);
    }
    hero.hit_bonus = 0;
}

TEST_F(ThrownAtMonsters, ACreamPieSplattersOnAShadeAndFliesNoFurther) {
    hero.attributes.attr_current[attr_dex] = hero.attributes.attr_max[attr_dex] = 25;
    monster *shade = put_monster(mk_shade, 22, 9);
    bool splattered = false;
    // A throw can miss even with Dexterity 25, so up to ten pies are tried. Clearing the lines
    // each time leaves only the last throw's messages for the checks below.
    for (int i = 0; i < 10 && !splattered; ++i) {
        object *pie = make(kind_cream_pie);
        movement_lines().clear();
        splattered = reaches(shade, pie);
        if (!splattered) {
            EXPECT_EQ(pie->location, loc_free) << "missed: it flies on";
            dealloc_obj(pie);
        }
    }
    EXPECT_TRUE(splattered) << all_lines();
    EXPECT_EQ(object_in_flight, nullptr);
    EXPECT_NE(all_lines().find("harmlessly through the shade"), std::string::npos) << all_lines();
}

TEST_F(ThrownAtMonsters, APeacefulLeaderCatchesTheArtifactAndGivesItBack) {
    monster *leader = put_monster(hero_role.quest_leader, 21, 9);
    leader->peaceful = true;
    leader->asleep = true;
    object *artifact = make(kind_dagger);
    // The leader and the artifact number both come from hero_role, so the two match whatever role
    // the fixture sets. The assertion below confirms that this dagger counts as the quest artifact
    // before the catch is tried.
    artifact->artifact = static_cast<uint8_t>(hero_role.quest_artifact);
    ASSERT_TRUE(is_role_quest_artifact(artifact));
    EXPECT_TRUE(reaches(leader, artifact));
    EXPECT_FALSE(leader->asleep);
    EXPECT_EQ(artifact->location, loc_invent) << "handed back";
    EXPECT_NE(all_lines().find("hands"), std::string::npos) << all_lines();
    EXPECT_TRUE(quest_status[2] & quest2_leader_has_artifact);
    EXPECT_EQ(object_in_flight, nullptr);
}

TEST_F(ThrownAtMonsters, GoldIsCaughtByTheGreedyAndMissesEveryoneElse) {
    hero.attributes.attr_current[attr_str] = hero.attributes.attr_max[attr_str] = 18;
    monster *jackal = put_monster(mk_jackal, 22, 9);
    object *gold = make(kind_gold_piece, 20);
    // The jackal stands two squares east of the hero at 20,9, so dx 1 with dy and dz 0 sends the
    // gold across its square.
    hero.dx = 1;
    hero.dy = hero.dz = 0;
    EXPECT_EQ(throw_gold(gold), 1);
    EXPECT_EQ(jackal->gold, 0);
    EXPECT_EQ(gold->location, loc_floor) << "it lands";
    remove_monster_at(22, 9);

    // A soldier catches it and is bribed, or asks for more.
    monster *soldier = put_monster(mk_soldier, 22, 12);
    place_hero(20, 12);
    object *bribe = make(kind_gold_piece, 5000);
    // Only dx is set again; a level throw due east relies on dy and dz still being 0.
    hero.dx = 1;
    EXPECT_EQ(throw_gold(bribe), 1);
    EXPECT_EQ(soldier->gold, 5000);
    EXPECT_TRUE(said("The soldier catches the gold.")) << all_lines();
    // Either answer is accepted, but it has to agree with the soldier's mood after the catch.
    EXPECT_TRUE(said(soldier->peaceful ? "\"That should do.  Now beat it!\"" : "\"That's not enough, coward!\""))
        << all_lines();

    // One that cannot move is hit harmlessly and the gold lands.
    monster *stuck = put_monster(mk_soldier, 22, 6);
    stuck->can_move = false;
    place_hero(20, 6);
    object *more = make(kind_gold_piece, 7);
    // Cleared so that the text found below can only come from this throw.
    movement_lines().clear();
    hero.dx = 1;
    EXPECT_EQ(throw_gold(more), 1);
    EXPECT_EQ(stuck->gold, 0);
    EXPECT_NE(all_lines().find("harmlessly hit"), std::string::npos) << all_lines();
    EXPECT_EQ(more->location, loc_floor);
}

TEST_F(ThrownAtMonsters, FoodThrownToATameableMonsterThatDoesNotTakeItLands) {
    // An apple is people food to a kitten that is not starving: no taming.
    monster *kitten = put_monster(mk_kitten, 21, 9);
    object *food = make(kind_apple);
    // False means the kitten did not take the apple, so the test still has to free it.
    EXPECT_FALSE(reaches(kitten, food));
    EXPECT_NE(all_lines().find("misses"), std::string::npos) << all_lines();
    dealloc_obj(food);
}

}  // namespace
