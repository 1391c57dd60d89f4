#pragma once
// Shops, bills and prices: the shopkeeper's extension and accounts, the
// bill, the prices, buying and selling, paying, and what the rest of the
// game calls.

#include <cstdint>
#include <string>

struct object;
struct monster;
struct byte_writer;
struct byte_reader;
struct room_info;

// One row of the shop-types table; a shop room's kind is 14 plus the row's
// index. The percentages of the rows add up to 100.
// One row of a shop type's stock: its percent of the goods and the item, an
// object class, or -k for the object kind k.
struct shop_stock_row {
    int percent;
    int item;
};
constexpr int shop_stock_rows = 5;
// The names a type's keepers may bear; in the hardware store's a leading
// '_' marks a female keeper and is no part of the name.
struct keeper_name_table {
    const char *const *names;
    int count;
};
struct shop_type_info {
    const char *name;
    int object_class;   // the class the shop shows itself by; 0 the general store
    int probability;    // percent of the shops the level builder makes
    shop_stock_row stock[shop_stock_rows];  // the first row of percent 0 ends them
    keeper_name_table keeper_names;
};
constexpr int shop_type_count = 11;
constexpr int general_store = 0;
constexpr int jewelers_shop = 6;
constexpr int hardware_store = 8;
constexpr int lighting_store = 10;
extern const shop_type_info shop_types[shop_type_count];
// Places the keeper and fills the shop of the type with its goods, and sets
// the level's has-shop flag; the door index used, negative when no keeper
// could be placed (the shop then stays empty).
int stock_shop(int type, room_info *room);
// The keeper of the type is made on the post inside the room's first door,
// peaceful, awake, with its gold and its name; the door index, or -1.
int place_shopkeeper(int type, room_info *room);
// The square just inside the door where the keeper stands; false when the
// door gives none.
bool shop_post_for_door(const room_info *room, int door_x, int door_y, int *post_x, int *post_y);
// Names the keeper from the table (gender too), avoiding the names of the
// level's other keepers for up to 50 tries.
void name_shopkeeper(monster *keeper, const keeper_name_table &table);
// One square of a shop's floor: goods of the type, or now and then a mimic.
void make_shop_object_at(int type, int x, int y);
// A stock item of the type by its percentages: an object class, or -k for
// the object kind k.
int pick_stock_item(int type);

// ---------------------------------------------------------------------------
// The shopkeeper's extension. It follows the monster record and is stored
// raw with it in save, level and bones files: the layout below is the file
// format (little-endian, 3308 bytes), checked field by field when it compiles.

constexpr int bill_size = 200;            // entries a bill holds
constexpr int32_t keeper_away = -1000;    // active_bill while the keeper is away from its shop

struct bill_entry {
    uint32_t object_id;
    uint8_t used_up;      // 1: the object lies on used_goods
    uint8_t reserved[3];
    int32_t price;        // the unit price, surcharge included
    int32_t quantity;
};

struct shopkeeper_ext {
    int32_t stolen_goods_value;   // goods the last customer took away unpaid
    int32_t credit;
    int32_t debt;                 // usage fees, shop gold picked up, goods used up
    int32_t gold_debt;            // the part of debt from the shop's own gold
    int32_t shop_kind;            // the room kind, 14 + the shop type's index
    int8_t shop_room;             // the room number (index + 3)
    uint8_t reserved_a;
    uint8_t pursuing;
    uint8_t surcharged;           // 1 exactly while the keeper is not peaceful
    int8_t post_x, post_y;        // the keeper's square just inside the door
    int8_t door_x, door_y;
    int8_t shop_dungeon, shop_level_number;  // the shop's level
    uint8_t reserved_b[2];
    int32_t bill_count;           // 0..200
    bill_entry entries[bill_size];
    int32_t active_bill;          // keeper_away, else 0; rebuilt on reading
    int32_t visits;
    char customer_name[32];
    char keeper_name[32];
};

// The name of the keeper's shop type ("general store", ...).
const char *shop_type_name(const shopkeeper_ext *e);
// The Kops leave the level (silently when told so).
void kops_vanish(bool silent);
// The extension of a shopkeeper (the record must carry one).
shopkeeper_ext *keeper_ext(monster *keeper);
const shopkeeper_ext *keeper_ext(const monster *keeper);
// What is wrong with a stored shopkeeper extension (length bytes read from a
// file), or none: the reader refuses a bill count outside 0..200 and bill
// entries that cannot be before it makes the record.
const char *check_stored_keeper_ext(const uint8_t *ext, int length);
// A keeper's record just read: the in-memory bill reference is rebuilt and
// the names are terminated.
void rebuild_keeper_ext(monster *keeper);

// One record of damage done to a shop square, on the level's list (newest
// first). Stored in level files after a 4-byte count, 16 bytes each.
struct shop_damage {
    shop_damage *next;
    int32_t turn;       // when the damage was done
    int32_t cost;       // what the repair costs
    int8_t x, y;
    uint8_t terrain;    // the square's terrain before the damage
};
constexpr int shop_damage_image_size = 16;
// The level section's shop-damage rows: the count and the records; the
// reader refuses a count beyond the bytes left and squares off the map.
void save_shop_damage(byte_writer &out);
bool restore_shop_damage(byte_reader &in, std::string *error);
void free_shop_damage();

// ---------------------------------------------------------------------------
// Keepers and accounts

// From m onward along the level's monsters, the first living shopkeeper
// (with a nonempty bill when with_bill); its surcharge follows its peace.
monster *next_shopkeeper(monster *m, bool with_bill);
// The resident of the shop room (room number), or none.
monster *shopkeeper_of_room(int room);
bool in_own_shop(const monster *keeper);
bool room_keeper_in_shop(const room_info *room);
// The shop room at the square, 0 when none (room edges count as none).
int shop_room_at(int x, int y);
// The keeper of the shop the hero stands in now, or none.
monster *hero_shopkeeper();
long bill_total(const monster *keeper);
long owed_total(const shopkeeper_ext *e);
void add_surcharge(monster *keeper);
void remove_surcharge(monster *keeper);
void wake_shopkeeper(monster *keeper, bool tell);
void pacify_shopkeeper(monster *keeper, bool quiet_kops);
// The shopkeeper goes after the hero who owes or attacked it.
void shopkeeper_pursues(monster *keeper);
void anger_shopkeeper(monster *keeper, int x, int y);
void send_shopkeeper_home(monster *keeper, bool quiet_kops);
bool any_angry_shopkeeper();
// The credit pays what it can; the amount left to pay.
long apply_credit(long amount, monster *keeper);
// Gold from the hero to the keeper (negative: the other way); the gold moved.
long pay_shopkeeper(long amount, monster *keeper);
// The hero took amount gold pieces lying for sale at x, y.
void pick_up_shop_gold(int x, int y, long amount);

// ---------------------------------------------------------------------------
// The bill

// Whether the keeper's bill takes the object: not when it is on the bill
// already or partly eaten, nor on a full bill ("got that for free!").
bool bill_takes(object *o, monster *keeper);
// Bills an object picked up or used up in the hero's shop; the unit price or 0.
long bill_object(object *o, bool used_up);
bill_entry *onbill(const object *o, monster *keeper, bool silent);
// The price the hero owes for an unpaid object.
long unpaid_cost(const object *o);
// Whether two unpaid objects are billed by the same keeper at one unit price.
bool same_price(const object *a, const object *b);
// The bill entry of an unpaid stack follows the part split off it.
void splitbill(object *o, object *split_off);
void sub_one_frombill(object *o, monster *keeper);
// Takes the object and everything inside it off the bill of the keeper of
// the hero's current shop.
void remove_from_bill_tree(object *o);
void remove_from_bill_tree(object *o, monster *keeper);
void add_to_billobjs(object *o);
// Frees an object that has left every chain, keeping used-up unpaid goods
// for the bill; with a merge target its bill entry joins the target's.
void obfree(object *o, object *merged_into);
void free_container_contents(object *container);
object *bill_entry_object(const bill_entry *entry);
// No object is unpaid any more and the used-up goods are gone; the keeper's
// accounts (when one is given) are cleared.
void clear_all_unpaid(monster *keeper);
// The used-up goods on the bill of the hero's shop: list 0 counts the
// entries, 1 lists them with their prices.
int doinvbill(int list);
// The shop lines of the count-gold command.
void report_shop_credit();
// The shop's and the bill's references to a shopkeeper go to its new record.
void relink_shopkeeper(monster *old, monster *replacement);

// ---------------------------------------------------------------------------
// Prices

long base_price(const object *o, bool keeper_buying);
long buying_price(const object *o, const monster *keeper);
long selling_price(const object *o, const monster *keeper);
// The running total plus the value of everything inside the container.
long contained_value(const object *container, const monster *keeper, long total, bool selling, bool unpaid_only);
// What the shopkeeper would ask for the unpaid contents of a container.
long contained_value(const object *container, const monster *shopkeeper);
long coins_inside(const object *container);
long container_stolen_value(object *container, const monster *keeper, long total, bool unpaid_contents);
long lowest_bill_line(const monster *keeper);
long usage_fee(const monster *keeper, const object *o, bool alternate);
// Whether the shop of the keeper deals in the object.
bool shop_accepts_object(const monster *keeper, const object *o);
// A candle with less than 20 times its list cost of burning left.
bool candle_burnt_down(const object *o);
// The hero counts as a sucker: a low Tourist, a bare shirt, a dunce cap.
bool hero_is_sucker();

// ---------------------------------------------------------------------------
// Buying, selling and usage fees

// The hero takes the object in the shop; the unit price or 0.
long bill_picked_up_object(object *o, bool per_unit, bool used_up, bool silent);
// The object of the hero landed at x, y: the keeper may buy it.
void sell_dropped_object(object *o, int x, int y);
// The sell mode of a drop sequence: 0 automatic, 1 asked, 2 no sale.
void reset_sell_answer(int mode);
// The game-state manifest's reset of the sell mode and its answers.
void reset_sell_state();
// The hero used an unpaid object: the usual fee, or the alternate use's.
void charge_unpaid_usage(object *o);
void charge_usage(object *o, bool alternate);
void report_sale(monster *keeper, object *o, const char *format, long amount, const char *tail);
void bill_contents(object *container, bool quote, bool used_up, monster *keeper);
void mark_contents_no_charge(object *container, monster *keeper, bool after_sale);
// The gold inside the containers the hero carries.
int32_t gold_in_containers();

// ---------------------------------------------------------------------------
// Paying, theft and the end of the game

// The pay command (p); 1 when time passed.
int dopay();
// Books goods carried out of the shop at x, y (peaceful false: a theft) or
// used up or broken there; the zorkmids booked.
long charge_stolen_goods(object *o, int x, int y, bool peaceful, bool silent);
// Whether the keeper of the shop at x, y is peaceful (false with none).
bool keeper_peaceful_at(int x, int y);
// At the end of the game (-1 escaped, 0 quit, 1 died): whether a keeper took
// the hero's possessions.
bool settle_shops_at_end(int how);
bool settle_with_keeper(monster *keeper, int order, bool died);
void set_inheritance_spot(const shopkeeper_ext *e);
// The possessions taken go to the inheritance spot.
void move_possessions_to_spot();

// ---------------------------------------------------------------------------
// The rest of the shops' services

// Whether the square is a shop floor where goods lie for sale.
bool on_shop_floor_for_sale(int x, int y);
// The shopkeeper of the shop the square belongs to, or none.
monster *shopkeeper_at(int x, int y);
// "your", a monster's or a shopkeeper's possessive, or "the".
const char *object_owner_word(const object *o);
// The same with its first letter capitalised.
const char *object_owner_word_cap(const object *o);
// Goods taken from a shop's floor from outside the shop: the keeper reacts.
void check_remote_robbery(int x, int y);
// Whether the square's shop is one the hero is in now.
bool hero_in_shop_of(int x, int y);
// Whether the keeper of the square's shop is inside the shop.
bool shopkeeper_inside_shop(int x, int y);

// What a mimic in a shop of the type (room kind - 14) pretends to be: a
// negative object kind -k for kind k, an object class, or 0 for any class.
int shop_mimic_stock(int shop_type);
// Records damage to a shop's door, wall or floor at x, y for the
// shopkeeper to repair and charge (cost: the repair price).
void add_shop_damage(int x, int y, long cost);
// The keeper's own name, kept in its shopkeeper extension.
const char *shopkeeper_name(const monster *shopkeeper);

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

// ---------------------------------------------------------------------------
// The keeper's moves and talk

// The turn of the last "Didn't you forget to pay?" of any keeper, saved
// with the game.
extern int32_t last_pay_reminder_turn;
void save_pay_reminder(byte_writer &out);
bool restore_pay_reminder(byte_reader &in, std::string *error);
void reset_pay_reminder();
// Whether the keeper's last customer is this player (case ignored).
bool is_current_customer(const shopkeeper_ext *e);
// The keeper of the mines' town lighting store.
bool is_town_lighting_keeper(const monster *keeper);
// The hero carries a pick-axe or a dwarvish mattock.
bool hero_carries_digging_tool();
// The hero, inside a shop, steps diagonally onto its door at x, y; and the
// hero, on a shop's broken door, steps diagonally into the shop at x, y:
// whether the keeper blocks the step ("... blocks your way!").
bool keeper_blocks_door(int x, int y);
bool keeper_blocks_entry(int x, int y);
// What a keeper says when the hero chats with it.
void shopkeeper_chat(monster *keeper);
// The first goods (not gold) for sale at x, y whose keeper is at home,
// peaceful and awake, or none: what the hero talking downward asks about.
object *priced_object_at(int x, int y);
// The prices of a pile's goods: a window of them, or one message for one.
void show_price_list(object *first);
// The keeper's closing words on a quoted price.
const char *price_flourish(const object *o, long price);
// The lighting store keeper's chat line of the row (0..8), none outside.
const char *lighting_keeper_line(int row);
// The keeper repairs what it can of its shop's damage (removed: the keeper
// leaves play, and the damage only it would repair is forgotten).
void repair_shop_damage(monster *keeper, bool removed);

// ---------------------------------------------------------------------------
// Shop damage and the Kops

// One damage record's repair (catch_up: made while a level is read back,
// without display work): 0 not repaired, 1 dropped without a visible
// change, 2 repaired, 3 a trap removed.
int repair_one_square(monster *keeper, shop_damage *d, bool catch_up);
// The Kops of a swarm at the depth with the roll of 1..5: Keystone Kops,
// Sergeants, Lieutenants, Kaptains.
void kop_swarm_counts(int depth, int roll, int counts[4]);
// A swarm of Kops, each near the one before, from x, y.
void make_kop_swarm(int x, int y);
// The alarm of a robbery: the town's watch is angered and the Kops come,
// around the hero (near_shop) or at the down stairs and at the keeper.
void raise_alarm(monster *keeper, bool near_shop);

// ---------------------------------------------------------------------------
// Entering and leaving

// The shops the hero last found deserted (room numbers, 0 ended), so that
// the line is not said twice in one visit; a run-state row resets it.
extern char deserted_shops[];
void reset_deserted_shops();
// The hero left the keeper's shop owing: the credit covers what it can and
// the rest is a robbery (true), the keeper then pursuing the hero.
bool left_without_paying(monster *keeper);
// A keeper read back with its level: its bill reference rebuilt and the
// shop's resident again; from a bones file the shop is this level's and an
// angry keeper of another customer calms down.
void fix_restored_shopkeeper(monster *keeper, bool from_bones);
// A shopkeeper that pursues the hero.
bool is_following_shopkeeper(const monster *m);
