// Monsters changing kind, shape-changers' forms, eggs, genocided kinds and
// the golems' elemental effects.

#include "core/window_port.h"
#include "monsters/monster_polymorph.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "combat/combat.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/timers.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/monster_life.h"
#include "monsters/monster_turn.h"
#include "monsters/worms.h"
#include "objects/grammar.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "objects/worn_items.h"

namespace {

// Rewrites a monster's kind in place and brings its hit points, light, worm tail, hold on the hero
// and gear into line. change_monster_form does this for the callers here: shape-changers going
// back to their base kind, genocide and golems turned to stone. Given no kind, it draws one
// through choose_shape_changer_form, which follows the monster's shape_changer code. That code is
// cleared by restore_shape_changers and set again from the current kind by restart_shape_changers.
// The egg functions work on kind numbers and object chains.
std::vector<int> animal_kinds_list;

bool generic_race_kind(int k) { return k == mk_orc || k == mk_giant || k == mk_human || k == mk_elf; }

// A shape-changer's draw that it may take.
bool acceptable_form(int k) {
    if (!valid_kind_number(k) || kind_genocided(k) || generic_race_kind(k)) return false;
    // Player-monster kinds are accepted before the flags are looked at, so the human flag does not
    // shut them out.
    if (is_player_monster_kind(k)) return true;
    const monster_kind *kind = kind_of(k);
    return !kind_has2(kind, mf2::human) && !kind_has2(kind, mf2::no_polymorph);
}

// Hit points scale with the level: the divisor of the old level, the
// multiplier of the new (the kind's base level from 50 up, 4 at level 0).
int scale_divisor(int level, const monster_kind *kind) {
    // Both calls pass the new kind, so its base level serves for an old level of 50 or more as
    // well.
    if (level >= 50) return 8 * kind->level;
    return level == 0 ? 4 : 8 * level;
}

int32_t scaled(int32_t value, int multiplier, int divisor) {
    // A kind of base level 0 makes the divisor 0 for a monster of level 50 up; the value then
    // stays, but at least 1.
    if (divisor <= 0) return value < 1 ? 1 : value;
    // The product is taken in 64 bits so that large hit points cannot overflow it. The result
    // never falls below 1: 3 hit points going from level 10 to level 1 give 3 * 8 / 80 = 0, which
    // becomes 1.
    int64_t product = static_cast<int64_t>(value) * multiplier;
    int32_t result = product < 0 ? value : static_cast<int32_t>(product / divisor);
    return result < 1 ? 1 : result;
}

// In the endgame a player-monster's name keeps only its first word: the
// title after the blank no longer fits the new form. The name is shortened
// in place, so the record keeps its address.
void drop_title(monster *m) {
    char *name = const_cast<char *>(monster_own_name(m));
    if (!name) return;
    char *blank = std::strchr(name, ' ');
    if (!blank) return;
    *blank = '\0';
    // The length counts the closing zero: a blank at index 3 leaves three letters and a length of
    // 4. A name that starts with the blank gets length 0.
    m->name_length = static_cast<uint8_t>(blank == name ? 0 : blank - name + 1);
}

// A kind that does not throw boulders lets every boulder it carries fall.
void drop_boulders(monster *m) {
    object *next = nullptr;
    for (object *o = m->minvent; o; o = next) {
        // Taken first, because extracting and placing the boulder relinks it.
        next = o->next;
        if (o->kind != kind_boulder) continue;
        obj_extract_self(o);
        // The boulder is placed on the square only when flooreffects has not dealt with it.
        if (!flooreffects(o, m->x, m->y, "fall")) place_object(o, m->x, m->y);
    }
}

}  // namespace

// The list is gathered on the first call and kept until free_animal_kinds_list. If no kind is an
// animal, the draw is over all kinds below random_kind_limit.
int random_animal_kind() {
    if (animal_kinds_list.empty())
        for (int k = 0; k < random_kind_limit; ++k)
            if (kind_has1(kind_of(k), mf1::animal)) animal_kinds_list.push_back(k);
    if (animal_kinds_list.empty()) return rand_below(random_kind_limit);
    return animal_kinds_list[rand_below(static_cast<int32_t>(animal_kinds_list.size()))];
}

// Swapping with an empty vector gives the storage back, which clear() need not do; the next draw
// gathers the list anew.
void free_animal_kinds_list() { std::vector<int>().swap(animal_kinds_list); }

namespace {

// The form the shape-changer code picks, or -1 for any kind at all.
int form_by_code(monster *m) {
    switch (m->shape_changer) {
    case shape_changer_none:
        for (object *o = m->minvent; o; o = o->next) {
            if (!(o->worn_mask & worn_bit_armor)) continue;
            // The offset from the gray mail is added to the gray dragon, so the mails, the scales
            // and the dragon kinds must keep the same order. The mail two places after the gray
            // one gives the dragon two places after the gray one.
            if (o->kind >= kind_gray_dragon_scale_mail && o->kind <= kind_yellow_dragon_scale_mail)
                return mk_gray_dragon + (o->kind - kind_gray_dragon_scale_mail);
            if (o->kind >= kind_gray_dragon_scales && o->kind <= kind_yellow_dragon_scales)
                return mk_gray_dragon + (o->kind - kind_gray_dragon_scales);
        }
        break;
    case shape_changer_chameleon:
        if (!rand_below(3)) return random_animal_kind();
        break;
    case shape_changer_doppelganger:
        // Six times in seven the first draw is nonzero, and two in three of those give a
        // player-monster kind: 4/7 in all. A nasty kind comes up 1/7 of the time, and the
        // remaining 2/7 leave with -1.
        if (rand_below(7)) {
            if (rand_below(3)) return mk_archeologist + rand_below(mk_wizard - mk_archeologist + 1);
        } else {
            return random_nasty_kind();
        }
        break;
    case shape_changer_sandestin:
        if (rand_below(7)) return random_nasty_kind();
        break;
    }
    return -1;
}

}  // namespace

int choose_shape_changer_form(monster *m) {
    int form = form_by_code(m);
    // The debug mode's control: the form is typed, five tries at most.
    if (gflags.debug_mode && iflags.debug_choose_polymorph && active_port.read_line) {
        for (int tries = 1; tries <= 5; ++tries) {
            char prompt[message_line_size], answer[message_line_size] = "";
            std::snprintf(prompt, sizeof prompt, "Change %s into what kind of monster? [type the name]",
                          monster_the_name(m));
            active_port.read_line(prompt, answer, sizeof answer);
            int chosen = kind_from_name(answer);
            // A valid typed kind replaces the drawn one; after five bad answers the drawn one
            // stands. acceptable_form still judges the result in change_monster_form, which may
            // ask again.
            if (valid_kind_number(chosen)) {
                form = chosen;
                break;
            }
            msg_you("cannot polymorph %s into that.", monster_the_name(m));
            if (tries == 5) show_message("That's enough tries!");
        }
    }
    return form >= 0 ? form : rand_below(random_kind_limit);
}

// Returns false if no form was found, the kind is genocided or the monster already has it. True
// means the kind changed, even if the monster then died in the petrification check, so a caller
// that goes on using it must look at its hit points.
bool change_monster_form(monster *m, const monster_kind *kind, bool silent, bool tell) {
    char before[128] = "";
    if (tell) {
        // The phrase is copied now, since after the change it would describe the new kind.
        std::snprintf(before, sizeof before, "%s", monster_phrase(m, article_the, nullptr, suppress_given_name, false));
        capitalize_first(before);
    }
    if (!kind) {
        int k = -1;
        for (int tries = 0; tries < 100 && k < 0; ++tries) {
            int draw = choose_shape_changer_form(m);
            if (acceptable_form(draw)) k = draw;
        }
        if (k < 0) return false;
        kind = kind_of(k);
    } else if (kind_genocided(monsndx(kind))) {
        return false;
    }
    // This precedes the same-kind test, so the sex may change even when the call returns false. A
    // kind with no fixed sex flips it one time in ten.
    if (kind_has2(kind, mf2::male)) m->female = false;
    else if (kind_has2(kind, mf2::female)) m->female = true;
    else if (!kind_has2(kind, mf2::neuter) && !rand_below(10)) m->female = !m->female;
    if (in_endgame() && is_player_monster_kind(monsndx(m->kind))) drop_title(m);
    if (kind == m->kind) return false;
    const monster_kind *old = m->kind;
    // The tail is cleared while the monster still has its old kind and worm number.
    if (m->worm_number) {
        remove_worm_tail_from_map(m);
        worm_gone(m);
    }
    int new_level = adjusted_monster_level(kind);
    // m->level must still be the old level here. A level 4 monster with 20 hit points that becomes
    // level 10 gets 20 * 80 / 32 = 50.
    int divisor = scale_divisor(m->level, kind), multiplier = scale_divisor(new_level, kind);
    m->hit_points = scaled(m->hit_points, multiplier, divisor);
    m->max_hit_points = scaled(m->max_hit_points, multiplier, divisor);
    m->level = static_cast<uint8_t>(new_level);
    set_monster_kind(m, kind, 0);
    // A source is replaced only when the two kinds differ in light; otherwise the existing one
    // stays with the monster.
    if (emits_light(old) != emits_light(kind)) {
        if (emits_light(old)) del_light_source(light_owner_monster, m);
        if (emits_light(kind)) new_light_source(m->x, m->y, 1, light_owner_monster, m);
    }
    // Invisibility that belonged to a stalker's or black light's body goes with that body. On any
    // other old kind it came from elsewhere and is kept.
    bool old_unseen_kind = old == kind_of(mk_stalker) || old == kind_of(mk_black_light);
    if (!m->permanently_invisible || old_unseen_kind)
        m->permanently_invisible = kind == kind_of(mk_stalker) || kind == kind_of(mk_black_light);
    m->invisible = m->permanently_invisible && !m->invisibility_blocked;
    // It hides on under objects, or a sea monster in water.
    bool keeps_hiding = (kind_has1(kind, mf1::hides_under) && object_piles[m->x][m->y]) ||
                        (kind->mclass == mclass_sea && is_water_square(m->x, m->y));
    if (!keeps_hiding) m->hidden = false;
    if (hero.holder == m) {
        if (hero_engulfed()) {
            if (!has_attack_type(kind, attack_engulf)) {
                bool breaks_out = kind->mclass != mclass_ghost && kind->mclass != mclass_vortex &&
                                  !kind_has1(kind, mf1::amorphous) && kind != kind_of(mk_air_elemental) &&
                                  kind != kind_of(mk_yellow_light);
                if (breaks_out) {
                    msg_you("break out of %s%s!", monster_the_name(m),
                            kind_has1(old, mf1::animal) ? "'s stomach" : "");
                    m->hit_points = 1;
                }
                // The old kind is passed because it was that body the hero was inside.
                expel_hero(m, old, false);
            }
        } else if (!holds_on_to_target(kind) && !hero_form_sticks()) {
            hero.holder = nullptr;
        }
    }
    // If no worm number is free the result is 0, and the long worm goes without a tail.
    if (kind == kind_of(mk_long_worm) && (m->worm_number = static_cast<uint8_t>(free_worm_number())) != 0)
        init_worm(m, 0);
    update_square(m->x, m->y);
    if (tell && !silent)
        show_message("%s turns into %s!", before,
                     kind == kind_of(mk_green_slime) ? "slime" : monster_a_name(m));
    // What the new body cannot hold or wear goes.
    drop_weapon_if_unholdable(m, false);
    mon_armor_size_change(m, false);
    // Checked after the size change, which may have cost the monster its gloves and left a bare
    // hand on what it wields.
    if (!(m->worn_mask & worn_bit_gloves)) {
        monster_self_touch_check(m, "No longer petrify-resistant, ", !gflags.monsters_moving);
        // A dead monster must not go on to put on armor or drop boulders.
        if (m->hit_points <= 0) return true;
    }
    mon_wear_armor(m, false);
    if (!kind_has2(kind, mf2::throws_boulders)) drop_boulders(m);
    return true;
}

namespace {

// A shape-changer gives up its gift and takes its own kind again.
void back_to_base_kind(monster *m) {
    // The code is read before it is cleared, since the base kind is looked up from it. Values from
    // 4 up count as no code.
    int code = m->shape_changer < 4 ? m->shape_changer : 0;
    m->shape_changer = shape_changer_none;
    if (code) change_monster_form(m, kind_of(shape_changer_base(code)), false, false);
}

bool in_animal_form(const monster *m) {
    return kind_has2(m->kind, mf2::were) && m->kind->mclass != mclass_human;
}

}  // namespace

void restore_shape_changers() {
    for (monster *m = fmon; m; m = m->next) {
        if (m->hit_points <= 0) continue;
        back_to_base_kind(m);
        if (in_animal_form(m)) lycanthrope_change_form(m);
        // A mimic revealed here is put to sleep, and restart_shape_changers looks for just such
        // sleeping mimics in sight to disguise them again.
        if (m->disguise_type && is_in_sight(m->x, m->y)) {
            reveal_mimic(m);
            m->asleep = true;
        }
    }
}

void restart_shape_changers() {
    for (monster *m = fmon; m; m = m->next) {
        if (m->hit_points <= 0) continue;
        // The code comes from the present kind, so a monster that was put back into its base kind
        // gets its gift again.
        m->shape_changer = static_cast<uint8_t>(shape_changer_code(monsndx(m->kind)));
        if (m->kind->mclass == mclass_mimic && m->asleep && is_in_sight(m->x, m->y)) {
            set_mimic_disguise(m);
            update_square(m->x, m->y);
        }
    }
}

void shape_changer_arrival_check(monster *m) {
    // Under the hero's protection an arriving monster is treated like those in
    // restore_shape_changers; without it, a missing code is filled in from the kind.
    if (has_property(prop_protection_from_shape_changers)) {
        if (m->shape_changer) back_to_base_kind(m);
        else if (in_animal_form(m)) lycanthrope_change_form(m);
    } else if (!m->shape_changer) {
        m->shape_changer = static_cast<uint8_t>(shape_changer_code(monsndx(m->kind)));
    }
}

int laid_egg_kind(int parent, bool ordinary_only) {
    // One egg in 77 keeps the parent's own kind, so a queen bee can lay a queen. With
    // ordinary_only there is no such draw and her egg is a killer bee's.
    if (!ordinary_only && !rand_below(77)) return parent;
    if (parent == mk_queen_bee) return mk_killer_bee;
    if (parent == mk_winged_gargoyle) return mk_gargoyle;
    return parent;
}

int hatchable_kind(int kind) {
    if (kind == mk_scorpius) kind = mk_scorpion;
    if (!valid_kind_number(kind)) return -1;
    // What hatches is the little form; whether it hatches at all is the
    // laying kind's matter (a chickatrice lays no eggs, its grown-up does).
    int layer = kind;
    kind = little_kind(kind);
    // Accepted ahead of the laying test, because laid_egg_kind gives these kinds to the eggs of
    // queen bees and winged gargoyles.
    if (kind == mk_killer_bee || kind == mk_gargoyle) return kind;
    if (!kind_has1(kind_of(layer), mf1::lays_eggs) && !kind_has1(kind_of(grown_up_kind(kind)), mf1::lays_eggs))
        return -1;
    // The draw is 0 once in 77 and lets the kind hatch; the other 76 results give -1.
    if (kind == mk_queen_bee || kind == mk_winged_gargoyle) return rand_below(77) ? -1 : kind;
    return kind;
}

bool species_gone(int kind, bool include_little) {
    if (!valid_kind_number(kind)) return false;
    if (kind_genocided(kind)) return true;
    // With include_little, a grown kind also counts as gone when only its little form was
    // genocided.
    return include_little && kind_genocided(little_kind(kind));
}

void purge_genocided_eggs(object *chain) {
    for (object *o = chain; o; o = o->next) {
        // Containers are searched to any depth; an egg without a timer is left alone.
        if (o->contents) purge_genocided_eggs(o->contents);
        if (o->kind == kind_egg && o->timer_count && species_gone(o->corpse_kind, true)) cancel_egg_hatch(o);
    }
}

void purge_genocided_monsters() {
    // Whether the base kind of each shape-changer code is gone.
    bool base_gone[4] = {};
    // Entry 0 stays false, standing for monsters that are no shape-changers.
    for (int code = 1; code < 4; ++code) base_gone[code] = kind_genocided(shape_changer_base(code));
    // The dead stay on the list until they are freed, so the walk goes on past them.
    for (monster *m = fmon; m; m = m->next) {
        if (m->hit_points <= 0) continue;
        int code = m->shape_changer < 4 ? m->shape_changer : 0;
        bool gone = kind_genocided(monsndx(m->kind));
        if (!gone && !(code && base_gone[code])) continue;
        // A shape-changer whose base kind survives merely takes a new form. One whose base kind is
        // gone dies, even if the form it wears is still allowed.
        if (code && !base_gone[code]) change_monster_form(m, nullptr, false, false);
        else monster_dies(m);
    }
    // The eggs come after the deaths, so those that dying monsters leave on the floor are caught
    // by the walk over fobj.
    for (monster *m = fmon; m; m = m->next) purge_genocided_eggs(m->minvent);
    purge_genocided_eggs(invent);
    purge_genocided_eggs(fobj);
    purge_genocided_eggs(buried_objects);
}

void golem_turns_to_stone(monster *m) {
    if (m->kind->mclass != mclass_golem) {
        impossible("Can't polystone %s!", monster_a_name(m));
        return;
    }
    // Noted before the change, so that both messages are shown or neither is.
    bool seen = hero_sees_monster(m);
    if (seen) show_message("%s solidifies...", monster_the_name_cap(m));
    bool changed = change_monster_form(m, kind_of(mk_stone_golem), false, false);
    if (seen) {
        // A failed change means it already was a stone golem or that kind is genocided.
        if (changed) show_message("Now it's %s.", with_article_a(kind_of(mk_stone_golem)->name));
        else show_message("... and returns to normal.");
    }
}

void golem_damage_effect(monster *m, int damage_type, int damage) {
    bool heal = false, slow = false;
    if (m->kind == kind_of(mk_flesh_golem)) {
        // Shock below 6 does nothing to a flesh golem. From 6 up it heals by the full damage,
        // capped at the maximum: 35 of 40 hit points and a shock of 8 give 43, cut to 40.
        if (damage_type == damage_shock) heal = damage >= 6;
        else if (damage_type == damage_fire || damage_type == damage_cold) slow = true;
    } else if (m->kind == kind_of(mk_iron_golem)) {
        if (damage_type == damage_shock) slow = true;
        else if (damage_type == damage_fire) heal = true;
    }
    if (slow && m->speed != speed_slow) change_monster_speed(m, -1, nullptr);
    if (heal && m->hit_points < m->max_hit_points) {
        m->hit_points += damage;
        if (m->hit_points > m->max_hit_points) m->hit_points = m->max_hit_points;
        if (is_in_sight(m->x, m->y)) show_message("%s seems healthier.", monster_the_name_cap(m));
    }
}
