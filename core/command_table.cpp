// The key command table and the direction tables.
//
// The dispatcher looks keys up here after it has ruled out movement, so with
// number_pad off the rows of h, j, k, l, u, N and ^L are reached only with
// number_pad on (the keys move, rush and run instead), and with number_pad
// on the row of M-2 is reached only with it off (Meta digits rush).

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/commands.h"
#include "core/debug_commands.h"
#include "core/movement.h"
#include "core/options.h"
#include "core/version.h"
#include "display/glyph_buffer.h"
#include "display/help_texts.h"
#include "display/look_commands.h"
#include "display/map_memory.h"
#include "display/object_naming.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "magic/zap.h"
#include "monsters/monster.h"
#include "monsters/shops.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "storage/game_end.h"

namespace {
// Maps each command key to its handler, and each direction number to its keys and steps.
// dispatch_command scans the key rows from the top and stops at the first row with the same key
// byte, or at the row whose key is 0. The direction half works by position: one index links both
// key strings with the three step arrays. key_to_direction turns a key into that index and copies
// the steps to the hero, and direction_index goes the other way, from a step to the index. A
// change of order in one of these five tables therefore has to be made in all of them.
constexpr bool B = true;   // allowed while buried
constexpr bool n = false;  // not while buried
// Keeps the low five bits, so ctl('d') is 4 and a capital letter would give the same code.
// ctl('i') is 9, the code of the Tab key, so Tab finds that row too.
constexpr uint8_t ctl(char c) { return static_cast<uint8_t>(control_key(c)); }
// Sets the high bit: alt('a') is 0xE1. The dispatcher widens its key through unsigned char before
// comparing; as a signed char the same byte would be -31 and match no row.
constexpr uint8_t alt(char c) { return static_cast<uint8_t>(meta_key(c)); }
}  // namespace

// key, allowed while buried, handler, occupation text
const command_entry key_commands[] = {
    {ctl('d'), n, kick_command, nullptr},
    {ctl('e'), B, debug_reveal_command, nullptr},
    {ctl('f'), B, overview_map_command, nullptr},
    {ctl('g'), B, debug_create_monster_command, nullptr},
    {ctl('i'), B, debug_identify_command, nullptr},
    {ctl('l'), B, redraw_command, nullptr},
    {ctl('o'), B, debug_overview_command, nullptr},
    {ctl('p'), B, previous_message_command, nullptr},
    {ctl('r'), B, redraw_command, nullptr},
    {ctl('t'), B, teleport_command, nullptr},
    {ctl('v'), B, debug_level_teleport_command, nullptr},
    {ctl('w'), B, debug_wish_command, nullptr},
    {ctl('x'), B, attribute_summary_command, nullptr},
    {'a', n, apply_command, nullptr},
    {'A', n, take_off_all_command, nullptr},
    {alt('a'), B, adjust_inventory_letter, nullptr},
    {'c', n, close_door_command, nullptr},
    {'C', B, name_monster_command, nullptr},
    {alt('c'), B, chat_command, nullptr},
    {'d', n, drop_command, nullptr},
    {'D', n, multi_drop_command, nullptr},
    {alt('d'), n, dip_command, nullptr},
    {'e', n, eat_command, nullptr},
    {'E', n, engrave_command, nullptr},
    {alt('e'), B, enhance_command, nullptr},
    {'f', n, fire_command, nullptr},
    {alt('f'), n, force_lock_command, nullptr},
    {'h', B, help_command, nullptr},
    {'i', B, inventory_command, nullptr},
    {'I', B, type_inventory_command, nullptr},
    {alt('i'), B, invoke_command, nullptr},
    {'j', n, jump_command, nullptr},
    {alt('j'), n, jump_command, nullptr},
    {'k', n, kick_command, nullptr},
    {'l', n, loot_command, nullptr},
    {alt('l'), n, loot_command, nullptr},
    {alt('m'), B, monster_ability_command, nullptr},
    {'N', B, name_command, nullptr},
    {alt('n'), B, name_command, nullptr},
    {alt('N'), B, name_command, nullptr},
    {'o', n, open_door_command, nullptr},
    {'O', B, options_menu_command, nullptr},
    {alt('o'), n, offer_command, nullptr},
    {'p', n, dopay, nullptr},
    {'P', n, put_on_command, nullptr},
    {alt('p'), B, pray_command, nullptr},
    {'q', n, drink_command, nullptr},
    {'Q', n, quiver_command, nullptr},
    {alt('q'), B, quit_command, nullptr},
    {'r', n, read_command, nullptr},
    {'R', n, remove_accessory_command, nullptr},
    {alt('r'), n, rub_command, nullptr},
    {'s', B, search_command, "searching"},
    {'S', B, save_command, nullptr},
    {alt('s'), n, sit_command, nullptr},
    {'t', n, throw_command, nullptr},
    {'T', n, take_off_command, nullptr},
    {alt('t'), B, turn_undead_command, nullptr},
    {'u', n, untrap_command, nullptr},
    {alt('u'), n, untrap_command, nullptr},
    {'v', B, show_version_command, nullptr},
    {'V', B, history_command, nullptr},
    {alt('v'), B, show_build_options, nullptr},
    {'w', n, wield_command, nullptr},
    {'W', n, wear_command, nullptr},
    {alt('w'), n, wipe_face_command, nullptr},
    {'x', n, swap_weapon_command, nullptr},
    {'X', B, explore_mode_command, nullptr},
    {'z', n, zap_command, nullptr},
    {'Z', B, cast_command, nullptr},
    {'<', n, go_up_command, nullptr},
    {'>', n, go_down_command, nullptr},
    {'/', B, whatis_command, nullptr},
    {'&', B, whatdoes_command, nullptr},
    {'?', B, help_command, nullptr},
    {alt('?'), B, show_extended_commands, nullptr},
    {'.', B, rest_command, "waiting"},
    {' ', B, rest_command, "waiting"},
    {',', n, pick_up_command, nullptr},
    {':', B, look_here_command, nullptr},
    {';', B, quick_whatis_command, nullptr},
    {'^', B, identify_trap_command, nullptr},
    {'\\', B, discoveries_command, nullptr},
    {'@', B, toggle_autopickup_command, nullptr},
    {alt('2'), n, toggle_two_weapon, nullptr},
    {')', B, show_weapons_command, nullptr},
    {'[', B, show_armour_command, nullptr},
    {'=', B, show_rings_command, nullptr},
    {'"', B, show_amulet_command, nullptr},
    {'(', B, show_tools_command, nullptr},
    {'*', B, show_worn_command, nullptr},
    {'$', B, wallet_command, nullptr},
    {'+', B, spell_list_command, nullptr},
    {'#', B, extended_command, nullptr},
    {'_', B, travel_command, nullptr},
    {0, n, nullptr, nullptr},
};
// The extra one is the end row with key 0, on which the dispatcher's loop depends. A row added
// without raising key_command_count stops the build here. The check sees only the total, so a
// second row for the same key would compile and be unreachable.
static_assert(sizeof key_commands / sizeof key_commands[0] == key_command_count + 1);

// Direction number:                                  0   1   2  3  4  5  6   7  8   9
const char letter_direction_keys[] = "hykulnjb><";
// Position for position the same directions as the letters: '4' and 'h' are both number 0, west.
// '5' is left out because it serves as a prefix key when number_pad is on.
const char number_pad_direction_keys[] = "47896321><";
// Example: 'l' is at position 4, where the three arrays give 1, 0, 0, one column east. Opposite
// directions lie 4 apart, as 1 (-1, -1) and 5 (1, 1), and the even numbers below 8 are the
// orthogonal ones, which scramble_direction uses.
const int8_t direction_dx[direction_count] = {-1, -1, 0, 1, 1, 1, 0, -1, 0, 0};
// Rows count downwards, so north ('k', number 2) is -1.
const int8_t direction_dy[direction_count] = {0, -1, -1, -1, 0, 1, 1, 1, 0, 0};
// Down is 1 and up is -1. Both have zero dx and dy, so a vertical key leaves the hero's horizontal
// step at zero.
const int8_t direction_dz[direction_count] = {0, 0, 0, 0, 0, 0, 0, 0, 1, -1};
// sizeof counts the terminator, hence 10 + 1. Equal lengths keep each position found in a key
// string inside the step arrays.
static_assert(sizeof letter_direction_keys == direction_count + 1);
static_assert(sizeof number_pad_direction_keys == direction_count + 1);
