// The beam walker. One routine moves every straight-line thing the hero
// sends out, square by square, and decides at each square whether it stops,
// meets a monster, acts on what lies there or goes on; the mode says what
// walks. The boomerang flies its own curve. The hit and miss lines are the
// ones thrown objects and beams share.

#include "magic/beams.h"

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/doors.h"
#include "dungeon/drawbridge.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"

// Moves a beam or missile from the hero in a fixed direction and returns the monster that ended
// the walk, if one did. walk_beam packs its arguments into one record, which walk_one_square
// passes by reference through phases in a set order: keeper, bars, drawbridge, monster, objects,
// door, wall, display. A phase ends the walk by returning stop, and leaves a monster to report in
// the record. The position is shared with callers and with the hit and miss lines, so it must name
// the final square on return. boomerang_path uses the same position but has its own loop and none
// of these phases.
beam_position beam_hit_position = {};

namespace {

// Everything one walk carries from square to square.
struct beam_walk {
    int dx, dy;
    // Squares left. The loop takes one per square and phases may take more; setting it to 0 lets
    // the present square finish and then ends the walk.
    int range;
    int mode;
    beam_monster_effect monster_effect;
    beam_object_effect object_effect;
    // Points at the caller's own pointer, so the caller sees it cleared when the object breaks.
    // Ask walker() afresh after the iron bars instead of keeping a copy.
    object **walking;
    // Cleared once a square has been passed completely; the iron bars read it.
    bool first_square = true;
    // Set at the door and read after the loop, so payment is demanded once the walk is over.
    bool shop_damage = false;
    bool shown = false;      // an overlay was begun
    // Stays null when a wall, spent range or the square's objects end the walk.
    monster *result = nullptr;
};

// What each square's phase says.
enum class step { go_on, stop };

// Null both when the caller passed no pointer and when the object it points to is gone.
object *walker(const beam_walk &w) { return w.walking ? *w.walking : nullptr; }
int walker_kind(const beam_walk &w) { return walker(w) ? walker(w)->kind : 0; }
bool visible_mode(int mode) { return mode == thrown_weapon || mode == kicked_weapon || mode == flashed_light; }
bool object_in_flight_mode(int mode) { return mode == thrown_weapon || mode == kicked_weapon; }

// Undoes the step of walk_one_square for a square that cannot be entered. With dx 1, a wall at x
// 11 puts the position back on 10, where a missile comes to rest.
void step_back(beam_walk &w) {
    beam_hit_position.x = static_cast<int8_t>(beam_hit_position.x - w.dx);
    beam_hit_position.y = static_cast<int8_t>(beam_hit_position.y - w.dy);
}

// Clearing the flag makes a second call harmless. A phase may end the display itself, and
// walk_beam calls this again when there is no result.
void end_display(beam_walk &w) {
    if (w.shown) tmp_at(tmp_end, 0);
    w.shown = false;
}

void begin_display(beam_walk &w) {
    if (w.mode == flashed_light) {
        tmp_at(tmp_beam, glyph_cmap_base + symbol_flash_beam);
        w.shown = true;
    } else if (object_in_flight_mode(w.mode) && walker(w)) {
        tmp_at(tmp_flash, object_glyph(walker(w)));
        w.shown = true;
    }
}

void make_kind_known(int kind) { record_discovery(kind, true, true); }

// Accepts null, so the result of walker() can be passed unchecked.
bool is_digging_tool(const object *o) {
    return o && (o->object_class == weapon_class || o->object_class == tool_class) &&
           object_kinds[o->kind].skill == skill_pick_axe;
}

// A pick-axe thrown or kicked into a shop may be caught by its keeper.
step shopkeeper_catch(beam_walk &w, int x, int y) {
    if (!object_in_flight_mode(w.mode) || !is_digging_tool(walker(w)) || !in_shop_room(x, y)) return step::go_on;
    monster *keeper = shopkeeper_catches_digger(walker(w), x, y);
    if (!keeper) return step::go_on;
    // The overlay must end here, because walk_beam returns a result at once without ending it.
    end_display(w);
    w.result = keeper;
    return step::stop;
}

// A thrown or kicked object meeting iron bars may stop there, or break.
step iron_bars(beam_walk &w, int x, int y) {
    if (!object_in_flight_mode(w.mode) || !walker(w) || level_cell(x, y).terrain != terrain_iron_bars)
        return step::go_on;
    // The && skips the random draw on the walk's first square, so chance can't stop the object
    // there; on later squares the flag is true one time in five.
    bool always_stops = !w.first_square && rand_below(5) == 0;
    if (!object_hits_bars(w.walking, x - w.dx, y - w.dy, always_stops, 1)) return step::go_on;
    // The object rests in front of the bars, not on their square.
    step_back(w);
    return step::stop;
}

// Opening and knock lower a raised bridge at its portcullis, locking and
// wizard lock raise a lowered one, striking and force bolt wreck it.
void zap_at_drawbridge(beam_walk &w, int x, int y) {
    int kind = walker_kind(w);
    // locate_drawbridge moves these to the bridge's own square, while x, y stay where the beam is.
    int bx = x, by = y;
    if (!locate_drawbridge(&bx, &by)) return;
    // Taken before the bridge changes; a view of either square is enough to learn the kind.
    bool either_seen = is_in_sight(x, y) || is_in_sight(bx, by);
    switch (kind) {
        case kind_wand_opening:
        case kind_spellbook_knock:
            if (is_bridge_wall_square(x, y)) {
                if (either_seen) make_kind_known(kind);
                lower_drawbridge(bx, by);
            }
            break;
        case kind_wand_locking:
        case kind_spellbook_wizard_lock:
            // Must be tested before the bridge is raised, since raising changes this terrain. A
            // bridge that is not down teaches nothing.
            if (either_seen && level_cell(bx, by).terrain == terrain_drawbridge_down) make_kind_known(kind);
            raise_drawbridge(bx, by);
            break;
        case kind_wand_striking:
        case kind_spellbook_force_bolt:
            // The square of a raised span does not lead to wrecking, but the kind becomes known on
            // either path, seen or not.
            if (level_cell(x, y).terrain != terrain_drawbridge_up) wreck_drawbridge(bx, by);
            make_kind_known(kind);
            break;
        default:
            break;
    }
}

// A monster on the square: what the mode does with it.
step meet_monster(beam_walk &w, monster *m, int x, int y) {
    // A long monster can be met on a square other than its own position; the flag has to be set
    // before an effect is called.
    not_on_head = m->x != x || m->y != y;
    switch (w.mode) {
        case flashed_light:
            // A monster that is not invisible, or that the hero sees anyway, ends the walk and is
            // left to the caller. An invisible, unseen one is flashed here and the light goes on.
            if (!m->invisible || hero_sees_monster(m)) {
                end_display(w);
                w.result = m;
                return step::stop;
            }
            // The camera is given the hero's square, where the flash starts, before it is handed
            // on.
            if (object *camera = walker(w)) {
                camera->x = static_cast<int8_t>(hero.x);
                camera->y = static_cast<int8_t>(hero.y);
            }
            flash_blinds_monster(m, walker(w));
            return step::go_on;
        case zapped_wand:
            if (w.monster_effect) w.monster_effect(m, walker(w));
            // Charged whether or not the effect worked, on top of the one for the square. From
            // range 8, a monster on the first square leaves 8 - 1 - 3 = 4 more squares.
            w.range -= 3;
            return step::go_on;
        case thrown_weapon:
        case kicked_weapon:
            end_display(w);
            // Struck in plain view yet neither seen nor sensed, the monster leaves an
            // unseen-monster mark on the map.
            if (is_in_sight(x, y) && !hero_sees_monster(m) && !hero_perceives_monster(m))
                remember_unseen_monster(x, y);
            w.result = m;
            return step::stop;
        default:  // invisible_beam
            // The probe passes a monster the hero does not perceive on a square in sight, but
            // stops at one on a square out of sight.
            if (!is_in_sight(x, y) || hero_perceives_monster(m)) {
                w.result = m;
                return step::stop;
            }
            return step::go_on;
    }
}

// The objects of the square: the zapped beam's effect on the pile, or a
// kicked object that stops on gold or falls down a way down.
step meet_objects(beam_walk &w, int x, int y) {
    if (w.object_effect) {
        // The call returns a sum over the pile, yet the cost is one square however many objects
        // were affected.
        if (beam_hits_pile(walker(w), w.object_effect, x, y)) w.range -= 1;
        return step::go_on;
    }
    if (w.mode != kicked_weapon || !walker(w)) return step::go_on;
    object *o = walker(w);
    // The kicked object must be the coins; any pile on the square stops them. Because of the ||,
    // coins stopped this way are not offered to the stairs.
    if ((o->object_class == coin_class && object_piles[x][y]) ||
        send_object_downstairs(o, x, y, on_shop_floor_for_sale(x, y))) {
        end_display(w);
        return step::stop;
    }
    return step::go_on;
}

// A zap of opening, locking or striking at a door.
void zap_at_door(beam_walk &w, int x, int y) {
    int kind = walker_kind(w);
    bool door_magic = kind == kind_spellbook_knock || kind == kind_spellbook_force_bolt ||
                      kind == kind_spellbook_wizard_lock || kind == kind_wand_striking ||
                      kind == kind_wand_opening || kind == kind_wand_locking;
    if (!door_magic || !is_door_type(level_cell(x, y).terrain)) return;
    // A door that did not respond teaches nothing and owes nothing.
    if (!magic_on_door(walker(w), x, y)) return;
    // The wand of striking is recognised even out of sight; the other kinds need the door in view.
    if (is_in_sight(x, y) || kind == kind_wand_striking) make_kind_known(kind);
    // Read after the magic has acted, so the test below sees the door's new state.
    const map_cell &c = level_cell(x, y);
    if (c.terrain == terrain_door && (c.flags & door_state_mask) == door_broken && in_shop_room(x, y)) {
        w.shop_damage = true;
        add_shop_damage(x, y, 400);
    }
}

// The moving thing shown on its square; what ends a visible flight there.
step show_on_square(beam_walk &w, int x, int y) {
    // The old mark is wiped before the overlay is drawn, so the square beneath is already up to
    // date.
    if (level_cell(x, y).remembered == glyph_invisible && is_in_sight(x, y)) {
        forget_object_at(x, y);
        update_square(x, y);
    }
    tmp_at(x, y);
    pause_one_step();
    // There is no step back here, so a kicked object ends on the water or lava square itself. A
    // thrown one flies on.
    if (w.mode == kicked_weapon && (is_water_square(x, y) || is_lava_square(x, y))) return step::stop;
    if (level_cell(x, y).terrain == terrain_sink && w.mode != flashed_light) return step::stop;
    return step::go_on;
}

// A thrown iron ball stops at a boulder, and the ball the hero is chained
// to where the hero could not follow.
void iron_ball_stops(beam_walk &w, int x, int y) {
    object *ball = walker(w);
    if (w.mode != thrown_weapon || !ball || ball->kind != kind_heavy_iron_ball) return;
    // Range has already paid for this square. At 0 the ball would end here anyway, so the boulder
    // goes unmentioned.
    if (w.range > 0) {
        if (object *boulder = object_of_kind_at(kind_boulder, x, y)) {
            if (is_in_sight(x, y))
                show_message("%s hits %s.", with_article_the_cap(name_from_afar(ball, object_short_name)),
                             with_article_a(object_short_name(boulder)));
            // Spending the range, unlike step_back, leaves the ball on the boulder's square.
            w.range = 0;
            return;
        }
    }
    if (ball != worn_ball) return;
    // Tests the step into this square from the one before: with dx 1 and x 12, leaving 11 for 12.
    if (!can_step_to(x - w.dx, y - w.dy, w.dx, w.dy, step_test)) {
        if (is_in_sight(x, y))
            show_message("%s jerks to an abrupt halt.", with_article_the_cap(name_from_afar(ball, object_short_name)));
        w.range = 0;
        return;
    }
    if (hero_in_dovarod()) {
        if (level_trap *t = trap_at_spot(x, y)) {
            if (is_pit_kind(t->kind) || t->kind == trap_hole || t->kind == trap_trap_door)
                w.range = 0;
        }
    }
}

// One square of the walk.
step walk_one_square(beam_walk &w) {
    beam_hit_position.x = static_cast<int8_t>(beam_hit_position.x + w.dx);
    beam_hit_position.y = static_cast<int8_t>(beam_hit_position.y + w.dy);
    int x = beam_hit_position.x, y = beam_hit_position.y;
    // Must come before the phases, which look up map cells at x, y.
    if (!on_playable_map(x, y)) {
        step_back(w);
        return step::stop;
    }
    if (shopkeeper_catch(w, x, y) == step::stop) return step::stop;
    if (iron_bars(w, x, y) == step::stop) return step::stop;
    // Done before the monster lookup, which then sees the square as the bridge left it.
    if (w.mode == zapped_wand) zap_at_drawbridge(w, x, y);

    monster *m = unburied_monster_at(x, y);
    if (m) {
        if (meet_monster(w, m, x, y) == step::stop) return step::stop;
    } else if (w.mode == zapped_wand && walker_kind(w) == kind_wand_probing &&
               level_cell(x, y).remembered == glyph_invisible) {
        // A probing zap that finds nobody clears a remembered unseen monster.
        forget_object_at(x, y);
        update_square(x, y);
    }
    if (meet_objects(w, x, y) == step::stop) return step::stop;
    if (w.mode == zapped_wand) zap_at_door(w, x, y);
    // Tested after the door magic, so a door just opened or broken lets the beam through. Monsters
    // and objects on a blocking square have been dealt with by now.
    if (is_solid_type(level_cell(x, y).terrain) || door_is_shut(x, y)) {
        step_back(w);
        return step::stop;
    }
    if (visible_mode(w.mode) && show_on_square(w, x, y) == step::stop) return step::stop;
    iron_ball_stops(w, x, y);
    w.first_square = false;
    return step::go_on;
}

}  // namespace

void pause_one_step() {
    if (active_port.pause_output) active_port.pause_output();
}

monster *walk_beam(int dx, int dy, int range, int mode, beam_monster_effect monster_effect,
                   beam_object_effect object_effect, object **walking) {
    beam_walk w{dx, dy, range, mode, monster_effect, object_effect, walking};
    beam_hit_position = {static_cast<int8_t>(hero.x), static_cast<int8_t>(hero.y)};
    if (mode == kicked_weapon) {
        // A kicked object has already covered the square beside the hero. From x 10 with dx 1 and
        // range 5, it starts at 11 and can walk 12 to 15.
        beam_hit_position.x = static_cast<int8_t>(hero.x + dx);
        beam_hit_position.y = static_cast<int8_t>(hero.y + dy);
        --w.range;
    }
    begin_display(w);
    // The test precedes the decrement: range 3 walks three squares, and zero or less walks none.
    while (w.range-- > 0)
        if (walk_one_square(w) == step::stop) break;
    // Phases that set a result have ended any display. Shop payment is not missed, since it comes
    // from zaps and they set no result.
    if (w.result) return w.result;
    end_display(w);
    if (w.shop_damage) demand_damage_payment("destroy", true);
    return nullptr;
}

// ---------------------------------------------------------------------------
// The boomerang.

namespace {

// Directions 0..7 from west round by north.
constexpr int8_t boomerang_dx[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int8_t boomerang_dy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
// Enough for two straight stretches and a full turn of eight eighths, which brings an unhindered
// boomerang back to the hero on the last step.
constexpr int boomerang_steps = 10;

}  // namespace

monster *boomerang_path(int dx, int dy) {
    int i = 0;
    for (int d = 0; d < 8; ++d)
        if (boomerang_dx[d] == dx && boomerang_dy[d] == dy) i = d;
    beam_hit_position = {static_cast<int8_t>(hero.x), static_cast<int8_t>(hero.y)};
    const int glyphs[2] = {glyph_cmap_base + symbol_boomerang_left, glyph_cmap_base + symbol_boomerang_right};
    tmp_at(tmp_flash, glyphs[0]);
    monster *result = nullptr;
    for (int count = 0; count < boomerang_steps; ++count) {
        // The first square uses the glyph the overlay began with; later ones alternate, so it
        // seems to spin.
        if (count) tmp_at(tmp_change_glyph, glyphs[count % 2]);
        beam_hit_position.x = static_cast<int8_t>(beam_hit_position.x + boomerang_dx[i]);
        beam_hit_position.y = static_cast<int8_t>(beam_hit_position.y + boomerang_dy[i]);
        int x = beam_hit_position.x, y = beam_hit_position.y;
        // The map test guards the lookup, since the curve may leave the map.
        if (monster *m = on_playable_map(x, y) ? unburied_monster_at(x, y) : nullptr) {
            monster_reacts_to_attack(m);
            result = m;
            break;
        }
        if (!on_playable_map(x, y) || is_solid_type(level_cell(x, y).terrain) || door_is_shut(x, y)) {
            beam_hit_position.x = static_cast<int8_t>(x - boomerang_dx[i]);
            beam_hit_position.y = static_cast<int8_t>(y - boomerang_dy[i]);
            break;
        }
        if (x == hero.x && y == hero.y) {
            // Fumbling fails without a draw. Otherwise dexterity 15 catches on 0 to 14 of 20, or
            // 75 percent.
            if (!has_property(prop_fumbling) && rand_below(20) < effective_attribute(attr_dex)) {
                msg_you("skillfully catch the boomerang.");
                result = &hero_monster;
            } else {
                thitu(10, roll_die(10), nullptr, "boomerang");
            }
            break;
        }
        tmp_at(x, y);
        if (active_port.pause_output) active_port.pause_output();
        // Turns after all steps but counts 0 and 5. The first direction and its opposite are flown
        // twice and the other six once, so the steps cancel out.
        if (count != 0 && count != 5) i = (i + 1) % 8;
        if (level_cell(x, y).terrain == terrain_sink) break;
    }
    // The ways out of the loop all meet here, so the overlay is closed whatever ended the flight.
    tmp_at(tmp_end, 0);
    return result;
}

// ---------------------------------------------------------------------------
// The hit and miss lines.

void report_hit(const char *word, monster *m, const char *punctuation) {
    const char *subject = with_article_the_cap(word);
    const char *verb = verb_for_subject(word, "hit");
    // Sight is judged at the shared position, not at the monster's own, so it must be set before
    // the call. A monster that has engulfed the hero counts as known.
    bool unseen = !is_in_sight(beam_hit_position.x, beam_hit_position.y) && !hero_perceives_monster(m) &&
                  !(hero_engulfed() && hero.holder == m);
    // Without verbose even a visible monster becomes "it", and the caller's punctuation gives way
    // to a full stop.
    if (!unseen && gflags.verbose)
        show_message("%s %s %s%s", subject, verb, monster_the_name(m), punctuation);
    else
        show_message("%s %s it.", subject, verb);
}

// Unlike a hit, a miss makes no exception for an engulfing monster.
void report_miss(const char *word, monster *m) {
    bool named = (is_in_sight(beam_hit_position.x, beam_hit_position.y) || hero_perceives_monster(m)) &&
                 gflags.verbose;
    show_message("%s %s %s.", with_article_the_cap(word), verb_for_subject(word, "miss"),
                 named ? monster_the_name(m) : "it");
}
