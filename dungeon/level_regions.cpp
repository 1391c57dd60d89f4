// Level regions and the fix-ups of a loaded special level: the stairs,
// portals, branch exit and arrival areas that the file gives as areas, the
// water plane's set-up, the touches particular landmark levels need, and the
// level's arrival message.

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/roles.h"
#include "display/detection.h"
#include "dungeon/dungeon.h"
#include "dungeon/level_creation.h"
#include "dungeon/special_level_file.h"
#include "dungeon/special_levels.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/random_objects.h"
#include "storage/game_end.h"

namespace {

// The level test keeps an unplaced landmark from matching.
bool on_level(const level_id &landmark) { return landmark.level != 0 && hero.level == landmark; }

room_info *first_room_of_kind(int kind) {
    for (int i = 0; i < room_count; ++i)
        if (room_table[i].kind == kind) return &room_table[i];
    return nullptr;
}

// A statue on the square whose kind does not resist stoning.
void medusa_statue_at(int x, int y, bool named_from_scores) {
    object *statue = make_corpse_or_statue(kind_statue, nullptr, -1, x, y, true);
    if (!statue) return;
    if (named_from_scores) {
        // Naming may hand back a different object, which then takes the statue's place in the
        // steps below; on null the first statue stays.
        if (object *named = name_from_score_file(statue)) statue = named;
    }
    // Draws new kinds until one neither resists stoning nor turns to a stone golem. The number is
    // checked before kind_of is called with it. After 100 draws the last kind stays, whatever it
    // is.
    for (int tries = 0; tries < 100 && valid_kind_number(statue->corpse_kind) &&
                        ((kind_of(statue->corpse_kind)->resistances & mres::stoning) ||
                         turns_to_stone_golem(kind_of(statue->corpse_kind)));
         ++tries) {
        statue->corpse_kind = random_figure_kind();
        // The weight depends on the kind, so each new kind needs it worked out again.
        statue->weight = static_cast<uint32_t>(object_weight(statue));
    }
}

// Works in room 0: one to four statues named from the scores, then one more that gets such a name
// half the time. A statue whose square is not found, or for the first group not valid, is dropped
// and not retried, so fewer may appear.
void medusa_touches() {
    room_info *room = room_count > 0 ? &room_table[0] : nullptr;
    if (!room) return;
    for (int n = roll_die(4); n > 0; --n) {
        map_pos m;
        if (!random_room_spot(room, &m)) continue;
        if (spot_is_valid_for(m.x, m.y, nullptr, 0)) medusa_statue_at(m.x, m.y, true);
    }
    map_pos m;
    if (random_room_spot(room, &m)) medusa_statue_at(m.x, m.y, rand_below(2) == 0);
}

// Turns the graveyard room into an ordinary one full of gold. The room's kind, the level's
// special-room bit and its graveyard feature all have to change together, or the level would still
// count as having a graveyard.
void treasury_touches() {
    room_info *room = first_room_of_kind(room_graveyard);
    if (!room) return;
    room->kind = room_ordinary;
    current_level.level_flags.special_rooms =
        static_cast<uint8_t>(current_level.level_flags.special_rooms & ~level_has_graveyard_room);
    current_level.level_flags.features = static_cast<uint8_t>(current_level.level_flags.features & ~level_graveyard);
    for (int x = room->lx; x <= room->hx; ++x)
        for (int y = room->ly; y <= room->hy; ++y) {
            // Each square gets 600 to 899 gold.
            make_gold_at(rand_below(300) + 600, x, y);
            // One dry square in three gets a trap, and two of three traps are land mines: about 2
            // in 9 squares hold a mine and 1 in 9 a spiked pit.
            if (rand_below(3) == 0 && !is_water_square(x, y))
                create_trap_at(x, y, rand_below(3) ? trap_land_mine : trap_spiked_pit);
        }
}

// Shows the text one line at a time, skipping empty lines, so "a\n\nb" gives two messages. The
// text is cleared at the end so that it is not shown again on a later level.
void show_arrival_message() {
    const std::string &text = loaded_arrival_message;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // The text goes through "%s" because a percent sign in it would otherwise be read as a
        // format.
        if (!line.empty()) show_message("%s", line.c_str());
        start = end + 1;
    }
    loaded_arrival_message.clear();
}

// A name starting with a digit is a level number in the hero's dungeon, so "12" means its level
// 12. Other names are looked up among the special levels, and an unknown or empty one leads back
// to the hero's own level.
level_id portal_destination(const std::string &name) {
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0])))
        return {hero.level.dungeon, static_cast<int8_t>(std::atoi(name.c_str()))};
    if (special_level_info *s = find_special_level_by_name(name.c_str())) return s->placed;
    return {hero.level.dungeon, hero.level.level};
}

void set_arrival_area(arrival_area *a, const level_region &r) {
    a->lx = r.area[0];
    a->ly = r.area[1];
    a->hx = r.area[2];
    a->hy = r.area[3];
    a->exclude_lx = r.exclusion[0];
    a->exclude_ly = r.exclusion[1];
    a->exclude_hx = r.exclusion[2];
    a->exclude_hy = r.exclusion[3];
}

}  // namespace

// True when the square cannot be used: it is occupied, lies in the exclusion rectangle with its
// edges, or has the wrong terrain. Room and air squares will do; a corridor will do only on a maze
// level.
bool bad_region_spot(int x, int y, const int8_t exclusion[4]) {
    if (square_occupied(x, y)) return true;
    if (x >= exclusion[0] && x <= exclusion[2] && y >= exclusion[1] && y <= exclusion[3]) return true;
    int t = level_cell(x, y).terrain;
    bool maze = current_level.level_flags.features & level_is_maze;
    return !((t == terrain_corridor && maze) || t == terrain_room || t == terrain_air);
}

// Tries one square and returns whether the thing was placed. Unforced, it gives up at any
// obstacle; forced, it may remove a trap and move a monster out of the way.
bool put_level_region_here(int x, int y, const int8_t exclusion[4], int kind, bool forced, const char *destination) {
    if (bad_region_spot(x, y, exclusion)) {
        if (!forced) return false;
        level_trap *t = trap_at_spot(x, y);
        // Magic portals are spared. The square is then tested again, since the exclusion, the
        // terrain or something else on it can still rule it out.
        if (t && t->kind != trap_magic_portal) remove_trap(t);
        if (bad_region_spot(x, y, exclusion)) return false;
    }
    switch (kind) {
    case lev::region_down_stairs:
    case lev::region_up_stairs: mkstairs(x, y, kind == lev::region_up_stairs, nullptr); break;
    case lev::region_portal: make_magic_portal(x, y, portal_destination(destination ? destination : "")); break;
    case lev::region_branch: place_branch_exit(find_level_branch(hero.level), x, y); break;
    // Every other kind places the hero, so a monster on the square has to be moved first, and only
    // when forced.
    default: {
        monster *m = monster_at(x, y);
        if (m && !m->buried) {
            if (!forced) return false;
            rloc(m, false);
        }
        put_hero_at(x, y);
        break;
    }
    }
    return true;
}

// Tries 200 random squares of the area and then goes through all of them by force, so traps and
// monsters are disturbed only when chance finds no free square. If that fails too, it reports the
// failure and places nothing.
void place_level_region(const int8_t area_in[4], const int8_t exclusion[4], int kind, const char *destination) {
    int left = area_in[0], top = area_in[1], right = area_in[2], bottom = area_in[3];
    // A left edge of 0 stands for the whole map. On a level with rooms, a branch is instead handed
    // to place_branch_exit with no square chosen.
    if (left == 0) {
        if (kind == lev::region_branch && room_count > 0) {
            place_branch_exit(find_level_branch(hero.level), 0, 0);
            return;
        }
        left = 1;
        top = 1;
        right = map_columns - 1;
        bottom = map_rows - 1;
    }
    // An area off the map or turned inside out holds no square.
    if (left < 1) left = 1;
    if (top < 0) top = 0;
    if (right > map_columns - 1) right = map_columns - 1;
    if (bottom > map_rows - 1) bottom = map_rows - 1;
    // With a single square there is nothing else to draw, so it is forced from the first try.
    bool single = left == right && top == bottom;
    if (left <= right && top <= bottom) {
        for (int tries = 0; tries < 200; ++tries) {
            int x = left + rand_below(right - left + 1), y = top + rand_below(bottom - top + 1);
            if (put_level_region_here(x, y, exclusion, kind, single, destination)) return;
        }
        for (int x = left; x <= right; ++x)
            for (int y = top; y <= bottom; ++y)
                if (put_level_region_here(x, y, exclusion, kind, true, destination)) return;
    }
    impossible("Couldn't place lregion type %d!", kind);
}

// The destination is set only once the trap exists; if none could be made, the failure is reported
// and the level goes without this portal.
void make_magic_portal(int x, int y, level_id destination) {
    level_trap *t = create_trap_at(x, y, trap_magic_portal);
    if (!t) {
        impossible("portal on top of portal??");
        return;
    }
    t->destination = destination;
}

// Runs once the level file is loaded: water set-up first, then the regions, then the landmark
// touches, and last the message. It uses up the message and the region list, so neither carries
// over to the next level.
void special_level_fixups() {
    // A flag still set here comes from an earlier water level, so its bubbles and the hero's
    // under-water state are cleared away. Otherwise the set-up runs if this level is the water
    // plane.
    if (water_plane_active) {
        water_plane_active = false;
        hero.state_bits = static_cast<uint8_t>(hero.state_bits & ~state_under_water);
        free_bubbles();
    } else if (on_water_level()) {
        current_level.level_flags.features =
            static_cast<uint8_t>(current_level.level_flags.features & ~level_keeps_memory);
        water_plane_active = true;
        setup_water_level();
    }
    bool branch_given = false;
    for (const level_region &r : loaded_level_regions) {
        switch (r.kind) {
        case lev::region_down_stairs:
        case lev::region_up_stairs:
        case lev::region_portal: place_level_region(r.area, r.exclusion, r.kind, r.name.c_str()); break;
        case lev::region_branch:
            place_level_region(r.area, r.exclusion, r.kind, r.name.c_str());
            branch_given = true;
            break;
        default:
            // A teleport region serves arrivals from both directions and fills both areas; the two
            // arrival kinds fill one each.
            if (r.kind == lev::region_teleport || r.kind == lev::region_arrival_from_below)
                set_arrival_area(&arrival_from_below, r);
            if (r.kind == lev::region_teleport || r.kind == lev::region_arrival_from_above)
                set_arrival_area(&arrival_from_above, r);
            break;
        }
    }
    // A level with a branch needs its exit even when the file names no region for it. The zero
    // area makes place_level_region choose among the rooms or over the whole map.
    if (!branch_given && find_level_branch(hero.level)) {
        const int8_t none[4] = {0, 0, 0, 0};
        place_level_region(none, none, lev::region_branch, nullptr);
    }
    // Number 0 is the main dungeon, so a dovarod number of 0 means there is no such dungeon and
    // must not match.
    if (dungeon_landmarks.dovarod_dungeon && hero.level.dungeon == dungeon_landmarks.dovarod_dungeon)
        map_level_in_advance();
    // The tests form one chain, so a level gets the touches of the first landmark it matches and
    // no others.
    if (on_level(dungeon_landmarks.medusa)) {
        medusa_touches();
    } else if (on_level(dungeon_landmarks.wizard1)) {
        if (room_info *r = first_room_of_kind(room_graveyard)) make_secret_door_on_walls(r, 14);
    } else if (on_level(dungeon_landmarks.knox)) {
        treasury_touches();
    } else if ((in_quest_branch(hero.level) && hero_role_index() == role_priest) || on_level(dungeon_landmarks.castle)) {
        current_level.level_flags.features |= level_graveyard;
    } else if (on_level(dungeon_landmarks.sanctum)) {
        if (room_info *r = first_room_of_kind(room_temple)) make_secret_door_on_walls(r, 15);
    } else if (on_level(dungeon_landmarks.orcus)) {
        // Shopkeepers without hit points left are passed over.
        for (monster *m = current_level.fmon; m; m = m->next)
            if (m->shopkeeper && m->hit_points > 0) remove_monster_no_corpse(m);
    }
    show_arrival_message();
    loaded_level_regions.clear();
}
