// Quest progression: the hero's record of the quest, the leader's tests of
// level and alignment with the refusals and expulsions that follow, the
// speech of the guardians, the nemesis and the freed prisoner, the arrival
// messages of the quest's three levels and the portal's call, the first
// touch of the artifact and the quest's completion.

#include "monsters/quest.h"

#include <cstring>

#include "core/attributes.h"
#include "core/bytes.h"
#include "core/commands.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/record_codec.h"
#include "core/roles.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

// Saved as raw bytes, so moving a bit changes the save format. The first two bytes each hold a
// small counter beside their flags.
uint8_t quest_status[quest_status_flag_bytes];

// The leader's id goes too, since 0 is what quest_encounter takes for no leader.
void reset_quest_status() {
    std::memset(quest_status, 0, sizeof quest_status);
    quest_leader_id = 0;
}

namespace {
// The bits each flag byte may hold.
constexpr uint8_t quest_status_known_bits[quest_status_flag_bytes] = {0xff, 0xfc, 0x1b, 0x00};
}  // namespace

// The flag bytes come first and then the leader's id; read_quest_status takes them in the same
// order.
void write_quest_status(byte_writer &out) {
    field_writer io{out};
    io.bytes(quest_status, sizeof quest_status);
    io.u32(quest_leader_id);
}

// Reads into locals and stores them only after every check, so a failed read leaves the current
// status untouched. A set bit outside the known ones is an error: 0x04 in byte 2 is refused
// because its mask is 0x1b.
bool read_quest_status(byte_reader &in, std::string *error) {
    uint8_t bytes[quest_status_flag_bytes];
    uint32_t leader = 0;
    field_reader io{in};
    io.bytes(bytes, sizeof bytes);
    io.u32(leader);
    if (!io.ok) return set_codec_error(error, "quest status: cut short");
    in = io.r;
    for (int i = 0; i < quest_status_flag_bytes; ++i)
        if (bytes[i] & ~quest_status_known_bits[i])
            return set_codec_error(error, "quest status: unknown bits 0x%02x in byte %d", bytes[i], i);
    std::memcpy(quest_status, bytes, sizeof quest_status);
    quest_leader_id = leader;
    return true;
}

namespace {

constexpr int wanted_record = 20;
constexpr int wanted_level = 14;
// The ceiling of both counters. Their setters do not mask the value, so a larger one could spill
// into neighbouring flags.
constexpr int max_count = 7;

int not_ready_count() { return (quest_status[0] & quest0_not_ready_mask) >> quest0_not_ready_shift; }
// Replaces only the counter's bits and keeps the flags that share the byte. The caller must keep n
// from 0 to max_count.
void set_not_ready_count(int n) {
    quest_status[0] = static_cast<uint8_t>((quest_status[0] & ~quest0_not_ready_mask) | (n << quest0_not_ready_shift));
}
int goal_count() { return (quest_status[1] & quest1_goal_count_mask) >> quest1_goal_count_shift; }
void set_goal_count(int n) {
    quest_status[1] = static_cast<uint8_t>((quest_status[1] & ~quest1_goal_count_mask) | (n << quest1_goal_count_shift));
}
// Stops at the ceiling instead of wrapping round.
void raise_goal_count() {
    if (goal_count() < max_count) set_goal_count(goal_count() + 1);
}

bool quest_given() { return quest_status[0] & quest0_quest_given; }
bool quest_thanked() { return quest_status[2] & quest2_leader_has_artifact; }
bool nemesis_dead() { return quest_status[1] & quest1_nemesis_dead; }
bool met_nemesis() { return quest_status[1] & quest1_met_nemesis; }
bool has_artifact() { return hero.carried_specials & carry_quest_artifact; }
bool has_amulet() { return hero.carried_specials & carry_amulet; }

// A landmark with level 0 counts as absent and matches nowhere.
bool on_level(level_id landmark) { return landmark.level && same_level(hero.level, landmark); }
bool on_start_level() { return on_level(dungeon_landmarks.quest_start); }

void wisdom_gain() { record_exercise(attr_wis, true); }

void nemesis_taunt() { qt_pager(60 + rand_below(10)); }

void guardian_chat() {
    if (has_artifact() && nemesis_dead()) qt_pager(10 + rand_below(5));
    else qt_pager(5 + rand_below(5));
}

// Talking counts as a meeting, which the later encounter texts and the leader's check of the
// artifact both look at.
void nemesis_chat() {
    nemesis_taunt();
    quest_status[1] |= quest1_met_nemesis;
}

void nemesis_encounter() {
    // During a fight the counter stands still, and a taunt comes one time in five.
    if (quest_status[1] & quest1_in_battle) {
        if (!rand_below(5)) nemesis_taunt();
        return;
    }
    // The text follows the counter, unless the hero carries the artifact. Arrival on the goal
    // level sets it to 1, so the first encounter shows 50 and makes it 2; then 2 and 3 show 51, 4
    // to 6 show 52, and at 7 only an occasional taunt remains.
    int count = goal_count();
    if (has_artifact()) qt_pager(53);
    else if (count == 1 || !met_nemesis()) qt_pager(50);
    else if (count < 4) qt_pager(51);
    else if (count < 7) qt_pager(52);
    else if (!rand_below(5)) nemesis_taunt();
    raise_goal_count();
    quest_status[1] |= quest1_met_nemesis;
}

void leader_encounter(monster *leader) {
    if (!leader->peaceful) {
        // The anger is kept in the quest status, so it still counts if the leader is peaceful
        // again later.
        quest_status[0] |= quest0_leader_angry;
        leader->strategy &= ~strategy_wait_for_hero;
    }
    // The leader speaks only at home.
    if (!on_start_level()) return;
    if (quest_status[0] & quest0_leader_angry) {
        qt_pager(18);
        expel_from_quest(true);
        return;
    }
    leader_chat(leader);
}

// Quest_encounter also sends djinni-voiced monsters here, and the kind test turns away those that
// are not prisoners. Clearing the two strategy bits below makes the thanks and the alignment
// reward come once.
void prisoner_freed(monster *m) {
    if (m->kind != kind_of(mk_prisoner) || !(m->strategy & (strategy_wait_for_hero | strategy_keep_near_post)))
        return;
    if (hero_sees_monster(m)) show_message("%s speaks:", monster_the_name_cap(m));
    msg_quoted_speech("I'm finally free!");
    m->strategy &= ~(strategy_wait_for_hero | strategy_keep_near_post);
    m->peaceful = true;
    change_alignment_record(3);
    anger_town_guards(false);
}

// The branch into the quest, or none when the dungeon has no quest.
branch_info *quest_branch() {
    // A negative number means that the dungeon does not exist.
    int quest = dungeon_number_by_name("The Quest");
    if (quest < 0) return nullptr;
    for (branch_info *b = branches; b; b = b->next)
        if (b->second.dungeon == quest) return b;
    return nullptr;
}

// The quest's magic portal on the current level.
level_trap *level_portal() {
    for (level_trap *t = current_level.traps; t; t = t->next)
        if (t->kind == trap_magic_portal) return t;
    return nullptr;
}

}  // namespace

// Gives 1 when the hero is fit, -1 when the base alignment has changed, and 0 when only the
// current type or the record falls short. A record of 19 with the birth alignment gives 0, and 20
// gives 1.
int quest_alignment_check(bool report) {
    int8_t birth = hero.alignment_at_birth;
    if (report && gflags.debug_mode) {
        if (hero.alignment_type != birth) {
            msg_you("are currently %s instead of %s.", alignment_word(hero.alignment_type), alignment_word(birth));
        } else if (hero.alignment_base != birth) {
            msg_you("have converted.");
        } else if (hero.alignment_record < wanted_record) {
            msg_you("are currently %d and require %d.", static_cast<int>(hero.alignment_record), wanted_record);
            // Comes before the verdict, so an accepted adjustment lets this same call return 1.
            if (ask_choice("adjust?", "yn", 'y') == 'y') hero.alignment_record = wanted_record;
        }
    }
    if (hero.alignment_record >= wanted_record && hero.alignment_type == birth && hero.alignment_base == birth) return 1;
    // Tested before the milder result, so a convert gets -1 however low or high the record is.
    if (hero.alignment_base != birth) return -1;
    return 0;
}

bool may_enter_quest() {
    // The alignment is tested anew on each call, so permission once given lapses while the record
    // is under the wanted value.
    return (quest_given() || quest_thanked()) && quest_alignment_check(false) == 1;
}

int quest_info(int code) {
    switch (code) {
        case 0: return hero_role.quest_artifact;
        case 31: return hero_role.quest_leader;
        case 32: return hero_role.quest_nemesis;
        case 33: return hero_role.quest_guardian;
        default: impossible("quest_info(%d)", code); return 0;
    }
}

void expel_from_quest(bool seal) {
    branch_info *branch = quest_branch();
    if (!branch) {
        impossible("expel_from_quest: no branch into the quest");
        return;
    }
    // Takes the end of the branch that lies outside the hero's present dungeon; from within the
    // quest that is the first end.
    level_id destination = branch->first.dungeon == hero.level.dungeon ? branch->second : branch->first;
    // Must be read before the bit is set below, or the first sealing would look like a repeat.
    bool expelled_before = hero.event_bits & event_quest_expelled;
    int mode = expelled_before ? 0 : seal ? -1 : 1;
    schedule_level_change(destination, false, false, mode, nullptr, nullptr);
    // An unsealed expulsion ends here and leaves the portal for another try.
    if (!seal) return;
    hero.event_bits |= event_quest_expelled;
    if (level_trap *portal = level_portal()) {
        // The position is copied because the trap must not be read after its removal, and the
        // square still needs redrawing.
        int x = portal->x, y = portal->y;
        remove_trap(portal);
        update_square(x, y);
    } else if (!expelled_before) {
        // A missing portal is only odd on the first sealing; later ones expect it gone.
        impossible("quest portal already gone?");
    }
}

// The artifact is null when the hero comes back to the leader with the amulet; completion is then
// not recorded again.
void quest_completed(object *artifact) {
    if (has_amulet()) {
        qt_pager(91);
        for (object *o = invent; o; o = o->next)
            if (o->kind == kind_amulet_of_vadova) identify_object_fully(o);
    } else {
        // Reads the thanked flag before it is set below, so the first completion shows 81 and a
        // repeat 82.
        qt_pager(quest_thanked() ? 82 : 81);
        if (!(hero.carried_specials & carry_bell)) com_pager(5);
    }
    quest_status[2] |= quest2_leader_has_artifact;
    if (artifact) {
        hero.event_bits |= event_quest_completed;
        identify_object_fully(artifact);
        notify_inventory_changed();
    }
}

// The order of the tests matters: a hero already thanked, then one bringing the artifact, then one
// already sent out, and only then the tests for a newcomer.
void leader_chat(monster *) {
    if (has_artifact() && !met_nemesis()) quest_status[2] |= quest2_artifact_before_nemesis;
    if (quest_thanked()) {
        if (has_amulet()) quest_completed(nullptr);
        else qt_pager(90);
        return;
    }
    if (has_artifact()) {
        // The carry bit only says that an artifact is there; the search finds the object to
        // identify. If none matches, the talk goes on as usual.
        for (object *o = invent; o; o = o->next)
            if (is_role_quest_artifact(o)) {
                quest_completed(o);
                return;
            }
    }
    if (quest_given()) {
        qt_pager(25 + rand_below(10));
        return;
    }
    if (quest_status[0] & quest0_met_leader) {
        qt_pager(16);
    } else {
        qt_pager(15);
        quest_status[0] |= quest0_met_leader;
        // Refusals are counted from the first meeting.
        set_not_ready_count(0);
    }
    // Away from home the leader greets the hero but neither tests nor expels.
    if (!on_start_level()) return;
    // Too low a level does not add to the refusal count, so the hero may come back any number of
    // times.
    if (hero.experience_level < wanted_level) {
        qt_pager(19);
        wisdom_gain();
        expel_from_quest(false);
        return;
    }
    // Passing true lets debug mode report and adjust the record before the verdict.
    int purity = quest_alignment_check(true);
    if (purity < 0) {
        com_pager(60);
        expel_from_quest(true);
    } else if (purity > 0) {
        qt_pager(21);
        wisdom_gain();
        quest_status[0] |= quest0_quest_given;
        level_tileset_changed();
    } else {
        qt_pager(20);
        // Seven refusals raise the counter from 0 to 7; the eighth finds it full and seals the
        // quest.
        if (not_ready_count() >= max_count) {
            qt_pager(18);
            expel_from_quest(true);
        } else {
            set_not_ready_count(not_ready_count() + 1);
            wisdom_gain();
            expel_from_quest(false);
        }
    }
}

void quest_arrival_messages() {
    if (hero.event_bits & event_quest_completed) return;
    // Silent when the hero has not changed level, and on the quest's filler levels.
    if (same_level(hero.level, hero.prev_level) || !find_special_level(hero.level)) return;
    if (on_start_level()) {
        if (!(quest_status[0] & quest0_home_visited)) {
            qt_pager(1);
            // Only arrivals from another dungeon or from a shallower level are greeted; climbing
            // back up is silent. The text changes once more than two refusals are counted.
            quest_status[0] |= quest0_home_visited;
        } else if (hero.prev_level.dungeon != hero.level.dungeon || hero.prev_level.level < hero.level.level) {
            qt_pager(not_ready_count() > 2 ? 3 : 2);
        }
    } else if (on_level(dungeon_landmarks.quest_locate)) {
        // Coming up from below brings no message and does not mark the level as visited.
        if (hero.prev_level.level >= dungeon_landmarks.quest_locate.level) return;
        if (!(quest_status[0] & quest0_locate_visited)) {
            qt_pager(35);
            quest_status[0] |= quest0_locate_visited;
        } else if (!nemesis_dead()) {
            qt_pager(36);
        }
    } else if (on_level(dungeon_landmarks.quest_goal)) {
        if (nemesis_dead()) return;
        // A zero counter means a first arrival; setting it to 1 makes the nemesis open with its
        // first speech.
        if (goal_count() == 0) {
            qt_pager(40);
            set_goal_count(1);
        } else {
            qt_pager(41);
            raise_goal_count();
        }
    }
}

void quest_portal_call() {
    // Leaving the quest must not set off the call again on the portal level.
    if (in_quest_dungeon(hero.prev_level) || in_quest_dungeon(hero.level)) return;
    branch_info *branch = quest_branch();
    // The call is heard only on the level where the branch starts.
    if (!branch || !same_level(hero.level, branch->first)) return;
    if ((hero.event_bits & (event_quest_completed | event_quest_expelled)) || (quest_status[2] & quest2_leader_dead))
        return;
    if (!(hero.event_bits & event_quest_entry_shown)) {
        com_pager(2);
        hero.event_bits |= event_quest_entry_shown;
    } else {
        com_pager(hero_role_is(role_rogue) ? 4 : 3);
    }
}

void quest_chat(monster *m) {
    // The leader is known by id, the others by their kind's sound, so this test comes first.
    if (m->id == quest_leader_id) {
        leader_chat(m);
        return;
    }
    switch (m->kind->sound) {
        case sound_nemesis: nemesis_chat(); break;
        case sound_guardian: guardian_chat(); break;
        default: impossible("quest_chat: Unknown quest character %s.", monster_the_name(m)); break;
    }
}

void quest_encounter(monster *m) {
    // The id is tested for 0 first, since 0 stands for no leader.
    if (quest_leader_id && m->id == quest_leader_id) leader_encounter(m);
    else if (m->kind->sound == sound_djinni || m->kind == kind_of(mk_prisoner)) prisoner_freed(m);
    else if (m->kind->sound == sound_nemesis) nemesis_encounter();
}

void nemesis_battle_check(monster *m) {
    if (m->kind->sound != sound_nemesis) return;
    // The nemesis must be mobile, awake and next to the hero. The flag is set or cleared on each
    // check, and nemesis_encounter reads it to choose between fighting taunts and speeches.
    bool fighting = m->can_move && !m->asleep && monster_adjacent_to(m, hero.x, hero.y);
    if (fighting) quest_status[1] |= quest1_in_battle;
    else quest_status[1] &= static_cast<uint8_t>(~quest1_in_battle);
}

void nemesis_killed() {
    // A second call shows nothing.
    if (nemesis_dead()) return;
    qt_pager(80);
    quest_status[1] |= quest1_nemesis_dead;
}

// The artifact number must be nonzero, so ordinary objects do not match even a role whose number
// is 0.
bool is_role_quest_artifact(const object *o) { return o && o->artifact && o->artifact == hero_role.quest_artifact; }

void touched_quest_artifact(object *) {
    // The message and the wisdom exercise come once, whichever object is passed.
    if (quest_status[2] & quest2_touched_artifact) return;
    quest_status[2] |= quest2_touched_artifact;
    qt_pager(70);
    wisdom_gain();
}

const monster_kind *quest_enemy_kind() {
    // The first enemy is chosen four times in five.
    bool first = rand_below(5) != 0;
    int kind = first ? hero_role.quest_enemy1 : hero_role.quest_enemy2;
    int mclass = first ? hero_role.quest_enemy1_class : hero_role.quest_enemy2_class;
    // The -1 test comes first so that the genocide lookup gets a real kind. With both kinds set
    // and alive, the first comes 64% of the time, the second 16%, and a member of the chosen
    // enemy's class 20%.
    if (kind == -1 || !rand_below(5) || kind_genocided(kind)) return mkclass(mclass, 0);
    return kind_of(kind);
}
