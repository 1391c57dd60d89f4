// The tombstone drawn into the end-text window when the hero dies: a fixed
// picture with the player's name, the gold, the death text and the year
// written over its middle.

#include "storage/tombstone.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// The picture, one row per line; rows 6 to 12 take the fields.
const char *const stone_picture[] = {
    "               ----------",
    "              /          \\",
    "             /    REST    \\",
    "            /      IN      \\",
    "           /     PEACE      \\",
    "          /                  \\",
    "          |                  |",
    "          |                  |",
    "          |                  |",
    "          |                  |",
    "          |                  |",
    "          |                  |",
    "          |       1001       |",
    "         *|     *  *  *      | *",
    "    _____)/\\\\_//(\\/(/\\)/\\//\\/|_)___",
};
static_assert(std::size(stone_picture) == tombstone_row_count, "one line per row of the stone");

constexpr int name_row = 6;
constexpr int gold_row = 7;
constexpr int first_death_row = 8;
constexpr int last_death_row = 11;
constexpr int year_row = 12;
constexpr int centre_column = 20;
constexpr size_t field_width = 16;

// Writes n characters of text over the row, centred on the stone's middle
// column; the frame after the text stays.
void centre_on_row(char *row, const char *text, size_t n) {
    if (n > field_width) n = field_width;
    size_t start = centre_column - (n + 1) / 2;
    std::memcpy(row + start, text, n);
}

}  // namespace

void tombstone_rows(const char *name, long gold, const char *death, int year,
                    char rows[tombstone_row_count][tombstone_row_size]) {
    for (int i = 0; i < tombstone_row_count; ++i) std::snprintf(rows[i], tombstone_row_size, "%s", stone_picture[i]);
    centre_on_row(rows[name_row], name, std::strlen(name));
    char field[32];
    int n = std::snprintf(field, sizeof field, "%ld Au", gold);
    centre_on_row(rows[gold_row], field, static_cast<size_t>(n));

    // The death text over four rows, each piece cut at its last blank within
    // the field (a blank among the first two characters does not count).
    const char *left = death;
    for (int row = first_death_row; row <= last_death_row && *left; ++row) {
        size_t length = std::strlen(left);
        size_t cut = length;
        bool on_space = false;
        if (length > field_width) {
            cut = field_width;
            for (size_t i = field_width; i >= 2; --i)
                if (left[i] == ' ') {
                    cut = i;
                    on_space = true;
                    break;
                }
        }
        centre_on_row(rows[row], left, cut);
        left += cut + (on_space ? 1 : 0);
    }

    n = std::snprintf(field, sizeof field, "%4d", year);
    centre_on_row(rows[year_row], field, static_cast<size_t>(n));
}
