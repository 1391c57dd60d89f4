// The encounter of a succubus or an incubus with the hero: the rings of
// adornment it takes or puts on, the garments it talks the hero out of,
// and, when the hero is left without body armour and cloak, the ten
// outcomes, the payment it asks for and its departure.

#include <cstdio>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/commands.h"
#include "core/experience.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_transfers.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/worn_items.h"

namespace {

// Runs one encounter between a monster and the hero, entered through seduce_hero. A cancelled
// lover, a running ability timer or an unconscious hero ends it early; otherwise take_rings and
// then undress run, and the worn armour and cloak are read again afterwards to choose between a
// parting remark and the full outcome. Charisma decides much of it: a roll below it gives the hero
// a question or a refusal, and a failed roll lets the lover have its way. The timer and cancelled
// flag left on the monster are what the next encounter tests first.
bool is_female_lover(const monster *m) { return m->kind == kind_of(mk_succubus); }

// The lover as the hero perceives it: its name, or "She" or "He" when the
// hero is blind.
const char *lover_name(const monster *m) {
    if (hero_blind()) return is_female_lover(m) ? "She" : "He";
    return monster_the_name_cap(m);
}

int charisma() { return effective_attribute(attr_cha); }

// Null gives false, so an empty hand counts as not wearing such a ring.
bool is_adornment(const object *o) { return o && o->kind == kind_ring_adornment; }

// The ring's words that fit the question.
const char *ring_text(object *ring, const char *question) {
    return safe_qbuf(question, 0, object_short_name(ring), kind_base_name(ring->kind), "ring");
}

// The format must hold exactly one %s, which receives the ring's words. The question is built
// before the discovery is recorded, so it names the ring as the hero knew it until then; the kind
// becomes known even if the answer is no.
bool answered_no(const char *format, object *ring) {
    char question[200];
    std::snprintf(question, sizeof question, format, ring_text(ring, format));
    record_discovery(kind_ring_adornment, true, false);
    return ask_choice(question, "yn", 'n') == 'n';
}

// The succubus asks for the ring (or just takes it); true when it went.
void succubus_takes_ring(monster *m, object *ring) {
    // With a roll of 0 to 19, charisma 15 gives the hero a say in 15 cases of 20, and charisma 20
    // or more in every case.
    if (rand_below(20) < charisma()) {
        if (answered_no("\"That %s looks pretty.  May I have it?\"", ring)) return;
    } else {
        // The name is copied to a local buffer before the ring is named, so the message does not
        // depend on whether the naming functions share storage.
        char name[monster_phrase_size];
        std::snprintf(name, sizeof name, "%s", lover_name(m));
        show_message("%s decides she'd like your %s, and takes it.", name, object_short_name(ring));
    }
    record_discovery(kind_ring_adornment, true, false);
    // A worn ring is taken off its hand while it is still in the pack. The object itself must
    // outlive this call, because it is handed to the monster below.
    if (ring == worn_left_ring || ring == worn_right_ring) ring_destroyed(ring);
    // The ring may also be wielded, set as the alternate weapon or quivered. Those slots are
    // emptied first so that none keeps pointing at an object the monster now owns.
    if (ring == worn_weapon) set_primary_weapon(nullptr);
    if (ring == worn_alt_weapon) set_secondary_weapon(nullptr);
    if (ring == worn_quiver) set_quiver(nullptr);
    remove_from_inventory(ring);
    monster_takes_object(m, ring);
}

// The incubus puts the ring on one of the hero's hands.
void incubus_puts_on_ring(monster *m, object *ring) {
    if (rand_below(20) < charisma()) {
        if (answered_no("\"That %s looks pretty.  Would you wear it for me?\"", ring)) return;
    } else {
        char name[monster_phrase_size];
        std::snprintf(name, sizeof name, "%s", lover_name(m));
        show_message("%s decides you'd look prettier wearing your %s,", name, object_short_name(ring));
        show_message("and puts it on your finger.");
    }
    record_discovery(kind_ring_adornment, true, false);
    char name[monster_phrase_size];
    std::snprintf(name, sizeof name, "%s", lover_name(m));
    const char *hand = hero_body_part(body_hand);
    if (!worn_right_ring) {
        show_message("%s puts %s on your right %s.", name, with_article_the(object_short_name(ring)), hand);
        Setworn(ring, worn_bit_right_ring);
    } else if (!worn_left_ring) {
        show_message("%s puts %s on your left %s.", name, with_article_the(object_short_name(ring)), hand);
        Setworn(ring, worn_bit_left_ring);
    } else {
        // Both hands are full here, so the first ring that is not an adornment gives way, right
        // hand before left. take_rings stops once both hands wear adornments, which is why finding
        // none is reported as impossible.
        object *old = !is_adornment(worn_right_ring) ? worn_right_ring
                      : !is_adornment(worn_left_ring) ? worn_left_ring
                                                      : nullptr;
        if (!old) {
            impossible("ring replacement");
            return;
        }
        // The hand is worked out while the old ring still sits in its slot, since the comparison
        // with worn_right_ring means nothing once that ring is off.
        uint32_t hand_bit = old == worn_right_ring ? worn_bit_right_ring : worn_bit_left_ring;
        char old_name[128];
        std::snprintf(old_name, sizeof old_name, "%s", object_short_name(old));
        show_message("%s replaces your %s with your %s.", name, old_name, object_short_name(ring));
        ring_destroyed(old);
        Setworn(ring, hand_bit);
    }
    // Reached from all three placements, after Setworn has put the ring in its slot; the inventory
    // line is refreshed last to show it as worn.
    ring_donned(ring);
    print_inventory_line(nullptr, ring, 0);
}

// Walks the whole pack. The successor is saved before the ring is handled because the succubus may
// take the ring out of the chain, after which its own next pointer can't be relied on.
void take_rings(monster *m) {
    object *next = nullptr;
    for (object *ring = invent; ring; ring = next) {
        next = ring->next;
        if (!is_adornment(ring)) continue;
        if (is_female_lover(m)) {
            succubus_takes_ring(m, ring);
            continue;
        }
        // Tested again for each ring, since the previous pass may have filled the second hand.
        // With adornments on both hands there is nothing left for an incubus to do.
        if (is_adornment(worn_left_ring) && is_adornment(worn_right_ring)) return;
        if (ring == worn_left_ring || ring == worn_right_ring) continue;
        incubus_puts_on_ring(m, ring);
    }
}

// Body armour is not counted, so a hero wearing nothing but a suit gets the "sweet nothings"
// message although the suit is still asked for.
bool wears_some_garment() {
    return worn_cloak || worn_boots || worn_gloves || worn_shield || worn_helmet || worn_shirt;
}

// Follows the layers from the outside in: the suit is offered once no cloak covers it, and the
// shirt once both are gone. The worn pointers are read afresh at each step, so a refused cloak
// protects what lies beneath. Empty slots need no test here, as offer_to_remove_garment ignores
// null.
void undress(monster *m) {
    char name[monster_phrase_size];
    std::snprintf(name, sizeof name, "%s", lover_name(m));
    if (wears_some_garment()) show_message("%s murmurs in your ear, while helping you undress.", name);
    else show_message("%s murmurs sweet nothings into your ear.", name);
    // This one slot is tested first because cloak_word is evaluated before offer_to_remove_garment
    // gets to turn away a null garment.
    if (worn_cloak) offer_to_remove_garment(worn_cloak, cloak_word(worn_cloak));
    if (!worn_cloak) offer_to_remove_garment(worn_armor, "suit");
    offer_to_remove_garment(worn_boots, "boots");
    // Gloves stay on under a welded weapon.
    if (!weapon_is_welded(worn_weapon)) offer_to_remove_garment(worn_gloves, "gloves");
    offer_to_remove_garment(worn_shield, "shield");
    offer_to_remove_garment(worn_helmet, "helmet");
    if (!worn_cloak && !worn_armor) offer_to_remove_garment(worn_shirt, "shirt");
}

bool half_physical() { return has_property(prop_half_physical_damage); }

void attacker_enjoyed_it_more(monster *m) {
    show_message("%s seems to have enjoyed it more than you...", monster_the_name_sure_cap(m));
    switch (rand_below(5)) {
        case 0:
            msg_you_feel("drained of energy.");
            hero.energy = 0;
            // Current energy is already zero, so clamping the reduced maximum at zero keeps it
            // from falling below the current value.
            hero.energy_max -= roll_die(half_physical() ? 5 : 10);
            if (hero.energy_max < 0) hero.energy_max = 0;
            record_exercise(attr_con, false);
            gflags.status_redraw = true;
            break;
        case 1:
            msg_you("are down in the dumps.");
            change_attribute(attr_con, -1, 1);
            record_exercise(attr_con, false);
            gflags.status_redraw = true;
            break;
        case 2:
            msg_your("senses are dulled.");
            change_attribute(attr_wis, -1, 1);
            record_exercise(attr_wis, false);
            gflags.status_redraw = true;
            break;
        case 3:
            if (resists_level_drain(&hero_monster)) {
                msg_you("have a curious feeling...");
            } else {
                msg_you_feel("out of shape.");
                drain_level("overexertion");
            }
            break;
        default: {
            hero_hurt_flash();
            msg_you_feel("exhausted.");
            record_exercise(attr_str, false);
            int loss = 6 + rand_below(10);
            // Halving rounds up: a loss of 15 becomes 8, and the smallest loss, 6, becomes 3.
            if (half_physical()) loss = (loss + 1) / 2;
            take_damage(loss, "exhaustion", 1);
            break;
        }
    }
}

void hero_enjoyed_it_more(monster *m) {
    // For as long as this timer is not zero, seduce_hero turns the hero away with a headache. The
    // less happy outcome sets no timer.
    m->ability_timer = roll_die(100);
    msg_you("seem to have enjoyed it more than %s...", monster_the_name_sure(m));
    switch (rand_below(5)) {
        case 0:
            msg_you_feel("raised to your full potential.");
            record_exercise(attr_con, true);
            hero.energy_max += roll_die(5);
            // The maximum is raised first so that the refill includes the gain.
            hero.energy = hero.energy_max;
            gflags.status_redraw = true;
            break;
        case 1:
            msg_you_feel("good enough to do it again.");
            change_attribute(attr_con, 1, 1);
            record_exercise(attr_con, true);
            gflags.status_redraw = true;
            break;
        case 2:
            msg_you("will always remember %s...", monster_the_name_sure(m));
            change_attribute(attr_wis, 1, 1);
            record_exercise(attr_wis, true);
            gflags.status_redraw = true;
            break;
        case 3:
            show_message("That was a very educational experience.");
            raise_level(false);
            record_exercise(attr_wis, true);
            break;
        default:
            msg_you_feel("restored to health!");
            hero.hp = hero.hp_max;
            if (hero_polymorphed()) hero.polyform_hp = hero.polyform_hp_max;
            record_exercise(attr_str, true);
            gflags.status_redraw = true;
            break;
    }
}

void ask_payment(monster *m) {
    char name[monster_phrase_size];
    std::snprintf(name, sizeof name, "%s", monster_the_name_sure_cap(m));
    if (rand_below(20) < charisma()) {
        static const char *const objects[] = {"him", "her", "it"};
        // A blind hero can't see the monster's pronoun class, so the word follows the lover's
        // kind, as in lover_name.
        const char *whom = hero_blind() ? (is_female_lover(m) ? "her" : "him") : objects[pronoun_class(m)];
        show_message("%s demands that you pay %s, but you refuse...", name, whom);
    } else if (hero_monster.kind == kind_of(mk_leprechaun)) {
        show_message("%s tries to take your money, but fails...", name);
    } else {
        long gold = hero.gold;
        // The die's bound stays within 32767: gold of 32757 gives exactly that after adding 10,
        // and more gold uses the fixed bound. With 1000 gold the price is 501 to 1510 before the
        // reductions below.
        long price = 500 + (gold >= 32758 ? roll_die(32767) : roll_die(static_cast<int>(gold) + 10));
        if (m->peaceful) {
            price /= 5;
            if (price < 1) price = 1;
        }
        // The price never exceeds the purse, so hero.gold can't go negative. As the lowest full
        // price is 501, a hostile lover empties any purse of 500 or less; a price of zero means
        // the hero had no gold.
        if (price > gold) price = gold;
        if (price <= 0) {
            msg_quoted_speech("It's on the house!");
        } else {
            show_message("%s takes %ld %s for services rendered!", name, price, currency_word(price));
            hero.gold -= static_cast<int32_t>(price);
            m->gold += static_cast<int32_t>(price);
            gflags.status_redraw = true;
        }
    }
    // Rolled whether or not anything was paid. A cancelled lover refuses later encounters with a
    // "severe" headache.
    if (rand_below(25) == 0) m->cancelled = true;
}

}  // namespace

// Does nothing for a null or unworn garment. Passing the charisma roll gives the hero a choice;
// failing it skips the question, and the garment comes off after a spoken line.
void offer_to_remove_garment(object *garment, const char *word) {
    if (!garment || !garment->worn_mask) return;
    if (rand_below(20) < charisma()) {
        // The second draw happens only if the first fails, so "lover" comes up half the time and
        // the other two a quarter each.
        const char *endearment = rand_below(2) == 0 ? "lover" : rand_below(2) == 0 ? "dear" : "sweetheart";
        char question[200];
        std::snprintf(question, sizeof question, "\"Shall I remove your %s, %s?\"", word, endearment);
        if (ask_choice(question, "yn", 'n') == 'n') return;
    } else {
        // A garment not listed, such as the helmet, leaves this null and gets the line about the
        // hero's hair, which has to be built from the hero's current body.
        const char *why = garment == worn_armor                             ? "let's get a little closer"
                          : garment == worn_cloak || garment == worn_shield ? "it's in the way"
                          : garment == worn_boots                           ? "let me rub your feet"
                          : garment == worn_gloves                          ? "they're too clumsy"
                          : garment == worn_shirt                           ? "let me massage you"
                                                                            : nullptr;
        if (why) {
            msg_quoted_speech("Take off your %s; %s.", word, why);
        } else {
            char fingers[100];
            std::snprintf(fingers, sizeof fingers, "let me run my fingers through your %s", hero_body_part(body_hair));
            msg_quoted_speech("Take off your %s; %s.", word, fingers);
        }
    }
    take_off_worn_item(garment);
}

// Returns false when the lover is turned away before touching anything, and true once the
// encounter has run, even if the hero kept the armour on.
bool seduce_hero(monster *m) {
    if (m->cancelled || m->ability_timer) {
        static const char *const subjects[] = {"he", "she", "it"};
        char name[monster_phrase_size];
        std::snprintf(name, sizeof name, "%s", lover_name(m));
        show_message("%s acts as though %s has got a %sheadache.", name, subjects[pronoun_class(m)],
                     m->cancelled ? "severe " : "");
        return false;
    }
    if (hero_is_unconscious()) {
        show_message("%s seems dismayed at your lack of response.", lover_name(m));
        return false;
    }
    if (hero_blind()) show_message("It caresses you...");
    else msg_you_feel("very attracted to %s.", monster_the_name(m));

    take_rings(m);
    undress(m);
    if (worn_armor || worn_cloak) {
        msg_quoted_speech("You're such a %s; I wish...", hero_form_gender() == 1 ? "sweet lady" : "nice guy");
    } else {
        if (hero.alignment_type < 0) change_alignment_record(1);
        show_message("Time stands still while you and %s lie in each other's arms...", monster_the_name_sure(m));
        // The roll is 0 to 34. Charisma 10 and intelligence 10 make 20, so 21 to 34 go badly, 14
        // cases in 35; a sum of 34 or more can't lose.
        if (rand_below(35) > effective_attribute(attr_cha) + effective_attribute(attr_int))
            attacker_enjoyed_it_more(m);
        else
            hero_enjoyed_it_more(m);
        // A tame lover asks for no payment.
        if (m->tameness <= 0) ask_payment(m);
    }
    // The lover leaves after either ending, unless teleporting is forbidden for it.
    if (!teleport_forbidden_for(m)) rloc(m, false);
    return true;
}
