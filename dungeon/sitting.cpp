// The sit command: the hero sits on whatever is underfoot (an object, a
// trap, water, furniture, the bare floor), and a throne may work one of its
// thirteen magics and vanish. Also two effects others share: cursing random
// items and losing a random intrinsic.

#include <cstdio>

#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/experience.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/timers.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/detection.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "dungeon/erosion.h"
#include "dungeon/level.h"
#include "dungeon/level_creation.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/artifacts.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"

namespace {

// Magicbane, the artifact that absorbs curses.
constexpr int magic_absorbing_artifact = 8;


// The hero's own properties and the resistance bits of hero_monster are separate records, and
// either one is enough. The caller must pass a matching pair, such as prop_fire_resistance with
// mres::fire, because nothing here ties the two arguments together.
bool resists_by_form(int property, uint8_t monster_bit) {
    return has_property(property) || (hero_monster.resistances & monster_bit);
}

const char *dame_or_sire() { return gflags.female ? "Dame" : "Sire"; }

// Sitting while held: by what holds the hero.
void sit_while_held() {
    // Charged before the switch, so every kind of hold counts against wisdom.
    record_exercise(attr_wis, false);
    switch (hero.trap_type) {
        case hold_bear_trap:
            msg_you_cant("sit down with your %s in the bear trap.", hero_body_part(body_foot));
            // trap_turns is the count that keeps the hero held, so each held sit that adds to it
            // delays the escape.
            ++hero.trap_turns;
            break;
        case hold_pit: {
            // sit_command sends a pit hold here only when a trap lies underfoot, so the null test
            // is just a guard. Any kind other than the spiked pit takes the plain branch, without
            // damage.
            const level_trap *t = trap_at_spot(hero.x, hero.y);
            if (t && t->kind == trap_spiked_pit) {
                hero_hit_flash();
                msg_you("sit down on a spike.  Ouch!");
                take_damage(1, "sitting on an iron spike", 1);
                record_exercise(attr_str, false);
            } else {
                msg_you("sit down in the pit.");
            }
            // Adds 0 to 4 turns, so sitting in a pit may cost no extra time at all. This applies
            // to the spiked and the plain pit alike.
            hero.trap_turns += rand_below(5);
            break;
        }
        case hold_web:
            msg_you("sit in the spider web and get entangled further!");
            // Adds 5 to 14 turns, the longest extension of any hold here.
            hero.trap_turns += rand_below(10) + 5;
            break;
        case hold_lava:
            hero_hurt_flash();
            msg_you("sit in the lava!");
            hero.trap_turns += roll_die(4);
            // Two ten-sided dice, 2 to 20 points, with no test for fire resistance. That test
            // belongs to sit_on_terrain, which handles a hero who sits on lava without being held
            // in it.
            take_damage(roll_dice(2, 10), "sitting in lava", 1);
            break;
        case hold_stuck_in_floor:
            msg_you_cant("maneuver to sit!");
            ++hero.trap_turns;
            break;
        default: break;
    }
}

// The form lays eggs: returns whether time passed.
int lay_an_egg() {
    // Both refusals come before anything is made or spent, so returning 0 leaves the game as it
    // was and takes no turn.
    if (!gflags.female) {
        show_message("Males can't lay eggs!");
        return 0;
    }
    // The egg's own food value is the price of laying it. The same number is tested here and spent
    // at the end, so a hero with exactly that much may still lay.
    int nutrition = object_kinds[kind_egg].nutrition;
    if (hero.nutrition < nutrition) {
        msg_you("don't have enough energy to lay an egg.");
        return 0;
    }
    object *egg = make_object(kind_egg, false, false);
    // The egg takes its species from the hero's current form. The species, count and origin are
    // filled in before the hatching is scheduled and before the egg reaches the floor.
    egg->corpse_kind = hero.polyform_kind;
    egg->enchantment = 1;  // laid by the hero
    egg->quantity = 1;
    egg->known = true;
    egg->appearance_seen = true;
    schedule_egg_hatch(egg);
    msg_you("lay an egg.");
    place_object(egg, hero.x, hero.y);
    // The last use of the egg pointer. Merging may join it to a stack already lying there, so code
    // added below should not rely on the pointer.
    merge_with_floor_pile(egg);
    update_square(hero.x, hero.y);
    use_nutrition(nutrition);
    return 1;
}

// The format supplies the article, so callers pass a bare noun such as "sink".
void sit_on(const char *what) { msg_you("sit on the %s.", what); }

}  // namespace

// The caller makes the roll, which lets one chosen effect be worked directly. Valid rolls are 1 to
// 13; anything else reports an impossible state through the default case. The throne itself is not
// touched here, since sit_on_throne decides whether it vanishes.
void apply_throne_effect(int roll) {
    switch (roll) {
        case 1:
            hero_hit_flash();
            // The loss is 3 to 6 points: rand_below(4) gives 0 to 3, so the change runs from -3 to
            // -6. The attribute is picked evenly among all of them.
            change_attribute(rand_below(attribute_count), -(rand_below(4) + 3), 0);
            take_damage(roll_die(10), "cursed throne", 0);
            break;
        case 2: change_attribute(rand_below(attribute_count), 1, 0); break;
        case 3: {
            bool resists = resists_by_form(prop_shock_resistance, mres::electricity);
            // The suffix completes the article: a resisting hero reads "An electric shock", the
            // others "A massive electric shock".
            show_message("A%s electric shock shoots through your body!", resists ? "n" : " massive");
            if (!resists) hero_hurt_flash();
            // Resistance lowers the damage but does not cancel it: 1 to 6 points instead of 1 to
            // 30.
            take_damage(resists ? roll_die(6) : roll_die(30), "electric chair", 0);
            record_exercise(attr_con, false);
            break;
        }
        case 4:
            msg_you_feel("much, much better!");
            if (hero_polymorphed()) {
                // The maximum grows only for a hero already close to full health. With a maximum
                // of 30, 26 points left means 4 missing, so both become 34; with 20 left the
                // maximum stays 30 and the hero is just filled up.
                if (hero.polyform_hp_max - hero.polyform_hp <= 5) hero.polyform_hp_max += 4;
                hero.polyform_hp = hero.polyform_hp_max;
            }
            // The hero's own hit points are healed as well while polymorphed, by the same rule, so
            // the return to normal form finds them full.
            if (hero.hp_max - hero.hp <= 5) hero.hp_max += 4;
            hero.hp = hero.hp_max;
            set_blindness(0, true);
            // Both kinds of sickness are named in the mask, so one call ends food poisoning and
            // illness together.
            if (has_property(prop_sick)) set_sickness(0, nullptr, false, sick_food_poisoning | sick_illness);
            heal_hero_legs();
            gflags.status_redraw = true;
            break;
        case 5: take_all_gold(); break;
        case 6:
            // Luck of 0 or more always brings the wish. At -1 the sum is negative for one roll in
            // five, at -4 for four in five, and at -5 or lower no roll can save it. A lost wish at
            // least raises luck by one.
            if (hero.luck + rand_below(5) < 0) {
                msg_you_feel("your luck is changing.");
                adjust_luck(1);
            } else {
                grant_wish();
            }
            break;
        case 7: {
            show_message("A voice echoes:");
            msg_quoted_speech("Thy audience hath been summoned, %s!", dame_or_sire());
            // The die is rolled once, for 1 to 10 arrivals, while the kind of courtier is drawn
            // anew for each of them.
            for (int n = roll_die(10); n > 0; --n) spawn_monster(court_monster_kind(), hero.x, hero.y, 0);
            break;
        }
        case 8:
            show_message("A voice echoes:");
            msg_quoted_speech("By thy Imperious order, %s...", dame_or_sire());
            genocide_kind(genocide_destroy | genocide_from_throne);
            break;
        case 9:
            show_message("A voice echoes:");
            msg_quoted_speech("A curse upon thee for sitting upon this most holy throne!");
            // Zero luck is not enough to escape the curse; only positive luck turns it into
            // blindness. The new blindness is added to what remains, so 20 turns left become 270
            // to 369.
            if (hero_luck() < 1)
                curse_random_items();
            else
                set_blindness(static_cast<int32_t>(property_timeout(prop_blinded)) + rand_below(100) + 250, true);
            break;
        case 10: {
            const hero_property &seeing = hero.properties[prop_see_invisible];
            // Only these three sources count as already having the gift. See invisible held in
            // some other way does not block it, and once from_outside is set a later roll of 10
            // goes on to the map or the drone.
            constexpr uint32_t sources = from_role_level | from_race_level | from_outside;
            if (hero_luck() >= 0 && !(seeing.intrinsic & sources)) {
                msg_your("vision becomes clear.");
                hero.properties[prop_see_invisible].intrinsic |= from_outside;
                update_square(hero.x, hero.y);
            } else if (current_level.level_flags.features & level_no_magic_map) {
                show_message("A terrible drone fills your head!");
                // The 1 to 30 new turns are added to the confusion still running, because
                // set_confusion is given the whole total.
                set_confusion(static_cast<int32_t>(property_timeout(prop_confused)) + roll_die(30), false);
            } else {
                show_message("An image forms in your mind.");
                map_whole_level();
            }
            break;
        }
        case 11:
            if (hero_luck() < 0) {
                msg_you_feel("threatened.");
                rouse_all_monsters();
            } else {
                msg_you_feel("a wrenching sensation.");
                teleport_hero();
            }
            break;
        case 12:
            msg_you("are granted an insight!");
            // An empty pack skips the identification but still gets the message. The argument is 0
            // to 4.
            if (invent) identify_inventory(rand_below(5));
            break;
        case 13:
            msg_your("mind turns into a pretzel!");
            // Adds 16 to 22 turns to any confusion the hero already has.
            set_confusion(static_cast<int32_t>(property_timeout(prop_confused)) + rand_below(7) + 16, false);
            break;
        default: impossible("throne effect"); break;
    }
}

namespace {

void sit_on_throne() {
    sit_on("opulent throne");
    // Four rolls in six bring only a remark, which depends on whether the hero's form is a prince.
    // The other two work a magic, so each of the thirteen has a chance of 1 in 39 per sitting.
    if (roll_die(6) <= 4) {
        if (kind_has2(hero_form(), mf2::prince)) msg_you_feel("very comfortable here.");
        else msg_you_feel("somehow out of place...");
    } else {
        apply_throne_effect(roll_die(13));
    }
    // Rolled on every sitting, whether or not a magic was worked. The hero's position is read
    // afresh because effect 11 may have teleported the hero, and the terrain test then keeps an
    // ordinary square from being changed. A throne left behind that way stays.
    if (rand_below(3) == 0 && level_cell(hero.x, hero.y).terrain == terrain_throne) {
        level_cell(hero.x, hero.y).terrain = terrain_room;
        msg_the("throne vanishes in a puff of logic.");
        update_square(hero.x, hero.y);
    }
}

// The terrain underfoot, once no object, trap or water came first; returns
// whether time passed.
int sit_on_terrain() {
    int x = hero.x, y = hero.y;
    int terrain = level_cell(x, y).terrain;
    // Furniture is recognised by its terrain code. Lava and ice are asked about by position
    // further down, so they must come after this switch lets them through.
    switch (terrain) {
        case terrain_stairs: sit_on("stairs"); return 1;
        case terrain_ladder: sit_on("ladder"); return 1;
        case terrain_grave: sit_on("grave"); return 1;
        case terrain_sink:
            sit_on("sink");
            msg_your("%s gets wet.", kind_has1(hero_form(), mf1::humanoid) ? "rump" : "underside");
            return 1;
        case terrain_altar:
            sit_on("altar");
            desecrated_altar_wrath(x, y);
            return 1;
        case terrain_throne: sit_on_throne(); return 1;
        case terrain_drawbridge_down: sit_on("drawbridge"); return 1;
        default: break;
    }
    if (is_lava_square(x, y)) {
        sit_on("lava");
        // Done before the form is looked at, so the two forms that lava does not hurt have their
        // slime burned off too.
        slime_burned_off();
        int form = hero.polyform_kind;
        if (form != mk_fire_elemental && form != mk_salamander) {
            hero_hurt_flash();
            msg_the("lava burns you!");
            bool resists = resists_by_form(prop_fire_resistance, mres::fire);
            // Fire resistance reduces the burn from 10 to 100 points down to 2 to 20. Only the two
            // fiery forms above escape it altogether.
            take_damage(resists ? roll_dice(2, 10) : roll_dice(10, 10), "sitting on lava", 1);
        } else {
            msg_the("lava feels warm.");
        }
        return 1;
    }
    if (is_ice_square(x, y)) {
        sit_on("ice");
        if (!resists_by_form(prop_cold_resistance, mres::cold)) msg_the("ice feels cold.");
        return 1;
    }
    // Egg laying comes after furniture, lava and ice, so a form that lays eggs still just sits on
    // those. This is the one branch here that may take no time, when lay_an_egg refuses.
    if (kind_has1(hero_form(), mf1::lays_eggs)) return lay_an_egg();
    if (hero_engulfed()) {
        msg_there("are no seats in here!");
        return 1;
    }
    show_message("Having fun sitting on the %s?", surface_word(x, y));
    return 1;
}

}  // namespace

// The checks run in order of precedence and the first match ends the command: steed, reach, water,
// objects, traps, the bottom under water, then terrain. A hero on a throne with an item lying on
// it therefore sits on the item. The result is 1 when a turn was used and 0 when not.
int sit_command() {
    if (hero.steed) {
        msg_you("are already sitting on %s.", monster_your_name(hero.steed));
        return 0;
    }
    if (!floor_within_reach()) {
        if (hero_levitating() || hero_form()->mclass == mclass_eye) msg_you("tumble in place.");
        else msg_you("are sitting on air.");
        return 0;
    }
    int x = hero.x, y = hero.y;
    // A hero already under water skips this and may still sit on an object or a trap down there
    // before the muddy bottom is reached.
    if (is_water_square(x, y) && !hero_under_water()) {
        msg_you("sit in the water.");
        // Armor and boots are rolled for separately, each with one chance in ten of rusting, so
        // one sitting can harm both. Water walking boots are exempt.
        if (rand_below(10) == 0 && worn_armor) erode_object(worn_armor, "armor", erode_rust, true, &hero_monster);
        if (rand_below(10) == 0 && worn_boots && worn_boots->kind != kind_water_walking_boots)
            erode_object(worn_boots, "armor", erode_rust, true, &hero_monster);
        return 1;
    }
    // Only the head of the pile is considered, so what lies beneath it never matters.
    if (object *top = object_piles[x][y]) {
        msg_you("sit on %s.", with_article_the(object_short_name(top)));
        if (top->kind != kind_large_box && top->kind != kind_chest && kind_material(top->kind) != mat_cloth)
            show_message("It's not very comfortable...");
        return 1;
    }
    level_trap *trap = trap_at_spot(x, y);
    // Lava and being stuck in the floor hold the hero without a trap on the square. The other
    // holds count only if a trap is really there, so turns left over on a bare square do not stop
    // the hero from sitting on the terrain.
    bool held = hero.trap_turns &&
                (hero.trap_type == hold_lava || hero.trap_type == hold_stuck_in_floor || trap);
    if (trap || held) {
        if (hero.trap_turns) {
            sit_while_held();
        } else {
            msg_you("sit down.");
            // The pointer cannot be null here: held needs trap_turns to be nonzero, so with zero
            // turns the outer test passed because of trap itself.
            dotrap(trap, 0);
        }
        return 1;
    }
    if (hero_under_water() || on_water_level()) {
        if (on_water_level()) msg_there("are no cushions floating nearby.");
        else msg_you("sit down on the muddy bottom.");
        return 1;
    }
    return sit_on_terrain();
}

// The status line is redrawn only when gold was really taken. A hero without gold gets a vague
// message instead and nothing changes.
void take_all_gold() {
    if (hero.gold > 0) {
        msg_you("notice you have no gold!");
        hero.gold = 0;
        gflags.status_redraw = true;
    } else {
        msg_you_feel("a strange sensation.");
    }
}

void curse_random_items() {
    object *weapon = hero_wielded_weapon();
    // The blade absorbs the curse in 19 cases of 20, as only a roll of 0 lets it through. The
    // early return also spares the steed's saddle.
    if (weapon && weapon->artifact == magic_absorbing_artifact && rand_below(20)) {
        msg_you("feel a malignant aura surround %s.", "the magic-absorbing blade");
        return;
    }
    // Magic shielding does not stop the curse; it only lowers the number of items picked below.
    bool resists = hero_shielded_from_magic_attacks();
    if (resists) {
        shield_effect_at(hero.x, hero.y);
        msg_you("feel a malignant aura surround %s.", "you");
    }
    int count = 0;
    for (object *o = invent; o; o = o->next) ++count;
    if (count > 0) {
        int halves = has_property(prop_half_spell_damage) ? 1 : 0;
        // The die has 6 sides with no protection, 3 with either shielding or half spell damage,
        // and 2 with both, by integer division. At least one pick is always made.
        int k = roll_die(6 / (1 + (resists ? 1 : 0) + halves));
        while (k-- > 0) {
            // Items are drawn with replacement, so one item can come up twice: a blessed one is
            // first unblessed and then cursed. A pick that lands on a cursed item is spent without
            // effect.
            int pick = rand_below(count);
            object *o = invent;
            while (pick-- > 0 && o) o = o->next;
            if (!o || o->cursed) continue;
            // An intelligent artifact resists in 8 cases of 10, and that too uses up the pick.
            if (o->artifact && artifact_has_flag(o, af::intelligent) && rand_below(10) < 8) {
                show_message("%s!", the_name_with_verb(o, "resist"));
                continue;
            }
            if (o->blessed) unbless_object(o);
            else curse_object(o);
        }
        // The port may leave this callback unset, hence the test. One call after the loop covers
        // every change.
        if (active_port.inventory_changed) active_port.inventory_changed();
    }
    // Stands outside the item count, so a rider with an empty pack can still have the saddle
    // cursed.
    if (hero.steed && rand_below(4) == 0) {
        object *saddle = nullptr;
        for (object *o = hero.steed->minvent; o; o = o->next)
            if (o->worn_mask & worn_bit_saddle) saddle = o;
        if (saddle && !saddle->cursed) {
            if (saddle->blessed) unbless_object(saddle);
            else curse_object(saddle);
            // The saddle has already moved one step down, so its present state gives the colour:
            // black if it is now cursed, brown if it only lost its blessing.
            if (!hero_blind()) {
                show_message("%s %s %s %s.", monster_possessive_cap(hero.steed), object_short_name(saddle),
                             verb_for_object(saddle, "glow"), saddle->cursed ? "black" : "brown");
            }
            saddle->blessing_known = true;
        }
    }
}

void lose_random_intrinsic() { lose_intrinsic_from(roll_die(11)); }

// Starts at row first, counted from 1, and walks back towards row 1 until it finds an intrinsic
// the hero has, so at most one is lost. With first = 3 it tries poison resistance, then
// teleportitis, then fire resistance. Values outside 1 to 11 do nothing.
void lose_intrinsic_from(int first) {
    struct row {
        int property;
        const char *feeling;
    };
    // The order decides what is lost, since the search runs upwards through the table. The two
    // rows without a text have their own messages below. A new row also needs the bound in the
    // loop and the die in lose_random_intrinsic raised.
    static constexpr row rows[] = {
        {prop_fire_resistance, "warmer."},  {prop_teleportitis, "less jumpy."},
        {prop_poison_resistance, "a little sick!"}, {prop_telepathy, nullptr},
        {prop_cold_resistance, "cooler."},  {prop_invisible, "paranoid."},
        {prop_see_invisible, nullptr},      {prop_fast, "slower."},
        {prop_stealth, "clumsy."},          {prop_protection, "vulnerable."},
        {prop_aggravate_monster, "less attractive."},
    };
    constexpr uint32_t sources = from_role_level | from_race_level | from_outside;
    for (int i = first - 1; i >= 0 && i < 11; ++i) {
        hero_property &p = hero.properties[rows[i].property];
        if (!(p.intrinsic & sources)) continue;
        // Clears only the role, race and outside sources. The property can remain in force through
        // any other source.
        p.intrinsic &= ~sources;
        if (rows[i].property == prop_telepathy) {
            msg_your("senses fail!");
            // Tested after the bits are cleared, so a blind hero who is still telepathic by other
            // means keeps the monsters in view without a redraw.
            if (hero_blind() && !hero_telepathic()) redisplay_monsters();
        } else if (rows[i].property == prop_see_invisible) {
            msg_you("%s!", hero_hallucinating() ? "tawt you taw a puttie tat" : "thought you saw something");
        } else {
            msg_you_feel("%s", rows[i].feeling);
        }
        return;
    }
}
