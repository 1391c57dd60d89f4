#pragma once
// The commands that explain the map and the hero's square.

struct monster_kind;
struct object;

// '/' what is, ';' the quick what-is, '^' a trap's kind, ':' what lies here.
int whatis_command();
int quick_whatis_command();
int identify_trap_command();
int look_here_command();

// What-is: a symbol typed or picked on the map (quick: picked, one pass),
// every meaning of it in one line and what exactly is at the square.
int do_look(bool quick);
// What is shown at (x, y), in text (256 bytes), and how the hero perceives
// a monster there, in seen_how (256 bytes); the monster kind to look up in
// the description file, or none (always none while hallucinating).
const monster_kind *describe_square(int x, int y, char *text, char *seen_how);
// Appends " or " and the name to text (256 bytes) unless the text already
// holds the name (ignoring case); true when appended.
bool append_alternative(char *text, const char *name);
// The character is one of the current symbols of an engulfer's border.
bool is_swallow_symbol(int ch);

// The explanations of the object classes (1..17), monster classes (0..60;
// none for 0 and 35) and warning levels (0..5).
extern const char *const object_class_descriptions[];
extern const char *const monster_class_explanations[];
extern const char *const warning_explanations[];

// The feature of the square ("staircase up", "altar to X (lawful)"...) in
// text (256 bytes) and as the result, or none.
const char *describe_floor_feature(int x, int y, char *text);
// The report of what lies on the hero's square: count is the number of
// objects there as the caller knows it (0 from the command: none are
// left out), picked_some that
// the hero has just picked some up. 1 when the hero felt blind, else 0.
int describe_objects_here(int count, bool picked_some);
// Whether feeling for the object (blind, or forced) touches a cockatrice
// or chickatrice corpse with bare hands, and that touch with its end.
bool will_touch_petrifying_corpse(const object *o, bool forced);
void feel_petrifying_corpse(object *o, bool forced);
