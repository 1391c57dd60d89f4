// The front end's glue to the game: connecting the front end offers the game
// its window ports and fills the record of operations the game calls it by.

#include "frontend/system_glue.h"

#include "core/front_end.h"
#include "core/hero_view.h"
#include "frontend/map_effects.h"
#include "frontend/screen.h"
#include "frontend/shell.h"
#include "frontend/sound.h"
#include "frontend/tile_map.h"
#include "frontend/tile_selection.h"
#include "frontend/window_port.h"

namespace {

const port_choice front_end_ports[] = {
    {&troxwin_port, nullptr},
    {nullptr, nullptr},
};

void select_current_level_tileset() { select_level_tileset(current_hero_view().level); }

bool game_window_running() { return game_running; }

}  // namespace

void connect_front_end() {
    port_choices = front_end_ports;
    front_end = front_end_operations{
        .play_sound_effect = frontend::play_sound_effect,
        .play_wav_file = frontend::play_wav_file,
        .resume_music = frontend::resume_music,
        .queue_map_effect = frontend::queue_map_effect,
        .spell_cast_effect = frontend::spell_cast_effect,
        .door_open_effect = frontend::door_open_effect,
        .death_animation = frontend::death_animation,
        .object_kinds_changed = build_object_tile_table,
        .level_tileset_changed = select_current_level_tileset,
        .clear_screen_for_redraw = clear_screen_bitmap,
        .show_overview_map_window = show_overview_map,
        .window_waits_at_end = game_window_running,
        .final_exit_wait = final_exit_wait,
    };
}
