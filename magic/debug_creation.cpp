// Debug mode's creation of monsters by name or class symbol, with an
// optional tame, peaceful or hostile prefix.

#include <cstring>
#include <strings.h>

#include "core/hero.h"
#include "core/messages.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/pets.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"

// Turns a typed name or class symbol into monsters placed at the hero's square, and swaps certain
// special kinds for a human zombie or a long worm. The prompt strips an attitude word, then takes
// a single character as a class symbol and falls back to a name lookup. A kind found by name goes
// through the swap once, while a class draws a kind afresh for each monster. The attitude is
// applied only after a monster exists.
bool substitute_special_kind(int *kind, bool keep_shopkeeper) {
    int k = *kind;
    if (k == mk_guard || k == mk_aligned_priest || k == mk_angel || (k == mk_shopkeeper && !keep_shopkeeper)) {
        *kind = mk_human_zombie;
        return true;
    }
    if (k == mk_long_worm_tail) {
        *kind = mk_long_worm;
        return true;
    }
    return false;
}

namespace {

enum attitude { as_born, made_tame, made_peaceful, made_hostile };

// Takes a leading attitude word off the answer.
attitude take_attitude(char **text) {
    struct prefix {
        const char *word;
        attitude a;
    };
    for (prefix p : {prefix{"tame ", made_tame}, prefix{"peaceful ", made_peaceful}, prefix{"hostile ", made_hostile}}) {
        size_t n = std::strlen(p.word);
        // The words end in a space, so "Tame dog" leaves "dog" to be looked up, while "tamedog"
        // stays whole and is read as a name.
        if (strncasecmp(*text, p.word, n) == 0) {
            *text += n;
            return p.a;
        }
    }
    return as_born;
}

}  // namespace

bool create_monster_by_prompt() {
    int kind = -1, monster_class = 0;
    attitude how = as_born;
    for (int tries = 0;; ++tries) {
        // Five answers are read, on tries 0 to 4; the sixth pass gives up without creating
        // anything.
        if (tries == 5) {
            show_message("That's enough tries!");
            return false;
        }
        char answer[256] = "";
        active_port.read_line("Create what kind of monster? [type the name or symbol]", answer, sizeof answer);
        collapse_spaces(answer);
        if (answer[0] == 0x1B) return false;
        char *text = answer;
        how = take_attitude(&text);
        if (text[0] && !text[1]) {
            int c = monster_class_of_symbol(text[0]);
            if (c > 0 && c < 61) {
                monster_class = c;
                break;
            }
        }
        kind = kind_from_name(text);
        if (kind >= 0) break;
        show_message("I've never heard of such monsters.");
    }
    if (kind >= 0) substitute_special_kind(&kind, false);

    // A pending repeat count becomes the number of monsters: multi_turns of 4 makes five attempts
    // in this one call. Clearing it keeps the same count from also repeating the command.
    int count = multi_turns + 1;
    multi_turns = 0;
    bool made = false;
    for (int i = 0; i < count; ++i) {
        int this_kind = kind;
        if (monster_class) {
            const monster_kind *k = mkclass(monster_class, 0);
            if (!k) break;
            this_kind = monsndx(k);
        }
        monster *m = spawn_monster(this_kind, hero.x, hero.y, how == made_tame ? spawn::pet_extension : 0);
        // A failed placement skips one monster only, so the result is true if at least one attempt
        // worked.
        if (!m) continue;
        made = true;
        if (how == made_tame) {
            init_pet_ext(m);
            set_kill_alignment_value(m);
        } else if (how != as_born) {
            m->tameness = 0;
            m->peaceful = how == made_peaceful;
            set_kill_alignment_value(m);
        }
    }
    return made;
}
