/*
 * Writes the game's state as plain text, one headed line per record with name=value fields, so
 * that two states can be compared as strings. One builder object is handed through the list
 * functions in a fixed order, and each appends what it reads from the global state to the
 * builder's stream. Pointers to monsters, objects and rooms come out as ids or indices, which
 * makes the text independent of where records lie in memory. Linked lists are walked in their own
 * order, so that order is part of the result, except for light sources, which are sorted first.
 * Values that depend on the display, on vision or on where level files are kept are left out or
 * masked.
 */
#include "tests/support/state_listing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "combat/monster_combat.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/options.h"
#include "core/regions.h"
#include "core/roles.h"
#include "core/timers.h"
#include "core/turn_cycle.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/special_levels.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/worms.h"
#include "monsters/monster_theft.h"
#include "monsters/rumors.h"
#include "monsters/shops.h"
#include "objects/artifacts.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

namespace {

// The records listed field by field, at the sizes the listing knows.
static_assert(sizeof(object) == 104, "a new object field needs its place in list_object");
// These checks notice a change of size only. A field that fits into a record's padding leaves the
// size as it was, so it has to be added to the matching list function without a reminder from the
// compiler.
static_assert(sizeof(monster) == 144, "a new monster field needs its place in list_monster");
static_assert(sizeof(hero_record) == 1488, "a new hero field needs its place in list_hero");
static_assert(sizeof(game_flags) == 168, "a new game flag needs its place in list_game_flags");
static_assert(sizeof(map_cell) == 12, "a new cell field needs its place in list_map");
static_assert(sizeof(room_info) == 216, "a new room field needs its place in list_rooms");
static_assert(sizeof(level_trap) == 24, "a new trap field needs its place in list_traps");
static_assert(sizeof(engraving) == 40, "a new engraving field needs its place in list_engravings");
static_assert(sizeof(shop_damage) == 24, "a new shop damage field needs its place in list_shop_damage");
static_assert(sizeof(timer_entry) == 40, "a new timer field needs its place in list_timers");
static_assert(sizeof(light_record) == 32, "a new light field needs its place in list_lights");
static_assert(sizeof(region_info) == 80, "a new region field needs its place in list_regions");
static_assert(sizeof(dungeon_info) == 52, "a new dungeon field needs its place in list_dungeon");
static_assert(sizeof(branch_info) == 24, "a new branch field needs its place in list_dungeon");
static_assert(sizeof(special_level_info) == 32, "a new special-level field needs its place in list_dungeon");
static_assert(sizeof(object_kind) == 40, "a new kind field needs its place in list_discoveries");

// Builds the text piece by piece. A record starts with line(), and the other methods append one
// field to whatever line is current. They all return the object itself, so a record can be written
// as one chain, or the chain can be broken for a loop and taken up again on the same line.
class listing {
public:
    // Open to callers because the finished text is taken from it directly. Number formatting is
    // left at the stream's defaults, so f() and array() print integers in decimal.
    std::ostringstream out;

    // The newline goes before the heading, not after the fields, since a line's last field isn't
    // known here. The text therefore begins with a newline, and the last line has to be closed by
    // the caller.
    listing &line(const char *what) {
        out << '\n' << what << ':';
        return *this;
    }
    // The unary plus promotes small integers to int. Without it a char or int8_t would be streamed
    // as a character: a bones letter 'D' prints as 68, and a zero byte prints as 0 instead of
    // putting a NUL into the text. A bool prints as 0 or 1.
    template <class T>
    listing &f(const char *name, const T &value) {
        out << ' ' << name << '=' << +value;
        return *this;
    }
    // For zero-terminated strings. A null pointer prints as "(none)" and an empty string as "", so
    // the two stay distinct. Quotes and line breaks inside the value are copied as they stand.
    listing &text(const char *name, const char *value) {
        out << ' ' << name << "=\"" << (value ? value : "(none)") << '"';
        return *this;
    }
    // A fixed text field: the bytes up to the first zero, within its size.
    listing &text(const char *name, const char *value, size_t size) {
        // strnlen stops at the size when the field is full and has no zero, so nothing past the
        // field is read. Bytes after the first zero are leftovers and don't affect the listing.
        out << ' ' << name << "=\"" << std::string(value, strnlen(value, size)) << '"';
        return *this;
    }
    // Prints the values as numbers with commas between them, promoted as in f(): the bytes 3 and
    // 255 give [3,255], and a count of 0 gives []. The count is in elements, not bytes.
    template <class T>
    listing &array(const char *name, const T *values, size_t count) {
        out << ' ' << name << "=[";
        for (size_t i = 0; i < count; ++i) out << (i ? "," : "") << +values[i];
        out << ']';
        return *this;
    }
    // Writes raw bytes as two hex digits each with no separator, so 0x0a and 0xff give 0aff. With
    // a count of 0 nothing follows the equals sign and the pointer isn't read.
    listing &bytes(const char *name, const uint8_t *values, size_t count) {
        out << ' ' << name << '=';
        // Two digits and the terminating zero that snprintf adds.
        char hex[3];
        for (size_t i = 0; i < count; ++i) {
            std::snprintf(hex, sizeof hex, "%02x", values[i]);
            out << hex;
        }
        return *this;
    }
    // Writes the dungeon number, a slash and the level number within that dungeon: {0, 7} prints
    // as 0/7.
    listing &level(const char *name, level_id id) {
        out << ' ' << name << '=' << +id.dungeon << '/' << +id.level;
        return *this;
    }
    // Stands in for a pointer by printing the monster's id, since addresses differ from run to
    // run. Null prints as m0. Any other pointer is followed to fetch the id, so it must point to a
    // monster that still exists.
    listing &monster_ref(const char *name, const monster *m) {
        out << ' ' << name << "=m" << (m ? m->id : 0);
        return *this;
    }
    // The same scheme with the prefix o, which keeps object ids apart from monster ids in the
    // text; null prints as o0.
    listing &object_ref(const char *name, const object *o) {
        out << ' ' << name << "=o" << (o ? o->id : 0);
        return *this;
    }
    // Rooms are named by their index. Null gives r-1 rather than r0, because index 0 is a real
    // room.
    listing &room_ref(const char *name, const room_info *r) {
        out << ' ' << name << "=r" << (r ? room_index(r) : -1);
        return *this;
    }
};

// Declared ahead because the two functions call each other: an object lists its contents as a
// chain, and a chain lists its objects one by one.
void list_object_chain(listing &l, const char *where, const object *head, int depth);

// Writes one object and then, recursively, what it contains. The links to carrier, container and
// next object on the square are given as ids, while the link to the next object in the chain shows
// only in the order of the lines. The variable-length data behind the record is dumped as hex,
// with its length taken from the object.
void list_object(listing &l, const char *where, const object *o, int depth) {
    l.line(where)
        .f("id", o->id)
        .f("depth", depth)
        .f("x", o->x)
        .f("y", o->y)
        .f("kind", o->kind)
        .f("weight", o->weight)
        .f("quantity", o->quantity)
        .f("enchantment", o->enchantment)
        .f("class", o->object_class)
        .f("letter", o->letter)
        .f("artifact", o->artifact)
        .f("location", o->location)
        .f("timer_count", o->timer_count)
        .f("cursed", o->cursed)
        .f("blessed", o->blessed)
        .f("unpaid", o->unpaid)
        .f("no_charge", o->no_charge)
        .f("known", o->known)
        .f("appearance_seen", o->appearance_seen)
        .f("blessing_known", o->blessing_known)
        .f("proofing_known", o->proofing_known)
        .f("erosion", o->erosion)
        .f("erosion2", o->erosion2)
        .f("erodeproof", o->erodeproof)
        .f("locked", o->locked)
        .f("broken", o->broken)
        .f("trapped", o->trapped)
        .f("recharged", o->recharged)
        .f("lit", o->lit)
        .f("greased", o->greased)
        .f("attached_kind", o->attached_kind)
        .f("in_use", o->in_use)
        .f("bypass", o->bypass)
        .f("corpse_kind", o->corpse_kind)
        .f("eaten", o->eaten)
        .f("age", o->age)
        .f("worn_mask", o->worn_mask)
        .monster_ref("carrier", o->carrier)
        .object_ref("container", o->container)
        .object_ref("nexthere", o->nexthere)
        .bytes("data", object_data(o), static_cast<size_t>(o->data_length))
        .text("name", object_own_name(o));
    // Contents follow their container directly, one level deeper. The heading is the same at every
    // level, so depth tells them apart: a floor sack is 0, a box in it 1, a gem in the box 2.
    if (o->contents) list_object_chain(l, "  contents", o->contents, depth + 1);
}

// An empty chain writes nothing. The chain must end in null, and two chains with the same objects
// in a different order give different texts.
void list_object_chain(listing &l, const char *where, const object *head, int depth) {
    for (const object *o = head; o; o = o->next) list_object(l, where, o, depth);
}

// Writes one monster, then what it carries. The kind is stored as a pointer and as a number; the
// pointer is turned into a number by monsndx, and both are listed so that a disagreement between
// them shows. The variable-length extension is dumped as hex because its layout isn't known here.
void list_monster(listing &l, const char *where, const monster *m) {
    l.line(where)
        .f("id", m->id)
        .f("kind", monsndx(m->kind))
        .f("kind_number", m->kind_number)
        .f("movement", m->movement)
        .f("level", m->level)
        .f("alignment_value", m->alignment_value)
        .f("x", m->x)
        .f("y", m->y)
        .f("believed_x", m->believed_x)
        .f("believed_y", m->believed_y);
    // A loop can't stand inside the chain of calls, so the chain is broken here. The names repeat
    // for each point, and the position on the line tells which point it is.
    for (const track_point &t : m->track) l.f("track_x", t.x).f("track_y", t.y);
    // No line() call comes first, so these fields continue the monster's line after the track.
    l.f("hit_points", m->hit_points)
        .f("max_hit_points", m->max_hit_points)
        .f("disguise", m->disguise)
        .f("disguise_type", m->disguise_type)
        .f("tameness", m->tameness)
        .f("resistances", m->resistances)
        .f("ability_timer", m->ability_timer)
        .f("female", m->female)
        .f("invisible", m->invisible)
        .f("invisibility_blocked", m->invisibility_blocked)
        .f("permanently_invisible", m->permanently_invisible)
        .f("shape_changer", m->shape_changer)
        .f("hidden", m->hidden)
        .f("cancelled", m->cancelled)
        .f("buried", m->buried)
        .f("speed", m->speed)
        .f("permanent_speed", m->permanent_speed)
        .f("revived", m->revived)
        .f("provoked", m->provoked)
        .f("fleeing", m->fleeing)
        .f("flee_timer", m->flee_timer)
        .f("can_see", m->can_see)
        .f("blind_timer", m->blind_timer)
        .f("can_move", m->can_move)
        .f("paralysis_timer", m->paralysis_timer)
        .f("asleep", m->asleep)
        .f("stunned", m->stunned)
        .f("confused", m->confused)
        .f("peaceful", m->peaceful)
        .f("trapped", m->trapped)
        .f("leashed", m->leashed)
        .f("shopkeeper", m->shopkeeper)
        .f("minion", m->minion)
        .f("vault_guard", m->vault_guard)
        .f("temple_priest", m->temple_priest)
        .f("arch_villain", m->arch_villain)
        .f("worm_number", m->worm_number)
        .f("facing_right", m->facing_right)
        .f("step_phase", m->step_phase)
        .f("strategy", m->strategy)
        .f("known_traps", m->known_traps)
        .f("last_move_turn", m->last_move_turn)
        .f("gold", m->gold)
        .object_ref("wielded", m->wielded)
        .f("worn_mask", m->worn_mask)
        .f("weapon_check", m->weapon_check)
        .f("eating_turns", m->eating_turns)
        .bytes("extension", monster_extension(m), static_cast<size_t>(m->extension_length))
        .text("name", monster_own_name(m));
    // Carried objects start at depth 1, as they hang below the monster; the chains listed from the
    // top start at 0.
    list_object_chain(l, "  carried", m->minvent, 1);
}

// Follows next from the head and writes each monster together with its possessions before going on
// to the next one. An empty list adds no line.
void list_monster_chain(listing &l, const char *where, const monster *head) {
    for (const monster *m = head; m; m = m->next) list_monster(l, where, m);
}

// Which carried or floor object each worn slot names.
void list_worn_slots(listing &l) {
    l.line("worn slots");
    // The table ends at the row whose bit is zero. Each row holds the address of a slot variable,
    // which is read now, so an empty slot prints as o0. The slots carry no names in the text; the
    // order of the table's rows identifies them.
    for (const worn_slot_row *row = worn_slot_table; row->bit; ++row) l.object_ref("slot", *row->slot);
    // Listed separately because the walk over the table is not relied on to reach it.
    l.object_ref("skin", worn_skin);
}

// Writes the hero over several lines, since the property and skill tables need loops of their own.
// The heading "hero" appears twice with different fields, so a reader of the text must go by order
// as well as by heading. Holder and steed are pointers and are given as monster ids.
void list_hero(listing &l) {
    const hero_record &h = hero;
    l.line("hero")
        .f("x", h.x)
        .f("y", h.y)
        .f("dx", h.dx)
        .f("dy", h.dy)
        .f("dz", h.dz)
        .f("travel_x", h.travel_x)
        .f("travel_y", h.travel_y)
        .f("prev_x", h.prev_x)
        .f("prev_y", h.prev_y)
        .level("level", h.level)
        .level("prev_level", h.prev_level)
        .level("pending_level", h.pending_level)
        .f("pending_level_flags", h.pending_level_flags)
        .f("moved_this_turn", h.moved_this_turn)
        .f("run_corner_count", h.run_corner_count)
        .f("experience_level", h.experience_level)
        .f("highest_level", h.highest_level)
        .f("trap_turns", h.trap_turns)
        .f("trap_type", h.trap_type)
        .text("rooms_here", h.rooms_here, room_list_size)
        .text("shops_here", h.shops_here, room_list_size)
        .text("shops_before", h.shops_before, room_list_size)
        .text("shops_entered", h.shops_entered, room_list_size)
        .text("shops_left", h.shops_left, room_list_size)
        .f("nutrition", h.nutrition)
        .f("hunger_state", h.hunger_state);
    // Not listed: the rooms the hero stood in before the last step and those
    // it entered with it, which each step sets anew before it looks at them.
    l.line("hero properties");
    // Three masks for each property, in table order. The property's number isn't printed, so it
    // has to be counted from the position on the line.
    for (const hero_property &p : h.properties) l.f("e", p.extrinsic).f("b", p.blocked).f("i", p.intrinsic);
    // A new line is needed here, or the remaining fields would run on after the last property.
    l.line("hero")
        .f("confuse_touch_charges", h.confuse_touch_charges)
        .text("sickness_cause", h.sickness_cause, sickness_cause_size)
        .f("sickness_kinds", h.sickness_kinds)
        .f("night_vision_range", h.night_vision_range)
        .f("xray_range", h.xray_range)
        .f("ball_glyph", h.ball_glyph)
        .f("chain_glyph", h.chain_glyph)
        .f("ball_chain_order", h.ball_chain_order)
        .f("ball_chain_felt", h.ball_chain_felt)
        .f("own_kind", h.own_kind)
        .f("polyform_kind", h.polyform_kind)
        .f("polyform_hp", h.polyform_hp)
        .f("polyform_hp_max", h.polyform_hp_max)
        .f("polymorph_turns", h.polymorph_turns)
        .array("saved_attr_base", h.saved_attr_base, attribute_count)
        .array("saved_attr_max", h.saved_attr_max, attribute_count)
        .f("lycanthropy_kind", h.lycanthropy_kind)
        .f("creamed_turns", h.creamed_turns)
        .f("engulfed_turns", h.engulfed_turns)
        .f("state_bits", h.state_bits)
        .f("harassment_countdown", h.harassment_countdown)
        .f("event_bits", h.event_bits)
        .f("event_bits2", h.event_bits2)
        .f("carried_specials", h.carried_specials)
        .array("conduct", h.conduct, conduct_count)
        .array("attr_current", h.attributes.attr_current, attribute_count)
        .array("attr_exercise", h.attributes.attr_exercise, attribute_count)
        .array("attr_bonus", h.attributes.attr_bonus, attribute_count)
        .array("attr_max", h.attributes.attr_max, attribute_count)
        .array("attr_temp", h.attributes.attr_temp, attribute_count)
        .array("attr_temp_timer", h.attributes.attr_temp_timer, attribute_count)
        .f("alignment_type", h.alignment_type)
        .f("alignment_record", h.alignment_record)
        .f("alignment_base", h.alignment_base)
        .f("alignment_at_birth", h.alignment_at_birth)
        .f("luck", h.luck)
        .f("extra_luck", h.extra_luck)
        .f("hit_bonus", h.hit_bonus)
        .f("damage_bonus", h.damage_bonus)
        .f("armour_class", h.armour_class)
        .f("spell_protection", h.spell_protection)
        .f("spell_protection_countdown", h.spell_protection_countdown)
        .f("spell_protection_interval", h.spell_protection_interval)
        .f("hp", h.hp)
        .f("hp_max", h.hp_max)
        .f("energy", h.energy)
        .f("energy_max", h.energy_max)
        .f("god_anger", h.god_anger)
        .f("god_gifts", h.god_gifts)
        .f("divine_protection", h.divine_protection)
        .f("prayer_timeout", h.prayer_timeout)
        .f("gold", h.gold)
        .f("starting_gold", h.starting_gold)
        .f("experience", h.experience)
        .f("score_experience", h.score_experience)
        .f("cleansed_turn", h.cleansed_turn)
        .f("sleep_start_turn", h.sleep_start_turn)
        .f("vault_turns", h.vault_turns)
        .monster_ref("holder", h.holder)
        .monster_ref("steed", h.steed)
        .f("gallop_turns", h.gallop_turns)
        .f("ride_turns", h.ride_turns)
        .f("deaths_survived", h.deaths_survived)
        .f("grave_arise_kind", h.grave_arise_kind)
        .f("birth_time", h.birth_time)
        .f("weapon_slots", h.weapon_slots)
        .f("skills_advanced", h.skills_advanced)
        .array("skill_record", h.skill_record, skill_record_size)
        .f("two_weapon", h.two_weapon);
    l.line("hero skills");
    // As with the properties, the skill is known by its position: the third group of level,
    // maximum and practice belongs to the third entry.
    for (const hero_skill &s : h.skills) l.f("level", s.level).f("maximum", s.maximum).f("practice", s.practice);
}

// Writes the flags and options as numbers. The three character lists near the end are printed
// whole with sizeof as their count. That equals the number of elements only while an element is
// one byte, and it includes whatever stands after a terminating zero.
void list_game_flags(listing &l) {
    const game_flags &g = gflags;
    l.line("game flags")
        .f("autodig", g.autodig)
        .f("autoquiver", g.autoquiver)
        .f("novice", g.novice)
        .f("confirm", g.confirm)
        .f("debug_mode", g.debug_mode)
        .f("scores_own", g.scores_own)
        .f("explore_mode", g.explore_mode)
        .f("female", g.female)
        .f("fight_prefix", g.fight_prefix)
        .f("friday_13th", g.friday_13th)
        .f("help", g.help)
        .f("ignintr", g.ignintr)
        .f("checkpoint", g.checkpoint)
        .f("fixinv", g.fixinv)
        .f("legacy", g.legacy)
        .f("lit_corridor", g.lit_corridor)
        .f("made_special_amulet", g.made_special_amulet)
        .f("monsters_moving", g.monsters_moving)
        .f("last_command_took_time", g.last_command_took_time)
        .f("running", g.running)
        .f("bypass_marks_in_use", g.bypass_marks_in_use)
        .f("no_pickup", g.no_pickup)
        .f("null_padding", g.null_padding)
        .f("perm_invent", g.perm_invent)
        .f("autopickup", g.autopickup)
        .f("pushweapon", g.pushweapon)
        .f("rest_on_space", g.rest_on_space)
        .f("safe_pet", g.safe_pet)
        .f("showexp", g.showexp)
        .f("silent", g.silent)
        .f("sortpack", g.sortpack)
        .f("sound", g.sound)
        .f("sparkle", g.sparkle)
        .f("standout", g.standout)
        .f("time", g.time)
        .f("tombstone", g.tombstone)
        .f("toptenwin", g.toptenwin)
        .f("verbose", g.verbose)
        .f("prayconfirm", g.prayconfirm)
        .f("scores_top", g.scores_top)
        .f("scores_around", g.scores_around)
        .f("next_id", g.next_id)
        .f("moon_phase", g.moon_phase)
        .f("suppress_alert", g.suppress_alert)
        .f("villain_created", g.villain_created)
        .f("travel_in_progress", g.travel_in_progress)
        .f("run_mode", g.run_mode)
        .f("warned_of_flags", g.warned_of_flags)
        .f("warning_level", g.warning_level)
        .f("djinn_created", g.djinn_created)
        .f("ghosts_created", g.ghosts_created)
        .f("pickup_burden", g.pickup_burden)
        .array("packorder", g.packorder, sizeof g.packorder)
        .array("pickup_types", g.pickup_types, sizeof g.pickup_types)
        .array("disclose", g.disclose, sizeof g.disclose)
        .f("menustyle", g.menustyle)
        .f("initial_role", g.initial_role)
        .f("initial_race", g.initial_race)
        .f("initial_gender", g.initial_gender)
        .f("initial_alignment", g.initial_alignment)
        .f("random_character", g.random_character)
        .f("pantheon", g.pantheon);
    // The two redraw requests are the display's business of the moment, not
    // the game's: a restore asks for a whole redraw.
}

// Writes one line for each map square, whether or not anything is there; a square without objects
// or monster shows o0 and m0. Only the top object of a pile is named, and the rest can be followed
// through the nexthere field of the objects' own lines.
void list_map(listing &l) {
    for (int y = 0; y < map_rows; ++y) {
        for (int x = 0; x < map_columns; ++x) {
            // The map is stored by column, so x is the first index although the listing goes row
            // by row.
            const map_cell &c = current_level.map[x][y];
            l.line("cell")
                .f("x", x)
                .f("y", y)
                .f("remembered", c.remembered)
                .f("background", c.background)
                .f("terrain", c.terrain)
                .f("seen_from", c.seen_from)
                .f("flags", c.flags)
                .f("room", c.room)
                .object_ref("pile", current_level.objects[x][y])
                .monster_ref("monster", current_level.monsters[x][y]);
        }
    }
}

// Writes the parts of the level that have a fixed place in its record: flags, counts, rooms,
// doors, stairs and arrival areas. The level's linked lists and its regions have functions of
// their own. Stairs and areas are listed even when the level doesn't use them.
void list_level_record(listing &l) {
    const level_state &s = current_level;
    const level_flag_set &fl = s.level_flags;
    l.line("level flags")
        .f("fountains", fl.fountain_count)
        .f("sinks", fl.sink_count)
        .f("special_rooms", fl.special_rooms)
        .f("features", fl.features)
        .f("layout", fl.layout)
        .array("unused", fl.unused, sizeof fl.unused);
    l.line("level")
        .f("room_count", s.room_count)
        .f("subroom_count", s.subroom_count)
        .f("door_count", s.door_count)
        .f("maze_max_x", s.maze_max_x)
        .f("maze_max_y", s.maze_max_y)
        .f("region_count", s.region_count);
    // Not listed: the clock of the level's last writing (the current level's
    // is stamped when it is written), and the vault corner and branch mark,
    // which only the building of the level uses.
    // The rooms in use, then the subrooms in use; the records past each
    // half's end marker are left over from building and mean nothing.
    for (int i = 0; i < room_table_size; ++i) {
        // Rooms and subrooms share one table, with the subrooms starting at subroom_start. With 3
        // rooms and 2 subrooms the indices used are 0 to 2, subroom_start and subroom_start + 1.
        // Both counts have to be right, as they alone decide what is listed.
        bool used = i < s.room_count || (i >= subroom_start && i < subroom_start + s.subroom_count);
        if (!used) continue;
        const room_info &r = s.rooms[i];
        // The index is printed because the unused entries between the two halves are skipped, and
        // because room references elsewhere in the text use the same number.
        l.line("room")
            .f("index", i)
            .f("lx", r.lx)
            .f("hx", r.hx)
            .f("ly", r.ly)
            .f("hy", r.hy)
            .f("kind", r.kind)
            .f("lit", r.lit)
            .f("door_count", r.door_count)
            .f("first_door", r.first_door)
            .f("subroom_count", r.subroom_count)
            .f("irregular", r.irregular)
            .monster_ref("resident", r.resident);
        // The second limit keeps the loop inside the array should the count be larger than it has
        // room for. Subrooms are pointers into the room table and are printed as indices.
        for (int j = 0; j < r.subroom_count && j < max_subrooms; ++j) l.room_ref("subroom", r.subrooms[j]);
    }
    l.line("doors");
    // Goes over the whole door table rather than the first door_count entries, so the values in
    // unused entries must agree too for two listings to be equal.
    for (const map_pos &d : s.doors) l.f("x", d.x).f("y", d.y);
    // The five lines share one heading, so this order is what tells them apart: up stairs, down
    // stairs, up ladder, down ladder, branch stairs. Changing it changes the meaning of the text.
    const stairway *ways[] = {&s.up_stairs, &s.down_stairs, &s.up_ladder, &s.down_ladder, &s.branch_stairs};
    for (const stairway *w : ways)
        l.line("stairway").f("x", w->x).f("y", w->y).level("destination", w->destination).f("up", w->up).room_ref(
            "room", w->room);
    // The area for arrivals from below comes first, then the one for arrivals from above; the
    // heading doesn't say which.
    for (const arrival_area *a : {&s.arrival_from_below, &s.arrival_from_above})
        l.line("arrival area")
            .f("lx", a->lx)
            .f("ly", a->ly)
            .f("hx", a->hx)
            .f("hy", a->hy)
            .f("exclude_lx", a->exclude_lx)
            .f("exclude_ly", a->exclude_ly)
            .f("exclude_hx", a->exclude_hx)
            .f("exclude_hy", a->exclude_hy);
}

// Traps appear in list order, without sorting by position. Two levels with the same traps linked
// in a different order therefore give different listings.
void list_traps(listing &l) {
    for (const level_trap *t = current_level.traps; t; t = t->next)
        l.line("trap")
            .f("x", t->x)
            .f("y", t->y)
            .level("destination", t->destination)
            .f("launch_x", t->launch_x)
            .f("launch_y", t->launch_y)
            .f("kind", t->kind)
            .f("seen", t->seen)
            .f("once", t->once)
            .f("made_by_hero", t->made_by_hero)
            .f("launch_data", t->launch_data);
}

// The stored length is listed beside the text itself, so a change to either shows. The text is
// read up to its terminating zero, not by that length.
void list_engravings(listing &l) {
    for (const engraving *e = current_level.engravings; e; e = e->next)
        l.line("engraving")
            .f("x", e->x)
            .f("y", e->y)
            .f("length", e->length)
            .f("turn", e->turn)
            .f("kind", e->kind)
            .text("text", e->text);
}

// The terrain recorded with the damage is listed with its place, turn and cost, separately from
// the terrain the square has now, which is in the cell's line.
void list_shop_damage(listing &l) {
    for (const shop_damage *d = current_level.damage; d; d = d->next)
        l.line("shop damage")
            .f("x", d->x)
            .f("y", d->y)
            .f("turn", d->turn)
            .f("cost", d->cost)
            .f("terrain", d->terrain);
}

void list_timers(listing &l) {
    // The id counter is listed even when no timer is running, since it is state that outlives the
    // timers.
    l.line("timers").f("next_id", timer_id_counter);
    // Timers come in the order of the queue, so two timers due on the same turn must also be
    // queued in the same order for the listings to agree.
    for (const timer_entry *t = timer_queue; t; t = t->next) {
        l.line("timer")
            .f("due", t->due)
            .f("id", t->timer_id)
            .f("kind", t->kind)
            .f("function", t->function)
            .f("flags", t->flags)
            .f("stored_id", t->stored_id);
        // With this flag set the timer names its owner by the stored id already printed, and its
        // argument must not be followed as a pointer.
        if (t->flags & timer_holds_id) continue;
        // The kind decides what the argument points to. Objects and monsters are named by id; for
        // other kinds the argument is printed as a plain number.
        if (t->kind == timer_kind_object) l.object_ref("object", static_cast<const object *>(t->argument));
        else if (t->kind == timer_kind_monster) l.monster_ref("monster", static_cast<const monster *>(t->argument));
        else l.f("argument", reinterpret_cast<intptr_t>(t->argument));
    }
}

// The light sources in the order of their owners' ids: which comes first on
// the list means nothing to the lighting. Whether a source shines in the
// last recalculation is vision's business of the moment.
void list_lights(listing &l) {
    // Pointers are gathered and sorted instead of the records themselves, so the game's own list
    // keeps its order.
    std::vector<const light_record *> sorted;
    for (const light_record *s = light_sources; s; s = s->next) sorted.push_back(s);
    // Gives the id to sort by. The flag has to be tested first: when it is set the stored id is
    // used and the owner pointer is left alone. The return type is deduced, so the stored id and
    // the owners' ids must be of the same type for this to compile.
    auto owner_id = [](const light_record *s) {
        if (s->flags & light_holds_id) return s->stored_id;
        return s->kind == light_owner_monster ? static_cast<const monster *>(s->owner)->id
                                              : static_cast<const object *>(s->owner)->id;
    };
    // A monster and an object may have equal ids, or one owner several sources. The stable sort
    // leaves such sources in their list order, which keeps the result the same from one call to
    // the next.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const light_record *a, const light_record *b) { return owner_id(a) < owner_id(b); });
    for (const light_record *s : sorted) {
        // The shining bit is masked out of the flags, while the bit that says whether the source
        // holds an id is kept.
        l.line("light")
            .f("x", s->x)
            .f("y", s->y)
            .f("range", s->range)
            .f("flags", s->flags & ~light_shining)
            .f("kind", s->kind)
            .f("stored_id", s->stored_id);
        // The owner was not resolved to a pointer, so the stored id on the line has to do.
        if (s->flags & light_holds_id) continue;
        if (s->kind == light_owner_monster) l.monster_ref("monster", static_cast<const monster *>(s->owner));
        else l.object_ref("object", static_cast<const object *>(s->owner));
    }
}

// Regions are held as an array of pointers, of which the first region_count are used. The actions
// are plain numbers and can be compared directly. A missing message prints as "(none)", and the
// monsters inside are cut off at monster_count, so unused room in that array doesn't show.
void list_regions(listing &l) {
    for (int i = 0; i < current_level.region_count; ++i) {
        const region_info *r = current_level.regions[i];
        l.line("region")
            .f("lx", r->bounding_box.lx)
            .f("ly", r->bounding_box.ly)
            .f("hx", r->bounding_box.hx)
            .f("hy", r->bounding_box.hy)
            .f("rect_count", r->rect_count)
            .f("attached_to_hero", r->attached_to_hero)
            .f("attached_monster", r->attached_monster)
            .text("enter_message", r->enter_message)
            .text("leave_message", r->leave_message)
            .f("ttl", r->ttl)
            .f("expire", r->expire_action)
            .f("can_enter", r->can_enter_action)
            .f("enter", r->enter_action)
            .f("can_leave", r->can_leave_action)
            .f("leave", r->leave_action)
            .f("inside", r->inside_action)
            .f("region_flags", r->region_flags)
            .f("visible", r->visible)
            .f("glyph", r->glyph)
            .f("argument", r->region_argument)
            .array("monsters_inside", r->monsters_inside, static_cast<size_t>(r->monster_count));
        // The rectangles are appended to the region's own line, four fields each, in array order;
        // rect_count earlier on the line says how many to expect.
        for (int j = 0; j < r->rect_count; ++j)
            l.f("rect_lx", r->rects[j].lx).f("rect_ly", r->rects[j].ly).f("rect_hx", r->rects[j].hx).f(
                "rect_hy", r->rects[j].hy);
    }
}

// Bubbles are reached through two functions instead of a list, so their values are copied into
// locals first. With a count of 0 nothing is written.
void list_bubbles(listing &l) {
    for (int i = 0; i < bubble_count(); ++i) {
        int x, y, dx, dy, shape;
        bubble_at(i, &x, &y, &dx, &dy, &shape);
        l.line("bubble").f("x", x).f("y", y).f("dx", dx).f("dy", dy).f("shape", shape);
    }
}

void list_worms(listing &l) {
    // Numbering starts at 1; entry 0 of the two arrays is not listed.
    for (int w = 1; w < worm_number_limit; ++w) {
        // A number is passed over only if it has neither segments nor a grow time. One with a grow
        // time of 5 and no segments still gets a line, which then has no coordinates.
        if (!worm_tails[w] && !worm_grow_time[w]) continue;
        l.line("worm").f("number", w).f("grow_time", worm_grow_time[w]);
        // Segments follow from the tail pointer onward, as x and y pairs on the worm's line.
        for (const worm_segment *s = worm_tails[w]; s; s = s->next) l.f("x", s->x).f("y", s->y);
    }
}

// Writes the layout of the whole game world: the dungeons, the special levels, the branches
// between dungeons, the landmarks and the ledger of levels. None of it belongs to the current
// level.
void list_dungeon(listing &l) {
    l.line("dungeons").f("count", dungeon_count);
    // Entries past dungeon_count are left out, so what remains in them makes no difference.
    for (int i = 0; i < dungeon_count; ++i) {
        const dungeon_info &d = dungeons[i];
        l.line("dungeon")
            .text("name", d.name, sizeof d.name)
            .text("prefix", d.prefix, sizeof d.prefix)
            .f("bones_letter", d.bones_letter)
            .f("flags", d.flags)
            .f("entry_level", d.entry_level)
            .f("level_count", d.level_count)
            .f("deepest_reached", d.deepest_reached)
            .f("ledger_start", d.ledger_start)
            .f("depth_start", d.depth_start);
    }
    // The names are fixed fields, so they are read within their size, unlike the names that are
    // reached through a pointer.
    for (const special_level_info *s = special_levels; s; s = s->next)
        l.line("special level")
            .level("placed", s->placed)
            .text("name", s->name, sizeof s->name)
            .f("bones_letter", s->bones_letter)
            .f("variant_count", s->variant_count)
            .f("flags", s->flags);
    // Both ends of a branch are listed as dungeon and level, and first_leads_up gives its
    // direction as seen from the first end.
    for (const branch_info *b = branches; b; b = b->next)
        l.line("branch")
            .f("id", b->id)
            .f("kind", b->kind)
            .level("first", b->first)
            .level("second", b->second)
            .f("first_leads_up", b->first_leads_up);
    // Places are printed with level() and bare dungeon numbers with f(). An oracle at {0, 7} gives
    // oracle=0/7, and a tower dungeon of 9 gives tower=9.
    const dungeon_landmark_set &m = dungeon_landmarks;
    l.line("landmarks")
        .level("oracle", m.oracle)
        .level("bigroom", m.bigroom)
        .level("rogue", m.rogue)
        .level("medusa", m.medusa)
        .level("castle", m.castle)
        .level("valley", m.valley)
        .level("wizard1", m.wizard1)
        .level("wizard2", m.wizard2)
        .level("wizard3", m.wizard3)
        .level("juiblex", m.juiblex)
        .level("orcus", m.orcus)
        .level("baalz", m.baalz)
        .level("asmodeus", m.asmodeus)
        .level("fakewiz1", m.fakewiz1)
        .level("sanctum", m.sanctum)
        .level("earth", m.earth)
        .level("water", m.water)
        .level("fire", m.fire)
        .level("air", m.air)
        .level("astral", m.astral)
        .f("tower", m.tower_dungeon)
        .f("dovarod", m.dovarod_dungeon)
        .f("mines", m.mines_dungeon)
        .f("quest", m.quest_dungeon)
        .level("quest_start", m.quest_start)
        .level("quest_locate", m.quest_locate)
        .level("quest_goal", m.quest_goal)
        .level("knox", m.knox)
        .text("tune", level_tune, sizeof level_tune);
    // Whether a level's file exists says where its bytes are, on disk or in
    // the save file; the other ledger bits are the game's.
    uint8_t ledger[ledger_flags_size];
    // The bit is cleared in a local copy, so listing the state doesn't change the ledger the game
    // is using.
    for (int i = 0; i < ledger_flags_size; ++i) ledger[i] = ledger_flags[i] & ~ledger_file_exists;
    l.line("ledger").bytes("flags", ledger, sizeof ledger);
}

// Writes the two index arrays and then a full line for each object kind, with its name and
// appearance indices, its flags and any name the player gave it. Columns that look like constants
// are listed as well, so a row that was altered or moved shows up.
void list_discoveries(listing &l) {
    l.line("discoveries")
        .array("class_first_kind", class_first_kind, class_count)
        .array("disco", disco, object_kind_count);
    // All rows are written, including kinds that were never seen in the game. The row number is
    // printed to let a differing line be found.
    for (int k = 0; k < object_kind_count; ++k) {
        const object_kind &o = object_kinds[k];
        l.line("kind")
            .f("row", k)
            .f("name_index", o.name_index)
            .f("appearance_index", o.appearance_index)
            .text("user_name", o.user_name)
            .f("flags", o.flags)
            .f("bits", o.bits)
            .f("skill", o.skill)
            .f("property", o.property)
            .f("class", o.object_class)
            .f("delay", o.delay)
            .f("colour", o.colour)
            .f("probability", o.probability)
            .f("weight", o.weight)
            .f("cost", o.cost)
            .f("small_damage", o.small_damage)
            .f("large_damage", o.large_damage)
            .f("bonus", o.bonus)
            .f("aux_level", o.aux_level)
            .f("nutrition", o.nutrition);
    }
}

// Collects the global values that have no larger record to belong to, from the clocks to the
// pending theft. Values of one group share a heading, so a difference can be traced to its part of
// the game.
void list_counters(listing &l) {
    l.line("turns").f("turn_count", turn_count).f("world_clock", world_clock);
    l.line("kind vitals");
    // One group of three for each monster kind, in the order of the kinds; the position is the
    // only sign of which kind is meant.
    for (const kind_vital &v : kind_vitals) l.f("b", v.born).f("d", v.died).f("f", v.flags);
    l.line("quest").array("status", quest_status, quest_status_flag_bytes).f("leader", quest_leader_id);
    // The number of texts left is listed beside their offsets. If no offsets remain, the array
    // prints as [].
    l.line("oracle")
        .f("left", oracle_texts_left())
        .array("offsets", unshown_oracle_offsets().data(), unshown_oracle_offsets().size());
    // All entries of the spell table are written, in order, so a spell moved to another entry
    // counts as a difference.
    l.line("known spells");
    for (const known_spell &s : known_spells) l.f("kind", s.kind).f("level", s.level).f("turns", s.turns_remembered);
    // The two arrays have different lengths: made has an entry for each table row, discovered one
    // for each artifact. The lines after it number the artifacts from 1, so row 0 of the table
    // gets no line.
    l.line("artifacts")
        .array("made", artifact_made_flags, artifact_rows)
        .array("discovered", discovered_artifacts, artifact_count);
    // What fitting the artifacts to the hero's role and alignment changes.
    for (int a = 1; a <= artifact_count; ++a)
        l.line("artifact").f("row", a).f("alignment", artifacts[a].alignment).f("role", artifacts[a].role).f(
            "race", artifacts[a].race);
    // What the role settled marks in the game's copy of the kinds' rows.
    for (int k = 0; k < monster_kind_count; ++k) {
        // Only these four columns of a row are listed. If the role comes to change another one, it
        // has to be added here before a difference in it can show.
        const monster_kind &row = monster_kinds[k];
        l.line("monster kind").f("row", k).f("sound", row.sound).f("alignment", row.alignment).f("flags2", row.flags2).f(
            "flags3", row.flags3);
    }
    // Both texts are fixed fields, and anything left after the terminating zero is ignored.
    l.line("choices")
        .text("role", role_choice_text, role_choice_text_size)
        .text("fruit", favourite_fruit, fruit_name_size)
        .f("current_fruit", current_fruit);
    // Fruits appear in list order. Their numbers are listed because current_fruit above refers to
    // a fruit by number.
    for (const fruit_record *f = fruit_list; f; f = f->next)
        l.line("fruit").text("name", f->name, fruit_name_size).f("number", f->number);
    l.line("water plane").f("active", water_plane_active);
    l.line("fight noise").f("far", last_noise_far).f("turn", last_noise_turn);
    // Unlike the references elsewhere, these are printed as plain numbers, without the o and m
    // prefixes.
    l.line("pending theft").f("object", pending_theft_object).f("thief", pending_theft_thief);
    l.line("pay reminder").f("turn", last_pay_reminder_turn);
}

}  // namespace

// Returns the listing of the state as it is at the moment of the call. The order of the sections
// is fixed, so two results can be compared directly, and the first difference lies in the section
// whose heading comes before it.
std::string game_state_listing() {
    listing l;
    list_game_flags(l);
    list_hero(l);
    list_worn_slots(l);
    list_counters(l);
    list_dungeon(l);
    list_discoveries(l);
    list_map(l);
    list_level_record(l);
    list_traps(l);
    list_engravings(l);
    list_shop_damage(l);
    list_timers(l);
    list_lights(l);
    list_regions(l);
    list_bubbles(l);
    list_worms(l);
    // Monsters on the level and those on their way to another one are written alike; only the
    // heading separates them, so a monster that moves between the lists shows as a difference.
    list_monster_chain(l, "monster", fmon);
    list_monster_chain(l, "migrating monster", migrating_monsters);
    // The object lists are kept apart by heading in the same way. Objects carried by monsters are
    // not in these five chains; they were written under their carriers above.
    list_object_chain(l, "floor object", fobj, 0);
    list_object_chain(l, "buried object", buried_objects, 0);
    list_object_chain(l, "bill object", bill_objects, 0);
    list_object_chain(l, "carried object", invent, 0);
    list_object_chain(l, "migrating object", migrating_objects, 0);
    // Closes the last line, since each heading supplies only the newline before itself.
    l.out << '\n';
    return l.out.str();
}
