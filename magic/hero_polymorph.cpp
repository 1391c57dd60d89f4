// The hero's polymorph: taking a monster's form and returning to the own
// one, the new self of a failed or chosen human polymorph, the change of
// sex, and what a form does to worn armour and held weapons.
//
// While polymorphed the own form's attributes are frozen in the saved
// attribute block and come back whenever the form changes again, so a
// chain of forms never lets one form's Strength leak into the next.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/commands.h"
#include "core/experience.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/status.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_polymorph.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/worn_items.h"
#include "storage/game_end.h"

namespace {

// Limits the prompt loop in polymorph_hero. An answer that names nothing known, one that names a
// refused kind, and a press of Escape each use up one try.
constexpr int polymorph_tries = 5;
constexpr int random_polymorph_draws = 200;
constexpr int ordinary_kind_count = 326;  // the random draw takes kinds 0..325
constexpr int top_strength = 118;         // 18/100

// hero_monster.kind is null until a row has been set, so the row is then looked up by number. The
// helpers below go through this function and so work in either state.
const monster_kind *form() { return hero_monster.kind ? hero_monster.kind : kind_of(hero.polyform_kind); }

// These kinds are screened out of the random draw alone; a typed name is not tested against this
// list.
bool is_placeholder_kind(int k) { return k == mk_orc || k == mk_giant || k == mk_elf || k == mk_human; }

// Light sources are added and removed by comparing this answer before and after a change of form,
// so a kind that glows must be listed here or its light would not follow the hero.
bool is_light_emitter(const monster_kind *k) {
    int n = monsndx(k);
    return k->mclass == mclass_light || n == mk_flaming_sphere || n == mk_shocking_sphere || n == mk_fire_vortex ||
           n == mk_fire_elemental;
}

bool is_fiery_kind(int n) {
    return n == mk_fire_vortex || n == mk_flaming_sphere || n == mk_fire_elemental || n == mk_salamander;
}

bool whirling(const monster_kind *k) { return k->mclass == mclass_vortex || monsndx(k) == mk_air_elemental; }

bool form_has_hands(const monster_kind *k) { return !kind_has1(k, mf1::no_hands); }

// Asks the current form on each call, so the same question can be put before and after a change
// and the answers compared. A flying steed counts as flight for its rider.
bool flying_now() {
    return hero.properties[prop_flying].extrinsic || kind_has1(form(), mf1::flies) ||
           (hero.steed && kind_has1(hero.steed->kind, mf1::flies));
}
bool levitating_now() { return property_words_set(prop_levitation) || form()->mclass == mclass_eye; }
bool passes_walls_now() { return property_words_set(prop_passes_walls) || kind_has1(form(), mf1::passes_walls); }
bool swims_now() {
    return property_words_set(prop_swimming) || kind_has1(form(), mf1::swims) ||
           (hero.steed && kind_has1(hero.steed->kind, mf1::swims));
}
// Reads the form's resistance bits through form(), so during a change it gives the new form's
// answer only after set_hero_form_data has run.
bool stone_resistant_now() {
    return hero.properties[prop_stoning_resistance].extrinsic || (form()->resistances & mres::stoning);
}
bool sick_resistant_now() {
    return hero.properties[prop_sickness_resistance].intrinsic || form()->mclass == mclass_fungus ||
           monsndx(form()) == mk_ghoul || (worn_weapon && artifact_resists_type(damage_disease, worn_weapon));
}

// The hero holds a monster in its grip (not being held, not engulfed).
bool hero_sticky() { return hero.holder && !hero_engulfed() && holds_on_to_target(form()); }

// A negative female kind means that the role has no separate female row, and both sexes then share
// monster_kind.
int own_kind_for(bool female) {
    return female && hero_role.female_monster_kind >= 0 ? hero_role.female_monster_kind : hero_role.monster_kind;
}

// Compares race bits, not kind numbers, so any kind sharing one of the five bits with the hero's
// race matches. A race with none of these bits gives zero, and then nothing counts as the own
// race.
bool kind_of_own_race(int k) {
    const monster_kind *own_race = kind_of(hero_race.monster_kind);
    uint32_t race = own_race->flags2 & (mf2::human | mf2::elf | mf2::dwarf | mf2::gnome | mf2::orc);
    return race && (kind_of(k)->flags2 & race);
}

// Falls back step by step: the female noun if there is one, then the male noun, then the general
// noun of the race.
const char *race_individual_name() {
    if (gflags.female && hero_race.individual_female) return hero_race.individual_female;
    if (hero_race.individual_male) return hero_race.individual_male;
    return hero_race.noun;
}

void drop_worn(object *o) {
    if (o) drop_from_hero(o);
}

// The hero's square water or lava with nothing to keep the hero above it.
void arrive_again_if_on_liquid() {
    if (!hero_levitating() && !hero.holder && (is_water_square(hero.x, hero.y) || is_lava_square(hero.x, hero.y)))
        square_arrival_effects(1);
}

}  // namespace

// Both the mails and the scales run in the same order as the dragon kinds, so the offset within
// the run is the offset from mk_gray_dragon: the third mail, offset 2, gives mk_gray_dragon + 2.
// Reordering any of the three lists breaks this. Callers rely on -1 for everything else.
int dragon_kind_of_armor(int object_kind) {
    if (object_kind >= kind_gray_dragon_scale_mail && object_kind <= kind_yellow_dragon_scale_mail)
        return mk_gray_dragon + (object_kind - kind_gray_dragon_scale_mail);
    if (object_kind >= kind_gray_dragon_scales && object_kind <= kind_yellow_dragon_scales)
        return mk_gray_dragon + (object_kind - kind_gray_dragon_scales);
    return -1;
}

void golem_elemental_effect(int damage_type, int damage) {
    const monster_kind *k = hero_monster.kind;
    if (!hero_polymorphed() || (k != kind_of(mk_flesh_golem) && k != kind_of(mk_iron_golem))) return;
    int healing = 0;
    // Flesh golems gain a sixth of shock damage, rounded down, so 20 points heal 3 and anything
    // under 6 heals nothing. Iron golems gain the full fire damage.
    if (damage_type == damage_shock && k == kind_of(mk_flesh_golem)) healing = damage / 6;
    else if (damage_type == damage_fire && k == kind_of(mk_iron_golem)) healing = damage;
    // Returns before any message when nothing would be gained, so a golem at full hit points is
    // not told that it feels better.
    if (healing <= 0 || hero.polyform_hp >= hero.polyform_hp_max) return;
    hero.polyform_hp = std::min(hero.polyform_hp + healing, hero.polyform_hp_max);
    gflags.status_redraw = true;
    show_message("Strangely, you feel better than before.");
    record_exercise(attr_str, true);
}

// Moves merged dragon armour from the skin slot back to the body slot. It does nothing when no
// skin is worn, so callers need not check first.
void unmerge_dragon_skin(bool silently) {
    if (!worn_skin) return;
    // Kept in a local because the Setworn call below empties the slots, while the object still has
    // to be put back as worn_armor.
    object *skin = worn_skin;
    if (!silently) msg_your("skin returns to its original form.");
    // The skin kept its armour bit and the properties it gives; only the
    // slot it is shown in changes.
    Setworn(nullptr, worn_bit_armor | worn_skin_armor);
    worn_armor = skin;
    skin->worn_mask &= ~worn_skin_armor;
    notify_inventory_changed();
}

// The hero's monster record takes the current form's row and its
// resistances, which the rest of the game reads as the hero's natural ones.
void set_hero_form_data() {
    // An invalid number leaves the previous row in place, so hero_monster is not pointed at a row
    // that does not exist.
    if (!valid_kind_number(hero.polyform_kind)) return;
    set_monster_kind(&hero_monster, kind_of(hero.polyform_kind), 0);
}

void release_held_monster() {
    if (!hero.holder) return;
    // The message needs the holder's name, so it comes before the link is cleared.
    show_message("%s is no longer in your clutches.", monster_the_name_cap(hero.holder));
    hero.holder = nullptr;
}

// With alone true, the weapon goes only if the form has no hands or is tiny, and the message is
// printed here. With alone false, the caller has already decided and announced it:
// shed_armor_for_form uses this when falling gloves take the weapon with them.
void drop_weapon_for_form(bool alone) {
    const monster_kind *k = form();
    if (!worn_weapon) return;
    if (!alone || !form_has_hands(k) || k->size == size_tiny) {
        if (alone) msg_you("find you must drop your weapon%s!", hero.two_weapon ? "s" : "");
        // Both weapons are noted before either slot is emptied, since the objects are still needed
        // for the drop afterwards.
        object *primary = worn_weapon;
        object *secondary = hero.two_weapon ? worn_alt_weapon : nullptr;
        primary_weapon_gone();
        // A cursed loadstone leaves the hand but stays in the pack, as it cannot be dropped.
        if (!(primary->kind == kind_loadstone && primary->cursed)) drop_from_hero(primary);
        if (secondary) {
            secondary_weapon_gone();
            if (!(secondary->kind == kind_loadstone && secondary->cursed)) drop_from_hero(secondary);
        }
        end_two_weapon();
    } else if (k->attacks[1].type != attack_weapon) {
        // The form can still hold a weapon, but its second attack is not a weapon attack, so
        // fighting with two weapons ends while the main weapon stays in hand.
        end_two_weapon();
    }
}

// Works from the form already stored in hero_monster, so it must run after set_hero_form_data.
// Bursting and slipping off exclude each other; the horn, hand and foot checks then run for every
// form, whatever happened to the body armour.
void shed_armor_for_form() {
    const monster_kind *k = form();
    if (armor_bursts_on(k)) {
        if (object *suit = worn_armor) {
            // A suit half put on or taken off has a pending action that refers to it, so that
            // action is cancelled before the object goes away.
            if (armor_change_in_progress(suit)) cancel_armor_change();
            msg_you("break out of your armor!");
            record_exercise(attr_str, false);
            body_armor_destroyed();
            use_up_one(suit);
        }
        if (object *cloak = worn_cloak) {
            // An artifact cloak survives the bursting and is dropped; any other cloak is used up.
            if (cloak->artifact) {
                msg_your("%s falls off!", cloak_word(cloak));
                cloak_removed();
                drop_worn(cloak);
            } else {
                msg_your("%s tears apart!", cloak_word(cloak));
                cloak_removed();
                use_up_one(cloak);
            }
        }
        if (object *shirt = worn_shirt) {
            msg_your("shirt rips to shreds!");
            shirt_removed();
            use_up_one(shirt);
        }
    } else if (armor_slips_off(k)) {
        // A hobbit form keeps elven armour that fits it, even though armor_slips_off holds for the
        // form.
        if (object *suit = worn_armor; suit && !(monsndx(k) == mk_hobbit && elven_armor_fits_hobbit(nullptr, suit))) {
            if (armor_change_in_progress(suit)) cancel_armor_change();
            msg_your("armor falls around you!");
            Setworn(nullptr, worn_bit_armor);
            drop_worn(suit);
        }
        if (object *cloak = worn_cloak) {
            if (whirling(k)) msg_your("%s falls, unsupported!", cloak_word(cloak));
            else msg_you("shrink out of your %s!", cloak_word(cloak));
            cloak_removed();
            drop_worn(cloak);
        }
        if (object *shirt = worn_shirt) {
            if (whirling(k)) msg_you("seep right through your shirt!");
            else msg_you("become much too small for your shirt!");
            Setworn(nullptr, worn_bit_shirt);
            drop_worn(shirt);
        }
    }
    // Horns push off a rigid helmet but pierce a flimsy one, which stays on. A helmet still being
    // put on or taken off falls in either case, because its pending action has to be cancelled.
    if (horn_count(k) > 0 && worn_helmet) {
        object *helmet = worn_helmet;
        bool changing = armor_change_in_progress(helmet);
        if (!is_flimsy(helmet) || changing) {
            if (changing) cancel_armor_change();
            msg_your("helmet falls to the %s!", surface_word(hero.x, hero.y));
            helmet_removed();
            drop_worn(helmet);
        } else {
            // The noun is built first because verb_for_subject takes it to choose between
            // "pierces" for one horn and "pierce" for several.
            char horns[16];
            std::snprintf(horns, sizeof horns, "horn%s", horn_count(k) == 1 ? "" : "s");
            msg_your("%s %s through %s %s.", horns, verb_for_subject(horns, "pierce"), object_owner_word(helmet),
                     object_short_name(helmet));
        }
    }
    if (!form_has_hands(k) || k->size == size_tiny) {
        if (object *gloves = worn_gloves) {
            if (armor_change_in_progress(gloves)) cancel_armor_change();
            // This message mentions the weapon, so it has to be printed while worn_weapon is still
            // set, before the call below drops it.
            msg_you("drop your gloves%s!", worn_weapon ? " and weapon" : "");
            drop_weapon_for_form(false);
            gloves_removed();
            drop_worn(gloves);
        }
        if (object *shield = worn_shield) {
            msg_you("can no longer hold your shield!");
            shield_removed();
            drop_worn(shield);
        }
        // Catches a helmet that the horn check left on: one worn by a hornless form, or a flimsy
        // one that was pierced.
        if (object *helmet = worn_helmet) {
            msg_your("helmet falls to the %s!", surface_word(hero.x, hero.y));
            helmet_removed();
            drop_worn(helmet);
        }
    }
    // Boots go for more forms than gloves do: slithering forms and centaurs lose them even when
    // they have hands and so keep gloves and shield.
    if ((!form_has_hands(k) || k->size == size_tiny || kind_has1(k, mf1::slithers) || k->mclass == mclass_centaur) &&
        worn_boots) {
        object *boots = worn_boots;
        if (armor_change_in_progress(boots)) cancel_armor_change();
        if (whirling(k)) msg_your("boots fall away!");
        else msg_your("boots %s off your feet!", k->size == size_tiny ? "slide" : "are pushed");
        boots_removed();
        drop_worn(boots);
    }
}

// Returns false for an invalid or genocided kind, in which case the hero keeps the present form.
// On success the order is: settle attributes and sex, install the new row, cure what the form
// resists, roll hit points, shed gear, then adjust holds, traps, steed and surroundings.
bool take_monster_form(int k) {
    if (!valid_kind_number(k)) return false;
    const monster_kind *kind = kind_of(k);
    // These three answers depend on the old form and are taken before it is replaced; the grip,
    // blindness and pit steps below compare them with the new form.
    bool sticky = hero_sticky();
    bool was_blind = hero_blind();
    bool could_pass_walls = passes_walls_now();

    if (kind_genocided(k)) {
        msg_you_feel("rather %s-ish.", kind->name);
        record_exercise(attr_wis, true);
        return false;
    }
    ++hero.conduct[conduct_form_changes];
    // Only the first form in a chain saves the own attributes and sex. Saving again from within a
    // form would overwrite them with that form's values, so the other branch restores the block
    // first.
    if (!hero_polymorphed()) {
        std::memcpy(hero.saved_attr_base, hero.attributes.attr_current, sizeof hero.saved_attr_base);
        std::memcpy(hero.saved_attr_max, hero.attributes.attr_max, sizeof hero.saved_attr_max);
        if (gflags.female) hero.state_bits |= state_female_own_form;
        else hero.state_bits &= static_cast<uint8_t>(~state_female_own_form);
    } else {
        std::memcpy(hero.attributes.attr_current, hero.saved_attr_base, sizeof hero.saved_attr_base);
        std::memcpy(hero.attributes.attr_max, hero.saved_attr_max, sizeof hero.saved_attr_max);
        gflags.female = kept_own_form_female();
    }
    if (hero_monster.disguise_type && multi_turns < 0) resume_movement("");

    // A male or female kind forces its sex, and a neuter kind leaves the flag alone. Other kinds
    // switch it one time in ten, except the hero's own lycanthropy kind, which does not switch it.
    bool fixed_sex = kind_has2(kind, mf2::male | mf2::female | mf2::neuter);
    bool change = (kind_has2(kind, mf2::male) && gflags.female) || (kind_has2(kind, mf2::female) && !gflags.female) ||
                  (!fixed_sex && k != hero.lycanthropy_kind && rand_below(10) == 0);
    // Must be read before polyform_kind is overwritten below, or every form would look like a
    // repeat of the last one.
    bool same_kind = k == hero.polyform_kind;
    if (change) {
        gflags.female = !gflags.female;
        msg_you("%s %s%s!", same_kind ? "feel like a new" : "turn into a",
                fixed_sex ? "" : gflags.female ? "female " : "male ", kind->name);
    } else if (same_kind) {
        msg_you_feel("like a new %s!", kind->name);
    } else {
        msg_you("turn into %s!", with_article_a(kind->name));
    }

    // A hero already turning to stone who takes a form that can become a stone golem becomes one
    // and is cured. Both k and kind are replaced, so everything from here on, hit points and gear
    // included, follows the golem.
    if (has_property(prop_stoned) && turns_to_stone_golem(kind)) {
        msg_you("turn to stone!");
        set_property_timeout(prop_stoned, 0);
        pending_killer_text[0] = '\0';
        k = mk_stone_golem;
        kind = kind_of(k);
    }

    // Gives 500 to 999 turns, shortened further down for forms above the hero's level.
    hero.polymorph_turns = 500 + rand_below(500);
    hero.polyform_kind = k;
    set_hero_form_data();
    // Raises both current and maximum Strength. The hero's own values are already in the saved
    // block, so this does not outlast the form.
    if (kind_has2(kind, mf2::strong))
        hero.attributes.attr_current[attr_str] = hero.attributes.attr_max[attr_str] = top_strength;

    // The new row is already installed, so these checks ask what the new form resists. The stored
    // cause of death is cleared with the petrification it belonged to.
    if (stone_resistant_now() && has_property(prop_stoned)) {
        set_property_timeout(prop_stoned, 0);
        pending_killer_text[0] = '\0';
        msg_you("no longer seem to be petrifying.");
    }
    if (sick_resistant_now() && has_property(prop_sick)) {
        set_sickness(0, nullptr, false, sick_food_poisoning | sick_illness);
        msg_you("no longer feel sick.");
    }
    // A fiery form burns the slime off with a message, and a green slime form ends it silently. In
    // any other form the slime keeps its timer.
    if (has_property(prop_slimed)) {
        if (is_fiery_kind(k)) {
            msg_the("slime burns away!");
            set_property_timeout(prop_slimed, 0);
            gflags.status_redraw = true;
        } else if (k == mk_green_slime) {
            set_property_timeout(prop_slimed, 0);
            gflags.status_redraw = true;
        }
    }
    if (!form_has_hands(kind)) hero.properties[prop_slippery_fingers].intrinsic = 0;

    int level = kind->level;
    int hp;
    // A dragon of level 10 gets 80 hit points in the endgame, and elsewhere 40 plus 10d4, so 50 to
    // 80. Dragon-class kinds numbered below mk_gray_dragon fall through to the general dice.
    if (kind->mclass == mclass_dragon && k >= mk_gray_dragon) {
        hp = in_endgame() ? 8 * level : 4 * level + roll_dice(level, 4);
    } else if (kind->mclass == mclass_golem) {
        hp = golem_hit_points(k);
    } else {
        // Level 0 would roll no dice at all, so it gets 1 to 4 points instead. Elementals on their
        // home plane have the roll tripled.
        hp = level == 0 ? roll_die(4) : roll_dice(level, 8);
        if (kind->mclass == mclass_elemental && on_home_elemental_plane(kind)) hp *= 3;
    }
    hero.polyform_hp = hero.polyform_hp_max = hp;
    // A form above the hero's level lasts proportionally less: 800 turns for a level 5 hero in a
    // level 20 form become 800 * 5 / 20 = 200.
    if (hero.experience_level < level) hero.polymorph_turns = hero.polymorph_turns * hero.experience_level / level;

    // Merged armour stays skin only while the form is its own dragon. It is unmerged before the
    // shedding step, so that it is back in worn_armor and can burst or slip off like any other
    // suit.
    if (worn_skin && dragon_kind_of_armor(worn_skin->kind) != k) unmerge_dragon_skin(false);
    // Armour goes before the weapon, because losing gloves may already take the weapon along; the
    // second call then finds the hand empty and returns without a message.
    shed_armor_for_form();
    drop_weapon_for_form(true);

    // Forms that hide under things need an object on the square and sea creatures need water.
    // Every other case clears the bit, so hiding does not carry over from the old form.
    if (kind_has1(kind, mf1::hides_under)) {
        if (current_level.objects[hero.x][hero.y]) hero.state_bits |= state_hiding;
        else hero.state_bits &= static_cast<uint8_t>(~state_hiding);
    } else if (kind->mclass == mclass_sea && is_water_square(hero.x, hero.y)) {
        hero.state_bits |= state_hiding;
    } else {
        hero.state_bits &= static_cast<uint8_t>(~state_hiding);
    }

    // Gaining the power to pass through walls frees the hero from a pit at once. Losing it inside
    // a pit sets a fresh climb of 2 to 7 turns.
    if (hero.trap_turns && hero.trap_type == hold_pit) {
        if (!could_pass_walls && passes_walls_now()) hero.trap_turns = 0;
        else if (could_pass_walls && !passes_walls_now()) hero.trap_turns = rand_below(6) + 2;
    }
    // The blindness belonged to the old form and has gone with it. The timer is set to one first
    // so that set_blindness has a blindness to end.
    if (was_blind && !hero_blind()) {
        set_property_timeout(prop_blinded, 1);
        set_blindness(0, true);
    }

    update_square(hero.x, hero.y);
    // hero.holder serves both directions of a grip. If the new form grips and the old one did not,
    // the link is cut, or the monster that held the hero would suddenly count as held by the hero.
    // If the grip is lost, the held monster is let go.
    if (!sticky && !hero_engulfed() && hero.holder && holds_on_to_target(kind)) hero.holder = nullptr;
    else if (sticky && !holds_on_to_target(kind)) release_held_monster();

    if (hero.steed) {
        const monster_kind *steed = hero.steed->kind;
        if (is_petrifying_kind(steed) && !stone_resistant_now() &&
            luck_adjusted_random(3)) {
            show_message("No longer petrifying-resistant, you touch %s.", monster_the_name(hero.steed));
            char cause[killer_text_size];
            std::snprintf(cause, sizeof cause, "riding %s", with_article_a(steed->name));
            hero_turns_to_stone(cause);
        }
        // The steed is tested again because turning to stone above may return with the hero no
        // longer mounted.
        if (hero.steed && !can_be_ridden(hero.steed)) dismount_hero(3);
    }

    // Hints for the abilities of the new form. They use k and kind as they stand now, so a hero
    // who became a stone golem above gets no hints for the form first asked for.
    if (gflags.verbose) {
        auto ability = [](const char *command, const char *what) {
            show_message("Use the command #%s to %s.", command, what);
        };
        if (has_attack_type(kind, attack_breath)) ability("monster", "use your breath weapon");
        if (has_attack_type(kind, attack_spit)) ability("monster", "spit venom");
        if (kind->mclass == mclass_nymph) ability("monster", "remove an iron ball");
        if (has_attack_type(kind, attack_gaze)) ability("monster", "gaze at monsters");
        if (kind_has1(kind, mf1::hides | mf1::hides_under)) ability("monster", "hide");
        if (kind_has2(kind, mf2::were)) ability("monster", "summon help");
        if (k == mk_cave_spider || k == mk_giant_spider) ability("monster", "spin a web");
        if (k == mk_gremlin) ability("monster", "multiply in a fountain");
        if (kind->mclass == mclass_unicorn && kind_has2(kind, mf2::likes_gems)) ability("monster", "use your horn");
        if (k == mk_mind_flayer || k == mk_master_mind_flayer) ability("monster", "emit a mental blast");
        if (kind->sound == sound_shriek) ability("monster", "shriek");
        if (kind_has1(kind, mf1::lays_eggs) && gflags.female) ability("sit", "lay an egg");
    }
    // The egg kinds become known for either sex, while the hint about laying is given to females
    // only.
    if (kind_has1(kind, mf1::lays_eggs)) {
        discover_egg_kind(k);
        discover_egg_kind(laid_egg_kind(k, true));
    }
    compute_hero_ac();

    // Liquid acts on a hero who neither floats, flies nor is held. The second test is for one who
    // is under water in a form that cannot swim.
    if (!hero_levitating() && !hero.holder && !flying_now()) {
        if (is_water_square(hero.x, hero.y) || is_lava_square(hero.x, hero.y)) square_arrival_effects(1);
        else if (hero_under_water() && !swims_now()) square_arrival_effects(1);
    }
    if (hero.trap_turns) {
        if (hero.trap_type == hold_stuck_in_floor && passes_walls_now()) {
            msg_the("rock seems to no longer trap you.");
            hero.trap_turns = 0;
        } else if (hero.trap_type == hold_lava && (k == mk_fire_elemental || k == mk_salamander)) {
            msg_the("lava now feels soothing.");
            hero.trap_turns = 0;
        }
    }
    // Bodies without a firm shape slip out of chains, webs and bear traps alike. A small solid
    // body escapes only the bear trap.
    bool slippery = kind_has1(kind, mf1::amorphous | mf1::unsolid) || whirling(kind);
    if (slippery && worn_ball) {
        msg_you("slip out of the iron chain.");
        remove_ball_and_chain();
    }
    if (hero.trap_turns && (hero.trap_type == hold_web || hero.trap_type == hold_bear_trap) &&
        (slippery || (hero.trap_type == hold_bear_trap && kind->size <= size_small))) {
        msg_you("are no longer stuck in the %s.", hero.trap_type == hold_web ? "web" : "bear trap");
        hero.trap_turns = 0;
    }
    // Spiders do not count as slippery, so they have their own way out of a web.
    if (hero.trap_turns && hero.trap_type == hold_web && (k == mk_cave_spider || k == mk_giant_spider)) {
        msg_you("orient yourself on the web.");
        hero.trap_turns = 0;
    }
    gflags.status_redraw = true;
    vision_recalc_pending = 1;
    redisplay_monsters();
    record_exercise(attr_con, false);
    record_exercise(attr_wis, true);
    report_encumbrance_change();
    return true;
}

// The shared end of revert_to_own_form and new_human_self. The format must take exactly one
// string, the argument.
void return_to_own_shape(const char *format, const char *argument) {
    // Taken while the old form is still in place, since grip, wall passing and sight all depend on
    // it.
    bool sticky = hero_sticky();
    bool could_pass_walls = passes_walls_now();
    bool was_blind = hero_blind();
    // Skipped for a hero in the own form, whose current attributes and sex are then kept as they
    // are.
    if (hero_polymorphed()) {
        std::memcpy(hero.attributes.attr_current, hero.saved_attr_base, sizeof hero.saved_attr_base);
        std::memcpy(hero.attributes.attr_max, hero.saved_attr_max, sizeof hero.saved_attr_max);
        hero.polyform_kind = hero.own_kind;
        gflags.female = kept_own_form_female();
    }
    // Runs after polyform_kind has been set back, because it copies the row for that number.
    set_hero_form_data();
    hero.polyform_hp = hero.polyform_hp_max = hero.polymorph_turns = 0;
    unmerge_dragon_skin(false);
    hero.state_bits &= static_cast<uint8_t>(~state_hiding);
    if (sticky) release_held_monster();
    compute_hero_ac();
    if (hero_monster.disguise_type) {
        resume_movement("");
        hero_monster.disguise_type = 0;
        hero_monster.disguise = 0;
    }
    update_square(hero.x, hero.y);
    msg_you(format, argument);

    // Genocide of the role's or race's kind, for either sex, spares a hero who wears another form
    // but takes effect on the return to the own one.
    bool role_gone = (hero_role.monster_kind >= 0 && kind_genocided(hero_role.monster_kind)) ||
                     (hero_role.female_monster_kind >= 0 && kind_genocided(hero_role.female_monster_kind));
    bool race_gone = (hero_race.monster_kind >= 0 && kind_genocided(hero_race.monster_kind)) ||
                     (hero_race.female_monster_kind >= 0 && kind_genocided(hero_race.female_monster_kind));
    if (role_gone || race_gone) {
        // A stored cause that already speaks of genocide is used as it is; otherwise the death is
        // put down to the hero.
        if (find_substring_nocase(pending_killer_text, "genocid")) {
            std::snprintf(killer_text, sizeof killer_text, "%s", pending_killer_text);
        } else {
            std::snprintf(killer_text, sizeof killer_text, "%s", "self-genocide");
            killer_format = 1;
        }
        end_game(cause_genocided);
    }
    if (kind_of(hero.own_kind)->attacks[1].type != attack_weapon) end_two_weapon();
    // A hero whose form could pass through walls was not held by the pit, so the climb is counted
    // anew as 2 to 7 turns.
    if (hero.trap_turns && hero.trap_type == hold_pit && could_pass_walls) hero.trap_turns = rand_below(6) + 2;
    if (was_blind && !hero_blind()) {
        set_property_timeout(prop_blinded, 1);
        set_blindness(0, true);
    }
    arrive_again_if_on_liquid();
    redisplay_monsters();
}

// Ends the form and leaves the hero with the own hit points, which are held apart from polyform_hp
// and can therefore already be below 1.
void revert_to_own_form() {
    // An unchanging hero cannot leave the form, so running out of its hit points is a death.
    // Should end_game return, the change back goes on below.
    if (has_property(prop_unchanging) && hero.polyform_hp < 1) {
        std::snprintf(killer_text, sizeof killer_text, "%s", "killed while stuck in creature form");
        killer_format = 2;
        end_game(cause_died);
    }
    // The light is removed while form() still names the glowing form; after the change the test
    // would look at the own kind and leave the light behind.
    if (is_light_emitter(form())) del_light_source(light_owner_monster, &hero_monster);
    return_to_own_shape("return to %s form!", hero_race.adjective);
    if (hero.hp < 1) {
        std::snprintf(killer_text, sizeof killer_text, "reverting to unhealthy %s form", hero_race.adjective);
        killer_format = 1;
        end_game(cause_died);
    }
    // Bare hands may be touching something petrifying that the form's resistance made harmless.
    if (!worn_gloves) self_touch_check("No longer petrify-resistant, you");
    set_multi_count(0);
    gflags.status_redraw = true;
    vision_recalc_pending = 1;
    report_encumbrance_change();
}

// A failed level leaves the old one and ends the game.
static void unsuccessful_polymorph(int old_level) {
    hero.experience_level = old_level;
    msg_your("new form doesn't seem healthy enough to survive.");
    std::snprintf(killer_text, sizeof killer_text, "%s", "unsuccessful polymorph");
    killer_format = 0;
    end_game(cause_died);
    // Reached only if end_game returns, which is also why new_human_self returns straight after
    // each call to this function.
    update_hunger_state(false);
}

// Gives the hero a new self with a level near the old one and rescales hit points and energy to
// it. Also used when a chosen or random polymorph ends in the hero's own kind.
void new_human_self() {
    int old_level = hero.experience_level;
    int old_hp_max = hero.hp_max;
    // Shifts the level by -2 to +2. A level 1 hero can land on -1 or 0, two chances in five of
    // failure, and a level 2 hero can land on 0, one chance in five.
    int level = old_level + rand_below(5) - 2;
    if (level > 127 || level < 1) {
        unsuccessful_polymorph(old_level);
        return;
    }
    if (level > max_experience_level) level = max_experience_level;
    // The highest level falls by as many levels as were lost, but not below the new level.
    if (level < old_level) hero.highest_level -= old_level - level;
    if (hero.highest_level < level) hero.highest_level = level;
    hero.experience_level = level;
    if (rand_below(10) == 0) change_hero_sex();

    apply_level_abilities(old_level, level);
    reset_kind_weight_cache(-1);
    hero.experience = random_level_experience(false);

    // Scaled in 64 bits: the products of two large hit point or energy
    // figures do not fit in 32.
    int32_t new_hp_max = static_cast<int32_t>(int64_t{old_hp_max - 10} * level / old_level + 10 + 9 - rand_below(19));
    // Keeps the share of health: 25 of 50 becomes 20 of 40. A zero old maximum cannot be divided
    // by, so the hero then starts at the new maximum.
    hero.hp = old_hp_max > 0 ? static_cast<int32_t>(int64_t{hero.hp} * new_hp_max / old_hp_max) : new_hp_max;
    hero.hp_max = new_hp_max;
    int32_t old_energy_max = hero.energy_max;
    // Scaled like hit points but with no fixed part: 20 energy going from level 4 to 6 gives 30,
    // so 21 to 39. The floor at zero catches low values with a bad roll.
    int32_t new_energy_max =
        std::max(static_cast<int32_t>(int64_t{hero.energy_max} * level / old_level + 9 - rand_below(19)), int32_t{0});
    hero.energy = old_energy_max > 0 ? static_cast<int32_t>(int64_t{hero.energy} * new_energy_max / old_energy_max)
                                     : new_energy_max;
    hero.energy_max = new_energy_max;

    reshuffle_attributes();
    hero.nutrition = rand_below(500) + 500;
    set_sickness(0, nullptr, false, sick_food_poisoning | sick_illness);
    set_property_timeout(prop_stoned, 0);
    pending_killer_text[0] = '\0';
    // Rounding alone can bring hit points to zero: 1 of 10 scaled to a maximum of 5 is 5 / 10 = 0.
    // Polymorph control lifts both figures to at least 1; without it the change is fatal.
    if (hero.hp <= 0 || hero.hp_max <= 0) {
        if (property_words_set(prop_polymorph_control)) {
            hero.hp = std::max(hero.hp, 1);
            hero.hp_max = std::max(hero.hp_max, 1);
        } else {
            unsuccessful_polymorph(old_level);
            return;
        }
    }
    update_hunger_state(false);
    return_to_own_shape("feel like a new %s!", race_individual_name());
    // Unlike sickness and petrification, slime stays on the new body, with its timer reset to 10.
    if (has_property(prop_slimed)) {
        msg_your("body transforms, but there is still slime on you.");
        set_property_timeout(prop_slimed, 10);
    }
    gflags.status_redraw = true;
    redisplay_monsters();
    report_encumbrance_change();
}

// Two sexes are tracked: gflags.female for the body now worn, and a state bit for the own form
// underneath.
void change_hero_sex() {
    bool polymorphed_before = hero_polymorphed();
    const monster_kind *k = form();
    // A form of fixed sex keeps its shown sex. Only the bit for the own form is then toggled, and
    // the change shows on the return.
    if (!polymorphed_before || !kind_has2(k, mf2::male | mf2::female | mf2::neuter)) gflags.female = !gflags.female;
    if (polymorphed_before) hero.state_bits ^= state_female_own_form;
    bool own_female = polymorphed_before ? kept_own_form_female() : gflags.female;
    measure_rank_titles();
    const char *name = own_female && hero_role.name_female ? hero_role.name_female : hero_role.name_male;
    if (name) std::snprintf(role_choice_text, sizeof role_choice_text, "%s", name);
    // The own kind depends on the own form's sex, not on the shown one, as a role may have a
    // separate female kind.
    hero.own_kind = own_kind_for(own_female);
    if (!polymorphed_before) {
        hero.polyform_kind = hero.own_kind;
        set_hero_form_data();
    } else if (hero.polyform_kind == mk_succubus || hero.polyform_kind == mk_incubus) {
        // These two demons are counterparts of opposite sex, so kind and flag switch together, and
        // the row is loaded again to match.
        gflags.female = !gflags.female;
        hero.polyform_kind = hero.polyform_kind == mk_succubus ? mk_incubus : mk_succubus;
        set_hero_form_data();
    }
}

// A nonzero forced skips the system shock and asks for a kind just as polymorph control does.
// Otherwise dragon armour, lycanthropy and vampirism decide the form in that order, and a random
// draw is the last resort.
void polymorph_hero(int forced) {
    // Noted up front because the merge step below still needs the suit after it has cleared
    // worn_armor.
    object *suit = worn_armor;
    bool draconian = suit && dragon_kind_of_armor(suit->kind) >= 0;
    bool were = hero.lycanthropy_kind >= 0 || kind_has2(form(), mf2::were);
    bool vampiric = form()->mclass == mclass_vampire || hero.polyform_kind == mk_vampire_bat;
    // Recorded before the change, so the last step can tell a hero who has just lost flight or
    // levitation from one who had neither.
    bool was_floating = levitating_now() || flying_now();
    bool controlled = property_words_set(prop_polymorph_control);

    // The draw is 0 to 19, so with Constitution 12 the results 13 to 19 fail, 7 chances in 20, and
    // from 19 upwards none do.
    if (!controlled && !forced && !draconian && !were && !vampiric &&
        rand_below(20) > effective_attribute(attr_con)) {
        hero_hurt_flash();
        msg_you("shudder for a moment.");
        take_damage(roll_die(30), "system shock", 0);
        record_exercise(attr_con, false);
        return;
    }
    // Compared with the new form at the end. The routines that take a form or give a new self
    // leave the light sources alone, so this function has to balance them.
    bool old_light = hero_polymorphed() && is_light_emitter(form());

    int chosen = -1;
    bool merge = false;
    bool decided = false;  // the form was taken (or refused) before step 5
    if (controlled || forced) {
        int tries = 0;
        bool named_kind = false;
        bool accepted = false;
        for (; tries < polymorph_tries; ++tries) {
            char answer[256] = "";
            if (active_port.read_line)
                active_port.read_line("Become what kind of monster? [type the name]", answer, sizeof answer);
            if (answer[0] == escape_key) answer[0] = '\0';
            chosen = kind_from_name(answer);
            named_kind = chosen >= 0;
            if (!named_kind) {
                show_message("I've never heard of such monsters.");
            } else if (!kind_has2(kind_of(chosen), mf2::no_polymorph) || kind_of_own_race(chosen)) {
                accepted = true;
                break;
            } else {
                msg_you("cannot polymorph into that.");
            }
        }
        if (!accepted) show_message("That's enough tries!");
        // Dragon armour merges if its own dragon was named, or if the tries ran out without an
        // accepted kind. Naming another allowed kind overrides the armour.
        if (draconian && ((accepted && chosen == dragon_kind_of_armor(suit->kind)) || !accepted)) merge = true;
        else if (!named_kind) chosen = -1;
    } else if (draconian) {
        merge = true;
    } else if (were) {
        // A hero in were form gets a new self; any other takes the lycanthropy form. That number
        // is valid in the second branch, since without lycanthropy only a were form leads here.
        if (kind_has2(form(), mf2::were)) new_human_self();
        else take_monster_form(hero.lycanthropy_kind);
        decided = true;
    } else if (vampiric) {
        take_monster_form(form()->mclass == mclass_vampire ? mk_vampire_bat : mk_vampire);
        decided = true;
    }

    if (merge) {
        int dragon = dragon_kind_of_armor(suit->kind);
        // With the dragon genocided the suit stays as it is, and take_monster_form below prints
        // its message and refuses.
        if (!kind_genocided(dragon)) {
            msg_you("merge with your scaly armor.");
            Setworn(suit, worn_bit_armor | worn_skin_armor);
            // The suit now counts as skin. Clearing the body slot keeps shed_armor_for_form from
            // bursting it when the dragon form is taken.
            worn_armor = nullptr;
            suit->worn_mask |= worn_skin_armor;
        }
        take_monster_form(dragon);
        decided = true;
    }

    if (!decided) {
        if (chosen < 0) {
            // The bound is inclusive, so up to 201 draws are made. If the last one is still a kind
            // closed to polymorph, the test below turns it into a new human self.
            for (int draw = 0; draw <= random_polymorph_draws; ++draw) {
                chosen = rand_below(ordinary_kind_count);
                if (!kind_has2(kind_of(chosen), mf2::no_polymorph) && !is_placeholder_kind(chosen)) break;
            }
        }
        // Even an allowed choice fails one time in five. Kinds of the hero's own race also end
        // here, which is why the prompt accepts them despite their no_polymorph flag.
        if (kind_has2(kind_of(chosen), mf2::no_polymorph) || rand_below(5) == 0 || kind_of_own_race(chosen)) {
            new_human_self();
        } else if (!take_monster_form(chosen)) {
            // The form was refused and nothing about the body changed, so the light and water
            // steps are skipped.
            return;
        }
        if (!worn_gloves) self_touch_check("No longer petrify-resistant, you");
    }

    bool new_light = hero_polymorphed() && is_light_emitter(form());
    // Acts only on a difference, so going from one glowing form to another keeps the single
    // existing source and does not add a second.
    if (old_light != new_light) {
        if (old_light) del_light_source(light_owner_monster, &hero_monster);
        if (new_light) new_light_source(hero.x, hero.y, 2, light_owner_monster, &hero_monster);
    }
    // A hero who hung over water and has lost that support falls in, unless the new form can do
    // without air, breathe water or swim.
    if (is_water_square(hero.x, hero.y) && was_floating && !levitating_now() && !flying_now() &&
        !kind_has1(form(), mf1::breathless | mf1::amphibious) && !swims_now())
        fall_into_water();
}
