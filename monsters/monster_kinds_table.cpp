// The monster-kinds table, the class table, the difficulty of each kind, the
// little and grown-up forms, the alternate spellings and the movement words.
//
// The rows are this game's own: the names, classes and numbers the design
// fixes, and values chosen to fit each kind's name, its class and its place
// among its neighbours (tests/monsters/monster_kinds_data_test.cpp holds
// every fixed fact, so that an edit cannot break one silently).

#include <cstring>

#include "monsters/monster_kinds.h"
#include "objects/object_kinds.h"  // the display colours

using namespace mgen;
using namespace mres;
using namespace mf1;
using namespace mf2;
using namespace mf3;

namespace {
// The generation word: the frequency and the flag bits.
constexpr uint16_t gen(int frequency, uint16_t flags = 0) {
    // The two parts share one 16-bit word, so the frequency has to stay within bits that no flag
    // uses; a frequency that reached a flag bit would switch that flag on. The rows below use
    // frequencies from 0 to 5. The cast is needed because the OR of a uint16_t and an int is
    // worked out as an int. For instance gen(3, genocidable | small_groups) holds the value 3 with
    // both flag bits beside it, and gen(1) is the plain value 1.
    return static_cast<uint16_t>(frequency | flags);
}
}  // namespace

// The position of a row is its class number: class_counts_match below reads row c for the kinds
// whose mclass is c, so rows must stay in the order of the mclass_ constants. Row 0 is a
// placeholder with no symbol and no kinds, which keeps 0 free to mean no class. The rows for 'I'
// and ']' also have no kinds in the kinds table. The table is constexpr so that the kind counts
// can be checked while compiling. A kind added to or removed from a class needs its count changed
// here as well.
constexpr monster_class_info monster_classes[monster_class_count] = {
    // symbol, description, kinds
    {0, "", 0},
    {'a', "ant or other insect", 6},
    {'b', "blob", 3},
    {'c', "cockatrice", 3},
    {'d', "dog or other canine", 15},
    {'e', "floating eye or sphere", 5},
    {'f', "cat or other feline", 7},
    {'g', "gremlin or gargoyle", 3},
    {'h', "dwarf, hobbit or mind flayer", 7},
    {'i', "imp or minor demon", 6},
    {'j', "jelly", 3},
    {'k', "kobold", 4},
    {'l', "leprechaun", 1},
    {'m', "mimic", 3},
    {'n', "nymph", 3},
    {'o', "orc", 8},
    {'p', "piercer", 3},
    {'q', "quadruped", 7},
    {'r', "rat or other rodent", 6},
    {'s', "spider or other crawler", 5},
    {'t', "trapper or lurker above", 2},
    {'u', "horse or unicorn", 6},
    {'v', "vortex", 6},
    {'w', "worm", 4},
    {'x', "grid bug or xan", 2},
    {'y', "light", 2},
    {'z', "zruty", 1},
    {'A', "angelic being", 5},
    {'B', "bat or bird", 4},
    {'C', "centaur", 3},
    {'D', "dragon", 20},
    {'E', "elemental or stalker", 5},
    {'F', "fungus or mold", 7},
    {'G', "gnome", 4},
    {'H', "giant humanoid", 11},
    {'I', "remembered unseen creature", 0},
    {'J', "jabberwock", 1},
    {'K', "Keystone Kop", 4},
    {'L', "lich", 4},
    {'M', "mummy", 8},
    {'N', "naga", 8},
    {'O', "ogre", 3},
    {'P', "pudding or ooze", 4},
    {'Q', "quantum mechanic", 1},
    {'R', "rust monster or disenchanter", 2},
    {'S', "snake", 6},
    {'T', "troll", 5},
    {'U', "limber hulk", 1},
    {'V', "vampire", 3},
    {'W', "wraith", 3},
    {'X', "xorn", 1},
    {'Y', "ape or other large beast", 6},
    {'Z', "zombie", 10},
    {'@', "human or elf", 74},
    {' ', "ghost", 2},
    {'\'', "golem", 11},
    {'&', "demon", 29},
    {';', "sea monster", 6},
    {':', "lizard or other reptile", 8},
    {'~', "long worm tail", 1},
    {']', "mimic disguise", 0},
};

// Columns: name, class, level, speed, armour class, magic resistance,
// alignment, generation (frequency, flags), attacks {type, damage, dice,
// sides}, corpse weight, corpse nutrition, extension length, sound, size,
// resistances, conveyed resistances, flags1, flags2, flags3, colour.
namespace {

// The rows as the game is made; the game plays on a copy of them (below).
constexpr monster_kind kind_rows_as_made[] = {
    {"giant ant", mclass_ant, 2, 18, 3, 0, 0, gen(3, genocidable | small_groups), {{attack_bite, damage_physical, 1, 4}}, 10, 10, 0, sound_silent, size_tiny, 0, 0, no_hands | animal | lays_eggs | carnivore, hostile, 0, clr_brown},  // 0
    {"killer bee", mclass_ant, 1, 18, -1, 0, 0, gen(2, genocidable | large_groups), {{attack_sting, damage_poison_str, 1, 3}}, 1, 5, 0, sound_buzz, size_tiny, poison, poison, flies | no_hands | animal | lays_eggs | poisonous, female | hostile, 0, clr_yellow},  // 1
    {"soldier ant", mclass_ant, 3, 18, 3, 0, 0, gen(2, genocidable | small_groups), {{attack_bite, damage_physical, 2, 4}, {attack_sting, damage_poison_str, 3, 4}}, 20, 5, 0, sound_silent, size_tiny, poison, poison, no_hands | animal | lays_eggs | poisonous | carnivore, hostile, 0, clr_blue},  // 2
    {"fire ant", mclass_ant, 3, 18, 3, 10, 0, gen(1, genocidable | small_groups), {{attack_bite, damage_physical, 2, 4}, {attack_bite, damage_fire, 2, 4}}, 30, 10, 0, sound_silent, size_tiny, fire, fire, no_hands | animal | lays_eggs | poisonous | carnivore, hostile, 0, clr_red},  // 3
    {"giant beetle", mclass_ant, 5, 6, 4, 0, 0, gen(3, genocidable), {{attack_bite, damage_physical, 3, 6}}, 200, 50, 0, sound_silent, size_large, poison, poison, flies | no_hands | animal | thick_hide | lays_eggs | poisonous | herbivore, hostile, 0, clr_black},  // 4
    {"queen bee", mclass_ant, 9, 24, -4, 0, 0, gen(0, genocidable | not_random), {{attack_sting, damage_poison_str, 1, 8}}, 1, 5, 0, sound_buzz, size_tiny, poison, poison, flies | no_hands | animal | lays_eggs | poisonous, prince | female | hostile, 0, clr_magenta},  // 5
    {"acid blob", mclass_blob, 1, 3, 8, 0, 0, gen(2, genocidable), {{attack_passive, damage_acid, 1, 8}}, 30, 30, 0, sound_silent, size_tiny, sleep | poison | acid | stoning, sleep | poison, amorphous | breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless | acidic, neuter | hostile, 0, clr_green},  // 6
    {"quivering blob", mclass_blob, 5, 1, 8, 0, 0, gen(2, genocidable), {{attack_touch, damage_physical, 1, 8}}, 200, 100, 0, sound_silent, size_small, sleep | poison, poison, breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless, neuter | hostile, 0, clr_white},  // 7
    {"gelatinous cube", mclass_blob, 6, 6, 8, 0, 0, gen(2, genocidable), {{attack_touch, damage_paralyse, 2, 4}, {attack_passive, damage_paralyse, 1, 4}}, 600, 150, 0, sound_silent, size_large, fire | cold | sleep | electricity | acid | stoning, fire | cold | sleep | electricity, breathless | no_eyes | no_hands | no_limbs | no_head | mindless | acidic, hostile, 0, clr_cyan},  // 8
    {"chickatrice", mclass_cockatrice, 4, 4, 8, 30, 0, gen(1, genocidable | small_groups), {{attack_bite, damage_physical, 1, 2}, {attack_touch, damage_stone, 0, 0}, {attack_passive, damage_stone, 0, 0}}, 10, 10, 0, sound_hiss, size_tiny, poison | stoning, poison, no_hands | animal | poisonous | carnivore, hostile, infravisible, clr_yellow},  // 9
    {"cockatrice", mclass_cockatrice, 5, 6, 6, 30, 0, gen(5, genocidable), {{attack_bite, damage_physical, 1, 3}, {attack_touch, damage_stone, 0, 0}, {attack_passive, damage_stone, 0, 0}}, 30, 30, 0, sound_hiss, size_small, poison | stoning, poison, no_hands | animal | lays_eggs | poisonous | carnivore, hostile | nasty, infravisible, clr_yellow},  // 10
    {"pyrolisk", mclass_cockatrice, 6, 6, 6, 30, 0, gen(1, genocidable), {{attack_gaze, damage_fire, 2, 6}}, 30, 30, 0, sound_hiss, size_small, fire | poison, fire | poison, no_hands | animal | lays_eggs | poisonous | carnivore, hostile, infravisible, clr_red},  // 11
    {"jackal", mclass_dog, 0, 12, 7, 0, 0, gen(3, genocidable | small_groups), {{attack_bite, damage_physical, 1, 2}}, 300, 250, 0, sound_bark, size_small, 0, 0, no_hands | animal | carnivore, hostile, infravisible, clr_brown},  // 12
    {"fox", mclass_dog, 1, 14, 7, 0, 0, gen(1, genocidable), {{attack_bite, damage_physical, 1, 3}}, 300, 250, 0, sound_bark, size_small, 0, 0, no_hands | animal | carnivore, hostile, infravisible, clr_red},  // 13
    {"coyote", mclass_dog, 1, 12, 7, 0, 0, gen(1, genocidable | small_groups), {{attack_bite, damage_physical, 1, 3}}, 300, 250, 0, sound_bark, size_small, 0, 0, no_hands | animal | carnivore, hostile, infravisible, clr_brown},  // 14
    {"werejackal", mclass_dog, 2, 12, 7, 10, -7, gen(0, genocidable | not_random), {{attack_bite, damage_lycanthropy, 1, 4}}, 300, 250, 0, sound_bark, size_small, poison, 0, no_hands | animal | regenerates | carnivore, no_polymorph | were | hostile, infravisible, clr_brown},  // 15
    {"little dog", mclass_dog, 2, 18, 6, 0, 0, gen(1, genocidable), {{attack_bite, damage_physical, 1, 6}}, 150, 150, 0, sound_bark, size_small, 0, 0, no_hands | animal | carnivore, domestic, infravisible, clr_white},  // 16
    {"dog", mclass_dog, 4, 16, 5, 0, 0, gen(1, genocidable), {{attack_bite, damage_physical, 1, 6}}, 400, 200, 0, sound_bark, size_medium, 0, 0, no_hands | animal | carnivore, domestic, infravisible, clr_white},  // 17
    {"large dog", mclass_dog, 6, 15, 4, 0, 0, gen(1, genocidable), {{attack_bite, damage_physical, 2, 4}}, 800, 250, 0, sound_bark, size_medium, 0, 0, no_hands | animal | carnivore, domestic | strong, infravisible, clr_white},  // 18
    {"dingo", mclass_dog, 4, 16, 5, 0, 0, gen(1, genocidable), {{attack_bite, damage_physical, 1, 6}}, 400, 200, 0, sound_bark, size_medium, 0, 0, no_hands | animal | carnivore, hostile, infravisible, clr_yellow},  // 19
    {"wolf", mclass_dog, 5, 12, 4, 0, 0, gen(2, genocidable | small_groups), {{attack_bite, damage_physical, 2, 4}}, 500, 250, 0, sound_bark, size_medium, 0, 0, no_hands | animal | carnivore, hostile | strong, infravisible, clr_brown},  // 20
    {"werewolf", mclass_dog, 5, 12, 4, 20, -7, gen(0, genocidable | not_random), {{attack_bite, damage_lycanthropy, 2, 4}}, 500, 250, 0, sound_bark, size_medium, poison, 0, no_hands | animal | regenerates | carnivore, no_polymorph | were | hostile | strong, infravisible, clr_orange},  // 21
    {"warg", mclass_dog, 7, 12, 4, 0, -5, gen(2, genocidable | small_groups), {{attack_bite, damage_physical, 2, 6}}, 850, 350, 0, sound_bark, size_medium, 0, 0, no_hands | animal | carnivore, hostile | strong, infravisible, clr_brown},  // 22
    {"winter wolf cub", mclass_dog, 5, 12, 4, 0, -5, gen(2, genocidable | small_groups | never_in_hell), {{attack_bite, damage_physical, 1, 8}, {attack_breath, damage_cold, 1, 8}}, 250, 200, 0, sound_bark, size_small, cold, cold, no_hands | animal | carnivore, hostile, infravisible, clr_cyan},  // 23
    {"winter wolf", mclass_dog, 7, 12, 4, 20, 0, gen(1, genocidable | never_in_hell), {{attack_bite, damage_physical, 2, 6}, {attack_breath, damage_cold, 2, 6}}, 700, 300, 0, sound_bark, size_large, cold, cold, no_hands | animal | carnivore, hostile | strong, infravisible, clr_cyan},  // 24
    {"hell hound pup", mclass_dog, 7, 12, 4, 20, -5, gen(1, genocidable | small_groups | hell_only), {{attack_bite, damage_physical, 2, 6}, {attack_breath, damage_fire, 2, 6}}, 200, 200, 0, sound_bark, size_small, fire, fire, no_hands | animal | carnivore, hostile | follows, infravisible, clr_red},  // 25
    {"hell hound", mclass_dog, 12, 14, 2, 20, 0, gen(1, genocidable | hell_only), {{attack_bite, damage_physical, 3, 6}, {attack_breath, damage_fire, 3, 6}}, 600, 300, 0, sound_bark, size_medium, fire, fire, no_hands | animal | carnivore, hostile | follows | strong, infravisible, clr_red},  // 26
    {"gas spore", mclass_eye, 1, 3, 10, 0, 0, gen(1, no_corpse | genocidable), {{attack_burst, damage_physical, 4, 6}}, 10, 10, 0, sound_silent, size_small, 0, 0, flies | breathless | no_hands | no_limbs | no_head | mindless, neuter | hostile, 0, clr_gray},  // 27
    {"floating eye", mclass_eye, 2, 1, 9, 10, 0, gen(5, genocidable), {{attack_passive, damage_paralyse, 0, 70}}, 10, 10, 0, sound_silent, size_small, 0, 0, flies | amphibious | no_take | no_hands | no_limbs | no_head, neuter | hostile, infravisible, clr_blue},  // 28
    {"freezing sphere", mclass_eye, 6, 13, 4, 0, 0, gen(2, no_corpse | genocidable | never_in_hell), {{attack_explode, damage_cold, 4, 6}}, 10, 10, 0, sound_silent, size_small, cold, cold, flies | breathless | no_take | no_hands | no_limbs | no_head | mindless, neuter | hostile, 0, clr_white},  // 29
    {"flaming sphere", mclass_eye, 6, 13, 4, 0, 0, gen(2, no_corpse | genocidable), {{attack_explode, damage_fire, 4, 6}}, 10, 10, 0, sound_silent, size_small, fire, fire, flies | breathless | no_take | no_hands | no_limbs | no_head | mindless, neuter | hostile, 0, clr_red},  // 30
    {"shocking sphere", mclass_eye, 6, 13, 4, 0, 0, gen(2, no_corpse | genocidable), {{attack_explode, damage_shock, 4, 6}}, 10, 10, 0, sound_silent, size_small, electricity, electricity, flies | breathless | no_take | no_hands | no_limbs | no_head | mindless, neuter | hostile, 0, clr_bright_blue},  // 31
    {"kitten", mclass_feline, 3, 18, 6, 0, 0, gen(1, genocidable), {{attack_bite, damage_physical, 1, 6}}, 150, 150, 0, sound_mew, size_small, 0, 0, no_hands | animal | carnivore, domestic, infravisible, clr_white},  // 32
    {"housecat", mclass_feline, 4, 16, 5, 0, 0, gen(1, genocidable), {{attack_bite, damage_physical, 1, 6}}, 200, 200, 0, sound_mew, size_small, 0, 0, no_hands | animal | carnivore, domestic, infravisible, clr_white},  // 33
    {"jaguar", mclass_feline, 4, 12, 6, 0, 0, gen(2, genocidable), {{attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}, {attack_bite, damage_physical, 1, 8}}, 600, 300, 0, sound_growl, size_large, 0, 0, no_hands | animal | carnivore, hostile | strong, infravisible, clr_brown},  // 34
    {"lynx", mclass_feline, 5, 15, 6, 0, 0, gen(1, genocidable), {{attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}, {attack_bite, damage_physical, 1, 6}}, 600, 300, 0, sound_growl, size_small, 0, 0, no_hands | animal | carnivore, hostile, infravisible, clr_cyan},  // 35
    {"panther", mclass_feline, 5, 15, 6, 0, 0, gen(1, genocidable), {{attack_claw, damage_physical, 1, 6}, {attack_claw, damage_physical, 1, 6}, {attack_bite, damage_physical, 1, 10}}, 600, 300, 0, sound_growl, size_large, 0, 0, no_hands | animal | carnivore, hostile | strong, infravisible, clr_black},  // 36
    {"large cat", mclass_feline, 6, 15, 4, 0, 0, gen(1, genocidable), {{attack_bite, damage_physical, 2, 4}}, 250, 250, 0, sound_mew, size_small, 0, 0, no_hands | animal | carnivore, domestic, infravisible, clr_white},  // 37
    {"tiger", mclass_feline, 6, 12, 6, 0, 0, gen(2, genocidable), {{attack_claw, damage_physical, 2, 4}, {attack_claw, damage_physical, 2, 4}, {attack_bite, damage_physical, 1, 10}}, 600, 300, 0, sound_growl, size_large, 0, 0, no_hands | animal | carnivore, hostile | strong, infravisible, clr_yellow},  // 38
    {"gremlin", mclass_gremlin, 5, 12, 2, 25, -9, gen(2, genocidable), {{attack_claw, damage_physical, 1, 6}, {attack_claw, damage_physical, 1, 6}, {attack_bite, damage_physical, 1, 4}, {attack_claw, damage_curse, 0, 0}}, 100, 20, 0, sound_laugh, size_small, poison, poison, swims | humanoid | poisonous, follows, infravisible, clr_green},  // 39
    {"gargoyle", mclass_gremlin, 6, 10, -4, 0, -9, gen(2, genocidable), {{attack_claw, damage_physical, 2, 6}, {attack_claw, damage_physical, 2, 6}, {attack_bite, damage_physical, 2, 4}}, 1000, 200, 0, sound_grunt, size_medium, stoning, 0, breathless | humanoid | thick_hide, hostile, infravisible, clr_brown},  // 40
    {"winged gargoyle", mclass_gremlin, 9, 15, -2, 0, -12, gen(1, genocidable), {{attack_claw, damage_physical, 3, 6}, {attack_claw, damage_physical, 3, 6}, {attack_bite, damage_physical, 3, 4}}, 1200, 300, 0, sound_grunt, size_medium, stoning, 0, flies | breathless | humanoid | thick_hide, lord | hostile, infravisible, clr_magenta},  // 41
    {"hobbit", mclass_dwarf, 1, 9, 10, 0, 6, gen(2, genocidable), {{attack_weapon, damage_physical, 1, 6}}, 500, 200, 0, sound_humanoid, size_small, 0, 0, humanoid | carnivore | herbivore, likes_gold | likes_gems | likes_objects, infravision | infravisible, clr_green},  // 42
    {"dwarf", mclass_dwarf, 2, 6, 10, 10, 4, gen(3, genocidable), {{attack_weapon, damage_physical, 1, 8}}, 900, 300, 0, sound_humanoid, size_medium, 0, 0, tunnels | needs_pick | humanoid | carnivore | herbivore, no_polymorph | dwarf | strong | likes_gold | likes_gems | likes_objects, infravision | infravisible, clr_red},  // 43
    {"bugbear", mclass_dwarf, 3, 9, 5, 0, -6, gen(1, genocidable), {{attack_weapon, damage_physical, 2, 4}}, 1250, 250, 0, sound_growl, size_large, 0, 0, humanoid | carnivore, hostile | strong | likes_gold | likes_objects, infravision | infravisible, clr_brown},  // 44
    {"dwarf lord", mclass_dwarf, 4, 6, 10, 10, 5, gen(2, genocidable), {{attack_weapon, damage_physical, 2, 4}, {attack_weapon, damage_physical, 2, 4}}, 900, 300, 0, sound_humanoid, size_medium, 0, 0, tunnels | needs_pick | humanoid | carnivore | herbivore, dwarf | lord | strong | likes_gold | likes_gems | likes_objects, infravision | infravisible, clr_blue},  // 45
    {"dwarf king", mclass_dwarf, 6, 6, 10, 20, 6, gen(1, genocidable), {{attack_weapon, damage_physical, 2, 6}, {attack_weapon, damage_physical, 2, 6}}, 900, 300, 0, sound_humanoid, size_medium, 0, 0, tunnels | needs_pick | humanoid | carnivore | herbivore, dwarf | prince | male | strong | likes_gold | likes_gems | likes_objects, infravision | infravisible, clr_magenta},  // 46
    {"mind flayer", mclass_dwarf, 9, 12, 5, 90, -8, gen(1, genocidable), {{attack_weapon, damage_physical, 1, 4}, {attack_tentacle, damage_eat_brain, 2, 1}, {attack_tentacle, damage_eat_brain, 2, 1}, {attack_tentacle, damage_eat_brain, 2, 1}}, 1450, 400, 0, sound_hiss, size_medium, 0, 0, humanoid | sees_invisible | carnivore, hostile | follows | nasty | strong | likes_objects | likes_magic, infravision | infravisible, clr_magenta},  // 47
    {"master mind flayer", mclass_dwarf, 13, 12, 0, 90, -8, gen(1, genocidable), {{attack_weapon, damage_physical, 1, 8}, {attack_tentacle, damage_eat_brain, 2, 1}, {attack_tentacle, damage_eat_brain, 2, 1}, {attack_tentacle, damage_eat_brain, 2, 1}, {attack_tentacle, damage_eat_brain, 2, 1}, {attack_tentacle, damage_eat_brain, 2, 1}}, 1450, 400, 0, sound_hiss, size_medium, 0, 0, humanoid | sees_invisible | carnivore, hostile | follows | nasty | strong | likes_objects | likes_magic, infravision | infravisible, clr_magenta},  // 48
    {"manes", mclass_imp, 1, 3, 7, 0, -7, gen(1, no_corpse | genocidable | large_groups), {{attack_claw, damage_physical, 1, 3}, {attack_claw, damage_physical, 1, 3}, {attack_bite, damage_physical, 1, 4}}, 100, 100, 0, sound_silent, size_small, sleep | poison, 0, poisonous, hostile | follows, infravision | infravisible, clr_red},  // 49
    {"homunculus", mclass_imp, 2, 12, 6, 10, -7, gen(2, genocidable), {{attack_bite, damage_sleep, 1, 3}}, 60, 100, 0, sound_silent, size_tiny, sleep | poison, sleep | poison, flies | humanoid | poisonous, hostile | follows, infravision | infravisible, clr_green},  // 50
    {"imp", mclass_imp, 3, 12, 2, 20, -7, gen(1, genocidable), {{attack_claw, damage_physical, 1, 4}}, 20, 10, 0, sound_cuss, size_tiny, 0, 0, flies | humanoid | regenerates | poisonous, hostile | wanders | follows, infravision | infravisible, clr_red},  // 51
    {"lemure", mclass_imp, 3, 3, 7, 0, -7, gen(1, no_corpse | genocidable | large_groups | hell_only), {{attack_claw, damage_physical, 1, 3}}, 150, 100, 0, sound_silent, size_medium, sleep | poison, 0, regenerates | poisonous, hostile | follows, infravision | infravisible, clr_brown},  // 52
    {"quasit", mclass_imp, 3, 15, 2, 20, -7, gen(2, genocidable), {{attack_claw, damage_poison_dex, 1, 2}, {attack_claw, damage_poison_dex, 1, 2}, {attack_bite, damage_physical, 1, 4}}, 200, 200, 0, sound_silent, size_small, poison, poison, flies | humanoid | poisonous, hostile | wanders | follows, infravision | infravisible, clr_blue},  // 53
    {"tengu", mclass_imp, 6, 13, 5, 30, 7, gen(3, genocidable), {{attack_bite, damage_physical, 1, 7}}, 300, 200, 0, sound_squawk, size_small, 0, 0, flies | humanoid | teleports | teleport_control | carnivore, wanders | follows, infravision | infravisible, clr_cyan},  // 54
    {"blue jelly", mclass_jelly, 4, 0, 8, 10, 0, gen(2, genocidable), {{attack_passive, damage_cold, 0, 6}}, 50, 20, 0, sound_silent, size_medium, cold | poison, cold | poison, amorphous | breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless, hostile, 0, clr_blue},  // 55
    {"spotted jelly", mclass_jelly, 5, 0, 8, 10, 0, gen(1, genocidable), {{attack_passive, damage_acid, 0, 6}}, 50, 20, 0, sound_silent, size_medium, acid | stoning, 0, amorphous | breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless | acidic, hostile, 0, clr_green},  // 56
    {"ochre jelly", mclass_jelly, 6, 3, 8, 20, 0, gen(2, genocidable), {{attack_engulf, damage_acid, 3, 6}, {attack_passive, damage_acid, 3, 6}}, 50, 20, 0, sound_silent, size_medium, acid | stoning, 0, amorphous | breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless | acidic | poisonous, hostile, 0, clr_brown},  // 57
    {"kobold", mclass_kobold, 0, 6, 10, 0, -2, gen(1, genocidable), {{attack_weapon, damage_physical, 1, 4}}, 400, 100, 0, sound_grunt, size_small, poison, 0, humanoid | poisonous | carnivore | herbivore, hostile | likes_gold | likes_gems | likes_objects, infravision | infravisible, clr_red},  // 58
    {"large kobold", mclass_kobold, 1, 6, 10, 0, -3, gen(1, genocidable), {{attack_weapon, damage_physical, 2, 4}}, 450, 150, 0, sound_grunt, size_small, poison, 0, humanoid | poisonous | carnivore | herbivore, hostile | likes_gold | likes_gems | likes_objects, infravision | infravisible, clr_red},  // 59
    {"kobold lord", mclass_kobold, 2, 6, 10, 0, -4, gen(1, genocidable), {{attack_weapon, damage_physical, 2, 4}}, 500, 200, 0, sound_grunt, size_small, poison, 0, humanoid | poisonous | carnivore | herbivore, lord | hostile | likes_gold | likes_gems | likes_objects, infravision | infravisible, clr_magenta},  // 60
    {"kobold shaman", mclass_kobold, 2, 6, 6, 10, -4, gen(1, genocidable), {{attack_magic, damage_mage_spell, 0, 0}}, 450, 150, 0, sound_grunt, size_small, poison, 0, humanoid | poisonous | carnivore | herbivore, hostile | likes_gold | likes_gems | likes_objects | likes_magic, infravision | infravisible, clr_bright_blue},  // 61
    {"leprechaun", mclass_leprechaun, 5, 15, 8, 20, 0, gen(4, genocidable), {{attack_claw, damage_steal_gold, 1, 2}}, 60, 30, 0, sound_laugh, size_tiny, 0, 0, humanoid | teleports | carnivore | herbivore, wanders | follows | likes_gold, infravisible, clr_green},  // 62
    {"small mimic", mclass_mimic, 7, 3, 7, 0, 0, gen(2, genocidable), {{attack_claw, damage_physical, 3, 4}}, 300, 200, 0, sound_silent, size_medium, acid, 0, amorphous | hides | no_eyes | no_hands | no_limbs | no_head | thick_hide | carnivore, hostile, 0, clr_brown},  // 63
    {"large mimic", mclass_mimic, 8, 3, 7, 10, 0, gen(1, genocidable), {{attack_claw, damage_stick, 3, 4}}, 600, 400, 0, sound_silent, size_large, acid, 0, amorphous | clings | hides | no_eyes | no_hands | no_limbs | no_head | thick_hide | carnivore, hostile, 0, clr_red},  // 64
    {"giant mimic", mclass_mimic, 9, 3, 7, 20, 0, gen(1, genocidable), {{attack_claw, damage_stick, 3, 6}, {attack_claw, damage_stick, 3, 6}}, 800, 500, 0, sound_silent, size_large, acid, 0, amorphous | clings | hides | no_eyes | no_hands | no_limbs | no_head | thick_hide | carnivore, hostile | nasty, 0, clr_magenta},  // 65
    {"wood nymph", mclass_nymph, 3, 12, 9, 20, 0, gen(2, genocidable), {{attack_touch, damage_seduce, 0, 0}, {attack_touch, damage_seduce, 0, 0}}, 600, 300, 0, sound_seduce, size_medium, 0, 0, humanoid | teleports | herbivore, female | hostile | wanders | follows | likes_gems | likes_magic, infravisible, clr_green},  // 66
    {"water nymph", mclass_nymph, 3, 12, 9, 20, 0, gen(2, genocidable), {{attack_touch, damage_seduce, 0, 0}, {attack_touch, damage_seduce, 0, 0}}, 600, 300, 0, sound_seduce, size_medium, 0, 0, swims | humanoid | teleports | herbivore, female | hostile | wanders | follows | likes_gems | likes_magic, infravisible, clr_blue},  // 67
    {"mountain nymph", mclass_nymph, 3, 12, 9, 20, 0, gen(2, genocidable), {{attack_touch, damage_seduce, 0, 0}, {attack_touch, damage_seduce, 0, 0}}, 600, 300, 0, sound_seduce, size_medium, 0, 0, humanoid | teleports | herbivore, female | hostile | wanders | follows | likes_gems | likes_magic, infravisible, clr_brown},  // 68
    {"goblin", mclass_orc, 0, 6, 10, 0, -3, gen(2, genocidable), {{attack_weapon, damage_physical, 1, 6}}, 400, 100, 0, sound_grunt, size_small, 0, 0, humanoid | carnivore | herbivore, orc | likes_gold | likes_objects, infravision | infravisible, clr_gray},  // 69
    {"hobgoblin", mclass_orc, 1, 9, 10, 0, -4, gen(2, genocidable), {{attack_weapon, damage_physical, 1, 6}}, 1000, 200, 0, sound_grunt, size_medium, 0, 0, humanoid | carnivore | herbivore, orc | likes_gold | likes_objects, infravision | infravisible, clr_brown},  // 70
    {"orc", mclass_orc, 1, 9, 10, 0, -3, gen(0, genocidable | large_groups | not_random), {{attack_weapon, damage_physical, 1, 8}}, 850, 150, 0, sound_grunt, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | orc | strong | likes_gold | likes_objects, infravision | infravisible, clr_red},  // 71
    {"hill orc", mclass_orc, 1, 9, 10, 0, -4, gen(2, genocidable | large_groups), {{attack_weapon, damage_physical, 1, 6}}, 1000, 200, 0, sound_grunt, size_medium, 0, 0, humanoid | carnivore | herbivore, orc | strong | likes_gold | likes_objects, infravision | infravisible, clr_yellow},  // 72
    {"Mordor orc", mclass_orc, 3, 5, 10, 0, -5, gen(1, genocidable | large_groups), {{attack_weapon, damage_physical, 1, 6}}, 1200, 200, 0, sound_grunt, size_medium, 0, 0, humanoid | carnivore | herbivore, orc | strong | likes_gold | likes_objects, infravision | infravisible, clr_blue},  // 73
    {"Uruk-hai", mclass_orc, 3, 7, 10, 0, -4, gen(1, genocidable | large_groups), {{attack_weapon, damage_physical, 1, 8}}, 1300, 300, 0, sound_grunt, size_medium, 0, 0, humanoid | carnivore | herbivore, orc | strong | likes_gold | likes_objects, infravision | infravisible, clr_black},  // 74
    {"orc shaman", mclass_orc, 3, 9, 5, 10, -5, gen(1, genocidable), {{attack_magic, damage_mage_spell, 0, 0}}, 1000, 300, 0, sound_grunt, size_medium, 0, 0, humanoid | carnivore | herbivore, orc | likes_gold | likes_objects | likes_magic, infravision | infravisible, clr_bright_blue},  // 75
    {"orc-captain", mclass_orc, 5, 5, 10, 0, -5, gen(1, genocidable), {{attack_weapon, damage_physical, 2, 4}, {attack_weapon, damage_physical, 2, 4}}, 1350, 350, 0, sound_grunt, size_medium, 0, 0, humanoid | carnivore | herbivore, orc | strong | likes_gold | likes_objects, infravision | infravisible, clr_magenta},  // 76
    {"rock piercer", mclass_piercer, 3, 1, 3, 0, 0, gen(4, genocidable), {{attack_bite, damage_physical, 2, 6}}, 200, 200, 0, sound_silent, size_small, 0, 0, clings | hides | no_take | no_eyes | no_hands | no_limbs | no_head | animal | thick_hide | carnivore, hostile, 0, clr_gray},  // 77
    {"iron piercer", mclass_piercer, 5, 1, 0, 0, 0, gen(2, genocidable), {{attack_bite, damage_physical, 3, 6}}, 400, 300, 0, sound_silent, size_medium, 0, 0, clings | hides | no_take | no_eyes | no_hands | no_limbs | no_head | animal | thick_hide | carnivore, hostile, 0, clr_cyan},  // 78
    {"glass piercer", mclass_piercer, 7, 1, 0, 0, 0, gen(1, genocidable), {{attack_bite, damage_physical, 4, 6}}, 400, 300, 0, sound_silent, size_medium, acid, 0, clings | hides | no_take | no_eyes | no_hands | no_limbs | no_head | animal | thick_hide | carnivore, hostile, 0, clr_white},  // 79
    {"rothe", mclass_quadruped, 2, 9, 7, 0, 0, gen(4, genocidable | small_groups), {{attack_bite, damage_physical, 1, 3}, {attack_bite, damage_physical, 1, 3}, {attack_bite, damage_physical, 1, 8}}, 400, 100, 0, sound_silent, size_large, 0, 0, no_hands | animal | carnivore, hostile | strong, infravisible, clr_brown},  // 80
    {"mumak", mclass_quadruped, 5, 9, 0, 0, -2, gen(1, genocidable), {{attack_butt, damage_physical, 4, 12}, {attack_bite, damage_physical, 2, 6}}, 2500, 500, 0, sound_roar, size_huge, 0, 0, no_hands | animal | thick_hide | herbivore, hostile | strong, infravisible, clr_gray},  // 81
    {"leocrotta", mclass_quadruped, 6, 18, 4, 10, 0, gen(2, genocidable), {{attack_claw, damage_physical, 2, 6}, {attack_bite, damage_physical, 2, 6}, {attack_claw, damage_physical, 2, 6}}, 1200, 500, 0, sound_imitate, size_large, 0, 0, no_hands | animal | thick_hide | carnivore, hostile | strong, infravisible, clr_white},  // 82
    {"wumpus", mclass_quadruped, 8, 3, 2, 10, 0, gen(1, genocidable), {{attack_bite, damage_physical, 3, 6}}, 2500, 500, 0, sound_burble, size_large, 0, 0, clings | animal | thick_hide | carnivore, hostile | strong, infravisible, clr_cyan},  // 83
    {"titanothere", mclass_quadruped, 12, 12, 6, 0, 0, gen(2, genocidable), {{attack_claw, damage_physical, 2, 8}}, 2650, 650, 0, sound_silent, size_huge, 0, 0, no_hands | animal | thick_hide | herbivore, hostile | strong, infravisible, clr_gray},  // 84
    {"baluchitherium", mclass_quadruped, 14, 12, 5, 0, 0, gen(2, genocidable), {{attack_claw, damage_physical, 5, 4}, {attack_claw, damage_physical, 5, 4}}, 3800, 800, 0, sound_silent, size_huge, 0, 0, no_hands | animal | thick_hide | herbivore, hostile | strong, infravisible, clr_gray},  // 85
    {"mastodon", mclass_quadruped, 20, 12, 5, 0, 0, gen(1, genocidable), {{attack_butt, damage_physical, 4, 8}, {attack_butt, damage_physical, 4, 8}}, 3800, 800, 0, sound_silent, size_huge, 0, 0, no_hands | animal | thick_hide | herbivore, hostile | strong, infravisible, clr_black},  // 86
    {"sewer rat", mclass_rodent, 0, 12, 7, 0, 0, gen(1, genocidable | small_groups), {{attack_bite, damage_physical, 1, 3}}, 20, 12, 0, sound_squeak, size_tiny, 0, 0, swims | no_hands | animal | carnivore | herbivore, hostile, infravisible, clr_brown},  // 87
    {"giant rat", mclass_rodent, 1, 10, 7, 0, 0, gen(2, genocidable | small_groups), {{attack_bite, damage_physical, 1, 3}}, 30, 30, 0, sound_squeak, size_tiny, 0, 0, swims | no_hands | animal | carnivore | herbivore, hostile, infravisible, clr_brown},  // 88
    {"rabid rat", mclass_rodent, 2, 12, 6, 0, 0, gen(1, genocidable), {{attack_bite, damage_poison_con, 2, 4}}, 30, 5, 0, sound_squeak, size_tiny, poison, poison, no_hands | animal | poisonous | carnivore | herbivore, hostile, infravisible, clr_brown},  // 89
    {"wererat", mclass_rodent, 2, 12, 6, 10, -7, gen(0, genocidable | not_random), {{attack_bite, damage_lycanthropy, 1, 4}}, 40, 30, 0, sound_squeak, size_tiny, poison, 0, no_hands | animal | regenerates | carnivore | herbivore, no_polymorph | were | hostile, infravisible, clr_brown},  // 90
    {"rock mole", mclass_rodent, 3, 3, 0, 20, 0, gen(2, genocidable), {{attack_bite, damage_physical, 1, 6}}, 30, 30, 0, sound_silent, size_small, 0, 0, tunnels | no_hands | animal | eats_metal, hostile, infravisible, clr_gray},  // 91
    {"woodchuck", mclass_rodent, 3, 3, 0, 20, 0, gen(1, genocidable), {{attack_bite, damage_physical, 1, 6}}, 30, 30, 0, sound_silent, size_small, 0, 0, tunnels | no_hands | animal | herbivore, hostile, infravisible, clr_brown},  // 92
    {"cave spider", mclass_spider, 1, 12, 3, 0, 0, gen(2, genocidable | small_groups), {{attack_bite, damage_physical, 1, 2}}, 50, 50, 0, sound_silent, size_tiny, poison, poison, hides_under | no_hands | animal | lays_eggs | poisonous | carnivore, hostile, 0, clr_gray},  // 93
    {"centipede", mclass_spider, 2, 4, 3, 0, 0, gen(1, genocidable), {{attack_bite, damage_poison_dex, 1, 3}}, 50, 50, 0, sound_silent, size_tiny, poison, poison, hides_under | no_hands | animal | lays_eggs | poisonous | carnivore, hostile, 0, clr_yellow},  // 94
    {"giant spider", mclass_spider, 5, 15, 4, 0, 0, gen(1, genocidable), {{attack_bite, damage_poison_str, 2, 4}}, 100, 100, 0, sound_silent, size_large, poison, poison, no_hands | animal | lays_eggs | poisonous | carnivore, hostile, 0, clr_magenta},  // 95
    {"scorpion", mclass_spider, 5, 15, 3, 0, 0, gen(2, genocidable), {{attack_claw, damage_physical, 1, 2}, {attack_claw, damage_physical, 1, 2}, {attack_sting, damage_poison_con, 1, 4}}, 50, 100, 0, sound_silent, size_small, poison, poison, hides_under | no_hands | animal | thick_hide | lays_eggs | poisonous | carnivore, hostile, 0, clr_red},  // 96
    {"lurker above", mclass_trapper, 10, 3, 3, 0, 0, gen(2, genocidable), {{attack_engulf, damage_digest, 1, 8}}, 800, 350, 0, sound_silent, size_huge, 0, 0, flies | hides | no_hands | no_limbs | carnivore, hostile | nasty, 0, clr_magenta},  // 97
    {"trapper", mclass_trapper, 12, 3, 3, 0, 0, gen(2, genocidable), {{attack_engulf, damage_digest, 1, 10}}, 800, 350, 0, sound_silent, size_huge, 0, 0, hides | no_eyes | no_hands | no_limbs | no_head | carnivore, hostile | nasty, 0, clr_green},  // 98
    {"white unicorn", mclass_unicorn, 4, 24, 2, 70, 7, gen(2, genocidable), {{attack_butt, damage_physical, 1, 12}, {attack_kick, damage_physical, 1, 6}}, 1300, 300, 0, sound_neigh, size_large, poison, poison, no_hands | animal | herbivore, strong | likes_gems, infravisible, clr_white},  // 99
    {"gray unicorn", mclass_unicorn, 4, 24, 2, 70, 0, gen(1, genocidable), {{attack_butt, damage_physical, 1, 12}, {attack_kick, damage_physical, 1, 6}}, 1300, 300, 0, sound_neigh, size_large, poison, poison, no_hands | animal | herbivore, strong | likes_gems, infravisible, clr_gray},  // 100
    {"black unicorn", mclass_unicorn, 4, 24, 2, 70, -7, gen(1, genocidable), {{attack_butt, damage_physical, 1, 12}, {attack_kick, damage_physical, 1, 6}}, 1300, 300, 0, sound_neigh, size_large, poison, poison, no_hands | animal | herbivore, strong | likes_gems, infravisible, clr_black},  // 101
    {"pony", mclass_unicorn, 2, 16, 6, 0, 0, gen(2, genocidable), {{attack_kick, damage_physical, 1, 6}, {attack_bite, damage_physical, 1, 2}}, 1300, 250, 0, sound_neigh, size_medium, 0, 0, no_hands | animal | herbivore, domestic, infravisible, clr_brown},  // 102
    {"horse", mclass_unicorn, 5, 20, 5, 0, 0, gen(2, genocidable), {{attack_kick, damage_physical, 1, 8}, {attack_bite, damage_physical, 1, 3}}, 1500, 300, 0, sound_neigh, size_large, 0, 0, no_hands | animal | herbivore, domestic | strong, infravisible, clr_brown},  // 103
    {"warhorse", mclass_unicorn, 7, 24, 4, 0, 0, gen(2, genocidable), {{attack_kick, damage_physical, 1, 10}, {attack_bite, damage_physical, 1, 4}}, 1800, 350, 0, sound_neigh, size_large, 0, 0, no_hands | animal | herbivore, domestic | strong, infravisible, clr_brown},  // 104
    {"fog cloud", mclass_vortex, 3, 1, 0, 0, 0, gen(2, no_corpse | genocidable), {{attack_engulf, damage_physical, 1, 6}}, 0, 0, 0, sound_silent, size_huge, sleep | poison | stoning, 0, flies | amorphous | breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless | unsolid, neuter | hostile | wanders, 0, clr_gray},  // 105
    {"dust vortex", mclass_vortex, 4, 20, 2, 30, 0, gen(2, no_corpse | genocidable), {{attack_engulf, damage_blind, 1, 4}}, 0, 0, 0, sound_silent, size_huge, sleep | poison | stoning, 0, flies | breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless, neuter | hostile | wanders, 0, clr_brown},  // 106
    {"ice vortex", mclass_vortex, 5, 20, 2, 30, 0, gen(1, no_corpse | genocidable | never_in_hell), {{attack_engulf, damage_cold, 1, 6}}, 0, 0, 0, sound_silent, size_huge, cold | sleep | poison | stoning, 0, flies | breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless, neuter | hostile | wanders, 0, clr_cyan},  // 107
    {"energy vortex", mclass_vortex, 6, 20, 2, 30, 0, gen(1, no_corpse | genocidable), {{attack_engulf, damage_shock, 1, 6}, {attack_engulf, damage_drain_energy, 0, 0}, {attack_passive, damage_shock, 0, 4}}, 0, 0, 0, sound_silent, size_huge, sleep | disintegration | electricity | poison | stoning, 0, flies | breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless | unsolid, neuter | hostile | wanders, 0, clr_bright_blue},  // 108
    {"steam vortex", mclass_vortex, 7, 22, 2, 30, 0, gen(2, no_corpse | genocidable | hell_only), {{attack_engulf, damage_fire, 1, 8}}, 0, 0, 0, sound_silent, size_huge, fire | sleep | poison | stoning, 0, flies | breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless | unsolid, neuter | hostile | wanders, 0, clr_blue},  // 109
    {"fire vortex", mclass_vortex, 8, 22, 2, 30, 0, gen(1, no_corpse | genocidable | hell_only), {{attack_engulf, damage_fire, 1, 10}, {attack_passive, damage_fire, 0, 4}}, 0, 0, 0, sound_silent, size_huge, fire | sleep | poison | stoning, 0, flies | breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless | unsolid, neuter | hostile | wanders, 0, clr_yellow},  // 110
    {"baby long worm", mclass_worm, 5, 3, 5, 0, 0, gen(0, genocidable), {{attack_bite, damage_physical, 1, 6}}, 600, 250, 0, sound_silent, size_large, 0, 0, no_take | no_hands | no_limbs | animal | slithers | carnivore, hostile, 0, clr_brown},  // 111
    {"baby purple worm", mclass_worm, 8, 3, 5, 0, 0, gen(0, genocidable), {{attack_bite, damage_physical, 1, 6}}, 600, 250, 0, sound_silent, size_large, 0, 0, no_take | no_hands | no_limbs | animal | slithers | carnivore, hostile, 0, clr_magenta},  // 112
    {"long worm", mclass_worm, 8, 3, 5, 10, 0, gen(2, genocidable), {{attack_bite, damage_physical, 1, 4}}, 1500, 500, 0, sound_silent, size_gigantic, 0, 0, no_take | no_hands | no_limbs | animal | slithers | lays_eggs | carnivore, hostile | nasty | strong, 0, clr_brown},  // 113
    {"purple worm", mclass_worm, 15, 9, 6, 20, 0, gen(2, genocidable), {{attack_bite, damage_physical, 2, 8}, {attack_engulf, damage_digest, 1, 10}}, 2700, 700, 0, sound_silent, size_gigantic, 0, 0, no_take | no_hands | no_limbs | animal | slithers | thick_hide | lays_eggs | carnivore, hostile | nasty | strong, 0, clr_magenta},  // 114
    {"grid bug", mclass_grid_bug, 0, 12, 9, 0, 0, gen(3, genocidable | small_groups), {{attack_bite, damage_shock, 1, 1}}, 15, 10, 0, sound_buzz, size_tiny, electricity | poison, 0, no_take | no_hands | animal, hostile | wanders, 0, clr_magenta},  // 115
    {"xan", mclass_grid_bug, 7, 18, -4, 0, 0, gen(3, genocidable), {{attack_sting, damage_wound_legs, 1, 4}}, 300, 300, 0, sound_buzz, size_tiny, poison, poison, flies | no_take | no_hands | animal | poisonous, hostile | wanders, 0, clr_red},  // 116
    {"yellow light", mclass_light, 3, 13, 0, 0, 0, gen(4, no_corpse | genocidable), {{attack_explode, damage_blind, 10, 20}}, 0, 0, 0, sound_silent, size_small, fire | cold | sleep | disintegration | electricity | poison | acid | stoning, 0, flies | amorphous | breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless | unsolid, neuter | hostile | wanders, 0, clr_yellow},  // 117
    {"black light", mclass_light, 5, 13, 0, 0, 0, gen(2, no_corpse | genocidable), {{attack_explode, damage_hallucinate, 10, 12}}, 0, 0, 0, sound_silent, size_small, fire | cold | sleep | disintegration | electricity | poison | acid | stoning, 0, flies | amorphous | breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless | unsolid, neuter | hostile | wanders, 0, clr_black},  // 118
    {"zruty", mclass_zruty, 9, 8, 3, 0, 0, gen(2, genocidable), {{attack_claw, damage_physical, 3, 4}, {attack_claw, damage_physical, 3, 4}, {attack_bite, damage_physical, 3, 6}}, 1200, 600, 0, sound_silent, size_large, 0, 0, animal | carnivore, hostile, infravisible, clr_brown},  // 119
    {"coliati", mclass_angel, 8, 10, 5, 30, 7, gen(1, no_corpse | never_in_hell), {{attack_bite, damage_poison_str, 2, 4}, {attack_bite, damage_physical, 1, 3}, {attack_hug, damage_wrap, 2, 4}}, 900, 400, 0, sound_hiss, size_large, poison, 0, flies | sees_invisible, no_polymorph | minion_kind | follows | nasty | strong, infravision | infravisible, clr_green},  // 120
    {"Aleax", mclass_angel, 10, 8, 0, 30, 7, gen(1, no_corpse | never_in_hell), {{attack_weapon, damage_physical, 1, 6}, {attack_weapon, damage_physical, 1, 6}, {attack_kick, damage_physical, 1, 4}}, 1450, 400, 0, sound_imitate, size_medium, cold | sleep | electricity | poison, 0, flies | humanoid | sees_invisible, no_polymorph | minion_kind | follows | nasty | strong | likes_objects, infravision | infravisible, clr_yellow},  // 121
    {"Angel", mclass_angel, 14, 10, -4, 55, 12, gen(1, no_corpse | never_in_hell), {{attack_weapon, damage_physical, 1, 6}, {attack_weapon, damage_physical, 1, 6}, {attack_claw, damage_physical, 1, 4}, {attack_magic, damage_magic_missile, 2, 6}}, 1450, 400, 6, sound_cuss, size_medium, cold | sleep | electricity | poison, 0, flies | humanoid | sees_invisible, no_polymorph | minion_kind | follows | nasty | strong | likes_objects, infravision | infravisible, clr_white},  // 122
    {"ki-rin", mclass_angel, 16, 18, -5, 90, 15, gen(1, no_corpse | never_in_hell), {{attack_kick, damage_physical, 2, 4}, {attack_kick, damage_physical, 2, 4}, {attack_butt, damage_physical, 3, 6}, {attack_magic, damage_mage_spell, 2, 6}}, 1450, 400, 0, sound_neigh, size_large, 0, 0, flies | no_hands | sees_invisible, no_polymorph | lord | minion_kind | follows | nasty | strong | likes_magic, infravision | infravisible, clr_yellow},  // 123
    {"Archon", mclass_angel, 19, 16, -6, 80, 15, gen(1, no_corpse | never_in_hell), {{attack_weapon, damage_physical, 2, 4}, {attack_weapon, damage_physical, 2, 4}, {attack_gaze, damage_blind, 2, 6}, {attack_claw, damage_physical, 1, 8}, {attack_magic, damage_mage_spell, 4, 6}}, 1450, 400, 0, sound_cuss, size_large, fire | cold | sleep | electricity | poison, 0, flies | humanoid | sees_invisible, no_polymorph | lord | minion_kind | follows | nasty | strong | likes_objects | likes_magic, infravision | infravisible, clr_magenta},  // 124
    {"bat", mclass_bat, 0, 22, 8, 0, 0, gen(1, genocidable | small_groups), {{attack_bite, damage_physical, 1, 4}}, 20, 20, 0, sound_squeak, size_tiny, 0, 0, flies | no_hands | animal | carnivore | herbivore, hostile | wanders, infravisible, clr_brown},  // 125
    {"giant bat", mclass_bat, 2, 22, 7, 0, 0, gen(2, genocidable), {{attack_bite, damage_physical, 1, 6}}, 30, 30, 0, sound_squeak, size_small, 0, 0, flies | no_hands | animal | carnivore | herbivore, hostile | wanders, infravisible, clr_red},  // 126
    {"raven", mclass_bat, 4, 20, 6, 0, 0, gen(2, genocidable), {{attack_bite, damage_physical, 1, 4}, {attack_claw, damage_blind, 1, 4}}, 40, 20, 0, sound_squawk, size_small, 0, 0, flies | no_hands | animal | carnivore, hostile | wanders | likes_gems, infravisible, clr_black},  // 127
    {"vampire bat", mclass_bat, 5, 20, 6, 0, 0, gen(2, genocidable), {{attack_bite, damage_physical, 1, 6}, {attack_bite, damage_poison_str, 0, 0}}, 30, 20, 0, sound_squeak, size_small, sleep | poison, poison, flies | no_hands | animal | poisonous | carnivore, hostile | wanders, infravisible, clr_black},  // 128
    {"plains centaur", mclass_centaur, 4, 18, 4, 0, 0, gen(1, genocidable), {{attack_weapon, damage_physical, 1, 6}}, 2500, 500, 0, sound_humanoid, size_large, 0, 0, humanoid | carnivore | herbivore, strong | likes_objects, infravisible, clr_cyan},  // 129
    {"forest centaur", mclass_centaur, 5, 18, 3, 10, -1, gen(1, genocidable), {{attack_weapon, damage_physical, 1, 8}, {attack_kick, damage_physical, 1, 6}}, 2550, 600, 0, sound_humanoid, size_large, 0, 0, humanoid | carnivore | herbivore, strong | likes_objects, infravisible, clr_green},  // 130
    {"mountain centaur", mclass_centaur, 6, 20, 2, 10, -3, gen(1, genocidable), {{attack_weapon, damage_physical, 1, 10}, {attack_kick, damage_physical, 1, 6}, {attack_kick, damage_physical, 1, 6}}, 2550, 500, 0, sound_humanoid, size_large, 0, 0, humanoid | carnivore | herbivore, strong | likes_objects, infravisible, clr_cyan},  // 131
    {"baby gray dragon", mclass_dragon, 10, 9, 2, 10, 4, gen(1, genocidable), {{attack_bite, damage_physical, 2, 6}}, 1500, 500, 0, sound_roar, size_huge, 0, 0, flies | no_hands | thick_hide | sees_invisible | carnivore, strong, infravision | infravisible, clr_gray},  // 132
    {"baby silver dragon", mclass_dragon, 10, 9, 2, 10, 4, gen(1, genocidable), {{attack_bite, damage_physical, 2, 6}}, 1500, 500, 0, sound_roar, size_huge, cold, 0, flies | no_hands | thick_hide | sees_invisible | carnivore, strong, infravision | infravisible, clr_bright_cyan},  // 133
    {"baby red dragon", mclass_dragon, 10, 9, 2, 10, -4, gen(1, genocidable), {{attack_bite, damage_physical, 2, 6}}, 1500, 500, 0, sound_roar, size_huge, fire, 0, flies | no_hands | thick_hide | sees_invisible | carnivore, strong, infravision | infravisible, clr_red},  // 134
    {"baby white dragon", mclass_dragon, 10, 9, 2, 10, -5, gen(1, genocidable), {{attack_bite, damage_physical, 2, 6}}, 1500, 500, 0, sound_roar, size_huge, cold, 0, flies | no_hands | thick_hide | sees_invisible | carnivore, strong, infravision | infravisible, clr_white},  // 135
    {"baby orange dragon", mclass_dragon, 10, 9, 2, 10, 5, gen(1, genocidable), {{attack_bite, damage_physical, 2, 6}}, 1500, 500, 0, sound_roar, size_huge, sleep, 0, flies | no_hands | thick_hide | sees_invisible | carnivore, strong, infravision | infravisible, clr_orange},  // 136
    {"baby black dragon", mclass_dragon, 10, 9, 2, 10, -6, gen(1, genocidable), {{attack_bite, damage_physical, 2, 6}}, 1500, 500, 0, sound_roar, size_huge, disintegration, 0, flies | no_hands | thick_hide | sees_invisible | carnivore, strong, infravision | infravisible, clr_black},  // 137
    {"baby blue dragon", mclass_dragon, 10, 9, 2, 10, -7, gen(1, genocidable), {{attack_bite, damage_physical, 2, 6}}, 1500, 500, 0, sound_roar, size_huge, electricity, 0, flies | no_hands | thick_hide | sees_invisible | carnivore, strong, infravision | infravisible, clr_blue},  // 138
    {"baby green dragon", mclass_dragon, 10, 9, 2, 10, 6, gen(1, genocidable), {{attack_bite, damage_physical, 2, 6}}, 1500, 500, 0, sound_roar, size_huge, poison, 0, flies | no_hands | thick_hide | sees_invisible | carnivore, strong, infravision | infravisible, clr_green},  // 139
    {"baby yellow dragon", mclass_dragon, 10, 9, 2, 10, 7, gen(1, genocidable), {{attack_bite, damage_acid, 2, 6}}, 1500, 500, 0, sound_roar, size_huge, acid | stoning, 0, flies | no_hands | thick_hide | sees_invisible | acidic | carnivore, strong, infravision | infravisible, clr_yellow},  // 140
    {"gray dragon", mclass_dragon, 15, 9, -1, 20, 4, gen(1, genocidable), {{attack_breath, damage_magic_missile, 4, 6}, {attack_bite, damage_physical, 3, 8}, {attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}}, 4500, 1500, 0, sound_roar, size_gigantic, 0, 0, flies | no_hands | thick_hide | lays_eggs | sees_invisible | carnivore, nasty | strong | likes_gold | likes_gems, infravision | infravisible, clr_gray},  // 141
    {"silver dragon", mclass_dragon, 15, 9, -1, 20, 4, gen(1, genocidable), {{attack_breath, damage_cold, 4, 6}, {attack_bite, damage_physical, 3, 8}, {attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}}, 4500, 1500, 0, sound_roar, size_gigantic, cold, cold, flies | no_hands | thick_hide | lays_eggs | sees_invisible | carnivore, nasty | strong | likes_gold | likes_gems, infravision | infravisible, clr_bright_cyan},  // 142
    {"red dragon", mclass_dragon, 15, 9, -1, 20, -4, gen(1, genocidable), {{attack_breath, damage_fire, 6, 6}, {attack_bite, damage_physical, 3, 8}, {attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}}, 4500, 1500, 0, sound_roar, size_gigantic, fire, fire, flies | no_hands | thick_hide | lays_eggs | sees_invisible | carnivore, nasty | strong | likes_gold | likes_gems, infravision | infravisible, clr_red},  // 143
    {"white dragon", mclass_dragon, 15, 9, -1, 20, -5, gen(1, genocidable), {{attack_breath, damage_cold, 4, 6}, {attack_bite, damage_physical, 3, 8}, {attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}}, 4500, 1500, 0, sound_roar, size_gigantic, cold, cold, flies | no_hands | thick_hide | lays_eggs | sees_invisible | carnivore, nasty | strong | likes_gold | likes_gems, infravision | infravisible, clr_white},  // 144
    {"orange dragon", mclass_dragon, 15, 9, -1, 20, 5, gen(1, genocidable), {{attack_breath, damage_sleep, 4, 25}, {attack_bite, damage_physical, 3, 8}, {attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}}, 4500, 1500, 0, sound_roar, size_gigantic, sleep, sleep, flies | no_hands | thick_hide | lays_eggs | sees_invisible | carnivore, nasty | strong | likes_gold | likes_gems, infravision | infravisible, clr_orange},  // 145
    {"black dragon", mclass_dragon, 15, 9, -1, 20, -6, gen(1, genocidable), {{attack_breath, damage_disintegrate, 4, 10}, {attack_bite, damage_physical, 3, 8}, {attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}}, 4500, 1500, 0, sound_roar, size_gigantic, disintegration, disintegration, flies | no_hands | thick_hide | lays_eggs | sees_invisible | carnivore, nasty | strong | likes_gold | likes_gems, infravision | infravisible, clr_black},  // 146
    {"blue dragon", mclass_dragon, 15, 9, -1, 20, -7, gen(1, genocidable), {{attack_breath, damage_shock, 4, 6}, {attack_bite, damage_physical, 3, 8}, {attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}}, 4500, 1500, 0, sound_roar, size_gigantic, electricity, electricity, flies | no_hands | thick_hide | lays_eggs | sees_invisible | carnivore, nasty | strong | likes_gold | likes_gems, infravision | infravisible, clr_blue},  // 147
    {"green dragon", mclass_dragon, 15, 9, -1, 20, 6, gen(1, genocidable), {{attack_breath, damage_poison_str, 4, 6}, {attack_bite, damage_physical, 3, 8}, {attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}}, 4500, 1500, 0, sound_roar, size_gigantic, poison, poison, flies | no_hands | thick_hide | lays_eggs | sees_invisible | carnivore, nasty | strong | likes_gold | likes_gems, infravision | infravisible, clr_green},  // 148
    {"yellow dragon", mclass_dragon, 15, 9, -1, 20, 7, gen(1, genocidable), {{attack_breath, damage_acid, 4, 6}, {attack_bite, damage_physical, 3, 8}, {attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}}, 4500, 1500, 0, sound_roar, size_gigantic, acid | stoning, 0, flies | no_hands | thick_hide | lays_eggs | sees_invisible | acidic | carnivore, nasty | strong | likes_gold | likes_gems, infravision | infravisible, clr_yellow},  // 149
    {"stalker", mclass_elemental, 8, 12, 3, 0, 0, gen(3, genocidable), {{attack_claw, damage_physical, 4, 4}}, 900, 400, 0, sound_silent, size_large, 0, 0, flies | animal | sees_invisible, hostile | wanders | follows | strong, infravision, clr_white},  // 150
    {"air elemental", mclass_elemental, 8, 36, 2, 30, 0, gen(1, no_corpse), {{attack_engulf, damage_physical, 1, 10}}, 0, 0, 0, sound_silent, size_huge, poison | stoning, 0, flies | no_eyes | no_hands | no_limbs | no_head | mindless | unsolid, neuter | strong, 0, clr_cyan},  // 151
    {"fire elemental", mclass_elemental, 8, 12, 2, 30, 0, gen(1, no_corpse), {{attack_claw, damage_fire, 3, 4}, {attack_passive, damage_fire, 0, 4}}, 0, 0, 0, sound_silent, size_huge, fire | poison | stoning, 0, breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless | unsolid, neuter | strong, 0, clr_yellow},  // 152
    {"earth elemental", mclass_elemental, 8, 6, 2, 30, 0, gen(1, no_corpse), {{attack_claw, damage_physical, 4, 6}}, 2500, 0, 0, sound_silent, size_huge, fire | cold | poison | stoning, 0, passes_walls | breathless | no_eyes | mindless, neuter | strong, 0, clr_brown},  // 153
    {"water elemental", mclass_elemental, 8, 6, 2, 30, 0, gen(1, no_corpse), {{attack_claw, damage_physical, 5, 6}}, 2500, 0, 0, sound_silent, size_huge, poison | stoning, 0, swims | amphibious | no_take | no_eyes | no_hands | no_limbs | no_head | mindless, neuter | strong, 0, clr_blue},  // 154
    {"lichen", mclass_fungus, 0, 1, 9, 0, 0, gen(4, genocidable), {{attack_touch, damage_stick, 0, 0}}, 20, 200, 0, sound_silent, size_small, 0, 0, no_take | no_eyes | no_hands | no_limbs | no_head | mindless, neuter | hostile, 0, clr_bright_green},  // 155
    {"brown mold", mclass_fungus, 1, 0, 9, 0, 0, gen(1, genocidable), {{attack_passive, damage_cold, 6, 4}}, 50, 30, 0, sound_silent, size_small, cold | poison, cold | poison, breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless, neuter | hostile, 0, clr_brown},  // 156
    {"yellow mold", mclass_fungus, 1, 0, 9, 0, 0, gen(2, genocidable), {{attack_passive, damage_stun, 1, 4}}, 50, 30, 0, sound_silent, size_small, poison, poison, breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless | poisonous, neuter | hostile, 0, clr_yellow},  // 157
    {"green mold", mclass_fungus, 1, 0, 9, 0, 0, gen(1, genocidable), {{attack_passive, damage_acid, 4, 6}}, 50, 30, 0, sound_silent, size_small, acid | stoning, 0, breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless | acidic | poisonous, neuter | hostile, 0, clr_green},  // 158
    {"red mold", mclass_fungus, 3, 0, 9, 0, 0, gen(1, genocidable), {{attack_passive, damage_fire, 0, 4}}, 50, 30, 0, sound_silent, size_small, fire | poison, fire | poison, breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless, neuter | hostile, 0, clr_red},  // 159
    {"shrieker", mclass_fungus, 2, 1, 7, 0, 0, gen(1, genocidable), {}, 100, 100, 0, sound_shriek, size_small, poison, poison, no_take | no_eyes | no_hands | no_limbs | no_head | mindless | poisonous, neuter | hostile, 0, clr_magenta},  // 160
    {"violet fungus", mclass_fungus, 3, 1, 7, 0, 0, gen(2, genocidable), {{attack_touch, damage_physical, 1, 4}, {attack_touch, damage_stick, 0, 0}}, 100, 100, 0, sound_silent, size_small, poison, poison, no_take | no_eyes | no_hands | no_limbs | no_head | mindless | poisonous, neuter | hostile, 0, clr_magenta},  // 161
    {"gnome", mclass_gnome, 1, 6, 10, 4, 0, gen(1, genocidable | small_groups), {{attack_weapon, damage_physical, 1, 6}}, 650, 100, 0, sound_humanoid, size_small, 0, 0, humanoid | carnivore | herbivore, no_polymorph | gnome | likes_gold | likes_gems | likes_objects, infravision | infravisible, clr_brown},  // 162
    {"gnome lord", mclass_gnome, 3, 8, 10, 4, 0, gen(2, genocidable), {{attack_weapon, damage_physical, 1, 8}}, 700, 120, 0, sound_humanoid, size_small, 0, 0, humanoid | carnivore | herbivore, gnome | lord | likes_gold | likes_gems | likes_objects, infravision | infravisible, clr_blue},  // 163
    {"gnomish wizard", mclass_gnome, 3, 10, 4, 10, 0, gen(1, genocidable), {{attack_magic, damage_mage_spell, 0, 0}}, 700, 120, 0, sound_humanoid, size_small, 0, 0, humanoid | carnivore | herbivore, gnome | likes_gold | likes_gems | likes_objects | likes_magic, infravision | infravisible, clr_bright_blue},  // 164
    {"gnome king", mclass_gnome, 5, 10, 10, 20, 0, gen(1, genocidable), {{attack_weapon, damage_physical, 2, 6}}, 750, 150, 0, sound_humanoid, size_small, 0, 0, humanoid | carnivore | herbivore, gnome | prince | male | likes_gold | likes_gems | likes_objects, infravision | infravisible, clr_magenta},  // 165
    {"giant", mclass_giant, 6, 6, 0, 0, 2, gen(0, genocidable | not_random), {{attack_weapon, damage_physical, 2, 10}}, 2250, 750, 0, sound_boast, size_huge, 0, 0, humanoid | carnivore | herbivore, giant | strong | throws_boulders | likes_gold | likes_gems | likes_objects, infravision | infravisible, clr_red},  // 166
    {"stone giant", mclass_giant, 6, 6, 0, 0, 2, gen(1, genocidable | small_groups), {{attack_weapon, damage_physical, 2, 10}}, 2250, 750, 0, sound_boast, size_huge, 0, 0, humanoid | carnivore | herbivore, giant | strong | throws_boulders | likes_gems | likes_objects, infravision | infravisible, clr_gray},  // 167
    {"hill giant", mclass_giant, 8, 10, 6, 0, -2, gen(1, genocidable | small_groups), {{attack_weapon, damage_physical, 2, 8}}, 2200, 700, 0, sound_boast, size_huge, 0, 0, humanoid | carnivore | herbivore, giant | strong | throws_boulders | likes_gems | likes_objects, infravision | infravisible, clr_cyan},  // 168
    {"fire giant", mclass_giant, 9, 12, 4, 5, 2, gen(1, genocidable | small_groups), {{attack_weapon, damage_physical, 2, 10}}, 2250, 750, 0, sound_boast, size_huge, fire, fire, humanoid | carnivore | herbivore, giant | hostile | strong | throws_boulders | likes_gems | likes_objects, infravision | infravisible, clr_yellow},  // 169
    {"frost giant", mclass_giant, 10, 12, 3, 10, -3, gen(1, genocidable | small_groups | never_in_hell), {{attack_weapon, damage_physical, 2, 12}}, 2250, 750, 0, sound_boast, size_huge, cold, cold, humanoid | carnivore | herbivore, giant | hostile | strong | throws_boulders | likes_gems | likes_objects, infravision | infravisible, clr_white},  // 170
    {"storm giant", mclass_giant, 16, 12, 3, 10, -3, gen(1, genocidable | small_groups), {{attack_weapon, damage_physical, 2, 12}}, 2250, 750, 0, sound_boast, size_huge, electricity, electricity, humanoid | carnivore | herbivore, giant | strong | throws_boulders | likes_gems | likes_objects, infravision | infravisible, clr_blue},  // 171
    {"ettin", mclass_giant, 10, 12, 3, 0, 0, gen(1, genocidable), {{attack_weapon, damage_physical, 2, 8}, {attack_weapon, damage_physical, 3, 6}}, 1700, 500, 0, sound_grunt, size_huge, 0, 0, humanoid | carnivore | herbivore, hostile | strong | likes_objects, infravision | infravisible, clr_blue},  // 172
    {"titan", mclass_giant, 16, 18, -3, 70, 9, gen(1), {{attack_weapon, damage_physical, 2, 8}, {attack_magic, damage_mage_spell, 0, 0}}, 2300, 900, 0, sound_spell, size_huge, 0, 0, humanoid | carnivore | herbivore, nasty | strong | throws_boulders | likes_gems | likes_objects | likes_magic, infravision | infravisible, clr_magenta},  // 173
    {"minotaur", mclass_giant, 15, 15, 6, 0, 0, gen(0, genocidable), {{attack_claw, damage_physical, 3, 10}, {attack_claw, damage_physical, 3, 10}, {attack_butt, damage_physical, 2, 8}}, 1500, 700, 0, sound_silent, size_large, 0, 0, humanoid | carnivore, male | hostile | strong | likes_objects, infravision | infravisible, clr_brown},  // 174
    {"jabberwock", mclass_jabberwock, 15, 12, -2, 50, 0, gen(1, genocidable), {{attack_bite, damage_physical, 2, 10}, {attack_bite, damage_physical, 2, 10}, {attack_claw, damage_physical, 2, 10}, {attack_claw, damage_physical, 2, 10}}, 1300, 600, 0, sound_burble, size_large, 0, 0, flies | animal | thick_hide | carnivore, hostile | nasty | strong, infravisible, clr_orange},  // 175
    {"Keystone Kop", mclass_kop, 1, 6, 10, 10, 9, gen(0, genocidable | large_groups | not_random), {{attack_weapon, damage_physical, 1, 4}}, 1450, 200, 0, sound_arrest, size_medium, 0, 0, humanoid | carnivore, human | hostile | follows | likes_objects, infravisible, clr_blue},  // 176
    {"Kop Sergeant", mclass_kop, 2, 8, 10, 10, 10, gen(0, genocidable | small_groups | not_random), {{attack_weapon, damage_physical, 1, 6}}, 1450, 200, 0, sound_arrest, size_medium, 0, 0, humanoid | carnivore, human | hostile | follows | likes_objects, infravisible, clr_blue},  // 177
    {"Kop Lieutenant", mclass_kop, 3, 10, 10, 20, 11, gen(0, genocidable | not_random), {{attack_weapon, damage_physical, 1, 8}}, 1450, 200, 0, sound_arrest, size_medium, 0, 0, humanoid | carnivore, human | hostile | follows | likes_objects, infravisible, clr_cyan},  // 178
    {"Kop Kaptain", mclass_kop, 4, 12, 10, 20, 12, gen(0, genocidable | not_random), {{attack_weapon, damage_physical, 2, 6}}, 1450, 200, 0, sound_arrest, size_medium, 0, 0, humanoid | carnivore, human | hostile | follows | likes_objects, infravisible, clr_magenta},  // 179
    {"lich", mclass_lich, 11, 6, 0, 30, -9, gen(1, no_corpse | genocidable), {{attack_touch, damage_cold, 1, 10}, {attack_magic, damage_mage_spell, 0, 0}}, 1200, 100, 0, sound_mumble, size_medium, cold | sleep | poison, 0, breathless | humanoid, undead | hostile | follows | nasty | likes_magic, infravision, clr_brown},  // 180
    {"demilich", mclass_lich, 14, 9, -2, 60, -12, gen(1, no_corpse | genocidable), {{attack_touch, damage_cold, 3, 4}, {attack_magic, damage_mage_spell, 0, 0}}, 1200, 100, 0, sound_mumble, size_medium, cold | sleep | poison, 0, breathless | humanoid, undead | hostile | follows | nasty | likes_magic, infravision, clr_red},  // 181
    {"master lich", mclass_lich, 17, 9, -4, 90, -15, gen(1, no_corpse | genocidable | hell_only), {{attack_touch, damage_cold, 3, 6}, {attack_magic, damage_mage_spell, 0, 0}}, 1200, 100, 0, sound_mumble, size_medium, fire | cold | sleep | poison, 0, breathless | humanoid | sees_invisible, undead | hostile | follows | nasty | likes_magic, covets_book | infravision, clr_magenta},  // 182
    {"arch-lich", mclass_lich, 25, 9, -6, 90, -15, gen(1, no_corpse | genocidable | hell_only), {{attack_touch, damage_cold, 5, 6}, {attack_magic, damage_mage_spell, 0, 0}}, 1200, 100, 0, sound_mumble, size_medium, fire | cold | sleep | electricity | poison, 0, breathless | humanoid | sees_invisible, undead | hostile | follows | nasty | likes_magic, covets_book | infravision, clr_magenta},  // 183
    {"kobold mummy", mclass_mummy, 3, 8, 6, 20, -2, gen(1, genocidable), {{attack_claw, damage_physical, 1, 4}}, 400, 50, 0, sound_silent, size_small, cold | sleep | poison, 0, breathless | mindless | humanoid | poisonous, undead | hostile, infravision, clr_red},  // 184
    {"gnome mummy", mclass_mummy, 4, 10, 6, 20, -3, gen(1, genocidable), {{attack_claw, damage_physical, 1, 6}}, 650, 50, 0, sound_silent, size_small, cold | sleep | poison, 0, breathless | mindless | humanoid | poisonous, undead | gnome | hostile, infravision, clr_brown},  // 185
    {"orc mummy", mclass_mummy, 5, 10, 5, 20, -4, gen(1, genocidable), {{attack_claw, damage_physical, 1, 6}}, 850, 75, 0, sound_silent, size_medium, cold | sleep | poison, 0, breathless | mindless | humanoid | poisonous, undead | orc | hostile, infravision, clr_gray},  // 186
    {"dwarf mummy", mclass_mummy, 5, 10, 5, 20, -4, gen(1, genocidable), {{attack_claw, damage_physical, 1, 6}}, 900, 150, 0, sound_silent, size_medium, cold | sleep | poison, 0, breathless | mindless | humanoid | poisonous, undead | dwarf | hostile, infravision, clr_red},  // 187
    {"elf mummy", mclass_mummy, 6, 12, 4, 30, -5, gen(1, genocidable), {{attack_claw, damage_physical, 2, 4}}, 800, 175, 0, sound_silent, size_medium, cold | sleep | poison, 0, breathless | mindless | humanoid | poisonous, undead | elf | hostile, infravision, clr_green},  // 188
    {"human mummy", mclass_mummy, 6, 12, 4, 30, -5, gen(1, genocidable), {{attack_claw, damage_physical, 2, 4}, {attack_claw, damage_physical, 2, 4}}, 1450, 200, 0, sound_silent, size_medium, cold | sleep | poison, 0, breathless | mindless | humanoid | poisonous, undead | human | hostile, infravision, clr_gray},  // 189
    {"ettin mummy", mclass_mummy, 7, 12, 4, 30, -6, gen(1, genocidable), {{attack_claw, damage_physical, 2, 6}}, 1700, 250, 0, sound_silent, size_huge, cold | sleep | poison, 0, breathless | mindless | humanoid | poisonous, undead | hostile, infravision, clr_blue},  // 190
    {"giant mummy", mclass_mummy, 8, 14, 3, 30, -7, gen(1, genocidable), {{attack_claw, damage_physical, 3, 4}, {attack_claw, damage_physical, 3, 4}}, 2050, 375, 0, sound_silent, size_huge, cold | sleep | poison, 0, breathless | mindless | humanoid | poisonous, undead | giant | hostile, infravision, clr_cyan},  // 191
    {"red naga hatchling", mclass_naga, 3, 10, 6, 0, -4, gen(0, genocidable), {{attack_bite, damage_physical, 1, 4}}, 500, 100, 0, sound_mumble, size_large, fire | poison, fire | poison, no_hands | no_limbs | slithers | carnivore, hostile, infravision, clr_red},  // 192
    {"black naga hatchling", mclass_naga, 3, 10, 6, 0, 4, gen(0, genocidable), {{attack_bite, damage_physical, 1, 4}}, 500, 100, 0, sound_mumble, size_large, poison | acid | stoning, poison, no_hands | no_limbs | slithers | acidic | carnivore, hostile, infravision, clr_black},  // 193
    {"golden naga hatchling", mclass_naga, 3, 10, 6, 0, 5, gen(0, genocidable), {{attack_bite, damage_physical, 1, 4}}, 500, 100, 0, sound_mumble, size_large, poison, poison, no_hands | no_limbs | slithers | carnivore, hostile, infravision, clr_yellow},  // 194
    {"guardian naga hatchling", mclass_naga, 3, 10, 6, 0, 7, gen(0, genocidable), {{attack_bite, damage_physical, 1, 4}}, 500, 100, 0, sound_mumble, size_large, poison, poison, no_hands | no_limbs | slithers | poisonous | carnivore, hostile, infravision, clr_green},  // 195
    {"red naga", mclass_naga, 6, 12, 4, 0, -4, gen(1, genocidable), {{attack_bite, damage_physical, 2, 4}, {attack_breath, damage_fire, 2, 6}}, 2600, 400, 0, sound_mumble, size_huge, fire | poison, fire | poison, no_hands | no_limbs | slithers | lays_eggs | carnivore, hostile, infravision, clr_red},  // 196
    {"black naga", mclass_naga, 8, 10, 2, 10, 4, gen(1, genocidable), {{attack_bite, damage_physical, 2, 6}, {attack_spit, damage_acid, 0, 0}}, 2600, 400, 0, sound_mumble, size_huge, poison | acid | stoning, poison, no_hands | no_limbs | slithers | lays_eggs | acidic | carnivore, hostile, infravision, clr_black},  // 197
    {"golden naga", mclass_naga, 10, 14, 2, 70, 5, gen(1, genocidable), {{attack_bite, damage_physical, 2, 6}, {attack_magic, damage_mage_spell, 4, 6}}, 2600, 400, 0, sound_mumble, size_huge, poison, poison, no_hands | no_limbs | slithers | lays_eggs | carnivore, hostile | likes_magic, infravision, clr_yellow},  // 198
    {"guardian naga", mclass_naga, 12, 16, 0, 50, 7, gen(1, genocidable), {{attack_bite, damage_paralyse, 1, 6}, {attack_spit, damage_poison_str, 1, 6}, {attack_hug, damage_physical, 2, 4}}, 2600, 400, 0, sound_mumble, size_huge, poison, poison, no_hands | no_limbs | slithers | lays_eggs | poisonous | carnivore, hostile, infravision, clr_green},  // 199
    {"ogre", mclass_ogre, 5, 10, 5, 0, -3, gen(1, genocidable | small_groups), {{attack_weapon, damage_physical, 2, 5}}, 1600, 500, 0, sound_grunt, size_large, 0, 0, humanoid | carnivore, hostile | strong | likes_gold | likes_gems | likes_objects, infravision | infravisible, clr_brown},  // 200
    {"ogre lord", mclass_ogre, 7, 12, 3, 30, -5, gen(2, genocidable), {{attack_weapon, damage_physical, 2, 6}}, 1700, 700, 0, sound_grunt, size_large, 0, 0, humanoid | carnivore, lord | hostile | strong | likes_gold | likes_gems | likes_objects, infravision | infravisible, clr_red},  // 201
    {"ogre king", mclass_ogre, 9, 14, 4, 60, -7, gen(2, genocidable), {{attack_weapon, damage_physical, 3, 5}}, 1700, 750, 0, sound_grunt, size_large, 0, 0, humanoid | carnivore, prince | male | hostile | strong | likes_gold | likes_gems | likes_objects, infravision | infravisible, clr_magenta},  // 202
    {"gray ooze", mclass_pudding, 3, 1, 8, 0, 0, gen(2, genocidable), {{attack_bite, damage_rust, 2, 8}}, 500, 250, 0, sound_silent, size_medium, fire | cold | poison | acid | stoning, fire | cold | poison, amorphous | breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless | acidic | poisonous, neuter | hostile, 0, clr_gray},  // 203
    {"brown pudding", mclass_pudding, 5, 3, 8, 0, 0, gen(1, genocidable), {{attack_bite, damage_decay, 0, 0}}, 500, 250, 0, sound_silent, size_medium, cold | electricity | poison | acid | stoning, cold | electricity | poison, amorphous | breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless | acidic | poisonous, neuter | hostile, 0, clr_brown},  // 204
    {"black pudding", mclass_pudding, 10, 8, 6, 0, 0, gen(1, genocidable), {{attack_bite, damage_corrode, 3, 8}, {attack_passive, damage_corrode, 0, 0}}, 900, 250, 0, sound_silent, size_large, cold | electricity | poison | acid | stoning, cold | electricity | poison, amorphous | breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless | regenerates | acidic | poisonous, neuter | hostile | nasty, 0, clr_black},  // 205
    {"green slime", mclass_pudding, 6, 6, 6, 0, 0, gen(1, genocidable | hell_only), {{attack_touch, damage_slime, 1, 4}, {attack_passive, damage_slime, 0, 0}}, 400, 150, 0, sound_silent, size_large, cold | electricity | poison | acid | stoning, 0, amorphous | breathless | no_take | no_eyes | no_hands | no_limbs | no_head | mindless | acidic, no_polymorph | neuter | hostile | nasty, 0, clr_green},  // 206
    {"quantum mechanic", mclass_quantum, 7, 12, 3, 10, 0, gen(3, genocidable), {{attack_claw, damage_teleport, 1, 4}}, 20, 20, 0, sound_humanoid, size_small, poison, poison, humanoid | teleports | carnivore, wanders | likes_magic, infravisible, clr_cyan},  // 207
    {"rust monster", mclass_rust_monster, 5, 18, 2, 0, 0, gen(2, genocidable), {{attack_touch, damage_rust, 0, 0}, {attack_touch, damage_rust, 0, 0}, {attack_passive, damage_rust, 0, 0}}, 1000, 250, 0, sound_silent, size_medium, 0, 0, no_hands | animal | thick_hide | eats_metal, hostile, infravisible, clr_brown},  // 208
    {"disenchanter", mclass_rust_monster, 12, 12, -3, 0, -3, gen(2, genocidable | hell_only), {{attack_claw, damage_disenchant, 4, 4}, {attack_passive, damage_disenchant, 0, 0}}, 750, 200, 0, sound_growl, size_large, 0, 0, no_hands | animal, hostile | nasty, infravisible, clr_blue},  // 209
    {"garter snake", mclass_snake, 1, 8, 8, 0, 0, gen(1, genocidable | large_groups), {{attack_bite, damage_physical, 1, 2}}, 50, 60, 0, sound_hiss, size_tiny, 0, 0, swims | hides_under | no_hands | no_limbs | animal | slithers | lays_eggs | carnivore, hostile, 0, clr_green},  // 210
    {"snake", mclass_snake, 4, 15, 3, 0, 0, gen(2, genocidable), {{attack_bite, damage_poison_str, 1, 6}}, 100, 80, 0, sound_hiss, size_small, poison, poison, swims | hides_under | no_hands | no_limbs | animal | slithers | lays_eggs | poisonous | carnivore, hostile, 0, clr_brown},  // 211
    {"water moccasin", mclass_snake, 4, 15, 3, 0, 0, gen(0, genocidable | large_groups), {{attack_bite, damage_poison_str, 1, 6}}, 150, 80, 0, sound_hiss, size_small, poison, poison, swims | hides_under | no_hands | no_limbs | animal | slithers | lays_eggs | poisonous | carnivore, hostile, 0, clr_red},  // 212
    {"pit viper", mclass_snake, 6, 15, 2, 0, 0, gen(1, genocidable), {{attack_bite, damage_poison_str, 1, 4}, {attack_bite, damage_poison_str, 1, 4}}, 100, 60, 0, sound_hiss, size_medium, poison, poison, swims | hides_under | no_hands | no_limbs | animal | slithers | lays_eggs | poisonous | carnivore, hostile, 0, clr_blue},  // 213
    {"python", mclass_snake, 6, 3, 5, 0, 0, gen(1, genocidable), {{attack_bite, damage_physical, 1, 4}, {attack_touch, damage_physical, 0, 0}, {attack_hug, damage_wrap, 1, 4}, {attack_hug, damage_physical, 2, 4}}, 250, 100, 0, sound_hiss, size_large, 0, 0, swims | no_hands | no_limbs | animal | slithers | lays_eggs | carnivore, hostile, 0, clr_magenta},  // 214
    {"cobra", mclass_snake, 6, 18, 2, 0, 0, gen(1, genocidable), {{attack_bite, damage_poison_str, 2, 4}, {attack_spit, damage_blind, 0, 0}}, 250, 100, 0, sound_hiss, size_medium, poison, poison, swims | hides_under | no_hands | no_limbs | animal | slithers | lays_eggs | poisonous | carnivore, hostile, 0, clr_blue},  // 215
    {"troll", mclass_troll, 7, 12, 4, 0, -3, gen(2, genocidable), {{attack_weapon, damage_physical, 4, 2}, {attack_claw, damage_physical, 4, 2}, {attack_bite, damage_physical, 2, 6}}, 800, 350, 0, sound_grunt, size_large, 0, 0, humanoid | thick_hide | regenerates | carnivore, hostile | strong | likes_objects, infravision | infravisible, clr_brown},  // 216
    {"ice troll", mclass_troll, 9, 10, 2, 20, -3, gen(1, genocidable | never_in_hell), {{attack_weapon, damage_physical, 2, 6}, {attack_claw, damage_cold, 2, 6}, {attack_bite, damage_physical, 2, 6}}, 1000, 300, 0, sound_grunt, size_large, cold, cold, humanoid | thick_hide | regenerates | carnivore, hostile | strong | likes_objects, infravision | infravisible, clr_white},  // 217
    {"rock troll", mclass_troll, 9, 12, 0, 0, -3, gen(1, genocidable), {{attack_weapon, damage_physical, 3, 6}, {attack_claw, damage_physical, 2, 8}, {attack_bite, damage_physical, 2, 6}}, 1200, 300, 0, sound_grunt, size_large, 0, 0, humanoid | thick_hide | regenerates | carnivore, hostile | strong | likes_objects, infravision | infravisible, clr_cyan},  // 218
    {"water troll", mclass_troll, 11, 14, 4, 40, -3, gen(0, genocidable), {{attack_weapon, damage_physical, 2, 8}, {attack_claw, damage_physical, 2, 8}, {attack_bite, damage_physical, 2, 6}}, 1200, 350, 0, sound_grunt, size_large, 0, 0, swims | humanoid | thick_hide | regenerates | carnivore, hostile | strong | likes_objects, infravision | infravisible, clr_blue},  // 219
    {"Olog-hai", mclass_troll, 13, 12, -4, 0, -7, gen(1, genocidable | hell_only), {{attack_weapon, damage_physical, 3, 6}, {attack_claw, damage_physical, 2, 8}, {attack_bite, damage_physical, 2, 6}}, 1500, 400, 0, sound_grunt, size_large, 0, 0, humanoid | thick_hide | regenerates | carnivore, hostile | strong | likes_objects, infravision | infravisible, clr_magenta},  // 220
    {"limber hulk", mclass_umber, 9, 6, 2, 25, 0, gen(2, genocidable), {{attack_claw, damage_physical, 3, 4}, {attack_claw, damage_physical, 3, 4}, {attack_bite, damage_physical, 2, 5}, {attack_gaze, damage_confuse, 0, 0}}, 1200, 500, 0, sound_silent, size_large, 0, 0, tunnels | humanoid | thick_hide | carnivore, hostile | nasty | strong, infravisible, clr_brown},  // 221
    {"vampire", mclass_vampire, 10, 12, 1, 25, -8, gen(1, no_corpse | genocidable | hell_only), {{attack_claw, damage_physical, 1, 6}, {attack_bite, damage_drain_life, 1, 6}}, 1450, 400, 0, sound_vampire, size_medium, sleep | poison, 0, flies | breathless | humanoid | regenerates, undead | hostile | follows, infravision, clr_red},  // 222
    {"vampire lord", mclass_vampire, 12, 14, 0, 50, -9, gen(1, no_corpse | genocidable | hell_only), {{attack_claw, damage_physical, 1, 8}, {attack_bite, damage_drain_life, 1, 8}}, 1450, 400, 0, sound_vampire, size_medium, sleep | poison, 0, flies | breathless | humanoid | regenerates, undead | lord | hostile | follows | nasty, infravision, clr_blue},  // 223
    {"Vlad the Impaler", mclass_vampire, 14, 18, -3, 80, -10, gen(0, no_corpse | not_random | unique), {{attack_weapon, damage_physical, 2, 10}, {attack_bite, damage_drain_life, 1, 12}}, 1450, 400, 0, sound_vampire, size_medium, sleep | poison, 0, flies | breathless | humanoid | regenerates, no_polymorph | undead | prince | male | proper_name | hostile | follows | nasty | likes_objects, covets_candelabrum | waits | infravision, clr_magenta},  // 224
    {"barrow wight", mclass_wraith, 3, 12, 5, 5, -3, gen(1, genocidable), {{attack_weapon, damage_drain_life, 0, 0}, {attack_magic, damage_mage_spell, 0, 0}, {attack_claw, damage_physical, 1, 4}}, 1200, 0, 0, sound_spell, size_medium, cold | sleep | poison, 0, breathless | humanoid, undead | hostile | follows | likes_objects | likes_magic, infravision, clr_gray},  // 225
    {"wraith", mclass_wraith, 6, 12, 4, 15, -6, gen(2, genocidable), {{attack_touch, damage_drain_life, 1, 6}}, 0, 0, 0, sound_silent, size_medium, cold | sleep | poison | stoning, 0, flies | breathless | humanoid | unsolid, undead | hostile | wanders | follows, infravision, clr_black},  // 226
    {"Nazgul", mclass_wraith, 13, 12, 0, 25, -17, gen(1, no_corpse | genocidable), {{attack_weapon, damage_drain_life, 1, 4}, {attack_breath, damage_sleep, 2, 25}}, 1450, 0, 0, sound_spell, size_medium, cold | sleep | poison, 0, flies | breathless | humanoid, no_polymorph | undead | hostile | follows | nasty | likes_objects | likes_magic, infravision, clr_magenta},  // 227
    {"xorn", mclass_xorn, 8, 9, -2, 20, 0, gen(1, genocidable), {{attack_claw, damage_physical, 1, 3}, {attack_claw, damage_physical, 1, 3}, {attack_claw, damage_physical, 1, 3}, {attack_bite, damage_physical, 4, 6}}, 1200, 700, 0, sound_roar, size_medium, fire | cold | stoning, 0, passes_walls | breathless | thick_hide | eats_metal, strong, 0, clr_brown},  // 228
    {"monkey", mclass_ape, 2, 12, 6, 0, 0, gen(1, genocidable), {{attack_claw, damage_steal_item, 0, 0}, {attack_bite, damage_physical, 1, 3}}, 100, 50, 0, sound_growl, size_small, 0, 0, animal | herbivore, 0, infravisible, clr_gray},  // 229
    {"ape", mclass_ape, 4, 12, 6, 0, 0, gen(2, genocidable | small_groups), {{attack_claw, damage_physical, 1, 3}, {attack_claw, damage_physical, 1, 3}, {attack_bite, damage_physical, 1, 6}}, 1100, 500, 0, sound_growl, size_large, 0, 0, animal | herbivore, hostile | strong, infravisible, clr_brown},  // 230
    {"owlbear", mclass_ape, 5, 12, 5, 0, 0, gen(3, genocidable), {{attack_claw, damage_physical, 1, 6}, {attack_claw, damage_physical, 1, 6}, {attack_hug, damage_physical, 2, 8}}, 1700, 700, 0, sound_roar, size_large, 0, 0, animal | carnivore, hostile | strong, infravisible, clr_brown},  // 231
    {"yeti", mclass_ape, 5, 15, 6, 0, 0, gen(2, genocidable), {{attack_claw, damage_physical, 1, 6}, {attack_claw, damage_physical, 1, 6}, {attack_bite, damage_physical, 1, 4}}, 1600, 700, 0, sound_growl, size_large, cold, cold, humanoid | animal | carnivore | herbivore, hostile | strong, infravisible, clr_white},  // 232
    {"carnivorous ape", mclass_ape, 6, 12, 6, 0, 0, gen(1, genocidable), {{attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}, {attack_hug, damage_physical, 1, 8}}, 1250, 550, 0, sound_growl, size_large, 0, 0, animal | carnivore, hostile | strong, infravisible, clr_black},  // 233
    {"sasquatch", mclass_ape, 7, 15, 6, 0, 2, gen(1, genocidable), {{attack_claw, damage_physical, 1, 6}, {attack_claw, damage_physical, 1, 6}, {attack_kick, damage_physical, 1, 8}}, 1550, 750, 0, sound_growl, size_large, 0, 0, humanoid | herbivore, strong, infravisible, clr_gray},  // 234
    {"kobold zombie", mclass_zombie, 0, 6, 10, 0, -2, gen(1, genocidable), {{attack_claw, damage_physical, 1, 4}}, 400, 50, 0, sound_silent, size_small, cold | sleep | poison, 0, breathless | mindless | humanoid | poisonous, undead | hostile, infravision, clr_red},  // 235
    {"gnome zombie", mclass_zombie, 1, 6, 10, 0, -2, gen(1, genocidable), {{attack_claw, damage_physical, 1, 6}}, 650, 50, 0, sound_silent, size_small, cold | sleep | poison, 0, breathless | mindless | humanoid | poisonous, undead | gnome | hostile, infravision, clr_brown},  // 236
    {"orc zombie", mclass_zombie, 2, 6, 9, 0, -3, gen(1, genocidable | small_groups), {{attack_claw, damage_physical, 1, 6}}, 850, 75, 0, sound_silent, size_medium, cold | sleep | poison, 0, breathless | mindless | humanoid | poisonous, undead | orc | hostile, infravision, clr_gray},  // 237
    {"dwarf zombie", mclass_zombie, 2, 6, 9, 0, -3, gen(1, genocidable | small_groups), {{attack_claw, damage_physical, 1, 6}}, 900, 150, 0, sound_silent, size_medium, cold | sleep | poison, 0, breathless | mindless | humanoid | poisonous, undead | dwarf | hostile, infravision, clr_red},  // 238
    {"elf zombie", mclass_zombie, 3, 6, 9, 0, -3, gen(1, genocidable | small_groups), {{attack_claw, damage_physical, 1, 7}}, 800, 175, 0, sound_silent, size_medium, cold | sleep | poison, 0, breathless | mindless | humanoid | poisonous, undead | elf | hostile, infravision, clr_green},  // 239
    {"human zombie", mclass_zombie, 4, 6, 8, 0, -3, gen(1, genocidable | small_groups), {{attack_claw, damage_physical, 1, 8}}, 1450, 200, 0, sound_silent, size_medium, cold | sleep | poison, 0, breathless | mindless | humanoid | poisonous, undead | human | hostile, infravision, clr_white},  // 240
    {"ettin zombie", mclass_zombie, 6, 8, 6, 0, -4, gen(1, genocidable), {{attack_claw, damage_physical, 1, 10}, {attack_claw, damage_physical, 1, 10}}, 1700, 250, 0, sound_silent, size_huge, cold | sleep | poison, 0, breathless | mindless | humanoid | poisonous, undead | hostile, infravision, clr_blue},  // 241
    {"giant zombie", mclass_zombie, 8, 8, 6, 0, -4, gen(1, genocidable), {{attack_claw, damage_physical, 2, 8}, {attack_claw, damage_physical, 2, 8}}, 2050, 375, 0, sound_silent, size_huge, cold | sleep | poison, 0, breathless | mindless | humanoid | poisonous, undead | giant | hostile, infravision, clr_cyan},  // 242
    {"ghoul", mclass_zombie, 3, 6, 4, 0, -2, gen(1, genocidable), {{attack_claw, damage_paralyse, 1, 2}, {attack_claw, damage_physical, 1, 3}}, 400, 50, 0, sound_silent, size_small, cold | sleep | poison, 0, breathless | mindless | humanoid | poisonous, undead | hostile, infravision, clr_black},  // 243
    {"skeleton", mclass_zombie, 12, 8, 4, 0, 0, gen(0, no_corpse | genocidable | not_random), {{attack_weapon, damage_physical, 2, 6}, {attack_touch, damage_slow, 1, 6}}, 300, 5, 0, sound_rattle, size_medium, cold | sleep | poison | stoning, 0, breathless | mindless | humanoid, undead | hostile | likes_objects, infravision, clr_white},  // 244
    {"straw golem", mclass_golem, 3, 12, 10, 0, 0, gen(1, no_corpse), {{attack_claw, damage_physical, 1, 2}, {attack_claw, damage_physical, 1, 2}}, 400, 0, 0, sound_silent, size_large, sleep | poison, 0, breathless | mindless | humanoid, neuter | hostile, 0, clr_yellow},  // 245
    {"paper golem", mclass_golem, 3, 12, 10, 0, 0, gen(1, no_corpse), {{attack_claw, damage_physical, 1, 3}}, 400, 0, 0, sound_silent, size_large, sleep | poison, 0, breathless | mindless | humanoid, neuter | hostile, 0, clr_white},  // 246
    {"rope golem", mclass_golem, 4, 9, 8, 0, 0, gen(1, no_corpse), {{attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}, {attack_hug, damage_wrap, 6, 1}}, 450, 0, 0, sound_silent, size_large, sleep | poison, 0, breathless | mindless | humanoid, neuter | hostile, 0, clr_brown},  // 247
    {"gold golem", mclass_golem, 5, 9, 6, 0, 0, gen(1, no_corpse), {{attack_claw, damage_physical, 2, 3}, {attack_claw, damage_physical, 2, 3}}, 450, 0, 0, sound_silent, size_large, sleep | poison | acid, 0, breathless | mindless | humanoid, neuter | hostile | strong, 0, clr_yellow},  // 248
    {"leather golem", mclass_golem, 6, 3, 6, 0, 0, gen(1, no_corpse), {{attack_claw, damage_physical, 1, 6}, {attack_claw, damage_physical, 1, 6}}, 800, 0, 0, sound_silent, size_large, sleep | poison, 0, breathless | mindless | humanoid, neuter | hostile, 0, clr_brown},  // 249
    {"wood golem", mclass_golem, 7, 3, 4, 0, 0, gen(1, no_corpse), {{attack_claw, damage_physical, 3, 4}}, 900, 0, 0, sound_silent, size_large, cold | sleep | poison, 0, breathless | mindless | humanoid, neuter | hostile | strong, 0, clr_brown},  // 250
    {"flesh golem", mclass_golem, 9, 8, 9, 30, 0, gen(1, no_corpse), {{attack_claw, damage_physical, 2, 8}, {attack_claw, damage_physical, 2, 8}}, 1400, 600, 0, sound_silent, size_large, fire | cold | sleep | electricity | poison, 0, breathless | mindless | humanoid, neuter | hostile | strong, 0, clr_red},  // 251
    {"clay golem", mclass_golem, 11, 7, 7, 40, 0, gen(1, no_corpse), {{attack_claw, damage_physical, 3, 10}}, 1550, 0, 0, sound_silent, size_large, sleep | poison, 0, breathless | mindless | humanoid, neuter | hostile | strong, 0, clr_brown},  // 252
    {"stone golem", mclass_golem, 14, 6, 5, 50, 0, gen(1, no_corpse), {{attack_claw, damage_physical, 3, 8}}, 1900, 0, 0, sound_silent, size_large, sleep | poison | stoning, 0, breathless | mindless | humanoid | thick_hide, neuter | hostile | strong, 0, clr_gray},  // 253
    {"glass golem", mclass_golem, 16, 6, 1, 50, 0, gen(1, no_corpse), {{attack_claw, damage_physical, 2, 8}, {attack_claw, damage_physical, 2, 8}}, 1800, 0, 0, sound_silent, size_large, sleep | poison | acid, 0, breathless | mindless | humanoid, neuter | hostile | strong, 0, clr_cyan},  // 254
    {"iron golem", mclass_golem, 18, 6, 3, 60, 0, gen(1, no_corpse), {{attack_weapon, damage_physical, 4, 10}, {attack_breath, damage_poison_str, 4, 6}}, 2000, 0, 0, sound_silent, size_large, fire | cold | sleep | electricity | poison, 0, breathless | mindless | humanoid | thick_hide, neuter | hostile | strong, 0, clr_cyan},  // 255
    {"human", mclass_human, 0, 12, 10, 0, 0, gen(0, not_random), {{attack_weapon, damage_physical, 1, 6}}, 1450, 400, 0, sound_humanoid, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | strong | likes_objects, infravisible, clr_white},  // 256
    {"wererat", mclass_human, 2, 12, 10, 10, -7, gen(1, genocidable), {{attack_weapon, damage_physical, 2, 4}}, 1450, 400, 0, sound_were, size_medium, poison, 0, humanoid | regenerates | carnivore | herbivore, no_polymorph | were | human | hostile | follows | strong | likes_objects, infravisible, clr_brown},  // 257
    {"werejackal", mclass_human, 2, 12, 10, 10, -7, gen(1, genocidable), {{attack_weapon, damage_physical, 1, 4}}, 1450, 400, 0, sound_were, size_medium, poison, 0, humanoid | regenerates | carnivore | herbivore, no_polymorph | were | human | hostile | follows | strong | likes_objects, infravisible, clr_red},  // 258
    {"werewolf", mclass_human, 5, 12, 10, 20, -7, gen(1, genocidable), {{attack_weapon, damage_physical, 2, 4}}, 1450, 400, 0, sound_were, size_medium, poison, 0, humanoid | regenerates | carnivore | herbivore, no_polymorph | were | human | hostile | follows | strong | likes_objects, infravisible, clr_orange},  // 259
    {"elf", mclass_human, 10, 12, 10, 2, -3, gen(0, not_random), {{attack_weapon, damage_physical, 1, 8}}, 800, 350, 0, sound_humanoid, size_medium, sleep, sleep, humanoid | sees_invisible | carnivore | herbivore, no_polymorph | elf | strong | likes_gems | likes_objects, infravision | infravisible, clr_white},  // 260
    {"Woodland-elf", mclass_human, 4, 12, 10, 10, -5, gen(2, genocidable | small_groups), {{attack_weapon, damage_physical, 2, 4}}, 800, 350, 0, sound_humanoid, size_medium, sleep, sleep, humanoid | sees_invisible | carnivore | herbivore, elf | strong | likes_gems | likes_objects, infravision | infravisible, clr_green},  // 261
    {"Green-elf", mclass_human, 5, 12, 10, 10, -6, gen(2, genocidable | small_groups), {{attack_weapon, damage_physical, 2, 4}}, 800, 350, 0, sound_humanoid, size_medium, sleep, sleep, humanoid | sees_invisible | carnivore | herbivore, elf | strong | likes_gems | likes_objects, infravision | infravisible, clr_bright_green},  // 262
    {"Grey-elf", mclass_human, 6, 12, 10, 10, -7, gen(2, genocidable | small_groups), {{attack_weapon, damage_physical, 2, 6}}, 800, 350, 0, sound_humanoid, size_medium, sleep, sleep, humanoid | sees_invisible | carnivore | herbivore, elf | strong | likes_gems | likes_objects, infravision | infravisible, clr_gray},  // 263
    {"elf-lord", mclass_human, 8, 12, 10, 20, -9, gen(2, genocidable | small_groups), {{attack_weapon, damage_physical, 2, 4}, {attack_weapon, damage_physical, 2, 4}}, 800, 350, 0, sound_humanoid, size_medium, sleep, sleep, humanoid | sees_invisible | carnivore | herbivore, elf | lord | strong | likes_gems | likes_objects, infravision | infravisible, clr_bright_blue},  // 264
    {"Elvenking", mclass_human, 9, 12, 10, 25, -10, gen(1, genocidable), {{attack_weapon, damage_physical, 2, 4}, {attack_weapon, damage_physical, 2, 4}}, 800, 350, 0, sound_humanoid, size_medium, sleep, sleep, humanoid | sees_invisible | carnivore | herbivore, elf | prince | male | strong | likes_gems | likes_objects, infravision | infravisible, clr_magenta},  // 265
    {"doppelganger", mclass_human, 9, 12, 5, 20, 0, gen(1, genocidable), {{attack_weapon, damage_physical, 1, 12}}, 1450, 400, 0, sound_imitate, size_medium, sleep, 0, humanoid | carnivore | herbivore, no_polymorph | human | hostile | strong | likes_objects, infravisible, clr_white},  // 266
    {"nurse", mclass_human, 11, 6, 0, 0, 0, gen(3, genocidable), {{attack_claw, damage_heal, 2, 6}}, 1450, 400, 0, sound_nurse, size_medium, poison, poison, humanoid | carnivore | herbivore, no_polymorph | human | female | strong, infravisible, clr_white},  // 267
    {"shopkeeper", mclass_human, 12, 18, 0, 50, 0, gen(0, not_random), {{attack_weapon, damage_physical, 4, 4}, {attack_weapon, damage_physical, 4, 4}}, 1450, 400, 3308, sound_sell, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | peaceful | strong | likes_objects | likes_magic, infravisible, clr_white},  // 268
    {"guard", mclass_human, 12, 12, 10, 40, 10, gen(0, not_random), {{attack_weapon, damage_physical, 4, 10}}, 1450, 400, 324, sound_guard, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | mercenary | peaceful | strong | likes_objects, infravisible, clr_blue},  // 269
    {"prisoner", mclass_human, 12, 12, 10, 0, 0, gen(0, not_random), {{attack_weapon, damage_physical, 1, 10}}, 1450, 400, 0, sound_humanoid, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | peaceful | strong | likes_objects, stays_close | infravisible, clr_white},  // 270
    {"Oracle", mclass_human, 12, 0, 0, 50, 0, gen(0, not_random | unique), {{attack_passive, damage_magic_missile, 0, 4}}, 1450, 400, 0, sound_oracle, size_medium, 0, 0, humanoid | sees_invisible | carnivore | herbivore, no_polymorph | human | female | peaceful | strong, infravisible, clr_bright_blue},  // 271
    {"aligned priest", mclass_human, 12, 12, 10, 50, 0, gen(0, not_random), {{attack_weapon, damage_physical, 4, 10}, {attack_kick, damage_physical, 1, 4}, {attack_magic, damage_cleric_spell, 0, 0}}, 1450, 400, 6, sound_priest, size_medium, electricity, 0, humanoid | carnivore | herbivore, no_polymorph | human | lord | peaceful | likes_objects, infravisible, clr_white},  // 272
    {"high priest", mclass_human, 25, 15, 7, 70, 0, gen(0, not_random | unique), {{attack_weapon, damage_physical, 4, 10}, {attack_kick, damage_physical, 2, 8}, {attack_magic, damage_cleric_spell, 2, 8}, {attack_magic, damage_cleric_spell, 2, 8}}, 1450, 400, 6, sound_priest, size_medium, fire | sleep | electricity | poison, 0, humanoid | carnivore | herbivore, no_polymorph | human | prince | minion_kind | likes_objects, infravisible, clr_white},  // 273
    {"soldier", mclass_human, 6, 10, 10, 0, -2, gen(1, genocidable | small_groups), {{attack_weapon, damage_physical, 1, 8}}, 1450, 400, 0, sound_soldier, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | mercenary | hostile | follows | strong | likes_gold | likes_objects, infravisible, clr_gray},  // 274
    {"sergeant", mclass_human, 8, 10, 10, 5, -3, gen(1, genocidable | small_groups), {{attack_weapon, damage_physical, 2, 6}}, 1450, 400, 0, sound_soldier, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | mercenary | hostile | follows | strong | likes_gold | likes_objects, infravisible, clr_red},  // 275
    {"lieutenant", mclass_human, 10, 10, 10, 15, -4, gen(1, genocidable), {{attack_weapon, damage_physical, 3, 4}, {attack_weapon, damage_physical, 3, 4}}, 1450, 400, 0, sound_soldier, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | mercenary | hostile | follows | strong | likes_gold | likes_objects, infravisible, clr_green},  // 276
    {"captain", mclass_human, 12, 10, 10, 15, -5, gen(1, genocidable), {{attack_weapon, damage_physical, 4, 4}, {attack_weapon, damage_physical, 4, 4}}, 1450, 400, 0, sound_soldier, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | mercenary | hostile | follows | strong | likes_gold | likes_objects, infravisible, clr_blue},  // 277
    {"watchman", mclass_human, 10, 10, 10, 0, -2, gen(1, genocidable | small_groups | not_random), {{attack_weapon, damage_physical, 1, 8}}, 1450, 400, 0, sound_soldier, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | mercenary | peaceful | strong | likes_objects, infravisible, clr_green},  // 278
    {"watch captain", mclass_human, 12, 10, 10, 15, -4, gen(1, genocidable | not_random), {{attack_weapon, damage_physical, 3, 4}, {attack_weapon, damage_physical, 3, 4}}, 1450, 400, 0, sound_soldier, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | mercenary | peaceful | strong | likes_objects, infravisible, clr_bright_green},  // 279
    {"Medusa", mclass_human, 20, 12, 2, 50, -15, gen(0, not_random | unique), {{attack_weapon, damage_physical, 2, 4}, {attack_claw, damage_physical, 1, 8}, {attack_gaze, damage_stone, 0, 0}, {attack_bite, damage_poison_str, 1, 6}}, 1450, 400, 0, sound_hiss, size_large, poison | stoning, poison, swims | amphibious | humanoid | sees_invisible | poisonous | carnivore | herbivore, no_polymorph | female | proper_name | hostile | nasty | strong | likes_objects | likes_magic, waits | infravisible, clr_bright_green},  // 280
    {"Wizard of Vadova", mclass_human, 30, 12, -8, 100, -128, gen(0, not_random | unique), {{attack_claw, damage_steal_amulet, 2, 12}, {attack_magic, damage_mage_spell, 0, 0}}, 1450, 400, 0, sound_cuss, size_medium, fire | poison, fire | poison, flies | breathless | humanoid | regenerates | sees_invisible | teleports | teleport_control | carnivore | herbivore, no_polymorph | human | prince | male | hostile | nasty | strong | likes_magic, covets_amulet | covets_bell | covets_book | covets_candelabrum | covets_quest_artifact | waits | infravisible, clr_magenta},  // 281
    {"Croesus", mclass_human, 20, 15, 0, 40, 15, gen(0, not_random | unique), {{attack_weapon, damage_physical, 4, 10}}, 1450, 400, 0, sound_humanoid, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | prince | male | proper_name | strong | likes_gold | likes_gems | likes_objects, waits | infravisible, clr_magenta},  // 282
    {"ghost", mclass_ghost, 10, 3, -5, 50, -5, gen(0, no_corpse | not_random), {{attack_touch, damage_physical, 1, 1}}, 1450, 0, 0, sound_silent, size_medium, cold | sleep | disintegration | poison | stoning, 0, flies | passes_walls | breathless | humanoid | unsolid, no_polymorph | undead | hostile | follows, infravision, clr_gray},  // 283
    {"shade", mclass_ghost, 12, 10, 10, 0, 0, gen(0, no_corpse | not_random), {{attack_touch, damage_paralyse, 2, 6}, {attack_touch, damage_slow, 1, 6}}, 1450, 0, 0, sound_wail, size_medium, cold | sleep | disintegration | poison | stoning, 0, flies | passes_walls | breathless | humanoid | unsolid, no_polymorph | undead | hostile | follows, infravision, clr_black},  // 284
    {"water demon", mclass_demon, 8, 12, -4, 30, -7, gen(1, no_corpse | hell_only), {{attack_weapon, damage_physical, 1, 3}, {attack_claw, damage_physical, 1, 3}, {attack_bite, damage_physical, 1, 3}}, 1450, 400, 0, sound_djinni, size_medium, fire | poison, 0, swims | poisonous, demon | hostile | follows | nasty | strong, infravision | infravisible, clr_blue},  // 285
    {"horned devil", mclass_demon, 6, 9, -5, 50, 11, gen(2, no_corpse | hell_only), {{attack_weapon, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}, {attack_bite, damage_physical, 2, 3}, {attack_sting, damage_physical, 1, 3}}, 1450, 400, 0, sound_silent, size_medium, fire | poison, 0, humanoid | poisonous, demon | hostile | follows | nasty | strong | likes_objects, infravision | infravisible, clr_brown},  // 286
    {"succubus", mclass_demon, 6, 12, 0, 70, -9, gen(1, no_corpse), {{attack_bite, damage_seduce_encounter, 0, 0}, {attack_claw, damage_physical, 1, 3}, {attack_claw, damage_physical, 1, 3}}, 1450, 400, 0, sound_seduce, size_medium, fire | poison, 0, flies | humanoid | poisonous, demon | female | hostile | follows | nasty, infravision | infravisible, clr_gray},  // 287
    {"incubus", mclass_demon, 6, 12, 0, 70, -9, gen(1, no_corpse), {{attack_bite, damage_seduce_encounter, 0, 0}, {attack_claw, damage_physical, 1, 3}, {attack_claw, damage_physical, 1, 3}}, 1450, 400, 0, sound_seduce, size_medium, fire | poison, 0, flies | humanoid | poisonous, demon | male | hostile | follows | nasty, infravision | infravisible, clr_gray},  // 288
    {"erinys", mclass_demon, 7, 12, 2, 30, 10, gen(2, no_corpse | hell_only), {{attack_weapon, damage_poison_str, 2, 4}}, 1450, 400, 0, sound_silent, size_medium, fire | poison, 0, flies | humanoid | poisonous, demon | female | hostile | follows | nasty | strong | likes_objects, infravision | infravisible, clr_red},  // 289
    {"barbed devil", mclass_demon, 8, 12, 0, 30, 8, gen(2, no_corpse | hell_only), {{attack_claw, damage_physical, 2, 4}, {attack_claw, damage_physical, 2, 4}, {attack_sting, damage_physical, 3, 4}}, 1450, 400, 0, sound_silent, size_medium, fire | poison, 0, poisonous, demon | hostile | follows | nasty | strong, infravision | infravisible, clr_red},  // 290
    {"marilith", mclass_demon, 7, 12, -6, 80, -12, gen(1, no_corpse | hell_only), {{attack_weapon, damage_physical, 2, 4}, {attack_weapon, damage_physical, 2, 4}, {attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}}, 1450, 400, 0, sound_cuss, size_large, fire | poison, 0, humanoid | slithers | poisonous, demon | female | hostile | follows | nasty | strong | likes_objects, infravision | infravisible, clr_red},  // 291
    {"vrock", mclass_demon, 8, 12, 0, 50, -9, gen(2, no_corpse | hell_only), {{attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}, {attack_bite, damage_physical, 1, 6}}, 1450, 400, 0, sound_silent, size_large, fire | poison, 0, flies | poisonous, demon | hostile | follows | nasty | strong, infravision | infravisible, clr_red},  // 292
    {"hezrou", mclass_demon, 9, 6, -2, 30, -10, gen(2, no_corpse | hell_only), {{attack_claw, damage_physical, 1, 3}, {attack_claw, damage_physical, 1, 3}, {attack_bite, damage_physical, 4, 4}}, 1450, 400, 0, sound_silent, size_large, fire | poison, 0, poisonous, demon | hostile | follows | nasty | strong, infravision | infravisible, clr_red},  // 293
    {"bone devil", mclass_demon, 9, 15, -1, 40, -9, gen(2, no_corpse | hell_only), {{attack_weapon, damage_physical, 3, 4}, {attack_sting, damage_poison_str, 2, 4}}, 1450, 400, 0, sound_silent, size_large, fire | poison, 0, poisonous, demon | hostile | follows | nasty | strong | likes_objects, infravision | infravisible, clr_gray},  // 294
    {"ice devil", mclass_demon, 11, 6, -4, 55, -12, gen(2, no_corpse | hell_only), {{attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}, {attack_bite, damage_physical, 2, 4}, {attack_sting, damage_cold, 3, 4}}, 1450, 400, 0, sound_silent, size_large, fire | cold | poison, 0, poisonous, demon | hostile | follows | nasty | strong, infravision | infravisible, clr_white},  // 295
    {"nalfeshnee", mclass_demon, 11, 9, -1, 65, -11, gen(1, no_corpse | hell_only), {{attack_claw, damage_physical, 1, 4}, {attack_claw, damage_physical, 1, 4}, {attack_bite, damage_physical, 2, 4}, {attack_magic, damage_mage_spell, 0, 0}}, 1450, 400, 0, sound_spell, size_large, fire | poison, 0, flies | poisonous, demon | hostile | follows | nasty | strong | likes_magic, infravision | infravisible, clr_red},  // 296
    {"pit fiend", mclass_demon, 13, 6, -3, 65, -13, gen(2, no_corpse | hell_only), {{attack_weapon, damage_physical, 4, 2}, {attack_weapon, damage_physical, 4, 2}, {attack_hug, damage_physical, 2, 4}}, 1450, 400, 0, sound_growl, size_large, fire | poison, 0, flies | humanoid | poisonous, demon | hostile | follows | nasty | strong | likes_objects, infravision | infravisible, clr_red},  // 297
    {"balrog", mclass_demon, 16, 5, -2, 75, -14, gen(1, no_corpse | hell_only), {{attack_weapon, damage_physical, 8, 4}, {attack_weapon, damage_physical, 4, 6}}, 1450, 400, 0, sound_silent, size_large, fire | poison, 0, flies | humanoid | poisonous, demon | hostile | follows | nasty | strong | likes_objects, infravision | infravisible, clr_red},  // 298
    {"Juiblex", mclass_demon, 50, 3, -7, 65, -15, gen(0, no_corpse | not_random | hell_only | unique), {{attack_engulf, damage_disease, 4, 10}, {attack_spit, damage_acid, 3, 6}}, 1500, 0, 0, sound_gurgle, size_large, fire | poison | acid | stoning, 0, amorphous | amphibious | breathless | regenerates | sees_invisible | acidic | poisonous, no_polymorph | demon | lord | proper_name | hostile | follows | nasty | strong, covets_amulet | waits | infravision | infravisible, clr_bright_green},  // 299
    {"Yeenoghu", mclass_demon, 56, 18, -5, 80, -15, gen(0, no_corpse | not_random | hell_only | unique), {{attack_weapon, damage_physical, 3, 6}, {attack_weapon, damage_confuse, 2, 8}, {attack_claw, damage_paralyse, 1, 6}, {attack_magic, damage_magic_missile, 2, 6}}, 900, 500, 0, sound_grunt, size_large, fire | poison, 0, humanoid | sees_invisible | poisonous, no_polymorph | demon | lord | male | proper_name | hostile | follows | nasty | strong | likes_objects | likes_magic, covets_amulet | waits | infravision | infravisible, clr_magenta},  // 300
    {"Orcus", mclass_demon, 66, 9, -6, 85, -20, gen(0, no_corpse | not_random | hell_only | unique), {{attack_weapon, damage_physical, 3, 6}, {attack_claw, damage_physical, 3, 4}, {attack_claw, damage_physical, 3, 4}, {attack_magic, damage_mage_spell, 8, 6}, {attack_sting, damage_poison_str, 2, 4}}, 1500, 500, 0, sound_cuss, size_huge, fire | poison, 0, flies | humanoid | regenerates | sees_invisible | poisonous, no_polymorph | demon | prince | male | proper_name | hostile | follows | nasty | strong | likes_objects | likes_magic, covets_amulet | covets_book | waits | infravision | infravisible, clr_magenta},  // 301
    {"Geryon", mclass_demon, 72, 3, -3, 75, 15, gen(0, no_corpse | not_random | hell_only | unique), {{attack_claw, damage_physical, 3, 6}, {attack_claw, damage_physical, 3, 6}, {attack_sting, damage_poison_str, 2, 4}}, 1500, 500, 0, sound_bribe, size_huge, fire | poison, 0, flies | slithers | sees_invisible | poisonous, no_polymorph | demon | prince | male | proper_name | hostile | follows | nasty | strong | likes_magic, covets_amulet | infravision | infravisible, clr_magenta},  // 302
    {"Dispater", mclass_demon, 78, 15, -2, 80, 15, gen(0, no_corpse | not_random | hell_only | unique), {{attack_weapon, damage_physical, 4, 6}, {attack_magic, damage_mage_spell, 6, 6}}, 1500, 500, 0, sound_bribe, size_medium, fire | poison, 0, humanoid | regenerates | sees_invisible | poisonous, no_polymorph | demon | prince | male | proper_name | hostile | follows | nasty | strong | likes_objects | likes_magic, covets_amulet | infravision | infravisible, clr_magenta},  // 303
    {"Baalzebub", mclass_demon, 89, 9, -5, 85, 20, gen(0, no_corpse | not_random | hell_only | unique), {{attack_bite, damage_poison_str, 2, 6}, {attack_gaze, damage_stun, 2, 6}}, 1500, 500, 0, sound_bribe, size_large, fire | poison, 0, flies | regenerates | sees_invisible | poisonous, no_polymorph | demon | prince | male | proper_name | hostile | follows | nasty | strong | likes_magic, covets_amulet | infravision | infravisible, clr_magenta},  // 304
    {"Asmodelis", mclass_demon, 105, 12, -7, 90, 20, gen(0, no_corpse | not_random | hell_only | unique), {{attack_claw, damage_physical, 4, 4}, {attack_magic, damage_cold, 6, 6}}, 1500, 500, 0, sound_bribe, size_huge, fire | cold | poison, 0, humanoid | regenerates | sees_invisible | poisonous, no_polymorph | demon | prince | male | proper_name | hostile | follows | nasty | strong | likes_magic, covets_amulet | infravision | infravisible, clr_magenta},  // 305
    {"Demogorgon", mclass_demon, 106, 15, -8, 95, -20, gen(0, no_corpse | not_random | hell_only | unique), {{attack_magic, damage_mage_spell, 8, 6}, {attack_sting, damage_poison_dex, 1, 4}, {attack_claw, damage_disease, 1, 6}, {attack_claw, damage_disease, 1, 6}}, 1500, 500, 0, sound_growl, size_huge, fire | poison, 0, regenerates | sees_invisible | poisonous, no_polymorph | demon | prince | male | proper_name | hostile | follows | nasty | strong | likes_magic, covets_amulet | infravision | infravisible, clr_magenta},  // 306
    {"Death", mclass_demon, 30, 12, -5, 100, 0, gen(0, not_random | unique), {{attack_touch, damage_death, 8, 8}, {attack_touch, damage_death, 8, 8}}, 1450, 1, 0, sound_rider, size_medium, fire | cold | sleep | electricity | poison | stoning, 0, flies | humanoid | regenerates | sees_invisible | teleport_control, no_polymorph | proper_name | hostile | follows | nasty | strong, infravision | infravisible, clr_magenta},  // 307
    {"Pestilence", mclass_demon, 30, 12, -5, 100, 0, gen(0, not_random | unique), {{attack_touch, damage_pestilence, 8, 8}, {attack_touch, damage_pestilence, 8, 8}}, 1450, 1, 0, sound_rider, size_medium, fire | cold | sleep | electricity | poison | stoning, 0, flies | humanoid | regenerates | sees_invisible | teleport_control, no_polymorph | proper_name | hostile | follows | nasty | strong, infravision | infravisible, clr_magenta},  // 308
    {"Famine", mclass_demon, 30, 12, -5, 100, 0, gen(0, not_random | unique), {{attack_touch, damage_famine, 8, 8}, {attack_touch, damage_famine, 8, 8}}, 1450, 1, 0, sound_rider, size_medium, fire | cold | sleep | electricity | poison | stoning, 0, flies | humanoid | regenerates | sees_invisible | teleport_control, no_polymorph | proper_name | hostile | follows | nasty | strong, infravision | infravisible, clr_magenta},  // 309
    {"djinni", mclass_demon, 7, 12, 4, 30, 0, gen(0, no_corpse | not_random), {{attack_weapon, damage_physical, 2, 8}}, 1500, 400, 0, sound_djinni, size_medium, poison | stoning, 0, flies | breathless | humanoid, no_polymorph | male | follows, infravision | infravisible, clr_yellow},  // 310
    {"sandestin", mclass_demon, 13, 12, 4, 60, -5, gen(1, no_corpse | hell_only), {{attack_weapon, damage_physical, 2, 6}, {attack_weapon, damage_physical, 2, 6}}, 1500, 400, 0, sound_silent, size_medium, stoning, 0, breathless, no_polymorph | hostile | follows, infravision | infravisible, clr_gray},  // 311
    {"jellyfish", mclass_sea, 3, 3, 6, 0, 0, gen(1, genocidable), {{attack_sting, damage_poison_str, 3, 3}}, 80, 20, 0, sound_silent, size_small, poison, poison, swims | amphibious | no_eyes | no_hands | no_limbs | animal | slithers | poisonous, hostile, 0, clr_blue},  // 312
    {"piranha", mclass_sea, 5, 12, 4, 0, 0, gen(1, genocidable | small_groups), {{attack_bite, damage_physical, 2, 6}}, 60, 30, 0, sound_silent, size_small, 0, 0, swims | amphibious | no_hands | no_limbs | animal | slithers | carnivore, hostile, 0, clr_red},  // 313
    {"shark", mclass_sea, 7, 12, 2, 0, 0, gen(1, genocidable), {{attack_bite, damage_physical, 5, 6}}, 500, 350, 0, sound_silent, size_large, 0, 0, swims | amphibious | no_hands | no_limbs | animal | slithers | carnivore, hostile, infravisible, clr_gray},  // 314
    {"giant eel", mclass_sea, 5, 9, -1, 0, 0, gen(1, genocidable), {{attack_bite, damage_physical, 3, 6}, {attack_touch, damage_wrap, 0, 0}}, 200, 250, 0, sound_silent, size_huge, 0, 0, swims | amphibious | no_hands | no_limbs | animal | slithers | carnivore, hostile, 0, clr_cyan},  // 315
    {"electric eel", mclass_sea, 7, 10, -3, 0, 0, gen(1, genocidable), {{attack_bite, damage_shock, 4, 6}, {attack_touch, damage_wrap, 0, 0}}, 200, 250, 0, sound_silent, size_huge, electricity, electricity, swims | amphibious | no_hands | no_limbs | animal | slithers | carnivore, hostile, 0, clr_bright_blue},  // 316
    {"kraken", mclass_sea, 20, 3, 6, 0, -3, gen(1, genocidable), {{attack_claw, damage_physical, 2, 4}, {attack_claw, damage_physical, 2, 4}, {attack_hug, damage_wrap, 2, 6}, {attack_bite, damage_physical, 5, 4}}, 1800, 1000, 0, sound_silent, size_huge, 0, 0, swims | amphibious | no_hands | no_limbs | animal | slithers | carnivore, hostile | nasty, 0, clr_red},  // 317
    {"newt", mclass_lizard, 0, 6, 8, 0, 0, gen(5, genocidable), {{attack_bite, damage_physical, 1, 3}}, 10, 20, 0, sound_silent, size_tiny, 0, 0, swims | amphibious | no_hands | animal | lays_eggs | poisonous | carnivore, hostile, 0, clr_yellow},  // 318
    {"gecko", mclass_lizard, 1, 6, 8, 0, 0, gen(5, genocidable), {{attack_bite, damage_physical, 1, 3}}, 10, 20, 0, sound_squeak, size_tiny, 0, 0, no_hands | animal | lays_eggs | carnivore, hostile, 0, clr_cyan},  // 319
    {"iguana", mclass_lizard, 2, 6, 7, 0, 0, gen(5, genocidable), {{attack_bite, damage_physical, 1, 4}}, 30, 30, 0, sound_silent, size_tiny, 0, 0, swims | no_hands | animal | lays_eggs | herbivore, hostile, 0, clr_brown},  // 320
    {"baby crocodile", mclass_lizard, 6, 6, 7, 0, 0, gen(0, genocidable), {{attack_bite, damage_physical, 1, 4}}, 200, 200, 0, sound_silent, size_medium, 0, 0, swims | amphibious | no_hands | animal | thick_hide | carnivore, hostile, 0, clr_brown},  // 321
    {"lizard", mclass_lizard, 5, 6, 6, 10, 0, gen(5, genocidable), {{attack_bite, damage_physical, 1, 5}}, 10, 40, 0, sound_silent, size_tiny, stoning, 0, no_hands | animal | lays_eggs | carnivore, hostile, 0, clr_green},  // 322
    {"chameleon", mclass_lizard, 6, 5, 6, 10, 0, gen(2, genocidable), {{attack_bite, damage_physical, 4, 2}}, 100, 100, 0, sound_silent, size_tiny, 0, 0, no_hands | animal | carnivore, no_polymorph | hostile, 0, clr_brown},  // 323
    {"crocodile", mclass_lizard, 6, 9, 5, 0, 0, gen(1, genocidable), {{attack_bite, damage_physical, 4, 2}, {attack_claw, damage_physical, 1, 12}}, 1450, 400, 0, sound_silent, size_large, 0, 0, swims | amphibious | no_hands | animal | thick_hide | lays_eggs | carnivore, hostile, 0, clr_brown},  // 324
    {"salamander", mclass_lizard, 8, 12, -1, 0, -9, gen(1, genocidable | hell_only), {{attack_weapon, damage_physical, 2, 8}, {attack_touch, damage_fire, 1, 6}, {attack_hug, damage_physical, 2, 6}, {attack_hug, damage_fire, 3, 6}}, 1500, 400, 0, sound_mumble, size_medium, fire, fire, no_hands | animal | poisonous | carnivore, hostile, 0, clr_orange},  // 325
    {"long worm tail", mclass_worm_tail, 0, 0, 0, 0, 0, gen(0, no_corpse | not_random | unique), {}, 0, 0, 0, sound_silent, size_tiny, 0, 0, 0, no_polymorph, 0, clr_brown},  // 326
    {"archeologist", mclass_human, 10, 12, 10, 1, 3, gen(0, not_random), {{attack_weapon, damage_physical, 1, 6}, {attack_weapon, damage_physical, 1, 6}}, 1450, 400, 0, sound_humanoid, size_medium, 0, 0, tunnels | needs_pick | humanoid | carnivore | herbivore, no_polymorph | human | strong | likes_objects, infravisible, clr_white},  // 327
    {"barbarian", mclass_human, 10, 12, 10, 1, 0, gen(0, not_random), {{attack_weapon, damage_physical, 2, 6}, {attack_weapon, damage_physical, 1, 6}}, 1450, 400, 0, sound_humanoid, size_medium, poison, 0, humanoid | carnivore | herbivore, no_polymorph | human | strong | likes_objects, infravisible, clr_white},  // 328
    {"caveman", mclass_human, 10, 12, 10, 0, 1, gen(0, not_random), {{attack_weapon, damage_physical, 2, 4}}, 1450, 400, 0, sound_humanoid, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | male | strong | likes_objects, infravisible, clr_white},  // 329
    {"cavewoman", mclass_human, 10, 12, 10, 0, 1, gen(0, not_random), {{attack_weapon, damage_physical, 2, 4}}, 1450, 400, 0, sound_humanoid, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | female | strong | likes_objects, infravisible, clr_white},  // 330
    {"healer", mclass_human, 10, 12, 10, 1, 0, gen(0, not_random), {{attack_weapon, damage_physical, 1, 6}, {attack_magic, damage_cleric_spell, 0, 0}}, 1450, 400, 0, sound_humanoid, size_medium, poison, 0, humanoid | carnivore | herbivore, no_polymorph | human | strong | likes_objects | likes_magic, infravisible, clr_white},  // 331
    {"knight", mclass_human, 10, 12, 10, 1, 3, gen(0, not_random), {{attack_weapon, damage_physical, 1, 6}, {attack_weapon, damage_physical, 1, 6}}, 1450, 400, 0, sound_humanoid, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | strong | likes_objects, infravisible, clr_white},  // 332
    {"monk", mclass_human, 10, 15, 10, 2, 0, gen(0, not_random), {{attack_claw, damage_physical, 1, 8}, {attack_kick, damage_physical, 1, 8}}, 1450, 400, 0, sound_humanoid, size_medium, sleep, 0, humanoid | carnivore | herbivore, no_polymorph | human | strong | likes_objects, infravisible, clr_white},  // 333
    {"priest", mclass_human, 10, 12, 10, 2, 0, gen(0, not_random), {{attack_weapon, damage_physical, 1, 6}, {attack_magic, damage_cleric_spell, 0, 0}}, 1450, 400, 0, sound_humanoid, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | male | strong | likes_objects | likes_magic, infravisible, clr_white},  // 334
    {"priestess", mclass_human, 10, 12, 10, 2, 0, gen(0, not_random), {{attack_weapon, damage_physical, 1, 6}, {attack_magic, damage_cleric_spell, 0, 0}}, 1450, 400, 0, sound_humanoid, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | female | strong | likes_objects | likes_magic, infravisible, clr_white},  // 335
    {"ranger", mclass_human, 10, 12, 10, 2, -3, gen(0, not_random), {{attack_weapon, damage_physical, 1, 4}, {attack_weapon, damage_physical, 1, 4}}, 1450, 400, 0, sound_humanoid, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | strong | likes_objects, infravisible, clr_white},  // 336
    {"rogue", mclass_human, 10, 12, 10, 1, -3, gen(0, not_random), {{attack_weapon, damage_physical, 1, 6}, {attack_weapon, damage_physical, 1, 6}}, 1450, 400, 0, sound_humanoid, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | strong | likes_gold | likes_gems | likes_objects, infravisible, clr_white},  // 337
    {"samurai", mclass_human, 10, 12, 10, 1, 3, gen(0, not_random), {{attack_weapon, damage_physical, 1, 8}, {attack_weapon, damage_physical, 1, 8}}, 1450, 400, 0, sound_humanoid, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | strong | likes_objects, infravisible, clr_white},  // 338
    {"tourist", mclass_human, 10, 12, 10, 1, 0, gen(0, not_random), {{attack_weapon, damage_physical, 1, 4}, {attack_weapon, damage_physical, 1, 4}}, 1450, 400, 0, sound_humanoid, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | strong | likes_objects | likes_magic, infravisible, clr_white},  // 339
    {"valkyrie", mclass_human, 10, 12, 10, 1, -1, gen(0, not_random), {{attack_weapon, damage_physical, 1, 8}, {attack_weapon, damage_physical, 1, 8}}, 1450, 400, 0, sound_humanoid, size_medium, cold, 0, humanoid | carnivore | herbivore, no_polymorph | human | female | strong | likes_objects, infravisible, clr_white},  // 340
    {"wizard", mclass_human, 10, 12, 10, 3, 0, gen(0, not_random), {{attack_weapon, damage_physical, 1, 6}, {attack_magic, damage_mage_spell, 0, 0}}, 1450, 400, 0, sound_humanoid, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | strong | likes_objects | likes_magic, infravisible, clr_white},  // 341
    {"Lord Carnarvon", mclass_human, 20, 12, 0, 30, 20, gen(0, not_random | unique), {{attack_weapon, damage_physical, 1, 6}}, 1450, 400, 0, sound_leader, size_medium, 0, 0, tunnels | needs_pick | humanoid | carnivore | herbivore, no_polymorph | human | male | proper_name | peaceful | strong | likes_objects | likes_magic, stays_close | infravisible, clr_magenta},  // 342
    {"Pelias", mclass_human, 20, 12, 0, 30, 0, gen(0, not_random | unique), {{attack_weapon, damage_physical, 2, 6}, {attack_weapon, damage_physical, 1, 6}}, 1450, 400, 0, sound_leader, size_medium, poison, 0, humanoid | carnivore | herbivore, no_polymorph | human | male | proper_name | peaceful | strong | likes_objects, stays_close | infravisible, clr_magenta},  // 343
    {"Shaman Karnov", mclass_human, 20, 12, 0, 30, 20, gen(0, not_random | unique), {{attack_weapon, damage_physical, 2, 4}}, 1450, 400, 0, sound_leader, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | male | proper_name | peaceful | strong | likes_objects, stays_close | infravisible, clr_magenta},  // 344
    {"Hippocrates", mclass_human, 20, 12, 0, 40, 0, gen(0, not_random | unique), {{attack_weapon, damage_physical, 1, 6}, {attack_magic, damage_cleric_spell, 8, 6}}, 1450, 400, 0, sound_leader, size_medium, poison, 0, humanoid | carnivore | herbivore, no_polymorph | human | male | proper_name | peaceful | strong | likes_objects | likes_magic, stays_close | infravisible, clr_magenta},  // 345
    {"King Arthur", mclass_human, 20, 12, 0, 40, 20, gen(0, not_random | unique), {{attack_weapon, damage_physical, 1, 6}, {attack_weapon, damage_physical, 1, 6}}, 1450, 400, 0, sound_leader, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | male | proper_name | peaceful | strong | likes_objects, stays_close | infravisible, clr_magenta},  // 346
    {"Grand Master", mclass_human, 25, 15, 0, 70, 0, gen(0, not_random | unique), {{attack_claw, damage_physical, 4, 10}, {attack_kick, damage_physical, 2, 8}, {attack_magic, damage_cleric_spell, 2, 8}, {attack_magic, damage_cleric_spell, 2, 8}}, 1450, 400, 0, sound_leader, size_medium, fire | sleep | electricity | poison, 0, humanoid | carnivore | herbivore, no_polymorph | human | male | peaceful | strong | likes_objects | likes_magic, stays_close | infravisible, clr_black},  // 347
    {"Arch Priest", mclass_human, 25, 15, 7, 70, 0, gen(0, not_random | unique), {{attack_weapon, damage_physical, 4, 10}, {attack_kick, damage_physical, 2, 8}, {attack_magic, damage_cleric_spell, 2, 8}, {attack_magic, damage_cleric_spell, 2, 8}}, 1450, 400, 0, sound_leader, size_medium, fire | sleep | electricity | poison, 0, humanoid | carnivore | herbivore, no_polymorph | human | male | peaceful | strong | likes_objects | likes_magic, stays_close | infravisible, clr_white},  // 348
    {"Orion", mclass_human, 20, 15, 0, 30, 0, gen(0, not_random | unique), {{attack_weapon, damage_physical, 1, 6}}, 2200, 700, 0, sound_leader, size_huge, 0, 0, amphibious | humanoid | carnivore | herbivore, no_polymorph | human | male | proper_name | peaceful | strong | likes_objects, stays_close | infravisible, clr_magenta},  // 349
    {"Master of Thieves", mclass_human, 20, 12, 0, 30, -20, gen(0, not_random | unique), {{attack_weapon, damage_physical, 2, 6}, {attack_weapon, damage_physical, 2, 6}, {attack_claw, damage_steal_item, 2, 4}}, 1450, 400, 0, sound_leader, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | male | peaceful | strong | likes_gold | likes_gems | likes_objects, stays_close | infravisible, clr_magenta},  // 350
    {"Lord Sato", mclass_human, 20, 12, 0, 30, 20, gen(0, not_random | unique), {{attack_weapon, damage_physical, 1, 8}, {attack_weapon, damage_physical, 1, 6}}, 1450, 400, 0, sound_leader, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | male | proper_name | peaceful | strong | likes_objects, stays_close | infravisible, clr_magenta},  // 351
    {"Twoflower", mclass_human, 20, 12, 10, 20, 0, gen(0, not_random | unique), {{attack_weapon, damage_physical, 1, 6}, {attack_weapon, damage_physical, 1, 6}}, 1450, 400, 0, sound_leader, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | male | proper_name | peaceful | strong | likes_objects | likes_magic, stays_close | infravisible, clr_magenta},  // 352
    {"Norn", mclass_human, 20, 12, 0, 80, 0, gen(0, not_random | unique), {{attack_weapon, damage_physical, 1, 8}, {attack_weapon, damage_physical, 1, 6}}, 1450, 400, 0, sound_leader, size_medium, cold, 0, humanoid | carnivore | herbivore, no_polymorph | female | peaceful | strong | likes_objects, stays_close | infravisible, clr_magenta},  // 353
    {"Neferet the Green", mclass_human, 20, 12, 0, 60, 0, gen(0, not_random | unique), {{attack_weapon, damage_physical, 1, 6}, {attack_magic, damage_mage_spell, 2, 8}}, 1450, 400, 0, sound_leader, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | female | proper_name | peaceful | strong | likes_objects | likes_magic, stays_close | infravisible, clr_green},  // 354
    {"Minion of Huhetotl", mclass_demon, 16, 12, -2, 75, -14, gen(0, no_corpse | not_random | unique), {{attack_weapon, damage_physical, 8, 4}, {attack_weapon, damage_physical, 4, 6}, {attack_magic, damage_mage_spell, 0, 0}, {attack_claw, damage_steal_amulet, 2, 6}}, 1450, 400, 0, sound_nemesis, size_large, fire | poison | stoning, 0, flies | sees_invisible | poisonous, no_polymorph | demon | hostile | follows | nasty | strong | likes_objects, covets_quest_artifact | waits | infravision | infravisible, clr_red},  // 355
    {"Thoth Amon", mclass_human, 16, 12, 0, 10, -14, gen(0, not_random | unique), {{attack_weapon, damage_physical, 1, 6}, {attack_magic, damage_mage_spell, 0, 0}, {attack_magic, damage_mage_spell, 0, 0}, {attack_claw, damage_steal_amulet, 1, 4}}, 1450, 400, 0, sound_nemesis, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | male | proper_name | hostile | follows | nasty | strong | likes_objects | likes_magic, covets_quest_artifact | waits | infravisible, clr_black},  // 356
    {"Chromatic Dragon", mclass_dragon, 16, 12, 0, 30, -14, gen(0, not_random | unique), {{attack_breath, damage_random_breath, 6, 8}, {attack_magic, damage_mage_spell, 0, 0}, {attack_claw, damage_steal_amulet, 2, 8}, {attack_bite, damage_physical, 4, 8}, {attack_bite, damage_physical, 4, 8}, {attack_sting, damage_physical, 1, 6}}, 4500, 1700, 0, sound_nemesis, size_gigantic, fire | cold | sleep | disintegration | electricity | poison | acid | stoning, fire | cold | sleep | disintegration | electricity | poison, flies | no_hands | thick_hide | sees_invisible | carnivore, no_polymorph | hostile | follows | nasty | strong | likes_gold | likes_gems, covets_quest_artifact | waits | infravision | infravisible, clr_magenta},  // 357
    {"Cyclops", mclass_giant, 18, 12, 0, 0, -15, gen(0, not_random | unique), {{attack_weapon, damage_physical, 4, 8}, {attack_weapon, damage_physical, 4, 8}, {attack_claw, damage_steal_amulet, 2, 6}}, 1900, 700, 0, sound_nemesis, size_huge, poison, poison, humanoid | carnivore | herbivore, no_polymorph | giant | male | hostile | follows | nasty | strong | throws_boulders | likes_gems | likes_objects, covets_quest_artifact | waits | infravision | infravisible, clr_gray},  // 358
    {"Ixoth", mclass_dragon, 15, 12, -1, 20, -14, gen(0, not_random | unique), {{attack_breath, damage_fire, 8, 6}, {attack_bite, damage_physical, 4, 8}, {attack_magic, damage_mage_spell, 0, 0}, {attack_claw, damage_physical, 2, 4}, {attack_claw, damage_steal_amulet, 2, 4}}, 4500, 1600, 0, sound_nemesis, size_gigantic, fire, fire, flies | no_hands | thick_hide | sees_invisible | carnivore, no_polymorph | male | proper_name | hostile | follows | nasty | strong | likes_gold | likes_gems, covets_quest_artifact | waits | infravision | infravisible, clr_red},  // 359
    {"Master Kaen", mclass_human, 25, 12, -8, 10, -20, gen(0, not_random | unique), {{attack_claw, damage_physical, 16, 2}, {attack_claw, damage_physical, 16, 2}, {attack_magic, damage_cleric_spell, 0, 0}, {attack_claw, damage_steal_amulet, 1, 4}}, 1450, 400, 0, sound_nemesis, size_medium, poison, poison, humanoid | carnivore | herbivore, no_polymorph | human | male | proper_name | hostile | follows | nasty | strong | likes_objects | likes_magic, covets_quest_artifact | waits | infravisible, clr_cyan},  // 360
    {"Nalzok", mclass_demon, 16, 12, -2, 85, -20, gen(0, no_corpse | not_random | unique), {{attack_weapon, damage_physical, 8, 4}, {attack_weapon, damage_physical, 4, 6}, {attack_magic, damage_mage_spell, 0, 0}, {attack_claw, damage_steal_amulet, 2, 6}}, 1450, 400, 0, sound_nemesis, size_large, fire | poison, 0, poisonous, no_polymorph | demon | male | proper_name | hostile | follows | nasty | strong | likes_objects, covets_quest_artifact | waits | infravision | infravisible, clr_red},  // 361
    {"Scorpius", mclass_spider, 15, 12, 10, 0, -15, gen(0, not_random | unique), {{attack_claw, damage_physical, 2, 6}, {attack_claw, damage_steal_amulet, 2, 6}, {attack_sting, damage_disease, 1, 4}}, 750, 350, 0, sound_nemesis, size_huge, poison, poison, animal | thick_hide | poisonous | carnivore, no_polymorph | proper_name | hostile | follows | nasty, covets_quest_artifact | waits, clr_magenta},  // 362
    {"Master Assassin", mclass_human, 15, 12, 0, 30, 18, gen(0, not_random | unique), {{attack_weapon, damage_poison_str, 2, 6}, {attack_weapon, damage_physical, 2, 8}, {attack_claw, damage_steal_amulet, 2, 6}}, 1450, 400, 0, sound_nemesis, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | male | hostile | follows | nasty | strong | likes_objects, covets_quest_artifact | waits | infravisible, clr_black},  // 363
    {"Ashikaga Takauji", mclass_human, 15, 12, 0, 40, -13, gen(0, not_random | unique), {{attack_weapon, damage_physical, 2, 6}, {attack_weapon, damage_physical, 2, 6}, {attack_claw, damage_steal_amulet, 2, 6}}, 1450, 400, 0, sound_nemesis, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | male | proper_name | hostile | follows | nasty | strong | likes_objects, covets_quest_artifact | waits | infravisible, clr_magenta},  // 364
    {"Lord Surtur", mclass_giant, 15, 12, 2, 50, 12, gen(0, not_random | unique), {{attack_weapon, damage_physical, 2, 10}, {attack_weapon, damage_physical, 2, 10}, {attack_claw, damage_steal_amulet, 2, 6}}, 2250, 850, 0, sound_nemesis, size_huge, fire, fire, humanoid | carnivore | herbivore, no_polymorph | giant | male | proper_name | hostile | follows | nasty | strong | throws_boulders | likes_gems | likes_objects, covets_quest_artifact | waits | infravision | infravisible, clr_magenta},  // 365
    {"Dark One", mclass_human, 15, 12, 0, 80, -10, gen(0, not_random | unique), {{attack_weapon, damage_physical, 1, 6}, {attack_weapon, damage_physical, 1, 6}, {attack_claw, damage_steal_amulet, 1, 4}, {attack_magic, damage_mage_spell, 0, 0}}, 1450, 400, 0, sound_nemesis, size_medium, 0, 0, humanoid | sees_invisible | carnivore | herbivore, no_polymorph | male | hostile | follows | nasty | strong | likes_objects | likes_magic, covets_quest_artifact | waits | infravisible, clr_black},  // 366
    {"student", mclass_human, 5, 12, 10, 10, 3, gen(0, not_random), {{attack_weapon, damage_physical, 1, 6}}, 1450, 400, 0, sound_guardian, size_medium, 0, 0, tunnels | needs_pick | humanoid | carnivore | herbivore, no_polymorph | human | peaceful | strong | likes_objects, infravisible, clr_white},  // 367
    {"chieftain", mclass_human, 5, 12, 10, 10, 0, gen(0, not_random), {{attack_weapon, damage_physical, 1, 6}}, 1450, 400, 0, sound_guardian, size_medium, poison, 0, humanoid | carnivore | herbivore, no_polymorph | human | male | peaceful | strong | likes_objects, infravisible, clr_white},  // 368
    {"neanderthal", mclass_human, 5, 12, 10, 10, 1, gen(0, not_random), {{attack_weapon, damage_physical, 2, 4}}, 1450, 400, 0, sound_guardian, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | peaceful | strong | likes_objects, infravisible, clr_white},  // 369
    {"attendant", mclass_human, 5, 12, 10, 10, 3, gen(0, not_random), {{attack_weapon, damage_physical, 1, 6}}, 1450, 400, 0, sound_guardian, size_medium, poison, 0, humanoid | carnivore | herbivore, no_polymorph | human | peaceful | strong | likes_objects, infravisible, clr_white},  // 370
    {"page", mclass_human, 5, 12, 10, 10, 3, gen(0, not_random), {{attack_weapon, damage_physical, 1, 6}}, 1450, 400, 0, sound_guardian, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | male | peaceful | strong | likes_objects, infravisible, clr_white},  // 371
    {"abbot", mclass_human, 5, 12, 10, 20, 0, gen(0, not_random), {{attack_claw, damage_physical, 8, 2}, {attack_kick, damage_stun, 3, 2}, {attack_magic, damage_cleric_spell, 0, 0}}, 1450, 400, 0, sound_guardian, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | male | peaceful | strong | likes_objects | likes_magic, infravisible, clr_white},  // 372
    {"acolyte", mclass_human, 5, 12, 10, 20, 0, gen(0, not_random), {{attack_weapon, damage_physical, 1, 6}, {attack_magic, damage_cleric_spell, 0, 0}}, 1450, 400, 0, sound_guardian, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | peaceful | strong | likes_objects | likes_magic, infravisible, clr_white},  // 373
    {"hunter", mclass_human, 5, 12, 10, 10, -7, gen(0, not_random), {{attack_weapon, damage_physical, 1, 4}}, 1450, 400, 0, sound_guardian, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | peaceful | strong | likes_objects, infravisible, clr_white},  // 374
    {"thug", mclass_human, 5, 12, 10, 10, -3, gen(0, not_random), {{attack_weapon, damage_physical, 1, 6}, {attack_weapon, damage_physical, 1, 6}}, 1450, 400, 0, sound_guardian, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | peaceful | strong | likes_gold | likes_gems | likes_objects, infravisible, clr_white},  // 375
    {"ninja", mclass_human, 5, 12, 10, 10, 3, gen(0, not_random), {{attack_weapon, damage_physical, 1, 8}}, 1450, 400, 0, sound_humanoid, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | hostile | strong | likes_objects, infravisible, clr_white},  // 376
    {"roshi", mclass_human, 5, 12, 10, 10, 3, gen(0, not_random), {{attack_weapon, damage_physical, 1, 8}}, 1450, 400, 0, sound_guardian, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | male | peaceful | strong | likes_objects, infravisible, clr_white},  // 377
    {"guide", mclass_human, 5, 12, 10, 20, 0, gen(0, not_random), {{attack_weapon, damage_physical, 1, 6}, {attack_magic, damage_mage_spell, 0, 0}}, 1450, 400, 0, sound_guardian, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | peaceful | strong | likes_objects | likes_magic, infravisible, clr_white},  // 378
    {"warrior", mclass_human, 5, 12, 10, 10, -1, gen(0, not_random), {{attack_weapon, damage_physical, 1, 8}, {attack_weapon, damage_physical, 1, 8}}, 1450, 400, 0, sound_guardian, size_medium, cold, 0, humanoid | carnivore | herbivore, no_polymorph | human | female | peaceful | strong | likes_objects, infravisible, clr_white},  // 379
    {"apprentice", mclass_human, 5, 12, 10, 30, 0, gen(0, not_random), {{attack_weapon, damage_physical, 1, 6}, {attack_magic, damage_mage_spell, 0, 0}}, 1450, 400, 0, sound_guardian, size_medium, 0, 0, humanoid | carnivore | herbivore, no_polymorph | human | peaceful | strong | likes_objects | likes_magic, infravisible, clr_white},  // 380
    {nullptr, 0, 0, 0, 0, 0, 0, 0, {}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // the end
};
// The array above has no written size, so its length is the number of rows really typed in, and a
// lost or doubled row stops the build here. With a written size, missing rows would be filled with
// zeros without a word. The extra one is the end row with the null name: kinds 0 to 380 make 381
// rows, and the end row at index 381 makes 382.
static_assert(sizeof kind_rows_as_made / sizeof kind_rows_as_made[0] == monster_kind_count + 1);

// Wraps the array in a struct because C++ can neither return a bare array from a function nor
// assign one array to another. With the wrapper, copy_of_rows_as_made can hand back a whole table
// by value, and restore_kinds_as_made can replace the game's table with one assignment.
struct kind_table {
    // The kind number is the index. The last element, at index monster_kind_count, is the end row
    // and no kind, so code that walks the rows can stop either at the count or at the null name.
    // The size has to stay the same as that of the rows as made, or the copy loop below would run
    // past one of the two.
    monster_kind rows[monster_kind_count + 1];
};
// Builds a fresh table from the constant rows. It is constexpr because it serves twice: the
// compiler runs it to give game_kinds its first contents, and the program runs it again at each
// restore. It reads only constant data and never game_kinds, so the result is the same however
// much the game's copy has been changed in the meantime.
constexpr kind_table copy_of_rows_as_made() {
    // The braces give every row a value before the loop starts, so no member is left indeterminate
    // while the compiler evaluates this function. The loop then overwrites each of these zeroed
    // rows.
    kind_table t{};
    // The test is <= and not <, so that the end row at index monster_kind_count is copied along
    // with the kinds and the copy ends with the same mark as the rows it came from. With 381
    // kinds, k runs from 0 to 381. Each assignment copies a whole row, attacks included; the name
    // is copied as a pointer, so both tables refer to the same text.
    for (int k = 0; k <= monster_kind_count; ++k) t.rows[k] = kind_rows_as_made[k];
    // The table leaves by value, so the caller owns a copy of its own and later writes to it
    // cannot reach the constant rows.
    return t;
}
// The game's copy: the role chosen marks its quest's kinds in it (the
// sound, flags and alignment of apply_role_choice), so it is made again from
// the rows above whenever a role is applied.
constinit kind_table game_kinds = copy_of_rows_as_made();

}  // namespace

// The name the rest of the program uses is a reference to the rows inside game_kinds, not another
// table. A change made by one of the setters below is therefore seen at once by everyone who reads
// monster_kinds, and a write through this name changes the game's table too. The reference keeps
// the array's full length in its type, end row included, so sizeof and range loops cover 382 rows,
// one more than there are kinds.
monster_kind (&monster_kinds)[monster_kind_count + 1] = game_kinds.rows;

// Puts every row back, which undoes all changes made by the three setters below and any made
// directly through monster_kinds. It has to come before the changes for a role and not after them,
// or it would wipe them out again. The assignment overwrites the rows where they stand: the
// monster_kinds reference and pointers to single rows stay valid, but what they point at may hold
// other values afterwards. Calling it twice in a row does no harm, since the source never changes.
void restore_kinds_as_made() { game_kinds = copy_of_rows_as_made(); }

// Changes the sound of one kind in the game's copy, for all monsters that look their sound up by
// that kind. The change lasts until the next restore_kinds_as_made. A kind number that
// valid_kind_number refuses is passed over without any report, so a caller that needs to know has
// to test the number itself.
void set_kind_sound(int kind, int sound) {
    // The number is tested before the table is indexed, since a bad index would write outside the
    // rows. The sound is stored in eight bits: values from 0 to 255 are kept as they are, while a
    // larger one loses its upper bits, so that 256 would be stored as 0. Callers should pass one
    // of the sound_ constants.
    if (valid_kind_number(kind)) game_kinds.rows[kind].sound = static_cast<uint8_t>(sound);
}

// Turns flag bits of one kind on and off together, leaving the bits named in neither mask as they
// were. The word picks flags1, flags2 or flags3. Clearing is done after setting, so a bit given in
// both masks ends up off. With the bits 0101, a set mask of 0010 and a clear mask of 0001, the
// word becomes 0111 and then 0110. Pass 0 for a mask that is not wanted. Like the other setters it
// works on the game's copy, and the next restore undoes it.
void change_kind_flags(int kind, int word, uint32_t set, uint32_t clear) {
    // This has to come before the next line, which would otherwise bind a reference to a row that
    // does not exist. As in the other setters, a refused number leaves the table untouched and is
    // not reported.
    if (!valid_kind_number(kind)) return;
    // A reference, not a copy of the row: the assignments in the switch must land in game_kinds
    // itself, where monster_kinds shows them. A local copy would take the changes and lose them at
    // the end of the function.
    monster_kind &k = game_kinds.rows[kind];
    // The caller has to pair the word with masks from the matching namespace: mf1 bits with word
    // 1, mf2 bits with word 2 and mf3 bits with word 3. The masks are plain integers, so the
    // compiler cannot notice a mix-up, and a mask used with the wrong word would change whatever
    // flags have the same bits there. To make a kind peaceful, for example, the word is 2, with
    // peaceful in the set mask and hostile in the clear mask.
    switch (word) {
        // The brackets decide the order. The new bits are joined first and the unwanted ones
        // removed from the result, which is why the clear mask wins over the set mask. Here the
        // bits describe the body and abilities, such as flies, no_hands or regenerates.
        case 1: k.flags1 = (k.flags1 | set) & ~clear; break;
        // The same steps for the second word, whose bits cover what the kind is and how it
        // behaves, such as undead, hostile, peaceful or likes_gold. Setting peaceful does not
        // remove hostile by itself; opposite flags are separate bits, and the caller has to name
        // the one to clear.
        case 2: k.flags2 = (k.flags2 | set) & ~clear; break;
        // This word is only 16 bits wide while the masks have 32, so the sum is done in 32 bits
        // and the cast cuts it back. Bits of the set mask above the lowest sixteen are dropped
        // here and never reach the row. The clear mask needs no such care, as its upper bits have
        // nothing to clear.
        case 3: k.flags3 = static_cast<uint16_t>((k.flags3 | set) & ~clear); break;
        // A word other than 1, 2 or 3 changes nothing and is not reported, in line with the silent
        // handling of a bad kind number above.
        default: break;
    }
}

// Changes the alignment of one kind in the game's copy until the next restore. The value must fit
// a signed byte, from -128 to 127. The rows as made already use the lowest possible value, -128,
// for the Wizard of Vadova, and their highest is 20, so there is no room below the table's own
// minimum. A refused kind number is ignored.
void set_kind_alignment(int kind, int alignment) {
    // Nothing is clamped on the way into the signed byte: a value out of range wraps round, so 200
    // would be stored as -56 and turn a strongly positive alignment into a negative one. A caller
    // that adds to or negates an alignment has to keep the result in range first; negating -128
    // gives 128, which does not fit and wraps back to -128.
    if (valid_kind_number(kind)) game_kinds.rows[kind].alignment = static_cast<int8_t>(alignment);
}

namespace {
// Compares two C strings while compiling; the library's strcmp is not constexpr and could not be
// used in the static_assert below. The loop moves both pointers on as long as the characters agree
// and the first text has not ended, so it cannot run past the end of either. Neither argument may
// be null, which is why the end row's name must not be passed in. Capitals count: "Angel" and
// "angel" differ.
constexpr bool same_text(const char *a, const char *b) {
    while (*a && *a == *b) ++a, ++b;
    // The loop stops either at the first difference or at the end of the first text. The two
    // characters can be equal here only when both are the closing zero, so a text that merely
    // begins the other is not taken as the same. For "elf" and "elf-lord" the loop stops with a
    // zero against '-', which gives false; "Grey-elf" and "Green-elf" already part at the fourth
    // letter.
    return *a == *b;
}

// Every kind constant names the row it stands for.
struct kind_constant {
    // An mk_ constant, used directly as the index into the rows as made. There is no range test,
    // and none is needed: the check runs while compiling, where reading outside an array is an
    // error and not undefined behaviour at run time.
    int kind;
    // The exact text expected in the row, capitals and hyphens included. A name does not always
    // point to a single row: "wererat", "werejackal" and "werewolf" each occur twice, once in
    // animal form and once among the humans. "wererat" is row 90 and also row 257, with the
    // constants mk_wererat and mk_human_wererat. It is the number that identifies a kind, and code
    // that looks a kind up by name has to decide which of the two it wants.
    const char *name;
};
// Ties the numbers behind the mk_ constants to the rows, since the constants are defined apart
// from the table and nothing else here links them. The entries follow the table's order for ease
// of reading, but the check goes by each entry's own number and does not depend on that order. A
// new kind needs its constant, its row, an entry here, a value in kind_difficulty at the same
// position, one more in its class's kind count and a higher monster_kind_count.
constexpr kind_constant kind_constant_names[] = {
    {mk_giant_ant, "giant ant"},
    {mk_killer_bee, "killer bee"},
    {mk_soldier_ant, "soldier ant"},
    {mk_fire_ant, "fire ant"},
    {mk_giant_beetle, "giant beetle"},
    {mk_queen_bee, "queen bee"},
    {mk_acid_blob, "acid blob"},
    {mk_quivering_blob, "quivering blob"},
    {mk_gelatinous_cube, "gelatinous cube"},
    {mk_chickatrice, "chickatrice"},
    {mk_cockatrice, "cockatrice"},
    {mk_pyrolisk, "pyrolisk"},
    {mk_jackal, "jackal"},
    {mk_fox, "fox"},
    {mk_coyote, "coyote"},
    {mk_werejackal, "werejackal"},
    {mk_little_dog, "little dog"},
    {mk_dog, "dog"},
    {mk_large_dog, "large dog"},
    {mk_dingo, "dingo"},
    {mk_wolf, "wolf"},
    {mk_werewolf, "werewolf"},
    {mk_warg, "warg"},
    {mk_winter_wolf_cub, "winter wolf cub"},
    {mk_winter_wolf, "winter wolf"},
    {mk_hell_hound_pup, "hell hound pup"},
    {mk_hell_hound, "hell hound"},
    {mk_gas_spore, "gas spore"},
    {mk_floating_eye, "floating eye"},
    {mk_freezing_sphere, "freezing sphere"},
    {mk_flaming_sphere, "flaming sphere"},
    {mk_shocking_sphere, "shocking sphere"},
    {mk_kitten, "kitten"},
    {mk_housecat, "housecat"},
    {mk_jaguar, "jaguar"},
    {mk_lynx, "lynx"},
    {mk_panther, "panther"},
    {mk_large_cat, "large cat"},
    {mk_tiger, "tiger"},
    {mk_gremlin, "gremlin"},
    {mk_gargoyle, "gargoyle"},
    {mk_winged_gargoyle, "winged gargoyle"},
    {mk_hobbit, "hobbit"},
    {mk_dwarf, "dwarf"},
    {mk_bugbear, "bugbear"},
    {mk_dwarf_lord, "dwarf lord"},
    {mk_dwarf_king, "dwarf king"},
    {mk_mind_flayer, "mind flayer"},
    {mk_master_mind_flayer, "master mind flayer"},
    {mk_manes, "manes"},
    {mk_homunculus, "homunculus"},
    {mk_imp, "imp"},
    {mk_lemure, "lemure"},
    {mk_quasit, "quasit"},
    {mk_tengu, "tengu"},
    {mk_blue_jelly, "blue jelly"},
    {mk_spotted_jelly, "spotted jelly"},
    {mk_ochre_jelly, "ochre jelly"},
    {mk_kobold, "kobold"},
    {mk_large_kobold, "large kobold"},
    {mk_kobold_lord, "kobold lord"},
    {mk_kobold_shaman, "kobold shaman"},
    {mk_leprechaun, "leprechaun"},
    {mk_small_mimic, "small mimic"},
    {mk_large_mimic, "large mimic"},
    {mk_giant_mimic, "giant mimic"},
    {mk_wood_nymph, "wood nymph"},
    {mk_water_nymph, "water nymph"},
    {mk_mountain_nymph, "mountain nymph"},
    {mk_goblin, "goblin"},
    {mk_hobgoblin, "hobgoblin"},
    {mk_orc, "orc"},
    {mk_hill_orc, "hill orc"},
    {mk_mordor_orc, "Mordor orc"},
    {mk_uruk_hai, "Uruk-hai"},
    {mk_orc_shaman, "orc shaman"},
    {mk_orc_captain, "orc-captain"},
    {mk_rock_piercer, "rock piercer"},
    {mk_iron_piercer, "iron piercer"},
    {mk_glass_piercer, "glass piercer"},
    {mk_rothe, "rothe"},
    {mk_mumak, "mumak"},
    {mk_leocrotta, "leocrotta"},
    {mk_wumpus, "wumpus"},
    {mk_titanothere, "titanothere"},
    {mk_baluchitherium, "baluchitherium"},
    {mk_mastodon, "mastodon"},
    {mk_sewer_rat, "sewer rat"},
    {mk_giant_rat, "giant rat"},
    {mk_rabid_rat, "rabid rat"},
    {mk_wererat, "wererat"},
    {mk_rock_mole, "rock mole"},
    {mk_woodchuck, "woodchuck"},
    {mk_cave_spider, "cave spider"},
    {mk_centipede, "centipede"},
    {mk_giant_spider, "giant spider"},
    {mk_scorpion, "scorpion"},
    {mk_lurker_above, "lurker above"},
    {mk_trapper, "trapper"},
    {mk_white_unicorn, "white unicorn"},
    {mk_gray_unicorn, "gray unicorn"},
    {mk_black_unicorn, "black unicorn"},
    {mk_pony, "pony"},
    {mk_horse, "horse"},
    {mk_warhorse, "warhorse"},
    {mk_fog_cloud, "fog cloud"},
    {mk_dust_vortex, "dust vortex"},
    {mk_ice_vortex, "ice vortex"},
    {mk_energy_vortex, "energy vortex"},
    {mk_steam_vortex, "steam vortex"},
    {mk_fire_vortex, "fire vortex"},
    {mk_baby_long_worm, "baby long worm"},
    {mk_baby_purple_worm, "baby purple worm"},
    {mk_long_worm, "long worm"},
    {mk_purple_worm, "purple worm"},
    {mk_grid_bug, "grid bug"},
    {mk_xan, "xan"},
    {mk_yellow_light, "yellow light"},
    {mk_black_light, "black light"},
    {mk_zruty, "zruty"},
    {mk_coliati, "coliati"},
    {mk_aleax, "Aleax"},
    {mk_angel, "Angel"},
    {mk_ki_rin, "ki-rin"},
    {mk_archon, "Archon"},
    {mk_bat, "bat"},
    {mk_giant_bat, "giant bat"},
    {mk_raven, "raven"},
    {mk_vampire_bat, "vampire bat"},
    {mk_plains_centaur, "plains centaur"},
    {mk_forest_centaur, "forest centaur"},
    {mk_mountain_centaur, "mountain centaur"},
    {mk_baby_gray_dragon, "baby gray dragon"},
    {mk_baby_silver_dragon, "baby silver dragon"},
    {mk_baby_red_dragon, "baby red dragon"},
    {mk_baby_white_dragon, "baby white dragon"},
    {mk_baby_orange_dragon, "baby orange dragon"},
    {mk_baby_black_dragon, "baby black dragon"},
    {mk_baby_blue_dragon, "baby blue dragon"},
    {mk_baby_green_dragon, "baby green dragon"},
    {mk_baby_yellow_dragon, "baby yellow dragon"},
    {mk_gray_dragon, "gray dragon"},
    {mk_silver_dragon, "silver dragon"},
    {mk_red_dragon, "red dragon"},
    {mk_white_dragon, "white dragon"},
    {mk_orange_dragon, "orange dragon"},
    {mk_black_dragon, "black dragon"},
    {mk_blue_dragon, "blue dragon"},
    {mk_green_dragon, "green dragon"},
    {mk_yellow_dragon, "yellow dragon"},
    {mk_stalker, "stalker"},
    {mk_air_elemental, "air elemental"},
    {mk_fire_elemental, "fire elemental"},
    {mk_earth_elemental, "earth elemental"},
    {mk_water_elemental, "water elemental"},
    {mk_lichen, "lichen"},
    {mk_brown_mold, "brown mold"},
    {mk_yellow_mold, "yellow mold"},
    {mk_green_mold, "green mold"},
    {mk_red_mold, "red mold"},
    {mk_shrieker, "shrieker"},
    {mk_violet_fungus, "violet fungus"},
    {mk_gnome, "gnome"},
    {mk_gnome_lord, "gnome lord"},
    {mk_gnomish_wizard, "gnomish wizard"},
    {mk_gnome_king, "gnome king"},
    {mk_giant, "giant"},
    {mk_stone_giant, "stone giant"},
    {mk_hill_giant, "hill giant"},
    {mk_fire_giant, "fire giant"},
    {mk_frost_giant, "frost giant"},
    {mk_storm_giant, "storm giant"},
    {mk_ettin, "ettin"},
    {mk_titan, "titan"},
    {mk_minotaur, "minotaur"},
    {mk_jabberwock, "jabberwock"},
    {mk_keystone_kop, "Keystone Kop"},
    {mk_kop_sergeant, "Kop Sergeant"},
    {mk_kop_lieutenant, "Kop Lieutenant"},
    {mk_kop_kaptain, "Kop Kaptain"},
    {mk_lich, "lich"},
    {mk_demilich, "demilich"},
    {mk_master_lich, "master lich"},
    {mk_arch_lich, "arch-lich"},
    {mk_kobold_mummy, "kobold mummy"},
    {mk_gnome_mummy, "gnome mummy"},
    {mk_orc_mummy, "orc mummy"},
    {mk_dwarf_mummy, "dwarf mummy"},
    {mk_elf_mummy, "elf mummy"},
    {mk_human_mummy, "human mummy"},
    {mk_ettin_mummy, "ettin mummy"},
    {mk_giant_mummy, "giant mummy"},
    {mk_red_naga_hatchling, "red naga hatchling"},
    {mk_black_naga_hatchling, "black naga hatchling"},
    {mk_golden_naga_hatchling, "golden naga hatchling"},
    {mk_guardian_naga_hatchling, "guardian naga hatchling"},
    {mk_red_naga, "red naga"},
    {mk_black_naga, "black naga"},
    {mk_golden_naga, "golden naga"},
    {mk_guardian_naga, "guardian naga"},
    {mk_ogre, "ogre"},
    {mk_ogre_lord, "ogre lord"},
    {mk_ogre_king, "ogre king"},
    {mk_gray_ooze, "gray ooze"},
    {mk_brown_pudding, "brown pudding"},
    {mk_black_pudding, "black pudding"},
    {mk_green_slime, "green slime"},
    {mk_quantum_mechanic, "quantum mechanic"},
    {mk_rust_monster, "rust monster"},
    {mk_disenchanter, "disenchanter"},
    {mk_garter_snake, "garter snake"},
    {mk_snake, "snake"},
    {mk_water_moccasin, "water moccasin"},
    {mk_pit_viper, "pit viper"},
    {mk_python, "python"},
    {mk_cobra, "cobra"},
    {mk_troll, "troll"},
    {mk_ice_troll, "ice troll"},
    {mk_rock_troll, "rock troll"},
    {mk_water_troll, "water troll"},
    {mk_olog_hai, "Olog-hai"},
    {mk_limber_hulk, "limber hulk"},
    {mk_vampire, "vampire"},
    {mk_vampire_lord, "vampire lord"},
    {mk_vlad_the_impaler, "Vlad the Impaler"},
    {mk_barrow_wight, "barrow wight"},
    {mk_wraith, "wraith"},
    {mk_nazgul, "Nazgul"},
    {mk_xorn, "xorn"},
    {mk_monkey, "monkey"},
    {mk_ape, "ape"},
    {mk_owlbear, "owlbear"},
    {mk_yeti, "yeti"},
    {mk_carnivorous_ape, "carnivorous ape"},
    {mk_sasquatch, "sasquatch"},
    {mk_kobold_zombie, "kobold zombie"},
    {mk_gnome_zombie, "gnome zombie"},
    {mk_orc_zombie, "orc zombie"},
    {mk_dwarf_zombie, "dwarf zombie"},
    {mk_elf_zombie, "elf zombie"},
    {mk_human_zombie, "human zombie"},
    {mk_ettin_zombie, "ettin zombie"},
    {mk_giant_zombie, "giant zombie"},
    {mk_ghoul, "ghoul"},
    {mk_skeleton, "skeleton"},
    {mk_straw_golem, "straw golem"},
    {mk_paper_golem, "paper golem"},
    {mk_rope_golem, "rope golem"},
    {mk_gold_golem, "gold golem"},
    {mk_leather_golem, "leather golem"},
    {mk_wood_golem, "wood golem"},
    {mk_flesh_golem, "flesh golem"},
    {mk_clay_golem, "clay golem"},
    {mk_stone_golem, "stone golem"},
    {mk_glass_golem, "glass golem"},
    {mk_iron_golem, "iron golem"},
    {mk_human, "human"},
    {mk_human_wererat, "wererat"},
    {mk_human_werejackal, "werejackal"},
    {mk_human_werewolf, "werewolf"},
    {mk_elf, "elf"},
    {mk_woodland_elf, "Woodland-elf"},
    {mk_green_elf, "Green-elf"},
    {mk_grey_elf, "Grey-elf"},
    {mk_elf_lord, "elf-lord"},
    {mk_elvenking, "Elvenking"},
    {mk_doppelganger, "doppelganger"},
    {mk_nurse, "nurse"},
    {mk_shopkeeper, "shopkeeper"},
    {mk_guard, "guard"},
    {mk_prisoner, "prisoner"},
    {mk_oracle, "Oracle"},
    {mk_aligned_priest, "aligned priest"},
    {mk_high_priest, "high priest"},
    {mk_soldier, "soldier"},
    {mk_sergeant, "sergeant"},
    {mk_lieutenant, "lieutenant"},
    {mk_captain, "captain"},
    {mk_watchman, "watchman"},
    {mk_watch_captain, "watch captain"},
    {mk_medusa, "Medusa"},
    {mk_wizard_of_vadova, "Wizard of Vadova"},
    {mk_croesus, "Croesus"},
    {mk_ghost, "ghost"},
    {mk_shade, "shade"},
    {mk_water_demon, "water demon"},
    {mk_horned_devil, "horned devil"},
    {mk_succubus, "succubus"},
    {mk_incubus, "incubus"},
    {mk_erinys, "erinys"},
    {mk_barbed_devil, "barbed devil"},
    {mk_marilith, "marilith"},
    {mk_vrock, "vrock"},
    {mk_hezrou, "hezrou"},
    {mk_bone_devil, "bone devil"},
    {mk_ice_devil, "ice devil"},
    {mk_nalfeshnee, "nalfeshnee"},
    {mk_pit_fiend, "pit fiend"},
    {mk_balrog, "balrog"},
    {mk_juiblex, "Juiblex"},
    {mk_yeenoghu, "Yeenoghu"},
    {mk_orcus, "Orcus"},
    {mk_geryon, "Geryon"},
    {mk_dispater, "Dispater"},
    {mk_baalzebub, "Baalzebub"},
    {mk_asmodelis, "Asmodelis"},
    {mk_demogorgon, "Demogorgon"},
    {mk_death, "Death"},
    {mk_pestilence, "Pestilence"},
    {mk_famine, "Famine"},
    {mk_djinni, "djinni"},
    {mk_sandestin, "sandestin"},
    {mk_jellyfish, "jellyfish"},
    {mk_piranha, "piranha"},
    {mk_shark, "shark"},
    {mk_giant_eel, "giant eel"},
    {mk_electric_eel, "electric eel"},
    {mk_kraken, "kraken"},
    {mk_newt, "newt"},
    {mk_gecko, "gecko"},
    {mk_iguana, "iguana"},
    {mk_baby_crocodile, "baby crocodile"},
    {mk_lizard, "lizard"},
    {mk_chameleon, "chameleon"},
    {mk_crocodile, "crocodile"},
    {mk_salamander, "salamander"},
    {mk_long_worm_tail, "long worm tail"},
    {mk_archeologist, "archeologist"},
    {mk_barbarian, "barbarian"},
    {mk_caveman, "caveman"},
    {mk_cavewoman, "cavewoman"},
    {mk_healer, "healer"},
    {mk_knight, "knight"},
    {mk_monk, "monk"},
    {mk_priest, "priest"},
    {mk_priestess, "priestess"},
    {mk_ranger, "ranger"},
    {mk_rogue, "rogue"},
    {mk_samurai, "samurai"},
    {mk_tourist, "tourist"},
    {mk_valkyrie, "valkyrie"},
    {mk_wizard, "wizard"},
    {mk_lord_carnarvon, "Lord Carnarvon"},
    {mk_pelias, "Pelias"},
    {mk_shaman_karnov, "Shaman Karnov"},
    {mk_hippocrates, "Hippocrates"},
    {mk_king_arthur, "King Arthur"},
    {mk_grand_master, "Grand Master"},
    {mk_arch_priest, "Arch Priest"},
    {mk_orion, "Orion"},
    {mk_master_of_thieves, "Master of Thieves"},
    {mk_lord_sato, "Lord Sato"},
    {mk_twoflower, "Twoflower"},
    {mk_norn, "Norn"},
    {mk_neferet_the_green, "Neferet the Green"},
    {mk_minion_of_huhetotl, "Minion of Huhetotl"},
    {mk_thoth_amon, "Thoth Amon"},
    {mk_chromatic_dragon, "Chromatic Dragon"},
    {mk_cyclops, "Cyclops"},
    {mk_ixoth, "Ixoth"},
    {mk_master_kaen, "Master Kaen"},
    {mk_nalzok, "Nalzok"},
    {mk_scorpius, "Scorpius"},
    {mk_master_assassin, "Master Assassin"},
    {mk_ashikaga_takauji, "Ashikaga Takauji"},
    {mk_lord_surtur, "Lord Surtur"},
    {mk_dark_one, "Dark One"},
    {mk_student, "student"},
    {mk_chieftain, "chieftain"},
    {mk_neanderthal, "neanderthal"},
    {mk_attendant, "attendant"},
    {mk_page, "page"},
    {mk_abbot, "abbot"},
    {mk_acolyte, "acolyte"},
    {mk_hunter, "hunter"},
    {mk_thug, "thug"},
    {mk_ninja, "ninja"},
    {mk_roshi, "roshi"},
    {mk_guide, "guide"},
    {mk_warrior, "warrior"},
    {mk_apprentice, "apprentice"},
};
// One entry for each kind and no end row, hence no +1 here, unlike the assert on the rows. Without
// this, a kind added to the table but forgotten in the list would simply go unchecked, because the
// function below looks only at the entries it is given.
static_assert(sizeof kind_constant_names / sizeof kind_constant_names[0] == monster_kind_count);
// Looks up the row each constant points to and compares its name with the expected one. This
// catches a row inserted, removed or moved without renumbering the constants. If one row were
// slipped in above the fox, for example, mk_fox would still be 13, but row 13 would now hold the
// jackal, and the texts would no longer agree. The first mismatch ends the search with false.
constexpr bool kind_constants_match() {
    // The names are read from kind_rows_as_made and not from monster_kinds, because only the
    // constant rows can be read while compiling; the game's copy is a variable, even though its
    // first contents are fixed at compile time.
    for (const kind_constant &c : kind_constant_names)
        if (!same_text(kind_rows_as_made[c.kind].name, c.name)) return false;
    // Reached only when every entry has matched. A constant equal to monster_kind_count would not
    // get this far quietly: it would select the end row, whose null name same_text cannot read,
    // and the compiler would reject the evaluation.
    return true;
}
// When this fails, compare the order of the mk_ constants with the order of the rows, starting
// from the most recent edit. The message cannot say which constant is wrong, since only true or
// false comes out of the check. The comparison costs nothing at run time.
static_assert(kind_constants_match(), "a kind constant does not name its row");

// The kinds are grouped by class in table order up to the long worm tail,
// and every class has the number of kinds its row of the class table says.
constexpr bool class_counts_match() {
    // Class 0 is included on purpose. Its row promises no kinds, so a kind whose class was left at
    // 0 gives a count of 1 against 0 and stops the build.
    for (int c = 0; c < monster_class_count; ++c) {
        // Starts afresh for each class. Kept outside this loop, it would add up the kinds of all
        // the earlier classes, and the comparison would fail from the second class that has kinds.
        int n = 0;
        // Here the test is < and not <=, because the end row has to stay out. Its class is 0, so
        // counting it would give class 0 one kind where its row says none. The whole table is
        // searched for every class, since some classes have members far from their main group: the
        // dragons are rows 132 to 149, which is 18, and the Chromatic Dragon and Ixoth at 357 and
        // 359 bring them to the 20 in the class table.
        for (int k = 0; k < monster_kind_count; ++k)
            if (kind_rows_as_made[k].mclass == c) ++n;
        // The count must match exactly, so one kind too many is caught as well as one too few. A
        // kind given the wrong class upsets two classes at once, the one it left and the one it
        // joined, and the lower class number of the two is where the check ends. For the spiders,
        // rows 93 to 96 and Scorpius at 362 give 5, as the class table says.
        if (n != monster_classes[c].kind_count) return false;
    }
    // All classes agree with their rows. Only the numbers are compared here: the order of the
    // kinds within the table, and the symbols and descriptions of the classes, have no part in the
    // result.
    return true;
}
// Whenever a kind is added, removed or moved to another class, the third column of monster_classes
// has to be changed to match, or the build stops here. This lets other code rely on kind_count for
// the kinds as made without counting the table again. The setters above do not alter mclass, so
// they leave the counts true while the game runs.
static_assert(class_counts_match(), "a class's kind count is off");
}  // namespace

// One per kind, parallel to monster_kinds.
constexpr int32_t kind_difficulty[] = {
    4,  // 0 giant ant
    4,  // 1 killer bee
    6,  // 2 soldier ant
    6,  // 3 fire ant
    6,  // 4 giant beetle
    12,  // 5 queen bee
    2,  // 6 acid blob
    6,  // 7 quivering blob
    9,  // 8 gelatinous cube
    7,  // 9 chickatrice
    8,  // 10 cockatrice
    9,  // 11 pyrolisk
    1,  // 12 jackal
    2,  // 13 fox
    2,  // 14 coyote
    5,  // 15 werejackal
    3,  // 16 little dog
    5,  // 17 dog
    7,  // 18 large dog
    5,  // 19 dingo
    6,  // 20 wolf
    8,  // 21 werewolf
    8,  // 22 warg
    8,  // 23 winter wolf cub
    10,  // 24 winter wolf
    10,  // 25 hell hound pup
    15,  // 26 hell hound
    2,  // 27 gas spore
    3,  // 28 floating eye
    8,  // 29 freezing sphere
    8,  // 30 flaming sphere
    8,  // 31 shocking sphere
    4,  // 32 kitten
    5,  // 33 housecat
    5,  // 34 jaguar
    6,  // 35 lynx
    6,  // 36 panther
    7,  // 37 large cat
    7,  // 38 tiger
    8,  // 39 gremlin
    8,  // 40 gargoyle
    11,  // 41 winged gargoyle
    3,  // 42 hobbit
    4,  // 43 dwarf
    5,  // 44 bugbear
    6,  // 45 dwarf lord
    9,  // 46 dwarf king
    13,  // 47 mind flayer
    17,  // 48 master mind flayer
    2,  // 49 manes
    4,  // 50 homunculus
    5,  // 51 imp
    4,  // 52 lemure
    6,  // 53 quasit
    7,  // 54 tengu
    5,  // 55 blue jelly
    6,  // 56 spotted jelly
    8,  // 57 ochre jelly
    2,  // 58 kobold
    3,  // 59 large kobold
    4,  // 60 kobold lord
    4,  // 61 kobold shaman
    7,  // 62 leprechaun
    8,  // 63 small mimic
    10,  // 64 large mimic
    11,  // 65 giant mimic
    5,  // 66 wood nymph
    5,  // 67 water nymph
    5,  // 68 mountain nymph
    2,  // 69 goblin
    3,  // 70 hobgoblin
    3,  // 71 orc
    3,  // 72 hill orc
    5,  // 73 Mordor orc
    5,  // 74 Uruk-hai
    5,  // 75 orc shaman
    7,  // 76 orc-captain
    5,  // 77 rock piercer
    7,  // 78 iron piercer
    9,  // 79 glass piercer
    3,  // 80 rothe
    7,  // 81 mumak
    7,  // 82 leocrotta
    9,  // 83 wumpus
    13,  // 84 titanothere
    15,  // 85 baluchitherium
    21,  // 86 mastodon
    1,  // 87 sewer rat
    2,  // 88 giant rat
    4,  // 89 rabid rat
    5,  // 90 wererat
    5,  // 91 rock mole
    5,  // 92 woodchuck
    3,  // 93 cave spider
    5,  // 94 centipede
    7,  // 95 giant spider
    8,  // 96 scorpion
    13,  // 97 lurker above
    15,  // 98 trapper
    6,  // 99 white unicorn
    6,  // 100 gray unicorn
    6,  // 101 black unicorn
    3,  // 102 pony
    6,  // 103 horse
    8,  // 104 warhorse
    5,  // 105 fog cloud
    7,  // 106 dust vortex
    8,  // 107 ice vortex
    9,  // 108 energy vortex
    10,  // 109 steam vortex
    10,  // 110 fire vortex
    6,  // 111 baby long worm
    9,  // 112 baby purple worm
    9,  // 113 long worm
    18,  // 114 purple worm
    2,  // 115 grid bug
    10,  // 116 xan
    7,  // 117 yellow light
    9,  // 118 black light
    10,  // 119 zruty
    11,  // 120 coliati
    12,  // 121 Aleax
    19,  // 122 Angel
    19,  // 123 ki-rin
    25,  // 124 Archon
    1,  // 125 bat
    3,  // 126 giant bat
    6,  // 127 raven
    7,  // 128 vampire bat
    6,  // 129 plains centaur
    8,  // 130 forest centaur
    9,  // 131 mountain centaur
    11,  // 132 baby gray dragon
    11,  // 133 baby silver dragon
    11,  // 134 baby red dragon
    11,  // 135 baby white dragon
    11,  // 136 baby orange dragon
    11,  // 137 baby black dragon
    11,  // 138 baby blue dragon
    11,  // 139 baby green dragon
    12,  // 140 baby yellow dragon
    19,  // 141 gray dragon
    19,  // 142 silver dragon
    19,  // 143 red dragon
    19,  // 144 white dragon
    20,  // 145 orange dragon
    20,  // 146 black dragon
    19,  // 147 blue dragon
    19,  // 148 green dragon
    19,  // 149 yellow dragon
    9,  // 150 stalker
    10,  // 151 air elemental
    10,  // 152 fire elemental
    9,  // 153 earth elemental
    9,  // 154 water elemental
    2,  // 155 lichen
    2,  // 156 brown mold
    2,  // 157 yellow mold
    2,  // 158 green mold
    4,  // 159 red mold
    3,  // 160 shrieker
    5,  // 161 violet fungus
    3,  // 162 gnome
    5,  // 163 gnome lord
    5,  // 164 gnomish wizard
    7,  // 165 gnome king
    9,  // 166 giant
    9,  // 167 stone giant
    10,  // 168 hill giant
    11,  // 169 fire giant
    12,  // 170 frost giant
    18,  // 171 storm giant
    13,  // 172 ettin
    20,  // 173 titan
    16,  // 174 minotaur
    17,  // 175 jabberwock
    3,  // 176 Keystone Kop
    4,  // 177 Kop Sergeant
    5,  // 178 Kop Lieutenant
    6,  // 179 Kop Kaptain
    14,  // 180 lich
    18,  // 181 demilich
    21,  // 182 master lich
    28,  // 183 arch-lich
    4,  // 184 kobold mummy
    5,  // 185 gnome mummy
    6,  // 186 orc mummy
    6,  // 187 dwarf mummy
    7,  // 188 elf mummy
    7,  // 189 human mummy
    8,  // 190 ettin mummy
    9,  // 191 giant mummy
    4,  // 192 red naga hatchling
    4,  // 193 black naga hatchling
    4,  // 194 golden naga hatchling
    4,  // 195 guardian naga hatchling
    9,  // 196 red naga
    11,  // 197 black naga
    12,  // 198 golden naga
    16,  // 199 guardian naga
    7,  // 200 ogre
    10,  // 201 ogre lord
    11,  // 202 ogre king
    5,  // 203 gray ooze
    7,  // 204 brown pudding
    12,  // 205 black pudding
    9,  // 206 green slime
    10,  // 207 quantum mechanic
    8,  // 208 rust monster
    16,  // 209 disenchanter
    2,  // 210 garter snake
    7,  // 211 snake
    7,  // 212 water moccasin
    9,  // 213 pit viper
    9,  // 214 python
    10,  // 215 cobra
    9,  // 216 troll
    12,  // 217 ice troll
    11,  // 218 rock troll
    13,  // 219 water troll
    16,  // 220 Olog-hai
    12,  // 221 limber hulk
    13,  // 222 vampire
    15,  // 223 vampire lord
    19,  // 224 Vlad the Impaler
    8,  // 225 barrow wight
    9,  // 226 wraith
    18,  // 227 Nazgul
    10,  // 228 xorn
    4,  // 229 monkey
    5,  // 230 ape
    6,  // 231 owlbear
    6,  // 232 yeti
    7,  // 233 carnivorous ape
    8,  // 234 sasquatch
    1,  // 235 kobold zombie
    2,  // 236 gnome zombie
    3,  // 237 orc zombie
    3,  // 238 dwarf zombie
    4,  // 239 elf zombie
    5,  // 240 human zombie
    7,  // 241 ettin zombie
    9,  // 242 giant zombie
    6,  // 243 ghoul
    15,  // 244 skeleton
    4,  // 245 straw golem
    4,  // 246 paper golem
    7,  // 247 rope golem
    6,  // 248 gold golem
    7,  // 249 leather golem
    8,  // 250 wood golem
    10,  // 251 flesh golem
    12,  // 252 clay golem
    15,  // 253 stone golem
    17,  // 254 glass golem
    22,  // 255 iron golem
    2,  // 256 human
    4,  // 257 wererat
    4,  // 258 werejackal
    7,  // 259 werewolf
    12,  // 260 elf
    6,  // 261 Woodland-elf
    7,  // 262 Green-elf
    8,  // 263 Grey-elf
    10,  // 264 elf-lord
    11,  // 265 Elvenking
    11,  // 266 doppelganger
    13,  // 267 nurse
    15,  // 268 shopkeeper
    14,  // 269 guard
    14,  // 270 prisoner
    13,  // 271 Oracle
    15,  // 272 aligned priest
    28,  // 273 high priest
    8,  // 274 soldier
    10,  // 275 sergeant
    13,  // 276 lieutenant
    15,  // 277 captain
    12,  // 278 watchman
    15,  // 279 watch captain
    25,  // 280 Medusa
    34,  // 281 Wizard of Vadova
    22,  // 282 Croesus
    12,  // 283 ghost
    15,  // 284 shade
    11,  // 285 water demon
    9,  // 286 horned devil
    9,  // 287 succubus
    9,  // 288 incubus
    11,  // 289 erinys
    9,  // 290 barbed devil
    10,  // 291 marilith
    9,  // 292 vrock
    11,  // 293 hezrou
    13,  // 294 bone devil
    14,  // 295 ice devil
    14,  // 296 nalfeshnee
    16,  // 297 pit fiend
    20,  // 298 balrog
    25,  // 299 Juiblex
    31,  // 300 Yeenoghu
    34,  // 301 Orcus
    35,  // 302 Geryon
    39,  // 303 Dispater
    44,  // 304 Baalzebub
    53,  // 305 Asmodelis
    57,  // 306 Demogorgon
    34,  // 307 Death
    34,  // 308 Pestilence
    34,  // 309 Famine
    9,  // 310 djinni
    16,  // 311 sandestin
    5,  // 312 jellyfish
    6,  // 313 piranha
    9,  // 314 shark
    9,  // 315 giant eel
    11,  // 316 electric eel
    23,  // 317 kraken
    1,  // 318 newt
    2,  // 319 gecko
    3,  // 320 iguana
    7,  // 321 baby crocodile
    6,  // 322 lizard
    7,  // 323 chameleon
    7,  // 324 crocodile
    12,  // 325 salamander
    1,  // 326 long worm tail
    12,  // 327 archeologist
    12,  // 328 barbarian
    12,  // 329 caveman
    12,  // 330 cavewoman
    13,  // 331 healer
    12,  // 332 knight
    11,  // 333 monk
    13,  // 334 priest
    13,  // 335 priestess
    12,  // 336 ranger
    12,  // 337 rogue
    12,  // 338 samurai
    12,  // 339 tourist
    12,  // 340 valkyrie
    13,  // 341 wizard
    22,  // 342 Lord Carnarvon
    22,  // 343 Pelias
    22,  // 344 Shaman Karnov
    23,  // 345 Hippocrates
    22,  // 346 King Arthur
    27,  // 347 Grand Master
    28,  // 348 Arch Priest
    22,  // 349 Orion
    24,  // 350 Master of Thieves
    22,  // 351 Lord Sato
    22,  // 352 Twoflower
    22,  // 353 Norn
    23,  // 354 Neferet the Green
    23,  // 355 Minion of Huhetotl
    21,  // 356 Thoth Amon
    22,  // 357 Chromatic Dragon
    23,  // 358 Cyclops
    21,  // 359 Ixoth
    29,  // 360 Master Kaen
    23,  // 361 Nalzok
    18,  // 362 Scorpius
    20,  // 363 Master Assassin
    20,  // 364 Ashikaga Takauji
    20,  // 365 Lord Surtur
    20,  // 366 Dark One
    7,  // 367 student
    7,  // 368 chieftain
    7,  // 369 neanderthal
    7,  // 370 attendant
    7,  // 371 page
    8,  // 372 abbot
    8,  // 373 acolyte
    7,  // 374 hunter
    7,  // 375 thug
    7,  // 376 ninja
    7,  // 377 roshi
    8,  // 378 guide
    7,  // 379 warrior
    8,  // 380 apprentice
};
// The position alone links a value to its kind, and this checks only how many values there are. A
// value put in at the wrong place would shift the difficulty of every kind after it, up to the
// place where the count is made good, so insert it at the same position as the new row; the names
// beside the values are there to compare. There is no value for the end row: monster_kinds can be
// read at index 381, but this table stops at 380. The setters and the restore do not touch these
// numbers.
static_assert(sizeof kind_difficulty / sizeof kind_difficulty[0] == monster_kind_count);

// Little kind, grown-up kind.
const grown_up_pair grown_up_pairs[] = {
    {mk_chickatrice, mk_cockatrice},
    {mk_little_dog, mk_dog},
    {mk_dog, mk_large_dog},
    {mk_hell_hound_pup, mk_hell_hound},
    {mk_winter_wolf_cub, mk_winter_wolf},
    {mk_kitten, mk_housecat},
    {mk_housecat, mk_large_cat},
    {mk_pony, mk_horse},
    {mk_horse, mk_warhorse},
    {mk_kobold, mk_large_kobold},
    {mk_large_kobold, mk_kobold_lord},
    {mk_gnome, mk_gnome_lord},
    {mk_gnome_lord, mk_gnome_king},
    {mk_dwarf, mk_dwarf_lord},
    {mk_dwarf_lord, mk_dwarf_king},
    {mk_mind_flayer, mk_master_mind_flayer},
    {mk_orc, mk_orc_captain},
    {mk_hill_orc, mk_orc_captain},
    {mk_mordor_orc, mk_orc_captain},
    {mk_uruk_hai, mk_orc_captain},
    {mk_sewer_rat, mk_giant_rat},
    {mk_cave_spider, mk_giant_spider},
    {mk_ogre, mk_ogre_lord},
    {mk_ogre_lord, mk_ogre_king},
    {mk_elf, mk_elf_lord},
    {mk_woodland_elf, mk_elf_lord},
    {mk_green_elf, mk_elf_lord},
    {mk_grey_elf, mk_elf_lord},
    {mk_elf_lord, mk_elvenking},
    {mk_lich, mk_demilich},
    {mk_demilich, mk_master_lich},
    {mk_master_lich, mk_arch_lich},
    {mk_vampire, mk_vampire_lord},
    {mk_bat, mk_giant_bat},
    {mk_baby_gray_dragon, mk_gray_dragon},
    {mk_baby_silver_dragon, mk_silver_dragon},
    {mk_baby_red_dragon, mk_red_dragon},
    {mk_baby_white_dragon, mk_white_dragon},
    {mk_baby_orange_dragon, mk_orange_dragon},
    {mk_baby_black_dragon, mk_black_dragon},
    {mk_baby_blue_dragon, mk_blue_dragon},
    {mk_baby_green_dragon, mk_green_dragon},
    {mk_baby_yellow_dragon, mk_yellow_dragon},
    {mk_red_naga_hatchling, mk_red_naga},
    {mk_black_naga_hatchling, mk_black_naga},
    {mk_golden_naga_hatchling, mk_golden_naga},
    {mk_guardian_naga_hatchling, mk_guardian_naga},
    {mk_small_mimic, mk_large_mimic},
    {mk_large_mimic, mk_giant_mimic},
    {mk_baby_long_worm, mk_long_worm},
    {mk_baby_purple_worm, mk_purple_worm},
    {mk_baby_crocodile, mk_crocodile},
    {mk_soldier, mk_sergeant},
    {mk_sergeant, mk_lieutenant},
    {mk_lieutenant, mk_captain},
    {mk_watchman, mk_watch_captain},
    {mk_aligned_priest, mk_high_priest},
    {mk_student, mk_archeologist},
    {mk_attendant, mk_healer},
    {mk_page, mk_knight},
    {mk_acolyte, mk_priest},
    {mk_apprentice, mk_wizard},
    {mk_manes, mk_lemure},
    {mk_keystone_kop, mk_kop_sergeant},
    {mk_kop_sergeant, mk_kop_lieutenant},
    {mk_kop_lieutenant, mk_kop_kaptain},
    {-1, -1},
};
// The +1 is the closing pair of -1, which is no kind number; before it stand 66 pairs. Each row is
// one step of growth, and longer lines are chains of rows: kobold to large kobold, then large
// kobold to kobold lord. A kind appears at most once on the left, so growing up has one answer. On
// the right it may repeat: orc, hill orc, Mordor orc and Uruk-hai all become orc-captain, so going
// back from the grown form can give several little ones. Keep new pairs free of loops and of
// second entries on the left.
static_assert(sizeof grown_up_pairs / sizeof grown_up_pairs[0] == grown_up_pair_count + 1);

// Text, kind. The first row whose text begins a name wins.
const alternate_kind_name alternate_kind_names[] = {
    {"grey dragon", mk_gray_dragon},
    {"baby grey dragon", mk_baby_gray_dragon},
    {"grey unicorn", mk_gray_unicorn},
    {"grey ooze", mk_gray_ooze},
    {"gray-elf", mk_grey_elf},
    {"ki rin", mk_ki_rin},
    {"uruk hai", mk_uruk_hai},
    {"orc captain", mk_orc_captain},
    {"woodland elf", mk_woodland_elf},
    {"green elf", mk_green_elf},
    {"grey elf", mk_grey_elf},
    {"gray elf", mk_grey_elf},
    {"elf lord", mk_elf_lord},
    {"olog hai", mk_olog_hai},
    {"arch lich", mk_arch_lich},
    {"incubi", mk_incubus},
    {"succubi", mk_succubus},
    {"violet fungi", mk_violet_fungus},
    {"homunculi", mk_homunculus},
    {"baluchitheria", mk_baluchitherium},
    {"lurkers above", mk_lurker_above},
    {"cavemen", mk_caveman},
    {"cavewomen", mk_cavewoman},
    {"djinn", mk_djinni},
    {"mumakil", mk_mumak},
    {"erinyes", mk_erinys},
    {"master of thief", mk_master_of_thieves},
    {"", -1},
};
// The 27 spellings are followed by an end row with the kind -1, which accounts for the +1. Several
// texts may lead to one kind, as "gray-elf", "grey elf" and "gray elf" all do to mk_grey_elf.
// Because the first row that begins the name wins, a text that is itself the beginning of another
// must stand after the longer one, or the longer one could never be reached. No two texts here are
// in that position now, so their order is free until a new one brings such a case.
static_assert(sizeof alternate_kind_names / sizeof alternate_kind_names[0] == alternate_kind_name_count + 1);

// Walking word, then staggering word, for each of the seven rows.
const char *const movement_verbs[movement_verb_count][2] = {
    {"float", "Float"},     {"wobble", "Wobble"},
    {"fly", "Fly"},         {"flutter", "Flutter"},
    {"fly", "Fly"},         {"stagger", "Stagger"},
    {"slither", "Slither"}, {"falter", "Falter"},
    {"ooze", "Ooze"},       {"tremble", "Tremble"},
    {"wiggle", "Wiggle"},   {"pulsate", "Pulsate"},
    {"crawl", "Crawl"},     {"falter", "Falter"},
};
