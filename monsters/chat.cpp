// Talking to monsters: what every kind says by its sound, and the chat
// command that picks whom the hero talks to.

#include <cstdio>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/calendar.h"
#include "core/commands.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "monsters/pets.h"
#include "monsters/quest.h"
#include "monsters/rumors.h"
#include "monsters/shops.h"
#include "monsters/temple_priests.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

namespace {

bool form_is(int kind) { return hero_form() == kind_of(kind); }
bool hero_is_vampire() { return hero_form()->mclass == mclass_vampire; }
bool hero_is_wolf() { return form_is(mk_wolf) || form_is(mk_winter_wolf_cub) || form_is(mk_winter_wolf); }

bool pet_is_hungry(const monster *m) {
    return has_pet_extension(m) && pet_field(m, pet_hunger_time) + 500 <= turn_count;
}
bool pet_fed_ahead(const monster *m) {
    return has_pet_extension(m) && pet_field(m, pet_hunger_time) > turn_count + 1000;
}

// The race's word for one of its people.
const char *race_individual_word() {
    const char *word = gflags.female ? hero_race.individual_female : hero_race.individual_male;
    return word ? word : hero_race.noun;
}

const char *pick(const char *const *lines, int count) { return lines[rand_below(count)]; }

int humanoid_speech(monster *m, const char **line) {
    if (!m->peaceful) {
        if (in_endgame() && is_player_monster_kind(monsndx(m->kind))) {
            player_monster_talk(m);
            return 1;
        }
        return 0;
    }
    const monster_kind *k = m->kind;
    if (m->fleeing) *line = "wants nothing to do with you.";
    else if (m->hit_points < m->max_hit_points / 4) *line = "moans.";
    else if (m->confused || m->stunned) *line = !rand_below(3) ? "Huh?" : rand_below(2) ? "What?" : "Eh?";
    else if (!m->can_see) *line = "I can't see!";
    else if (m->trapped) {
        if (level_trap *t = trap_at_spot(m->x, m->y)) t->seen = true;
        *line = "I'm trapped!";
    } else if (m->hit_points < m->max_hit_points / 2) *line = "asks for a potion of healing.";
    else if (m->tameness > 0 && !m->minion && pet_is_hungry(m)) *line = "I'm hungry.";
    else if (kind_has2(k, mf2::elf)) *line = "curses orcs.";
    else if (kind_has2(k, mf2::dwarf)) *line = "talks about mining.";
    else if (kind_has2(k, mf2::likes_magic)) *line = "talks about spellcraft.";
    else if (k->mclass == mclass_centaur) *line = "discusses hunting.";
    else if (m->kind == kind_of(mk_hobbit))
        *line = m->max_hit_points - m->hit_points < 10 ? "asks you about the One Ring."
                                                       : "complains about unpleasant dungeon conditions.";
    else if (m->kind == kind_of(mk_archeologist)) *line = "describes a recent article in \"Zeririzav Adivu\" magazine.";
    else if (m->kind == kind_of(mk_tourist)) *line = "Aloha.";
    else *line = "discusses dungeon exploration.";
    return 1;
}

// Armour a nurse wants off: anything but the shirt.
bool wears_armour_over_shirt() {
    return worn_cloak || worn_armor || worn_helmet || worn_shield || worn_gloves || worn_boots;
}

}  // namespace

int monster_speaks(monster *m) {
    if (!gflags.sound) return 0;
    int sound = m->kind->sound;
    if (sound == sound_silent) return 0;
    if (sound == sound_guardian && m->kind != kind_of(hero_role.quest_guardian))
        sound = sound_humanoid;
    if (!hero_perceives_monster(m)) remember_unseen_monster(m->x, m->y);

    const char *line = nullptr;
    char text[256];
    bool peaceful = m->peaceful, tame = m->tameness > 0;
    switch (sound) {
    case sound_oracle: return consult_oracle(m);
    case sound_priest: temple_priest_chat(m); break;
    case sound_sell: shopkeeper_chat(m); break;
    case sound_leader:
    case sound_nemesis:
    case sound_guardian: quest_chat(m); break;
    case sound_bark:
        if (is_night() && gflags.moon_phase == 4) line = "howls.";
        else if (peaceful) {
            if (tame && (m->confused || m->fleeing || m->trapped || pet_is_hungry(m) || m->tameness < 5))
                line = "whines.";
            else if (tame && pet_fed_ahead(m)) line = "yips.";
            else if (m->kind != kind_of(mk_dingo)) line = "barks.";
        } else {
            line = "growls.";
        }
        break;
    case sound_mew:
        if (tame) {
            if (m->confused || m->fleeing || m->trapped || m->tameness < 5) line = "yowls.";
            else if (pet_is_hungry(m)) line = "meows.";
            else if (pet_fed_ahead(m)) line = "purrs.";
            else line = "mews.";
            break;
        }
        [[fallthrough]];
    case sound_growl: line = peaceful ? "snarls." : "growls!"; break;
    case sound_roar: line = peaceful ? "snarls." : "roars!"; break;
    case sound_squeak: line = "squeaks."; break;
    case sound_squawk: line = (m->kind == kind_of(mk_raven) && !peaceful) ? "Nevermore!" : "squawks."; break;
    case sound_hiss:
        if (peaceful) return 0;
        line = "hisses!";
        break;
    case sound_buzz: line = peaceful ? "drones." : "buzzes angrily."; break;
    case sound_grunt: line = "grunts."; break;
    case sound_neigh:
        if (m->tameness > 4) line = pet_is_hungry(m) ? "whinnies." : "whickers.";
        else line = "neighs.";
        break;
    case sound_wail: line = "wails mournfully."; break;
    case sound_gurgle: line = "gurgles."; break;
    case sound_burble: line = "burbles."; break;
    case sound_shriek:
        rouse_all_monsters();
        line = "shrieks.";
        break;
    case sound_rattle:
        show_message("%s rattles noisily.", monster_the_name_cap(m));
        msg_you("freeze for a moment.");
        set_multi_count(-2);
        break;
    case sound_laugh: {
        static const char *const laughs[] = {"giggles.", "chuckles.", "snickers.", "laughs."};
        line = pick(laughs, 4);
        break;
    }
    case sound_mumble: line = "mumbles incomprehensibly."; break;
    case sound_imitate: line = "imitates you."; break;
    case sound_arrest:
        if (peaceful) {
            std::snprintf(text, sizeof text, "Just the facts, %s.", gflags.female ? "Ma'am" : "Sir");
            line = text;
        } else {
            static const char *const arrest[] = {"Anything you say can be used against you.", "You're under arrest!",
                                                 "Stop in the name of the Law!"};
            line = pick(arrest, 3);
        }
        break;
    case sound_soldier: {
        static const char *const angry[] = {"Resistance is useless!", "You're dog meat!", "Surrender!"};
        static const char *const calm[] = {"What lousy pay we're getting here!", "The food's not fit for Orcs!",
                                           "My feet hurt, I've been on them all day!"};
        line = peaceful ? pick(calm, 3) : pick(angry, 3);
        break;
    }
    case sound_guard: line = hero.gold > 0 ? "Please drop that gold and follow me." : "Please follow me."; break;
    case sound_djinni:
        if (tame) line = "Sorry, I'm all out of wishes.";
        else if (peaceful) line = m->kind == kind_of(mk_water_demon) ? "gurgles." : "I'm free!";
        else line = "This will teach you not to disturb me!";
        break;
    case sound_nurse:
        if (worn_weapon && (worn_weapon->object_class == weapon_class || is_weapon_tool_object(worn_weapon)))
            line = "Put that weapon away before you hurt someone!";
        else if (wears_armour_over_shirt())
            line = hero_role_index() == role_healer ? "Doc, I can't help you unless you cooperate."
                                             : "Please undress so I can examine you.";
        else if (worn_shirt) line = "Take off your shirt, please.";
        else line = "Relax, this won't hurt a bit.";
        break;
    case sound_seduce:
        if (m->kind->mclass == mclass_nymph || can_seduce(m, &hero_monster, nullptr) != 1) {
            bool same_sex = hero_form_gender() == (m->female ? 1 : 0);
            if (same_sex) {
                line = "cajoles you.";
            } else {
                static const char *const lines[] = {"cajoles you.", "comes on to you.", "Hello, sailor."};
                line = pick(lines, 3);
            }
        } else {
            seduce_hero(m);
        }
        break;
    case sound_vampire:
        if (tame) {
            if (hero_is_vampire()) {
                std::snprintf(text, sizeof text, "Good %s to you Master%s", is_night() ? "evening" : "day",
                              is_night() ? "!" : ".  Why do we not rest?");
            } else {
                std::snprintf(text, sizeof text, "%s%s", hero_is_wolf() ? "Child of the night, " : "",
                              is_midnight() ? "I can stand this craving no longer!"
                              : is_night()  ? "I beg you, help me satisfy this growing craving!"
                                            : "I find myself growing a little weary.");
            }
        } else if (peaceful) {
            if (hero_is_vampire() && is_night())
                std::snprintf(text, sizeof text, "Good feeding %s!", gflags.female ? "sister" : "brother");
            else if (hero_is_wolf() && is_night())
                std::snprintf(text, sizeof text, "How nice to hear you, child of the night!");
            else std::snprintf(text, sizeof text, "I only drink... potions.");
        } else if (hero_is_vampire()) {
            std::snprintf(text, sizeof text, "This is my hunting ground that you dare to prowl!");
        } else if (form_is(mk_silver_dragon) || form_is(mk_baby_silver_dragon)) {
            std::snprintf(text, sizeof text, "%s! Your silver sheen does not frighten me!",
                          form_is(mk_baby_silver_dragon) ? "Young Fool" : "Fool");
        } else if (rand_below(2)) {
            std::snprintf(text, sizeof text, "I vant to suck your %s!", hero_body_part(body_blood));
        } else {
            const char *who = hero_polymorphed() ? hero_form()->name : race_individual_word();
            std::snprintf(text, sizeof text, "I vill come after %s without regret!", with_article_a(who));
        }
        line = text;
        break;
    case sound_bribe:
        if (peaceful && !tame && kind_has2(m->kind, mf2::lord | mf2::prince) && kind_has2(m->kind, mf2::demon)) {
            demon_demands_bribe(m);
            break;
        }
        [[fallthrough]];
    case sound_cuss:
        if (peaceful) return 0;
        cuss_hero(m);
        break;
    case sound_rider:
        line = (m->kind == kind_of(mk_death) && !rand_below(10)) ? "is busy reading a copy of Sandman #8."
                                                                : "Who do you think you are, War?";
        break;
    case sound_spell: line = "seems to mutter a cantrip."; break;
    case sound_were:
        if (gflags.moon_phase == 4 && (is_night() ? rand_below(13) != 0 : rand_below(13) == 0)) {
            show_message("%s throws back %s head and lets out a blood curdling %s!", monster_the_name_cap(m),
                         gender_table[pronoun_class(m)].possessive,
                         m->kind == kind_of(mk_human_wererat) || m->kind == kind_of(mk_wererat) ? "shriek" : "howl");
            wake_monsters_around(m->x, m->y, 121);
        } else {
            line = "whispers inaudibly.  All you can make out is \"moon\".";
        }
        break;
    case sound_boast:
        if (!peaceful) {
            switch (rand_below(4)) {
            case 0:
                show_message("%s boasts about %s gem collection.", monster_the_name_cap(m),
                             gender_table[pronoun_class(m)].possessive);
                break;
            case 1: line = "complains about a diet of mutton."; break;
            default:
                line = "shouts \"Fee Fie Foe Foo!\" and guffaws.";
                wake_monsters_around(m->x, m->y, 49);
                break;
            }
            break;
        }
        [[fallthrough]];
    case sound_humanoid:
        if (!humanoid_speech(m, &line)) return 0;
        break;
    default: break;
    }
    if (line) {
        if (*line >= 'a' && *line <= 'z') show_message("%s %s", monster_the_name_cap(m), line);
        else msg_quoted_speech("%s", line);
    }
    return 1;
}

int talk_in_direction() {
    if (hero_form()->sound == sound_silent) {
        show_message("As %s, you cannot speak.", with_article_a(hero_form()->name));
        return 0;
    }
    if (has_property(prop_strangled)) {
        msg_you_cant("speak.  You're choking!");
        return 0;
    }
    if (hero_engulfed()) {
        show_message("They won't hear you out there.");
        return 0;
    }
    if (hero_under_water()) {
        msg_your("speech is unintelligible underwater.");
        return 0;
    }
    if (!hero_blind())
        if (object *goods = priced_object_at(hero.x, hero.y)) {
            show_price_list(goods);
            return 1;
        }
    if (!ask_direction("Talk to whom? (in what direction)")) return 0;
    if (hero.dz) {
        if (hero.dz > 0 && hero.steed) return monster_speaks(hero.steed);
        show_message("They won't hear you %s there.", hero.dz < 0 ? "up" : "down");
        return 0;
    }
    if (!hero.dx && !hero.dy) {
        show_message("Talking to yourself is a bad habit for a dungeoneer.");
        return 0;
    }
    monster *m = unburied_monster_at(hero.x + hero.dx, hero.y + hero.dy);
    if (!m || m->hidden || m->disguise_type == disguise_map_feature || m->disguise_type == disguise_object) return 0;
    if ((!m->asleep && m->can_move) || m->temple_priest) {
        m->strategy &= ~(strategy_keep_near_post | strategy_wait_for_hero);
        if (m->tameness > 0 && m->eating_turns > 0) {
            if (!hero_perceives_monster(m)) remember_unseen_monster(m->x, m->y);
            show_message("%s is eating noisily.", monster_the_name_cap(m));
            return 0;
        }
        return monster_speaks(m);
    }
    if (hero_perceives_monster(m)) show_message("%s seems not to notice you.", monster_the_name_cap(m));
    return 0;
}

int chat_command() {
    bool sound = gflags.sound;
    gflags.sound = true;
    int took = talk_in_direction();
    gflags.sound = sound;
    return took;
}
