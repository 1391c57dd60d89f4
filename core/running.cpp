// Running and travel: the look-around that stops or steers a run, the
// travel command with its breadth-first path search, and the translation of
// a map click into a command.

#include <cstdio>
#include <cstring>

#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "objects/objects.h"

namespace {

// The travel search tries the orthogonal directions first.
constexpr int search_order[8] = {0, 2, 4, 6, 1, 3, 5, 7};

// The running and travel code treats this form as unable to move diagonally, down to limiting the
// path search to four directions.
bool grid_bug_form() { return hero_form() == kind_of(mk_grid_bug); }

// Counts a monster posing as a shut door as a door, so it stops or steers a run as the real one
// would. m may be null.
bool looks_like_closed_door(int x, int y, const monster *m) {
    if (door_is_shut(x, y)) return true;
    return m && m->disguise_type == disguise_map_feature &&
           (m->disguise == symbol_vclosed_door || m->disguise == symbol_hclosed_door);
}

}  // namespace

// Scans the neighbouring squares during a run, then stops it with set_multi_count(0), turns it by
// rewriting hero.dx and hero.dy, or leaves it alone. Each neighbour is a reason to stop, a
// corridor square or of no interest; a turn is chosen after the scan from the corridor squares
// gathered.
void running_lookaround() {
    if (grid_bug_form() && hero.dx && hero.dy) {
        set_multi_count(0);
        return;
    }
    if (hero_blind() || gflags.run_mode == 0) return;

    const int hx = hero.x, hy = hero.y, ahead_x = hx + hero.dx, ahead_y = hy + hero.dy;
    const int mode = gflags.run_mode;
    const bool rushing = mode == 1;
    const bool follows_corridors = mode == 1 || mode == 3 || mode == 8;
    const bool on_room_floor = level_cell(hx, hy).terrain == terrain_room;
    int corridors = 0;
    bool no_turn = false;
    int first_x = 0, first_y = 0;
    int nearest_x = 0, nearest_y = 0, nearest_distance = 9;
    bool nearest_has_monster = false;

    for (int x = hx - 1; x <= hx + 1; ++x) {
        for (int y = hy - 1; y <= hy + 1; ++y) {
            if (!on_playable_map(x, y) || (x == hx && y == hy)) continue;
            if (grid_bug_form() && x != hx && y != hy) continue;
            const bool ahead = x == ahead_x && y == ahead_y;
            monster *m = monster_at(x, y);
            if (m && m->buried) m = nullptr;
            // A noticed monster straight ahead stops the run in each mode; elsewhere it does so
            // unless it is tame or the hero is rushing. Other monsters go on to the terrain tests.
            if (m && !disguised_as_scenery(m) && (!m->invisible || hero_sees_invisible()) &&
                !m->hidden) {
                if ((!rushing && m->tameness <= 0) || ahead) {
                    set_multi_count(0);
                    return;
                }
            }
            const map_cell &cell = level_cell(x, y);
            const int t = cell.terrain;
            if (t == terrain_stone) continue;
            if (x == hx - hero.dx && y == hy - hero.dy) continue;
            if (is_solid_type(t) || t == terrain_room || t == terrain_air || t == terrain_cloud) continue;

            bool corridor = false;
            level_trap *trap = nullptr;
            if (looks_like_closed_door(x, y, m)) {
                if (x != hx && y != hy) continue;
                if (!rushing) {
                    set_multi_count(0);
                    return;
                }
                corridor = true;
            } else if (t == terrain_corridor) {
                corridor = true;
            } else if ((trap = trap_at_spot(x, y)) != nullptr && trap->seen) {
                if (rushing) {
                    corridor = true;
                } else {
                    if (ahead) {
                        set_multi_count(0);
                        return;
                    }
                    continue;
                }
            } else if (is_water_square(x, y) || is_lava_square(x, y)) {
                if (hero_above_ground() || hero_clings()) continue;
                if (ahead) {
                    set_multi_count(0);
                    return;
                }
                continue;
            } else {
                if (rushing) {
                    corridor = true;
                } else {
                    if (mode == 8 || m) continue;
                    // Squares to the rear do not stop the run. Heading (1, 0), a feature at offset
                    // (-1, 1) is skipped because x is hx - 1 and y is not hy, while one at (0, 1)
                    // stops it.
                    if ((x == hx - hero.dx && y != hy + hero.dy) || (y == hy - hero.dy && x != hx + hero.dx))
                        continue;
                    set_multi_count(0);
                    return;
                }
            }
            // Corridor squares count while the hero is off room floor, so a run inside a room is
            // not turned by them.
            if (!corridor || on_room_floor) continue;
            if (follows_corridors) {
                int d = squared_distance(x, y, ahead_x, ahead_y);
                // Keeps squares close to the one ahead. Heading (1, 0), the square ahead scores 0,
                // offsets (1, 1) and (1, -1) score 1, and (0, 1) and (0, -1) score 2; the rest are
                // dropped uncounted.
                if (d > 2) continue;
                if (corridors == 0) {
                    first_x = x;
                    first_y = y;
                } else if (corridors == 1 && squared_distance(x, y, first_x, first_y) != 1) {
                    no_turn = true;
                }
                if (d < nearest_distance) {
                    nearest_distance = d;
                    nearest_x = x;
                    nearest_y = y;
                    nearest_has_monster = m != nullptr;
                }
            }
            ++corridors;
        }
    }

    if (corridors > 1 && mode == 2) {
        set_multi_count(0);
        return;
    }
    // Distance 0 means the corridor goes straight on and 9 that no candidate was found. Otherwise
    // the way must be plain: one candidate, or two adjoining ones with the nearer at distance 1.
    // Heading (1, 0) with corridor at (0, 1) and (1, 1), the hero cuts the corner through (1, 1).
    if (follows_corridors && !no_turn && !nearest_has_monster && nearest_distance != 0 && nearest_distance != 9 &&
        (corridors == 1 || (corridors == 2 && nearest_distance == 1))) {
        int turn;
        const int ox = nearest_x - hx, oy = nearest_y - hy;
        // Turns are counted in eighths of a circle. Distance 2 is a square directly to the side of
        // a straight heading: from (1, 0), offset (0, 1) gives 2 and (0, -1) gives -2.
        if (nearest_distance == 2) {
            turn = (hero.dx == oy && hero.dy == -ox) ? 2 : -2;
        } else if (hero.dx && hero.dy) {
            turn = ((hero.dx == hero.dy && nearest_y == hy) || (hero.dx != hero.dy && nearest_y != hy)) ? -1 : 1;
        } else {
            turn = ((ox == oy && !hero.dy) || (ox != oy && hero.dy)) ? 1 : -1;
        }
        // The running sum limits the net bend to a quarter turn either way. After +2 another +1 is
        // refused and the heading stays, while -1 is accepted, so a winding corridor can be
        // followed but a loop cannot.
        int total = hero.run_corner_count + turn;
        if (total >= -2 && total <= 2) {
            hero.run_corner_count = total;
            hero.dx = static_cast<int8_t>(ox);
            hero.dy = static_cast<int8_t>(oy);
        }
    }
}

// ---------------------------------------------------------------------------
// Travel.

int travel_command() {
    // Takes no step itself: it stores a destination and queues the travel key as the next command.
    // Cancelling leaves the old destination untouched.
    if (!iflags.travel) return 0;
    map_pos where;
    if (iflags.travel_x != 255 && iflags.travel_y != 255 && on_playable_map(iflags.travel_x, iflags.travel_y)) {
        where.x = static_cast<int8_t>(iflags.travel_x);
        where.y = static_cast<int8_t>(iflags.travel_y);
    } else {
        where.x = hero.x;
        where.y = hero.y;
    }
    show_message("Where do you want to travel to?");
    if (pick_map_position(&where, 1, "the desired destination") < 0) return 0;
    if (!on_playable_map(where.x, where.y)) return 0;
    // The destination is kept twice: the hero's copy steers the search, and the iflags copy is
    // where the cursor starts next time, until 255 clears it at the last step.
    hero.travel_x = where.x;
    hero.travel_y = where.y;
    iflags.travel_x = static_cast<uint8_t>(where.x);
    iflags.travel_y = static_cast<uint8_t>(where.y);
    // Static because pending_command still points at the text after this function returns.
    static const char travel_command_text[2] = {static_cast<char>(travel_key), 0};
    pending_command = travel_command_text;
    return 0;
}

namespace {

// Working memory of one search. The two frontier arrays swap roles each round, one read while the
// other is filled. A square is marked before it is queued, so it is not added twice and an array
// has room for the whole map.
struct travel_search {
    // 0: not reached; else the round that first reached the square. The
    // start square is kept apart (it counts as marked 0). Sixteen bits, so
    // that a winding path longer than 255 steps keeps its true rounds.
    uint16_t mark[map_columns][map_rows];
    map_pos frontier[2][map_columns * map_rows];
};

bool square_known_for_travel(int x, int y) {
    return level_cell(x, y).seen_from != 0 || (!hero_blind() && is_could_see(x, y));
}

bool hard_to_leave(int x, int y) {
    if (boulder_at(x, y)) return true;
    return door_is_shut(x, y) && !has_property(prop_passes_walls) && !hero_oozes_under_doors();
}

// One breadth-first search from (sx, sy). Without guessing it looks for the
// hero's square and sets the step when found; with guessing it has no goal
// and only marks what it reaches.
bool search_from(travel_search &s, int sx, int sy, bool guess) {
    std::memset(s.mark, 0, sizeof s.mark);
    const int hx = hero.x, hy = hero.y;
    const int directions = grid_bug_form() ? 4 : 8;
    int set = 0, count = 1, round = 1;
    s.frontier[0][0] = {static_cast<int8_t>(sx), static_cast<int8_t>(sy)};
    while (count > 0) {
        int next = 0;
        for (int i = 0; i < count; ++i) {
            const int x = s.frontier[set][i].x, y = s.frontier[set][i].y;
            const int own_mark = (x == sx && y == sy) ? 0 : s.mark[x][y];
            // A square marked in round r is normally expanded in round r + 1, but a hard one waits
            // two rounds more. Marked in round 5, it is carried over in 6 and 7 and expanded in 8,
            // so a detour one step longer wins.
            if (hard_to_leave(x, y) && round < own_mark + 3) {
                s.frontier[1 - set][next++] = s.frontier[set][i];
                continue;
            }
            for (int d = 0; d < directions; ++d) {
                const int dir = search_order[d];
                const int nx = x + direction_dx[dir], ny = y + direction_dy[dir];
                if (!on_playable_map(nx, ny)) continue;
                if (!can_step_to(x, y, nx - x, ny - y, step_travel_test)) continue;
                if (!square_known_for_travel(nx, ny)) continue;
                if (nx == hx && ny == hy) {
                    if (guess) continue;
                    // The search runs from the goal towards the hero, so the square being expanded
                    // is the hero's next step, and its offset gives the direction.
                    hero.dx = static_cast<int8_t>(x - hx);
                    hero.dy = static_cast<int8_t>(y - hy);
                    if (x == hero.travel_x && y == hero.travel_y) {
                        set_multi_count(0);
                        gflags.run_mode = 8;
                        iflags.travel_x = iflags.travel_y = 255;
                    }
                    return true;
                }
                if (nx == sx && ny == sy) continue;
                if (s.mark[nx][ny]) continue;
                s.mark[nx][ny] = static_cast<uint16_t>(round);
                s.frontier[1 - set][next++] = {static_cast<int8_t>(nx), static_cast<int8_t>(ny)};
            }
        }
        set = 1 - set;
        count = next;
        ++round;
    }
    return false;
}

}  // namespace

bool find_travel_step(bool guess) {
    const int hx = hero.x, hy = hero.y;
    const int tx = hero.travel_x, ty = hero.travel_y;
    // A destination next to the hero is first tried as a plain step with run_mode at 0. If that
    // step is barred, mode 8 is put back and the search follows.
    if (!guess && iflags.travel_first_step && chebyshev_distance(hx, hy, tx, ty) == 1) {
        gflags.run_mode = 0;
        if (can_step_to(hx, hy, tx - hx, ty - hy, step_test)) {
            hero.dx = static_cast<int8_t>(tx - hx);
            hero.dy = static_cast<int8_t>(ty - hy);
            set_multi_count(0);
            iflags.travel_x = iflags.travel_y = 255;
            return true;
        }
        gflags.run_mode = 8;
    }
    // A destination off the map (a damaged record) is treated like one
    // reached: the search grid holds only the map.
    if ((hx == tx && hy == ty) || !on_playable_map(tx, ty)) {
        hero.dx = hero.dy = 0;
        set_multi_count(0);
        return false;
    }

    static travel_search search;
    if (!guess) return search_from(search, tx, ty, false);

    // When guessing, the marks show what the hero can reach, and the reached square nearest the
    // destination becomes a substitute goal.
    search_from(search, hx, hy, true);
    int best_x = hx, best_y = hy;
    int best = chebyshev_distance(hx, hy, tx, ty), best_squared = squared_distance(hx, hy, tx, ty);
    for (int x = 1; x < map_columns; ++x) {
        for (int y = 0; y < map_rows; ++y) {
            if (!search.mark[x][y] || !is_could_see(x, y)) continue;
            int d = chebyshev_distance(x, y, tx, ty), d2 = squared_distance(x, y, tx, ty);
            // Steps count first and squared distance breaks ties. For a destination at (10, 10),
            // squares (7, 10) and (7, 7) are both 3 steps away, but 9 beats 18.
            if (d < best || (d == best && d2 < best_squared)) {
                best = d;
                best_squared = d2;
                best_x = x;
                best_y = y;
            }
        }
    }
    // Nothing reached is nearer than the hero's own square, so one direct step is tried: an offset
    // of (5, 2) gives (1, 1).
    if (best_x == hx && best_y == hy) {
        hero.dx = static_cast<int8_t>(sign_of(tx - hx));
        hero.dy = static_cast<int8_t>(sign_of(ty - hy));
        if (can_step_to(hx, hy, hero.dx, hero.dy, step_test)) return true;
        hero.dx = hero.dy = 0;
        set_multi_count(0);
        return false;
    }
    // This search wipes the marks, which are no longer needed, and finds the first step from the
    // hero towards the chosen square.
    return search_from(search, best_x, best_y, false);
}

// ---------------------------------------------------------------------------
// Clicks.

const char *click_to_command(int x, int y, int button) {
    // The returned text lives in a static buffer that the next call overwrites. Zeroing it keeps
    // the one or two characters terminated.
    static char command[4];
    std::memset(command, 0, sizeof command);
    int dx = x - hero.x, dy = y - hero.y;
    const char *keys = iflags.number_pad ? number_pad_direction_keys : letter_direction_keys;

    if (iflags.travel) {
        if (dx > 1 || dx < -1 || dy > 1 || dy < -1) {
            hero.travel_x = static_cast<int8_t>(x);
            hero.travel_y = static_cast<int8_t>(y);
            command[0] = static_cast<char>(travel_key);
            return command;
        }
        if (dx == 0 && dy == 0) {
            // Terrain is tested before objects, so a fountain with an item lying on it still gives
            // the fountain command. A square with neither gives '.'.
            const map_cell &c = level_cell(x, y);
            object *top = object_piles[x][y];
            if (c.terrain == terrain_fountain || c.terrain == terrain_sink) {
                command[0] = button == 1 ? 'q' : static_cast<char>(0x80 | 'd');
            } else if (c.terrain == terrain_throne) {
                command[0] = static_cast<char>(0x80 | 's');
            } else if ((c.terrain == terrain_stairs || c.terrain == terrain_ladder) &&
                       (c.flags & stairs_leads_up)) {
                command[0] = '<';
            } else if ((c.terrain == terrain_stairs || c.terrain == terrain_ladder) &&
                       (c.flags & stairs_leads_down)) {
                command[0] = '>';
            } else if (!top) {
                command[0] = '.';
            } else if (is_container_kind(top->kind)) {
                command[0] = static_cast<char>(0x80 | 'l');
            } else {
                command[0] = ',';
            }
            return command;
        }
        // A blocked neighbouring square without a monster gets a command for the obstacle. If a
        // monster is there, or no case below fits, the click becomes an ordinary direction key.
        if (!monster_at(x, y) && !can_step_to(hero.x, hero.y, dx, dy, step_test)) {
            const map_cell &c = level_cell(x, y);
            int index = direction_index(dx, dy);
            if (c.terrain == terrain_door && (c.flags & door_locked)) {
                command[0] = 0x04;
                command[1] = keys[index];
                return command;
            }
            if (c.terrain == terrain_door && (c.flags & door_closed)) {
                command[0] = 'o';
                command[1] = keys[index];
                return command;
            }
            if (is_solid_type(c.terrain)) {
                command[0] = 's';
                return command;
            }
        }
    } else {
        if (dx == 0 && dy == 0) {
            command[0] = '.';
            return command;
        }
        // The direction nearest the click's bearing.
        int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
        // An axis less than half the other is dropped. An offset of (7, 3) becomes (1, 0), since 6
        // < 7, while (6, 3) stays diagonal and becomes (1, 1).
        if (ay * 2 < ax) {
            dy = 0;
        } else if (ax * 2 < ay) {
            dx = 0;
        }
        dx = sign_of(dx);
        dy = sign_of(dy);
    }

    int index = direction_index(dx, dy);
    if (index < 0) index = 0;
    char key = keys[index];
    // Buttons other than 1 give a variant of the key: its upper-case letter, or with the number
    // pad the key with its high bit set.
    if (button != 1) key = iflags.number_pad ? static_cast<char>(0x80 | key) : static_cast<char>(to_upper_char(key));
    command[0] = key;
    return command;
}
