#pragma once
// Theft by monsters: the item thieves (seducers that charm worn armour off,
// animals that snatch), the gold thieves and the covetous monsters' taking
// of the Amulet and the invocation items.

#include <cstddef>
#include <cstdint>
#include <string>

struct monster;
struct object;
struct byte_writer;
struct byte_reader;

// The armour piece being taken off for a thief (0: none) and the thief's
// id; while its id is pending no other theft may take the piece.
extern uint32_t pending_theft_object;
extern uint32_t pending_theft_thief;

// The item-stealing attack: 1 when something was stolen and the hero is not
// helpless (the thief may leave), 0 when nothing was taken or the theft
// waits for the hero's helplessness to end, -1 when the thief died of what
// it took. The stolen object's possessive name goes into stolen (size bytes)
// when given.
int steal_from_hero(monster *thief, char *stolen, size_t size);
// After the hero's helplessness: the pending armour piece changes hands
// when its thief is still here and still a thief. Always 0.
int stealarm();
// The gold-stealing attack, and how much of the purse it takes.
void steal_gold(monster *thief);
int stolen_gold_amount();
// A covetous thief takes the Amulet, the quest artifact or an invocation item.
void steal_quest_item(monster *thief);
// "shirt", "boots", "shield", "gloves", the cloak's word, "helmet" or
// "armor", by the worn slot that holds the object.
const char *armor_slot_word(object *o);

// The manifest's row for the pending theft.
void save_pending_theft(byte_writer &out);
bool restore_pending_theft(byte_reader &in, std::string *error);
void reset_pending_theft();
