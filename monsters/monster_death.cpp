// How monsters die: life saving, the death's bookkeeping, the corpse
// decision and the corpse or remains, petrification, and the hero's kill
// with its experience, luck and alignment.

#include "dungeon/ball_and_chain.h"
#include "monsters/monster_death.h"
#include "monsters/temple_priests.h"
#include "monsters/pets.h"

#include <cstdio>
#include <cstring>

#include "core/attributes.h"
#include "core/bytes.h"
#include "core/front_end.h"
#include "core/record_codec.h"
#include "core/encumbrance.h"
#include "core/experience.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_life.h"
#include "monsters/monster_transfers.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "monsters/worms.h"
#include "objects/inventory.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "storage/game_end.h"

bool stoning_kill_pending = false;

namespace {

int kind_number_of(const monster *m) { return monsndx(m->kind); }

bool is_golem(const monster_kind *k) { return k->mclass == mclass_golem; }

// Golems, undead, vortices and the manes are destroyed rather than killed.
bool is_destroyed_kind(const monster_kind *k) { return kind_is_nonliving(k); }

bool on_graveyard_level() { return current_level.level_flags.features & level_graveyard; }

// No corpse and no drop: the tribute level, and most undead in a graveyard.
bool death_leaves_nothing_here(const monster_kind *k) {
    if (on_rogue_level()) return true;
    return kind_has2(k, mf2::undead) && on_graveyard_level() && rand_below(3);
}

// A were-creature's human form for its animal kind, else -1.
int were_human_form(int k) {
    int other = counterpart_kind(k);
    return other && kind_of(other)->mclass == mclass_human ? other : -1;
}

// Places the object on the square and merges it with a like one there.
object *settle_on_square(object *o, int x, int y) {
    if (o->location != loc_floor) place_object(o, x, y);
    merge_with_floor_pile(o);
    return o;
}

object *remains_at(int kind, int x, int y) {
    object *o = make_object(kind, false, false);
    if (o) place_object(o, x, y);
    return o;
}

// The objects a dead golem falls into, or none for the golems that leave a
// corpse (or nothing) by the general rule.
object *golem_remains(int k, int x, int y) {
    object *o = nullptr;
    switch (k) {
    case mk_paper_golem:
        for (int n = roll_die(4); n > 0; --n) o = remains_at(kind_scroll_blank_paper, x, y);
        break;
    case mk_gold_golem:
        o = make_gold_at(200 - luck_adjusted_random(101), x, y);
        break;
    case mk_leather_golem:
        for (int n = roll_dice(2, 4); n > 0; --n) o = remains_at(kind_leather_armor, x, y);
        break;
    case mk_wood_golem:
        for (int n = roll_dice(2, 4); n > 0; --n) o = remains_at(kind_quarterstaff, x, y);
        break;
    case mk_clay_golem:
        o = remains_at(kind_rock, x, y);
        if (o) {
            o->quantity = 50 + rand_below(20);
            o->weight = object_weight(o);
        }
        break;
    case mk_stone_golem:
        o = make_corpse_or_statue(kind_statue, nullptr, mk_stone_golem, x, y, false);
        break;
    case mk_glass_golem:
        for (int n = roll_dice(2, 4); n > 0; --n) o = remains_at(kind_white_glass + rand_below(9), x, y);
        break;
    case mk_iron_golem:
        for (int n = roll_dice(2, 6); n > 0; --n) o = remains_at(kind_iron_chain, x, y);
        break;
    default:
        return nullptr;
    }
    return o;
}

// The kinds whose corpse keeps the monster's record for a later revival.
bool corpse_keeps_record(const monster *m) {
    int k = kind_number_of(m);
    if (m->shopkeeper || m->tameness > 0 || kind_is_unique(m->kind) || is_rider_kind(k) ||
        m->kind->mclass == mclass_troll)
        return true;
    return m->id == quest_leader_id || has_damage_type(m->kind, damage_seduce) ||
           has_damage_type(m->kind, damage_seduce_encounter) || k == mk_kraken;
}

bool boulder_on_square(int x, int y) {
    for (object *o = object_piles[x][y]; o; o = o->nexthere)
        if (o->kind == kind_boulder) return true;
    return false;
}

// What a tiny or small monster cannot have carried: heavy, two-handed or
// long things.
bool too_big_for_small_killer_drop(const object *o) {
    constexpr int skill_polearm = 17, skill_spear = 18, skill_javelin = 19, skill_lance = 21;
    int skill = object_kinds[o->kind].skill;
    bool weapon = o->object_class == weapon_class, tool = o->object_class == tool_class;
    return o->weight > 3 || kind_is_big(o->kind) || (weapon && (skill == skill_spear || skill == skill_javelin)) ||
           ((weapon || tool) && (skill == skill_polearm || skill == skill_lance)) || o->kind == kind_morning_star;
}

}  // namespace

int shape_changer_code(int kind) {
    return kind == mk_chameleon ? 1 : kind == mk_doppelganger ? 2 : kind == mk_sandestin ? 3 : 0;
}

int shape_changer_base(int code) {
    constexpr int bases[] = {-1, mk_chameleon, mk_doppelganger, mk_sandestin};
    return code >= 0 && code < 4 ? bases[code] : -1;
}

int undead_corpse_kind(int kind) {
    switch (kind) {
    case mk_kobold_zombie: case mk_kobold_mummy: return mk_kobold;
    case mk_gnome_zombie: case mk_gnome_mummy: return mk_gnome;
    case mk_orc_zombie: case mk_orc_mummy: return mk_orc;
    case mk_dwarf_zombie: case mk_dwarf_mummy: return mk_dwarf;
    case mk_elf_zombie: case mk_elf_mummy: return mk_elf;
    case mk_human_zombie: case mk_human_mummy: case mk_vampire: case mk_vampire_lord: return mk_human;
    case mk_ettin_zombie: case mk_ettin_mummy: return mk_ettin;
    case mk_giant_zombie: case mk_giant_mummy: return mk_giant;
    default: return kind;
    }
}

int kind_genus(int kind, bool role_form) {
    // The quest guardians in role order, each with its role's kind.
    static const int guardians[][2] = {
        {mk_student, mk_archeologist}, {mk_chieftain, mk_barbarian}, {mk_neanderthal, mk_caveman},
        {mk_attendant, mk_healer},     {mk_page, mk_knight},         {mk_abbot, mk_monk},
        {mk_acolyte, mk_priest},       {mk_hunter, mk_ranger},       {mk_thug, mk_rogue},
        {mk_roshi, mk_samurai},        {mk_guide, mk_tourist},       {mk_warrior, mk_valkyrie},
        {mk_apprentice, mk_wizard},
    };
    for (const auto &g : guardians)
        if (g[0] == kind) return role_form ? g[1] : mk_human;
    if (!valid_kind_number(kind)) return kind;
    const monster_kind *k = kind_of(kind);
    if (kind_has2(k, mf2::human)) return mk_human;
    if (kind_has2(k, mf2::elf)) return mk_elf;
    if (kind_has2(k, mf2::dwarf)) return mk_dwarf;
    if (kind_has2(k, mf2::gnome)) return mk_gnome;
    if (kind_has2(k, mf2::orc)) return mk_orc;
    return kind;
}

void detach_dead_monster(monster *m) {
    if (m->leashed) release_leashed_monster(m, false);
    m->trapped = false;
    m->hit_points = 0;
    monster_drops_all(m, false, false);
    if (unburied_monster_at(m->x, m->y) == m) remove_monster_at(m->x, m->y);
    // Every light the monster carried goes with it, whatever form it died in:
    // a shape-changer killed as a fire vortex dies in its own dark form.
    drop_light_sources_of(light_owner_monster, m);
    update_square(m->x, m->y);
    release_held_hero(m);
    settle_boulder_in_pit(m->x, m->y);
    if (m->shopkeeper) shopkeeper_removed(m);
    if (m->worm_number) {
        remove_worm_tail_from_map(m);
        worm_gone(m);
    }
    ++iflags.dead_monsters;
}

object *life_saving_amulet_of(const monster *m) {
    const monster_kind *k = m->kind;
    if (kind_is_nonliving(k)) return nullptr;
    for (object *o = m->minvent; o; o = o->next)
        if ((o->worn_mask & worn_bit_amulet) && o->kind == kind_amulet_of_life_saving) return o;
    return nullptr;
}

void try_life_saving(monster *m) {
    object *amulet = life_saving_amulet_of(m);
    if (!amulet) {
        m->hit_points = 0;
        return;
    }
    bool seen = is_in_sight(m->x, m->y);
    if (seen) {
        show_message("But wait...");
        show_message("%s medallion begins to glow!", make_possessive(monster_the_name_cap(m)));
        record_discovery(kind_amulet_of_life_saving, true, true);
        bool bursts = has_attack_type(m->kind, attack_explode) || has_attack_type(m->kind, attack_burst);
        show_message(bursts ? "%s reconstitutes!" : "%s looks much better!", monster_the_name_cap(m));
        msg_the("medallion crumbles to dust!");
    }
    obj_extract_self(amulet);
    m->worn_mask &= ~amulet->worn_mask;
    amulet->worn_mask = 0;
    obfree(amulet, nullptr);
    m->can_move = true;
    m->paralysis_timer = 0;
    if (m->tameness > 0 && !m->minion) wary_pet_after_death(m, false);
    if (m->max_hit_points < 1) m->max_hit_points = 10;
    m->hit_points = m->max_hit_points;
    if (kind_genocided(kind_number_of(m))) {
        if (seen) show_message("Unfortunately %s is still genocided...", monster_the_name(m));
        m->hit_points = 0;
    }
}

void monster_dies(monster *m) {
    if (m->vault_guard && vault_guard_survives_death(m)) return;
    try_life_saving(m);
    if (m->hit_points > 0) return;
    if (m == hero.steed) dismount_hero(dismount_generic);
    // A shape-changer or a were-creature dies in its own form.
    if (m->shape_changer) {
        int base = shape_changer_base(m->shape_changer & 3);
        if (base >= 0) set_monster_kind(m, kind_of(base), -1);
    } else if (int human = were_human_form(kind_number_of(m)); human >= 0) {
        set_monster_kind(m, kind_of(human), -1);
    }
    int k = kind_number_of(m);
    if (kind_vitals[k].died < 255) ++kind_vitals[k].died;
    if (m->kind->sound == sound_leader) quest_status[2] |= quest2_leader_dead;
    if (m->kind->mclass == mclass_kop) {
        if (!rand_below(5) && down_stairs.x) spawn_monster(k, down_stairs.x, down_stairs.y, 0);
        if (!rand_below(5)) spawn_monster(k, 0, 0, 0);
    }
    if (m->arch_villain) arch_villain_died();
    if (m->kind->sound == sound_nemesis) nemesis_killed();
    if (level_cell(m->x, m->y).remembered == glyph_invisible) forget_object_at(m->x, m->y);
    detach_dead_monster(m);
}

bool death_leaves_corpse(monster *m, monster *engulfer, bool swallowed) {
    int k = kind_number_of(m);
    const monster_kind *kind = m->kind;
    if (k == mk_vlad_the_impaler || kind->mclass == mclass_lich) {
        if (is_in_sight(m->x, m->y) && !swallowed)
            show_message("%s body crumbles into dust.", make_possessive(monster_the_name_cap(m)));
        return false;
    }
    for (const attack_spec &a : kind->attacks) {
        if (a.type != attack_burst) continue;
        int damage = !a.sides ? 0 : a.dice ? roll_dice(a.dice, a.sides) : roll_dice(m->level + 1, a.sides);
        char cause[128];
        std::snprintf(cause, sizeof cause, "%s explosion", make_possessive(kind->name));
        if (!swallowed || !engulfer) {
            killer_format = 0;
            std::snprintf(killer_text, killer_text_size, "%s", cause);
            explode_at(m->x, m->y, -1, damage, explosion_source_monster, explosion_shows_monster);
        } else if (engulfer == &hero_monster) {
            queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
            msg_there("is an explosion in your %s!", hero_body_part(18));
            if (has_property(prop_half_physical_damage)) damage = (damage + 1) / 2;
            take_damage(damage, cause, 0);
        } else {
            if (gflags.sound) msg_you_hear("an explosion.");
            engulfer->hit_points -= damage;
            if (engulfer->hit_points > 0) {
                if (hero_sees_monster(engulfer))
                    show_message("%s seems to have indigestion.", monster_the_name_cap(engulfer));
            } else {
                bool perceived = hero_perceives_monster(engulfer);
                const char *name = perceived ? monster_the_name_cap(engulfer) : nullptr;
                char shown[128] = "";
                if (name) std::snprintf(shown, sizeof shown, "%s", name);
                monster_dies_maybe_corpse(engulfer);
                if (perceived) show_message("%s rips open!", shown);
            }
        }
        return false;
    }
    if (death_leaves_nothing_here(kind)) return false;
    if (kind->size >= size_large || k == mk_lizard || is_golem(kind) || is_player_monster_kind(k) || is_rider_kind(k))
        return true;
    int n = 2 + (kind->size == size_tiny ? 1 : 0) + (kind_frequency(kind) < 2 ? 1 : 0);
    return !rand_below(n);
}

object *make_monster_corpse(monster *m) {
    int k = kind_number_of(m);
    int x = m->x, y = m->y;
    // Golems fall into their remains (the flesh golem into a corpse) whatever
    // their no-corpse mark says; the straw and rope golems leave nothing.
    bool golem = is_golem(m->kind);
    if (golem && k != mk_flesh_golem) {
        object *remains = golem_remains(k, x, y);
        if (!remains) return nullptr;
        remains = settle_on_square(remains, x, y);
        update_square(x, y);
        return remains;
    }
    if (!golem && !kind_leaves_corpse_now(k)) return nullptr;
    const monster *record = corpse_keeps_record(m) ? m : nullptr;
    object *o = nullptr;
    if (is_unicorn_kind(kind_of(k))) {
        if (m->revived && rand_below(20)) {
            if (is_in_sight(x, y))
                show_message("%s recently regrown horn crumbles to dust.", make_possessive(monster_the_name_cap(m)));
        } else {
            remains_at(kind_unicorn_horn, x, y);
        }
        o = make_corpse_or_statue(kind_corpse, record, k, x, y, true);
    } else if (k == mk_long_worm) {
        remains_at(kind_worm_tooth, x, y);
        o = make_corpse_or_statue(kind_corpse, record, k, x, y, true);
    } else if (k >= mk_gray_dragon && k <= mk_yellow_dragon) {
        if (!rand_below(m->revived ? 20 : 3)) {
            object *scales = remains_at(k - 50, x, y);
            if (scales) {
                scales->enchantment = 0;
                scales->cursed = scales->blessed = false;
            }
        }
        o = make_corpse_or_statue(kind_corpse, record, k, x, y, true);
    } else if (undead_corpse_kind(k) != k) {
        o = make_corpse_or_statue(kind_corpse, record, undead_corpse_kind(k), x, y, true);
        if (o) o->age -= 100;
    } else {
        o = make_corpse_or_statue(kind_corpse, record, k, x, y, true);
    }
    if (!o) return nullptr;
    if (const char *name = monster_own_name(m))
        o = resize_object_record(o, o->data_length, object_data(o), static_cast<int>(std::strlen(name)) + 1, name);
    o = settle_on_square(o, x, y);
    monster *here = unburied_monster_at(x, y);
    if (here && !hero_perceives_monster(here)) o->appearance_seen = false;
    update_square(x, y);
    return o;
}

void monster_dies_maybe_corpse(monster *m) {
    monster_dies(m);
    if (m->hit_points > 0) return;
    if (death_leaves_corpse(m, nullptr, false) && (square_accessible(m->x, m->y) || is_water_square(m->x, m->y)))
        make_monster_corpse(m);
}

void remove_monster_no_corpse(monster *m) {
    if (!m) return;
    m->hit_points = 0;
    if (m == hero.steed) dismount_hero(dismount_generic);
    drop_special_objects(m);
    free_monster_items(m);
    m->gold = 0;
    detach_dead_monster(m);
}

void monster_killed_by(monster *m, const char *cause, int damage_type) {
    bool seen = is_in_sight(m->x, m->y);
    if (seen) queue_map_effect(m->x, m->y, map_effect_kill);
    bool told = false;
    if (seen && cause) {
        show_message("%s is %s%s%s!", monster_the_name_cap(m), is_destroyed_kind(m->kind) ? "destroyed" : "killed",
                     *cause ? " by the " : "", cause);
        told = true;
    }
    bool tame = m->tameness > 0;
    if (damage_type == damage_digest || damage_type == -damage_random_breath) monster_dies(m);
    else monster_dies_maybe_corpse(m);
    if (m->hit_points <= 0 && tame && !told) msg_you("have a sad feeling for a moment, then it passes.");
}

void monster_turns_to_statue(monster *m) {
    try_life_saving(m);
    if (m->hit_points > 0) return;
    m->trapped = false;
    int k = kind_number_of(m);
    int x = m->x, y = m->y;
    object *statue = nullptr;
    // Worn things lose their effect before the record goes with the statue.
    for (object *o = m->minvent; o; o = o->next) {
        uint32_t worn = o->worn_mask & ~worn_weapon_bit;
        if (!worn) continue;
        m->worn_mask &= ~worn;
        o->worn_mask &= ~worn;
        mon_worn_property(m, o, false, true);
    }
    bool tiny = m->kind->size == size_tiny;
    if (tiny && rand_below(kind_frequency(m->kind) > 2 ? 3 : 2)) {
        statue = remains_at(kind_rock, x, y);
    } else {
        statue = make_corpse_or_statue(kind_statue, corpse_keeps_record(m) ? m : nullptr, k, x, y, false);
        if (statue) {
            while (object *o = m->minvent) {
                obj_extract_self(o);
                if (o->worn_mask && m->hit_points <= 0) {
                    m->worn_mask &= ~o->worn_mask;
                    o->worn_mask = 0;
                }
                if (o == m->wielded) m->wielded = nullptr;
                if (o->kind == kind_boulder || object_resist_roll(o, 0, 0)) {
                    if (!flooreffects(o, x, y, "fall")) place_object(o, x, y);
                    continue;
                }
                if (o->lit) end_burning(o);
                add_to_container(statue, o);
            }
            if (m->gold) {
                object *coins = make_object(kind_gold_piece, false, false);
                if (coins) {
                    coins->quantity = m->gold;
                    coins->weight = object_weight(coins);
                    add_to_container(statue, coins);
                }
                m->gold = 0;
            }
            if (const char *name = monster_own_name(m))
                statue = resize_object_record(statue, statue->data_length, object_data(statue),
                                              static_cast<int>(std::strlen(name)) + 1, name);
            if (kind_is_unique(m->kind)) statue->enchantment = 1;  // a historic statue
            statue->erosion2 = static_cast<uint8_t>((m->facing_right ? 1 : 0) | (m->step_phase ? 2 : 0));
            statue->weight = object_weight(statue);
        }
    }
    if (statue) settle_on_square(statue, x, y);
    if (level_cell(x, y).remembered == glyph_invisible) forget_object_at(x, y);
    update_square(x, y);
    bool held_inside = hero.holder == m && hero_engulfed() && kind_has1(m->kind, mf1::animal);
    monster_dies(m);
    if (held_inside && m->hit_points <= 0 && statue)
        msg_you("%s through an opening in the new %s.", locomotion_verb(effective_kind(&hero_monster), "jump"),
                object_short_name(statue));
}

void monster_killed_by_hero(monster *m, int flags) {
    int k = kind_number_of(m);
    const monster_kind *kind = m->kind;
    int x = m->x, y = m->y;
    bool engulfed_by_it = hero.holder == m && hero_engulfed();
    bool was_peaceful = m->peaceful, was_tame = m->tameness > 0, was_priest = m->temple_priest;
    int8_t kill_alignment = m->alignment_value;
    ++hero.conduct[conduct_kills];
    if (flags & kill_show_message) {
        const char *verb = is_destroyed_kind(kind) ? "destroy" : "kill";
        queue_map_effect(x, y, map_effect_kill);
        if (!engulfed_by_it) {
            if (!hero_perceives_monster(m)) msg_you("%s it!", verb);
            else if (was_tame)
                msg_you("%s %s!", verb,
                        monster_phrase(m, monster_own_name(m) ? article_none : article_the, "poor", 0, false));
            else msg_you("%s %s!", verb, monster_the_name(m));
        }
    }
    bool no_remains = flags & kill_no_corpse;
    if (!no_remains && m->trapped) {
        level_trap *trap = trap_at_spot(x, y);
        if (trap && is_pit_kind(trap->kind) && boulder_on_square(x, y))
            no_remains = true;
    }
    // A pet of the hero's own killing keeps that mark for its revival.
    if (was_tame && has_pet_extension(m)) set_pet_killed_by_hero(m, true);
    bool petrified = stoning_kill_pending;
    if (petrified) monster_turns_to_statue(m);
    else monster_dies(m);
    if (m->hit_points > 0) {
        stoning_kill_pending = false;
        if (!is_in_sight(x, y)) show_message("Maybe not...");
        return;
    }
    stoning_kill_pending = false;
    if (!petrified && !no_remains && !death_leaves_nothing_here(kind) &&
        (square_accessible(x, y) || is_water_square(x, y))) {
        if (x == hero.x && y == hero.y) {
            if (hero_engulfed()) square_arrival_effects(0);
        } else {
            if (!rand_below(6) && kind_leaves_corpse_now(k) && kind->mclass != mclass_kop) {
                object *drop = make_random_object_at(0, x, y, true);
                if (drop && kind->size <= size_small && drop->kind != kind_leash && drop->kind != kind_figurine &&
                    drop->kind != kind_food_ration && too_big_for_small_killer_drop(drop)) {
                    obj_extract_self(drop);
                    obfree(drop, nullptr);
                }
            }
            if (death_leaves_corpse(m, nullptr, false)) make_monster_corpse(m);
        }
        update_square(x, y);
    }
    // Murder: a peaceful-natured human killed by a hero who is not chaotic.
    if (kind_has2(kind, mf2::human) && !kind_has2(kind, mf2::hostile) && !is_player_monster_kind(k) &&
        kill_alignment < 1 && hero.alignment_type != -1) {
        msg_you("murderer!");
        hero.properties[prop_telepathy].intrinsic &= ~(from_role_level | from_race_level | from_outside);
        adjust_luck(-2);
        if (hero_blind() && !hero_telepathic()) redisplay_monsters();
    }
    if ((was_peaceful && !rand_below(2)) || was_tame) adjust_luck(-1);
    if (is_unicorn_kind(kind_of(k)) && sign_of(kind->alignment) == sign_of(hero.alignment_type)) {
        adjust_luck(-5);
        msg_you_feel("guilty...");
    }
    add_experience(monster_experience(m), 0);
    maybe_gain_level();
    int32_t standing = static_cast<int32_t>(turn_count / 200 + 10);
    bool hallucinating = hero_hallucinating() && !hero_form_resists_hallucination();
    if (m->id == quest_leader_id && quest_leader_id) {
        change_alignment_record(-(standing / 2) - hero.alignment_record);
        show_message("That was %sa bad idea...", (quest_status[2] & quest2_leader_has_artifact) ? "probably " : "");
    } else if (kind->sound == sound_nemesis) {
        change_alignment_record(standing / 4);
    } else if (kind->sound == sound_guardian) {
        change_alignment_record(-(standing / 8));
        show_message(hallucinating ? "Whoopsie-daisy!" : "That was probably a bad idea...");
    } else if (was_priest) {
        if (priest_coaligned(m)) {
            change_alignment_record(-2);
            hero.divine_protection = 0;
        } else {
            change_alignment_record(2);
        }
    } else if (was_tame) {
        change_alignment_record(-15);
        msg_you_hear(hallucinating ? "the studio audience applaud!" : "the rumble of distant thunder...");
    } else if (was_peaceful) {
        change_alignment_record(-5);
    }
    change_alignment_record(kill_alignment);
}

void release_held_hero(monster *m) {
    if (hero.holder != m) return;
    if (hero_engulfed()) {
        hero.state_bits &= static_cast<uint8_t>(~state_engulfed);
        hero.x = static_cast<int8_t>(m->x);
        hero.y = static_cast<int8_t>(m->y);
        hero.engulfed_turns = 0;
        hero.holder = nullptr;
        if (worn_ball) lay_ball_and_chain();
        recompute_vision(0);
        redraw_map();
        return;
    }
    hero.holder = nullptr;
}
