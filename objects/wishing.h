#pragma once
// The wish parser: a line of free text ("2 blessed +3 rustproof silver
// sabers named Grayswandir", "scroll labeled ZELGO MER", "5 gold") becomes
// one object, within the limits a normal game puts on wishes.

struct object;

// Reads the description (none: a random object of a random class) and makes
// its object. Returns the new free object; `nothing` when the text asks for
// nothing ("nothing", "nil", "none"); &blank_object when the wish is settled
// without an object to carry (gold went to the purse, debug-mode terrain or
// a trap was made, or a wished-for artifact vanished); or none when the text
// names nothing that can be wished for. from_player marks a real wish: it
// shows the gold message and, in debug mode, allows traps and terrain. The
// text is read only; at most 255 characters of it count.
object *object_from_description(const char *text, object *nothing, bool from_player);

// Whether the typed name matches the table's: equal ignoring case, blanks
// and hyphens; with swap also "boots of speed" against "speed boots" (or the
// other way round); "dwarven", "elvish" and "elfin" stand for the table's
// "dwarvish" and "elven", "aluminium" for "aluminum". In debug mode the
// table's "beartrap" matches only a text beginning with "beartrap", so that
// "bear trap" can name the trap.
bool wish_name_matches(const char *typed, const char *table, bool swap);
