// Special rooms: turning a room of a new level into a shop, a throne room,
// a beehive, a graveyard, barracks, a zoo, a leprechaun hall, a cockatrice
// nest, an ant hole, a swamp or a temple, and filling it with its sleeping
// inhabitants, gold and objects; the rooms that special levels name and the
// vault are filled here too. Also the undead that rise around a square.

#include <algorithm>
#include <cstdlib>

#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/level_creation.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/shops.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/random_objects.h"

namespace {

// The barracks' soldiers, by rank.
struct squad_row {
    int kind;
    int probability;
};
// kind           percent
const squad_row barracks_table[] = {
    {mk_soldier,    80},
    {mk_sergeant,   15},
    {mk_lieutenant,  4},
    {mk_captain,     1},
};
// barracks_monster_kind draws its fallback with rand_below(4), so a row added here needs that
// number changed too.
static_assert(sizeof barracks_table / sizeof barracks_table[0] == 4);


// Gives -1 when the class has no kind to offer; callers pass that on rather than treating it as an
// error.
int kind_of_class(int monster_class) {
    const monster_kind *k = mkclass(monster_class, 0);
    return k ? monsndx(k) : -1;
}

// Held at 1 or more, since the callers use it as a factor in the bounds they give rand_below.
int difficulty() {
    int d = generation_difficulty();
    return d > 0 ? d : 1;
}

bool on_maze_level() { return current_level.level_flags.features & level_is_maze; }

// The value a map cell's room field holds for this room: the table index shifted by the offset and
// masked.
int room_number_of(const room_info *room) { return (room_number_offset + room_index(room)) & room_number_mask; }

// A random square of the room's floor that no subroom holds; false when the
// room has none.
bool room_spot(const room_info *room, map_pos *out) { return random_room_spot(room, out); }

// Replaces only the low five bits of the cell's flags with state. The higher bits survive a change
// of terrain, and the mask keeps a larger state from spilling into them.
void set_terrain(int x, int y, int terrain, int state) {
    map_cell &c = level_cell(x, y);
    c.terrain = static_cast<int8_t>(terrain);
    c.flags = static_cast<uint8_t>((c.flags & ~0x1F) | (state & 0x1F));
}

// Two times in three a large box, otherwise a chest.
object *box_at(int x, int y) { return make_object_at(rand_below(3) ? kind_large_box : kind_chest, x, y, true, false); }

// The swamp is recorded in features, the other kinds in special_rooms. A kind without a case, such
// as a shop, changes neither.
void set_room_flag(int kind) {
    level_flag_set &f = current_level.level_flags;
    switch (kind) {
    case room_throne: f.special_rooms |= level_has_throne_room; break;
    case room_swamp: f.features |= level_has_swamp; break;
    case room_vault: f.special_rooms |= level_has_vault; break;
    case room_beehive: f.special_rooms |= level_has_beehive; break;
    case room_graveyard: f.special_rooms |= level_has_graveyard_room; break;
    case room_barracks: f.special_rooms |= level_has_barracks; break;
    case room_zoo: f.special_rooms |= level_has_zoo; break;
    case room_temple: f.special_rooms |= level_has_temple; break;
    default: break;
    }
}

// Whether the room square is one populate_room fills: the room's own floor,
// away from its first door.
bool fillable_square(const room_info *room, int x, int y) {
    const map_cell &c = level_cell(x, y);
    bool doors = room->door_count > 0;
    // door_table is read only when the room has a door; the 0, 0 is a filler that the tests below
    // skip through doors.
    map_pos door = doors ? door_table[room->first_door] : map_pos{0, 0};
    // An irregular room's bounding box also covers squares that are not its own, so membership
    // goes by the cell's room number. Here only the squares touching the door, diagonals included,
    // are left out.
    if (room->irregular) {
        if (c.room != room_number_of(room)) return false;
        return !(doors && std::abs(door.x - x) <= 1 && std::abs(door.y - y) <= 1);
    }
    // Relies on the order of the terrain numbers: door and everything numbered below it is not
    // floor to fill.
    if (c.terrain <= terrain_door) return false;
    if (!doors) return true;
    // A door in a side wall clears the whole line of squares along that wall, not just the one in
    // front of it. With lx 10 and the door at x 9, all of column 10 stays empty.
    if (x == room->lx && door.x == x - 1) return false;
    if (x == room->hx && door.x == x + 1) return false;
    if (y == room->ly && door.y == y - 1) return false;
    if (y == room->hy && door.y == y + 1) return false;
    return true;
}

// The first room in table order that may become a shop.
room_info *shop_room(bool debug_choice, bool *unclosed) {
    *unclosed = false;
    // A negative hx marks the end of the table. Meeting a room in use at index room_count means
    // that mark is missing, which is reported through unclosed instead of reading on.
    for (int i = 0; i < room_table_size && room_table[i].hx >= 0; ++i) {
        if (i >= room_count) {
            *unclosed = true;
            return nullptr;
        }
        room_info *r = &room_table[i];
        if (r->kind != room_ordinary || is_up_stairs_room(r) || is_down_stairs_room(r)) continue;
        // A shop needs exactly one door; a choice made in debug mode accepts more.
        if (debug_choice ? r->door_count >= 1 : r->door_count == 1) return r;
    }
    return nullptr;
}

// Takes the percentages off a roll of 1 to 100 until nothing is left. If the first two rows held
// 40 and 20, a roll of 50 would go to 10, then -10, and pick the second. The last type takes
// whatever the earlier ones leave over.
int random_shop_type(const room_info *room) {
    int n = roll_die(100);
    int type = 0;
    for (; type < shop_type_count - 1; ++type) {
        n -= shop_types[type].probability;
        if (n <= 0) break;
    }
    int shown = shop_types[type].object_class;
    // A big room is not given over to wands or spellbooks; it becomes a general store.
    if (is_big_room(room) && (shown == wand_class || shown == spellbook_class)) type = general_store;
    return type;
}

}  // namespace

// Halves round down: lx 10 and hx 15 give x 12. The beehive in populate_room rounds up instead and
// would get 13.
map_pos room_centre(int index) {
    const room_info &r = room_table[index];
    return {static_cast<int8_t>(r.lx + (r.hx - r.lx) / 2), static_cast<int8_t>(r.ly + (r.hy - r.ly) / 2)};
}

// ---------------------------------------------------------------------------
// Who lives there.

int court_monster_kind() {
    // Difficulty only raises the upper end of the roll. At difficulty 1 it stops at 61, just
    // reaching orcs; dragons need more than 100, first possible at difficulty 15 (59 + 44 = 103).
    int i = rand_below(60) + rand_below(3 * difficulty());
    int monster_class = i > 100  ? mclass_dragon
                        : i > 95 ? mclass_giant
                        : i > 85 ? mclass_troll
                        : i > 75 ? mclass_centaur
                        : i > 60 ? mclass_orc
                        : i > 45 ? -mk_bugbear
                        : i > 30 ? -mk_hobgoblin
                        : i > 15 ? mclass_gnome
                                 : mclass_kobold;
    // The table mixes classes with single kinds; the kinds are stored negated so that the sign
    // tells them apart.
    if (monster_class < 0) return -monster_class;
    return kind_of_class(monster_class);
}

// Compares the roll with the running sums 80, 95, 99 and 100. At difficulty 1 the roll is at most
// 81, so only soldiers (1 to 79) and sergeants (80 and 81) come up.
int barracks_monster_kind() {
    int s = roll_die(difficulty() + 80);
    int sum = 0;
    int kind = -1;
    for (const squad_row &row : barracks_table) {
        sum += row.probability;
        if (sum > s) {
            kind = row.kind;
            break;
        }
    }
    // From difficulty 20 the roll can reach 100, past the last sum; then the four ranks are
    // equally likely, which is what makes captains more common deeper down.
    if (kind < 0) kind = barracks_table[rand_below(4)].kind;
    // A kind that is gone is answered with -1, not replaced by another rank.
    return kind_gone(kind) ? -1 : kind;
}

int graveyard_monster_kind() {
    int i = rand_below(100);
    int h = rand_below(difficulty());
    // h runs from 0 to difficulty - 1, so demons need difficulty 12 and vampires, tested below,
    // difficulty 10. Shallower graveyards hold only ghosts, wraiths and zombies.
    if (h > 10 && i < 10) {
        if (in_hellish_dungeon(hero.level) || in_endgame()) return kind_of_class(mclass_demon);
        int demon = pick_demon_kind(-128);
        // No demon to be had: the grave keeps a zombie instead.
        return demon >= 0 ? demon : kind_of_class(mclass_zombie);
    }
    if (h > 8 && i > 85) return kind_of_class(mclass_vampire);
    if (i < 20) return mk_ghost;
    if (i < 40) return mk_wraith;
    return kind_of_class(mclass_zombie);
}

// No dice here: the kind follows from difficulty and turn, so a hole filled while both stand still
// gets one kind of ant throughout. Difficulty 5 on turn 1 gives 6 % 3 = 0, soldier ants.
int anthole_monster_kind() {
    static const int ants[3] = {mk_soldier_ant, mk_fire_ant, mk_giant_ant};
    int kind = ants[(difficulty() + turn_count) % 3];
    return kind_gone(kind) ? -1 : kind;
}

// ---------------------------------------------------------------------------
// Choosing and filling a room.

room_info *pick_special_room(bool strict) {
    // Starts at a random room and goes once round the table, so the choice varies but the search
    // ends. It can come back empty-handed, and callers must check for null.
    if (room_count <= 0) return nullptr;
    int i = rand_below(room_count);
    for (int looked = 0; looked < room_count; ++looked) {
        room_info *r = &room_table[i];
        if (r->hx < 0) return nullptr;
        // Advanced before the tests, so that each continue below moves on to the next room.
        if (++i >= room_count) i = 0;
        if (r->kind != room_ordinary || is_up_stairs_room(r)) continue;
        // A strict caller refuses the down stairs room outright; otherwise it is let through one
        // time in three.
        if (is_down_stairs_room(r) && (strict || rand_below(3))) continue;
        // Rooms with one door are taken at once, others one time in five, or at once in debug
        // mode.
        if (r->door_count == 1 || rand_below(5) == 0 || gflags.debug_mode) return r;
    }
    return nullptr;
}

// Reads room->kind, which the caller must have set. The special square (throne or hive) is chosen
// first, then the squares are walked column by column with the monster placed before the objects,
// and the level flag is set last.
void populate_room(room_info *room) {
    int kind = room->kind;
    int d = difficulty();
    map_pos throne{0, 0}, hive{0, 0};
    long gold_budget = 0;
    if (kind == room_throne) {
        bool found = false;
        // A maze level may already have its throne on the map; that one is kept in preference to a
        // random square.
        if (on_maze_level())
            for (int x = room->lx; x <= room->hx && !found; ++x)
                for (int y = room->ly; y <= room->hy && !found; ++y)
                    if (level_cell(x, y).terrain == terrain_throne) {
                        throne = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
                        found = true;
                    }
        for (int tries = 0; !found && tries < 100; ++tries)
            if (room_spot(room, &throne) && !square_occupied(throne.x, throne.y)) found = true;
    } else if (kind == room_beehive) {
        hive = {static_cast<int8_t>(room->lx + (room->hx - room->lx + 1) / 2),
                static_cast<int8_t>(room->ly + (room->hy - room->ly + 1) / 2)};
        // The middle of an irregular room's box can lie outside the room, so the queen is moved to
        // a random square of it.
        if (room->irregular && level_cell(hive.x, hive.y).room != room_number_of(room))
            room_spot(room, &hive);
    } else if (kind == room_zoo || kind == room_leprechaun_hall) {
        gold_budget = 500L * d;
    }
    bool doors = room->door_count > 0;
    map_pos door = doors ? door_table[room->first_door] : map_pos{0, 0};

    for (int x = room->lx; x <= room->hx; ++x)
        for (int y = room->ly; y <= room->hy; ++y) {
            if (!fillable_square(room, x, y)) continue;
            if (kind == room_throne && x == throne.x && y == throne.y) continue;
            // A zoo has no case below and hands spawn_monster this -1, naming no kind.
            int monster_kind = -1;
            switch (kind) {
            case room_throne: monster_kind = court_monster_kind(); break;
            case room_barracks: monster_kind = barracks_monster_kind(); break;
            case room_graveyard: monster_kind = graveyard_monster_kind(); break;
            case room_beehive: monster_kind = x == hive.x && y == hive.y ? mk_queen_bee : mk_killer_bee; break;
            case room_leprechaun_hall: monster_kind = mk_leprechaun; break;
            case room_cockatrice_nest: monster_kind = mk_cockatrice; break;
            case room_ant_hole: monster_kind = anthole_monster_kind(); break;
            default: break;
            }
            if (monster *m = spawn_monster(monster_kind, x, y, 0)) {
                m->asleep = true;
                // The court is hostile even where a monster came out peaceful. The alignment value
                // is set after the change, so that it is worked out for a hostile monster.
                if (kind == room_throne && m->peaceful) {
                    m->peaceful = false;
                    set_kill_alignment_value(m);
                }
            }
            switch (kind) {
            case room_beehive:
                if (rand_below(3) == 0) make_object_at(kind_lump_of_royal_jelly, x, y, true, false);
                break;
            case room_graveyard:
                if (rand_below(5) == 0) make_score_named_object(kind_corpse, x, y);
                if (rand_below(10) == 0) box_at(x, y);
                if (rand_below(5) == 0) turn_into_grave(x, y, nullptr);
                break;
            case room_barracks:
                if (rand_below(20) == 0) box_at(x, y);
                break;
            case room_zoo:
            case room_leprechaun_hall: {
                // Gold grows with the fourth power of the distance from the first door: 2 across
                // and 1 down gives 25, 4 and 3 gives 625. An amount that reaches the remaining
                // budget drops to 5 times the difficulty, as does every square of a room without
                // doors.
                long n = gold_budget;
                if (doors) {
                    long dx = x - door.x, dy = y - door.y;
                    n = (dx * dx + dy * dy) * (dx * dx + dy * dy);
                }
                if (n >= gold_budget) n = 5L * d;
                // The budget pays the limit n, not the smaller sum that may be rolled. For n 25
                // the pile is 10 to 34 pieces.
                gold_budget -= n;
                make_gold_at(static_cast<int32_t>(rand_below(static_cast<int>(n > 0 ? n : 1)) + 10), x, y);
                break;
            }
            case room_cockatrice_nest:
                if (rand_below(3) == 0) {
                    if (object *statue = make_score_named_object(kind_statue, x, y)) {
                        for (int k = rand_below(5); k > 0; --k)
                            if (object *o = make_random_object(0, true)) add_to_container(statue, o);
                        // Weighed again once its contents, up to four objects, are inside.
                        statue->weight = static_cast<uint32_t>(object_weight(statue));
                    }
                }
                break;
            case room_ant_hole:
                if (rand_below(3) == 0) make_random_object_at(food_class, x, y, true);
                break;
            default: break;
            }
        }

    if (kind == room_throne) {
        // x 0 is the starting value and means no square was found for the throne.
        if (throne.x > 0) set_terrain(throne.x, throne.y, terrain_throne, 0);
        map_pos spot;
        if (room_spot(room, &spot)) {
            make_gold_at(rand_below(50 * d) + 10, spot.x, spot.y);
            if (object *chest = make_object_at(kind_chest, spot.x, spot.y, true, false)) chest->enchantment = 2;
        }
    }
    // Leprechaun halls, cockatrice nests and ant holes have no level flag.
    set_room_flag(kind);
}

// The kind has to be stored before populate_room, which takes it from the room. Nothing happens
// when no room suits.
void make_filled_room(int kind) {
    room_info *room = pick_special_room(false);
    if (!room) return;
    room->kind = static_cast<int8_t>(kind);
    populate_room(room);
}

void make_shop() {
    // In debug mode the first character of SHOPTYPE picks a type of shop or another special room.
    // One that matches nothing leaves type at -1, and the type is rolled as usual.
    const char *choice = gflags.debug_mode ? std::getenv("SHOPTYPE") : nullptr;
    int type = -1;
    if (choice) {
        switch (*choice) {
        case 'z': case 'Z': make_filled_room(room_zoo); return;
        case 'm': case 'M': make_filled_room(room_graveyard); return;
        case 'b': case 'B': make_filled_room(room_beehive); return;
        case 't': case 'T': case '\\': make_filled_room(room_throne); return;
        case 's': case 'S': make_filled_room(room_barracks); return;
        case 'a': case 'A': make_filled_room(room_ant_hole); return;
        case 'c': case 'C': make_filled_room(room_cockatrice_nest); return;
        case 'l': case 'L': make_filled_room(room_leprechaun_hall); return;
        case '_': make_temple(); return;
        case '}': make_swamp(); return;
        default: break;
        }
        int wanted = object_class_of_symbol(*choice);
        for (int i = 0; i < shop_type_count && type < 0; ++i)
            if (wanted > 0 && shop_types[i].object_class == wanted) type = i;
        if (type < 0 && (*choice == 'g' || *choice == 'G')) type = general_store;
    }
    bool unclosed = false;
    room_info *room = shop_room(choice != nullptr, &unclosed);
    if (unclosed) {
        show_message("rooms not closed by -1?");
        return;
    }
    if (!room) return;
    // The light reaches one square beyond the floor to take in the walls, hence the bounds check
    // for a room at the map's edge.
    if (!room->lit) {
        for (int x = room->lx - 1; x <= room->hx + 1; ++x)
            for (int y = room->ly - 1; y <= room->hy + 1; ++y)
                if (within_map_array(x, y)) level_cell(x, y).flags |= cell_lit;
        room->lit = true;
    }
    // Rolled only now because the type depends on the size of the room.
    if (type < 0) type = random_shop_type(room);
    // The shop type is packed into the room kind; stock_special_room subtracts room_shop_base to
    // get it back.
    room->kind = static_cast<int8_t>(room_shop_base + type);
    number_room_squares(room);
    stock_shop(type, room);
}

void make_swamp() {
    // Counts over all rounds, so only the first pool of the level's first swamp is sure to get a
    // swimmer; later pools have one chance in four.
    int eels = 0;
    // Five draws, not five swamps: a draw that hits an unsuitable room, or one already made a
    // swamp, is spent.
    for (int round = 0; round < 5 && room_count > 0; ++round) {
        room_info *room = &room_table[rand_below(room_count)];
        if (room->hx < 0 || room->kind != room_ordinary || is_up_stairs_room(room) || is_down_stairs_room(room))
            continue;
        room->kind = room_swamp;
        for (int x = room->lx; x <= room->hx; ++x)
            for (int y = room->ly; y <= room->hy; ++y) {
                monster *there = monster_at(x, y);
                // Squares in use and those beside a door keep their floor.
                if (current_level.objects[x][y] || (there && !there->buried) || trap_at_spot(x, y) ||
                    next_to_door(x, y))
                    continue;
                // A checkerboard: 10, 5 sums to 15 and becomes a pool, 11, 5 sums to 16 and stays
                // dry, which leaves diagonal ways across.
                if ((x + y) % 2) {
                    set_terrain(x, y, terrain_pool, 0);
                    if (eels == 0 || rand_below(4) == 0) {
                        // Four in five are giant eels; piranhas and electric eels share the rest
                        // evenly.
                        int eel = rand_below(5) ? mk_giant_eel : rand_below(2) ? mk_piranha : mk_electric_eel;
                        spawn_monster(eel, x, y, 0);
                        ++eels;
                    }
                } else if (rand_below(4) == 0) {
                    spawn_monster(kind_of_class(mclass_fungus), x, y, 0);
                }
            }
        set_room_flag(room_swamp);
    }
}

void make_temple() {
    room_info *room = pick_special_room(true);
    if (!room) return;
    room->kind = room_temple;
    map_pos centre = room_centre(room_index(room));
    // The alignment goes into the low flag bits. The shrine bit is therefore added with an OR
    // afterwards, as a second set_terrain would wipe the alignment.
    set_terrain(centre.x, centre.y, terrain_altar, induced_alignment(80));
    make_temple_priest(room, centre.x, centre.y, false);
    level_cell(centre.x, centre.y).flags |= altar_shrine;
    set_room_flag(room_temple);
}

void make_special_room(int kind) {
    // Any shop kind ends here; make_shop picks both the room and the type itself.
    if (kind >= room_shop_base) {
        make_shop();
        return;
    }
    switch (kind) {
    case room_swamp: make_swamp(); return;
    case room_temple: make_temple(); return;
    case room_throne: case room_beehive: case room_graveyard: case room_barracks: case room_zoo:
    case room_leprechaun_hall: case room_cockatrice_nest: case room_ant_hole:
        make_filled_room(kind);
        return;
    default: impossible("Tried to make a room of type %d.", kind); return;
    }
}

// For a room whose kind is already settled. With prefilled set, nothing is put in it, but the
// level flag is still raised.
void stock_special_room(room_info *room, bool prefilled) {
    if (!room || room->kind == room_ordinary) return;
    int kind = room->kind;
    if (!prefilled) {
        if (kind >= room_shop_base) {
            stock_shop(kind - room_shop_base, room);
            return;
        }
        switch (kind) {
        case room_throne: case room_beehive: case room_graveyard: case room_barracks: case room_zoo:
            populate_room(room);
            break;
        case room_vault:
            // Each square gets 51 pieces or more, with the range growing by 100 per level of
            // depth: 51 to 350 at depth 3. The lower limit of 1 keeps the roll valid at depth 0.
            for (int x = room->lx; x <= room->hx; ++x)
                for (int y = room->ly; y <= room->hy; ++y)
                    make_gold_at(rand_below(std::max(std::abs(level_depth(hero.level)) * 100, 1)) + 51, x, y);
            break;
        default: break;
        }
    }
    set_room_flag(kind);
}

// ---------------------------------------------------------------------------
// Rising undead.

void summon_undead_near(int x, int y, bool revive, int flags) {
    // One to five, plus one for each ten of difficulty + 1: at difficulty 19 three to seven.
    int n = roll_die(5) + (difficulty() + 1) / 10;
    while (n-- > 0) {
        int kind = graveyard_monster_kind();
        map_pos spot;
        // With no free square this riser is dropped, though it still counts towards n.
        if (!nearest_free_spot(&spot, x, y, kind >= 0 ? kind_of(kind) : nullptr)) continue;
        bool revived = false;
        if (revive)
            for (object *o = current_level.objects[spot.x][spot.y]; o && !revived;) {
                // Taken before revive_corpse, which may remove the corpse from the pile. The first
                // corpse revived ends the search and stands in for the new monster.
                object *next = o->nexthere;
                if (o->kind == kind_corpse && revive_corpse(o)) revived = true;
                o = next;
            }
        if (!revived) spawn_monster(kind, spot.x, spot.y, flags);
    }
    // The level counts as a graveyard from now on, even when nothing rose.
    current_level.level_flags.features |= level_graveyard;
}
