// The hero's spell memory: the list of known spells in learning order, its
// fading by one turn of memory each turn, the starting spells, and its
// stored form in the game state (44 entries of 8 bytes).

#include <string>

#include "core/bytes.h"
#include "core/messages.h"
#include "core/record_codec.h"
#include "magic/magic.h"
#include "objects/object_kinds.h"

known_spell known_spells[known_spell_slots];

namespace {

// Stored entry: kind (16-bit), level (8-bit), one reserved byte, turns
// remembered (32-bit).
template <class IO, class S>
constexpr void walk_known_spell(IO &io, S &s) {
    io.i16(s.kind);
    io.i8(s.level);
    io.pad(1);
    io.i32(s.turns_remembered);
}
static_assert(walked_size<known_spell>([](auto &io, auto &s) { walk_known_spell(io, s); }) == known_spell_stored_size);

}  // namespace

void clear_known_spells() {
    for (known_spell &s : known_spells) s = known_spell{};
}

int known_spell_count() {
    int n = 0;
    while (n < known_spell_slots && known_spells[n].kind != 0) ++n;
    return n;
}

int known_spell_index(int book_kind) {
    for (int i = 0; i < known_spell_slots && known_spells[i].kind != 0; ++i)
        if (known_spells[i].kind == book_kind) return i;
    return -1;
}

void add_starting_spell(int book_kind) {
    for (int i = 0; i < known_spell_slots - 1; ++i) {
        known_spell &s = known_spells[i];
        if (s.kind == book_kind) {
            show_message("Error: Spell %s already known.", kind_actual_name(book_kind));
            return;
        }
        if (s.kind == 0) {
            s.kind = static_cast<int16_t>(book_kind);
            s.level = object_kinds[book_kind].aux_level;
            s.turns_remembered = spell_memory_turns;
            return;
        }
    }
    impossible("Too many spells memorized!");
}

void age_spell_memory() {
    for (known_spell &s : known_spells) {
        if (s.kind == 0) break;
        if (s.turns_remembered > 0) --s.turns_remembered;
    }
}

void save_known_spells(byte_writer &out) {
    field_writer io{out};
    for (const known_spell &s : known_spells) walk_known_spell(io, s);
}

bool restore_known_spells(byte_reader &in, std::string *error) {
    known_spell read[known_spell_slots] = {};
    field_reader io{in};
    for (known_spell &s : read) walk_known_spell(io, s);
    if (!io.ok) return set_codec_error(error, "cut short");
    for (int i = 0; i < known_spell_slots; ++i) {
        const known_spell &s = read[i];
        if (s.kind == 0) continue;
        if (s.kind < 0 || s.kind >= object_kind_count || pristine_object_kinds[s.kind].object_class != spellbook_class)
            return set_codec_error(error, "entry %d is kind %d, no spellbook", i, s.kind);
        if (s.turns_remembered < 0 || s.turns_remembered > spell_memory_turns)
            return set_codec_error(error, "entry %d remembers %d turns", i, s.turns_remembered);
    }
    // The list always ends: at most one entry fewer than its slots is known.
    if (read[known_spell_slots - 1].kind != 0) return set_codec_error(error, "the list has no end");
    in = io.r;
    for (int i = 0; i < known_spell_slots; ++i) known_spells[i] = read[i];
    return true;
}
