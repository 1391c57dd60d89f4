// Kicking: the kick command and what it finds on the neighbouring square.
// A monster takes a blow of its own (form kicks, clumsy kicks under a load,
// blocks and evasions, reeling); the top object of a pile may be stuck,
// come loose from rock, burst a box open, break or fly off like a thrown
// object; the terrain answers by its kind (doors, secret doors and
// corridors, thrones, altars, fountains, trees, sinks, stairs). A kick that
// finds nothing ends in the empty kick or the painful kick, and a hero
// without footing is pushed back by its own kick.

#include "combat/combat.h"
#include "combat/monster_combat.h"

#include <cstdio>
#include <cstring>

#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/regions.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/searching.h"
#include "display/vision.h"
#include "dungeon/drawbridge.h"
#include "dungeon/dungeon.h"
#include "dungeon/erosion.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/beams.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "objects/tools.h"
#include "storage/game_end.h"

namespace {

// Scratch of one kick: the square kicked (moved onto the drawbridge when its
// wall was kicked) and the object kicked, which name a painful kick's cause.
int kicked_x = 0, kicked_y = 0;
// Points at an object owned elsewhere. It is cleared when a kick gets under way, set by
// kick_object, and moved to the single piece when a stack is split.
object *kicked_object = nullptr;

constexpr int artifact_thunder_hammer = 3;

// Only levitation and the eye class count; a hero that flies in some other way is treated as
// standing.
bool hero_airborne() { return hero_levitating() || hero_form()->mclass == mclass_eye; }

// One of these is enough. The answer improves the odds in nearly every kind of kick below, and the
// boots give it to any hero.
bool martial_kicker() {
    return hero_role_is(role_samurai) || hero_role_is(role_monk) || hero.polyform_kind == mk_sasquatch ||
           (worn_boots && worn_boots->kind == kind_kicking_boots);
}

// The mean of three attributes, so 12, 15 and 15 give 14. The 99 of the boots beats every roll of
// rand_below(30), which makes secret doors and corridors certain to open for a hero on its feet.
int kick_strength() {
    if (worn_boots && worn_boots->kind == kind_kicking_boots) return 99;
    return (effective_attribute(attr_dex) + condensed_strength() + effective_attribute(attr_con)) / 3;
}

void feel_or_redraw(int x, int y) {
    if (hero_blind())
        feel_square(x, y);
    else
        update_square(x, y);
}

// Wounds last 6 to 10. The ring bit stands for the right leg, as kick_refused reads it back.
void wound_right_leg() { wound_hero_legs(worn_bit_right_ring, roll_die(5) + 5); }

int recoil_and(int distance, int result) {
    hero_recoils(-hero.dx, -hero.dy, distance, true);
    return result;
}

// A strained leg needs a kicker who is not martial, has dexterity below 16 and meets a one in
// three chance. The result is 0, as for a refused kick, unless an airborne hero drifts back a
// square, which happens half the time and counts as 1.
int empty_kick() {
    record_exercise(attr_dex, false);
    if (martial_kicker() || effective_attribute(attr_dex) >= 16 || rand_below(3)) {
        msg_you("kick at empty space.");
        if (hero_blind()) feel_square(kicked_x, kicked_y);
    } else {
        show_message("Dumb move!  You strain a muscle.");
        record_exercise(attr_str, false);
        wound_right_leg();
    }
    if ((on_air_level() || hero_airborne()) && rand_below(2)) return recoil_and(1, 1);
    return 0;
}

// Handles every kick that meets something unyielding, the map edge included; hence the map tests
// before each look at the square. The kicked square and object must be set beforehand, because the
// cause of a possible death is worded from them.
int painful_kick() {
    queue_map_effect(hero.x, hero.y, map_effect_hit);
    show_message("Ouch!  That hurts!");
    record_exercise(attr_dex, false);
    record_exercise(attr_str, false);
    bool on_map = on_playable_map(kicked_x, kicked_y);
    if (hero_blind() && on_map) feel_square(kicked_x, kicked_y);
    if (on_map && bridge_span_direction(kicked_x, kicked_y) >= 0) {
        msg_the("drawbridge is unaffected.");
        // The search works on copies, and the kicked square moves only if a bridge is found. This
        // must come before the damage, so that the cause names a drawbridge and not a wall.
        int bx = kicked_x, by = kicked_y;
        if (locate_drawbridge(&bx, &by)) {
            kicked_x = bx;
            kicked_y = by;
        }
    }
    if (rand_below(3) == 0) wound_right_leg();
    char cause[128];
    // Constitution above 15 lowers the die from five sides to three.
    take_damage(roll_die(effective_attribute(attr_con) > 15 ? 3 : 5), kick_cause_text(cause, sizeof cause), 1);
    if (on_air_level() || hero_airborne()) hero_recoils(-hero.dx, -hero.dy, 4 + rand_below(2), true);
    return 1;
}

// The first peaceful watchman of the level who could see the hero calls out.
monster *town_guard_in_sight() {
    // Monsters without hit points can still be in the list, so they are passed over.
    for (monster *m = fmon; m; m = m->next)
        if (m->hit_points > 0 && is_watch(m) && m->peaceful && is_could_see(m->x, m->y)) return m;
    return nullptr;
}

void guard_calls_out(monster *guard) {
    if (hero_spots_monster(guard))
        show_message("%s yells:", monster_a_name_cap(guard));
    else
        msg_you_hear("someone yell:");
}

// Opens, shatters or blows up a shut door, or fails with a noise. The shop and town answers come
// after the door has changed. A shop door costs 400 however it gave way.
int kick_door(int x, int y, int strength) {
    map_cell &c = level_cell(x, y);
    int state = c.flags & door_state_mask;
    // With nothing standing in the doorway the foot meets only air.
    if (state == door_none || state == door_broken || state == door_open) return empty_kick();
    if (hero_airborne()) return painful_kick();
    record_exercise(attr_dex, true);
    bool shop_door = rooms_at_square(x, y, room_shop_base)[0] != 0;
    bool in_town = inside_town(x, y);
    // A martial hero adds dexterity to the chance: strength 14 and dexterity 16 make 30 to set
    // against the roll, where another hero has 14.
    if (luck_adjusted_random(35) < strength + (martial_kicker() ? effective_attribute(attr_dex) : 0)) {
        if (c.flags & door_trapped) {
            if (gflags.verbose) msg_you("kick the door.");
            record_exercise(attr_str, false);
            // The state and trap bits are cleared before the blast, so the trap cannot go off a
            // second time.
            c.flags = static_cast<uint8_t>(c.flags & ~(door_state_mask | door_trapped));
            booby_trap_blast("door", body_foot);
        } else if (effective_attribute(attr_str) > 18 && rand_below(5) == 0 && !shop_door) {
            show_message("As you kick the door, it shatters to pieces!");
            record_exercise(attr_str, true);
            c.flags = static_cast<uint8_t>(c.flags & ~(door_state_mask | door_trapped));
        } else {
            show_message("As you kick the door, it crashes open!");
            record_exercise(attr_str, true);
            c.flags = static_cast<uint8_t>((c.flags & ~(door_state_mask | door_trapped)) | door_broken);
        }
        // Redrawing and opening the line of sight must follow the change of flags, as both go by
        // the door's new state.
        feel_or_redraw(x, y);
        mark_sight_clear(x, y);
        if (shop_door) {
            add_shop_damage(x, y, 400);
            demand_damage_payment("break", false);
        }
        if (in_town) {
            if (monster *guard = town_guard_in_sight()) {
                guard_calls_out(guard);
                msg_quoted_speech("Halt, thief!  You're under arrest!");
                anger_town_guards(false);
            }
        }
        return 1;
    }
    if (hero_blind()) feel_square(x, y);
    record_exercise(attr_str, true);
    show_message("WHAMMM!!!");
    if (in_town) {
        if (monster *guard = town_guard_in_sight()) {
            guard_calls_out(guard);
            // The first failed kick that a guard witnesses brings a warning and sets this bit; the
            // next one finds it set and leads to arrest.
            if (c.flags & door_trapped) {
                msg_quoted_speech("Halt, vandal!  You're under arrest!");
                anger_town_guards(false);
            } else {
                msg_quoted_speech("Hey, stop damaging that door!");
                c.flags |= door_trapped;
            }
        }
    }
    return 1;
}

int kick_secret_door(int x, int y, int strength) {
    if (hero_airborne()) return painful_kick();
    // Strength 14 succeeds on 14 of 30 rolls. The same roll guards secret corridors.
    if (rand_below(30) >= strength) return painful_kick();
    map_cell &c = level_cell(x, y);
    // Read before the square is converted, so that message and trap go by what the secret door
    // was.
    bool locked = c.flags & door_locked, trapped = c.flags & door_trapped;
    secret_door_to_door(c);
    show_message("Crash!  %s a secret door!", locked && !trapped ? "Your kick uncovers" : "You kick open");
    record_exercise(attr_dex, true);
    if (trapped) {
        c.flags = static_cast<uint8_t>(c.flags & ~(door_state_mask | door_trapped));
        booby_trap_blast("door", body_foot);
    } else if ((c.flags & door_state_mask) != door_none && !(c.flags & door_locked)) {
        // An untrapped door that is not locked flies open at once. A locked one is merely
        // uncovered and stays locked, which is why sight is cleared below only for an open or
        // empty doorway.
        c.flags = static_cast<uint8_t>((c.flags & ~door_state_mask) | door_open);
    }
    feel_or_redraw(x, y);
    int state = c.flags & door_state_mask;
    if (state == door_open || state == door_none) mark_sight_clear(x, y);
    return 1;
}

int kick_secret_corridor(int x, int y, int strength) {
    if (hero_airborne()) return painful_kick();
    if (rand_below(30) >= strength) return painful_kick();
    show_message("Crash!  You kick open a secret passage!");
    record_exercise(attr_dex, true);
    // The terrain has to change before the redraw, or the old secret passage would be drawn again.
    level_cell(x, y).terrain = terrain_corridor;
    feel_or_redraw(x, y);
    mark_sight_clear(x, y);
    return 1;
}

// The cases are tried in order, each with its own roll: destruction, treasure, a fall through the
// floor, and last a hurt foot.
int kick_throne(int x, int y) {
    if (hero_airborne()) return empty_kick();
    map_cell &c = level_cell(x, y);
    int luck = hero_luck();
    bool looted = c.flags & throne_looted;
    // Bad luck or an earlier looting opens this case, so even a lucky hero can destroy the throne
    // once its treasure is out.
    if ((luck < 0 || looted) && rand_below(3) == 0) {
        c.terrain = terrain_room;
        // The flags of a cell mean different things by terrain, so the throne's low bits must not
        // stay behind on a plain floor.
        c.flags = static_cast<uint8_t>(c.flags & ~0x1F);
        make_gold_at(roll_die(200), x, y);
        if (hero_blind()) {
            show_message("CRASH!  You destroy it.");
        } else {
            show_message("CRASH!  You destroy the throne.");
            update_square(x, y);
        }
        record_exercise(attr_dex, true);
        return 1;
    }
    if (luck > 0 && rand_below(3) == 0 && !looted) {
        make_gold_at(300 + rand_below(201), x, y);
        // One gem more than the hero's luck, at most 6: luck 3 gives 4 gems, luck 9 gives 6.
        int gems = luck + 1 < 6 ? luck + 1 : 6;
        for (int i = 0; i < gems; ++i)
            make_object_at(random_kind_in_range(kind_dilithium_crystal, kind_violet_glass), x, y, false, false);
        if (hero_blind()) {
            msg_you("kick %s loose!", "something");
        } else {
            msg_you("kick loose some ornamental coins and gems!");
            update_square(x, y);
        }
        // Marks the treasure as taken, so it cannot be kicked loose again.
        c.flags |= throne_looted;
        return 1;
    }
    // The fall is possible only if the dungeon has a deeper level to land on.
    if (rand_below(4) == 0 && dungeon_level_number(hero.level) < dungeon_level_total(hero.level)) {
        fall_through_floor(false);
        return 1;
    }
    return painful_kick();
}

int kick_altar_or_fountain(int x, int y, bool altar) {
    if (hero_airborne()) return empty_kick();
    msg_you("kick %s.", hero_blind() ? "something" : altar ? "the altar" : "the fountain");
    // One kick in three hurts. Otherwise an altar brings its wrath, and a fountain works on worn
    // boots two times in three.
    if (!rand_below(3)) return painful_kick();
    if (altar) {
        desecrated_altar_wrath(x, y);
    } else if (worn_boots && rand_below(3)) {
        // The plain message appears only when the rusting reports that it did nothing.
        if (!erode_object(worn_boots, "metal boots", erode_rust, false, &hero_monster)) msg_your("boots get wet.");
    }
    record_exercise(attr_dex, true);
    return 1;
}

// Two kicks in three just hurt. The rest go to the fruit, then to the bees; each comes once per
// tree, and after both the kick always hurts.
int kick_tree(int x, int y) {
    map_cell &c = level_cell(x, y);
    if (rand_below(3)) {
        if (rand_below(6) == 0 && !kind_gone(mk_killer_bee)) msg_you_hear("a low buzzing.");
        return painful_kick();
    }
    if (rand_below(15) && !(c.flags & tree_fruit_fallen)) {
        if (object *fruit = make_tree_fruit(x, y)) {
            // A roll of 3 makes 5 fruits fall.
            int fallen = 8 - luck_adjusted_random(7);
            // Taken now because the fruit must not be read once it has been handed to
            // scatter_objects.
            int fruit_kind = fruit->kind;
            fruit->quantity = fallen;
            // The weight is stored for the whole stack, so it must be worked out again after the
            // quantity changes.
            fruit->weight = static_cast<uint32_t>(object_weight(fruit));
            show_message("Some %s fall from the tree!", plural_of(object_short_name(fruit)));
            int flung = scatter_objects(x, y, 2, 6, fruit);
            if (flung != fallen) {
                // The rest stays up there: named by a stand-in of the same kind.
                if (object *rest = make_object(fruit_kind, false, false)) {
                    // If 5 should fall and 3 were flung, 2 are reported as caught.
                    rest->quantity = fallen - flung;
                    show_message("%ld %s got caught in the branches.", static_cast<long>(rest->quantity),
                                 object_short_name(rest));
                    // Made only to word the message and never placed anywhere, so it has to be
                    // freed here.
                    dealloc_obj(rest);
                }
            }
            record_exercise(attr_dex, true);
            record_exercise(attr_wis, true);
            update_square(x, y);
            c.flags |= tree_fruit_fallen;
            return 1;
        }
    }
    if (!(c.flags & tree_bees_out)) {
        int tries = luck_adjusted_random(4) + 2;
        bool made = false;
        // Both the start and the result of the search: it begins at the tree, and each bee is
        // sought from the last spot found.
        map_pos near = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
        for (int i = 0; i < tries; ++i) {
            if (!nearest_free_spot(&near, near.x, near.y, kind_of(mk_killer_bee))) break;
            if (spawn_monster(mk_killer_bee, near.x, near.y, spawn::hostile)) made = true;
        }
        if (made)
            show_message("You've attracted the tree's former occupants!");
        else
            msg_you("smell stale honey.");
        // Set even if no bee could be placed, so a tree answers this way only once.
        c.flags |= tree_bees_out;
        return 1;
    }
    return painful_kick();
}

int kick_sink(int x, int y) {
    int gender = hero_form_gender();
    // The visitor is chosen against the hero's gender; a form that is neither 0 nor 1 gets a coin
    // toss.
    int visitor = gender == 1 ? mk_incubus : gender == 0 ? mk_succubus : rand_below(2) ? mk_incubus : mk_succubus;
    if (hero_airborne()) return empty_kick();
    // Four kicks in five only make a noise. The remaining fifth tries pudding, visitor and waste
    // in turn, each at one in three, and hurts the foot if none comes.
    if (rand_below(5)) {
        show_message(gflags.sound ? "Klunk!  The pipes vibrate noisily." : "Klunk!");
        record_exercise(attr_dex, true);
        return 1;
    }
    map_cell &c = level_cell(x, y);
    if (!(c.flags & sink_pudding_came) && rand_below(3) == 0 && !kind_gone(mk_black_pudding)) {
        if (hero_blind())
            msg_you_hear("a gushing sound.");
        else
            show_message("A %s ooze gushes up from the drain!", shown_colour_name("black"));
        spawn_monster(mk_black_pudding, x, y, 0);
        record_exercise(attr_dex, true);
        update_square(x, y);
        // Set whether or not the pudding could be created, so it is not tried again; the visitor
        // is treated the same way.
        c.flags |= sink_pudding_came;
        return 1;
    }
    if (!(c.flags & sink_visitor_came) && rand_below(3) == 0 && !kind_gone(visitor)) {
        show_message("%s returns!", hero_blind() ? "Something" : "The dish washer");
        if (spawn_monster(visitor, x, y, 0)) update_square(x, y);
        c.flags |= sink_visitor_came;
        record_exercise(attr_dex, true);
        return 1;
    }
    if (rand_below(3) == 0) {
        show_message("Flupp!  %s.", hero_blind() ? "You hear a sloshing sound" : "Muddy waste pops up from the drain");
        // The waste can come up again and again, but it brings a ring only the first time.
        if (c.flags & sink_ring_found) return 1;
        if (!hero_blind()) msg_you("see a ring shining in its midst.");
        make_random_object_at(ring_class, x, y, true);
        update_square(x, y);
        record_exercise(attr_dex, true);
        record_exercise(attr_wis, true);
        c.flags |= sink_ring_found;
        return 1;
    }
    return painful_kick();
}

int kick_terrain(int x, int y, int strength) {
    int terrain = level_cell(x, y).terrain;
    switch (terrain) {
    case terrain_door: return kick_door(x, y, strength);
    case terrain_sdoor: return kick_secret_door(x, y, strength);
    case terrain_scorr: return kick_secret_corridor(x, y, strength);
    case terrain_throne: return kick_throne(x, y);
    case terrain_altar: return kick_altar_or_fountain(x, y, true);
    case terrain_fountain: return kick_altar_or_fountain(x, y, false);
    case terrain_grave: case terrain_iron_bars: return painful_kick();
    case terrain_sink: return kick_sink(x, y);
    case terrain_stairs: case terrain_ladder:
        // Stairs leading down leave nothing to hit, while those leading up offer a solid edge.
        return (level_cell(x, y).flags & stairs_leads_down) ? empty_kick() : painful_kick();
    default:
        // Asked before the solid test, so that a tree keeps its own answers even where its terrain
        // also counts as solid.
        if (counts_as_tree(terrain)) return kick_tree(x, y);
        return is_solid_type(terrain) ? painful_kick() : empty_kick();
    }
}

// The refusal shown, the message window waits before the next message.
bool refuse_kick() {
    // Always true, so that callers can return it directly as their refusal.
    if (active_port.show_window) active_port.show_window(message_window, true);
    return true;
}

// A form that cannot kick at all: no legs, or too small.
bool form_refuses_kick() {
    // Asked before the steed is considered, so it also stops riders.
    const monster_kind *form = hero_form();
    if (kind_has1(form, mf1::no_limbs) || kind_has1(form, mf1::slithers)) {
        msg_you("have no legs to kick with.");
    } else if (form->size == size_tiny) {
        msg_you("are too small to do any kicking.");
    } else {
        return false;
    }
    return refuse_kick();
}

// Whether a refusal of a hero on foot stopped the kick before the
// direction is asked.
bool kick_refused() {
    const monster_kind *form = hero_form();
    if (has_property(prop_wounded_legs)) {
        // The ring bits tell which leg is hurt. Both bits, or neither, read as both legs, which
        // switches the message to the plural.
        uint32_t sides = hero.properties[prop_wounded_legs].extrinsic & (worn_bit_left_ring | worn_bit_right_ring);
        bool both = sides != worn_bit_left_ring && sides != worn_bit_right_ring;
        const char *leg = hero_body_part(body_leg);
        msg_your("%s%s %s in no shape for kicking.", sides == worn_bit_left_ring ? "left " : sides == worn_bit_right_ring ? "right " : "",
                 both ? plural_of(leg) : leg, both ? "are" : "is");
    } else if (current_encumbrance() >= 2) {
        msg_your("load is too heavy to balance yourself for a kick.");
    } else if (form->mclass == mclass_lizard) {
        msg_your("legs cannot kick effectively.");
    } else if (hero_under_water() && rand_below(2) == 0) {
        msg_your("slow motion kick doesn't hit anything.");
    } else if (hero.trap_turns) {
        // Lava and a floor that holds the hero refuse without a line of their own, while other
        // kinds of hold let the kick go on.
        if (hero.trap_type == hold_bear_trap || hero.trap_type == hold_web)
            msg_you_cant("move your %s!", hero_body_part(body_leg));
        else if (hero.trap_type == hold_pit)
            show_message("There's not enough room to kick down here.");
        else if (hero.trap_type != hold_lava && hero.trap_type != hold_stuck_in_floor)
            return false;
    } else {
        return false;
    }
    return refuse_kick();
}

// An airborne hero needs something behind it to push against.
bool nothing_to_brace_against() {
    // Looks at the square behind the hero. Off the map is rock and will do; otherwise it takes a
    // door or terrain ranked below terrain_pool. On the air level a pile of objects is enough.
    int bx = hero.x - hero.dx, by = hero.y - hero.dy;
    if (!on_playable_map(bx, by)) return false;
    int terrain = level_cell(bx, by).terrain;
    return terrain >= terrain_pool && terrain != terrain_door && (!on_air_level() || !object_piles[bx][by]);
}

int kick_when_engulfed() {
    switch (rand_below(3)) {
    case 0:
        msg_you_cant("move your %s!", hero_body_part(body_leg));
        break;
    case 1:
        // Only an animal burps; inside anything else this roll joins the feeble kick, making it
        // two chances in three.
        if (kind_has1(hero.holder->kind, mf1::animal)) {
            show_message("%s burps loudly.", monster_the_name_cap(hero.holder));
            break;
        }
        [[fallthrough]];
    default:
        msg_your("feeble kick has no effect.");
        break;
    }
    return 1;
}

int kick_monster_at(monster *m, int x, int y) {
    // Read before the kick, which may kill the monster, because the recoil below depends on it.
    int kind_weight = m->kind->weight;
    // Set for this one kick unless the target is a peaceful monster the hero can spot, and dropped
    // right after so that it does not reach later commands.
    gflags.fight_prefix = !(m->peaceful && hero_spots_monster(m));
    kick_at_monster(x, y);
    gflags.fight_prefix = false;
    // A survivor the hero cannot spot, still on its square, is marked on the map as unseen. The
    // holder is left out.
    if (m->hit_points > 0 && !hero_spots_monster(m) && m->x == x && m->y == y &&
        level_cell(x, y).remembered != glyph_invisible && m != hero.holder)
        remember_unseen_monster(x, y);
    if ((on_air_level() || hero_airborne()) && gflags.last_command_took_time) {
        // The load plus the body weight. Against 1500 in all, a monster of 1000 gives 3000 / 1500
        // = 2 squares. The result is at least 1, and the floor of 1 on the weight prevents a
        // division by zero.
        int w = carry_capacity() + excess_inventory_weight() + hero_form()->weight;
        if (w < 1) w = 1;
        int distance = 3 * kind_weight / w;
        hero_recoils(-hero.dx, -hero.dy, distance < 1 ? 1 : distance, true);
    }
    return 1;
}

}  // namespace

// Writes into the caller's buffer and returns it, so the call can stand inside an argument list. A
// kicked object takes precedence over the terrain, and a square off the map is worded as stone
// without reading any cell.
char *kick_cause_text(char *buffer, size_t size) {
    if (kicked_object) {
        std::snprintf(buffer, size, "kicking %s", name_from_afar(kicked_object, object_full_name));
        return buffer;
    }
    int terrain = on_playable_map(kicked_x, kicked_y) ? static_cast<int>(level_cell(kicked_x, kicked_y).terrain)
                                                      : static_cast<int>(terrain_stone);
    const char *what;
    if (terrain == terrain_door) what = "a door";
    else if (on_playable_map(kicked_x, kicked_y) && counts_as_tree(terrain)) what = "a tree";
    else if (terrain <= terrain_dbwall) what = "a wall";
    else if (terrain == terrain_sdoor || terrain == terrain_scorr) what = "a rock";
    else if (terrain == terrain_throne) what = "a throne";
    else if (terrain == terrain_fountain) what = "a fountain";
    else if (terrain == terrain_grave) what = "a headstone";
    else if (terrain == terrain_sink) what = "a sink";
    else if (terrain == terrain_altar) what = "an altar";
    else if (terrain == terrain_drawbridge_up || terrain == terrain_drawbridge_down) what = "a drawbridge";
    else if (terrain == terrain_stairs) what = "the stairs";
    else if (terrain == terrain_ladder) what = "a ladder";
    else if (terrain == terrain_iron_bars) what = "an iron bar";
    else what = "something weird";
    std::snprintf(buffer, size, "kicking %s", what);
    return buffer;
}

// Refusals come first and return 0 before anything has changed. After that the target is sought in
// a fixed order: the map edge, a monster, water, objects, and last the terrain.
int kick_command() {
    if (form_refuses_kick()) return 0;
    // A rider kicks the steed, whatever the legs and the load.
    if (hero.steed) {
        if (ask_choice("Kick your steed?", "yn", 'y') != 'y') return 0;
        msg_you("kick %s.", monster_the_name(hero.steed));
        spur_steed();
        return 1;
    }
    if (kick_refused()) return 0;
    if (!ask_direction(nullptr) || (!hero.dx && !hero.dy)) return 0;
    int x = hero.x + hero.dx, y = hero.y + hero.dy;
    int strength = kick_strength();
    // Inside an engulfer the neighbouring square plays no part, so this comes before the bracing
    // and the map are looked at.
    if (hero_engulfed()) return kick_when_engulfed();
    if (hero_airborne() && nothing_to_brace_against()) {
        msg_you("have nothing to brace yourself against.");
        return 0;
    }
    wake_monsters_near_hero();
    rub_out_under_hero(2);
    // Must be set before any kick is resolved: the empty and the painful kick both read this
    // scratch.
    kicked_x = x;
    kicked_y = y;
    kicked_object = nullptr;
    // Off the map is solid rock: nothing there to read.
    if (!on_playable_map(x, y)) return painful_kick();

    if (monster *m = unburied_monster_at(x, y)) return kick_monster_at(m, x, y);

    // No monster was found, so a remembered unseen one is out of date and is wiped before the kick
    // goes on.
    if (level_cell(x, y).remembered == glyph_invisible) {
        forget_object_at(x, y);
        update_square(x, y);
    }
    // Hero and target must both be under water or both out of it; across the surface the kick only
    // splashes.
    if (is_water_square(x, y) != hero_under_water()) {
        msg_you("splash some water around.");
        return 1;
    }
    // An airborne hero cannot reach a pile on the floor except on the air and water levels, but a
    // boulder is always within reach.
    if ((object_piles[x][y] && (!hero_airborne() || on_air_level() || on_water_level())) || boulder_at(x, y)) {
        if (kick_object(x, y)) {
            if (on_air_level()) hero_recoils(-hero.dx, -hero.dy, 1, true);
            return 1;
        }
        // kick_object has already recorded its object, so the cause of the injury names it.
        return painful_kick();
    }
    return kick_terrain(x, y, strength);
}

// ---------------------------------------------------------------------------
// Kicking a monster.

namespace {

bool blessed_boots() { return worn_boots && worn_boots->blessed; }

// The two numbers tell the response that the kick did not hit and that the monster lives.
void no_damage_response(monster *m) { defender_passive_response(m, 0, 1, attack_kick); }

// A polymorphed hero kicks with the form's own kick attacks.
void form_kicks(monster *m) {
    // Worked out once and used for every kick the form has. A value of 11 hits on rolls of 1 to
    // 10, which is half the time.
    int to_hit = hero_to_hit_target(m);
    const monster_kind *form = hero_form();
    for (const attack_spec &slot : form->attacks) {
        // An answer to an earlier kick may leave the hero unable to act; the remaining kicks are
        // then dropped.
        if (multi_turns < 0) break;
        if (slot.type != attack_kick) continue;
        if (is_shade(m) && !blessed_boots()) {
            msg_your("%s %s.", "kick passes harmlessly through", monster_the_name(m));
            return;
        }
        if (roll_die(20) < to_hit) {
            msg_you("kick %s.", monster_the_name(m));
            int r = hero_form_damage(m, &slot);
            defender_passive_response(m, r > 0, r != 2, attack_kick);
            // A result of 2 means the monster did not survive, so it must not be kicked again.
            if (r == 2) return;
        } else {
            hero_miss_message(m, &slot);
            no_damage_response(m);
        }
    }
}

const char *evasion_verb(const monster *m) {
    const monster_kind *k = m->kind;
    // The first match wins: a monster that both teleports and flies is said to teleport.
    if (kind_has1(k, mf1::teleports)) return "teleports";
    if (k->mclass == mclass_eye) return "floats";
    if (kind_has1(k, mf1::flies)) return "swoops";
    if (kind_has1(k, mf1::no_limbs) || kind_has1(k, mf1::slithers)) return "slides";
    return "jumps";
}

bool may_block_or_evade(const monster *m, bool clumsy) {
    const monster_kind *k = m->kind;
    // A large monster gets the chance only against a clumsy kick. Whatever the kick, the target
    // must be able to see and move, be in its senses and have speed 12 or more.
    return (clumsy || k->size < size_large) && m->can_see && m->can_move && !m->trapped && !m->asleep &&
           !m->stunned && !m->confused && !kind_has1(k, mf1::no_eyes) && !kind_has1(k, mf1::thick_hide) &&
           k->mclass != mclass_sea && k->speed >= 12;
}

}  // namespace

// Passes through forms, wild misses, clumsiness, and blocks or evasions, each of which can end the
// kick; only what remains reaches kick_damage_to_monster.
void kick_at_monster(int x, int y) {
    monster *m = unburied_monster_at(x, y);
    if (!m) return;
    beam_hit_position = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
    // True means the attack is called off, so it comes before the monster is angered.
    if (confirm_attack_target(m, nullptr)) return;
    anger_monster(m);
    if (hero_polymorphed() && has_attack_type(hero_form(), attack_kick)) {
        form_kicks(m);
        return;
    }
    if (hero_airborne() && rand_below(3) == 0 && m->kind->size == size_tiny && !kind_has1(m->kind, mf1::flies)) {
        show_message("Floating in the air, you miss wildly!");
        record_exercise(attr_dex, false);
        no_damage_response(m);
        return;
    }
    bool clumsy = false, checked = false;
    int cap = carry_capacity();
    int free_weight = -excess_inventory_weight();  // the capacity not yet carried
    // Below three tenths of free capacity the kick may fail. With a capacity of 1000, 250 free
    // gives a one in four failure and otherwise a one in three chance of clumsiness; 150 free
    // gives one in three and one in two; 50 free gives one in two, and any other kick is clumsy.
    if (free_weight < cap * 3 / 10) {
        int n = free_weight < cap / 10 ? 2 : free_weight < cap / 5 ? 3 : 4;
        if (rand_below(n) == 0) {
            if (martial_kicker() && rand_below(2) == 0) {
                // Also skips the fumbling and armour tests below, so the kick is certain not to be
                // clumsy.
                checked = true;  // a normal kick after all
            } else {
                msg_your("clumsy kick does no damage.");
                no_damage_response(m);
                return;
            }
        } else {
            clumsy = free_weight < cap / 10 ? true : free_weight < cap / 5 ? rand_below(2) == 0 : rand_below(3) == 0;
        }
    }
    if (!checked) {
        if (has_property(prop_fumbling))
            clumsy = true;
        else if (worn_armor && kind_is_big(worn_armor->kind) && effective_attribute(attr_dex) < roll_die(25))
            clumsy = true;
    }
    msg_you("kick %s.", monster_the_name(m));
    // A clumsy kick can be countered one time in three, any other one in four. Blocking also needs
    // hands, and succeeds less often against a martial hero.
    if (rand_below(clumsy ? 3 : 4) == 0 && may_block_or_evade(m, clumsy)) {
        if (!kind_has1(m->kind, mf1::no_hands) && rand_below(martial_kicker() ? 5 : 3) == 0) {
            show_message("%s blocks your %skick.", monster_the_name_cap(m), clumsy ? "clumsy " : "");
            no_damage_response(m);
            return;
        }
        move_monster_near_hero(m);
        // The evasion counts only if the monster really left its square; with nowhere to go it
        // takes the full kick.
        if (m->x != x || m->y != y) {
            if (level_cell(x, y).remembered == glyph_invisible) {
                forget_object_at(x, y);
                update_square(x, y);
            }
            show_message("%s %s, %s evading your %skick.", monster_the_name_cap(m), evasion_verb(m),
                         clumsy ? "easily" : "nimbly", clumsy ? "clumsy " : "");
            no_damage_response(m);
            return;
        }
    }
    kick_damage_to_monster(m, clumsy);
}

void kick_damage_to_monster(monster *m, bool clumsy) {
    int dex = effective_attribute(attr_dex);
    // This is the size of the die, not the damage: 15, 16 and 14 give 45 / 15 = 3. Kicking boots
    // make it 8, and a clumsy kick halves that to 4.
    int d = (dex + condensed_strength() + effective_attribute(attr_con)) / 15;
    if (worn_boots && worn_boots->kind == kind_kicking_boots) d += 5;
    if (clumsy) d /= 2;
    // Only the die is lost. The boots' blessing and enchantment and the hero's bonus are added
    // later and can still hurt a thick hide.
    if (kind_has1(m->kind, mf1::thick_hide) || is_shade(m)) d = 0;
    bool blessed_foot = (kind_has2(m->kind, mf2::undead) || kind_has2(m->kind, mf2::demon)) && blessed_boots();
    if (is_shade(m) && !blessed_foot) {
        msg_the("%s.", "kick passes harmlessly through");
        return;
    }
    if (m->disguise_type) reveal_mimic(m);
    knight_conduct_check(m);
    if (m->tameness > 0) {
        abuse_pet(m);
        // Asked again because the abuse may have ended the tameness: a monster still tame flees,
        // one gone wild stands its ground. The die is rolled only if it has at least one side.
        if (m->tameness > 0)
            make_monster_flee(m, d ? roll_die(d) : 1, false, false);
        else
            m->fleeing = false;
    }
    bool practise = false;
    if (d > 0) {
        d = roll_die(d);
        if (martial_kicker()) {
            // Practice needs a roll above 1, but is credited only at the end, when the fate of the
            // monster is settled.
            if (d > 1) practise = true;
            // Dexterity 16 adds 0 to 8.
            d += rand_below(dex / 2 + 1);
        }
        record_exercise(attr_dex, true);
    }
    if (blessed_foot) d += roll_die(4);
    if (worn_boots) d += worn_boots->enchantment;
    d += hero.damage_bonus;
    // A negative enchantment or bonus can pull the total below zero, which must not give the
    // monster hit points back.
    if (d > 0) m->hit_points -= d;

    bool died_in_trap = false;
    if (m->hit_points > 0 && martial_kicker() && m->kind->size < size_large && rand_below(3) == 0 && m->can_move &&
        hero.holder != m && !m->trapped) {
        int nx = m->x + hero.dx, ny = m->y + hero.dy;
        if (on_playable_map(nx, ny) && spot_is_valid_for(nx, ny, m, 0)) {
            show_message("%s reels from the blow.", monster_the_name_cap(m));
            // A death in the trap has been dealt with there. It is noted so that
            // hero_kills_monster is not called for the same monster again.
            if (monster_crosses_regions(m, nx, ny) && push_monster_to(m, nx, ny) == trap_result_died)
                died_in_trap = true;
        }
    }
    defender_passive_response(m, 1, m->hit_points > 0, attack_kick);
    if (m->hit_points <= 0 && !died_in_trap) hero_kills_monster(m);
    if (practise) practice_skill(skill_bare_hands, 1);
}

// ---------------------------------------------------------------------------
// Kicking an object.

namespace {

bool shut_or_solid(int x, int y) {
    // The map test must come first, since the other two read the cell.
    return !on_playable_map(x, y) || is_solid_type(level_cell(x, y).terrain) || door_is_shut(x, y);
}

// An object stuck in the rock next to the hero may come loose.
bool kick_embedded_object(object *o, int x, int y, monster *keeper, bool shop_goods) {
    char name[256];
    std::snprintf(name, sizeof name, "%s", with_article_the(name_from_afar(o, object_short_name)));
    capitalize_first(name);
    // The object drops at the hero's feet, so that square has to be open too.
    bool hero_square_open = level_cell(hero.x, hero.y).terrain >= terrain_pool && !door_is_shut(hero.x, hero.y);
    // Dexterity 10 succeeds on 11 of 20 rolls.
    if ((martial_kicker() || effective_attribute(attr_dex) >= rand_below(20)) && hero_square_open) {
        if (hero_blind())
            show_message("It comes loose.");
        else
            show_message("%s %s loose.", name, verb_for_object(o, "come"));
        obj_extract_self(o);
        update_square(x, y);
        // Nothing is billed if the object lands on the sales floor of the shop it came from.
        if (shop_goods && !(on_shop_floor_for_sale(hero.x, hero.y) && hero_in_shop_of(x, y)))
            bill_picked_up_object(o, false, false, false);
        (void)keeper;
        // When flooreffects returns true it has dealt with the object, which must then not be
        // placed or used again.
        if (!flooreffects(o, hero.x, hero.y, "fall")) {
            place_object(o, hero.x, hero.y);
            merge_with_floor_pile(o);
            update_square(hero.x, hero.y);
        }
        return true;
    }
    if (hero_blind())
        show_message("It doesn't come loose.");
    else
        show_message("%s %sn't come loose.", name, verb_for_object(o, "do"));
    // True ends the kick without harm; false makes kick_command turn it into a painful one.
    return martial_kicker() || rand_below(3) == 0;
}

// A large box or chest kicked: contents may break, the lock burst, the
// lid slam; true when the kick ends here.
bool kick_box(object *box, int range) {
    // Noted before the contents and the lock are touched, since the trap is sprung after them.
    bool trapped = box->trapped;
    if (range < 2) show_message("THUD!");
    break_container_contents(box, box->x, box->y);
    if (box->locked) {
        // Three chances in five for a martial hero, one in five for others. An unlocked lid slams
        // two times in three or one in three.
        if (rand_below(5) == 0 || (martial_kicker() && rand_below(2) == 0)) {
            msg_you("break open the lock!");
            box->locked = false;
            box->broken = true;
            if (trapped) spring_container_trap(box, body_leg, false);
            return true;
        }
    } else if (rand_below(3) == 0 || (martial_kicker() && rand_below(2) == 0)) {
        msg_the("lid slams open, then falls shut.");
        if (trapped) spring_container_trap(box, body_leg, false);
        return true;
    }
    // Too heavy to move, the box ends the kick here; otherwise kick_object goes on to send it
    // flying.
    return range < 2;
}

void charge_shop_goods(object *o, int x, int y, monster *keeper) {
    // The square is the one the object was kicked from. Callers come here only for shop goods,
    // which guarantees a keeper.
    if (o->object_class == coin_class)
        pick_up_shop_gold(x, y, o->quantity);
    else
        charge_stolen_goods(o, x, y, keeper->peaceful, false);
}

}  // namespace

// Returns true when the kick is dealt with and false when the foot is to suffer. Only the top
// object of the pile is considered, and a boulder or the hero's own ball or chain gives false at
// once.
bool kick_object(int x, int y) {
    object *o = object_piles[x][y];
    kicked_object = o;
    if (!o || o->kind == kind_boulder || o == worn_ball || o == worn_chain) return false;

    level_trap *trap = trap_at_spot(x, y);
    // Passing through walls helps with a pit but not with a web.
    if (trap && ((is_pit_kind(trap->kind) && !has_property(prop_passes_walls)) ||
                 trap->kind == trap_web)) {
        if (!trap->seen) reveal_found_trap(trap);
        msg_you_cant("kick %s that's in a %s!", "something",
                     hero_hallucinating() ? "tizzy" : trap->kind == trap_web ? "web" : "pit");
        return true;
    }
    if (has_property(prop_fumbling) && rand_below(3) == 0) {
        msg_your("clumsy kick missed.");
        return true;
    }
    if (is_petrifying_corpse(o) && !hero_resists(prop_stoning_resistance, mres::stoning) && !worn_boots) {
        msg_you("kick the %s with your bare %s.", corpse_name(o, true), plural_of(hero_body_part(body_foot)));
        // A form that turns into a stone golem survives and the kick goes on; otherwise the cause
        // is written down before the game is ended.
        if (!(turns_to_stone_golem(hero_form()) && take_monster_form(mk_stone_golem))) {
            msg_you("turn to stone...");
            killer_format = 1;
            std::snprintf(killer_text, sizeof killer_text, "kicking %s without boots",
                          with_article_a(corpse_name(o, true)));
            end_game(cause_stoned);
            return true;
        }
    }

    // Strength 18 and weight 120 give 9 - 3 = 6. The weight is made signed first, so a heavy
    // object yields a negative range instead of a huge one. It is the weight of the whole stack,
    // although only one piece may fly.
    int range = condensed_strength() / 2 - static_cast<int>(o->weight) / 40;
    if (martial_kicker()) range += roll_die(3);
    bool slides = false;
    if (is_water_square(x, y)) {
        // Water cuts a range of 6 to 3, and neither ice nor grease adds to it.
        range = range / 3 + 1;
    } else {
        if (level_cell(x, y).terrain == terrain_ice) {
            range += roll_die(3);
            slides = true;
        }
        if (o->greased) {
            range += roll_die(3);
            slides = true;
        }
    }
    // Off-map ground beyond the object holds it as rock does.
    if (shut_or_solid(x + hero.dx, y + hero.dy) || o->artifact == artifact_thunder_hammer) range = 1;

    // Copied because the rooms of the landing square are asked for later and compared with these.
    char shops[room_list_size];
    std::snprintf(shops, sizeof shops, "%s", rooms_at_square(x, y, room_shop_base));
    monster *keeper = shops[0] ? shopkeeper_at(x, y) : nullptr;
    // True only with a keeper present, so the keeper may be used wherever this holds.
    bool shop_goods = keeper && on_shop_floor_for_sale(x, y);
    bool gold = o->object_class == coin_class;

    if (shut_or_solid(x, y)) return kick_embedded_object(o, x, y, keeper, shop_goods);

    if (is_box(o)) {
        if (kick_box(o, range)) return true;
    }
    if (object_breaks_by_hero(o, x, y, false)) return true;

    // With a range of 1 or less, or more than 300 coins, nothing flies and the kick ends in a
    // thump.
    if (range > 1 && !(gold && o->quantity > 300)) {
        if (!gold && o->quantity > 1) {
            // One piece leaves the stack, whereas coins fly together. The scratch follows the
            // piece, so that a later cause names what was really kicked.
            o = splitobj(o, 1);
            kicked_object = o;
        }
        if (slides && !hero_blind())
            show_message("Whee!  %s %s across the %s.", object_full_name_cap(o), verb_for_object(o, "slide"),
                         surface_word(x, y));
        // Taken out of the pile before the flight, so that it is not on the old square and in the
        // air at once.
        obj_extract_self(o);
        extinguish_candles(o);
        update_square(x, y);
        // A second pointer, because the walk clears it if the object is destroyed; o must not be
        // used before that has been checked.
        object *walking = o;
        monster *m = walk_beam(hero.dx, hero.dy, range, kicked_weapon, nullptr, nullptr, &walking);
        if (!walking) return true;  // broken against bars on the way
        if (m) {
            // A shopkeeper who caught the object now carries it, so there is nothing left to land.
            if (m->shopkeeper && o->carrier == m) return true;
            // Tells whether the flight met the monster on a square other than its own position.
            not_on_head = m->x != beam_hit_position.x || m->y != beam_hit_position.y;
            bool gone = gold ? gold_meets_monster(m, o) : thrown_object_meets_monster(m, o);
            if (gone) return true;
        }
        // The object has left the level on its way: it can still be charged for, but not placed
        // here.
        if (o->location == loc_migrating) {
            if (shop_goods) charge_shop_goods(o, x, y, keeper);
            return true;
        }
        int lx = beam_hit_position.x, ly = beam_hit_position.y;
        // Goods are charged when they land off the sales floor or in a different shop; within the
        // same shop they stay unsold stock.
        if (shop_goods && (!on_shop_floor_for_sale(lx, ly) ||
                           std::strcmp(rooms_at_square(lx, ly, room_shop_base), shops) != 0))
            charge_shop_goods(o, x, y, keeper);
        if (!flooreffects(o, lx, ly, "fall")) {
            place_object(o, lx, ly);
            merge_with_floor_pile(o);
            update_square(lx, ly);
        }
        return true;
    }
    show_message("Thump!");
    return martial_kicker() || rand_below(3) == 0;
}
