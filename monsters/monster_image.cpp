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

#include "core/bytes.h"
#include "core/messages.h"
#include "core/record_codec.h"
#include "monsters/monster.h"
#include "objects/object.h"

namespace {

constexpr int max_extension_length = shopkeeper_extension_size + pet_extension_size;
constexpr int max_tail_length = max_extension_length + monster_name_max + 1;

uint32_t kind_reference(const monster_kind *kind, uint32_t kinds_base) {
    if (!kind) return 0;
    return kinds_base + static_cast<uint32_t>(monsndx(kind)) * kind_row_file_size;
}

uint8_t timer_byte(bool flag, uint8_t timer) { return static_cast<uint8_t>((flag ? 1 : 0) | (timer & 0x7f) << 1); }

void write_head(byte_writer &out, const monster *m, uint32_t next_mark, uint32_t kind_ref, int16_t kind_number,
                uint32_t inventory_mark) {
    out.put_u32(next_mark);
    out.put_u32(kind_ref);
    out.put_u32(m->id);
    out.put_i16(kind_number);
    out.put_i16(m->movement);
    out.put_u8(m->level);
    out.put_i8(m->alignment_value);
    out.put_u8(m->x);
    out.put_u8(m->y);
    out.put_u8(m->believed_x);
    out.put_u8(m->believed_y);
    for (const track_point &t : m->track) {
        out.put_u8(t.x);
        out.put_u8(t.y);
    }
    out.put_zeros(2);
    out.put_i32(m->hit_points);
    out.put_i32(m->max_hit_points);
    out.put_i32(m->disguise);
    out.put_u8(m->disguise_type);
    out.put_i8(m->tameness);
    out.put_u16(m->resistances);
    out.put_i32(m->ability_timer);
    out.put_u8(static_cast<uint8_t>(m->female | m->invisible << 1 | m->invisibility_blocked << 2 |
                                    m->permanently_invisible << 3 | (m->shape_changer & 7) << 4 | m->hidden << 7));
    out.put_u8(static_cast<uint8_t>(m->cancelled | m->buried << 1 | (m->speed & 3) << 2 | (m->permanent_speed & 3) << 4 |
                                    m->revived << 6 | m->grudge << 7));
    out.put_u8(timer_byte(m->fleeing, m->flee_timer));
    out.put_u8(timer_byte(m->can_see, m->blind_timer));
    out.put_u8(timer_byte(m->can_move, m->paralysis_timer));
    out.put_u8(static_cast<uint8_t>(m->asleep | m->stunned << 1 | m->confused << 2 | m->peaceful << 3 | m->trapped << 4 |
                                    m->leashed << 5 | m->shopkeeper << 6 | m->minion << 7));
    out.put_u8(static_cast<uint8_t>(m->vault_guard | m->temple_priest << 1 | m->arch_villain << 2 |
                                    (m->worm_number & 31) << 3));
    out.put_u8(static_cast<uint8_t>(m->facing_right | m->step_phase << 1));
    out.put_u32(m->strategy);
    out.put_u32(m->known_traps);
    out.put_i32(m->last_move_turn);
    out.put_i32(m->gold);
    out.put_u32(inventory_mark);
    out.put_u32(m->wielded && inventory_mark ? 1 : 0);
    out.put_u32(m->worn_mask);
    out.put_u8(m->weapon_check);
    out.put_u8(m->name_length);
    out.put_i16(m->extension_length);
    out.put_i32(m->eating_turns);
}

void write_tail(byte_writer &out, const monster *m) {
    if (m->extension_length > 0) out.put_bytes(monster_extension(m), static_cast<size_t>(m->extension_length));
    if (m->name_length) out.put_bytes(monster_own_name(m), m->name_length);
    out.put_zeros(monster_image_slack);
}

void set_error(char *error, size_t size, const char *what) {
    if (error && size) std::snprintf(error, size, "damaged monster record: %s", what);
}

// The fields of a stored head, read before the record is allocated.
struct stored_head {
    uint32_t next_mark, kind_ref, id, strategy, known_traps, inventory_mark, wielded_mark, worn_mask;
    int16_t kind_number, movement, extension_length;
    uint8_t level, x, y, believed_x, believed_y, disguise_type, weapon_check, name_length;
    int8_t alignment_value, tameness;
    uint16_t resistances;
    track_point track[track_length];
    int32_t hit_points, max_hit_points, disguise, ability_timer, last_move_turn, gold, eating_turns;
    uint8_t flags_a, flags_b, flee, sight, move, flags_c, flags_d, pose;
};

void read_head(byte_reader &in, stored_head *h) {
    // The caller has checked that the whole image is there.
    in.get_u32(&h->next_mark);
    in.get_u32(&h->kind_ref);
    in.get_u32(&h->id);
    in.get_i16(&h->kind_number);
    in.get_i16(&h->movement);
    in.get_u8(&h->level);
    in.get_i8(&h->alignment_value);
    in.get_u8(&h->x);
    in.get_u8(&h->y);
    in.get_u8(&h->believed_x);
    in.get_u8(&h->believed_y);
    for (track_point &t : h->track) {
        in.get_u8(&t.x);
        in.get_u8(&t.y);
    }
    in.skip(2);
    in.get_i32(&h->hit_points);
    in.get_i32(&h->max_hit_points);
    in.get_i32(&h->disguise);
    in.get_u8(&h->disguise_type);
    in.get_i8(&h->tameness);
    in.get_u16(&h->resistances);
    in.get_i32(&h->ability_timer);
    in.get_u8(&h->flags_a);
    in.get_u8(&h->flags_b);
    in.get_u8(&h->flee);
    in.get_u8(&h->sight);
    in.get_u8(&h->move);
    in.get_u8(&h->flags_c);
    in.get_u8(&h->flags_d);
    in.get_u8(&h->pose);
    in.get_u32(&h->strategy);
    in.get_u32(&h->known_traps);
    in.get_i32(&h->last_move_turn);
    in.get_i32(&h->gold);
    in.get_u32(&h->inventory_mark);
    in.get_u32(&h->wielded_mark);
    in.get_u32(&h->worn_mask);
    in.get_u8(&h->weapon_check);
    in.get_u8(&h->name_length);
    in.get_i16(&h->extension_length);
    in.get_i32(&h->eating_turns);
}

// What is wrong with a stored head, or none. The kind is found on the way.
const char *check_head(const stored_head &h, int32_t tail_length, uint32_t kinds_base, const monster_kind **kind) {
    if (!valid_kind_number(h.kind_number)) return "its kind number is out of range";
    if (h.kind_ref == 0) {
        // A copy carried by a corpse or statue keeps only the kind number.
        *kind = &monster_kinds[h.kind_number];
    } else {
        if (h.kind_ref < kinds_base) return "its kind lies before the kinds table";
        uint32_t offset = h.kind_ref - kinds_base;
        if (offset % kind_row_file_size != 0) return "its kind is not a row of the kinds table";
        if (offset / kind_row_file_size >= static_cast<uint32_t>(monster_kind_count)) return "its kind lies past the kinds table";
        *kind = &monster_kinds[offset / kind_row_file_size];
    }
    if (h.level > 50) return "its level is above 50";
    if (!within_map_array(h.x, h.y)) return "its position is off the map";
    if (h.disguise_type > disguise_monster) return "its disguise type is unknown";
    if (((h.flags_a >> 4) & 7) > shape_changer_sandestin) return "its shape-changer code is unknown";
    if (((h.flags_b >> 2) & 3) > speed_fast || ((h.flags_b >> 4) & 3) > speed_fast) return "its speed is unknown";
    if (h.weapon_check > 6) return "its weapon choice is unknown";
    if (h.name_length > monster_name_max + 1) return "its name is too long";
    if (h.extension_length < 0) return "its extension length is negative";
    if (h.extension_length + h.name_length != tail_length) return "its lengths do not add up to the stored size";
    // The kind it was created as fixes the extension it can have: the
    // kind's own, a clone's six bytes, and a pet's or minion's addition.
    int base = monster_kinds[h.kind_number].extension_length;
    if (base < priest_extension_size) base = priest_extension_size;
    if (h.extension_length > base + pet_extension_size) return "its extension is longer than its kind allows";
    bool shopkeeper = h.flags_c & 0x40, minion = h.flags_c & 0x80;
    bool guard = h.flags_d & 0x01, priest = h.flags_d & 0x02;
    if (shopkeeper && h.extension_length < shopkeeper_extension_size) return "its shopkeeper extension is cut short";
    if (guard && h.extension_length < guard_extension_size) return "its guard extension is cut short";
    if (priest && h.extension_length < priest_extension_size) return "its priest extension is cut short";
    if (minion && h.extension_length < minion_extension_size) return "its minion extension is cut short";
    if (h.tameness > 0 && !minion && h.extension_length < pet_extension_size) return "its pet extension is cut short";
    return nullptr;
}

void fill_record(monster *m, const stored_head &h, const monster_kind *kind) {
    m->next = nullptr;
    m->kind = kind;
    m->id = h.id;
    m->kind_number = h.kind_number;
    m->movement = h.movement;
    m->level = h.level;
    m->alignment_value = h.alignment_value;
    m->x = h.x;
    m->y = h.y;
    m->believed_x = h.believed_x;
    m->believed_y = h.believed_y;
    std::memcpy(m->track, h.track, sizeof m->track);
    m->hit_points = h.hit_points;
    m->max_hit_points = h.max_hit_points;
    m->disguise = h.disguise;
    m->disguise_type = h.disguise_type;
    m->tameness = h.tameness;
    m->resistances = h.resistances;
    m->ability_timer = h.ability_timer;
    m->female = h.flags_a & 1;
    m->invisible = h.flags_a >> 1 & 1;
    m->invisibility_blocked = h.flags_a >> 2 & 1;
    m->permanently_invisible = h.flags_a >> 3 & 1;
    m->shape_changer = h.flags_a >> 4 & 7;
    m->hidden = h.flags_a >> 7 & 1;
    m->cancelled = h.flags_b & 1;
    m->buried = h.flags_b >> 1 & 1;
    m->speed = h.flags_b >> 2 & 3;
    m->permanent_speed = h.flags_b >> 4 & 3;
    m->revived = h.flags_b >> 6 & 1;
    m->grudge = h.flags_b >> 7 & 1;
    m->fleeing = h.flee & 1;
    m->flee_timer = h.flee >> 1;
    m->can_see = h.sight & 1;
    m->blind_timer = h.sight >> 1;
    m->can_move = h.move & 1;
    m->paralysis_timer = h.move >> 1;
    m->asleep = h.flags_c & 1;
    m->stunned = h.flags_c >> 1 & 1;
    m->confused = h.flags_c >> 2 & 1;
    m->peaceful = h.flags_c >> 3 & 1;
    m->trapped = h.flags_c >> 4 & 1;
    m->leashed = h.flags_c >> 5 & 1;
    m->shopkeeper = h.flags_c >> 6 & 1;
    m->minion = h.flags_c >> 7 & 1;
    m->vault_guard = h.flags_d & 1;
    m->temple_priest = h.flags_d >> 1 & 1;
    m->arch_villain = h.flags_d >> 2 & 1;
    m->worm_number = h.flags_d >> 3;
    m->facing_right = h.pose & 1;
    m->step_phase = h.pose >> 1 & 1;
    m->strategy = h.strategy;
    m->known_traps = h.known_traps;
    m->last_move_turn = h.last_move_turn;
    m->gold = h.gold;
    m->minvent = nullptr;
    m->wielded = nullptr;
    m->worn_mask = h.worn_mask;
    m->weapon_check = h.weapon_check;
    m->eating_turns = h.eating_turns;
}

// Reads one record; *wielded_mark tells whether it stored a wielded weapon.
monster *read_record(byte_reader &in, int32_t tail_length, uint32_t kinds_base, bool *wielded_mark, char *error,
                     size_t error_size) {
    if (tail_length < 0 || tail_length > max_tail_length) {
        set_error(error, error_size, "its stored size is out of range");
        return nullptr;
    }
    size_t image = monster_image_head_size + static_cast<size_t>(tail_length) + monster_image_slack;
    if (in.remaining() < image) {
        set_error(error, error_size, "the file ends inside it");
        return nullptr;
    }
    stored_head h{};
    read_head(in, &h);
    const monster_kind *kind = nullptr;
    if (const char *why = check_head(h, tail_length, kinds_base, &kind)) {
        set_error(error, error_size, why);
        return nullptr;
    }
    const uint8_t *tail = in.data + in.pos;
    if (h.name_length && tail[h.extension_length + h.name_length - 1] != '\0') {
        set_error(error, error_size, "its name is not terminated");
        return nullptr;
    }
    monster *m = allocate_monster_record(h.extension_length, h.name_length);
    fill_record(m, h, kind);
    in.get_bytes(monster_extension(m), static_cast<size_t>(tail_length));
    in.skip(monster_image_slack);
    if (wielded_mark) *wielded_mark = h.wielded_mark != 0;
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
    write_head(out, m, m->next ? 1 : 0, kind_reference(m->kind, kinds_base), m->kind_number, m->minvent ? 1 : 0);
    write_tail(out, m);
}

monster *read_monster_image(byte_reader &in, int32_t tail_length, uint32_t kinds_base, char *error,
                            size_t error_size) {
    return read_record(in, tail_length, kinds_base, nullptr, error, error_size);
}

void write_monster_chain(byte_writer &out, const monster *head) {
    out.put_u32(kinds_table_stored_address);
    for (const monster *m = head; m; m = m->next) {
        out.put_i32(m->extension_length + m->name_length);
        write_monster_image(out, m, kinds_table_stored_address);
        write_object_chain(out, m->minvent);
    }
    out.put_i32(-1);
}

bool read_monster_chain(byte_reader &in, monster **head, char *error, size_t error_size) {
    *head = nullptr;
    uint32_t kinds_base;
    if (!in.get_u32(&kinds_base)) {
        set_error(error, error_size, "the monster chain is cut short");
        return false;
    }
    monster *first = nullptr;
    monster **link = &first;
    for (;;) {
        int32_t tail_length;
        if (!in.get_i32(&tail_length)) {
            set_error(error, error_size, "the monster chain is cut short");
            discard_chain(first);
            return false;
        }
        if (tail_length == -1) break;
        bool wielded_mark = false;
        monster *m = read_record(in, tail_length, kinds_base, &wielded_mark, error, error_size);
        if (!m) {
            discard_chain(first);
            return false;
        }
        *link = m;
        link = &m->next;
        std::string why;
        if (!read_object_chain(in, &m->minvent, loc_minvent, m, &why)) {
            char what[200];
            std::snprintf(what, sizeof what, "its inventory is damaged (%s)", why.c_str());
            set_error(error, error_size, what);
            discard_chain(first);
            return false;
        }
        if (wielded_mark) {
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
    int16_t kind_number = m->kind ? static_cast<int16_t>(monsndx(m->kind)) : m->kind_number;
    write_head(out, m, 0, 0, kind_number, 0);
    write_tail(out, m);
}

monster *monster_from_record_copy(const uint8_t *data, size_t length, bool copy) {
    static monster *view = nullptr;
    if (length < static_cast<size_t>(monster_image_head_size + monster_image_slack)) return nullptr;
    byte_reader in(data, length);
    int32_t tail = static_cast<int32_t>(length - monster_image_head_size - monster_image_slack);
    char error[128];
    monster *m = read_record(in, tail, 0, nullptr, error, sizeof error);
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
    char why[200] = "";
    if (!read_monster_chain(in, read, why, sizeof why)) return set_codec_error(error, "%s: %s", what, why);
    return true;
}

}  // namespace

void save_level_monsters(byte_writer &out) { write_monster_chain(out, fmon); }

bool restore_level_monsters(byte_reader &in, std::string *error) {
    monster *read = nullptr;
    if (!read_chain_section(in, &read, "the level's monsters", error)) return false;
    for (monster *m = read; m; m = m->next)
        if (!on_playable_map(m->x, m->y)) {
            discard_chain(read);
            return set_codec_error(error, "the level's monsters: %d,%d is off the map", m->x, m->y);
        }
    free_level_monsters();
    fmon = read;
    for (monster *m = read; m; m = m->next) monster_grid[m->x][m->y] = m;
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
