// Map effects: flashes queued by combat and traps and played with the next
// message, the spell-cast flash in the spell palette, the moving door, and
// the death animation. Each plays its sound effect; the waits go through the
// platform's sleep, so they follow the virtual clock in tests.

#include "frontend/map_effects.h"

#include "core/hero_view.h"
#include "frontend/screen.h"
#include "frontend/sound.h"
#include "frontend/tile_map.h"
#include "frontend/tile_selection.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "platform/platform.h"

map_effect_slot map_effect_slots[map_effect_slot_count] = {};
const uint32_t map_effect_durations[map_effect_kinds] = {250, 400, 400};

namespace {

constexpr uint32_t door_frame_ms = 150;
constexpr uint32_t death_frame_ms = 200;
constexpr int death_spin_frames = 12;
constexpr uint32_t death_pause_ms = 1800;

// The effect shown now ends at this tick count; 0 when none is shown.
uint32_t effect_end_time = 0;


// Milliseconds left until the end time (the tick count wraps at 32 bits).
uint32_t time_left() {
    int32_t left = static_cast<int32_t>(effect_end_time - plat_tick_count());
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

void clear_slot(map_effect_slot &slot) { slot = map_effect_slot{0, 0, 0}; }

void effect_timer(int) {
    plat_kill_timer(map_effect_timer_id);
    map_effect_slot &first = map_effect_slots[0];
    if (first.x != 0) {
        draw_view_square(first.x, first.y);
        present();
        clear_slot(first);
    }
    finish_map_effects();
}

void show_view() { tile_map_show(); }

}  // namespace

void frontend::queue_map_effect(int x, int y, int kind) {
    if (!on_playable_map(x, y) || kind < 0 || kind >= map_effect_kinds) return;
    for (map_effect_slot &slot : map_effect_slots)
        if (slot.x == 0) {
            slot = map_effect_slot{x, y, kind};
            return;
        }
}

bool map_effect_queued() { return map_effect_slots[0].x != 0; }

void start_map_effect(bool with_timer) {
    const map_effect_slot &slot = map_effect_slots[0];
    if (slot.x == 0) return;
    if (square_in_view(slot.x, slot.y)) {
        if (slot.kind == map_effect_kill) {
            square_tile t = square_tiles[slot.x][slot.y];
            t.foreground = tile_kill_flash;
            t.flags &= tile_dark_look;
            set_square_tile(slot.x, slot.y, t);
            draw_view_square(slot.x, slot.y);
        } else {
            invert_cursor_box(slot.x, slot.y);
        }
    }
    present();
    // The sound effects of the three kinds are slots 0, 1 and 2.
    frontend::play_sound_effect(sound_hit + slot.kind);
    uint32_t duration = map_effect_durations[slot.kind];
    if (with_timer) plat_set_timer(map_effect_timer_id, duration, effect_timer);
    effect_end_time = plat_tick_count() + duration;
}

void finish_map_effects() {
    map_effect_slot &first = map_effect_slots[0];
    map_effect_slot &second = map_effect_slots[1];
    if (first.x != 0) {
        plat_kill_timer(map_effect_timer_id);
        if (uint32_t left = time_left()) plat_sleep(left);
        // Redrawn even when its time is already over: a flash whose timer
        // has not run yet would otherwise stay on the square.
        draw_view_square(first.x, first.y);
        present();
    }
    if (second.x != 0) {
        first = second;
        start_map_effect(false);
        plat_sleep(map_effect_durations[first.kind]);
        clear_slot(second);
    }
    clear_slot(first);
    effect_end_time = 0;
}

void frontend::spell_cast_effect() {
    stop_tile_animation();
    int previous = palette_mode;
    palette_mode = 2;
    play_sound_effect_wait(sound_cast_first);
    present();
    play_sound_effect_wait(sound_cast_second);
    palette_mode = previous;
    present();
    start_tile_animation();
}

void frontend::door_open_effect(int x, int y) {
    if (!on_playable_map(x, y)) return;
    square_tile t = square_tiles[x][y];
    t.background = t.background >= 64 ? tile_moving_door_high : tile_moving_door_low;
    set_square_tile(x, y, t);
    show_view();
    frontend::play_sound_effect(sound_door);
    plat_sleep(door_frame_ms);
}

void frontend::death_animation(int cause) {
    if (cause > death_last_animated_cause) return;
    stop_tile_animation();
    pause_music();
    const hero_view h = current_hero_view();
    bool hero_on_map = on_playable_map(h.x, h.y);
    if (cause == death_turned_to_slime) {
        // The green slime's own first frame. (Glyph 820 is the black
        // pudding's in our kinds table; the hero turned into green slime.)
        if (hero_on_map) {
            square_tile t = square_tiles[h.x][h.y];
            t.foreground = static_cast<uint32_t>(monster_tile(mk_green_slime * 4, nullptr));
            t.flags = tile_animated | 4u << tile_period_shift | 4u;
            set_square_tile(h.x, h.y, t);
        }
    } else if (cause == death_turned_to_stone) {
        if (hero_on_map) {
            square_tile t = square_tiles[h.x][h.y];
            t.flags = (t.flags & ~tile_animated) | tile_statue_look;
            set_square_tile(h.x, h.y, t);
        }
    } else {
        // The hero spins round: west, north, east, south, three times.
        static const int8_t spin[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
        for (int frame = 0; frame < death_spin_frames; ++frame) {
            face_hero(spin[frame % 4][0], spin[frame % 4][1]);
            if (hero_on_map) {
                square_tile t = square_tiles[h.x][h.y];
                t.foreground = static_cast<uint32_t>(hero_tile());
                set_square_tile(h.x, h.y, t);
            }
            show_view();
            plat_sleep(death_frame_ms);
        }
        if (hero_on_map) {
            square_tile t = square_tiles[h.x][h.y];
            t.foreground = tile_dead_hero;
            t.flags &= ~tile_animated;
            set_square_tile(h.x, h.y, t);
        }
    }
    show_view();
    frontend::play_sound_effect(sound_death);
    plat_sleep(death_pause_ms);
    start_tile_animation();
}
