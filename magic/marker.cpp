// Writing with a magic marker: a scroll or spellbook of a chosen kind on
// blank paper, paid for in the marker's ink, with the blessing of the marker
// and the paper together; a kind the hero does not know is mostly miswritten.

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/attributes.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/window_port.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"

namespace {

// The base ink of each scroll kind that can be written.
struct scroll_ink {
    int kind;
    int cost;
};
// kind, base cost
constexpr scroll_ink scroll_inks[] = {
    {kind_scroll_light, 8},           {kind_scroll_gold_detection, 8}, {kind_scroll_food_detection, 8},
    {kind_scroll_magic_mapping, 8},   {kind_scroll_amnesia, 8},        {kind_scroll_fire, 8},
    {kind_scroll_earth, 8},           {kind_scroll_destroy_armor, 10}, {kind_scroll_create_monster, 10},
    {kind_scroll_punishment, 10},     {kind_scroll_confuse_monster, 12}, {kind_scroll_identify, 14},
    {kind_scroll_enchant_armor, 16},  {kind_scroll_remove_curse, 16},  {kind_scroll_enchant_weapon, 16},
    {kind_scroll_charging, 16},       {kind_scroll_scare_monster, 20}, {kind_scroll_taming, 20},
    {kind_scroll_teleportation, 20},  {kind_scroll_stinking_cloud, 20}, {kind_scroll_genocide, 30},
};
// Ties the table to its row count, so adding or removing a scroll kind means changing 21 as well.
// A kind with no row here falls through to the impossible() branch of ink_cost.
static_assert(sizeof scroll_inks / sizeof scroll_inks[0] == 21);

// Shared by the typed answer, the copy of it that gets edited and the miswritten text, so copying
// any tail of the answer can't cut it short.
constexpr int answer_size = 256;

bool is_blank_paper(int kind) { return kind == kind_scroll_blank_paper || kind == kind_spellbook_blank_paper; }

// Skips a leading word, compared without regard to case.
const char *skip_word(const char *text, const char *word) {
    // Without a match the same pointer comes back, and the caller compares pointers to learn
    // whether the word was there.
    size_t n = std::strlen(word);
    return strncasecmp(text, word, n) == 0 ? text + n : text;
}

// "armour" is read as "armor".
void spell_armor_plainly(char *text) {
    char *found = const_cast<char *>(find_substring_nocase(text, " armour"));
    if (!found) return;
    // Both spellings fill seven bytes, so the rest of the text stays in place and no terminator is
    // written. "enchant armour" becomes "enchant armor " with a spare blank, which collapse_spaces
    // then deals with. Because the match begins with a space, a bare "armour" is left alone.
    std::memcpy(found, " armor ", 7);
    if (char *blank = std::strchr(text, ' ')) collapse_spaces(blank + 1);
}

// The kind of the paper's class the name or description calls for; 0 for none.
int kind_named(int object_class, const char *text, bool *by_description) {
    // The last kind of the class is included. Each kind is tried by name and then by description
    // before the next one, so the first kind to match either way wins. Kinds without a name are
    // passed over, and *by_description is left as it was when nothing matches.
    for (int kind = class_first_kind[object_class]; kind <= class_last_kind(object_class); ++kind) {
        const char *name = kind_actual_name(kind);
        if (!name) continue;
        if (!strcasecmp(name, text)) {
            *by_description = false;
            return kind;
        }
        const char *description = kind_appearance(kind);
        if (description && !strcasecmp(description, text)) {
            *by_description = true;
            return kind;
        }
    }
    return 0;
}

// A miswritten scroll keeps what the hero could write: the label worn away
// by inexperience, or the writer's name.
void miswritten_scroll_text(int kind, bool by_description, char *text, size_t size) {
    if (by_description) {
        std::snprintf(text, size, "%s", kind_appearance(kind));
        // The amount of smudging shrinks with experience through integer division: level 1 gives
        // 35 / 6 = 5, level 14 gives 3 and level 30 gives 1.
        smudge_text(text, (36 - hero.experience_level) / 6, 0);
    } else {
        std::snprintf(text, size, "%s was here!", player_name);
    }
}

}  // namespace

int ink_cost(const object *o) {
    if (o->object_class == spellbook_class) return 10 * object_kinds[o->kind].aux_level;
    for (const scroll_ink &row : scroll_inks)
        if (row.kind == o->kind) return row.cost;
    impossible("You can't write such a weird scroll!");
    // Half of this is 500, beyond what the marker's int8_t charge can hold, so the caller stops at
    // its "too dry" test.
    return 1000;
}

// Returns 0 only when the hero has no hands or picks no paper; every other way out returns 1,
// including an empty answer or a failed attempt.
int write_with_marker(object *marker) {
    if (hero_form_has_no_hands()) {
        msg_you("need hands to be able to write!");
        return 0;
    }
    if (has_property(prop_slippery_fingers)) {
        show_message("%s from your %s.", the_name_with_verb(marker, "slip"),
                     plural_of(hero_body_part(body_finger)));
        drop_from_hero(marker);
        return 1;
    }
    static const char papers[] = {scroll_class, spellbook_class, 0};
    object *paper = choose_inventory_object(papers, "write on");
    if (!paper || paper == &blank_object) return 0;
    const char *type_word = paper->object_class == spellbook_class ? "spellbook" : "scroll";
    if (hero_blind() && !paper->appearance_seen) {
        msg_you("don't know if that %s is blank or not!", type_word);
        return 1;
    }
    // Set before the blank test, so paper that turns out to be written on also counts as seen from
    // now on.
    paper->appearance_seen = true;
    if (!is_blank_paper(paper->kind)) {
        show_message("That %s is not blank!", type_word);
        record_exercise(attr_wis, false);
        return 1;
    }
    char question[64];
    std::snprintf(question, sizeof question, "What type of %s do you want to write?", type_word);
    char answer[answer_size] = "";
    if (active_port.read_line) active_port.read_line(question, answer, sizeof answer);
    collapse_spaces(answer);
    // The answer starts out empty, so a port without read_line ends here too, as does a lone
    // escape character.
    if (!answer[0] || answer[0] == 0x1B) return 1;
    const char *name = skip_word(answer, "scroll ");
    // "spellbook " is tried only if "scroll " was not removed. "scroll of light" is cut to "of
    // light" and then to "light".
    if (name == answer) name = skip_word(answer, "spellbook ");
    name = skip_word(name, "of ");
    char text[answer_size];
    std::snprintf(text, sizeof text, "%s", name);
    spell_armor_plainly(text);

    bool by_description = false;
    int kind = kind_named(paper->object_class, text, &by_description);
    if (!kind) {
        msg_there("is no such %s!", type_word);
        return 1;
    }
    if (is_blank_paper(kind)) {
        msg_you_cant("write that!");
        show_message("It's obscene!");
        return 1;
    }
    if (kind == kind_book_of_the_dead) {
        show_message("No mere dungeon adventurer could write that.");
        return 1;
    }
    // A scroll may be attempted from its label alone, but a spellbook described by its looks needs
    // a kind whose name is already known.
    if (paper->object_class == spellbook_class && by_description && !kind_has(kind, kf_name_known)) {
        show_message("Unfortunately you don't have enough information to go on.");
        return 1;
    }

    // Counted before the ink is checked, so an attempt that fails below still breaks the conduct.
    ++hero.conduct[conduct_literacy];
    // Made early because ink_cost works on an object. Until it is handed over at the end, each
    // failing exit has to release it with dealloc_obj.
    object *written = make_object(kind, false, false);
    if (!written) return 1;
    written->blessing_known = paper->blessing_known && marker->blessing_known;
    charge_unpaid_usage(marker);
    int base = ink_cost(written);
    // Half the base is the least the writing can cost, so a marker below that is refused with its
    // ink and the paper untouched.
    if (marker->enchantment < base / 2) {
        msg_your("marker is too dry to write that!");
        dealloc_obj(written);
        return 1;
    }
    // The cost runs from half the base to one less than the base: a base of 16 costs 8 to 15. A
    // marker holding 10 passes the test above but dries out on a draw of 13.
    int cost = rand_below(base / 2) + base / 2;
    // The two signs add up, so a blessed marker on cursed paper cancels to 0. Taken now because
    // the paper is used up before the result is applied.
    int blessing = blessing_sign(marker) + blessing_sign(paper);
    record_exercise(attr_wis, true);
    if (marker->enchantment < cost) {
        marker->enchantment = 0;
        msg_your("marker dries out!");
        if (paper->object_class == spellbook_class) {
            msg_the("spellbook is left unfinished and your writing fades.");
            notify_inventory_changed();
        } else {
            msg_the("scroll is now useless and disappears!");
            use_up_one(paper);
        }
        dealloc_obj(written);
        return 1;
    }
    // The cost is at most the charge here, so it can't go below zero. The ink is spent even if the
    // next roll spoils the writing.
    marker->enchantment = static_cast<int8_t>(marker->enchantment - cost);
    // For a kind neither identified nor named, only a roll of 0 succeeds; the smaller range makes
    // that likelier for a wizard.
    if (!kind_identified_or_named(kind) && luck_adjusted_random(hero_role_is(role_wizard) ? 3 : 15)) {
        msg_you("%s to write that!", by_description ? "fail" : "don't know how");
        if (paper->object_class == spellbook_class) {
            msg_you("write in your best handwriting:  \"My Diary\", but it quickly fades.");
            notify_inventory_changed();
        } else {
            char scrawl[answer_size];
            miswritten_scroll_text(kind, by_description, scrawl, sizeof scrawl);
            msg_you("write \"%s\" and the scroll disappears.", scrawl);
            use_up_one(paper);
        }
        dealloc_obj(written);
        return 1;
    }
    // Remembered before use_up_one, after which the paper must not be read.
    bool book = paper->object_class == spellbook_class;
    use_up_one(paper);
    if (book) msg_the("spellbook warps strangely, then turns %s.", kind_appearance(kind));
    written->blessed = blessing > 0;
    written->cursed = blessing < 0;
    written->weight = static_cast<uint32_t>(object_weight(written));
    take_or_drop_object(written, "Oops!  %s out of your grasp!", the_name_with_verb(written, "slip"), nullptr);
    return 1;
}
