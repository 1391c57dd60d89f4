#pragma once
// Applying tools: the handler the apply command gives each kind, the light
// sources, leashes and the unicorn horn, and the handlers of the other tool
// families.

struct object;
struct monster;

// The name of the apply handler of the kind ("break_wand" for a wand), or
// none when applying it is refused.
const char *apply_handler_name(int kind);
// The hero carries a luckstone, loadstone, touchstone or flint.
bool carrying_gray_stone();
// Appends one character to a zero-terminated text.
void append_char(char *text, char c);

// ---- Light sources (objects/light_tools.cpp) ----
// Lights or snuffs candles, or attaches them to the carried Candelabrum;
// candles attached as a whole stack leave the reference none.
void apply_candle(object *&candles);
void apply_candelabrum(object *candelabrum);
// Lamps, the lantern and candles that are not attached.
void apply_lamp(object *o);
void light_oil_potion(object *potion);
// The candle part of extinguish_light_source: false unless the object is a
// lit candle stack or a lit Candelabrum.
bool extinguish_candles(object *o);

// ---- Leashes (objects/leashes.cpp) ----
void apply_leash(object *leash);
// More than range squares from the hero on either axis.
bool outside_hero_range(int x, int y, int range);
// The carried leashes tied to a monster.
int count_used_leashes();
// Unties the leash from its monster.
void detach_leash(object *leash);
// Unties every carried leash (a level change, saving).
void clear_all_leashes();
// The first carried leash tied to the monster, or none.
object *leash_of_monster(const monster *m);

// ---- The unicorn horn (objects/unicorn_horn.cpp) ----
// The hero's troubles of the first group (stoning, strangling, wounded legs
// unless riding, sliming) and, unless first_group_only, the second
// (confusion, sickness, hallucination, nausea, stun).
int count_fixable_troubles(bool first_group_only);

// ---- The other tool families ----
// Results: nonzero when time passed.
int break_wand(object *wand);
int apply_bullwhip(object *whip);
int apply_camera(object *camera);
int apply_mirror(object *mirror);
int apply_towel(object *towel);
int apply_stethoscope(object *stethoscope);
void apply_tinning_kit(object *kit);
void apply_grease(object *can);
// A figurine set down may be gone: the reference becomes none. 0 when the
// hero cancelled or could not set it there (no time passes).
int apply_figurine(object *&figurine);
struct map_pos;
// Whether the figurine's monster may appear at the square (none: off the
// map); without quiet the refusal is told.
bool check_figurine_spot(const object *figurine, const map_pos *at, bool quiet);
void apply_trap_object(object *trap);
void apply_tin_whistle(object *whistle);
void apply_magic_whistle(object *whistle);
int play_instrument(object *instrument);
// A bell that crumbles leaves the reference none.
void apply_bell(object *&bell);
int apply_grappling_hook(object *hook);
int apply_polearm(object *pole);
int apply_cream_pie(object *pie);
void apply_touchstone(object *stone);
