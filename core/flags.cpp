#include "core/flags.h"

game_flags gflags = {};
// rasterskip starts on: the shell opens in the Skip raster mode.
interface_flags iflags = [] {
    interface_flags f{};
    f.rasterskip = true;
    f.msghistory = 20;
    f.menu_headings = 7;
    f.travel_x = f.travel_y = 255;
    f.runmode = 1;
    return f;
}();
char bgm_file[bgm_file_size] = "";

uint32_t take_next_id() {
    if (gflags.next_id == 0) gflags.next_id = 1;
    return gflags.next_id++;
}
