// Tools that work on other objects or on the hero: the tinning kit, the can
// of grease, the gray stones that objects are rubbed on, and the cream pie
// pushed into one's own face.

#include <cstdio>
#include <cstring>

#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/tools.h"
#include "objects/worn_items.h"

namespace {

// Gives the plural of whatever the hero's present body calls a finger, so the grease messages stay
// right when the hero's form changes.
const char *fingers() { return plural_of(hero_body_part(body_finger)); }

// Shared ending for both ways of fumbling the can in apply_grease. It spends no charge itself; a
// caller that wants one spent does so first.
void slip_from_fingers(object *can) {
    show_message("%s from your %s.", the_name_with_verb(can, "slip"), fingers());
    drop_from_hero(can);
}

// The covering worn over the object that stops it being greased, or none.
bool refused_under_cover(object *o) {
    const char *cover = nullptr;
    char both[160];
    if (o == worn_armor && worn_cloak) {
        cover = object_short_name(worn_cloak);
    } else if (o == worn_shirt && (worn_cloak || worn_armor)) {
        if (worn_cloak && worn_armor) {
            std::snprintf(both, sizeof both, "%s and %s", object_short_name(worn_cloak), object_short_name(worn_armor));
            cover = both;
        } else {
            cover = object_short_name(worn_cloak ? worn_cloak : worn_armor);
        }
    }
    if (!cover) return false;
    // The cover may point at text returned by object_short_name, which is called again for the
    // message below. The copy keeps the first name intact whatever that second call does with its
    // storage.
    char covering[160];
    std::snprintf(covering, sizeof covering, "%s", cover);
    msg_you("need to remove your %s to grease your %s.", covering, object_short_name(o));
    return true;
}

// The mark a rub leaves behind. A rub that ends with none is reported by sound alone.
enum class rub_mark { none, scratches, streaks };

}  // namespace

// The kind number is checked before kind_of looks it up, so an out-of-range corpse kind gives
// false. apply_tinning_kit tests the eaten and nutrition conditions again itself, with a message
// for each.
bool can_tin_corpse(const object *o) {
    return o->kind == kind_corpse && o->eaten == 0 && valid_kind_number(o->corpse_kind) &&
           kind_of(o->corpse_kind)->nutrition != 0;
}

// Turns one corpse, carried or on the floor, into a tin. The refusals come before consume_charge,
// so an empty kit, a cancelled choice or an unsuitable corpse costs no charge.
void apply_tinning_kit(object *kit) {
    if (kit->enchantment <= 0) {
        msg_you("seem to be out of tins.");
        return;
    }
    object *corpse = choose_food("tin", 2);
    if (!corpse) return;
    if (corpse->eaten) {
        msg_you("cannot tin %s which is partly eaten.", "something");
        return;
    }
    int kind = corpse->corpse_kind;
    // Bare hands touch the corpse here, before the later checks, so even a corpse that would then
    // be refused can petrify. If hero_turns_to_stone returns, the tinning carries on below.
    if (is_petrifying_kind(kind) && !worn_gloves && !hero_resists(prop_stoning_resistance, mres::stoning)) {
        char cause[128];
        if (turns_to_stone_golem(hero_form())) {
            msg_you("tin %s without wearing gloves.", plural_of(kind_of(kind)->name));
            cause[0] = '\0';
        } else {
            show_message("Tinning %s without wearing gloves is a fatal mistake...", with_article_a(kind_of(kind)->name));
            std::snprintf(cause, sizeof cause, "trying to tin %s without gloves", with_article_a(kind_of(kind)->name));
        }
        hero_turns_to_stone(cause);
    }
    // The range test relies on the kinds from mk_death to mk_famine being numbered together. Such
    // a corpse is revived instead of tinned, and the kit keeps its charge.
    if (kind >= mk_death && kind <= mk_famine) {
        revive_corpse(corpse);
        msg_quoted_speech("Yes...  But War does not preserve its enemies...");
        return;
    }
    if (!kind_of(kind)->nutrition) {
        show_message("That's too insubstantial to tin.");
        return;
    }
    consume_charge(kit, true);
    object *tin = make_object(kind_tin, false, false);
    if (!tin) {
        impossible("Tinning failed.");
        return;
    }
    tin->corpse_kind = kind;
    // The tin takes its curse or blessing from the kit, not from the corpse.
    tin->cursed = kit->cursed;
    tin->blessed = kit->blessed;
    tin->weight = static_cast<uint32_t>(object_weight(tin));
    tin->known = true;
    tin->enchantment = -1;
    // The shop remarks read the corpse's fields, so they come before the corpse is used up. Only
    // one corpse of a stack goes, by the call that suits where it lies.
    if (corpse->location == loc_invent) {
        if (corpse->unpaid) msg_quoted_speech("You tin it, you bought it!");
        use_up_one(corpse);
    } else {
        if (on_shop_floor_for_sale(corpse->x, corpse->y) && !corpse->no_charge)
            msg_quoted_speech("You tin it, you bought it!");
        use_up_floor_object(corpse, 1);
    }
    take_or_drop_object(tin, "You make, but cannot pick up, %s.", object_full_name(tin), nullptr);
}

// Greases a chosen object, or the hero's fingers when no object is picked. Already slippery
// fingers drop the can at once, before its charges are even looked at.
void apply_grease(object *can) {
    if (property_timeout(prop_slippery_fingers) || hero.properties[prop_slippery_fingers].extrinsic) {
        slip_from_fingers(can);
        return;
    }
    if (can->enchantment < 1) {
        if (can->known) show_message("%s empty.", the_name_with_verb(can, "are"));
        else show_message("%s to be empty.", the_name_with_verb(can, "seem"));
        notify_inventory_changed();
        return;
    }
    // A cursed can or a fumbling hero loses the can half the time, and the charge with it. The
    // roll is made only when one of those two holds.
    if ((can->cursed || has_property(prop_fumbling)) && !rand_below(2)) {
        consume_charge(can, true);
        slip_from_fingers(can);
        return;
    }
    static const char all_classes[] = {allow_any, allow_none, 0};
    object *o = choose_inventory_object(all_classes, "grease");
    if (!o) return;
    if (o != &blank_object && refused_under_cover(o)) return;
    consume_charge(can, true);
    if (o == &blank_object) {
        // The roll is added to any time still running instead of replacing it.
        add_timeout_value(hero.properties[prop_slippery_fingers].intrinsic, roll_die(15));
        msg_you("coat your %s with grease.", fingers());
    } else {
        msg_you("cover %s with a thick layer of grease.", possessive_object_name(o));
        o->greased = true;
        // A cursed can greases the chosen object and the hands as well, unless the hero's form has
        // no hands.
        if (can->cursed && !kind_has1(hero_form(), mf1::no_hands)) {
            add_timeout_value(hero.properties[prop_slippery_fingers].intrinsic, roll_die(15));
            show_message("Some of the grease gets all over your %s.", plural_of(hero_body_part(body_hand)));
        }
    }
    notify_inventory_changed();
}

// Rubs an object on a gray stone and reports the result. Breakage is settled first, then blindness
// and hallucination cut the report short, and only a clear-sighted hero reaches the choice of
// mark.
void apply_touchstone(object *stone) {
    if (!hero_blind()) stone->appearance_seen = true;
    // Both the kind's name and this stone's look must be known before the choice is narrowed to
    // gems. Otherwise the prompt accepts other objects and gold too.
    bool identified = (object_kinds[kind_touchstone].flags & kf_name_known) && stone->appearance_seen;
    bool touchstone = stone->kind == kind_touchstone;
    static const char gems_only[] = {allow_none, gem_class, 0};
    static const char any_object[] = {allow_gold, allow_any, 0};
    char prompt[40];
    std::snprintf(prompt, sizeof prompt, "rub on the stone%s", stone->quantity > 1 ? "s" : "");
    object *o = choose_inventory_object(touchstone && identified ? gems_only : any_object, prompt);
    if (!o || o == &blank_object) return;
    // Declared outside the block because o points to it until the end of the function.
    object coin_copy;
    if (o->object_class == coin_class) {
        // The coins go back to the purse; a copy stands in for the test.
        coin_copy = *o;
        hero.gold += o->quantity;
        gflags.status_redraw = true;
        delete_object(o);
        o = &coin_copy;
    }
    // A single stone cannot rub itself, but with two or more in the stack one can be rubbed on
    // another.
    if (o == stone && o->quantity == 1) {
        msg_you_cant("rub %s on itself.", with_article_the(object_short_name(o)));
        return;
    }
    // Relies on the gray stones being numbered together from kind_luckstone to kind_flint. They
    // are spared the shattering below.
    bool gray_stone = o->kind >= kind_luckstone && o->kind <= kind_flint;
    if (touchstone && stone->cursed && o->object_class == gem_class && !gray_stone &&
        !object_resist_roll(o, 80, 100)) {
        if (hero_blind()) msg_you_feel("something shatter.");
        else if (hero_hallucinating()) show_message("Oh, wow, look at the pretty shards.");
        else show_message("A sharp crack shatters %s%s.", o->quantity > 1 ? "one of " : "", with_article_the(object_short_name(o)));
        use_up_one(o);
        return;
    }
    if (hero_blind()) {
        show_message("\"scritch, scritch\"");
        return;
    }
    if (hero_hallucinating()) {
        show_message("Oh wow, man: Fractals!");
        return;
    }

    rub_mark mark = rub_mark::none;
    const char *colour = nullptr;
    const char *kind_colour = colour_words[object_kinds[o->kind].colour & 15];
    int material = kind_material(o->kind);
    if (o->object_class == ring_class || o->object_class == gem_class) {
        if (touchstone) {
            bool knows_stones = hero_role_is(role_archeologist) ||
                                hero_race.monster_kind == race_table[race_gnome].monster_kind;
            // A blessed touchstone identifies gems for anyone, an uncursed one only for
            // archeologists and gnomes, a cursed one for nobody. Success makes both the touchstone
            // and the gem known and skips the mark.
            if (o->object_class == gem_class && (stone->blessed || (!stone->cursed && knows_stones))) {
                record_discovery(kind_touchstone, true, true);
                record_discovery(o->kind, true, true);
                print_inventory_line(nullptr, o, 0);
                return;
            }
            // On a touchstone glass leaves plain scratches while other gems and rings streak in
            // their own colour, so even an untrained hero can tell them apart.
            if (material == mat_glass) {
                mark = rub_mark::scratches;
            } else {
                mark = rub_mark::streaks;
                colour = kind_colour;
            }
        } else {
            // Other gray stones scratch for glass and real gems alike, so the kind of mark gives
            // nothing away.
            mark = rub_mark::scratches;
            colour = kind_colour;
        }
    } else {
        switch (material) {
        case mat_liquid:
            if (o->known) show_message("%s a little wetter now.", the_name_with_verb(stone, "are"));
            else msg_you("must think this is a wetstone, do you?");
            return;
        case mat_wax: mark = rub_mark::streaks; colour = "waxy"; break;
        case mat_cloth:
            show_message("%s a little more polished now.", the_name_with_verb(stone, "look"));
            return;
        case mat_wooden: mark = rub_mark::streaks; colour = "wooden"; break;
        case mat_silver: mark = rub_mark::scratches; colour = "silvery"; break;
        case mat_gold: mark = rub_mark::scratches; colour = "golden"; break;
        default:
            // Relies on the order of the material numbers: those up to mat_leather not handled
            // above leave streaks, and the rubber hose is added by name. Harder materials scratch
            // an ordinary stone but leave no mark on a touchstone.
            if (material <= mat_leather || o->kind == kind_rubber_hose) {
                mark = rub_mark::streaks;
                colour = kind_colour;
            } else if (!touchstone) {
                mark = rub_mark::scratches;
            }
            break;
        }
    }
    const char *stones = stone->quantity > 1 ? "stones" : "stone";
    // Scratches may lack a colour, and then the word and its blank are both left out: "silvery
    // scratch marks" for silver, plain "scratch marks" for glass on a touchstone. Each case that
    // sets streaks also sets a colour, so that message prints it unchecked.
    if (mark == rub_mark::scratches)
        show_message("You make %s%sscratch marks on the %s.", colour ? colour : "", colour ? " " : "", stones);
    else if (mark == rub_mark::streaks)
        show_message("You see %s streaks on the %s.", colour, stones);
    else
        show_message("\"scritch, scritch\"");
}

int apply_cream_pie(object *pie) {
    // Read before the pie lands, since set_blindness below may change the answer and the closing
    // message depends on the difference.
    bool was_blind = hero_blind();
    bool split = pie->quantity > 1;
    // From here on pie means the single one split off, so the billing and deletion at the end
    // leave the rest of the stack alone.
    if (split) pie = splitobj(pie, 1);
    const char *face = hero_body_part(body_face);
    if (hero_hallucinating()) msg_you("give yourself a facial.");
    else
        show_message("You immerse your %s in %s%s.", face, split ? "one of " : "",
                     split ? plural_of(with_article_the(object_short_name(pie))) : with_article_the(object_short_name(pie)));
    if (blindable_by_attack(nullptr, &hero_monster, attack_weapon, pie)) {
        // The same roll lengthens both counters: with 5 turns of blindness left and a roll of 10,
        // blindness is set to 15 and creamed_turns grows by 10.
        int b = roll_die(25);
        bool creamed_before = hero.creamed_turns > 0;
        hero.creamed_turns += b;
        set_blindness(static_cast<int32_t>(property_timeout(prop_blinded)) + b, false);
        // The can't-see message is kept for a hero whom this pie has just blinded. One who was
        // blind already, or who still sees, only hears of the goop.
        if (!hero_blind() || was_blind)
            show_message("There's %ssticky goop all over your %s.", creamed_before ? "more " : "", face);
        else
            msg_you_cant("see through all the sticky goop on your %s.", face);
    }
    // The shop's bill must take its copy while the pie still exists, as it is deleted just below
    // whether or not it blinded the hero.
    if (pie->unpaid) {
        msg_quoted_speech("You used it, you bought it!");
        shop_bill_copy(pie);
    }
    remove_from_inventory(pie);
    delete_object(pie);
    return 0;
}
