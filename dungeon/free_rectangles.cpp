// The free-rectangle table: axis-aligned parts of the map that can still
// take a room. Placing a room splits every rectangle its reserved box
// touches into the pieces around the box that are big enough for another
// room with its margins; placement ends when the table is empty.

#include <algorithm>

#include "core/flags.h"
#include "core/messages.h"
#include "core/random.h"
#include "dungeon/dungeon.h"
#include "dungeon/level_creation.h"

free_rect free_rects[MAXRECT];
int free_rect_count = 0;

void reset_free_rects() {
    free_rects[0] = {0, 0, map_columns - 1, map_rows - 1};
    free_rect_count = 1;
}

int free_rect_index(const free_rect &r) {
    for (int i = 0; i < free_rect_count; ++i) {
        const free_rect &e = free_rects[i];
        if (e.lx == r.lx && e.ly == r.ly && e.hx == r.hx && e.hy == r.hy) return i;
    }
    return -1;
}

free_rect *free_rect_containing(const free_rect &r) {
    for (int i = 0; i < free_rect_count; ++i) {
        free_rect &e = free_rects[i];
        if (e.lx <= r.lx && e.ly <= r.ly && e.hx >= r.hx && e.hy >= r.hy) return &e;
    }
    return nullptr;
}

free_rect *random_free_rect() {
    if (free_rect_count <= 0) return nullptr;
    return &free_rects[rand_below(free_rect_count)];
}

bool intersect_rects(const free_rect &a, const free_rect &b, free_rect *out) {
    if (b.lx > a.hx || b.ly > a.hy || b.hx < a.lx || b.hy < a.ly) return false;
    out->lx = std::max(a.lx, b.lx);
    out->ly = std::max(a.ly, b.ly);
    out->hx = std::min(a.hx, b.hx);
    out->hy = std::min(a.hy, b.hy);
    return out->hx >= out->lx && out->hy >= out->ly;
}

void remove_free_rect(const free_rect &r) {
    int i = free_rect_index(r);
    if (i < 0) return;
    free_rects[i] = free_rects[--free_rect_count];
}

void insert_free_rect(const free_rect &r) {
    if (free_rect_count >= MAXRECT) {
        if (gflags.debug_mode) show_message("MAXRECT may be too small.");
        return;
    }
    if (free_rect_containing(r)) return;
    free_rects[free_rect_count++] = r;
}

void split_free_rect(const free_rect &entry, const free_rect &box) {
    // The entry may live in the table: copy it before the table moves.
    free_rect old = entry;
    remove_free_rect(old);
    for (int i = free_rect_count - 1; i >= 0; --i) {
        // A recursive split may shrink the table below i.
        if (i >= free_rect_count) continue;
        free_rect overlap;
        if (intersect_rects(free_rects[i], box, &overlap)) split_free_rect(free_rects[i], overlap);
    }
    auto piece = [](int lx, int ly, int hx, int hy) {
        insert_free_rect({static_cast<int8_t>(lx), static_cast<int8_t>(ly), static_cast<int8_t>(hx),
                          static_cast<int8_t>(hy)});
    };
    if (box.ly - old.ly - 1 > (old.hy < map_rows - 1 ? 10 : 8)) piece(old.lx, old.ly, old.hx, box.ly - 2);
    if (box.lx - old.lx - 1 > (old.hx < map_columns - 1 ? 12 : 9)) piece(old.lx, old.ly, box.lx - 2, old.hy);
    if (old.hy - box.hy - 1 > (old.ly > 0 ? 10 : 8)) piece(old.lx, box.hy + 2, old.hx, old.hy);
    if (old.hx - box.hx - 1 > (old.lx > 0 ? 12 : 9)) piece(box.hx + 2, old.ly, old.hx, old.hy);
}
