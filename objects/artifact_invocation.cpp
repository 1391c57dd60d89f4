// Invoking artifacts and the artifacts that speak. An artifact's invoked
// power either switches a hero property on and off (the invoked-artifact
// bit of the property's extrinsic word) or acts once and then needs time to
// recharge; the object's `age` holds the turn before which it refuses.

#include <cstdlib>
#include <cstring>

#include "core/attributes.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/detection.h"
#include "display/map_memory.h"
#include "dungeon/dungeon.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/rumors.h"
#include "objects/grammar.h"
#include "objects/object_names.h"
#include "objects/objects.h"

namespace {

// Turns the choice of an object to invoke into an effect on the hero. invoke_command picks the
// object and has an artifact's touch tested; invoke_artifact_power then sends a power number below
// property_count to toggle_power and a higher one to one_shot_power. Both answer 1 for a finished
// attempt and nothing_happened when there was nothing for the hero to notice, which
// invoke_artifact_power turns into a message and a 1. A one-shot power may also answer 0 when it
// is called off, so this constant must stay distinct from both.
constexpr int nothing_happened = -1;


// Pushes the waiting time out by another 3 to 30 turns, so asking again too early makes the wait
// longer.
void artifact_ignores_hero(object *o) {
    msg_you_feel("that %s %s ignoring you.", with_article_the(object_short_name(o)), verb_for_object(o, "are"));
    o->age += roll_dice(3, 10);
}

// A property switched on or off by the invocation: 1, or nothing_happened.
int toggle_power(object *o, int property) {
    hero_property &p = hero.properties[property];
    // The bit is flipped first and its new value tells which way the switch went. Switching on too
    // early flips it back below; switching off is never refused.
    p.extrinsic ^= worn_bit_invoked_artifact;
    bool on = p.extrinsic & worn_bit_invoked_artifact;
    if (on && world_clock < o->age) {
        p.extrinsic ^= worn_bit_invoked_artifact;
        artifact_ignores_hero(o);
        return 1;
    }
    // The recharge starts when the power is switched off, so a property may stay on for as long as
    // the hero likes.
    if (!on) o->age = static_cast<int32_t>(world_clock + random_log_scale(100));
    // With another source still giving the property, the switch has no visible effect. The bit and
    // the age have changed all the same; only the message is withheld.
    if ((p.extrinsic & ~worn_bit_invoked_artifact) || p.intrinsic) return nothing_happened;
    switch (property) {
        case prop_invisible:
            // A blocked property or a blind hero means the change can't be seen, so the body
            // messages would be wrong here.
            if (p.blocked || hero_blind()) return nothing_happened;
            update_square(hero.x, hero.y);
            if (on)
                msg_your("body takes on a %s transparency...", hero_hallucinating() ? "normal" : "strange");
            else
                msg_your("body seems to unfade...");
            break;
        case prop_levitation:
            if (on) {
                begin_levitation();
                square_arrival_effects(0);
            } else {
                // Passes just the invocation's bit as the one to end, the same bit that was
                // cleared above.
                end_levitation(0, worn_bit_invoked_artifact);
            }
            break;
        case prop_conflict:
            if (on)
                msg_you_feel("like a rabble-rouser.");
            else
                msg_you_feel("the tension decrease around you.");
            break;
        default: break;
    }
    return 1;
}

int heal_by_artifact() {
    // A reference, so that the healing further down lands in the hit points of whichever form the
    // hero is in now.
    int32_t &hp = hero_polymorphed() ? hero.polyform_hp : hero.hp;
    int32_t most = hero_polymorphed() ? hero.polyform_hp_max : hero.hp_max;
    // Half of the missing points, rounded up: 7 missing gives 4 and 1 missing gives 1, so a
    // wounded hero gains at least one point.
    int32_t healed = (most - hp + 1) / 2;
    bool sick = hero.properties[prop_sick].intrinsic != 0;
    bool slimed = hero.properties[prop_slimed].intrinsic != 0;
    // Blindness counts as curable only for the part that outlasts the creamed turns. With 10 turns
    // of blindness and 4 creamed turns it is cured down to 4; with 4 and 4 there is nothing to
    // cure.
    bool blinded = property_timeout(prop_blinded) > static_cast<uint32_t>(hero.creamed_turns > 0 ? hero.creamed_turns : 0);
    if (healed <= 0 && !sick && !slimed && !blinded) return nothing_happened;
    msg_you_feel("better.");
    if (healed > 0) hp += healed;
    if (sick) set_sickness(0, nullptr, false, sick_food_poisoning | sick_illness);
    if (slimed) set_property_timeout(prop_slimed, 0);
    if (blinded) set_blindness(hero.creamed_turns > 0 ? hero.creamed_turns : 0, false);
    gflags.status_redraw = true;
    return 1;
}

int boost_energy() {
    int32_t missing = hero.energy_max - hero.energy;
    // Half of the missing energy rounded up, at most 120, but a half below 12 fills the gap
    // completely: 300 missing gives 120, 40 gives 20, and 20 gives all 20 because its half is 10.
    int32_t boost = (missing + 1) / 2;
    if (boost > 120) boost = 120;
    if (boost < 12) boost = missing;
    if (boost <= 0) return nothing_happened;
    msg_you_feel("re-energized.");
    hero.energy += boost;
    gflags.status_redraw = true;
    return 1;
}

int charge_with_artifact(object *o) {
    static const char allowed[] = {allow_count, allow_any, 0};
    object *target = choose_inventory_object(allowed, "charge");
    if (!target || target == &blank_object) {
        // Calling off the choice takes back the recharge that one_shot_power has already set, so
        // the artifact can be invoked again at once.
        o->age = 0;
        return 0;
    }
    const artifact_info *row = artifact_row(o);
    // A negative role in the table means that the artifact belongs to no particular role, and then
    // any hero counts as its owner.
    bool ours = row && (row->role < 0 || row->role == hero_role.monster_kind);
    // A blessing helps only an owner, while a curse harms whoever uses it. A blessed artifact of
    // another role therefore charges like an uncursed one.
    int blessing = o->blessed && ours ? 1 : o->cursed ? -1 : 0;
    recharge_object(target, blessing);
    notify_inventory_changed();
    return 1;
}

// The dungeons the hero has been to, as a menu; the chosen dungeon, or -1.
int choose_portal_dungeon() {
    int visited[dungeon_table_size];
    int count = 0;
    for (int d = 0; d < dungeon_count && d < dungeon_table_size; ++d)
        if (dungeons[d].deepest_reached > 0) visited[count++] = d;
    if (count == 0) return -1;
    if (count == 1) return visited[0];
    int window = active_port.open_window(window_type_menu);
    active_port.menu_reset(window);
    for (int i = 0; i < count; ++i) {
        // Identifiers start at 1, so the pick must be lowered by one again before it can index
        // visited.
        menu_id identifier = i + 1;
        active_port.menu_append_item(window, 0, &identifier, 0, 0, 0, dungeons[visited[i]].name, false);
    }
    active_port.menu_finish(window, "Open a portal to which dungeon?");
    menu_pick *picks = nullptr;
    int n = active_port.menu_run_pager(window, pick_one, &picks);
    active_port.close_window(window);
    // The pick is range-checked and copied out before the list is freed; a cancelled menu leaves
    // -1.
    int chosen = n > 0 && picks && picks[0].identifier >= 1 && picks[0].identifier <= count
                     ? visited[picks[0].identifier - 1]
                     : -1;
    std::free(picks);
    return chosen;
}

int open_portal() {
    int d = choose_portal_dungeon();
    if (d < 0) return nothing_happened;
    const dungeon_info &dungeon = dungeons[d];
    // Leads to the deepest level reached there, except that a depth of 1 is replaced by the
    // dungeon's entry level.
    level_id destination{static_cast<int8_t>(d),
                         static_cast<int8_t>(dungeon.deepest_reached > 1 ? dungeon.deepest_reached : dungeon.entry_level)};
    // These trips are refused with a message and still return 1, so the recharge set by
    // one_shot_power stands.
    if ((hero.carried_specials & carry_amulet) || in_endgame() || in_endgame_dungeon(destination) ||
        d == hero.level.dungeon) {
        msg_you_feel("very disoriented for a moment.");
        return 1;
    }
    if (!hero_blind())
        msg_you("are surrounded by a shimmering sphere!");
    else
        msg_you_feel("weightless for a moment.");
    goto_level(destination, false, false, false);
    return 1;
}

int make_ammunition(object *o) {
    object *arrows = make_object(kind_arrow, true, false);
    if (!arrows) return 1;
    arrows->blessed = o->blessed;
    arrows->cursed = o->cursed;
    arrows->blessing_known = o->blessing_known;
    // The artifact's state shapes the stack: blessed lifts a negative enchantment to 0 and adds 1
    // to 10 arrows, cursed lowers a positive one to 0 and adds none, and otherwise 1 to 5 are
    // added.
    if (arrows->blessed) {
        if (arrows->enchantment < 0) arrows->enchantment = 0;
        arrows->quantity += roll_die(10);
    } else if (arrows->cursed) {
        if (arrows->enchantment > 0) arrows->enchantment = 0;
    } else {
        arrows->quantity += roll_die(5);
    }
    // The weight must be worked out again after the quantity has changed and before the stack is
    // handed over.
    arrows->weight = static_cast<uint32_t>(object_weight(arrows));
    take_or_drop_object(arrows, "Suddenly %s out.", counted_name_with_verb(arrows, "fall"), nullptr);
    return 1;
}

// A power that acts once; 1, 0 when called off, or nothing_happened.
int one_shot_power(object *o, int power) {
    if (world_clock < o->age) {
        artifact_ignores_hero(o);
        return 1;
    }
    // Set before the power runs, so a power without effect still has to recharge. A power that is
    // called off must put the age back to 0 itself.
    o->age = static_cast<int32_t>(world_clock + random_log_scale(100));
    switch (power) {
        case invoke_taming: {
            // A scroll made just for its effect; it is never put in the inventory, so it has to be
            // released here.
            object *scroll = make_object(kind_scroll_taming, false, false);
            if (!scroll) return 1;
            apply_scroll_effect(scroll);
            dealloc_obj(scroll);
            return 1;
        }
        case invoke_healing: return heal_by_artifact();
        case invoke_energy_boost: return boost_energy();
        case invoke_untrap:
            if (!untrap_at(true)) {
                o->age = 0;
                return 0;
            }
            return 1;
        case invoke_charge_object: return charge_with_artifact(o);
        case invoke_level_teleport: level_teleport_hero(); return 1;
        case invoke_create_portal: return open_portal();
        case invoke_enlightening: describe_hero_attributes(0); return 1;
        case invoke_create_ammo: return make_ammunition(o);
        default: return 1;
    }
}

}  // namespace

int invoke_artifact_power(object *o) {
    const artifact_info *row = artifact_row(o);
    int power = row ? static_cast<int>(row->invoke_power) : 0;
    if (power == 0) {
        if (o->kind == kind_crystal_ball)
            gaze_into_crystal_ball(o);
        else
            show_message("Nothing happens.");
        return 1;
    }
    int result = power < property_count ? toggle_power(o, power) : one_shot_power(o, power);
    if (result != nothing_happened) return result;
    // The message is kept for an artifact in the inventory, since apply_artifact_properties also
    // comes through here to switch off the power of one being taken away.
    if (o->location == loc_invent) msg_you_feel("a surge of power, but nothing seems to happen.");
    return 1;
}

int invoke_command() {
    static const char allowed[] = {allow_any, 0};
    object *o = choose_inventory_object(allowed, "invoke");
    if (!o || o == &blank_object) return 0;
    // A failed touch ends the command with 1 and no power used. A touch that passes may still have
    // hurt the hero.
    if (o->artifact && !artifact_touch_test(o, &hero_monster)) return 1;
    return invoke_artifact_power(o);
}

void artifact_speaks(object *o) {
    if (!artifact_has_flag(o, af::speaks)) return;
    // Starts out empty, so that the fallback line below is spoken if no rumor is written into it.
    char rumor[message_line_size] = "";
    pick_rumor(o->blessed ? 1 : o->cursed ? -1 : 0, rumor, sizeof rumor, false);
    show_message("%s:", the_name_with_verb(o, "whisper"));
    if (rumor[0])
        msg_quoted_speech("%s", rumor);
    else
        msg_quoted_speech("%s", "Murkdelve rumors file closed for renovation.");
}
