// The items a monster uses to get out of trouble: stairs, ladders, holes
// and teleport traps next to it, the bugle, wands and scrolls of
// teleportation, digging, healing potions, create monster, the unicorn horn
// and the lizard; the one a new monster may carry for that; and what the
// three item-using routines share (the choice, the mishap check, the
// announcements).

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/object_naming.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/beam_effects.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_items.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "monsters/worms.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/instruments.h"

// Code here works in two halves joined by monster_choice. find_defensive_item decides whether the
// monster is in enough trouble, then writes one defense code there, with the item or trap square
// that goes with it. use_defensive_item reads that record back and carries it out, so it must
// follow a successful find for the same monster before anything else rewrites the record or takes
// the item. item_mishap_check comes first in that second half and may end the attempt. The flag
// below is up only while a teleport beam aimed at the hero runs.
bool monster_item_in_use = false;

// Besides animals and mindless kinds, this rules out anything with an exploding attack, ghosts and
// kops. find_defensive_item applies only the animal and mindless part, so a kind refused a
// starting item here may still use one it comes to carry.
bool kind_uses_no_items(const monster_kind *kind) {
    return kind_has1(kind, mf1::animal | mf1::mindless) || has_attack_type(kind, attack_explode) ||
           kind->mclass == mclass_ghost || kind->mclass == mclass_kop;
}

// Returns an object kind to give, or 0 for nothing. Zero is an ordinary outcome, which the caller
// has to accept.
int random_defensive_item(const monster *m) {
    const monster_kind *kind = m->kind;
    if (kind_uses_no_items(kind)) return 0;
    int d = kind_difficulty[monsndx(kind)];
    bool no_teleport = current_level.level_flags.features & level_no_teleport;
    // A teleporting item is of no use where teleporting is forbidden: one
    // more draw, and whatever the second brings is kept.
    for (int draw = 1;; ++draw) {
        // Harder monsters draw from a longer table: difficulty 3 gives results 0 to 7, difficulty
        // 5 gives 0 to 8, and difficulty 9 or more gives 0 to 10. The added results 8 to 10 repeat
        // the teleporting and monster creating entries, so those grow likelier with difficulty.
        switch (rand_below(8 + (d > 3) + (d > 6) + (d > 8))) {
            case 6:
            case 9:
                // The continue belongs to the for loop, not the switch: it draws again with draw
                // at 2, when this test can no longer hold. Cases 0 and 1 are not subject to the
                // redraw and may still give a teleportation scroll on such a level.
                if (no_teleport && draw < 2) continue;
                // A nonzero draw out of three picks the scroll, so the wand comes up one time in
                // three.
                return rand_below(3) ? kind_scroll_teleportation : kind_wand_teleportation;
            case 0:
            case 1: return kind_scroll_teleportation;
            case 8:
            case 10: return rand_below(3) ? kind_scroll_create_monster : kind_wand_create_monster;
            case 2: return kind_scroll_create_monster;
            case 3: return kind_potion_healing;
            case 4: return kind_potion_extra_healing;
            // Pestilence is served by sickness as others are by full healing; scan_inventory and
            // the full healing case below keep to the same swap.
            case 5: return monsndx(kind) == mk_pestilence ? kind_potion_sickness : kind_potion_full_healing;
            case 7:
                // Floaters would not fall through a hole and the others must stay at their posts,
                // so a digging wand would be wasted. may_dig_down_here refuses the same monsters
                // when the wand is to be used.
                if (kind->mclass == mclass_eye || m->shopkeeper || m->vault_guard || m->temple_priest) return 0;
                return kind_wand_digging;
            default: return 0;
        }
    }
}

namespace {

// The defensive choices, their codes internal.
enum : int {
    // The numeric order carries no preference. What wins is settled by the order of the tests in
    // find_defensive_item and scan_inventory.
    defense_none = 0,
    defense_unicorn_horn,
    defense_lizard_corpse,
    defense_full_healing,
    defense_extra_healing,
    defense_healing,
    defense_up_stairs,
    defense_down_stairs,
    defense_up_ladder,
    defense_down_ladder,
    defense_branch_stairs,
    defense_trap_door,
    defense_teleport_trap,
    defense_bugle,
    defense_digging,
    defense_teleport_self,
    defense_teleport_hero,
    defense_teleport_scroll,
    defense_create_monster_wand,
    defense_create_monster_scroll,
};

// The most bottled ghosts and djinn a game releases.
constexpr int bottle_occupant_limit = 120;
// A cursed wand backfires one time in this many.
constexpr int wand_backfire_chance = 100;

// Returns the first match in inventory order, whatever its blessing or charges; a caller that
// cares about those has to test them itself.
object *carried_of_kind(const monster *m, int kind) {
    for (object *o = m->minvent; o; o = o->next)
        if (o->kind == kind) return o;
    return nullptr;
}

bool is_floater(const monster_kind *kind) { return kind->mclass == mclass_eye; }
bool has_hands(const monster_kind *kind) { return !kind_has1(kind, mf1::no_hands); }
bool duty_bound(const monster *m) { return m->shopkeeper || m->vault_guard || m->temple_priest; }
// Trap kinds count from 1, so kind 1 is bit 0 and kind 5 is bit 4. Kind 0 must not be passed,
// since it would shift by a negative amount.
uint32_t trap_bit(int kind) { return 1u << (kind - 1); }
// Both halves are needed: a monster that has not yet learned that teleporting fails here will
// still try it once. teleport_away and the beam case of use_defensive_item set the bit that stops
// further tries.
bool knows_no_teleport_here(const monster *m) {
    return (current_level.level_flags.features & level_no_teleport) && (m->known_traps & trap_bit(trap_teleport));
}

// Item and code are set together so that they cannot disagree. The stairs and trap choices set
// only the code and count on the item having been cleared at the start of find_defensive_item.
void choose(object *o, int defense) {
    monster_choice.defensive_item = o;
    monster_choice.defense = defense;
}

// The three healing potions, best first.
bool choose_healing_potion(const monster *m) {
    static const int potions[] = {kind_potion_full_healing, kind_potion_extra_healing, kind_potion_healing};
    static const int choices[] = {defense_full_healing, defense_extra_healing, defense_healing};
    for (int i = 0; i < 3; ++i) {
        if (object *o = carried_of_kind(m, potions[i])) {
            choose(o, choices[i]);
            return true;
        }
    }
    return false;
}

// A trap next to the monster to escape by: a trap door or hole, else a
// teleportation trap.
void look_for_escape_trap(monster *m) {
    for (int x = m->x - 1; x <= m->x + 1; ++x) {
        for (int y = m->y - 1; y <= m->y + 1; ++y) {
            if (x == hero.x || y == hero.y) continue;
            // A square held by another monster is no use, but the monster's own square is exempt,
            // since it stands there itself and may use a trap under it.
            if ((x != m->x || y != m->y) && on_playable_map(x, y) && monster_grid[x][y]) continue;
            level_trap *t = usable_trap_beside(m, x, y);
            if (!t) continue;
            // A way down overwrites a teleportation trap found earlier, while the test below keeps
            // a teleportation trap from replacing a way down. The scan does not stop at a hit, so
            // among equals the last square looked at wins.
            if ((t->kind == trap_trap_door || t->kind == trap_hole) && !is_floater(m->kind) && !duty_bound(m) &&
                fall_through_allowed(hero.level)) {
                monster_choice.trap_x = x;
                monster_choice.trap_y = y;
                monster_choice.defense = defense_trap_door;
            } else if (t->kind == trap_teleport && monster_choice.defense != defense_trap_door) {
                monster_choice.trap_x = x;
                monster_choice.trap_y = y;
                monster_choice.defense = defense_teleport_trap;
            }
        }
    }
}

// A fellow soldier nearby that a bugle would rouse.
bool sleeping_soldier_near(const monster *m) {
    // Covers a square of seven by seven centred on the monster. One sleeping or immobile mercenary
    // is enough; guards are left out although they may count as mercenaries.
    for (int x = m->x - 3; x <= m->x + 3; ++x) {
        for (int y = m->y - 3; y <= m->y + 3; ++y) {
            if (!on_playable_map(x, y)) continue;
            monster *other = unburied_monster_at(x, y);
            if (other && kind_has2(other->kind, mf2::mercenary) && other->kind != kind_of(mk_guard) &&
                (other->asleep || !other->can_move))
                return true;
        }
    }
    return false;
}

// The trap argument is what scan_inventory leaves after dropping pits, webs and bear traps. Any
// other trap on the square forbids digging, because the new hole would take its place.
bool may_dig_down_here(const monster *m, bool stuck, const level_trap *trap_here) {
    int x = m->x, y = m->y;
    return !stuck && !trap_here && !duty_bound(m) && !is_floater(m->kind) && !hero_in_dovarod() &&
           !(level_cell(x, y).flags & wall_nondiggable) && !is_bottom_level(hero.level) && !in_endgame() &&
           !is_ice_square(x, y) && !is_water_square(x, y) && !is_lava_square(x, y) &&
           !(m->kind == kind_of(mk_vlad_the_impaler) && in_tower_dungeon(hero.level));
}

// The magical escapes and cures of the inventory, each earlier row
// replacing a later current choice and never the other way.
void scan_inventory(monster *m, bool stuck) {
    level_trap *trap_here = trap_at_spot(m->x, m->y);
    // These traps may be dug away, so they are treated as if the square were bare.
    if (trap_here && (is_pit_kind(trap_here->kind) ||
                      trap_here->kind == trap_web || trap_here->kind == trap_bear))
        trap_here = nullptr;
    bool pestilence = m->kind == kind_of(mk_pestilence);
    int &defense = monster_choice.defense;
    for (object *o = m->minvent; o; o = o->next) {
        // Once something is chosen, each further item has one chance in three of ending the
        // search, which keeps the choice from being predictable. With a choice made at the first
        // item, the second is weighed two times in three and the third four times in nine.
        if (defense && !rand_below(3)) break;
        // Digging is the top of the ranking, so nothing later in the pack could replace it. The
        // tests below work alike: each skips the rest of the ranking once the current choice
        // stands at that level.
        if (defense == defense_digging) break;
        bool charged = o->enchantment > 0;
        if (o->kind == kind_wand_digging && charged && may_dig_down_here(m, stuck, trap_here))
            choose(o, defense_digging);
        if (defense == defense_teleport_self || defense == defense_teleport_hero) continue;
        // A carrier of the Amulet turns the wand on the hero instead of on itself. An empty wand
        // is passed over, as are those of the other two kinds.
        if (o->kind == kind_wand_teleportation && charged && !knows_no_teleport_here(m))
            choose(o, carries_the_amulet(m) ? defense_teleport_hero : defense_teleport_self);
        if (defense == defense_teleport_scroll) continue;
        // Reading takes sight and eyes. A cursed scroll would move the reader to another level,
        // hence the extra refusal for a shopkeeper in its own shop, a vault guard or a temple
        // priest.
        if (o->kind == kind_scroll_teleportation && m->can_see && !kind_has1(m->kind, mf1::no_eyes) &&
            (!o->cursed || (!shopkeeper_in_own_shop(m) && !m->vault_guard && !m->temple_priest)) &&
            !knows_no_teleport_here(m))
            choose(o, defense_teleport_scroll);
        if (pestilence) {
            if (defense == defense_full_healing) continue;
            // Sickness is filed under the full healing code, so use_defensive_item has to look at
            // the item's kind to tell the two apart. Healing potions are not considered at all in
            // this branch.
            if (o->kind == kind_potion_sickness) choose(o, defense_full_healing);
            if (defense == defense_create_monster_wand) continue;
            if (o->kind == kind_wand_create_monster && charged) choose(o, defense_create_monster_wand);
        } else {
            if (defense == defense_full_healing) continue;
            if (o->kind == kind_potion_full_healing) choose(o, defense_full_healing);
            if (defense == defense_extra_healing) continue;
            if (o->kind == kind_potion_extra_healing) choose(o, defense_extra_healing);
            // The wand ranks between extra healing and plain healing: a monster holding only a
            // plain potion and a charged wand prefers the wand if it gets to weigh both.
            if (defense == defense_create_monster_wand) continue;
            if (o->kind == kind_wand_create_monster && charged) choose(o, defense_create_monster_wand);
            if (defense == defense_healing) continue;
            if (o->kind == kind_potion_healing) choose(o, defense_healing);
        }
        if (defense == defense_create_monster_scroll) continue;
        if (o->kind == kind_scroll_create_monster) choose(o, defense_create_monster_scroll);
    }
}

void discover(int kind) { record_discovery(kind, true, false); }

// A trap the monster escapes by is shown where the hero sees it; a secret
// corridor on its square opens.
void reveal_escape_trap(int x, int y) {
    map_cell &c = level_cell(x, y);
    // The square must become an open corridor before the trap is shown, and sight is updated
    // because a secret corridor that blocked the view no longer does.
    if (c.terrain == terrain_scorr) {
        c.terrain = terrain_corridor;
        mark_sight_clear(x, y);
    }
    if (level_trap *t = trap_at_spot(x, y)) reveal_trap(t);
}

const char *jump_verb(const monster *m) { return plural_of(locomotion_verb(m->kind, "jump")); }

int ledger_here() { return ledger_number(hero.level); }

// The monster teleports away on its level (kind: what to make known).
int teleport_away(monster *m, int kind, bool vismon, bool oseen) {
    if (teleport_forbidden_for(m)) {
        if (vismon && kind) discover(kind);
        // Only the level's own ban is remembered. If something else held this monster back, it may
        // try again later.
        if (current_level.level_flags.features & level_no_teleport) m->known_traps |= trap_bit(trap_teleport);
        return 2;
    }
    // On the tower levels one attempt in three fails, and then the item's kind is not made known
    // either.
    if (on_tower_levels(hero.level) && !rand_below(3)) {
        if (vismon) show_message("%s seems disoriented for a moment.", monster_the_name_cap(m));
        return 2;
    }
    if (oseen && kind) discover(kind);
    rloc(m, false);
    return 2;
}

// A free square near the monster for what a zap or scroll of create
// monster makes: in water one for a sea creature.
bool creation_spot(const monster *m, const monster_kind *kind, map_pos *spot) {
    if (!kind && is_water_square(m->x, m->y))
        kind = kind_of(hero_under_water() ? mk_giant_eel : mk_crocodile);
    return nearest_free_spot(spot, m->x, m->y, kind);
}

int use_digging(monster *m, object *wand, bool vis, bool oseen) {
    monster_zap_message(m, wand, false);
    // The charge goes before the ground is examined, so a zap on stairs or on rock too hard to dig
    // still costs one.
    --wand->enchantment;
    if (oseen) discover(kind_wand_digging);
    int x = m->x, y = m->y;
    int t = level_cell(x, y).terrain;
    // locate_drawbridge gets the address of copies, so the monster's own coordinates stay intact
    // for the hole and the messages below.
    int bx = x, by = y;
    bool drawbridge = t == terrain_drawbridge_up || t == terrain_drawbridge_down || t == terrain_dbwall ||
                      locate_drawbridge(&bx, &by);
    // The range test takes in each terrain code from stairs to altar, so it depends on those codes
    // staying together in that order. Branch stairs are compared by position as well.
    if ((t >= terrain_stairs && t <= terrain_altar) || drawbridge || (branch_stairs.x == x && branch_stairs.y == y)) {
        msg_the("digging ray is ineffective.");
        return 2;
    }
    if (!dig_down_allowed(hero.level)) {
        if (hero_sees_monster(m)) msg_the("%s here is too hard to dig in.", surface_word(x, y));
        return 2;
    }
    // The hole has to exist before the monster leaves. If none could be made, the monster stays
    // and the turn is still spent.
    level_trap *hole = create_trap_at(x, y, trap_hole);
    if (!hole) return 2;
    reveal_trap(hole);
    if (vis) {
        show_message("%s has made a hole in the %s.", monster_the_name_cap(m), surface_word(x, y));
        show_message("%s %s through...", monster_the_name_cap(m), kind_has1(m->kind, mf1::flies) ? "dives" : "falls");
    } else if (gflags.sound) {
        msg_you_hear("%s crash through the %s.", "something", surface_word(x, y));
    }
    send_monster_to_level(m, ledger_here() + 1, monster_arrives_random, nullptr);
    return 2;
}

// A hurt monster that escapes flees for a while: the more hurt, the longer.
void flee_for(monster *m, int turns) {
    // A length of 0 comes from a monster that is already fleeing; skipping the call leaves its
    // present flight as it is. Arch villains take the same ways out but do not go on fleeing.
    if (turns && !m->arch_villain) make_monster_flee(m, turns, false, false);
}

int use_up_stairs(monster *m, bool vismon, int flee_turns) {
    if (ledger_here() == 1) {
        if (carries_special_item(m)) return 0;
        if (vismon) show_message("%s escapes the dungeon!", monster_the_name_cap(m));
        remove_monster_no_corpse(m);
        return 2;
    }
    flee_for(m, flee_turns);
    const dungeon_info &d = dungeons[hero.level.dungeon];
    // Climbing with the Amulet in the hellish dungeon goes wrong one time in four and puts the
    // monster a level lower instead. The depth limit keeps this off the last levels: with 20
    // levels it can happen down to level 16.
    if (in_hellish_dungeon(hero.level) && carries_the_amulet(m) && !rand_below(4) &&
        hero.level.level < d.level_count - 3) {
        if (vismon)
            show_message("As %s climbs the stairs, a mysterious force momentarily surrounds %s...",
                         monster_the_name(m), objective_pronoun(m));
        send_monster_to_level(m, ledger_here() + 1, monster_arrives_random, nullptr);
    } else {
        if (vismon) show_message("%s escapes upstairs!", monster_the_name_cap(m));
        // Someone going up arrives on the down stairs of the level above; the ladders and the way
        // down pair up in the same crosswise fashion.
        send_monster_to_level(m, ledger_here() - 1, monster_arrives_down_stairs, nullptr);
    }
    return 2;
}

// Serves a scroll that is cursed or read while confused. The caller has already used the scroll
// up, so each return here costs it, and the kind is made known only if the monster really left.
int use_level_teleport_scroll(monster *m, bool vismon, bool oseen) {
    if (carries_the_amulet(m) || in_endgame()) {
        if (vismon) show_message("%s seems very disoriented for a moment.", monster_the_name_cap(m));
        return 2;
    }
    int depth = random_teleport_depth();
    // The random depth may be the present one, in which case there is nowhere to go and only a
    // shudder is seen.
    if (depth == level_depth(hero.level)) {
        if (vismon) show_message("%s shudders for a moment.", monster_the_name_cap(m));
        return 2;
    }
    level_id destination;
    get_level(&destination, depth);
    send_monster_to_level(m, ledger_number(destination), monster_arrives_random, nullptr);
    if (oseen) discover(kind_scroll_teleportation);
    return 2;
}

int use_create_monster_scroll(monster *m, object *scroll) {
    int count = 1;
    // Normally one monster. One reading in 73 adds 1 to 4, and confusion or a curse adds 12 once,
    // not twice, so the count runs from 1 to 17.
    if (!rand_below(73)) count += roll_die(4);
    if (m->confused || scroll->cursed) count += 12;
    const monster_kind *made_kind = m->confused ? kind_of(mk_acid_blob) : nullptr;
    monster_read_message(m, scroll);
    bool known = false;
    while (count--) {
        map_pos spot;
        // A place is looked for anew each round, because the monster just made may hold the last
        // one. When none is left the remaining count is dropped.
        if (!creation_spot(m, made_kind, &spot)) break;
        monster *made = spawn_monster(made_kind ? monsndx(made_kind) : -1, spot.x, spot.y, 0);
        if (made && hero_spots_monster(made)) known = true;
    }
    // Seeing at least one new arrival identifies the scroll. Otherwise the player is offered a
    // name for it, unless it is known or already named; this needs the scroll, so it comes before
    // the scroll is used up.
    if (known) discover(kind_scroll_create_monster);
    else if (!kind_has(kind_scroll_create_monster, kf_name_known) && !object_kinds[kind_scroll_create_monster].user_name)
        call_object_kind(scroll);
    monster_uses_up_object(m, scroll);
    return 2;
}

}  // namespace

// Answers for one square with the trap the monster could step on, or null. Squares off the map are
// accepted and give null, so callers may scan around a monster at the edge.
level_trap *usable_trap_beside(const monster *m, int x, int y) {
    if (!on_playable_map(x, y)) return nullptr;
    const monster_kind *kind = m->kind;
    // Grid bugs cannot move diagonally, so a square differing in both coordinates is out of their
    // reach.
    if (kind == kind_of(mk_grid_bug) && x != m->x && y != m->y) return nullptr;
    level_trap *t = trap_at_spot(x, y);
    if (!t) return nullptr;
    // A boulder blocks the way except for the tiniest monsters, for those that throw boulders and
    // for those that pass through walls.
    bool boulders_matter = kind->size > 0 && !kind_has2(kind, mf2::throws_boulders) &&
                           !kind_has1(kind, mf1::passes_walls);
    if (boulders_matter && object_of_kind_at(kind_boulder, x, y)) return nullptr;
    if (square_scares_monster(x, y, m)) return nullptr;
    return t;
}

// The old square is cleared before the monster is set down, so that it never stands in two places
// on the grid, and both squares are redrawn. A long worm also has to bring its tail along, after
// its head has its new position.
void step_onto(monster *m, int x, int y) {
    int old_x = m->x, old_y = m->y;
    remove_monster_at(old_x, old_y);
    update_square(old_x, old_y);
    put_monster_at(m, x, y);
    if (m->worm_number) worm_moved(m);
    update_square(x, y);
}

// Returns true with monster_choice filled in, or false if the monster should do something else.
// Cures for confusion, stunning and blindness come first and need no wounds; everything after the
// hit point test is for a hurt monster only.
bool find_defensive_item(monster *m) {
    monster_choice.defensive_item = nullptr;
    monster_choice.defense = defense_none;
    const monster_kind *kind = m->kind;
    if (kind_has1(kind, mf1::animal | mf1::mindless)) return false;
    // The distance is to where the monster believes the hero to be, not to where the hero is. Five
    // squares straight away gives 25 and passes; five by one gives 26 and does not.
    if (squared_distance(m->x, m->y, m->believed_x, m->believed_y) >= 26) return false;
    bool stuck = hero.holder == m;
    // A monster that has swallowed the hero looks for no way out at all; one that merely holds the
    // hero may still use items.
    if (hero_engulfed() && stuck) return false;
    // A unicorn horn never gets used up: a cursed one is never tried.
    if (m->confused || m->stunned || !m->can_see) {
        object *horn = nullptr;
        if (!is_unicorn_kind(kind) && has_hands(kind)) {
            for (horn = m->minvent; horn; horn = horn->next)
                if (horn->kind == kind_unicorn_horn && !horn->cursed) break;
        }
        // A unicorn uses its own horn, so horn stays null here and the choice carries no item.
        // use_defensive_item and item_mishap_check both allow for that.
        if (horn || is_unicorn_kind(kind)) {
            choose(horn, defense_unicorn_horn);
            return true;
        }
    }
    // No hands are asked for: any monster that got past the animal and mindless test can eat the
    // corpse.
    if (m->confused) {
        for (object *o = m->minvent; o; o = o->next) {
            if (o->kind == kind_corpse && o->corpse_kind == mk_lizard) {
                choose(o, defense_lizard_corpse);
                return true;
            }
        }
    }
    // Blindness alone is reason enough to drink, even at full hit points. Pestilence is kept out
    // because healing potions are not its cure.
    if (!m->can_see && has_hands(kind) && kind != kind_of(mk_pestilence) && choose_healing_potion(m)) return true;
    int fraction = hero.experience_level < 10 ? 5 : hero.experience_level < 14 ? 4 : 3;
    // Below 10 hit points any wound counts. From 10 up, the monster must be under a fifth, a
    // quarter or a third of its maximum as the hero's level rises. At a fifth with a maximum of
    // 60, 12 points give 60 and it carries on, while 11 give 55 and it seeks help.
    if (m->hit_points >= m->max_hit_points || (m->hit_points >= 10 && m->hit_points * fraction >= m->max_hit_points))
        return false;
    // A peaceful monster does no more than drink: it neither leaves the level nor reads or zaps.
    if (m->peaceful) return has_hands(kind) && choose_healing_potion(m);
    bool immobile = kind->speed == 0;
    int t = level_cell(m->x, m->y).terrain;
    // An x of 0 means the level has no branch stairs, so the position is compared only when one is
    // set.
    bool on_branch_stairs = branch_stairs.x && m->x == branch_stairs.x && m->y == branch_stairs.y;
    if (on_branch_stairs) {
        // Any monster may take the branch stairs, an immobile one or a
        // floater going down too; only the hero's holder stays, since its
        // hold would go with it to the other level.
        if (!stuck) monster_choice.defense = defense_branch_stairs;
    } else if (stuck || immobile) {
        // no way out by stairs or traps
    } else if (t == terrain_stairs) {
        if (m->x == down_stairs.x && m->y == down_stairs.y) {
            if (!is_floater(kind)) monster_choice.defense = defense_down_stairs;
        } else if (m->x == up_stairs.x && m->y == up_stairs.y) {
            if (ledger_here() != 1) monster_choice.defense = defense_up_stairs;
        }
    } else if (t == terrain_ladder) {
        if (m->x == up_ladder.x && m->y == up_ladder.y) monster_choice.defense = defense_up_ladder;
        else if (m->x == down_ladder.x && m->y == down_ladder.y && !is_floater(kind))
            monster_choice.defense = defense_down_ladder;
    } else {
        look_for_escape_trap(m);
    }
    // Without hands the inventory is out of reach, and only the stairs, ladder or trap found above
    // can count.
    if (!has_hands(kind)) return monster_choice.defense != defense_none;
    if (kind_has2(kind, mf2::mercenary)) {
        object *bugle = carried_of_kind(m, kind_bugle);
        // The bugle replaces a way out already found, since rousing a fellow soldier is put before
        // leaving.
        if (bugle && sleeping_soldier_near(m)) choose(bugle, defense_bugle);
    }
    // Physical escape before magic.
    if (monster_choice.defense) return true;
    scan_inventory(m, stuck);
    return monster_choice.defense != defense_none;
}


// Returns 0 if the monster did nothing, 1 if it died and 2 if its turn is spent. A nonzero mishap
// result is passed straight on, as the item is then gone and must not be touched again.
int use_defensive_item(monster *m) {
    object *o = monster_choice.defensive_item;
    int mishap = item_mishap_check(m, o);
    if (mishap) return mishap;
    bool vis = is_in_sight(m->x, m->y);
    bool vismon = hero_sees_monster(m);
    bool oseen = o && vismon;
    // The division is whole: 5 of 20 hit points gives 33 - 7, or 26 turns, and an unhurt monster
    // would get 3. The maximum is held to at least 1 to keep from dividing by zero.
    int flee_turns = m->fleeing ? 0 : 33 - 30 * m->hit_points / std::max<int32_t>(m->max_hit_points, 1);
    const char *name = nullptr;
    switch (monster_choice.defense) {
        case defense_unicorn_horn:
            if (vismon) {
                if (o) show_message("%s uses a unicorn horn!", monster_the_name_cap(m));
                else msg_the("tip of %s's horn glows!", monster_the_name(m));
            }
            // One use cures either blindness or confusion and stunning together. A monster with
            // both troubles needs a second turn, and sight comes first.
            if (!m->can_see) {
                m->can_see = true;
                m->blind_timer = 0;
                if (vismon) show_message("%s can see again.", monster_the_name_cap(m));
            } else if (m->confused || m->stunned) {
                m->confused = m->stunned = false;
                if (vismon) show_message("%s seems steadier now.", monster_the_name_cap(m));
            } else {
                impossible("No need for unicorn horn?");
            }
            return 2;
        case defense_bugle:
            if (vismon) show_message("%s plays %s!", monster_the_name_cap(m), object_full_name(o));
            else if (gflags.sound) msg_you_hear("a bugle playing reveille!");
            rouse_soldiers();
            return 2;
        case defense_teleport_hero:
            monster_choice.zap_seen = oseen;
            monster_zap_message(m, o, false);
            --o->enchantment;
            // The flag must be up for the whole beam and down again after it, whatever the beam
            // struck. The range is 6 to 13 squares.
            monster_item_in_use = true;
            monster_beam(m, 6 + rand_below(8), monster_beam_hits, bhito, o);
            // The user learns that teleporting fails on this level, so knows_no_teleport_here will
            // turn the wand down next time.
            if (current_level.level_flags.features & level_no_teleport) m->known_traps |= trap_bit(trap_teleport);
            monster_item_in_use = false;
            return 2;
        case defense_teleport_self:
            if (shopkeeper_in_own_shop(m) || m->vault_guard || m->temple_priest) return 2;
            flee_for(m, flee_turns);
            monster_zap_message(m, o, true);
            --o->enchantment;
            return teleport_away(m, kind_wand_teleportation, vismon, oseen);
        case defense_teleport_scroll: {
            if (duty_bound(m)) return 2;
            flee_for(m, flee_turns);
            monster_read_message(m, o);
            // Read off before the scroll is used up, since the object may not be looked at
            // afterwards. Only a scroll that is not cursed, read by a monster that is not
            // confused, moves it within the level.
            bool plain = !o->cursed && !m->confused;
            monster_uses_up_object(m, o);
            if (plain) return teleport_away(m, kind_scroll_teleportation, vismon, oseen);
            return use_level_teleport_scroll(m, vismon, oseen);
        }
        case defense_healing:
        case defense_extra_healing: {
            bool extra = monster_choice.defense == defense_extra_healing;
            monster_quaff_message(m, o);
            int b = o->blessed ? 1 : o->cursed ? -1 : 0;
            // The dice number 8, 6 or 4 for blessed, ordinary and cursed, with eight sides for
            // extra healing and four for the plain potion.
            m->hit_points += roll_dice(6 + 2 * b, extra ? 8 : 4);
            if (m->hit_points > m->max_hit_points) {
                // Overflowing healing lifts the maximum by a fixed step and the rest is lost. With
                // 15 of 20 and a roll of 30 from a blessed extra healing, the monster ends at 25
                // of 25.
                m->max_hit_points += extra ? (o->blessed ? 5 : 2) : 1;
                m->hit_points = m->max_hit_points;
            }
            // Extra healing restores sight even when cursed; the plain potion does so only if it
            // is not cursed.
            if ((extra || !o->cursed) && !m->can_see) {
                m->can_see = true;
                m->blind_timer = 0;
                if (vismon) show_message("%s can see again.", monster_the_name_cap(m));
            }
            if (vismon) show_message(extra ? "%s looks much better." : "%s looks better.", monster_the_name_cap(m));
            // The kind is read from the potion, so this has to come before the potion is used up.
            if (oseen) discover(o->kind);
            monster_uses_up_object(m, o);
            return 2;
        }
        case defense_full_healing: {
            monster_quaff_message(m, o);
            bool sickness = o->kind == kind_potion_sickness;
            // A blessing must not help with sickness, so it is taken off first and the maximum
            // below then rises by 4, never 8.
            if (sickness) unbless_object(o);
            m->max_hit_points += o->blessed ? 8 : 4;
            m->hit_points = m->max_hit_points;
            if (!m->can_see && !sickness) {
                m->can_see = true;
                m->blind_timer = 0;
                if (vismon) show_message("%s can see again.", monster_the_name_cap(m));
            }
            if (vismon) show_message("%s looks completely healed.", monster_the_name_cap(m));
            if (oseen) discover(o->kind);
            monster_uses_up_object(m, o);
            return 2;
        }
        case defense_lizard_corpse: monster_eats_cure(m, o, false, false); return 2;
        case defense_digging:
            flee_for(m, flee_turns);
            return use_digging(m, o, vis, oseen);
        case defense_trap_door: {
            // With no level beneath there is nowhere to fall, so this gives up before any fleeing
            // or movement happens.
            if (is_bottom_level(hero.level)) return 0;
            flee_for(m, flee_turns);
            int x = monster_choice.trap_x, y = monster_choice.trap_y;
            if (vis) {
                level_trap *t = trap_at_spot(x, y);
                show_message("%s %s into a %s!", monster_the_name_cap(m), jump_verb(m),
                             t && t->kind == trap_trap_door ? "trap door" : "hole");
                // The trap is shown only if the square the monster leaves from is in sight; an
                // unseen escape gives nothing away.
                reveal_escape_trap(x, y);
            }
            // The monster is first moved onto the trap square, so its old place is empty and
            // redrawn before it is sent below.
            step_onto(m, x, y);
            send_monster_to_level(m, ledger_here() + 1, monster_arrives_random, nullptr);
            return 2;
        }
        case defense_teleport_trap: {
            flee_for(m, flee_turns);
            int x = monster_choice.trap_x, y = monster_choice.trap_y;
            if (vis) {
                show_message("%s %s onto a teleport trap!", monster_the_name_cap(m), jump_verb(m));
                reveal_escape_trap(x, y);
            }
            step_onto(m, x, y);
            // The zero says that no object kind is to be made known. If teleporting fails here,
            // the monster stays on the trap square.
            return teleport_away(m, 0, vismon, oseen);
        }
        case defense_up_stairs: return use_up_stairs(m, vismon, flee_turns);
        case defense_down_stairs:
            flee_for(m, flee_turns);
            if (vismon) show_message("%s escapes downstairs!", monster_the_name_cap(m));
            send_monster_to_level(m, ledger_here() + 1, monster_arrives_up_stairs, nullptr);
            return 2;
        case defense_up_ladder:
            flee_for(m, flee_turns);
            if (vismon) show_message("%s escapes up the ladder!", monster_the_name_cap(m));
            send_monster_to_level(m, ledger_here() - 1, monster_arrives_down_ladder, nullptr);
            return 2;
        case defense_down_ladder:
            flee_for(m, flee_turns);
            if (vismon) show_message("%s escapes down the ladder!", monster_the_name_cap(m));
            send_monster_to_level(m, ledger_here() + 1, monster_arrives_up_ladder, nullptr);
            return 2;
        case defense_branch_stairs: {
            flee_for(m, flee_turns);
            int arrival = monster_arrives_branch_stairs;
            if (branch_stairs.up) {
                if (vismon) show_message("%s escapes upstairs!", monster_the_name_cap(m));
                // Going up out of a hellish dungeon, the monster arrives at a random place and not
                // on the matching stairs.
                if (in_hellish_dungeon(hero.level)) arrival = monster_arrives_random;
            } else if (vismon) {
                show_message("%s escapes downstairs!", monster_the_name_cap(m));
            }
            send_monster_to_level(m, ledger_number(branch_stairs.destination), arrival, nullptr);
            return 2;
        }
        case defense_create_monster_wand: {
            map_pos spot;
            // Checked before the message and the charge, so a zap with no room around costs
            // nothing and leaves the turn free.
            if (!creation_spot(m, nullptr, &spot)) return 0;
            monster_zap_message(m, o, false);
            --o->enchantment;
            monster *made = spawn_monster(-1, spot.x, spot.y, 0);
            // Making the wand known takes both: the hero saw it zapped and notices what appeared.
            if (made && hero_spots_monster(made) && oseen) discover(kind_wand_create_monster);
            return 2;
        }
        case defense_create_monster_scroll: return use_create_monster_scroll(m, o);
        default:
            name = monster_the_name_cap(m);
            impossible("%s wanted to perform action %d?", name, monster_choice.defense);
            return 0;
    }
}

// Shared by the item routines and run before the item does its work. A result of 0 lets the caller
// go on, 1 means the monster died, and 2 means the potion held an occupant and the turn is over. A
// null item, as with a unicorn's own horn or a staircase, passes at once.
int item_mishap_check(monster *m, object *o) {
    if (!o) return 0;
    bool vis = is_in_sight(m->x, m->y);
    if (o->object_class == potion_class) {
        const char *appearance = kind_appearance(o->kind);
        // The test is on the look of the potion in this game, not on its kind, so any potion that
        // happens to be milky or smoky can hold an occupant.
        bool milky = appearance && std::strcmp(appearance, "milky") == 0;
        bool smoky = appearance && std::strcmp(appearance, "smoky") == 0;
        static const char empty[] = "The potion turns out to be empty.";
        // The chance shrinks with each ghost released: 1 in 13 at first, 1 in 23 after five. The
        // limit is tested first, so no draw is made once it is reached.
        if (milky && gflags.ghosts_created < bottle_occupant_limit &&
            !rand_below(13 + 2 * gflags.ghosts_created)) {
            map_pos spot;
            // With no room for the occupant the potion is left as it is, and the caller goes on to
            // drink it in the normal way.
            if (!nearest_free_spot(&spot, m->x, m->y, kind_of(mk_ghost))) return 0;
            monster_quaff_message(m, o);
            monster_uses_up_object(m, o);
            monster *ghost = spawn_monster(mk_ghost, spot.x, spot.y, 0);
            if (!ghost) {
                if (vis) show_message(empty);
            } else {
                if (vis) {
                    show_message("As %s opens the bottle, an enormous %s emerges!", monster_the_name(m),
                                 hero_hallucinating() ? random_monster_name() : "ghost");
                    show_message("%s is frightened to death, and unable to move.", monster_the_name_cap(m));
                }
                // The fright holds whether or not the hero sees it, for 3 turns on the timer.
                m->can_move = false;
                m->paralysis_timer = 3;
            }
            return 2;
        }
        if (smoky && gflags.djinn_created < bottle_occupant_limit && !rand_below(13 + 2 * gflags.djinn_created)) {
            map_pos spot;
            if (!nearest_free_spot(&spot, m->x, m->y, kind_of(mk_djinni))) return 0;
            monster_quaff_message(m, o);
            monster_uses_up_object(m, o);
            monster *djinni = spawn_monster(mk_djinni, spot.x, spot.y, 0);
            if (!djinni) {
                if (vis) show_message(empty);
                return 2;
            }
            if (vis) show_message("In a cloud of smoke, %s emerges!", monster_a_name(djinni));
            // Speech is heard even out of sight, and then the speaker is called Something.
            show_message("%s speaks.", vis ? monster_the_name_cap(djinni) : "Something");
            // Even odds: the djinni either stays as a peaceful monster, with its alignment value
            // worked out again for that, or is taken off the map at once without a corpse.
            if (rand_below(2)) {
                msg_quoted_speech("You freed me!");
                djinni->peaceful = true;
                set_kill_alignment_value(djinni);
            } else {
                msg_quoted_speech("It is about time.");
                if (vis) show_message("%s vanishes.", monster_the_name_cap(djinni));
                remove_monster_no_corpse(djinni);
            }
            return 2;
        }
    }
    if (o->object_class == wand_class && o->cursed && !rand_below(wand_backfire_chance)) {
        // Charges feed the blast: two dice of six for an empty wand, six for one with 4 charges.
        // It is rolled first because the wand is used up before the damage is dealt.
        int damage = roll_dice(o->enchantment + 2, 6);
        if (gflags.sound) {
            if (vis)
                show_message("%s zaps %s, which suddenly explodes!", monster_the_name_cap(m),
                             with_article_a(object_short_name(o)));
            else
                msg_you_hear("a zap and an explosion in the distance.");
        }
        monster_uses_up_object(m, o);
        // Compared before subtracting, so damage equal to the remaining hit points kills.
        if (m->hit_points <= damage) {
            monster_killed_by(m, "", damage_random_breath);
            return 1;
        }
        m->hit_points -= damage;
        monster_choice.defense = monster_choice.offense = monster_choice.misc = 0;
    }
    return 0;
}

// Only tells of the zap; the charge is taken by the caller. A zap that is not seen is heard as
// distant beyond 9 squares: nine straight gives 81 and is nearby, nine by one gives 82 and is
// distant.
void monster_zap_message(monster *m, object *wand, bool at_self) {
    if (!hero_sees_monster(m)) {
        if (gflags.sound)
            msg_you_hear("a %s zap.", squared_distance(m->x, m->y, hero.x, hero.y) > 81 ? "distant" : "nearby");
    } else if (at_self) {
        show_message("%s zaps %sself with %s!", monster_the_name_cap(m), objective_pronoun(m), object_full_name(wand));
    } else {
        show_message("%s zaps %s!", monster_the_name_cap(m), with_article_a(object_short_name(wand)));
        // A visible zap not aimed at the monster itself interrupts what the hero is doing.
        halt_occupation();
    }
}

// Must be called while the scroll still exists, since it names it and marks its appearance as
// seen, even when it was only heard.
void monster_read_message(monster *m, object *scroll) {
    bool vismon = hero_sees_monster(m);
    if (!vismon && !gflags.sound) return;
    scroll->appearance_seen = true;
    // Hearing a scroll read tells nothing of its blessing.
    bool blessing_known = scroll->blessing_known;
    // The flag is lowered just long enough to build the name and then put back, so the hero keeps
    // what was known of the scroll. The name is copied into a local buffer to last through the
    // naming of the monster.
    if (!vismon) scroll->blessing_known = false;
    char name[256];
    std::snprintf(name, sizeof name, "%s", name_as_single(scroll, object_full_name));
    scroll->blessing_known = blessing_known;
    if (vismon) show_message("%s reads %s!", monster_the_name_cap(m), name);
    else msg_you_hear("%s reading %s.", monster_phrase(m, article_a, nullptr, suppress_it | suppress_invisible, false),
                      name);
    // Reached for a reader that is unseen but heard as well; a pronoun then stands in for its
    // name.
    if (m->confused)
        show_message("Being confused, %s mispronounces the magic words...",
                     vismon ? monster_the_name(m) : subject_pronoun(m));
}

// Like the reading message, this has to come before the potion is used up. A potion merely heard
// being drunk keeps its appearance unseen, unlike a scroll.
void monster_quaff_message(monster *m, object *potion) {
    if (hero_sees_monster(m)) {
        potion->appearance_seen = true;
        show_message("%s drinks %s!", monster_the_name_cap(m), name_as_single(potion, object_full_name));
    } else if (gflags.sound) {
        msg_you_hear("a chugging sound.");
    }
}
