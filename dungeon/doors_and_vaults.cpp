// The openings and extras of room-and-corridor levels: doors with their
// random states (trapped doors, mimics posing as doors), the doors that
// level files ask for, niches behind secret doors, the 2 by 2 gold vault
// with its teleporter niche and the rare portal to the treasury, and the
// exit of the level's branch.

#include <cstring>

#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "dungeon/dungeon.h"
#include "dungeon/level_creation.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/random_objects.h"
#include "storage/game_end.h"

namespace {


// Replaces the low five bits of the flags and keeps the upper three, so other marks on the square
// survive. The level's branch stairs store their up or down mark in the same bits, which is why
// place_branch_exit calls this too.
void set_door_state(int x, int y, int state) {
    map_cell &c = level_cell(x, y);
    c.flags = static_cast<uint8_t>((c.flags & ~0x1F) | (state & 0x1F));
}

// The engraving left in front of a niche that holds a trap of the kind.
const char *niche_engraving(int trap_kind) {
    // make_niche looks the text up by the trap kind it ended with. A trap door that had to become
    // a falling rock trap therefore gets nullptr and no engraving.
    switch (trap_kind) {
    case trap_trap_door: return "Vlad was here";
    case trap_teleport: case trap_level_teleport: return "ad aerarium";
    default: return nullptr;
    }
}

}  // namespace

// Seven doors in eight are regular and one is secret. make_door_at would also refuse a full table,
// but silently; the test here reports it.
void add_random_door(int x, int y, room_info *room) {
    if (door_count >= DOORMAX) {
        impossible("DOORMAX exceeded?");
        return;
    }
    make_door_at(x, y, room, rand_below(8) ? terrain_door : terrain_sdoor);
}

// Chooses the state from the door's kind, the shop test and the level's difficulty, then writes
// terrain and state before listing the door with the room. A square off the map or a full door
// table leaves everything unchanged.
void make_door_at(int x, int y, room_info *room, int kind) {
    if (!within_map_array(x, y) || door_count >= DOORMAX) return;
    bool shop_door = square_in_shop(x, y);
    map_cell &c = level_cell(x, y);
    // A secret door has to pass for wall, so a square that is no longer wall gets a regular door
    // whatever was asked for.
    if (!is_wall_type(c.terrain)) kind = terrain_door;
    c.terrain = static_cast<int8_t>(kind);
    int difficulty = generation_difficulty();
    int state;
    if (kind == terrain_door) {
        // Two doors in three are empty doorways, or open doors in shops. Of the remaining third,
        // 1/5 are open, 4/5 * 1/6 = 2/15 locked and 2/3 closed.
        if (rand_below(3) == 0) {
            if (rand_below(5) == 0)
                state = door_open;
            else if (rand_below(6) == 0)
                state = door_locked;
            else
                state = door_closed;
            // The trap is a bit added to the closed or locked state, so later tests must mask it
            // out. Open doors and shop doors don't get it.
            if (state != door_open && !shop_door && difficulty >= 5 && rand_below(25) == 0) state |= door_trapped;
        } else {
            state = shop_door ? door_open : door_none;
        }
        // From difficulty 9 on, one trapped door in five gives way to a mimic, unless all three
        // mimic kinds are gone. The state drops to no door first, so if mkclass finds no kind an
        // empty doorway is left.
        if ((state & door_trapped) && difficulty >= 9 && rand_below(5) == 0 &&
            !(kind_gone(mk_small_mimic) && kind_gone(mk_large_mimic) && kind_gone(mk_giant_mimic))) {
            state = door_none;
            if (const monster_kind *mimic = mkclass(mclass_mimic, 0))
                if (monster *m = spawn_monster(monsndx(mimic), x, y, 0)) set_mimic_disguise(m);
        }
    } else {
        // Secret doors are locked one time in five, and in shops every time. Their trap needs
        // difficulty 4 and a 1 in 20 roll, against 5 and 1 in 25 for regular doors.
        state = (shop_door || rand_below(5) == 0) ? door_locked : door_closed;
        if (!shop_door && difficulty >= 4 && rand_below(20) == 0) state |= door_trapped;
    }
    set_door_state(x, y, state);
    add_door_to_room(x, y, room);
}

// In the request, -1 in a field means "choose at random"; other values are used as given. Secrecy
// and state are settled once, before the search, so retries change only the place.
void create_door(const door_request &request, room_info *room) {
    int secret = request.secret == -1 ? rand_below(2) : request.secret;
    int state = request.state;
    if (state == -1) {
        // Four secret doors in five are closed and the fifth locked. Unlike make_door_at, this
        // function looks at neither difficulty nor shops before adding a trap.
        if (secret) {
            state = rand_below(5) ? door_closed : door_locked;
            if (rand_below(20) == 0) state |= door_trapped;
        } else if (rand_below(3)) {
            state = door_none;
        } else {
            // Reached by one regular door in three. Of these 1/5 are open, 4/5 * 5/6 = 2/3 closed
            // and 2/15 locked.
            if (rand_below(5) == 0)
                state = door_open;
            else if (rand_below(6))
                state = door_closed;
            else
                state = door_locked;
            if (state != door_open && rand_below(25) == 0) state |= door_trapped;
        }
    }
    // Wall and position are drawn afresh on each pass when left open. If the request fixes both,
    // all 101 passes test the same square.
    for (int tries = 0; tries <= 100; ++tries) {
        // The walls are single bits, so shifting 1 by 0 to 3 picks one of the four.
        int wall = request.wall == -1 ? 1 << rand_below(4) : request.wall;
        int position = request.position;
        if (position == -1) {
            // A room one square wide or high leaves a single place on the wall.
            int span = (wall == door_wall_right || wall == door_wall_left) ? room->hy - room->ly : room->hx - room->lx;
            position = span > 0 ? rand_below(span) : 0;
        }
        int x, y;
        switch (wall) {
        case door_wall_top: x = room->lx + position; y = room->ly - 1; break;
        case door_wall_bottom: x = room->lx + position; y = room->hy + 1; break;
        case door_wall_right: x = room->hx + 1; y = room->ly + position; break;
        case door_wall_left: x = room->lx - 1; y = room->ly + position; break;
        default: panic("create_door: No wall for door!");
        }
        // Nothing has been written to the map yet, so a refused square is simply dropped and the
        // next pass starts over.
        if (!door_allowed_at(x, y)) continue;
        add_door_to_room(x, y, room);
        level_cell(x, y).terrain = secret ? terrain_sdoor : terrain_door;
        set_door_state(x, y, state);
        return;
    }
    impossible("create_door: Can't find a proper place!");
}

// The mask holds the walls that may take the door. Drawing a wall outside it uses up a try, so
// with a single bit set only about 25 of the 100 tries reach the placement test.
void make_secret_door_on_walls(room_info *room, int wall_mask) {
    for (int tries = 0; tries < 100; ++tries) {
        // Both coordinates start inside the room, and the chosen wall then replaces one of them.
        // The door thus lines up with a floor row or column and can't land on a corner.
        int x = random_room_x(room), y = random_room_y(room);
        switch (rand_below(4)) {
        case 0:
            if (!(wall_mask & secret_wall_top)) continue;
            y = room->ly - 1;
            break;
        case 1:
            if (!(wall_mask & secret_wall_bottom)) continue;
            y = room->hy + 1;
            break;
        case 2:
            if (!(wall_mask & secret_wall_left)) continue;
            x = room->lx - 1;
            break;
        default:
            if (!(wall_mask & secret_wall_right)) continue;
            x = room->hx + 1;
            break;
        }
        if (!door_allowed_at(x, y)) continue;
        level_cell(x, y).terrain = terrain_sdoor;
        // These doors are plainly closed, with no roll for a lock or a trap.
        set_door_state(x, y, door_closed);
        add_door_to_room(x, y, room);
        return;
    }
    impossible("couldn't create secret door on any walls 0x%x", static_cast<unsigned>(wall_mask));
}

// ---------------------------------------------------------------------------
// Niches.

bool find_niche_spot(room_info *room, int *dy, int *x, int *y) {
    map_pos spot;
    // A coin toss picks the bottom wall (dy 1) or the top wall (dy -1); niches are not cut into
    // the side walls. dy points from the room outwards.
    if (rand_below(2)) {
        *dy = 1;
        find_door_position(&spot, room->lx, room->hy + 1, room->hx, room->hy + 1);
    } else {
        *dy = -1;
        find_door_position(&spot, room->lx, room->ly - 1, room->hx, room->ly - 1);
    }
    *x = spot.x;
    *y = spot.y;
    // by is the row of the niche behind the wall and fy the room's row in front of it. With hy = 8
    // and the bottom wall, y = 9, by = 10 and fy = 8.
    int bx = *x, by = *y + *dy, fy = *y - *dy;
    // Only solid stone may become a niche; otherwise it would cut into another room or a corridor.
    // The outputs are already filled in on failure, so callers must go by the result.
    if (!within_map_array(bx, by) || bx == 0 || level_cell(bx, by).terrain != terrain_stone) return false;
    if (!within_map_array(bx, fy) || bx == 0) return false;
    int front = level_cell(bx, fy).terrain;
    // The range test relies on the order of the terrain values: everything from stairs through
    // altar is refused, as is water, because the square in front must be fit to stand on and
    // engrave.
    return !is_water_type(front) &&
           !(front >= terrain_stairs && front <= terrain_altar);
}

// Makes at most one niche. Each of the eight attempts draws a room anew, and if none suits the
// level silently goes without.
void make_niche(int trap_kind) {
    if (door_count >= DOORMAX || room_count <= 0) return;
    for (int attempt = 0; attempt < 8; ++attempt) {
        room_info *room = &room_table[rand_below(room_count)];
        if (room->kind != room_ordinary) continue;
        // A room with a single door is passed over four times in five, so niches tend to go to
        // better connected rooms.
        if (room->door_count == 1 && rand_below(5)) continue;
        int dy, x, y;
        if (!find_niche_spot(room, &dy, &x, &y)) continue;
        int nx = x, ny = y + dy;
        // A niche with a trap is hidden twice, by a secret corridor square and a secret door. One
        // untrapped niche in four is built the same way.
        if (trap_kind || rand_below(4) == 0) {
            level_cell(nx, ny).terrain = terrain_scorr;
            if (trap_kind) {
                int kind = trap_kind;
                // Where falling to a lower level is not allowed, a hole or trap door is swapped
                // for a falling rock trap before anything is created.
                if ((kind == trap_hole || kind == trap_trap_door) && !fall_through_allowed(hero.level))
                    kind = trap_falling_rock;
                if (level_trap *t = create_trap_at(nx, ny, kind)) {
                    if (kind != trap_falling_rock) t->once = true;
                    if (const char *text = niche_engraving(kind)) {
                        // The text goes on the room's floor at y - dy, in front of the door, and
                        // is then partly rubbed out.
                        add_engraving(x, y - dy, text, 0, 1);
                        rub_out_engraving_at(x, y - dy, 5);
                    }
                }
            }
            make_door_at(x, y, room, terrain_sdoor);
        } else {
            level_cell(nx, ny).terrain = terrain_corridor;
            if (rand_below(7)) {
                make_door_at(x, y, room, rand_below(5) ? terrain_sdoor : terrain_door);
            } else {
                // One time in seven within this branch no door is made at all and the wall stays
                // whole. The teleportation scroll is left out on levels that forbid teleporting.
                if (!(current_level.level_flags.features & level_no_teleport))
                    make_object_at(kind_scroll_teleportation, nx, ny, true, false);
                if (rand_below(3) == 0) make_random_object_at(0, nx, ny, true);
            }
        }
        return;
    }
}

void make_vault_teleporter_niche() { make_niche(trap_teleport); }

// Rolls from 1 to room_count / 2 + 1 niches; with 9 rooms that is 1 to 5. Level teleporters need a
// depth over 15, trap doors a depth of 6 to 24.
void scatter_niches() {
    int count = roll_die(room_count / 2 + 1);
    int depth = level_depth(hero.level);
    bool level_teleporter = !(current_level.level_flags.features & level_no_teleport) && depth > 15;
    bool trap_door = depth > 5 && depth < 25;
    while (count-- > 0) {
        if (level_teleporter && rand_below(6) == 0) {
            // The flag is cleared before the attempt, so a level gets at most one of this kind,
            // and a failed make_niche is not tried again.
            level_teleporter = false;
            make_niche(trap_level_teleport);
        } else if (trap_door && rand_below(6) == 0) {
            trap_door = false;
            make_niche(trap_trap_door);
        } else {
            make_niche(0);
        }
    }
}

// ---------------------------------------------------------------------------
// The vault.

bool make_reserved_vault() {
    // An x of -1 means that no corner was reserved. w and h are distances to the far corner, so 1
    // and 1 describe a vault of 2 by 2 squares.
    if (vault_corner.x == -1) return false;
    int x = vault_corner.x, y = vault_corner.y, w = 1, h = 1;
    if (!room_space_ok(&x, &w, &y, &h, true)) {
        // The reserved place no longer fits, so a new one is sought among the free rectangles. The
        // result is read from the table slot just past the last counted room.
        if (free_rect_count <= 0 || !make_room_in_space(-1, -1, 2, 2, -1, -1, room_vault, 1)) return false;
        x = room_table[room_count].lx;
        y = room_table[room_count].ly;
        w = h = 1;
        if (!room_space_ok(&x, &w, &y, &h, true)) {
            // An hx of -1 marks the slot as unused again, so the rejected room is not taken for a
            // real one.
            room_table[room_count].hx = -1;
            return false;
        }
    }
    vault_corner = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
    if (!append_room(x, y, x + w, y + h, true, room_vault, false)) return false;
    current_level.level_flags.special_rooms |= level_has_vault;
    stock_special_room(&room_table[room_count - 1], false);
    // The portal is offered the vault's far corner: with a corner at (30, 8) that is (31, 9).
    // place_vault_portal decides whether it is really made.
    place_vault_portal(x + w, y + h);
    if (!(current_level.level_flags.features & level_no_teleport) && rand_below(3) == 0)
        make_vault_teleporter_niche();
    return true;
}

namespace {

// The branch into the treasury's dungeon, or none when the description has
// no such dungeon (or it was left out of this game).
branch_info *treasury_branch() {
    // The index is checked before the name is read, since a branch end may hold a number outside
    // the table of dungeons.
    for (branch_info *b = branches; b; b = b->next) {
        int d = b->second.dungeon;
        if (d >= 0 && d < dungeon_count && std::strcmp(dungeons[d].name, "Fort Ludios") == 0) return b;
    }
    return nullptr;
}

// The first branch leading to this dungeon decides the answer; its near end must be the hero's
// level.
bool quest_entry_level() {
    for (branch_info *b = branches; b; b = b->next) {
        int d = b->second.dungeon;
        if (d >= 0 && d < dungeon_count && std::strcmp(dungeons[d].name, "The Quest") == 0)
            return b->first == hero.level;
    }
    return false;
}

}  // namespace

void place_vault_portal(int x, int y) {
    branch_info *branch = treasury_branch();
    if (!branch) return;
    level_id *end;
    // One end of the branch is the treasury itself. The other is the end to be filled in, and
    // which of the two it is depends on how the branch was stored.
    if (dungeon_landmarks.knox == branch->first) {
        end = &branch->second;
    } else {
        if (find_level_branch(hero.level)) return;
        end = &branch->first;
    }
    // A dungeon number within the table means that this end already has its level, so the portal
    // is not placed twice. An unset end holds a number beyond the table.
    if (end->dungeon < dungeon_count) return;
    if (!gflags.debug_mode && rand_below(3)) return;
    int depth = level_depth(hero.level);
    // The level must lie in the Oracle's dungeon, deeper than 10 and above Medusa, and must not
    // hold the quest's entry.
    if (hero.level.dungeon != dungeon_landmarks.oracle.dungeon || quest_entry_level() || depth <= 10 ||
        depth >= level_depth(dungeon_landmarks.medusa))
        return;
    *end = hero.level;
    // The end has to be set first: the branch is filed with its new level, and place_branch_exit
    // compares that level with the hero's to find the destination.
    insert_branch(branch, true);
    place_branch_exit(branch, x, y);
}

// ---------------------------------------------------------------------------
// The branch exit.

room_info *pick_branch_room(map_pos *out) {
    // A level without rooms gets a maze square and a null room, so callers can't count on a room.
    if (room_count <= 0) {
        mazexy(out);
        return nullptr;
    }
    room_info *room;
    // With three rooms or more, stair rooms and special rooms are avoided for up to 100 draws,
    // after which the last draw stands. With one or two rooms any will do.
    if (room_count > 2) {
        // A stairway's room counts only while the stairway exists: a level
        // without up (or down) stairs still holds the room of the last one.
        auto holds_stairs = [](const room_info *r) {
            return (down_stairs.x && r == down_stairs.room) || (up_stairs.x && r == up_stairs.room);
        };
        int tries = 0;
        do {
            room = &room_table[rand_below(room_count)];
        } while ((holds_stairs(room) || room->kind != room_ordinary) && ++tries < 100);
    } else {
        room = &room_table[rand_below(room_count)];
    }
    // Ordinary rooms always have a free floor square; the search is bounded
    // all the same and ends with a scan of the room.
    auto fits = [](int x, int y) {
        int t = level_cell(x, y).terrain;
        return !square_occupied(x, y) && (t == terrain_corridor || t == terrain_room);
    };
    for (int tries = 0; tries < 1000; ++tries) {
        if (!random_room_spot(room, out)) {
            impossible("Can't place branch!");
            continue;
        }
        if (fits(out->x, out->y)) return room;
    }
    for (int x = room->lx; x <= room->hx; ++x)
        for (int y = room->ly; y <= room->hy; ++y)
            if (fits(x, y)) {
                *out = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
                return room;
            }
    // Column 0 serves as the sign for "no square found"; place_branch_exit gives up when it sees
    // it.
    out->x = 0;
    return room;
}

void place_branch_exit(branch_info *branch, int x, int y) {
    // One exit per level. A vault portal placed earlier sets branch_placed too, so a later call
    // for another branch does nothing.
    if (!branch || branch_placed) return;
    room_info *room;
    if (x) {
        room = room_containing(x, y);
    } else {
        map_pos spot = {0, 0};
        room = pick_branch_room(&spot);
        x = spot.x;
        y = spot.y;
    }
    // Set before the square is checked, so a failed search also counts as the level's one attempt.
    branch_placed = true;
    if (!within_map_array(x, y) || x == 0) return;
    bool first_end = branch->first == hero.level;
    // Two kinds lack stairs at one end: branch_connection at the first, branch_one_way_stairs at
    // the second. Portals are dealt with before this value is used.
    bool stairs = first_end ? branch->kind != branch_connection : branch->kind != branch_one_way_stairs;
    level_id destination = first_end ? branch->second : branch->first;
    if (branch->kind == branch_portal) {
        make_magic_portal(x, y, destination);
    } else if (stairs) {
        branch_stairs.x = static_cast<int8_t>(x);
        branch_stairs.y = static_cast<int8_t>(y);
        branch_stairs.destination = destination;
        // The direction is stored for the first end and reversed at the second: if the first end
        // leads down, the stairs here lead up.
        branch_stairs.up = first_end ? branch->first_leads_up : !branch->first_leads_up;
        branch_stairs.room = room;
        level_cell(x, y).terrain = terrain_stairs;
        set_door_state(x, y, branch_stairs.up ? stairs_leads_up : stairs_leads_down);
    }
}
