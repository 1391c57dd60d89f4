/*
 * Holds the one global hero record, answers questions about the hero's condition, and turns the
 * record into a fixed 1480-byte image and back. The condition tests read the record live, together
 * with worn eyewear, the inventory chain and the hero's own monster record. Saving and loading
 * share one field walk: the writer appends bytes, while the reader fills a local record that is
 * range-checked before it is handed out. Restoring then looks up the stored holder and steed
 * identifiers among the current level's monsters, so those must be loaded first; the global
 * changes only after these checks succeed.
 */
#include "core/hero.h"


#include "core/bytes.h"
#include "core/front_end.h"
#include "core/movement.h"
#include "core/record_codec.h"
#include "magic/magic.h"
#include "objects/artifacts.h"
#include "monsters/monster.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

hero_record hero;

// ---------------------------------------------------------------------------
// Properties

bool has_property(int p) {
    // The bounds test comes before the row is touched, so a bad number reads as a property not
    // held instead of indexing past the table.
    if (p < 0 || p >= property_count) return false;
    const hero_property &prop = hero.properties[p];
    // With intrinsic 5 (five turns left) and blocked worn_bit_cloak, this is false while
    // property_words_set is true. The timeout itself stays in the word, so the property works
    // again as soon as the block goes.
    return (prop.intrinsic != 0 || prop.extrinsic != 0) && prop.blocked == 0;
}

bool property_words_set(int p) {
    if (p < 0 || p >= property_count) return false;
    return hero.properties[p].intrinsic != 0 || hero.properties[p].extrinsic != 0;
}

uint32_t property_timeout(int p) {
    if (p < 0 || p >= property_count) return 0;
    // 0 does not mean the property is absent: an intrinsic word of 0x04000000 is a lasting source
    // with no timeout, and worn items are not looked at here.
    return hero.properties[p].intrinsic & timeout_mask;
}

void set_property_timeout(int p, int32_t turns) {
    if (p < 0 || p >= property_count) return;
    // Negative turns become 0 before the cast; cast directly, -1 would turn into 4294967295 and
    // end up clamped to the longest timeout.
    uint32_t t = turns < 0 ? 0 : static_cast<uint32_t>(turns);
    // One more than the mask, 0x01000000, is the from_role_level bit, so an unclamped count could
    // grant a lasting intrinsic.
    if (t > timeout_mask) t = timeout_mask;
    uint32_t &word = hero.properties[p].intrinsic;
    // Only the low 24 bits are replaced: 0x04000005 set to 20 turns becomes 0x04000014. Setting 0
    // therefore ends the property only if no source bit and no worn item still gives it.
    word = (word & ~timeout_mask) | t;
}

bool hero_levitating() { return has_property(prop_levitation); }
bool hero_flying() { return has_property(prop_flying); }
bool hero_stunned() { return has_property(prop_stunned); }
bool hero_confused() { return has_property(prop_confused); }

bool hero_sight_kept() {
    if (hero.properties[prop_blinded].blocked != 0) return true;
    return worn_eyewear && worn_eyewear->artifact == art_eyes_of_the_overworld;
}

bool hero_is_invisible() {
    const hero_property &p = hero.properties[prop_invisible];
    // polyform_kind equals own_kind when the hero is not polymorphed, so no separate polymorph
    // test is needed.
    bool form = hero.polyform_kind == mk_stalker || hero.polyform_kind == mk_black_light;
    return (p.intrinsic || p.extrinsic || form) && !p.blocked;
}

bool hero_already_invisible() {
    // The form tests repeat those inside hero_is_invisible because that call returns false when
    // the property is blocked; here a stalker under a block still counts.
    return hero_is_invisible() || hero.polyform_kind == mk_stalker || hero.polyform_kind == mk_black_light;
}

bool hero_sees_invisible() {
    if (has_property(prop_see_invisible)) return true;
    // The kind number is tested before the table lookup because the image check accepts any
    // polyform_kind from 0 up to INT32_MAX.
    return valid_kind_number(hero.polyform_kind) && kind_has1(kind_of(hero.polyform_kind), mf1::sees_invisible);
}

bool hero_has_infravision() {
    if (has_property(prop_infravision)) return true;
    return valid_kind_number(hero.polyform_kind) && kind_has3(kind_of(hero.polyform_kind), mf3::infravision);
}

bool hero_telepathic() {
    // A block cancels only the property. The three forms below are tested apart from it, so a mind
    // flayer form stays telepathic even then.
    if (has_property(prop_telepathy)) return true;
    int k = hero.polyform_kind;
    return k == mk_floating_eye || k == mk_mind_flayer || k == mk_master_mind_flayer;
}

hero_view current_hero_view() {
    hero_view v{};
    v.level = hero.level;
    v.x = hero.x;
    v.y = hero.y;
    v.dx = hero.dx;
    v.dy = hero.dy;
    v.polymorphed = hero_polymorphed();
    v.riding = hero.steed != nullptr;
    v.engulfed = hero_engulfed();
    // This looks at the hero's own hit points; a polymorphed form's points are kept apart in
    // polyform_hp and do not count here.
    v.dead = hero.hp < 1;
    v.step_phase = hero_monster.step_phase != 0;
    return v;
}

hero_outfit current_hero_outfit() {
    hero_outfit outfit{};
    // The first object in chain order wins each slot, and an empty slot stays null. The tests are
    // independent, so one object with several bits could fill several slots. The pointers refer to
    // the inventory's own objects and last no longer than they do.
    for (const object *o = invent; o; o = o->next) {
        if (!outfit.armour && (o->worn_mask & worn_bit_armor)) outfit.armour = o;
        if (!outfit.shield && (o->worn_mask & worn_bit_shield)) outfit.shield = o;
        if (!outfit.weapon && (o->worn_mask & worn_bit_weapon)) outfit.weapon = o;
    }
    return outfit;
}

// Sets only the horizontal direction; dz keeps the value it had.
void face_hero(int dx, int dy) {
    hero.dx = static_cast<int8_t>(dx);
    hero.dy = static_cast<int8_t>(dy);
}

bool hero_perceives_self() {
    // A blind or engulfed hero counts as perceiving themselves, so the visibility tests below
    // matter only to one who can see and is not inside a monster.
    if (hero_blind() || hero_engulfed()) return true;
    bool visible = !hero_is_invisible() || hero_sees_invisible();
    // Hiding defeats sight but neither of the other two ways. Telepathy counts here only when a
    // worn item gives it, and its word is read directly, so a block on telepathy makes no
    // difference.
    return (visible && !hero_hiding()) || hero.properties[prop_telepathy].extrinsic != 0 ||
           has_property(prop_detect_monsters);
}

bool hero_blind() {
    const hero_property &prop = hero.properties[prop_blinded];
    if (hero_sight_kept()) return false;
    // The kind pointer is tested first, since the hero's monster record may have no kind set.
    bool eyeless_form = hero_monster.kind && kind_has1(hero_monster.kind, mf1::no_eyes);
    // A blindfold or towel over the eyes blinds; lenses do not.
    bool eyes_covered = worn_eyewear && worn_eyewear->kind != kind_lenses;
    // The raw words are enough here, because a block on blindness has already led to false through
    // hero_sight_kept.
    return prop.intrinsic != 0 || prop.extrinsic != 0 || hero.creamed_turns > 0 || eyeless_form || eyes_covered;
}

void hero_hit_flash() { queue_map_effect(hero.x, hero.y, map_effect_hit); }
void hero_hurt_flash() { queue_map_effect(hero.x, hero.y, map_effect_hero_hurt); }

// The form exempts the hero only while it differs from the own kind, so an unpolymorphed hero is
// never immune this way.
bool hero_hallucinating() {
    // A form whose own attacks cause hallucination is not fooled by it.
    bool immune_form = hero.polyform_kind != hero.own_kind && hero_monster.kind &&
                       has_damage_type(hero_monster.kind, damage_hallucinate);
    return has_property(prop_hallucination) && !has_property(prop_hallucination_resistance) && !immune_form;
}

// ---------------------------------------------------------------------------
// The stored image
//
// One walk over the fields in stored order serves both directions, so the
// writer and the reader cannot drift apart. The stored offsets (checked by
// the tests) are: experience_level 24, rooms_here 40, nutrition 76,
// properties 84, sickness_cause 892, state_bits 1044, conduct 1060,
// attributes 1104, luck 1150, hp 1160, holder 1220, birth_time 1244,
// skill_record 1256, skills 1316, two_weapon 1476.

namespace {

// The hero's walkers: the common field walkers, and the holder and steed
// references stored as the identifiers of the monsters they point at.
struct hero_writer : field_writer {
    // 0 stands for no monster, so a monster with identifier 0 would come back from a save as none.
    void monster_ref(monster *m) { w.put_u32(m ? m->id : 0); }
};

struct hero_reader : field_reader {
    hero_monster_ids ids{};
    // Tells the two references apart by the order of the walk: the first call is the holder, the
    // later one the steed. Reordering those two lines in walk_hero_fields would swap them.
    int refs_read = 0;

    void monster_ref(monster *&v) {
        uint32_t id = 0;
        // Once a read has failed, ok stays false and nothing more is read, so the identifier stays
        // 0.
        ok = ok && r.get_u32(&id);
        (refs_read++ == 0 ? ids.holder : ids.steed) = id;
        // The image holds no address, so the pointer stays null until restore_hero_state finds the
        // monster.
        v = nullptr;
    }
};

// H is hero_record for reading and const hero_record for writing; the
// writer takes its arguments by value, the reader by reference.
template <class IO, class H>
constexpr void walk_hero_fields(IO &io, H &h) {
    // The order, widths and padding below are the file format, so changing any of them makes
    // existing images unreadable.
    io.i8(h.x);
    io.i8(h.y);
    io.i8(h.dx);
    io.i8(h.dy);
    io.i8(h.dz);
    io.pad(1);
    io.i8(h.travel_x);
    io.i8(h.travel_y);
    io.i8(h.prev_x);
    io.i8(h.prev_y);
    io.i8(h.level.dungeon);
    io.i8(h.level.level);
    io.i8(h.prev_level.dungeon);
    io.i8(h.prev_level.level);
    io.i8(h.pending_level.dungeon);
    io.i8(h.pending_level.level);
    io.u8(h.pending_level_flags);
    io.u8(h.moved_this_turn);
    // Ends at offset 20, so the 32-bit fields that follow start on a multiple of four:
    // run_corner_count at 20, experience_level at 24.
    io.pad(2);
    io.i32(h.run_corner_count);
    io.i32(h.experience_level);
    io.i32(h.highest_level);
    io.i32(h.trap_turns);
    io.i32(h.trap_type);
    io.text(h.rooms_here, room_list_size);
    io.text(h.rooms_before, room_list_size);
    io.text(h.rooms_entered, room_list_size);
    io.text(h.shops_here, room_list_size);
    io.text(h.shops_before, room_list_size);
    io.text(h.shops_entered, room_list_size);
    io.text(h.shops_left, room_list_size);
    // Seven lists of 5 bytes run from 40 to 75; this byte brings nutrition to 76.
    io.pad(1);
    io.i32(h.nutrition);
    io.i32(h.hunger_state);
    // 67 properties of three words take 804 bytes, from 84 to 888. The order within each is
    // extrinsic, blocked, intrinsic.
    for (auto &prop : h.properties) {
        io.u32(prop.extrinsic);
        io.u32(prop.blocked);
        io.u32(prop.intrinsic);
    }
    io.i32(h.confuse_touch_charges);
    io.text(h.sickness_cause, sickness_cause_size);
    // No padding is needed after this byte: the 83-byte text starts at 892 and ends at 975, so
    // this byte completes the group at 976.
    io.u8(h.sickness_kinds);
    io.i32(h.night_vision_range);
    io.i32(h.xray_range);
    io.i32(h.ball_glyph);
    io.i32(h.chain_glyph);
    io.i32(h.ball_chain_order);
    io.i32(h.ball_chain_felt);
    io.i32(h.own_kind);
    io.i32(h.polyform_kind);
    io.i32(h.polyform_hp);
    io.i32(h.polyform_hp_max);
    io.i32(h.polymorph_turns);
    io.bytes(h.saved_attr_base, attribute_count);
    io.bytes(h.saved_attr_max, attribute_count);
    io.i32(h.lycanthropy_kind);
    io.i32(h.creamed_turns);
    io.i32(h.engulfed_turns);
    io.u8(h.state_bits);
    io.pad(3);
    io.i32(h.harassment_countdown);
    io.u8(h.event_bits);
    io.u8(h.event_bits2);
    io.pad(2);
    io.u8(h.carried_specials);
    io.pad(3);
    for (auto &count : h.conduct) io.i32(count);
    io.bytes(h.attributes.attr_current, attribute_count);
    io.bytes(h.attributes.attr_exercise, attribute_count);
    io.bytes(h.attributes.attr_bonus, attribute_count);
    io.bytes(h.attributes.attr_max, attribute_count);
    io.bytes(h.attributes.attr_temp, attribute_count);
    io.bytes(h.attributes.attr_temp_timer, attribute_count);
    io.i8(h.alignment_type);
    io.pad(3);
    io.i32(h.alignment_record);
    io.i8(h.alignment_base);
    io.i8(h.alignment_at_birth);
    io.i8(h.luck);
    io.i8(h.extra_luck);
    io.i8(h.hit_bonus);
    io.i8(h.damage_bonus);
    io.i8(h.armour_class);
    io.u8(h.spell_protection);
    io.u8(h.spell_protection_countdown);
    io.u8(h.spell_protection_interval);
    io.pad(2);
    io.i32(h.hp);
    io.i32(h.hp_max);
    io.i32(h.energy);
    io.i32(h.energy_max);
    io.i32(h.god_anger);
    io.i32(h.god_gifts);
    io.i32(h.divine_protection);
    io.i32(h.prayer_timeout);
    io.i32(h.gold);
    io.i32(h.starting_gold);
    io.i32(h.experience);
    io.i32(h.score_experience);
    io.i32(h.cleansed_turn);
    io.i32(h.sleep_start_turn);
    io.i32(h.vault_turns);
    io.monster_ref(h.holder);
    io.monster_ref(h.steed);
    io.i32(h.gallop_turns);
    io.i32(h.ride_turns);
    io.i32(h.deaths_survived);
    io.i32(h.grave_arise_kind);
    io.i32(h.birth_time);
    io.i32(h.weapon_slots);
    io.i32(h.skills_advanced);
    io.bytes(h.skill_record, skill_record_size);
    // Each skill takes 4 bytes, so the 40 of them fill 1316 to 1476, leaving the last four bytes
    // for two_weapon and its padding.
    for (auto &skill : h.skills) {
        io.i8(skill.level);
        io.i8(skill.maximum);
        io.u16(skill.practice);
    }
    io.u8(h.two_weapon);
    io.pad(3);
}

struct hero_counter : field_counter {
    // Counts the stored identifier's width, not the pointer's, which is 8 bytes on 64-bit
    // platforms.
    constexpr void monster_ref(monster *) { size += 4; }
};
// Stops the build when a field or a pad is added or dropped without adjusting the rest. Two
// swapped fields of equal width would still pass, since only the total is compared.
static_assert(walked_size<hero_record, hero_counter>([](auto &io, auto &h) { walk_hero_fields(io, h); }) ==
              hero_record_size);

// Checks the values that later code uses as indices, radii or table rows.
// Monster kinds and level ids are checked by their owners on restore, where
// the table sizes are known; here only what the record itself bounds.
bool check_hero_values(const hero_record &h, std::string *error) {
    struct range { const char *field; long value, lo, hi; };
    // A lower bound of -1 admits that field's value for none or, for alignment, chaotic. An upper
    // bound of INT32_MAX leaves only negative kinds to refuse. skills_advanced may equal the
    // record size because it is a count, not an index.
    const range ranges[] = {
        // field                    value                   lo   hi
        {"experience_level",       h.experience_level,     0,   max_experience_level},
        {"highest_level",          h.highest_level,        0,   max_experience_level},
        {"trap_type",              h.trap_type,            0,   hold_kind_count - 1},
        {"hunger_state",           h.hunger_state,         0,   hunger_state_count - 1},
        {"night_vision_range",     h.night_vision_range,   0,   15},
        {"xray_range",             h.xray_range,           -1,  15},
        {"ball_chain_order",       h.ball_chain_order,     0,   2},
        {"own_kind",               h.own_kind,             0,   INT32_MAX},
        {"polyform_kind",          h.polyform_kind,        0,   INT32_MAX},
        {"lycanthropy_kind",       h.lycanthropy_kind,     -1,  INT32_MAX},
        {"grave_arise_kind",       h.grave_arise_kind,     -1,  INT32_MAX},
        {"alignment_type",         h.alignment_type,       -1,  1},
        {"alignment_base",         h.alignment_base,       -1,  1},
        {"alignment_at_birth",     h.alignment_at_birth,   -1,  1},
        {"luck",                   h.luck,                 -10, 10},
        {"extra_luck",             h.extra_luck,           -3,  3},
        {"skills_advanced",        h.skills_advanced,      0,   skill_record_size},
    };
    for (const range &c : ranges) {
        if (c.value < c.lo || c.value > c.hi) {
            set_codec_error(error, "hero record: %s is %ld, outside %ld..%ld", c.field, c.value, c.lo,
                      c.hi);
            return false;
        }
    }

    const struct { const char *field; const char *text; } rooms[] = {
        {"rooms_here", h.rooms_here},       {"rooms_before", h.rooms_before},
        {"rooms_entered", h.rooms_entered}, {"shops_here", h.shops_here},
        {"shops_before", h.shops_before},   {"shops_entered", h.shops_entered},
        {"shops_left", h.shops_left},
    };
    // Termination is checked before the list is scanned, as the scan below stops only at the 0.
    for (const auto &list : rooms) {
        if (!text_terminated(list.text, room_list_size)) {
            set_codec_error(error, "hero record: %s has no terminating 0 within %d bytes", list.field,
                      room_list_size);
            return false;
        }
        // Room numbers are room index + 3: a smaller one would name no room.
        for (int i = 0; list.text[i] != 0; ++i) {
            // Where char is signed, room number 200 would read as -56 and be refused as below 3;
            // the cast keeps it 200.
            uint8_t room = static_cast<uint8_t>(list.text[i]);
            if (room < 3) {
                set_codec_error(error, "hero record: %s holds room number %d", list.field, room);
                return false;
            }
        }
    }
    if (!text_terminated(h.sickness_cause, sickness_cause_size)) {
        set_codec_error(error, "hero record: sickness_cause has no terminating 0 within %d bytes",
                  sickness_cause_size);
        return false;
    }

    // Only base values and maxima are held to this range; the exercise, bonus and temporary rows
    // can rightly be negative.
    const struct { const char *field; const int8_t *row; } attribute_rows[] = {
        {"attr_current", h.attributes.attr_current},
        {"attr_max", h.attributes.attr_max},
        {"saved_attr_base", h.saved_attr_base},
        {"saved_attr_max", h.saved_attr_max},
    };
    for (const auto &row : attribute_rows) {
        for (int a = 0; a < attribute_count; ++a) {
            if (row.row[a] < 0 || row.row[a] > 125) {
                set_codec_error(error, "hero record: %s of attribute %d is %d, outside 0..125", row.field,
                          a, row.row[a]);
                return false;
            }
        }
    }

    // Entries beyond the count are unused and not examined. The count was limited to 60 above,
    // which keeps this loop inside the array.
    for (int i = 0; i < h.skills_advanced; ++i) {
        if (h.skill_record[i] >= skill_count) {
            set_codec_error(error, "hero record: skill_record entry %d names skill %d", i,
                      h.skill_record[i]);
            return false;
        }
    }
    return true;
}

}  // namespace

void encode_hero_record(const hero_record &h, std::vector<uint8_t> *out) {
    hero_writer io{{byte_writer{out}}};
    walk_hero_fields(io, h);
}

bool decode_hero_record(const uint8_t *data, size_t size, hero_record *out, hero_monster_ids *ids,
                        std::string *error) {
    if (size != hero_record_size) {
        set_codec_error(error, "hero record: image is %zu bytes, expected %zu", size, hero_record_size);
        return false;
    }
    // Decoding into a local record is what leaves the caller's untouched on every refusal below.
    hero_record h{};
    hero_reader io{{byte_reader(data, size)}};
    walk_hero_fields(io, h);
    // A failed read and leftover bytes are separate signs that the walk and the image disagree, so
    // both are tested before the values are trusted.
    if (!io.ok || io.r.remaining() != 0) {
        set_codec_error(error, "hero record: image did not match the stored layout (%zu bytes left)",
                  io.r.remaining());
        return false;
    }
    if (!check_hero_values(h, error)) return false;
    *out = h;
    if (ids) *ids = io.ids;
    return true;
}

namespace {

// The current level's monster with the identifier, or none.
monster *level_monster_with_id(uint32_t id) {
    // Walks the level's chain in order, so the first match is taken. A monster on another level is
    // not found.
    for (monster *m = fmon; m; m = m->next)
        if (m->id == id) return m;
    return nullptr;
}

}  // namespace

void save_hero_state(byte_writer &out) { encode_hero_record(hero, out.out); }

bool restore_hero_state(byte_reader &in, std::string *error) {
    // decode_hero_record is given a bare pointer and a fixed size below, so the bytes have to be
    // known to exist first.
    if (in.remaining() < hero_record_size) return set_codec_error(error, "hero record: cut short");
    hero_record h{};
    hero_monster_ids ids{};
    // Decodes straight from the reader's buffer without moving its position; the skip comes only
    // after the last refusal, so a failed restore leaves both the reader and the global record as
    // they were.
    if (!decode_hero_record(in.data + in.pos, hero_record_size, &h, &ids, error)) return false;
    // The level section comes first, so the monsters named are back already.
    monster *holder = ids.holder ? level_monster_with_id(ids.holder) : nullptr;
    monster *steed = ids.steed ? level_monster_with_id(ids.steed) : nullptr;
    // A nonzero identifier without a monster refuses the whole restore, rather than quietly
    // freeing the hero or losing the mount.
    if (ids.holder && !holder) return set_codec_error(error, "hero record: holder %u is no monster here", ids.holder);
    if (ids.steed && !steed) return set_codec_error(error, "hero record: steed %u is no monster here", ids.steed);
    in.skip(hero_record_size);
    h.holder = holder;
    h.steed = steed;
    // A steed stands under the hero, not on the square's monster grid.
    if (steed && monster_grid[steed->x][steed->y] == steed) monster_grid[steed->x][steed->y] = nullptr;
    // Copied only after both pointers are set, so the global never holds a record with its
    // references still unresolved.
    hero = h;
    // The hero's own monster record follows the form the record holds.
    set_hero_form_data();
    return true;
}

// Sets every field to zero, including those whose value for none is -1, such as lycanthropy_kind.
// With hp 0 the emptied record also reads as dead in current_hero_view, so it has to be filled
// before play.
void reset_hero_state() { hero = hero_record{}; }
