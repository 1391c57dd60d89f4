// The apply command: the carried object chosen through the object prompt
// goes to the handler of its kind in the table below. The small handlers of
// eyewear, the tin opener, the eucalyptus leaf and the horn of plenty live
// here; the tool families have files of their own.

#include <cstring>

#include "combat/combat.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/detection.h"
#include "display/monster_names.h"
#include "dungeon/doors.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/shops.h"
#include "objects/artifacts.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "objects/tools.h"
#include "objects/worn_items.h"

namespace {

bool carries_kind(int kind) { return carried_object_of_kind(kind) != nullptr; }

// Lenses and the blindfold: put on, or taken off when they are the ones worn.
int apply_eyewear(object *o) {
    // The worn test comes first because worn_eyewear is a single slot: applying the piece already
    // on takes it off, while applying a second piece only reports what fills the slot. A removal
    // that refuse_if_cursed turns down leaves the slot as it was.
    if (o == worn_eyewear) {
        if (!refuse_if_cursed(o)) blindfold_removed(o);
    } else if (worn_eyewear) {
        // The words describe the piece being worn, not the one just applied: applying lenses while
        // a towel is on speaks of the towel. Whatever is neither towel nor blindfold is called
        // lenses.
        const char *what = worn_eyewear->kind == kind_towel       ? "covered by a towel"
                           : worn_eyewear->kind == kind_blindfold ? "wearing a blindfold"
                                                                  : "wearing lenses";
        msg_you("are already %s.", what);
    } else {
        blindfold_donned(o);
    }
    // All branches end here, so a refused removal or the "already" message returns 1 just as a
    // successful change does.
    return 1;
}

// The tin opener only tells how tins are opened; it never takes time.
int apply_tin_opener(object *opener) {
    if (carries_kind(kind_tin)) {
        msg_you("cannot open a tin without eating or discarding its contents.");
        if (gflags.verbose) show_message("In order to eat, use the 'e' command.");
        // This hint is held back when the opener is already wielded; the other two do not depend
        // on that.
        if (opener != worn_weapon) show_message("Opening the tin will be much easier if you wield the tin opener.");
    } else {
        msg_you("have no tin to open.");
    }
    return 0;
}

// A blessed leaf calls the pets as a magic whistle does and may wilt to an
// uncursed one; any other leaf only whistles.
int apply_eucalyptus(object *leaf) {
    if (!leaf->blessed) {
        apply_tin_whistle(leaf);
        return 1;
    }
    apply_magic_whistle(leaf);
    // One use in 49 wilts the leaf, and the roll is made only after the pets have been called, so
    // the last blessed use still has its full effect.
    if (!rand_below(49)) {
        // A blind hero gets no message and does not learn the blessing, but the leaf loses it
        // either way. The message is put together while the leaf is still blessed, so
        // unbless_object has to stay after it.
        if (!hero_blind()) {
            show_message("%s %s %s.", object_owner_word_cap(leaf), counted_name_with_verb(leaf, "glow"),
                         shown_colour_name("brown"));
            leaf->blessing_known = true;
        }
        unbless_object(leaf);
    }
    return 1;
}

// One charge of the horn of plenty: mostly food, sometimes a harmless potion.
int apply_horn_of_plenty(object *horn) {
    // The horn's enchantment field holds its charges. An empty horn still returns 1, but leaves
    // before record_discovery, so it does not reveal its kind.
    if (horn->enchantment < 1) {
        show_message("Nothing happens.");
        return 1;
    }
    consume_charge(horn, true);
    object *o;
    const char *what;
    // Food comes out 12 times in 13, a potion once in 13. A food ration then has one chance in 7
    // of being turned into royal jelly by changing its kind in place.
    if (rand_below(13)) {
        o = make_random_object(food_class, false);
        if (o->kind == kind_food_ration && !rand_below(7)) o->kind = kind_lump_of_royal_jelly;
        what = "Some food";
    } else {
        o = make_random_object(potion_class, false);
        // Only a potion whose kind is flagged magic is rolled again, among the kinds from booze to
        // water, and the roll repeats while it gives sickness. A potion without the flag keeps the
        // kind it was made with.
        if (kind_has(o->kind, kf_magic)) {
            do {
                o->kind = static_cast<int16_t>(random_kind_in_range(kind_potion_booze, kind_potion_water));
            } while (o->kind == kind_potion_sickness);
            // Oil made here burns as long as any new potion of oil.
            if (o->kind == kind_potion_oil) o->age = 400;
        }
        what = "A potion";
    }
    show_message("%s spills out.", what);
    // The spilled object takes both flags from the horn, replacing whatever make_random_object
    // gave it: a cursed horn yields cursed food, an uncursed one neither cursed nor blessed.
    o->cursed = horn->cursed;
    o->blessed = horn->blessed;
    // The kind may have been changed above, after the object was made, so its weight must be
    // worked out again before it goes to the pack or the floor.
    o->weight = static_cast<uint32_t>(object_weight(o));
    take_or_drop_object(o, drop_oops_format(), with_article_the_cap(counted_name_with_verb(o, "slip")), nullptr);
    record_discovery(kind_horn_of_plenty, true, true);
    return 1;
}

// The handlers in the one form of the table; some take time whatever their own result.
int bullwhip(object *&o) { return apply_bullwhip(o); }
int open_box(object *&o) { return open_container(o, true); }
int bag_of_tricks(object *&o) { use_bag_of_tricks(o); return 1; }
int lock_tool(object *&o) { apply_lock_tool(o); return 1; }
int candle(object *&o) { apply_candle(o); return 1; }
int lamp(object *&o) { apply_lamp(o); return 1; }
int camera(object *&o) { return apply_camera(o); }
int mirror(object *&o) { return apply_mirror(o); }
int crystal_ball(object *&o) { gaze_into_crystal_ball(o); return 1; }
int eyewear(object *&o) { return apply_eyewear(o); }
int towel(object *&o) { return apply_towel(o); }
int saddle(object *&o) { return apply_saddle(o); }
int leash(object *&o) { apply_leash(o); return 1; }
int stethoscope(object *&o) { return apply_stethoscope(o); }
int tinning_kit(object *&o) { apply_tinning_kit(o); return 1; }
int tin_opener(object *&o) { return apply_tin_opener(o); }
int grease(object *&o) { apply_grease(o); return 1; }
int figurine(object *&o) { apply_figurine(o); return 1; }
int marker(object *&o) { return write_with_marker(o); }
int trap_object(object *&o) { apply_trap_object(o); return 1; }
int tin_whistle(object *&o) { apply_tin_whistle(o); return 1; }
int magic_whistle(object *&o) { apply_magic_whistle(o); return 1; }
int instrument(object *&o) { return play_instrument(o); }
int horn_of_plenty(object *&o) { return apply_horn_of_plenty(o); }
int bell(object *&o) { apply_bell(o); return 1; }
int grappling_hook(object *&o) { return apply_grappling_hook(o); }
int unicorn_horn(object *&o) { use_unicorn_horn(o); return 1; }
int candelabrum(object *&o) { apply_candelabrum(o); return 1; }
int eucalyptus(object *&o) { return apply_eucalyptus(o); }
int cream_pie(object *&o) { return apply_cream_pie(o); }
int oil(object *&o) { light_oil_potion(o); return 1; }
int gray_stone(object *&o) { apply_touchstone(o); return 1; }
int digging_tool(object *&o) { return apply_digging_tool(o); }
int polearm(object *&o) { return apply_polearm(o); }

// The kinds first..last and their handler.
struct apply_row {
    int16_t first, last;
    // Reported by apply_handler_name and not used to dispatch. It does not identify a row, since
    // several rows share "play_instrument".
    const char *name;
    // The pointer goes by reference so that a handler can clear or replace the caller's object;
    // apply_command tests it again after the call.
    int (*use)(object *&o);
};

// Both ends of a range are included, so every kind numbered between them gets the handler, and a
// kind newly added inside a range gets it too. The first matching row wins, so ranges should not
// overlap.
const apply_row apply_rows[] = {
    {kind_bullwhip, kind_bullwhip, "apply_bullwhip", bullwhip},
    {kind_large_box, kind_bag_of_holding, "open_container", open_box},
    {kind_bag_of_tricks, kind_bag_of_tricks, "use_bag_of_tricks", bag_of_tricks},
    {kind_skeleton_key, kind_credit_card, "pick_lock", lock_tool},
    {kind_tallow_candle, kind_wax_candle, "apply_candle", candle},
    {kind_brass_lantern, kind_magic_lamp, "apply_lamp", lamp},
    {kind_expensive_camera, kind_expensive_camera, "apply_camera", camera},
    {kind_mirror, kind_mirror, "apply_mirror", mirror},
    {kind_crystal_ball, kind_crystal_ball, "gaze_into_crystal_ball", crystal_ball},
    {kind_lenses, kind_blindfold, "eyewear", eyewear},
    {kind_towel, kind_towel, "apply_towel", towel},
    {kind_saddle, kind_saddle, "apply_saddle", saddle},
    {kind_leash, kind_leash, "apply_leash", leash},
    {kind_stethoscope, kind_stethoscope, "apply_stethoscope", stethoscope},
    {kind_tinning_kit, kind_tinning_kit, "apply_tinning_kit", tinning_kit},
    {kind_tin_opener, kind_tin_opener, "tin_opener", tin_opener},
    {kind_can_of_grease, kind_can_of_grease, "apply_grease", grease},
    {kind_figurine, kind_figurine, "apply_figurine", figurine},
    {kind_magic_marker, kind_magic_marker, "write_with_marker", marker},
    {kind_land_mine, kind_beartrap, "apply_trap_object", trap_object},
    {kind_tin_whistle, kind_tin_whistle, "apply_tin_whistle", tin_whistle},
    {kind_magic_whistle, kind_magic_whistle, "apply_magic_whistle", magic_whistle},
    {kind_wooden_flute, kind_fire_horn, "play_instrument", instrument},
    {kind_horn_of_plenty, kind_horn_of_plenty, "horn_of_plenty", horn_of_plenty},
    {kind_wooden_harp, kind_magic_harp, "play_instrument", instrument},
    {kind_bell, kind_bell, "apply_bell", bell},
    {kind_bugle, kind_drum_of_earthquake, "play_instrument", instrument},
    {kind_pick_axe, kind_pick_axe, "apply_digging_tool", digging_tool},
    {kind_grappling_hook, kind_grappling_hook, "apply_grappling_hook", grappling_hook},
    {kind_unicorn_horn, kind_unicorn_horn, "use_unicorn_horn", unicorn_horn},
    {kind_candelabrum, kind_candelabrum, "apply_candelabrum", candelabrum},
    {kind_bell_of_opening, kind_bell_of_opening, "apply_bell", bell},
    {kind_eucalyptus_leaf, kind_eucalyptus_leaf, "eucalyptus", eucalyptus},
    {kind_cream_pie, kind_cream_pie, "apply_cream_pie", cream_pie},
    {kind_potion_oil, kind_potion_oil, "light_oil_potion", oil},
    {kind_luckstone, kind_flint, "apply_touchstone", gray_stone},
    {kind_dwarvish_mattock, kind_dwarvish_mattock, "apply_digging_tool", digging_tool},
};

// Weapons and tools the table leaves out go by their skill.
const apply_row polearm_row = {0, 0, "apply_polearm", polearm};
// The 0, 0 range here and in polearm_row is never compared: these rows stand outside apply_rows
// and are returned directly, by skill.
const apply_row digging_row = {0, 0, "apply_digging_tool", digging_tool};

// Finds the handler row in two steps, the kind ranges first and the skill second, so a kind listed
// in the table keeps its row whatever its skill. Null means that the object cannot be applied. The
// kind must be a valid index into object_kinds, as it is not checked here.
const apply_row *apply_row_of(int kind) {
    for (const apply_row &row : apply_rows)
        if (kind >= row.first && kind <= row.last) return &row;
    int object_class = object_kinds[kind].object_class;
    // The skill field is consulted for weapons and tools alone; an object of another class without
    // a row ends here, whatever number its skill field holds.
    if (object_class != weapon_class && object_class != tool_class) return nullptr;
    int skill = object_kinds[kind].skill;
    if (skill == skill_polearms || skill == skill_lance) return &polearm_row;
    if (skill == skill_pick_axe || skill == skill_axe) return &digging_row;
    return nullptr;
}

}  // namespace

// Tells which handler a kind would get without applying anything. It follows the same order as
// apply_command, wands before the table, so the two must be changed together. A kind out of range
// and a kind with no handler both give null.
const char *apply_handler_name(int kind) {
    if (kind < 0 || kind >= object_kind_count) return nullptr;
    if (object_kinds[kind].object_class == wand_class) return "break_wand";
    const apply_row *row = apply_row_of(kind);
    return row ? row->name : nullptr;
}

// The range has to match the table row that leads to apply_touchstone; otherwise the prompt in
// apply_command would offer different stones from those the table handles. Only the invent chain
// itself is walked, not the contents of containers.
bool carrying_gray_stone() {
    for (object *o = invent; o; o = o->next)
        if (o->kind >= kind_luckstone && o->kind <= kind_flint) return true;
    return false;
}

// The buffer must already be terminated and have room for one more character plus the new
// terminator; nothing here checks the size.
void append_char(char *text, char c) {
    size_t n = std::strlen(text);
    text[n] = c;
    text[n + 1] = '\0';
}

// Builds the list of classes for the prompt from what is carried, lets the hero choose, and passes
// the object to break_wand or to its table row. The result is 0 when no time was used.
int apply_command() {
    if (refuse_if_overloaded(nullptr)) return 0;
    // At the fullest this holds allow_any, five classes and food_class: 7 characters and the
    // terminator, 8 of the 12 bytes. Further classes must keep within that.
    char allowed[12] = "";
    // Potions and gems are offered only when oil or a gray stone is carried, since those are the
    // kinds of these classes that have a handler. The same reasoning adds food below for a cream
    // pie or a eucalyptus leaf.
    if (carries_kind(kind_potion_oil) || carrying_gray_stone()) {
        append_char(allowed, allow_any);
        for (int c : {tool_class, potion_class, weapon_class, wand_class, gem_class})
            append_char(allowed, static_cast<char>(c));
    } else {
        for (int c : {tool_class, weapon_class, wand_class}) append_char(allowed, static_cast<char>(c));
    }
    if (carries_kind(kind_cream_pie) || carries_kind(kind_eucalyptus_leaf)) append_char(allowed, food_class);
    object *o = choose_inventory_object(allowed, "use or apply");
    if (!o) return 0;
    // A failed touch test ends the command before any handler runs, yet returns 1, so the attempt
    // costs time.
    if (o->artifact && !artifact_touch_test(o, &hero_monster)) return 1;
    // Wands are broken whatever their kind, so they have no rows in the table and must be caught
    // before the lookup.
    if (o->object_class == wand_class) return break_wand(o);

    const apply_row *row = apply_row_of(o->kind);
    int result = 0;
    if (row) {
        result = row->use(o);
        // The object is tested again because the handler may have cleared the pointer. An artifact
        // speaks only after a use that returned nonzero.
        if (result && o && o->artifact) artifact_speaks(o);
    } else {
        show_message("Sorry, I don't know how to use that.");
    }
    set_multi_count(0);
    return result;
}
