#pragma once
// The debug-mode commands: the control keys that refuse outside debug mode,
// the overview map key (^F, every mode) and the extended debug commands that
// add_wizard_commands puts into the '#' list. None of them takes time.

// Control keys: ^E reveal hidden things nearby, ^F map the level (debug
// mode) and show the overview map, ^G create a monster, ^I identify the
// inventory, ^O the dungeon overview, ^V level teleport, ^W a wish.
int debug_reveal_command();
int overview_map_command();
int debug_create_monster_command();
int debug_identify_command();
int debug_overview_command();
int debug_level_teleport_command();
int debug_wish_command();

// Extended debug commands ("lightsources" is show_light_sources and
// "timeout" show_timer_queue, with their subsystems).
int level_change_command();
int monpolycontrol_command();
int panic_command();
int polyself_command();
int show_seen_vectors();
int show_memory_statistics();
int show_vision_array();
int show_wall_modes();
