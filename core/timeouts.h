#pragma once
// The hero's timed conditions and helplessness.

void tick_hero_timeouts();
// Makes the hero helpless for -turns turns (turns is negative), asleep or not.
void become_helpless(int turns, bool asleep);
// Whether the helplessness under way is sleep.
bool hero_is_asleep();
