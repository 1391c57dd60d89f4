// The unicorn horn: applied, it cures a random share of the hero's curable
// troubles (the status afflictions and lost attribute points); a cursed one
// brings a trouble instead. A hero in unicorn form uses it with no object.

#include "core/attributes.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "magic/magic.h"
#include "objects/object.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/tools.h"
#include "storage/game_end.h"

namespace {

// Status troubles follow the attribute indices 0..5 in the trouble list.
enum : int {
    // Starting at attribute_count lets one int list hold both sorts of trouble: a value below it
    // is an attribute index, a value from it upward is a status.
    trouble_stunned = attribute_count,
    trouble_confused,
    trouble_sick,
    trouble_blind,
    trouble_hallucinating,
    trouble_nauseated,
};
// Six status troubles and at most 3 points of each attribute.
constexpr int trouble_list_size = 6 + 3 * attribute_count;

int32_t turns_of(int property) { return static_cast<int32_t>(property_timeout(property)); }
// The whole intrinsic field is tested, not just its timer.
bool sick() { return hero.properties[prop_sick].intrinsic != 0; }

// Each of the six troubles is equally likely. Timed ones other than sickness add 1 to 100 turns to
// what is left, so 40 turns and a roll of 25 make 65.
void cursed_horn(object *horn) {
    int lv = roll_die(100);
    switch (rand_below(6)) {
        case 0: {
            // A hero already sick has the time cut to a third plus one, so 30 turns become 11.
            // Otherwise it is 20 turns plus a roll below constitution: 20 to 31 at constitution
            // 12.
            int32_t turns = sick() ? turns_of(prop_sick) / 3 + 1 : 20 + rand_below(effective_attribute(attr_con));
            set_sickness(turns, object_short_name(horn), true, sick_illness);
            break;
        }
        case 1: set_blindness(turns_of(prop_blinded) + lv, true); break;
        case 2:
            if (!hero_confused()) msg_you("suddenly feel %s.", hero_hallucinating() ? "trippy" : "confused");
            set_confusion(turns_of(prop_confused) + lv, true);
            break;
        case 3: set_stun(turns_of(prop_stunned) + lv, true); break;
        case 4: change_attribute(rand_below(attribute_count), -1, 0); break;
        default: set_hallucination(turns_of(prop_hallucination) + lv, true, 0); break;
    }
}

}  // namespace

// use_unicorn_horn asks for the first group alone, because those are the troubles its cure list
// leaves out.
int count_fixable_troubles(bool first_group_only) {
    int count = 0;
    if (turns_of(prop_stoned)) ++count;
    if (turns_of(prop_strangled)) ++count;
    if (turns_of(prop_wounded_legs) && !hero.steed) ++count;
    if (turns_of(prop_slimed)) ++count;
    if (!first_group_only) {
        if (turns_of(prop_confused)) ++count;
        if (sick()) ++count;
        if (turns_of(prop_hallucination)) ++count;
        if (turns_of(prop_vomiting)) ++count;
        if (turns_of(prop_stunned)) ++count;
    }
    return count;
}

// A null horn is accepted and works like one that is neither cursed nor blessed.
void use_unicorn_horn(object *horn) {
    if (horn && horn->cursed) {
        cursed_horn(horn);
        return;
    }

    // Each entry stands for one cure, so an attribute with three curable points appears three
    // times and is that much likelier to be drawn.
    int list[trouble_list_size];
    int troubles = 0;
    if (sick()) list[troubles++] = trouble_sick;
    // Cream on the face is wiped off, not cured.
    if (turns_of(prop_blinded) > hero.creamed_turns) list[troubles++] = trouble_blind;
    if (turns_of(prop_hallucination)) list[troubles++] = trouble_hallucinating;
    if (turns_of(prop_vomiting)) list[troubles++] = trouble_nauseated;
    if (turns_of(prop_confused)) list[troubles++] = trouble_confused;
    if (turns_of(prop_stunned)) list[troubles++] = trouble_stunned;

    int unfixable = count_fixable_troubles(true);
    attribute_block &attr = hero.attributes;
    for (int a = 0; a < attribute_count; ++a) {
        int target = attr.attr_max[a];
        // Strength lost to hunger is not curable here: the held-back point goes into unfixable
        // instead of the list.
        if (a == attr_str && hero.hunger_state >= hunger_weak) --target;
        // At most 3 points per attribute are listed, which also keeps the list within its size. A
        // maximum of 18 with 12 current gives target 15: three entries, and 3 points counted as
        // unfixable.
        if (target > attr.attr_current[a] + 3) target = attr.attr_current[a] + 3;
        for (int point = attr.attr_current[a]; point < target; ++point) list[troubles++] = a;
        unfixable += attr.attr_max[a] - target;
    }
    if (troubles == 0) {
        show_message("Nothing happens.");
        return;
    }
    // Shuffling from the end down gives each order the same chance, so taking the first entries
    // below is a fair random draw.
    for (int j = troubles - 1; j > 0; --j) {
        int k = rand_below(j + 1);
        if (k != j) {
            int swap = list[j];
            list[j] = list[k];
            list[k] = swap;
        }
    }

    // A blessed horn rolls 2 to 8 and cures 0 to one less than that; otherwise the dice give 2 to
    // 4, for at most 3 cures. Zero is possible, so the horn can fail with troubles present.
    int fixes = rand_below(roll_dice(2, horn && horn->blessed ? 4 : 2));
    if (fixes > troubles) fixes = troubles;
    int fixed_status = 0, fixed_points = 0;
    for (int i = 0; i < fixes; ++i) {
        int trouble = list[i];
        switch (trouble) {
            case trouble_stunned: set_stun(0, true); break;
            case trouble_confused: set_confusion(0, true); break;
            case trouble_sick: set_sickness(0, nullptr, true, sick_food_poisoning | sick_illness); break;
            // Blindness drops to the turns owed to the cream instead of zero.
            case trouble_blind: set_blindness(hero.creamed_turns, true); break;
            case trouble_hallucinating: set_hallucination(0, true, 0); break;
            case trouble_nauseated: set_nausea(0, true); break;
            default:
                if (trouble < 0 || trouble >= attribute_count) panic("use_unicorn_horn: bad trouble? (%d)", trouble);
                ++attr.attr_current[trouble];
                ++fixed_points;
                // Attribute points skip the status count after the switch.
                continue;
        }
        ++fixed_status;
    }

    // "Great" needs every trouble gone, including those the horn cannot reach. Status cures alone
    // print no message here.
    if (fixed_points > 0)
        show_message("This makes you feel %s!", fixed_status + fixed_points == troubles + unfixable ? "great" : "better");
    else if (fixed_status == 0)
        show_message("Nothing seems to happen.");
    if (fixed_status + fixed_points > 0) gflags.status_redraw = true;
}
