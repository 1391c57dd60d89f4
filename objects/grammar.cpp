// Articles, plurals, singulars and verb agreement. Every routine reads its
// text, builds the result in a local buffer of the ring's size with bounded
// copies, and returns it in the next ring buffer.

#include "objects/grammar.h"

#include <cstdio>
#include <cstring>

#include "core/messages.h"
#include "core/text_utils.h"
#include "objects/artifacts.h"
#include "objects/object.h"
#include "objects/object_names.h"

namespace {

// Inflects text by matching its endings instead of looking nouns up in a dictionary. plural_of and
// verb_for_subject first find the head noun by stopping at a joint such as " of ", each with its
// own list of joints, and edits are made in a phrase, a bounded scratch copy. The object routines
// near the end decide number from the quantity and hand the wording to the text routines. Results
// live in a shared ring of buffers, so a caller must use or copy one before later calls come round
// to it again.
bool starts_with(const char *text, const char *prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Whether the first n characters of text end with the ending.
bool ends_with(const char *text, size_t n, const char *ending) {
    size_t e = std::strlen(ending);
    // The length test comes first because n - e is unsigned arithmetic on a pointer offset; an
    // ending longer than the text must not reach the comparison.
    return n >= e && std::strncmp(text + n - e, ending, e) == 0;
}

// strchr also finds the terminating zero, so without the test of c an empty text would count as
// starting with a vowel.
bool is_vowel(char c) { return std::strchr("aeiouAEIOU", c) && c; }
bool is_lower_vowel(char c) { return c && std::strchr("aeiou", c); }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }

// Copies the text into the next ring buffer.
const char *in_ring(const char *text) {
    char *buffer = next_name_buffer();
    copy_text(buffer, name_buffer_size, text);
    return buffer;
}

const char *capitalised(const char *text) {
    char *buffer = next_name_buffer();
    copy_text(buffer, name_buffer_size, text);
    capitalize_first(buffer);
    return buffer;
}

// A text small enough to edit in place, with room to grow by a few letters.
struct phrase {
    char text[name_buffer_size];
    // Kept equal to the length of text, which stays zero-terminated after each operation.
    size_t length;

    void set(const char *s, size_t n) {
        if (n >= sizeof text) n = sizeof text - 1;
        std::memcpy(text, s, n);
        text[n] = '\0';
        length = n;
    }
    void cut(size_t n) {  // keep the first length - n characters
        // n must not exceed length, which is unsigned and would wrap. Callers match an ending at
        // least that long, or check that the text isn't empty, first.
        length -= n;
        text[length] = '\0';
    }
    void add(const char *s) {
        size_t n = std::strlen(s);
        // What doesn't fit is dropped, leaving room for the terminator.
        if (length + n >= sizeof text) n = sizeof text - 1 - length;
        std::memcpy(text + length, s, n);
        length += n;
        text[length] = '\0';
    }
    bool ends(const char *ending) const { return ends_with(text, length, ending); }
};

// The blanks are part of the match, so "of" inside a word doesn't split it. " with" has no closing
// blank and therefore also catches " without".
const char *const plural_joints[] = {" of ", " labeled ", " called ", " named ", " versus ", " from ", " in ",
                                     " on ", " a la ", " with", " de ", " d'", " du "};

// The first joint of the text for plurals, or the text's end.
const char *plural_joint(const char *text) {
    size_t n = std::strlen(text);
    for (const char *p = text; *p; ++p) {
        if (*p != ' ') continue;  // every joint begins with a blank
        // The earliest joint in the text wins, whatever its place in the list: "scroll labeled X
        // of Y" splits at " labeled ".
        for (const char *joint : plural_joints)
            if (starts_with(p, joint)) return p;
        // Compared whole, so " above" counts just as the last word.
        if (std::strcmp(p, " above") == 0) return p;
    }
    return text + n;
}

const char *const verb_joints[] = {" of ", " from ", " called ", " named ", " labeled "};

const char *const singular_s_words[] = {"erinys", "manes", "Cyclops", "Hippocrates", "Pelias", "aklys", "amnesia",
                                        "paralysis"};

// Whether the head (n characters) is one of the words that end in s and
// are singular, whole or as its last word.
bool is_singular_s_word(const char *head, size_t n) {
    for (const char *word : singular_s_words) {
        size_t w = std::strlen(word);
        if (n < w || !ends_with_nocase(head, n, word)) continue;
        // The whole-word case is tested first, which keeps the index from going below zero. The
        // blank test stops a longer word that merely ends in these letters from matching.
        if (n == w || head[n - w - 1] == ' ') return true;
    }
    return false;
}

// " ya" carries its blank so that other words ending in those letters are still inflected; a bare
// "ya" has its own test in pluralize_head.
const char *const unchanged_plural_endings[] = {"ai",     " ya",   "fish",     "tuna",  "deer",  "yaki",
                                                "sheep",  "ninja", "ronin",    "shito", "shuriken", "tengu",
                                                "manes",  "ki-rin", "gunyoki"};

// The first matching rule returns, so irregular endings must stay above the general ones: "oasis"
// has to reach the "sis" rule before the one that adds "es" to a final s.
void pluralize_head(phrase &h) {
    const size_t n = h.length;
    char last = n ? h.text[n - 1] : '\0';
    // Single characters and heads ending in a non-letter take an apostrophe: "A" gives "A's". An
    // empty head lands here too, as its last character is zero.
    if (n == 1 || !is_letter(last)) return h.add("'s");
    if (std::strcmp(h.text, "ya") == 0) return;
    for (const char *ending : unchanged_plural_endings)
        if (h.ends(ending)) return;
    if (h.ends("man") && !h.ends("shaman") && !h.ends("human")) {
        h.cut(2);
        return h.add("en");
    }
    if (h.ends("tooth")) {
        h.cut(4);
        return h.add("eeth");
    }
    if (h.ends("fe")) {
        h.cut(2);
        return h.add("ves");
    }
    // Needs l, r or a vowel before the f: "elf" gives "elves" and "scarf" gives "scarves". "staff"
    // has a second f there, so it falls through to its own rule.
    if (last == 'f' && n >= 2 && (h.text[n - 2] == 'l' || h.text[n - 2] == 'r' || is_lower_vowel(h.text[n - 2]))) {
        h.cut(1);
        return h.add("ves");
    }
    if (h.ends("staff")) {
        h.cut(2);
        return h.add("ves");
    }
    if (h.ends("foot")) {
        h.cut(3);
        return h.add("eet");
    }
    if (h.ends("ium")) {
        h.cut(2);
        return h.add("a");
    }
    if (h.ends("alga") || h.ends("hypha") || h.ends("larva")) return h.add("e");
    // "fungus" loses two letters and gains one, giving "fungi"; "lotus" and "wumpus" go on to the
    // "es" rule.
    if (n >= 4 && h.ends("us") && !h.ends("lotus") && !h.ends("wumpus")) {
        h.cut(2);
        return h.add("i");
    }
    if (n >= 6 && h.ends("rtex")) {
        h.cut(2);
        return h.add("ices");
    }
    if (h.ends("djinni")) return h.cut(1);
    if (h.ends("mumak")) return h.add("il");
    // Cutting two letters leaves the first s in place: "oasis" becomes "oas", then "oases".
    if (h.ends("sis")) {
        h.cut(2);
        return h.add("es");
    }
    if (h.ends("erinys")) {
        h.cut(1);
        return h.add("es");
    }
    // The letter before "ouse" must be m or l, so "mouse" gives "mice" while "house" goes on to
    // the plain s.
    if (n >= 5 && ends_with_nocase(h.text, n, "ouse") && (to_lower_char(h.text[n - 5]) == 'm' || to_lower_char(h.text[n - 5]) == 'l')) {
        h.cut(4);
        return h.add("ice");
    }
    if (h.ends("matzoh") || h.ends("matzah")) {
        h.cut(2);
        return h.add("ot");
    }
    if (h.ends("matzo") || h.ends("matza")) {
        h.cut(1);
        return h.add("ot");
    }
    if (h.ends("child")) return h.add("ren");
    if (last == 'z' || last == 'x' || last == 's' || h.ends("ch") || h.ends("sh") || (n >= 4 && h.ends("ato")))
        return h.add("es");
    // "ruby" gives "rubies", but the vowel in "key" sends it to the plain s.
    if (last == 'y' && n >= 2 && !is_vowel(h.text[n - 2])) {
        h.cut(1);
        return h.add("ies");
    }
    h.add("s");
}

}  // namespace

const char *with_article_a(const char *text) {
    if (!text) text = "";
    if (starts_with_nocase(text, "the ") || std::strcmp(text, "molten lava") == 0 ||
        std::strcmp(text, "iron bars") == 0 || std::strcmp(text, "ice") == 0)
        return in_ring(text);
    // These words are spelt with a vowel but spoken with a consonant sound, so they take "a". An
    // empty text also takes "a".
    bool an = is_vowel(text[0]) && !starts_with(text, "one-") && !starts_with(text, "useful") &&
              !starts_with(text, "unicorn") && !starts_with(text, "uranium") && !starts_with(text, "eucalyptus");
    char *buffer = next_name_buffer();
    std::snprintf(buffer, name_buffer_size, "%s%s", an ? "an " : "a ", text);
    return buffer;
}

const char *with_article_a_cap(const char *text) { return capitalised(with_article_a(text)); }

const char *with_article_the(const char *text) {
    if (!text) text = "";
    if (starts_with_nocase(text, "the ")) {
        char *buffer = next_name_buffer();
        copy_text(buffer, name_buffer_size, text);
        buffer[0] = to_lower_char(buffer[0]);
        return buffer;
    }
    bool takes_the = true;
    // A capital first letter alone doesn't make a proper name. The last word, or the part after
    // the last hyphen when there is no blank, must be capitalised too, or there must be no
    // separator at all.
    if (is_upper(text[0])) {
        const char *separator = std::strrchr(text, ' ');
        if (!separator) separator = std::strrchr(text, '-');
        if (!separator || is_upper(separator[1])) {
            takes_the = false;  // a proper name
            const char *blank_before = nullptr;
            for (const char *p = text; p < separator; ++p)
                if (*p == ' ') blank_before = p;
            // An " of " inside the name needs two blanks, so one-blank names skip this and stay
            // without an article.
            if (separator && blank_before) {
                const char *of = std::strstr(text, " of ");
                const char *named = std::strstr(text, " named ");
                const char *called = std::strstr(text, " called ");
                // The earlier of the two naming words, or the one present. An " of " after it
                // belongs to the given name and doesn't count: "Amulet of Yendor" gets "the",
                // while a capitalised name with "named King of Kings" behind it does not.
                const char *naming = named && (!called || named < called) ? named : called;
                if (of && (!naming || of < naming)) takes_the = true;
                size_t n = std::strlen(text);
                if (ends_with(text, n, "Platinum Vadovaian Express Card")) takes_the = true;
            }
        }
    }
    if (!takes_the) return in_ring(text);
    char *buffer = next_name_buffer();
    std::snprintf(buffer, name_buffer_size, "the %s", text);
    return buffer;
}

const char *with_article_the_cap(const char *text) { return capitalised(with_article_the(text)); }

const char *plural_of(const char *text) {
    if (!text) text = "";
    while (*text == ' ') ++text;
    if (!*text) {
        impossible("plural of null?");
        return in_ring("s");
    }
    // Must come before the joint search, which would split at " of " and turn "pair of boots" into
    // "pairs of boots".
    if (starts_with(text, "pair of ")) return in_ring(text);
    const char *joint = plural_joint(text);
    phrase head;
    head.set(text, static_cast<size_t>(joint - text));
    while (head.length > 0 && head.text[head.length - 1] == ' ') head.cut(1);
    // Just the head is inflected and the tail goes back untouched: "scroll of light" splits into
    // "scroll" and " of light" and comes back as "scrolls of light".
    pluralize_head(head);
    head.add(joint);
    return in_ring(head.text);
}

const char *singular_of(const char *text) {
    if (!text || !*text) {
        impossible("singular of null?");
        return in_ring("");
    }
    while (*text == ' ') ++text;
    phrase p;
    p.set(text, std::strlen(text));
    // "potions of healing": the head's s goes, except for the boot and
    // gauntlet kinds and the Eyes.
    for (size_t i = 0; i + 5 <= p.length; ++i) {
        if (!starts_with_nocase(p.text + i, "s of ")) continue;
        // i is the index of the s, so the first i characters are the word without it.
        if (ends_with_nocase(p.text, i, "Eye") || ends_with(p.text, i, "boot") || ends_with(p.text, i, "gauntlet"))
            return in_ring(p.text);
        // Moves the tail down one place together with its terminator, which is why p.length - i
        // bytes are copied. In "potions of healing" i is 6 and the result is "potion of healing".
        std::memmove(p.text + i, p.text + i + 1, p.length - i);
        --p.length;
        return in_ring(p.text);
    }
    const size_t n = p.length;
    // Without a final s just two irregular plurals are undone, "teeth" and "fungi"; other text
    // comes back as it was.
    if (!p.ends("s")) {
        if (p.ends("teeth")) {
            p.cut(4);
            p.add("ooth");
        } else if (p.ends("fungi")) {
            p.cut(1);
            p.add("us");
        }
        return in_ring(p.text);
    }
    if (!p.ends("es")) {
        // Endings that look plural but are left alone: words already singular, such as "fungus",
        // and names used in the plural, such as "boots".
        static const char *const keep[] = {"boots", "gauntlets", "tricks", "paralysis", "glass", "ness",
                                           "shape changers", "detect monsters", "eucalyptus", "iron bars",
                                           "aklys", "fungus"};
        bool unchanged = ends_with_nocase(p.text, n, "Aesculapius");
        for (const char *word : keep) unchanged = unchanged || p.ends(word);
        if (!unchanged) p.cut(1);
        return in_ring(p.text);
    }
    if (p.ends("ies")) {
        // These lose the s alone, "pies" giving "pie"; the other branch turns "rubies" into
        // "ruby".
        if (p.ends("cookies") || p.ends("pies")) {
            p.cut(1);
        } else {
            p.cut(3);
            p.add("y");
        }
    } else if (p.ends("knives")) {
        p.cut(3);
        p.add("fe");
    } else if (p.ends("staves")) {
        p.cut(3);
        p.add("ff");
    } else if (ends_with_nocase(p.text, n, "leaves")) {
        p.cut(3);
        p.add("f");
    } else if (p.ends("vortices")) {
        p.cut(4);
        p.add("ex");
    } else if (p.ends("boxes") || p.ends("ches")) {
        // Here the e belongs to the plural, so two letters go: "boxes" gives "box" and "torches"
        // gives "torch". The final branch keeps the e, as in "axes" to "axe".
        p.cut(2);
    } else if (p.ends("gloves") || p.ends("lenses") || p.ends("shoes") || p.ends("scales")) {
        // these stay
    } else {
        p.cut(1);
    }
    return in_ring(p.text);
}

// Expects the verb in its plural form, which is returned as it stands for a plural subject and
// inflected otherwise. A null subject, or one starting with "a " or "an ", counts as singular.
const char *verb_for_subject(const char *subject, const char *verb) {
    if (!verb) verb = "";
    if (subject && !starts_with_nocase(subject, "a ") && !starts_with_nocase(subject, "an ")) {
        size_t head = std::strlen(subject);
        for (const char *p = subject; *p; ++p) {
            bool at_joint = false;
            for (const char *joint : verb_joints) at_joint = at_joint || starts_with(p, joint);
            if (at_joint) {
                head = static_cast<size_t>(p - subject);
                break;
            }
        }
        bool plural = false;
        // A final s marks a plural unless it follows u or s, so "daggers" is plural while "fungus"
        // and "glass" are singular.
        if (head > 1 && subject[head - 1] == 's' && subject[head - 2] != 'u' && subject[head - 2] != 's')
            plural = true;
        if (ends_with(subject, head, "eeth") || ends_with(subject, head, "feet") || ends_with(subject, head, "ia") ||
            ends_with(subject, head, "ae"))
            plural = true;
        // Takes back a wrong guess for words such as "paralysis". It must follow both ending
        // tests, and the pronoun test comes after it.
        if (plural && is_singular_s_word(subject, head)) plural = false;
        if (loose_compare(subject, "they", nullptr, true) || loose_compare(subject, "you", nullptr, true))
            plural = true;
        if (plural) return in_ring(verb);
    }
    if (std::strcmp(verb, "are") == 0) return in_ring("is");
    if (std::strcmp(verb, "have") == 0) return in_ring("has");
    phrase v;
    v.set(verb, std::strlen(verb));
    char last = v.length ? v.text[v.length - 1] : '\0';
    // The two-letter test covers "go" and "do", giving "goes" and "does". An empty verb matches
    // none of the branches and stays empty.
    if (last == 'z' || last == 'x' || last == 's' || v.ends("ch") || v.ends("sh") || (v.length == 2 && last == 'o')) {
        v.add("es");
    } else if (last == 'y' && v.length >= 2 && !is_vowel(v.text[v.length - 2])) {
        v.cut(1);
        v.add("ies");
    } else if (v.length > 0) {
        v.add("s");
    }
    return in_ring(v.text);
}

bool object_is_plural(const object *o) {
    // The Eyes of the Overworld, one object, take the plural of their name.
    return o->quantity != 1 || o->artifact == art_eyes_of_the_overworld;
}

const char *verb_for_object(const object *o, const char *verb) {
    // A single object needs no subject text, so null goes straight to the singular forms.
    if (!object_is_plural(o)) return verb_for_subject(nullptr, verb);
    return in_ring(verb ? verb : "");
}

const char *counted_name_with_verb(object *o, const char *verb) {
    const char *name = short_name_or_corpse(o);
    char *buffer = next_name_buffer();
    int n = o->quantity == 1 ? std::snprintf(buffer, name_buffer_size, "%s", name)
                             : std::snprintf(buffer, name_buffer_size, "%ld %s", static_cast<long>(o->quantity), name);
    // snprintf returns the length it wanted, which can exceed the buffer. The verb is added just
    // when the name fitted with at least one character to spare, so the offset stays inside the
    // buffer.
    if (verb && n >= 0 && n < name_buffer_size - 1)
        std::snprintf(buffer + n, name_buffer_size - n, " %s", verb_for_object(o, verb));
    return buffer;
}

const char *the_name_with_verb(object *o, const char *verb) {
    const char *name = with_article_the_cap(object_short_name(o));
    char *buffer = next_name_buffer();
    if (verb)
        std::snprintf(buffer, name_buffer_size, "%s %s", name, verb_for_object(o, verb));
    else
        std::snprintf(buffer, name_buffer_size, "%s", name);
    return buffer;
}
