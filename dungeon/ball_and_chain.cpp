// The iron ball and chain of a punished hero: the chain lies under or next
// to the hero and the ball within the chain's reach, or is carried. Steps
// drag them along, teleports and level changes lift and lay them, the blind
// hero remembers what lies under them, a thrown or dropped ball pulls the
// hero after it, and the ball falls on the hero in a pit or drags the hero
// down stairs.

#include <algorithm>
#include <cstdlib>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "dungeon/ball_and_chain.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "objects/object_names.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"

namespace {

// False when there is no ball. A ball that is neither carried nor on the floor, such as one just
// lifted, fails both this test and the next.
bool ball_carried() { return worn_ball && worn_ball->location == loc_invent; }
bool ball_on_map() { return worn_ball && worn_ball->location == loc_floor; }

// Rock the chain cannot lie in: solid terrain or a shut door.
bool chain_rock(int x, int y) {
    const map_cell &c = level_cell(x, y);
    // The comparison relies on the terrain numbering: the types that count as rock must stay below
    // terrain_pool.
    return c.terrain < terrain_pool || (c.terrain == terrain_door && (c.flags & (door_closed | door_locked)));
}

// Sets the memory and the screen together, so that a later redraw from memory agrees with what is
// shown now.
void put_glyph_back(int x, int y, int glyph) {
    level_cell(x, y).remembered = glyph;
    show_glyph(x, y, glyph);
}

}  // namespace

// Tells which of the two lies higher when they share a square. The pile is walked from its head,
// and the piece met first is the upper one. Anything but both on the floor of one square,
// including a carried ball or an engulfed hero, counts as apart.
int bc_order() {
    if (!worn_ball || !worn_chain || ball_carried() || hero_engulfed() || worn_ball->location != loc_floor ||
        worn_chain->location != loc_floor || worn_ball->x != worn_chain->x || worn_ball->y != worn_chain->y)
        return ball_chain_apart;
    for (object *o = object_piles[worn_chain->x][worn_chain->y]; o; o = o->nexthere) {
        if (o == worn_chain) return chain_on_ball;
        if (o == worn_ball) return ball_on_chain;
    }
    impossible("bc_order:  ball&chain not in same location!");
    return ball_chain_apart;
}

// Works in two calls around a move: with before set it lifts the pieces and ignores the
// coordinates, without it it lays them at the given squares. In control, bit 1 says the ball moves
// and bit 2 the chain; 0 means neither does. A blind hero's pieces stay put in the first call and
// are moved in the second, so that the remembered glyphs can be kept right.
void shift_ball_and_chain(bool before, int control, int ball_x, int ball_y, int chain_x, int chain_y) {
    if (!worn_ball || !worn_chain) return;
    if (!hero_blind()) {
        if (before) {
            // The order must be saved before the pieces are removed, since bc_order reports them
            // as apart once they are off the floor. The second call needs it to stack them as
            // before.
            if (!control) hero.ball_chain_order = bc_order();
            if (worn_chain->location == loc_floor) {
                int x = worn_chain->x, y = worn_chain->y;
                remove_object(worn_chain);
                update_square(x, y);
            }
            if (ball_on_map()) {
                int x = worn_ball->x, y = worn_ball->y;
                remove_object(worn_ball);
                update_square(x, y);
            }
            return;
        }
        // After the first call the ball is no longer on the floor, so the test is for not being
        // carried rather than for lying on the map.
        bool ball_down = worn_ball->location != loc_invent;
        if (ball_down) {
            // The piece placed last ends on top. A moved chain goes on the ball (control 2 or 3),
            // a moved ball goes on the chain (control 1), and control 0 restores the saved order.
            bool chain_last = (control & 2) || (!control && hero.ball_chain_order == chain_on_ball);
            if (chain_last) {
                place_object(worn_ball, ball_x, ball_y);
                place_object(worn_chain, chain_x, chain_y);
            } else {
                place_object(worn_chain, chain_x, chain_y);
                place_object(worn_ball, ball_x, ball_y);
            }
            update_square(ball_x, ball_y);
        } else {
            place_object(worn_chain, chain_x, chain_y);
        }
        update_square(chain_x, chain_y);
        hero.ball_chain_order = bc_order();
        return;
    }
    // Nothing is lifted for a blind hero; the squares are patched when the move is carried out.
    if (before) return;
    // Both pieces move: the glyphs they covered go back on the old squares if the hero had felt
    // them there, and nothing is felt at the new ones.
    if (control == 3) {
        if (hero.ball_chain_felt & felt_ball) put_glyph_back(worn_ball->x, worn_ball->y, hero.ball_glyph);
        if (hero.ball_chain_felt & felt_chain) put_glyph_back(worn_chain->x, worn_chain->y, hero.chain_glyph);
        hero.ball_chain_felt = 0;
        // What lies at the destinations is noted before the pieces arrive, so that it can be put
        // back when they leave again.
        hero.ball_glyph = level_cell(ball_x, ball_y).remembered;
        hero.chain_glyph = level_cell(chain_x, chain_y).remembered;
        move_object_to(worn_ball, ball_x, ball_y);
        move_object_to(worn_chain, chain_x, chain_y);
    } else if (control == 1) {
        // The ball moves alone. What its old square should show depends on the stack: the saved
        // background if it lay apart, the chain if that was felt beneath it. A ball under the
        // chain changes nothing, because the chain still covers it.
        if (hero.ball_chain_felt & felt_ball) {
            if (hero.ball_chain_order == ball_chain_apart) {
                put_glyph_back(worn_ball->x, worn_ball->y, hero.ball_glyph);
            } else if (hero.ball_chain_order == ball_on_chain) {
                if (hero.ball_chain_felt & felt_chain) remember_object(worn_chain, true);
                else put_glyph_back(worn_ball->x, worn_ball->y, hero.ball_glyph);
            }
            hero.ball_chain_felt &= ~felt_ball;
        }
        // If the ball lands on the chain's square, the map memory there may show the chain, so the
        // background saved for the chain is used instead.
        hero.ball_glyph = ball_x == worn_chain->x && ball_y == worn_chain->y ? hero.chain_glyph
                                                                             : level_cell(ball_x, ball_y).remembered;
        move_object_to(worn_ball, ball_x, ball_y);
    } else if (control == 2) {
        // The same steps with the two pieces exchanged: the chain moves alone and may uncover the
        // ball.
        if (hero.ball_chain_felt & felt_chain) {
            if (hero.ball_chain_order == ball_chain_apart) {
                put_glyph_back(worn_chain->x, worn_chain->y, hero.chain_glyph);
            } else if (hero.ball_chain_order == chain_on_ball) {
                if (hero.ball_chain_felt & felt_ball) remember_object(worn_ball, true);
                else put_glyph_back(worn_chain->x, worn_chain->y, hero.chain_glyph);
            }
            hero.ball_chain_felt &= ~felt_chain;
        }
        // A carried ball keeps old coordinates that mean nothing here, hence the test that it is
        // on the map.
        hero.chain_glyph = ball_on_map() && chain_x == worn_ball->x && chain_y == worn_ball->y
                               ? hero.ball_glyph
                               : level_cell(chain_x, chain_y).remembered;
        move_object_to(worn_chain, chain_x, chain_y);
    }
    hero.ball_chain_order = bc_order();
}

void lay_ball_and_chain() {
    if (!worn_ball || !worn_chain) {
        impossible("Where are your ball and chain?");
        return;
    }
    int x = hero.x, y = hero.y;
    // Takes the chain off its old square first, so that it is not in two piles when it is placed
    // again.
    if (worn_chain->location == loc_floor) remove_object(worn_chain);
    // When flooreffects returns true the chain is not placed and the ball is left as it was.
    if (flooreffects(worn_chain, x, y, "")) return;
    if (ball_carried()) {
        hero.ball_chain_order = ball_chain_apart;
    } else {
        if (worn_ball->location == loc_floor) remove_object(worn_ball);
        if (!flooreffects(worn_ball, x, y, "")) place_object(worn_ball, x, y);
        // Matches the order of placing: the chain goes down after the ball.
        hero.ball_chain_order = chain_on_ball;
    }
    place_object(worn_chain, x, y);
    // Both pieces share the hero's square, so both get the same background, read before the redraw
    // can put them into the memory.
    hero.ball_glyph = hero.chain_glyph = level_cell(x, y).remembered;
    update_square(x, y);
}

void lift_ball_and_chain() {
    if (hero_engulfed() || !worn_chain) return;
    if (ball_on_map()) {
        int x = worn_ball->x, y = worn_ball->y;
        // Restores the remembered background before the piece goes, or the blind hero would go on
        // remembering a ball that is no longer there.
        if (hero_blind() && (hero.ball_chain_felt & felt_ball)) level_cell(x, y).remembered = hero.ball_glyph;
        remove_object(worn_ball);
        update_square(x, y);
    }
    if (worn_chain->location == loc_floor) {
        int x = worn_chain->x, y = worn_chain->y;
        if (hero_blind() && (hero.ball_chain_felt & felt_chain)) level_cell(x, y).remembered = hero.chain_glyph;
        remove_object(worn_chain);
        update_square(x, y);
    }
    // With nothing left on the floor, no saved glyph may be put back later.
    hero.ball_chain_felt = 0;
}

// Finds the glyphs under the pieces by taking them off the floor for a moment, redrawing, and
// reading the memory. They are then put back where they were, so that only the saved glyphs, the
// order and the felt bits change.
void note_ball_chain_background() {
    bool already_blind = false;
    if (!worn_ball || !worn_chain || worn_chain->location != loc_floor) return;
    hero.ball_chain_order = bc_order();
    hero.ball_chain_felt = ball_on_map() ? felt_ball | felt_chain : felt_chain;
    if (already_blind || hero_engulfed()) {
        hero.ball_glyph = hero.chain_glyph = level_cell(hero.x, hero.y).remembered;
        return;
    }
    int cx = worn_chain->x, cy = worn_chain->y;
    bool ball_down = ball_on_map();
    int bx = ball_down ? worn_ball->x : 0, by = ball_down ? worn_ball->y : 0;
    int order = hero.ball_chain_order;
    remove_object(worn_chain);
    // On a shared square both must go, or the redraw would show the other piece instead of the
    // background.
    if (ball_down && order != ball_chain_apart) remove_object(worn_ball);
    update_square(cx, cy);
    hero.chain_glyph = level_cell(cx, cy).remembered;
    if (order == ball_chain_apart) {
        // The chain goes back before the ball is taken up, so the two squares are handled one
        // after the other.
        place_object(worn_chain, cx, cy);
        update_square(cx, cy);
        if (ball_down) {
            remove_object(worn_ball);
            update_square(bx, by);
            hero.ball_glyph = level_cell(bx, by).remembered;
            place_object(worn_ball, bx, by);
            update_square(bx, by);
        }
    } else {
        hero.ball_glyph = hero.chain_glyph;
        // Put back in the old order, lower piece first, so that the saved order still holds.
        if (order == chain_on_ball) {
            place_object(worn_ball, bx, by);
            place_object(worn_chain, cx, cy);
        } else {
            place_object(worn_chain, cx, cy);
            place_object(worn_ball, bx, by);
        }
        update_square(cx, cy);
    }
}

// Decides whether the hero may go to (x, y) and where the pieces then belong. On true with a ball
// and chain they have been lifted, and the caller must finish with shift_ball_and_chain(false,
// ...) and the returned values. On false they lie on the floor again and no second call is due.
// delay is set only when the ball itself is dragged.
bool drag_iron_ball(int x, int y, int *control, int *ball_x, int *ball_y, int *chain_x, int *chain_y, bool *delay,
                    bool drag_allowed) {
    *control = 0;
    *delay = false;
    if (!worn_ball || !worn_chain) {
        *ball_x = *chain_x = x;
        *ball_y = *chain_y = y;
        return true;
    }
    bool carried = ball_carried();
    *ball_x = carried ? hero.x : worn_ball->x;
    *ball_y = carried ? hero.y : worn_ball->y;
    *chain_x = worn_chain->x;
    *chain_y = worn_chain->y;

    // A squared distance of 2 is a diagonal step, so the chain still touches the hero's new square
    // and neither piece moves. They are lifted all the same, with control 0, to be laid back in
    // the same order.
    if (squared_distance(x, y, *chain_x, *chain_y) <= 2) {
        shift_ball_and_chain(true, 0, 0, 0, 0, 0);
        return true;
    }
    bool drag = false;
    // The ball may stay while it is at most two squares away, because the chain can then lie
    // between. Only the chain moves.
    if (carried || chebyshev_distance(x, y, *ball_x, *ball_y) <= 2) {
        *control = 2;
        shift_ball_and_chain(true, 2, 0, 0, 0, 0);
        if (carried) {
            // With a carried ball the chain trails on the square the hero leaves: going from
            // (10,5) to (11,5) with the chain at (9,5), it moves to (10,5).
            if (chebyshev_distance(x, y, *chain_x, *chain_y) > 1) {
                *chain_x = hero.x;
                *chain_y = hero.y;
            }
            return true;
        }
        // If the hero or a piece is in rock already, the rock tests below are waived, as they
        // would otherwise force a drag at every such step.
        bool in_rock = chain_rock(hero.x, hero.y) || chain_rock(*chain_x, *chain_y) || chain_rock(*ball_x, *ball_y);
        int old_cx = *chain_x, old_cy = *chain_y;
        int bx = *ball_x, by = *ball_y;
        // Both offsets are at most 2 here, so the squared distance can be only 0, 1, 2, 4, 5 or 8.
        switch (squared_distance(x, y, bx, by)) {
            case 8:
                *chain_x = (bx + x) / 2;
                *chain_y = (by + y) / 2;
                // Two diagonal steps leave a single square touching both: for (12,7) and a ball at
                // (10,5) it is (11,6). If that is rock, the ball has to come along.
                if (chain_rock(*chain_x, *chain_y) && !in_rock) drag = true;
                break;
            case 5: {
                int ax, ay, b2x, b2y;
                // Two squares touch both ends of a knight's move. The first is straight beside the
                // hero's new square, the second straight beside the ball: for (11,7) and a ball at
                // (10,5) they are (11,6) and (10,6).
                if (std::abs(x - bx) == 1) {
                    ax = x;
                    ay = (y + by) / 2;
                    b2x = bx;
                    b2y = (y + by) / 2;
                } else {
                    ax = (x + bx) / 2;
                    ay = y;
                    b2x = (x + bx) / 2;
                    b2y = by;
                }
                bool a_rock = chain_rock(ax, ay), b_rock = chain_rock(b2x, b2y);
                int here = squared_distance(hero.x, hero.y, bx, by);
                // Tells whether the chain would have to be led round a rock corner. It compares
                // how far the ball is from the hero's present square with which of the two squares
                // is rock: 1 for the one straight beside the new square, 2 for the diagonal one.
                // If drag_allowed is false, the chain slips round instead.
                auto crosses_corner = [&](int rx, int ry) {
                    int step = squared_distance(x, y, rx, ry);
                    return drag_allowed && ((here == 5 && step == 1) || (here == 4 && step == 2));
                };
                if (a_rock && !b_rock && !in_rock) {
                    if (crosses_corner(ax, ay)) drag = true;
                    else {
                        *chain_x = b2x;
                        *chain_y = b2y;
                    }
                } else if (b_rock && !a_rock && !in_rock) {
                    if (crosses_corner(b2x, b2y)) drag = true;
                    else {
                        *chain_x = ax;
                        *chain_y = ay;
                    }
                } else if (a_rock && b_rock && !in_rock) {
                    drag = true;
                } else {
                    // Reached when both squares are free or rock is waived. The one nearer the
                    // chain's old place wins, and a tie is settled by a coin toss.
                    int da = squared_distance(ax, ay, old_cx, old_cy), db = squared_distance(b2x, b2y, old_cx, old_cy);
                    bool pick_b = da > db || (da == db && rand_below(2) == 0);
                    *chain_x = pick_b ? b2x : ax;
                    *chain_y = pick_b ? b2y : ay;
                }
                break;
            }
            case 4:
                // The chain stays if it touches both ends. With (12,5) and a ball at (10,5), a
                // chain at (11,4) does; one that does not goes to (11,5).
                if (chebyshev_distance(old_cx, old_cy, x, y) <= 1 && chebyshev_distance(old_cx, old_cy, bx, by) <= 1) break;
                *chain_x = (bx + x) / 2;
                *chain_y = (by + y) / 2;
                if (chain_rock(*chain_x, *chain_y) && !in_rock) drag = true;
                break;
            case 2:
                // The ball is diagonal to the new square and the chain two squares away in a
                // straight line. It slides to the square that touches both: for (12,5), ball
                // (11,6) and chain (10,5), that is (11,5).
                if (squared_distance(old_cx, old_cy, x, y) == 4) {
                    if (old_cy == y) *chain_x = bx;
                    else *chain_y = by;
                    if (chain_rock(*chain_x, *chain_y) && !in_rock) drag = true;
                    break;
                }
                [[fallthrough]];
            case 0:
            case 1:
                if (chebyshev_distance(old_cx, old_cy, x, y) <= 1 && chebyshev_distance(old_cx, old_cy, bx, by) <= 1) break;
                // The ball is within a step, so the square the hero leaves is preferred if it
                // touches both ends; otherwise the chain goes under the hero's new square.
                if (chebyshev_distance(hero.x, hero.y, x, y) <= 1 && chebyshev_distance(hero.x, hero.y, bx, by) <= 1) {
                    *chain_x = hero.x;
                    *chain_y = hero.y;
                } else {
                    *chain_x = x;
                    *chain_y = y;
                }
                break;
            default: impossible("bad chain movement"); break;
        }
        if (!drag) return true;
        // The chain cannot go there: undo its move and drag the ball instead.
        *chain_x = old_cx;
        *chain_y = old_cy;
        // The pieces were lifted for the chain's move. They must lie on the floor again, as the
        // checks below can refuse the step and the drag starts with a fresh lift.
        shift_ball_and_chain(false, 2, *ball_x, *ball_y, *chain_x, *chain_y);
    }

    // The load matters only for a step to a neighbouring square; a longer move is not refused
    // here.
    if (current_encumbrance() > 1 && squared_distance(x, y, hero.x, hero.y) <= 2) {
        msg_you("cannot %sdrag the heavy iron ball.", invent ? "carry all that and also " : "");
        set_multi_count(0);
        return false;
    }
    // A carried ball has returned by now. On a single step the ball will be pulled onto the
    // chain's square, so it is that square which is checked for water and holes.
    int cx = worn_chain->x, cy = worn_chain->y;
    level_trap *trap = trap_at_spot(cx, cy);
    bool trap_below = trap && (is_pit_kind(trap->kind) || trap->kind == trap_hole ||
                               trap->kind == trap_trap_door);
    // A pool under the chain counts in any case. Other water counts only if the ball is not
    // already in such water itself.
    bool chain_in_water = is_water_square(cx, cy) &&
                          (level_cell(cx, cy).terrain == terrain_pool || !is_water_square(worn_ball->x, worn_ball->y) ||
                           level_cell(worn_ball->x, worn_ball->y).terrain == terrain_pool);
    if (chain_in_water || trap_below) {
        // A levitating hero feels the tug and learns of the trap, but the drag goes on.
        if (hero_levitating()) {
            msg_you_feel("a tug from the iron ball.");
            if (trap) trap->seen = true;
        } else {
            msg_you("are jerked back by the iron ball!");
            if (monster *m = unburied_monster_at(cx, cy)) {
                // The higher the sum, the likelier the hit: a total of 7 hits on a roll of 1 to 7
                // of 20.
                int to_hit = -2 + hero_luck() + mon_armor_class(m) + weapon_hit_value(worn_ball, m);
                if (to_hit >= roll_die(20)) hero_hits_monster_with(m, worn_ball, true);
                else hero_miss_message(m, nullptr);
            }
            // Asked again because the blow may have removed the monster. If it still stands there,
            // the hero stays where he is.
            if (!unburied_monster_at(cx, cy)) {
                int ox = hero.x, oy = hero.y;
                put_hero_at(cx, cy);
                update_square(ox, oy);
            }
            set_multi_count(0);
            *control = 1;
            // The hero does not reach (x, y), so the move is completed here: the ball joins the
            // chain on its square, laid on top by control 1.
            shift_ball_and_chain(true, 1, 0, 0, 0, 0);
            *ball_x = worn_chain->x;
            *ball_y = worn_chain->y;
            *chain_x = worn_chain->x;
            *chain_y = worn_chain->y;
            shift_ball_and_chain(false, 1, *ball_x, *ball_y, *chain_x, *chain_y);
            // Runs last, once the hero and both pieces are in place.
            square_arrival_effects(1);
            return false;
        }
    }
    *control = 3;
    shift_ball_and_chain(true, 3, 0, 0, 0, 0);
    // After a longer move both pieces land under the hero. After a single step they follow in a
    // file: with ball (8,5), chain (9,5) and a hero going from (10,5) to (11,5), the ball goes to
    // (9,5) and the chain to (10,5).
    if (squared_distance(x, y, hero.x, hero.y) > 2) {
        *ball_x = *chain_x = x;
        *ball_y = *chain_y = y;
    } else {
        *ball_x = cx;
        *ball_y = cy;
        *chain_x = hero.x;
        *chain_y = hero.y;
    }
    *delay = true;
    return true;
}

// Pulls the hero after a ball that has come down at (x, y): frees him from what holds him, finds
// his landing square, moves him with the chain under him and sets off the effects of arriving. The
// ball must be at its new place already.
void yank_hero_to_ball(int x, int y) {
    if (!worn_chain) return;
    if (hero_blind()) {
        hero.ball_chain_order = bc_order();
        // On the chain's own square the memory may show the chain, so its saved background serves
        // for the ball too.
        hero.ball_glyph = hero.ball_chain_order != ball_chain_apart ? hero.chain_glyph : level_cell(x, y).remembered;
    }
    if (x == hero.x && y == hero.y) return;
    if (hero.trap_turns && hero.trap_type != hold_stuck_in_floor) {
        static const char *const held_in[] = {"bear trap", "pit", "web", "lava"};
        // Indexed by trap_type, so the names must keep the order of the hold constants.
        show_message("The ball pulls you out of the %s!", held_in[hero.trap_type]);
        if (hero.trap_type == hold_bear_trap) {
            // The left leg is hit two times in three. A rider's leg is wounded too, but he loses
            // no hit points here.
            bool left = rand_below(3) != 0;
            wound_hero_legs(left ? worn_bit_left_ring : worn_bit_right_ring, 500 + rand_below(1000));
            if (!hero.steed) {
                queue_map_effect(hero.x, hero.y, map_effect_hit);
                msg_your("%s %s is severely damaged.", left ? "left" : "right", hero_body_part(body_leg));
                take_damage(2, "leg damage from being pulled out of a bear trap", 1);
            }
        } else if (hero.trap_type == hold_web) {
            msg_the("web is destroyed!");
            if (level_trap *web = trap_at_spot(hero.x, hero.y); web && web->kind == trap_web) {
                remove_trap(web);
                update_square(hero.x, hero.y);
            }
        }
        // Cleared before the landing square is chosen, because a hero who is still held is not
        // pulled into water or a pit below.
        hero.trap_turns = 0;
        settle_boulder_in_pit(hero.x, hero.y);
    }
    int ox = hero.x, oy = hero.y;
    level_trap *trap = trap_at_spot(x, y);
    bool falls_in = trap && (is_pit_kind(trap->kind) ||
                             trap->kind == trap_trap_door || trap->kind == trap_hole);
    // Normally the hero stops one square short of the ball: thrown with dx 1 and landing at
    // (15,5), it brings him to (14,5).
    int nx = x - hero.dx, ny = y - hero.dy;
    // A ball that sank or fell in takes the hero onto its own square, unless he levitates, is
    // still held, or a monster is there.
    if (!hero_levitating() && !unburied_monster_at(x, y) && !hero.trap_turns &&
        (is_water_square(x, y) || falls_in)) {
        nx = x;
        ny = y;
    }
    if (on_playable_map(nx, ny)) put_hero_at(nx, ny);
    vision_recalc_pending = 1;
    if (hero_blind()) {
        // The background goes back while the chain's coordinates still name the old square.
        if (hero.ball_chain_felt & felt_chain) put_glyph_back(worn_chain->x, worn_chain->y, hero.chain_glyph);
        hero.ball_chain_felt = 0;
        hero.chain_glyph = worn_ball && worn_ball->x == hero.x && worn_ball->y == hero.y
                               ? hero.ball_glyph
                               : level_cell(hero.x, hero.y).remembered;
    }
    move_object_to(worn_chain, hero.x, hero.y);
    if (hero_blind()) hero.ball_chain_order = bc_order();
    update_square(ox, oy);
    // A hero who ended where he began sets off no arrival effects and loses no luck.
    if (hero.x != ox || hero.y != oy) {
        square_arrival_effects(1);
        if (hero_in_dovarod()) adjust_luck(-1);
    }
}

void ball_falls_on_hero() {
    if (!worn_ball) return;
    // Settled before the ball is dropped, since placing it on the hero's square and emptying the
    // weapon slot would both change the answer. A ball already lying here or wielded does not hit;
    // otherwise it does four times in five.
    bool hits = !(worn_ball->location == loc_floor && worn_ball->x == hero.x && worn_ball->y == hero.y) &&
                worn_ball != worn_weapon && rand_below(5) != 0;
    if (ball_carried()) {
        show_message("Startled, you drop the iron ball.");
        // The slot holding the ball is emptied before the ball leaves the inventory, so that no
        // slot points to an object on the floor.
        if (worn_ball == worn_weapon) primary_weapon_gone();
        else if (worn_ball == worn_alt_weapon) secondary_weapon_gone();
        else if (worn_ball == worn_quiver) quiver_gone();
        remove_from_inventory(worn_ball);
        place_object(worn_ball, hero.x, hero.y);
    }
    if (!hits) return;
    int damage = 25 + rand_below(7);
    queue_map_effect(hero.x, hero.y, map_effect_hit);
    msg_the("iron ball falls on your %s.", hero_body_part(body_head));
    // A hard helmet replaces the 25 to 31 points by a flat 3.
    if (hard_helmet_protects()) damage = 3;
    take_damage(damage, "crunched in the head by an iron ball", 2);
}

void objects_follow_down_stairs() {
    // At least 1, so that the die below has a side to roll.
    int capacity = std::max(1, carry_capacity());
    object *next = nullptr;
    for (object *o = invent; o; o = next) {
        // Read before the object can be dropped, which takes it out of this list.
        next = o->next;
        if (o == worn_ball) continue;
        // Heavy objects are the likelier to go: with a capacity of 500 a weight of 100 follows on
        // a roll of 100 or less, one time in five, provided it can be released.
        if (static_cast<int>(o->weight) < roll_die(capacity) || !check_can_release(o, "")) continue;
        msg_your("%s you down the stairs.", counted_name_with_verb(o, "follow"));
        drop_from_hero(o);
    }
}

void drag_down_stairs() {
    if (!worn_ball) return;
    bool carried = ball_carried();
    // Must be worked out before the grip is lost, as that empties the weapon slot. The ball goes
    // ahead if it is wielded or no weapon is; with another weapon in hand it does so one time in
    // three.
    bool forward = carried && (worn_ball == worn_weapon || !worn_weapon || !rand_below(3));
    if (carried) {
        msg_you("lose your grip on the iron ball.");
        if (worn_ball == worn_weapon) primary_weapon_gone();
        else if (worn_ball == worn_alt_weapon) secondary_weapon_gone();
        else if (worn_ball == worn_quiver) quiver_gone();
        remove_from_inventory(worn_ball);
        place_object(worn_ball, hero.x, hero.y);
    }
    if (forward) {
        // One time in six the ball runs ahead without harm.
        if (!rand_below(6)) return;
        queue_map_effect(hero.x, hero.y, map_effect_hit);
        msg_the("iron ball drags you downstairs!");
        take_damage(roll_die(6), "dragged downstairs by an iron ball", 2);
        objects_follow_down_stairs();
        return;
    }
    // The ball comes from behind. Half the time it strikes the hero, which lowers the chance of
    // being dragged from 3 in 6 to 1 in 6; over both cases that makes one in three.
    int chance = 3;
    if (rand_below(2)) {
        queue_map_effect(hero.x, hero.y, map_effect_hit);
        msg_the("iron ball smacks into you!");
        take_damage(roll_die(20), "iron ball collision", 0);
        record_exercise(attr_str, false);
        chance = 1;
    }
    if (chance >= roll_die(6)) {
        queue_map_effect(hero.x, hero.y, map_effect_hit);
        msg_the("iron ball drags you downstairs!");
        take_damage(roll_die(3), "dragged downstairs by an iron ball", 2);
        record_exercise(attr_str, false);
        // Other belongings tumble after the hero only when he was really dragged.
        objects_follow_down_stairs();
    }
}
