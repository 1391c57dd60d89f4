// Explosions: the nine squares at the map's edge, the double damage across
// fire and cold, the types that have no burst, the hero's share and death,
// a polymorphed hero's form giving out, and scattering a pile.

#include <cstring>
#include <string>

#include "core/roles.h"
#include "magic/magic.h"
#include "magic/rays.h"
#include "storage/game_end.h"
#include "tests/core/movement_fixture.h"

namespace {

// Sets off bursts with explode_at and scatters piles with scatter_objects, then compares hit
// points, messages and floor objects with the expected numbers. A hero's death does not end the
// run: the Explosions fixture answers the "Die?" prompt itself and notes the killer's text and
// format on the way. The note is kept at file level because that callback captures nothing and so
// cannot reach the fixture's members. The bursts need their victims placed and any role or
// resistance set before explode_at is called.
std::string &death_text() {
    static std::string text;
    return text;
}
// Written together with the text each time a death is noted. SetUp leaves it alone, so it is worth
// reading only after a burst that has just killed the hero.
int death_format = -1;

class Explosions : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        // The role decides how much of a wand's blast the hero takes, so the tests start from one
        // that takes it whole.
        hero_role = role_table[role_valkyrie];
        // The debug mode's "Die?" is answered no, so a death is only noted.
        gflags.debug_mode = true;
        // The string outlives a single test. Without this, the check that a lost form is no death
        // could see the text of an earlier one.
        death_text().clear();
        active_port.query_answer_key = [](const char *prompt, const char *, int) {
            if (std::strcmp(prompt, "Die?") == 0) {
                death_text() = killer_text;
                death_format = killer_format;
                return static_cast<int>('n');
            }
            return static_cast<int>('y');
        };
        reset_death_reasons();
        lit_room(1, 1, 30, 15);
        // The hero stands well clear of the bursts around column 10, so only the tests that aim at
        // the hero's own square do harm here.
        place_hero(20, 12);
    }
    // Places a monster with 500 hit points, far more than the bursts here take, so it survives and
    // its loss can be read off directly. The given mask replaces the resistances of the record, so
    // with the default of 0 it has none.
    monster *sturdy(int kind, int x, int y, uint16_t resistances = 0) {
        monster *m = put_monster(kind, x, y);
        m->hit_points = m->max_hit_points = 500;
        m->resistances = resistances;
        return m;
    }
};

TEST_F(Explosions, ABurstAtTheMapsEdgeSkipsTheSquaresOffTheMapAndHitsTheOthers) {
    monster *inside[] = {sturdy(mk_newt, 1, 1), sturdy(mk_newt, 2, 1), sturdy(mk_newt, 1, 2), sturdy(mk_newt, 2, 2)};
    // The nine squares run over x 0 to 2 and y 0 to 2. The newts fill the four of them with x and
    // y of at least 1, and each goes from 500 to 480.
    explode_at(1, 1, -2, 20, 0, 6);  // a monster's ball of cold: x 0 is off the playable map
    for (monster *m : inside) EXPECT_EQ(m->hit_points, 480) << int(m->x) << "," << int(m->y);
    EXPECT_TRUE(said("The newt is caught in the ball of cold!")) << all_lines();
}

TEST_F(Explosions, FireDoublesOnTheColdResistantAndColdOnTheFireResistant) {
    monster *icy = sturdy(mk_newt, 10, 5, mres::cold);
    monster *plain = sturdy(mk_newt, 11, 5);
    // One burst reaches both newts: the cold-resistant one loses twice 20 and ends at 460, its
    // neighbour loses 20 and ends at 480.
    explode_at(10, 5, -1, 20, 0, 5);
    EXPECT_EQ(icy->hit_points, 460);
    EXPECT_EQ(plain->hit_points, 480);

    // Row 9 is four rows below the first pair, so neither burst touches the other's newts.
    monster *fiery = sturdy(mk_newt, 10, 9, mres::fire);
    explode_at(10, 9, -2, 20, 0, 6);
    EXPECT_EQ(fiery->hit_points, 460);
    // Put down only after the first cold burst, so its 500 hit points have met just the second
    // one.
    monster *resisting = sturdy(mk_newt, 11, 9, mres::cold);
    explode_at(10, 9, -2, 20, 0, 6);
    EXPECT_EQ(resisting->hit_points, 500) << "cold resisted: only what its items cost it";
}

TEST_F(Explosions, ATypeWithoutABurstIsRefused) {
    monster *m = sturdy(mk_newt, 10, 5);
    // The newt stands at the very centre, so its untouched 500 shows that the refusal comes before
    // any damage is dealt.
    explode_at(10, 5, 3, 20, 0, 5);
    EXPECT_TRUE(said("explosion base type 3?")) << all_lines();
    EXPECT_EQ(m->hit_points, 500);
}

TEST_F(Explosions, TheHerosShareAndTheDeathItNames) {
    hero.hp = hero.hp_max = 100;
    explode_at(hero.x, hero.y, 11, 40, wand_class, 5);
    EXPECT_EQ(hero.hp, 60) << "a Valkyrie takes the whole of a broken wand";
    EXPECT_TRUE(said("You are caught in the fireball!")) << all_lines();

    hero_role = role_table[role_wizard];
    hero.hp = 100;
    // A fifth of 40 is 8, which leaves 92 of 100. Only the role differs from the burst before.
    explode_at(hero.x, hero.y, 11, 40, wand_class, 5);
    EXPECT_EQ(hero.hp, 92) << "a Wizard takes a fifth";

    // With 5 hit points left the hero dies whether a burst of 40 counts whole or as a fifth, which
    // is 8, so the role does not matter here.
    hero.hp = 5;
    explode_at(hero.x, hero.y, 11, 40, 0, 5);
    EXPECT_EQ(death_text(), hero_is_female_own_form() ? "caught herself in her own fireball"
                                                      : "caught himself in his own fireball");
    // Format 2 goes with a text that is already a full phrase, while the bare noun of the
    // monster's fireball below comes with 0.
    EXPECT_EQ(death_format, 2);

    hero.hp = 5;
    explode_at(hero.x, hero.y, -1, 40, 0, 5);
    EXPECT_EQ(death_text(), "fireball") << "a monster's fireball";
    EXPECT_EQ(death_format, 0);
}

TEST_F(Explosions, WhatTheHeroShrugsOffByTypeAndSource) {
    struct shrug_case {
        int type, source, property;
        bool resisted;
        const char *what;
    };
    // The fourth and fifth rows differ only in their source: the same resistance stops the field
    // when the source is 0 and fails when it is a wand.
    const shrug_case cases[] = {
        {11, 0, prop_fire_resistance, true, "fire resistance against a fireball"},
        {-2, 0, prop_cold_resistance, true, "cold resistance against a monster's ball of cold"},
        {0, 0, prop_magic_resistance, true, "magic resistance against a magical blast"},
        {4, 0, prop_disintegration_resistance, true, "disintegration resistance against its field"},
        {4, wand_class, prop_disintegration_resistance, false, "a broken wand's death field"},
        {4, wand_class, prop_magic_resistance, false, "magic resistance does not stop the death field"},
        {-1, explosion_source_monster, prop_fire_resistance, false, "a monster's own blast is not fire"},
    };
    for (const shrug_case &c : cases) {
        // One property is lent for one burst and taken back afterwards, so no row profits from the
        // resistance of the row before.
        hero.properties[c.property].extrinsic = worn_bit_amulet;
        hero.hp = hero.hp_max = 100;
        explode_at(hero.x, hero.y, c.type, 10, c.source, 5);
        // Resisting means losing nothing at all, so even one lost hit point counts as not
        // resisted.
        EXPECT_EQ(hero.hp == 100, c.resisted) << c.what;
        hero.properties[c.property].extrinsic = 0;
    }
}

TEST_F(Explosions, AFormThatTheBurstExhaustsGivesWayToTheOwnForm) {
    ASSERT_TRUE(take_monster_form(mk_jackal));
    // Set after the change of form. The burst of 20 outruns these 3 hit points, and the excess is
    // not passed on to the 50 of the own form.
    hero.polyform_hp = 3;
    hero.hp = 50;
    explode_at(hero.x, hero.y, -1, 20, 0, 5);
    EXPECT_EQ(hero.polyform_kind, hero.own_kind) << "back in the own form";
    EXPECT_EQ(hero.hp, 50) << "the own form keeps its hit points";
    EXPECT_TRUE(death_text().empty());
}

TEST_F(Explosions, ABurstWakesTheMonstersAround) {
    // Four columns from the centre, so outside the nine squares: it is woken without being hit.
    // The far one is 19 columns away and sleeps on.
    monster *near = sturdy(mk_newt, 14, 5);
    near->asleep = true;
    monster *far = sturdy(mk_newt, 29, 14);
    far->asleep = true;
    explode_at(10, 5, -1, 5, 0, 5);
    EXPECT_FALSE(near->asleep);
    EXPECT_TRUE(far->asleep);
}

TEST_F(Explosions, TheHerosEngulferTakesTheBurstDoubledAndSaysWhatItFelt) {
    struct engulfed_case {
        int kind;
        int type, source;
        const char *line;
        int hit_points_after;  // from 500, a 10 point burst
    };
    // A doubled burst of 10 takes 20 and leaves 480. The fog cloud in the death field is the
    // exception: it gets its message but keeps all 500.
    const engulfed_case cases[] = {
        {mk_fog_cloud, 11, scroll_class, "The fog cloud gets slightly toasted!", 480},
        {mk_purple_worm, 11, scroll_class, "The purple worm gets heartburn!", 480},
        {mk_purple_worm, 4, wand_class, "The purple worm gets irradiated by pure energy!", 480},
        {mk_fog_cloud, 4, wand_class, "The fog cloud gets slightly overwhelmed by pure energy!", 500},
        {mk_purple_worm, 24, 0, "The purple worm gets perforated!", 480},
        {mk_fog_cloud, 2, wand_class, "The fog cloud gets slightly chilly!", 480},
    };
    hero.hp = hero.hp_max = 500;
    for (const engulfed_case &c : cases) {
        monster *engulfer = sturdy(c.kind, hero.x, hero.y);
        // The holder and the state bit together make the hero engulfed. Both are cleared before
        // the engulfer leaves the square, so the next row starts with a free hero.
        hero.holder = engulfer;
        hero.state_bits |= state_engulfed;
        movement_lines().clear();
        explode_at(hero.x, hero.y, c.type, 10, c.source, 5);
        EXPECT_TRUE(said(c.line)) << c.line << " | " << all_lines();
        EXPECT_EQ(engulfer->hit_points, c.hit_points_after) << c.line;
        hero.state_bits = 0;
        hero.holder = nullptr;
        remove_monster_at(hero.x, hero.y);
        hero.hp = 500;
    }
}

TEST_F(Explosions, OnTheHerosSquareTheSteedTakesTheBurstOnlyWithNoEngulferThere) {
    hero.hp = hero.hp_max = 500;
    monster *steed = sturdy(mk_pony, 25, 12);
    // A steed is reached through the hero and not through a square of its own, so it is taken off
    // the map before it is mounted.
    remove_monster_at(steed->x, steed->y);
    hero.steed = steed;
    explode_at(hero.x, hero.y, -1, 10, 0, 5);
    EXPECT_EQ(steed->hit_points, 490);

    monster *engulfer = sturdy(mk_fog_cloud, hero.x, hero.y);
    hero.holder = engulfer;
    hero.state_bits |= state_engulfed;
    // The engulfer takes the doubled 20 and drops to 480, while the steed stays at the 490 left by
    // the first burst.
    explode_at(hero.x, hero.y, -1, 10, 0, 5);
    EXPECT_EQ(engulfer->hit_points, 480);
    EXPECT_EQ(steed->hit_points, 490) << "the engulfer stands between the burst and the steed";
    hero.state_bits = 0;
    hero.holder = nullptr;
    hero.steed = nullptr;
}

}  // namespace

namespace {

class Scattering : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        lit_room(1, 1, 30, 15);
        place_hero(3, 3);
    }
    // Adds up quantities and not objects over the whole floor chain, so a stack of five counts the
    // same whole or in pieces.
    int32_t quantity_of(int kind) {
        int32_t total = 0;
        for (object *o = fobj; o; o = o->next)
            if (o->kind == kind) total += o->quantity;
        return total;
    }
};

TEST_F(Scattering, AStackFliesInPiecesOfRandomSize) {
    bool pieces_differed = false;
    for (int seed = 1; seed <= 12; ++seed) {
        seed_random(seed);
        object *darts = put(kind_dart, 15, 8);
        darts->quantity = 5;
        int moved = scatter_objects(15, 8, 4, 0, darts);
        EXPECT_EQ(quantity_of(kind_dart), 5) << "nothing is lost";
        int squares = 0;
        // The window reaches five squares from the pile on each side. A square counts once however
        // many pieces landed on it.
        for (int x = 10; x <= 20; ++x)
            for (int y = 3; y <= 13; ++y)
                if (object_of_kind_at(kind_dart, x, y)) ++squares;
        EXPECT_GE(squares, 1);
        EXPECT_LE(moved, 5);
        int32_t largest = 0;
        for (object *o = fobj; o; o = o->next) largest = o->quantity > largest ? o->quantity : largest;
        // A largest piece of two to four darts, with darts on more than one square, proves that
        // the stack split unevenly or in groups. One seed may not show it, so a single hit among
        // the twelve is enough.
        if (largest > 1 && largest < 5 && squares > 1) pieces_differed = true;
        // The floor is emptied for each seed, or the next count would find ten darts. Each object
        // leaves its chain before it is freed, so fobj never points at released memory.
        while (object *o = fobj) {
            obj_extract_self(o);
            dealloc_obj(o);
        }
    }
    EXPECT_TRUE(pieces_differed) << "some pieces held more than one dart";
}

TEST_F(Scattering, ABlastThatFracturesBreaksMostBouldersToRocks) {
    int fractured = 0;
    for (int i = 0; i < 40; ++i) {
        put(kind_boulder, 15, 8);
        scatter_objects(15, 8, 4, 16, nullptr);
        // Rocks are looked for on the boulder's own square, and the floor is cleared each time so
        // that old rocks cannot be counted again.
        if (object_of_kind_at(kind_rock, 15, 8)) ++fractured;
        while (object *o = fobj) {
            obj_extract_self(o);
            dealloc_obj(o);
        }
    }
    // Nine in ten of 40 is 36. The bounds allow 31 to 39, so at least one boulder has to survive.
    EXPECT_GT(fractured, 30) << "nine times in ten";
    EXPECT_LT(fractured, 40);
}

}  // namespace
