#pragma once
// A listing of the game's lasting state as it is in memory: the current
// level's map and its records, every object and monster with their fields
// (wherever they are: on the floor, buried, on bills, carried, inside
// containers, migrating), the hero, the timers, light sources, regions,
// engravings, worms, the dungeon with its ledger, the known spells, the
// quest, the discoveries and the other counters a save holds.
//
// It reads the records themselves and never goes through their stored
// forms, so a save and restore that drops or bends a piece shows as a
// difference between the listing before and after, even where the save's
// bytes would come out the same twice over. Objects and monsters are named
// by their ids, rooms by their indices; no address is listed.
//
// Each record the listing walks field by field has its size checked where it
// is listed: a field added to the record stops the build there until the
// listing shows it too.

#include <string>

std::string game_state_listing();
