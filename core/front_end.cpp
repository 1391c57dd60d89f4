// The game's calls to the front end, each through the record the front end
// fills, and nothing while it is unset.

#include "core/front_end.h"

// The empty braces make every pointer null, which the tests below depend on. The record's last two
// operations, window_waits_at_end and final_exit_wait, have no wrapper here, so their callers must
// test the pointers themselves.
front_end_operations front_end = {};

void play_sound_effect(int slot) {
    // Function and member share a name: without the front_end prefix this call would recurse into
    // itself.
    if (front_end.play_sound_effect) front_end.play_sound_effect(slot);
}

void play_wav_file(const char *file_name, int volume) {
    if (front_end.play_wav_file) front_end.play_wav_file(file_name, volume);
}

void resume_music() {
    if (front_end.resume_music) front_end.resume_music();
}

void queue_map_effect(int x, int y, int kind) {
    if (front_end.queue_map_effect) front_end.queue_map_effect(x, y, kind);
}

void spell_cast_effect() {
    if (front_end.spell_cast_effect) front_end.spell_cast_effect();
}

void door_open_effect(int x, int y) {
    if (front_end.door_open_effect) front_end.door_open_effect(x, y);
}

void death_animation(int cause) {
    if (front_end.death_animation) front_end.death_animation(cause);
}

void object_kinds_changed() {
    if (front_end.object_kinds_changed) front_end.object_kinds_changed();
}

void level_tileset_changed() {
    if (front_end.level_tileset_changed) front_end.level_tileset_changed();
}

void clear_screen_for_redraw() {
    if (front_end.clear_screen_for_redraw) front_end.clear_screen_for_redraw();
}

// The front end's own result is passed on unchanged; 0, for an unset operation, means the map took
// no time.
int show_overview_map_window() { return front_end.show_overview_map_window ? front_end.show_overview_map_window() : 0; }
