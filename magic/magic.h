#pragma once
#include <cstdint>
#include <string>
// Magic and consumables: the operations the game core calls.

// Finishes a meal at its last bite; nonzero when it did.
int finish_meal_on_interrupt(int n);
void note_meal_interrupted();
void hunger_per_turn();
void age_spell_memory();
void revert_to_own_form();
// The hero throws up (the nausea's last stage).
void hero_vomits();
// A ray of the type (negative: from no one) with its damage dice, from x, y
// in the direction dx, dy.
void fire_ray(int type, int dice, int x, int y, int dx, int dy);
// The signed bonus of Intelligence and level to the damage of the hero's
// attack spells.
int spell_damage_bonus();
// The hero's beams and spells strike twice as hard (a Knight carrying the
// quest artifact).
bool double_beam_damage();
void polymorph_hero(int controlled);
// Turns the hero into the monster kind; true when the form was taken.
bool take_monster_form(int kind);
// Fire burns the slime off the hero, with its message.
void slime_burned_off();

// Body parts, named by their humanoid words; the words of a creature's
// shape come from monster_body_part.
enum : int {
    body_arm = 0,
    body_eye = 1,
    body_face = 2,
    body_finger = 3,
    body_fingertip = 4,
    body_foot = 5,
    body_hand = 6,
    body_handed = 7,
    body_head = 8,
    body_leg = 9,
    body_light_headed = 10,
    body_neck = 11,
    body_spine = 12,
    body_toe = 13,
    body_hair = 14,
    body_blood = 15,
    body_lung = 16,
    body_nose = 17,
    body_stomach = 18,
};
constexpr int body_part_count = 19;
struct monster;
// The word for a part of the monster's body ("paw" for a dog's hand); a
// number outside 0..18 gives the empty text.
const char *monster_body_part(const monster *m, int part);
// The same for the hero's current form.
const char *hero_body_part(int part);
// The gender of the hero's current form: 2 neuter (a neuter or non-humanoid
// form), else 1 female or 0 male.
int hero_form_gender();

// Fire, cold or electricity (damage types 2, 3, 6) destroys carried items
// of the class, with their messages: each item of a stack goes one time in
// 3. The hero's are neither artifacts nor a single item in use, and hurt the
// hero as they go.
void destroy_hero_items(int object_class, int damage_type);
// The same for a monster's items (the hero's own record: the hero's, and 0);
// the number of the monster's stacks of the class the element reaches.
int destroy_monster_items(monster *m, int object_class, int damage_type);
// The monster's magic-resistance roll against an attack of the object
// class (0: a spell or breath); the (halved when resisted) damage is taken
// from its hit points, and at 0 it dies. True when it resisted.
bool monster_resists_damage(monster *m, int object_class, int damage, bool tell);
// The wand being zapped; whatever destroys that wand clears it.
extern struct object *current_wand;
// Cancels the target (the hero's own record for the hero): hero_attacks
// when the hero's magic does it, may_kill lets a clay golem die of it,
// cancel_inventory cancels what the target carries too. 0 when it resisted.
int apply_cancellation(monster *target, struct object *source, bool hero_attacks, bool may_kill,
                       bool cancel_inventory);
// Drains one point of enchantment (or a charge) from the object; 1 when a
// point was drained.
int reduce_object_enchantment(struct object *o);
// A flesh or iron golem form is healed by the shock or fire it just took.
void golem_elemental_effect(int damage_type, int damage);
// Shows the monster's inventory and status as a wand of probing does.
void probe_monster(monster *m);
// ---------------------------------------------------------------------------
// The hero's timed afflictions. A property's intrinsic word holds the turns
// left in bits 0-23 and its sources in bits 24-31, which timeout arithmetic
// never changes.

// n bounded to 0..16777215 (anything below 1 is 0).
int32_t clamp_timeout(int64_t n);
// The word's turns plus n, bounded; the word is not changed.
int32_t timeout_incremented(uint32_t word, int64_t n);
// Stores the bounded n as the word's turns, keeping the source bits; the
// stored value.
int32_t set_timeout_value(uint32_t &word, int64_t n);
void add_timeout_value(uint32_t &word, int64_t n);

// Each setter takes the new timeout (0 ends the affliction) and whether it
// may speak; each tells of the change and asks for the redraws it needs.
void set_confusion(int32_t timeout, bool talk);
void set_stun(int32_t timeout, bool talk);
void set_nausea(int32_t timeout, bool talk);
void set_blindness(int32_t timeout, bool talk);
// A positive timeout makes or keeps the hero sick with the kinds (sick_*
// bits), replacing the timeout; zero or less cures those kinds. The cause
// names the sickness for the death it may bring.
void set_sickness(int32_t timeout, const char *cause, bool talk, uint8_t kinds);
// With a mask of 0 sets the timeout; with a mask, changes only what blocks
// hallucination (timeout 0 adds the worn-slot bits, any other removes them).
// True when what the hero perceives changed.
bool set_hallucination(int32_t timeout, bool talk, uint32_t blocker_mask);
// The message of an effect the hero cannot perceive (the text, or the
// generic line for a beginner or without one); then the object, if any, is
// used up, the player asked to name its kind first when that is unknown.
void odd_feeling_message(struct object *o, const char *text);
// Adds hit points to the hero (or the current form); past the maximum the
// maximum grows by max_increase and the hit points stop there. May cure
// sickness and blindness.
void heal_hero(int amount, int max_increase, bool cure_sickness, bool cure_blindness);

struct object;
struct monster_kind;
// The value scaled by the share of nutrition left in partly eaten food.
int32_t partly_eaten_value(int32_t value, const object *food);
// The map position of an object wherever it is; flag 1 counts containers,
// 2 buried objects. False when it has none.
bool object_map_position(const object *o, int *x, int *y, int flags);

// The hero's monster record follows hero.polyform_kind.
void set_hero_form_data();
// Whether the hero can eat the object now; whether it can be recharged.
bool is_edible_now(object *o);
bool is_chargeable(const object *o);
// The effect of a scroll of the object's kind with its blessing (or of a
// spell object of a spell that works as a scroll); nonzero when the scroll
// was already used up (or must not be).
int apply_scroll_effect(object *scroll);
// Cleared before each scroll is read; an effect sets it when its result
// revealed the kind. Scratch of one reading.
extern uint8_t scroll_known_flag;
// The square's lit bit; darkening also puts out the lights lying there.
void set_square_lit(int x, int y, bool on);
// A taming scroll or charm spell reaches the monster: a cursed one angers
// it, a shopkeeper is pacified, any other is tamed unless it resists.
void tame_one_monster(struct monster *m, object *source);
// Asks the hero for a wish (five tries) and hands over what the wish parser
// makes of it, counting the wish and lengthening the prayer timeout.
void grant_wish();
// Writes a scroll or spellbook with a magic marker; nonzero when time passed.
int write_with_marker(object *marker);
// The base ink a scroll or spellbook of the object's kind costs to write.
int ink_cost(const object *o);
// The spirit of a bottle or lamp comes out, with what its mood gives; the
// ghost of a bottle frightens the hero.
void bottle_djinni(object *source);
void bottle_ghost();
// Recharges a wand, ring or tool as a scroll of charging of the blessing
// does (-1 cursed, 0 uncursed, 1 blessed).
void recharge_object(object *o, int blessing);
// A charged object loses its charges (a blessed or empty one: "Nothing
// happens."); the brief glow of a charging; the overcharged wand blows up
// in the hero's hands and is used up.
void strip_charges(object *o);
void charge_glimmer_message(object *o);
void overcharged_wand_explodes(object *wand);
// "Your <object> glows <colour> for a moment." (it vibrates when the hero
// cannot see).
void armor_glow_message(object *o, const char *colour);
// The hero is punished with a ball and chain (the scroll, or none for a
// god's punishment); already punished, the ball gets heavier.
void punish_hero(object *scroll);
// The punishment ends: the chain is freed, the ball stays an ordinary object.
void remove_ball_and_chain();
// Nutrition 900 and not hungry.
void reset_nutrition();
// The hunger state follows the nutrition, with its messages, Strength and
// interruptions (growing: hunger grows, false after eating), fainting and
// starving.
void update_hunger_state(bool growing);
// Nutrition spent by an action (casting, jumping, a fountain, teleporting...).
void use_nutrition(int amount);
// Nutrition from eating or drinking, with the full warning and choking.
void add_nutrition(int amount);
// The hero has eaten too much of the food (none: of something unnamed):
// vomits or chokes to death.
void choke_on_food(object *food);
// Helpless from fainting; the vault guard wakes a fainted hero at once.
bool hero_is_fainted();
void wake_from_faint();
// Run when a faint ends: hearing back, the state back to fainting.
int end_fainting();
// The hero can hear again.
void restore_hearing();
// Set by a meal's bite while it adds nutrition: the hunger state then
// changes silently, the state before the meal kept aside.
extern bool keep_hunger_state;
extern bool hunger_state_saved;
extern int32_t saved_hunger_state;
// The run-state reset of the three above.
void reset_meal_hunger_state();

// ---------------------------------------------------------------------------
// Eating (magic/eating.cpp, magic/corpse_effects.cpp, magic/tins.cpp).

// The meal under way. It is not saved with the game: a restored game has no
// meal in progress, and an interrupted meal's object stays partly eaten.
struct meal_record {
    object *piece;          // the object being eaten, or none
    int32_t turns_used;     // bites taken so far in this meal
    int32_t turns_needed;   // the meal's length in turns
    // Nutrition per bite: 0 none; -n gives n on every bite; n gives 1 on
    // each bite whose turns_used is not a multiple of n.
    int32_t bite_rate;
    bool can_choke;         // the meal began while satiated
    bool full_warned;       // the full warning was given during this meal
    bool eating;
    bool reset_pending;     // the meal is abandoned at its next bite
};
extern meal_record meal_state;
// The occupation text "eating <name>" of the current meal.
constexpr int meal_text_size = 256;
extern char meal_text[meal_text_size];
// The tin being opened.
struct tin_record {
    object *tin;            // or none
    int32_t turns_tried;
    int32_t turns_needed;
};
extern tin_record tin_state;
// The wake-up text kept after eating a mimic, or none.
extern char *mimic_message;
// The run-state reset of the meal, the tin and the mimic's wake-up text.
void reset_meal_state();

// The e command.
int eat_command();
// The floor-then-inventory choice of something to eat ("eat"), or of a
// corpse (corpse_check 1) or a corpse that can be tinned (2) for the verb.
object *choose_food(const char *verb, int corpse_check);
bool is_edible(object *o);
// One item of what was eaten is used up, carried, lying anywhere or free.
void use_up_eaten_object(object *o);
// Makes the object the single, started item to be eaten; the object to use.
object *touch_food(object *o);
void start_eating(object *o);
// The meal's occupation: 1 to go on, 0 done.
int meal_step();
// One bite; 1 when the hero choked.
int take_bite();
void finish_meal(bool message);
void abandon_meal();
// Called before an object record is freed; the object.
object *forget_eaten_object(object *o);
// The meal and the tin being opened follow a record replaced by another.
void replace_eaten_object(object *old_object, object *new_object);
// amount > 0 shifts the nutrition left right by that many bits; otherwise
// -amount is taken from it. A started object never reads as untouched.
void consume_eaten(object *o, int amount);
// The full nutrition of a fresh item of the object's kind (the corpse
// kind's for a corpse).
int32_t full_nutrition(const object *o);
// The result of the rotten food's effect: 1 when the hero passed out.
int rotten_food(object *o);
void food_pre_effects(object *o);
void food_post_effects(object *o);
// The food sense's warnings: 0 none given, 1 the player declined, 2 accepted.
int edibility_prompts(object *o);
// Meat was eaten: the vegetarian conduct breaks, and a Monk feels guilty.
void note_meat_eaten();
// Vegetarian kinds: those without flesh (kind_is_fleshy). Vegan kinds: the
// vegetarian ones but the puddings.
bool kind_is_vegan(const monster_kind *k);
bool kind_is_vegetarian(const monster_kind *k);
// A Caveman or a hero of the orc race: eating its own kind is no cannibalism.
bool caveman_or_orc_race();
// Resistances as eating tests them.
bool hero_resists_poison_now();
bool hero_resists_acid_now();
bool hero_resists_stoning_now();
bool hero_resists_sickness_now();
bool hero_unchanging();
// The fire vortex, flaming sphere, fire elemental and salamander.
bool kind_is_fiery(int kind);

// Corpses (magic/corpse_effects.cpp). eat_corpse sets the meal's length
// and gives 0 (eat it), 1 (prepared, not started now) or 2 (gone).
int eat_corpse(object *corpse);
void corpse_pre_effects(int kind);
void corpse_post_effects(int kind);
bool cannibal_check(int kind, bool with_messages);
void cure_petrification_by_food();
bool kind_conveys_property(int property, int kind);
void gain_conveyed_property(int property, int kind);
int end_mimicking();
// The corpse's decay as the meal counts it (the lizard's and lichen's 0).
int corpse_decay(object *corpse);

// Tins and non-food (magic/tins.cpp).
void start_tin(object *tin);
int open_tin_step();
void tin_shop_charge(const char *verb);
void eat_nonfood();
void eat_ring_or_amulet(object *o);
// The 15 ways a tin's monster is prepared, and the end row.
struct tin_variety {
    const char *name;
    int16_t nutrition;
};
constexpr int tin_variety_count = 15;
extern const tin_variety tin_varieties[tin_variety_count + 1];
constexpr int tin_rotten = 4;
constexpr int tin_homemade = 5;

// What hunger reads of the meal in progress.
struct meal_view {
    object *piece;          // the food being eaten, or none
    int32_t turns_needed;   // the meal's length in turns
    bool eating;            // a meal is under way
    bool can_choke;         // the meal began while satiated
    bool full_warned;       // the full warning was given during it
};
meal_view current_meal_view();
// The current occupation is a meal's bite; the tin being opened (none when
// no tin is being opened).
bool meal_step_running();
object *tin_being_opened();
void note_meal_full_warning();
// Ends the meal in progress.
void reset_meal();
// "food", or the word for what the object is made of; the meal's name of
// the object (with an article when asked).
const char *food_word(const object *o);
const char *meal_name(object *o, bool with_article);
// The hero suffers the potion's drinking effect (from_sink: it flows from a
// sink's faucet rather than out of the potion).
void drink_potion_object(object *potion, bool from_sink);
// Drinks one potion the caller holds, with its effect, what it revealed of
// its kind, and its use-up; nonzero when time passed.
int drink_potion(object *potion);
// The effect of a potion (or of a spell that acts as one): -1 when the
// caller finishes (identification and use-up), 0 for an unknown kind, 1
// when a detection already used the potion up.
int apply_potion_effect(object *potion);
// Raised by an effect that had nothing to show, and by one that does not
// reveal its kind; both set to 0 before each effect. Scratch of one drink.
extern int32_t potion_nothing_count;
extern int32_t potion_unknown_count;
// The area around the hero becomes lit (or dark), as a scroll of light
// does; the source is the scroll, wand or spellbook.
void light_area(bool lit, struct object *source);
// The god of the altar at x, y reacts to its desecration.
void desecrated_altar_wrath(int x, int y);
// The hero's known spells in learning order; an entry of kind 0 ends the
// list, so at most 43 are known. A spell learnt or refreshed is remembered
// for 20000 turns, one fewer each turn, never below 0.
struct known_spell {
    int16_t kind;              // the spellbook's object kind, 0 none
    int8_t level;              // the spell level, copied from the kind
    int32_t turns_remembered;
};
constexpr int known_spell_slots = 44;
constexpr int known_spell_stored_size = 8;
constexpr int32_t spell_memory_turns = 20000;
extern known_spell known_spells[known_spell_slots];
// Empties the list of known spells.
void clear_known_spells();
// The number of known spells (the entries before the first empty one).
int known_spell_count();
// The index in the known-spells list of the spellbook kind's spell, or -1.
int known_spell_index(int book_kind);
// The read command's study of a spellbook; nonzero when time passed.
int study_spellbook(object *book);
// The spellbook being studied (none) and the study's turns, negative while
// it lasts and counting up to 0. Run state: a restored game has no study.
extern object *studied_book;
extern int8_t study_delay;
void reset_study_state();
// The study occupation: 1 while it lasts, 0 when done.
int learn_spell_step();
// The bad effects of a book too hard to read, and of a confused reading;
// true when the book was destroyed.
bool cursed_book_effect(object *book);
bool confused_reading(object *book);
// The end of a study of the Book of the Dead, with the invocation ritual.
void read_dead_book(object *book);
// Amnesia takes the spells learnt last (and the study under way).
void forget_recent_spells();
// The studied book follows a freed or replaced object record.
void clear_studied_book_if(const object *o);
void replace_studied_book(const object *old_book, object *new_book);
// The spell school of a spellbook kind (its skill byte, 30..36), and its
// name ("" after an internal-error report for another value).
int spell_school_of(int kind);
const char *spell_school_name(int skill);
// Casts the known spell at that index; nonzero when it took time.
int cast_spell_by_index(int index);
// Casting (magic/casting.cpp). cast_spell: the spell at the list index, at
// the hero's own person when at_self; 1 when time passed.
int cast_spell(int index, bool at_self);
// The chance in percent (0..100) that the spell works; the menus show 100
// less it as the failure rate.
int spell_success_percent(int index);
// A forgotten spell's backlash: confusion and stun by the spell's level.
void spell_backlash(int index);
// The spot of a skilled fireball or cone of cold, into hero.dx and hero.dy
// (all of the displacement cleared when engulfed); 0 when none was taken.
int choose_spell_target();
// The protection spell's golden haze lowers the armour class.
void raise_spell_shield();
int int_sqrt(int n);
// 'a'..'z' give 0..25, 'A'..'Z' 26..51, anything else -1.
int spell_index_of_letter(int c);
// The menu of known spells: action -2 casting, -1 viewing, or the index
// preselected while reordering; whether a choice was made (into *out).
bool spell_menu(const char *prompt, int action, int *out);
// The spell to cast, by its letter or from the menu; 1 when one was chosen.
int choose_spell(int *out);
// The spell of a starting spellbook is known from the start.
void add_starting_spell(int book_kind);
// The list as the game state stores it: the 44 entries whole. The reader
// refuses a kind that is no spellbook, a memory outside 0..20000 and a list
// without its end, and then keeps the list it had.
struct byte_writer;
struct byte_reader;
void save_known_spells(byte_writer &out);
bool restore_known_spells(byte_reader &in, std::string *error);

// Debug mode's creation by name: asks for a monster and makes it next to
// the hero; false when the player declined.
bool create_monster_by_prompt();
// Genocide of one kind, asked for by name: genocide_destroy (else the
// reverse, creating), genocide_own_kind (a confused reader), and
// genocide_from_throne (ordered from a throne).
constexpr int genocide_destroy = 1;
constexpr int genocide_own_kind = 2;
constexpr int genocide_from_throne = 4;
void genocide_kind(int mode);
// The blessed scroll's genocide of a whole class, asked for by its symbol
// or its name.
void genocide_class();
// Amnesia: the map (amnesia_whole_map: every square, else most), the traps,
// perhaps other levels and object names, and (amnesia_spells) the spells
// learnt last are forgotten.
constexpr int amnesia_whole_map = 1;
constexpr int amnesia_spells = 2;
void amnesia_forget(int mode);
// The guard, the aligned priest, the Angel and (unless kept) the
// shopkeeper become a human zombie, the long worm's tail a long worm; true
// when the kind changed.
bool substitute_special_kind(int *kind, bool keep_shopkeeper);
// Flings the objects at x, y outward with the blast's force (flags: 2 they
// may hit monsters, 4 the hero, 8 fragile ones may break, 16 boulders and
// statues may fracture); only the given object when one is given. The
// quantity that came to rest on another square.
int scatter_objects(int x, int y, int blast_force, int flags, struct object *o);

// The god of an alignment (1 lawful, 0 neutral, -1 chaotic of the hero's
// pantheon, -128 the unaligned one) without its goddess mark; any other
// value is an internal error and gives "someone".
const char *god_name_of(int alignment);
const char *hero_god_name();
// Whether a prayer now would be safe (praying: also says the opening words).
bool prayer_prospects(bool praying);

// Command handlers (nonzero when time passed; z zap is in magic/zap.h): M-d dip, e eat, q drink,
// r read, Z cast, + the spell list, M-p pray, M-o offer, M-t turn
// undead.
int dip_command();
int eat_command();
int drink_command();
int read_command();
int cast_command();
int spell_list_command();
int pray_command();
int offer_command();
int turn_undead_command();
// The special abilities of the hero's form (#monster).
int breathe_as_monster();
int spit_as_monster();
int remove_ball_as_nymph();
int gaze_as_monster();
int summon_help();
int spin_web();
int hide_as_monster();
int mind_blast();
// Splits the monster (the hero's own record for the hero) in two, the copy
// taking half the maximum hit points; the source is whose heat split it
// (the hero's own record, a monster, or none). The copy, or none.
struct monster *divide_monster(struct monster *m, struct monster *source);

// The object resists an effect: percent for ordinary objects,
// artifact_percent for artifacts (both 0..100); the Amulet of Vadova, the
// Book of the Dead, the Candelabrum, the Bell of Opening and the corpses of
// the three riders always.
bool object_resist_roll(const struct object *o, int percent, int artifact_percent);
// A 3 by 3 explosion at x, y: type 0 magic missile, 1 fire, 2 cold, 4 death,
// 5 lightning (-1 a monster's own blast); kind 1 a monster's, 4 magical,
// 5 fiery, 6 frosty. The source is an object class, or one of these two:
constexpr int explosion_source_burning_oil = 19;
constexpr int explosion_source_monster = 20;  // named by killer_text
constexpr int explosion_shows_monster = 1;
void explode_at(int x, int y, int type, int damage, int source_class, int kind);
// Scrolls and spellbooks lying at x, y burn (with messages when feedback);
// the number burnt.
int burn_paper_at(int x, int y, bool feedback, bool by_hero);
// The monster stored in a statue or corpse comes back at x, y, or none.
struct monster *revive_stored_monster(struct object *o, int x, int y);
// A scroll of remove curse takes effect for the hero, unconfused.
void read_remove_curse_scroll();
// The remove curse effect of the scroll (or spell object): uncursed, the
// worn things, the loadstone and a pet's leash lose their curses; blessed,
// everything carried; confused, each of them may be blessed or cursed
// instead. A cursed scroll only crumbles. Unless confused, the punishment
// ends.
void remove_curse_effect(object *scroll, bool confused);

// Amnesia's forgetting: the share in percent (0 to 100) of the visited
// levels other than the current one, or of the object kinds whose names the
// hero knows or gave; one kind's name, its given name and its discovery.
void forget_levels(int percent);
void forget_objects(int percent);
void forget_object_kind(int kind);
// The current level's remembered map goes (every square, or each with
// chance 6 in 7): its squares are unexplored stone again, never seen from
// anywhere and not remembered lit. Dovarod's floors are never forgotten.
void forget_level_map(bool every_square);
// Every trap of the level but holes and the one under the hero is unseen.
void forget_level_traps();

// Mixing: the kind two potions (or a unicorn horn or amethyst and a
// potion) make together, or 0.
int mix_potions(struct object *a, struct object *b);
// Water reaches the dipped object: lights go out, grease shields, potions
// dilute, scrolls and books blank, iron may rust; whether it changed.
bool wet_dipped_object(struct object *o);

// A random word for a potion's container ("bottle", "flask"...).
const char *random_bottle_word();
// The hero breathes the vapour of the potion (which is not used up).
void inhale_potion_vapour(struct object *potion);
// The potion breaks on the target (the hero's own record for the hero),
// thrown by the hero or not: the shards, its effect there, the vapour that
// may reach the hero and the shop's bill. The potion is freed.
void potion_shatters_on(struct monster *target, struct object *potion, bool by_hero);
// Burning oil bursts over the nine squares around x, y.
void burning_oil_splash(int x, int y);
// The hero's sex changes, with the form and the role's titles.
void change_hero_sex();
// The hero's polymorph (polymorph_hero, take_monster_form and the return
// above): the common part of every return to a human-like shape, ending
// with the message "You " format; the new self of a failed or chosen human
// polymorph; what the new form does to worn armour and held weapons (alone:
// the weapon is dropped only when the form cannot hold it).
void return_to_own_shape(const char *format, const char *argument);
void new_human_self();
void shed_armor_for_form();
void drop_weapon_for_form(bool alone);
// The merged dragon skin becomes body armour again (with its message unless
// silently); the monster the hero holds is let go.
void unmerge_dragon_skin(bool silently);
void release_held_monster();
// The adult dragon kind of dragon scale mail or scales, else -1.
int dragon_kind_of_armor(int object_kind);
