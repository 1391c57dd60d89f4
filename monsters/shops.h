#pragma once
// Shops, bills and prices: what the object code calls.

struct object;
struct monster;
struct room_info;

// One row of the shop-types table; a shop room's kind is 14 plus the row's
// index. The percentages of the rows add up to 100.
struct shop_type_info {
    const char *name;
    int object_class;   // the class the shop shows itself by; 0 the general store
    int probability;    // percent of the shops the level builder makes
};
constexpr int shop_type_count = 11;
constexpr int general_store = 0;
constexpr int lighting_store = 10;
extern const shop_type_info shop_types[shop_type_count];
// Places the keeper and fills the shop of the type with its goods, and sets
// the level's has-shop flag; the door index used, negative when no keeper
// could be placed.
int stock_shop(int type, room_info *room);

// The price the hero owes for an unpaid object.
long unpaid_cost(const object *o);
// What the shopkeeper would ask for the unpaid contents of a container.
long contained_value(const object *container, const monster *shopkeeper);
// Whether the square is a shop floor where goods lie for sale.
bool on_shop_floor_for_sale(int x, int y);
// The shopkeeper of the shop the square belongs to, or none.
monster *shopkeeper_at(int x, int y);
// "your", a monster's or a shopkeeper's possessive, or "the".
const char *object_owner_word(const object *o);
// The same with its first letter capitalised.
const char *object_owner_word_cap(const object *o);
// The bill entry of an unpaid stack follows the part split off it.
void splitbill(object *o, object *split_off);
// Takes an unpaid object off the bill of the hero's current shop.
void remove_from_bill_tree(object *o);
void bill_picked_up_object(object *o, bool ininv, bool dummy, bool silent);
// The hero took count gold pieces of the pile from a shop floor.
void pick_up_shop_gold(object *coins, long count);
// Goods taken from a shop's floor from outside the shop: the keeper reacts.
void check_remote_robbery(int x, int y);
// The shopkeeper goes after the hero who threw something at it.
void shopkeeper_pursues(monster *keeper);
// The shopkeeper is offered the object dropped on the shop floor.
void sell_dropped_object(object *o);
// The selling answers of a drop command: 1 while the hero is in a shop, 0 after.
void reset_sell_answer(int mode);
// The used-up goods on the bill of the hero's shop: mode 0 counts them, 1
// lists them with their prices; the number of entries.
int doinvbill(int mode);
// Tells the hero's credit or debt with the shopkeeper of the hero's shop.
void report_shop_credit();
// Whether two unpaid objects are billed at the same unit price.
bool same_price(const object *a, const object *b);
// Bills the shop's fee for using an unpaid object (cost 0: the usual fee).
void charge_unpaid_usage(object *o, long cost);
// Bills the use of an unpaid object; alternate: its other use (a spirit let
// out of a magic lamp).
void charge_usage(object *o, bool alternate);
// Charges the shop at x, y for goods the hero destroyed or carried off;
// the value charged.
long charge_stolen_goods(int x, int y, object *o);
// Whether the square's shop is one the hero is in now.
bool hero_in_shop_of(int x, int y);
// Whether the keeper of the square's shop is inside the shop.
bool shopkeeper_inside_shop(int x, int y);
// Frees an object that has left every chain, keeping used-up unpaid goods
// for the bill.
void obfree(object *o, object *merged_into);
// The shop's and the bill's references to a shopkeeper go to its new record.
void relink_shopkeeper(monster *old, monster *replacement);

// What a mimic in a shop of the type (room kind - 14) pretends to be: a
// negative object kind -k for kind k, an object class, or 0 for any class.
int shop_mimic_stock(int shop_type);
// Records damage to a shop's door, wall or floor at x, y for the
// shopkeeper to repair and charge (cost: the repair price).
void add_shop_damage(int x, int y, long cost);
// At the end of the game: the shopkeepers settle the hero's bills (croaked
// -1 escaped, 0 quit, 1 died); true when one took the hero's possessions.
bool settle_shop_bills(int croaked);
// The shopkeeper who took the possessions gets them.
void give_possessions_to_shopkeeper();
// The keeper's own name, kept in its shopkeeper extension.
const char *shopkeeper_name(const monster *shopkeeper);

// The pay command (p); nonzero when time passed.
int dopay();
// The hero left the shops listed (room numbers, 0 ended) or the level: the
// shopkeepers speak of unpaid goods.
void warn_unpaid_leaving(const char *shops, bool new_level);
// The hero entered the shops listed: their keepers greet.
void greet_shop_entry(const char *shops);
// A pick-axe or another digging tool thrown or kicked into the shop at
// x, y: the keeper who caught it, or none.
monster *shopkeeper_catches_digger(object *o, int x, int y);
// The shopkeeper reacts to this turn's damage ("damage", "break", ...).
void demand_damage_payment(const char *verb, bool can_pay);
// The keeper is the resident of its shop again (clear: no longer, as it
// leaves the level).
void set_shop_resident(monster *keeper, bool clear);
