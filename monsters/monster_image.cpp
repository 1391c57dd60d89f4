// The stored image of a monster record and of a chain of records with their
// inventories, as save, level and bones files hold them, and the record copy
// that corpses and statues carry.
//
// Stored layout of one record (little-endian, offsets from its start):
//   0 next (a mark: nonzero when another record followed it), 4 kind
//   reference, 8 id, 12 kind_number, 14 movement, 16 level, 17 alignment
//   value, 18 x, 19 y, 20 believed x, 21 believed y, 22 track (four x, y
//   pairs), 30 reserved, 32 hit points, 36 maximum, 40 disguise, 44 disguise
//   type, 45 tameness, 46 resistances, 48 ability timer, 52..59 the flag bytes
//   A, B, flee, sight, move, C, D and pose, 60 strategy, 64 known traps, 68
//   last move turn, 72 gold, 76 inventory (a mark), 80 wielded (a mark), 84
//   worn mask, 88 weapon check, 89 name length, 90 extension length, 92
//   eating turns, 96 the extension, then the name, then four reserved bytes.

#include <cstdio>
#include <cstring>
#include <string>

#include "core/bones_load.h"
#include "core/bytes.h"
#include "core/messages.h"
#include "core/record_codec.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/shops.h"
#include "objects/object.h"

namespace {

constexpr int max_extension_length = shopkeeper_extension_size + pet_extension_size;
constexpr int max_tail_length = max_extension_length + monster_name_max + 1;

uint32_t kind_reference(const monster_kind *kind, uint32_t kinds_base) {
    if (!kind) return 0;
    return kinds_base + static_cast<uint32_t>(monsndx(kind)) * kind_row_file_size;
}

// The links of a stored record: the list link, inventory and wielded weapon
// only as marks (nonzero when set), the kind as its reference.
struct monster_link_marks {
    uint32_t next, kind_ref, inventory, wielded;
};

// The 96-byte fixed part, field by field in stored order.
template <class IO, class M>
constexpr void walk_monster_fields(IO &io, M &m, monster_link_marks &marks) {
    io.u32(marks.next);
    io.u32(marks.kind_ref);
    io.u32(m.id);
    io.i16(m.kind_number);
    io.i16(m.movement);
    io.u8(m.level);
    io.i8(m.alignment_value);
    io.u8(m.x);
    io.u8(m.y);
    io.u8(m.believed_x);
    io.u8(m.believed_y);
    for (auto &t : m.track) {
        io.u8(t.x);
        io.u8(t.y);
    }
    io.pad(2);
    io.i32(m.hit_points);
    io.i32(m.max_hit_points);
    io.i32(m.disguise);
    io.u8(m.disguise_type);
    io.i8(m.tameness);
    io.u16(m.resistances);
    io.i32(m.ability_timer);
    io.packed_u8(bit(m.female), bit(m.invisible), bit(m.invisibility_blocked), bit(m.permanently_invisible),
                 bits(m.shape_changer, 3), bit(m.hidden));
    io.packed_u8(bit(m.cancelled), bit(m.buried), bits(m.speed, 2), bits(m.permanent_speed, 2), bit(m.revived),
                 bit(m.provoked));
    io.packed_u8(bit(m.fleeing), bits(m.flee_timer, 7));
    io.packed_u8(bit(m.can_see), bits(m.blind_timer, 7));
    io.packed_u8(bit(m.can_move), bits(m.paralysis_timer, 7));
    io.packed_u8(bit(m.asleep), bit(m.stunned), bit(m.confused), bit(m.peaceful), bit(m.trapped), bit(m.leashed),
                 bit(m.shopkeeper), bit(m.minion));
    io.packed_u8(bit(m.vault_guard), bit(m.temple_priest), bit(m.arch_villain), bits(m.worm_number, 5));
    io.packed_u8(bit(m.facing_right), bit(m.step_phase));
    io.u32(m.strategy);
    io.u32(m.known_traps);
    io.i32(m.last_move_turn);
    io.i32(m.gold);
    io.u32(marks.inventory);
    io.u32(marks.wielded);
    io.u32(m.worn_mask);
    io.u8(m.weapon_check);
    io.u8(m.name_length);
    io.i16(m.extension_length);
    io.i32(m.eating_turns);
}
static_assert(walked_size<monster>([](auto &io, auto &m) {
                  monster_link_marks marks{};
                  walk_monster_fields(io, m, marks);
              }) == monster_image_head_size);

void write_record(byte_writer &out, const monster &m, const monster_link_marks &marks_in) {
    monster_link_marks marks = marks_in;
    field_writer io{out};
    walk_monster_fields(io, m, marks);
    if (m.extension_length > 0) out.put_bytes(monster_extension(&m), static_cast<size_t>(m.extension_length));
    if (m.name_length) out.put_bytes(monster_own_name(&m), m.name_length);
    out.put_zeros(monster_image_slack);
}

bool fail(std::string *error, const char *what) { return set_codec_error(error, "damaged monster record: %s", what); }

// What is wrong with a stored head, or none. The kind is found on the way.
const char *check_head(const monster &h, const monster_link_marks &marks, int32_t tail_length, uint32_t kinds_base,
                       const monster_kind **kind) {
    if (!valid_kind_number(h.kind_number)) return "its kind number is out of range";
    if (marks.kind_ref == 0) {
        // A copy carried by a corpse or statue keeps only the kind number.
        *kind = &monster_kinds[h.kind_number];
    } else {
        if (marks.kind_ref < kinds_base) return "its kind lies before the kinds table";
        uint32_t offset = marks.kind_ref - kinds_base;
        if (offset % kind_row_file_size != 0) return "its kind is not a row of the kinds table";
        if (offset / kind_row_file_size >= static_cast<uint32_t>(monster_kind_count)) return "its kind lies past the kinds table";
        *kind = &monster_kinds[offset / kind_row_file_size];
    }
    if (h.level > 50) return "its level is above 50";
    if (!within_map_array(h.x, h.y)) return "its position is off the map";
    if (h.disguise_type > disguise_monster) return "its disguise type is unknown";
    if (h.shape_changer > shape_changer_sandestin) return "its shape-changer code is unknown";
    if (h.speed > speed_fast || h.permanent_speed > speed_fast) return "its speed is unknown";
    if (h.weapon_check > 6) return "its weapon choice is unknown";
    if (h.name_length > monster_name_max + 1) return "its name is too long";
    if (h.extension_length < 0) return "its extension length is negative";
    if (h.extension_length + h.name_length != tail_length) return "its lengths do not add up to the stored size";
    // The kind it was created as fixes the extension it can have: the
    // kind's own, a clone's six bytes, and a pet's or minion's addition.
    int base = monster_kinds[h.kind_number].extension_length;
    if (base < priest_extension_size) base = priest_extension_size;
    if (h.extension_length > base + pet_extension_size) return "its extension is longer than its kind allows";
    if (h.shopkeeper && h.extension_length < shopkeeper_extension_size) return "its shopkeeper extension is cut short";
    if (h.vault_guard && h.extension_length < guard_extension_size) return "its guard extension is cut short";
    if (h.temple_priest && h.extension_length < priest_extension_size) return "its priest extension is cut short";
    if (h.minion && h.extension_length < minion_extension_size) return "its minion extension is cut short";
    if (h.tameness > 0 && !h.minion && h.extension_length < pet_extension_size) return "its pet extension is cut short";
    // Guards and temple priests have their own extension and nothing more but
    // a pet's data; a minion has its kind's own and perhaps its one byte.
    int pet = h.tameness > 0 && !h.minion ? pet_extension_size : 0;
    if (h.vault_guard && h.extension_length != guard_extension_size + pet)
        return "its guard extension has the wrong length";
    if (h.temple_priest && h.extension_length != priest_extension_size + pet)
        return "its priest extension has the wrong length";
    if (h.minion && !h.vault_guard && !h.temple_priest && !h.shopkeeper) {
        int own = monster_kinds[h.kind_number].extension_length;
        if (h.extension_length != own + minion_extension_size && (own == 0 || h.extension_length != own))
            return "its minion extension has the wrong length";
    }
    return nullptr;
}

int32_t stored_i32(const uint8_t *p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// What is wrong with a stored guard extension: its corridor counts must
// name squares of its 101-square list.
const char *check_stored_guard_ext(const uint8_t *ext) {
    int32_t first = stored_i32(ext), end = stored_i32(ext + 4);
    if (first < 0 || first > end || end > guard_corridor_capacity) return "its guard's corridor counts are out of range";
    return nullptr;
}

// What a stored record says of the links that follow it in a chain.
struct stored_links {
    bool inventory;  // its inventory's object chain follows the record
    bool wielded;    // one of those objects is its wielded weapon
};

// Reads one record; *links (when given) tells what it stored of its links.
monster *read_record(byte_reader &in, int32_t tail_length, uint32_t kinds_base, stored_links *links,
                     std::string *error) {
    if (tail_length < 0 || tail_length > max_tail_length) return fail(error, "its stored size is out of range"), nullptr;
    size_t image = monster_image_head_size + static_cast<size_t>(tail_length) + monster_image_slack;
    if (in.remaining() < image) return fail(error, "the file ends inside it"), nullptr;
    monster h{};
    monster_link_marks marks{};
    field_reader io{in};
    walk_monster_fields(io, h, marks);
    const monster_kind *kind = nullptr;
    if (const char *why = check_head(h, marks, tail_length, kinds_base, &kind)) return fail(error, why), nullptr;
    const uint8_t *tail = io.r.data + io.r.pos;
    if (h.name_length && tail[h.extension_length + h.name_length - 1] != '\0')
        return fail(error, "its name is not terminated"), nullptr;
    if (h.shopkeeper)
        if (const char *why = check_stored_keeper_ext(tail, h.extension_length)) return fail(error, why), nullptr;
    if (h.vault_guard)
        if (const char *why = check_stored_guard_ext(tail)) return fail(error, why), nullptr;
    in = io.r;
    monster *m = allocate_monster_record(h.extension_length, h.name_length);
    h.next = nullptr;
    h.kind = kind;
    h.minvent = nullptr;
    h.wielded = nullptr;
    *m = h;
    in.get_bytes(monster_extension(m), static_cast<size_t>(tail_length));
    in.skip(monster_image_slack);
    if (m->shopkeeper) rebuild_keeper_ext(m);
    if (links) *links = {marks.inventory != 0, marks.wielded != 0};
    return m;
}

void discard_chain(monster *head) {
    while (head) {
        monster *m = head;
        head = m->next;
        free_object_chain(m->minvent);
        m->minvent = nullptr;
        free_monster_record(m);
    }
}

}  // namespace

void write_monster_image(byte_writer &out, const monster *m, uint32_t kinds_base) {
    uint32_t inventory = m->minvent ? 1 : 0;
    write_record(out, *m,
                 {m->next ? 1u : 0u, kind_reference(m->kind, kinds_base), inventory, m->wielded && inventory ? 1u : 0u});
}

monster *read_monster_image(byte_reader &in, int32_t tail_length, uint32_t kinds_base, std::string *error) {
    return read_record(in, tail_length, kinds_base, nullptr, error);
}

void write_monster_chain(byte_writer &out, const monster *head) {
    out.put_u32(kinds_table_stored_address);
    for (const monster *m = head; m; m = m->next) {
        out.put_i32(m->extension_length + m->name_length);
        write_monster_image(out, m, kinds_table_stored_address);
        // A monster that carries nothing has no chain after it, not even an
        // end mark: its record's inventory mark says so.
        if (m->minvent) write_object_chain(out, m->minvent);
    }
    out.put_i32(-1);
}

bool read_monster_chain(byte_reader &in, monster **head, std::string *error) {
    *head = nullptr;
    uint32_t kinds_base;
    if (!in.get_u32(&kinds_base)) return fail(error, "the monster chain is cut short");
    monster *first = nullptr;
    monster **link = &first;
    for (;;) {
        int32_t tail_length;
        if (!in.get_i32(&tail_length)) {
            discard_chain(first);
            return fail(error, "the monster chain is cut short");
        }
        if (tail_length == -1) break;
        stored_links links{};
        monster *m = read_record(in, tail_length, kinds_base, &links, error);
        if (!m) {
            discard_chain(first);
            return false;
        }
        *link = m;
        link = &m->next;
        if (bones_loading()) {
            // A monster of the bones gets an id of this game and counts as
            // born; one whose kind can no longer exist is marked for removal.
            m->id = give_restored_id(m->id);
            if (!count_birth(monsndx(m->kind), true, true)) m->max_hit_points = bones_vanished_hit_points;
        }
        std::string why;
        if (links.inventory && !read_object_chain(in, &m->minvent, loc_minvent, m, &why)) {
            discard_chain(first);
            return set_codec_error(error, "damaged monster record: its inventory is damaged (%s)", why.c_str());
        }
        if (links.inventory && !m->minvent) {
            // A chain promised and found empty: the bytes of another layout.
            discard_chain(first);
            return fail(error, "its inventory mark stands before an empty chain");
        }
        if (links.wielded) {
            for (object *o = m->minvent; o; o = o->next)
                if (o->worn_mask & worn_weapon_bit) {
                    m->wielded = o;
                    break;
                }
            if (!m->wielded) impossible("bad monster weapon restore");
        }
    }
    *head = first;
    return true;
}

// ---- The copy a corpse or statue carries ----

void monster_record_copy(const monster *m, std::vector<uint8_t> *image) {
    image->clear();
    byte_writer out{image};
    // The header with the current kind's number; the tail is the record's own.
    std::vector<uint8_t> copy(sizeof(monster) + static_cast<size_t>(m->extension_length) + m->name_length);
    std::memcpy(copy.data(), m, copy.size());
    monster *head = reinterpret_cast<monster *>(copy.data());
    if (m->kind) head->kind_number = static_cast<int16_t>(monsndx(m->kind));
    write_record(out, *head, {0, 0, 0, 0});
}

monster *monster_from_record_copy(const uint8_t *data, size_t length, bool copy) {
    static monster *view = nullptr;
    if (length < static_cast<size_t>(monster_image_head_size + monster_image_slack)) return nullptr;
    byte_reader in(data, length);
    int32_t tail = static_cast<int32_t>(length - monster_image_head_size - monster_image_slack);
    monster *m = read_record(in, tail, 0, nullptr, nullptr);
    if (!m || copy) return m;
    free_monster_record(view);
    view = m;
    return view;
}

// ---- The chains as file sections ----

namespace {

void free_chain_at(monster **head) {
    discard_chain(*head);
    *head = nullptr;
}

bool read_chain_section(byte_reader &in, monster **read, const char *what, std::string *error) {
    std::string why;
    if (!read_monster_chain(in, read, &why)) return set_codec_error(error, "%s: %s", what, why.c_str());
    return true;
}

}  // namespace

void save_level_monsters(byte_writer &out) { write_monster_chain(out, fmon); }

bool restore_level_monsters(byte_reader &in, std::string *error) {
    monster *read = nullptr;
    if (!read_chain_section(in, &read, "the level's monsters", error)) return false;
    for (monster *m = read; m; m = m->next)
        if (!on_playable_map(m->x, m->y)) {
            // The square is named from copies: the chain is freed first.
            int x = m->x, y = m->y;
            discard_chain(read);
            return set_codec_error(error, "the level's monsters: %d,%d is off the map", x, y);
        }
    free_level_monsters();
    fmon = read;
    for (monster *m = read; m; m = m->next) {
        monster_grid[m->x][m->y] = m;
        if (m->shopkeeper) fix_restored_shopkeeper(m, bones_loading());
    }
    return true;
}

void free_level_monsters() {
    for (monster *m = fmon; m; m = m->next)
        if (monster_grid[m->x][m->y] == m) monster_grid[m->x][m->y] = nullptr;
    free_chain_at(&fmon);
}

void save_migrating_monsters(byte_writer &out) { write_monster_chain(out, migrating_monsters); }

bool restore_migrating_monsters(byte_reader &in, std::string *error) {
    monster *read = nullptr;
    if (!read_chain_section(in, &read, "migrating monsters", error)) return false;
    free_migrating_monsters();
    migrating_monsters = read;
    return true;
}

void free_migrating_monsters() { free_chain_at(&migrating_monsters); }
