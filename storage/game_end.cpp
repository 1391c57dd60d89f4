// The end of the game: the death reason that end_game reports, and the
// death at a monster's hands.

#include "storage/game_end.h"

#include <cstdio>
#include <cstring>

#include "core/hero.h"
#include "core/turn_cycle.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/grammar.h"

int killer_format = 0;
char killer_text[killer_text_size] = "";
char pending_killer_text[killer_text_size] = "";

namespace {

// What each death cause (0..10) puts before the killer.
const char *const killer_prefixes[] = {
    "killed by ",   "choked on ",          "poisoned by ",       "died of ",
    "drowned in ",  "burned by ",          "dissolved in ",      "crushed to death by ",
    "petrified by ", "turned to slime by ", "killed by ",
};
static_assert(sizeof killer_prefixes / sizeof killer_prefixes[0] == 11);

}  // namespace

void death_description(int cause, char *out, size_t size) {
    const char *prefix = cause >= 0 && cause <= 10 ? killer_prefixes[cause] : "";
    switch (killer_format) {
        case 0: std::snprintf(out, size, "%s%s", prefix, with_article_a(killer_text)); break;
        case 1: std::snprintf(out, size, "%s%s", prefix, killer_text); break;
        default: std::snprintf(out, size, "%s", killer_text); break;
    }
}

void die_by_monster(monster *m) {
    msg_you("die...");
    killer_format = 0;
    char text[killer_text_size] = "";
    const monster_kind *k = m->kind;
    if (kind_is_unique(k)) {
        if (!kind_has2(k, mf2::proper_name)) std::snprintf(text, sizeof text, "the ");
        killer_format = 1;
    }
    if (m->invisible) std::strncat(text, "invisible ", sizeof text - std::strlen(text) - 1);
    std::strncat(text, k->name, sizeof text - std::strlen(text) - 1);
    if (const char *name = monster_own_name(m)) {
        size_t used = std::strlen(text);
        std::snprintf(text + used, sizeof text - used, " called %s", name);
    }
    if (multi_turns) std::strncat(text, ", while helpless", sizeof text - std::strlen(text) - 1);
    std::snprintf(killer_text, sizeof killer_text, "%s", text);
    bool petrifies = k == kind_of(mk_cockatrice) || k == kind_of(mk_chickatrice);
    end_game(petrifies ? cause_stoned : cause_died);
}
bool game_over = false;
