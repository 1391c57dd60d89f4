#pragma once
// The key script of the fixed whole game of several hundred turns: walking,
// running, rushing, counted searching and resting, travel, the overview map
// and looking at messages. The whole-game test plays it in the real
// executable; the game-state test plays it in its own process.

// The calendar time both play it at, so the same seed: twelve minutes past
// the other whole games' start, where the hero lives through the whole
// script on a level with a fountain.
inline const char *const play_calendar_time = "1773144720";

// Each step: the keys (headless script lines) and then a snap of the screen.
inline const char *const play_steps[] = {
    "text 20s\n",
    "char y\nchar h\n",
    "char h\n",
    "char H\n",
    "text 20.\n",
    "char ^J\n",
    "char ^H\n",
    "char ^K\n",
    "char ^Y\n",
    "char J\n",
    "char K\n",
    "char L\n",
    "text 30s\n",
    "char y\nchar u\nchar b\nchar n\n",
    "char Y\n",
    "char N\n",
    "char U\n",
    "char B\n",
    "text 40s\n",
    "char _\nchar L\nchar j\nchar .\n",
    "char esc\nchar _\nchar <\nchar esc\nchar .\n",
    "char ,\n",
    "char F\nchar h\n",
    "text 40.\n",
    "char ^F\nchar space\n",
    "text 50s\n",
    "char _\nchar H\nchar H\nchar k\nchar .\n",
    "text 20s\n",
    "char l\nchar l\nchar j\nchar j\nchar h\nchar h\nchar k\nchar k\n",
    "text 30.\n",
    "text 40.\n",
    "text 40s\n",
    "text 40.\n",
    "text 40s\n",
    "text 40.\n",
};
