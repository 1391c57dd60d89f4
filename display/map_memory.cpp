// Map memory and square update: what the hero perceives at a square, the
// writers that remember it in the level's cells, the monster and warning
// display, and the update from touch while the hero cannot see.

#include "display/map_memory.h"

#include <cstdlib>

#include "core/commands.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/regions.h"
#include "core/roles.h"
#include "core/window_port.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/worms.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

// Decides which glyph each map square shows and what the level remembers of it. update_square is
// the centre: it settles whether the square is in sight, then lets the remember functions write
// the terrain, trap or top object into the cell and draws the hero, a monster or a warning over
// that memory. Out of sight it draws the remembered glyph, dimmed if the square was not lit, and
// feel_square replaces sight on the hero's own square. The redisplay functions at the end only
// choose squares to pass to update_square, which does nothing while building_level is set.
bool building_level = false;

namespace {

constexpr int tail_kind = 326;       // the long worm's tail
constexpr int disguise_corpse_kind = 54;  // the corpse kind of an object disguise

// These four are compared with cell glyphs to dim squares out of sight: room floor turns into the
// dark glyph, and a lit corridor into a plain one. They must match what back_to_glyph yields for
// such squares, or the dimming silently stops.
const int dark_glyph = glyph_cmap_base + symbol_stone;
const int room_glyph = glyph_cmap_base + symbol_room;
const int corridor_glyph = glyph_cmap_base + symbol_corridor;
const int lit_corridor_glyph = glyph_cmap_base + symbol_lit_corridor;

// Levels without this flag leave the remembered glyph alone in store_remembered, but some writers
// below change it regardless.
bool keeps_memory() { return current_level.level_flags.features & level_keeps_memory; }

// The index comes from the kind's position in the monster_kinds table. A missing kind or a pointer
// outside the table gives 0, which keeps the glyph arithmetic in range.
int kind_number(const monster *m) {
    if (!m->kind) return 0;
    long k = m->kind - monster_kinds;
    return (k >= 0 && k < monster_kind_count) ? static_cast<int>(k) : 0;
}
// Each kind owns four consecutive glyphs, with facing worth 2 and the step worth 1. Kind 10 facing
// right in its second step is 10 * 4 + 3, so 43 past the base.
int frame_bits(const monster *m) { return (m->facing_right ? 2 : 0) + (m->step_phase ? 1 : 0); }
int monster_glyph(const monster *m) { return glyph_monster_base + kind_number(m) * 4 + frame_bits(m); }
int pet_glyph(const monster *m) { return glyph_pet_base + kind_number(m) * 4 + frame_bits(m); }
int detected_glyph(const monster *m) { return glyph_detected_base + kind_number(m) * 4 + frame_bits(m); }
int random_kind() { return rand_below(glyph_monster_kinds); }

bool is_hero_square(int x, int y) { return x == hero.x && y == hero.y; }
// Squared distance, so limits are squares as well: 64 means eight squares in a straight line.
int distance2_to_hero(int x, int y) {
    int dx = x - hero.x, dy = y - hero.y;
    return dx * dx + dy * dy;
}

bool sees_invisible() { return hero_sees_invisible(); }
// Only the extrinsic source counts here, because it is what lets a hero who is not blind sense
// minds nearby.
bool extrinsic_telepathy() { return hero.properties[prop_telepathy].extrinsic != 0; }
bool detects_monsters() { return has_property(prop_detect_monsters); }
bool mindless(const monster *m) { return m->kind && (m->kind->flags1 & mf1::mindless); }
bool warned_of_kind(const monster *m) {
    return has_property(prop_warned_of_monster) && m->kind && (m->kind->flags2 & gflags.warned_of_flags);
}
// Not invisible unless the hero sees invisible, not hiding, not buried, hero not buried.
bool monster_visible(const monster *m) {
    return (!m->invisible || sees_invisible()) && !m->hidden && !m->buried && !hero_buried();
}
// Reaches monsters less than ten squares away. The level is divided by 4 without remainder, so a
// level 7 monster has strength 1 and passes only if warning_level is 1 or less.
bool warning_applies(const monster *m) {
    return has_property(prop_warning) && !m->peaceful && distance2_to_hero(m->x, m->y) < 100 &&
           m->level / 4 >= gflags.warning_level;
}

// A monster standing (not buried) on the square.
monster *monster_on(int x, int y) {
    monster *m = current_level.monsters[x][y];
    return (m && !m->buried) ? m : nullptr;
}

// Water the hero is not under, and lava, hide what lies on the bottom.
bool square_covered(int x, int y) { return (is_water_square(x, y) && !hero_under_water()) || is_lava_square(x, y); }

// A seen trap that water or lava does not cover.
level_trap *visible_trap_at(int x, int y) {
    level_trap *t = trap_at_spot(x, y);
    return (t && t->seen && !square_covered(x, y)) ? t : nullptr;
}

void store_remembered(int x, int y, int glyph) {
    if (keeps_memory()) level_cell(x, y).remembered = glyph;
}

// The trap or else the terrain of the square, remembered.
void remember_floor(int x, int y, bool show) {
    // A known trap takes the place of the terrain glyph, so exactly one of the two writers runs.
    if (level_trap *t = visible_trap_at(x, y)) remember_trap(t, show);
    else remember_background(x, y, show);
}

object *object_of_kind_here(int kind, int x, int y) {
    for (object *o = current_level.objects[x][y]; o; o = o->nexthere)
        if (o->kind == kind) return o;
    return nullptr;
}

// The hero's own glyph when the form is the role's own: the race's kind
// under the showrace option.
int hero_form_kind() {
    // Only a form equal to the role's male or female kind can be swapped for the race's kind; a
    // polymorphed hero keeps the glyph of the new form. A negative female kind means there is
    // none. The last line maps anything outside the glyph range to 0.
    int kind = hero.polyform_kind;
    bool own_role_form = kind == hero_role.monster_kind ||
                         (hero_role.female_monster_kind >= 0 && kind == hero_role.female_monster_kind);
    if (own_role_form && iflags.showrace) {
        if (gflags.female && hero_race.female_monster_kind >= 0) kind = hero_race.female_monster_kind;
        else kind = hero_race.monster_kind;
    }
    return (kind >= 0 && kind < glyph_monster_kinds) ? kind : 0;
}

// The floor-like terrain whose remembered rock, boulder or marker a
// levitating hero's touch replaces by floor.
bool felt_as_floor(int t) {
    // The range test takes in whatever terrain is numbered from stairs to altar, so renumbering
    // the terrain constants can change what a levitating hero feels.
    return t == terrain_room || (t >= terrain_stairs && t <= terrain_altar) || t == terrain_pool ||
           t == terrain_moat || t == terrain_water || t == terrain_drawbridge_up || t == terrain_ice ||
           t == terrain_drawbridge_down || t == terrain_air || t == terrain_cloud;
}

}  // namespace

// ---------------------------------------------------------------------------
// Glyph choices.

int hero_or_steed_glyph() {
    int step = hero_monster.step_phase ? 1 : 0;
    monster *steed = hero.steed;
    // A visible steed stands for both riders and hides the hero's disguise. Its facing is taken
    // from the hero's last horizontal direction, not from the steed's own flag.
    if (steed && monster_visible(steed)) {
        if (hero_hallucinating()) return random_monster_glyph(glyph_ridden_base);
        return glyph_ridden_base + kind_number(steed) * 4 + (hero.dx > 0 ? 2 : 0) + step;
    }
    // A disguise value outside its glyph range leaves the switch and falls back to the hero's own
    // form.
    int appearance = hero_monster.disguise;
    switch (hero_monster.disguise_type) {
        case disguise_map_feature:
            if (appearance >= 0 && appearance < glyph_map_symbols) return cmap_to_glyph(appearance);
            break;
        case disguise_object:
            if (appearance >= 0 && appearance < glyph_object_kinds) return object_kind_glyph(appearance);
            break;
        case disguise_monster:
            if (appearance >= 0 && appearance < glyph_monster_kinds) return appearance * 4 + step;
            break;
        default: break;
    }
    return hero_form_kind() * 4 + step;
}

// A blind telepathic hero senses minds at any distance. Otherwise the extrinsic kind is needed and
// the range is limited: an offset of 5 and 6 gives 61 and is sensed, while 6 and 6 gives 72 and is
// not.
bool senses_by_telepathy(const monster *m) {
    if (mindless(m)) return false;
    return (hero_blind() && hero_telepathic()) || (extrinsic_telepathy() && distance2_to_hero(m->x, m->y) <= 64);
}

// Mindless monsters fail the telepathy test but can still pass through detection or the warned-of
// kinds.
bool sense_monster(const monster *m) { return senses_by_telepathy(m) || detects_monsters() || warned_of_kind(m); }

// ---------------------------------------------------------------------------
// Memory writers.

int remember_background(int x, int y, bool show) {
    if (!on_playable_map(x, y)) return dark_glyph;
    int g = back_to_glyph(x, y);
    // The remembered glyph depends on the level's memory flag, but background is written either
    // way. On a level without memory the two can therefore differ.
    store_remembered(x, y, g);
    level_cell(x, y).background = g;
    if (show) show_glyph(x, y, g);
    return g;
}

int remember_dimmed_background(int x, int y, bool show) {
    if (!on_playable_map(x, y)) return dark_glyph;
    int g = back_to_glyph(x, y);
    // Dimming needs both conditions: the square is out of sight and was not lit when last seen.
    // Here the memory flag guards both cell fields, unlike in remember_background.
    if (!is_in_sight(x, y) && !(level_cell(x, y).flags & cell_waslit)) {
        if (g == room_glyph) g = dark_glyph;
        else if (g == lit_corridor_glyph) g = corridor_glyph;
    }
    if (keeps_memory()) {
        level_cell(x, y).remembered = g;
        level_cell(x, y).background = g;
    }
    if (show) show_glyph(x, y, g);
    return g;
}

int remember_trap(level_trap *trap, bool show) {
    int x = trap->x, y = trap->y;
    if (!on_playable_map(x, y)) return dark_glyph;
    // An unknown trap kind is drawn as kind 1 so that trap_to_glyph gets a valid number.
    int kind = (trap->kind >= 1 && trap->kind <= trap_kind_count) ? trap->kind : 1;
    int g = hero_hallucinating() ? random_trap_glyph() : trap_to_glyph(kind);
    store_remembered(x, y, g);
    level_cell(x, y).background = g;
    if (show) show_glyph(x, y, g);
    return g;
}

// Hallucination overrides everything, so repeated calls for one object may give different glyphs.
// Corpses and statues are drawn by their monster kind; if that is out of range they fall through
// to the plain glyph of the object kind.
int object_glyph(const object *o) {
    bool known_monster_kind = o->corpse_kind >= 0 && o->corpse_kind < glyph_monster_kinds;
    if (hero_hallucinating()) return random_object_glyph();
    if (o->kind == kind_corpse && known_monster_kind) return corpse_glyph(o->corpse_kind);
    if (o->kind == kind_statue && known_monster_kind) return statue_glyph(o->corpse_kind, o->erosion2);
    if (o->kind >= 0 && o->kind < glyph_object_kinds) return object_kind_glyph(o->kind);
    return object_kind_glyph(0);
}

// The square comes from the object itself, so its x and y must be set before the call. Only the
// remembered glyph changes, and background keeps the terrain or trap beneath.
int remember_object(const object *o, bool show) {
    int g = object_glyph(o);
    if (on_playable_map(o->x, o->y)) {
        store_remembered(o->x, o->y, g);
        if (show) show_glyph(o->x, o->y, g);
    }
    return g;
}

// The hero's own square is refused, as the marker would cover the hero. The marker is drawn even
// on a level that does not store it.
void remember_unseen_monster(int x, int y) {
    if (!on_playable_map(x, y) || is_hero_square(x, y)) return;
    store_remembered(x, y, glyph_invisible);
    show_glyph(x, y, glyph_invisible);
}

// Changes memory only and draws nothing, so the screen stays as it was until the square is shown
// again. What replaces the object is a known trap, else the terrain if the square was ever seen or
// felt, else darkness.
void forget_object_at(int x, int y) {
    if (!on_playable_map(x, y) || !keeps_memory()) return;
    map_cell &c = level_cell(x, y);
    if (level_trap *t = visible_trap_at(x, y)) {
        remember_trap(t, false);
    } else if (c.seen_from) {
        remember_background(x, y, false);
        // back_to_glyph may give lit floor, so an unlit room square is turned dark again here.
        if (!(c.flags & cell_waslit) && c.terrain == terrain_room && c.remembered == room_glyph)
            c.remembered = dark_glyph;
    } else {
        c.remembered = dark_glyph;
    }
}

void remember_location(int x, int y, bool show) {
    if (!on_playable_map(x, y)) return;
    object *top = current_level.objects[x][y];
    if (top && !square_covered(x, y)) {
        // The floor goes first and undrawn: it sets background, and then the object overwrites the
        // remembered glyph. In the other order the object would be forgotten at once.
        remember_floor(x, y, false);
        remember_object(top, show);
    } else {
        remember_floor(x, y, show);
    }
}

// Records from which side a square has been perceived, one bit for each of eight directions, added
// to those already there. The y difference is taken the other way round from x. A square just east
// of the hero gives dx 1 and dy 0, hence bits[1][2], 128; one with y smaller by 1 gives
// bits[2][1], 32. The hero's own square sets all eight.
void set_seen_vector(map_cell &cell, int hero_x, int hero_y, int x, int y) {
    static const uint8_t bits[3][3] = {{4, 2, 1}, {8, 255, 128}, {16, 32, 64}};
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    int dx = sign(x - hero_x), dy = sign(hero_y - y);
    cell.seen_from = static_cast<uint8_t>(cell.seen_from | bits[dy + 1][dx + 1]);
}

// ---------------------------------------------------------------------------
// Monsters and warnings.

void display_monster(int x, int y, monster *m, int how, bool worm_tail) {
    if (!on_playable_map(x, y) || !m) return;
    bool hallucinating = hero_hallucinating();
    bool disguised = m->disguise_type != disguise_none;
    // Here sensed means that the hero sees through the disguise. The disguise is still remembered
    // then, but the true monster is what ends up drawn.
    bool sensed = disguised && (has_property(prop_protection_from_shape_changers) || sense_monster(m));
    if (disguised && how == monster_seen) {
        switch (m->disguise_type) {
            case disguise_map_feature: {
                int g = cmap_to_glyph(m->disguise);
                // A disguise rewrites the memory whatever the level keeps.
                if (m->disguise >= 0 && m->disguise < glyph_map_symbols) level_cell(x, y).remembered = g;
                if (!sensed) show_glyph(x, y, g);
                break;
            }
            case disguise_object: {
                // A temporary object carries just the fields that remember_object needs. The
                // position must be filled in, since that function takes the square from the
                // object, and the corpse kind gives a corpse disguise something to look like.
                object shown = {};
                shown.kind = static_cast<int16_t>(m->disguise);
                shown.corpse_kind = disguise_corpse_kind;
                shown.x = static_cast<int8_t>(x);
                shown.y = static_cast<int8_t>(y);
                remember_object(&shown, !sensed);
                break;
            }
            case disguise_monster:
                show_glyph(x, y, hallucinating ? random_kind() * 4 : m->disguise * 4);
                break;
            default:
                impossible("display_monster:  bad m_ap_type value [ = %d ]", m->disguise_type);
                show_glyph(x, y, hallucinating ? random_monster_glyph(glyph_monster_base) : monster_glyph(m));
                break;
        }
    }
    // With an unsensed disguise the work is finished: it was either drawn above or, when the
    // monster is not plainly seen, nothing is drawn.
    if (disguised && !sensed) return;

    int g;
    // Detection is tested before tameness, so a detected pet gets the detected glyph and not the
    // pet one. Worm tails use one fixed kind and the first of its four frames, because the facing
    // and step belong to the head.
    if (how == monster_detected) {
        if (worm_tail) g = glyph_detected_base + (hallucinating ? random_kind() : tail_kind) * 4;
        else g = hallucinating ? random_monster_glyph(glyph_detected_base) : detected_glyph(m);
    } else if (m->tameness > 0 && !hallucinating) {
        g = worm_tail ? glyph_pet_base + tail_kind * 4 : pet_glyph(m);
    } else if (worm_tail) {
        g = (hallucinating ? random_kind() : tail_kind) * 4;
    } else {
        g = hallucinating ? random_monster_glyph(glyph_monster_base) : monster_glyph(m);
    }
    show_glyph(x, y, g);
}

void display_warning(monster *m) {
    // Ordinary warning wins over the warned-of kinds. The level chooses the sign: 7 gives 1, 23
    // gives 5, and from 24 up it stays at 5, the highest warning level.
    if (warning_applies(m)) {
        show_glyph(m->x, m->y, hero_hallucinating() ? random_warning_glyph()
                                                    : warning_glyph(m->level < 24 ? m->level / 4 : 5));
    } else if (warned_of_kind(m)) {
        show_glyph(m->x, m->y, hero_hallucinating() ? random_monster_glyph(glyph_monster_base) : monster_glyph(m));
    } else {
        impossible("display_warning did not match warning type?");
    }
}

// ---------------------------------------------------------------------------
// The square update.

void update_square(int x, int y) {
    if (building_level || !on_playable_map(x, y)) return;
    // Inside an engulfer the rest of the map is not updated, only the hero.
    if (hero_engulfed()) {
        if (is_hero_square(x, y)) show_glyph(x, y, hero_or_steed_glyph());
        return;
    }
    if (hero_under_water() && !on_water_level()) {
        // Under water just the adjoining water squares can be perceived; others keep what is on
        // the screen.
        if (!is_water_square(x, y) || std::abs(x - hero.x) > 1 || std::abs(y - hero.y) > 1) return;
    }
    map_cell &c = level_cell(x, y);
    monster *m = monster_on(x, y);
    if (is_in_sight(x, y)) {
        // Copies the present light into waslit while the square is in view. Once it is out of
        // sight that copy, not the present light, decides whether the memory is dimmed.
        c.flags = static_cast<uint8_t>((c.flags & ~cell_waslit) | ((c.flags & cell_lit) ? cell_waslit : 0));
        if (can_enter_type(c.terrain)) {
            // A visible region ends the update before the hero and monsters are considered, so it
            // covers them, and the memory beneath is left unchanged.
            if (region_info *r = visible_region_at(x, y)) {
                show_region(r, x, y);
                return;
            }
        }
        if (is_hero_square(x, y)) {
            // The memory is refreshed without drawing, since the hero is drawn over it straight
            // away.
            remember_location(x, y, false);
            show_glyph(x, y, hero_or_steed_glyph());
            return;
        }
        if (m) {
            // The monster grid leads to the same worm from its tail squares, so a position that
            // differs from the monster's own marks a tail.
            bool worm_tail = m->x != x || m->y != y;
            // Telepathy and warning reach the head only; a tail in sight needs nothing more than
            // being visible.
            bool see_it = worm_tail ? (!m->invisible || sees_invisible())
                                    : (monster_visible(m) || senses_by_telepathy(m) || warned_of_kind(m));
            if (see_it || (detects_monsters() && !worm_tail)) {
                // Seeing a monster held in a bear trap, pit or web reveals the trap. The flag must
                // be set before remember_location, or the trap would be missing from the memory
                // written there.
                if (m->trapped) {
                    level_trap *t = trap_at_spot(x, y);
                    if (t && (t->kind == trap_bear || is_pit_kind(t->kind) ||
                              t->kind == trap_web))
                        t->seen = true;
                }
                remember_location(x, y, false);
                display_monster(x, y, m, see_it ? monster_seen : monster_detected, worm_tail);
                return;
            }
            if (!worm_tail && warning_applies(m)) {
                display_warning(m);
                return;
            }
        }
        // The marker of an unseen monster survives a look at the square. Without this early return
        // remember_location would overwrite it with floor or object.
        if (c.remembered == glyph_invisible) {
            remember_unseen_monster(x, y);
            return;
        }
        remember_location(x, y, true);
        return;
    }

    bool unlit = !(c.flags & cell_waslit);
    if (unlit) {
        // Background is dimmed before the hero and monster cases because those return early. The
        // terrain check keeps the change to real corridors and rooms.
        if (c.background == lit_corridor_glyph && c.terrain == terrain_corridor) c.background = corridor_glyph;
        else if (c.background == room_glyph && c.terrain == terrain_room) c.background = dark_glyph;
    }
    if (is_hero_square(x, y)) {
        feel_square(x, y);
        show_glyph(x, y, hero_or_steed_glyph());
        return;
    }
    if (m) {
        bool worm_tail = m->x != x || m->y != y;
        bool infravisible = m->kind && (m->kind->flags3 & mf3::infravisible);
        // Out of sight a monster shows by telepathy, by its warned-of kind, or by its heat.
        // Infravision needs eyes and an open line to the square, but not light.
        bool see_it = senses_by_telepathy(m) || warned_of_kind(m) ||
                      (!hero_blind() && hero_has_infravision() && infravisible && is_could_see(x, y) &&
                       monster_visible(m));
        if ((see_it || detects_monsters()) && !worm_tail) {
            // Passing monster_sensed instead of monster_seen skips the disguise drawing, so a
            // disguise is not written into memory from out of sight.
            display_monster(x, y, m, see_it ? monster_sensed : monster_detected, false);
            return;
        }
        if (!worm_tail && warning_applies(m)) {
            display_warning(m);
            return;
        }
    }
    if (unlit) {
        // The dimming rewrites the memory whatever the level keeps.
        if (c.remembered == lit_corridor_glyph && c.terrain == terrain_corridor) {
            c.remembered = corridor_glyph;
            show_glyph(x, y, c.remembered);
            return;
        }
        if (c.remembered == room_glyph && c.terrain == terrain_room) {
            c.remembered = dark_glyph;
            show_glyph(x, y, c.remembered);
            return;
        }
    }
    // Nothing perceived now, so the square shows its memory, which may be an object that has since
    // gone.
    show_glyph(x, y, c.remembered);
}

void feel_square(int x, int y) {
    if (!on_playable_map(x, y)) return;
    map_cell &c = level_cell(x, y);
    monster *m = monster_on(x, y);
    // A marker over a living monster is still right, so touch leaves it alone.
    if (c.remembered == glyph_invisible && m && m->hit_points > 0) return;
    if (hero_under_water() && !on_water_level() && !is_water_square(x, y)) return;
    // Feeling counts as having seen the square, which later lets forget_object_at restore the
    // terrain instead of darkness.
    set_seen_vector(c, hero.x, hero.y, x, y);

    bool unlit = !(c.flags & cell_waslit);
    // A hero who touches the ground learns the top object or the floor. Levitation keeps the hand
    // off the floor, except on the air and water levels, where it makes no difference.
    if (!hero_levitating() || on_air_level() || on_water_level()) {
        object *top = current_level.objects[x][y];
        if (top && !square_covered(x, y)) {
            remember_floor(x, y, false);
            remember_object(top, true);
        } else {
            remember_floor(x, y, true);
        }
        // The ball and chain of a punished hero are known by touch.
        for (object *o = current_level.objects[x][y]; o; o = o->nexthere) {
            // Only the top object of the pile is felt. With the ball lying on the chain, felt_ball
            // is set and felt_chain is cleared.
            if (o->worn_mask & worn_bit_chain) {
                if (o == top) hero.ball_chain_felt |= felt_chain;
                else hero.ball_chain_felt &= ~felt_chain;
            }
            if (o->worn_mask & worn_bit_ball) {
                if (o == top) hero.ball_chain_felt |= felt_ball;
                else hero.ball_chain_felt &= ~felt_ball;
            }
        }
        // The writers above use the lit glyphs, so an unlit square is dimmed afterwards. If an
        // object or trap was remembered neither comparison matches and it stays.
        if (unlit && c.remembered == room_glyph && c.terrain == terrain_room) {
            c.remembered = dark_glyph;
            show_glyph(x, y, c.remembered);
        } else if (unlit && c.remembered == lit_corridor_glyph && c.terrain == terrain_corridor) {
            c.remembered = corridor_glyph;
            show_glyph(x, y, c.remembered);
        }
    } else {
        int t = c.terrain;
        bool shut_door = t == terrain_door && (c.flags & (door_closed | door_locked));
        object *boulder = object_of_kind_here(kind_boulder, x, y);
        // The order follows what the hand meets first: walls and shut doors, then a boulder, then
        // an open doorway, then open ground.
        if (is_solid_type(t) || shut_door) {
            remember_background(x, y, true);
        } else if (boulder) {
            remember_object(boulder, true);
        } else if (t == terrain_door) {
            remember_background(x, y, true);
        } else if (felt_as_floor(t)) {
            int floor = unlit ? dark_glyph : room_glyph;
            // No boulder was found above, so a remembered one is gone. Terrain other than plain
            // room that has been perceived gets its own glyph back; the rest becomes floor. As the
            // square was marked as felt earlier in this method, seen_from is normally set by now.
            if (c.remembered == object_kind_glyph(kind_boulder)) {
                if (t != terrain_room && c.seen_from) remember_background(x, y, false);
                else c.remembered = floor;
            } else if ((c.remembered >= dark_glyph && c.remembered <= cmap_to_glyph(symbol_tree)) ||
                       c.remembered == glyph_invisible) {
                c.remembered = floor;
            }
            show_glyph(x, y, c.remembered);
        } else {
            remember_background(x, y, true);
            if (unlit && c.remembered == lit_corridor_glyph) {
                c.remembered = corridor_glyph;
                show_glyph(x, y, c.remembered);
            }
        }
    }

    // Comes last so that a sensed monster is drawn over the floor just felt. The hero's square is
    // left out because update_square draws the hero there itself.
    if (!is_hero_square(x, y) && m && m->hit_points > 0 && sense_monster(m)) {
        bool seen = senses_by_telepathy(m) || warned_of_kind(m);
        display_monster(x, y, m, seen ? monster_seen : monster_detected, m->x != x || m->y != y);
    }
}

void shield_effect_at(int x, int y) {
    if (!gflags.sparkle || !is_in_sight(x, y)) return;
    play_sound_effect(sound_spell_miss);
    // The window port may leave this callback unset, so it is tested first.
    if (active_port.pause_output) active_port.pause_output();
}

// ---------------------------------------------------------------------------
// Whole-level redisplays.

void redisplay_monsters() {
    for (monster *m = current_level.fmon; m; m = m->next) {
        // Dead monsters can still be in the list and must not be drawn from it. A long worm's
        // other segments need their own call, as update_square here covers only the head.
        if (m->hit_points <= 0) continue;
        update_square(m->x, m->y);
        if (m->worm_number) show_worm_tail(m);
    }
    if (!hero.steed) update_square(hero.x, hero.y);
}

void redisplay_objects() {
    for (object *o = current_level.fobj; o; o = o->next)
        if (on_playable_map(o->x, o->y) && current_level.objects[o->x][o->y] == o) update_square(o->x, o->y);
}

void redisplay_traps() {
    // Works from the screen, not the trap list alone: a trap hidden under an object or monster is
    // not showing a trap glyph and is passed over.
    for (level_trap *t = current_level.traps; t; t = t->next)
        if (glyph_is_trap(screen_glyph_at(t->x, t->y))) update_square(t->x, t->y);
}

void update_mimic_sight_blocks() {
    for (monster *m = current_level.fmon; m; m = m->next) {
        // Visible mimics are skipped; just the invisible ones change with the hero's sight.
        if (m->hit_points <= 0 || !m->invisible || !on_playable_map(m->x, m->y)) continue;
        bool shows_shut_door = m->disguise_type == disguise_map_feature &&
                               (m->disguise == symbol_vclosed_door || m->disguise == symbol_hclosed_door);
        bool shows_boulder = m->disguise_type == disguise_object && m->disguise == kind_boulder;
        if (!shows_shut_door && !shows_boulder) continue;
        // A disguise as a shut door or boulder blocks the view only if the hero can see the
        // invisible monster wearing it. The blocking is set from the hero's present ability, so it
        // has to be run again when that ability changes.
        if (sees_invisible()) mark_sight_blocked(m->x, m->y);
        else mark_sight_clear(m->x, m->y);
    }
}
