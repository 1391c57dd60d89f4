// The level creation driver: a new level comes from a bones file, one of
// the maze and special-level builders, the grid level, or the ordinary level
// of rooms and corridors built here step by step (rooms, stairs, corridors,
// niches, the vault, one special room, the branch exit and the stocking of
// the ordinary rooms). Every level then gets an undiggable border, its
// minerals, its room numbers and its wall modes.

#include "dungeon/level_creation.h"

#include <cstdlib>
#include <cstring>
#include <cstdio>

#include "core/commands.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/roles.h"
#include "display/wall_modes.h"
#include "dungeon/dungeon.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/random_objects.h"
#include "storage/bones.h"
#include "storage/game_end.h"

namespace {

// create_level is the outer entry. It stops at once when load_bones succeeds; otherwise
// build_level picks one generator from hero.level, and the finishing passes run over whatever that
// generator left. The steps hand each other almost nothing: they work through shared state, namely
// the cells of current_level, room_table with room_count, the two stairways and the random stream.
// So the order of steps matters, and so does the order of draws. The border pass must precede
// scatter_minerals, which skips squares already flagged undiggable.
int current_depth() { return level_depth(hero.level); }


bool is_maze_level() { return current_level.level_flags.features & level_is_maze; }

// Replaces only the low five bits of the flags and keeps the upper three: flags 0xE3 with state 2
// become 0xE2.
void set_state(int x, int y, int state) {
    map_cell &c = level_cell(x, y);
    c.flags = static_cast<uint8_t>((c.flags & ~0x1F) | (state & 0x1F));
}

// A free square for furniture, from the room or (in a maze) from the open
// squares of the maze: not occupied, not beside a door.
bool furniture_spot(bool in_maze, room_info *room, map_pos *out) {
    // The bound keeps a crowded room from looping for ever. On false the callers simply leave the
    // furniture out.
    for (int tries = 0; tries < 200; ++tries) {
        if (in_maze) {
            mazexy(out);
        } else if (!room || !random_room_spot(room, out)) {
            return false;
        }
        if (!on_playable_map(out->x, out->y)) continue;
        if (!square_occupied(out->x, out->y) && !next_to_door(out->x, out->y)) return true;
    }
    return false;
}

// A level below the medusa level of its own dungeon.
bool below_medusa() {
    // A medusa level number of 0 counts as no such level. The comparison is strict, so the medusa
    // level itself gives false.
    level_id medusa = dungeon_landmarks.medusa;
    return medusa.level != 0 && hero.level.dungeon == medusa.dungeon && current_depth() > level_depth(medusa);
}

// The special room of an ordinary level, by depth; the first line that
// holds wins.
void choose_special_room(int threshold) {
    int d = current_depth();
    // Without a medusa level this is 0, and d > 1 && d < 0 can't hold, so no random shop is made.
    // Otherwise the shop chance is 3 in d: certain at depths 2 and 3, 3 in 10 at depth 10. A later
    // line draws its number only when the lines before it failed and its own depth test holds.
    int medusa_depth = dungeon_landmarks.medusa.level ? level_depth(dungeon_landmarks.medusa) : 0;
    if (gflags.debug_mode && std::getenv("SHOPTYPE"))
        make_special_room(room_shop_base);
    else if (d > 1 && d < medusa_depth && room_count >= threshold && rand_below(d) < 3)
        make_special_room(room_shop_base);
    else if (d > 4 && rand_below(6) == 0)
        make_special_room(room_throne);
    else if (d > 5 && rand_below(8) == 0 && !kind_gone(mk_leprechaun))
        make_special_room(room_leprechaun_hall);
    else if (d > 6 && rand_below(7) == 0)
        make_special_room(room_zoo);
    else if (d > 8 && rand_below(5) == 0)
        make_special_room(room_temple);
    else if (d > 9 && rand_below(5) == 0 && !kind_gone(mk_killer_bee))
        make_special_room(room_beehive);
    else if (d > 11 && rand_below(6) == 0)
        make_special_room(room_graveyard);
    else if (d > 12 && rand_below(8) == 0)
        make_special_room(room_ant_hole);
    else if (d > 14 && rand_below(4) == 0 && !kind_gone(mk_soldier))
        make_special_room(room_barracks);
    else if (d > 15 && rand_below(6) == 0)
        make_special_room(room_swamp);
    else if (d > 16 && rand_below(8) == 0 && !kind_gone(mk_cockatrice))
        make_special_room(room_cockatrice_nest);
}

// Nothing here tests whether the square is occupied; a caller that minds must look for itself.
void random_room_square(const room_info *room, int *x, int *y) {
    *x = random_room_x(room);
    *y = random_room_y(room);
}

// Monsters, traps, gold, furniture and objects of one ordinary room.
void stock_room(room_info *room) {
    int x, y;
    // With the amulet carried every room stocked gets a spawn attempt, and the 1 in 3 draw is
    // skipped altogether.
    if ((hero.carried_specials & carry_amulet) || rand_below(3) == 0) {
        random_room_square(room, &x, &y);
        monster *m = spawn_monster(-1, x, y, 0);
        // The web is made directly with create_trap_at, not with place_random_trap, which would
        // spawn a second spider.
        if (m && m->kind == kind_of(mk_giant_spider) && !square_occupied(x, y)) create_trap_at(x, y, trap_web);
    }
    // Difficulty 12 gives odds of 6, difficulty 36 gives 2. The floor of 2 is needed: at 42 the
    // formula gives 1, and a draw below 1 is always 0, so the trap loop would never end.
    int odds = 8 - generation_difficulty() / 6;
    if (odds <= 1) odds = 2;
    while (rand_below(odds) == 0) place_random_trap(0, false, room, nullptr);
    if (rand_below(3) == 0) {
        random_room_square(room, &x, &y);
        make_gold_at(0, x, y);
    }
    if (!on_rogue_level()) {
        if (rand_below(10) == 0) place_fountain(false, room);
        if (rand_below(60) == 0) place_sink(room);
        if (rand_below(60) == 0) place_altar(room);
        // Depth 10 gives 1 in 60. From depth 39 on the formula yields 2 or less, so the odds stay
        // at 1 in 2 and the range never reaches zero.
        int grave_odds = 80 - 2 * current_depth();
        if (rand_below(grave_odds < 2 ? 2 : grave_odds) == 0) place_grave(room);
        if (rand_below(20) == 0) {
            random_room_square(room, &x, &y);
            make_corpse_or_statue(kind_statue, nullptr, -1, x, y, true);
        }
        // More rooms make a box rarer in each: 6 rooms give 1 in 15, 3 rooms give 1 in 7 after
        // integer division. The fallback of 1 keeps the range above zero.
        if (rand_below(room_count * 5 / 2 > 0 ? room_count * 5 / 2 : 1) == 0) {
            random_room_square(room, &x, &y);
            make_object_at(rand_below(3) ? kind_large_box : kind_chest, x, y, true, false);
        }
        // The absolute value keeps the range positive for a negative depth. Depth 1 gives 1 in 30,
        // depth 10 gives 1 in 57.
        if (rand_below(3 * std::abs(current_depth()) + 27) == 0) {
            char text[256];
            random_engraving_text(text, sizeof text);
            if (text[0]) {
                do {
                    random_room_square(room, &x, &y);
                } while (level_cell(x, y).terrain != terrain_room && rand_below(40) == 0);
                // The loop above redraws a square that is not plain floor only 1 time in 40, so
                // the terrain has to be checked again before engraving: water and the types from
                // stairs to altar are refused.
                int t = level_cell(x, y).terrain;
                if (!is_water_type(t) && !(t >= terrain_stairs && t <= terrain_altar))
                    add_engraving(x, y, text, 0, 4);
            }
        }
    }
    if (rand_below(3) == 0) {
        random_room_square(room, &x, &y);
        make_random_object_at(0, x, y, true);
        // Each further object has a 1 in 5 chance, and the first failed draw ends the run. The
        // count is only a stop against a runaway loop.
        for (int extra = 0; rand_below(5) == 0;) {
            if (++extra > 100) {
                impossible("tryct overflow4");
                break;
            }
            random_room_square(room, &x, &y);
            make_random_object_at(0, x, y, true);
        }
    }
}

}  // namespace

void build_rooms_and_corridors() {
    bool rogue = on_rogue_level();
    if (rogue) {
        make_grid_level();
        place_grid_ghost();
    } else {
        place_rooms();
    }
    // Sorting has to come before any pointer into room_table is taken. The stairways keep such
    // pointers, and moving the records later would leave them on the wrong room.
    sort_rooms();
    // Without a single room there is nowhere for stairs, corridors or the
    // branch exit (and a random room index could not be drawn).
    if (room_count <= 0) return;

    room_info *down_room = &room_table[rand_below(room_count)];
    if (!is_bottom_level(hero.level)) {
        // x is drawn before y; the order of a call's arguments is not fixed.
        int x = random_room_x(down_room);
        int y = random_room_y(down_room);
        mkstairs(x, y, false, down_room);
    }
    room_info *up_room = down_room;
    if (room_count > 1) {
        // The draw stops at room_count - 2, so stepping to the next room never passes the last
        // one. With 4 rooms and the down stairs in room 2, a draw of 2 becomes 3. With a single
        // room both stairs share it.
        up_room = &room_table[rand_below(room_count - 1)];
        if (up_room == down_room) ++up_room;
    }
    if (hero.level.level != 1) {
        // Squares are drawn until one is free. In a room made here only the
        // down stairs can be in the way, so the draws end long before the
        // bound; the bound and the scan after it keep a room without a free
        // square (from another builder) from looping for ever.
        int x = 0, y = 0;
        bool found = false;
        for (int tries = 0; tries < 1000 && !found; ++tries) {
            x = random_room_x(up_room);
            y = random_room_y(up_room);
            found = !square_occupied(x, y);
        }
        for (int sx = up_room->lx; sx <= up_room->hx && !found; ++sx)
            for (int sy = up_room->ly; sy <= up_room->hy && !found; ++sy)
                if (!square_occupied(sx, sy)) {
                    x = sx;
                    y = sy;
                    found = true;
                }
        // A room with no free square at all gets no up stairs, rather than stairs on top of
        // something else.
        if (found) mkstairs(x, y, true, up_room);
    }

    branch_info *branch = find_level_branch(hero.level);
    // The fewest rooms for a random shop: 3, or 4 when a branch starts here, and one more once the
    // vault is made, so at most 5.
    int threshold = branch ? 4 : 3;
    if (!rogue) {
        // Corridors come before the special room because they give the rooms their doors, and
        // pick_special_room judges a room by its number of doors.
        join_rooms_with_corridors();
        scatter_niches();
        if (make_reserved_vault()) ++threshold;
        choose_special_room(threshold);
    }
    place_branch_exit(branch, 0, 0);
    // A negative hx marks the end of the used records. Stocking runs after choose_special_room, so
    // a room that was given a special kind is passed over here.
    for (int i = 0; i < room_count && room_table[i].hx >= 0; ++i)
        if (room_table[i].kind == room_ordinary) stock_room(&room_table[i]);
}

void mkstairs(int x, int y, bool up, room_info *room) {
    if (x == 0) {
        impossible("mkstairs:  bogus stair attempt at <%d,%d>", x, y);
        return;
    }
    if (!within_map_array(x, y)) return;
    // Refuses silently, so a caller need not know whether the level is the first or the bottom one
    // of its dungeon.
    if ((up && hero.level.level == 1) || (!up && is_bottom_level(hero.level))) return;
    // There is one record for each direction, so a second call for the same direction replaces the
    // position kept, while the earlier square keeps its stairs terrain.
    stairway &s = up ? up_stairs : down_stairs;
    s.x = static_cast<int8_t>(x);
    s.y = static_cast<int8_t>(y);
    s.room = room;
    level_cell(x, y).terrain = terrain_stairs;
    set_state(x, y, up ? stairs_leads_up : stairs_leads_down);
}

void place_random_trap(int kind, bool in_maze, room_info *room, const map_pos *spot) {
    if (spot && is_water_square(spot->x, spot->y)) return;
    // Any kind outside 1 to trap_kind_count, such as the 0 passed by stock_room, asks for a random
    // one. The fall-through test comes after this, so it covers drawn and requested kinds alike.
    if (kind < 1 || kind > trap_kind_count) kind = random_level_trap_kind();
    if ((kind == trap_hole || kind == trap_trap_door) && !fall_through_allowed(hero.level)) kind = trap_falling_rock;
    map_pos where;
    if (spot) {
        where = *spot;
    } else {
        bool found = false;
        for (int tries = 0; tries < 200 && !found; ++tries) {
            if (in_maze) {
                mazexy(&where);
            } else if (!room || !random_room_spot(room, &where)) {
                return;
            }
            if (!on_playable_map(where.x, where.y) || square_occupied(where.x, where.y)) continue;
            // A pit, hole or trap door is not put under a boulder: the whole pile on the square is
            // walked, and finding one costs a try and draws a new square. A spot given by the
            // caller skips this search.
            bool falls = is_pit_kind(kind) || kind == trap_hole || kind == trap_trap_door;
            if (falls) {
                bool boulder = false;
                for (object *o = current_level.objects[where.x][where.y]; o && !boulder; o = o->nexthere)
                    boulder = o->kind == kind_boulder;
                if (boulder) continue;
            }
            found = true;
        }
        if (!found) return;
    }
    // This matters for a spot given by the caller, which has not been through the map check in the
    // loop.
    if (!on_playable_map(where.x, where.y)) return;
    level_trap *t = create_trap_at(where.x, where.y, kind);
    if (t && kind == trap_web) spawn_monster(mk_giant_spider, where.x, where.y, 0);
}

void place_fountain(bool in_maze, room_info *room) {
    map_pos m;
    if (!furniture_spot(in_maze, room, &m)) return;
    level_cell(m.x, m.y).terrain = terrain_fountain;
    set_state(m.x, m.y, 0);
    // One fountain in 7 is magic. The other branch clears the bit explicitly, because set_state
    // resets only the low five bits.
    if (rand_below(7) == 0) level_cell(m.x, m.y).flags |= fountain_magic;
    else level_cell(m.x, m.y).flags = static_cast<uint8_t>(level_cell(m.x, m.y).flags & ~fountain_magic);
    ++current_level.level_flags.fountain_count;
}

void place_sink(room_info *room) {
    map_pos m;
    if (!furniture_spot(false, room, &m)) return;
    level_cell(m.x, m.y).terrain = terrain_sink;
    set_state(m.x, m.y, 0);
    ++current_level.level_flags.sink_count;
}

void place_altar(room_info *room) {
    // The room must still be ordinary. The alignment is drawn evenly from the three masks and kept
    // in the state bits of the cell.
    if (!room || room->kind != room_ordinary) return;
    map_pos m;
    if (!furniture_spot(false, room, &m)) return;
    static const int masks[3] = {altar_chaotic, altar_neutral, altar_lawful};
    level_cell(m.x, m.y).terrain = terrain_altar;
    set_state(m.x, m.y, masks[rand_below(3)]);
}

void place_grave(room_info *room) {
    // Drawn before the room is checked, so the random stream moves on by one even when no grave is
    // made.
    bool bell = rand_below(10) == 0;
    if (!room || room->kind != room_ordinary) return;
    map_pos m;
    if (!furniture_spot(false, room, &m)) return;
    turn_into_grave(m.x, m.y, bell ? "Saved by the bell!" : nullptr);
    if (rand_below(3) == 0) make_gold_at(0, m.x, m.y);
    // Buries 0 to 4 cursed objects. The coordinates are set by hand because add_to_buried is given
    // only the object.
    for (int n = rand_below(5); n > 0; --n) {
        object *o = make_random_object(0, true);
        if (!o) break;
        curse_object(o);
        o->x = m.x;
        o->y = m.y;
        add_to_buried(o);
    }
    if (bell) make_object_at(kind_bell, m.x, m.y, true, false);
}

void mark_undiggable_border() {
    if (on_earth_level()) return;
    bool maze = is_maze_level();
    auto column_state = [](int x, bool *any, bool *nonwall) {
        *any = *nonwall = false;
        for (int y = 0; y < map_rows; ++y) {
            int t = level_cell(x, y).terrain;
            if (t == terrain_stone) continue;
            *any = true;
            if (!is_wall_type(t)) *nonwall = true;
        }
    };
    auto row_state = [](int y, int x1, int x2, bool *any, bool *nonwall) {
        *any = *nonwall = false;
        for (int x = x1; x <= x2; ++x) {
            int t = level_cell(x, y).terrain;
            if (t == terrain_stone) continue;
            *any = true;
            if (!is_wall_type(t)) *nonwall = true;
        }
    };
    bool any = false, nonwall = false;
    // These starting values are inverted, so on a level of nothing but stone no scan changes them
    // and the last loop flags the whole map.
    int left = map_columns - 1, right = 0, top = map_rows - 1, bottom = 0;
    for (int x = 0; x < map_columns; ++x) {
        column_state(x, &any, &nonwall);
        if (any) {
            // In a maze whose outermost column is all wall, that column itself becomes the border;
            // otherwise the border is one step further out. With the first filled column at 5,
            // left is 5 in the first case and 4 in the second. The other three sides follow the
            // same rule.
            left = (nonwall || !maze) ? x - 1 : x;
            break;
        }
    }
    for (int x = map_columns - 1; x >= 0; --x) {
        column_state(x, &any, &nonwall);
        if (any) {
            right = (nonwall || !maze) ? x + 1 : x;
            break;
        }
    }
    // Stepping outward can leave the map, and left and right go on to bound the row scan, which
    // indexes cells. top and bottom are only compared, so they need no clamp.
    if (left < 0) left = 0;
    if (right > map_columns - 1) right = map_columns - 1;
    int x1 = left <= right ? left : 0, x2 = left <= right ? right : map_columns - 1;
    for (int y = 0; y < map_rows; ++y) {
        row_state(y, x1, x2, &any, &nonwall);
        if (any) {
            top = (nonwall || !maze) ? y - 1 : y;
            break;
        }
    }
    for (int y = map_rows - 1; y >= 0; --y) {
        row_state(y, x1, x2, &any, &nonwall);
        if (any) {
            bottom = (nonwall || !maze) ? y + 1 : y;
            break;
        }
    }
    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y)
            if (x <= left || x >= right || y <= top || y >= bottom) level_cell(x, y).flags |= wall_nondiggable;
}

void scatter_minerals() {
    if (in_endgame_dungeon(hero.level)) return;
    for (int x = 2; x < map_columns - 2; ++x)
        for (int y = 1; y < map_rows - 1; ++y) {
            // Kelp is sown before the returns below, so special levels and hellish levels with
            // water get it too.
            int t = level_cell(x, y).terrain;
            if ((t == terrain_pool && rand_below(10) == 0) || (t == terrain_moat && rand_below(30) == 0))
                make_object_at(kind_kelp_frond, x, y, true, false);
        }
    special_level_info *special = find_special_level(hero.level);
    if (in_hellish_dungeon(hero.level) || in_tower_dungeon(hero.level) || on_rogue_level() ||
        (current_level.level_flags.layout & level_arboreal))
        return;
    // Special levels get no ore, with two exceptions: the oracle level, and mines levels without
    // the town flag.
    if (special && !(hero.level == dungeon_landmarks.oracle) &&
        (!in_mines_branch(hero.level) || (special->flags & dungeon_flag_town)))
        return;
    // Both numbers are chances in 1000 for each suitable square. Depth 12 gives gold 24 and gems
    // 6; in the mines that becomes 48 and 18, in the quest branch 6 and 1.
    int gold = current_depth() / 3 + 20;
    int gems = gold / 4;
    if (in_mines_branch(hero.level)) {
        gold *= 2;
        gems *= 3;
    } else if (in_quest_branch(hero.level)) {
        gold /= 4;
        gems /= 6;
    }
    auto bury_or_place = [](object *o, int x, int y) {
        o->x = static_cast<int8_t>(x);
        o->y = static_cast<int8_t>(y);
        if (rand_below(3) == 0)
            add_to_buried(o);
        else
            place_object(o, x, y);
    };
    auto stone = [](int x, int y) { return level_cell(x, y).terrain == terrain_stone; };
    for (int x = 2; x < map_columns - 2; ++x)
        for (int y = 1; y < map_rows - 1; ++y) {
            // A square qualifies only when it and its eight neighbours are stone. An open square
            // at y + 1 rules out y, y + 1 and y + 2, so with the loop's own step the scan goes on
            // at y + 3: open at row 8, seen from 7, leads to 10.
            if (!stone(x, y + 1)) {
                y += 2;
                continue;
            }
            // Here y itself is open, which rules out y and y + 1, and the scan goes on at y + 2.
            if (!stone(x, y)) {
                y += 1;
                continue;
            }
            if ((level_cell(x, y).flags & wall_nondiggable) || !stone(x, y - 1) || !stone(x + 1, y - 1) ||
                !stone(x - 1, y - 1) || !stone(x + 1, y) || !stone(x - 1, y) || !stone(x + 1, y + 1) ||
                !stone(x - 1, y + 1))
                continue;
            if (rand_below(1000) < gold) {
                if (object *o = make_object(kind_gold_piece, false, false)) {
                    o->quantity = 1 + roll_die(gold * 3 > 0 ? gold * 3 : 1);
                    // The weight is stored with the object, so it must be worked out again after
                    // the quantity changes.
                    o->weight = static_cast<uint32_t>(object_weight(o));
                    bury_or_place(o, x, y);
                }
            }
            if (rand_below(1000) < gems) {
                // This uses the level number within the dungeon, not the depth: level 9 rolls a
                // die of 5.
                for (int n = roll_die(hero.level.level / 3 + 2); n > 0; --n) {
                    object *o = make_random_object(gem_class, false);
                    if (!o) continue;
                    // The gem class also yields plain rocks. They are freed but still use up a
                    // turn, so fewer gems than rolled may appear.
                    if (o->kind == kind_rock) {
                        dealloc_obj(o);
                        continue;
                    }
                    bury_or_place(o, x, y);
                }
            }
        }
}

void build_level() {
    // A zero wizard1 level is taken to mean that the dungeons are not set up yet. This must come
    // first, as the lookups below depend on them.
    if (dungeon_landmarks.wizard1.level == 0) init_dungeons();
    set_gem_probabilities(&hero.level);
    clear_level_state();

    special_level_info *special = find_special_level(hero.level);
    int d = hero.level.dungeon;
    // Guards the index into dungeons in the prefix test below.
    bool known_dungeon = d >= 0 && d < dungeon_count;
    if (special && !on_rogue_level()) {
        build_maze_level(special->name);
    } else if (known_dungeon && dungeons[d].prefix[0]) {
        build_maze_level("");
    } else if (in_mines_branch(hero.level)) {
        build_maze_level("minefill");
    } else if (in_quest_branch(hero.level)) {
        const char *code = hero_role.file_code ? hero_role.file_code : "";
        char name[32];
        std::snprintf(name, sizeof name, "%s-loca", code);
        special_level_info *locate = find_special_level_by_name(name);
        // Levels before the locate level use the file ending in a, later ones the file ending in
        // b. With locate at 7, level 6 takes a and level 8 takes b; when no locate level is found
        // it is b.
        bool above = locate && hero.level.level < locate->placed.level;
        std::snprintf(name, sizeof name, "%s-fil%c", code, above ? 'a' : 'b');
        build_maze_level(name);
    } else if (in_hellish_dungeon(hero.level) || (rand_below(5) < 4 && below_medusa())) {
        // The 4 in 5 is drawn on every level that gets this far, before the
        // depth is looked at.
        build_maze_level("");
    } else {
        build_rooms_and_corridors();
    }
}

void create_level() {
    // A level from bones skips every finishing step below.
    if (load_bones()) return;
    // Stays set through the border and the minerals, so objects placed by scatter_minerals still
    // count as part of level making.
    making_level = true;
    build_level();
    mark_undiggable_border();
    scatter_minerals();
    making_level = false;
    if (current_level.level_flags.special_rooms & level_has_graveyard_room)
        current_level.level_flags.features |= level_graveyard;
    if (!is_maze_level())
        for (int i = 0; i < room_count && room_table[i].hx >= 0; ++i) number_room_squares(&room_table[i]);
    // Comes last, once no step here changes the terrain any more.
    compute_wall_modes();
}
