// The hero tiles, composed from the parts in data/tiles/hero.txt: a body for
// each facing and step, laid over with an armour, a weapon and a shield.
// Only the west, north and south parts are drawn; the east tiles are the
// mirror images of the west ones.

#include "tools/tilegen/tile_art.h"

namespace {

// Facing offsets within a group of eight: west, east, north, south.
constexpr int facing_west = 0, facing_east = 2, facing_north = 4, facing_south = 6;
constexpr int armour_kinds = 3, shield_kinds = 3, weapon_kinds = 4;

const char *facing_word(int facing) {
    return facing == facing_north ? "north" : facing == facing_south ? "south" : "west";
}

// Lays every non-transparent pixel of top over base.
void overlay(foreground_art &base, const foreground_art &top) {
    for (int y = 0; y < art_tile_height; ++y)
        for (int x = 0; x < art_tile_width; ++x) {
            int c = foreground_pixel(top, x, y);
            if (c != art_clear) set_foreground_pixel(base, x, y, c);
        }
}

const foreground_art *find_part(const tile_art_extras &extras, const std::string &name, std::string &error) {
    auto it = extras.parts.find(name);
    if (it == extras.parts.end()) {
        error = "hero.txt: the part \"" + name + "\" is missing";
        return nullptr;
    }
    return &it->second;
}

// The hero for one facing and step; armour 0 adds nothing to the body's own
// clothes, shield 2 and weapon -1 mean none.
bool compose_one(const tile_art_extras &extras, int facing, int step, int armour, int shield, int weapon,
                 foreground_art &out, std::string &error) {
    const std::string dir = facing_word(facing);
    const foreground_art *body = find_part(extras, "body-" + dir + "-" + std::to_string(step), error);
    if (!body) return false;
    out = *body;
    if (armour > 0) {
        const foreground_art *p = find_part(extras, "armour-" + std::to_string(armour) + "-" + dir, error);
        if (!p) return false;
        overlay(out, *p);
    }
    if (weapon >= 0) {
        const foreground_art *p = find_part(extras, "weapon-" + std::to_string(weapon) + "-" + dir, error);
        if (!p) return false;
        overlay(out, *p);
    }
    if (shield < 2) {
        const foreground_art *p = find_part(extras, "shield-" + std::to_string(shield) + "-" + dir, error);
        if (!p) return false;
        overlay(out, *p);
    }
    if (facing == facing_east) out = mirror_foreground(out);
    return true;
}

// The hero who cannot see himself: a white outline around where the body
// would be, the body itself left transparent.
foreground_art outline_of(const foreground_art &art) {
    foreground_art out{};
    for (int y = 0; y < art_tile_height; ++y)
        for (int x = 0; x < art_tile_width; ++x) {
            if (foreground_pixel(art, x, y) != art_clear) continue;
            static const int dx[] = {-1, 1, 0, 0}, dy[] = {0, 0, -1, 1};
            for (int k = 0; k < 4; ++k) {
                int nx = x + dx[k], ny = y + dy[k];
                if (nx < 0 || ny < 0 || nx >= art_tile_width || ny >= art_tile_height) continue;
                if (foreground_pixel(art, nx, ny) != art_clear) {
                    set_foreground_pixel(out, x, y, art_white);
                    break;
                }
            }
        }
    return out;
}

bool place(tile_art_set &tiles, int number, const foreground_art &art, std::string &error) {
    if (tiles.foreground.count(number)) {
        error = "hero tile " + std::to_string(number) + " is also drawn by an art file";
        return false;
    }
    tiles.foreground[number] = art;
    return true;
}

}  // namespace

foreground_art mirror_foreground(const foreground_art &art) {
    foreground_art out{};
    for (int y = 0; y < art_tile_height; ++y)
        for (int x = 0; x < art_tile_width; ++x)
            set_foreground_pixel(out, art_tile_width - 1 - x, y, foreground_pixel(art, x, y));
    return out;
}

bool compose_hero_outfits(const tile_art_extras &extras, tile_art_set &tiles, std::string &error) {
    static const int facings[] = {facing_west, facing_east, facing_north, facing_south};
    for (int a = 0; a < armour_kinds; ++a)
        for (int s = 0; s < shield_kinds; ++s)
            for (int w = 0; w < weapon_kinds; ++w)
                for (int facing : facings)
                    for (int step = 0; step < 2; ++step) {
                        foreground_art art;
                        if (!compose_one(extras, facing, step, a, s, w, art, error)) return false;
                        int number = hero_outfit_first_tile + 96 * a + 32 * s + 8 * w + facing + step;
                        if (!place(tiles, number, art, error)) return false;
                    }
    for (int facing : facings)
        for (int step = 0; step < 2; ++step) {
            foreground_art art;
            if (!compose_one(extras, facing, step, 0, 2, -1, art, error)) return false;
            if (!place(tiles, hero_plain_first_tile + facing + step, art, error)) return false;
            if (!place(tiles, hero_unseen_first_tile + facing + step, outline_of(art), error)) return false;
        }
    return true;
}
