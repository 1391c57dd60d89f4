#pragma once
// Every setting the options and the configuration file can change, back to
// nothing: shared by the option tests and the fuzz entries that read options.

#include "core/options.h"
#include "storage/game_state.h"

// Everything the options can set back to nothing, and no game begun: the
// options' own clearing and the game-state manifest's reset.
inline void reset_all_option_state() {
    clear_option_state();
    reset_whole_game();
}
