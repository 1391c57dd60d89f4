#pragma once
// The bullwhip, polearms and lances, and the grappling hook
// (objects/reach_tools.cpp); their apply handlers are in objects/tools.h.

// The hero's knack with the whip, 0..3.
int whip_proficiency(bool archeologist, int dex, bool fumbling);
// The squared distance a polearm, lance or hook reaches at the skill level.
int reach_by_skill(int skill_level);
