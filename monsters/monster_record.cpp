// Monster records: the lists and the grid that hold them, allocation,
// resizing and replacement, naming, the removal of the dead, and the
// per-kind birth and death counts.

#include <cstdlib>
#include <cstring>

#include "core/bytes.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/record_codec.h"
#include "core/roles.h"
#include "dungeon/dungeon.h"
#include "monsters/monster.h"
#include "monsters/shops.h"
#include "monsters/worms.h"
#include "objects/object.h"
#include "storage/game_end.h"

// Owns the monster records and keeps the places that refer to them in step: the fmon list, the map
// grid, carried objects, worm segments, light sources and the hero's holder and steed. A record is
// one heap block with its extension bytes and name behind the structure, so changing either length
// means building a new block and redirecting every reference. The dead stay linked in fmon until
// dmonsfree sweeps them out. The rest keeps and stores the birth and death counts per kind, and
// answers questions about a record such as its pronoun or its passive damage.
monster hero_monster = {};

void reset_hero_monster() { hero_monster = monster{}; }
monster *migrating_monsters = nullptr;
monster *followers_list = nullptr;
kind_vital kind_vitals[monster_kind_count] = {};

namespace {
}  // namespace

// ---------------------------------------------------------------------------
// Grid

monster *monster_at(int x, int y) { return within_map_array(x, y) ? monster_grid[x][y] : nullptr; }

// A buried monster gives null here although the grid still holds it, so null does not prove that
// the grid entry is empty.
monster *unburied_monster_at(int x, int y) {
    monster *m = monster_at(x, y);
    return m && !m->buried ? m : nullptr;
}

// Sets the coordinates and the grid entry together. It does not clear the square the monster came
// from, so callers must take it off there first or two entries will point to it.
void put_monster_at(monster *m, int x, int y) {
    if (!within_map_array(x, y)) {
        impossible("put_monster_at: bad position (%d,%d)", x, y);
        return;
    }
    // The ridden steed is off the grid, and the dead stay off it; the vault
    // guard waiting at 0,0 is the one record with no hit points put there.
    if (m == hero.steed || (m->hit_points <= 0 && !(m->vault_guard && x == 0 && y == 0))) {
        impossible("placing %s onto map?", m == hero.steed ? "steed" : "defunct monster");
        return;
    }
    m->x = static_cast<uint8_t>(x);
    m->y = static_cast<uint8_t>(y);
    monster_grid[x][y] = m;
}

void remove_monster_at(int x, int y) {
    if (within_map_array(x, y)) monster_grid[x][y] = nullptr;
}

void set_monster_facing(monster *m, int old_x, int new_x) {
    // A move straight up or down leaves the facing as it was.
    if (new_x != old_x) m->facing_right = new_x > old_x;
}

// ---------------------------------------------------------------------------
// Records

monster *allocate_monster_record(int extension_length, int name_length) {
    if (extension_length < 0) extension_length = 0;
    if (name_length < 0) name_length = 0;
    // The extension comes right after the structure and the name after the extension. Lengths 8
    // and 6 therefore add 14 bytes, all zeroed below, so that an unfilled name reads as empty.
    size_t size = sizeof(monster) + static_cast<size_t>(extension_length) + static_cast<size_t>(name_length);
    monster *m = static_cast<monster *>(checked_alloc(size));
    std::memset(static_cast<void *>(m), 0, size);
    m->extension_length = static_cast<int16_t>(extension_length);
    m->name_length = static_cast<uint8_t>(name_length);
    return m;
}

// Gives the record a fresh id and its kind with that kind's resistances, but links it into no list
// and puts it on no square; both are left to the caller.
monster *create_monster_record(const monster_kind *kind, int extension_length) {
    monster *m = allocate_monster_record(extension_length, 0);
    m->id = take_next_id();
    set_monster_kind(m, kind, 0);
    m->kind_number = static_cast<int16_t>(monsndx(kind));
    return m;
}

void free_monster_record(monster *m) {
    // The hero's record is a static object, not a heap block, and must never reach free.
    if (!m || m == &hero_monster) return;
    // Whatever it still carries goes with it.
    if (m->minvent) free_monster_items(m);
    std::free(m);
}

// Mode 0 replaces the resistances with those of the new kind, a positive mode adds them to the
// ones already held, and a negative mode leaves them alone.
monster *set_monster_kind(monster *m, const monster_kind *kind, int mode) {
    m->kind = kind;
    if (mode == 0) m->resistances = kind->resistances;
    else if (mode > 0) m->resistances = static_cast<uint16_t>(m->resistances | kind->resistances);
    return m;
}

// Takes the monster off the grid and out of fmon without freeing it, so the caller still owns the
// record. A monster missing from the list is a panic.
void relmon(monster *m) {
    if (!fmon) panic("relmon: no fmon available.");
    // The entry is cleared only if it is this monster's own, since another may stand at those
    // coordinates by now.
    if (within_map_array(m->x, m->y) && monster_grid[m->x][m->y] == m) remove_monster_at(m->x, m->y);
    if (fmon == m) {
        fmon = m->next;
        return;
    }
    for (monster *p = fmon; p->next; p = p->next) {
        if (p->next == m) {
            p->next = m->next;
            return;
        }
    }
    panic("relmon: mon not in list.");
}

// The replacement must already be a copy of the old record, inventory pointer included, because
// only the carrier of each object is redirected here. The old record has to be in fmon, and its
// memory is gone on return.
void replace_monster_record(monster *old, monster *replacement) {
    for (object *o = old->minvent; o; o = o->next) o->carrier = replacement;
    old->minvent = nullptr;
    old->wielded = nullptr;
    // This clears the old grid entry, so it has to run before the replacement is put on the same
    // square.
    relmon(old);
    // The steed has no grid entry. The test relies on hero.steed still pointing to the old record,
    // so it must stay ahead of the update below.
    if (old != hero.steed) put_monster_at(replacement, replacement->x, replacement->y);
    if (old->worm_number) relink_worm_segments(old, replacement);
    if (emits_light(old->kind)) move_monster_light_source(old, replacement);
    replacement->next = fmon;
    // The replacement becomes the head of the list whatever the old position was, which matters to
    // code that resizes while walking fmon.
    fmon = replacement;
    if (hero.holder == old) hero.holder = replacement;
    if (hero.steed == old) hero.steed = replacement;
    if (old->shopkeeper) relink_shopkeeper(old, replacement);
    std::free(old);
}

// Returns the same record when both lengths already fit, and otherwise a new one, after which the
// old pointer is dead. Callers must go on with the returned pointer.
monster *resize_monster_record(monster *m, int extension_length, int name_length) {
    if (extension_length < 0) extension_length = 0;
    if (name_length < 0) name_length = 0;
    if (extension_length == m->extension_length && name_length == m->name_length) return m;
    monster *fresh = allocate_monster_record(extension_length, name_length);
    int16_t ext = static_cast<int16_t>(extension_length);
    uint8_t name = static_cast<uint8_t>(name_length);
    std::memcpy(static_cast<void *>(fresh), m, sizeof(monster));
    // The structure copy has just overwritten the new lengths with the old ones, so they are set
    // again before monster_extension and the name are used.
    fresh->extension_length = ext;
    fresh->name_length = name;
    int keep = m->extension_length < extension_length ? m->extension_length : extension_length;
    if (keep > 0) std::memcpy(monster_extension(fresh), monster_extension(m), static_cast<size_t>(keep));
    // The name is carried over only if its length is unchanged. With a new length its bytes stay
    // zero, and the caller is expected to write them, as set_monster_name does.
    if (m->name_length && m->name_length == name_length)
        std::memcpy(monster_extension(fresh) + extension_length, monster_own_name(m), name_length);
    replace_monster_record(m, fresh);
    return fresh;
}

monster *set_monster_name(monster *m, const char *name) {
    size_t length = name ? std::strlen(name) : 0;
    if (length > static_cast<size_t>(monster_name_max)) length = monster_name_max;
    // The stored length includes the closing zero, so "Rex" takes 4 bytes. A null or empty name
    // takes 0 and removes the name.
    int stored = length ? static_cast<int>(length) + 1 : 0;
    if (stored != m->name_length) m = resize_monster_record(m, m->extension_length, stored);
    if (stored) {
        char *tail = reinterpret_cast<char *>(monster_extension(m) + m->extension_length);
        std::memcpy(tail, name, length);
        tail[length] = '\0';
    }
    return m;
}

void dmonsfree() {
    int removed = 0;
    // The loop holds the address of the link instead of the record, so the head and later entries
    // are unlinked the same way. After a removal the link stays put, as it already leads to the
    // next record.
    for (monster **link = &fmon; *link;) {
        monster *m = *link;
        if (m->hit_points > 0) {
            link = &m->next;
            continue;
        }
        *link = m->next;
        // The death code took it off the grid; make sure no entry is left behind.
        if (within_map_array(m->x, m->y) && monster_grid[m->x][m->y] == m) remove_monster_at(m->x, m->y);
        free_monster_record(m);
        ++removed;
    }
    // Each death is expected to have raised the pending count once. A mismatch is reported, and
    // the count starts again from 0 either way.
    if (removed != iflags.dead_monsters)
        impossible("dmonsfree: %d removed doesn't match %d pending", removed, iflags.dead_monsters);
    iflags.dead_monsters = 0;
}

// ---------------------------------------------------------------------------
// Per-kind births and deaths

void reset_kind_vitals() {
    // Births, deaths and flags all go back to zero, except that kinds which leave no corpse get
    // that flag again from the kind table.
    for (int k = 0; k < monster_kind_count; ++k) {
        kind_vitals[k] = {};
        if (monster_kinds[k].generation & mgen::no_corpse) kind_vitals[k].flags = vital_no_corpse;
    }
}

namespace {
template <class IO, class V>
constexpr void walk_kind_vital_fields(IO &io, V &v) {
    // Writing and reading share this walk, so its order is the stored layout. The check below
    // fixes it at 3 bytes for each kind.
    io.u8(v.born);
    io.u8(v.died);
    io.u8(v.flags);
}
static_assert(walked_size<kind_vital>([](auto &io, auto &v) { walk_kind_vital_fields(io, v); }) == 3);
}  // namespace

void write_kind_vitals(byte_writer &out) {
    field_writer io{out};
    for (const kind_vital &v : kind_vitals) walk_kind_vital_fields(io, v);
}

bool read_kind_vitals(byte_reader &in, std::string *error) {
    constexpr uint8_t known_flags = vital_extinct | vital_genocided | vital_eggs_known | vital_no_corpse;
    field_reader io{in};
    // Everything is read into a local table and checked first, so cut-off or invalid data leaves
    // the live counts untouched.
    kind_vital read[monster_kind_count];
    for (kind_vital &v : read) walk_kind_vital_fields(io, v);
    if (!io.ok) return set_codec_error(error, "kind counts: cut short");
    for (const kind_vital &v : read) {
        if (v.flags & ~known_flags)
            return set_codec_error(error, "kind counts: kind %d has unknown flags 0x%02x",
                                   static_cast<int>(&v - read), v.flags);
    }
    std::memcpy(kind_vitals, read, sizeof read);
    in = io.r;
    return true;
}

// ---------------------------------------------------------------------------
// Predicates over a monster

const monster_kind *effective_kind(const monster *m) {
    // In the hero's own form the race's monster kind stands in, if it is valid. While polymorphed
    // the hero is judged by the kind in the record, like other monsters.
    if (m == &hero_monster && hero.polyform_kind == hero.own_kind && valid_kind_number(hero_race.monster_kind))
        return &monster_kinds[hero_race.monster_kind];
    return m->kind;
}

int monster_gender(const monster *m) {
    if (kind_has2(m->kind, mf2::neuter)) return 2;
    return m->female ? 1 : 0;
}

// Returns 0, 1 or 2 for he, she and it. Unlike monster_gender it also depends on what the hero
// perceives: an unseen monster is "it", and so is a female animal that is neither humanoid, unique
// nor properly named.
int pronoun_class(const monster *m) {
    const monster_kind *k = m->kind;
    if (kind_has2(k, mf2::neuter)) return 2;
    if (!hero_perceives_monster(m)) return 2;
    if (kind_has1(k, mf1::humanoid) || kind_is_unique(k) || kind_has2(k, mf2::proper_name)) return m->female ? 1 : 0;
    return 2;
}

const char *subject_pronoun(const monster *m) {
    static const char *const words[] = {"he", "she", "it"};
    return words[pronoun_class(m)];
}
const char *objective_pronoun(const monster *m) {
    static const char *const words[] = {"him", "her", "it"};
    return words[pronoun_class(m)];
}
const char *possessive_pronoun(const monster *m) {
    static const char *const words[] = {"his", "her", "its"};
    return words[pronoun_class(m)];
}

namespace {
// Whether the record (a monster or the hero) resists the damage type.
bool record_resists(const monster *m, int damage) {
    struct resistance {
        int damage;
        uint8_t bit;
        int property;
    };
    static const resistance table[] = {
        {damage_fire, mres::fire, prop_fire_resistance},
        {damage_cold, mres::cold, prop_cold_resistance},
        {damage_shock, mres::electricity, prop_shock_resistance},
        {damage_acid, mres::acid, prop_acid_resistance},
    };
    for (const resistance &r : table) {
        if (r.damage != damage) continue;
        if (m->resistances & r.bit) return true;
        // The hero may also resist through a property that the record does not show, so the
        // record's bits alone are not enough. Damage types outside the table count as not
        // resisted.
        return m == &hero_monster && has_property(r.property);
    }
    return false;
}
}  // namespace

// The first passive or burst attack that is not blank decides the result, and later ones are not
// looked at. It gives 0 if the attacker resists the damage or its type is not among those listed.
int max_passive_damage(const monster *m, const monster *attacker) {
    for (const attack_spec &a : m->kind->attacks) {
        if (a.type != attack_passive && a.type != attack_burst) continue;
        if (a.type == attack_passive && a.damage == 0 && a.dice == 0 && a.sides == 0) continue;
        bool harms = a.damage == damage_physical ||
                     ((a.damage == damage_acid || a.damage == damage_cold || a.damage == damage_fire ||
                       a.damage == damage_shock) &&
                      !record_resists(attacker, a.damage));
        if (!harms) return 0;
        // Without a dice count the level sets it: a level 4 monster with six-sided dice rolls 5 of
        // them, for at most 30.
        int dice = a.dice ? a.dice : m->level + 1;
        return dice * a.sides;
    }
    return 0;
}
