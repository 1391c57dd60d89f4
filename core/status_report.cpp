// The status panel's values and the choice of its status words, what the
// hero's state says the player is to see, and the redraw request.

#include <cstdio>
#include <iterator>

#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/status.h"
#include "core/window_port.h"
#include "monsters/monster_kinds.h"

namespace {

// Decides whether the title and both hit point values come from the hero or from the polymorphed
// form, so the three switch together.
bool in_own_form() { return hero.polyform_kind == hero.own_kind; }

// Hunger, sickness, the conditions and the load, each with its word.
int choose_status_words(const char **words) {
    // Indexed by hunger_state; the null entry is the state that shows no word.
    static const char *const hunger_words[hunger_state_count] = {
        "Satiated", nullptr, "Hungry", "Weak", "Fainting", "Fainted", "Starved",
    };
    static const char *const load_words[] = {nullptr, "Burdened", "Stressed", "Strained", "Overtaxed", "Overloaded"};
    static_assert(std::size(load_words) == 6, "unencumbered and the five loads");

    // n is both the count and the next free slot. At most nine words can be chosen (one hunger,
    // two sickness, five conditions, one load), which fits status_word_max.
    int n = 0;
    if (hero.hunger_state >= 0 && hero.hunger_state < hunger_state_count && hunger_words[hero.hunger_state])
        words[n++] = hunger_words[hero.hunger_state];
    // Both sickness kinds can hold at once and then give two words; the kinds are read only while
    // prop_sick holds.
    if (has_property(prop_sick)) {
        if (hero.sickness_kinds & sick_food_poisoning) words[n++] = "FoodPois";
        if (hero.sickness_kinds & sick_illness) words[n++] = "Ill";
    }
    if (hero_confused()) words[n++] = "Conf";
    if (has_property(prop_slimed)) words[n++] = "Slime";
    if (hero_blind()) words[n++] = "Blind";
    // The kind number is checked before kind_of looks it up. A stalker or bat-class form shows
    // "Stun" even when hero_stunned() is false.
    bool flutters = valid_kind_number(hero.polyform_kind) &&
                    (hero.polyform_kind == mk_stalker || kind_of(hero.polyform_kind)->mclass == mclass_bat);
    if (hero_stunned() || flutters) words[n++] = "Stun";
    if (hero_hallucinating()) words[n++] = "Hallu";
    int load = current_encumbrance();
    // Load 0 has no word, and a value beyond the table is dropped rather than used as an index.
    if (load >= 1 && load <= 5) words[n++] = load_words[load];
    return n;
}

}  // namespace

void build_status_report(status_report *out) {
    *out = status_report{};
    out->name = player_name;
    // Stays an empty string, not null, when the form's kind number is invalid.
    out->title = "";
    if (in_own_form()) {
        const char *title = hero_rank_title();
        out->title = title ? title : "";
    } else if (valid_kind_number(hero.polyform_kind)) {
        out->title = kind_of(hero.polyform_kind)->name;
    }
    out->hp = in_own_form() ? hero.hp : hero.polyform_hp;
    out->hp_max = in_own_form() ? hero.hp_max : hero.polyform_hp_max;
    out->energy = hero.energy;
    out->energy_max = hero.energy_max;
    out->gold = hero.gold;
    out->experience_level = hero.experience_level;
    out->experience = hero.experience;
    // Fixes the report's order independently of the attr_ numbering: attributes[1] is always Int.
    const int order[6] = {attr_str, attr_int, attr_dex, attr_wis, attr_con, attr_cha};
    for (int i = 0; i < 6; ++i) out->attributes[i] = effective_attribute(order[i]);
    out->armour_class = hero.armour_class;
    // Only the sign counts, so -5 is reported as -1.
    out->alignment = hero.alignment_type < 0 ? -1 : hero.alignment_type == 0 ? 0 : 1;
    out->word_count = choose_status_words(out->words);
    format_level_label(out->level_label, sizeof out->level_label);
}

void update_status_lines() {
    if (status_window >= 0 && active_port.write_text) active_port.write_text(status_window, 0, "");
    // Both requests are cleared even when there was no window or port function to call.
    gflags.status_redraw = gflags.status_redraw_full = false;
}
