// The wish parser. A description is read in four stages: the prefix words
// (count, blessing, erosion, enchantment...), the suffix in parentheses and
// the name parts ("named", "called", "labeled"), the thing itself (a kind
// name, an appearance, the player's name for a kind, a class or range word,
// an alternate spelling, a fruit, an artifact, and in debug mode a trap or
// terrain), and then the limits that a normal game puts on what was asked.
//
// The text is copied into a buffer of our own and cut in place there; every
// part of it that is kept points into that buffer.

#include "objects/wishing.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "combat/combat.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/options.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "core/timers.h"
#include "display/map_memory.h"
#include "display/object_naming.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/erosion.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_life.h"
#include "monsters/monster_polymorph.h"
#include "objects/grammar.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/random_objects.h"

namespace {

// Includes the terminator, so a description is cut after 255 characters.
constexpr int text_size = 256;

// ---------------------------------------------------------------------------
// Tables

struct class_word {
    const char *word;
    int object_class;
};
// word            class
constexpr class_word class_words[] = {
    {"wand", wand_class},
    {"ring", ring_class},
    {"potion", potion_class},
    {"scroll", scroll_class},
    {"gem", gem_class},
    {"amulet", amulet_class},
    {"spellbook", spellbook_class},
    {"spell book", spellbook_class},
    {"armor", armor_class},
    {"armour", armor_class},
    {"tool", tool_class},
    {"food", food_class},
    {"comestible", food_class},
};
// Held to the table by the assertion because a random class is drawn with this number. Spellbooks,
// armor and food stand in the table twice, so each of them comes up 2 times in 13.
constexpr int class_word_count = 13;
static_assert(sizeof class_words / sizeof class_words[0] == class_word_count);

// Stands for a run of neighbouring kind numbers, so renumbering the kinds changes what a word
// yields. The class is also used alone, when such a word is followed by " called ".
struct kind_range {
    const char *word;
    int object_class;
    int first, last;
};
// word                 class         first kind                   last kind
constexpr kind_range wish_kind_range[] = {
    {"bag",               tool_class,   kind_sack,                   kind_bag_of_tricks},
    {"lamp",              tool_class,   kind_oil_lamp,               kind_magic_lamp},
    {"candle",            tool_class,   kind_tallow_candle,          kind_wax_candle},
    {"horn",              tool_class,   kind_tooled_horn,            kind_horn_of_plenty},
    {"shield",            armor_class,  kind_small_shield,           kind_shield_of_reflection},
    {"helm",              armor_class,  kind_elven_leather_helm,     kind_helm_of_telepathy},
    {"gloves",            armor_class,  kind_leather_gloves,         kind_gauntlets_of_dexterity},
    {"gauntlets",         armor_class,  kind_leather_gloves,         kind_gauntlets_of_dexterity},
    {"boots",             armor_class,  kind_low_boots,              kind_levitation_boots},
    {"shoes",             armor_class,  kind_low_boots,              kind_iron_shoes},
    {"cloak",             armor_class,  kind_mummy_wrapping,         kind_cloak_of_displacement},
    {"shirt",             armor_class,  kind_hawaiian_shirt,         kind_t_shirt},
    {"dragon scales",     armor_class,  kind_gray_dragon_scales,     kind_yellow_dragon_scales},
    {"dragon scale mail", armor_class,  kind_gray_dragon_scale_mail, kind_yellow_dragon_scale_mail},
    {"sword",             weapon_class, kind_short_sword,            kind_katana},
    {"venom",             venom_class,  kind_blinding_venom,         kind_acid_venom},
    {"gray stone",        gem_class,    kind_luckstone,              kind_flint},
    {"grey stone",        gem_class,    kind_luckstone,              kind_flint},
};
constexpr int wish_kind_range_count = 18;
static_assert(sizeof wish_kind_range / sizeof wish_kind_range[0] == wish_kind_range_count);

// The whole text must match, with blanks and hyphens given to the comparison as loose characters.
// Entries are needed only where the wording itself differs.
struct spelling {
    const char *text;
    int kind;
};
// text                          kind
constexpr spelling alternate_spelling[] = {
    {"pickax",                      kind_pick_axe},
    {"whip",                        kind_bullwhip},
    {"saber",                       kind_silver_saber},
    {"silver sabre",                kind_silver_saber},
    {"smooth shield",               kind_shield_of_reflection},
    {"grey dragon scale mail",      kind_gray_dragon_scale_mail},
    {"grey dragon scales",          kind_gray_dragon_scales},
    {"enchant armour",              kind_scroll_enchant_armor},
    {"destroy armour",              kind_scroll_destroy_armor},
    {"scroll of enchant armour",    kind_scroll_enchant_armor},
    {"scroll of destroy armour",    kind_scroll_destroy_armor},
    {"leather armour",              kind_leather_armor},
    {"studded leather armour",      kind_studded_leather_armor},
    {"iron ball",                   kind_heavy_iron_ball},
    {"lantern",                     kind_brass_lantern},
    {"mattock",                     kind_dwarvish_mattock},
    {"amulet of poison resistance", kind_amulet_versus_poison},
    {"stone",                       kind_rock},
    {"camera",                      kind_expensive_camera},
    {"tee shirt",                   kind_t_shirt},
    {"can",                         kind_tin},
    {"can opener",                  kind_tin_opener},
    {"kelp",                        kind_kelp_frond},
    {"eucalyptus",                  kind_eucalyptus_leaf},
    {"grapple",                     kind_grappling_hook},
};
constexpr int alternate_spelling_count = 25;
static_assert(sizeof alternate_spelling / sizeof alternate_spelling[0] == alternate_spelling_count);

// Kind names that begin with a class word, and kind names that begin with a
// monster's name: neither is split off them.
constexpr const char *class_looking_kinds[] = {"enchant ",   "destroy ",    "food detection", "ring mail",
                                                "studded leather arm", "leather arm", "tooled horn",
                                                "food ration", "meat ring"};
// Without this list "samurai sword" would lose its first word as a monster's name, and the "sword"
// that is left would become a random one of the sword range.
constexpr const char *monster_looking_kinds[] = {"samurai sword", "wizard lock", "ninja-to", "master key", "magenta"};

// ---------------------------------------------------------------------------
// Text helpers (ASCII, ignoring case)

bool starts_with(const char *text, const char *prefix) { return strncasecmp(text, prefix, std::strlen(prefix)) == 0; }
bool same_text(const char *a, const char *b) { return strcasecmp(a, b) == 0; }
bool ends_with(const char *text, const char *suffix) {
    size_t n = std::strlen(text), m = std::strlen(suffix);
    // The length test comes first so that text + n - m cannot point before the text.
    return n >= m && strcasecmp(text + n - m, suffix) == 0;
}
template <size_t N>
bool starts_with_any(const char *text, const char *const (&prefixes)[N]) {
    for (const char *p : prefixes)
        if (starts_with(text, p)) return true;
    return false;
}
// Where the part begins in text, ignoring case, or none.
char *find_part(char *text, const char *part) { return const_cast<char *>(find_substring_nocase(text, part)); }

// A run of digits read as a number, bounded so that no sum overflows.
constexpr int32_t number_limit = 1000000;
// Moves the caller's pointer past the digits and gives 0 if there are none. Once n has reached the
// limit it is no longer multiplied: 999999 followed by a 9 makes 9999999, which still fits, and a
// further digit sets it back to the limit.
int32_t read_digits(const char **text) {
    int32_t n = 0;
    const char *p = *text;
    for (; is_digit_char(*p); ++p) n = n >= number_limit ? number_limit : n * 10 + (*p - '0');
    *text = p;
    return n > number_limit ? number_limit : n;
}
// The same with an optional minus sign; false when no digit follows.
bool read_signed(const char **text, int32_t *value) {
    const char *p = *text;
    bool negative = *p == '-';
    if (negative) ++p;
    // Nothing has been stored up to here, so on failure the caller's position and value are
    // unchanged.
    if (!is_digit_char(*p)) return false;
    int32_t n = read_digits(&p);
    *value = negative ? -n : n;
    *text = p;
    return true;
}

// "rest before": the part after " of ", a blank, the part before it.
void swap_of_parts(const char *text, const char *of, char *out, size_t size) {
    // The pointer "of" aims at the blank before the word, so four characters on lies the second
    // part: "ring of fire" becomes "fire ring".
    std::snprintf(out, size, "%s %.*s", of + 4, static_cast<int>(of - text), text);
}

bool loosely_equal(const char *a, const char *b) { return loose_compare(a, b, " -", true); }

// ---------------------------------------------------------------------------
// The parse state

struct wish {
    // 0 means that no count was given. read_prefixes takes digits only while it is 0, and the
    // caller turns a remaining 0 into 1.
    int32_t count = 0;
    int enchant_sign = 0;  // 0 not given, 1, -1
    // A magnitude once settle_numbers has run; the direction is then held by enchant_sign alone.
    int32_t enchantment = 0;
    int32_t recharged = 0;
    // Several of these may be set by one text. settle_blessing decides by its order of tests:
    // cursed first, then uncursed, then blessed.
    bool blessed = false, uncursed = false, cursed = false;
    // The degree in very is used up by the next erosion word. One that is left over makes a heavy
    // iron ball heavier at the end.
    int erosion = 0, erosion2 = 0, very = 0;
    // The flag poisoned also stands for the debug word "trapped"; the object's class decides later
    // which of the two it means.
    bool erodeproof = false, lit = false, unlabeled = false, poisoned = false, greased = false;
    bool partly_eaten = false, historic = false, diluted = false;
    int contents = 0;  // tins: 1 empty, 2 spinach
    // -1 means none, as 0 is accepted as a monster kind.
    int monster_kind = -1;
    int object_class = 0;
    int kind = 0;
    int fruit = 0;
    // These pointers own nothing. They aim into the caller's buffer, into glass_name or at a
    // stored artifact name, so a wish must not outlive that buffer, and a copy would still point
    // into the glass_name of the first.
    const char *actual = nullptr;      // the kind's actual name
    const char *appearance = nullptr;
    const char *called = nullptr;      // the player's own name for the kind
    const char *named = nullptr;       // the object's own name
    char glass_name[text_size] = "";
};

bool hero_unlucky() { return hero_luck() < 0 && !gflags.debug_mode; }

// Stage one: the prefix words in any order. False when the text ran out.
bool read_prefixes(wish &w, char *&p) {
    // Each pass takes one word off the front, and the first word that is not known ends the loop
    // with true. Later words win over earlier ones: "lit unlit" leaves the object unlit.
    for (;;) {
        if (!*p) return false;
        size_t used = 0;
        if (starts_with(p, "an ")) {
            w.count = 1;
            used = 3;
        } else if (starts_with(p, "a ")) {
            w.count = 1;
            used = 2;
        } else if (starts_with(p, "the ")) {
            // No count is set, so a number may still follow "the", while after "a" or "an" digits
            // are no longer read as one.
            used = 4;
        } else if (!w.count && is_digit_char(*p) && std::strcmp(p, "0") != 0) {
            // A lone "0" is kept out of this branch and stays in the text. "0 daggers" is read as
            // a count of 0, which the caller makes 1.
            const char *q = p;
            w.count = read_digits(&q);
            while (*q == ' ') ++q;
            used = static_cast<size_t>(q - p);
        } else if (*p == '+' || *p == '-') {
            // Sign and size are kept apart, so "-0" still counts as a request for something
            // negative: settle_blessing curses such an object if no blessing word was given.
            w.enchant_sign = *p == '+' ? 1 : -1;
            const char *q = p + 1;
            w.enchantment = read_digits(&q);
            while (*q == ' ') ++q;
            used = static_cast<size_t>(q - p);
        } else {
            struct word_effect {
                const char *word;
                int effect;
            };
            enum { blessed, cursed, uncursed, proof, lit, unlit, unlabeled, poisoned, trapped, greased, very,
                   thoroughly, eroded, eroded2, eaten, historic, diluted, empty };
            // The blank at the end of each entry keeps it from biting into a longer word, so "lit
            // " does not match "little".
            static constexpr word_effect words[] = {
                {"blessed ", blessed},     {"holy ", blessed},         {"cursed ", cursed},
                {"unholy ", cursed},       {"uncursed ", uncursed},    {"rustproof ", proof},
                {"erodeproof ", proof},    {"corrodeproof ", proof},   {"fixed ", proof},
                {"fireproof ", proof},     {"rotproof ", proof},       {"lit ", lit},
                {"burning ", lit},         {"unlit ", unlit},          {"extinguished ", unlit},
                {"unlabeled ", unlabeled}, {"unlabelled ", unlabeled}, {"blank ", unlabeled},
                {"poisoned ", poisoned},   {"trapped ", trapped},      {"greased ", greased},
                {"very ", very},           {"thoroughly ", thoroughly}, {"rusty ", eroded},
                {"rusted ", eroded},       {"burnt ", eroded},         {"burned ", eroded},
                {"corroded ", eroded2},    {"rotted ", eroded2},       {"partly eaten ", eaten},
                {"historic ", historic},   {"diluted ", diluted},      {"empty ", empty},
            };
            int effect = -1;
            for (const word_effect &e : words) {
                // Outside debug mode the word is not consumed and stays part of the name.
                if (e.effect == trapped && !gflags.debug_mode) continue;
                if (starts_with(p, e.word)) {
                    effect = e.effect;
                    used = std::strlen(e.word);
                    break;
                }
            }
            if (effect < 0) return true;
            switch (effect) {
                case blessed: w.blessed = true; break;
                case cursed: w.cursed = true; break;
                case uncursed: w.uncursed = true; break;
                case proof: w.erodeproof = true; break;
                case lit: w.lit = true; break;
                case unlit: w.lit = false; break;
                case unlabeled: w.unlabeled = true; break;
                case poisoned:
                case trapped: w.poisoned = true; break;
                case greased: w.greased = true; break;
                case very: w.very = 1; break;
                case thoroughly: w.very = 2; break;
                // "rusty" alone gives 1, "very rusty" 2 and "thoroughly rusty" 3. The degree is
                // then cleared so that it does not carry over to a second erosion word.
                case eroded: w.erosion = w.very + 1; w.very = 0; break;
                case eroded2: w.erosion2 = w.very + 1; w.very = 0; break;
                case eaten: w.partly_eaten = true; break;
                case historic: w.historic = true; break;
                case diluted: w.diluted = true; break;
                case empty: w.contents = 1; break;
                default: break;
            }
        }
        p += used;
    }
}

// Stage two, the suffix in parentheses: "(lit)", "(n)" or "(n:m)".
void read_parenthesis(wish &w, char *p, const char *end) {
    // The last parenthesis is taken. A text of a single character is left whole, since it may be a
    // class symbol that read_thing looks up.
    char *open = std::strlen(p) > 1 ? std::strrchr(p, '(') : nullptr;
    if (!open) return;
    char *cut = open > p && open[-1] == ' ' ? open - 1 : open;
    const char *q = open + 1;
    // What follows the suffix is copied out because it is written back over the same buffer: "wand
    // (0:3) named x" becomes "wand named x".
    char after[text_size] = "";
    if (same_text(q, "lit)")) {
        w.lit = true;
    } else {
        int32_t first = 0, second = 0;
        bool two = false;
        bool ok = read_signed(&q, &first);
        if (ok && *q == ':') {
            ++q;
            two = true;
            ok = read_signed(&q, &second);
        }
        if (ok && *q == ')') {
            if (two) {
                // In "(0:3)" the first number is the recharge count and the second the
                // enchantment; a single number is the enchantment.
                w.recharged = first;
                w.enchantment = second;
            } else {
                w.enchantment = first;
            }
            // Marks that a value was given, whatever its direction. For "(-2)" settle_numbers
            // turns the value into 2 and this sign into -1.
            w.enchant_sign = 1;
            std::snprintf(after, sizeof after, "%s", q + 1);
        } else {
            w.recharged = w.enchantment = 0;
        }
    }
    *cut = '\0';
    size_t used = std::strlen(p);
    if (*after) std::snprintf(p + used, static_cast<size_t>(end - (p + used)), "%s", after);
}

// A value asked for in any way: its magnitude goes to 127, a negative one
// takes the minus sign, a recharge count outside 0..7 becomes 7.
void settle_numbers(wish &w) {
    if (w.enchantment < 0) {
        w.enchantment = -w.enchantment;
        w.enchant_sign = -1;
    }
    // The largest size that fits the object's int8_t with either sign.
    if (w.enchantment > 127) w.enchantment = 127;
    if (w.recharged < 0 || w.recharged > 7) w.recharged = 7;
}

// Relies on the dragons being neighbours in the monster table. The callers also add m -
// mk_gray_dragon to the first scales or scale mail, so those kinds must stand in the same order of
// colours. The -1 of "no monster" falls outside the range.
bool is_dragon_kind(int m) { return m >= mk_gray_dragon && m <= mk_yellow_dragon; }

// The leading monster name (or role rank title): its kind, consumed with the
// blank, "s " or "es " after it.
void read_monster_names(wish &w, char *&p) {
    // "statue of gray dragon" gives up its monster here and leaves "statue". With the three words
    // tested, the part after " of " belongs to the object's own name, as in "wand of death", and
    // must not be cut off.
    if (!find_part(p, "wand ") && !find_part(p, "spellbook ") && !find_part(p, "finger ")) {
        char *of = find_part(p, " of ");
        if (of) {
            int m = kind_from_name(of + 4);
            if (m >= 0) {
                w.monster_kind = m;
                *of = '\0';
            }
        }
    }
    // A leading name is not looked for when the " of " part has already given one, or when one or
    // two characters are left, which are kept for the class symbols and the tables.
    if (starts_with_any(p, monster_looking_kinds) || w.monster_kind >= 0 || std::strlen(p) <= 2) return;
    int m = kind_from_name(p);
    if (m < 0) return;
    char *before = p;
    int length = 0;
    // The match may have come from a rank title, which need not be as long as the kind's own name,
    // so the title's length goes first.
    if (rank_title_to_kind(p, nullptr, &length) < 0 || length <= 0)
        length = static_cast<int>(std::strlen(monster_kinds[m].name));
    // What was typed can be shorter than the name in the table; the step is bounded so that p does
    // not pass the terminator.
    int available = static_cast<int>(std::strlen(p));
    p += length < available ? length : available;
    w.monster_kind = m;
    if (*p == ' ') {
        ++p;
    } else if (starts_with(p, "s ")) {
        p += 2;
    } else if (starts_with(p, "es ")) {
        p += 3;
    } else if (!*p && !w.actual && !w.appearance && !w.called && !w.object_class) {
        // The text was a monster's name and nothing more, with no other part that says which
        // object is meant. It is given back whole, for it may still be the name of a kind or a
        // fruit.
        p = before;
        w.monster_kind = -1;
    }
}

// Expects the singular, which the caller has already made, so "gold pieces" arrives as "gold
// piece". For the dollar sign only the first character counts.
bool is_gold_text(const char *p) {
    return ends_with(p, "gold piece") || ends_with(p, "zorkmid") || same_text(p, "gold") || same_text(p, "money") ||
           same_text(p, "coin") || *p == '$';
}

// The outcome of reading the thing itself.
enum class found { search, kind, random_of_class, gold, nothing, settled };

// Stage three: what the text names, before the search of the tables.
found read_thing(wish &w, char *&p) {
    // Goes before the class words, which return as soon as they match: "scroll of enchant armour"
    // would otherwise be taken as a scroll with an unknown name.
    for (const spelling &s : alternate_spelling)
        if (loosely_equal(p, s.text)) {
            w.kind = s.kind;
            return found::kind;
        }
    // Changes the spelling in place, which works because both words have the same length; the name
    // is then searched as "gray".
    if (starts_with(p, "grey spell")) p[2] = 'a';
    // read_monster_names has taken the dragon off the front, and its distance from the gray one
    // selects the scales of the same colour.
    if (same_text(p, "scales") && is_dragon_kind(w.monster_kind)) {
        w.kind = kind_gray_dragon_scales + (w.monster_kind - mk_gray_dragon);
        return found::kind;
    }
    size_t n = std::strlen(p);
    if (ends_with(p, "holy water")) {
        w.kind = kind_potion_water;
        // A leading "holy " or "unholy " was already consumed as a prefix, so this serves texts
        // such as "potion of unholy water". "unholy water" has 12 letters and blanks, which puts
        // the u at n - 12.
        if (n >= 12 && to_lower_char(p[n - 12]) == 'u')
            w.cursed = true;
        else
            w.blessed = true;
        return found::kind;
    }
    if (w.unlabeled && ends_with(p, "scroll")) {
        w.kind = kind_scroll_blank_paper;
        return found::kind;
    }
    if (w.unlabeled && ends_with(p, "spellbook")) {
        w.kind = kind_spellbook_blank_paper;
        return found::kind;
    }
    if (is_gold_text(p)) {
        // The cap of 5000 is lifted in debug mode, where only the limit of read_digits remains.
        if (!gflags.debug_mode && w.count > 5000) w.count = 5000;
        if (w.count < 1) w.count = 1;
        return found::gold;
    }
    if (n == 1) {
        // Venom is the one class symbol that is answered only in debug mode.
        for (int c = weapon_class; c <= venom_class; ++c)
            if (class_symbols[c] == *p && (c != venom_class || gflags.debug_mode)) {
                w.object_class = c;
                return found::random_of_class;
            }
    }
    // Without this exception "ring mail" would be read as a ring, with "mail" left over.
    if (!starts_with_any(p, class_looking_kinds)) {
        for (const class_word &c : class_words) {
            if (!starts_with(p, c.word)) continue;
            w.object_class = c.object_class;
            // The amulet names in the tables contain the word itself, so the whole text is kept.
            // For other classes the name is what follows " of "; a plain "wand" leaves no name and
            // ends as a random wand.
            if (c.object_class == amulet_class) {
                w.actual = p;
            } else {
                char *rest = p + std::strlen(c.word);
                if (starts_with(rest, " of ")) w.actual = rest + 4;
            }
            return found::search;
        }
        // The same words at the end of the text: "ruby ring" sets the ring class and leaves "ruby"
        // to be tried both as name and as appearance. Something must stand before the word, hence
        // the test of the lengths.
        for (const class_word &c : class_words) {
            size_t m = std::strlen(c.word);
            if (n <= m || !ends_with(p, c.word)) continue;
            w.object_class = c.object_class;
            char *end = p + n - m;
            if (end > p && end[-1] == ' ') --end;
            *end = '\0';
            w.actual = w.appearance = p;
            return found::search;
        }
    }
    // Only the bare word picks at random; "small shield" does not match "shield" here and goes on
    // to the tables.
    for (const kind_range &r : wish_kind_range)
        if (same_text(p, r.word)) {
            w.object_class = r.object_class;
            w.kind = random_kind_in_range(r.first, r.last);
            return found::kind;
        }
    // Must follow the ranges, which need "gray stone" whole. Other texts lose the 6 characters of
    // " stone" and are searched among the gems.
    if (ends_with(p, " stone")) {
        p[n - 6] = '\0';
        w.object_class = gem_class;
        w.actual = w.appearance = p;
        return found::search;
    }
    // The looking glass is an object of its own and must not be taken for worthless glass.
    if (!same_text(p, "looking glass") && (ends_with(p, " glass") || same_text(p, "glass"))) {
        if (find_part(p, "broken")) return found::nothing;
        // Repeats until no word matches, since these words may come in more than one order.
        for (bool skipped = true; skipped;) {
            skipped = false;
            for (const char *word : {"worthless ", "piece of ", "colored ", "coloured "})
                if (starts_with(p, word)) {
                    p += std::strlen(word);
                    skipped = true;
                }
        }
        if (same_text(p, "glass")) {
            // The die gives an offset of 0 to 8, so nine glass kinds have to follow one another,
            // beginning with the white one.
            w.kind = kind_white_glass + roll_die(9) - 1;
            return found::kind;
        }
        // Rebuilds the full table name from whatever was typed, so that "green glass" is searched
        // as "worthless piece of green glass". From here p aims into the wish and no longer into
        // the caller's buffer.
        std::snprintf(w.glass_name, sizeof w.glass_name, "worthless piece of %s", p);
        p = w.glass_name;
    }
    w.actual = p;
    // An appearance given with " labeled " is kept.
    if (!w.appearance) w.appearance = p;
    return found::search;
}

// The fruit named by the whole text: its counts and blessing words replace
// those read before. 0 when the text names no fruit.
int fruit_from_text(wish &w, const char *whole) {
    // Reads the counts and words anew from the untouched text, because the earlier stages may have
    // consumed a word that belongs to the fruit's name.
    int32_t count = 0;
    bool blessed = false, cursed = false, uncursed = false, eaten = false;
    const char *p = whole;
    for (;;) {
        if (starts_with(p, "an ")) {
            count = 1;
            p += 3;
        } else if (starts_with(p, "a ")) {
            count = 1;
            p += 2;
        } else if (!count && is_digit_char(*p) && std::strcmp(p, "0") != 0) {
            count = read_digits(&p);
            while (*p == ' ') ++p;
        } else if (starts_with(p, "blessed ")) {
            blessed = true;
            p += 8;
        } else if (starts_with(p, "cursed ")) {
            cursed = true;
            p += 7;
        } else if (starts_with(p, "uncursed ")) {
            uncursed = true;
            p += 9;
        } else if (starts_with(p, "partly eaten ")) {
            eaten = true;
            p += 13;
        } else {
            break;
        }
    }
    for (const fruit_record *f = fruit_list; f; f = f->next) {
        // An empty name would be a prefix of any text and match everything.
        if (!f->name[0]) continue;
        // The name needs only to begin the text. The plural is tried as well, since it may change
        // the ending.
        if (!starts_with(p, f->name) && !starts_with(p, plural_of(f->name))) continue;
        // All of these replace the earlier readings, even when the new value is false.
        w.count = count ? count : 1;
        w.blessed = blessed;
        w.cursed = cursed;
        w.uncursed = uncursed;
        w.partly_eaten = eaten;
        return f->number;
    }
    return 0;
}

// Debug mode: a trap or a terrain feature named by the text is made at the
// hero's square. True when one was.
bool make_debug_feature(const char *p) {
    int x = hero.x, y = hero.y;
    for (int kind = trap_arrow; kind <= trap_polymorph; ++kind) {
        const char *name = trap_name(kind);
        // Traps without a name are passed over, as an empty name would match any text. Traps are
        // tried before terrain, by the beginning of the text, while terrain goes by its end.
        if (!*name || !starts_with(p, name)) continue;
        int made = kind;
        // Where the level does not allow a fall, a falling rock trap takes the place of the hole
        // or trap door.
        if ((made == trap_hole || made == trap_trap_door) && !fall_through_allowed(hero.level)) made = trap_falling_rock;
        level_trap *trap = create_trap_at(x, y, made);
        if (trap) reveal_trap(trap);
        show_message("%s.", with_article_a_cap(name));
        return true;
    }
    size_t n = std::strlen(p);
    // Unlike ends_with, this respects upper and lower case.
    auto ends_exactly = [&](const char *word) {
        size_t m = std::strlen(word);
        return n >= m && std::strcmp(p + n - m, word) == 0;
    };
    map_cell &cell = level_cell(x, y);
    if (ends_exactly("fountain")) {
        bool magic = !std::strncmp(p, "magic ", 6);
        cell.terrain = terrain_fountain;
        cell.flags = magic ? fountain_magic : 0;
        // The level keeps a tally of its fountains, and of its sinks below, which has to follow
        // the terrain set here.
        ++current_level.level_flags.fountain_count;
        show_message("A %sfountain.", magic ? "magic " : "");
    } else if (ends_exactly("throne")) {
        cell.terrain = terrain_throne;
        cell.flags = 0;
        show_message("A throne.");
    } else if (ends_exactly("sink")) {
        cell.terrain = terrain_sink;
        cell.flags = 0;
        ++current_level.level_flags.sink_count;
        show_message("A sink.");
    } else if (ends_exactly("pool")) {
        cell.terrain = terrain_pool;
        cell.flags = 0;
        if (object_piles[x][y]) soak_object(object_piles[x][y], true, true);
        show_message("A pool.");
    } else if (ends_exactly("lava")) {
        cell.terrain = terrain_lava;
        cell.flags = 0;
        show_message("A pool of molten lava.");
        if (!hero_levitating() && !hero_flying() && !kind_has1(hero_form(), mf1::flies) && !steed_flies())
            hero_in_lava();
    } else if (ends_exactly("altar")) {
        int alignment;
        bool unaligned = false;
        // An alignment word at the front decides. Without one the altar is unaligned one time in
        // six, and otherwise the roll gives -1, 0 or 1 with equal chances.
        if (!std::strncmp(p, "chaotic ", 8))
            alignment = -1;
        else if (!std::strncmp(p, "neutral ", 8))
            alignment = 0;
        else if (!std::strncmp(p, "lawful ", 7))
            alignment = 1;
        else if (!std::strncmp(p, "unaligned ", 10) || !rand_below(6))
            alignment = 0, unaligned = true;
        else
            alignment = rand_below(3) - 1;
        cell.terrain = terrain_altar;
        cell.flags = unaligned         ? altar_unaligned
                     : alignment < 0 ? altar_chaotic
                     : alignment > 0 ? altar_lawful
                                     : altar_neutral;
        show_message("%s altar.", with_article_a_cap(unaligned ? "unaligned" : alignment_word(alignment)));
    } else if (ends_exactly("grave") || ends_exactly("headstone")) {
        cell.terrain = terrain_grave;
        cell.flags = 0;
        show_message("A grave.");
    } else if (ends_exactly("tree")) {
        cell.terrain = terrain_tree;
        cell.flags = 0;
        // A tree stops the line of sight, so the vision data must be told before the square is
        // shown again.
        mark_sight_blocked(x, y);
        show_message("A tree.");
    } else if (ends_exactly("bars")) {
        cell.terrain = terrain_iron_bars;
        cell.flags = 0;
        show_message("Iron bars.");
    } else {
        return false;
    }
    update_square(x, y);
    return true;
}

// Stage four's search of the tables. The kind (0: a random one of the class)
// or the outcome that ends the wish.
found search_tables(wish &w, const char *whole, bool from_player, const char *text) {
    // Without a class the gem names are tried first, so that a word such as "ruby" means the gem
    // and not a kind with a lower number whose appearance is the same word.
    if (!w.object_class && w.actual)
        for (int k = kind_dilithium_crystal; k <= kind_jade; ++k)
            if (same_text(w.actual, kind_actual_name(k))) {
                w.kind = k;
                return found::kind;
            }
    // Kind 0 stands for "none", so an open search starts at 1. With a class given, the search
    // stops at the first kind of another class, which needs the kinds of a class to stand
    // together.
    int first = w.object_class ? class_first_kind[w.object_class] : 1;
    for (int k = first; k < object_kind_count; ++k) {
        if (w.object_class && object_kinds[k].object_class != w.object_class) break;
        const char *name = kind_actual_name(k);
        const char *shown = kind_appearance(k);
        // Only actual names may match with the parts around " of " exchanged; appearances and the
        // player's own names are compared without that.
        if (w.actual && name && wish_name_matches(w.actual, name, true)) {
            w.kind = k;
            return found::kind;
        }
        if (w.appearance && shown && wish_name_matches(w.appearance, shown, false)) {
            // An appearance that has no actual name behind it ends the wish without an object.
            if (!name) return found::nothing;
            w.kind = k;
            return found::kind;
        }
        if (w.called && object_kinds[k].user_name && wish_name_matches(w.called, object_kinds[k].user_name, false)) {
            w.kind = k;
            return found::kind;
        }
    }
    if (w.actual)
        for (int k = 1; k < object_kind_count; ++k) {
            const char *native = native_kind_name(k);
            if (native && same_text(w.actual, native)) {
                w.kind = k;
                return found::kind;
            }
        }
    // Serves the word alone; " of spinach" was cut off earlier and has set contents there.
    if (w.actual && same_text(w.actual, "spinach")) {
        w.kind = kind_tin;
        w.contents = 2;
        return found::kind;
    }
    // Tried after the kinds, so a fruit that the player named like a real object does not hide
    // that object.
    if (int fruit = fruit_from_text(w, whole)) {
        w.kind = kind_slime_mold;
        w.fruit = fruit;
        return found::kind;
    }
    // Needs a text without a class word. The stored spelling replaces any name given with " named
    // ", and the naming step at the end then makes the artifact out of an object of this kind.
    if (!w.object_class && w.actual) {
        int16_t kind = 0;
        if (const char *stored = find_artifact_name(w.actual, &kind)) {
            w.kind = kind;
            w.named = stored;
            return found::kind;
        }
    }
    if (gflags.debug_mode && from_player && make_debug_feature(text)) return found::settled;
    // A class whose name part was not recognised still yields something: an unknown wand becomes a
    // random wand.
    return w.object_class ? found::random_of_class : found::nothing;
}

bool is_light_to_light(int kind) {
    return kind == kind_oil_lamp || kind == kind_magic_lamp || kind == kind_brass_lantern ||
           is_candle_kind(kind) || kind == kind_potion_oil;
}

// False leaves the quantity the object was created with. Outside debug mode a count passes at once
// if it is below a six-sided roll, so 3 passes half the time. Failing that, candles pass up to 7,
// and rocks and weapons with skill -27 to -22 up to 20.
bool keeps_its_count(const object *o, int32_t count) {
    int kind = o->kind;
    if (!kind_has(kind, kf_merges) || o->object_class == spellbook_class) return false;
    if (count < roll_die(6) || gflags.debug_mode) return true;
    if (is_candle_kind(kind) && count < 8) return true;
    if (count > 20) return false;
    int skill = object_kinds[kind].skill;
    return (o->object_class == weapon_class && skill >= -27 && skill <= -22) || kind == kind_rock;
}

// The enchantment asked for, within the limits of a normal game.
void settle_enchantment(wish &w, object *o) {
    // Set before the value is read below, so that it survives when no enchantment was asked for.
    if (o->object_class == venom_class) o->enchantment = 1;
    int32_t value = w.enchantment;
    int sign = w.enchant_sign;
    if (!sign) {
        // Nothing was asked for: the object's own value is taken, and the final switch writes it
        // back unchanged.
        value = o->enchantment;
    } else if (!gflags.debug_mode) {
        int c = o->object_class;
        bool enchantable = c == armor_class || c == weapon_class || is_weapon_tool_object(o) ||
                           (c == ring_class && kind_has(o->kind, kf_charged));
        if (enchantable) {
            // The larger the request, the likelier it comes to 0: +3 is lost on rolls of 1 and 2,
            // and +5 survives only a 5. From 6 up no roll helps, unless the object already came
            // with as much.
            if (value > roll_die(5) && value > o->enchantment) value = 0;
            // Bad luck reverses whatever is still above 2.
            if (value > 2 && hero_luck() < 0) sign = -1;
        } else {
            if (sign < 0) {
                // Here a negative request reaches -1 for a wand and 0 for the rest. In either
                // direction the size may not exceed what the object was created with.
                int most = c == wand_class ? 1 : 0;
                if (value > most) value = most;
            }
            if (value > o->enchantment) value = o->enchantment;
        }
    }
    // Stored back because settle_blessing, which runs later, curses on a negative sign when no
    // blessing word was given.
    w.enchant_sign = sign;
    if (sign < 0) value = -value;
    // The cases before the default are kinds for which the field holds something else than the
    // number asked for, such as a tin's contents or the number of a fruit.
    switch (o->kind) {
        case kind_tin:
            if (w.contents == 1) {
                o->corpse_kind = -1;
                o->enchantment = 0;
            } else if (w.contents == 2) {
                o->corpse_kind = -1;
                o->enchantment = 1;
            }
            break;
        case kind_slime_mold: o->enchantment = static_cast<int8_t>(w.fruit ? w.fruit : current_fruit); break;
        // In a normal game the number asked for is ignored: the wand gets -1 nine times in ten and
        // 0 otherwise.
        case kind_wand_wishing:
            if (!gflags.debug_mode)
                o->enchantment = static_cast<int8_t>(rand_below(10) ? -1 : 0);
            else
                o->enchantment = static_cast<int8_t>(value);
            break;
        case kind_large_box:
        case kind_chest:
        case kind_skeleton_key:
        case kind_statue:
        case kind_heavy_iron_ball:
        case kind_iron_chain: break;
        default: o->enchantment = static_cast<int8_t>(value); break;
    }
}

// What the monster kind asked for makes of the object.
void apply_monster_kind(wish &w, object *o) {
    int m = w.monster_kind;
    if (m < 0) return;
    // The tail is no creature of its own and stands for the whole worm.
    if (m == mk_long_worm_tail) m = mk_long_worm;
    const monster_kind *k = kind_of(m);
    switch (o->kind) {
        case kind_egg: {
            int hatched = hatchable_kind(m);
            if (hatched < 0) break;
            o->corpse_kind = hatched;
            // The kind is set before hatching is scheduled. An egg of a species that is gone loses
            // both its timer and its kind.
            if (!species_gone(hatched, true)) {
                schedule_egg_hatch(o);
            } else {
                cancel_egg_hatch(o);
                o->corpse_kind = -1;
            }
            break;
        }
        case kind_scale_mail:
            // The dragon's name was split off the front, which left plain "scale mail"; its
            // distance from the gray dragon now selects the mail of that colour.
            if (is_dragon_kind(m)) o->kind = static_cast<int16_t>(kind_gray_dragon_scale_mail + (m - mk_gray_dragon));
            break;
        case kind_figurine:
            if (!kind_is_unique(k) && !kind_has2(k, mf2::human)) o->corpse_kind = m;
            break;
        case kind_corpse:
            if (!kind_is_unique(k) && kind_leaves_corpse_now(m)) {
                // The running timers belong to the kind the corpse was created with, so they are
                // dropped before the change and a new one is set after it.
                drop_object_timers(o);
                int role_kind = kind_genus(m, true);
                o->corpse_kind = role_kind != kind_genus(m, false) ? role_kind : m;
                set_corpse_timer(o);
            }
            break;
        case kind_tin:
            // Clears the 1 that marks spinach. A genocided kind then leaves the tin empty, which
            // is corpse kind -1 with enchantment 0.
            o->enchantment = 0;
            if (kind_genocided(m))
                o->corpse_kind = -1;
            else if (!kind_is_unique(k) && kind_leaves_corpse_now(m) && k->nutrition > 0)
                o->corpse_kind = m;
            break;
        case kind_statue:
            o->corpse_kind = m;
            // A statue of a tiny monster holds nothing. Every object is taken out of the list
            // before it is freed, so the loop can go on reading the head of the list.
            if (k->size == size_tiny)
                while (object *inside = o->contents) {
                    obj_extract_self(inside);
                    free_object_tree(inside);
                }
            // For a statue this field carries the historic mark, which is why settle_enchantment
            // leaves statues alone.
            o->enchantment = w.historic ? 1 : 0;
            break;
        default: break;
    }
}

// The first word that applies decides, and with neither a word nor a minus sign the object keeps
// the state it was created with. Bad luck turns blessed and uncursed requests into a curse, except
// in debug mode.
void settle_blessing(const wish &w, object *o) {
    bool unlucky = hero_unlucky();
    if (w.cursed) {
        curse_object(o);
    } else if (w.uncursed) {
        // The random creation may have blessed or cursed the object; taking off both leaves it
        // plainly uncursed.
        unbless_object(o);
        if (unlucky)
            curse_object(o);
        else
            uncurse_object(o);
    } else if (w.blessed) {
        if (unlucky)
            curse_object(o);
        else
            bless_object(o);
    } else if (w.enchant_sign < 0) {
        curse_object(o);
    }
}

void settle_erosion_and_state(const wish &w, object *o) {
    int material = kind_material(o->kind);
    bool iron = material == mat_iron, copper = material == mat_copper;
    bool burns = object_can_burn(o), rots = object_can_rot(o);
    // Damage is entered only where the material can take it: the first kind needs iron or
    // something that burns, the second copper, iron or something that rots. A crysknife is let in
    // as well so that it can be made erodeproof.
    if (iron || copper || burns || rots || o->kind == kind_crysknife) {
        if (w.erosion && (burns || iron)) o->erosion = static_cast<uint8_t>(w.erosion > 3 ? 3 : w.erosion);
        if (w.erosion2 && (copper || iron || rots)) o->erosion2 = static_cast<uint8_t>(w.erosion2 > 3 ? 3 : w.erosion2);
        // Protection is given only if no damage was asked for along with it, and bad luck
        // withholds it.
        if (w.erodeproof && !w.erosion && !w.erosion2) o->erodeproof = !hero_unlucky();
    }
    // A normal game enters a wand of wishing as recharged once, whatever count was asked for.
    if (o->object_class == wand_class)
        o->recharged = static_cast<uint8_t>(o->kind == kind_wand_wishing && !gflags.debug_mode ? 1 : w.recharged);
    // Missiles get their poison through the trapped field, but not with bad luck. Tins are tested
    // before the food class, so that a trapped tin is not treated as old food.
    if (w.poisoned) {
        if (o->object_class == weapon_class && kind_is_missile(o->kind))
            o->trapped = hero_luck() >= 0;
        else if (o->kind == kind_large_box || o->kind == kind_chest || o->kind == kind_tin)
            o->trapped = true;
        else if (o->object_class == food_class)
            o->age = 1;
    }
    if (w.greased) o->greased = true;
    // Potions use the erosion field for dilution. Water is left out, since it has nothing to
    // dilute.
    if (w.diluted && o->object_class == potion_class && o->kind != kind_potion_water) o->erosion = 1;
}

// A wished-for artifact that the game takes back: the zero object.
bool artifact_taken_back(object *o) {
    if (gflags.debug_mode || !o->artifact) return false;
    // The quest artifact of the hero's own role is refused outright. With up to two artifacts in
    // existence the roll is below 2 and the wish stands; with three it fails one time in three,
    // with four half the time.
    int existing = count_existing_artifacts();
    bool quest = o->artifact == hero_role.quest_artifact;
    if (!quest && (existing < 1 || rand_below(existing) < 2)) return false;
    // Must come before the object is freed, because it reads the name from it.
    set_artifact_by_name(o, object_own_name(o), false);
    free_object_tree(o);
    show_message("For a moment, you feel %s in your %s, but it disappears!", "something",
                 plural_of(hero_body_part(body_hand)));
    return true;
}

}  // namespace

// Compares one typed name with one table entry, the plain loose comparison first and the known
// variants after it. Either side may be null, which matches nothing.
bool wish_name_matches(const char *typed, const char *table, bool swap) {
    if (!typed || !table) return false;
    // The loose comparison would accept the name written with a blank as well. Demanding one word
    // here lets the other form go on to the trap names of debug mode.
    if (gflags.debug_mode && same_text(table, "beartrap")) return starts_with(typed, "beartrap");
    if (loosely_equal(typed, table)) return true;
    // Turned around only when exactly one side has " of ": the typed "telepathy helm" matches
    // "helm of telepathy", which is turned into the same words.
    if (swap) {
        const char *typed_of = find_substring_nocase(typed, " of ");
        const char *table_of = find_substring_nocase(table, " of ");
        char swapped[text_size];
        if (typed_of && !table_of) {
            swap_of_parts(typed, typed_of, swapped, sizeof swapped);
            return loosely_equal(swapped, table);
        }
        if (table_of && !typed_of) {
            swap_of_parts(table, table_of, swapped, sizeof swapped);
            return loosely_equal(typed, swapped);
        }
    }
    // The offsets skip the first word with its blank, so "elvish dagger" and "elven dagger" are
    // compared by "dagger".
    if (starts_with(table, "dwarvish ")) {
        if (starts_with(typed, "dwarven ")) return loosely_equal(typed + 8, table + 9);
    } else if (starts_with(table, "elven ")) {
        if (starts_with(typed, "elvish ")) return loosely_equal(typed + 7, table + 6);
        if (starts_with(typed, "elfin ")) return loosely_equal(typed + 6, table + 6);
    } else if (same_text(table, "aluminum")) {
        return same_text(typed, "aluminium");
    }
    return false;
}

// Null means that the wish yielded no object, and the caller's own nothing comes back when nothing
// was asked for. The blank object says that all is done without one: gold was paid, a feature was
// made or an artifact was taken back. Otherwise the result is a new object, which the caller has
// to place. A null text gives a random object.
object *object_from_description(const char *text, object *nothing, bool from_player) {
    wish w;
    char buffer[text_size] = "";
    char whole[text_size] = "";
    found outcome = found::search;
    char *p = buffer;
    if (!text) {
        outcome = found::random_of_class;
    } else {
        std::snprintf(buffer, sizeof buffer, "%s", text);
        collapse_spaces(buffer);
        if (same_text(buffer, "nothing") || same_text(buffer, "nil") || same_text(buffer, "none")) return nothing;
        // Kept before any cut is made, for fruit_from_text needs the words that the stages below
        // remove.
        std::snprintf(whole, sizeof whole, "%s", buffer);
        if (!read_prefixes(w, p)) outcome = found::random_of_class;
    }
    if (!w.count) w.count = 1;

    if (outcome == found::search) {
        read_parenthesis(w, p, buffer + sizeof buffer);
        settle_numbers(w);
        bool only_called = false;
        // The name is cut off first, so words inside it, such as " called ", are not taken for
        // parts of the description.
        if (char *named = find_part(p, " named ")) {
            *named = '\0';
            w.named = named + 7;
        }
        if (char *called = find_part(p, " called ")) {
            *called = '\0';
            w.called = called + 8;
            for (const kind_range &r : wish_kind_range)
                if (same_text(p, r.word)) {
                    w.object_class = r.object_class;
                    // With a range word in front, the class and the player's name are all there is
                    // to go by, so the reading of the thing is skipped and the tables are searched
                    // at once.
                    only_called = true;
                    break;
                }
        }
        if (!only_called) {
            char *labeled = find_part(p, " labeled ");
            size_t skip = 9;
            if (!labeled) {
                labeled = find_part(p, " labelled ");
                skip = 10;
            }
            if (labeled) {
                *labeled = '\0';
                w.appearance = labeled + skip;
            }
            if (char *spinach = find_part(p, " of spinach")) {
                *spinach = '\0';
                w.contents = 2;
            }
            // A pair counts as two, so "2 pairs of" makes 4. For kinds that do not merge,
            // keeps_its_count ignores the number afterwards.
            if (starts_with(p, "pair of ")) {
                p += 8;
                w.count *= 2;
            } else if (w.count >= 2 && starts_with(p, "pairs of ")) {
                p += 9;
                w.count *= 2;
            } else if (starts_with(p, "set of ")) {
                p += 7;
            } else if (starts_with(p, "sets of ")) {
                p += 8;
            }
            read_monster_names(w, p);
            if (*p) {
                const char *single = singular_of(p);
                if (std::strcmp(single, p) != 0) {
                    // A plural without a number means two: "daggers" gives 2, "5 daggers" stays at
                    // 5.
                    if (w.count == 1) w.count = 2;
                    std::snprintf(p, static_cast<size_t>(buffer + sizeof buffer - p), "%s", single);
                }
            }
            outcome = read_thing(w, p);
        }
        if (outcome == found::search) outcome = search_tables(w, whole, from_player, p);
    }

    switch (outcome) {
        case found::nothing: return nullptr;
        case found::gold: {
            if (from_player) show_message("%d gold piece%s.", w.count, w.count == 1 ? "" : "s");
            // Added in 64 bits, since the purse and the wish together could exceed 32.
            int64_t purse = static_cast<int64_t>(hero.gold) + w.count;
            hero.gold = purse > INT32_MAX ? INT32_MAX : static_cast<int32_t>(purse);
            gflags.status_redraw = true;
            return &blank_object;
        }
        case found::settled: return &blank_object;
        case found::random_of_class:
            w.kind = 0;
            if (!w.object_class) w.object_class = class_words[rand_below(class_word_count)].object_class;
            break;
        default: break;
    }

    // A normal game trades a unique item for an ordinary counterpart. This comes before the
    // kf_no_wish test, so the replacement is judged and not the original.
    if (w.kind && !gflags.debug_mode) {
        if (kind_has(w.kind, kf_unique)) {
            switch (w.kind) {
                case kind_amulet_of_vadova: w.kind = kind_fake_amulet; break;
                case kind_candelabrum: w.kind = kind_tallow_candle + rand_below(2); break;
                case kind_bell_of_opening: w.kind = kind_bell; break;
                case kind_book_of_the_dead: w.kind = kind_spellbook_blank_paper; break;
                default: break;
            }
        }
        if (kind_has(w.kind, kf_no_wish)) return nullptr;
        if (w.kind == kind_magic_lamp) w.kind = kind_oil_lamp;
    }

    object *o = w.kind ? make_object(w.kind, true, false) : make_random_object(w.object_class, false);
    if (!o) return nullptr;
    // The object is put on the hero's square while its light is started, so that it has a position
    // on the map, and is then taken off again.
    if (w.lit && is_light_to_light(o->kind)) {
        place_object(o, hero.x, hero.y);
        begin_burn(o, false);
        obj_extract_self(o);
    }
    if (keeps_its_count(o, w.count)) o->quantity = w.count;
    // The order matters: settle_enchantment may turn the sign that settle_blessing reads, and
    // apply_monster_kind overwrites the enchantment of tins and statues.
    settle_enchantment(w, o);
    apply_monster_kind(w, o);
    settle_blessing(w, o);
    settle_erosion_and_state(w, o);

    if (w.named && *w.named) {
        int16_t kind = 0;
        const char *stored = find_artifact_name(w.named, &kind);
        // The stored spelling is used only if the artifact is of this very kind; otherwise the
        // typed words become an ordinary name. Naming may return another object, so o is assigned
        // anew.
        o = set_object_name(o, stored && kind == o->kind ? stored : w.named);
        if (o->artifact) {
            o->quantity = 1;
            ++hero.conduct[conduct_artifact_wishes];
        }
    }
    // Asked after the naming, for only then is the object an artifact. On true the object has
    // already been freed.
    if (artifact_taken_back(o)) return &blank_object;

    if (w.partly_eaten && o->object_class == food_class) {
        // A corpse takes its nutrition from the monster, other food from its kind. Half of it is
        // left, so 800 becomes 400, while a value of 1 stays 1 instead of falling to 0.
        int32_t full = o->kind == kind_corpse && valid_kind_number(o->corpse_kind)
                           ? monster_kinds[o->corpse_kind].nutrition
                           : object_kinds[o->kind].nutrition;
        o->eaten = full > 1 ? full / 2 : full;
    }
    // Weighed last, as the kind, the quantity, the contents and the eaten part may all have
    // changed above. The extra weight of a "very heavy iron ball" is added afterwards, or this
    // line would overwrite it.
    o->weight = static_cast<uint32_t>(object_weight(o));
    if (w.very && o->kind == kind_heavy_iron_ball) o->weight += 160;
    return o;
}
