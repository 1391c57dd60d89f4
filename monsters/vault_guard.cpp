// The vault guard. A hero who stays in a closed vault is visited every 30
// turns; the guard comes through the wall, asks a name, and leads a hero
// that is not the owner out along a corridor dug one square per turn, which
// closes again behind the two of them wherever the hero cannot see it. A
// hero who keeps the gold, or tricks the guard, makes it an enemy.

#include "monsters/vault_guard.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_turn.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "storage/game_end.h"

namespace {

// Runs the guard's visit as a state machine spread over turns. vault_guard_check counts the hero's
// turns in a vault, spawns the guard, has it question the hero and records the break-in square;
// vault_guard_turn then warns, collects gold, opens the next square or ends the visit. The shared
// state is guard_ext, a decoded copy of bytes in the guard's record. Helpers such as
// close_fake_corridor load their own copy, so a caller must store its changes before calling them
// and load again afterwards. Squares from corridor_first up to corridor_end are still open, and
// they close oldest first.
constexpr int visit_interval = 30;

int32_t get_i32(const uint8_t *p) {
    // The number is put together byte by byte, lowest first, so the stored form does not depend on
    // the machine's byte order. The value 300 is held as 44, 1, 0, 0.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}
void put_i32(uint8_t *p, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

int terrain_at(int x, int y) { return level_cell(x, y).terrain; }
bool hero_at(int x, int y) { return hero.x == x && hero.y == y; }
// More than n squares apart in either axis.
bool farther_than(int x1, int y1, int x2, int y2, int n) { return std::abs(x1 - x2) > n || std::abs(y1 - y2) > n; }

// The index here is a plain table index, with the room number's offset already taken off.
const room_info &vault_of(const guard_ext &g) { return room_table[g.vault_room]; }

// The wall type of the vault's ring at (x, y), 0 off the ring.
int ring_wall_type(const room_info &v, int x, int y) {
    // Corners are tested before sides, because a corner lies on both a row and a column of the
    // ring. Each test looks at a single line, so the answer holds just for squares within the
    // rectangle one wider than the vault on each side.
    bool left = x == v.lx - 1, right = x == v.hx + 1, top = y == v.ly - 1, bottom = y == v.hy + 1;
    if (top && left) return terrain_tlcorner;
    if (top && right) return terrain_trcorner;
    if (bottom && left) return terrain_blcorner;
    if (bottom && right) return terrain_brcorner;
    if (top || bottom) return terrain_hwall;
    if (left || right) return terrain_vwall;
    return terrain_stone;
}

void make_doorway(int x, int y) {
    map_cell &c = level_cell(x, y);
    c.terrain = terrain_door;
    // The low five flag bits are cleared, since they belonged to the old terrain, and the upper
    // three are kept.
    c.flags = static_cast<uint8_t>(c.flags & ~0x1F);
}

// The guard also waits out a hero fainted from hunger.
bool hero_helpless_or_fainted() { return hero_helpless() || hero_is_fainted(); }

// The name the guard goes by in its lines: no article.
const char *guard_name(const monster *guard) { return monster_bare_name(guard); }

// The guard leaves play without dying.
void remove_guard(monster *guard) { remove_monster_no_corpse(guard); }

// Takes the guard off its square, to wait at 0, 0.
void park_off_map(monster *guard, guard_ext &g) {
    // An x of 0 means the guard is already off the map, so there is no square to clear.
    if (guard->x) {
        int x = guard->x, y = guard->y;
        remove_monster_at(x, y);
        update_square(x, y);
    }
    guard->x = guard->y = 0;
    // The last position must go to 0 as well: vault_guard_turn gives up when the guard is more
    // than one square from it. The caller has to store g afterwards.
    g.last_x = g.last_y = 0;
}

// The corridor's next square: its old terrain noted, then opened.
void add_corridor_square(guard_ext &g, int x, int y, int old_terrain) {
    // The bound is checked before the write, as the array has a fixed size.
    if (g.corridor_end >= guard_corridor_capacity) panic("fakecorr overflow");
    // The callers have changed the cell's terrain by now, so the old terrain has to be passed in
    // and cannot be read from the map here.
    g.corridor[g.corridor_end++] = {static_cast<int8_t>(x), static_cast<int8_t>(y), static_cast<int8_t>(old_terrain)};
    mark_sight_clear(x, y);
    if (is_in_sight(x, y)) update_square(x, y);
}

// The guard's whistle, or the sight of it coming.
void give_alarm(const monster *guard) {
    if (!is_in_sight(guard->x, guard->y) || !hero_sees_monster(guard))
        msg_you_hear("the shrill sound of a guard's whistle.");
    else if (farther_than(guard->x, guard->y, hero.x, hero.y, 2))
        msg_you("see an angry %s approaching.", guard_name(guard));
    else
        msg_you("are confronted by an angry %s.", guard_name(guard));
}

// Collapses runs of blanks to one and trims both ends.
void collapse_blanks(char *text) {
    // Works in place: the writing position never gets ahead of the reading one. Starting as if a
    // blank had been seen drops the leading ones, so "  a   b " becomes "a b".
    char *out = text;
    bool blank = true;
    for (const char *in = text; *in; ++in) {
        bool here = *in == ' ' || *in == '\t';
        if (here && blank) continue;
        *out++ = here ? ' ' : *in;
        blank = here;
    }
    // After the loop at most one trailing blank can be left.
    if (out > text && out[-1] == ' ') --out;
    *out = 0;
}

// Step 2: the real corridor square the guard leads to, scanning rings
// around the hero outward.
bool find_goal(int *gx, int *gy) {
    // Each ring is the edge of a square with the hero at its centre, so the first hit lies on the
    // nearest ring that qualifies.
    for (int d = 2; d < map_columns; ++d) {
        bool skip_ring = false;
        for (int y = hero.y - d; y <= hero.y + d && !skip_ring; ++y) {
            if (y < 0 || y >= map_rows) continue;
            bool full_row = y == hero.y - d || y == hero.y + d;
            // The top and bottom rows are walked square by square. The rows between jump by 2 * d,
            // which visits just the two ends.
            for (int x = hero.x - d; x <= hero.x + d; x += full_row ? 1 : 2 * d) {
                if (x < 1 || x >= map_columns) continue;
                if (terrain_at(x, y) != terrain_corridor) continue;
                // The neighbour one step back toward the hero must be stone or corridor. Otherwise
                // the rest of this ring is given up and the search goes on one ring farther out.
                int t = terrain_at(x + sign_of(hero.x - x), y + sign_of(hero.y - y));
                if (t == terrain_stone || t == terrain_corridor) {
                    *gx = x;
                    *gy = y;
                    return true;
                }
                skip_ring = true;
                break;
            }
        }
    }
    return false;
}

// Step 3: where the guard breaks in, or false when it cannot.
bool find_entry(int gx, int gy, int *ex, int *ey) {
    int x = hero.x, y = hero.y;
    // A hero who is not on room floor, for example in a gap in the wall, starts from a
    // neighbouring floor square instead, straight neighbours before diagonal ones.
    if (terrain_at(x, y) != terrain_room) {
        static const int order[8][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
        for (const auto &d : order)
            if (within_map_array(x + d[0], y + d[1]) && terrain_at(x + d[0], y + d[1]) == terrain_room) {
                x += d[0];
                y += d[1];
                break;
            }
    }
    // Walks over the floor toward the goal, a step at a time along the longer remaining axis, and
    // stops at the first square that is not floor. With the goal 10 columns and 3 rows away, the
    // first step is sideways; ties go sideways too.
    while (on_playable_map(x, y) && terrain_at(x, y) == terrain_room) {
        if (std::abs(gx - x) >= std::abs(gy - y)) x += sign_of(gx - x);
        else y += sign_of(gy - y);
    }
    // Still being on the hero's square means there was no floor to walk from, and the sides are
    // tried instead.
    if (!hero_at(x, y)) {
        *ex = x;
        *ey = y;
        return true;
    }
    // Accepts a neighbour of the hero that is the given wall type or a door, and writes the result
    // only on success.
    auto try_side = [&](int dx, int dy, int wall) {
        int t = terrain_at(hero.x + dx, hero.y + dy);
        if (t != wall && t != terrain_door) return false;
        *ex = hero.x + dx;
        *ey = hero.y + dy;
        return true;
    };
    return try_side(1, 0, terrain_hwall) || try_side(-1, 0, terrain_hwall) || try_side(0, 1, terrain_vwall) ||
           try_side(0, -1, terrain_vwall);
}

// Steps 6 to 11 of the arrival: the guard, in the wall, speaks to the hero.
// False when it left again.
bool question_hero(monster *guard) {
    // A hidden or disguised hero is not questioned. The guard is removed here, so after a false
    // result the caller must leave the pointer alone.
    if (hero_monster.disguise_type == disguise_object || hero_hiding()) {
        if (hero_monster.disguise_type == disguise_object && hero_monster.disguise != kind_gold_piece)
            msg_quoted_speech("Hey! Who left that %s in here?", mimicked_object_name(&hero_monster));
        show_message("Puzzled, %s turns around and leaves.", subject_pronoun(guard));
        remove_guard(guard);
        return false;
    }
    if (has_property(prop_strangled) || (hero_monster.kind && hero_monster.kind->sound == sound_silent) || hero_helpless_or_fainted()) {
        msg_quoted_speech("I'll be back when you're ready to speak to me!");
        remove_guard(guard);
        return false;
    }
    halt_occupation();
    // Cancels the rest of a counted command, so it does not run on after the talk.
    if (multi_turns > 0) multi_turns = 0;
    char answer[player_name_size + 40] = {};
    // Asks up to five times until the answer starts with a letter. After that the last answer
    // counts, even an empty one, which is also what remains when no input function is set.
    for (int tries = 5; tries > 0; --tries) {
        answer[0] = 0;
        if (active_port.read_line)
            active_port.read_line("\"Hello stranger, who are you?\" -", answer, sizeof answer);
        collapse_blanks(answer);
        if (std::isalpha(static_cast<unsigned char>(answer[0]))) break;
    }
    // The comparison ignores case and runs over the length of the player's name, so an answer that
    // merely begins with the name passes. Just heroes of alignment 1 pay for a lie.
    if (hero.alignment_type == 1 && strncasecmp(answer, player_name, std::strlen(player_name)) != 0)
        change_alignment_record(-1);
    if (!strcasecmp(answer, "Croesus") || !strcasecmp(answer, "Kroisos") || !strcasecmp(answer, "Creosote")) {
        // The claim works while no Croesus has died. Afterwards it makes the guard hostile and
        // leaves it in place, and the false result means that no corridor is begun.
        if (!kind_vitals[mk_croesus].died) {
            msg_quoted_speech("Oh, yes, of course.  Sorry to have disturbed you.");
            remove_guard(guard);
        } else {
            anger_monster(guard);
            msg_quoted_speech("Back from the dead, are you?  I'll remedy that!");
            if (!guard->wielded) {
                guard->weapon_check = weapon_check_hand;
                monster_wields_chosen(guard);
            }
        }
        return false;
    }
    msg_quoted_speech("I don't know you.");
    // Gold inside containers counts too, and is named separately when the purse itself is empty.
    if (!hero.gold && !gold_in_containers()) {
        msg_quoted_speech("Please follow me.");
    } else {
        if (!hero.gold) msg_quoted_speech("You have hidden gold.");
        msg_quoted_speech("Most likely all your gold was stolen from this vault.");
        msg_quoted_speech("Please drop that gold and follow me.");
    }
    return true;
}

// The guard is done: it goes off the map, the walls come back and the
// corridor closes where it may. The move result.
int guard_leaves(monster *guard, guard_ext &g, bool quiet) {
    // Has to be asked before the guard is parked, when it still stands on its square.
    bool noticed = hero_perceives_monster(guard);
    int old_x = guard->x, old_y = guard->y;
    // Stored first because restoring the walls reads the extension again, and the reload
    // afterwards picks up what is there then.
    store_guard_ext(guard, g);
    restore_vault_walls(guard);
    g = load_guard_ext(guard);
    park_off_map(guard, g);
    store_guard_ext(guard, g);
    // With the guard off its square, the corridor may now close completely, which removes the
    // guard. If squares stay open, it waits at 0, 0 for a later turn.
    vanish_if_corridor_closed(guard);
    if (guard->hit_points <= 0) return -2;
    // The departure also counts as unseen when the hero is neither in the corridor nor able to see
    // the guard's old square.
    if (!in_fake_corridor(guard, hero.x, hero.y) && !is_could_see(old_x, old_y)) return -2;
    if (!quiet && noticed) show_message("Suddenly, the %s disappears.", guard_name(guard));
    return 1;
}

// Step 7: gold dropped on the open corridor; true when there was some,
// with the move result in *result.
bool pick_up_corridor_gold(monster *guard, guard_ext &g, int *result) {
    int gx = 0, gy = 0;
    // The loop runs to the end, so with several piles the one nearest the new end is taken. An x
    // of 0 stands for none found.
    for (int i = g.corridor_first; i < g.corridor_end; ++i)
        if (gold_pile_at(g.corridor[i].x, g.corridor[i].y)) {
            gx = g.corridor[i].x;
            gy = g.corridor[i].y;
        }
    if (!gx) return false;
    object *gold = gold_pile_at(gx, gy);
    // A pile under the hero is taken without the guard going there, since that square is occupied.
    if (hero_at(gx, gy)) {
        guard->gold += gold->quantity;
        obj_extract_self(gold);
        dealloc_obj(gold);
        update_square(gx, gy);
    } else {
        int from_x = guard->x, from_y = guard->y;
        bool moved = from_x != gx || from_y != gy;
        if (moved) {
            // Another monster on the pile is sent elsewhere before the guard is put there.
            if (monster *other = unburied_monster_at(gx, gy); other && other != guard) {
                if (hero_sees_monster(other)) msg_quoted_speech("Out of my way, scum!");
                rloc(other, false);
            }
            if (from_x) remove_monster_at(from_x, from_y);
            // The guard stands on the pile just for the pickup and is put back below, so its place
            // in the corridor is unchanged when the turn goes on.
            put_monster_at(guard, gx, gy);
        }
        monster_picks_up_gold(guard);
        if (is_in_sight(gx, gy))
            show_message("%s%s picks up the gold.", monster_the_name_cap(guard),
                         guard->peaceful ? " calms down and" : "");
        if (moved) {
            remove_monster_at(gx, gy);
            // A guard that came from off the map goes back to 0, 0 instead of to a square.
            if (from_x) put_monster_at(guard, from_x, from_y);
            else guard->x = guard->y = 0;
            update_square(gx, gy);
            if (from_x) update_square(from_x, from_y);
        }
    }
    if (guard->peaceful) {
        // At 5 the guard is one step short of its last warning: if the hero still carries gold,
        // vault_guard_turn first shouts and sets 6, and turns hostile the time after.
        g.warnings = 5;
        *result = 0;
    } else {
        *result = -1;
    }
    return true;
}

// Step 9: the square the guard opens next; false when the lead is over
// (released set), with the square to add (if any) in *x, *y.
bool next_lead_square(monster *guard, guard_ext &g, bool hero_in_vault, int *nx, int *ny) {
    int x = guard->x, y = guard->y;
    // Once the hero is out of the vault, a neighbouring square that already leads somewhere ends
    // the lead.
    if (!hero_in_vault) {
        for (int cx = x - 1; cx <= x + 1; ++cx)
            for (int cy = y - 1; cy <= y + 1; ++cy) {
                // The two comparisons are equal for the centre and for diagonals, which leaves the
                // four straight neighbours.
                if ((cx != x) == (cy != y) || !on_playable_map(cx, cy)) continue;
                int t = terrain_at(cx, cy);
                if (t <= terrain_dbwall || is_water_type(t)) continue;
                // The corridor's own squares and the vault do not count as a way out.
                if (in_fake_corridor(guard, cx, cy) || vault_of_rooms(rooms_at_square(cx, cy, room_vault))) continue;
                g.released = true;
                // The way is already open here, so there is nothing to dig or to record.
                if (t >= terrain_door) {
                    *nx = 0;
                    return false;
                }
                // A hidden corridor becomes an ordinary one and other barriers become a doorway.
                // The square is then recorded with its old terrain, so closing the corridor hides
                // it again.
                if (t == terrain_scorr) level_cell(cx, cy).terrain = terrain_corridor;
                else make_doorway(cx, cy);
                add_corridor_square(g, cx, cy, t);
                *nx = 0;
                return false;
            }
    }
    int dx = 0, dy = 0;
    // Moves along the axis with the greater distance left, so the corridor advances in straight
    // steps. With 6 columns and 2 rows to go it digs sideways.
    if (std::abs(g.goal_x - x) >= std::abs(g.goal_y - y)) dx = sign_of(g.goal_x - x);
    else dy = sign_of(g.goal_y - y);
    int cx = x + dx, cy = y + dy;
    // Read before anything is opened, because this value is what the square returns to later.
    int old = terrain_at(cx, cy);
    bool opened = false;
    // Plain stone skips the loop and is dug out as corridor below. The loop deals with squares
    // where something already is.
    while (terrain_at(cx, cy) != terrain_stone) {
        int t = terrain_at(cx, cy);
        // The square just beyond, in the same direction: from x 5 with the next square at 6, it
        // looks at 7. Room or other open ground there makes the square between a doorway.
        int bx = cx + (cx - x), by = cy + (cy - y);
        if (on_playable_map(bx, by) && !is_water_type(t) && terrain_at(bx, by) >= terrain_room) {
            make_doorway(cx, cy);
            opened = true;
            break;
        }
        if (dy && cx != x) {
            cx = x;
            cy = y + dy;
            old = terrain_at(cx, cy);
            continue;
        }
        if (dx && cy != y) {
            cy = y;
            cx = x + dx;
            dy = 0;
            old = terrain_at(cx, cy);
            continue;
        }
        // A square that is already passable becomes a doorway too, not a corridor.
        if (t >= terrain_room) {
            make_doorway(cx, cy);
            opened = true;
        }
        break;
    }
    if (!opened) level_cell(cx, cy).terrain = terrain_corridor;
    add_corridor_square(g, cx, cy, old);
    *nx = cx;
    *ny = cy;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// The extension

guard_ext load_guard_ext(const monster *guard) {
    // A record too short for the data gives all zeros, which reads as an empty corridor.
    guard_ext g{};
    if (guard->extension_length < guard_extension_size) return g;
    const uint8_t *p = monster_extension(guard);
    g.corridor_first = get_i32(p);
    g.corridor_end = get_i32(p + 4);
    g.vault_room = get_i32(p + 8);
    g.goal_x = static_cast<int8_t>(p[12]);
    g.goal_y = static_cast<int8_t>(p[13]);
    g.last_x = static_cast<int8_t>(p[14]);
    g.last_y = static_cast<int8_t>(p[15]);
    g.guard_level = {static_cast<int8_t>(p[16]), static_cast<int8_t>(p[17])};
    g.warnings = static_cast<int8_t>(p[18]);
    g.released = p[19] & 1;
    for (int i = 0; i < guard_corridor_capacity; ++i) {
        // Corridor entries are three bytes each from byte 20 on, so entry 2 starts at byte 26.
        const uint8_t *s = p + 20 + 3 * i;
        g.corridor[i] = {static_cast<int8_t>(s[0]), static_cast<int8_t>(s[1]), static_cast<int8_t>(s[2])};
    }
    // A damaged record is refused when read; keep the values usable anyway.
    if (g.corridor_end < 0 || g.corridor_end > guard_corridor_capacity) g.corridor_end = 0;
    // The end is put right first, because the start is checked against it. A bad start moves to
    // the end, which leaves no open squares.
    if (g.corridor_first < 0 || g.corridor_first > g.corridor_end) g.corridor_first = g.corridor_end;
    if (g.vault_room < 0 || g.vault_room >= room_table_size) g.vault_room = 0;
    return g;
}

void store_guard_ext(monster *guard, const guard_ext &g) {
    // A record without room for the data is left untouched, matching the zeros that load_guard_ext
    // gives for it.
    if (guard->extension_length < guard_extension_size) return;
    uint8_t *p = monster_extension(guard);
    put_i32(p, g.corridor_first);
    put_i32(p + 4, g.corridor_end);
    put_i32(p + 8, g.vault_room);
    p[12] = static_cast<uint8_t>(g.goal_x);
    p[13] = static_cast<uint8_t>(g.goal_y);
    p[14] = static_cast<uint8_t>(g.last_x);
    p[15] = static_cast<uint8_t>(g.last_y);
    p[16] = static_cast<uint8_t>(g.guard_level.dungeon);
    p[17] = static_cast<uint8_t>(g.guard_level.level);
    p[18] = static_cast<uint8_t>(g.warnings);
    p[19] = g.released ? 1 : 0;
    // The whole array is written, including squares already closed, since the two indexes tell
    // which are still open.
    for (int i = 0; i < guard_corridor_capacity; ++i) {
        uint8_t *s = p + 20 + 3 * i;
        s[0] = static_cast<uint8_t>(g.corridor[i].x);
        s[1] = static_cast<uint8_t>(g.corridor[i].y);
        s[2] = static_cast<uint8_t>(g.corridor[i].old_terrain);
    }
    p[323] = 0;
}

// ---------------------------------------------------------------------------
// Queries

int vault_of_rooms(const char *rooms) {
    for (; *rooms; ++rooms) {
        // As with temples, the result keeps the offset: it can be compared with room lists, but
        // needs the offset removed to index the table.
        int index = static_cast<uint8_t>(*rooms) - room_number_offset;
        if (index >= 0 && index < room_table_size && room_table[index].kind == room_vault)
            return static_cast<uint8_t>(*rooms);
    }
    return 0;
}

monster *find_vault_guard() {
    // The level is compared as well, so a guard bound to another level is not taken for this
    // one's.
    for (monster *m = fmon; m; m = m->next)
        if (m->hit_points > 0 && m->vault_guard && load_guard_ext(m).guard_level == hero.level) return m;
    return nullptr;
}

bool in_fake_corridor(const monster *guard, int x, int y) {
    // Looks at the stored extension, so changes still held in a caller's copy are not seen until
    // they are stored.
    guard_ext g = load_guard_ext(guard);
    // Squares before corridor_first have been closed and no longer belong to the corridor.
    for (int i = g.corridor_first; i < g.corridor_end; ++i)
        if (g.corridor[i].x == x && g.corridor[i].y == y) return true;
    return false;
}

bool vault_sound_possible() { return !vault_of_rooms(hero.rooms_here) && !find_vault_guard(); }

const char *vault_guard_chat_line(const monster *) {
    return hero.gold || gold_in_containers() ? "Please drop that gold and follow me." : "Please follow me.";
}

// ---------------------------------------------------------------------------
// The corridor and the walls

bool close_fake_corridor(monster *guard, bool force) {
    guard_ext g = load_guard_ext(guard);
    // For another level the map here is not the guard's, so nothing is touched and the corridor is
    // reported as closed.
    if (!(g.guard_level == hero.level)) return true;
    bool dead = guard->hit_points <= 0;
    bool hero_inside = in_fake_corridor(guard, hero.x, hero.y);
    // After release, squares in view may close too, as long as the hero is outside the corridor or
    // the guard is dead.
    if ((dead || !hero_inside) && g.released) force = true;
    bool opened_any = g.corridor_end > 0;
    for (; g.corridor_first < g.corridor_end; ++g.corridor_first) {
        const fake_corridor_square &s = g.corridor[g.corridor_first];
        // The hero's own square stays open while the guard lives, a square that could be seen
        // stays unless forced, and the worn ball lying on a square holds it open in either case.
        bool keep = (hero_at(s.x, s.y) && !dead) || (!force && is_could_see(s.x, s.y)) ||
                    (worn_ball && worn_ball->location == loc_floor && worn_ball->x == s.x && worn_ball->y == s.y);
        if (monster *there = unburied_monster_at(s.x, s.y)) {
            if (there->vault_guard) {
                // The guard's own square stays open even under force, which is why guard_dies
                // parks the guard before its second attempt.
                keep = true;
            } else if (!keep && !hero_inside) {
                if (there->tameness > 0) monster_yelps(there);
                rloc(there, false);
            }
        }
        if (keep) {
            // Stopping at the first square that must stay keeps the open ones in a single run. The
            // progress is stored so the next call resumes there.
            store_guard_ext(guard, g);
            return false;
        }
        level_cell(s.x, s.y).terrain = s.old_terrain;
        remember_location(s.x, s.y, true);
        // Door and later terrain types let the sight information stand, while restored stone and
        // walls must block the view again.
        if (s.old_terrain < terrain_door) mark_sight_blocked(s.x, s.y);
    }
    store_guard_ext(guard, g);
    // The message appears on a guard's death, and just if a corridor had been opened at all.
    if (dead && opened_any) {
        msg_the("corridor disappears.");
        if (terrain_at(hero.x, hero.y) < terrain_pool) msg_you("are encased in rock.");
    }
    return true;
}

void vanish_if_corridor_closed(monster *guard) {
    // The order of the tests matters: a guard without hit points is left alone and its corridor is
    // not touched here.
    if (guard->hit_points > 0 && close_fake_corridor(guard, false)) remove_guard(guard);
}

void guard_waits_off_map(monster *guard) {
    // Without this test a guard bound to another level would be removed, because
    // close_fake_corridor reports true there.
    if (!(load_guard_ext(guard).guard_level == hero.level)) return;
    vanish_if_corridor_closed(guard);
}

bool guard_dies(monster *guard) {
    // True means the corridor is gone and the death can go ahead; false means some square is still
    // held open.
    if (close_fake_corridor(guard, true)) return true;
    // Loaded after the first attempt, because that call may have moved corridor_first, and an
    // older copy would undo its progress when stored.
    guard_ext g = load_guard_ext(guard);
    park_off_map(guard, g);
    store_guard_ext(guard, g);
    return close_fake_corridor(guard, true);
}

bool vault_guard_survives_death(monster *guard) {
    if (guard_dies(guard)) return false;
    // Its corridor cannot close yet: it waits off the map, released, and
    // leaves once the corridor has closed.
    guard_ext g = load_guard_ext(guard);
    g.released = true;
    store_guard_ext(guard, g);
    // One hit point keeps the guard among the living, so find_vault_guard still finds it and
    // vanish_if_corridor_closed can still act on it.
    if (guard->hit_points <= 0) guard->hit_points = 1;
    return true;
}

void move_gold_into_vault(object *gold, int vault_room) {
    const room_info &v = room_table[vault_room];
    // The position is noted before the gold is taken off the floor, so that the old square can be
    // redrawn.
    int from_x = gold->x, from_y = gold->y;
    obj_extract_self(gold);
    update_square(from_x, from_y);
    // Picks one of the four squares at the vault's low corner, so the vault must be at least two
    // squares wide and high.
    int x = v.lx + rand_below(2), y = v.ly + rand_below(2);
    if (object *there = gold_pile_at(x, y)) {
        // Merging into a pile needs a new weight, and the moved object is then freed. The caller
        // must not use its pointer again.
        there->quantity += gold->quantity;
        there->weight = static_cast<uint32_t>(object_weight(there));
        dealloc_obj(gold);
    } else {
        place_object(gold, x, y);
    }
    update_square(x, y);
}

void restore_vault_walls(monster *guard) {
    guard_ext g = load_guard_ext(guard);
    const room_info &v = vault_of(g);
    bool moved_gold = false, restored = false;
    // Walks the whole rectangle, and squares inside the vault drop out because ring_wall_type
    // gives stone for them.
    for (int x = v.lx - 1; x <= v.hx + 1; ++x)
        for (int y = v.ly - 1; y <= v.hy + 1; ++y) {
            int wall = ring_wall_type(v, x, y);
            if (wall == terrain_stone || !within_map_array(x, y)) continue;
            // Open corridor squares are skipped, so the guard's entry stays open until
            // close_fake_corridor restores it from its saved terrain.
            if (is_wall_type(terrain_at(x, y)) || in_fake_corridor(guard, x, y)) continue;
            if (monster *there = unburied_monster_at(x, y); there && there != guard) {
                if (there->tameness > 0) monster_yelps(there);
                rloc(there, false);
            }
            // Each pass takes the pile off the ring and puts it inside the vault, so the loop runs
            // out. This comes before the wall is set, or gold would be left inside it.
            while (object *gold = gold_pile_at(x, y)) {
                move_gold_into_vault(gold, g.vault_room);
                moved_gold = true;
            }
            if (level_trap *t = trap_at_spot(x, y)) remove_trap(t);
            map_cell &c = level_cell(x, y);
            c.terrain = static_cast<int8_t>(wall);
            c.flags = static_cast<uint8_t>(c.flags & ~0x1F);
            c.seen_from = 0xFF;
            remember_location(x, y, true);
            mark_sight_blocked(x, y);
            restored = true;
        }
    // Silent when nothing was changed, which matters because vault_guard_turn calls this on each
    // turn spent with both hero and guard outside.
    if (!moved_gold && !restored) return;
    if (in_fake_corridor(guard, guard->x, guard->y) || is_in_sight(guard->x, guard->y))
        msg_the("%s whispers an incantation.", guard_name(guard));
    else
        msg_you_hear("a distant chant.");
    if (moved_gold) show_message("A mysterious force moves the gold into the vault.");
    if (restored) msg_the("damaged vault's walls are magically restored!");
}

// ---------------------------------------------------------------------------
// The visit

void vault_guard_check() {
    int vault = vault_of_rooms(hero.rooms_here);
    if (!vault) {
        // Leaving the vault starts the count afresh, so visits come from turns spent there without
        // a break.
        hero.vault_turns = 0;
        return;
    }
    ++hero.vault_turns;
    // Acts on turns 30, 60 and so on, and not while a guard is on the level. When no entry is
    // found, the next attempt is therefore 30 turns away.
    if (hero.vault_turns % visit_interval != 0 || find_vault_guard()) return;

    int gx, gy;
    if (!find_goal(&gx, &gy)) {
        impossible("Not a single corridor on this level??");
        teleport_hero();
        return;
    }
    int ex, ey;
    if (!find_entry(gx, gy, &ex, &ey)) return;
    monster *guard = spawn_monster(mk_guard, ex, ey, 0);
    if (!guard) return;
    if (guard->extension_length < guard_extension_size) {
        // The returned record replaces the old pointer before anything is written to it.
        guard = resize_monster_record(guard, guard_extension_size, guard->name_length);
    }
    guard->vault_guard = true;
    guard->peaceful = true;
    set_kill_alignment_value(guard);
    guard_ext g{};
    g.released = false;
    // The last position starts at the entry square, so the distance test in vault_guard_turn
    // passes on the first turn.
    g.last_x = static_cast<int8_t>(ex);
    g.last_y = static_cast<int8_t>(ey);
    g.guard_level = hero.level;
    g.vault_room = vault - room_number_offset;
    g.warnings = 0;
    // Stored before the questions, so that the guard already knows its level and vault if it stays
    // on as an enemy.
    store_guard_ext(guard, g);
    wake_from_faint();

    if (hero_perceives_monster(guard))
        show_message("Suddenly one of the Vault's %s enters!", plural_of(guard->kind->name));
    else
        show_message("Someone else has entered the Vault.");
    update_square(ex, ey);

    // On false the guard may be gone already, so nothing may touch it.
    if (!question_hero(guard)) return;

    g = load_guard_ext(guard);
    g.goal_x = static_cast<int8_t>(gx);
    g.goal_y = static_cast<int8_t>(gy);
    g.corridor_first = 0;
    int old = terrain_at(ex, ey);
    // If the entry is no longer a wall, the wall that belongs there is recorded instead, and
    // closing the corridor mends the vault.
    if (!is_wall_type(old)) old = ring_wall_type(vault_of(g), ex, ey);
    g.corridor[0] = {static_cast<int8_t>(ex), static_cast<int8_t>(ey), static_cast<int8_t>(old)};
    make_doorway(ex, ey);
    mark_sight_clear(ex, ey);
    g.corridor_end = 1;
    // One corridor square and one warning is the opening state, in which the guard waits in the
    // wall for the hero to drop the gold and come near.
    g.warnings = 1;
    store_guard_ext(guard, g);
    update_square(ex, ey);
}

int vault_guard_turn(monster *guard) {
    guard_ext g = load_guard_ext(guard);
    // The results: -1 when no lead step was taken, 0 when the guard waited, 1 when it stepped or
    // vanished, -2 when it is gone from the map.
    if (!(g.guard_level == hero.level)) return -1;
    bool hero_in_vault = vault_of_rooms(hero.rooms_here) != 0;
    // The test of x comes first because a parked guard has no square to look up.
    bool guard_in_vault = guard->x && vault_of_rooms(rooms_at_square(guard->x, guard->y, room_vault)) != 0;
    if (!hero_in_vault && !guard_in_vault) {
        restore_vault_walls(guard);
        // The local copy is loaded again after the helper has worked on the stored one.
        g = load_guard_ext(guard);
    }

    if (!guard->peaceful) {
        if (guard->hit_points <= 0) {
            g.released = true;
            return guard_leaves(guard, g, false);
        }
        bool in_corridor = in_fake_corridor(guard, guard->x, guard->y);
        // A hostile guard left behind in the vault or in an empty corridor is moved elsewhere. The
        // walls and the corridor then close behind it, and the alarm comes last because its
        // wording depends on where the guard now stands.
        if (!hero_in_vault && (guard_in_vault || (in_corridor && !in_fake_corridor(guard, hero.x, hero.y)))) {
            rloc(guard, false);
            restore_vault_walls(guard);
            close_fake_corridor(guard, true);
            give_alarm(guard);
            return -1;
        }
        // An enemy guard that has stepped out of the corridor no longer needs it, so it closes
        // even in plain view, apart from squares that must stay open.
        if (!in_fake_corridor(guard, guard->x, guard->y)) close_fake_corridor(guard, true);
        return -1;
    }
    // Something has moved the guard away from its post, so the lead is not continued this turn.
    if (farther_than(guard->x, guard->y, g.last_x, g.last_y, 1)) return -1;

    bool openly = hero.gold > 0;
    // Includes gold in containers, while openly looks at the purse alone. The difference chooses
    // the wording of the warnings.
    bool carries_gold = hero.gold + gold_in_containers() >= 1;
    bool hero_far = farther_than(guard->x, guard->y, hero.x, hero.y, 1);

    // Here just the entry has been opened, so the guard is still standing in the vault's wall.
    if (g.corridor_end == 1) {
        if (hero_in_vault && (carries_gold || hero_far)) {
            if (g.warnings == 3)
                msg_quoted_speech("I repeat, %sfollow me!",
                                  openly ? "drop that gold and " : carries_gold ? "drop that hidden gold and " : "");
            // The count starts at 1 and grows by one per turn: the repeat comes at 3 and the
            // patience ends at 7, on the seventh such turn. Turns the hero spends helpless are not
            // counted.
            if (g.warnings == 7) {
                int x = guard->x, y = guard->y;
                msg_quoted_speech("You've been warned, knave!");
                move_monster_near_hero(guard);
                // The guard has left the gap, so the wall is put back from the saved terrain. The
                // position had to be noted before the move.
                level_cell(x, y).terrain = g.corridor[0].old_terrain;
                update_square(x, y);
                guard->peaceful = false;
                return -1;
            }
            if (!hero_helpless_or_fainted()) ++g.warnings;
            store_guard_ext(guard, g);
            return 0;
        }
        // The hero got out by some other way. With gold on hand this makes an enemy of the guard,
        // without any it simply leaves.
        if (!hero_in_vault) {
            if (carries_gold) {
                int x = guard->x, y = guard->y;
                rloc(guard, false);
                level_cell(x, y).terrain = g.corridor[0].old_terrain;
                update_square(x, y);
                guard->peaceful = false;
                give_alarm(guard);
                return -1;
            }
            msg_quoted_speech("Well, begone.");
            restore_vault_walls(guard);
            g = load_guard_ext(guard);
            g.released = true;
            return guard_leaves(guard, g, false);
        }
    }

    if (g.corridor_end > 1) {
        const fake_corridor_square &first = g.corridor[0];
        // The entry has its old terrain back, so the corridor is sealed behind the guard, and the
        // hero is not in it. There is nobody left to lead.
        if (g.corridor_end > 2 && in_fake_corridor(guard, guard->x, guard->y) && !g.released &&
            !in_fake_corridor(guard, hero.x, hero.y) && terrain_at(first.x, first.y) == first.old_terrain) {
            msg_the("%s, confused, disappears.", guard_name(guard));
            g.released = true;
            return guard_leaves(guard, g, true);
        }
        if (carries_gold && (in_fake_corridor(guard, hero.x, hero.y) || hero_in_vault)) {
            if (!guard->x) {
                vanish_if_corridor_closed(guard);
                return -2;
            }
            // The shout below sets the count to 6, so a hero who still carries gold on the next
            // such turn finds the guard hostile.
            if (g.warnings >= 6) {
                msg_quoted_speech("So be it, rogue!");
                guard->peaceful = false;
                return -1;
            }
            g.warnings = 6;
            store_guard_ext(guard, g);
            msg_quoted_speech("Drop all your gold, scoundrel!");
            return 0;
        }
    }

    if (!g.released) {
        int result;
        // Gold lying on the corridor is fetched before the lead goes on; the helper changes the
        // warnings, so g is stored before returning.
        if (pick_up_corridor_gold(guard, g, &result)) {
            store_guard_ext(guard, g);
            return result;
        }
    }

    // The guard waits for a hero who is not next to it, and uses the pause to close what it can of
    // the corridor.
    if (hero_far || g.released) {
        if (!g.released && !rand_below(10)) msg_quoted_speech("Move along!");
        store_guard_ext(guard, g);
        vanish_if_corridor_closed(guard);
        // The call before may have removed the guard, and its hit points tell.
        return guard->hit_points <= 0 ? -2 : 0;
    }

    int nx = 0, ny = 0;
    // A false result means the hero has reached a way out and the corridor is marked released, so
    // the guard departs.
    if (!next_lead_square(guard, g, hero_in_vault, &nx, &ny)) return guard_leaves(guard, g, false);
    // Set to the square being left, which is one away from the new one and so within the distance
    // allowed next turn.
    g.last_x = static_cast<int8_t>(guard->x);
    g.last_y = static_cast<int8_t>(guard->y);
    int old_x = guard->x, old_y = guard->y;
    remove_monster_at(old_x, old_y);
    put_monster_at(guard, nx, ny);
    set_monster_facing(guard, old_x, nx);
    update_square(old_x, old_y);
    update_square(nx, ny);
    // The new square must be stored before the corridor is checked, because that check loads the
    // extension for itself.
    store_guard_ext(guard, g);
    vanish_if_corridor_closed(guard);
    return guard->hit_points <= 0 ? -2 : 1;
}

// ---------------------------------------------------------------------------
// The end of the game

void settle_vault_gold() {
    monster *guard = find_vault_guard();
    // Without gold or a guard on this level there is nothing to settle.
    if (hero.gold <= 0 || !guard) return;
    guard_ext g = load_guard_ext(guard);
    int x, y;
    if (vault_of_rooms(hero.rooms_here)) {
        msg_your("%ld %s goes into the Magic Memory Vault.", static_cast<long>(hero.gold), currency_word(hero.gold));
        x = hero.x;
        y = hero.y;
    } else if (guard->peaceful) {
        // Outside the vault a peaceful guard just leaves, and the hero's gold stays with the hero.
        remove_guard(guard);
        return;
    } else {
        move_monster_near_hero(guard);
        show_message("%s remits your gold to the vault.", monster_the_name_cap(guard));
        const room_info &v = vault_of(g);
        // The gold ends up under a grave on one of four squares at the vault's low corner, the
        // area move_gold_into_vault uses too.
        x = v.lx + rand_below(2);
        y = v.ly + rand_below(2);
        char epitaph[160];
        std::snprintf(epitaph, sizeof epitaph, "To Croesus: here's the gold recovered from %s the %s.", player_name,
                      kind_of(hero.own_kind)->name);
        turn_into_grave(x, y, epitaph);
    }
    // The pile is made before the purse is emptied, since the purse supplies the amount.
    make_gold_at(hero.gold, x, y);
    hero.gold = 0;
    gflags.status_redraw = true;
    remove_guard(guard);
}
