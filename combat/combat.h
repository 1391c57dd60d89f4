#pragma once
// Combat: what the rest of the game reads of the attack and firing code.

#include <cstddef>
#include <cstdint>

struct object;
struct monster;
// An object let go while the floor is out of reach falls to the hero's
// square as if thrown down.
void throw_at_floor(object *o);

// The object thrown or fired right now, or none.
extern object *object_in_flight;
// Several missiles fired at once: how many, which one is in flight (1..),
// and the object kind being fired.
struct volley_record {
    int32_t count;
    int32_t index;
    int32_t kind;
    bool fired_from_launcher;  // ammunition shot from the matching wielded launcher
};
extern volley_record volley_state;
// Set before each hit of a blow, a missile or a beam: the square struck is
// not the monster's own (a long worm's tail segment rather than its head).
extern bool not_on_head;

// Whether the object breaks when it falls or lands hard: glass (not an
// artifact, not a gem), potions, eggs, melons, cream pies, the expensive
// camera and the venoms; one in a hundred (artifacts 99 in 100) is spared.
bool object_is_breakable(const object *o);
// An egg the hero laid, of a kind the hero knows: breaking it costs luck.
bool hero_laid_egg_with_kind(const object *o);
// Forgets this turn's charges for shop goods broken (a new or restored game).
void reset_breakage_charges();

// Skill levels.
enum : uint8_t {
    skill_restricted = 0,
    skill_unskilled = 1,
    skill_basic = 2,
    skill_skilled = 3,
    skill_expert = 4,
    skill_master = 5,
    skill_grand_master = 6,
};
// One entry of a role's skill list: a skill number 1..39 and the highest
// level the role may reach in it. A list ends with skill 0.
struct skill_limit {
    uint8_t skill;
    uint8_t maximum;
};
// Skill numbers: 1..29 weapon skills, 30..36 the spell schools, then bare
// hands, two weapons and riding.
enum : int {
    skill_none = 0,
    skill_dagger = 1,
    skill_knife = 2,
    skill_axe = 3,
    skill_pick_axe = 4,
    skill_short_sword = 5,
    skill_long_sword = 7,
    skill_saber = 10,
    skill_hammer = 15,
    skill_polearms = 17,
    skill_spear = 18,
    skill_javelin = 19,
    skill_trident = 20,
    skill_lance = 21,
    skill_bow = 22,
    skill_sling = 23,
    skill_crossbow = 24,
    skill_dart = 25,
    skill_shuriken = 26,
    skill_boomerang = 27,
    skill_whip = 28,
    skill_unicorn_horn = 29,
    last_weapon_skill = 29,
    skill_attack_spells = 30,
    skill_healing_spells = 31,
    skill_divination_spells = 32,
    skill_enchantment_spells = 33,
    skill_clerical_spells = 34,
    skill_escape_spells = 35,
    skill_matter_spells = 36,
    skill_bare_hands = 37,
    skill_two_weapon = 38,
    skill_riding = 39,
};
// Sets the hero's skills and their maxima from the role's list and the
// starting inventory.
void skill_init(const skill_limit *list);
// Adds n skill slots, telling the hero when a skill can now be advanced.
void gain_skill_slots(int n);
// Takes n skill slots away, unlearning the latest advances when no free slot
// is left.
void lose_weapon_skill(int n);
// A restricted skill becomes Unskilled with Basic as its maximum.
void allow_skill(int skill);
// The skill's name ("martial arts" for bare hands of a Samurai or Monk).
const char *skill_name(int skill);
// The skill an object trains: bare hands for none, 0 for what is no weapon,
// tool or gem; ammunition trains its launcher's skill.
int object_skill_index(const object *o);
// Two weapons while two-weapon combat is on, else the primary weapon's skill.
int wielded_skill_index();
// Ammunition: a weapon or gem that a launcher shoots (bow, crossbow, sling).
bool is_launcher_ammunition(const object *o);
// Ammunition for that launcher, a wielded weapon whose skill is the negative
// of the ammunition's.
bool ammunition_matches(const object *o, const object *launcher);
// Practice with the skill; the hero is told when it becomes ready to advance.
void practice_skill(int skill, int amount);
// The slots an advance of the skill costs from its current level.
int skill_slot_cost(int skill);
// Whether the skill can advance now (in debug mode, without_practice lets
// practice and slots be skipped); whether only slots are missing; whether
// it is at its peak with the practice for it.
bool skill_advance_ready(int skill, bool without_practice);
bool skill_advance_blocked(int skill);
bool skill_maxed_out(int skill);
// One advance: slots spent, the level raised, the advance recorded.
void raise_skill_level(int skill);
// "You feel more confident in your ... skills."
void skill_advance_hint(int skill);
// The level's word ("Unskilled" .. "Grand Master", else "Unknown"); the
// buffer holds at least 13 bytes.
char *skill_level_word(int skill, char *buffer);

struct monster;
// An object's to-hit value and damage roll against the defender; the hero's
// to-hit bonus from Strength and Dexterity and damage bonus from Strength;
// the to-hit and damage bonuses of the hero's skill with the object (none:
// bare hands).
int weapon_hit_value(object *o, monster *defender);
int weapon_damage_roll(object *o, monster *defender);
int attribute_hit_bonus();
// The Dexterity share of the hero's to-hit bonus (of weapons and spells).
int dexterity_hit_bonus();
int strength_damage_bonus();
int weapon_hit_bonus(object *o);
int weapon_dam_bonus(object *o);
// A tool-class object with a weapon skill (a pick-axe, a unicorn horn...).
bool is_weapon_tool_object(const object *o);

// One throw of the object from the inventory, asking for the direction: a
// volley of up to shot_limit missiles (0: no limit); nonzero when time passed.
int throw_volley(object *o, int shot_limit);
// An empty quiver gets the best missiles of the inventory for the wielded
// launcher, else darts or daggers, else anything that throws well.
void fill_empty_quiver();
// Made to be thrown: boomerangs, shuriken, darts, spears, javelins, the
// piercing blades that are no swords, the war hammer and the aklys.
bool is_throwing_weapon(const object *o);
// One missile leaves the hero in hero.dx, dy, dz: it slips, drops, goes up
// or down, flies its range or curve, meets a monster, comes back or lands.
// The worn mask and two-weapon flag are restored when it comes back.
void fly_thrown_object(object *o, uint32_t worn_mask, bool two_weapon);
// The object thrown up: it hits the ceiling (or almost) and falls back on
// the hero; true when this routine used it up or placed it.
bool toss_upward(object *o, bool hits_ceiling);
// The returning hammer is shown on its way back to the hero.
void show_return_flight(object *o);
// Gold thrown in hero.dx, dy, dz; nonzero when time passed.
int throw_gold(object *gold);
// A thrown object reaching the monster: caught, taken, eaten, hit or
// missed; true when its flight ends there (used up, caught or destroyed).
bool thrown_object_meets_monster(monster *m, object *o);
// The to-hit share of the target's state and of heavy objects; may_wake
// lets the throw wake a sleeper or free a paralysed monster.
int missile_target_adjust(monster *m, object *o, bool may_wake);
// "The arrow misses the jackal." (or the plain line for an unseen target);
// the monster may wake.
void report_thrown_miss(object *o, monster *m);
// The shop's bookkeeping for an object leaving the hero in a shop: broken,
// or landing at x, y.
void settle_thrown_shop_goods(object *o, int x, int y, bool broken);
// The gem thrown to the unicorn: taken gratefully, hesitatingly or
// graciously (luck by what the hero knows of it), or refused as junk; the
// unicorn is at peace and teleports away. True when it kept the gem.
bool unicorn_receives_gem(monster *unicorn, object *gem);
// Gold reaching the monster; true when the monster took it.
bool gold_meets_monster(monster *m, object *gold);
// One square of a line walk: true to go on.
using line_step = bool (*)(void *argument, int x, int y);
// Walks the straight line from the start to *end, calling step on each
// square after the start; true when every square was accepted (also for a
// line of no length). On a refusal *end becomes the last accepted square
// (the start when the first was refused) and the result is false.
bool trace_line_with_callback(int start_x, int start_y, int *end_x, int *end_y, line_step step, void *argument);
// One square of the hero's flight; the argument is the int distance still
// to go, lowered by each step made.
bool hero_flung_step(void *remaining, int x, int y);
// The hero without footing is pushed distance squares in the direction of
// the signs of dx, dy (helpless as long); verbose says so first.
void hero_recoils(int dx, int dy, int distance, bool verbose);
// The monster is moved to the square next to it and meets any trap there:
// the trap's result (trap_result_*).
int push_monster_to(monster *m, int x, int y);
// One square of a flung monster's flight; the argument is the monster.
bool monster_flung_step(void *monster, int x, int y);
// A heavy blow stuns the monster and takes its movement; a monster not too
// big, not holding the hero and not trapped is flung distance squares.
void monster_hurtles(monster *m, int dx, int dy, int distance);
// "You hear something shatter" and its kin, for the object breaking.
void report_breakage(object *o, bool in_sight);
// What breaking does (vapours, luck, the shop's bill) and the object is gone.
void break_object_effects(object *o, int x, int y, bool by_hero, bool from_inventory);
// The object breaks at x, y by the hero's doing when it is breakable; true
// when it did (the object is gone).
bool object_breaks_by_hero(object *o, int x, int y, bool from_inventory);
// The same for a break that is not the hero's doing (a trap's missile, a
// monster's, a blast).
bool object_breaks_at(object *o, int x, int y);
// The glass and eggs inside a box or sack that landed hard at x, y may
// break, charged by the shop whose goods they were.
void break_container_contents(object *box, int x, int y);

// "kicking " and what the last kick hit: the object, else the terrain (the
// cause of death of a painful kick); the buffer.
char *kick_cause_text(char *buffer, size_t size);
// The kick lands on the monster at x, y: the form's kicks, or a kick that
// may be clumsy, blocked or evaded.
void kick_at_monster(int x, int y);
// The damage and after-effects of a kick that landed on the monster.
void kick_damage_to_monster(monster *m, bool clumsy);
// The top object of the pile at x, y is kicked; true when the kick was
// spent on it, false when it hurts the hero instead.
bool kick_object(int x, int y);

// Command handlers (nonzero when time passed): M-e and #enhance, ^D and k,
// f, t.
int enhance_command();
int kick_command();
int fire_command();
int throw_command();

// The hero's melee attack on the monster in the way; nonzero when the move
// ends here (an attack, a refusal, a pet in the way), zero when the move
// goes on as if the square were free (a safe pet is displaced instead).
int hero_attacks_monster(monster *m);
// Whether the attack must not happen (the hero learnt something or
// declined); weapon is the primary weapon, none for a kick.
bool confirm_attack_target(monster *m, object *weapon);
// A lawful Knight attacking a helpless or fleeing monster is told off.
void knight_conduct_check(monster *m);
// The hero's to-hit value against the monster (a signed byte).
int hero_to_hit_target(monster *m);
// "You miss ..." (or, for a form that could seduce it with the attack, the
// hero pretends to be friendly) and the monster wakes. The attack may be none.
void hero_miss_message(monster *m, const struct attack_spec *attack);
// One hit with the object (none: bare hands), hand-held or thrown; whether
// the monster is still alive.
bool hero_hits_monster_with(monster *m, object *o, bool thrown);
// The damage pipeline of one hit; the same result.
bool hero_hit_damage(monster *m, object *o, bool thrown);
// Whether a lance blow of a riding hero jousts: 0 no, 1 yes, -1 a joust
// that breaks the lance.
int joust_outcome(monster *m, object *o);
// "?" below 0, "." for 0 to 4, "!" above.
const char *damage_punctuation(int damage);
// The monster's passive response to the hero's blow of the attack type (hit
// or not, and whether it is still alive): the alive flag ORed with the hit
// flag, or 2 when the hero was turned to stone.
int defender_passive_response(monster *m, int hit, int alive, int attack_type);
// A passive entry of the monster (none: its first) acting on the object
// that touched it (none: the weapon in use, or the gloves for
// disenchantment).
void passive_damage_to_object(monster *m, object *o, const struct attack_spec *entry);
// A flash of light from the source object (a camera, a light beam) meets
// the monster: it may wake, be blinded, take fright or (a gremlin) pain; 1
// when a message was shown.
int flash_blinds_monster(monster *m, object *source);
// The polymorphed hero's attacks with the form's six attack slots; whether
// any of them hit.
bool hero_form_attacks(monster *m, int to_hit);
// One landed slot of the form on the defender by its damage type: 0 nothing
// more, 1 a hit and the defender alive, 2 the defender died.
int hero_form_damage(monster *m, const struct attack_spec *attack);
// The form explodes at the defender (the caller ends the form): 1, or 2
// when the defender died.
int hero_form_explodes(monster *m, const struct attack_spec *attack);
// The form swallows the defender: 0, or 2 when it died.
int hero_engulfs_monster(monster *m, const struct attack_spec *attack);
// The hero's form drawn over the swallowed defender, and back.
void show_hero_engulfing(monster *m);
void clear_engulf_display();
// A nymph-like form takes the defender's things (all of them when it
// undressed for the hero); a demon form calls for help.
void steal_it(monster *m, const struct attack_spec *attack);
void summon_demon_ally();
// The defender's greased or oilskin armour lets the grab slip; true when it did.
bool grab_slips_off(monster *m, const struct attack_spec *attack);
// One worn piece of the defender rusts (damage_rust), corrodes
// (damage_corrode) or rots (any other).
void erode_monster_armor(monster *m, int damage_type);
// Strikes the monster once with the weapon in hand (and the second weapon);
// whether it lives on. *hit is cleared when the blow did no harm. The
// attack names the miss.
bool resolve_hero_hit(monster *m, bool *hit, const struct attack_spec *attack);
// One of the hero's confusing touches is used up, with its message.
void hands_glow_fade(monster *m);
// Flips the hero's swing pose shown by the front end.
void toggle_attack_pose();
// The d20 roll of the blow being struck.
extern int melee_die_roll;
// The hero bumps into a hidden or disguised monster, which is revealed.
void reveal_hidden_monster(monster *m);
// n damage from the monster to the hero (or the hero's form).
void monster_damages_hero(monster *m, int n);

struct monster_kind;
// The monster's attack round against the hero; nonzero when the attacker
// died during it.
int monster_attacks_hero(monster *m);
// One monster's attacks on another: bit 1 a hit, 2 the defender died, 4 the
// attacker died; 0 when no attack took place.
int monster_attacks_monster(monster *attacker, monster *defender);
// Under conflict the monster attacks a neighbouring monster; 1 when it used
// its turn on a fight (or died), else 0.
int conflict_fight(monster *m);
// The hero leaves the engulfer (of the kind it had when it engulfed).
void expel_hero(monster *engulfer, const monster_kind *old_kind, bool flag);
// 1 when the monster spent its move switching to the weapon its
// weapon_check asks for.
int monster_wields_chosen(monster *m);
// A monster whose kind has no weapon attack drops what it wields (marked as
// bypassed when a polymorph zap made it drop); one whose weapon went missing
// forgets it and looks for another.
void drop_weapon_if_unholdable(monster *m, bool from_polymorph_zap);
// The missile the monster would fire or throw, or none.
object *choose_ranged_weapon(monster *m);
// The monster's believed hero square lies in a straight, clear line from it,
// less than 8 squares away.
bool monster_lined_up_with_hero(monster *m);
// The monster's gaze attack on the hero; 2 when the gazer died, else 0.
int gaze_at_hero(monster *m, const struct attack_spec *gaze);

// A missile (the object, or what the name says) reaching the hero with the
// to-hit level and damage; 1 when it hit, with its damage and messages.
int thitu(int to_hit_level, int damage, object *o, const char *name);
// A missile reaching a monster (range: the squares it has left; -1 asks
// for the object back); true when its flight ends there.
bool missile_hits_monster(monster *m, object *o, int range, bool verbose);
// The x and y distance from an attacker to the square it aims at, set by
// lined_up; the flight's direction is their signs. Scratch of one attack.
struct direction_offset {
    int8_t dx, dy;
};
extern direction_offset target_direction;
// The target lies on a straight or diagonal line from the source, less than
// 8 squares away, and the line is clear (for the hero's square: the source
// square could be seen from it).
bool lined_up(int tx, int ty, int sx, int sy);
// One ranged weapon attack from afar: a polearm thrust or a volley.
void monster_fires_at_hero(monster *m);
// The monster spits venom at the hero (0); it breathes its breath weapon
// (0 when a cancelled monster only coughed, else 1).
int spitmu(monster *m, const struct attack_spec *attack);
int monster_breathes_at_hero(monster *m, const struct attack_spec *attack);
// One item of the stack flies from x, y by dx, dy for range squares,
// meeting the monsters and the hero on its way.
void monster_missile_flight(monster *thrower, int x, int y, int dx, int dy, int range, object *stack);
// The missile comes to rest at x, y after a hit or a miss; true when it is
// gone (broken, fallen down, taken by the floor).
bool drop_missile(object *o, bool hit, int x, int y);
// The first object of the kind the monster carries, or none.
object *monster_carrying_kind(monster *m, int kind);
// An object meeting iron bars from x, y; true when it stopped there (*o is
// cleared when it broke). Break mode: -1 only tests, 0 it breaks not by the
// hero's doing, otherwise by the hero's.
bool object_hits_bars(object **o, int x, int y, bool always_stops, int break_mode);
