// Traps sprung by the hero: avoiding known traps, the shooting and falling
// traps, webs by strength, the land mine's pit, the rolling boulder with
// nothing to roll; and monsters and the steed caught in traps.

#include "core/attributes.h"
#include "dungeon/erosion.h"
#include "objects/inventory.h"
#include "tests/core/movement_fixture.h"

namespace {

// Each test starts in a lit room with the hero well inside it at (20, 8) and 200 hit points, a
// round number from which losses are measured. Tests put a trap under the hero and hand it to
// dotrap themselves, so no walking is involved, then read the hero's state and the lines from
// movement_lines.
class TrapEffects : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        lit_room(10, 5, 30, 12);
        place_hero(20, 8);
        hero.hp = hero.hp_max = 200;
    }
    level_trap *trap_here(int kind, bool seen) { return put_trap(kind, hero.x, hero.y, seen); }
    // Matches only the start of a line, for messages whose ending varies. A line shorter than the
    // prefix does not match, because compare then sees a shorter string.
    bool said_prefix(const std::string &prefix) const {
        for (const std::string &l : movement_lines())
            if (l.compare(0, prefix.size(), prefix) == 0) return true;
        return false;
    }
    // The object is carried first and then worn, so it is in the hero's pack as well as in the
    // slot; slot is one of the worn_bit values.
    object *wear(int kind, uint32_t slot) {
        object *o = carry(kind);
        Setworn(o, slot);
        return o;
    }
    // Moves the head on before freeing the old one, so the list is whole at each step. Pointers to
    // earlier traps dangle afterwards. The hero's hold is not touched: a test that reads
    // trap_turns after a second trap has to zero it itself.
    void clear_traps() {
        while (level_trap *t = current_level.traps) {
            current_level.traps = t->next;
            std::free(t);
        }
    }
};

TEST_F(TrapEffects, AKnownArrowTrapIsEscapedWithItsArticle) {
    struct row {
        bool made_by_hero;
        const char *escape;
    };
    for (const row &r : {row{false, "You escape an arrow trap."}, row{true, "You escape your arrow trap."}}) {
        bool escaped = false;
        // Escaping a known trap is a matter of chance, so up to 59 seeds are tried and the loop
        // ends at the first escape. Lines are cleared per seed, so that an escape found belongs to
        // this trap.
        for (uint32_t seed = 1; seed < 60 && !escaped; ++seed) {
            clear_traps();
            movement_lines().clear();
            seed_random(seed);
            level_trap *t = trap_here(trap_arrow, true);
            // Only the maker changes between the two rows: the hero's own trap is named with
            // "your", any other with "an".
            t->made_by_hero = r.made_by_hero;
            dotrap(t, 0);
            escaped = said(r.escape);
        }
        EXPECT_TRUE(escaped) << r.escape;
    }
}

TEST_F(TrapEffects, SomeKnownTrapsAreNeverEscaped) {
    struct row {
        int kind;
        bool fumbling;
    };
    // A fumbling hero escapes nothing; a portal and an anti-magic field are never escaped.
    for (const row &r : {row{trap_squeaky_board, true}, row{trap_magic_portal, false}, row{trap_anti_magic, false}}) {
        // Written for each row, not only the first, so that the fumbling of the squeaky board row
        // does not carry over to the portal and the anti-magic field.
        hero.properties[prop_fumbling].intrinsic = r.fumbling ? from_outside : 0;
        // No single seed may give an escape, so unlike the test above this loop runs through all
        // 39 seeds.
        for (uint32_t seed = 1; seed < 40; ++seed) {
            clear_traps();
            movement_lines().clear();
            seed_random(seed);
            dotrap(trap_here(r.kind, true), 0);
            EXPECT_FALSE(said_prefix("You escape")) << r.kind << ": " << all_lines();
        }
    }
}

TEST_F(TrapEffects, AnAirborneHeroFloatsOverAKnownHoleButNotAnUnknownSqueakyBoard) {
    hero.properties[prop_levitation].intrinsic = from_outside;
    dotrap(trap_here(trap_hole, true), 0);
    EXPECT_TRUE(said("You float over a hole.")) << all_lines();
    clear_traps();
    // The trap is hidden this time. It has to stay unseen and leave the hero free, where a hidden
    // bear trap under a walking hero would close and hold.
    level_trap *bear = trap_here(trap_bear, false);
    dotrap(bear, 0);
    EXPECT_FALSE(bear->seen) << "a levitating hero never finds a bear trap";
    EXPECT_EQ(hero.trap_turns, 0);
}

// A levitating hero over a way down: a known trap door is not floated over
// but opens and lets the hero stay up; an unknown hole shows itself to a
// seeing hero and stays unnoticed by a blind one.
TEST_F(TrapEffects, ALevitatingHeroOverAWayDownStaysUp) {
    struct row {
        int kind;
        bool seen, blind;
        const char *opens;  // none: nothing is said
    };
    const row rows[] = {
        {trap_trap_door, true, false, "A trap door opens up under you!"},
        {trap_hole, false, false, "There's a gaping hole under you!"},
        {trap_hole, false, true, nullptr},
    };
    // Levitation stays on for all three rows; blindness is set anew by each.
    hero.properties[prop_levitation].intrinsic = from_outside;
    for (const row &r : rows) {
        SCOPED_TRACE(trap_name(r.kind));
        hero.properties[prop_blinded].intrinsic = r.blind ? from_outside : 0;
        bool met = false;
        // A trap may still be escaped by chance, and that says nothing about levitation. Such
        // seeds are skipped, and the first seed without an escape is the one examined.
        for (uint32_t seed = 1; seed < 40 && !met; ++seed) {
            clear_traps();
            movement_lines().clear();
            // Zeroed before each try, so that the check below speaks of this trap alone.
            hero.pending_level_flags = 0;
            seed_random(seed);
            level_trap *t = trap_here(r.kind, r.seen);
            // Sets the mark to the row's value whatever put_trap does for a hole: create_trap_at,
            // for one, makes holes already seen, and the last two rows need a hidden one.
            t->seen = r.seen;
            dotrap(t, 0);
            if (said_prefix("You escape")) continue;
            met = true;
            if (r.opens) {
                EXPECT_TRUE(said(r.opens)) << all_lines();
                EXPECT_TRUE(said("You don't fall in.")) << all_lines();
            } else {
                EXPECT_TRUE(movement_lines().empty()) << all_lines();
            }
            EXPECT_EQ(hero.pending_level_flags, 0) << "no fall is scheduled";
        }
        // Without this a row in which every seed escaped would pass with nothing checked.
        EXPECT_TRUE(met);
    }
    hero.properties[prop_blinded].intrinsic = 0;
}

// In Dovarod the air currents pull even a levitating hero into a known pit.
TEST_F(TrapEffects, InDovarodALevitatingHeroIsPulledIntoThePit) {
    // The test turns dungeon 3 into Dovarod and moves the hero there, so both values are kept and
    // put back at the end. Only EXPECT checks stand in between; they let the test run on after a
    // failure, so the restoring lines are reached.
    const level_id was = hero.level;
    const int8_t dovarod = dungeon_landmarks.dovarod_dungeon;
    dungeon_landmarks.dovarod_dungeon = 3;
    hero.level = {3, 1};
    hero.properties[prop_levitation].intrinsic = from_outside;
    for (uint32_t seed = 1; seed < 10; ++seed) {
        clear_traps();
        movement_lines().clear();
        hero.trap_turns = 0;
        seed_random(seed);
        // The pit is known and the hero levitates, which elsewhere allows an escape or floating
        // over. Here both are ruled out for each of the nine seeds, and the hero must end up held.
        dotrap(trap_here(trap_pit, true), 0);
        EXPECT_TRUE(said("Air currents pull you down into a pit!")) << all_lines();
        EXPECT_FALSE(said_prefix("You escape")) << all_lines();
        EXPECT_FALSE(said("You float over a pit.")) << all_lines();
        EXPECT_EQ(hero.trap_type, hold_pit);
        EXPECT_GT(hero.trap_turns, 0);
    }
    dungeon_landmarks.dovarod_dungeon = dovarod;
    hero.level = was;
}

TEST_F(TrapEffects, AFallingRockOnAHardHelmetDoesExactlyTwo) {
    object *helm = wear(kind_orcish_helm, worn_bit_helmet);
    // The exact damage rests on the helmet being iron, so a change to the object table stops the
    // test here and not at a puzzling hit point count.
    ASSERT_EQ(kind_material(helm->kind), mat_iron);
    for (uint32_t seed = 1; seed < 10; ++seed) {
        clear_traps();
        seed_random(seed);
        // Restored for each seed, so every rock is measured alone: 200 - 2 = 198, whatever the
        // dice say.
        hero.hp = 200;
        dotrap(trap_here(trap_falling_rock, false), 0);
        EXPECT_EQ(hero.hp, 198);
    }
    // The lines are not cleared inside the loop, so these two checks look through the messages of
    // all nine rocks.
    EXPECT_TRUE(said("Fortunately, you are wearing a hard helmet.")) << all_lines();
    EXPECT_TRUE(said("A trap door in the ceiling opens and a rock falls on your head!"));
    object *rock = object_of_kind_at(kind_rock, hero.x, hero.y);
    ASSERT_TRUE(rock);
    EXPECT_GE(rock->quantity, 1) << "the rocks stay on the floor, merged";
}

TEST_F(TrapEffects, ASoftHelmetDoesNotProtect) {
    object *hat = wear(kind_fedora, worn_bit_helmet);
    // Materials are ordered, and those below mat_iron count as soft here.
    ASSERT_LT(kind_material(hat->kind), mat_iron);
    dotrap(trap_here(trap_falling_rock, false), 0);
    EXPECT_TRUE(said("Your fedora does not protect you.")) << all_lines();
    // With no protection the loss is rolled, not fixed: between 2 and 12, leaving 188 to 198 hit
    // points.
    EXPECT_GE(200 - hero.hp, 2);
    EXPECT_LE(200 - hero.hp, 12);
}

TEST_F(TrapEffects, AnArrowHitsOrLandsByTheHerosArmour) {
    // A higher armour class is worse protection, so 20 takes the luck out of the shot and -20 does
    // the same the other way further down.
    hero.armour_class = 20;  // every roll hits
    level_trap *t = trap_here(trap_arrow, false);
    dotrap(t, 0);
    EXPECT_TRUE(said("An arrow shoots out at you!")) << all_lines();
    EXPECT_TRUE(said_prefix("You are hit by an arrow")) << all_lines();
    EXPECT_LT(hero.hp, 200);
    // This also prepares the second half: with no arrow on the floor now, one found there later
    // must come from the miss.
    EXPECT_FALSE(object_of_kind_at(kind_arrow, hero.x, hero.y)) << "an arrow that hit is gone";
    EXPECT_TRUE(t->once && t->seen);

    hero.armour_class = -20;  // every roll misses
    hero.hp = 200;
    // The same trap is sprung again. It is known by now, and a plain call on a known arrow trap
    // may end in an escape, so the call passes dotrap_forced_bungle in place of 0.
    dotrap(trap_at_spot(hero.x, hero.y), dotrap_forced_bungle);
    EXPECT_TRUE(said("You are almost hit by an arrow.")) << all_lines();
    EXPECT_EQ(hero.hp, 200);
    EXPECT_TRUE(object_of_kind_at(kind_arrow, hero.x, hero.y)) << "a missed arrow lies on the floor";
}

TEST_F(TrapEffects, AWebHoldsTheHeroByStrength) {
    // The bounds are inclusive. Strength 3 is held for 6 to 11 turns and strength 18 for exactly
    // 1, while 69 is the first listed strength that tears the web.
    struct row {
        int strength;
        int fewest, most;  // turns held; -1: the web is torn
        bool power = false;  // wearing gauntlets of power
    };
    const row rows[] = {
        {3, 6, 11}, {5, 4, 9}, {8, 4, 7}, {11, 2, 5}, {14, 2, 3}, {17, 1, 2}, {18, 1, 1}, {68, 1, 1}, {69, -1, -1},
        {16, -1, -1, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.power ? "gauntlets of power" : "bare hands");
        clear_traps();
        movement_lines().clear();
        // A torn web is recognised by zero turns, so the turns of the row before must be gone
        // first.
        hero.trap_turns = 0;
        hero.attributes.attr_current[attr_str] = static_cast<int8_t>(r.strength);
        // The gauntlets are never taken off again, so their row has to stay last. Its strength of
        // 16 lies between rows that are held, which shows that the gauntlets do the tearing.
        if (r.power) wear(kind_gauntlets_of_power, worn_bit_gloves);
        dotrap(trap_here(trap_web, false), 0);
        // Expected of torn webs too, so trap_type alone does not say that the hero is held;
        // trap_turns does.
        EXPECT_EQ(hero.trap_type, hold_web);
        if (r.fewest < 0) {
            EXPECT_EQ(hero.trap_turns, 0) << r.strength;
            EXPECT_TRUE(said("You tear through a web!")) << all_lines();
            EXPECT_FALSE(trap_at_spot(hero.x, hero.y)) << "a torn web is gone";
        } else {
            EXPECT_GE(hero.trap_turns, r.fewest) << r.strength;
            EXPECT_LE(hero.trap_turns, r.most) << r.strength;
            EXPECT_TRUE(trap_at_spot(hero.x, hero.y));
        }
    }
}

TEST_F(TrapEffects, ALandMineLeavesAPitTheHeroFallsInto) {
    // The pit the mine leaves is known at once, so now and then the hero
    // escapes it like any known pit; every explosion leaves it.
    int falls = 0;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        clear_traps();
        movement_lines().clear();
        seed_random(seed);
        hero.hp = 200;
        hero.trap_turns = 0;
        // Cleared for each seed, so that the timeout found below was set by this explosion and not
        // by an earlier one.
        hero.properties[prop_wounded_legs] = hero_property{};
        level_trap *mine = trap_here(trap_land_mine, false);
        // Gives the message its "your", and makes the later check mean something: the mark must be
        // lost when the mine turns into a pit.
        mine->made_by_hero = true;
        dotrap(mine, 0);
        EXPECT_TRUE(said("KAABLAMM!!!  You triggered your land mine!")) << all_lines();
        level_trap *pit = trap_at_spot(hero.x, hero.y);
        // An ASSERT, because the lines below read through the pointer.
        ASSERT_TRUE(pit);
        EXPECT_EQ(pit->kind, trap_pit);
        EXPECT_TRUE(pit->seen);
        EXPECT_FALSE(pit->made_by_hero) << "the pit is nobody's";
        EXPECT_TRUE(hero.properties[prop_wounded_legs].intrinsic & timeout_mask);
        if (!said("You fall into a pit!")) continue;
        ++falls;
        EXPECT_EQ(hero.trap_type, hold_pit);
        EXPECT_GT(hero.trap_turns, 0);
    }
    // Six falls in ten leaves room for the chance escapes while still failing if the fall became
    // rare.
    EXPECT_GE(falls, 6);
}

TEST_F(TrapEffects, ARollingBoulderTrapWithoutABoulderGoesAway) {
    level_trap *t = trap_here(trap_rolling_boulder, false);
    // A launch spot equal to the trap's own square means that there is no boulder to roll. The far
    // end is packed with x in the low byte and y in the next: (20, 8) gives 20 + 8 * 256 = 2068.
    t->launch_x = t->x;
    t->launch_y = t->y;
    t->launch_data = static_cast<int16_t>((t->x & 0xFF) | (t->y << 8));
    dotrap(t, 0);
    EXPECT_TRUE(said("Click! You trigger a rolling boulder trap!"));
    EXPECT_TRUE(said("Fortunately for you, no boulder was released.")) << all_lines();
    // A trap that finds no boulder is removed once triggered, so it cannot click a second time.
    EXPECT_FALSE(trap_at_spot(hero.x, hero.y));
}

TEST_F(TrapEffects, ABearTrapHoldsOnlyWhatIsBigEnough) {
    dotrap(trap_here(trap_bear, false), 0);
    EXPECT_TRUE(said("A bear trap closes on your foot!")) << all_lines();
    EXPECT_EQ(hero.trap_type, hold_bear_trap);
    EXPECT_GE(hero.trap_turns, 4);
    EXPECT_LE(hero.trap_turns, 7);

    clear_traps();
    // The first trap still holds the hero, and its turns would hide whether the second one closed
    // harmlessly.
    hero.trap_turns = 0;
    // The hero's form is kept in two places, the kind number and the kind record of hero_monster.
    // Both are set, so that code reading either one sees the jackal.
    hero.polyform_kind = mk_jackal;
    hero_monster.kind = kind_of(mk_jackal);
    dotrap(trap_here(trap_bear, false), 0);
    EXPECT_TRUE(said("A bear trap closes harmlessly over you.")) << all_lines();
    EXPECT_EQ(hero.trap_turns, 0);
}

// ---------------------------------------------------------------------------
// Monsters and the steed.

TEST_F(TrapEffects, APaperGolemDiesInAFireTrapAndLeavesNoCorpse) {
    monster *golem = put_monster(mk_paper_golem, 22, 8);
    golem->hit_points = golem->max_hit_points = 20;
    put_trap(trap_fire, 22, 8, false);
    // After this result the golem is dead, so the test looks only at the messages and the floor,
    // not at the monster.
    EXPECT_EQ(mintrap(golem), trap_result_died);
    EXPECT_TRUE(said("A tower of flame erupts from the floor under the paper golem!")) << all_lines();
    // Other remains may lie here, and an empty pile passes too; only a corpse is ruled out.
    for (object *o = object_piles[22][8]; o; o = o->nexthere) EXPECT_NE(o->kind, kind_corpse);
}

TEST_F(TrapEffects, TheSteedNeverAvoidsATrapAnotherMonsterOftenDoes) {
    int steed_triggers = 0, other_triggers = 0;
    const int tries = 40;
    for (int i = 0; i < tries; ++i) {
        seed_random(static_cast<uint32_t>(i + 1));
        // Both ponies are tried under each seed, the steed first; the other one goes on with the
        // random numbers that the steed's turn left.
        for (bool as_steed : {true, false}) {
            clear_traps();
            movement_lines().clear();
            int x = as_steed ? hero.x : 24;
            monster *m = put_monster(mk_pony, x, 8);
            // Trap kinds count from 1, so kind k has bit k - 1. With the bit set the pony knows
            // the trap and has a reason to avoid it.
            m->known_traps = 1u << (trap_squeaky_board - 1);
            hero.steed = as_steed ? m : nullptr;
            put_trap(trap_squeaky_board, x, 8, true);
            mintrap(m);
            bool squeaked = said_prefix("A board beneath ");
            (as_steed ? steed_triggers : other_triggers) += squeaked;
            // The hero must not be left riding a pony that the next line takes off the map.
            hero.steed = nullptr;
            remove_monster_at(x, 8);
        }
    }
    EXPECT_EQ(steed_triggers, tries);
    // Triggering one time in 4 gives about 10 of the 40 tries, so the limit of 20 leaves a wide
    // margin for chance.
    EXPECT_LT(other_triggers, tries / 2) << "a monster that knows the trap avoids it three times in 4";
}

TEST_F(TrapEffects, SmallAndFlyingMonstersPassSomeTraps) {
    struct row {
        int monster_kind, trap_kind;
        bool caught;
    };
    const row rows[] = {
        {mk_jackal, trap_bear, false},         // small
        {mk_pony, trap_bear, true},            // medium
        {mk_giant_bat, trap_squeaky_board, false},
    };
    for (const row &r : rows) {
        clear_traps();
        movement_lines().clear();
        monster *m = put_monster(r.monster_kind, 24, 9);
        put_trap(r.trap_kind, 24, 9, false);
        mintrap(m);
        // The two kinds show their effect differently: a bear trap marks the monster as trapped,
        // while a squeaky board holds nobody and is known only by its message.
        bool happened = r.trap_kind == trap_bear ? m->trapped : said_prefix("A board beneath ");
        EXPECT_EQ(happened, r.caught) << r.monster_kind << " " << all_lines();
        remove_monster_at(24, 9);
    }
}

TEST_F(TrapEffects, ATrapsBlowWithAFixedDamageAlwaysLands) {
    monster *m = put_monster(mk_pony, 24, 9);
    m->hit_points = m->max_hit_points = 30;
    // The result tells whether the monster died. A fixed damage of 7 takes 30 to 23 and gives
    // false; the 40 that follows is more than the 23 left and gives true. The monster is not read
    // after that.
    EXPECT_FALSE(trap_hits_monster(0, m, nullptr, 7, false));
    EXPECT_EQ(m->hit_points, 23);
    EXPECT_TRUE(trap_hits_monster(0, m, nullptr, 40, false));
}

}  // namespace
