#pragma once
// The hero's trail of recent squares and the air level's storms.

void clear_hero_trail();
void record_hero_trail(int x, int y);
void air_level_storms();
