// The artifacts' game state, their creation, and the look-ups by name and
// by row that the rest of the game asks.

#include "objects/artifacts.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/bytes.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/record_codec.h"
#include "core/roles.h"
#include "core/window_port.h"
#include "display/object_naming.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"

// Keeps which artifacts exist and which the hero knows, fits the artifact table to the hero, makes
// new artifacts and answers questions about them. The made flags are indexed by row number, while
// the discovery list holds row numbers packed from the front, with the first 0 as its end. A new
// game goes through reset_artifact_state, which clears both arrays and then rebuilds the table; a
// restored one goes through read_artifact_state, which leaves the table alone. Look-ups that need
// an object's row get it from artifact_row, which gives null for an ordinary object.
uint8_t artifact_made_flags[artifact_rows];
uint8_t discovered_artifacts[artifact_count];

namespace {

// Rows 0 and 36 have null names, so loops and look-ups must stay within 1..35 before they compare
// or print a name.
bool valid_artifact(int artifact) { return artifact >= 1 && artifact <= artifact_count; }

// The text after a leading "the " (any case).
const char *without_the(const char *text) { return strncasecmp(text, "the ", 4) == 0 ? text + 4 : text; }

// The alignment the hero chose at character creation: the settled choice
// while a new game is set up (before the hero record has it).
int chosen_alignment() {
    int choice = gflags.initial_alignment;
    // The range test guards the index into alignment_table; a choice outside it falls back to the
    // hero record.
    if (choice >= 0 && choice < choosable_alignment_count) return alignment_table[choice].value;
    return hero.alignment_at_birth;
}

// A row of another race that the hero's race hates.
bool race_hated(const artifact_info &row) {
    // A race of -1 means none, so it must be ruled out before kind_of is asked for the flags.
    return row.race >= 0 && valid_kind_number(row.race) && (kind_of(row.race)->flags2 & hero_race.hate_mask);
}

}  // namespace

// ---------------------------------------------------------------------------
// State

namespace {

void fit_to(int alignment) {
    int role_kind = hero_role.monster_kind;
    // Rows of the hero's role follow the hero's alignment, except unaligned ones, which stay open
    // to everybody. This runs before the role changes below, so it matches the roles as built.
    for (int a = 1; a <= artifact_count; ++a)
        if (artifacts[a].role == role_kind && artifacts[a].alignment != artifact_unaligned)
            artifacts[a].alignment = static_cast<int8_t>(alignment);
    if (role_kind != mk_knight) artifacts[art_excalibur].role = -1;
    int quest = hero_role.quest_artifact;
    // The quest artifact takes both alignment and role from the hero, even if its row was built
    // for neither. The test skips a role whose quest number names no row.
    if (valid_artifact(quest)) {
        artifacts[quest].alignment = static_cast<int8_t>(alignment);
        artifacts[quest].role = static_cast<int16_t>(role_kind);
    }
}

}  // namespace

void fit_artifacts_to_hero() {
    // Starting from the pristine table drops what an earlier fitting changed, so calling this
    // again for another hero leaves no traces of the first.
    artifacts = pristine_artifacts;
    fit_to(chosen_alignment());
}

void reset_artifact_state() {
    std::memset(artifact_made_flags, 0, sizeof artifact_made_flags);
    std::memset(discovered_artifacts, 0, sizeof discovered_artifacts);
    fit_artifacts_to_hero();
}

void write_artifact_state(byte_writer &out) {
    field_writer io{out};
    // The two arrays are stored back to back, 37 and then 35 bytes; read_artifact_state must take
    // them in the same order.
    io.bytes(artifact_made_flags, sizeof artifact_made_flags);
    io.bytes(discovered_artifacts, sizeof discovered_artifacts);
}

bool read_artifact_state(byte_reader &in, std::string *error) {
    // Everything is read into local copies and through a copy of the reader, so the game state and
    // the caller's position move only once all checks have passed.
    uint8_t made[artifact_rows], found[artifact_count];
    field_reader io{in};
    io.bytes(made, sizeof made);
    io.bytes(found, sizeof found);
    if (!io.ok) return set_codec_error(error, "the artifact record is cut short");
    for (int a = 0; a < artifact_rows; ++a) {
        bool outside = a == 0 || a == artifact_rows - 1;
        if (made[a] > 1 || (outside && made[a])) {
            return set_codec_error(error, "an artifact's made flag is damaged");
        }
    }
    bool ended = false;
    bool listed[artifact_rows] = {};
    for (uint8_t a : found) {
        // Once a 0 is met, any later number is refused: 7, 3, 0, 0 passes, but 7, 3, 0, 5 does
        // not, because the look-ups stop at the first 0 and would miss the 5.
        if (a == 0) {
            ended = true;
            continue;
        }
        if (ended || !valid_artifact(a) || listed[a]) {
            return set_codec_error(error, "the discovered artifacts are damaged");
        }
        listed[a] = true;
    }
    std::memcpy(artifact_made_flags, made, sizeof made);
    std::memcpy(discovered_artifacts, found, sizeof found);
    in = io.r;
    return true;
}

// ---------------------------------------------------------------------------
// Creation and names

const artifact_info *artifact_row(const object *o) {
    return o && valid_artifact(o->artifact) ? &artifacts[o->artifact] : nullptr;
}

const char *artifact_name_of(int artifact) { return valid_artifact(artifact) ? artifacts[artifact].name : ""; }

object *choose_new_artifact(object *o, int alignment) {
    // Both conditions are needed: an unaligned request without an object falls to the other mode,
    // which picks by alignment and makes the object itself.
    bool by_kind = alignment == artifact_unaligned && o;
    bool unique_kind = o && kind_has(o->kind, kf_unique);
    int candidates[artifact_count];
    int n = 0;
    int chosen = 0;
    for (int a = 1; a <= artifact_count && !chosen; ++a) {
        const artifact_info &row = artifacts[a];
        if (by_kind) {
            if (row.kind != o->kind) continue;
        } else if (row.alignment != alignment && !(row.alignment == artifact_unaligned && hero.god_gifts >= 1)) {
            // Unaligned rows join an aligned request only after the god has given at least one
            // gift.
            continue;
        }
        if (artifact_made_flags[a]) continue;
        // Rows barred from random making are still open when the object given is itself of a
        // unique kind.
        if ((row.effects & af::no_gen) && !unique_kind) continue;
        if (!by_kind) {
            if (race_hated(row)) continue;
            // The first eligible row of the hero's own role wins outright: setting chosen ends the
            // loop, and the random draw below is skipped.
            if (row.role == hero_role.monster_kind) chosen = a;
        }
        candidates[n++] = a;
    }
    if (!chosen && n) chosen = candidates[rand_below(n)];
    // With no row left, a request by kind hands back the object unchanged, and a request by
    // alignment gives null without touching the object.
    if (!chosen) return by_kind ? o : nullptr;
    const artifact_info &row = artifacts[chosen];
    object *made = o;
    if (!by_kind) {
        made = make_object(row.kind, true, false);
        if (!made) return nullptr;
        // The new object stands in for a free one given: that one is done with.
        if (o && o->location == loc_free && !o->contents) dealloc_obj(o);
    }
    // Naming returns the object to go on with, so the artifact number must be set on that result
    // and not on the old pointer.
    made = set_object_name(made, row.name);
    made->artifact = static_cast<uint8_t>(chosen);
    artifact_made_flags[chosen] = 1;
    return made;
}

const char *find_artifact_name(const char *name, int16_t *kind) {
    if (!name) return nullptr;
    const char *wanted = without_the(name);
    for (int a = 1; a <= artifact_count; ++a) {
        if (strcasecmp(without_the(artifacts[a].name), wanted) != 0) continue;
        // The kind is optional for the caller, and is written only on a match.
        if (kind) *kind = artifacts[a].kind;
        return artifacts[a].name;
    }
    return nullptr;
}

bool artifact_name_taken(int kind, const char *name) {
    if (!name || !*name) return false;
    for (int a = 1; a <= artifact_count; ++a)
        if (artifacts[a].kind == kind && std::strcmp(artifacts[a].name, name) == 0) return artifact_made_flags[a];
    return false;
}

void set_artifact_by_name(object *o, const char *name, bool on) {
    if (!o || !name || !*name) return;
    for (int a = 1; a <= artifact_count; ++a) {
        if (artifacts[a].kind != o->kind || std::strcmp(artifacts[a].name, name) != 0) continue;
        o->artifact = static_cast<uint8_t>(on ? a : 0);
        o->age = 0;
        // The made flag moves together with the object's number, so taking the name off frees the
        // artifact to be made again.
        artifact_made_flags[a] = on ? 1 : 0;
        return;
    }
}

int count_existing_artifacts() {
    int n = 0;
    for (int a = 1; a <= artifact_count; ++a) n += artifact_made_flags[a] ? 1 : 0;
    return n;
}

bool artifact_name_restricted(const object *o, const char *name) {
    if (!o || !name || !*name) return false;
    const char *wanted = without_the(name);
    for (int a = 1; a <= artifact_count; ++a) {
        const artifact_info &row = artifacts[a];
        if (row.kind != o->kind || std::strcmp(without_the(row.name), wanted) != 0) continue;
        // A row with neither flag may still be named, but only on a single object: a stack of 2 is
        // refused, since one name would make two artifacts.
        return (row.effects & (af::no_gen | af::restricted)) || o->quantity > 1;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Row look-ups

bool artifact_has_flag(const object *o, uint32_t flags) {
    const artifact_info *row = artifact_row(o);
    return row && (row->effects & flags);
}

// The kind is read before any null test, so the object must exist.
bool carries_luck(const object *o) { return o->kind == kind_luckstone || artifact_has_flag(o, af::luck); }

bool artifact_gives_reflection(const object *o) {
    const artifact_info *row = artifact_row(o);
    if (!row) return false;
    // The row's own reflection counts only while the object is worn or wielded in some slot other
    // than the artifact bit; the carried effects below need no slot.
    if ((row->effects & af::reflection) && (o->worn_mask & ~worn_bit_artifact)) return true;
    return row->carried_effects & af::reflection;
}

bool artifact_attack_type_is(int damage_type, const object *o) {
    const artifact_info *row = artifact_row(o);
    return row && row->attack.damage == damage_type;
}

bool artifact_resists_type(int damage_type, const object *o) {
    const artifact_info *row = artifact_row(o);
    return row && row->defence.damage == damage_type;
}

bool artifact_carried_resists_type(int damage_type, const object *o) {
    const artifact_info *row = artifact_row(o);
    return row && row->carried_defence.damage == damage_type;
}

uint32_t artifact_target(const object *o) {
    const artifact_info *row = artifact_row(o);
    return row ? row->target : 0;
}

bool artifact_gives_light(const object *o) { return o && o->artifact == art_sunsword; }

bool object_cuts_webs(const object *o) { return o && o->artifact == art_sting; }

bool artifact_invoke_prop_is(const object *o, int power) {
    const artifact_info *row = artifact_row(o);
    return row && row->invoke_power == power;
}

int32_t artifact_base_cost(const object *o) {
    const artifact_info *row = artifact_row(o);
    int32_t kind_cost = object_kinds[o->kind].cost;
    if (!row) return kind_cost;
    // A row cost of 0 means none is set, and the price becomes a hundred times the kind's: a kind
    // costing 15 gives 1500.
    return row->cost ? row->cost : 100 * kind_cost;
}

// ---------------------------------------------------------------------------
// Discoveries

void record_artifact_discovery(int artifact) {
    if (valid_artifact(artifact)) {
        // A number already listed is left in place, which keeps the list free of duplicates; 35
        // slots then suffice for 35 rows.
        for (uint8_t &slot : discovered_artifacts) {
            if (slot == artifact) return;
            if (slot == 0) {
                slot = static_cast<uint8_t>(artifact);
                return;
            }
        }
    }
    impossible("couldn't discover artifact (%d)", artifact);
}

bool artifact_undiscovered(int artifact) {
    for (uint8_t slot : discovered_artifacts) {
        if (slot == 0) break;
        if (slot == artifact) return false;
    }
    return true;
}

int list_discovered_artifacts(int window) {
    int lines = 0;
    char line[name_buffer_size];
    for (uint8_t a : discovered_artifacts) {
        if (a == 0) break;
        if (!valid_artifact(a)) continue;
        // The heading waits for the first artifact, so an empty list writes nothing; it is not
        // included in the returned count.
        if (lines == 0) active_port.write_text(window, text_attribute_bold, "Artifacts");
        std::snprintf(line, sizeof line, "  %s [%s %s]", artifacts[a].name, alignment_word(artifacts[a].alignment),
                      kind_base_name(artifacts[a].kind));
        active_port.write_text(window, 0, line);
        ++lines;
    }
    return lines;
}
