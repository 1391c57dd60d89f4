#pragma once
// The dungeon and the current level: the operations the game core calls.

#include <cstddef>
#include <cstdint>
#include <string>

#include "dungeon/level_id.h"

struct monster;
struct byte_writer;
struct byte_reader;

void init_dungeons();
int level_depth(level_id level);
// The castle's level, a landmark of the dungeon description
// (dungeon_landmarks.castle under its own name).
extern level_id &castle_level;
void create_level();
void put_hero_on_up_stairs();
// The monster standing at x, y, or nullptr.
monster *monster_at(int x, int y);
bool is_lava_square(int x, int y);
bool is_water_square(int x, int y);
bool on_water_level();
// Whether the hero is on the plane of fire or earth.
bool on_fire_level();
bool on_earth_level();
void movebubbles();
// The hero's teleport within the level: controlled (the player picks the
// square) or random; refused on a no-teleport level.
void teleport_hero();
// Whether the hero has teleport control: the property, or a form that
// controls its teleports. Asked by the teleport, the scroll, the wand zapped
// at the steed and the drowning hero's teleport spell.
bool hero_has_teleport_control();
// Carries out and clears the level change recorded by schedule_level_change.
void run_scheduled_level_change();
// Writes the current level's file and level file 0's checkpoint (with the
// checkpoint option on); false, after saying why, when either failed.
bool save_checkpoint();
// Wears the engraving under the hero when the hero can reach the floor.
void rub_out_under_hero(int count);
// Whether the hero is in the endgame's dungeon.
bool in_endgame();
// Whether the hero is on the rogue tribute level.
bool on_rogue_level();

// The numbering of all levels of all dungeons in one sequence.
int ledger_number(level_id level);
int ledger_count();
// The bones letter of a dungeon, and whether the level is in the quest dungeon.
char dungeon_bones_letter(int dungeon);
bool in_quest_dungeon(level_id level);

// A special level placed in its dungeon.
struct special_level_info {
    special_level_info *next;
    level_id placed;
    char name[15];
    char bones_letter;
    uint8_t variant_count;
    uint8_t flags;
};
// The special level on that level, or nullptr.
special_level_info *find_special_level(level_id level);

struct object;
// Set while create_level builds a new level: making_level (dungeon/level.h).
extern bool &level_building;
bool is_ice_square(int x, int y);
// The difficulty of what is made on the current level.
int generation_difficulty();
// Puts an object on a random acceptable square of the level.
void relocate_object_randomly(object *o);
bool in_hellish_dungeon(level_id level);
// The name of a dungeon of the dungeon description ("" for an unknown number).
const char *dungeon_name(int dungeon);
// Whether the hero is on the astral level, or on the plane of air.
bool on_astral_level();
bool on_air_level();

// Places for creatures. A creature may stand at x, y: the square is on the
// map, it is not the hero's unless the creature is the hero or the steed, no
// other unburied monster stands there, and the terrain suits the kind. m is
// the monster (the hero's own record for the hero); flags 0x80 accepts water.
struct monster_kind;
struct map_pos;
bool spot_is_valid_for(int x, int y, const monster *m, int flags);
// The nearest square around x, y where a creature of the kind (none: the
// hero's form) may stand, searched ring by ring and picked at random within
// the first ring that has one; false when there is none.
bool nearest_free_spot(map_pos *out, int x, int y, const monster_kind *kind);
bool nearest_free_spot_flags(map_pos *out, int x, int y, const monster_kind *kind, int flags);
// Moves the monster to x, y on the grid and redraws both squares.
void move_monster_to(monster *m, int x, int y);

// The free-rectangle table becomes the one rectangle of the whole map.
void reset_free_rects();

// ---------------------------------------------------------------------------
// The dungeon description and the numbering of levels.
//
// The dungeon is a tree of up to 15 dungeons, each a column of up to 32
// levels, read from the binary description "dungeon" at the start of a new
// game. Ledger numbers number every level of every dungeon in one sequence
// (from 1; 0 is the lock file's slot) and are kept in a signed byte, so the
// whole tree holds fewer than 128 levels.

constexpr int dungeon_table_size = 16;
constexpr int max_dungeon_count = 15;        // a description with more is refused
constexpr int max_levels_per_dungeon = 32;
constexpr int max_level_records = 50;
constexpr int max_branch_records = 32;
constexpr int max_total_levels = 127;        // ledger numbers fit a signed byte
constexpr int ledger_flags_size = 512;

// Flag bits of dungeons and special levels (the same bits in both records;
// the town bit only means something for a special level).
constexpr uint8_t dungeon_flag_town = 0x01;
constexpr uint8_t dungeon_flag_hellish = 0x02;
constexpr uint8_t dungeon_flag_maze_like = 0x04;
constexpr uint8_t dungeon_flag_rogue_like = 0x08;
constexpr uint8_t dungeon_alignment_mask = 0x70;  // 1 chaotic, 2 neutral, 4 lawful, 0 none
constexpr int dungeon_alignment_shift = 4;
constexpr int alignment_mask_chaotic = 1;
constexpr int alignment_mask_neutral = 2;
constexpr int alignment_mask_lawful = 4;

struct dungeon_info {
    char name[24];
    char prefix[15];          // file prefix; empty when the dungeon has no level files of its own
    char bones_letter;
    uint8_t flags;            // dungeon_flag_* (not the town bit)
    int8_t entry_level;       // where the branch into this dungeon arrives
    int8_t level_count;       // 1..32
    int8_t deepest_reached;   // 0 = never visited
    int32_t ledger_start;
    int32_t depth_start;      // depth of its level 1
};
extern dungeon_info dungeons[dungeon_table_size];
extern int dungeon_count;
// The stored size of one dungeon_info in the dungeon section of save files.
constexpr int stored_dungeon_info_size = 56;

// The placed special levels, sorted by dungeon and level.
extern special_level_info *special_levels;

// Branch kinds, and the listing's names for them.
enum : int32_t {
    branch_two_way_stairs = 0,
    branch_connection = 1,      // no stairs at the first end
    branch_one_way_stairs = 2,  // no stairs at the second end
    branch_portal = 3,
};
struct branch_info {
    branch_info *next;
    int32_t id;               // numbers branches in creation order
    int32_t kind;             // branch_*
    level_id first;           // the parent side
    level_id second;          // the child dungeon's entry level
    bool first_leads_up;      // the stairs at the first end go up
};
extern branch_info *branches;
constexpr int stored_branch_info_size = 20;
// ((first.dungeon * 33 + first.level) * 17 + second.dungeon) * 33 + second.level
int branch_key(const branch_info *branch);
// Puts the branch into branches by key; with extract set it is first taken
// out of the list ("insert_branch: not found" when it is not there).
void insert_branch(branch_info *branch, bool extract);
// "Stair", "Connection", "One way stair", "Portal", " (unknown)".
const char *branch_kind_name(int kind);

// The levels and dungeons the game asks for by name; {0, 0} (or dungeon 0)
// when the description does not place them.
struct dungeon_landmark_set {
    level_id oracle, bigroom, rogue, medusa, castle, valley;
    level_id wizard1, wizard2, wizard3, juiblex, orcus, baalz, asmodeus, fakewiz1;
    level_id sanctum, earth, water, fire, air, astral;
    int8_t tower_dungeon;     // "Vlad's Tower"
    int8_t dovarod_dungeon;   // "Dovarod"
    int8_t mines_dungeon;     // "The Gnomish Mines"
    int8_t quest_dungeon;     // "The Quest"
    level_id quest_start, quest_locate, quest_goal;
    level_id knox;            // the treasury
};
extern dungeon_landmark_set dungeon_landmarks;
constexpr int stored_landmarks_size = 52;

// The castle drawbridge's passtune: 5 letters 'A'..'G' and a zero.
extern char level_tune[6];

// One byte per ledger number.
constexpr uint8_t ledger_visited = 0x01;      // a level file was written
constexpr uint8_t ledger_forgotten = 0x02;
constexpr uint8_t ledger_file_exists = 0x04;
extern uint8_t ledger_flags[ledger_flags_size];

// Builds the whole structure from the bytes of a description. False with a
// message in error (the texts init_dungeons ends the game with) when the
// bytes are short, damaged or break a limit; the structure is then empty.
// With debug_mode set no chance is rolled: every dungeon and level exists.
bool build_dungeon_structure(const uint8_t *bytes, size_t size, bool debug_mode, char *error, size_t error_size);
// Empties the structure: no dungeons, no special levels, no branches.
void clear_dungeon_structure();

// The dungeon section of save files. With write unset nothing is written;
// with release set the branch list is freed afterwards. The reader refuses a
// short or damaged section with a message in *error.
void write_dungeon_layout(byte_writer &out, bool write, bool release);
bool read_dungeon_layout(byte_reader &in, std::string *error);
// The chain of placed special levels as a section of the saved game state;
// the reader refuses a damaged chain and keeps the one it had.
void save_special_level_chain(byte_writer &out);
bool restore_special_level_chain(byte_reader &in, std::string *error);

// Numbering.
inline bool same_level(level_id a, level_id b) { return a == b; }
inline void copy_level_id(level_id *to, level_id from) { *to = from; }
inline int dungeon_level_number(level_id level) { return level.level; }
int dungeon_level_total(level_id level);
// ledger_number under its other name.
inline int ledger_of_level(level_id level) { return ledger_number(level); }
int ledger_to_dnum(int ledger);
int ledger_to_level_number(int ledger);
int max_depth_visited(bool leave_out_quest);

// Lookup.
special_level_info *find_special_level_by_name(const char *name);
// -1 when no dungeon has exactly that name.
int dungeon_number_by_name(const char *name);
branch_info *find_level_branch(level_id level);
// ledger(first end) * 256 + ledger(second end) of the branch into the
// dungeon named name (or "The " + name); -1 when none.
int find_branch(const char *name);
branch_info *dgn_entrance(const char *name);
bool at_dungeon_entrance(const char *name);

// Tests of a level.
inline bool in_quest_branch(level_id level) { return in_quest_dungeon(level); }
bool in_mines_branch(level_id level);
bool in_tower_dungeon(level_id level);
bool on_tower_levels(level_id level);
bool is_bottom_level(level_id level);
bool is_invocation_level(level_id level);
bool dig_down_allowed(level_id level);
bool fall_through_allowed(level_id level);
bool rise_up_allowed(int x, int y, level_id level);
bool inside_tower(int x, int y, level_id level);
// The dungeon whose levels are the endgame's planes (the dungeon of "astral").
bool in_endgame_dungeon(level_id level);

// An alignment mask (alignment_mask_*) for what a level makes.
int induced_alignment(int percent);
void level_at_offset(level_id *out, level_id from, int offset);
void get_level(level_id *out, int depth);
level_id first_endgame_level();
void go_to_first_endgame_level(bool at_stairs, bool falling);

// Moves the hero to another level; the destination may be adjusted.
void goto_level(level_id destination, bool at_stairs, bool falling, bool portal);
// The map symbols and the front end's tile set follow the hero's level: the
// rogue level's own symbols there and the previous ones elsewhere; caves,
// the planes, the tower and the rest each in their tiles. Called on every
// arrival and after a restore.
void show_level_in_its_style();
// Arrival on the astral level: the other gods' priests and Angels turn
// hostile, rival player-monsters appear, and the hero's god answers a
// hero with conflict with hostile Angels and a worthy one with a guardian
// Angel.
void arrive_on_astral_level();

// Hero placement.
void put_hero_at(int x, int y);
void put_hero_on_down_stairs();
void u_on_sstairs();
bool is_stair_square(int x, int y);
void descend_one_level(bool at_stairs);
void ascend_one_level(bool at_stairs);

// The depth of a level named for a level teleport, or 0.
int level_by_name(const char *text);
// The listing of the structure, or with as_menu the level-teleport menu;
// the chosen depth (and its dungeon and level), 0 when none was chosen.
int show_dungeon_overview(bool as_menu, int *out_dungeon, int *out_level);

// Engravings, graves and buried objects of the current level.
// The kinds of engravings.
enum : uint8_t {
    engr_dust = 1,
    engr_engraved = 2,
    engr_burned = 3,
    engr_marker = 4,
    engr_blood = 5,
    engr_headstone = 6,
};
// One text on a square. The record and its text buffer are one allocation:
// the buffer of `length` bytes follows the record, and `text` points into
// it (wear that skips leading spaces moves the pointer, not the buffer).
struct engraving {
    engraving *next;      // the level's list, newest first
    char *text;
    int8_t x, y;
    uint32_t length;      // the buffer's size: the first text's length plus 1
    int64_t turn;         // the turn from which the text counts as finished
    uint8_t kind;         // engr_*
};
// The start of the engraving's text buffer.
inline char *engraving_buffer(engraving *e) { return reinterpret_cast<char *>(e + 1); }
// The engraving at x, y, or none.
engraving *engraving_at(int x, int y);
// Engraves the text at x, y (kind 0 or less: a random kind of the first
// five), replacing what was there.
void add_engraving(int x, int y, const char *text, long turn, int kind);
// Unlinks and frees the engraving.
void del_engr(engraving *e);
void delete_engraving_at(int x, int y);
// Moves the engraving to a random square where one may stand (it stays
// after 200 failed draws).
void relocate_engraving(engraving *e);
// Wears count characters off the engraving at x, y; headstones never wear,
// burned texts only on ice.
void rub_out_engraving_at(int x, int y, int count);
// Wears the text count times; a seed of 0 draws from the game's generator,
// another seed wears the same way every time.
void smudge_text(char *text, int count, int seed);
// Reads the engraving at x, y to the hero, when the hero can see or feel it.
void describe_engraving_at(int x, int y);
// Whether the engraving at x, y holds the text (ignoring case); headstones
// and engravings made after the current turn do not count.
bool readable_engraving_has(const char *text, int x, int y);
// A random engraving text in buffer (size bytes), already worn a little.
void random_engraving_text(char *buffer, size_t size);
// The square becomes a grave with the epitaph (none: a random one).
void turn_into_grave(int x, int y, const char *epitaph);
// The texts level creation engraves and cuts into headstones.
extern const char *const random_engravings[];
extern const int random_engraving_count;
extern const char *const epitaphs[];
extern const int epitaph_count;
// The engravings section of a level file: each engraving with a text as its
// buffer length, a 24-byte record and the buffer, then a zero length. The
// reader refuses lengths, squares and kinds out of range, leaving the list
// empty; every restored engraving counts as finished (its turn is at most
// the current one).
void save_engravings(byte_writer &out);
bool restore_engravings(byte_reader &in, std::string *error);
void free_engravings();
// Undead of the graveyard's kinds rise on the free squares nearest x, y (with
// revive, a corpse there comes back in their place); the level becomes a
// graveyard level.
void summon_undead_near(int x, int y, bool revive, int flags);
// Whether the hero has a hand free of a cursed weapon.
bool has_free_hand();
// Every buried object at x, y comes back to the floor.
void unbury_objects_at(int x, int y);
// Buries one object of a pile; the next object of the pile.
object *bury_one_object(object *o);
// The timer actions of rotting (the argument is the object): a buried
// organic object rots away; a corpse rots away.
void rot_organic(void *argument, int64_t due);
void rot_corpse(void *argument, int64_t due);
// Levitation ends for the sources of the masks (intrinsic and extrinsic
// bits): the hero floats down when nothing else keeps the hero up.
int end_levitation(uint32_t intrinsic_mask, uint32_t extrinsic_mask);
// The hero is inside an engulfer of an animal kind: swallowed, not engulfed.
bool engulfed_by_animal();
// After levitation has begun: out of a pit, up from under water, the
// messages, and a steed that cannot follow.
void begin_levitation();
// The drowning hero drops what may be dropped until light enough to crawl
// (*lost set when something went); false when that cannot be done.
bool drop_gear_to_crawl(bool *lost);
// A monster touched by petrification turns to stone (or into a stone golem).
void monster_turns_to_stone(monster *m, bool by_hero);

// Command handlers (nonzero when time passed): o and c doors, M-f force a
// lock, < and >, E engrave, M-s sit, u and M-u untrap, ^T teleport.
int open_door_command();
int close_door_command();
int force_lock_command();
int go_up_command();
int go_down_command();
int engrave_command();
int sit_command();
// The hero loses all carried gold (with a message either way).
void take_all_gold();
// Curses or unblesses a few random inventory items, and maybe the steed's
// saddle; magic resistance and half spell damage make them fewer.
void curse_random_items();
// Takes the lasting source of one of eleven intrinsics, with its message:
// the first from a random one on (lose_intrinsic_from: from that one, 1..11)
// that has a source.
void lose_random_intrinsic();
void lose_intrinsic_from(int first);
// One of the thirteen magics of a throne (roll 1..13).
void apply_throne_effect(int roll);
int untrap_command();
int teleport_command();
// Fountains and sinks (dungeon/fountains.cpp). Drinking from the fountain
// or sink under the hero and dipping an object into the fountain.
void quaff_from_fountain();
void quaff_from_sink();
void dip_into_fountain(object *o);
// The fountain at x, y may dry up (one time in three, always once warned;
// in a town the hero's first drying only warns); by_hero when the hero
// caused it.
void maybe_dry_fountain(int x, int y, bool by_hero);
// The sink at x, y becomes a fountain.
void break_sink(int x, int y);
// Water floods the floor the hero sees around the fountain.
void fountain_gush(bool drinking);
// One square of the flood: true when it became a pool (*made_pool tells
// whether one was made before).
bool fountain_pool_square(int x, int y, bool *made_pool);
// The creatures and the gem the water may hold.
void fountain_water_moccasins();
void fountain_water_demon();
void fountain_water_nymph();
void fountain_gem();
// "You are floating high above the <word>."
void floating_above(const char *word);

// What the hero's step needs of the terrain, traps and hazards.
// The water level's currents push the hero's step (hero.dx, hero.dy).
void water_turbulence();
// Starts digging with the tool in the direction already chosen (always 1:
// time passes).
int start_digging_direction(object *tool);
// Forgets the lock being picked or forced.
void clear_lockpick_state();
// A punished hero with the ball on the floor: whether the hero may move to
// x, y with the ball dragged along; the control bits (1 ball, 2 chain), the
// new ball and chain squares and whether the drag costs extra time come
// back through the pointers.
bool drag_iron_ball(int x, int y, int *control, int *ball_x, int *ball_y, int *chain_x, int *chain_y, bool *delay,
                    bool drag_allowed);
void shift_ball_and_chain(bool before, int control, int ball_x, int ball_y, int chain_x, int chain_y);
// The hero goes blind: what lies under the ball and chain is remembered.
void note_ball_chain_background();
// The words for the floor and the ceiling at x, y in messages.
const char *surface_word(int x, int y);
const char *ceiling_word(int x, int y);
// Whether the hero can touch the floor.
bool floor_within_reach();
// Buries every object of the pile at x, y and removes the engraving there.
void bury_objects_at(int x, int y);
// A random depth for a level teleport.
int random_teleport_depth();
// The lava's and the water's effects on the hero; true when the hero left
// the square or died (and was put elsewhere).
bool hero_in_lava();
bool fall_into_water();
// The wielded petrifying corpse touches the hero; prefix begins the message.
void self_touch_check(const char *prefix);
// The hero turns to stone with the cause of death, unless resistant.
void hero_turns_to_stone(const char *cause);
// "moat", "pool", "water"...: the word for the water at x, y.
const char *water_body_word(int x, int y);
// The attached iron ball, dropped at x, y, pulls the hero toward it.
void yank_hero_to_ball(int x, int y);
// The hero's trap on the square springs; flags as the trap code documents.
struct level_trap;
void dotrap(level_trap *trap, int flags);
// What the trap under a monster does to it: trap_result_*.
enum : int { trap_result_none = 0, trap_result_trapped = 1, trap_result_died = 2, trap_result_moved_away = 3 };
int mintrap(monster *m);
// True when (*x, *y) is a drawbridge span, or its portcullis (then moved
// onto the span).
bool locate_drawbridge(int *x, int *y);
// The raised drawbridge whose span is at (x, y) comes down.
void lower_drawbridge(int x, int y);
// A booby-trapped door or tin explodes in the hero's face.
void booby_trap_blast(const char *what, int body_part);
// The arrival kinds of objects migrating between levels, kept in their worn
// mask while they migrate: where on their level they arrive.
constexpr int arrival_nowhere = -1;            // nothing falls
constexpr uint32_t migrate_to_random_place = 0;  // a seen hole or trap door: a random square
constexpr int arrival_up_stairs = 3;           // down the stairs
constexpr int arrival_up_ladder = 5;           // down the ladder
constexpr int arrival_branch_stairs = 7;       // down the branch stairs
constexpr int arrival_with_hero = 9;           // with the falling hero: the hero's square

// The work on one square by digging or chewing, kept from turn to turn.
struct dig_state {
    int32_t effort;
    level_id level;      // dungeon 0, level -1: a dig that cannot go on
    int8_t x, y;
    int64_t last_dig_turn;
    bool down;           // digging downward
    bool chew;           // the work is a rock-eating form's chewing
    bool fresh;          // the next resume begins rather than continues
    bool warned;         // the town watch has warned the hero
    bool quiet;
};
extern dig_state dig_context;
// The "hit the ... with all your might." message was shown for this dig.
extern bool dig_message_given;
// No dig under way and none to resume.
void clear_dig_context();
// Weapons and tools of the pick-axe and the axe skill.
bool is_pick(const object *o);
bool is_axe(const object *o);
// What a dig at x, y works on.
enum : int {
    dig_target_undiggable = 0,
    dig_target_rock = 1,
    dig_target_statue = 2,
    dig_target_boulder = 3,
    dig_target_door = 4,
    dig_target_tree = 5,
};
int dig_target_kind(const object *tool, int x, int y);
// "rock", "statue", "boulder", "door", "tree", "" for undiggable.
const char *dig_target_word(int target);
// Applying a pick or an axe: wields it, asks the direction and starts the
// dig; nonzero when time passed.
int apply_digging_tool(object *tool);
// The digging occupation: one swing; nonzero to go on.
int dig_turn();
// Whether a pit or hole may be made at x, y by the digger (the hero's
// monster record, a monster, or none for a breaking wand); says why not
// when verbose.
bool check_dig_spot(monster *digger, bool verbose, int x, int y);
// The earth level's cave around the hero: the ceiling collapses, or a
// mysterious force opens the rock into floor.
void make_cave_area(bool collapse);
// Finishing a dig down at the hero's square (pit_only: a pit where a hole
// would go); true when something was made or changed.
bool dig_hole_here(bool pit_only);
// A pit or hole at x, y dug by the digger (the hero's record, a monster, or
// none for an object).
void digactualhole(int x, int y, monster *digger, int trap_kind);
// The terrain that flows into a hole dug at x, y.
int fill_terrain_for_hole(int x, int y);
// The hero digs up the grave underfoot.
void dig_up_grave();
// For shopkeepers: the turns the dig down in a shop still needs, or -1.
int turns_until_hole();
// A town watchman (none: any that sees it) may warn the hero digging at x, y.
void town_watch_dig_warning(monster *watchman, int x, int y, bool zapped);

// What the monster turn needs of the dungeon.
// Moves the monster to a random valid square of the level (the ridden
// steed: the hero is teleported instead); false, with an internal-error
// report unless quiet, when no square would do.
bool rloc(monster *m, bool quiet);
// True on a level that forbids teleporting (with a message when the monster is seen).
bool teleport_forbidden_for(monster *m);
// The tunnelling monster digs its square out; true when it died.
bool mdig_tunnel(monster *m);
// The beam of a zapped wand or spell of digging in the hero's direction
// (hero.dx, dy, dz): through the engulfer, the ceiling or the floor, or
// across the level through doors, walls and rock.
void digging_zap();
// The door the hero is picking the lock of, and the square being dug.
bool hero_picking_lock_at(int *x, int *y);
bool digging_in_progress(int *x, int *y);
// What water and fire do to a monster's inventory.
void soak_monster_inventory(monster *m);
void scorch_monster_inventory(monster *m);

// ---------------------------------------------------------------------------
// Teleportation and scheduled level changes (dungeon/teleport.cpp,
// dungeon/level_change.cpp).

// A move from x1, y1 to x2, y2 crosses neither inner box of the arrival
// areas (the borders of the wizard's tower).
bool teleport_region_allows(int x1, int y1, int x2, int y2);
// The hero may land on x, y (a trap there only with traps_allowed).
bool teleport_spot_ok(int x, int y, bool traps_allowed);
// Up to 401 random squares (traps allowed from the 202nd); true when the
// hero was moved.
bool random_teleport_spot(bool drag_allowed);
// Puts the hero on x, y: freed from traps and holders, out of an engulfer,
// the old square redrawn, vision recomputed and the arrival effects run.
void move_hero_to_spot(int x, int y, bool drag_allowed);
// A vault teleporter: a random square of the level's vault, else teleport_hero.
void vault_teleport_hero();
// The level teleport: asks for the level when controlled, else a random
// depth; the change is scheduled (and carried out at once when no monster
// is moving).
void level_teleport_hero();
// The hero's side of a teleportation trap, a level teleporter and a magic
// portal; called by the trap code.
void teleport_trap_effect(level_trap *trap);
void level_teleporter_effect(level_trap *trap);
void enter_magic_portal(level_trap *trap);
// Records a level change for after the current action: portal 0, 1, or
// negative (through a portal, and the trap at the arrival square is removed
// afterwards); each text (may be none) is copied, before_text shown just
// before the change and after_text just after it.
void schedule_level_change(level_id destination, bool at_stairs, bool falling, int portal, const char *before_text,
                           const char *after_text);
// The bits of hero.pending_level_flags.
constexpr uint8_t pending_at_stairs = 0x01;
constexpr uint8_t pending_falling = 0x02;
constexpr uint8_t pending_portal = 0x04;
constexpr uint8_t pending_set = 0x40;
constexpr uint8_t pending_remove_trap = 0x80;
// The texts of the scheduled change ("" when none).
const char *scheduled_before_text();
const char *scheduled_after_text();
// A monster without a square may arrive at x, y: valid for it and, on the
// wizard's tower levels and in the arrival areas, on its side of the
// borders (its migration flags, held in its row while its column is 0); a
// monster on the map may not cross a border.
bool relocation_spot_ok(int x, int y, const monster *m);
constexpr uint8_t migrant_moving_up = 0x01;
constexpr uint8_t migrant_in_tower = 0x02;
// A random square of the level's vault for the monster, else rloc.
void vault_teleport_monster(monster *m);
// The hero's magic sends the monster away; false when it resisted.
bool hero_teleports_monster(monster *m, bool tell);
// Asleep, fainted or otherwise out of the hero's own control.
bool hero_is_unconscious();

// ---------------------------------------------------------------------------
// Objects falling and migrating between levels (dungeon/object_migration.cpp).

// The way down at x, y as its phrase for messages ("down the stairs", ...),
// or none; set by down_exit_kind.
extern const char *gate_phrase;
// The arrival kind of the way down at x, y (arrival_nowhere when there is
// none or the quest refuses the hero).
int down_exit_kind(int x, int y);
// The level objects of the arrival kind fall to; false for nowhere.
bool where_objects_fall(level_id *out, int kind);
// The objects at x, y that an impact (missile, never falling itself) or a
// falling hero (level_number nonzero: the level the hero falls to) takes
// down, with their messages and shop charges.
void drop_objects_below(object *missile, int x, int y, int level_number);
// An object has just landed at x, y: true when it went down (or broke on
// the way), false when it stays for the caller to place.
bool send_object_downstairs(object *o, int x, int y, bool from_shop_floor);
// The objects migrating to the current level arrive.
void deliver_migrated_objects();

// Whether a monster leashed to the hero may be teleported away (forced: it
// goes all the same).
bool leash_allows_teleport(monster *m, bool forced);
// The hero loses energy (an anti-magic field).
void drain_hero_energy(int n);
// A monster wielding a petrifying corpse touches it (prefix begins the message).
void monster_self_touch_check(monster *m, const char *prefix, bool by_hero);
// The iron ball may fall on the hero who fell into a pit.
void ball_falls_on_hero();
// The ice at x, y melts.
void melt_ice(int x, int y);
