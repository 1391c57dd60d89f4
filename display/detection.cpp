// Detection and magic mapping: gold, food, objects, monsters and traps shown
// beyond the hero's sight, the crystal ball, and mapping the level.

#include "display/detection.h"

#include <cstdio>

#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/worms.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"

// Searches the current level for gold, food, objects, monsters or traps and shows the finds on a
// cleared map until the player has looked, then redraws the map. The object searches first forget
// remembered glyphs that no longer hold, then look for matches and draw them through the shared
// detection_display. A result of 1 tells the caller that the search came to nothing. The crystal
// ball picks one of these searches from a typed symbol and runs it without a cause. The mapping
// functions at the end work on the remembered map itself, square by square.
bool detection_known = false;

namespace {

// Lies outside the real classes 0 to 17. Class 0 cannot serve here, because the stale test takes
// it to mean no class at all.
constexpr int stale_any_class = 20;  // the stale-glyph test's every class

// Walks over fmon test this, so that a monster with no hit points left is neither counted nor
// drawn.
bool living(const monster *m) { return m->hit_points > 0; }

int monster_kind_index(const monster *m) { return static_cast<int>(m->kind - monster_kinds); }

// The object kind a remembered object glyph stands for, or -1.
int glyph_object_kind(int g) {
    // Corpses and statues have a glyph for each monster kind, so their whole ranges collapse to
    // one object kind each. They are tested before the plain range, where the kind is the distance
    // from the base.
    if (g >= glyph_corpse_base && g < glyph_ridden_base) return kind_corpse;
    if (g >= glyph_statue_base && g < glyph_hallucination_base) return kind_statue;
    if (glyph_is_object(g)) return g - glyph_object_base;
    return -1;
}

// Floor piles are linked through nexthere. The test looks inside containers too, so a box with a
// potion in it counts as a potion.
bool pile_has_class(object *pile, int object_class) {
    for (object *o = pile; o; o = o->nexthere)
        if (find_object_of_class(o, object_class)) return true;
    return false;
}

// The same test for lists linked through next, such as a monster's belongings or the hero's
// inventory.
bool chain_has_class(object *chain, int object_class) {
    for (object *o = chain; o; o = o->next)
        if (find_object_of_class(o, object_class)) return true;
    return false;
}

bool chain_has_material(object *chain, int material) {
    for (object *o = chain; o; o = o->next)
        if (find_object_of_material(o, material)) return true;
    return false;
}

// Draws a found object at the square of what holds it.
void show_found_object(object *found, int x, int y) {
    // remember_object is given no square, so the object itself must carry it. A find inside a
    // container or in a monster's hands takes its holder's position here.
    found->x = static_cast<int8_t>(x);
    found->y = static_cast<int8_t>(y);
    remember_object(found, true);
}

// A glyph shown for the moment only, not remembered.
void show_temporary_object(int kind, int corpse_kind, int x, int y) {
    // corpse_kind matters only for a corpse or a statue; callers may pass -1 with other kinds.
    if (kind == kind_corpse)
        show_glyph(x, y, corpse_glyph(corpse_kind));
    else if (kind == kind_statue)
        show_glyph(x, y, statue_glyph(corpse_kind, 0));
    else
        show_glyph(x, y, object_kind_glyph(kind));
}

// The map window cleared for a detection; the under-water view is put
// aside so the finds show.
struct detection_display {
    bool was_under_water;
    explicit detection_display(bool set_aside_water = true) {
        clear_map_window();
        // The state is noted before the bit is cleared, because restore relies on it to put the
        // bit back.
        was_under_water = hero_under_water();
        if (set_aside_water) hero.state_bits &= static_cast<uint8_t>(~state_under_water);
    }
    // Held for the player, then the map is drawn again from memory.
    void hold() const {
        active_port.show_window(map_window_id, true);
        redraw_map();
    }
    // Call this after hold. The bit must be set again before the under-water view is drawn; a
    // buried hero gets the buried view instead.
    void restore() const {
        if (was_under_water) hero.state_bits |= state_under_water;
        if (was_under_water)
            show_underwater_view(2);
        else if (hero_buried())
            show_buried_view(2);
    }
};

const char *nose() { return hero_body_part(body_nose); }
bool food_sense() { return hero.state_bits & state_senses_harmful_food; }
void set_food_sense() { hero.state_bits |= state_senses_harmful_food; }

// The odd feeling, shown even to a beginner.
void odd_feeling_shown(object *cause, const char *text) {
    // The novice flag is off only during the call and gets its old value back afterwards, so a
    // beginner who was already one stays one.
    bool novice = gflags.novice;
    gflags.novice = false;
    odd_feeling_message(cause, text);
    gflags.novice = novice;
}

}  // namespace

// Searches depth first with the object itself ahead of its contents, so a container that matches
// is returned rather than something within it. A null object gives null.
object *find_object_of_class(object *o, int object_class) {
    if (!o) return nullptr;
    if (object_kinds[o->kind].object_class == object_class) return o;
    for (object *inside = o->contents; inside; inside = inside->next)
        if (object *found = find_object_of_class(inside, object_class)) return found;
    return nullptr;
}

object *find_object_of_material(object *o, int material) {
    if (!o) return nullptr;
    if (kind_material(o->kind) == material) return o;
    for (object *inside = o->contents; inside; inside = inside->next)
        if (object *found = find_object_of_material(inside, material)) return found;
    return nullptr;
}

// Goes down through nested containers, so what lies in a bag inside a box is marked as well. The
// object must not be null.
void mark_appearance_seen(object *o) {
    o->appearance_seen = true;
    for (object *inside = o->contents; inside; inside = inside->next) mark_appearance_seen(inside);
}

// True when the square is remembered as holding an object of the wanted sort but neither the pile
// nor a monster there has one now. A square without a remembered object glyph is never stale.
bool stale_object_glyph(int x, int y, int object_class, int material) {
    const int kind = glyph_object_kind(level_cell(x, y).remembered);
    if (kind < 0) return false;
    object *pile = object_piles[x][y];
    monster *m = unburied_monster_at(x, y);
    // For every class, anything at all on the floor or carried there, gold included, keeps the
    // glyph.
    if (object_class == stale_any_class) return !pile && !(m && (m->gold || m->minvent));
    // When the remembered kind is of the wanted material, the material alone decides and the class
    // is not looked at. A remembered golden item thus goes only if nothing made of gold is left in
    // the pile or on the monster.
    if (material && kind_material(kind) == material) {
        for (object *o = pile; o; o = o->nexthere)
            if (find_object_of_material(o, material)) return false;
        return !(m && chain_has_material(m->minvent, material));
    }
    if (object_class == 0 || object_kinds[kind].object_class != object_class) return false;
    if (pile_has_class(pile, object_class)) return false;
    // A monster's gold is a plain number outside its belongings, so coins need a test of their
    // own.
    if (m && ((object_class == coin_class && m->gold) || chain_has_class(m->minvent, object_class))) return false;
    return true;
}

// The result tells the caller that the remembered map changed, so that it can redraw or report
// even when nothing is found. Column 0 is skipped, as in the other walks over the map.
bool clear_stale_objects(int object_class, int material) {
    bool changed = false;
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y)
            if (stale_object_glyph(x, y, object_class, material)) {
                forget_object_at(x, y);
                changed = true;
            }
    return changed;
}

// ---------------------------------------------------------------------------
// Gold

namespace {

// What gold detection shows of an object: a gold-made thing when blessed,
// else coins.
object *counting_object(object *o, bool blessed) {
    // The blessed search tries gold-made things first but still falls back to coins.
    if (blessed)
        if (object *found = find_object_of_material(o, mat_gold)) return found;
    return find_object_of_class(o, coin_class);
}

object *first_counting(object *chain, bool blessed) {
    for (object *o = chain; o; o = o->next)
        if (object *found = counting_object(o, blessed)) return found;
    return nullptr;
}

bool hero_carries_gold() {
    // Gold may be a bare amount or coin objects in the inventory, perhaps inside a container;
    // either counts.
    return hero.gold > 0 || chain_has_class(invent, coin_class);
}

}  // namespace

int detect_gold(object *cause) {
    // A null cause counts as not blessed, and then no material is searched for.
    const bool blessed = cause && cause->blessed;
    const bool stale = clear_stale_objects(coin_class, blessed ? mat_gold : 0);
    detection_known = stale;

    bool elsewhere = false, underfoot = false;
    // One find away from the hero settles the matter, so both walks stop there. underfoot is
    // complete only when elsewhere stays false, which is the only case that reads it.
    for (monster *m = fmon; m && !elsewhere; m = m->next)
        if (living(m) && (m->gold || monster_kind_index(m) == mk_gold_golem || first_counting(m->minvent, blessed)))
            elsewhere = true;
    for (object *o = fobj; o && !elsewhere; o = o->next) {
        if (!counting_object(o, blessed)) continue;
        if (o->x == hero.x && o->y == hero.y)
            underfoot = true;
        else
            elsewhere = true;
    }

    if (elsewhere) {
        detection_display display;
        for (object *o = fobj; o; o = o->next)
            if (object *found = counting_object(o, blessed)) show_found_object(found, o->x, o->y);
        for (monster *m = fmon; m; m = m->next) {
            if (!living(m)) continue;
            if (m->gold || monster_kind_index(m) == mk_gold_golem) {
                // Gold held as a number, or a gold golem itself, has no object to draw, so a
                // passing one-coin object on the stack stands for it.
                object gold = {};
                gold.kind = kind_gold_piece;
                gold.quantity = 1;
                gold.corpse_kind = -1;
                show_found_object(&gold, m->x, m->y);
            } else if (object *found = first_counting(m->minvent, blessed)) {
                show_found_object(found, m->x, m->y);
            }
        }
        // The hero's own square is refreshed last, since a find may have been drawn over it.
        update_square(hero.x, hero.y);
        msg_you_feel("very greedy, and sense gold!");
        record_exercise(attr_wis, true);
        display.hold();
        display.restore();
        return 0;
    }
    // Glyphs were forgotten above, so the map is redrawn to show that even though no find is
    // displayed.
    if (stale) redraw_map();
    if (underfoot) {
        msg_you("notice some gold between your %s.", plural_of(hero_body_part(body_foot)));
        return 0;
    }
    // Only a cause gets this message; a caller passing null has to report the failure itself, as
    // the crystal ball does.
    if (cause) {
        char text[128];
        if (hero.polyform_kind == mk_gold_golem)
            std::snprintf(text, sizeof text, "You feel like a million %s!", currency_word(2));
        else
            std::snprintf(text, sizeof text, "%s",
                          hero_carries_gold() ? "You feel worried about your future financial situation."
                                              : "You feel materially poor.");
        odd_feeling_message(cause, text);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Food

int detect_food(object *cause) {
    const bool blessed = cause && cause->blessed;
    // Confusion or a cursed cause turns the search to potions, and the messages then say
    // "something" instead of naming them.
    const bool odd = hero_confused() || (cause && cause->cursed);
    const int wanted = odd ? potion_class : food_class;
    const char *what = odd ? "something" : "food";
    const bool stale = clear_stale_objects(wanted, 0);

    int underfoot = 0, elsewhere = 0;
    for (object *o = fobj; o; o = o->next) {
        if (!find_object_of_class(o, wanted)) continue;
        if (o->x == hero.x && o->y == hero.y)
            ++underfoot;
        else
            ++elsewhere;
    }
    // The floor is counted in full, but monsters are looked at only while nothing has been found
    // elsewhere, because the count is only tested against zero.
    for (monster *m = fmon; m && !elsewhere; m = m->next)
        if (living(m) && chain_has_class(m->minvent, wanted)) ++elsewhere;

    if (!underfoot && !elsewhere) {
        // With nothing found, the detection gives itself away only if stale food glyphs vanished,
        // and not when potions were sought instead.
        detection_known = stale && !odd;
        if (stale) {
            redraw_map();
            msg_you("sense a lack of %s nearby.", what);
            if (blessed) {
                // The state is tested before it is set, so the tingle is announced only the first
                // time.
                if (!food_sense()) msg_your("%s starts to tingle.", nose());
                set_food_sense();
            }
        } else if (cause) {
            char text[128];
            // The text is built before set_food_sense runs, for the same reason.
            std::snprintf(text, sizeof text, "Your %s twitches%s.", nose(),
                          blessed && !food_sense() ? " then starts to tingle" : "");
            if (blessed) {
                // The blessed case gives a lasting effect, so its message is shown to a beginner
                // too.
                odd_feeling_shown(cause, text);
                set_food_sense();
            } else {
                odd_feeling_message(cause, text);
            }
        }
        // Vanished glyphs count as a result, so only a search that changed nothing returns 1.
        return stale ? 0 : 1;
    }
    detection_known = true;
    // Everything found lies under the hero, so a message is enough and the map is not cleared.
    if (!elsewhere) {
        msg_you("%s %s nearby.", cause ? "smell" : "sense", what);
        if (blessed) {
            if (!food_sense()) msg_your("%s starts to tingle.", nose());
            set_food_sense();
        }
        return 0;
    }
    detection_display display;
    for (object *o = fobj; o; o = o->next)
        if (object *found = find_object_of_class(o, wanted)) show_found_object(found, o->x, o->y);
    for (monster *m = fmon; m; m = m->next) {
        if (!living(m)) continue;
        // One square shows one glyph, so the first match among a monster's belongings is enough.
        for (object *o = m->minvent; o; o = o->next)
            if (object *found = find_object_of_class(o, wanted)) {
                show_found_object(found, m->x, m->y);
                break;
            }
    }
    update_square(hero.x, hero.y);
    if (!cause) {
        msg_you("sense %s.", what);
    } else if (blessed) {
        msg_your("%s %s to tingle and you smell %s.", nose(), food_sense() ? "continues" : "starts", what);
        set_food_sense();
    } else {
        msg_your("%s tingles and you smell %s.", nose(), what);
    }
    // The same steps as hold, with the exercise recorded between the pause and the redraw.
    active_port.show_window(map_window_id, true);
    record_exercise(attr_wis, true);
    redraw_map();
    display.restore();
    return 0;
}

// ---------------------------------------------------------------------------
// Objects

namespace {

const char *const class_plurals[] = {
    "objects",  "illegal objects", "weapons", "armor",  "rings",        "amulets",
    "tools",    "food",            "potions", "scrolls", "spellbooks",  "wands",
    "coins",    "rocks",           "large stones", "iron balls", "chains", "venoms",
};
// The array is indexed by object class, which object_detect limits to 0 to 17.
static_assert(sizeof class_plurals / sizeof class_plurals[0] == 18);

// Keeps counting and drawing in agreement: matches is true exactly when shown returns an object.
// With both a wanted object and a large stone inside, the wanted one is drawn.
struct object_search {
    int wanted;     // 0 every class
    bool stones;    // large stones count too
    bool matches(object *o) const {
        if (wanted == 0) return true;
        return find_object_of_class(o, wanted) || (stones && find_object_of_class(o, rock_class));
    }
    // The object to draw for a match: the matching one within it.
    object *shown(object *o) const {
        if (wanted == 0) return o;
        if (object *found = find_object_of_class(o, wanted)) return found;
        return stones ? find_object_of_class(o, rock_class) : nullptr;
    }
};

bool disguised_as_class(const monster *m, int wanted) {
    return m->disguise_type == disguise_object &&
           (wanted == 0 || object_kinds[m->disguise].object_class == wanted);
}

}  // namespace

int object_detect(object *cause, int object_class) {
    // An illegal class is reported and then treated as 0, every class, so the table lookups below
    // stay in range.
    if (object_class < 0 || object_class > 17) {
        impossible("object_detect:  illegal class %d", object_class);
        object_class = 0;
    }
    const bool cursed = cause && cause->cursed;
    object_search search = {object_class, false};
    // If the player's boulder symbol is also this class's symbol, the symbol alone cannot tell the
    // two apart, so large stones are found as well and the message names both.
    if (iflags.boulder_symbol && object_class != 0 && object_class_symbols[object_class] == iflags.boulder_symbol)
        search.stones = true;

    const bool marks = cause && cause->blessed &&
                       (object_kinds[cause->kind].object_class == potion_class ||
                        object_kinds[cause->kind].object_class == spellbook_class);
    // A blessed potion or spellbook marks the appearance of every object in the inventory, on the
    // floor, buried or carried by a living monster, whatever class was asked for.
    if (marks) {
        for (object *o = invent; o; o = o->next) mark_appearance_seen(o);
        for (object *o = fobj; o; o = o->next) mark_appearance_seen(o);
        for (object *o = buried_objects; o; o = o->next) mark_appearance_seen(o);
        for (monster *m = fmon; m; m = m->next)
            if (living(m))
                for (object *o = m->minvent; o; o = o->next) mark_appearance_seen(o);
    }

    char what[80];
    // The class is named unless the hero hallucinates, or is confused while looking for scrolls.
    if (hero_hallucinating() || (hero_confused() && object_class == scroll_class))
        std::snprintf(what, sizeof what, "something");
    else
        std::snprintf(what, sizeof what, "%s%s", class_plurals[object_class],
                      search.stones && object_class != rock_class ? " and/or large stones" : "");

    int underfoot = 0, elsewhere = 0;
    auto count_at = [&](int x, int y) { (x == hero.x && y == hero.y) ? ++underfoot : ++elsewhere; };
    for (object *o = fobj; o; o = o->next)
        if (search.matches(o)) count_at(o->x, o->y);
    // Buried objects are tested for the class alone; the large stones added above do not apply to
    // them, here or when they are drawn.
    for (object *o = buried_objects; o; o = o->next)
        if (object_class == 0 || find_object_of_class(o, object_class)) count_at(o->x, o->y);
    for (monster *m = fmon; m; m = m->next) {
        if (!living(m)) continue;
        for (object *o = m->minvent; o; o = o->next)
            if (search.matches(o)) ++elsewhere;
        if (cursed ? disguised_as_class(m, object_class)
                   : (m->gold && (object_class == 0 || object_class == coin_class))) {
            ++elsewhere;
            // Leaves the walk over the monsters. The count is only compared with zero, so further
            // finds would change nothing.
            break;
        }
    }

    // Class 0 means every class here but no class to the stale test, so it is translated.
    const bool stale = clear_stale_objects(object_class ? object_class : stale_any_class, 0);
    // Stale glyphs alone also lead to the display, where the missing objects can be seen; the
    // message then speaks of absence if nothing was counted.
    if (stale || elsewhere) {
        detection_display display;
        // The drawing order is buried objects, floor piles, then what monsters have, so on a
        // shared square the later draw follows the earlier one.
        for (object *o = buried_objects; o; o = o->next)
            if (object *found = object_class == 0 ? o : find_object_of_class(o, object_class))
                show_found_object(found, o->x, o->y);
        // Walking the piles by square instead of fobj keeps the pile's order, so the first match
        // in each pile is the one shown.
        for (int x = 1; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y)
                for (object *o = object_piles[x][y]; o; o = o->nexthere)
                    if (object *found = search.shown(o)) {
                        show_found_object(found, x, y);
                        break;
                    }
        for (monster *m = fmon; m; m = m->next) {
            if (!living(m)) continue;
            for (object *o = m->minvent; o; o = o->next)
                if (object *found = search.shown(o)) {
                    show_found_object(found, m->x, m->y);
                    break;
                }
            if (cursed && disguised_as_class(m, object_class)) {
                const int kind = m->disguise;
                // The disguise is shown but not remembered, as no such object exists. The tengu
                // kind is used only if the disguise is a corpse or a statue, which need some
                // monster kind for their glyph.
                show_temporary_object(kind, mk_tengu, m->x, m->y);
            } else if (m->gold && (object_class == 0 || object_class == coin_class)) {
                object gold = {};
                gold.kind = kind_gold_piece;
                gold.quantity = 1;
                gold.corpse_kind = -1;
                show_found_object(&gold, m->x, m->y);
            }
        }
        update_square(hero.x, hero.y);
        msg_you("detect the %s of %s.", underfoot || elsewhere ? "presence" : "absence", what);
        display.hold();
        display.restore();
        return 0;
    }
    if (underfoot) {
        msg_you("sense %s nearby.", what);
        return 0;
    }
    if (cause) odd_feeling_message(cause, "You feel a lack of something.");
    return 1;
}

// ---------------------------------------------------------------------------
// Monsters

namespace {

bool class_matches(const monster *m, int monster_class) {
    if (monster_class == 0) return true;
    if (m->kind->mclass == monster_class) return true;
    // A request for worm tails also finds the long worms they belong to.
    return monster_class == mclass_worm_tail && monster_kind_index(m) == mk_long_worm;
}

int detected_monster_glyph(int kind, int frame) {
    // Each monster kind has four consecutive glyphs, so kind 10 in frame 3 lies 43 past the base.
    // Kinds whose class symbol is a space take the detected range instead of the ordinary one.
    const bool blank = monster_class_symbols[monster_kinds[kind].mclass] == ' ';
    return (blank ? glyph_detected_base : glyph_monster_base) + kind * 4 + frame;
}

int glyph_for_detection(const monster *m) {
    if (hero_hallucinating()) {
        // A hallucinating hero sees a random monster in random pose two times in three, and
        // otherwise one of the hallucination images.
        if (rand_below(3)) {
            const int kind = rand_below(glyph_monster_kinds);
            return detected_monster_glyph(kind, rand_below(4));
        }
        return glyph_hallucination_base + rand_below(hallucination_images);
    }
    // Facing right adds 2 and the step phase adds 1, which gives frames 0 to 3.
    const int frame = (m->facing_right ? 2 : 0) + (m->step_phase ? 1 : 0);
    return detected_monster_glyph(monster_kind_index(m), frame);
}

}  // namespace

int detect_monsters(object *cause, int monster_class) {
    bool any = false;
    // Any living monster, of whatever class, leads on to the display; the class only decides which
    // ones are drawn.
    for (monster *m = fmon; m && !any; m = m->next) any = living(m);
    if (!any) {
        if (cause)
            odd_feeling_message(cause, hero_hallucinating() ? "You get the heebie jeebies." : "You feel threatened.");
        return 1;
    }
    // The under-water bit is left alone here, so there is no state to put back after hold.
    detection_display display(false);
    bool woke = false;
    for (monster *m = fmon; m; m = m->next) {
        // An x of 0 means the monster has no place on the map, since map columns start at 1.
        if (!living(m) || !m->x) continue;
        if (class_matches(m, monster_class)) {
            show_glyph(m->x, m->y, glyph_for_detection(m));
            if (monster_kind_index(m) == mk_long_worm && m->worm_number) {
                const int w = m->worm_number;
                const int tail = monster_kind_index(m) + 1;
                // The tail is drawn segment by segment and stops short of the head, whose square
                // the worm's own glyph covers. The tail is the monster kind that follows the long
                // worm.
                for (worm_segment *s = worm_tails[w]; s && s != worm_heads[w]; s = s->next)
                    if (s->x) show_glyph(s->x, s->y, hero_hallucinating() ? random_monster_glyph(glyph_detected_base)
                                                                          : detected_monster_glyph(tail, 0));
            }
        }
        // This stands outside the class test, so a cursed cause wakes and frees each living
        // monster on the map, not just those drawn.
        if (cause && cause->cursed && (m->asleep || !m->can_move)) {
            m->asleep = false;
            m->paralysis_timer = 0;
            m->can_move = true;
            woke = true;
        }
    }
    // Drawn after the monsters, so that the hero's place can be made out on the cleared map.
    show_glyph(hero.x, hero.y, hero_or_steed_glyph());
    msg_you("sense the presence of monsters.");
    if (woke) show_message("Monsters sense the presence of you.");
    display.hold();
    return 0;
}

// ---------------------------------------------------------------------------
// Traps

void sense_trap(level_trap *trap, int x, int y, bool cursed) {
    // Only an undeceived hero learns the trap: it is marked seen and remembered. A null trap
    // stands for a trapped box or door, which has no record to mark.
    if (!hero_hallucinating() && !cursed) {
        if (trap) {
            trap->seen = true;
            remember_trap(trap, true);
        } else {
            show_glyph(x, y, trap_to_glyph(5));  // a trapped box or door
        }
        return;
    }
    // A cursed detection makes traps look like gold, for the moment only. It is tested before
    // hallucination is acted on, so it wins when both apply.
    if (cursed) {
        show_temporary_object(kind_gold_piece, -1, x, y);
        return;
    }
    // The random kind runs from 1 to the last object kind and so is never 0. The random monster
    // kind is used only if a corpse or statue comes up.
    const int kind = 1 + rand_below(glyph_object_kinds - 1);
    show_temporary_object(kind, rand_below(glyph_monster_kinds), x, y);
}

namespace {

bool trapped_box(const object *o) { return is_box(o) && o->trapped; }

}  // namespace

int detect_traps(object *cause) {
    const bool cursed = cause && cause->cursed;
    bool underfoot = false, elsewhere = false;
    // Sorts each find by whether it lies under the hero. The three walks below stop at the first
    // find elsewhere, because underfoot matters only if there is none.
    auto note = [&](int x, int y) {
        if (x == hero.x && y == hero.y)
            underfoot = true;
        else
            elsewhere = true;
    };
    for (level_trap *t = current_level.traps; t && !elsewhere; t = t->next) note(t->x, t->y);
    for (object *o = fobj; o && !elsewhere; o = o->next)
        if (trapped_box(o)) note(o->x, o->y);
    for (int i = 0; i < door_count && !elsewhere; ++i) {
        const map_pos &d = door_table[i];
        if (level_cell(d.x, d.y).flags & door_trapped) note(d.x, d.y);
    }
    // Traps under the hero alone bring a message and no map display, and still count as success.
    if (!elsewhere) {
        if (underfoot) {
            msg_your("%s itch.", plural_of(hero_body_part(body_toe)));
            return 0;
        }
        char text[96];
        std::snprintf(text, sizeof text, "Your %s stop itching.", plural_of(hero_body_part(body_toe)));
        odd_feeling_message(cause, text);
        return 1;
    }
    // All three sources are walked again from the start, this time in full, since the first pass
    // may have stopped early.
    detection_display display;
    for (level_trap *t = current_level.traps; t; t = t->next) sense_trap(t, t->x, t->y, cursed);
    for (object *o = fobj; o; o = o->next)
        if (trapped_box(o)) sense_trap(nullptr, o->x, o->y, cursed);
    for (int i = 0; i < door_count; ++i) {
        const map_pos &d = door_table[i];
        if (level_cell(d.x, d.y).flags & door_trapped) sense_trap(nullptr, d.x, d.y, cursed);
    }
    update_square(hero.x, hero.y);
    msg_you_feel("%s.", cursed ? "very greedy" : "entrapped");
    display.hold();
    display.restore();
    return 0;
}

// ---------------------------------------------------------------------------
// The crystal ball

const char *level_distance_words(level_id level) {
    // Negative when the other level lies deeper than the hero's. In another dungeon the words stay
    // vaguer, and an equal depth there is not called near.
    const int d = level_depth(hero.level) - level_depth(level);
    const bool same_dungeon = hero.level.dungeon == level.dungeon;
    if (d < 0) {
        // The limit for far varies between 8 and 10 levels on each call. A level 11 deeper is
        // always far, one 9 deeper only one time in three, and one 8 deeper never.
        if (d < -8 - rand_below(3)) return same_dungeon ? "far below" : "far away";
        if (d < -1) return same_dungeon ? "below you" : "away below you";
        return same_dungeon ? "just below" : "in the distance";
    }
    if (d == 0) return same_dungeon ? "near you" : "in the distance";
    if (d > 8 + rand_below(3)) return same_dungeon ? "far above" : "far away";
    if (d > 1) return same_dungeon ? "above you" : "away above you";
    return same_dungeon ? "just above" : "in the distance";
}

namespace {

struct crystal_ball_sight {
    const char *text;
    level_id dungeon_landmark_set::*level;
};
const crystal_ball_sight crystal_ball_sights[] = {
    {"Delphi", &dungeon_landmark_set::oracle},
    {"Medusa's lair", &dungeon_landmark_set::medusa},
    {"a castle", &dungeon_landmark_set::castle},
    {"the Wizard of Vadova's tower", &dungeon_landmark_set::wizard1},
};

const char *ball_name(object *ball, const char *verb) { return the_name_with_verb(ball, verb); }

}  // namespace

void gaze_into_crystal_ball(object *ball) {
    if (hero_blind()) {
        show_message("Too bad you can't see %s.", with_article_the(object_short_name(ball)));
        return;
    }
    // A mishap needs a charge and either a cursed ball or a d20 roll above intelligence. With
    // intelligence 12, the rolls 13 to 20 fail, which is 40 percent. A ball without charges skips
    // this and goes on to the ordinary gaze.
    if ((roll_die(20) > effective_attribute(attr_int) || ball->cursed) && ball->enchantment > 0) {
        // An artifact rolls only 1 to 4 and so can never reach the explosion.
        switch (ball->artifact ? roll_die(4) : roll_die(5)) {
            case 1:
                show_message("%s too much to comprehend!", ball_name(ball, "are"));
                break;
            case 2:
                show_message("%s you!", ball_name(ball, "confuse"));
                set_confusion(timeout_incremented(hero.properties[prop_confused].intrinsic, roll_die(100)), false);
                break;
            case 3:
                if (resists_blinding(&hero_monster)) {
                    show_message("%s your vision.", ball_name(ball, "assault"));
                    msg_you("are unaffected!");
                } else {
                    show_message("%s your vision!", ball_name(ball, "damage"));
                    set_blindness(timeout_incremented(hero.properties[prop_blinded].intrinsic, roll_die(100)), false);
                    // The hero may still see after the timeout is set, so the outcome is tested
                    // rather than assumed.
                    if (!hero_blind()) msg_your("vision quickly clears.");
                }
                break;
            case 4:
                show_message("%s your mind!", ball_name(ball, "zap"));
                set_hallucination(timeout_incremented(hero.properties[prop_hallucination].intrinsic, roll_die(100)),
                                  false, 0);
                break;
            default:
                queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
                show_message("%s!", ball_name(ball, "explode"));
                use_up_one(ball);
                // The exploded ball is used up and must not be touched again; the null pointer
                // skips the charge below.
                ball = nullptr;
                take_damage(roll_die(30), "exploding crystal ball", 0);
                break;
        }
        if (ball) consume_charge(ball, true);
        return;
    }
    // Hallucination replaces the question and the search: the hero gets only a strange sight,
    // which costs a charge if the ball has one.
    if (hero_hallucinating()) {
        if (ball->enchantment <= 0) {
            show_message("All you see is funky %s haze.", random_colour_name());
        } else {
            switch (roll_die(6)) {
                case 1: msg_you("grok some groovy globs of incandescent lava."); break;
                case 2: show_message("Whoa!  Psychedelic colors, %s!", hero_form_gender() == 1 ? "babe" : "dude"); break;
                case 3: msg_the("crystal pulses with sinister %s light!", random_colour_name()); break;
                case 4: msg_you("see goldfish swimming above fluorescent rocks."); break;
                case 5: msg_you("see tiny snowflakes spinning around a miniature farmhouse."); break;
                default: show_message("Oh wow... like a kaleidoscope!"); break;
            }
            consume_charge(ball, true);
        }
        return;
    }
    if (gflags.verbose) msg_you("may look for an object or monster symbol.");
    int ch = ask_choice("What do you look for?", nullptr, 0);
    // Cancelling comes before any turns or charge are spent.
    if (ch == '\r' || ch == '\n' || ch == '\033') {
        if (gflags.verbose) show_message("Never mind.");
        return;
    }
    msg_you("peer into %s...", with_article_the(object_short_name(ball)));
    // Peering takes 1 to 10 turns, even if the ball turns out to have no charge.
    multi_turns = -roll_die(10);
    wake_message = "";
    if (ball->enchantment <= 0) {
        msg_the("vision is unclear.");
        return;
    }
    record_discovery(kind_crystal_ball, true, false);
    consume_charge(ball, true);
    if (ch == ']') ch = 'm';
    int failed = 0;
    // 18 and 61 lie just past the last class and mean no match. A zero key skips the lookups and
    // takes these values, so it ends at the landmark sights below.
    const int object_class = ch ? object_class_of_symbol(static_cast<char>(ch)) : 18;
    const int monster_class = ch ? monster_class_of_symbol(static_cast<char>(ch)) : 61;
    // The order settles symbols with two meanings: an object class comes before a monster class,
    // and the boulder symbol is tried only when neither table knows it. A space stands for ghosts.
    if (object_class < 18) {
        failed = object_detect(nullptr, object_class);
    } else if (ch == ' ' || monster_class < 61) {
        failed = detect_monsters(nullptr, ch == ' ' ? mclass_ghost : monster_class);
    } else if (iflags.boulder_symbol && ch == iflags.boulder_symbol) {
        failed = object_detect(nullptr, rock_class);
    } else if (ch == '^') {
        failed = detect_traps(nullptr);
    } else {
        // The random number must cover exactly the rows of crystal_ball_sights. This branch leaves
        // failed at 0, so a landmark sight is never followed by the unclear vision.
        const crystal_ball_sight &sight = crystal_ball_sights[rand_below(4)];
        msg_you("see %s, %s.", sight.text, level_distance_words(dungeon_landmarks.*sight.level));
    }
    // The searches ran without a cause and so gave no message of their own for an empty result.
    // One failure in a hundred shows the Wizard instead.
    if (failed) {
        if (!rand_below(100))
            msg_you("see the Wizard of Vadova gazing out at you.");
        else
            msg_the("vision is unclear.");
    }
}

// ---------------------------------------------------------------------------
// Mapping

void map_one_square(int x, int y) {
    // A confused hero maps a square only when the roll is 0, so about one in seven comes through.
    if (hero_confused() && rand_below(7)) return;
    map_cell &cell = level_cell(x, y);
    // Marks the square as seen from all eight directions, even if the remembered glyph is kept
    // below.
    cell.seen_from = 0xFF;
    // A scorr square becomes a real corridor, and the sight data must follow the change of
    // terrain.
    if (cell.terrain == terrain_scorr) {
        cell.terrain = terrain_corridor;
        mark_sight_clear(x, y);
    }
    const int g = cell.remembered;
    // Remembered objects and traps tell more than the bare background, so they are kept. A room
    // square is stricter: it is redrawn only if it already shows a map symbol other than a trap or
    // the up ladder, so a remembered monster stays too.
    const bool covered = glyph_object_kind(g) >= 0 || glyph_is_trap(g);
    const bool mapped = cell.terrain == terrain_room
                            ? glyph_is_cmap(g) && !glyph_is_trap(g) && glyph_to_cmap(g) != symbol_up_ladder
                            : !covered;
    if (!mapped) return;
    // On a level with this flag the background is put down first and update_square then decides
    // what the square shows.
    if (level_keeps_memory_flag()) {
        remember_dimmed_background(x, y, false);
        update_square(x, y);
    } else {
        remember_dimmed_background(x, y, true);
    }
}

namespace {

void show_mapped_level() {
    // With the flag set and the hero out of the water, the squares were already updated one by
    // one, so no pause or redraw is needed.
    if (level_keeps_memory_flag() && !hero_under_water()) return;
    flush_glyph_buffer(1);
    active_port.show_window(map_window_id, true);
    redraw_map();
}

}  // namespace

void map_whole_level() {
    const bool was_under_water = hero_under_water();
    // Put aside while the squares are mapped, so that their updates are not made under the
    // under-water state.
    hero.state_bits &= static_cast<uint8_t>(~state_under_water);
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) map_one_square(x, y);
    record_exercise(attr_wis, true);
    // Must come before show_mapped_level, which tests whether the hero is under water.
    if (was_under_water) hero.state_bits |= state_under_water;
    show_mapped_level();
}

void map_vicinity() {
    // Covers up to 19 columns by 11 rows around the hero, clipped to the map. With the hero at
    // column 5, columns -4 to 0 are skipped and 1 to 14 remain.
    for (int x = hero.x - 9; x <= hero.x + 9; ++x) {
        if (x < 1 || x >= map_columns) continue;
        for (int y = hero.y - 5; y <= hero.y + 5; ++y)
            if (y >= 0 && y < map_rows) map_one_square(x, y);
    }
    show_mapped_level();
}

// Records the whole level regardless of confusion or what was remembered before, unlike
// map_one_square.
void map_level_in_advance() {
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) {
            map_cell &cell = level_cell(x, y);
            cell.seen_from = 0xFF;
            cell.flags |= cell_waslit;
            // The background goes first and boulders over it. Traps follow once all squares are
            // done, so no background can cover them.
            remember_background(x, y, true);
            for (object *o = object_piles[x][y]; o; o = o->nexthere)
                if (o->kind == kind_boulder) remember_object(o, true);
        }
    for (level_trap *t = current_level.traps; t; t = t->next) {
        t->seen = true;
        remember_trap(t, true);
    }
}
