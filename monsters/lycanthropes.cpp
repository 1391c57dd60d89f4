// Were-creatures switching between their animal and human forms.

#include <cstdio>

#include "combat/combat.h"
#include "core/calendar.h"
#include "core/flags.h"
#include "core/random.h"
#include "core/commands.h"
#include "core/hero.h"
#include "core/movement.h"
#include "core/messages.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "magic/magic.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster.h"
#include "monsters/monster_turn.h"
#include "objects/grammar.h"
#include "objects/worn_items.h"

// Pairs each animal were-kind with its human one and drives the switch between them, for monsters
// and for the hero. lycanthrope_change_check decides when a monster turns and
// lycanthrope_change_form carries it out, treating a 0 from the pairing as no were-creature. The
// hero's side rests on hero.lycanthropy_kind, where a negative value means no affliction.
int counterpart_kind(int kind) {
    switch (kind) {
    case mk_werejackal: return mk_human_werejackal;
    case mk_human_werejackal: return mk_werejackal;
    case mk_werewolf: return mk_human_werewolf;
    case mk_human_werewolf: return mk_werewolf;
    case mk_wererat: return mk_human_wererat;
    case mk_human_wererat: return mk_wererat;
    default: return 0;
    }
}

void lycanthrope_change_form(monster *m) {
    int other = counterpart_kind(monsndx(m->kind));
    if (!other) {
        impossible("unknown lycanthrope %s.", m->kind->name);
        return;
    }
    const monster_kind *kind = kind_of(other);
    // The message comes before the kind is set, so it names the old form. Adding 4 skips the
    // "were" of the new name: "werewolf" is shown as "wolf".
    if (hero_sees_monster(m) && !hero_hallucinating())
        show_message("%s changes into a %s.", monster_the_name_cap(m),
                     kind->mclass == mclass_human ? "human" : kind->name + 4);
    set_monster_kind(m, kind, 0);
    if (m->asleep || !m->can_move) {
        m->asleep = false;
        m->can_move = true;
        m->paralysis_timer = 0;
    }
    // Heals a quarter of the missing points, rounded down: 10 of 30 becomes 15, while a loss of 3
    // or less heals nothing.
    m->hit_points += (m->max_hit_points - m->hit_points) / 4;
    update_square(m->x, m->y);
    // Armour and weapon are checked against the new body, so both calls must follow
    // set_monster_kind.
    mon_armor_size_change(m, false);
    drop_weapon_if_unholdable(m, false);
}

// Without purify only the beast form is undone and the affliction stays. With it the affliction
// goes even if the hero can't, or chooses not to, change back.
void cure_hero_lycanthropy(bool purify) {
    if (purify) {
        msg_you_feel("purified.");
        hero.lycanthropy_kind = -1;
    }
    if (has_property(prop_unchanging) || !kind_has2(hero_form(), mf2::were)) return;
    if (has_property(prop_polymorph_control) && ask_choice("Remain in beast form?", "yn", 'n') == 'y') return;
    revert_to_own_form();
}

// Makes up to five tries around the hero and returns how many animals appeared. Protection from
// shape changers stops all but tame summons. seen and name may be null.
int summon_were_animals(int were_kind, bool tame, int *seen, char *name, int name_size) {
    if (seen) *seen = 0;
    if (has_property(prop_protection_from_shape_changers) && !tame) return 0;
    int made = 0;
    for (int n = roll_die(5); n > 0; --n) {
        int kind;
        const char *word;
        switch (were_kind) {
        case mk_werejackal:
        case mk_human_werejackal:
            kind = mk_jackal;
            word = "jackal";
            break;
        case mk_werewolf:
        case mk_human_werewolf:
            kind = rand_below(5) ? mk_wolf : mk_winter_wolf;
            word = "wolf";
            break;
        case mk_wererat:
        case mk_human_wererat:
            // The second roll happens only when the first gives 0: sewer rat 2/3, giant rat 2/9,
            // rabid rat 1/9.
            kind = rand_below(3) ? mk_sewer_rat : rand_below(3) ? mk_giant_rat : mk_rabid_rat;
            word = "rat";
            break;
        default: return made;
        }
        monster *animal = spawn_monster(kind, hero.x, hero.y, 0);
        // Filled in even when the spawn failed, but left untouched if the summons is blocked or
        // the kind unknown.
        if (name && name_size > 0) std::snprintf(name, static_cast<size_t>(name_size), "%s", word);
        if (!animal) continue;
        ++made;
        if (seen && hero_sees_monster(animal)) ++*seen;
        if (tame) tame_monster(animal, nullptr);
    }
    return made;
}

void lycanthrope_change_check(monster *m) {
    if (!kind_has2(m->kind, mf2::were)) return;
    bool shielded = has_property(prop_protection_from_shape_changers);
    if (m->kind->mclass == mclass_human) {
        if (shielded) return;
        bool full_moon = gflags.moon_phase == 4;
        // One chance in this many per check, so a full-moon night is ten times likelier than an
        // ordinary one.
        int chance = is_night() ? (full_moon ? 3 : 30) : (full_moon ? 10 : 50);
        if (rand_below(chance)) return;
        lycanthrope_change_form(m);
        // The change is now to the animal form; only the jackal and the
        // wolf howl about it.
        int animal = monsndx(m->kind);
        if (gflags.sound && !hero_sees_monster(m) && (animal == mk_werejackal || animal == mk_werewolf))
            msg_you_hear("a %s howling at the moon.", animal == mk_werejackal ? "jackal" : "wolf");
    } else if (shielded || !rand_below(30)) {
        lycanthrope_change_form(m);
    }
}

// Nothing happens if the hero already wears that form. Polymorph control lets the hero decline.
void hero_lycanthropy_change() {
    int form = hero.lycanthropy_kind;
    if (form < 0 || has_property(prop_unchanging) || monsndx(hero_form()) == form) return;
    if (has_property(prop_polymorph_control)) {
        char question[128];
        std::snprintf(question, sizeof question, "Do you want to change into %s? ",
                      with_article_a(kind_of(form)->name));
        if (ask_choice(question, "yn", 'n') == 'n') return;
    }
    take_monster_form(form);
}
