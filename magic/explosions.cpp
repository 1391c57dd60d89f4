// Explosions: a 3 by 3 burst centred on a square (a fireball, a ball of
// cold, a broken wand, burning oil, a scroll of fire, a monster blowing up)
// that hurts what stands in its nine squares and changes them as a ray of
// its kind would; and scattering, which flings a square's objects outward.

#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include <vector>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/level.h"
#include "dungeon/erosion.h"
#include "dungeon/traps.h"
#include "magic/beams.h"
#include "magic/magic.h"
#include "magic/rays.h"
#include "monsters/monster.h"
#include "monsters/monster_death.h"
#include "monsters/monster_polymorph.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "storage/game_end.h"

namespace {


// What each square of the burst holds.
enum : uint8_t { square_hit = 0, square_resisted = 1, square_skipped = 2 };

// The element (a damage type) and the burst's name by the explosion type
// and source; false for a type no explosion has.
bool burst_element(int type, int source, int *element, const char **name) {
    // The outputs are written only for a type with a case here. On false they stay as they were,
    // and explode_at gives up before it marks or draws a square.
    switch (ray_damage_kind(type)) {
        case ray_magic_missile: *element = damage_magic_missile; *name = "magical blast"; return true;
        // hero_killed_by_burst tests for the names "tower of flame" and "fireball" by their first
        // eight letters, so a change of wording here has to be matched there.
        case ray_fire:
            *element = damage_fire;
            *name = source == explosion_source_burning_oil ? "burning oil"
                    : source == scroll_class                ? "tower of flame"
                                                            : "fireball";
            return true;
        case ray_cold: *element = damage_cold; *name = "ball of cold"; return true;
        case ray_death:
            *element = damage_disintegrate;
            *name = source == wand_class ? "death field" : "disintegration field";
            return true;
        case ray_lightning: *element = damage_shock; *name = "ball of lightning"; return true;
        case ray_poison_gas: *element = damage_poison_str; *name = "poison gas cloud"; return true;
        case ray_acid: *element = damage_acid; *name = "splash of acid"; return true;
        default: return false;
    }
}

bool monster_resists_element(const monster *m, int element, int source) {
    switch (element) {
        case damage_magic_missile: return resists_magic(m);
        case damage_fire: return m->resistances & mres::fire;
        case damage_cold: return m->resistances & mres::cold;
        case damage_shock: return m->resistances & mres::electricity;
        case damage_poison_str: return m->resistances & mres::poison;
        case damage_acid: return m->resistances & mres::acid;
        // One element serves two bursts. From a wand it is the death field, which spares monsters
        // immune to death; from any other source resistance to disintegration is what counts.
        case damage_disintegrate:
            if (source == wand_class) return immune_to_death(m->kind);
            return m->resistances & mres::disintegration;
        default: return false;
    }
}

// What the engulfer feels of a burst inside it: {animal, other}.
struct engulfer_words {
    // burst_on_monster completes two sentences with these: an animal "gets heartburn!", any other
    // engulfer "gets slightly toasted!". The words must read well after "gets" and "gets slightly"
    // respectively.
    const char *animal;
    const char *other;
};
// The death field and the disintegration field share an element: the
// burst's type tells them apart.
engulfer_words engulfer_feels(int element, int type) {
    switch (element) {
        case damage_fire: return {"heartburn", "toasted"};
        case damage_cold: return {"chilly", "chilly"};
        case damage_disintegrate:
            if (ray_is_disintegration(type)) return {"perforated", "perforated"};
            return {"irradiated by pure energy", "overwhelmed by pure energy"};
        case damage_shock: return {"shocked", "shocked"};
        case damage_poison_str: return {"poisoned", "intoxicated"};
        case damage_acid: return {"an upset stomach", "burned"};
        default: return {"fried", "fried"};
    }
}

// The monster the burst meets on the square: on the hero's, the engulfer
// standing there, else the steed.
monster *burst_monster_at(int x, int y) {
    // The result is null when the square is empty, or when it is the hero's and there is neither
    // an engulfer nor a steed, so callers test it.
    monster *m = unburied_monster_at(x, y);
    if (!m && x == hero.x && y == hero.y) return hero.steed;
    return m;
}

// Everything one burst carries.
struct burst {
    int x, y;
    // A negative type leaves the floor alone and changes which messages and which cause of death
    // are used.
    int type;
    // The full figure, as monsters take it. The hero's share may be smaller and travels
    // separately, as an argument to burst_on_hero.
    int damage;
    int source;
    int display_kind;
    // Left at 0 for a monster's own blast, which has no ray kind to take an element from.
    int element;
    char name[killer_text_size];
    // Indexed by x offset plus one, then y offset plus one: mask[0][2] is the square at (x - 1, y
    // + 1). The hero and a monster on the same square share one entry.
    uint8_t mask[3][3];
    bool seen = false;
    bool any_resisted = false;
    bool shop_damage = false;
    int hero_hurt = 0;  // 0 untouched, 1 resisted, 2 hurt
};

// The hero resists the burst: a broken wand's death field only in a form
// that death spares, the monster's own blast never, the others as a ray of
// their kind.
bool hero_resists_burst(const burst &b) {
    if (b.source == explosion_source_monster) return false;
    int kind = ray_damage_kind(b.type);
    // The wand case must come before the general ray test, since a death field asks about the
    // hero's present form, not about resistance to a ray.
    if (kind == ray_death && b.source == wand_class) return immune_to_death(hero_monster.kind);
    return hero_resists_ray_element(kind, kind == ray_death);
}

// Judges all nine squares before anything is hurt, so a death or change on one square cannot alter
// how a later one is marked. It also gathers what show_burst needs: whether any square is in sight
// and whether any resists.
void mark_squares(burst &b) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            int x = b.x + i - 1, y = b.y + j - 1;
            uint8_t &mask = b.mask[i][j];
            if (!on_playable_map(x, y)) {
                mask = square_skipped;
                continue;
            }
            mask = square_hit;
            if (x == hero.x && y == hero.y && hero_resists_burst(b)) mask = square_resisted;
            // On the hero's square this can override or add to the mark just made: if either the
            // hero or the monster there resists, the square counts as resisted for both. A monster
            // already out of hit points takes its whole square out of the burst, floor included.
            if (monster *m = burst_monster_at(x, y)) {
                if (m->hit_points <= 0) mask = square_skipped;
                else if (monster_resists_element(m, b.element, b.source)) mask = square_resisted;
            }
            // The burst lights up what the hero can't make out: a monster neither seen nor sensed
            // is remembered as an unseen one, and an old mark of that sort on an empty square is
            // wiped.
            if (is_in_sight(x, y)) {
                b.seen = true;
                monster *here = unburied_monster_at(x, y);
                if (here && !hero_sees_monster(here) && !sense_monster(here)) {
                    remember_unseen_monster(x, y);
                } else if (!here && level_cell(x, y).remembered == glyph_invisible) {
                    forget_object_at(x, y);
                    update_square(x, y);
                }
            }
            if (mask == square_resisted) b.any_resisted = true;
        }
}

void show_burst(burst &b) {
    if (!b.seen) {
        // The name is replaced for good, so if this blast kills the hero the cause of death reads
        // "explosion" and not the text the caller supplied.
        if (b.source == explosion_source_monster) std::snprintf(b.name, sizeof b.name, "%s", "explosion");
        if (gflags.sound) msg_you_hear("a blast.");
        return;
    }
    bool begun = false;
    // Can run twice, because begun lives outside it: only the first square drawn opens the
    // temporary display, and later ones just change the glyph and add a position. If every square
    // is skipped nothing is opened, and the closing call is left out too.
    auto show_all = [&] {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                if (b.mask[i][j] == square_skipped) continue;
                // Glyphs are numbered row by row while i counts columns: the centre (i = 1, j = 1)
                // gives 4, the square below and left of it (i = 0, j = 2) gives 6.
                int glyph = explosion_glyph(b.display_kind, j * 3 + i);
                if (!begun) {
                    tmp_at(tmp_beam, glyph);
                    begun = true;
                } else {
                    tmp_at(tmp_change_glyph, glyph);
                }
                tmp_at(b.x + i - 1, b.y + j - 1);
            }
    };
    show_all();
    flush_with_hero_cursor();
    if (b.any_resisted && gflags.sparkle) {
        // The four sparkle symbols repeat over 21 frames, five full rounds and one more. They are
        // drawn over the burst on resisting squares, so the burst is shown again afterwards.
        for (int frame = 0; frame < 21; ++frame) {
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    if (b.mask[i][j] == square_resisted)
                        show_glyph(b.x + i - 1, b.y + j - 1, cmap_to_glyph(symbol_sparkle_base + frame % 4));
            flush_with_hero_cursor();
            pause_one_step();
        }
        show_all();
    } else {
        pause_one_step();
        pause_one_step();
    }
    if (begun) tmp_at(tmp_end, 0);
}

// A burst during the monsters' part of the turn is not the hero's kill; at other times the hero
// gets the credit.
void kill_in_burst(burst &b, monster *m) {
    if (gflags.monsters_moving) monster_killed_by(m, "", b.element);
    else hero_kills_monster(m);
}

void burst_on_monster(burst &b, monster *m, int x, int y, uint8_t mask) {
    if (hero_engulfed() && m == hero.holder) {
        engulfer_words words = engulfer_feels(b.element, b.type);
        if (kind_has1(m->kind, mf1::animal)) show_message("%s gets %s!", monster_the_name_cap(m), words.animal);
        else show_message("%s gets slightly %s!", monster_the_name_cap(m), words.other);
    } else if (is_in_sight(x, y)) {
        if (m->disguise_type) reveal_mimic(m);
        if (mask == square_hit) queue_map_effect(x, y, map_effect_hero_hurt);
        show_message("%s is caught in the %s!", monster_the_name_cap(m), b.name);
    }
    // Belongings burn or break before the monster is hurt, and the harm from that is kept in two
    // sums: r for scrolls and spellbooks, n for potions, wands and rings. A resisting monster
    // loses only n here, with r merely added to the figure passed to golem_damage_effect; any
    // other loses both.
    int r = destroy_monster_items(m, scroll_class, b.element) + destroy_monster_items(m, spellbook_class, b.element);
    int n = destroy_monster_items(m, potion_class, b.element) + destroy_monster_items(m, wand_class, b.element) +
            destroy_monster_items(m, ring_class, b.element);
    if (mask == square_resisted) {
        golem_damage_effect(m, b.element, b.damage + r);
        m->hit_points -= n;
    } else {
        // Halving comes before doubling and drops the fraction. With damage 21, r 3 and n 4, a
        // cold-resistant monster that shrugs off half of a fireball goes 21, 10, 20 and loses 27
        // in all.
        int damage = b.damage;
        if (monster_resists_damage(m, b.source, 0, false)) {
            if (is_in_sight(x, y)) show_message("%s resists the %s!", monster_the_name_cap(m), b.name);
            damage /= 2;
        }
        if (hero_engulfed() && m == hero.holder) damage *= 2;
        // Only reached by a monster that does not resist the burst itself, so one proof against
        // both fire and cold never takes this double damage.
        if (((m->resistances & mres::cold) && b.element == damage_fire) ||
            ((m->resistances & mres::fire) && b.element == damage_cold))
            damage *= 2;
        m->hit_points -= damage;
        m->hit_points -= r + n;
    }
    // Tested once, after every loss has been taken off, so a monster dies a single time. A
    // survivor turns on the hero only when the burst did not come in the monsters' part of the
    // turn.
    if (m->hit_points <= 0) kill_in_burst(b, m);
    else if (!gflags.monsters_moving) anger_monster(m);
}

void hero_killed_by_burst(burst &b) {
    killer_format = 0;
    if (b.source == explosion_source_monster) {
        // This is the text explode_at took from killer_text, or "explosion" if no square of the
        // burst was in sight.
        std::snprintf(killer_text, sizeof killer_text, "%s", b.name);
    } else if (b.type >= 0 && b.source != scroll_class) {
        // The pronouns follow the hero's own form. That suits the moment, since burst_on_hero
        // comes here only when the hero is not polymorphed.
        bool female = hero_is_female_own_form();
        std::snprintf(killer_text, sizeof killer_text, "caught %sself in %s own %s", female ? "her" : "him",
                      female ? "her" : "his", b.name);
        killer_format = 2;
    } else {
        std::snprintf(killer_text, sizeof killer_text, "%s", b.name);
        // Just eight letters are compared, "tower of" and "fireball", with case ignored.
        bool named = !strncasecmp(b.name, "tower of flame", 8) || !strncasecmp(b.name, "fireball", 8);
        killer_format = named ? 0 : 1;
    }
    end_game(b.element == damage_fire ? cause_burned : cause_died);
}

// Called once, after all nine squares, for a hero who was touched even if he resisted. Resisting
// saves only the direct loss of hit points; armour and belongings are still exposed.
void burst_on_hero(burst &b, int hero_damage) {
    if (gflags.verbose && (b.type >= 0 || b.element == 0) && b.source != scroll_class) {
        if (b.hero_hurt == 2) queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
        msg_you("are caught in the %s!", b.name);
    }
    if (b.element == damage_fire) slime_burned_off();
    if (hero_invulnerable()) {
        hero_damage = 0;
        msg_you("are unharmed!");
    } else if (has_property(prop_half_physical_damage) && b.element == 0) {
        // Rounds up, so 7 becomes 4 and 1 stays 1: halving alone never brings a hurt down to
        // nothing.
        hero_damage = (hero_damage + 1) / 2;
    }
    if (b.element == damage_fire) burn_worn_armor(&hero_monster);
    destroy_hero_items(scroll_class, b.element);
    destroy_hero_items(spellbook_class, b.element);
    destroy_hero_items(potion_class, b.element);
    destroy_hero_items(ring_class, b.element);
    destroy_hero_items(wand_class, b.element);
    golem_elemental_effect(b.element, hero_damage);
    if (b.hero_hurt == 2) {
        if (hero_polymorphed()) hero.polyform_hp -= hero_damage;
        else hero.hp -= hero_damage;
        gflags.status_redraw = true;
    }
    // Stands outside the branch above, so it also runs for a hero who resisted. Losing all the hit
    // points of an assumed form ends that form, not the game.
    if (hero.hp <= 0 || (hero_polymorphed() && hero.polyform_hp <= 0)) {
        if (hero_polymorphed()) revert_to_own_form();
        else hero_killed_by_burst(b);
    }
    record_exercise(attr_str, false);
}

const char *burst_shop_verb(int element) {
    switch (element) {
        case damage_fire: return "burn away";
        case damage_cold: return "shatter";
        case damage_disintegrate: return "disintegrate";
        default: return "destroy";
    }
}

}  // namespace

void explode_at(int x, int y, int type, int damage, int source_class, int display_kind) {
    burst b{};
    b.x = x;
    b.y = y;
    b.type = type;
    b.damage = damage;
    b.source = source_class;
    b.display_kind = display_kind;
    // Kept apart from b.damage, because the role reductions below protect the hero alone. A broken
    // wand's 20 becomes 4 for a wizard and 10 for a knight, while monsters still face 20.
    int hero_damage = damage;
    if (source_class == wand_class) {
        if (hero_role_is(role_priest) || hero_role_is(role_monk) || hero_role_is(role_wizard)) hero_damage /= 5;
        else if (hero_role_is(role_healer) || hero_role_is(role_knight)) hero_damage /= 2;
    }
    if (source_class == explosion_source_monster) {
        b.element = 0;
        // The caller passes the blast's description in killer_text. It is copied before the buffer
        // is emptied, since hero_killed_by_burst writes its final text into that same buffer.
        std::snprintf(b.name, sizeof b.name, "%s", killer_text);
        killer_text[0] = 0;
    } else {
        const char *name = nullptr;
        if (!burst_element(type, source_class, &b.element, &name)) {
            impossible("explosion base type %d?", type);
            return;
        }
        std::snprintf(b.name, sizeof b.name, "%s", name);
    }
    reset_ray_messages();
    mark_squares(b);
    show_burst(b);
    // With no damage the burst is still drawn and still wakes monsters, but floor, monsters and
    // hero are left alone, as hero_hurt stays 0.
    if (damage > 0) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                uint8_t mask = b.mask[i][j];
                if (mask == square_skipped) continue;
                int sx = x + i - 1, sy = y + j - 1;
                // Only noted here. The hero's own harm waits until the loop is done, so that a
                // fatal burst has already dealt with every other square.
                if (sx == hero.x && sy == hero.y) b.hero_hurt = mask == square_resisted ? 1 : 2;
                if (type >= 0) ray_hits_floor(sx, sy, type, &b.shop_damage);
                // Looked up afresh and checked for hit points, because the squares handled before
                // this one may have changed who stands here.
                monster *m = burst_monster_at(sx, sy);
                if (m && m->hit_points > 0) burst_on_monster(b, m, sx, sy, mask);
            }
    }
    if (b.hero_hurt) burst_on_hero(b, hero_damage);
    if (b.shop_damage) demand_damage_payment(burst_shop_verb(b.element), true);
    // Noise grows with the square of the damage and has a floor of 50: damage 7 gives 49 and is
    // raised to 50, damage 10 gives 100.
    int reach = damage * damage;
    wake_monsters_around(x, y, reach < 50 ? 50 : reach);
    reset_ray_messages();
}

// ---------------------------------------------------------------------------
// Scattering

namespace {

// One flung object on its way.
struct scatter_record {
    // Null once a monster's hit has used the object up; such a record is skipped in flight and not
    // placed at the end.
    object *o;
    int x, y;
    int dx, dy;
    // Squares still to fly. Hits take off extra, so it can drop below zero, and the flight loop
    // treats that as spent.
    int range;
    bool stopped;
};

// These are separate bits of the flags argument of scatter_objects and may be combined.
constexpr int scatter_hits_monsters = 2;
constexpr int scatter_hits_hero = 4;
constexpr int scatter_breaks_fragile = 8;
constexpr int scatter_fractures = 16;

bool blocks_flight(int x, int y) {
    if (!on_playable_map(x, y)) return true;
    const map_cell &c = level_cell(x, y);
    // Relies on the order of the terrain values: everything below terrain_pool stops an object. A
    // new terrain must be placed on the proper side of it. Doors lie above and are judged by their
    // flags.
    return c.terrain < terrain_pool || (c.terrain == terrain_door && (c.flags & (door_closed | door_locked)));
}

bool is_glass_or_egg(const object *o) { return o->kind == kind_egg || kind_material(o->kind) == mat_glass; }

// The object breaks where it lies when it can; true when it did.
bool breaks_in_place(object *o, int x, int y) {
    if (!object_is_breakable(o)) return false;
    // The report comes first, while the object is still whole. After a true result the caller must
    // not touch it again.
    report_breakage(o, is_in_sight(x, y));
    break_object_effects(o, x, y, false, false);
    return true;
}

// A boulder or statue fractured by the blast (placed back, done); false
// when it is flung as any other object.
bool fractured(object *o, int x, int y) {
    if (o->kind == kind_boulder) {
        show_message("%s apart.", the_name_with_verb(o, "break"));
        shatter_to_rocks(o);
        place_object(o, x, y);
        // A second boulder on the square is lifted and set down again, making it the last object
        // placed there, after the fresh rocks.
        if (object *other = object_of_kind_at(kind_boulder, x, y)) {
            remove_object(other);
            place_object(other, x, y);
        }
        return true;
    }
    if (o->kind == kind_statue) {
        // A statue trap goes together with its statue; a trap of another kind on the square stays.
        if (level_trap *t = trap_at_spot(x, y); t && t->kind == trap_statue) remove_trap(t);
        show_message("%s.", the_name_with_verb(o, "crumble"));
        place_object(o, x, y);
        break_statue(o);
        return true;
    }
    return false;
}

}  // namespace

int scatter_objects(int x, int y, int blast_force, int flags, object *only) {
    // What flies: the one object, or the whole pile, taken off the floor
    // first so that what the blast leaves on the square is not taken again.
    std::vector<object *> queue;
    if (only) {
        // An object that is already free is in no list, so there is nothing to take it out of.
        if (only->location != loc_free) obj_extract_self(only);
        queue.push_back(only);
    } else {
        while (object *o = current_level.objects[x][y]) {
            obj_extract_self(o);
            queue.push_back(o);
        }
    }
    std::vector<scatter_record> flying;
    // Decides one object's fate in a fixed order: fracture, then breakage, then flight. The first
    // two leave it at the start and make no record, so it is not counted as moved.
    auto launch = [&](object *o) {
        // Nine times in ten a boulder or statue is fractured; otherwise it goes on to the tests
        // below.
        if ((flags & scatter_fractures) && (o->kind == kind_boulder || o->kind == kind_statue) && rand_below(10) &&
            fractured(o, x, y))
            return;
        // Nine times in ten only glass and eggs are tried, and once in ten anything is, though
        // breaks_in_place still refuses what cannot break.
        if ((flags & scatter_breaks_fragile) && (rand_below(10) ? is_glass_or_egg(o) : true) &&
            breaks_in_place(o, x, y))
            return;
        // Read in pairs, the tables give the eight neighbours and leave out (0, 0), so an object
        // always has a direction.
        static const int dxs[] = {-1, -1, -1, 0, 0, 1, 1, 1};
        static const int dys[] = {-1, 0, 1, -1, 1, -1, 0, 1};
        int direction = rand_below(8);
        // Each full 40 of weight costs one point of force. Force 4 and weight 100 give a roll up
        // to 2; weight 200 would give -1, which is raised to 1.
        int range = blast_force - static_cast<int>(o->weight / 40);
        flying.push_back({o, x, y, dxs[direction], dys[direction], roll_die(range < 1 ? 1 : range), false});
    };
    for (object *o : queue) {
        // A stack flies in pieces of random size, one piece a pass.
        while (o->quantity > 1) {
            // At least one must stay behind: from a stack of 10 the piece is at most 9. The loop
            // ends with a single object, launched after it. The cap keeps the die's size within
            // 32767.
            int32_t most = o->quantity - 1 > 32767 ? 32767 : o->quantity - 1;
            object *piece = splitobj(o, roll_die(static_cast<int>(most)));
            // Neither half is on the floor, so any link between them is cut before they go
            // separate ways.
            o->next = piece->next = nullptr;
            launch(piece);
        }
        launch(o);
    }
    int longest = 0;
    for (const scatter_record &r : flying) longest = r.range > longest ? r.range : longest;
    // All objects advance one square a pass, so their flights overlap in time. Ranges only shrink,
    // which makes the longest one at the start enough passes for all.
    for (int pass = 0; pass < longest; ++pass)
        for (scatter_record &r : flying) {
            if (r.stopped || r.range <= 0 || !r.o) continue;
            --r.range;
            r.x += r.dx;
            r.y += r.dy;
            if (blocks_flight(r.x, r.y)) {
                // Steps back to the last open square, where the object will land. One blocked at
                // once lands where it started.
                r.x -= r.dx;
                r.y -= r.dy;
                r.stopped = true;
                continue;
            }
            if (monster *m = unburied_monster_at(r.x, r.y)) {
                // Without this flag the object passes over the monster at no extra cost. The hero
                // is not tried on a square where a monster was found, whatever the flags.
                if (flags & scatter_hits_monsters) {
                    --r.range;
                    beam_hit_position = {static_cast<int8_t>(r.x), static_cast<int8_t>(r.y)};
                    if (missile_hits_monster(m, r.o, 1, false)) {
                        r.o = nullptr;
                        r.stopped = true;
                    }
                }
            } else if (r.x == hero.x && r.y == hero.y && (flags & scatter_hits_hero)) {
                if (multi_turns > 0) set_multi_count(0);
                int to_hit = 8 + r.o->enchantment + (hero_monster.kind && hero_monster.kind->size > size_medium ? 1 : 0);
                // A hit slows the object by three squares but does not use it up: with 2 left it
                // falls to -1 and lands here.
                if (thitu(to_hit, weapon_damage_roll(r.o, &hero_monster), r.o, nullptr)) {
                    r.range -= 3;
                    halt_occupation();
                }
            }
        }
    int moved = 0;
    for (scatter_record &r : flying) {
        if (r.o) {
            // Read before merging, since the merge can change the object's count. Whole quantities
            // are added, so a piece of 5 that left the square counts as 5.
            int32_t quantity = r.o->quantity;
            place_object(r.o, r.x, r.y);
            merge_with_floor_pile(r.o);
            if (r.x != x || r.y != y) moved += quantity;
        }
        update_square(r.x, r.y);
    }
    return moved;
}
