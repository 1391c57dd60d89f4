// What happens when the hero arrives on a square: leaving or falling into
// water and lava, entering special rooms and shops, falling onto a sink,
// traps, the automatic pick-up and a monster hiding there; the hero's room
// lists; and the checks of the pick-up command.

#include <cstdio>
#include <cstring>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/calendar.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/shops.h"
#include "objects/object_names.h"
#include "objects/objects.h"

namespace {

// Plays out the hero's arrival on a square in a fixed order: leaving water, falling into water or
// lava, room entry, sinks, traps and pick-up, and last a monster sharing the square. Rooms are
// tracked as short strings in the hero, one character per room number: rooms_at_square finds them,
// update_rooms_entered compares old and new, and enter_room_messages acts on the difference. Rooms
// announced there turn ordinary, so they greet the hero once, while temples and shops keep their
// kind. The pick-up command runs its own checks of reach before it hands over to the same
// pick_up_objects.
constexpr int shared_plus_room = 2;
// Relies on riding being the last skill in the numbering; a skill added after it would take its
// place here.
constexpr int riding_skill = skill_count - 1;

// Takes a room number as stored on the map, not a table index. Kind 0 accepts any room, and
// room_shop_base accepts every shop, since shop kinds are numbered from there up.
bool room_kind_matches(int number, int kind) {
    int index = number - room_number_offset;
    // Numbers below the offset name no room and give a negative index, which must not reach the
    // table.
    if (index < 0 || index >= room_table_size) return false;
    int actual = room_table[index].kind;
    if (kind == 0) return true;
    if (kind == room_shop_base) return actual >= room_shop_base;
    return actual == kind;
}

bool is_shop_number(int number) {
    int index = number - room_number_offset;
    return index >= 0 && index < room_table_size && room_table[index].kind >= room_shop_base;
}

// Cuts off what does not fit and still ends the list with a zero, which the loops over these lists
// need.
void copy_list(char *to, const char *from) { std::snprintf(to, room_list_size, "%s", from); }

// The test for zero is needed because strchr would find the terminator and call room 0 present in
// every list.
bool list_has(const char *list, char number) { return number && std::strchr(list, number) != nullptr; }

bool breathes_anywhere() {
    return has_property(prop_magical_breathing) || kind_has1(hero_form(), mf1::breathless);
}

// Too far above the water or lava to reach into it.
bool kept_above_liquid() {
    bool water_walking = has_property(prop_water_walking) && !on_water_level();
    // Flying keeps the hero out only if the hero must breathe: a flier that breathes anywhere can
    // dive. Water walking does not help on the water level.
    bool flying = hero_flying() || kind_has1(hero_form(), mf1::flies) || steed_flies();
    return water_walking || hero_floating_form() || hero_clings() || (flying && !breathes_anywhere());
}

// The rooms whose announcement may wake sleepers, as enter_room_messages does afterwards.
bool wakes_the_room(int kind) {
    return kind == room_throne || kind == room_swamp || kind == room_graveyard || kind == room_zoo;
}

// Rooms and subrooms alike.
bool room_kind_left(int kind) { return find_room_of_type(kind) != nullptr; }

// To be called once the last room of the kind is gone. Kinds without a flag of their own fall
// through and change nothing; the swamp's flag is kept in a different field from the others.
void clear_level_room_flag(int kind) {
    level_flag_set &f = current_level.level_flags;
    switch (kind) {
    case room_throne: f.special_rooms &= static_cast<uint8_t>(~level_has_throne_room); break;
    case room_swamp: f.features &= static_cast<uint8_t>(~level_has_swamp); break;
    case room_beehive: f.special_rooms &= static_cast<uint8_t>(~level_has_beehive); break;
    case room_graveyard: f.special_rooms &= static_cast<uint8_t>(~level_has_graveyard_room); break;
    case room_barracks: f.special_rooms &= static_cast<uint8_t>(~level_has_barracks); break;
    case room_zoo: f.special_rooms &= static_cast<uint8_t>(~level_has_zoo); break;
    default: break;
    }
}

bool soldiers_in_room(int room) {
    // Any one rank is enough. The argument is a room number, as monster_kind_in_room expects.
    return monster_kind_in_room(mk_soldier, room) || monster_kind_in_room(mk_sergeant, room) ||
           monster_kind_in_room(mk_lieutenant, room) || monster_kind_in_room(mk_captain, room);
}

// Returns the first item in the pack with a bit of the slot set, or null when nothing is worn
// there.
object *worn_item(uint32_t slot) {
    for (object *o = invent; o; o = o->next)
        if (o->worn_mask & slot) return o;
    return nullptr;
}

// A monster hiding on the square the hero just reached.
void surprise_by_monster(monster *m) {
    // Whatever its temper, the monster is out of hiding and awake from here on.
    m->hidden = false;
    m->asleep = false;
    char name[message_line_size];
    if (m->kind->mclass == mclass_piercer) {
        std::snprintf(name, sizeof name, "%s", monster_a_name(m));
        capitalize_first(name);
        show_message("%s suddenly drops from the %s!", name, ceiling_word(hero.x, hero.y));
        if (m->tameness > 0) {
            // it comes down to greet the hero
        } else {
            object *helmet = worn_item(worn_bit_helmet);
            // The name is made after the roll: a hallucinated name draws a
            // random number too.
            char falling[message_line_size];
            auto name_falling = [&]() {
                std::snprintf(falling, sizeof falling, "a falling %s", monster_bare_name(m));
                return falling;
            };
            // A metal helmet stops the blow outright, before any roll is made.
            if (helmet && kind_is_metallic(helmet->kind)) {
                // With armour class 10 the d20 must be below 13, so 12 rolls in 20 hit; with
                // armour class 0 only 1 and 2 do.
                show_message("Its blow glances off your helmet.");
            } else if (roll_die(20) < hero.armour_class + 3) {
                msg_you("are hit by %s!", name_falling());
                int damage = roll_dice(4, 6);
                // Halves with rounding up, so 13 becomes 7 and a hit is not reduced to nothing.
                if (has_property(prop_half_physical_damage)) damage = (damage + 1) / 2;
                monster_damages_hero(m, damage);
            } else {
                msg_you("are almost hit by %s!", name_falling());
            }
        }
    } else if (m->tameness > 0) {
        std::snprintf(name, sizeof name, "%s", monster_a_name(m));
        capitalize_first(name);
        show_message("%s jumps near you from the %s.", name, ceiling_word(hero.x, hero.y));
    } else if (m->peaceful) {
        // A blind hero who does not sense the monster learns only that something is there.
        msg_you("surprise %s!", hero_blind() && !sense_monster(m) ? "something" : monster_a_name(m));
        // Being walked into ends the peace, with no roll.
        m->peaceful = false;
    } else {
        std::snprintf(name, sizeof name, "%s", monster_a_name(m));
        capitalize_first(name);
        show_message("%s attacks you by surprise!", name);
    }
    // The monster still stands on the hero's own square and must be moved off it, pets included.
    move_monster_near_hero(m);
}

}  // namespace

// ---------------------------------------------------------------------------
// Rooms.

const char *rooms_at_square(int x, int y, int kind) {
    // One static buffer serves every call, so the next call overwrites the result. A caller that
    // loops over the list or keeps it must copy it first, as update_rooms_entered does.
    static char found[room_list_size];
    std::memset(found, 0, sizeof found);
    if (x < 0 || x >= map_columns || y < 0 || y >= map_rows) return found;
    int count = 0;
    auto add = [&](int number) {
        // Skips the reserved numbers and keeps one byte free for the terminator.
        if (number < room_number_offset || count >= room_list_size - 1) return;
        char c = static_cast<char>(number);
        // Several neighbours often belong to the same room; each number is listed once.
        if (list_has(found, c) || !room_kind_matches(number, kind)) return;
        // New numbers go in front, so finding A and then B gives the list BA.
        std::memmove(found + 1, found, static_cast<size_t>(count));
        found[0] = c;
        found[++count] = 0;
    };
    int number = level_cell(x, y).room & room_number_mask;
    int step;
    // An ordinary square names its room directly. A shared one belongs to all rooms around it, so
    // its neighbours are searched: step 1 looks at the whole 3 by 3 block, step 2 only at the four
    // corners.
    switch (number) {
    case no_room: return found;
    case shared_room: step = 1; break;
    case shared_plus_room: step = 2; break;
    default:
        add(number);
        return found;
    }
    int min_x = x - 1, max_x = x + 1, min_y = y - 1, max_y = y + 1;
    // Past the map's edge the bound moves by a whole step to stay on the same grid: at x = 0 with
    // step 2, -1 becomes 1, the column of the corners, not 0.
    if (min_x < 0) min_x += step;
    if (max_x >= map_columns) max_x -= step;
    if (min_y < 0) min_y += step;
    if (max_y >= map_rows) max_y -= step;
    for (int sx = min_x; sx <= max_x; sx += step)
        for (int sy = min_y; sy <= max_y; sy += step)
            if (sx >= 0 && sx < map_columns && sy >= 0 && sy < map_rows)
                add(level_cell(sx, sy).room & room_number_mask);
    return found;
}

bool in_shop_room(int x, int y) { return rooms_at_square(x, y, room_shop_base)[0] != 0; }

bool inside_town(int x, int y) {
    special_level_info *special = find_special_level(hero.level);
    if (!special || !(special->flags & dungeon_flag_town)) return false;
    bool has_subrooms = false;
    // A negative hx marks the end of the rooms in use.
    for (int i = 0; i < max_rooms && room_table[i].hx >= 0; ++i) {
        if (room_table[i].subroom_count > 0) {
            has_subrooms = true;
            if (inside_room_walls(&room_table[i], x, y)) return true;
        }
    }
    // In a town where no room has subrooms the whole level counts as town; otherwise only the
    // inside of a room with subrooms does.
    return !has_subrooms;
}

// Moves the current lists into the before lists, then builds the others from the hero's square. It
// must run once per move, as a second run would find nothing newly entered.
void update_rooms_entered(bool new_level) {
    copy_list(hero.rooms_before, hero.rooms_here);
    copy_list(hero.shops_before, hero.shops_here);
    if (new_level) {
        // On a change of level the hero is in no room at all, and every shop counts as left. The
        // next ordinary call then sees all rooms on the arrival square as newly entered.
        hero.rooms_here[0] = hero.rooms_entered[0] = 0;
        hero.shops_here[0] = hero.shops_entered[0] = 0;
        copy_list(hero.shops_left, hero.shops_before);
        return;
    }
    copy_list(hero.rooms_here, rooms_at_square(hero.x, hero.y, 0));
    int entered = 0, shops = 0, shops_entered = 0, left = 0;
    for (const char *p = hero.rooms_here; *p; ++p) {
        // With B before and AB now, only A is entered.
        if (!list_has(hero.rooms_before, *p)) hero.rooms_entered[entered++] = *p;
        // The cast matters where char is signed: a number above 127 would turn negative and miss
        // its table entry.
        if (is_shop_number(static_cast<unsigned char>(*p))) {
            hero.shops_here[shops++] = *p;
            if (!list_has(hero.shops_before, *p)) hero.shops_entered[shops_entered++] = *p;
        }
    }
    hero.rooms_entered[entered] = 0;
    hero.shops_here[shops] = 0;
    hero.shops_entered[shops_entered] = 0;
    // Shops in the old list but not in the new one are those just left.
    for (const char *p = hero.shops_before; *p; ++p)
        if (!list_has(hero.shops_here, *p)) hero.shops_left[left++] = *p;
    hero.shops_left[left] = 0;
}

void enter_room_messages(int new_level) {
    update_rooms_entered(new_level != 0);
    // Leaving is dealt with before entering, and before the early return, as a hero can leave a
    // shop without entering another room.
    if (hero.shops_before[0]) warn_unpaid_leaving(hero.shops_left, new_level != 0);
    if (!hero.rooms_entered[0] && !hero.shops_entered[0]) return;
    // Shops are greeted from their own list; in the loop below their kinds reach the default case
    // and are left as they are.
    if (hero.shops_entered[0]) greet_shop_entry(hero.shops_entered);

    for (const char *p = hero.rooms_entered; *p; ++p) {
        const int number = static_cast<unsigned char>(*p);
        const int index = number - room_number_offset;
        if (index < 0 || index >= room_table_size) continue;
        const int kind = room_table[index].kind;
        bool special = true;
        switch (kind) {
        case room_throne: msg_you("enter an opulent throne room!"); break;
        case room_swamp:
            show_message("It %s rather %s down here.", hero_blind() ? "feels" : "looks", hero_blind() ? "humid" : "muddy");
            break;
        case room_beehive: msg_you("enter a giant beehive!"); break;
        case room_graveyard:
            // The hour is looked up at the moment of entry, and the verb is fitted to how the
            // hero's form moves.
            if (is_midnight()) {
                char run[64];
                std::snprintf(run, sizeof run, "%s", locomotion_verb(hero_form(), "Run"));
                show_message("%s away!  %s away!", run, run);
            } else {
                msg_you("have an uncanny feeling...");
            }
            break;
        case room_barracks:
            if (soldiers_in_room(number))
                msg_you("enter a military barracks!");
            else
                msg_you("enter an abandoned barracks.");
            break;
        case room_zoo: show_message("Welcome to Orvel's treasure zoo!"); break;
        case room_oracle:
            // Without a living Oracle in the room nothing is said, yet the room still turns
            // ordinary below.
            if (monster_kind_in_room(mk_oracle, number))
                msg_quoted_speech("%s, %s, welcome to Delphi!", role_greeting(nullptr), player_name);
            break;
        case room_temple:
            enter_temple(number);
            // Keeps the temple's kind, so that enter_temple runs at each entry.
            special = false;
            break;
        case room_leprechaun_hall: msg_you("enter a leprechaun hall!"); break;
        case room_cockatrice_nest: msg_you("enter a disgusting nest!"); break;
        case room_ant_hole: msg_you("enter an anthole!"); break;
        default: special = false; break;
        }
        if (!special) continue;
        // Stops a second announcement. It must come before the search below, which would otherwise
        // find this very room and keep the level's flag set.
        room_table[index].kind = room_ordinary;
        if (!room_kind_left(kind)) clear_level_room_flag(kind);
        // Goes over the whole monster list, not just the room: each living monster has one chance
        // in three to wake, and none if the hero is stealthy.
        if (wakes_the_room(kind))
            for (monster *m = fmon; m; m = m->next)
                if (m->hit_points > 0 && !has_property(prop_stealth) && rand_below(3) == 0) m->asleep = false;
    }
}

bool monster_kind_in_room(int kind, int room) {
    if (!valid_kind_number(kind)) return false;
    for (monster *m = fmon; m; m = m->next) {
        // Monsters with no hit points left may still be on the list and must not count.
        if (m->hit_points <= 0 || m->kind != kind_of(kind)) continue;
        if (list_has(rooms_at_square(m->x, m->y, 0), static_cast<char>(room))) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Arrival.

void square_arrival_effects(int pick) {
    // The arrival square. Later steps read hero.x and hero.y afresh, because a dismount, a room's
    // greeting or a trap may have moved the hero.
    const int x = hero.x, y = hero.y;
    if (hero_under_water()) {
        // Stays true for dry squares; on a water square only a way of rising to the surface keeps
        // it.
        bool leaves = true;
        if (is_water_square(x, y)) {
            if (on_water_level())
                leaves = false;
            else if (hero_levitating() || hero_floating_form())
                msg_you("pop out of the water like a cork!");
            else if (hero_flying() || kind_has1(hero_form(), mf1::flies) || steed_flies())
                msg_you("fly out of the water.");
            else if (has_property(prop_water_walking))
                msg_you("slowly rise above the surface.");
            else
                leaves = false;
        } else if (on_water_level()) {
            msg_you("pop into an air bubble.");
        } else if (is_lava_square(x, y)) {
            msg_you("leave the water...");
        } else {
            msg_you("are on solid %s again.", is_ice_square(x, y) ? "ice" : "land");
        }
        if (leaves) {
            hero.state_bits &= static_cast<uint8_t>(~state_under_water);
            // Off the water level the map is redrawn and sight worked out anew, since the hero no
            // longer sees from under water.
            if (!on_water_level()) {
                redraw_map();
                vision_recalc_pending = 1;
            }
        }
    }

    if (!hero_levitating() && !hero_floating_form() && !hero_flying() && !kind_has1(hero_form(), mf1::flies) &&
        !hero.holder && !steed_flies() && (is_water_square(x, y) || is_lava_square(x, y))) {
        const monster_kind *steed = hero.steed ? hero.steed->kind : nullptr;
        bool steed_crosses = steed && (kind_has1(steed, mf1::flies) || kind_has1(steed, mf1::clings) ||
                                       steed->mclass == mclass_eye);
        // With a steed that cannot cross, the rider is dismounted instead of going through the
        // fall checks.
        if (!hero.steed || steed_crosses) {
            if (is_lava_square(x, y)) {
                // A true result ends the arrival: rooms, traps and pick-up are skipped here, as
                // they are after a fall into water.
                if (hero_in_lava()) return;
            } else if (!(has_property(prop_water_walking) && !on_water_level())) {
                if (fall_into_water()) return;
            }
        } else {
            dismount_hero(hero_under_water() ? dismount_fell : dismount_generic);
            // A hero just thrown from the saddle does not also pick things up, except on the air
            // and water levels.
            if (!on_air_level() && !on_water_level()) pick = 0;
        }
    }

    // Done before sinks and traps, so the room lists are up to date when these act.
    enter_room_messages(0);

    if (level_cell(hero.x, hero.y).terrain == terrain_sink && (hero_levitating() || hero_floating_form())) sink_fall();

    // During a dismount neither traps nor the automatic pick-up run.
    if (!hero_dismounting()) {
        level_trap *trap = trap_at_spot(hero.x, hero.y);
        bool pit = trap && is_pit_kind(trap->kind);
        // A pit is sprung before the pick-up, so the hero is already at the bottom when reaching
        // for things; other traps wait until after it.
        if (trap && pit) dotrap(trap, 0);
        if (pick) pick_up_objects(1);
        if (trap && !pit) {
            // The pick-up may have moved things about; spring the trap only
            // when it is still there.
            trap = trap_at_spot(hero.x, hero.y);
            if (trap && !is_pit_kind(trap->kind)) dotrap(trap, 0);
        }
    }

    monster *m = monster_at(hero.x, hero.y);
    // An engulfed hero is left out, as the monster on that square can be the engulfer itself.
    if (m && !m->buried && !hero_engulfed() && m->hit_points > 0) surprise_by_monster(m);
}

// ---------------------------------------------------------------------------
// Sinks.

void sink_fall() {
    hero_property &levitation = hero.properties[prop_levitation];
    // Levitation from the hero's form or from outside cannot be ended by a sink, so there is no
    // fall. The code after this branch still strips the other sources.
    if (hero_floating_form() || (levitation.intrinsic & from_outside)) {
        msg_you("wobble unsteadily for a moment.");
    } else {
        uint32_t saved_extrinsic = levitation.extrinsic, saved_intrinsic = levitation.intrinsic;
        // Both sources are set aside so that the hero counts as grounded during the crash, its
        // damage and the touch check. They are put back afterwards, for the removal of items to
        // work on.
        levitation.extrinsic = levitation.intrinsic = 0;
        update_square(hero.x, hero.y);
        msg_you("crash to the floor!");
        // Constitution softens the fall: 10 gives 15 to 22 damage, 18 gives 7 to 14.
        take_damage(rand_below(8) + 25 - effective_attribute(attr_con), "fell onto a sink", 2);
        record_exercise(attr_dex, false);
        self_touch_check("Falling, you");
        // Each weapon or weapon tool in the pile hurts on its own, so three of them add 3 to 9
        // damage.
        for (object *o = object_piles[hero.x][hero.y]; o; o = o->nexthere) {
            bool weapon_tool = o->object_class == tool_class && object_kinds[o->kind].skill != 0;
            if (o->object_class == weapon_class || weapon_tool) {
                msg_you("fell on %s.", object_full_name(o));
                take_damage(roll_die(3), "fell onto a sink", 2);
                record_exercise(attr_con, false);
            }
        }
        levitation.extrinsic = saved_extrinsic;
        levitation.intrinsic = saved_intrinsic;
    }
    levitation.extrinsic &= ~worn_bit_invoked_artifact;
    levitation.intrinsic &= ~(under_control | timeout_mask);
    // A timer of 1 keeps levitation running while rings and boots come off, so that no single
    // removal is the one that ends it. The last line of the function then clears the timer.
    levitation.intrinsic |= 1;
    object *left = worn_item(worn_bit_left_ring);
    if (left && left->kind == kind_ring_levitation) take_off_worn_item(left);
    // The hands are checked separately, since both may wear such a ring.
    object *right = worn_item(worn_bit_right_ring);
    if (right && right->kind == kind_ring_levitation) take_off_worn_item(right);
    object *boots = worn_item(worn_bit_boots);
    if (boots && boots->kind == kind_levitation_boots) take_off_worn_item(boots);
    levitation.intrinsic &= ~timeout_mask;
}

// ---------------------------------------------------------------------------
// The pick-up command.

int pick_up_command() {
    // A count typed before ',' (kept in last_count) limits the objects taken;
    // the dispatcher has already counted this run of the command off it.
    int count = last_count > 0 ? multi_turns + 1 : 0;
    // The count limits objects, not repeats, so the remaining repeats are dropped. After a typed
    // 3, multi_turns is 2 here and count has already become 3.
    multi_turns = 0;
    const int x = hero.x, y = hero.y;

    if (hero_engulfed() && hero.holder) {
        monster *engulfer = hero.holder;
        // The negative sign marks a limit on the number of objects, unlike the 1 passed on
        // arrival; without a count it is 0.
        if (engulfer->minvent) return pick_up_objects(-count);
        if (kind_has1(engulfer->kind, mf1::animal)) {
            msg_you("pick up %s tongue.", make_possessive(monster_the_name(engulfer)));
            show_message("But it's kind of slimy, so you drop it.");
        } else {
            msg_you("don't %s anything in here to pick up.", hero_blind() ? "feel" : "see");
        }
        // Returns 1 even though nothing was gained, where the refusals further down return 0.
        return 1;
    }
    if (is_water_square(x, y)) {
        // Checked first, because a hero held above the water is refused for that and not for poor
        // sight. One who is already under water passes both tests and goes on.
        if (kept_above_liquid()) {
            msg_you("cannot dive into the water to pick things up.");
            return 0;
        }
        if (!hero_under_water()) {
            msg_you_cant("even see the bottom, let alone pick up %s.", "something");
            return 0;
        }
    }
    if (is_lava_square(x, y)) {
        if (kept_above_liquid()) {
            msg_you_cant("reach the bottom to pick things up.");
            return 0;
        }
        // Only these two forms may reach into lava; they go on to the ordinary checks.
        if (hero_form() != kind_of(mk_fire_elemental) && hero_form() != kind_of(mk_salamander)) {
            msg_you("would burn to a crisp trying to pick things up.");
            return 0;
        }
    }
    // Comes after the liquid checks, so their refusals do not reveal whether anything lies there.
    if (!object_piles[x][y]) {
        msg_there("is nothing here to pick up.");
        return 0;
    }
    if (!floor_within_reach()) {
        // A rider with too little riding skill is told so; anyone else out of reach gets the
        // general line.
        if (hero.steed && hero.skills[riding_skill].level < skill_basic)
            msg_you("aren't skilled enough to reach from %s.", monster_the_name(hero.steed));
        else
            msg_you("cannot reach the %s.", surface_word(x, y));
        return 0;
    }
    level_trap *trap = trap_at_spot(x, y);
    // Only a pit the hero knows of and is not in stops the reach; one held in it can take what
    // lies at the bottom.
    if (trap && trap->seen && is_pit_kind(trap->kind) &&
        !(hero.trap_turns && hero.trap_type == hold_pit)) {
        msg_you("cannot reach the bottom of the pit.");
        return 0;
    }
    return pick_up_objects(-count);
}
