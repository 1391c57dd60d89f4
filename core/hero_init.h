#pragma once
// A new hero: attributes, hit points, intrinsics and the starting inventory.

void init_hero();
