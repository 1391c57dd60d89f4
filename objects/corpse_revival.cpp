// Four small services beside the dropping code: a corpse coming back to
// life wherever it lies, the rest command, wiping the face clean and the
// hero's wounded legs.

#include <cstdio>
#include <cstring>

#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/text_utils.h"
#include "core/timers.h"
#include "core/turn_cycle.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "objects/object_names.h"
#include "objects/objects.h"

namespace {

// Its length matters: revive_corpse prints it in front of the corpse's name, then skips these 13
// characters to get the plain name from the same buffer.
constexpr const char chewed_prefix[] = "bite-covered ";
constexpr int rot_delay_after_failed_revival = 250;
// The rider kinds' numbers are read without the two top bits of the field.
constexpr int32_t corpse_kind_bits = 0x3fff;

// The carrier is seen or sensed, not invisible to the hero, not hiding, and
// the hero is not buried.
bool carrier_visible(const monster *m) {
    // The null test comes first, so a corpse with no known carrier counts as having an unseen one.
    return m && hero_perceives_monster(m) && (!m->invisible || hero_sees_invisible()) && !m->hidden &&
           !hero_buried();
}

}  // namespace

// Everything needed from the corpse and its container is read before corpse_to_monster runs,
// because after a success neither object is looked at again. Null means no monster came back, and
// revive_mon then goes on using the corpse.
monster *revive_corpse(object *corpse) {
    int where = corpse->location;
    bool wielded = corpse == worn_weapon;
    char corpse_text[name_buffer_size];
    std::snprintf(corpse_text, sizeof corpse_text, "%s%s", chewed_prefix, corpse_name(corpse, true));
    const char *plain_name = corpse_text + std::strlen(chewed_prefix);

    monster *carrier = where == loc_minvent ? corpse->carrier : nullptr;
    object *outer = nullptr;
    int outer_where = 0;
    if (where == loc_contained) {
        // Climbs from the innermost container to the outermost. For a corpse in a sack inside a
        // chest on the floor, the messages name the chest and its location decides the case below.
        outer = corpse->container;
        while (outer && outer->location == loc_contained && outer->container) outer = outer->container;
        if (outer) {
            outer_where = outer->location;
            if (outer_where == loc_minvent) carrier = outer->carrier;
        }
    }
    char container_name[name_buffer_size] = "";
    if (outer) std::snprintf(container_name, sizeof container_name, "%s", object_short_name(outer));

    monster *m = corpse_to_monster(corpse);
    if (!m) return nullptr;
    // The new monster's hit points stand for bites taken out of the corpse: 7 of 12 is told as
    // bite-covered, 12 of 12 is not.
    bool chewed = m->hit_points < m->max_hit_points;
    const char *shown_corpse = chewed ? corpse_text : plain_name;
    char line[message_line_size];

    switch (where) {
    case loc_floor:
        if (is_in_sight(m->x, m->y))
            show_message("%s rises from the dead!", chewed ? monster_adj_name_cap(m, "bite-covered")
                                                           : monster_the_name_cap(m));
        break;
    case loc_contained:
        if (outer_where == loc_minvent) {
            if (is_in_sight(m->x, m->y) && carrier_visible(carrier)) {
                // The first name is copied out before the second naming call, so the message does
                // not need both results to last at once.
                std::snprintf(line, sizeof line, "%s", monster_a_name_cap(m));
                show_message("%s writhes out of %s %s!", line, monster_possessive(carrier), container_name);
            }
            return m;
        }
        // No sight test here: the hero notices movement in the pack even when blind, and then just
        // hears of "Something".
        if (outer_where == loc_invent) {
            show_message("%s %s out of %s in your pack!", hero_blind() ? "Something" : monster_a_name_cap(m),
                         locomotion_verb(m->kind, "writhes"), with_article_a(container_name));
        } else if (is_in_sight(m->x, m->y)) {
            std::snprintf(line, sizeof line, "%s", monster_a_name_cap(m));
            show_message("%s escapes from %s!", line, with_article_a(container_name));
        }
        break;
    case loc_invent:
        if (wielded) msg_the("%s writhes out of your grasp!", shown_corpse);
        else msg_you_feel("squirming in your backpack!");
        break;
    case loc_minvent:
        if (is_in_sight(m->x, m->y)) {
            // With the carrier unseen, the message must not name it, so the monster simply
            // appears.
            if (!carrier_visible(carrier)) {
                show_message("%s suddenly appears!", monster_the_name_cap(m));
            } else {
                std::snprintf(line, sizeof line, "%s", monster_the_name(carrier));
                show_message("Startled, %s drops %s as it revives!", line, with_article_a(shown_corpse));
            }
        }
        break;
    // An unexpected location is reported, but the revived monster still exists and is returned.
    default: impossible("revive_corpse: lost corpse @ %d", where); break;
    }
    return m;
}

// After a failed revival the corpse gets a rot timer instead, so it still decays in time.
void revive_mon(object *corpse) {
    if (revive_corpse(corpse)) return;
    if (is_rider_kind(corpse->corpse_kind & corpse_kind_bits)) msg_you_feel("less hassled.");
    // The delay runs from the corpse's age stamp, not from now: age 1000 at clock 1100 leaves 150
    // turns.
    int64_t delay = corpse->age - world_clock + rot_delay_after_failed_revival;
    start_timer(static_cast<int32_t>(delay), timer_kind_object, timer_rot_corpse, corpse);
}

int rest_command() { return 1; }

int wipe_face_command() {
    // Static, because the occupation goes on after this function has returned and may still need
    // the text.
    static char text[64];
    if (hero.creamed_turns > 0) {
        std::snprintf(text, sizeof text, "wiping off your %s", hero_body_part(body_face));
        start_occupation(wipe_face_step, text, false);
    } else {
        msg_your("%s is already clean.", hero_body_part(body_face));
    }
    return 1;
}

// One step of the occupation: 1 asks for another, 0 ends it. Each takes up to 4 from both cream
// and blindness, so cream of 10 runs 6, 2, 0 while the hero stays blind.
int wipe_face_step() {
    hero.creamed_turns = hero.creamed_turns < 4 ? 0 : hero.creamed_turns - 4;
    uint32_t blind_turns = property_timeout(prop_blinded);
    set_property_timeout(prop_blinded, blind_turns < 4 ? 0 : static_cast<int32_t>(blind_turns) - 4);
    if (hero_blind()) {
        if (hero.creamed_turns > 0) return 1;
        msg_your("%s feels clean now.", hero_body_part(body_face));
        return 0;
    }
    show_message("You've got the glop off.");
    // Sight can return before the cream count runs out, so the remainder is dropped here.
    hero.creamed_turns = 0;
    set_property_timeout(prop_blinded, 1);
    set_blindness(0, true);
    return 0;
}

// Dexterity drops by one only when the legs were sound, so repeated wounds cost a single point,
// which heal_hero_legs gives back.
int wound_hero_legs(uint32_t side, int32_t timeout) {
    hero_property &legs = hero.properties[prop_wounded_legs];
    bool was_wounded = (legs.intrinsic & timeout_mask) || legs.extrinsic;
    if (!was_wounded) {
        --hero.attributes.attr_temp[attr_dex];
        gflags.status_redraw = true;
    }
    // A wound marked only by its side, with no timeout running, keeps that state and ignores the
    // new timeout.
    if (!was_wounded || (legs.intrinsic & timeout_mask)) set_property_timeout(prop_wounded_legs, timeout);
    // The new side replaces the old one: a left wound followed by a right one leaves just the
    // right.
    legs.extrinsic = side;
    return report_encumbrance_change();
}

int heal_hero_legs() {
    hero_property &legs = hero.properties[prop_wounded_legs];
    if ((legs.intrinsic & timeout_mask) || legs.extrinsic) {
        // Raised only while below zero, so healing cannot turn a penalty already gone into a
        // bonus.
        if (hero.attributes.attr_temp[attr_dex] < 0) {
            ++hero.attributes.attr_temp[attr_dex];
            gflags.status_redraw = true;
        }
        if (!hero.steed) {
            // The side value borrows the left and right ring bits; both set means both legs.
            bool both = (legs.extrinsic & worn_bit_left_ring) && (legs.extrinsic & worn_bit_right_ring);
            if (both) msg_your("%s feel somewhat better.", plural_of(hero_body_part(body_leg)));
            else msg_your("%s feels somewhat better.", hero_body_part(body_leg));
        }
        // Side and timeout must both be cleared, since either one alone counts as wounded.
        legs.extrinsic = 0;
        set_property_timeout(prop_wounded_legs, 0);
    }
    return report_encumbrance_change();
}
