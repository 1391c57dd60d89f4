// Fire, cold and lightning reaching what the hero or a monster carries:
// potions boil or freeze, scrolls and spellbooks burn, rings crumble and
// wands explode. Beside them the two resistance rolls every effect shares:
// a monster's magic resistance against an attack, and an object's chance of
// withstanding one.

#include <cstdio>

#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "magic/item_destruction.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/worn_items.h"

object *current_wand = nullptr;

// row                  singular                        plural                     cause
const destruction_words destruction_word_table[destruction_row_count] = {
    /* frozen potion */ {"freezes and shatters",         "freeze and shatter",      "shattered potion"},
    /* boiling potion */ {"boils and explodes",          "boil and explode",        "boiling potion"},
    /* burning scroll */ {"catches fire and burns",      "catch fire and burn",     "burning scroll"},
    /* burning book */  {"catches fire and burns",       "catch fire and burn",     "burning book"},
    /* ring */          {"turns to dust and vanishes",   "turn to dust and vanish", ""},
    /* wand */          {"breaks apart and explodes",    "break apart and explode", "exploding wand"},
};
static_assert(sizeof destruction_word_table / sizeof destruction_word_table[0] == destruction_row_count);

namespace {

// The Book of the Dead withstands fire with a glow; told when the owner's
// book can be seen (the hero's own when the hero can see).
void book_of_the_dead_glows(object *book, bool seen, bool from_afar) {
    if (!seen) return;
    const char *name = from_afar ? with_article_the_cap(name_from_afar(book, object_short_name))
                                 : the_name_with_verb(book, nullptr);
    show_message("%s glows a strange %s, but remains intact.", name, shown_colour_name("dark red"));
}

// The units of a stack the element takes: each goes one time in 3.
int32_t units_destroyed(int32_t at_risk) {
    int32_t n = 0;
    for (int32_t i = 0; i < at_risk; ++i)
        if (rand_below(3) == 0) ++n;
    return n;
}

// The row of what the element does to the object, or destroy_nothing.
int element_destroys(const object *o, int element) {
    switch (element) {
        case damage_cold:
            if (o->object_class == potion_class && o->kind != kind_potion_oil) return destroy_frozen_potion;
            return destroy_nothing;
        case damage_fire:
            if (o->object_class == potion_class) return destroy_boiling_potion;
            if (o->object_class == scroll_class && o->kind != kind_scroll_fire) return destroy_burning_scroll;
            if (o->object_class == spellbook_class && o->kind != kind_spellbook_fireball &&
                o->kind != kind_book_of_the_dead)
                return destroy_burning_book;
            return destroy_nothing;
        case damage_shock:
            if (o->object_class == ring_class && o->kind != kind_ring_shock_resistance) return destroy_ring;
            if (o->object_class == wand_class && o->kind != kind_wand_lightning) return destroy_wand;
            return destroy_nothing;
        default:
            return destroy_nothing;
    }
}

int destruction_damage_roll(int row) {
    switch (row) {
        case destroy_frozen_potion: return roll_die(4);
        case destroy_boiling_potion: return roll_die(6);
        case destroy_burning_scroll:
        case destroy_burning_book: return 1;
        case destroy_wand: return roll_die(10);
        default: return 0;
    }
}

const char *destruction_owner_word(int32_t destroyed, int32_t at_risk) {
    if (destroyed == at_risk) return "Your";
    return destroyed == 1 ? "One of your" : "Some of your";
}

// The attack level by the attacking object's class; spells and breath
// (class 0) and anything else attack at the hero's level.
int resistance_attack_level(int attack_class) {
    switch (attack_class) {
        case wand_class: return 12;
        case tool_class:
        case weapon_class: return 10;
        case scroll_class: return 9;
        case potion_class: return 6;
        case ring_class: return 5;
        default: return hero.experience_level;
    }
}

// The monster's level, at most 50; level 0 counts as 1, or as the hero's
// level for the player-monster kinds.
int resistance_defence_level(const monster *m) {
    int d = m->level > 50 ? 50 : m->level;
    if (d == 0) d = is_player_monster_kind(monsndx(m->kind)) ? hero.experience_level : 1;
    return d;
}

}  // namespace

void destroy_hero_items(int object_class, int element) {
    for (object *o = invent, *next; o; o = next) {
        next = o->next;
        if (o->object_class != object_class) continue;
        if (o->artifact) continue;
        if (o->in_use && o->quantity == 1) continue;
        if (o->kind == kind_book_of_the_dead && element == damage_fire) {
            book_of_the_dead_glows(o, !hero_blind(), false);
            continue;
        }
        int row = element_destroys(o, element);
        if (row == destroy_nothing) continue;
        int damage = destruction_damage_roll(row);
        int32_t at_risk = o->quantity - (o->in_use ? 1 : 0);
        int32_t n = units_destroyed(at_risk);
        if (n == 0) continue;

        const destruction_words &words = destruction_word_table[row];
        if (damage) queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
        show_message("%s %s %s!", destruction_owner_word(n, at_risk), object_short_name(o),
                     n == 1 ? words.singular : words.plural);
        if (row == destroy_boiling_potion &&
            !(kind_has1(hero_form(), mf1::breathless) && kind_has1(hero_form(), mf1::no_eyes)))
            inhale_potion_vapour(o);
        if (o->worn_mask) {
            if (o == worn_left_ring || o == worn_right_ring) ring_destroyed(o);
            else clear_worn_object(o);
        }
        if (o == current_wand) current_wand = nullptr;
        for (int32_t i = 0; i < n; ++i) use_up_one(o);  // the last one frees the record

        if (!damage) continue;
        bool paper = row == destroy_burning_scroll || row == destroy_burning_book;
        if ((paper && hero_resists(prop_fire_resistance, mres::fire)) ||
            (row == destroy_wand && hero_resists(prop_shock_resistance, mres::electricity))) {
            msg_you("aren't hurt!");
            continue;
        }
        if (n == 1) take_damage(damage, words.cause, 0);
        else take_damage(damage, plural_of(words.cause), 1);
        record_exercise(attr_str, false);
    }
}

int destroy_monster_items(monster *m, int object_class, int element) {
    if (m == &hero_monster) {
        destroy_hero_items(object_class, element);
        return 0;
    }
    bool seen = hero_sees_monster(m);
    int reached = 0;
    for (object *o = m->minvent, *next; o; o = next) {
        next = o->next;
        if (o->object_class != object_class) continue;
        // The count is of the stacks the element reaches, before its
        // exceptions spare some of them; rings are never counted.
        if (element == damage_fire &&
            (object_class == potion_class || object_class == scroll_class || object_class == spellbook_class))
            ++reached;
        else if (element == damage_cold && object_class == potion_class && o->kind != kind_potion_oil)
            ++reached;
        else if (element == damage_shock && object_class == wand_class && o->kind != kind_wand_lightning)
            ++reached;
        if (o->kind == kind_book_of_the_dead && element == damage_fire) {
            book_of_the_dead_glows(o, seen, true);
            continue;
        }
        int row = element_destroys(o, element);
        if (row == destroy_nothing) continue;
        int32_t n = units_destroyed(o->quantity);
        if (n == 0) continue;
        if (seen) {
            const destruction_words &words = destruction_word_table[row];
            show_message("%s %s %s!", make_possessive(monster_the_name_cap(m)), object_short_name(o),
                         n == 1 ? words.singular : words.plural);
        }
        for (int32_t i = 0; i < n; ++i) monster_uses_up_object(m, o);
    }
    return reached;
}

int resistance_roll_bound(int attack_class, const monster *m) {
    return 100 + resistance_attack_level(attack_class) - resistance_defence_level(m);
}

bool monster_resists_damage(monster *m, int attack_class, int damage, bool tell) {
    bool resisted = rand_below(resistance_roll_bound(attack_class, m)) < m->kind->magic_resistance;
    if (resisted) {
        if (tell) {
            shield_effect_at(m->x, m->y);
            show_message("%s resists!", monster_the_name_cap(m));
        }
        damage = (damage + 1) / 2;
    }
    if (damage) {
        m->hit_points -= damage;
        if (m->hit_points <= 0) {
            if (monster_item_in_use) monster_killed_by(m, "", damage_random_breath);
            else hero_kills_monster(m);
        }
    }
    return resisted;
}

bool object_resist_roll(const object *o, int percent, int artifact_percent) {
    if (is_special_item(o->kind)) return true;
    if (o->kind == kind_corpse &&
        (o->corpse_kind == mk_death || o->corpse_kind == mk_pestilence || o->corpse_kind == mk_famine))
        return true;
    return rand_below(100) < (o->artifact ? artifact_percent : percent);
}
