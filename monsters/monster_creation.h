#pragma once
// Monster creation: choosing a kind for the place and the hero, making and
// initialising the record, peacefulness, mimic disguises, groups, the
// per-kind birth counts, splitting and growing monsters, the alignment worth
// of a kill, and the two users that make monsters next to the hero.
//
// spawn_monster is declared in monsters/monster.h, rndmonst in
// monsters/monster_life.h and reset_kind_weight_cache in monsters/monster.h;
// this header adds the rest.

#include <cstdint>

struct monster;
struct monster_kind;
struct object;

// The flags given to spawn_monster.
namespace spawn {
constexpr int no_inventory = 0x1;      // any inventory the monster got is freed
constexpr int no_strategy = 0x2;       // no waiting or post-keeping from the kind
constexpr int pet_extension = 0x4;     // 40 more extension bytes for the pet data
constexpr int minion_extension = 0x8;  // 1 more extension byte for the minion data
constexpr int hostile = 0x10;          // no peacefulness roll
constexpr int no_ghost_name = 0x20;
constexpr int uncounted = 0x40;        // the birth is not counted
constexpr int accept_water = 0x80;     // water squares suit any kind
constexpr int shift_if_taken = 0x100;  // an occupied square gives the nearest free one
}  // namespace spawn

// Kinds 0..325 may be chosen at random; the later ones never are.
constexpr int random_kind_limit = 326;

// The random-kind weight cache: the total (negative: rebuilt before the next
// draw) and each kind's weight.
extern int32_t kind_weight_total;
extern uint8_t kind_weights[random_kind_limit];

// The id of the quest leader, recorded when a kind with the leader's sound
// is made; kept with the quest status in the save.
extern uint32_t quest_leader_id;

// Whether the kind can never be drawn at random now: unique or not random,
// extinct or genocided, good-aligned in the hell dungeon, hell-only outside.
bool excluded_from_random(int kind);
// The weight the level's alignment code adds to a kind.
int alignment_weight_bonus(const monster_kind *kind);
// Whether the elemental plane the hero is on refuses the kind.
bool plane_rejects_kind(const monster_kind *kind);
// A kind of the class (1..60), or none; allow may hold mgen::not_random and
// mgen::unique to let such kinds be chosen.
const monster_kind *mkclass(int monster_class, int allow);
// Minions and demons. The kind pickers take an alignment (-128 any, else
// the sign the kind's alignment must have) and give a kind number, or -1.
// A major demon kind that is neither a lord nor a prince; -1 when 20 draws
// find none.
int pick_demon_kind(int alignment);
// One of the six princes, else a lord, else an ordinary demon.
int pick_demon_prince(int alignment);
// One of the two lords, else an ordinary demon.
int pick_demon_lord(int alignment);
// The Archon while it may still be born, else a lawful minion.
int pick_lawful_lord();
// An angelic kind that is not a lord.
int pick_lawful_minion();
// Helpers of the summoner's side appear next to the hero (none: the
// arch-villain's call); how many came.
int summon_minion_help(monster *summoner);
// A god of that alignment sends a hostile servant next to the hero; angry,
// the god's voice announces it. The servant, or none.
monster *send_god_minion(int alignment, bool angry);
// Asks the hero how much to give the monster and hands it over; the gold paid.
long offer_bribe(monster *m);
// The level a new monster of the kind gets.
int adjusted_monster_level(const monster_kind *kind);
// The hit points of a golem kind (0 for other kinds).
int golem_hit_points(int kind);
// Whether a monster of the kind would be peaceful toward the hero; random
// for kinds the rules leave open.
bool born_peaceful(const monster_kind *kind);
void set_kill_alignment_value(monster *m);
void set_mimic_disguise(monster *m);
// Up to n more monsters of the leader's kind near x, y.
void make_group(const monster_kind *leader, int x, int y, int n);
// How many of the kind may be born: 9 Nazgul, 3 erinyes, else 120.
int kind_birth_limit(int kind);
// Whether the kind could still be born before this birth; counts it when
// asked (from bones only when it could), and makes the kind extinct at its
// limit or at once for a unique kind.
bool count_birth(int kind, bool count_it, bool from_bones);
// Splits the monster; x 0 uses its own square. The copy, or none.
monster *clone_monster(monster *m, int x, int y);
// The monster's (possibly new) kind after growing, from killing the victim
// or (none) from a potion; none when it died growing up.
const monster_kind *grow_monster(monster *m, monster *victim);
// Makes count monsters next to the hero (kind -1: random); whether the hero
// saw or sensed any of them.
bool create_monsters_near_hero(int count, int kind);
// Applying a bag of tricks: nonzero when a monster appeared.
int use_bag_of_tricks(object *bag);

struct room_info;
// A monster of the kind (-1: any) at x, y whose alignment fits the mask
// (alignment_mask_* bits, 0 unaligned); peaceful -1 leaves the roll, else
// sets it. None when nothing could be made.
monster *make_aligned_monster(int kind, int x, int y, int alignment_mask, int peaceful);

// Player-monsters: rival adventurers of the role kinds, archeologist to
// wizard. Special ones (asked for, in the endgame) are named, of high level
// and richly kitted.
//
// Their first names: the rows, the last one empty, a few repeated, and the
// row that is the one woman's name.
constexpr int player_monster_name_count = 53;
extern const char *const player_monster_names[player_monster_name_count];
constexpr int player_monster_female_name = 20;
// A monster of the role kind at x, y with its kit, hostile; none for another
// kind or when it cannot be made. A monster standing there is moved away.
monster *make_player_monster(int kind, int x, int y, bool special);
// count player-monsters of random roles at random squares; stops at the
// first one for which no square is found.
void make_player_monster_group(int count, bool special);
// A first name that no living player-monster of the level has (by its
// beginning), or none after 100 draws.
const char *random_player_monster_name();
// Writes "<first name> the <rank title>" for the monster's level into the
// buffer and sets the monster's sex by its kind and that name.
void name_player_monster(monster *m, char *buffer, int size);
// A piece of armour of the kind (0: none) with a random blessing,
// proofing and enchantment, given to the monster.
void give_player_monster_armor(monster *m, int object_kind);
// A hostile player-monster's taunt when the hero talks to it.
void player_monster_talk(monster *m);
// The priest of the temple's altar at x, y; a high priest when high.
void make_temple_priest(room_info *temple, int x, int y, bool high);
