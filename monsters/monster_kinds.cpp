// Look-ups over the monster-kinds table: kind numbers, names with their
// plurals and other spellings, the little and grown-up forms, attacks, the
// predicates over kinds, and the movement words.

#include <cstdio>
#include <cstring>

#include "core/status.h"
#include "core/text_utils.h"
#include "dungeon/dungeon.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/objects.h"
#include "storage/game_end.h"

// Turns a reference into the kinds table back into its row number. A null, misaligned or
// past-the-end reference ends in panic, so there is no error value for callers to check.
int monsndx(const monster_kind *kind) {
    // Compare as integers: a reference from outside the table must not be
    // subtracted from the table's address.
    uintptr_t base = reinterpret_cast<uintptr_t>(&monster_kinds[0]);
    uintptr_t at = reinterpret_cast<uintptr_t>(kind);
    if (at < base || (at - base) % sizeof(monster_kind) != 0 ||
        (at - base) / sizeof(monster_kind) >= static_cast<uintptr_t>(monster_kind_count))
        panic("monsndx - could not index monster (%lx)", static_cast<unsigned long>(at));
    return static_cast<int>((at - base) / sizeof(monster_kind));
}

// ---------------------------------------------------------------------------
// Names

namespace {
constexpr size_t name_buffer_size = 256;

// The length of `prefix` when it begins `text`, ignoring case; 0 otherwise.
size_t prefix_length_nocase(const char *text, const char *prefix) {
    // An empty prefix also gives 0, so a caller cannot tell it from a mismatch.
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (!text[i] || to_lower_char(text[i]) != to_lower_char(prefix[i])) return 0;
    return i;
}

// What may follow a kind name in a longer text: a blank, or a plural or
// possessive ending that is the whole rest or is followed by a blank.
bool acceptable_name_rest(const char *rest) {
    if (rest[0] == ' ') return true;
    // After "newt" the rest "s" or "s corpse" passes, while "ling" does not, so a longer word is
    // not taken for a kind name it merely begins with.
    static const char *const endings[] = {"s", "'", "'s", "es"};
    for (const char *e : endings) {
        size_t n = std::strlen(e);
        if (std::strncmp(rest, e, n) == 0 && (rest[n] == '\0' || rest[n] == ' ')) return true;
    }
    return false;
}
}  // namespace

int kind_from_name(const char *text) {
    if (!text) return -1;
    // The text is rewritten below, so the work is done on a copy; anything past 255 characters is
    // cut off.
    char copy[name_buffer_size];
    std::snprintf(copy, sizeof copy, "%s", text);
    char *s = copy;
    // The blank is part of the article, so "ant" keeps its first letters. At most one article is
    // dropped.
    if (prefix_length_nocase(s, "a ")) s += 2;
    else if (prefix_length_nocase(s, "an ")) s += 3;

    size_t length = std::strlen(s);
    if (char *v = const_cast<char *>(find_substring_nocase(s, "vortices"))) {
        std::snprintf(v + 4, copy + sizeof copy - (v + 4), "ex");  // "vortices..." becomes "vortex"
    } else if (length >= 4 && ends_with_nocase(s, length, "ies") &&
               !(length > 6 && ends_with_nocase(s, length, "zombies"))) {
        // The size of 2 leaves room for the letter and its end mark: "jellies" becomes "jelly".
        // "zombies" is exempt because its singular keeps the "ie", and the ending check below
        // already accepts the extra "s".
        std::snprintf(s + length - 3, 2, "y");
    } else if (length > 3 && ends_with_nocase(s, length, "ves")) {
        std::snprintf(s + length - 3, 2, "f");
    }

    // These spellings win over the kinds table, and whatever follows a match is ignored. The first
    // fitting entry is taken, so an entry must stand before any shorter one that begins it.
    for (int i = 0; alternate_kind_names[i].text[0]; ++i)
        if (prefix_length_nocase(s, alternate_kind_names[i].text)) return alternate_kind_names[i].kind;

    int best = -1;
    size_t best_length = 0;
    // The longest fitting name wins, whatever the table's order: with both "dwarf" and "dwarf
    // lord" in it, "dwarf lords" gives the second. A name that matches the whole text returns at
    // once.
    for (int k = 0; k < monster_kind_count; ++k) {
        size_t n = prefix_length_nocase(s, monster_kinds[k].name);
        if (n == 0 || n <= best_length) continue;
        if (s[n] == '\0') return k;
        if (acceptable_name_rest(s + n)) {
            best = k;
            best_length = n;
        }
    }
    if (best >= 0) return best;
    // Rank titles are tried last, so a kind name that fits takes precedence.
    return rank_title_to_kind(s, nullptr, nullptr);
}

// Goes one step up the pairs. A kind with no grown-up form returns its own number, which
// grow_monster relies on to tell that no change of kind is due.
int grown_up_kind(int n) {
    for (const grown_up_pair *p = grown_up_pairs; p->little >= 0; ++p)
        if (p->little == n) return p->grown_up;
    return n;
}

// Where several little kinds share one grown-up kind, the first pair listed decides, so this need
// not undo grown_up_kind.
int little_kind(int n) {
    for (const grown_up_pair *p = grown_up_pairs; p->little >= 0; ++p)
        if (p->grown_up == n) return p->little;
    return n;
}

// ---------------------------------------------------------------------------
// Attacks

const attack_spec *find_attack(const monster_kind *kind, int type, int damage) {
    // A negative damage matches any damage. The result points into the kind itself, so it lasts as
    // long as the kind does.
    for (const attack_spec &a : kind->attacks)
        if (a.type == type && (damage < 0 || a.damage == damage)) {
            // An all-zero entry is no attack, even for the passive type 0.
            if (a.type == attack_passive && a.damage == 0 && a.dice == 0 && a.sides == 0) continue;
            return &a;
        }
    return nullptr;
}

const attack_spec *find_attack_by_damage(const monster_kind *kind, int damage, int type) {
    for (const attack_spec &a : kind->attacks) {
        // Empty entries are passed over first, since their zero damage would otherwise match a
        // search for damage 0.
        if (a.type == attack_passive && a.damage == 0 && a.dice == 0 && a.sides == 0) continue;
        if (a.damage == damage && (type < 0 || a.type == type)) return &a;
    }
    return nullptr;
}

bool has_attack_type(const monster_kind *kind, int type) { return find_attack(kind, type, -1) != nullptr; }
bool has_damage_type(const monster_kind *kind, int damage) { return find_attack_by_damage(kind, damage, -1) != nullptr; }

// ---------------------------------------------------------------------------
// Predicates over kinds

bool kind_without_attacks(const monster_kind *kind) {
    // Empty entries carry the passive type, so they do not count as attacks here. A kind whose
    // attacks are all passive or a burst is still reported as being without attacks.
    for (const attack_spec &a : kind->attacks)
        if (a.type != attack_passive && a.type != attack_burst) return false;
    return true;
}

// The number must be a valid row of the table. A word other than 1, 2 or 3 gives no flags.
uint32_t kind_flags(int n, int word) {
    const monster_kind &k = monster_kinds[n];
    return word == 1 ? k.flags1 : word == 2 ? k.flags2 : word == 3 ? k.flags3 : 0;
}

namespace {
// Kinds are compared by address, so a copy of a row would match no number.
bool is_kind(const monster_kind *kind, int number) { return kind == &monster_kinds[number]; }
}  // namespace

bool turns_to_stone_golem(const monster_kind *kind) {
    return kind->mclass == mclass_golem && !is_kind(kind, mk_stone_golem) && !kind_genocided(mk_stone_golem);
}

bool kind_has_ranged_attack(const monster_kind *kind) {
    // A weapon attack counts as ranged whatever the monster holds, since just the kind is known
    // here.
    for (const attack_spec &a : kind->attacks)
        if (a.type == attack_weapon || a.type == attack_magic || a.type == attack_spit || a.type == attack_breath ||
            a.type == attack_gaze)
            return true;
    return false;
}

bool silver_sensitive(const monster_kind *kind) {
    return kind_has2(kind, mf2::were | mf2::demon) || kind->mclass == mclass_vampire || is_kind(kind, mk_shade) ||
           (kind->mclass == mclass_imp && !is_kind(kind, mk_tengu));
}

bool squeezes_through_bars(const monster_kind *kind) {
    return kind_has1(kind, mf1::passes_walls | mf1::amorphous) || kind->mclass == mclass_vortex ||
           is_kind(kind, mk_air_elemental) || kind->size == size_tiny ||
           (kind_has1(kind, mf1::slithers) && kind->size < size_large);
}

bool can_track_hero(const monster_kind *kind) {
    // The answer depends on the hero's weapon as well as the kind: while Excalibur is wielded,
    // even an eyeless kind can follow.
    const object *weapon = hero_wielded_weapon();
    if (weapon && weapon->artifact == 1) return true;  // Excalibur
    return !kind_has1(kind, mf1::no_eyes);
}

bool armor_slips_off(const monster_kind *kind) {
    return kind->mclass == mclass_vortex || is_kind(kind, mk_air_elemental) || kind->size < size_medium ||
           kind->mclass == mclass_ghost;
}

bool armor_bursts_on(const monster_kind *kind) {
    // Testing this first keeps the two answers from both being true: a large vortex loses its
    // armor by slipping, not by bursting.
    if (armor_slips_off(kind)) return false;
    return kind->size >= size_large || (kind->size == size_medium && !kind_has1(kind, mf1::humanoid)) ||
           is_kind(kind, mk_marilith) || is_kind(kind, mk_winged_gargoyle);
}

bool holds_on_to_target(const monster_kind *kind) {
    return has_damage_type(kind, damage_stick) || has_damage_type(kind, damage_wrap) ||
           find_attack(kind, attack_hug, -1) != nullptr;
}

int horn_count(const monster_kind *kind) {
    if (is_kind(kind, mk_white_unicorn) || is_kind(kind, mk_gray_unicorn) || is_kind(kind, mk_black_unicorn) ||
        is_kind(kind, mk_ki_rin))
        return 1;
    if (is_kind(kind, mk_minotaur) || is_kind(kind, mk_horned_devil) || is_kind(kind, mk_balrog) ||
        is_kind(kind, mk_asmodelis))
        return 2;
    return 0;
}

// The answer changes with the level being played, not just with the kind; grow_monster uses it to
// triple the hit point cap.
bool on_home_elemental_plane(const monster_kind *kind) {
    if (kind->mclass != mclass_elemental) return false;
    if (is_kind(kind, mk_air_elemental)) return on_air_level();
    if (is_kind(kind, mk_fire_elemental)) return on_fire_level();
    if (is_kind(kind, mk_earth_elemental)) return on_earth_level();
    if (is_kind(kind, mk_water_elemental)) return on_water_level();
    return false;  // the stalker
}

bool kind_is_nonliving(const monster_kind *kind) {
    return kind->mclass == mclass_golem || kind->mclass == mclass_vortex || kind_has2(kind, mf2::undead) ||
           is_kind(kind, mk_manes);
}

bool kind_is_fleshy(const monster_kind *kind) {
    switch (kind->mclass) {
        case mclass_blob:
        case mclass_jelly:
        case mclass_fungus:
        case mclass_vortex:
        case mclass_light:
        case mclass_ghost:
            return false;
        case mclass_elemental: return is_kind(kind, mk_stalker);
        case mclass_golem: return is_kind(kind, mk_flesh_golem) || is_kind(kind, mk_leather_golem);
        case mclass_pudding: return is_kind(kind, mk_black_pudding);
        // A class not listed counts as fleshy, so a new class without flesh needs its own case.
        default: return true;
    }
}

// clone_monster asks this to decide whether a copy needs a light source of its own.
bool emits_light(const monster_kind *kind) {
    return kind->mclass == mclass_light || is_kind(kind, mk_flaming_sphere) || is_kind(kind, mk_shocking_sphere) ||
           is_kind(kind, mk_fire_vortex) || is_kind(kind, mk_fire_elemental);
}

// ---------------------------------------------------------------------------
// Texts

namespace {
// The row of movement_verbs for the kind's way of moving, or -1.
int movement_row(const monster_kind *kind) {
    // The order decides for kinds with several traits: a flier that also slithers gets the flying
    // words, and speed 0 matters only when none of the earlier traits apply.
    if (kind->mclass == mclass_eye) return 0;
    if (kind_has1(kind, mf1::flies)) return kind->size < size_medium ? 1 : 2;
    if (kind_has1(kind, mf1::slithers)) return 3;
    if (kind_has1(kind, mf1::amorphous)) return 4;
    if (kind->speed == 0) return 5;
    if (kind_has1(kind, mf1::no_hands) && kind_has1(kind, mf1::no_limbs)) return 6;
    return -1;
}

const char *movement_word(const monster_kind *kind, const char *verb, int list) {
    int row = movement_row(kind);
    if (row < 0) return verb;
    bool capital = verb && verb[0] >= 'A' && verb[0] <= 'Z';
    // Each row owns two neighbouring entries, one per list: row 3 with list 1 is entry 7. The
    // second column is used when the given verb starts with a capital.
    return movement_verbs[2 * row + list][capital ? 1 : 0];
}
}  // namespace

const char *locomotion_verb(const monster_kind *kind, const char *verb) { return movement_word(kind, verb, 0); }
const char *stagger_verb(const monster_kind *kind, const char *verb) { return movement_word(kind, verb, 1); }

const char *on_fire_phrase(const monster_kind *kind, const attack_spec *attack) {
    int k = monsndx(kind);
    switch (k) {
        case mk_flaming_sphere:
        case mk_fire_vortex:
        case mk_fire_elemental:
        case mk_salamander:
            return "already on fire";
        case mk_fog_cloud:
        case mk_steam_vortex:
        case mk_water_elemental:
            return "boiling";
        case mk_dust_vortex:
        case mk_energy_vortex:
        case mk_air_elemental:
        case mk_earth_elemental:
        case mk_gold_golem:
        case mk_clay_golem:
        case mk_stone_golem:
            return "heating up";
        case mk_ice_vortex:
        case mk_glass_golem:
            return "melting";
        default:
            // The attack matters only for kinds not listed above, and it may be null.
            return attack && attack->type == attack_hug ? "being roasted" : "on fire";
    }
}

// The tables are constant; nothing is set up at start.
void init_monster_kinds() {}
void init_kind_difficulty() {}
