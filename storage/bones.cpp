// Bones levels: the level a hero died on, kept for a later game with the
// dead hero's possessions and a ghost or risen monster bearing the player's
// name, and read back one time in three by a game that builds that level.
//
// A bones file: the 16-byte version record, then zero-run coded the id's
// length with its zero (1 byte), the id, the fruits present on the level and
// the level section. It is written under a temporary name and renamed when
// whole; a damaged, mismatched or unreadable file is discarded and the level
// built as any other, never ending the game that found it.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/bones_load.h"
#include "core/bytes.h"
#include "core/commands.h"
#include "core/file_areas.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/options.h"
#include "core/random.h"
#include "core/record_codec.h"
#include "core/turn_cycle.h"
#include "core/version.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "display/glyphs.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/quest.h"
#include "monsters/temple_priests.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "objects/tools.h"
#include "storage/bones.h"
#include "storage/game_end.h"
#include "storage/game_state.h"
#include "storage/save_io.h"

namespace {

// The id buffer of the reader: ids of this naming have a few characters.
constexpr int bones_id_size = 16;

bool is_light_artifact(const object *o) { return o->artifact && artifact_gives_light(o); }

// Monsters that never stay in bones: they leave without a corpse.
bool leaves_no_bones(const monster *m) {
    int kind = monsndx(m->kind);
    return m->arch_villain || kind == mk_medusa || kind == mk_vlad_the_impaler || m->kind->sound == sound_leader ||
           m->kind->sound == sound_nemesis;
}

// What the loading game already knows of an artifact decides what the
// object of the bones is: the same artifact twice, or the hero's own quest
// artifact, is an ordinary object; otherwise it now exists in this game.
object *settle_bones_artifact(object *o) {
    const char *name = object_own_name(o);
    if (artifact_name_taken(o->kind, name) || is_role_quest_artifact(o)) {
        o->artifact = 0;
        return resize_object_record(o, o->data_length, object_data(o), 0, nullptr);
    }
    char kept[object_name_max + 1];
    std::snprintf(kept, sizeof kept, "%s", name ? name : "");
    set_artifact_by_name(o, kept, true);
    return o;
}

// What the hero knew of the object goes; the invocation items turn into
// the plain things they resemble, cursed.
void strip_hero_knowledge(object *o) {
    if (object_kinds[o->kind].flags & kf_uses_known) o->known = false;
    o->appearance_seen = false;
    o->blessing_known = false;
    o->proofing_known = false;
    o->no_charge = false;
    o->letter = 0;
    switch (o->kind) {
    case kind_slime_mold:
        mark_fruit_used(o->enchantment);
        break;
    case kind_egg:
        o->enchantment = 0;  // laid by no hero of this game
        break;
    case kind_tin:
        if (o->corpse_kind >= 0 && valid_kind_number(o->corpse_kind) && kind_is_unique(kind_of(o->corpse_kind)))
            o->corpse_kind = -1;
        break;
    case kind_amulet_of_vadova:
        o->kind = kind_fake_amulet;
        curse_object(o);
        break;
    case kind_candelabrum: {
        if (o->lit) end_burn(o, true);
        int candles = o->enchantment;
        o->kind = kind_wax_candle;
        o->object_class = object_kinds[kind_wax_candle].object_class;
        if (candles > 0) o->quantity = candles;
        o->enchantment = 0;
        o->age = 50;
        curse_object(o);
        break;
    }
    case kind_bell_of_opening:
        o->kind = kind_bell;
        curse_object(o);
        break;
    case kind_book_of_the_dead:
        o->kind = kind_spellbook_blank_paper;
        curse_object(o);
        break;
    default:
        break;
    }
    o->weight = static_cast<uint32_t>(object_weight(o));
}

// The whole file: the version record, then coded the id's length and the id
// with its zero, the fruits marked used and the level section (the level is
// freed as it is written).
std::vector<uint8_t> bones_file_image(int ledger, const char *id) {
    std::vector<uint8_t> image(version_record_size);
    encode_version_record(this_build_version_record(), image.data());
    std::vector<uint8_t> plain;
    byte_writer out{&plain};
    size_t length = std::strlen(id) + 1;
    out.put_u8(static_cast<uint8_t>(length));
    out.put_bytes(reinterpret_cast<const uint8_t *>(id), length);
    save_fruit_chain(out);
    for (monster *m = fmon; m; m = m->next)
        if (m->hit_points > 0) m->last_move_turn = static_cast<int32_t>(world_clock);
    write_level_section(out, ledger, section_write_and_free);
    append_coded_section(plain, image);
    return image;
}

}  // namespace

bool no_bones_level(level_id level) {
    if (const special_level_info *special = find_special_level(level))
        if (!special->bones_letter) return true;
    if (!dungeon_bones_letter(level.dungeon)) return true;
    if (is_bottom_level(level)) return true;
    if (find_level_branch(level) && level.level > 1) return true;
    return in_hellish_dungeon(level) && level.level == dungeon_level_total(level) - 1;
}

bool can_make_bones() {
    int ledger = ledger_number(hero.level);
    if (ledger <= 0 || ledger > ledger_count()) return false;
    if (no_bones_level(hero.level)) return false;
    if (hero_engulfed()) return false;
    if (!find_level_branch(hero.level))
        for (const level_trap *t = current_level.traps; t; t = t->next)
            if (t->kind == trap_magic_portal) return false;
    int depth = level_depth(hero.level);
    if (depth <= 0) return false;
    if (rand_below(depth / 4 + 1) == 0 && !gflags.debug_mode) return false;
    return !gflags.explore_mode;
}

void mark_fruit_used(int id) {
    for (fruit_record *f = fruit_list; f; f = f->next)
        if (f->number == -id) {
            f->number = id;
            return;
        }
}

object *reset_bones_objects(object *chain, bool loading) {
    object *head = chain;
    for (object *o = chain; o; o = o->next) {
        if (o->contents) o->contents = reset_bones_objects(o->contents, loading);
        bool keeps_name = (o->kind == kind_corpse && o->corpse_kind >= mk_long_worm_tail) || o->kind == kind_statue;
        if (!keeps_name) {
            object *was = o;
            if (o->artifact && loading) o = settle_bones_artifact(o);
            else if (!o->artifact && o->name_length)
                o = resize_object_record(o, o->data_length, object_data(o), 0, nullptr);
            if (was == head) head = o;
        }
        if (!loading) strip_hero_knowledge(o);
    }
    return head;
}

void drop_hero_possessions(monster *m, object *container) {
    Setworn(nullptr, worn_bit_quiver);
    while (object *o = invent) {
        obj_extract_self(o);
        release_held_object(o);
        clear_worn_object(o);
        o->worn_mask = 0;
        if ((container || is_light_artifact(o)) && o->lit) end_burn(o, false);
        if (o->kind == kind_slime_mold) mark_fruit_used(o->enchantment);
        if (rand_below(5)) curse_object(o);
        if (m) add_to_minv(m, o);
        else if (container) add_to_container(container, o);
        else place_object(o, hero.x, hero.y);
    }
    if (hero.gold) {
        // The purse keeps its amount: the score still counts it.
        if (m) m->gold = hero.gold;
        else if (container) {
            int32_t purse = hero.gold;
            add_to_container(container, gold_object_from_purse(purse));
            hero.gold = purse;
        } else {
            make_gold_at(hero.gold, hero.x, hero.y);
        }
    }
    if (container) update_container_weights(container);
}

void savebones(object *corpse) {
    int ledger = ledger_number(hero.level);
    reset_bypass_marks();
    int old = open_bones_file(ledger, nullptr);
    if (old >= 0) {
        close(old);
        if (!gflags.debug_mode) return;
        if (ask_choice("Bones file already exists.  Replace it?", "yn", 'n') != 'y') return;
        if (!delete_bones_file(ledger)) {
            show_message("Cannot unlink old bones.");
            return;
        }
    }
    clear_all_leashes();
    for (monster *m = fmon; m; m = m->next)
        if (m->hit_points > 0 && leaves_no_bones(m)) remove_monster_no_corpse(m);
    if (hero.steed) dismount_hero(dismount_generic);
    dmonsfree();
    for (fruit_record *f = fruit_list; f; f = f->next)
        if (f->number > 0) f->number = -f->number;
    if (worn_ball) Setworn(nullptr, worn_bit_ball | worn_bit_chain);

    monster *risen = nullptr;
    if (hero.grave_arise_kind == -2) {
        object *statue = make_named_corpse_or_statue(kind_statue, hero.polyform_kind, hero.x, hero.y, player_name);
        if (!statue) return;
        drop_hero_possessions(nullptr, statue);
    } else if (hero.grave_arise_kind < 0) {
        drop_hero_possessions(nullptr, nullptr);
        making_level = true;
        risen = spawn_monster(mk_ghost, hero.x, hero.y, spawn::no_ghost_name);
        making_level = false;
        if (!risen) return;
        risen = set_monster_name(risen, player_name);
        if (corpse) attach_monster_id(corpse, risen->id);
    } else {
        making_level = true;
        risen = spawn_monster(hero.grave_arise_kind, hero.x, hero.y, 0);
        making_level = false;
        if (!risen) {
            drop_hero_possessions(nullptr, nullptr);
            return;
        }
        risen = set_monster_name(risen, player_name);
        update_square(risen->x, risen->y);
        char line[message_line_size];
        std::snprintf(line, sizeof line, "Your body rises from the dead as %s...", with_article_a(risen->kind->name));
        show_message("%s", line);
        active_port.show_window(message_window_id, false);
        drop_hero_possessions(risen, nullptr);
        mon_wear_armor(risen, true);
    }
    if (risen) {
        risen->level = static_cast<uint8_t>(hero.experience_level > 0 ? hero.experience_level : 1);
        risen->hit_points = risen->max_hit_points = hero.hp_max;
        risen->female = gflags.female;
        risen->asleep = true;
    }

    for (monster *m = fmon; m; m = m->next) {
        m->minvent = reset_bones_objects(m->minvent, false);
        if (m->tameness > 0) {
            m->tameness = 0;
            m->peaceful = false;
        }
    }
    for (level_trap *t = current_level.traps; t; t = t->next) {
        t->made_by_hero = false;
        t->seen = t->seen && t->kind == trap_hole;  // a hole keeps what the hero knew of it
    }
    fobj = reset_bones_objects(fobj, false);
    buried_objects = reset_bones_objects(buried_objects, false);

    hero.x = hero.y = 0;
    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) {
            map_cell &c = level_cell(x, y);
            c.remembered = glyph_cmap_base + symbol_stone;
            c.seen_from = 0;
            c.flags &= static_cast<uint8_t>(~cell_waslit);
        }

    const char *id = nullptr;
    char error_text[file_name_size + 96];
    int fd = create_bones_file(ledger, &id, error_text, sizeof error_text);
    if (fd < 0) {
        if (gflags.debug_mode) show_message("%s", error_text);
        write_panic_log("savebones", error_text);
        return;
    }
    std::vector<uint8_t> image = bones_file_image(ledger, id);
    bool written = write_all(fd, image.data(), image.size()) && fsync(fd) == 0;
    if (close(fd) != 0) written = false;
    if (!written) {
        discard_bones_temporary();
        if (gflags.debug_mode) show_message("Cannot write bones \"%s\".", id);
        write_panic_log("savebones", "Cannot write the bones file.");
        return;
    }
    commit_bones_file(ledger);
}

namespace {

// Corpses and statues of the bones name the ghost by its new id, or lose the
// name when the ghost is gone; a carried monster record becomes a stranger.
void fix_attached_ids() {
    for (object *o = fobj; o; o = o->next) {
        if (o->attached_kind == attached_monster_id && o->data_length >= 4) {
            uint8_t *data = object_data(o);
            uint32_t stored = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                              static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
            uint32_t id;
            if (lookup_restored_id(stored, &id)) {
                for (int i = 0; i < 4; ++i) data[i] = static_cast<uint8_t>(id >> (8 * i));
            } else {
                o = resize_object_record(o, 0, nullptr, o->name_length, object_own_name(o));
            }
        } else if (o->attached_kind == attached_monster_record) {
            if (monster *copy = attached_monster(o, true)) {
                copy->id = 0;
                copy->tameness = 0;
                copy->peaceful = false;
                o = attach_monster_record(o, copy);
                free_monster_record(copy);
            }
        }
    }
}

// What the level read from the bones becomes in this game: monsters whose
// kind can no longer exist leave, the others take this game's peacefulness
// and alignment value, and every object is settled with this game's
// artifacts.
void adopt_bones_level() {
    for (monster *m = fmon; m; m = m->next) {
        if (m->hit_points <= 0) continue;
        if (m->max_hit_points == bones_vanished_hit_points) {
            remove_monster_no_corpse(m);
            continue;
        }
        m->minvent = reset_bones_objects(m->minvent, true);
        fix_restored_priest(m, true);
        if (!m->shopkeeper) m->peaceful = born_peaceful(m->kind);
        set_kill_alignment_value(m);
    }
    dmonsfree();
    fix_attached_ids();
    fobj = reset_bones_objects(fobj, true);
    buried_objects = reset_bones_objects(buried_objects, true);
}

// Reads the file's bytes after its version record into the current level;
// false with the reason when the file is not a bones file of this level.
bool read_bones_level(const std::vector<uint8_t> &bytes, const char *expected_id, std::string *why) {
    std::vector<uint8_t> plain;
    if (!zero_run_decode(bytes.data() + version_record_size, bytes.size() - version_record_size, decoded_file_limit,
                         &plain, why))
        return false;
    byte_reader in(plain.data(), plain.size());
    uint8_t length;
    char id[bones_id_size] = {};
    if (!in.get_u8(&length)) return *why = "cut short", false;
    // A length the id buffer cannot hold is a mismatch, never read into it.
    if (length < 1 || length > bones_id_size || !in.get_bytes(id, length) || id[length - 1] != '\0') {
        *why = "its id is damaged";
        return false;
    }
    if (std::strcmp(id, expected_id) != 0) {
        char line[96];
        std::snprintf(line, sizeof line, "This is bones level '%s', not '%s'!", id, expected_id);
        *why = line;
        return false;
    }
    fruit_record *fruits;
    if (!read_fruit_records(in, &fruits, why)) return false;
    begin_bones_load(fruits);
    bool read = read_level_section(in, nullptr, nullptr, why);
    if (read && in.remaining() != 0) {
        *why = "bytes after its end";
        read = false;
    }
    if (read) adopt_bones_level();
    end_bones_load();
    if (!read) reset_level_section();
    return read;
}

}  // namespace

bool load_bones() {
    if (gflags.explore_mode) return false;
    // Bones are looked for one time in three, a draw made on every level
    // built, whether or not a bones file waits for it.
    if (rand_below(3) && !gflags.debug_mode) return false;
    if (no_bones_level(hero.level)) return false;
    int ledger = ledger_number(hero.level);
    const char *stored_id = nullptr;
    int fd = open_bones_file(ledger, &stored_id);
    if (fd < 0) return false;
    char expected_id[bones_id_size];
    std::snprintf(expected_id, sizeof expected_id, "%s", stored_id);
    char name[bones_name_size + 8];
    bones_file_name(name, sizeof name, ledger, nullptr);

    std::vector<uint8_t> bytes;
    std::string why;
    bool whole = read_whole_descriptor(fd, stored_file_limit, &bytes, &why);
    close(fd);
    bool usable = whole && bytes.size() >= static_cast<size_t>(version_record_size) &&
                  check_version_record(decode_version_record(bytes.data()), name, gflags.debug_mode);
    if (!usable) {
        if (!gflags.debug_mode) show_message("Discarding unuseable bones; no need to panic...");
    } else {
        if (gflags.debug_mode && ask_choice("Get bones?", "yn", 'n') == 'n') return false;
        usable = read_bones_level(bytes, expected_id, &why);
        // A bones file that is not what it claims is thrown away; the level
        // is built as any other and the game goes on.
        if (!usable && gflags.debug_mode) show_message("%s", why.c_str());
    }
    if (gflags.debug_mode && ask_choice("Unlink bones?", "yn", 'n') == 'n') return usable;
    if (!delete_bones_file(ledger) && usable) {
        // A file that cannot be deleted would come back in every game: this
        // game does not use it either.
        reset_level_section();
        return false;
    }
    return usable;
}
