// A monster's attack round against the hero: the preliminaries that can
// replace it, the to-hit number, and the six attack slots of its kind, each
// sent to the blow, the engulfing, the explosion or the gaze code; with the
// messages of a hit, a miss, a wild miss and a weapon swing, and the test
// whether a monster can seduce its target.

#include <cstdio>
#include <cstring>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "core/movement.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_items.h"
#include "monsters/monster_turn.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/grammar.h"
#include "objects/objects.h"
#include "objects/worn_items.h"
#include "monsters/monster_death.h"
#include "monsters/worms.h"
#include "core/calendar.h"

// Runs one monster's round against the hero. monster_attacks_hero first settles whatever ends or
// replaces the round, such as a hidden hero or a used item, then takes one to-hit number and walks
// the attack slots in order. Each slot goes through effective_attack and slot_action, and its
// result is kept because later slots read it. Range and aim depend on where the monster believes
// the hero stands, not only on the real position. A weapon slot leaves its weapon and die in
// blow_weapon and blow_roll before the hit effect is called.
object *blow_weapon = nullptr;
// strike stores the die of a weapon slot here; other slots leave the old value standing, unlike
// blow_weapon, which the round clears for each slot.
int blow_roll = 0;

namespace {

}  // namespace

const char *pronoun_possessive(const monster *m) { return possessive_pronoun(m); }

bool hero_form_on_fire() {
    const monster_kind *k = hero_monster.kind;
    return k == kind_of(mk_fire_vortex) || k == kind_of(mk_flaming_sphere) || k == kind_of(mk_fire_elemental) ||
           k == kind_of(mk_salamander);
}

// Either source is enough: the hero's own property or the bit in the current form's kind. The
// caller must pass a property and a bit that mean the same resistance, as thitu does for acid.
// Without a form kind the property alone decides.
bool hero_resists(int property, int mres_bit) {
    return has_property(property) || (hero_monster.kind && (hero_monster.kind->resistances & mres_bit));
}

namespace {

// "the jackal's", "its": the possessive of a "the" phrase, in a buffer the
// next call overwrites.
const char *possessive_of(const char *name) {
    static char text[128];
    // The pronouns are caught first, since the general rule would turn "it" into "it's".
    if (std::strcmp(name, "it") == 0) return "its";
    if (std::strcmp(name, "It") == 0) return "Its";
    size_t n = std::strlen(name);
    // A name ending in s takes a bare apostrophe, and the test of n keeps an empty name from being
    // read at index -1. Longer texts are cut to 127 characters.
    std::snprintf(text, sizeof text, "%s%s", name, n && name[n - 1] == 's' ? "'" : "'s");
    return text;
}

}  // namespace

// Both wrappers share the one buffer of possessive_of, so a message that needs two possessives
// must copy the first before asking for the second.
const char *monster_possessive_cap(const monster *m) { return possessive_of(monster_the_name_cap(m)); }
const char *monster_possessive(const monster *m) { return possessive_of(monster_the_name(m)); }

bool hero_form_petrifies() { return is_petrifying_kind(hero_monster.kind); }

// Returns 0 for no seduction, 1 for opposite genders and 2 for a nymph whose target is not of the
// opposite gender; callers choose "seductively" or "engagingly" by it. A null attack asks about
// the pair in general and skips the tests that depend on the damage type.
int can_seduce(const monster *attacker, const monster *defender, const attack_spec *attack) {
    const monster_kind *k = attacker->kind;
    if (kind_has1(k, mf1::animal)) return 0;
    // Either side may be the hero, recognised by the address of hero_monster; the hero's own
    // properties then replace the monster fields.
    bool invisible = attacker == &hero_monster ? hero_is_invisible() : attacker->invisible;
    bool perceives = defender == &hero_monster ? hero_sees_invisible()
                                               : kind_has1(defender->kind, mf1::sees_invisible);
    int attacker_gender = attacker == &hero_monster ? hero_form_gender() : monster_gender(attacker);
    int defender_gender = defender == &hero_monster ? hero_form_gender() : monster_gender(defender);
    // An attacker the target cannot perceive does not seduce, except through the encounter damage
    // type.
    if (invisible && !perceives && attack && attack->damage != damage_seduce_encounter) return 0;
    bool demon_lover = (k == kind_of(mk_succubus) || k == kind_of(mk_incubus)) &&
                       (!attack || attack->damage == damage_seduce_encounter);
    if (k->mclass != mclass_nymph && !demon_lover) return 0;
    // Genders 0 and 1 are each other's complement, so 0 against 1 matches and 0 against 0 does
    // not.
    if (attacker_gender == 1 - defender_gender) return 1;
    return k->mclass == mclass_nymph ? 2 : 0;
}

// Turns a repeated disease, pestilence or famine slot into a stun when the slot before it had the
// same damage type and succeeded. The comparison uses the kind's own table, so a third such slot
// is also changed if the second, already a stun, succeeded. The change is made in scratch, leaving
// the shared table intact; the returned pointer may be scratch and lasts only as long as it does.
const attack_spec *effective_attack(const monster_kind *kind, int slot, const int *results, attack_spec *scratch) {
    const attack_spec *a = &kind->attacks[slot];
    if (slot > 0 && results[slot - 1] > 0 &&
        (a->damage == damage_disease || a->damage == damage_pestilence || a->damage == damage_famine) &&
        kind->attacks[slot - 1].damage == a->damage) {
        *scratch = *a;
        scratch->damage = damage_stun;
        return scratch;
    }
    return a;
}

void hit_message(monster *m, const attack_spec *attack) {
    int compat = can_seduce(m, &hero_monster, attack);
    // A willing seducer smiles in place of the hit text and flash. A cancelled one, or one whose
    // ability timer is still running, gets the ordinary hit message.
    if (compat && !m->cancelled && m->ability_timer == 0) {
        show_message("%s %s you %s.", monster_the_name_cap(m), hero_blind() ? "talks to" : "smiles at",
                     compat == 2 ? "engagingly" : "seductively");
        return;
    }
    hero_hit_flash();
    const char *name = monster_the_name_cap(m);
    switch (attack->type) {
        case attack_bite: show_message("%s bites!", name); break;
        case attack_kick:
            show_message("%s kicks%c", name, kind_has1(hero_monster.kind, mf1::thick_hide) ? '.' : '!');
            break;
        case attack_butt: show_message("%s butts!", name); break;
        case attack_touch: show_message("%s touches you!", name); break;
        case attack_sting: show_message("%s stings!", name); break;
        case attack_explode:
        case attack_burst: show_message("%s explodes!", name); break;
        case attack_tentacle: show_message("%s tentacles suck you!", monster_possessive_cap(m)); break;
        default: show_message("%s hits!", name); break;
    }
}

// Tells of a blow that was aimed at the right square but failed its roll. near_miss changes the
// text only in verbose mode, and whatever the text, the hero's occupation is stopped.
void monster_misses_hero(monster *m, bool near_miss, const attack_spec *attack) {
    // A miss still betrays where an unperceived attacker stands, so its square is marked before
    // the message.
    if (!hero_perceives_monster(m)) remember_unseen_monster(m->x, m->y);
    if (can_seduce(m, &hero_monster, attack) && !m->cancelled)
        show_message("%s pretends to be friendly.", monster_the_name_cap(m));
    else if (gflags.verbose && near_miss)
        show_message("%s just misses!", monster_the_name_cap(m));
    else
        show_message("%s misses.", monster_the_name_cap(m));
    halt_occupation();
}

// Only words the swing and does not affect the roll. slot_action calls it before strike, so the
// player reads the swing before its outcome.
void monster_swings_weapon(monster *m, object *weapon) {
    if (!gflags.verbose || hero_blind() || !weapon) return;
    if ((m->invisible && !hero_sees_invisible()) || m->hidden || m->buried || hero_buried()) return;
    // Piercing blows are thrust, the others swung.
    bool pierces = ((object_kinds[weapon->kind].bits >> kb_direction_shift) & 3) == blow_pierce;
    show_message("%s %s %s %s.", monster_the_name_cap(m), pierces ? "thrusts" : "swings", pronoun_possessive(m),
                 object_short_name(weapon));
}

// Explains a blow aimed at the wrong square. The causes are tried in a fixed order: the monster
// cannot see the hero, then a displaced image, then water. With two causes at once, the earlier
// one gives the text.
void monster_misses_wildly(monster *m, const attack_spec *attack) {
    if (!gflags.verbose || !is_in_sight(m->x, m->y)) return;
    // The null attack skips the invisibility test in can_seduce, so an unseen seducer still gets
    // the seduction wording here.
    int compat = (attack->damage == damage_seduce || attack->damage == damage_seduce_encounter)
                     ? can_seduce(m, &hero_monster, nullptr)
                     : 0;
    const char *name = monster_the_name_cap(m);
    if (!m->can_see || (hero_is_invisible() && !kind_has1(m->kind, mf1::sees_invisible))) {
        const char *verb = attack->type == attack_bite   ? "snaps"
                           : attack->type == attack_kick ? "kicks"
                           : (attack->type == attack_sting || attack->type == attack_butt ||
                              kind_has1(m->kind, mf1::no_limbs))
                               ? "lunges"
                               : "swings";
        if (compat) {
            show_message("%s tries to touch you and misses!", name);
            return;
        }
        switch (rand_below(3)) {
            case 0: show_message("%s %s wildly and misses!", name, verb); break;
            case 1: show_message("%s attacks a spot beside you.", name); break;
            default:
                // The text describes the square the monster struck at, which is the believed one
                // and not the hero's.
                show_message("%s strikes at %s!", name,
                             is_water_square(m->believed_x, m->believed_y) ? "empty water" : "thin air");
                break;
        }
    } else if (has_property(prop_displaced)) {
        const char *invisible = hero_is_invisible() ? "invisible " : "";
        if (compat)
            show_message("%s smiles %s at your %sdisplaced image...", name, compat == 2 ? "engagingly" : "seductively",
                         invisible);
        else
            show_message("%s strikes at your %sdisplaced image and misses you!", name, invisible);
    } else if (hero_under_water()) {
        if (compat) show_message("%s reaches towards your distorted image.", name);
        else show_message("%s is fooled by water reflections and misses!", name);
    } else {
        // A wrong belief should have one of the causes above; reaching this point means the
        // position guess and the hero's state disagree.
        impossible("%s attacks you without knowing your location?", name);
    }
}

// The result is a threshold that a die must stay below, so larger is better for the monster.
// Armour class 4 against level 3 gives 10 + 4 + 3 = 17 before the adjustments.
int monster_to_hit(const monster *m) {
    int ac = hero.armour_class;
    // Armour below zero protects by a random amount: at -5 a roll of 1 to 5 is subtracted, so
    // level 3 ends between 8 and 12.
    int value = ac < 0 ? -roll_die(-ac) : ac;
    int to_hit = 10 + value + m->level;
    // A negative multi_turns means a helpless hero, who is easier to hit.
    if (multi_turns < 0) to_hit += 4;
    if ((hero_is_invisible() && !kind_has1(m->kind, mf1::sees_invisible)) || !m->can_see) to_hit -= 2;
    if (m->trapped) to_hit -= 2;
    // The floor is no guaranteed hit: strike needs to_hit above the roll, so 1 fails on every die
    // unless a weapon bonus raises it.
    return to_hit < 1 ? 1 : to_hit;
}

namespace {

// A melee slot (claw, bite, kick, butt, touch, sting, tentacle, weapon)
// aimed at the real hero: the roll against to_hit.
int strike(monster *m, const attack_spec *a, int slot, int to_hit) {
    // Later slots roll a bigger die and so hit less often. With to_hit 12, slot 0 hits on 11 of 20
    // faces and slot 3 on 11 of 23.
    int roll = roll_die(20 + slot);
    if (a->type == attack_weapon) blow_roll = roll;
    if (to_hit > roll) {
        // A kick that beats the roll but meets a thick hide ends silently with 0: no miss message,
        // and later slots see a failed slot.
        if (a->type == attack_kick && kind_has1(hero_monster.kind, mf1::thick_hide)) return 0;
        return monster_hit_effect_on_hero(m, a);
    }
    // Equality is the near miss: with to_hit 12, a roll of 12 "just misses" and 13 plainly misses.
    monster_misses_hero(m, to_hit == roll, a);
    return 0;
}

// Sends one slot to its code and returns that code's result, or 0 when nothing landed. Each case
// decides for itself what distance means: melee needs a near target, spit and breath a far one,
// while weapon and magic have a form for both. The round reads results 2 and 3 as orders to stop.
int slot_action(monster *m, const attack_spec *a, int slot, int to_hit, const int *results, bool target_far,
                bool aims_true, bool attacker_seen) {
    switch (a->type) {
        case attack_claw:
        case attack_bite:
        case attack_kick:
        case attack_butt:
        case attack_touch:
        case attack_sting:
        case attack_tentacle:
            if (target_far) return 0;
            // Bare contact with a petrifying form is avoided by an armed monster.
            if (m->wielded && !m->confused && !has_property(prop_conflict) && hero_form_petrifies()) return 0;
            // A blow at the wrong square makes no roll at all; it is told as a wild miss and
            // counts as 0.
            if (!aims_true) {
                monster_misses_wildly(m, a);
                return 0;
            }
            return strike(m, a, slot, to_hit);
        case attack_hug:
            // A hug makes no roll. It works if the monster already holds the hero, or if both
            // preceding slots succeeded; results 1 and 0 before it are not enough. Testing slot >=
            // 2 first keeps the indices in range.
            if (hero.holder == m || (!target_far && slot >= 2 && results[slot - 1] && results[slot - 2]))
                return monster_hit_effect_on_hero(m, a);
            return 0;
        case attack_engulf: {
            if (target_far) return 0;
            if (!aims_true) {
                if (kind_has1(m->kind, mf1::animal))
                    show_message("%s gulps some air!", monster_the_name_cap(m));
                else if (attacker_seen)
                    show_message("%s lunges forward and recoils!", monster_the_name_cap(m));
                else
                    msg_you_hear("a %s nearby.", m->kind->mclass == mclass_vortex || m->kind == kind_of(mk_air_elemental)
                                                     ? "rushing noise"
                                                     : "splat");
                return 0;
            }
            // Only the first swallowing needs a roll; an engulfer that already has the hero inside
            // goes straight on to the effect.
            if (!hero_engulfed()) {
                int roll = roll_die(20 + slot);
                if (to_hit <= roll) {
                    monster_misses_hero(m, to_hit == roll, a);
                    return 0;
                }
            }
            flush_glyph_buffer(1);
            return engulf_hero(m, a);
        }
        case attack_explode:
            if (target_far) return 0;
            // A wrong aim does not stop an explosion here; the flag is passed on for the explosion
            // code to deal with.
            return monster_explodes_at_hero(m, a, aims_true);
        case attack_gaze:
            if (m->kind == kind_of(mk_medusa)) return 0;  // her gaze acts once per turn elsewhere
            return gaze_at_hero(m, a);
        case attack_spit:
            return target_far ? spitmu(m, a) : 0;
        case attack_breath:
            return target_far ? monster_breathes_at_hero(m, a) : 0;
        case attack_weapon: {
            if (target_far) {
                // A shot from afar reports 0 whatever became of it, so it never counts as a
                // success for a later hug or repeated disease.
                if (!on_rogue_level()) monster_fires_at_hero(m);
                return 0;
            }
            // Getting a weapon ready costs the blow: if the monster wields something now, the slot
            // ends with 0. Otherwise it goes on with what it holds, or bare-handed.
            if (m->weapon_check == 1 || !m->wielded) {
                m->weapon_check = 3;
                if (monster_wields_chosen(m)) return 0;
            }
            if (!aims_true) {
                monster_misses_wildly(m, a);
                return 0;
            }
            // Read only after the wielding step, which can change what is held. Null stands for a
            // bare-handed blow without bonus or swing message.
            blow_weapon = m->wielded;
            int bonus = 0;
            if (blow_weapon) {
                bonus = weapon_hit_value(blow_weapon, &hero_monster);
                monster_swings_weapon(m, blow_weapon);
            }
            // The bonus goes into this call alone, so other slots keep the round's plain number.
            return strike(m, a, slot, to_hit + bonus);
        }
        case attack_magic:
            if (target_far) return monster_zaps_ray_spell(m, a);
            return monster_casts_spell(m, a, true, aims_true);
        default: return 0;  // passive and burst act elsewhere
    }
}

}  // namespace

namespace {

// The hero hid on the ceiling (a clinging form) and falls on the attacker:
// the round's result.
int hero_falls_from_ceiling(monster *m) {
    msg_you("fall from the %s!", ceiling_word(hero.x, hero.y));
    const monster_kind *form = hero_monster.kind;
    map_pos spot;
    // With no free square nearby the hero cannot make room, so the attacker is crushed instead of
    // changing places.
    if (!nearest_free_spot(&spot, hero.x, hero.y, form)) {
        show_message("%s is killed by a falling %s (you)!", monster_the_name_cap(m), form->name);
        hero_kills_monster(m);
        update_square(hero.x, hero.y);
        // Hit points are read again after the kill, so a monster left with some afterwards gives
        // 0, as one still there.
        return m->hit_points <= 0 ? 1 : 0;
    }
    // The old square is kept for the redraw after removal. The monster then takes the hero's
    // square before the hero moves to the free spot; hero.x and hero.y must not change until it
    // has been placed.
    int old_x = m->x, old_y = m->y;
    remove_monster_at(old_x, old_y);
    update_square(old_x, old_y);
    put_monster_at(m, hero.x, hero.y);
    if (m->worm_number) worm_moved(m);
    move_hero_to_spot(spot.x, spot.y, true);
    // The believed position still belongs to the time before the swap, so it is guessed anew once
    // the hero has moved.
    guess_hero_position(m);
    update_square(hero.x, hero.y);
    // Other clinging forms only change places with the attacker; a piercer can also hurt it.
    if (form->mclass != mclass_piercer) return 0;
    object *helmet = mon_worn_in_slot(m, worn_bit_helmet);
    if (helmet && kind_is_metallic(helmet->kind)) {
        msg_your("blow glances off %s helmet.", make_possessive(monster_the_name(m)));
    } else if (roll_die(20) < mon_armor_class(m) + 3) {
        show_message("%s is almost hit by a falling piercer (you)!", monster_the_name_cap(m));
    } else {
        show_message("%s is hit by a falling piercer (you)!", monster_the_name_cap(m));
        m->hit_points -= roll_dice(3, 6);
        if (m->hit_points < 1) hero_kills_monster(m);
    }
    return 0;
}

// The hiding hero is found: the round ends here.
int hiding_hero_found(monster *m, bool attacker_seen) {
    // Cleared before anything else, so the hero is no longer hiding in whichever branch follows,
    // and the redraws show it.
    hero.state_bits &= static_cast<uint8_t>(~state_hiding);
    if (kind_has1(hero_monster.kind, mf1::clings)) return hero_falls_from_ceiling(m);
    object *top = object_piles[hero.x][hero.y];
    if (!attacker_seen) {
        show_message("It tries to move where you are hiding.");
    } else if (top || (hero_monster.kind->mclass == mclass_sea && is_water_square(hero.x, hero.y))) {
        // Copied because the message below calls other naming functions before the text is used.
        char attacker[128];
        std::snprintf(attacker, sizeof attacker, "%s", monster_bare_name(m));
        // A sea form may be hidden by water with no object on the square, so it is handled without
        // touching top. Any other form got here only because top is not null.
        if (hero_monster.kind->mclass == mclass_sea) {
            show_message("Wait, %s!  There's a hidden %s named %s there!", attacker, hero_monster.kind->name,
                         player_name);
        } else {
            // The hero's own egg is not told as laid by the hero here.
            int8_t laid = top->kind == kind_egg ? top->enchantment : 0;
            // The field is cleared just while object_full_name builds the text and put back
            // afterwards, so the egg itself is unchanged.
            if (top->kind == kind_egg) top->enchantment = 0;
            show_message("Wait, %s!  There's a %s named %s hiding under %s!", attacker, hero_monster.kind->name,
                         player_name, object_full_name(top));
            if (top->kind == kind_egg) top->enchantment = laid;
        }
    } else {
        impossible("hiding under nothing?");
    }
    update_square(hero.x, hero.y);
    return 0;
}

// A mimic-form hero disguised as a monster: the attacker sticks to it.
void disguised_hero_found(monster *m, bool attacker_seen) {
    if (attacker_seen)
        show_message("Wait, %s!  That's a %s named %s!", monster_bare_name(m), hero_monster.kind->name, player_name);
    else
        show_message("It gets stuck on you.");
    // The attacker is held whether or not the hero can see it. The disguise is removed before the
    // redraw, which would otherwise still find it set.
    hero.holder = m;
    hero_monster.disguise_type = disguise_none;
    hero_monster.disguise = 0;
    update_square(hero.x, hero.y);
}

// A hero disguised as an object: the attacker finds out, and a helpless
// hero drops the disguise at once.
void object_hero_found(monster *m, bool attacker_seen) {
    if (attacker_seen) {
        char attacker[128], imitated[128];
        std::snprintf(attacker, sizeof attacker, "%s", monster_bare_name(m));
        std::snprintf(imitated, sizeof imitated, "%s", mimicked_object_name(&hero_monster));
        show_message("Wait, %s!  That %s is really %s named %s!", attacker, imitated,
                     with_article_a(hero_monster.kind->name), player_name);
    } else {
        // "Tries to pick you up" needs both a gold-loving monster and a hero posing as a gold
        // piece; otherwise the unseen attacker merely disturbs.
        bool gold = kind_has2(m->kind, mf2::likes_gold) && hero_monster.disguise == kind_gold_piece;
        show_message("%s %s!", "Something", gold ? "tries to pick you up" : "disturbs you");
    }
    if (multi_turns < 0) {
        // Static storage keeps the text valid after this function returns, should the wake-up code
        // hold on to the pointer.
        static char text[message_line_size];
        std::snprintf(text, sizeof text, "You appear to be %s again.",
                      hero_polymorphed() ? with_article_a(hero_monster.kind->name) : "yourself");
        resume_movement(text);
    }
}

// A lycanthrope at close quarters may change its shape and call its kind.
void lycanthrope_in_the_fight(monster *m, bool attacker_seen) {
    if (!m->cancelled) {
        bool human_form = m->kind->mclass == mclass_human;
        // A human form changes with a chance of 1 in 3 at night and 1 in 5 by day, an animal form
        // with 1 in 30.
        int chance = human_form ? (is_night() ? 3 : 5) : 30;
        if (rand_below(chance) == 0) lycanthrope_change_form(m);
    }
    // Nine times in ten the matter ends here. The call for help comes after the possible change,
    // so it uses the kind the monster has by now.
    if (m->cancelled || rand_below(10)) return;
    char animals[64] = "creature";
    int seen = 0;
    const char *ending = "";
    if (attacker_seen) {
        show_message("%s summons help!", monster_the_name_cap(m));
    } else if (gflags.sound) {
        show_message("%s %s!", "Something", plural_of(growl_word(m)));
    } else {
        // With neither sight nor sound there was no warning, so the arrival line itself says "from
        // nowhere".
        ending = " from nowhere";
    }
    // came and seen are separate: help may arrive without the hero seeing any of it, which gives
    // "hemmed in" instead of a list of animals.
    int came = summon_were_animals(monsndx(m->kind), false, &seen, animals, sizeof animals);
    if (attacker_seen) {
        if (!came) show_message("But none comes.");
        else if (!seen) msg_you_feel("hemmed in.");
        return;
    }
    // An unseen summoner whose call fails gets no further message, since the hero could not know
    // what was tried.
    if (!came) return;
    if (!seen) {
        msg_you_feel("hemmed in.");
        return;
    }
    char line[message_line_size];
    // One visible arrival gives "A jackal appears", several give "Jackals appear"; the first
    // letter is raised afterwards because both phrases start in lower case.
    if (seen == 1) std::snprintf(line, sizeof line, "%s appears", with_article_a(animals));
    else std::snprintf(line, sizeof line, "%s appear", plural_of(animals));
    capitalize_first(line);
    show_message("%s%s!", line, ending);
}

}  // namespace

// Returns 1 when the attacker is gone after the round and 0 otherwise, which includes rounds that
// never reached a blow.
int monster_attacks_hero(monster *m) {
    // A diagonal neighbour has squared distance 2 and a square two steps away has 4, so "far"
    // begins just beyond the adjacent squares.
    bool hero_far = squared_distance(m->x, m->y, hero.x, hero.y) > 3;
    // Unlike hero_far this measures to the believed square, so a monster beside the hero may still
    // count as far from its target.
    bool target_far = !monster_adjacent_to(m, m->believed_x, m->believed_y);
    bool aims_true = m->believed_x == hero.x && m->believed_y == hero.y;
    bool attacker_seen = hero_sees_monster(m);
    // This stands before the early returns, so a close monster resets the hero's count even if it
    // then cannot attack.
    if (!hero_far) set_multi_count(0);
    if (m->hit_points <= 0) return 0;
    if (hero_under_water() && !kind_has1(m->kind, mf1::swims)) return 0;

    if (hero_engulfed()) {
        // Only the engulfer can reach a swallowed hero. Its belief is set to the true square, and
        // the two flags computed from the old belief have to be corrected with it.
        if (m != hero.holder) return 0;
        m->believed_x = static_cast<uint8_t>(hero.x);
        m->believed_y = static_cast<uint8_t>(hero.y);
        target_far = false;
        aims_true = true;
        if (hero_invulnerable()) return 0;
    } else if (hero.steed) {
        // A mount does not attack its rider. Another adjacent monster turns on the mount instead
        // with a chance of 1 in 2 for orcs and 1 in 4 for the rest.
        if (m == hero.steed) return 0;
        int chance = kind_has2(m->kind, mf2::orc) ? 2 : 4;
        if (rand_below(chance) == 0 && squared_distance(m->x, m->y, hero.x, hero.y) <= 2) {
            int r = monster_attacks_monster(m, hero.steed);
            // Bit 4 reports the attacker's death and bit 2 the defender's. In the return attack
            // the roles are swapped, so there bit 2 means that m died and gives 1.
            if (r & 4) return 1;
            if (r & 2) return 0;
            if (hero.moved_this_turn) return 0;
            r = monster_attacks_monster(hero.steed, m);
            return (r & 2) ? 1 : 0;
        }
    }

    if (m->x < m->believed_x) m->facing_right = true;
    else if (m->x > m->believed_x) m->facing_right = false;

    // Taken after the engulfing branch has corrected the flags. A hidden or disguised hero is
    // discovered only by a near monster aiming at the right square, and the discovery uses up the
    // round.
    bool found_where_it_is = !target_far && aims_true && !hero_engulfed();
    if (hero_hiding() && found_where_it_is) return hiding_hero_found(m, attacker_seen);
    // Tested before the object disguise, so a mimic form posing as an object makes the attacker
    // stick rather than being merely found out.
    if (hero_monster.kind->mclass == mclass_mimic && hero_monster.disguise_type != disguise_none &&
        found_where_it_is) {
        disguised_hero_found(m, attacker_seen);
        return 0;
    }
    if (hero_monster.disguise_type == disguise_object && found_where_it_is) {
        object_hero_found(m, attacker_seen);
        return 0;
    }

    // Computed once for all slots, so the random part of a negative armour class is shared by
    // them. A lycanthrope changing shape further down does not alter it.
    int to_hit = monster_to_hit(m);

    if (m->kind->mclass == mclass_sea && m->invisible && is_in_sight(m->x, m->y)) {
        m->invisible = false;
        update_square(m->x, m->y);
    }

    // A demon at close quarters may call others of its side.
    bool summoning_demon = kind_has2(m->kind, mf2::demon) && !(m->kind == kind_of(mk_balrog)) && !(m->kind == kind_of(mk_succubus)) &&
                           !(m->kind == kind_of(mk_incubus));
    // The chance is 1 in 13 per round, and the attack itself still follows.
    if (!m->shape_changer && summoning_demon && !target_far && !m->cancelled && !rand_below(13))
        summon_minion_help(m);
    if (!m->shape_changer && kind_has2(m->kind, mf2::were) && !target_far) lycanthrope_in_the_fight(m, attacker_seen);

    // Placed after the summoning, so help can still be called against an invulnerable hero, but
    // before items and blows.
    if (hero_invulnerable()) {
        if (m == hero.holder) show_message("%s loosens its grip slightly.", monster_the_name_cap(m));
        else if (!target_far) {
            if (hero_perceives_monster(m))
                show_message("%s starts to attack you, but pulls back.", monster_the_name_cap(m));
            else
                msg_you_feel("%s move nearby.", "something");
        }
        return 0;
    }

    // A ranged item first: a wand, a horn, a potion to throw, a scroll of earth.
    if (find_offensive_item(m)) {
        // 0 means the item took no action and the blows go ahead. Any other value ends the round,
        // and only 1 is passed on as 1.
        int used = use_offensive_item(m);
        if (used) return used == 1 ? 1 : 0;
    }

    int results[kind_attack_count] = {};
    for (int i = 0; i < kind_attack_count; ++i) {
        results[i] = 0;
        // Cleared for each slot so that a bite after a weapon blow does not carry that weapon into
        // its hit effect.
        blow_weapon = nullptr;
        attack_spec scratch;
        const attack_spec *a = effective_attack(m->kind, i, results, &scratch);
        // Checked afresh for each slot: once an engulfing succeeds in this round, the remaining
        // slots of other types are skipped.
        if (hero_engulfed() && a->type != attack_engulf) continue;
        m->step_phase = !m->step_phase;
        if (attacker_seen) {
            update_square(m->x, m->y);
            flush_glyph_buffer(1);
        }
        results[i] = slot_action(m, a, i, to_hit, results, target_far, aims_true, attacker_seen);
        // Done inside the loop, so the loss from one blow shows before the next one is made.
        if (gflags.status_redraw) update_status_lines();
        // A sleeping hero wakes with a chance of 1 in 10 for each slot that returns exactly 1, but
        // not on the turn the sleep began. The count is cut to -1 rather than cleared, and the
        // message is set for when it ends.
        if (results[i] == 1 && hero.sleep_start_turn && hero.sleep_start_turn < static_cast<int32_t>(world_clock) &&
            multi_turns < 0 && rand_below(10) == 0) {
            multi_turns = -1;
            wake_message = "The combat suddenly awakens you.";
        }
        // Result 2 leaves at once and reports the attacker gone; 3 drops the remaining slots but
        // still returns 0.
        if (results[i] == 2) return 1;
        if (results[i] == 3) break;
    }
    return 0;
}
