// The end of the game's disclosures: the inventory identified, the
// attributes, the creatures vanquished, the species genocided and the
// conduct, each asked or shown as the disclose option says; and the
// valuables an escaped or ascended hero carried out, counted into the score
// and listed in the end text.

#include "storage/disclosure.h"

#include <cstdio>
#include <cstring>

#include "core/attributes.h"
#include "core/commands.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/window_port.h"
#include "display/monster_names.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/shops.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "storage/game_end.h"

// Settles the end-of-game questions, shows the lists they lead to, and turns what an escaped or
// ascended hero carried out into points. disclosure_questions consults the disclose option for its
// categories, and a 'q' sets disclosure_stopped, which the later steps here and in end_game test.
// list_valuables comes after those questions: it clears the two tables below, fills them from the
// inventory, adds their worth to hero.score_experience, and then sorts and prints them.
valuable_entry gem_valuables[gem_table_size];
valuable_entry amulet_valuables[amulet_table_size];

namespace {

// A letter's position here is its index into gflags.disclose, so reordering the letters would pair
// the questions with the wrong settings.
constexpr const char disclose_categories[] = "iavgc";
constexpr int first_amulet_kind = kind_amulet_of_esp;
// Amulets are indexed by kind minus first_amulet_kind, so their kinds must stay consecutive, with
// one slot for each.
static_assert(kind_amulet_of_vadova - first_amulet_kind + 1 == amulet_table_size);
// Dilithium crystal through jade take one slot per kind, and the glass kinds share one more, hence
// + 2. With 23 slots the precious gems use 0 to 22 - 1 and the glass uses 22.
static_assert(kind_jade - kind_dilithium_crystal + 2 == gem_table_size);

// Asks the question when the option says so; 'q' stops every later one.
char disclosure_answer(char category, const char *prompt) {
    char answer;
    // When no question is due, the option's answer stands as returned; otherwise the same variable
    // supplies the default for the prompt.
    if (should_query_disclose_option(category, &answer)) answer = static_cast<char>(ask_choice(prompt, "ynq", answer));
    // Callers compare the result with 'y', so a 'q' also declines the question it answers.
    if (answer == 'q') disclosure_stopped = true;
    return answer;
}

// What the end of the game opens to show its contents: the containers but
// the bag of tricks, and statues.
bool shows_contents_at_end(int kind) {
    // The range test depends on the container kinds being numbered together, from the large box to
    // the bag of holding.
    return (kind >= kind_large_box && kind <= kind_bag_of_holding) || kind == kind_statue;
}

void identify_for_disclosure(object *o) {
    record_discovery(o->kind, true, true);
    identify_object_fully(o);
}

int write_menu(int window, const char *line) {
    active_port.write_text(window, 0, line);
    return 0;
}

// A unique kind's name: "The " (or "the ") before one that is no proper name.
void unique_name(char *out, size_t size, const monster_kind *k, const char *article) {
    std::snprintf(out, size, "%s%s", kind_has2(k, mf2::proper_name) ? "" : article, k->name);
}

// The high priest kind is left out, so the lists count and pluralise high priests like an ordinary
// species.
bool counts_as_unique(int kind) { return kind_is_unique(kind_of(kind)) && kind != mk_high_priest; }

bool is_invocation_item(int kind) {
    return kind == kind_bell_of_opening || kind == kind_book_of_the_dead || kind == kind_candelabrum;
}

}  // namespace

// Returns whether to ask, and passes the answer or the prompt's default back through
// default_answer. That is set to 'n' first, so it holds a usable value on the error paths too.
bool should_query_disclose_option(char category, char *default_answer) {
    *default_answer = 'n';
    // strchr would find the terminator when searching for a zero character, so category 0 is
    // turned into a null result by hand.
    const char *at = category ? std::strchr(disclose_categories, category) : nullptr;
    if (!at) {
        impossible("should_query_disclose_option: bad category %c", category);
        return true;
    }
    // '+' and '-' settle the answer without a prompt, while 'y' and 'n' prompt with that letter as
    // the default.
    switch (gflags.disclose[at - disclose_categories]) {
        case '+': *default_answer = 'y'; return false;
        case '-': *default_answer = 'n'; return false;
        case 'y': *default_answer = 'y'; return true;
        case 'n':
        case '\0':  // never set: the new game's 'n'
            *default_answer = 'n';
            return true;
        default:
            impossible("should_query_disclose_option: bad category %c", category);
            return true;
    }
}

void disclosure_questions(int cause, bool taken) {
    // Depends on the cause numbering: the deaths come first, up to and including genocide.
    bool death = cause <= cause_genocided;
    if (invent && !disclosure_stopped) {
        char prompt[96];
        if (taken)
            std::snprintf(prompt, sizeof prompt, "Do you want to see what you had when you %s?",
                          cause == cause_quit ? "quit" : "died");
        else
            std::snprintf(prompt, sizeof prompt, "Do you want your possessions identified?");
        if (disclosure_answer('i', prompt) == 'y') {
            // Identification comes before the listing, so that the names shown are the full ones.
            // This loop covers just the top level; show_container_contents identifies what lies
            // inside containers as it reaches it.
            for (object *o = invent; o; o = o->next) identify_for_disclosure(o);
            show_inventory(nullptr, false);
            show_container_contents(invent, true, true);
        }
    }
    if (!disclosure_stopped && disclosure_answer('a', "Do you want to see your attributes?") == 'y')
        describe_hero_attributes(death ? 2 : 1);
    char answer;
    if (!disclosure_stopped) {
        // The option is read here but the prompt is left to list_vanquished, which first checks
        // that there is something to list. The genocide step below works the same way.
        bool ask = should_query_disclose_option('v', &answer);
        list_vanquished(answer, ask);
    }
    if (!disclosure_stopped) {
        bool ask = should_query_disclose_option('g', &answer);
        list_genocided(answer, ask);
    }
    if (!disclosure_stopped && disclosure_answer('c', "Do you want to see your conduct?") == 'y')
        list_conduct(death ? 2 : 1);
}

// With all set, walks the whole chain and calls itself for nested containers. Without it, the loop
// ends after the first object and nothing nested is opened.
void show_container_contents(object *chain, bool identify, bool all) {
    for (object *box = chain; box; box = all ? box->next : nullptr) {
        if (!shows_contents_at_end(box->kind)) continue;
        if (box->contents) {
            int window = active_port.open_window(window_type_menu);
            // Failing to get a window abandons the rest of this chain, not just this container.
            if (window < 0) return;
            char line[message_line_size];
            std::snprintf(line, sizeof line, "Contents of %s:", with_article_the(object_short_name(box)));
            write_menu(window, line);
            write_menu(window, "");
            for (object *o = box->contents; o; o = o->next) {
                // Must come before the name is built on the next line, or the line would show the
                // object as it was known before.
                if (identify) identify_for_disclosure(o);
                write_menu(window, object_full_name(o));
            }
            active_port.show_window(window, true);
            // Closed before the recursive call, so windows of nested containers do not pile up.
            active_port.close_window(window);
            if (all) show_container_contents(box->contents, identify, true);
        } else {
            // An empty statue gets this message as well, since statues pass the test above.
            show_message("%s empty.", the_name_with_verb(box, "are"));
            active_port.show_window(message_window_id, false);
        }
    }
}

namespace {

// Asked (a 'q' stops the questions that follow) or by the option's answer
// alone: whether the list is shown.
bool list_wanted(const char *prompt, char default_answer, bool ask) {
    if (!ask) return default_answer == 'y';
    char answer = static_cast<char>(ask_choice(prompt, "ynq", default_answer));
    if (answer == 'q') disclosure_stopped = true;
    return answer == 'y';
}

}  // namespace

void list_vanquished(char default_answer, bool ask) {
    int kinds = 0;
    long total = 0;
    int highest = 0;
    for (int k = 0; k < monster_kind_count; ++k) {
        if (kind_vitals[k].died > 0) {
            ++kinds;
            total += kind_vitals[k].died;
        }
        // Takes the highest level over all kinds, killed or not; it just sets where the listing
        // loop below starts.
        if (monster_kinds[k].level > highest) highest = monster_kinds[k].level;
    }
    // Nothing killed means no question at all, even when the option says to ask.
    if (!kinds) return;
    if (!list_wanted("Do you want an account of creatures vanquished?", default_answer, ask)) return;
    int window = active_port.open_window(window_type_menu);
    if (window < 0) return;
    write_menu(window, "Vanquished creatures:");
    write_menu(window, "");
    char line[message_line_size];
    // One pass over the kinds per level gives the strongest first, and kinds of equal level in the
    // order of their numbers.
    for (int level = highest; level >= 0; --level) {
        for (int k = 0; k < monster_kind_count; ++k) {
            int n = kind_vitals[k].died;
            if (n <= 0 || monster_kinds[k].level != level) continue;
            const monster_kind *kind = kind_of(k);
            if (counts_as_unique(k)) {
                char name[128];
                unique_name(name, sizeof name, kind, "The ");
                if (n == 1) std::snprintf(line, sizeof line, "%s", name);
                else if (n == 2) std::snprintf(line, sizeof line, "%s (twice)", name);
                else if (n == 3) std::snprintf(line, sizeof line, "%s (thrice)", name);
                else std::snprintf(line, sizeof line, "%s (%d time%s)", name, n, n == 1 ? "" : "s");
            } else if (n == 1) {
                std::snprintf(line, sizeof line, "%s", with_article_a(kind->name));
            } else {
                std::snprintf(line, sizeof line, "%d %s", n, plural_of(kind->name));
            }
            write_menu(window, line);
        }
    }
    // With a single kind its own line already gives the number, so a total appears from two kinds
    // on: 3 of one and 2 of another end with "5 creatures vanquished."
    if (kinds > 1) {
        write_menu(window, "");
        std::snprintf(line, sizeof line, "%ld creatures vanquished.", total);
        write_menu(window, line);
    }
    active_port.show_window(window, true);
    active_port.close_window(window);
}

int count_genocided() {
    int n = 0;
    for (int k = 0; k < monster_kind_count; ++k)
        if (kind_genocided(k)) ++n;
    return n;
}

void list_genocided(char default_answer, bool ask) {
    int n = count_genocided();
    if (!n) return;
    if (!list_wanted("Do you want a list of species genocided?", default_answer, ask)) return;
    int window = active_port.open_window(window_type_menu);
    if (window < 0) return;
    write_menu(window, "Genocided species:");
    write_menu(window, "");
    char line[message_line_size];
    for (int k = 0; k < monster_kind_count; ++k) {
        if (!kind_genocided(k)) continue;
        // A unique kind is listed in the singular, with "the " unless its name is a proper one;
        // the others are listed in the plural.
        if (counts_as_unique(k)) unique_name(line, sizeof line, kind_of(k), "the ");
        else std::snprintf(line, sizeof line, "%s", plural_of(monster_kinds[k].name));
        write_menu(window, line);
    }
    write_menu(window, "");
    std::snprintf(line, sizeof line, "%d species genocided.", n);
    write_menu(window, line);
    active_port.show_window(window, true);
    active_port.close_window(window);
}

// Adds to the two global tables without clearing them, which lets the recursion into containers
// build up one total. The first caller has to zero them.
void count_valuables(object *chain) {
    for (object *o = chain; o; o = o->next) {
        // Ordinary containers are searched and not counted themselves. A statue is not opened
        // here, so gems inside it are not counted.
        if (shows_contents_at_end(o->kind) && o->kind != kind_statue) {
            count_valuables(o->contents);
            continue;
        }
        // Artifacts are scored by list_artifacts_and_invocation_items; counting them here too
        // would score them twice.
        if (o->artifact) continue;
        valuable_entry *entry = nullptr;
        if (o->object_class == amulet_class && o->kind >= first_amulet_kind && o->kind <= kind_amulet_of_vadova)
            entry = &amulet_valuables[o->kind - first_amulet_kind];
        else if (o->object_class == gem_class && o->kind >= kind_dilithium_crystal && o->kind < kind_luckstone)
            entry = &gem_valuables[o->kind <= kind_jade ? o->kind - kind_dilithium_crystal : gem_table_size - 1];
        if (!entry) continue;
        // A zero count marks a free entry. The slot shared by the glass keeps the kind of the
        // first piece met, and later pieces just raise the count.
        if (!entry->count) entry->kind = o->kind;
        entry->count += o->quantity;
    }
}

// An insertion sort. Counts 0, 3, 1 become 3, 0, 1 when the 3 moves past the 0, and then 3, 1, 0
// when the 1 does the same.
void sort_valuables(valuable_entry *table, int length) {
    for (int i = 1; i < length; ++i) {
        valuable_entry v = table[i];
        int j = i;
        // Moves past smaller counts only, so equal counts keep their order.
        while (j > 0 && table[j - 1].count < v.count) {
            table[j] = table[j - 1];
            --j;
        }
        table[j] = v;
    }
}

// list_valuables calls this twice: first with score_only for the points, then to print the lines,
// ignoring the result so that nothing is scored again.
long list_artifacts_and_invocation_items(object *chain, bool score_only, int window) {
    long points = 0;
    for (object *o = chain; o; o = o->next) {
        if (o->artifact || is_invocation_item(o->kind)) {
            long value = artifact_base_cost(o);
            // Multiplies before dividing, so just the final half is dropped: a value of 101 gives
            // 505 / 2 = 252 points.
            points += value * 5 / 2;
            if (!score_only) {
                record_discovery(o->kind, true, true);
                identify_object_fully(o);
                char line[message_line_size];
                const char *name = o->artifact ? artifact_name_of(o->artifact) : kind_actual_name(o->kind);
                std::snprintf(line, sizeof line, "%s%s (worth %ld %s and %ld points)",
                              kind_has(o->kind, kf_unique) ? "The " : "", name, value, currency_word(value),
                              value * 5 / 2);
                if (window >= 0) active_port.write_text(window, 0, line);
            }
        }
        // Looks into the contents of any object, statues included, unlike count_valuables.
        if (o->contents) points += list_artifacts_and_invocation_items(o->contents, score_only, window);
    }
    return points;
}

// end_game calls this even when the player has stopped the disclosures, because the worth of the
// valuables still has to reach the score.
void list_valuables(int cause, int window) {
    std::memset(gem_valuables, 0, sizeof gem_valuables);
    std::memset(amulet_valuables, 0, sizeof amulet_valuables);
    count_valuables(invent);
    // Summed in a long and clamped to INT32_MAX when stored, as the score field holds 32 bits.
    // Three gems of cost 500 add 1500.
    long score = hero.score_experience;
    for (const valuable_entry &e : gem_valuables)
        if (e.count) score += static_cast<long>(e.count) * object_kinds[e.kind].cost;
    for (const valuable_entry &e : amulet_valuables)
        if (e.count) score += static_cast<long>(e.count) * object_kinds[e.kind].cost;
    score += list_artifacts_and_invocation_items(invent, true, -1);
    hero.score_experience = static_cast<int32_t>(score > INT32_MAX ? INT32_MAX : score);

    // A negative window means there is none, and the lines go to the raw output.
    auto out = [&](const char *line) {
        if (window >= 0) active_port.write_text(window, 0, line);
        else raw_print_formatted("%s", line);
    };
    // The followers next to the hero come along; off the map now, they are
    // still named plainly, as every monster is once the game is over.
    gather_followers(true);
    if (disclosure_stopped) return;
    char line[message_line_size];
    std::snprintf(line, sizeof line, "You");
    bool followers = false;
    for (monster *m = followers_list; m; m = m->next) {
        // Appends at the current end with the room that remains, so a long row of followers is cut
        // off rather than written past the buffer.
        size_t used = std::strlen(line);
        std::snprintf(line + used, sizeof line - used, " and %s", monster_the_name(m));
        if (m->tameness > 0) score += m->hit_points;
        followers = true;
    }
    hero.score_experience = static_cast<int32_t>(score > INT32_MAX ? INT32_MAX : score);
    if (followers) {
        out(line);
        // The line with the followers has been written, so the next starts empty. Without
        // followers "You " stays, and the text reads "You escaped from the dungeon with 1 point,".
        line[0] = '\0';
    } else {
        std::strncat(line, " ", sizeof line - std::strlen(line) - 1);
    }
    size_t used = std::strlen(line);
    std::snprintf(line + used, sizeof line - used, "%s with %ld point%s,",
                  cause == cause_ascended ? "went to your reward" : "escaped from the dungeon",
                  static_cast<long>(hero.score_experience), hero.score_experience == 1 ? "" : "s");
    out(line);
    list_artifacts_and_invocation_items(invent, false, window);
    for (valuable_entry *table : {gem_valuables, amulet_valuables}) {
        int length = table == gem_valuables ? gem_table_size : amulet_table_size;
        sort_valuables(table, length);
        for (int i = 0; i < length && !disclosure_stopped; ++i) {
            const valuable_entry &e = table[i];
            if (e.count <= 0) continue;
            // The shared glass entry is reported as plain colored glass, without the kind that the
            // slot happens to hold.
            if (e.kind > kind_jade && e.kind < kind_luckstone) {
                std::snprintf(line, sizeof line, "%8ld worthless piece%s of colored glass,",
                              static_cast<long>(e.count), e.count == 1 ? "" : "s");
            } else {
                // A temporary object, made so that the naming code has something to describe. It
                // is freed below, once the line has been built from it.
                object *shown = make_object(e.kind, false, false);
                if (!shown) continue;
                shown->quantity = e.count;
                shown->known = shown->appearance_seen = true;
                record_discovery(e.kind, true, false);
                // The same product that was added to the score above, so the printed worth agrees
                // with it.
                long worth = static_cast<long>(e.count) * object_kinds[e.kind].cost;
                std::snprintf(line, sizeof line, "%8ld %s (worth %ld %s),", static_cast<long>(e.count),
                              object_short_name(shown), worth, currency_word(2));
                obfree(shown, nullptr);
            }
            out(line);
        }
    }
}
