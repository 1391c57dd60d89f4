// Movement points and the monster driver: the points each monster gains a
// turn, the once-a-turn upkeep of every monster, the rounds of actions the
// main loop asks for, and what water and lava do to the monsters in them.

#include "combat/combat.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_turn.h"
#include "monsters/vault_guard.h"

namespace {

constexpr int action_cost = 12;

void catch_up_vision() {
    if (vision_recalc_pending) recompute_vision(0);
}

// The monster died of its surroundings; true unless life saving kept it.
bool dies_of_surroundings(monster *m) {
    monster_dies(m);
    return m->hit_points <= 0;
}

}  // namespace

int monster_speed_gain(monster *m) {
    int s = m->kind->speed;
    int gain = s;
    if (m->speed == speed_slow) gain = (2 * s + 1) / 3;
    else if (m->speed == speed_fast) gain = (4 * s + 2) / 3;
    if (m == hero.steed && hero.gallop_turns > 0 && gflags.running) gain = gain * (rand_below(2) ? 4 : 5) / 3;
    return gain;
}

bool hider_stays_hidden(monster *m) {
    if (m->shape_changer || m->cancelled || m->disguise_type) return false;
    if ((is_in_sight(m->x, m->y) && rand_below(3)) || hero.holder == m) return false;
    if (sense_monster(m) && squared_distance(m->x, m->y, hero.x, hero.y) <= 2) return false;
    if (m->kind->mclass == mclass_mimic) {
        set_mimic_disguise(m);
        return true;
    }
    if (level_cell(m->x, m->y).terrain == terrain_room) {
        m->hidden = true;
        return true;
    }
    return false;
}

int liquid_effects_on_monster(monster *m) {
    const monster_kind *k = m->kind;
    int x = m->x, y = m->y;
    bool grounded = !kind_has1(k, mf1::flies) && k->mclass != mclass_eye;
    if (m == hero.steed) {
        bool hero_floats = hero_flying() || hero_levitating() ||
                           (valid_kind_number(hero.polyform_kind) && kind_of(hero.polyform_kind)->mclass == mclass_eye);
        if (hero_floats || kind_has1(k, mf1::flies)) grounded = false;
    }
    bool in_water = grounded && is_water_square(x, y);
    bool in_lava = grounded && is_lava_square(x, y);
    bool seen = is_in_sight(x, y);

    if (monster_is_kind(m, mk_gremlin) && (in_water || level_cell(x, y).terrain == terrain_fountain)) {
        if (rand_below(3) && divide_monster(m, nullptr)) {
            if (level_cell(x, y).terrain == terrain_fountain) maybe_dry_fountain(x, y, false);
        }
        if (level_cell(x, y).terrain == terrain_fountain) return 0;
        if (in_water) soak_monster_inventory(m);
        return 0;
    }
    if (monster_is_kind(m, mk_iron_golem) && in_water) {
        if (!rand_below(5)) {
            int damage = roll_dice(2, 6);
            if (seen) show_message("%s rusts.", monster_the_name_cap(m));
            m->hit_points -= damage;
            if (m->max_hit_points > damage) m->max_hit_points -= damage;
            if (m->hit_points <= 0 && dies_of_surroundings(m)) return 1;
        }
        soak_monster_inventory(m);
        return 0;
    }
    if (in_lava) {
        if (kind_has1(k, mf1::clings) || monster_is_kind(m, mk_fire_elemental) || monster_is_kind(m, mk_salamander)) return 0;
        if (m->resistances & mres::fire) {
            if (m->hit_points > 1) {
                --m->hit_points;
                if (seen) show_message("%s burns slightly.", monster_the_name_cap(m));
            } else {
                if (seen) show_message("%s surrenders to the fire.", monster_the_name_cap(m));
                if (dies_of_surroundings(m)) return 1;
            }
        } else {
            if (seen)
                show_message("%s %s.", monster_the_name_cap(m),
                             monster_is_kind(m, mk_water_elemental) ? "boils away" : "burns to a crisp");
            if (dies_of_surroundings(m)) return 1;
        }
        scorch_monster_inventory(m);
        rloc(m, false);
        return 0;
    }
    if (k->mclass == mclass_sea && !is_water_square(x, y) && !on_water_level()) {
        if (m->hit_points > 1) --m->hit_points;
        make_monster_flee(m, 2, false, false);
        return 0;
    }
    if (in_water) {
        if (kind_has1(k, mf1::swims | mf1::clings | mf1::amphibious | mf1::breathless)) return 0;
        if (seen) show_message("%s drowns.", monster_the_name_cap(m));
        if (hero.holder == m && hero_engulfed())
            show_message("%s sinks as water rushes in and flushes you out.", monster_the_name_cap(m));
        if (dies_of_surroundings(m)) return 1;
        rloc(m, false);
        soak_monster_inventory(m);
        return 0;
    }
    return 0;
}

void monster_upkeep_pass() {
    for (monster *m = fmon; m; m = m->next) {
        if (m->hit_points <= 0) continue;
        if (m->kind->speed == 0) {
            catch_up_vision();
            if (liquid_effects_on_monster(m)) continue;
        }
        monster_regenerate(m, false);  // a meal goes on in the monster's own step
        if (m->shape_changer && !rand_below(6)) change_monster_form(m, nullptr, false, false);
        lycanthrope_change_check(m);
        if (m->blind_timer && !--m->blind_timer) m->can_see = true;
        if (m->paralysis_timer && !--m->paralysis_timer) m->can_move = true;
        if (m->flee_timer && !--m->flee_timer) m->fleeing = false;
    }
}

int move_all_monsters() {
    bool again = false;
    for (monster *m = fmon, *next = nullptr; m; m = next) {
        next = m->next;
        if (m->hit_points <= 0 || m->movement < action_cost) continue;
        m->movement = static_cast<int16_t>(m->movement - action_cost);
        catch_up_vision();
        if (m->movement >= action_cost) again = true;
        // A guard waiting off the map only watches its corridor close.
        if (m->vault_guard && !m->x) {
            guard_waits_off_map(m);
            continue;
        }
        int x = m->x, y = m->y;
        if (liquid_effects_on_monster(m) || m->hit_points <= 0 || m->x != x || m->y != y) continue;
        if (kind_has1(m->kind, mf1::hides) &&
            (hider_stays_hidden(m) || m->disguise_type == disguise_map_feature ||
             m->disguise_type == disguise_object || m->hidden))
            continue;
        if (has_property(prop_conflict) && !m->arch_villain && m->can_see && is_could_see(m->x, m->y) &&
            squared_distance(m->x, m->y, hero.x, hero.y) <= 64 && conflict_fight(m))
            continue;
        monster_turn_wrapper(m);
    }
    if (any_light_sources()) vision_recalc_pending = 1;
    if (iflags.dead_monsters) dmonsfree();
    if (hero.pending_level_flags) {
        run_scheduled_level_change();
        return 0;
    }
    return again;
}
