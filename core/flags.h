#pragma once
// The interface-option record: filled by the options code and read by the
// front end and the game; it lives for the run only and is never saved.
// Fields join it as the options that set them are built.

#include <cstdint>

struct interface_flags {
    bool number_pad;          // the keypad moves; digits are directions
    bool number_pad_variant;  // number_pad was set to 2
    bool windows_ready;       // the window port has opened its windows
    bool rasterskip;          // black scan lines between plane rows
    int moretype;             // 0 normal, 1 short, 2 minimum
};

extern interface_flags iflags;

// The background music file named by the BGMfile option (at most 62 characters).
constexpr int bgm_file_size = 63;
extern char bgm_file[bgm_file_size];
