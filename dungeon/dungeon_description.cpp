// The dungeon structure: reading the binary description "dungeon", rolling
// its random parts (which optional dungeons and levels exist, how many levels
// each dungeon has, where each special level and branch lies), the landmark
// table, and the dungeon section of save files.

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "core/bytes.h"
#include "core/datalib.h"
#include "core/file_areas.h"
#include "core/flags.h"
#include "core/messages.h"
#include "core/record_codec.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/system_glue.h"
#include "core/version.h"
#include "core/window_port.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_file.h"
#include "dungeon/level.h"
#include "storage/game_end.h"

// Turns a binary description into the dungeon tables and moves those tables to and from save
// files. Dungeon records are read in file order. For a kept dungeon the size is rolled first, then
// the branch into it is made, because its depth follows from the parent level, then its special
// levels are placed, and its own branch records are stored for later dungeons to look up.
// Landmarks and dungeon numbers are resolved once the last record is in. List nodes live in fixed
// pools, so the two chains link pool entries and own no memory. Loading a save checks copies first
// and replaces the live tables afterwards.
dungeon_info dungeons[dungeon_table_size];
int dungeon_count = 0;
special_level_info *special_levels = nullptr;
branch_info *branches = nullptr;
dungeon_landmark_set dungeon_landmarks;
level_id &castle_level = dungeon_landmarks.castle;
char level_tune[6];
uint8_t ledger_flags[ledger_flags_size];

namespace {

// The records behind the chain and the list: one special level per level
// record at most, one branch into every dungeon but the first.
special_level_info special_level_pool[max_level_records];
// Pool entries are handed out from the front and given back together by resetting the count. The
// chain's pointers lead into the pool, so a reset must also empty the chain.
int special_levels_used = 0;
constexpr int branch_pool_size = dungeon_table_size;
branch_info branch_pool[branch_pool_size];
int branches_used = 0;
// Ids follow the order in which branches are made. Loading a save raises this past the highest id
// read, so a later id cannot repeat a loaded one.
int next_branch_id = 0;

// The largest description read; far more than fifteen dungeons of records.
constexpr size_t description_size_limit = 1 << 20;
// Recursive placement steps allowed for one dungeon; a description whose
// levels cannot be placed fails within this many instead of searching for
// ever.
constexpr int placement_step_limit = 200000;

constexpr const char *not_valid_text = "Dungeon description not valid.";

// The rows that fill the level landmarks, in the documented order.
// special level name    landmark
struct landmark_row {
    const char *name;
    // A pointer to member, so that one loop can store into whichever landmark the row names.
    level_id dungeon_landmark_set::*landmark;
};
const landmark_row landmark_rows[] = {
    {"air", &dungeon_landmark_set::air},
    {"asmodeus", &dungeon_landmark_set::asmodeus},
    {"astral", &dungeon_landmark_set::astral},
    {"baalz", &dungeon_landmark_set::baalz},
    {"bigroom", &dungeon_landmark_set::bigroom},
    {"castle", &dungeon_landmark_set::castle},
    {"earth", &dungeon_landmark_set::earth},
    {"fakewiz1", &dungeon_landmark_set::fakewiz1},
    {"fire", &dungeon_landmark_set::fire},
    {"juiblex", &dungeon_landmark_set::juiblex},
    {"knox", &dungeon_landmark_set::knox},
    {"medusa", &dungeon_landmark_set::medusa},
    {"oracle", &dungeon_landmark_set::oracle},
    {"orcus", &dungeon_landmark_set::orcus},
    {"rogue", &dungeon_landmark_set::rogue},
    {"sanctum", &dungeon_landmark_set::sanctum},
    {"valley", &dungeon_landmark_set::valley},
    {"water", &dungeon_landmark_set::water},
    {"wizard1", &dungeon_landmark_set::wizard1},
    {"wizard2", &dungeon_landmark_set::wizard2},
    {"wizard3", &dungeon_landmark_set::wizard3},
    {"x-strt", &dungeon_landmark_set::quest_start},
    {"x-loca", &dungeon_landmark_set::quest_locate},
    {"x-goal", &dungeon_landmark_set::quest_goal},
    {nullptr, nullptr},
};
static_assert(sizeof landmark_rows / sizeof landmark_rows[0] == 25, "24 landmark rows and the end marker");

// One level record of a dungeon that was kept.
struct level_slot {
    // The record is kept after decoding because placement needs its base, range and chain again
    // each time the search comes back to it.
    level_record record;
    int dungeon;
    special_level_info *info;  // none when the level was not made
    int placed;                // the level given to it while placing
};

// Working state of one build. Level records are counted in two ways: by position in the file,
// which is what chains use, and by slot, which exists just for records of kept dungeons.
struct description_reader {
    byte_reader in;
    bool debug_mode;
    char *error;
    size_t error_size;
    bool failed = false;
    // For every level record of the file, in file order: its slot, or -1
    // when its dungeon was dropped.
    std::vector<int> file_level_slots;
    // Example: a kept dungeon with 2 level records, a dropped one with 3 and a kept one with 1
    // give file_level_slots 0, 1, -1, -1, -1, 2. A chain value of 5 then means slot 2.
    level_slot levels[max_level_records];
    int level_total = 0;
    branch_record branch_records[max_branch_records];
    int branch_total = 0;
    // Start and count mark the stretch of branch_records that belongs to a dungeon. add_branch
    // uses them to find out which dungeon a branch leaves from.
    int dungeon_branch_start[dungeon_table_size] = {};
    int dungeon_branch_count[dungeon_table_size] = {};
    int placement_steps = 0;

    // debug_mode, error and error_size are not set here. The builder must fill them in before the
    // first record is read, since fail looks at the error buffer.
    description_reader(const uint8_t *bytes, size_t size) : in(bytes, size) {}
};

// Keeps the first message and ignores later ones, so the text names the original cause even when
// callers on the way out fail again. It returns false in every case, which lets callers write
// "return fail(...)".
bool fail(description_reader &r, const char *format, ...) TROX_PRINTF(2, 3);
bool fail(description_reader &r, const char *format, ...) {
    if (r.failed) return false;
    r.failed = true;
    if (r.error && r.error_size) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(r.error, r.error_size, format, args);
        va_end(args);
    }
    return false;
}

// Checks that a record of the given size is left.
bool need(description_reader &r, int bytes) {
    // The decoders are called after this has passed, so a record is read whole or not at all.
    if (r.in.remaining() >= static_cast<size_t>(bytes)) return true;
    return fail(r, "Premature EOF on dungeon description file!\r\nExpected %d bytes - got %d.", bytes,
                static_cast<int>(r.in.remaining()));
}

// A chain index: the slot of an earlier level record of the file, -1 when
// none is asked for; -2 after a failure.
int chain_slot(description_reader &r, int32_t chain, int records_before) {
    if (chain < 0) return -1;
    // The first test restricts a chain to records before the one asking, whose level is already
    // settled. The second keeps the index inside the vector.
    if (chain >= records_before || chain >= static_cast<int32_t>(r.file_level_slots.size())) {
        fail(r, "%s", not_valid_text);
        return -2;
    }
    int slot = r.file_level_slots[chain];
    // The record named may belong to a dropped dungeon or may have lost its own chance roll. Then
    // there is no level to count from, and the whole description is refused.
    if (slot < 0 || !r.levels[slot].info) {
        fail(r, "level_range: empty chain level!");
        return -2;
    }
    return slot;
}

// The range of levels of the dungeon a record may take: its first level in
// *out_base and the count; 0 after a failure.
int level_range(description_reader &r, int dungeon, int base, int random_range, int chain, int records_before,
                int *out_base) {
    int n = dungeons[dungeon].level_count;
    int slot = chain_slot(r, chain, records_before);
    // With a chain, base is an offset from the chained level: placed on 5 with base 2 gives 7.
    // Without one, a negative base counts from the bottom: in 10 levels, -1 gives 10 and -3 gives
    // 8.
    if (slot == -2) return 0;
    if (slot >= 0)
        base += r.levels[slot].placed;
    else if (base < 0)
        base = n + base + 1;
    // A base of 0 without a chain ends here too, as does an offset that runs past either end of
    // the dungeon.
    if (base < 1 || base > n) {
        fail(r, "level_range: base value out of range");
        return 0;
    }
    *out_base = base;
    // A range of -1 reaches to the last level and 0 means the base level alone. A positive range
    // is cut at the bottom: with 10 levels, base 8 and range 5 leave 3 levels, 8 to 10.
    if (random_range == -1) return n - base + 1;
    if (random_range == 0) return 1;
    if (random_range > 0) return base + random_range - 1 > n ? n - base + 1 : random_range;
    fail(r, "%s", not_valid_text);
    return 0;
}

// Both ends count, so the level where a child dungeon is entered is taken just like the level its
// branch leaves from.
bool level_has_branch_end(level_id level) {
    for (const branch_info *b = branches; b; b = b->next)
        if (same_level(b->first, level) || same_level(b->second, level)) return true;
    return false;
}

// The parent level of a branch: a random level of the record's range that
// carries no end of another branch, unless every one of them does.
int parent_level(description_reader &r, int parent, const branch_record &record, int records_before) {
    int base = 0;
    int count = level_range(r, parent, record.base, record.random_range, record.chain, records_before, &base);
    // level_range gives at least 1 on success, so 0 here always goes with a recorded failure. The
    // caller tests r.failed and not the level.
    if (count <= 0) return 0;
    int i = rand_below(count);
    int j = i;
    // The step comes before the test, so the search begins just after the rolled level and reaches
    // the rolled one last. With count 3 and a roll of 2 it tries offsets 0, 1, 2, and settles on 2
    // if the others are taken, whether or not 2 is free.
    do {
        if (++i >= count) i = 0;
    } while (level_has_branch_end({static_cast<int8_t>(parent), static_cast<int8_t>(base + i)}) && i != j);
    return base + i;
}

// For the one-way types, a record whose type and up flag name the same direction becomes a
// connection, and one where they differ becomes one-way stairs. An unknown type is reported and
// treated as two-way stairs, so the build goes on.
int branch_kind_of(const branch_record &record) {
    switch (record.type) {
    case branch_type_stairs: return branch_two_way_stairs;
    case branch_type_one_way_up: return record.up ? branch_connection : branch_one_way_stairs;
    case branch_type_one_way_down: return record.up ? branch_one_way_stairs : branch_connection;
    case branch_type_portal: return branch_portal;
    default:
        impossible("correct_branch_type: unknown branch type");
        return branch_two_way_stairs;
    }
}

// Makes the branch that leads into dungeon k from the branch record naming it.
bool add_branch(description_reader &r, int k) {
    // The first record with the dungeon's name wins. Records of dungeon k itself are not read yet
    // at this point, so the parent has to come earlier in the file and must have been kept.
    int found = -1;
    for (int i = 0; i < r.branch_total && found < 0; ++i)
        if (std::strcmp(r.branch_records[i].name, dungeons[k].name) == 0) found = i;
    if (found < 0) return fail(r, "find_branch: can't find %s", dungeons[k].name);
    int parent = -1;
    for (int d = 0; d < k && parent < 0; ++d)
        if (found >= r.dungeon_branch_start[d] && found < r.dungeon_branch_start[d] + r.dungeon_branch_count[d])
            parent = d;
    if (parent < 0) return fail(r, "parent_dnum: couldn't resolve branch.");
    if (branches_used >= branch_pool_size) return fail(r, "init_dungeon: too many branches");

    const branch_record &record = r.branch_records[found];
    // Passing the full record count lets the branch chain from any level record read so far. The
    // levels of dungeon k are not among them yet.
    int level = parent_level(r, parent, record, static_cast<int>(r.file_level_slots.size()));
    if (r.failed) return false;
    branch_info *branch = &branch_pool[branches_used++];
    *branch = branch_info{};
    branch->id = next_branch_id++;
    branch->kind = branch_kind_of(record);
    // Both ends must be filled in before insert_branch, which sorts by them.
    branch->first = {static_cast<int8_t>(parent), static_cast<int8_t>(level)};
    branch->second = {static_cast<int8_t>(k), dungeons[k].entry_level};
    branch->first_leads_up = record.up != 0;
    insert_branch(branch, false);

    // Puts the entry level one step below or above the parent level, or at the same depth for a
    // portal. From depth 3 going down to entry level 1, the start is 3 + 1 - 1 + 1 = 4. Going up
    // to entry level 5 it is 3 - 1 - 5 + 1 = -2, which puts level 5 at depth 2.
    int step = branch->kind == branch_portal ? 0 : branch->first_leads_up ? -1 : 1;
    dungeons[k].depth_start = level_depth(branch->first) + step - dungeons[k].entry_level + 1;
    return true;
}

// Gives every made level record of slots s..e-1 a distinct level of its
// range, trying the candidates of each in random order and going back when a
// later record finds no room.
bool place_levels(description_reader &r, int s, int e, int i) {
    if (r.failed) return false;
    // Running out of steps sets no failure. Further calls return at once because the counter stays
    // past the limit, the search unwinds, and read_level_records reports that the levels could not
    // be placed.
    if (++r.placement_steps > placement_step_limit) return false;
    if (i >= e) return true;
    level_slot &slot = r.levels[i];
    // A record that lost its chance roll keeps its slot but takes no level away from the others.
    if (!slot.info) return place_levels(r, s, e, i + 1);

    // Finds the record's position in the file, the numbering that chains use. A chained record is
    // earlier, so it already has a level, either from this search or from a previous dungeon.
    int record_index = 0;
    while (record_index < static_cast<int>(r.file_level_slots.size()) && r.file_level_slots[record_index] != i)
        ++record_index;
    int base = 0;
    int count = level_range(r, slot.dungeon, slot.record.base, slot.record.random_range, slot.record.chain,
                            record_index, &base);
    if (count <= 0) return false;
    bool candidate[max_levels_per_dungeon + 1] = {};
    for (int l = base; l < base + count && l <= max_levels_per_dungeon; ++l) candidate[l] = true;
    // Levels held by earlier records of this dungeon are struck out. Later slots may still carry
    // values from an abandoned attempt, so they are not looked at.
    for (int j = s; j < i; ++j)
        if (r.levels[j].info) candidate[r.levels[j].placed] = false;
    int c = 0;
    for (int l = 1; l <= max_levels_per_dungeon; ++l) c += candidate[l];
    // Draws among the candidates still standing. With 2, 3 and 5 left, a pick of 1 passes over 2
    // and takes 3. A level that led nowhere is struck out below, which is why c - t remain in
    // round t.
    for (int t = 0; t < c; ++t) {
        int pick = rand_below(c - t);
        int level = 0;
        for (int l = 1; l <= max_levels_per_dungeon && !level; ++l)
            if (candidate[l] && pick-- == 0) level = l;
        if (!level) return fail(r, "pick_level:  ran out of valid levels");
        // Must be stored before going deeper, because later records read it both to avoid this
        // level and to chain from it.
        slot.placed = level;
        if (place_levels(r, s, e, i + 1)) return true;
        // A recorded failure is an error in the description, not a lack of room, so trying other
        // levels would not help.
        if (r.failed) return false;
        candidate[level] = false;
    }
    return false;
}

// Inserts a placed level before the first one of its dungeon that lies deeper.
void chain_special_level(special_level_info *info) {
    // Dungeons are handled one after another, so a dungeon's levels stay together, in rising
    // order. With 5 and 9 in the chain, 7 goes before 9, while 12 finds nothing deeper and goes to
    // the end.
    special_level_info **link = &special_levels;
    while (*link && !((*link)->placed.dungeon == info->placed.dungeon && (*link)->placed.level > info->placed.level))
        link = &(*link)->next;
    info->next = *link;
    *link = info;
}

// The terminator is tested first, so strlen never runs over a name that has none.
bool name_fits(const char *name, bool terminated, size_t limit) {
    return terminated && std::strlen(name) <= limit;
}

// Reads (and for a kept dungeon k >= 0 keeps) count level records.
bool read_level_records(description_reader &r, int k, int count) {
    int first_slot = r.level_total;
    for (int i = 0; i < count; ++i) {
        if (!need(r, level_record_size)) return false;
        level_record record;
        bool terminated = true;
        decode_level_record(r.in, &record, &terminated);
        if (k < 0) {
            // A dropped dungeon's records still take up file positions. Without these entries,
            // chains in later dungeons would point at the wrong records.
            r.file_level_slots.push_back(-1);
            continue;
        }
        if (!name_fits(record.name, terminated, short_name_limit)) return fail(r, "%s", not_valid_text);
        if (r.level_total >= max_level_records) return fail(r, "init_dungeon: too many special levels");
        int slot_index = r.level_total++;
        int record_index = static_cast<int>(r.file_level_slots.size());
        r.file_level_slots.push_back(slot_index);
        level_slot &slot = r.levels[slot_index];
        slot = level_slot{record, k, nullptr, 0};
        // A chain must name an earlier record of the file.
        if (record.chain >= record_index) return fail(r, "%s", not_valid_text);
        // A chance of 100 always makes the level and 0 never does, since the roll is 0 to 99. This
        // differs from dungeon records, where 0 means always kept. Debug mode makes the level
        // without rolling.
        if (!r.debug_mode && rand_below(100) >= record.chance) continue;
        // The pool cannot overrun: a slot takes at most one entry, and the number of slots was
        // checked above.
        special_level_info *info = &special_level_pool[special_levels_used++];
        *info = special_level_info{};
        info->placed = {static_cast<int8_t>(k), 0};
        std::snprintf(info->name, sizeof info->name, "%s", record.name);
        info->bones_letter = record.bones_letter;
        info->variant_count = static_cast<uint8_t>(record.variant_count & 0xFF);
        info->flags = static_cast<uint8_t>(record.flags & 0xFF);
        // A level that states no alignment of its own takes over that of its dungeon.
        if (!(info->flags & dungeon_alignment_mask)) info->flags |= dungeons[k].flags & dungeon_alignment_mask;
        slot.info = info;
    }
    if (k < 0) return true;
    // The step limit applies to one dungeon, so the count starts afresh.
    r.placement_steps = 0;
    if (!place_levels(r, first_slot, r.level_total, first_slot)) {
        // place_levels can also return false with no message, when there is no room or the steps
        // are used up. A text is supplied here for those cases.
        if (!r.failed) fail(r, "init_dungeon:  couldn't place levels");
        return false;
    }
    // Copied when the whole dungeon is placed and not before, since going back in the search may
    // change any earlier choice.
    for (int i = first_slot; i < r.level_total; ++i) {
        if (!r.levels[i].info) continue;
        r.levels[i].info->placed.level = static_cast<int8_t>(r.levels[i].placed);
        chain_special_level(r.levels[i].info);
    }
    return true;
}

// With k below 0 the records are decoded just to move past them; their names are not checked and
// nothing is stored.
bool read_branch_records(description_reader &r, int k, int count) {
    if (k >= 0) {
        r.dungeon_branch_start[k] = r.branch_total;
        r.dungeon_branch_count[k] = count;
    }
    for (int i = 0; i < count; ++i) {
        if (!need(r, branch_record_size)) return false;
        branch_record record;
        bool terminated = true;
        decode_branch_record(r.in, &record, &terminated);
        if (k < 0) continue;
        if (!terminated) return fail(r, "%s", not_valid_text);
        if (r.branch_total >= max_branch_records) return fail(r, "init_dungeon: too many branches");
        r.branch_records[r.branch_total++] = record;
    }
    return true;
}

// Reads dungeon record k (counting kept dungeons) and everything that
// belongs to it; *kept tells whether its chance roll let it exist.
bool read_dungeon(description_reader &r, int k, bool *kept) {
    if (!need(r, dungeon_record_size)) return false;
    dungeon_record record;
    bool terminated = true;
    decode_dungeon_record(r.in, &record, &terminated);
    // Checked before the chance roll because the counts also steer the skipping of a dropped
    // dungeon's records.
    if (record.level_records < 0 || record.branch_records < 0) return fail(r, "%s", not_valid_text);
    *kept = r.debug_mode || record.chance == 0 || rand_below(100) < record.chance;
    // The records of a dropped dungeon still have to be read, or the next dungeon record would
    // start at the wrong byte.
    if (!*kept) return read_level_records(r, -1, record.level_records) &&
                       read_branch_records(r, -1, record.branch_records);

    if (!terminated || !name_fits(record.prefix, true, short_name_limit) || !record.name[0])
        return fail(r, "%s", not_valid_text);
    dungeon_info &d = dungeons[k];
    d = dungeon_info{};
    std::snprintf(d.name, sizeof d.name, "%s", record.name);
    std::snprintf(d.prefix, sizeof d.prefix, "%s", record.prefix);
    d.bones_letter = record.bones_letter;
    // Clears bits 0 and 7 of the stored flags and keeps the six between them.
    d.flags = static_cast<uint8_t>(record.flags & 0x7E);
    // The low byte is taken as a signed number, so 200 becomes -56 and is refused.
    int base = static_cast<int8_t>(record.level_base & 0xFF);
    if (base < 1 || record.level_random < 0) return fail(r, "%s", not_valid_text);
    // A base of 25 with a random part of 5 gives 25 to 29 levels.
    int count = record.level_random ? base + rand_below(record.level_random) : base;
    // The cut to 32 comes before the entry level is worked out, so that the
    // entry always lies within the levels that exist.
    if (count > max_levels_per_dungeon) count = max_levels_per_dungeon;
    d.level_count = static_cast<int8_t>(count);
    if (k == 0) {
        d.ledger_start = 0;
        d.depth_start = 1;
        d.deepest_reached = 1;
    } else {
        // Ledger numbers run on from dungeon to dungeon: sizes of 27 and 8 give starts of 0, 27
        // and 35. Loading a save insists on the same running total.
        d.ledger_start = dungeons[k - 1].ledger_start + dungeons[k - 1].level_count;
        d.deepest_reached = 0;
    }
    if (d.ledger_start + count > max_total_levels) return fail(r, "init_dungeons: too many levels");
    dungeon_count = k + 1;

    // Negative entries count from the bottom, and the result is held within 1 to count. With 10
    // levels, -1 gives 10, -12 gives 1, 0 gives 1 and 12 gives 10.
    int entry = record.entry_level;
    if (entry < 0) {
        entry = count + entry + 1;
        if (entry < 1) entry = 1;
    } else if (entry == 0) {
        entry = 1;
    } else if (entry > count) {
        entry = count;
    }
    d.entry_level = static_cast<int8_t>(entry);

    // The first dungeon has no parent and so no branch. For the others the branch needs
    // entry_level, set just above, and it must exist before a later dungeon's branch looks for
    // free levels.
    if (k > 0 && !add_branch(r, k)) return false;
    return read_level_records(r, k, record.level_records) && read_branch_records(r, k, record.branch_records);
}

// Landmarks whose level was not made stay zero, and level 0 is how the knox test below recognises
// a missing one.
void fill_landmarks() {
    dungeon_landmarks = dungeon_landmark_set{};
    for (const landmark_row *row = landmark_rows; row->name; ++row) {
        special_level_info *level = find_special_level_by_name(row->name);
        if (!level) continue;
        dungeon_landmarks.*(row->landmark) = level->placed;
        // Replaces the x with the role's code, so "x-strt" becomes "Abc-strt" for a code of "Abc".
        // The lookup has to come first, because afterwards the level no longer answers to the name
        // in the table.
        if (std::strncmp(row->name, "x-", 2) == 0 && hero_role.file_code)
            std::snprintf(level->name, sizeof level->name, "%s%s", hero_role.file_code, row->name + 1);
    }
    if (dungeon_landmarks.knox.level) {
        for (branch_info *b = branches; b; b = b->next) {
            if (!same_level(b->second, dungeon_landmarks.knox)) continue;
            // Not connected until a vault's portal attaches it.
            b->first.dungeon = static_cast<int8_t>(dungeon_count);
            // The first end has just changed and with it the sort key, so the branch must be taken
            // out and put back. As dungeon_count is higher than any real dungeon number, it moves
            // behind the connected branches.
            insert_branch(b, true);
            break;
        }
    }
}

// These four dungeons are required: if one is absent from the description or was dropped by its
// chance roll, the build fails.
bool resolve_dungeon_numbers(description_reader &r) {
    struct {
        const char *name;
        int8_t *number;
    } const rows[] = {
        {"The Quest", &dungeon_landmarks.quest_dungeon},
        {"Dovarod", &dungeon_landmarks.dovarod_dungeon},
        {"The Gnomish Mines", &dungeon_landmarks.mines_dungeon},
        {"Vlad's Tower", &dungeon_landmarks.tower_dungeon},
    };
    for (const auto &row : rows) {
        int number = dungeon_number_by_name(row.name);
        if (number < 0) return fail(r, "Couldn't resolve dungeon number for name \"%s\".", row.name);
        *row.number = static_cast<int8_t>(number);
    }
    return true;
}

}  // namespace

// Packs both ends into one number, the parent's dungeon weighing most, then its level, then the
// far end. The factors leave room for levels 0 to 32 and a far dungeon below 17. From level 3 of
// dungeon 0 to level 1 of dungeon 2: (3 * 17 + 2) * 33 + 1 = 1750.
int branch_key(const branch_info *b) {
    return ((b->first.dungeon * 33 + b->first.level) * 17 + b->second.dungeon) * 33 + b->second.level;
}

// Keeps the chain sorted by branch_key. Pass extract for a branch already on the chain whose ends
// were changed; it is found by address, so its new key does not matter for the removal. Extracting
// one that is not linked panics.
void insert_branch(branch_info *branch, bool extract) {
    if (extract) {
        branch_info **link = &branches;
        while (*link && *link != branch) link = &(*link)->next;
        if (!*link) panic("insert_branch: not found");
        *link = branch->next;
    }
    int key = branch_key(branch);
    // Stops at the first key that is not smaller, so a branch with an equal key goes in front of
    // the existing one.
    branch_info **link = &branches;
    while (*link && branch_key(*link) < key) link = &(*link)->next;
    branch->next = *link;
    *link = branch;
}

const char *branch_kind_name(int kind) {
    switch (kind) {
    case branch_two_way_stairs: return "Stair";
    case branch_connection: return "Connection";
    case branch_one_way_stairs: return "One way stair";
    case branch_portal: return "Portal";
    default: return " (unknown)";
    }
}

void clear_dungeon_structure() {
    for (dungeon_info &d : dungeons) d = dungeon_info{};
    dungeon_count = 0;
    // Emptying the chains and resetting the counts is enough for the pools, as a build overwrites
    // an entry in full when it hands it out again.
    special_levels = nullptr;
    special_levels_used = 0;
    branches = nullptr;
    branches_used = 0;
    next_branch_id = 0;
    dungeon_landmarks = dungeon_landmark_set{};
    std::memset(level_tune, 0, sizeof level_tune);
    std::memset(ledger_flags, 0, sizeof ledger_flags);
    invocation_position = {0, 0};
}

// On failure the structure is left empty, not half built, and error holds the first message.
// Whatever was loaded before is gone in either case.
bool build_dungeon_structure(const uint8_t *bytes, size_t size, bool debug_mode, char *error, size_t error_size) {
    clear_dungeon_structure();
    description_reader r(bytes, size);
    r.debug_mode = debug_mode;
    r.error = error;
    r.error_size = error_size;
    if (error && error_size) error[0] = 0;

    bool ok = need(r, version_record_size);
    if (ok) {
        uint8_t version[version_record_size];
        r.in.get_bytes(version, sizeof version);
        if (!check_version_record(decode_version_record(version), dungeon_file_name, iflags.windows_ready))
            ok = fail(r, "%s", not_valid_text);
    }
    int32_t count = 0;
    if (ok) ok = need(r, 4) && r.in.get_i32(&count);
    // Refusing a full table keeps one entry spare, so dungeon_count, which a floating branch uses
    // as its dungeon number, is still a valid index.
    if (ok && count >= dungeon_table_size) ok = fail(r, "init_dungeons: too many dungeons");
    if (ok && count < 1) ok = fail(r, "%s", not_valid_text);
    // i counts dungeons in the file and k those kept, so kept dungeons are numbered without gaps.
    // The next one reuses k when a dungeon is dropped.
    for (int i = 0, k = 0; ok && i < count; ++i) {
        bool kept = false;
        ok = read_dungeon(r, k, &kept);
        if (kept) ++k;
    }
    if (ok && dungeon_count == 0) ok = fail(r, "%s", not_valid_text);
    if (ok) {
        // Five letters from A to G and a terminator.
        for (int i = 0; i < 5; ++i) level_tune[i] = static_cast<char>('A' + rand_below(7));
        level_tune[5] = 0;
        // Must run before the numbers are resolved, because it clears the whole landmark set and
        // the dungeon numbers are part of it.
        fill_landmarks();
        ok = resolve_dungeon_numbers(r);
    }
    if (ok) {
        if (const special_level_info *dummy = find_special_level_by_name("dummy")) {
            dungeon_info &d = dungeons[dummy->placed.dungeon];
            // Moves the dungeon holding "dummy" up by one depth, provided its last level lies
            // deeper than 0. With a start of -4, 6 levels pass the test (6 > 5) and the start
            // becomes -5, while 5 levels leave it alone.
            if (d.level_count > 1 - d.depth_start) --d.depth_start;
        }
    }
    if (!ok) clear_dungeon_structure();
    return ok;
}

void init_dungeons() {
    lib_file *file = datalib_open(dungeon_file_name, "rb");
    if (!file) {
        const char *folder = area_prefix(data_area);
        note_temp_folder_hint(1, dungeon_file_name, folder);
        char text[1024];
        std::snprintf(text, sizeof text, "Cannot open dungeon description - \"%s\" from \n\"%s%s\" file!",
                      dungeon_file_name, folder ? folder : "", data_archive_name);
        panic("%s", text);
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    for (;;) {
        int got = datalib_read(chunk, 1, sizeof chunk, file);
        // A read error and the end of the file both stop the loop; a file cut short this way is
        // caught by the length checks of the build.
        if (got <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
        // Tested after adding a chunk, so the buffer passes the limit by less than one chunk. The
        // panic waits until the file is closed.
        if (bytes.size() > description_size_limit) break;
    }
    datalib_close(file);
    if (bytes.size() > description_size_limit) panic("%s", not_valid_text);
    if (iflags.windows_ready && active_port.blank_window) active_port.blank_window(map_window_id);

    char error[256];
    if (!build_dungeon_structure(bytes.data(), bytes.size(), gflags.debug_mode, error, sizeof error))
        panic("%s", error);
}

// ---------------------------------------------------------------------------
// The dungeon section of save files.

namespace {

// One list of fields serves for writing, for reading and for measuring the size at compile time.
// The order of the calls is the file layout, so moving a line changes the save format even though
// the size check still passes.
template <class IO, class D>
constexpr void walk_dungeon_fields(IO &io, D &d) {
    io.bytes(d.name, sizeof d.name);
    io.bytes(d.prefix, sizeof d.prefix);
    io.ch(d.bones_letter);
    io.u8(d.flags);
    io.pad(3);
    io.i8(d.entry_level);
    io.i8(d.level_count);
    io.i8(d.deepest_reached);
    io.pad(1);
    io.i32(d.ledger_start);
    io.i32(d.depth_start);
}
static_assert(walked_size<dungeon_info>([](auto &io, auto &d) { walk_dungeon_fields(io, d); }) ==
              stored_dungeon_info_size);

template <class IO, class L>
constexpr void walk_level_id(IO &io, L &id) {
    io.i8(id.dungeon);
    io.i8(id.level);
}

// The landmarks in their stored order: the twenty named levels, the four
// dungeon numbers, then the quest's three levels and the treasury.
template <class IO, class M>
constexpr void walk_landmark_fields(IO &io, M &m) {
    // Reordering these pointers would swap landmarks in existing saves without any error, because
    // the stored ids carry no names.
    for (auto *id : {&m.oracle,  &m.bigroom, &m.rogue,   &m.medusa, &m.castle, &m.valley,   &m.wizard1,
                     &m.wizard2, &m.wizard3, &m.juiblex, &m.orcus,  &m.baalz,  &m.asmodeus, &m.fakewiz1,
                     &m.sanctum, &m.earth,   &m.water,   &m.fire,   &m.air,    &m.astral})
        walk_level_id(io, *id);
    io.i8(m.tower_dungeon);
    io.i8(m.dovarod_dungeon);
    io.i8(m.mines_dungeon);
    io.i8(m.quest_dungeon);
    for (auto *id : {&m.quest_start, &m.quest_locate, &m.quest_goal, &m.knox}) walk_level_id(io, *id);
}
static_assert(walked_size<dungeon_landmark_set>([](auto &io, auto &m) { walk_landmark_fields(io, m); }) ==
              stored_landmarks_size);

// The link carries no meaning in the file and is stored as zeros.
template <class IO, class B>
constexpr void walk_branch_fields(IO &io, B &b) {
    io.pad(4);
    io.i32(b.id);
    io.i32(b.kind);
    walk_level_id(io, b.first);
    walk_level_id(io, b.second);
    io.flag(b.first_leads_up);
    io.pad(3);
}
static_assert(walked_size<branch_info>([](auto &io, auto &b) { walk_branch_fields(io, b); }) ==
              stored_branch_info_size);

}  // namespace

// The two flags are independent, and writing comes first, so one call can save the structure and
// then let it go.
void write_dungeon_layout(byte_writer &out, bool write, bool release) {
    if (write) {
        field_writer io{out};
        io.i32(dungeon_count);
        for (int i = 0; i < dungeon_count; ++i) walk_dungeon_fields(io, dungeons[i]);
        walk_landmark_fields(io, dungeon_landmarks);
        io.bytes(level_tune, sizeof level_tune);
        // The count goes ahead of the records because the reader has to know how many follow.
        int count = 0;
        for (const branch_info *b = branches; b; b = b->next) ++count;
        io.i32(count);
        for (const branch_info *b = branches; b; b = b->next) walk_branch_fields(io, *b);
        // One flag byte for each ledger number 0..n: the deepest level's is
        // the last one and must not be lost.
        int ledgers = ledger_count() + 1;
        io.i32(ledgers);
        io.bytes(ledger_flags, static_cast<size_t>(ledgers));
        io.i8(static_cast<int8_t>(invocation_position.x));
        io.i8(static_cast<int8_t>(invocation_position.y));
    }
    // Just the branch chain is released. The dungeon table, the landmarks and the special levels
    // stay as they are.
    if (release) {
        branches = nullptr;
        branches_used = 0;
    }
}

bool read_dungeon_layout(byte_reader &in, std::string *error) {
    // Every refusal below but one says only this.
    set_codec_error(error, "The dungeon section is damaged.");

    // Everything is read into copies first, so that a damaged section leaves
    // the structure as it was.
    field_reader io{in};
    int32_t count = 0;
    io.i32(count);
    if (!io.ok || count < 1 || count > max_dungeon_count) return false;
    dungeon_info read_dungeons[dungeon_table_size] = {};
    int total_levels = 0;
    for (int i = 0; i < count; ++i) {
        dungeon_info &d = read_dungeons[i];
        walk_dungeon_fields(io, d);
        if (!io.ok) return false;
        // A name without a terminator is cut short here and not refused.
        d.name[sizeof d.name - 1] = 0;
        d.prefix[sizeof d.prefix - 1] = 0;
        // deepest_reached may be 0, for a dungeon not entered yet. The ledger start must equal the
        // sum of the sizes before it, the same rule the build follows.
        if (d.level_count < 1 || d.level_count > max_levels_per_dungeon || d.entry_level < 1 ||
            d.entry_level > d.level_count || d.deepest_reached < 0 || d.deepest_reached > d.level_count ||
            d.ledger_start != total_levels)
            return false;
        total_levels += d.level_count;
    }
    if (total_levels > max_total_levels) return false;

    dungeon_landmark_set m{};
    walk_landmark_fields(io, m);
    if (!io.ok) return false;
    const level_id *ids[] = {&m.oracle,  &m.bigroom, &m.rogue,   &m.medusa,   &m.castle,   &m.valley,  &m.wizard1,
                             &m.wizard2, &m.wizard3, &m.juiblex, &m.orcus,    &m.baalz,    &m.asmodeus, &m.fakewiz1,
                             &m.sanctum, &m.earth,   &m.water,   &m.fire,     &m.air,      &m.astral,  &m.quest_start,
                             &m.quest_locate, &m.quest_goal, &m.knox};
    // Level 0 is allowed, since a landmark whose level was not made is stored as dungeon 0, level
    // 0.
    for (const level_id *id : ids)
        if (id->dungeon < 0 || id->dungeon >= count || id->level < 0 || id->level > max_levels_per_dungeon)
            return false;
    for (int8_t number : {m.tower_dungeon, m.dovarod_dungeon, m.mines_dungeon, m.quest_dungeon})
        if (number < 0 || number >= count) return false;

    char tune[6];
    io.bytes(tune, sizeof tune);
    if (!io.ok) return false;
    tune[5] = 0;

    int32_t branch_count = 0;
    io.i32(branch_count);
    if (!io.ok || branch_count < 0 || branch_count > branch_pool_size) return false;
    branch_info read_branches[branch_pool_size] = {};
    for (int i = 0; i < branch_count; ++i) {
        branch_info &b = read_branches[i];
        walk_branch_fields(io, b);
        if (!io.ok) return false;
        // A floating branch's first end names the dungeon count.
        if (b.first.dungeon < 0 || b.first.dungeon > count || b.second.dungeon < 0 || b.second.dungeon >= count)
            return false;
    }

    int32_t ledgers = 0;
    io.i32(ledgers);
    if (!io.ok) return false;
    // Tested before the exact comparison so that this case gets its own message. Negative counts
    // fall through to that comparison, which refuses them because the total is at least 1.
    if (ledgers > ledger_flags_size - 1) {
        return set_codec_error(error, "level information count larger (%d) than allocated size", ledgers);
    }
    // Ledger 0 and every level of the dungeons read above, no more, no less.
    if (ledgers != total_levels + 1) return false;
    uint8_t flags[ledger_flags_size];
    io.bytes(flags, static_cast<size_t>(ledgers));
    if (!io.ok) return false;
    // A byte with a bit outside the three known flags marks the section as damaged.
    for (int i = 0; i < ledgers; ++i)
        if (flags[i] & ~(ledger_visited | ledger_forgotten | ledger_file_exists)) return false;
    int8_t invocation_x = 0, invocation_y = 0;
    io.i8(invocation_x);
    io.i8(invocation_y);
    if (!io.ok) return false;
    in = io.r;

    // Nothing below can fail, so the live structure changes completely or not at all. The whole
    // table is copied, which also clears the entries past count.
    for (int i = 0; i < dungeon_table_size; ++i) dungeons[i] = read_dungeons[i];
    dungeon_count = count;
    dungeon_landmarks = m;
    std::memcpy(level_tune, tune, sizeof level_tune);
    branches = nullptr;
    branches_used = 0;
    // tail points at the link to fill next, so branches keep their stored order and are not sorted
    // again.
    branch_info **tail = &branches;
    for (int i = 0; i < branch_count; ++i) {
        branch_pool[i] = read_branches[i];
        branch_pool[i].next = nullptr;
        *tail = &branch_pool[i];
        tail = &branch_pool[i].next;
        // Ids of 0 and 4 make the next one 5. The counter is raised when needed but never lowered.
        if (branch_pool[i].id >= next_branch_id) next_branch_id = branch_pool[i].id + 1;
    }
    branches_used = branch_count;
    std::memcpy(ledger_flags, flags, static_cast<size_t>(ledgers));
    invocation_position.x = invocation_x;
    invocation_position.y = invocation_y;
    if (error) error->clear();
    return true;
}

// ---------------------------------------------------------------------------
// The special-level chain of the saved game state: a count, then each
// placed special level's 28-byte record in chain order.

namespace {

constexpr size_t stored_special_level_size = 28;

// The next pointer itself is not stored; next_mark stands in its place. It is passed separately
// because the writer works it out from the chain and the reader has no use for it.
template <class IO, class S>
void walk_special_level(IO &io, S &s, uint32_t &next_mark) {
    io.u32(next_mark);
    io.i8(s.placed.dungeon);
    io.i8(s.placed.level);
    io.text(s.name, sizeof s.name);
    io.ch(s.bones_letter);
    io.u8(s.variant_count);
    io.u8(s.flags);
    io.pad(4);
}

}  // namespace

void save_special_level_chain(byte_writer &out) {
    int count = 0;
    for (const special_level_info *s = special_levels; s; s = s->next) ++count;
    out.put_i32(count);
    field_writer io{out};
    for (const special_level_info *s = special_levels; s; s = s->next) {
        // 1 when another level follows and 0 for the last one.
        uint32_t next_mark = s->next ? 1 : 0;
        walk_special_level(io, *s, next_mark);
    }
}

bool restore_special_level_chain(byte_reader &in, std::string *error) {
    int32_t count;
    if (!in.get_i32(&count)) return set_codec_error(error, "special levels: cut short");
    if (count < 0 || count > max_level_records)
        return set_codec_error(error, "special levels: %d is outside 0..%d", count, max_level_records);
    // The length is checked for all records at once, so the loop below does not test for the end
    // of the data.
    if (in.remaining() < static_cast<size_t>(count) * stored_special_level_size)
        return set_codec_error(error, "special levels: cut short");
    special_level_info read[max_level_records] = {};
    field_reader io{in};
    for (int i = 0; i < count; ++i) {
        uint32_t next_mark = 0;
        walk_special_level(io, read[i], next_mark);
        const special_level_info &s = read[i];
        // Level 0 is refused here, unlike in the landmarks, because a chained level has been
        // placed. The dungeon is compared with the fixed maximum and not with dungeon_count, so
        // this check does not rely on the layout having been read.
        if (!text_terminated(s.name, sizeof s.name) || s.placed.dungeon < 0 ||
            s.placed.dungeon >= max_dungeon_count || s.placed.level < 1 || s.placed.level > max_levels_per_dungeon)
            return set_codec_error(error, "special levels: level %d is damaged", i);
    }
    in = io.r;
    special_levels = nullptr;
    // Links the entries in array order, which is the order they were saved in. A count of 0 leaves
    // the chain empty.
    for (int i = 0; i < count; ++i) {
        special_level_pool[i] = read[i];
        special_level_pool[i].next = i + 1 < count ? &special_level_pool[i + 1] : nullptr;
    }
    special_levels_used = count;
    if (count) special_levels = &special_level_pool[0];
    return true;
}
