// Object names. The short name goes 80 bytes into its ring buffer; the full
// description builds its prefix words separately and puts them in front of
// it. All text is assembled with bounded appends.

#include "objects/object_names.h"

#include <cstdio>
#include <cstring>

#include "combat/combat.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/options.h"
#include "core/text_utils.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "objects/random_objects.h"

// While this is true, object_full_name leaves out the notes for wielded, alternate and quivered
// objects; the rest of the description is unaffected.
bool naming_merged_weapon = false;

namespace {

// Names are handed out as pointers into this static storage, so a caller frees nothing, but a name
// is overwritten once name_ring_size more buffers have been taken. One naming call can take
// several, so copy a name that must last.
char name_ring[name_ring_size][name_buffer_size];
// Index of the buffer handed out next; it wraps to 0 at name_ring_size.
int name_ring_next = 0;

// Appends text to the zero-terminated buffer that ends `end` bytes later.
void append(char *buffer, const char *end, const char *text) {
    // Room is counted from buffer to end, so buffer may start in the middle of its storage, as
    // short names do.
    size_t room = static_cast<size_t>(end - buffer);
    size_t used = std::strlen(buffer);
    // Stops when not even one character plus the terminator fits. With a room of 10, a text of 9
    // characters is full and one of 8 can still take one more. A null text adds nothing, so
    // optional names can be passed unchecked.
    if (used + 1 >= room || !text) return;
    copy_text(buffer + used, room - used, text);
}

// The format reaches snprintf unchanged, so it must take exactly one long.
void append_format_long(char *buffer, const char *end, const char *format, long value) {
    char piece[64];
    std::snprintf(piece, sizeof piece, format, value);
    append(buffer, end, piece);
}

// The default of -1 for b means there is no second role; the b >= 0 test keeps that value from
// ever matching.
bool hero_role_is(int a, int b = -1) { return hero.own_kind == a || (b >= 0 && hero.own_kind == b); }
bool hero_is_samurai() { return hero_role_is(mk_samurai); }
bool hero_is_priest() { return hero_role_is(mk_priest, mk_priestess); }

// Whether the hero can see what it names: not blinded, with eyes in the
// current form, unless the eyewear that grants sight is worn.
bool hero_sees_objects() {
    if (hero_blind()) return false;
    // The form's number is checked before it is used for a lookup; with no valid form number the
    // eyes are not questioned.
    if (valid_kind_number(hero.polyform_kind) && kind_has1(kind_of(hero.polyform_kind), mf1::no_eyes))
        return hero_sight_kept();
    return true;
}

// An invalid number gives "thing" instead of an index outside the monster table.
const char *monster_kind_name(int n) { return valid_kind_number(n) ? monster_kinds[n].name : "thing"; }

// Judges by the first letter, not by sound. The test of *text matters because strchr also finds
// the terminator, so an empty text would otherwise count as a vowel.
bool starts_with_vowel(const char *text) { return text && *text && std::strchr("aeiouAEIOU", *text); }

// The actual name of a kind, the samurai's word for a samurai hero.
const char *actual_name(int kind) {
    if (hero_is_samurai()) {
        const char *native = native_kind_name(kind);
        if (native) return native;
    }
    const char *name = kind_actual_name(kind);
    // Never null, so the result can go straight into a %s format.
    return name ? name : "";
}

// A range test, so the dragon scale kinds must stay numbered in one unbroken run from gray to
// yellow.
bool is_dragon_scales(int kind) { return kind >= kind_gray_dragon_scales && kind <= kind_yellow_dragon_scales; }

// Tin contents that are named by the monster itself rather than as meat.
bool tin_named_by_monster(int n) { return valid_kind_number(n) && !kind_is_fleshy(kind_of(n)); }

// For armor, the skill field of the kind holds the slot passed in here. Body armor and unlisted
// slots fall through to "armor".
const char *slot_word(int slot) {
    switch (slot) {
        case slot_boots: return "boots";
        case slot_gloves: return "gloves";
        case slot_cloak: return "cloak";
        case slot_helmet: return "helmet";
        case slot_shield: return "shield";
        default: return "armor";
    }
}

// Walks the linked list and returns null when no fruit has the id, which name_food reports.
const char *fruit_with_id(int id) {
    for (const fruit_record *f = fruit_list; f; f = f->next)
        if (f->number == id) return f->name;
    return nullptr;
}

// What the naming of one object knows: the kind's actual name, its
// appearance, the name the player gave it, whether its name is known and
// whether its appearance was seen; the name grows in buf up to end.
struct naming {
    object *o;
    int kind;
    const object_kind &k;
    const char *actual;
    const char *appearance;
    // Null when the player has given the kind no name; the branches below test for that.
    const char *called;
    bool known_name;
    // A copy of the object's flag taken when the struct is built, after object_short_name may have
    // set it.
    bool seen;
    char *buf;
    // One past the last byte of the whole buffer, not the end of the text so far.
    const char *end;

    void add(const char *text) const { append(buf, end, text); }
};

// Weapons, tools and venom: the appearance until the name is known.
void name_weapon_or_tool(const naming &n) {
    // object_full_name looks for exactly this word and space, nine characters, to move it behind
    // the count and blessing words, so both places must change together.
    if (n.o->object_class == weapon_class && kind_is_missile(n.kind) && is_poisoned(n.o)) n.add("poisoned ");
    if (n.kind == kind_lenses) n.add("pair of ");
    // A kind without a separate appearance shows its actual name, so ordinary items read the same
    // whether known or not.
    const char *shown = n.appearance ? n.appearance : n.actual;
    if (!n.seen) {
        n.add(shown);
    } else if (!n.known_name && n.called) {
        n.add(shown);
        n.add(" called ");
        n.add(n.called);
    } else if (!n.known_name) {
        n.add(shown);
    } else {
        n.add(n.actual);
    }
    if (n.kind == kind_figurine) {
        char piece[name_buffer_size];
        const char *m = monster_kind_name(n.o->corpse_kind);
        // The "n" completes the article: "orc" gives " of an orc", "newt" gives " of a newt".
        std::snprintf(piece, sizeof piece, " of a%s %s", starts_with_vowel(m) ? "n" : "", m);
        n.add(piece);
    }
}

void name_armor(const naming &n) {
    // Scales return early, so neither the player's name for the kind nor its known state changes
    // their text.
    if (is_dragon_scales(n.kind)) {
        char piece[name_buffer_size];
        std::snprintf(piece, sizeof piece, "set of %s", n.actual);
        n.add(piece);
        return;
    }
    // Comes before the branches, so it precedes whichever name they choose, as in "pair of boots
    // called X".
    if (n.k.skill == slot_boots || n.k.skill == slot_gloves) n.add("pair of ");
    // An unseen shield of these kinds gets a general word, even if the kind's name is known,
    // because the hero has not seen which one it is. The order of the tests is what ensures this.
    if (!n.seen && (n.kind == kind_elven_shield || n.kind == kind_uruk_hai_shield || n.kind == kind_orcish_shield)) {
        n.add("shield");
    } else if (!n.seen && n.kind == kind_shield_of_reflection) {
        n.add("smooth shield");
    } else if (n.known_name) {
        n.add(n.actual);
    } else if (n.called) {
        n.add(slot_word(n.k.skill));
        n.add(" called ");
        n.add(n.called);
    } else {
        n.add(n.appearance ? n.appearance : n.actual);
    }
}

// Rings and wands: "ring", "ring of X", "ring called X" or "X ring".
void name_ring_or_wand(const naming &n, const char *word) {
    // Not having seen the object outranks knowing its kind, so even an identified kind yields the
    // bare word here.
    if (!n.seen) {
        n.add(word);
    } else if (n.known_name) {
        n.add(word);
        n.add(" of ");
        n.add(n.actual);
    } else if (n.called) {
        n.add(word);
        n.add(" called ");
        n.add(n.called);
    } else {
        n.add(n.appearance ? n.appearance : "");
        n.add(" ");
        n.add(word);
    }
}

void name_amulet(const naming &n) {
    if (!n.seen) {
        n.add("amulet");
    } else if (n.kind == kind_fake_amulet || n.kind == kind_amulet_of_vadova) {
        // These two kinds go by the object's own known flag, not by the kind's. Until that flag is
        // set, the imitation and the real one are both shown by appearance.
        n.add(n.o->known ? n.actual : (n.appearance ? n.appearance : n.actual));
    } else if (n.known_name) {
        n.add(n.actual);
    } else if (n.called) {
        n.add("amulet called ");
        n.add(n.called);
    } else {
        n.add(n.appearance ? n.appearance : "");
        n.add(" amulet");
    }
}

void name_food(const naming &n) {
    if (n.kind == kind_slime_mold) {
        // For this food, the enchantment field holds the id of a fruit. An id missing from the
        // list is reported and nothing is appended.
        const char *fruit = fruit_with_id(n.o->enchantment);
        if (fruit)
            n.add(fruit);
        else
            impossible("Bad fruit #%d?", n.o->enchantment);
        return;
    }
    if (n.kind == kind_tin && n.o->known) {
        // A known tin is described by its fields in this order: a positive enchantment means
        // spinach, then a negative corpse_kind means empty, and anything else names the monster
        // inside.
        if (n.o->enchantment > 0) {
            n.add(n.actual);
            n.add(" of spinach");
        } else if (n.o->corpse_kind < 0) {
            n.add("empty tin");
        } else {
            char piece[name_buffer_size];
            n.add(n.actual);
            // Fleshy monsters get the word "meat", as in " of newt meat"; others are named alone.
            // An invalid number becomes " of thing meat".
            std::snprintf(piece, sizeof piece, tin_named_by_monster(n.o->corpse_kind) ? " of %s" : " of %s meat",
                          monster_kind_name(n.o->corpse_kind));
            n.add(piece);
        }
        return;
    }
    // Other food, and tins not yet known, use the actual name without asking whether the kind is
    // known.
    n.add(n.actual);
}

void name_potion(const naming &n) {
    // For potions the erosion field marks dilution, which shows only once the potion has been
    // seen.
    if (n.seen && n.o->erosion) n.add("diluted ");
    if (n.seen && !n.known_name && !n.called) {
        n.add(n.appearance ? n.appearance : "");
        n.add(" potion");
        return;
    }
    n.add("potion");
    if (!n.seen) return;
    if (!n.known_name) {
        n.add(" called ");
        // The player's name cannot be null here: a seen, unknown potion without one returned
        // earlier with its appearance.
        n.add(n.called);
        return;
    }
    n.add(" of ");
    // Holy or unholy becomes part of the name, giving "potion of holy water" when the kind's name
    // is water. object_full_name then leaves out "blessed" or "cursed", so the fact is not told
    // twice.
    if (n.kind == kind_potion_water && n.o->blessing_known && (n.o->blessed || n.o->cursed))
        n.add(n.o->blessed ? "holy " : "unholy ");
    n.add(n.actual);
}

void name_scroll(const naming &n) {
    // Scroll kinds without the magic flag put the appearance in front, as in "X scroll"; magic
    // ones go on to "scroll labeled X".
    if (n.seen && !n.known_name && !n.called && !(n.k.flags & kf_magic)) {
        n.add(n.appearance ? n.appearance : "");
        n.add(" scroll");
        return;
    }
    n.add("scroll");
    if (!n.seen) return;
    if (n.known_name) {
        n.add(" of ");
        n.add(n.actual);
    } else if (n.called) {
        n.add(" called ");
        n.add(n.called);
    } else {
        n.add(" labeled ");
        n.add(n.appearance ? n.appearance : "");
    }
}

void name_spellbook(const naming &n) {
    if (!n.seen) {
        n.add("spellbook");
    } else if (!n.known_name) {
        if (n.called) {
            n.add("spellbook called ");
            n.add(n.called);
        } else {
            n.add(n.appearance ? n.appearance : "");
            n.add(" spellbook");
        }
    } else if (n.kind == kind_book_of_the_dead) {
        n.add(n.actual);
    } else {
        n.add("spellbook of ");
        n.add(n.actual);
    }
}

void name_gem(const naming &n) {
    const char *word = kind_material(n.kind) == mat_stone ? "stone" : "gem";
    if (!n.seen) {
        n.add(word);
    } else if (!n.known_name) {
        char piece[name_buffer_size];
        const char *u = n.called;
        // One format serves two orders: with a player's name X it gives "gem called X", without
        // one the appearance and then the word, as in "white gem".
        std::snprintf(piece, sizeof piece, "%s%s%s", u ? word : (n.appearance ? n.appearance : ""),
                      u ? " called " : " ", u ? u : word);
        n.add(piece);
    } else {
        n.add(n.actual);
        int kind = n.kind;
        // These gemstones have names that stand alone; other gemstones take " stone" after them,
        // and flint takes it by its own test. kind_name_text repeats this list, so change both
        // together.
        bool bare = kind == kind_dilithium_crystal || kind == kind_diamond || kind == kind_ruby ||
                    kind == kind_sapphire || kind == kind_black_opal || kind == kind_emerald || kind == kind_opal;
        if (kind == kind_flint || (kind_material(kind) == mat_gemstone && !bare)) n.add(" stone");
    }
}

// Boulders and statues; a statue names the monster it shows.
void name_rock(const naming &n) {
    if (n.kind != kind_statue) {
        n.add(n.actual);
        return;
    }
    const char *m = monster_kind_name(n.o->corpse_kind);
    const char *article = starts_with_vowel(m) ? "an " : "a ";
    if (valid_kind_number(n.o->corpse_kind)) {
        const monster_kind *mk = kind_of(n.o->corpse_kind);
        // A proper name takes no article even if the monster is also unique; the unique test comes
        // second for that reason. Others keep "a" or "an" by their first letter.
        if (kind_has2(mk, mf2::proper_name))
            article = "";
        else if (kind_is_unique(mk))
            article = "the ";
    }
    // The lowest bit of a statue's enchantment marks it as historic, and only an archeologist hero
    // is told.
    bool historic = hero_role_is(mk_archeologist) && (n.o->enchantment & 1);
    char piece[name_buffer_size];
    std::snprintf(piece, sizeof piece, "%s%s of %s%s", historic ? "historic " : "", n.actual, article, m);
    n.add(piece);
}

// The short name without its plural, own name and leading-"the" steps,
// appended to buffer.
void name_by_class(object *o, char *buf, const char *end) {
    // The kind indexes the table without a range check, so the caller must pass an object with a
    // valid kind.
    const int kind = o->kind;
    const object_kind &k = object_kinds[kind];
    // The struct is filled by position, so these values must stay in the order of its fields.
    const naming n{o,   kind, k, actual_name(kind), kind_appearance(kind), k.user_name, (k.flags & kf_name_known) != 0,
                   o->appearance_seen, buf, end};
    switch (o->object_class) {
        case weapon_class:
        case tool_class:
        case venom_class: name_weapon_or_tool(n); break;
        case armor_class: name_armor(n); break;
        case ring_class: name_ring_or_wand(n, "ring"); break;
        case amulet_class: name_amulet(n); break;
        case food_class: name_food(n); break;
        case potion_class: name_potion(n); break;
        case scroll_class: name_scroll(n); break;
        case spellbook_class: name_spellbook(n); break;
        case wand_class: name_ring_or_wand(n, "wand"); break;
        case gem_class: name_gem(n); break;
        case coin_class:
        case chain_class: n.add(n.actual); break;
        case rock_class: name_rock(n); break;
        case ball_class:
            // Any weight above the one in the kind's table entry earns "very", however small the
            // difference.
            n.add(o->weight > object_kinds[kind].weight ? "very heavy iron ball" : "heavy iron ball");
            break;
        default: {
            char piece[name_buffer_size];
            // An object of an unhandled class still gets a name, one that shows its class, kind
            // and enchantment for diagnosis.
            std::snprintf(piece, sizeof piece, "glorkum %d %d %d", o->object_class, kind, o->enchantment);
            n.add(piece);
            break;
        }
    }
}

}  // namespace

// Hands out the buffers in turn, emptied so that append can start on them at once. It never waits
// or fails; it reuses the oldest buffer.
char *next_name_buffer() {
    char *buffer = name_ring[name_ring_next];
    name_ring_next = (name_ring_next + 1) % name_ring_size;
    buffer[0] = '\0';
    return buffer;
}

// Writes the prefix into the bytes just before text and returns the new start. The text must begin
// at least name_prefix_room bytes into its buffer, as object_short_name arranges; the check
// compares with that constant and cannot see the real room.
char *prepend_prefix(char *text, const char *prefix) {
    size_t n = std::strlen(prefix);
    if (n > static_cast<size_t>(name_prefix_room)) {
        impossible("PREFIX too short (for %d).", static_cast<int>(n));
        return text;
    }
    text -= n;
    // The terminator is left out on purpose: it would overwrite the first letter of the name.
    std::memcpy(text, prefix, n);
    return text;
}

// Returns null for a kind without a word of its own, and actual_name then falls back to the
// ordinary name. It does not test the hero's role itself; the caller does.
const char *native_kind_name(int kind) {
    static const struct {
        int kind;
        const char *name;
    } native_names[] = {
        {kind_short_sword, "wakizashi"}, {kind_broadsword, "ninja-to"},  {kind_flail, "nunchaku"},
        {kind_glaive, "naginata"},       {kind_lock_pick, "osaku"},      {kind_wooden_harp, "koto"},
        {kind_knife, "shito"},           {kind_plate_mail, "tanko"},     {kind_helmet, "kabuto"},
        {kind_leather_gloves, "yugake"}, {kind_food_ration, "gunyoki"}, {kind_potion_booze, "sake"},
    };
    for (const auto &row : native_names)
        if (row.kind == kind) return row.name;
    return nullptr;
}

// Naming also updates the object's known, appearance_seen and blessing_known flags, so this is not
// a pure query and the object cannot be const. The result points into a ring buffer.
char *object_short_name(object *o) {
    char *buffer = next_name_buffer();
    // Leaves name_prefix_room bytes free in front, which prepend_prefix later fills without moving
    // the name.
    char *buf = buffer + name_prefix_room;
    const char *end = buffer + name_buffer_size;
    buf[0] = '\0';
    const object_kind &k = object_kinds[o->kind];
    // For a unique kind that uses the known flag, the object cannot count as known while the
    // kind's name is not.
    if (!(k.flags & kf_name_known) && (k.flags & kf_uses_known) && (k.flags & kf_unique)) o->known = false;
    // Seeing is remembered on the object: a later naming by a blinded hero still finds the flag
    // set.
    if (hero_sees_objects()) o->appearance_seen = true;
    if (hero_is_priest()) o->blessing_known = true;
    // Must follow the flag updates above, since has_proper_name reads known and appearance_seen.
    // Such an object goes by its own name alone, without kind, plural or " named ".
    if (has_proper_name(o)) {
        append(buf, end, object_own_name(o));
        return buf;
    }
    name_by_class(o, buf, end);
    // A count of 0 also takes the plural.
    if (o->quantity != 1) {
        // The name is copied out first because buf is emptied before the plural is written back.
        // This happens before " named " is added, so the own name stays as given.
        char single[name_buffer_size];
        copy_text(single, sizeof single, buf);
        buf[0] = '\0';
        append(buf, end, plural_of(single));
    }
    if (o->name_length && o->appearance_seen) {
        append(buf, end, " named ");
        append(buf, end, object_own_name(o));
    }
    // Callers add their own article, so a leading one is skipped by moving the pointer, which
    // leaves the bytes in front free.
    if (starts_with_nocase(buf, "the ")) buf += 4;
    return buf;
}

// Adds to what prefix already holds. The pointer must be the start of a buffer of name_buffer_size
// bytes, because the end is worked out from it.
void erosion_words(const object *o, char *prefix) {
    const char *end = prefix + name_buffer_size;  // prefix is a name buffer
    int material = kind_material(o->kind);
    bool iron = material == mat_iron, copper = material == mat_copper;
    bool burns = object_can_burn(o), rots = object_can_rot(o);
    bool crysknife = o->kind == kind_crysknife;
    if (!iron && !copper && !burns && !rots && !crysknife) return;
    // Indexed by the erosion degree: 1 adds no word, 2 "very" and 3 "thoroughly", so iron with
    // erosion 2 reads "very rusty ". Masking with 3 keeps the index inside the table.
    static const char *const degree[] = {"", "", "very ", "thoroughly "};
    if (!crysknife) {
        if (o->erosion) {
            append(prefix, end, degree[o->erosion & 3]);
            append(prefix, end, iron ? "rusty " : "burnt ");
        }
        if (o->erosion2) {
            append(prefix, end, degree[o->erosion2 & 3]);
            append(prefix, end, (copper || iron) ? "corroded " : "rotted ");
        }
    }
    // Protection is shown only when the object has it and the hero knows. The first matching
    // material wins, so iron that could also burn is called rustproof.
    if (o->proofing_known && o->erodeproof) {
        if (crysknife)
            append(prefix, end, "fixed ");
        else if (iron)
            append(prefix, end, "rustproof ");
        else if (copper)
            append(prefix, end, "corrodeproof ");
        else if (burns)
            append(prefix, end, "fireproof ");
    }
}

// Three parts are joined: the short name already in a ring buffer, notes in parentheses added
// after it, and prefix words gathered in a local buffer. The words are appended in reading order:
// count or article, blessing, grease, then what the class adds.
char *object_full_name(object *o) {
    // Must run first: it may change known, appearance_seen and blessing_known, which the code
    // below reads.
    char *text = object_short_name(o);
    char prefix[name_buffer_size] = "";
    const char *end = prefix + sizeof prefix;
    const object_kind &k = object_kinds[o->kind];
    const bool known_name = (k.flags & kf_name_known) != 0;
    char *text_end = text + std::strlen(text);
    // Room left behind the short name for the notes.
    const char *text_limit = text - name_prefix_room + name_buffer_size;
    (void)text_end;

    bool put_back_poisoned = false;
    // The word is taken off the front so that it can return after the blessing: "poisoned darts"
    // becomes "2 uncursed poisoned +0 darts", not "2 uncursed +0 poisoned darts".
    if (std::strncmp(text, "poisoned ", 9) == 0 && is_poisoned(o)) {
        text += 9;
        put_back_poisoned = true;
    }
    if (o->quantity != 1) {
        append_format_long(prefix, end, "%ld ", static_cast<long>(o->quantity));
    } else if (has_proper_name(o) || proper_unique_item(o)) {
        append(prefix, end, "the ");
        // An object's own name may begin with "the", so it is dropped to avoid saying it twice.
        if (starts_with_nocase(text, "the ")) text += 4;
    } else {
        // A provisional article; the end of the method turns it into "an" once the following word
        // is settled.
        append(prefix, end, "a ");
    }
    // name_potion already says holy or unholy for this water.
    bool holy_water = o->kind == kind_potion_water && known_name && (o->blessed || o->cursed);
    if (o->blessing_known && o->object_class != coin_class && !holy_water) {
        if (o->cursed) {
            append(prefix, end, "cursed ");
        } else if (o->blessed) {
            append(prefix, end, "blessed ");
        } else {
            // "uncursed" is left out where a shown charge count already tells that the object is
            // well known. It is also left out for the two amulets, and for priests, who learn the
            // blessing of whatever they name, so that silence means uncursed.
            bool number_tells = o->known && (k.flags & kf_charged) && o->object_class != armor_class &&
                                o->object_class != ring_class;
            bool amulet = o->kind == kind_fake_amulet || o->kind == kind_amulet_of_vadova;
            if (!number_tells && !amulet && !hero_is_priest()) append(prefix, end, "uncursed ");
        }
    }
    if (o->greased) append(prefix, end, "greased ");

    char number[16];
    std::snprintf(number, sizeof number, "%s ", signed_number_text(o->enchantment));
    char note[128];
    auto add_note = [&](const char *s) { append(text, text_limit, s); };
    switch (o->object_class) {
        case weapon_class:
            // The word removed from the short name goes back here, before the erosion words and
            // the number.
            if (put_back_poisoned) append(prefix, end, "poisoned ");
            erosion_words(o, prefix);
            if (o->known) append(prefix, end, number);
            break;
        case armor_class:
            // Tested before the ordinary worn bits, so armor merged with the skin gets that note
            // alone.
            if (o->worn_mask & worn_skin_armor)
                add_note(" (embedded in your skin)");
            else if (o->worn_mask & (worn_bit_armor | worn_bit_cloak | worn_bit_helmet | worn_bit_shield | worn_bit_gloves | worn_bit_boots | worn_bit_shirt))
                add_note(" (being worn)");
            erosion_words(o, prefix);
            if (o->known) append(prefix, end, number);
            break;
        case ring_class:
            erosion_words(o, prefix);
            if (o->worn_mask & (worn_bit_left_ring | worn_bit_right_ring)) {
                std::snprintf(note, sizeof note, " (on %s %s)", (o->worn_mask & worn_bit_left_ring) ? "left" : "right",
                              hero_body_part(body_hand));
                add_note(note);
            }
            // Uncharged rings show no number even when known.
            if (o->known && (k.flags & kf_charged)) append(prefix, end, number);
            break;
        case amulet_class:
            if (o->worn_mask & worn_bit_amulet) add_note(" (being worn)");
            break;
        case tool_class: {
            bool weapon_tool = o->kind == kind_pick_axe || o->kind == kind_grappling_hook || o->kind == kind_unicorn_horn;
            // Tools used as weapons get their erosion words further down, next to the number;
            // adding them here too would say them twice.
            if (!weapon_tool) erosion_words(o, prefix);
            if (o->worn_mask & (worn_bit_eyewear | worn_bit_saddle)) {
                add_note(" (being worn)");
            } else if (o->kind == kind_leash && o->corpse_kind != 0) {
                add_note(" (in use)");
            } else if (weapon_tool) {
                erosion_words(o, prefix);
                if (o->known) append(prefix, end, number);
            } else if (o->kind == kind_candelabrum) {
                char count[16];
                if (o->enchantment)
                    std::snprintf(count, sizeof count, "%d", o->enchantment);
                else
                    std::snprintf(count, sizeof count, "no");
                // The enchantment counts the candles. Seven, lit, gives " (7 candles, lit)"; one,
                // unlit, " (1 candle attached)"; none " (no candles attached)".
                std::snprintf(note, sizeof note, " (%s candle%s%s)", count, o->enchantment == 1 ? "" : "s",
                              o->lit ? ", lit" : " attached");
                add_note(note);
            } else if (is_candle_kind(o->kind) || o->kind == kind_oil_lamp ||
                       o->kind == kind_brass_lantern || o->kind == kind_magic_lamp) {
                bool candle = is_candle_kind(o->kind);
                // The limit is 20 times the kind's cost: at a cost of 10, a candle with an age of
                // 199 is partly used and one with 200 is not.
                if (candle && o->age < 20L * k.cost) append(prefix, end, "partly used ");
                if (o->lit) add_note(" (lit)");
            } else if ((k.flags & kf_charged) && o->known) {
                // The recharge count stands before the charges: recharged once with 4 left reads "
                // (1:4)".
                std::snprintf(note, sizeof note, " (%d:%d)", o->recharged, o->enchantment);
                add_note(note);
            }
            break;
        }
        case food_class:
            if (o->eaten) append(prefix, end, "partly eaten ");
            if (o->kind == kind_corpse && valid_kind_number(o->corpse_kind)) {
                const monster_kind *mk = kind_of(o->corpse_kind);
                if (kind_is_unique(mk)) {
                    char rewritten[name_buffer_size];
                    // For a unique monster the prefix is replaced, not extended, so the count,
                    // article and blessing words gathered so far are dropped. That is why "partly
                    // eaten " is added again here. A proper name goes without "the".
                    std::snprintf(rewritten, sizeof rewritten, "%s%s %s", kind_has2(mk, mf2::proper_name) ? "" : "the ",
                                  make_possessive(mk->name), o->eaten ? "partly eaten " : "");
                    copy_text(prefix, sizeof prefix, rewritten);
                } else {
                    append(prefix, end, mk->name);
                    append(prefix, end, " ");
                }
            } else if (o->kind == kind_egg && valid_kind_number(o->corpse_kind) &&
                       (o->known || egg_kind_seen(o->corpse_kind))) {
                append(prefix, end, kind_of(o->corpse_kind)->name);
                append(prefix, end, " ");
                // On an egg, a nonzero enchantment marks one laid by the hero.
                if (o->enchantment) add_note(" (laid by you)");
            }
            if (o->kind == kind_meat_ring) {
                // This food can be worn as a ring, so it repeats the hand note of the ring class.
                if (o->worn_mask & (worn_bit_left_ring | worn_bit_right_ring)) {
                    std::snprintf(note, sizeof note, " (on %s %s)", (o->worn_mask & worn_bit_left_ring) ? "left" : "right",
                                  hero_body_part(body_hand));
                    add_note(note);
                }
                if (o->known) append(prefix, end, number);
            }
            break;
        case potion_class:
            if (o->kind == kind_potion_oil && o->lit) add_note(" (lit)");
            break;
        case wand_class:
            erosion_words(o, prefix);
            if (o->known) {
                std::snprintf(note, sizeof note, " (%d:%d)", o->recharged, o->enchantment);
                add_note(note);
            }
            break;
        case ball_class:
        case chain_class:
            erosion_words(o, prefix);
            if (o->object_class == ball_class && (o->worn_mask & worn_bit_ball)) add_note(" (chained to you)");
            break;
        default:
            break;
    }
    if (!naming_merged_weapon) {
        if (o->worn_mask & worn_bit_weapon) {
            // A single weapon names the hand, or hands if it needs two; a stack just says wielded.
            if (o->quantity == 1) {
                bool two_handed = is_two_handed(o);
                const char *hand = hero_body_part(body_hand);
                std::snprintf(note, sizeof note, " (weapon in %s)", two_handed ? plural_of(hand) : hand);
            } else {
                std::snprintf(note, sizeof note, " (wielded)");
            }
            add_note(note);
        }
        if (o->worn_mask & worn_bit_secondary_weapon) {
            // The same worn bit has two meanings: the second weapon in two-weapon fighting, or one
            // merely kept ready.
            if (hero.two_weapon) {
                std::snprintf(note, sizeof note, " (wielded in other %s)", hero_body_part(body_hand));
                add_note(note);
            } else {
                add_note(" (alternate weapon; not wielded)");
            }
        }
        if (o->worn_mask & worn_bit_quiver) add_note(" (in quiver)");
    }
    if (o->unpaid) {
        long price = unpaid_cost(o);
        int x, y;
        // The order matters: x and y are used only after the position lookup has succeeded. A
        // container lying for sale on a shop floor adds the value of its contents to the price.
        if (o->contents && object_map_position(o, &x, &y, 3) && on_shop_floor_for_sale(x, y)) {
            monster *keeper = shopkeeper_at(x, y);
            if (keeper) price += contained_value(o, keeper);
        }
        std::snprintf(note, sizeof note, " (unpaid, %ld %s)", price, currency_word(price));
        add_note(note);
    }
    // With nothing but the article in the prefix, the name itself decides between "a" and "an".
    if (std::strcmp(prefix, "a ") == 0) {
        bool vowel = std::strchr("aeiouAEIOU", text[0]) && text[0];
        // These words start with a vowel letter but a consonant sound, so "a unicorn horn" keeps
        // its article.
        if (vowel && std::strncmp(text, "uranium", 7) != 0 && std::strncmp(text, "unicorn", 7) != 0 &&
            std::strncmp(text, "eucalyptus", 10) != 0)
            std::snprintf(prefix, sizeof prefix, "an ");
    } else if (std::strncmp(prefix, "a ", 2) == 0) {
        // Otherwise the word after the article decides: "a uncursed " becomes "an uncursed ".
        char next = prefix[2];
        if (next && std::strchr("aeiouAEIOU", next)) {
            char rest[name_buffer_size];
            // The rest is copied first because snprintf must not read from the buffer it is
            // writing.
            copy_text(rest, sizeof rest, prefix + 2);
            std::snprintf(prefix, sizeof prefix, "an %s", rest);
        }
    }
    return prepend_prefix(text, prefix);
}

char *object_full_name_cap(object *o) {
    char *name = object_full_name(o);
    // Changes the name in place, in its ring buffer.
    capitalize_first(name);
    return name;
}

// Names a kind rather than an object, so no object flag plays a part. The text starts at the very
// beginning of its buffer, leaving no room for prepend_prefix.
const char *kind_name_text(int kind) {
    char *buffer = next_name_buffer();
    const char *end = buffer + name_buffer_size;
    const object_kind &k = object_kinds[kind];
    const char *a = actual_name(kind);
    const char *d = kind_appearance(kind);
    const char *u = k.user_name;
    const bool known_name = (k.flags & kf_name_known) != 0;
    char piece[name_buffer_size];
    // Adds the player's name and, if asked, the appearance: an unknown wand called X with
    // appearance Y reads "wand called X (Y)".
    auto called_and_appearance = [&](bool with_appearance) {
        if (u) {
            append(buffer, end, " called ");
            append(buffer, end, u);
        }
        if (with_appearance && d) {
            std::snprintf(piece, sizeof piece, " (%s)", d);
            append(buffer, end, piece);
        }
    };
    auto gem_word = [&]() {
        if (k.object_class != gem_class) return;
        append(buffer, end, kind_material(kind) == mat_stone ? " stone" : " gem");
    };
    switch (k.object_class) {
        case ring_class:
        case potion_class:
        case scroll_class:
        case spellbook_class:
        case wand_class:
        case coin_class: {
            // Indexed by the class number, so the order must follow the class values; empty
            // entries belong to classes that do not reach this case.
            static const char *const class_words[class_count] = {"", "", "", "", "ring", "", "", "", "potion",
                                                                 "scroll", "spellbook", "wand", "coin"};
            // A known unique kind goes by its name alone, without the class word.
            if (known_name && (k.flags & kf_unique)) {
                append(buffer, end, a);
            } else {
                append(buffer, end, class_words[k.object_class]);
                if (known_name) {
                    append(buffer, end, " of ");
                    append(buffer, end, a);
                }
            }
            called_and_appearance(true);
            break;
        }
        case amulet_class:
            append(buffer, end, known_name ? a : "amulet");
            called_and_appearance(true);
            break;
        default:
            if (!known_name) {
                append(buffer, end, d ? d : a);
                gem_word();
                // The appearance already serves as the name here, so it is not repeated in
                // parentheses.
                called_and_appearance(false);
            } else {
                append(buffer, end, a);
                if (k.object_class == gem_class) {
                    bool bare = kind == kind_dilithium_crystal || kind == kind_diamond || kind == kind_ruby ||
                                kind == kind_sapphire || kind == kind_black_opal || kind == kind_emerald ||
                                kind == kind_opal;
                    if (kind == kind_flint || (kind_material(kind) == mat_gemstone && !bare))
                        append(buffer, end, " stone");
                }
                called_and_appearance(true);
            }
            break;
    }
    return buffer;
}

const char *kind_base_name(int kind) {
    char *kept = object_kinds[kind].user_name;
    // Hiding the player's name makes kind_name_text leave out " called ". The field belongs to the
    // shared kind table, so it is put back as soon as the text is built.
    object_kinds[kind].user_name = nullptr;
    const char *text = kind_name_text(kind);
    object_kinds[kind].user_name = kept;
    char *buffer = next_name_buffer();
    copy_text(buffer, name_buffer_size, text);
    // Cuts off the appearance in parentheses: "wand (oak)" becomes "wand".
    char *paren = std::strstr(buffer, " (");
    if (paren) *paren = '\0';
    return buffer;
}

// Unlike the short name, this tells which monster the corpse was. With singular set, the quantity
// is ignored.
const char *corpse_name(const object *o, bool singular) {
    char *buffer = next_name_buffer();
    std::snprintf(buffer, name_buffer_size, "%s corpse", monster_kind_name(o->corpse_kind));
    if (!singular && o->quantity > 1) return plural_of(buffer);
    return buffer;
}

const char *short_name_or_corpse(object *o) {
    if (o->kind == kind_corpse) return corpse_name(o, false);
    return object_short_name(o);
}

const char *name_as_single(object *o, naming_operation name) {
    // Corpses bypass object_short_name here just as in short_name_or_corpse, so the monster is
    // still named; other naming operations run normally.
    if (o->kind == kind_corpse && name == object_short_name) return corpse_name(o, true);
    int32_t quantity = o->quantity;
    // The quantity is changed only for the length of the call, so the naming operation must not
    // rely on the real count.
    o->quantity = 1;
    const char *text = name(o);
    o->quantity = quantity;
    return text;
}

const char *name_from_afar(object *o, naming_operation name) {
    uint32_t kept = hero.properties[prop_blinded].intrinsic;
    // Names the object as a blinded hero would, so that the look does not mark it as seen. The
    // timeout bits become 1, the other bits stay, and the old value is restored after the call.
    hero.properties[prop_blinded].intrinsic = (kept & ~timeout_mask) | 1;
    const char *text = name(o);
    hero.properties[prop_blinded].intrinsic = kept;
    return text;
}

// True for an artifact, not of a unique kind, that is seen, known and carries a name.
// object_short_name then uses that name alone and object_full_name gives it "the".
bool has_proper_name(const object *o) {
    return o->appearance_seen && o->known && o->name_length && o->artifact &&
           !kind_has(o->kind, kf_unique);
}

bool proper_unique_item(const object *o) {
    if (!o->appearance_seen) return false;
    // The imitation takes "the" until it is known, and the real amulet, if flagged unique, takes
    // it even while unknown, so the article does not tell them apart.
    if (o->kind == kind_fake_amulet) return !o->known;
    return kind_has(o->kind, kf_unique) && (o->known || o->kind == kind_amulet_of_vadova);
}

// Returns 1 while something is left to learn and 0 otherwise.
int not_fully_identified(const object *o) {
    if (!o->known || !o->appearance_seen || !o->blessing_known || !kind_has(o->kind, kf_name_known)) return 1;
    // An artifact still to be discovered counts as unfinished even when the object's flags are all
    // set.
    if (o->artifact && artifact_undiscovered(o->artifact)) return 1;
    if (o->proofing_known) return 0;
    bool erodable_class = o->object_class == armor_class || o->object_class == weapon_class ||
                          o->object_class == ball_class || o->kind == kind_pick_axe ||
                          o->kind == kind_grappling_hook || o->kind == kind_unicorn_horn;
    int material = kind_material(o->kind);
    // Unknown proofing matters only for these classes, and only when the object is iron or copper
    // or can burn.
    bool erodable = erodable_class && (material == mat_iron || material == mat_copper || object_can_burn(o));
    return erodable ? 1 : 0;
}

const char *object_name_for_death(object *o) {
    // The object and its kind are altered to give a fully identified name, then restored. Nothing
    // between may return early, because the kind's entry is shared by the other objects of that
    // kind.
    object saved = *o;
    object_kind &k = object_kinds[o->kind];
    uint8_t saved_flags = k.flags;
    char *saved_user_name = k.user_name;
    uint8_t saved_name_length = o->name_length;
    o->appearance_seen = o->known = true;
    o->greased = o->proofing_known = o->blessing_known = o->cursed = o->blessed = false;
    o->trapped = false;  // not poisoned
    // A name given by the player is dropped; an artifact keeps its own.
    if (!o->artifact) o->name_length = 0;
    k.flags |= kf_name_known;
    k.user_name = nullptr;
    const char *name = object_short_name(o);
    // The article is chosen before the flags are restored, because has_proper_name depends on the
    // forced ones. A stack gets none.
    const char *result = o->quantity == 1 ? (has_proper_name(o) ? with_article_the(name) : with_article_a(name)) : name;
    k.flags = saved_flags;
    k.user_name = saved_user_name;
    *o = saved;
    o->name_length = saved_name_length;
    return result;
}

const char *volley_item_name(object *o) {
    const char *name = object_short_name(o);
    // Numbers the missile only when several fly and the object is of the volley's kind: index 2
    // gives "the 2nd dart".
    if (volley_state.count > 1 && o->kind == volley_state.kind) {
        char *buffer = next_name_buffer();
        std::snprintf(buffer, name_buffer_size, "the %d%s %s", volley_state.index,
                      ordinal_suffix(volley_state.index), name);
        return buffer;
    }
    return name;
}

namespace {
// The name usually lies in a ring buffer too; a fresh one is taken here so that the two do not
// overlap.
const char *owner_phrase(object *o, const char *name, bool cap) {
    char *buffer = next_name_buffer();
    std::snprintf(buffer, 255, "%s %s", object_owner_word(o), name);
    if (cap) capitalize_first(buffer);
    return buffer;
}
}  // namespace

const char *possessive_object_name(object *o) { return owner_phrase(o, short_name_or_corpse(o), false); }
const char *possessive_object_name_cap(object *o) { return owner_phrase(o, short_name_or_corpse(o), true); }
// Based on the kind alone, so neither the object's own name nor the player's name for the kind
// appears.
const char *possessive_kind_name(object *o) { return owner_phrase(o, kind_base_name(o->kind), false); }
const char *possessive_kind_name_cap(object *o) { return owner_phrase(o, kind_base_name(o->kind), true); }

const char *fruit_name_word(bool juice) {
    const char *fruit = favourite_fruit;
    const char *of = std::strstr(fruit, " of ");
    // Keeps what follows the first " of ", skipping its four characters: "slice of pizza" becomes
    // "pizza".
    if (of) fruit = of + 4;
    const char *single = singular_of(fruit);
    char *buffer = next_name_buffer();
    std::snprintf(buffer, name_buffer_size, "%s%s", single, juice ? " juice" : "");
    return buffer;
}

const char *cloak_word(const object *o) {
    // A null cloak is allowed and gets the general word.
    if (!o) return "cloak";
    switch (o->kind) {
        case kind_mummy_wrapping: return "wrapping";
        case kind_robe: return "robe";
        case kind_alchemy_smock:
            // "smock" would give the kind away, so it needs both a known kind and a seen object.
            return (kind_has(o->kind, kf_name_known) && o->appearance_seen) ? "smock" : "apron";
        default: return "cloak";
    }
}

const char *mimicked_object_name(const monster *m) {
    // The disguise must lie strictly between the strange object and the kind count before it
    // indexes the table; otherwise the vague word at the end is used.
    if (m->disguise_type == disguise_object && m->disguise > kind_strange_object && m->disguise < object_kind_count) {
        if (m->disguise == kind_gold_piece) return "gold";
        // Looks the text up through appearance_index, not the disguise number itself, so the name
        // comes from the entry that supplies the kind's appearance.
        const char *name = kind_texts[object_kinds[m->disguise].appearance_index].name;
        if (name) return name;
    }
    return "whatcha-may-callit";
}

// Exactly 1 takes the singular; 0 and negative amounts take the plural.
const char *currency_word(long amount) { return amount == 1 ? "zorkmid" : "zorkmids"; }
