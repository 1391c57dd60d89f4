// Whether a monster or the hero turns back a gaze, a ray or a spell, and by
// what: the worn or wielded thing named in the message.

#include "core/hero.h"
#include "combat/monster_combat.h"
#include "core/messages.h"
#include "display/monster_names.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/artifacts.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/worn_items.h"

// Works out reflection along two separate paths: a monster's from its worn slots, wielded weapon
// and kind, the hero's from the mask of items granting the property and then the current form.
// Sources are tried in a fixed order, shield, weapon, amulet, armor, scales, and the first match
// supplies the word; a null word means no reflection. Finding a shield or an amulet also records
// its kind as discovered, so asking for the source changes what the hero knows even when no
// message is shown.
const char *monster_reflection_source(monster *m) {
    const char *word = nullptr;
    object *shield = mon_worn_in_slot(m, worn_bit_shield);
    object *amulet = mon_worn_in_slot(m, worn_bit_amulet);
    object *armor = mon_worn_in_slot(m, worn_bit_armor);
    if (shield && shield->kind == kind_shield_of_reflection) {
        word = "shield";
        record_discovery(kind_shield_of_reflection, true, false);
    } else if (m->wielded && artifact_gives_reflection(m->wielded)) {
        word = "weapon";
    } else if (amulet && amulet->kind == kind_amulet_of_reflection) {
        word = "amulet";
        record_discovery(kind_amulet_of_reflection, true, false);
    } else if (armor && (armor->kind == kind_silver_dragon_scales || armor->kind == kind_silver_dragon_scale_mail)) {
        word = "armor";
    } else if (m->kind == kind_of(mk_silver_dragon) || m->kind == kind_of(mk_chromatic_dragon)) {
        word = "scales";
    }
    return word;
}

bool monster_has_reflection(monster *m, const char *format) {
    const char *word = monster_reflection_source(m);
    if (!word) return false;
    // The format takes two strings, the monster's possessive name and then the word. A null format
    // makes this a silent test.
    if (format) show_message(format, monster_possessive(m), word);
    return true;
}

// A plain query: unlike hero_reflects it records no discovery and shows nothing.
bool hero_has_reflection() {
    return hero.properties[prop_reflection].extrinsic || hero_monster.kind == kind_of(mk_silver_dragon);
}

bool hero_reflects(const char *format, const char *subject) {
    uint32_t sources = hero.properties[prop_reflection].extrinsic;
    const char *word = nullptr;
    if (sources & worn_bit_shield) {
        word = "shield";
        record_discovery(kind_shield_of_reflection, true, false);
    } else if (sources & worn_bit_weapon) {
        word = "weapon";
    } else if (sources & worn_bit_amulet) {
        word = "medallion";
        record_discovery(kind_amulet_of_reflection, true, false);
    } else if (sources & worn_bit_armor) {
        word = "armor";
    } else if (hero_monster.kind == kind_of(mk_silver_dragon)) {
        word = "scales";
    }
    if (!word) return false;
    // The message needs both format and subject, but the result is true without them.
    if (format && subject) show_message(format, subject, word);
    return true;
}
