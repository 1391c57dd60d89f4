// The game-state manifest: the rows of the level section and of the
// game-state section in the order a save writes them, and the walks over
// them. The operations belong to the owners of the pieces; the few rows
// defined here only frame a section or adapt an owner's older interface.

#include "storage/game_state.h"

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/bones_load.h"
#include "core/bytes.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/movement.h"
#include "core/options.h"
#include "core/record_codec.h"
#include "core/light_sources.h"
#include "core/regions.h"
#include "core/timers.h"
#include "core/trail.h"
#include "core/turn_cycle.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/special_levels.h"
#include "dungeon/traps.h"
#include "magic/gods.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_theft.h"
#include "monsters/rumors.h"
#include "monsters/shops.h"
#include "monsters/worms.h"
#include "objects/artifacts.h"
#include "objects/floor.h"
#include "objects/looking_tools.h"
#include "objects/objects.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/worn_items.h"
#include "storage/game_end.h"
#include "storage/save_game.h"

namespace {

// ---- Rows whose framing is the manifest's own ----

void clear_saved_time() { current_level.saved_time = 0; }

constexpr uint32_t stored_user_id = 1;

void write_user_id(byte_writer &out) { out.put_u32(stored_user_id); }
bool read_user_id(byte_reader &in, std::string *error) {
    uint32_t id;
    if (!in.get_u32(&id)) return set_codec_error(error, "game state: cut short");
    return true;
}

// The holder's and the steed's identifiers once more after the hero, each
// present only when the hero is held (or engulfed) or rides; the reader
// knows which from the hero record read before them.
void write_ids_at_save(byte_writer &out, const monster *m) {
    if (m) out.put_u32(m->id);
}
bool read_id_at_save(byte_reader &in, const monster *m, const char *what, std::string *error) {
    if (!m) return true;
    uint32_t id;
    if (!in.get_u32(&id)) return set_codec_error(error, "%s id: cut short", what);
    if (id != m->id) return set_codec_error(error, "%s id %u is not the hero record's %u", what, id, m->id);
    return true;
}
void write_holder_id(byte_writer &out) { write_ids_at_save(out, hero.holder); }
bool read_holder_id(byte_reader &in, std::string *error) { return read_id_at_save(in, hero.holder, "holder", error); }
void write_steed_id(byte_writer &out) { write_ids_at_save(out, hero.steed); }
bool read_steed_id(byte_reader &in, std::string *error) { return read_id_at_save(in, hero.steed, "steed", error); }

// ---- Adapters to owners' older reader interfaces ----

void write_kind_counts(byte_writer &out) { write_kind_vitals(out); }

void write_dungeon(byte_writer &out) { write_dungeon_layout(out, true, false); }

// The worms' segments come back onto the squares of their worms, which the
// monsters row before has put back.
bool read_worms(byte_reader &in, std::string *error) {
    if (!restore_worms(in, error)) return false;
    for (monster *m = fmon; m; m = m->next)
        if (m->worm_number) place_worm_segments(m);
    return true;
}

void write_discoveries(byte_writer &out) { save_object_kinds(out, save_mode_write); }

// The timers (and light sources) of a section name their objects by id until
// the whole section is back; this row, last in each section, points them at
// the objects again. It stores nothing.
void write_nothing(byte_writer &) {}
bool relink_owners(byte_reader &, std::string *error) {
    // A bones level's owners are found by the ids this game gave them.
    auto translate = bones_loading() ? lookup_restored_id : nullptr;
    return relink_timers(translate, error) && relink_light_sources(translate, error);
}

// The load class last reported is not stored: a restored game takes the
// class of its restored load, as every change was told before the save.
bool read_reported_load(byte_reader &, std::string *) {
    settle_reported_load();
    return true;
}

void drop_kind_weights() { reset_kind_weight_cache(-1); }


}  // namespace

// The level section. Before its rows: the writer's process id (32-bit) and
// the ledger number (1 byte), written by write_level_section itself.
const state_row level_section_rows[] = {
    // name                 write                    read                        reset
    {"map",                 save_level_map,          restore_level_map,          clear_level_map},
    {"saved time",          save_level_time,         restore_level_time,         clear_saved_time},
    {"stairways",           save_stairways,          restore_stairways,          clear_stairways},
    {"arrival areas",       save_arrival_areas,      restore_arrival_areas,      clear_arrival_areas},
    {"level flags",         save_level_flags,        restore_level_flags,        clear_level_flags},
    {"door table",          save_door_table,         restore_door_table,         clear_door_table},
    {"rooms",               save_rooms,              restore_rooms,              clear_room_table},
    {"timers",              save_level_timers,       restore_level_timers,       free_level_timers},
    {"light sources",       save_level_light_sources, restore_light_sources,     free_level_light_sources},
    {"monsters",            save_level_monsters,     restore_level_monsters,     free_level_monsters},
    {"worms",               save_worms,              read_worms,                 free_all_worms},
    {"traps",               save_traps,              restore_traps,              free_level_traps},
    {"floor objects",       save_floor_objects,      restore_floor_objects,      free_floor_objects},
    {"buried objects",      save_buried_objects,     restore_buried_objects,     free_buried_objects},
    {"objects on bills",    save_bill_objects,       restore_bill_objects,       free_bill_objects},
    {"engravings",          save_engravings,         restore_engravings,         free_engravings},
    {"shop damage",         save_shop_damage,        restore_shop_damage,        free_shop_damage},
    {"regions",             save_regions,            restore_regions,            clear_regions},
    {"water plane bubbles", save_bubbles,            restore_bubbles,            clear_bubbles},
    {"owner links",         write_nothing,           relink_owners,              nullptr},
};
const size_t level_section_row_count = sizeof level_section_rows / sizeof level_section_rows[0];
static_assert(sizeof level_section_rows / sizeof level_section_rows[0] == 20);

// The game-state section. Not kept yet, and so in no row until its stored
// form exists: the water level's bubbles (last, only on that level).
const state_row game_state_rows[] = {
    // name                 write                    read                        reset
    {"user id",             write_user_id,           read_user_id,               nullptr},
    {"game flags",          save_game_flags,         restore_game_flags,         reset_game_flag_counters},
    {"hero",                save_hero_state,         restore_hero_state,         reset_hero_state},
    {"global timers",       save_global_timers,      restore_global_timers,      reset_global_timers},
    {"global light sources", save_global_light_sources, restore_light_sources,   free_all_light_sources},
    {"inventory",           save_inventory,          restore_inventory,          free_inventory},
    {"migrating objects",   save_migrating_objects,  restore_migrating_objects,  free_migrating_objects},
    {"migrating monsters",  save_migrating_monsters, restore_migrating_monsters, free_migrating_monsters},
    {"kind counts",         write_kind_counts,       read_kind_vitals,           reset_kind_vitals},
    {"dungeon",             write_dungeon,           read_dungeon_layout,        clear_dungeon_structure},
    {"special levels",      save_special_level_chain, restore_special_level_chain, nullptr},
    {"turn counters",       save_turn_counters,      restore_turn_counters,      reset_turn_counters},
    {"quest status",        write_quest_status,      read_quest_status,          reset_quest_status},
    {"known spells",        save_known_spells,       restore_known_spells,       clear_known_spells},
    {"artifacts",           write_artifact_state,    read_artifact_state,        reset_artifact_state},
    {"oracle index",        save_oracle_offsets,     restore_oracle_offsets,     reset_oracle_offsets},
    {"holder id",           write_holder_id,         read_holder_id,             nullptr},
    {"steed id",            write_steed_id,          read_steed_id,              nullptr},
    // The options set these before a game begins; clear_option_state clears them.
    {"choice names",        save_choice_names,       restore_choice_names,       nullptr},
    {"fruits",              save_fruit_chain,        restore_fruit_chain,        nullptr},
    {"discoveries",         write_discoveries,       restore_object_kinds,       reset_discoveries},
    {"reported load",       write_nothing,           read_reported_load,         reset_reported_load},
    {"fight noise",         save_fight_noise,        restore_fight_noise,        reset_fight_noise},
    {"pending theft",       save_pending_theft,      restore_pending_theft,      reset_pending_theft},
    {"pay reminder turn",   save_pay_reminder,       restore_pay_reminder,       reset_pay_reminder},
    {"owner links",         write_nothing,           relink_owners,              nullptr},
};
const size_t game_state_row_count = sizeof game_state_rows / sizeof game_state_rows[0];
static_assert(sizeof game_state_rows / sizeof game_state_rows[0] == 26);

// The run state. Not here, being no more than a turn's work or rebuilt from
// what the save holds: the command and input queues, the messages and the
// display's buffers and vision, the worn slots (from the worn masks), the
// random generator (seeded at the start of every run), and the options.
const run_state_row run_state_rows[] = {
    // name                    reset
    {"death reasons",          reset_death_reasons},
    {"checkpoint memory",      reset_checkpoint_memory},
    {"occupation",             reset_occupation_state},
    {"dig in progress",        clear_dig_context},
    {"boulder push turn",      reset_boulder_push_turn},
    {"breakage charge turn",   reset_breakage_charges},
    {"health warning turn",    reset_health_warning_turn},
    {"exercise check turn",    reset_exercise_check},
    {"hero's form record",     reset_hero_monster},
    {"kind weights",           drop_kind_weights},
    {"hero trail",             clear_hero_trail},
    // A lock half picked or forced is not taken up again after a restore.
    {"lock in work",           clear_lockpick_state},
    // Nor is a take-off or a dressing under way.
    {"take-off state",         reset_worn_change_state},
    // Nor a meal, and so the hunger state it kept aside.
    {"meal's hunger state",    reset_meal_hunger_state},
    // The meal itself, the tin being opened and a mimic meal's wake-up text:
    // an interrupted meal's object stays partly eaten, to be resumed anew.
    {"meal and tin",           reset_meal_state},
    // Nor the study of a spellbook: reading the book again starts anew.
    {"spellbook study",        reset_study_state},
    // Nor the answers of a shop's drop sequence.
    {"shop sell answers",      reset_sell_state},
    // Nor a trap half armed, nor the stethoscope's free use of the turn.
    {"trap being armed",       reset_trap_arming},
    {"stethoscope use",        reset_stethoscope_use},
    // Nor a prayer: it ends within its three helpless turns, and a game is
    // never saved while the hero is helpless.
    {"prayer",                 reset_prayer_state},
    // Nor which shops were found deserted: the line may come once more.
    {"deserted shops",         reset_deserted_shops},
    // The kinds' rows as the game is made: the role's marks on its quest's
    // kinds come again with the role choice of the game begun or restored.
    {"kinds' rows",            restore_kinds_as_made},
};
const size_t run_state_row_count = sizeof run_state_rows / sizeof run_state_rows[0];
static_assert(sizeof run_state_rows / sizeof run_state_rows[0] == 22);

namespace {

void write_rows(const state_row *rows, size_t count, byte_writer &out, int mode) {
    if (mode & section_write)
        for (size_t i = 0; i < count; ++i) rows[i].write(out);
    if (mode & section_free)
        for (size_t i = 0; i < count; ++i)
            if (rows[i].reset) rows[i].reset();
}

bool read_rows(const state_row *rows, size_t count, byte_reader &in, std::string *error) {
    for (size_t i = 0; i < count; ++i) {
        std::string why;
        if (!rows[i].read(in, &why)) return set_codec_error(error, "%s: %s", rows[i].name, why.c_str());
    }
    return true;
}

}  // namespace

void write_level_section(byte_writer &out, int ledger, int mode) {
    // The monsters that died this turn and wait to be freed go first: the
    // level keeps no dead monsters, and the count of them waiting does not
    // outlive the level they died on.
    if (iflags.dead_monsters) dmonsfree();
    if (mode & section_write) {
        out.put_u32(game_pid);
        out.put_u8(static_cast<uint8_t>(ledger));
    }
    write_rows(level_section_rows, level_section_row_count, out, mode);
    if (mode & section_free) clear_level_state();
}

bool read_level_section(byte_reader &in, int *ledger, uint32_t *writer_pid, std::string *error) {
    reset_level_section();
    uint32_t pid;
    uint8_t number;
    if (!in.get_u32(&pid) || !in.get_u8(&number)) return set_codec_error(error, "level section: cut short");
    if (writer_pid) *writer_pid = pid;
    if (ledger) *ledger = number;
    if (read_rows(level_section_rows, level_section_row_count, in, error)) return true;
    reset_level_section();
    return false;
}

void reset_level_section() {
    for (size_t i = 0; i < level_section_row_count; ++i)
        if (level_section_rows[i].reset) level_section_rows[i].reset();
    clear_level_state();
}

void write_game_state(byte_writer &out, int mode) { write_rows(game_state_rows, game_state_row_count, out, mode); }

bool read_game_state(byte_reader &in, std::string *error) {
    return read_rows(game_state_rows, game_state_row_count, in, error);
}

bool saved_by_another_user(const byte_reader &in) {
    byte_reader peek = in;
    uint32_t id;
    return peek.get_u32(&id) && id != stored_user_id;
}

void reset_game_state() {
    for (size_t i = 0; i < game_state_row_count; ++i)
        if (game_state_rows[i].reset) game_state_rows[i].reset();
}

void reset_whole_game() {
    reset_level_section();
    reset_game_state();
    for (size_t i = 0; i < run_state_row_count; ++i) run_state_rows[i].reset();
}
