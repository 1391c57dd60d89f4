// The monsters' noises: the growls, yelps and whimpers of monsters and the
// begging of hungry pets.

#include <cstdio>
#include <cstring>

#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/pets.h"
#include "monsters/shops.h"
#include "monsters/vault_guard.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/objects.h"

namespace {

const char *const hallucinatory_noises[] = {
    "beep", "boing", "sing", "belche", "creak", "cough", "rattle",
    "ululate", "pop", "jingle", "sniffle", "tinkle", "eep",
};
constexpr int noise_count = sizeof hallucinatory_noises / sizeof hallucinatory_noises[0];
static_assert(noise_count == 13);

// The verb of a noise agreeing with the monster's name, "%s %s" + end.
void noise_line(monster *m, const char *verb, const char *end) {
    if (hero_hallucinating()) verb = hallucinatory_noises[rand_below(noise_count)];
    char who[monster_phrase_size];
    std::snprintf(who, sizeof who, "%s", monster_the_name_cap(m));
    show_message("%s %s%s", who, verb_for_subject(who, verb), end);
}

bool can_make_noise(const monster *m) { return !m->asleep && m->can_move && m->kind->sound != sound_silent; }

void after_noise(monster *m, int per_level) {
    if (gflags.running) set_multi_count(0);
    wake_monsters_around(m->x, m->y, m->kind->level * per_level);
}

}  // namespace

const char *growl_word(const monster *m) {
    switch (m->kind->sound) {
    case sound_bark:
    case sound_growl: return "growl";
    case sound_mew:
    case sound_hiss: return "hiss";
    case sound_roar: return "roar";
    case sound_squeak: return "squeal";
    case sound_squawk: return "screech";
    case sound_buzz: return "buzz";
    case sound_neigh: return "neigh";
    case sound_wail: return "wail";
    case sound_silent: return "commotion";
    default: return "scream";
    }
}

void monster_growls(monster *m) {
    if (!can_make_noise(m)) return;
    noise_line(m, growl_word(m), "!");
    after_noise(m, 18);
}

void monster_yelps(monster *m) {
    if (!can_make_noise(m)) return;
    const char *verb = nullptr;
    switch (m->kind->sound) {
    case sound_bark:
    case sound_growl: verb = "yelp"; break;
    case sound_mew: verb = "yowl"; break;
    case sound_roar: verb = "snarl"; break;
    case sound_squeak: verb = "squeal"; break;
    case sound_squawk: verb = "screak"; break;
    case sound_wail: verb = "wail"; break;
    default: break;
    }
    if (!verb) return;
    noise_line(m, verb, "!");
    after_noise(m, 12);
}

void monster_whimpers(monster *m) {
    if (!can_make_noise(m)) return;
    const char *verb = nullptr;
    switch (m->kind->sound) {
    case sound_bark: verb = "whine"; break;
    case sound_mew:
    case sound_growl: verb = "whimper"; break;
    case sound_squeak: verb = "squeal"; break;
    default: break;
    }
    if (!verb) return;
    noise_line(m, verb, ".");
    after_noise(m, 6);
}

void pet_begs(monster *pet) {
    if (pet->asleep || !pet->can_move) return;
    if (!kind_has1(pet->kind, mf1::carnivore) && !kind_has1(pet->kind, mf1::herbivore)) return;
    int sound = pet->kind->sound;
    if (sound >= sound_bark && sound <= sound_burble) {
        monster_speaks(pet);
    } else if (sound >= sound_humanoid) {
        if (!hero_perceives_monster(pet)) remember_unseen_monster(pet->x, pet->y);
        msg_quoted_speech("I'm hungry.");
    }
}
