// Genocide: a whole class (the blessed scroll), one kind asked for by name
// (the scroll, a throne's order, a confused reader's own kind), and the
// reverse of a cursed scroll that sends some of the kind in.

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/attributes.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_life.h"
#include "monsters/monster_polymorph.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "storage/game_end.h"

namespace {

// Genocide marks the kind with the genocided bit and bit 4 together (the
// bit a kind without corpses carries from its creation).
constexpr uint8_t genocide_marks = vital_genocided | vital_no_corpse;

constexpr int answer_size = 256;
constexpr int most_tries = 5;

bool is_genocidable(int kind) { return monster_kinds[kind].generation & mgen::genocidable; }


// The role's and the race's kinds, of either gender.
bool own_kind(int kind) {
    return kind >= 0 && (kind == hero_role.monster_kind || kind == hero_role.female_monster_kind ||
                         kind == hero_race.monster_kind || kind == hero_race.female_monster_kind);
}

// The primary kinds of the role and the race: the hero's own kind.
bool primary_own_kind(int kind) { return kind == hero_role.monster_kind || kind == hero_race.monster_kind; }

void mark_genocided(int kind) { kind_vitals[kind].flags |= genocide_marks; }

// The other gender of a genocided pair of the hero's own goes with it.
void mark_partner(int kind, int male, int female) {
    if (female < 0) return;
    if (kind == male) mark_genocided(female);
    else if (kind == female) mark_genocided(male);
}

// After kinds went: the random weights, the level's monsters, the pack's
// eggs and the inventory window.
void after_genocide() {
    reset_kind_weight_cache(-1);
    purge_genocided_monsters();
    notify_inventory_changed();
}

// Reads one answer; false when it was empty or an escape.
bool ask(const char *prompt, char *answer) {
    answer[0] = 0;
    if (active_port.read_line) active_port.read_line(prompt, answer, answer_size);
    collapse_spaces(answer);
    return answer[0] && answer[0] != 0x1B;
}

bool says_none(const char *answer) { return !strcasecmp(answer, "none") || !strcasecmp(answer, "nothing"); }

// The quest's beings of other roles, and the ninja for any but a Samurai,
// are refused without a word.
bool refusal_told(int kind) {
    const monster_kind &k = monster_kinds[kind];
    if (k.sound == sound_leader && kind != hero_role.quest_leader) return false;
    if (k.sound == sound_nemesis && kind != hero_role.quest_nemesis) return false;
    if (k.sound == sound_guardian && kind != hero_role.quest_guardian) return false;
    if (kind == mk_ninja && hero_role_index() != role_samurai) return false;
    return true;
}

// The class that the answer names, or 0.
int class_of_answer(const char *answer) {
    if (answer[0] && !answer[1]) {
        if (answer[0] == ']') return mclass_mimic;
        return monster_class_of_symbol(answer[0]);
    }
    const char *singular = singular_of(answer);
    for (int kind = 0; kind < monster_kind_count; ++kind) {
        int c = monster_kinds[kind].mclass;
        if (c > 0 && c < monster_class_count && find_substring_nocase(monster_classes[c].description, singular))
            return c;
    }
    return 0;
}

// The unique kinds but the high priest take "the ", proper names nothing.
const char *name_article(int kind) {
    const monster_kind &k = monster_kinds[kind];
    if (kind_has2(&k, mf2::proper_name)) return "";
    if (kind_is_unique(&k) && kind != mk_high_priest) return "the ";
    return nullptr;
}

// The whole class goes; the hero's own kinds with it.
void genocide_whole_class(int monster_class) {
    bool will_die = false;
    bool told_death = false;
    for (int kind = 0; kind < monster_kind_count; ++kind) {
        if (monster_kinds[kind].mclass != monster_class) continue;
        char names[answer_size];
        std::snprintf(names, sizeof names, "%s", plural_of(monster_kinds[kind].name));
        if (own_kind(kind) || (is_genocidable(kind) && !kind_genocided(kind))) {
            mark_genocided(kind);
            after_genocide();
            show_message("Wiped out all %s.", names);
            if (hero_polymorphed() && hero.polyform_kind == kind) {
                hero.polyform_hp = -1;
                if (has_property(prop_unchanging)) {
                    if (!told_death) msg_you("die.");
                    told_death = will_die = true;
                } else {
                    revert_to_own_form();
                }
            }
            if (primary_own_kind(kind)) {
                hero.hp = -1;
                if (!hero_polymorphed()) {
                    if (!told_death) msg_you("die.");
                    told_death = will_die = true;
                } else if (!told_death) {
                    msg_you_feel("dead inside.");
                    told_death = true;
                }
            }
        } else if (is_genocidable(kind) && kind_genocided(kind)) {
            if (!will_die) show_message("All %s are already nonexistent.", names);
        } else if (!will_die && refusal_told(kind)) {
            // A unique kind by its one name, the high priest without "the ".
            const monster_kind &k = monster_kinds[kind];
            bool one = kind_is_unique(&k) || kind_has2(&k, mf2::proper_name);
            const char *article = name_article(kind);
            msg_you("aren't permitted to genocide %s%s.", article ? article : "", one ? k.name : names);
        }
    }
    if (will_die || hero.hp == -1) {
        std::snprintf(killer_text, sizeof killer_text, "%s", "scroll of genocide");
        killer_format = 0;
    }
    if (will_die) end_game(cause_genocided);
}

// The text the kind is named by in the genocide's message.
void genocide_message_name(int kind, char *text, size_t size) {
    if (hero_hallucinating()) {
        const char *role = hero_is_female_own_form() && hero_role.name_female ? hero_role.name_female
                                                                              : hero_role.name_male;
        if (hero_polymorphed()) role = monster_kinds[hero.polyform_kind].name;
        std::snprintf(text, size, "all %s", plural_of(role));
        text[4] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[4])));
        return;
    }
    const char *article = name_article(kind);
    if (article) std::snprintf(text, size, "%s%s", article, monster_kinds[kind].name);
    else std::snprintf(text, size, "all %s", plural_of(monster_kinds[kind].name));
}

}  // namespace

void genocide_class() {
    char answer[answer_size];
    for (int tries = 0;; ++tries) {
        if (tries == most_tries) {
            show_message("That's enough tries!");
            return;
        }
        // An empty answer or an escape uses up a try, so that a closed
        // window (which answers every prompt with an escape) cannot keep the
        // question open forever.
        if (!ask("What class of monsters do you wish to genocide?", answer)) continue;
        if (says_none(answer)) return;
        int monster_class = class_of_answer(answer);
        int open = 0, gone = 0, refused = 0;
        for (int kind = 0; monster_class && kind < monster_kind_count; ++kind) {
            if (monster_kinds[kind].mclass != monster_class) continue;
            if (!is_genocidable(kind)) ++refused;
            else if (kind_genocided(kind)) ++gone;
            else ++open;
        }
        bool own_class = monster_class && (monster_kinds[hero_role.monster_kind].mclass == monster_class ||
                                           monster_kinds[hero_race.monster_kind].mclass == monster_class);
        if (open || own_class) {
            genocide_whole_class(monster_class);
            return;
        }
        if (gone && !refused) {
            show_message("All such monsters are already nonexistent.");
        } else if (refused || !strcmp(answer, "I")) {
            msg_you("aren't permitted to genocide such monsters.");
        } else if (gflags.debug_mode && !strcmp(answer, "*")) {
            int n = 0;
            for (monster *m = fmon; m; m = m->next)
                if (m->hit_points > 0) {
                    remove_monster_no_corpse(m);
                    ++n;
                }
            show_message("Eliminated %d monster%s.", n, n == 1 ? "" : "s");
            return;
        } else {
            show_message("That symbol does not represent any monster.");
        }
    }
}

void genocide_kind(int mode) {
    int kind = -1;
    bool self = false;
    if (mode & genocide_own_kind) {
        kind = hero.own_kind;
        self = true;
    } else {
        char answer[answer_size];
        for (int tries = 0;; ++tries) {
            if (tries == most_tries) {
                show_message("That's enough tries!");
                return;
            }
            if (!ask("What monster do you want to genocide? [type the name]", answer)) continue;
            if (says_none(answer)) {
                if (mode & genocide_destroy) return;
                const monster_kind *drawn = rndmonst();
                if (!drawn) return;
                kind = monsndx(drawn);
                break;
            }
            kind = kind_from_name(answer);
            if (kind < 0 || kind_genocided(kind)) {
                show_message("Such creatures %s exist in this world.", kind < 0 ? "do not" : "no longer");
                continue;
            }
            if (own_kind(kind)) {
                self = true;
                break;
            }
            const monster_kind *k = &monster_kinds[kind];
            if (kind_has2(k, mf2::human)) change_alignment_record(-hero.alignment_type);
            if (kind_has2(k, mf2::demon)) change_alignment_record(hero.alignment_type);
            if (!is_genocidable(kind)) {
                if (gflags.sound) {
                    if (gflags.verbose) show_message("A thunderous voice booms through the caverns:");
                    msg_quoted_speech("No, mortal!  That will not be done.");
                }
                continue;
            }
            if (has_property(prop_unchanging) && hero.polyform_kind == kind) self = true;
            break;
        }
    }
    char text[answer_size];
    genocide_message_name(kind, text, sizeof text);
    if (mode & genocide_destroy) {
        mark_genocided(kind);
        show_message("Wiped out %s.", text);
        if (self) {
            mark_partner(kind, hero_role.monster_kind, hero_role.female_monster_kind);
            mark_partner(kind, hero_race.monster_kind, hero_race.female_monster_kind);
            hero.hp = -1;
            const char *cause = mode & genocide_own_kind      ? "genocidal confusion"
                                : mode & genocide_from_throne ? "imperious order"
                                                              : "scroll of genocide";
            std::snprintf(killer_text, sizeof killer_text, "%s", cause);
            killer_format = mode & genocide_own_kind ? 1 : 0;
            if (!hero_polymorphed() || hero.polyform_kind == kind) {
                after_genocide();
                end_game(cause_genocided);
                return;
            }
            killer_text[0] = 0;
            msg_you_feel("dead inside.");
        } else if (hero_polymorphed() && hero.polyform_kind == kind) {
            revert_to_own_form();
        }
        after_genocide();
        return;
    }
    int made = 0;
    const monster_kind *k = &monster_kinds[kind];
    if (!kind_is_unique(k) && !kind_gone(kind))
        for (int n = 4 + rand_below(3); n > 0; --n) {
            if (!spawn_monster(kind, hero.x, hero.y, spawn::no_inventory)) break;
            ++made;
            if (kind_vitals[kind].flags & vital_extinct) break;
        }
    if (made) show_message("Sent in some %s.", plural_of(monster_kinds[kind].name));
    else show_message("Nothing happens.");
}
