// One step of a monster: the special movers first, then a goal (the hero
// as the monster believes, a point of the hero's trail, or an object it
// wants) and an approach mode, the choice among the candidate squares, and
// what follows the step: doors opened, unlocked, broken or flowed under,
// iron bars, digging, an engulfed hero dragged along, eating and picking up,
// hiding. Also where a monster believes the hero is.

#include <cstdlib>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/commands.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/regions.h"
#include "core/text_utils.h"
#include "core/trail.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "monsters/worms.h"
#include "objects/grammar.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"

namespace {

bool has_conflict() { return has_property(prop_conflict); }

bool wields_skill(const monster *m, int skill) {
    const object *w = m->wielded;
    return w && (w->object_class == weapon_class || w->object_class == tool_class) &&
           std::abs(object_kinds[w->kind].skill) == skill;
}

bool carries(const monster *m, int kind) {
    for (object *o = m->minvent; o; o = o->next)
        if (o->kind == kind) return true;
    return false;
}

bool riders_or_villain(const monster *m) {
    return m->arch_villain || monster_is_kind(m, mk_death) || monster_is_kind(m, mk_pestilence) || monster_is_kind(m, mk_famine);
}

bool unicorn_kind(const monster_kind *k) { return k->mclass == mclass_unicorn && kind_has2(k, mf2::likes_gems); }

bool inside_shop(int x, int y) {
    // The level flag is a quick way out before the room search; the search result is a string of
    // rooms that is empty when the square is in no shop.
    if (!(current_level.level_flags.special_rooms & level_has_shop)) return false;
    return rooms_at_square(x, y, room_shop_base)[0] != 0;
}

// What a monster wants of the objects around it.
struct appetites {
    bool computed;
    bool gold, gems, uses_items, objects, magic, boulders, conceals;
};

void compute_appetites(const monster *m, appetites *a) {
    const monster_kind *k = m->kind;
    // The load is a percentage of the maximum. With 400 carried of 500 it is 80: gold, gems and
    // magic are still wanted, while objects, usable items and boulders are not. monster_max_load
    // is never below 1, so the division holds.
    int load = monster_inventory_weight(m) * 100 / monster_max_load(m);
    a->computed = true;
    a->gold = kind_has2(k, mf2::likes_gold) && load < 95;
    a->gems = kind_has2(k, mf2::likes_gems) && load < 85;
    a->uses_items = !kind_has1(k, mf1::mindless | mf1::animal) && load < 75;
    a->objects = (kind_has2(k, mf2::likes_objects) || has_attack_type(k, attack_weapon)) && load < 75;
    a->magic = kind_has2(k, mf2::likes_magic) && load < 85;
    a->boulders = kind_has2(k, mf2::throws_boulders) && load < 50 && !hero_in_dovarod();
    // Wanting a hiding place does not depend on the load, as nothing has to be carried for it.
    a->conceals = kind_has1(k, mf1::hides_under);
}

bool any_appetite(const appetites &a) {
    return a.gold || a.gems || a.objects || a.magic || a.boulders || a.conceals;
}

bool class_in(int object_class, const char *classes) {
    for (const char *c = classes; *c; ++c)
        if (object_class == static_cast<uint8_t>(*c)) return true;
    return false;
}

// These lists end in 0 and are walked like strings by class_in and by monster_picks_up_classes. A
// list without the final 0 would be read past its end.
const char practical_classes[] = {weapon_class, armor_class, gem_class, food_class, 0};
const char magical_classes[] = {amulet_class, potion_class, scroll_class, wand_class, ring_class, spellbook_class, 0};
const char indigestible_classes[] = {ball_class, rock_class, 0};
const char boulder_classes[] = {rock_class, 0};
const char gem_classes[] = {gem_class, 0};

bool wanted_object(const monster *m, const object *o, const appetites &a) {
    if (o->object_class == coin_class && a.gold) return true;
    if (class_in(o->object_class, practical_classes) && a.objects) {
        if (o->kind != kind_corpse) return true;
        // A corpse passes as a practical object for nymphs alone, and not when it is a rider's.
        if (m->kind->mclass == mclass_nymph && !(o->corpse_kind == mk_death || o->corpse_kind == mk_pestilence ||
                                                  o->corpse_kind == mk_famine))
            return true;
    }
    if (class_in(o->object_class, magical_classes) && a.magic) return true;
    if (a.uses_items && monster_wants_item(m, o)) return true;
    if (o->kind == kind_boulder && a.boulders) return true;
    if (o->object_class == gem_class && kind_material(o->kind) != mat_stone && a.gems) return true;
    // A thing to hide under is of use just where the hero cannot see the square.
    if (a.conceals && !is_in_sight(o->x, o->y)) return true;
    if (monster_is_kind(m, mk_gelatinous_cube) && !class_in(o->object_class, indigestible_classes) &&
        !is_petrifying_corpse(o))
        return true;
    return false;
}

// The door the monster stepped into: opened, unlocked, broken or flowed
// under. Returns step_died when a booby trap killed it.
int pass_door(monster *m, bool can_see_it, bool opens, bool unlocks) {
    // The monster has already moved, so its own square is the door. The door's state is copied
    // before set_door changes the flags.
    int x = m->x, y = m->y;
    uint8_t &flags = level_cell(x, y).flags;
    bool locked = flags & door_locked, closed = flags & door_closed, trapped = flags & door_trapped;
    bool shut = locked || closed;
    auto set_door = [&](uint8_t state) {
        // Clears the trap bit together with the old state, so a booby trap goes off once, and
        // keeps the other bits of the square.
        flags = static_cast<uint8_t>((flags & ~(door_state_mask | door_trapped)) | state);
    };
    auto door_news = [&](const char *seen, const char *heard) {
        if (!gflags.verbose) return;
        if (can_see_it) msg_you("%s", seen);
        else if (gflags.sound) msg_you_hear("%s", heard);
    };
    auto explode = [&]() {
        // The door is removed and sight opened before the blast, which may kill the monster;
        // nothing here touches the monster afterwards.
        set_door(door_none);
        update_square(x, y);
        mark_sight_clear(x, y);
        return booby_trapped_door_explodes(m) ? step_died : step_moved;
    };
    // The amorphous case comes first and leaves the door as it is, so a trap on it is not set off.
    if (shut && kind_has1(m->kind, mf1::amorphous)) {
        if (gflags.verbose && hero_sees_monster(m))
            show_message("%s %s under the door.", monster_the_name_cap(m),
                         monster_is_kind(m, mk_fog_cloud) || monster_is_kind(m, mk_yellow_light) ? "flows" : "oozes");
    } else if (locked && unlocks) {
        if (trapped) return explode();
        door_news("see a door unlock and open.", "a door unlock and open.");
        set_door(door_open);
        update_square(x, y);
        mark_sight_clear(x, y);
    } else if ((flags & (door_state_mask | door_trapped)) == door_closed && opens) {
        // Reached only when the closed bit stands alone. A closed door with a trap goes on to the
        // next branch, where it explodes, and so does a closed door before a monster that cannot
        // open doors.
        door_news("see a door open.", "a door open.");
        set_door(door_open);
        update_square(x, y);
        mark_sight_clear(x, y);
    } else if (shut) {
        if (trapped) return explode();
        door_news("see a door crash open.", "a door crash open.");
        // A locked door that is forced is gone altogether half of the time and broken otherwise;
        // one that was just closed is always left broken.
        set_door((locked && !rand_below(2)) ? door_none : door_broken);
        update_square(x, y);
        mark_sight_clear(x, y);
        if (inside_shop(x, y)) add_shop_damage(x, y, 0);
    }
    return step_moved;
}

}  // namespace

bool square_accessible(int x, int y) { return level_cell(x, y).terrain >= terrain_door && !door_is_shut(x, y); }

bool can_ooze_under_door(const monster *m) {
    if (!kind_has1(m->kind, mf1::amorphous)) return false;
    bool hero_record = m == &hero_monster;
    // More than 100 gold is too much to take along under a door, whatever else is carried. The
    // hero's record reads the hero's purse and pack instead of its own fields.
    if ((hero_record ? hero.gold : m->gold) > 100) return false;
    for (const object *o = hero_record ? invent : m->minvent; o; o = o->next) {
        int k = o->kind;
        if (o->object_class == gem_class || o->object_class == amulet_class || o->object_class == ring_class ||
            o->object_class == venom_class)
            continue;
        // The ranges depend on the order of the object kinds: a new kind placed between their ends
        // would be let through as well.
        if ((k >= kind_arrow && k <= kind_boomerang) || (k >= kind_dagger && k <= kind_crysknife) || k == kind_sling)
            continue;
        if (o->object_class == armor_class) {
            // For armor the kind's skill field holds the slot it is worn in.
            int slot = object_kinds[k].skill;
            if (slot == slot_cloak || slot == slot_gloves || slot == slot_shirt) continue;
            if (k == kind_fedora || k == kind_leather_jacket) continue;
            return false;
        }
        if (k == kind_credit_card) continue;
        // A corpse fits when its kind is tiny; the number is checked before the kind is looked up.
        if (k == kind_corpse && valid_kind_number(o->corpse_kind) && kind_of(o->corpse_kind)->size == size_tiny)
            continue;
        if (k == kind_lump_of_royal_jelly || k == kind_candy_bar || k == kind_fortune_cookie || k == kind_pancake ||
            k == kind_lembas_wafer)
            continue;
        bool small_tool = k == kind_sack || k == kind_oilskin_sack || k == kind_bag_of_holding ||
                          k == kind_bag_of_tricks || is_candle_kind(k) ||
                          k == kind_leash || k == kind_stethoscope || k == kind_blindfold || k == kind_towel ||
                          k == kind_tin_whistle || k == kind_magic_whistle || k == kind_magic_marker ||
                          k == kind_tin_opener || k == kind_skeleton_key || k == kind_lock_pick;
        // Anything not accepted so far keeps the monster out, so new object kinds are refused by
        // default. A container must be empty too.
        if (!small_tool) return false;
        if (is_container_kind(k) && o->contents) return false;
    }
    return true;
}

void guess_hero_position(monster *m) {
    // Pets, the monster holding the hero and one whose belief is already right get the exact
    // square. A displaced or unseen hero is therefore not guessed at anew until the belief and the
    // real position differ.
    if (m->tameness > 0 || hero.holder == m || (m->believed_x == hero.x && m->believed_y == hero.y)) {
        m->believed_x = static_cast<uint8_t>(hero.x);
        m->believed_y = static_cast<uint8_t>(hero.y);
        return;
    }
    bool not_seen = !m->can_see || (hero_is_invisible() && !kind_has1(m->kind, mf1::sees_invisible));
    bool displaced = hero.properties[prop_displaced].extrinsic != 0;
    int disp;
    if (not_seen || hero_under_water()) {
        // The hero's square is searched for within disp squares. A xorn finds an unseen hero who
        // carries gold exactly, except under water.
        disp = (monster_is_kind(m, mk_xorn) && hero.gold > 0 && !hero_under_water()) ? 0 : 1;
    } else if (displaced) {
        // A displaced image may stand two squares off while the believed square could be seen,
        // otherwise one.
        disp = is_could_see(m->believed_x, m->believed_y) ? 2 : 1;
    } else {
        disp = 0;
    }
    // By luck the monster still knows the place: one time in three for a hero it cannot see, one
    // in four for a displaced one. A hero under water who is neither is always guessed.
    bool knows = disp == 0 || (not_seen ? !rand_below(3) : displaced ? !rand_below(4) : false);
    if (!knows) {
        for (int tries = 0; tries < 200; ++tries) {
            // With disp 1 the roll of 0 to 2 gives a column from one left of the hero to one
            // right; with disp 2 the span is five squares.
            int x = hero.x - disp + rand_below(2 * disp + 1);
            int y = hero.y - disp + rand_below(2 * disp + 1);
            if (!on_playable_map(x, y)) continue;
            // The monster does not take its own square for the hero's, unless the image may be two
            // squares away.
            if (disp != 2 && x == m->x && y == m->y) continue;
            bool passable = (x == hero.x && y == hero.y) || kind_has1(m->kind, mf1::passes_walls) ||
                            (level_cell(x, y).terrain >= terrain_door &&
                             (!door_is_shut(x, y) || can_ooze_under_door(m)));
            if (!passable || !is_could_see(x, y)) continue;
            m->believed_x = static_cast<uint8_t>(x);
            m->believed_y = static_cast<uint8_t>(y);
            return;
        }
    }
    // After 200 failed tries, or when the monster knows, the true position is used, so the belief
    // is always set on return.
    m->believed_x = static_cast<uint8_t>(hero.x);
    m->believed_y = static_cast<uint8_t>(hero.y);
}

namespace {

// One monster's step as it is worked out: what the monster can do, what it
// wants, where it heads and how, the squares it may take, and the result so
// far. Each phase below says whether the step goes on; when one stops it,
// `result` is the step's result.
struct step_plan {
    monster *m;
    const monster_kind *k;
    int after;
    bool tunnels, opens, unlocks, breaks;
    bool special;  // a special mover took this step in its own way
    int result;
    appetites wants;
    int old_x, old_y;
    int goal_x, goal_y;
    int approach;  // 1 towards the goal, -1 away from it, 0 at random
    bool hostile;
    int radius;  // how far around itself the monster looks for objects
    bool dig_now;
    candidate_square squares[max_candidates];
    uint32_t info[max_candidates];
    int count;
    int track_checks;
};

// Returns false so that a phase can record its result and stop the step in one statement.
bool stop_with(step_plan &p, int result) {
    p.result = result;
    return false;
}

// A trapped monster struggles, an eating one goes on eating, and one hiding
// under objects mostly stays there.
bool held_in_place(step_plan &p) {
    monster *m = p.m;
    if (m->trapped) {
        // A monster that frees itself here goes on with its step; one still caught ends it, and a
        // dead one is reported at once.
        int t = mintrap(m);
        if (t >= trap_result_died) {
            update_square(m->x, m->y);
            return stop_with(p, step_died);
        }
        if (t == trap_result_trapped) return stop_with(p, step_stayed);
    }
    if (m->eating_turns > 0) {
        // The last eating turn is still spent: a count of 1 drops to 0 and the monster moves again
        // on the following step.
        --m->eating_turns;
        return stop_with(p, step_stayed_no_attack);
    }
    // Stays nine times out of ten.
    if (kind_has1(p.k, mf1::hides_under) && object_piles[m->x][m->y] && rand_below(10))
        return stop_with(p, step_stayed);
    return true;
}

void weigh_abilities(step_plan &p) {
    const monster_kind *k = p.k;
    p.tunnels = kind_has1(k, mf1::tunnels) && !on_rogue_level();
    p.opens = !kind_has1(k, mf1::no_hands) && k->size != size_tiny;
    // Riders and the arch-villain unlock doors without a key and even without hands.
    p.unlocks = (p.opens && carries(p.m, kind_skeleton_key)) || riders_or_villain(p.m);
    p.breaks = kind_has2(k, mf2::giant);
}

// Pets, shopkeepers, guards and priests, the covetous and the tengu move in
// their own ways (a long worm with a tail never does).
bool special_mover(step_plan &p) {
    monster *m = p.m;
    // Returning true with special unset sends the worm through the ordinary step, even if it is
    // tame.
    if (m->worm_number && worm_tail_length(m) > 0) return true;
    if (m->tameness > 0) {
        p.result = pet_step(m, p.after);
        p.special = true;
    } else if (m->shopkeeper || m->vault_guard || m->temple_priest) {
        // The result is -2 for a death and 0 or more for a finished step. Any other negative value
        // leaves special unset, so the ordinary step follows.
        int r = m->shopkeeper ? shopkeeper_turn(m) : m->vault_guard ? vault_guard_turn(m) : priest_turn(m);
        if (r == -2) return stop_with(p, step_died);
        if (r >= 0) {
            p.result = r;
            p.special = true;
        }
    } else if (kind_has3(p.k, mf3::covets_any)) {
        // The target square is packed into strategy, x in bits 16 to 23 and y in bits 8 to 15:
        // 0x120A00 gives x 18 and y 10.
        int gx = (m->strategy >> 16) & 0xFF, gy = (m->strategy >> 8) & 0xFF;
        p.result = step_stayed;
        // A squared distance below 2 takes in the square itself and its straight neighbours, not
        // the diagonal ones. The monster makes no move of its own here; it just fights whoever
        // stands on the target.
        if (squared_distance(m->x, m->y, gx, gy) < 2) {
            monster *other = unburied_monster_at(gx, gy);
            if (other && other != m) {
                int hit = monster_attacks_monster(m, other);
                if (hit & 4) return stop_with(p, step_died);
                p.result = step_moved;
            }
        }
        p.special = true;
    } else if (monster_is_kind(m, mk_tengu) && !rand_below(5) && !m->cancelled && !teleport_forbidden_for(m)) {
        // A weak or peaceful tengu never aims for the hero; a healthy hostile one does so half of
        // the time.
        if (m->hit_points < 7 || m->peaceful || rand_below(2)) rloc(m, false);
        else move_monster_near_hero(m);
        p.result = step_moved;
        p.special = true;
    }
    return true;
}

// The goal is where the monster believes the hero is (or a point of the
// hero's trail it can follow), approached, fled or ignored.
bool choose_goal(step_plan &p) {
    monster *m = p.m;
    const monster_kind *k = p.k;
    // While another monster has engulfed the hero there is nobody to approach, so all but fleeing
    // monsters end their step here.
    if (hero_engulfed() && !m->fleeing && hero.holder != m) return stop_with(p, step_moved);
    p.goal_x = m->believed_x;
    p.goal_y = m->believed_y;
    p.approach = m->fleeing ? -1 : 1;
    if (m->confused || (hero_engulfed() && hero.holder == m)) {
        p.approach = 0;
    } else {
        bool goal_lit = level_cell(p.goal_x, p.goal_y).flags & cell_lit;
        bool own_lit = level_cell(m->x, m->y).flags & cell_lit;
        // The limit of 36 is a squared distance: six squares straight ahead is within it, six by
        // one gives 37 and is not.
        bool should_see = is_could_see(m->x, m->y) && (goal_lit || !own_lit) &&
                          squared_distance(m->x, m->y, p.goal_x, p.goal_y) <= 36;
        bool hero_hidden_as_object = hero_monster.disguise_type == disguise_object;
        // The monster wanders when it has no good idea of where the hero is or no interest in
        // going there. An invisible hero who should be in view is ignored ten times in eleven by
        // kinds that cannot see the invisible.
        if (!m->can_see || (should_see && hero_is_invisible() && !kind_has1(k, mf1::sees_invisible) && rand_below(11)) ||
            (hero_hidden_as_object && hero_monster.disguise == kind_strange_object) || hero_hiding() ||
            (hero_hidden_as_object && hero_monster.disguise == kind_gold_piece && !kind_has2(k, mf2::likes_gold)) ||
            (m->peaceful && !m->shopkeeper) ||
            ((monster_is_kind(m, mk_stalker) || k->mclass == mclass_bat || k->mclass == mclass_light) && !rand_below(3)))
            p.approach = 0;
        // A leprechaun richer than the hero turns from approach to flight; one that already
        // wanders or flees is left as it was.
        if (monster_is_kind(m, mk_leprechaun) && p.approach == 1 && m->gold > hero.gold) p.approach = -1;
        // The trail replaces the goal just when the hero should not be in view, and the approach
        // mode stays as chosen above.
        if (!should_see && can_track_hero(k)) {
            int tx = 0, ty = 0;
            if (trail_point_near(m->x, m->y, &tx, &ty)) {
                p.goal_x = tx;
                p.goal_y = ty;
            }
        }
    }
    p.hostile = !m->peaceful;
    return true;
}

// A hostile monster (a peaceful one now and then) that is not lined up to
// throw at the hero thinks about the objects it wants.
void weigh_appetites(step_plan &p) {
    monster *m = p.m;
    // When this returns early, wants keeps its zeros: computed stays false and neither the search
    // nor the pickups later in the step take place.
    if (!((p.hostile || (m->peaceful && !rand_below(10))) && !on_rogue_level())) return;
    // A hero in the form of a boulder thrower is reckoned to reach 20 squares. Otherwise condensed
    // strength counts: 18 gives 18 / 2 + 1 = 10.
    int reach = valid_kind_number(hero.polyform_kind) && kind_has2(kind_of(hero.polyform_kind), mf2::throws_boulders)
                    ? 20
                    : condensed_strength() / 2 + 1;
    bool in_line =
        monster_lined_up_with_hero(m) && chebyshev_distance(m->x, m->y, m->believed_x, m->believed_y) <= reach;
    // An approaching monster in line and within reach does not stop to think of objects; one that
    // flees or wanders does so even there.
    if (p.approach != 1 || !in_line) compute_appetites(m, &p.wants);
}

// The nearest wanted object within the search radius becomes the goal; a
// monster already on it stays to pick it up.
void look_for_wanted_object(step_plan &p) {
    monster *m = p.m;
    const monster_kind *k = p.k;
    appetites &wants = p.wants;
    // A hostile monster near the believed hero looks less far afield, and a mercenary hardly at
    // all, as the last test overrides the one before.
    p.radius = 5;
    if (p.hostile && chebyshev_distance(m->believed_x, m->believed_y, m->x, m->y) < 5) p.radius = 4;
    if (p.hostile && kind_has2(k, mf2::mercenary)) p.radius = 1;
    bool in_shop = inside_shop(m->x, m->y);
    bool search = false;
    // Inside a shop the full search comes one time in 25 and never for a shopkeeper. Otherwise the
    // branch below lets a monster that likes gold look for gold alone.
    if (wants.computed && any_appetite(wants) && (!in_shop || (!rand_below(25) && !m->shopkeeper))) {
        search = true;
    } else if (wants.computed && wants.gold) {
        wants.gems = wants.uses_items = wants.objects = wants.magic = wants.boulders = wants.conceals = false;
        search = true;
    }
    if (!search) return;
    int radius = p.radius;
    int lx = m->x - radius, hx = m->x + radius, ly = m->y - radius, hy = m->y + radius;
    for (object *o = fobj; o; o = o->next) {
        if (o->kind == kind_rock) continue;
        if (o->x < lx || o->x > hx || o->y < ly || o->y > hy) continue;
        if (!on_playable_map(o->x, o->y)) continue;
        // An object under a monster that is unlikely to leave, being asleep, hidden, disguised or
        // without speed, is no goal. The arch-villain is not put off by a disguise.
        if (monster *under = unburied_monster_at(o->x, o->y)) {
            if (under->asleep || under->hidden || (under->disguise_type && !m->arch_villain) || under->kind->speed == 0)
                continue;
        }
        if (!wanted_object(m, o, wants)) continue;
        if (!artifact_touch_test(o, m) || !monster_can_carry(m, o)) continue;
        if (boulder_at(o->x, o->y) && !kind_has2(k, mf2::throws_boulders)) continue;
        if (kind_has2(k, mf2::likes_gems) && k->mclass == mclass_unicorn && kind_material(o->kind) != mat_gemstone)
            continue;
        if (square_scares_monster(o->x, o->y, m)) continue;
        // Each find shrinks the window to its own distance, so after one at distance 3 nothing
        // farther than 3 is considered. Among objects equally far away the last in the list wins.
        radius = chebyshev_distance(m->x, m->y, o->x, o->y);
        lx = m->x - radius, hx = m->x + radius, ly = m->y - radius, hy = m->y + radius;
        p.goal_x = o->x;
        p.goal_y = o->y;
        if (p.goal_x == m->x && p.goal_y == m->y) {
            // This result makes ordinary_step end before a square is chosen, while after_step
            // still runs and does the picking up.
            p.result = step_stayed_no_attack;
            break;
        }
    }
    p.radius = radius;
}

// A fleeing monster that found something near keeps away from the hero
// while close, else heads for the find.
void settle_flight(step_plan &p) {
    monster *m = p.m;
    if (p.radius < 5 && p.approach == -1) {
        if (chebyshev_distance(m->x, m->y, m->believed_x, m->believed_y) <= 3) {
            // This undoes a goal set on an object or a trail point, so that the flight is measured
            // from the hero.
            p.goal_x = m->believed_x;
            p.goal_y = m->believed_y;
        } else {
            p.approach = 1;
        }
    }
}

// What the monster may do on the squares around it, and those squares.
void gather_squares(step_plan &p) {
    monster *m = p.m;
    const monster_kind *k = p.k;
    // A digger that needs a pick does not dig with the believed hero close by, two by two squares
    // giving the limit of 8. That keeps readies_digging_tool from spending the step on changing
    // weapons in a fight.
    p.dig_now = p.tunnels;
    if (p.dig_now && kind_has1(k, mf1::needs_pick) && (p.hostile || has_conflict()) &&
        squared_distance(m->x, m->y, m->believed_x, m->believed_y) <= 8)
        p.dig_now = false;

    bool may_attack_hero = p.hostile || (has_conflict() && !monster_resists_damage(m, ring_class, 0, false));
    bool no_teleport = current_level.level_flags.features & level_no_teleport;
    uint32_t permissions = 0;
    // A monster that will not attack must not enter the hero's square, and in exchange sanctuaries
    // and scary squares do not hold it back.
    if (may_attack_hero) permissions |= allow::hero_square;
    else permissions |= allow::sanctuary | allow::scary;
    if (kind_has2(k, mf2::minion_kind) || riders_or_villain(m)) permissions |= allow::sanctuary;
    if (kind_has2(k, mf2::human) || monster_is_kind(m, mk_minotaur)) permissions |= allow::scary;
    // This bit and allow::no_garlic are restrictions: candidate_squares drops the squares they
    // name. Where teleporting is barred the unicorn gets no such ban, and choose_square handles
    // the line with the hero instead.
    if (unicorn_kind(k) && !no_teleport) permissions |= allow::not_in_line;
    if (p.opens) permissions |= allow::open_doors;
    if (p.unlocks) permissions |= allow::unlock_doors;
    if (p.breaks) permissions |= allow::break_doors;
    if (kind_has2(k, mf2::throws_boulders) || kind_has1(k, mf1::passes_walls)) permissions |= allow::boulders;
    if (kind_has1(k, mf1::passes_walls)) permissions |= allow::walls;
    if (p.dig_now) permissions |= allow::dig;
    if (squeezes_through_bars(k)) permissions |= allow::bars;
    if (kind_has2(k, mf2::undead) && k->mclass != mclass_ghost) permissions |= allow::no_garlic;

    p.count = candidate_squares(m, p.squares, p.info, permissions);
    // At most four track entries are looked at, and always fewer than there are squares. With a
    // single square it is 0, so a dead end can be left the way it was entered; with none it is -1
    // and no loop runs.
    p.track_checks = p.count - 1 < 4 ? p.count - 1 : 4;
}

// The square that best serves the approach mode, shunning the last squares
// of the monster's own track; -1 when there is none.
int choose_square(step_plan &p) {
    monster *m = p.m;
    const monster_kind *k = p.k;
    int best_dist = squared_distance(m->x, m->y, p.goal_x, p.goal_y);
    int chosen = -1, random_count = 0;
    // On a short-sighted level the monster loses interest beyond 12 squares when it could see the
    // hero and beyond 6 when not, both compared as squares.
    if (p.hostile && p.approach == 1 && (current_level.level_flags.features & level_short_sighted) &&
        best_dist > (is_could_see(m->x, m->y) ? 144 : 36))
        p.approach = 0;
    bool avoid = false;
    if (unicorn_kind(k) && (current_level.level_flags.features & level_no_teleport)) {
        // Squares in line with the hero are shunned only if at least one other is free; if all are
        // in line, none is refused.
        for (int i = 0; i < p.count; ++i)
            if (!(p.info[i] & allow::not_in_line)) avoid = true;
    }
    for (int i = 0; i < p.count; ++i) {
        if (avoid && (p.info[i] & allow::not_in_line)) continue;
        int x = p.squares[i].x, y = p.squares[i].y;
        if (p.approach != 0) {
            bool skip = false;
            for (int j = 0; j < p.track_checks; ++j) {
                if (m->track[j].x == x && m->track[j].y == y) {
                    // The fresher the track entry, the surer it is shunned. With 5 squares, entry
                    // 0 is skipped 19 times in 20 and entry 3, rolling below 8, 7 times in 8.
                    if (rand_below(4 * (p.count - j))) skip = true;
                    break;
                }
            }
            if (skip) continue;
        }
        int d = squared_distance(x, y, p.goal_x, p.goal_y);
        bool nearer = d < best_dist;
        // At random the first square is taken, the second replaces it half of the time, the third
        // one time in three, which gives each an equal chance. In the other modes the first square
        // not skipped is taken even if it does not serve, and later ones must then beat it.
        if ((p.approach == 1 && nearer) || (p.approach == -1 && !nearer) ||
            (p.approach == 0 && !rand_below(++random_count)) || chosen < 0) {
            best_dist = d;
            chosen = i;
        }
    }
    return chosen;
}

// A digger that needs a tool for the square ahead readies it first; true
// when wielding it took the step.
bool readies_digging_tool(step_plan &p, int tx, int ty) {
    monster *m = p.m;
    int t = level_cell(tx, ty).terrain;
    bool shut_door = t == terrain_door && door_is_shut(tx, ty);
    // Nothing is readied for open ground or for kinds that dig without a tool.
    if (!(p.dig_now && kind_has1(p.k, mf1::needs_pick) &&
          ((t < terrain_pool && square_diggable(tx, ty)) || shut_door)))
        return false;
    bool tree = counts_as_tree(t);
    if (shut_door) {
        // A shut door can be handled with either tool, so one already in hand is kept.
        if (!wields_skill(m, skill_pick_axe) && !wields_skill(m, skill_axe)) m->weapon_check = weapon_check_pick_or_axe;
    } else if (tree) {
        if (!wields_skill(m, skill_axe)) m->weapon_check = weapon_check_axe;
    } else if (!wields_skill(m, skill_pick_axe)) {
        m->weapon_check = weapon_check_pick;
    }
    // Depends on the order of the weapon checks: those that ask for a digging tool are not below
    // weapon_check_pick. True costs the monster its move.
    return m->weapon_check >= weapon_check_pick && monster_wields_chosen(m);
}

// The chosen square: the hero's (the attack follows), another monster's (a
// fight), or a free one the monster moves onto, keeping its track.
bool take_square(step_plan &p, int chosen) {
    monster *m = p.m;
    int tx = p.squares[chosen].x, ty = p.squares[chosen].y;
    // A monster stuck to the hero may still attack the hero but cannot go anywhere else.
    if ((tx != hero.x || ty != hero.y) && monster_stuck_to_hero(m)) return stop_with(p, step_stayed_no_attack);
    if (readies_digging_tool(p, tx, ty)) return stop_with(p, step_stayed_no_attack);
    if (p.info[chosen] & allow::hero_square) {
        // candidate_squares sets the bit for the real and for the believed square, so the attack
        // is aimed at the belief, which may turn out to be wrong.
        tx = m->believed_x;
        ty = m->believed_y;
    }
    if (tx == hero.x && ty == hero.y) {
        m->believed_x = static_cast<uint8_t>(tx);
        m->believed_y = static_cast<uint8_t>(ty);
        // The monster stays where it is, and after_step does nothing further for this result.
        return stop_with(p, step_stayed);
    }
    if ((p.info[chosen] & allow::monster) || (tx == m->believed_x && ty == m->believed_y)) {
        // The believed square can hold another monster or nothing at all. With nobody there no
        // blow is struck, but the step is spent all the same.
        monster *other = unburied_monster_at(tx, ty);
        int hit = other ? monster_attacks_monster(m, other) : 0;
        // In the attack result bit 4 tells that the attacker died, 2 that the defender did and 1
        // that the blow hit.
        if (hit & 4) return stop_with(p, step_died);
        // A defender that was hit and lives strikes back three times in four if it has 12 movement
        // to pay: 20 leaves 8. In that exchange this monster is the defender, so bit 2 reports its
        // death.
        if ((hit & 1) && !(hit & 2) && rand_below(4) && other->movement >= 12) {
            other->movement = static_cast<int16_t>(other->movement - 12);
            if (monster_attacks_monster(other, m) & 2) return stop_with(p, step_died);
        }
        return stop_with(p, step_stayed_no_attack);
    }
    // Asked before anything is changed, because a refusal must leave the monster on its old
    // square.
    if (!monster_crosses_regions(m, tx, ty)) return stop_with(p, step_stayed_no_attack);
    m->step_phase = !m->step_phase;
    set_monster_facing(m, m->x, tx);
    remove_monster_at(m->x, m->y);
    put_monster_at(m, tx, ty);
    // Shifted from the far end so that no entry is overwritten before it is copied; entry 0 is
    // then the square just left.
    for (int j = track_length - 1; j > 0; --j) m->track[j] = m->track[j - 1];
    m->track[0].x = static_cast<uint8_t>(p.old_x);
    m->track[0].y = static_cast<uint8_t>(p.old_y);
    // The worm's tail follows after the head has its new place.
    if (m->worm_number) worm_moved(m);
    p.result = step_moved;
    return true;
}

// No square to take: a unicorn may teleport away, a worm's tail settles.
bool stand_still(step_plan &p) {
    monster *m = p.m;
    // Half of the time a unicorn that finds no square tries this, if teleporting is allowed to it.
    // The step then ends as moved without going through after_step.
    if (unicorn_kind(p.k) && rand_below(2) && !teleport_forbidden_for(m)) {
        rloc(m, false);
        return stop_with(p, step_moved);
    }
    if (m->worm_number) worm_stood_still(m);
    p.result = step_stayed;
    return true;
}

// The ordinary step: a goal, what the monster wants, and the square it takes.
bool ordinary_step(step_plan &p) {
    if (!choose_goal(p)) return false;
    weigh_appetites(p);
    look_for_wanted_object(p);
    // The monster stands on an object it wants. Returning true lets after_step pick the object up.
    if (p.result == step_stayed_no_attack) return true;
    settle_flight(p);
    gather_squares(p);
    int chosen = choose_square(p);
    return chosen >= 0 ? take_square(p, chosen) : stand_still(p);
}

// The square the monster came to: its traps, a door it passes, iron bars,
// the tunnel it digs, and an engulfed hero carried along.
bool arrive(step_plan &p, bool can_see_it) {
    monster *m = p.m;
    const monster_kind *k = p.k;
    if (p.result == step_moved) {
        update_square(p.old_x, p.old_y);
        // The trap is sprung before doors and objects are handled, as the monster may die of it.
        // One that is left with x 0 has no square to redraw.
        if (mintrap(m) >= trap_result_died) {
            if (m->x) update_square(m->x, m->y);
            return stop_with(p, step_died);
        }
        if (m->hit_points <= 0) return stop_with(p, step_died);
    }
    // Read after the trap, from the square the monster is on now.
    int t = level_cell(m->x, m->y).terrain;
    // Those passing through walls leave the door as it is, and for diggers mdig_tunnel below deals
    // with the square.
    if (p.result == step_moved && t == terrain_door && !kind_has1(k, mf1::passes_walls) && !p.dig_now) {
        if (pass_door(m, can_see_it, p.opens, p.unlocks) == step_died) return stop_with(p, step_died);
    } else if (p.result == step_moved && t == terrain_iron_bars && gflags.verbose && hero_sees_monster(m)) {
        show_message_once("%s %s %s the iron bars.", monster_the_name_cap(m), plural_of(locomotion_verb(k, "pass")),
                          kind_has1(k, mf1::passes_walls) ? "through" : "between");
    }
    if (p.result == step_moved && p.dig_now && mdig_tunnel(m)) return stop_with(p, step_died);
    if (p.result == step_moved && hero_engulfed() && hero.holder == m) {
        // The hero inside shares the monster's square, so the hero's position must follow every
        // move. The old one is kept as the previous position first.
        hero.prev_x = hero.x;
        hero.prev_y = hero.y;
        hero.x = static_cast<int8_t>(m->x);
        hero.y = static_cast<int8_t>(m->y);
        show_engulfed_view(0);
    } else {
        update_square(m->x, m->y);
    }
    return true;
}

// The objects on the square: metal eaten, gold and wanted things picked up,
// the gelatinous cube's engulfing.
bool handle_objects_here(step_plan &p) {
    monster *m = p.m;
    appetites &wants = p.wants;
    if (!object_piles[m->x][m->y] || !m->can_move) return true;
    // Worked out again for the load carried now, which also brings back wishes that
    // look_for_wanted_object cleared inside a shop. Appetites never computed stay false, leaving
    // just metal eating and the cube's engulfing.
    if (wants.computed) compute_appetites(m, &wants);
    if (kind_has1(p.k, mf1::eats_metal) && monster_eats_metal(m) == 2) return stop_with(p, step_died);
    // The pile is looked up again, as a meal just before may have changed it.
    if (wants.gold && gold_pile_at(m->x, m->y)) monster_picks_up_gold(m);
    if (monster_is_kind(m, mk_gelatinous_cube) && monster_engulfs_objects(m) == 2) return stop_with(p, step_died);
    // In a shop the monster helps itself one time in 25.
    if (!inside_shop(m->x, m->y) || !rand_below(25)) {
        bool picked = false;
        // The call stands before the || so that each wish gets its try even after an earlier
        // pickup; the other way round the first success would skip the rest. Each call takes at
        // most one object.
        if (wants.objects) picked = monster_picks_up_classes(m, practical_classes) || picked;
        if (wants.magic) picked = monster_picks_up_classes(m, magical_classes) || picked;
        if (wants.boulders) picked = monster_picks_up_classes(m, boulder_classes) || picked;
        if (wants.gems) picked = monster_picks_up_classes(m, gem_classes) || picked;
        if (wants.uses_items) picked = monster_picks_up_classes(m, nullptr) || picked;
        // A pickup uses up the monster's attack even when it also moved.
        if (picked) p.result = step_stayed_no_attack;
    }
    if (m->invisible) {
        update_square(m->x, m->y);
        if (m->worm_number) show_worm_tail(m);
    }
    return true;
}

// A kind that hides under objects or in water hides again or comes out.
void hide_again(step_plan &p) {
    monster *m = p.m;
    const monster_kind *k = p.k;
    if (!kind_has1(k, mf1::hides_under) && k->mclass != mclass_sea) return;
    // A monster already hidden is checked every time, so it shows itself when its cover is gone.
    // Others that are awake and able to move try to hide four times in five.
    if (m->hidden || (m->can_move && !m->asleep && rand_below(5))) {
        m->hidden = k->mclass == mclass_sea ? is_water_square(m->x, m->y) && !on_water_level()
                                            : object_piles[m->x][m->y] != nullptr;
        update_square(m->x, m->y);
    }
}

// What follows a step that moved the monster or kept it busy where it is.
bool after_step(step_plan &p) {
    // A result of plain staying, which includes a coming attack on the hero, needs no arrival and
    // no pickup.
    if (p.result != step_moved && p.result != step_stayed_no_attack) return true;
    bool can_see_it = is_in_sight(p.m->x, p.m->y);
    if (!arrive(p, can_see_it)) return false;
    if (!handle_objects_here(p)) return false;
    hide_again(p);
    if (p.m->shopkeeper) restore_active_bill(p.m);
    return true;
}

}  // namespace

int monster_step(monster *m, int after) {
    // The zeroing matters: it leaves special and wants.computed false, and phases that are skipped
    // never set them.
    step_plan p{};
    p.m = m;
    p.k = m->kind;
    p.after = after;
    p.result = step_stayed;
    if (!held_in_place(p)) return p.result;
    // Done before the special movers, so their turns begin with a fresh belief; a monster held in
    // place keeps its old one.
    guess_hero_position(m);
    weigh_abilities(p);
    if (!special_mover(p)) return p.result;
    // Recorded after special_mover, so for a monster that moved in its own way this is already the
    // new square. An ordinary step starts from here and enters it in the track.
    p.old_x = m->x;
    p.old_y = m->y;
    if (!p.special && !ordinary_step(p)) return p.result;
    // The return value can be dropped: a phase that stopped has already put its outcome into
    // p.result.
    after_step(p);
    return p.result;
}
