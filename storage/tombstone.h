#pragma once
// The tombstone picture of a dead hero.

constexpr int tombstone_row_count = 15;
constexpr int tombstone_row_size = 40;

// The picture's rows with the name (its first 16 characters), "<gold> Au",
// the death text over four rows and the year written over it.
void tombstone_rows(const char *name, long gold, const char *death, int year,
                    char rows[tombstone_row_count][tombstone_row_size]);
