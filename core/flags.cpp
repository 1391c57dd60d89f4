#include "core/flags.h"

// rasterskip defaults to on: the shell starts in the Skip raster mode.
interface_flags iflags = {false, false, false, true, 0};
char bgm_file[bgm_file_size] = "";
