// A missile reaching the hero: the to-hit roll against the hero's armour,
// the hit and miss messages, silver and acid, and the damage.

#include <strings.h>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "monsters/monster_kinds.h"
#include "objects/grammar.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "storage/game_end.h"

namespace {

// Resolves one missile against the hero in a single call to thitu, which words the messages,
// rolls, applies silver and acid, and passes the damage on. At least one of object and name must
// be given. A name takes precedence in the messages and the cause of death, while the object still
// decides silver and acid. The answer is 1 for a hit, even one that costs no hit points, and 0 for
// a miss.
bool starts_with_article(const char *text) {
    return strncasecmp(text, "the ", 4) == 0 || strncasecmp(text, "an ", 3) == 0 || strncasecmp(text, "a ", 2) == 0;
}

}  // namespace

int thitu(int to_hit_level, int damage, object *o, const char *name) {
    if (!o && !name) panic("thitu: name & obj both null?");
    const char *base = name ? name : volley_state.count > 1 ? volley_item_name(o) : name_as_single(o, object_short_name);
    const char *text = base;
    if (o && has_proper_name(o))
        text = with_article_the(base);
    else if (!o || o->quantity == 1)
        text = with_article_a(base);
    const char *killer = name ? name : object_name_for_death(o);
    // A missing name or one like "an arrow" gives form 1; "anvil" lacks the space after the
    // article and gives 0.
    int cause_form = !name || starts_with_article(name) ? 1 : 0;
    // With armour class 4 and level 8 the sum is 12: rolls of 12 to 20 miss, 1 to 11 hit, so a
    // lower armour class protects.
    if (roll_die(20) >= hero.armour_class + to_hit_level) {
        if (hero_blind() || !gflags.verbose)
            show_message("It misses.");
        else
            msg_you("are almost hit by %s.", text);
        return 0;
    }
    queue_map_effect(hero.x, hero.y, map_effect_hit);
    if (!hero_blind() && gflags.verbose)
        msg_you("are hit by %s%s", text, damage_punctuation(damage));
    else
        msg_you("are hit!");
    if (o && kind_material(o->kind) == mat_silver && silver_sensitive(hero_form())) {
        damage += roll_die(20);
        msg_the("silver sears your flesh!");
        record_exercise(attr_con, false);
    }
    if (o && o->kind == kind_acid_venom) {
        if (hero_resists(prop_acid_resistance, mres::acid)) {
            show_message("It doesn't seem to hurt you.");
            damage = 0;
        } else {
            show_message("It burns!");
        }
    }
    // Halving follows silver and acid, so the silver die is halved too. It rounds up: 7 becomes 4,
    // 1 stays 1, and a resisted 0 stays 0.
    if (has_property(prop_half_physical_damage)) damage = (damage + 1) / 2;
    if (damage > 0) take_damage(damage, killer, cause_form);
    record_exercise(attr_str, false);
    return 1;
}
