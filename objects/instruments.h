#pragma once
// Musical instruments: improvising, the tune, and the music's effects on the
// monsters around the hero (also used by monsters' bugles and other magic).

struct object;

// The apply handler (objects/tools.h declares it too): 0 when no time
// passed or the drawbridge was worked, 1 after a tune, 2 after improvising.
int play_instrument(object *instrument);
// Plays the instrument without a tune, with its magic; always 2.
int improvise_music(object *instrument);

// The answer to a wrong tune: gears are notes in their right place,
// tumblers notes of the tune played in a wrong place.
struct tune_counts {
    int tumblers, gears;
};
tune_counts count_tumblers_and_gears(const char *tune, const char *answer);
// A typed tune as it is played: blanks collapsed, upper case, H as B.
void read_tune_answer(char *answer);

// The effects over the living monsters of the level, each out to the
// squared distance from the hero.
void awaken_and_scare_nearby(int distance);
void sleep_nearby_monsters(int distance);
void charm_nearby_snakes(int distance);
void calm_nearby_nymphs(int distance);
void tame_nearby_monsters(int distance);
// Every soldier but the vault guard wakes, ready to fight the hero.
void rouse_soldiers();
// Shakes the squares within 2 x force of the hero: hidden monsters fall,
// doors collapse, furniture and floor open into pits.
void make_earthquake(int force);
