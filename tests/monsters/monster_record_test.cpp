// Monster records: the stored image byte for byte, chains with inventories,
// damaged chains, naming and replacement, the removal of the dead, the grid,
// the identifier counter, and the per-kind counts.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/file_areas.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "tests/support/fresh_game.h"

namespace {

// Pins down how monster records are stored, read back, replaced and unlinked. The main path writes
// a list of records with write_monster_chain, reads the bytes with read_monster_chain and writes
// the result again, so that a lost field shows as a differing byte; damaged bytes must give no
// record and a reason. Other tests follow the references to a record, on fmon, the grid, the
// inventory and the hero, when it moves to a new address or is taken away. Messages to the player
// are gathered in this list, which SetUp empties for each test.
std::vector<std::string> shown;

class MonsterRecords : public ::testing::Test {
protected:
    std::filesystem::path trouble;

    void SetUp() override {
        reset_game_for_test();
        shown.clear();
        active_port = window_port{};
        active_port.write_text = [](int, int, const char *text) { shown.push_back(text); };
        // Messages shown in windows are recorded in shown, while raw text goes to stderr, where
        // the exit tests look for the text of a fatal stop.
        active_port.raw_text = [](const char *text) { std::fprintf(stderr, "%s\n", text); };
        iflags.windows_ready = true;
        // Internal-error reports append to a panic log: keep it out of the tree.
        trouble = std::filesystem::temp_directory_path() / ("trox_monsters_" + std::to_string(::getpid()));
        // The process number in the name keeps test programs running at once out of each other's
        // directory.
        std::filesystem::create_directories(trouble);
        set_area_prefix((trouble.string() + "/").c_str(), trouble_area);
        iflags.dead_monsters = 0;
        clear_level_state();
        reset_object_kinds();
    }
    void TearDown() override {
        while (fmon) {
            monster *m = fmon;
            fmon = m->next;
            free_monster_record(m);
        }
        clear_level_state();
        iflags.windows_ready = false;
        active_port = window_port{};
        clear_area_prefix(trouble_area);
        std::filesystem::remove_all(trouble);
    }

    // A record of the kind pushed on fmon at x, y.
    monster *placed(int kind, int x, int y, int extension = 0) {
        monster *m = create_monster_record(kind_of(kind), extension);
        m->next = fmon;
        fmon = m;
        // Must come before put_monster_at, which refuses a monster with no hit points.
        m->hit_points = m->max_hit_points = 10;
        put_monster_at(m, x, y);
        return m;
    }
    static std::vector<uint8_t> chain_bytes(const monster *head) {
        std::vector<uint8_t> bytes;
        byte_writer out{&bytes};
        write_monster_chain(out, head);
        return bytes;
    }
    static monster *read_chain(const std::vector<uint8_t> &bytes, std::string *error) {
        byte_reader in(bytes.data(), bytes.size());
        // A value that is neither null nor a real record, so the check on failure proves that the
        // reader itself sets the head to null.
        monster *head = reinterpret_cast<monster *>(1);
        bool ok = read_monster_chain(in, &head, error);
        if (!ok) {
            EXPECT_EQ(head, nullptr) << "a damaged chain keeps nothing";
        }
        return head;
    }
    // Objects and their contents, which the records' own freeing leaves to
    // the object code.
    static void free_objects(object *head) {
        while (head) {
            object *o = head;
            head = o->next;
            // Contents go first, by the same function, since freeing the container would lose the
            // only pointer to them. Each object is marked loc_free before dealloc_obj, so that it
            // is no longer recorded as belonging to a monster or a container.
            free_objects(o->contents);
            o->contents = nullptr;
            o->location = loc_free;
            dealloc_obj(o);
        }
    }
    static void free_chain(monster *head) {
        while (head) {
            monster *m = head;
            head = m->next;
            free_objects(m->minvent);
            m->minvent = nullptr;
            free_monster_record(m);
        }
    }
};

// A gremlin with a value in every field, and the bytes the layout gives it.
monster *sample_gremlin() {
    // Built without create_monster_record, which would take the id from the running counter and
    // the resistances from the kind; the stored bytes need fixed values. Mode -1 below leaves the
    // resistances as they are.
    monster *m = allocate_monster_record(0, 0);
    set_monster_kind(m, kind_of(mk_gremlin), -1);
    m->id = 0x01020304;
    m->kind_number = mk_gremlin;
    m->movement = 12;
    m->level = 5;
    m->alignment_value = -9;
    m->x = 10, m->y = 5, m->believed_x = 11, m->believed_y = 6;
    m->track[0] = {9, 5}, m->track[1] = {8, 5}, m->track[2] = {7, 4};
    m->hit_points = 25, m->max_hit_points = 30;
    m->resistances = 0x20;
    m->ability_timer = 3;
    m->female = true, m->hidden = true;
    m->cancelled = true, m->speed = speed_fast;
    // The flag and the timer share one byte in the image: 1 for fleeing and 5 shifted left by one
    // give 0x0b. In the same way cancelled and the fast speed make 1 + 2 * 4 = 0x09, and worm
    // number 2 in the bits above the lowest three gives 0x10.
    m->fleeing = true, m->flee_timer = 5;
    m->can_see = true, m->can_move = true;
    m->asleep = true, m->peaceful = true;
    m->worm_number = 2;
    m->facing_right = true;
    m->strategy = strategy_wait_for_hero;
    m->known_traps = 0x401;
    m->last_move_turn = 1234;
    m->gold = 77;
    m->weapon_check = 1;
    m->eating_turns = 2;
    return m;
}

// Independent of the writer, so that a change of layout cannot go unnoticed. Numbers are stored
// lowest byte first: 39 * 60 is 2340 or 0x0924, which added to 0x400000 gives 24 09 40 00. A
// negative byte is in two's complement, -9 being 256 - 9 = 0xf7.
const std::vector<uint8_t> sample_gremlin_image = {
    0, 0, 0, 0,              // 0 next: none
    0x24, 0x09, 0x40, 0x00,  // 4 kind: 0x400000 + 39 * 60
    4, 3, 2, 1,              // 8 id
    39, 0,                   // 12 kind number
    12, 0,                   // 14 movement
    5,                       // 16 level
    0xf7,                    // 17 alignment value -9
    10, 5, 11, 6,            // 18 x, y, believed x, y
    9, 5, 8, 5, 7, 4, 0, 0,  // 22 track
    0, 0,                    // 30 reserved
    25, 0, 0, 0,             // 32 hit points
    30, 0, 0, 0,             // 36 maximum
    0, 0, 0, 0,              // 40 disguise
    0, 0,                    // 44 disguise type, tameness
    0x20, 0,                 // 46 resistances
    3, 0, 0, 0,              // 48 ability timer
    0x81,                    // 52 flags A: female, hidden
    0x09,                    // 53 flags B: cancelled, fast
    0x0b,                    // 54 fleeing for 5
    0x01, 0x01,              // 55 can see, 56 can move
    0x09,                    // 57 flags C: asleep, peaceful
    0x10,                    // 58 flags D: worm number 2
    0x01,                    // 59 pose: facing right
    0, 0, 0, 0x20,           // 60 strategy: wait for the hero
    0x01, 0x04, 0, 0,        // 64 known traps
    0xd2, 0x04, 0, 0,        // 68 last move turn 1234
    77, 0, 0, 0,             // 72 gold
    0, 0, 0, 0,              // 76 inventory: none
    0, 0, 0, 0,              // 80 wielded: none
    0, 0, 0, 0,              // 84 worn mask
    1, 0,                    // 88 weapon check, name length
    0, 0,                    // 90 extension length
    2, 0, 0, 0,              // 92 eating turns
    0, 0, 0, 0,              // 96 the reserved trailing bytes
};

TEST_F(MonsterRecords, APlainRecordIsStoredAsTheDocumentedBytes) {
    monster *m = sample_gremlin();
    std::vector<uint8_t> bytes = chain_bytes(m);
    // Guards the table itself: the whole chain is 8 bytes of head, these 100 and 4 for the end,
    // 112 in all.
    ASSERT_EQ(sample_gremlin_image.size(), 100u);
    std::vector<uint8_t> expected = {0x00, 0x00, 0x40, 0x00, 0, 0, 0, 0};  // the kinds base, the sum 0
    expected.insert(expected.end(), sample_gremlin_image.begin(), sample_gremlin_image.end());
    // No inventory, so no chain at all after the record: only the chain's end.
    expected.insert(expected.end(), {0xff, 0xff, 0xff, 0xff});
    EXPECT_EQ(bytes, expected);

    std::string error;
    monster *back = read_chain(bytes, &error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->next, nullptr);
    EXPECT_EQ(back->kind, kind_of(mk_gremlin));
    // Writing the record again compares all stored fields at once, without a check for each.
    std::vector<uint8_t> again = chain_bytes(back);
    EXPECT_EQ(again, bytes) << "every field came back";
    free_chain(back);
    free_monster_record(m);
}

TEST_F(MonsterRecords, TailsInventoriesAndTheWieldedWeaponComeBack) {
    monster *m = placed(mk_gnome_lord, 20, 7, pet_extension_size);
    m->tameness = 10;
    for (int i = 0; i < pet_extension_size; ++i) monster_extension(m)[i] = static_cast<uint8_t>(i + 1);
    // Naming can replace the record, so it comes before the inventory is linked and before m is
    // used as a carrier.
    m = set_monster_name(m, "Grumbo");
    object *dagger = make_object(kind_dagger, false, false);
    object *sack = make_object(kind_sack, false, false);
    object *inside = make_object(kind_dagger, false, false);
    sack->contents = inside;
    inside->location = loc_contained;
    inside->container = sack;
    m->minvent = sack;
    sack->next = dagger;
    sack->location = dagger->location = loc_minvent;
    sack->carrier = dagger->carrier = m;
    dagger->worn_mask = worn_weapon_bit;
    m->wielded = dagger;
    // placed pushes at the head of fmon, so the jackal is stored first and the gnome lord second.
    monster *second = placed(mk_jackal, 21, 7);

    std::vector<uint8_t> bytes = chain_bytes(fmon);
    std::string error;
    monster *back = read_chain(bytes, &error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->kind, second->kind) << "stored order: the head of fmon first";
    monster *gnome = back->next;
    ASSERT_NE(gnome, nullptr);
    EXPECT_EQ(gnome->next, nullptr);
    EXPECT_STREQ(monster_own_name(gnome), "Grumbo");
    ASSERT_EQ(gnome->extension_length, pet_extension_size);
    for (int i = 0; i < pet_extension_size; ++i) EXPECT_EQ(monster_extension(gnome)[i], i + 1);
    ASSERT_NE(gnome->minvent, nullptr);
    object *sack_back = gnome->minvent;
    EXPECT_EQ(sack_back->kind, kind_sack);
    EXPECT_EQ(sack_back->carrier, gnome);
    ASSERT_NE(sack_back->contents, nullptr);
    EXPECT_EQ(sack_back->contents->container, sack_back);
    EXPECT_EQ(sack_back->contents->location, loc_contained);
    ASSERT_NE(sack_back->next, nullptr);
    // A stored address means nothing in another run; the reader finds the weapon again by
    // worn_weapon_bit, which the dagger has and the sack before it lacks.
    EXPECT_EQ(gnome->wielded, sack_back->next) << "the first object with the weapon bit";
    EXPECT_EQ(chain_bytes(back), bytes);
    free_chain(back);
    // TearDown frees only the monster records, so the original objects are released here and the
    // pointer cleared.
    free_objects(m->minvent);
    m->minvent = nullptr;
    EXPECT_TRUE(shown.empty());
}

TEST_F(MonsterRecords, AStoredWeaponThatIsNotThereIsReported) {
    monster *m = placed(mk_hobbit, 5, 5);
    object *dagger = make_object(kind_dagger, false, false);
    dagger->location = loc_minvent;
    dagger->carrier = m;
    m->minvent = dagger;
    m->wielded = dagger;  // but the dagger lacks its weapon bit
    std::string error;
    // The record says that a weapon is wielded but no object carries the bit. The chain is still
    // accepted; the monster comes back empty-handed and the message is the only sign.
    monster *back = read_chain(chain_bytes(m), &error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->wielded, nullptr);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "bad monster weapon restore");
    free_chain(back);
}

TEST_F(MonsterRecords, ARecordFromAnotherProgramIsRebased) {
    std::vector<uint8_t> bytes = chain_bytes(nullptr);
    monster *m = sample_gremlin();
    std::vector<uint8_t> image;
    byte_writer out{&image};
    // The kind is written as the given base plus 39 * 60, and the chain's first four bytes carry
    // the same base. The reader works from the difference, which gives row 39 of its own table
    // wherever the other program had its table.
    uint32_t their_base = 0x12340000;
    write_monster_image(out, m, their_base);
    free_monster_record(m);
    std::vector<uint8_t> chain = {0x00, 0x00, 0x34, 0x12, 0, 0, 0, 0};
    chain.insert(chain.end(), image.begin(), image.end());
    chain.insert(chain.end(), {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff});
    std::string error;
    monster *back = read_chain(chain, &error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->kind, kind_of(mk_gremlin));
    free_chain(back);
    EXPECT_EQ(read_chain(bytes, nullptr), nullptr) << "an empty chain";
}

TEST_F(MonsterRecords, DamagedChainsAreRefusedWithAReason) {
    monster *m = sample_gremlin();
    const std::vector<uint8_t> good = chain_bytes(m);
    free_monster_record(m);
    // Offsets in the cases are those of the image table plus these 8 bytes.
    constexpr size_t head = 8;  // the kinds base and the record's sum
    auto put32 = [](std::vector<uint8_t> &b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // Each case spoils a good chain in one way. A kind must lie a multiple of 60 past the base, so
    // 61 falls between rows; the table has rows 0 to 380, so 381 * 60 is just past it and
    // 0x003fffc4 is 60 before it. The kind number becomes 0x0190, which is 400. The speed bits
    // 0x0c make 3, which is no speed. An extension length of 4 against a stored sum of 0 does not
    // add up.
    const struct {
        const char *what;
        std::function<void(std::vector<uint8_t> &)> damage;
        const char *reason;
    } cases[] = {
        {"kind between rows", [&](auto &b) { put32(b, head + 4, 0x00400000 + 61); }, "not a row"},
        {"kind past the table", [&](auto &b) { put32(b, head + 4, 0x00400000 + 381 * 60); }, "past the kinds table"},
        {"kind before the table", [&](auto &b) { put32(b, head + 4, 0x003fffc4); }, "before the kinds table"},
        {"kind number", [&](auto &b) { b[head + 12] = 0x90, b[head + 13] = 0x01; }, "kind number"},
        {"off the map", [&](auto &b) { b[head + 18] = 80; }, "off the map"},
        {"level", [&](auto &b) { b[head + 16] = 51; }, "level"},
        {"sum without tail", [&](auto &b) { put32(b, 4, 5), b.insert(b.end(), 8, 0); }, "add up"},
        {"sum out of range", [&](auto &b) { put32(b, 4, 0x7fffffff); }, "stored size"},
        {"negative sum", [&](auto &b) { put32(b, 4, 0xfffffffe); }, "stored size"},
        {"negative extension", [&](auto &b) { b[head + 90] = 0xff, b[head + 91] = 0xff; }, "negative"},
        {"lengths that do not add up", [&](auto &b) { b[head + 90] = 4; }, "add up"},
        {"a shopkeeper without its extension", [&](auto &b) { b[head + 57] |= 0x40; }, "shopkeeper"},
        {"a pet without its extension", [&](auto &b) { b[head + 45] = 3; }, "pet"},
        {"a guard without its extension", [&](auto &b) { b[head + 58] |= 0x01; }, "guard"},
        {"unknown speed", [&](auto &b) { b[head + 53] |= 0x0c; }, "speed"},
        {"cut in the record", [&](auto &b) { b.resize(head + 50); }, "ends inside"},
        {"cut before the end mark", [&](auto &b) { b.erase(b.end() - 4, b.end()); }, "cut short"},
        {"cut in the inventory", [&](auto &b) { b[head + 76] = 1, b.erase(b.end() - 4, b.end()); }, "inventory"},
        // The layout that wrote an end mark for every empty inventory.
        {"an inventory mark before no chain", [&](auto &b) { b[head + 76] = 1; }, "inventory mark"},
    };
    // Each case starts from a fresh copy, so the damage does not pile up.
    for (const auto &c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        std::string error;
        monster *back = read_chain(bytes, &error);
        EXPECT_EQ(back, nullptr) << c.what;
        EXPECT_EQ(error.rfind("damaged monster record: ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        free_chain(back);
    }
}

TEST_F(MonsterRecords, ANameAndAnExtensionMustFitTheirLengths) {
    // A record with a name whose zero is missing, and one whose extension
    // is longer than any of its kind can be.
    monster *m = placed(mk_jackal, 3, 3);
    m = set_monster_name(m, "Rex");
    std::vector<uint8_t> bytes = chain_bytes(m);
    // 8 bytes of head and 96 of fixed fields put "Rex" at 104 to 106 and its zero at 107.
    size_t name_end = 8 + 96 + 3;  // the zero after "Rex"
    bytes[name_end] = 'x';
    std::string error;
    EXPECT_EQ(read_chain(bytes, &error), nullptr);
    EXPECT_NE(error.find("not terminated"), std::string::npos) << error;

    // The writer stores the long extension without complaint; it is the reader that weighs the
    // length against the kind. The shopkeeper below has the same length with the kind and flag
    // that allow it, and is accepted.
    monster *big = allocate_monster_record(shopkeeper_extension_size, 0);
    set_monster_kind(big, kind_of(mk_jackal), 0);
    big->kind_number = mk_jackal;
    bytes = chain_bytes(big);
    EXPECT_EQ(read_chain(bytes, &error), nullptr);
    EXPECT_NE(error.find("longer than its kind allows"), std::string::npos) << error;
    free_monster_record(big);

    monster *keeper = allocate_monster_record(shopkeeper_extension_size, 0);
    set_monster_kind(keeper, kind_of(mk_shopkeeper), 0);
    keeper->kind_number = mk_shopkeeper;
    keeper->shopkeeper = true;
    monster *back = read_chain(chain_bytes(keeper), &error);
    EXPECT_NE(back, nullptr) << error;
    free_chain(back);
    free_monster_record(keeper);
}

// Guards and priests carry exactly their own extension (and a pet's data),
// a minion its kind's and its byte; a guard's corridor counts must name
// squares of its list.
TEST_F(MonsterRecords, OwnersExtensionsAndCorridorCountsAreChecked) {
    // A corridor may end at 101 at most and its first may not exceed its end, so 0 to 101 is the
    // fullest valid case, and an end of 102, a first of 5 before an end of 4, and a first of -1
    // are the nearest bad ones.
    struct {
        const char *what;
        int kind, length;
        bool guard, priest, minion;
        int first, end;
        const char *reason;  // none: the record reads back
    } rows[] = {
        {"guard", mk_guard, guard_extension_size, true, false, false, 0, 101, nullptr},
        {"guard with a longer extension", mk_guard, guard_extension_size + 6, true, false, false, 0, 0, "guard"},
        {"corridor end past the list", mk_guard, guard_extension_size, true, false, false, 0, 102, "corridor"},
        {"corridor first past its end", mk_guard, guard_extension_size, true, false, false, 5, 4, "corridor"},
        {"negative corridor first", mk_guard, guard_extension_size, true, false, false, -1, 4, "corridor"},
        {"temple priest", mk_aligned_priest, priest_extension_size, false, true, false, 0, 0, nullptr},
        {"priest with a minion's byte", mk_aligned_priest, priest_extension_size + 1, false, true, false, 0, 0,
         "priest"},
        {"roaming Angel", mk_angel, priest_extension_size + 1, false, false, true, 0, 0, nullptr},
        {"Angel sent by a god", mk_angel, priest_extension_size, false, false, true, 0, 0, nullptr},
        {"elemental minion", mk_air_elemental, minion_extension_size, false, false, true, 0, 0, nullptr},
        {"elemental minion with six bytes", mk_air_elemental, priest_extension_size, false, false, true, 0, 0,
         "minion"},
    };
    for (const auto &row : rows) {
        monster *m = allocate_monster_record(row.length, 0);
        set_monster_kind(m, kind_of(row.kind), 0);
        m->kind_number = static_cast<int16_t>(row.kind);
        m->vault_guard = row.guard;
        m->temple_priest = row.priest;
        m->minion = row.minion;
        if (row.guard)
            for (int i = 0; i < 4; ++i) {
                // first takes extension bytes 0 to 3 and end 4 to 7, lowest byte first. The cast
                // to uint32_t makes -1 into four bytes of 0xff without shifting a negative number.
                monster_extension(m)[i] = static_cast<uint8_t>(static_cast<uint32_t>(row.first) >> (8 * i));
                monster_extension(m)[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(row.end) >> (8 * i));
            }
        std::string error;
        monster *back = read_chain(chain_bytes(m), &error);
        if (row.reason) {
            EXPECT_EQ(back, nullptr) << row.what;
            EXPECT_NE(error.find(row.reason), std::string::npos) << row.what << ": " << error;
        } else {
            EXPECT_NE(back, nullptr) << row.what << ": " << error;
        }
        free_chain(back);
        free_monster_record(m);
    }
}

TEST_F(MonsterRecords, ALongNameIsCutAndTheRecordReplaced) {
    monster *m = placed(mk_gnome, 12, 8);
    uint32_t id = m->id;
    hero.holder = m;
    std::string seventy(70, 'n');
    seventy[0] = 'B';
    // The stored length counts the closing zero, so 63 leaves 62 characters of the 70. The name
    // makes the record longer, so a new one takes its place; the id is kept, and the list, the
    // grid and the hero's holder must point to it.
    monster *named = set_monster_name(m, seventy.c_str());
    ASSERT_NE(named, m) << "a new record";
    EXPECT_EQ(named->name_length, 63);
    EXPECT_EQ(std::string(monster_own_name(named)), seventy.substr(0, 62));
    EXPECT_EQ(named->id, id);
    EXPECT_EQ(fmon, named);
    EXPECT_EQ(fmon->next, nullptr) << "the old record left the list";
    EXPECT_EQ(monster_at(12, 8), named);
    EXPECT_EQ(hero.holder, named);
    // The same length again is written in place; no name at all shrinks it.
    monster *renamed = set_monster_name(named, std::string(63, 'z').c_str());
    // 63 letters are cut to 62 and so need the same 63 bytes, which is why the record can stay
    // where it is.
    EXPECT_EQ(renamed, named);
    EXPECT_EQ(std::string(monster_own_name(renamed)), std::string(62, 'z'));
    monster *unnamed = set_monster_name(renamed, "");
    // An empty name gives length 0 rather than a lone zero, and monster_own_name then returns
    // null, not an empty string.
    EXPECT_EQ(unnamed->name_length, 0);
    EXPECT_EQ(monster_own_name(unnamed), nullptr);
    EXPECT_EQ(fmon, unnamed);
}

TEST_F(MonsterRecords, ReplacingMovesTheInventoryAndTheHeroesReferences) {
    monster *m = placed(mk_pony, 30, 10);
    object *apple = make_object(kind_dagger, false, false);
    apple->location = loc_minvent;
    apple->carrier = m;
    m->minvent = apple;
    // The pony was placed on the grid before it became a steed; the replacement must not take over
    // that square.
    hero.steed = m;
    monster *pet = resize_monster_record(m, pet_extension_size, 0);
    ASSERT_NE(pet, m);
    EXPECT_EQ(pet->extension_length, pet_extension_size);
    EXPECT_EQ(pet->minvent, apple);
    EXPECT_EQ(apple->carrier, pet);
    EXPECT_EQ(hero.steed, pet);
    EXPECT_EQ(monster_at(30, 10), nullptr) << "a steed is not on the grid";
    for (int i = 0; i < pet_extension_size; ++i) EXPECT_EQ(monster_extension(pet)[i], 0);
    // Cleared before TearDown frees the record, so that the hero keeps no pointer to it.
    hero.steed = nullptr;
}

TEST_F(MonsterRecords, DmonsfreeCountsTheDead) {
    monster *alive = placed(mk_newt, 1, 1);
    // Two monsters are dead both times, one at 0 hit points and one below. A pending count of 2
    // agrees in silence; 1 is reported, and the list is cleaned and the counter zeroed all the
    // same.
    for (int pending : {2, 1}) {
        placed(mk_newt, 2, 1)->hit_points = 0;
        placed(mk_newt, 3, 1)->hit_points = -4;
        iflags.dead_monsters = pending;
        shown.clear();
        dmonsfree();
        EXPECT_EQ(fmon, alive);
        EXPECT_EQ(alive->next, nullptr);
        EXPECT_EQ(iflags.dead_monsters, 0);
        if (pending == 2) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.front(), "dmonsfree: 2 removed doesn't match 1 pending");
        }
    }
}

TEST_F(MonsterRecords, RelmonUnlinksOrStopsTheGame) {
    monster *a = placed(mk_newt, 4, 4);
    monster *b = placed(mk_newt, 5, 4);
    // relmon takes the monster off the list and the grid but does not free it, so a can be passed
    // again below and is freed by the test.
    relmon(a);
    EXPECT_EQ(fmon, b);
    EXPECT_EQ(b->next, nullptr);
    EXPECT_EQ(monster_at(4, 4), nullptr);
    auto any_exit = [](int) { return true; };
    // The check runs in a child process, so the stop does not end the test program. With b still
    // listed the complaint is that a is not found; once the list is empty it is a different one.
    EXPECT_EXIT(relmon(a), any_exit, "relmon: mon not in list.");
    free_monster_record(a);
    relmon(b);
    EXPECT_EXIT(relmon(b), any_exit, "relmon: no fmon available.");
    free_monster_record(b);
}

TEST_F(MonsterRecords, ABuriedMonsterDoesNotOccupyItsSquare) {
    monster *buried = placed(mk_dwarf, 7, 7);
    buried->buried = true;
    EXPECT_EQ(monster_at(7, 7), buried);
    EXPECT_EQ(unburied_monster_at(7, 7), nullptr);
    monster *above = placed(mk_gnome, 7, 7);
    EXPECT_EQ(unburied_monster_at(7, 7), above);
    // Columns outside 0 to 79 give null instead of reading beside the grid.
    EXPECT_EQ(monster_at(-1, 7), nullptr);
    EXPECT_EQ(monster_at(80, 0), nullptr);
    put_monster_at(above, 80, 3);  // refused, reported
    EXPECT_EQ(above->x, 7);
    EXPECT_EQ(shown.front(), "put_monster_at: bad position (80,3)");
}

// The ridden steed and a dead monster are refused a square and reported; a
// vault guard with no hit points may still be parked at 0,0.
TEST_F(MonsterRecords, TheSteedAndTheDeadAreNotPutOnTheMap) {
    monster *steed = placed(mk_pony, 7, 7);
    remove_monster_at(7, 7);
    hero.steed = steed;
    put_monster_at(steed, 9, 9);
    // Cleared before the ASSERT below, which would leave the test early and the pointer set.
    hero.steed = nullptr;
    EXPECT_EQ(monster_at(9, 9), nullptr);
    EXPECT_EQ(steed->x, 7);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "placing steed onto map?");

    shown.clear();
    monster *dead = placed(mk_jackal, 3, 3);
    // Killed only now, since placed itself goes through put_monster_at and needs a living monster.
    dead->hit_points = 0;
    put_monster_at(dead, 4, 4);
    EXPECT_EQ(monster_at(4, 4), nullptr);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "placing defunct monster onto map?");

    shown.clear();
    monster *guard = placed(mk_guard, 5, 5, guard_extension_size);
    remove_monster_at(5, 5);
    guard->vault_guard = true;
    guard->hit_points = 0;
    put_monster_at(guard, 0, 0);
    EXPECT_EQ(guard->x, 0);
    EXPECT_EQ(monster_at(0, 0), guard);
    EXPECT_TRUE(shown.empty());
    remove_monster_at(0, 0);
}

TEST_F(MonsterRecords, FacingFollowsTheColumn) {
    monster m{};
    // The two numbers are the old and the new column: 5 to 6 faces right, 6 to 2 left.
    set_monster_facing(&m, 5, 6);
    EXPECT_TRUE(m.facing_right);
    set_monster_facing(&m, 6, 6);
    EXPECT_TRUE(m.facing_right) << "unchanged when the column stays";
    set_monster_facing(&m, 6, 2);
    EXPECT_FALSE(m.facing_right);
}

TEST_F(MonsterRecords, TheIdCounterSkipsZero) {
    // The last 32-bit number: the next step wraps to 0, which is passed over, so the second record
    // gets 1.
    gflags.next_id = 0xffffffffu;
    monster *last = create_monster_record(kind_of(mk_newt), 0);
    monster *first = create_monster_record(kind_of(mk_newt), 0);
    EXPECT_EQ(last->id, 0xffffffffu);
    EXPECT_EQ(first->id, 1u);
    EXPECT_EQ(first->resistances, kind_of(mk_newt)->resistances);
    EXPECT_EQ(first->kind_number, mk_newt);
    free_monster_record(last);
    free_monster_record(first);
}

TEST_F(MonsterRecords, SetMonsterKindModes) {
    monster m{};
    m.resistances = mres::acid;
    // The mode decides what happens to the resistances already there: -1 keeps acid alone, 1 adds
    // fire to acid, and 0 drops both for the winter wolf's cold.
    set_monster_kind(&m, kind_of(mk_fire_ant), -1);
    EXPECT_EQ(m.resistances, mres::acid);
    set_monster_kind(&m, kind_of(mk_fire_ant), 1);
    EXPECT_EQ(m.resistances, mres::acid | mres::fire);
    set_monster_kind(&m, kind_of(mk_winter_wolf), 0);
    EXPECT_EQ(m.resistances, mres::cold);
    EXPECT_EQ(m.kind, kind_of(mk_winter_wolf));
}

TEST_F(MonsterRecords, KindVitalsStartFromTheNoCorpseBitAndRoundTrip) {
    reset_kind_vitals();
    for (int k = 0; k < monster_kind_count; ++k) {
        bool no_corpse = monster_kinds[k].generation & mgen::no_corpse;
        EXPECT_EQ(kind_vitals[k].flags, no_corpse ? vital_no_corpse : 0) << monster_kinds[k].name;
        EXPECT_EQ(kind_leaves_corpse_now(k), !no_corpse);
    }
    kind_vitals[mk_erinys].born = 3;
    // 200 needs the full unsigned byte; read as signed it would come back as -56.
    kind_vitals[mk_newt].died = 200;
    kind_vitals[mk_newt].flags |= vital_genocided | vital_extinct;
    kind_vitals[mk_yellow_dragon].flags |= vital_eggs_known;
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    write_kind_vitals(out);
    // Three bytes for each of the 381 kinds, with the flags last.
    ASSERT_EQ(bytes.size(), 1143u);
    // The counts are wiped in between, so the values checked next can only come from the bytes.
    reset_kind_vitals();
    byte_reader in(bytes.data(), bytes.size());
    ASSERT_TRUE(read_kind_vitals(in, nullptr));
    EXPECT_EQ(kind_vitals[mk_erinys].born, 3);
    EXPECT_EQ(kind_vitals[mk_newt].died, 200);
    EXPECT_TRUE(kind_genocided(mk_newt));
    EXPECT_TRUE(kind_vitals[mk_yellow_dragon].flags & vital_eggs_known);
    // Short data or unknown flag bits leave the counts as they were.
    bytes[3 * mk_jackal + 2] = 0x80;
    // The changed byte is the jackal's flags, and 0x80 is no known flag, so the whole block is
    // refused. The 1142 bytes tried next are one short of the full size.
    byte_reader bad(bytes.data(), bytes.size());
    EXPECT_FALSE(read_kind_vitals(bad, nullptr));
    byte_reader short_data(bytes.data(), 1142);
    EXPECT_FALSE(read_kind_vitals(short_data, nullptr));
    EXPECT_EQ(kind_vitals[mk_jackal].flags, 0);
    reset_kind_vitals();
}

TEST_F(MonsterRecords, TheCopyACorpseCarries) {
    monster *m = placed(mk_gnome_lord, 9, 9);
    m = set_monster_name(m, "Pip");
    set_monster_kind(m, kind_of(mk_gnome_king), 0);  // grown up since it was made
    std::vector<uint8_t> image;
    monster_record_copy(m, &image);
    // 100 bytes for the record and 4 for "Pip" with its zero.
    ASSERT_EQ(image.size(), 100u + 4u);
    // The kind reference is zeroed, so the kind has to be found again by the number at bytes 12
    // and 13.
    EXPECT_EQ(image[4] | image[5] | image[6] | image[7], 0) << "no kind reference";
    EXPECT_EQ(image[12] | image[13] << 8, mk_gnome_king) << "the current kind's number";
    monster *copy = monster_from_record_copy(image.data(), image.size(), true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind, kind_of(mk_gnome_king));
    EXPECT_STREQ(monster_own_name(copy), "Pip");
    EXPECT_EQ(copy->minvent, nullptr);
    free_monster_record(copy);
    // With false the result is not freed here, unlike the copy made with true, so a caller must
    // not treat it as its own.
    monster *view = monster_from_record_copy(image.data(), image.size(), false);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->id, m->id);
    // 0x7fff is 32767, far past the 381 kinds; the 10 bytes tried next are too few for the fixed
    // record.
    image[12] = 0xff, image[13] = 0x7f;
    EXPECT_EQ(monster_from_record_copy(image.data(), image.size(), true), nullptr) << "a damaged copy";
    EXPECT_EQ(monster_from_record_copy(image.data(), 10, true), nullptr);
}

}  // namespace
