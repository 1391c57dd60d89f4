#pragma once
// The quest: the hero's progress in quest_status, what the leader, the
// guardians, the nemesis and the freed prisoner say, the arrival messages of
// the quest's levels, and the quest's numbered texts of "quest.dat".

#include <cstddef>
#include <cstdint>
#include <string>

struct monster;
struct object;
struct monster_kind;
struct byte_writer;
struct byte_reader;

// ---------------------------------------------------------------------------
// The record: 8 bytes saved with the game; bytes 4..7 are quest_leader_id
// (monsters/monster_creation.h).

constexpr int quest_status_flag_bytes = 4;
extern uint8_t quest_status[quest_status_flag_bytes];
// byte 0
constexpr uint8_t quest0_home_visited = 0x01;
constexpr uint8_t quest0_met_leader = 0x02;
constexpr uint8_t quest0_not_ready_mask = 0x1c;  // how often the leader sent the hero away, 0..7
constexpr int quest0_not_ready_shift = 2;
constexpr uint8_t quest0_leader_angry = 0x20;
constexpr uint8_t quest0_quest_given = 0x40;
constexpr uint8_t quest0_locate_visited = 0x80;
// byte 1
constexpr uint8_t quest1_goal_count_mask = 0x1c;  // goal visits and nemesis meetings, 0..7
constexpr int quest1_goal_count_shift = 2;
constexpr uint8_t quest1_met_nemesis = 0x20;
constexpr uint8_t quest1_nemesis_dead = 0x40;
constexpr uint8_t quest1_in_battle = 0x80;
// byte 2
constexpr uint8_t quest2_artifact_before_nemesis = 0x01;
constexpr uint8_t quest2_touched_artifact = 0x02;
constexpr uint8_t quest2_leader_has_artifact = 0x08;  // the quest is completed, thanks given
constexpr uint8_t quest2_leader_dead = 0x10;
void reset_quest_status();
void write_quest_status(byte_writer &out);
// A flag outside the record's documented bits marks it damaged.
bool read_quest_status(byte_reader &in, std::string *error);

// The hero's event bits the quest gives their meaning.
constexpr uint8_t event_quest_expelled = 0x08;   // sent away with the portal sealed
constexpr uint8_t event_quest_completed = 0x10;  // the leader took the artifact

// ---------------------------------------------------------------------------
// Progression.

// Whether the hero may go below the quest's start level.
bool may_enter_quest();
// 0 the role's quest artifact, 31 the leader's kind, 32 the nemesis's, 33
// the guardians'.
int quest_info(int code);
// 1 when the alignment record is at least 20 and the hero's alignment is
// the one of birth, -1 when the hero converted, else 0; with report (in
// debug mode) the reasons are told and a low record may be raised.
int quest_alignment_check(bool report);
// After every level change.
void quest_arrival_messages();
// The portal's call, on arriving from elsewhere at the level the quest's
// branch leaves from.
void quest_portal_call();
// The chat of the leader, the nemesis and the guardians.
void quest_chat(monster *m);
// A quest character next to the hero.
void quest_encounter(monster *m);
void nemesis_battle_check(monster *m);
void nemesis_killed();
void touched_quest_artifact(object *o);
// Whether the object is the hero role's quest artifact.
bool is_role_quest_artifact(const object *o);
// The leader is given the artifact (none: only shown the goal amulet, or
// thanked again).
void quest_completed(object *artifact);
// The kind for a random monster on the quest's levels, or none.
const monster_kind *quest_enemy_kind();
// Sends the hero back through the portal; with seal the portal is gone.
void expel_from_quest(bool seal);
void leader_chat(monster *leader);

// ---------------------------------------------------------------------------
// The texts.

// One index entry of "quest.dat".
struct quest_msg_entry {
    int32_t number;   // positive; -1 ends an index
    char delivery;    // 'p' message lines, anything else a window
    int32_t offset;   // of the text in the file
    int32_t size;     // of the text in bytes
};

// Opens "quest.dat" and loads the hero role's index and the common one; a
// missing or short file ends the game, a damaged header leaves the texts
// unavailable with an internal-error report naming the file.
void load_qtlist();
void unload_qtlist();
void qt_pager(int number);
void com_pager(int number);
// The expansion of a stored (scrambled) line: its %-codes filled in with
// this game's names; cut at 127 characters. Into out (size bytes).
void convert_line(const char *stored, char *out, size_t size);
constexpr size_t quest_expansion_size = 128;
// The role index and the common one as loaded (none when not loaded).
const quest_msg_entry *quest_role_index();
const quest_msg_entry *quest_common_index();
