// The main loop: the monsters' phase after every action that took time, the
// once-per-turn work of the world and the hero, the display refresh, and the
// hero's next action (an occupation step, a repeat, a run or a new command).

#include "core/turn_cycle.h"

#include "core/attributes.h"
#include "core/bytes.h"
#include "core/calendar.h"
#include "core/commands.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/record_codec.h"
#include "core/regions.h"
#include "core/roles.h"
#include "core/status.h"
#include "core/timeouts.h"
#include "core/timers.h"
#include "core/trail.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/pets.h"
#include "objects/objects.h"
#include "storage/game_end.h"

// Runs the game in passes: if the last action took time, monsters move and new turns begin until
// the hero can afford to act, then the display is refreshed and the hero takes one step. An
// occupation goes first; otherwise multi_turns chooses between a repeat or run, a new command, and
// helpless waiting. The flag last_command_took_time carries the result of one pass into the next.
// start_game_loop must come before the first pass, as it gives the hero the opening movement. The
// turn counters are also saved, restored and reset here.
int64_t turn_count = 1;
int64_t world_clock = 1;
int32_t multi_turns = 0;
occupation_fn current_occupation = nullptr;
const char *occupation_text = nullptr;
occupation_fn occupation_inner = nullptr;
int32_t occupation_turns = 0;
const char *wake_message = nullptr;
void (*after_helpless_action)() = nullptr;

namespace {

// Movement points the hero pays for each action that took time; run_monster_phase adds turns until
// at least this much is in hand.
constexpr int action_cost = 12;
constexpr int no_kind = -1;
constexpr uint8_t carrying_amulet = 0x01;
constexpr uint8_t demigod_bit = 0x10;

// A shape change decided on an earlier turn: 0 none, 1 polymorph, 2 the animal form.
int pending_shape_change = 0;

// Adapts an occupation to a repeat count: the inner function's result is ignored and multi_turns
// alone decides. With a count of 3 it returns 1, 1 and 0, so three steps are done.
int counted_repeat_step() {
    occupation_inner();
    if (multi_turns > 0) --multi_turns;
    return multi_turns > 0;
}


bool hero_regenerates() { return has_property(prop_regeneration) || hero_form_regenerates(); }

// Fast through a worn item, or through an intrinsic bit other than those the
// role, the race or an outside source gave.
bool hero_very_fast() {
    const hero_property &fast = hero.properties[prop_fast];
    // Speed from the masked sources alone fails this test and gets the smaller bonus for prop_fast
    // in hero_movement_gain.
    return fast.extrinsic != 0 || (fast.intrinsic & ~(from_role_level | from_race_level | from_outside)) != 0;
}

void clear_run_state() {
    gflags.run_mode = 0;
    gflags.running = false;
    iflags.travel_first_step = false;
    gflags.travel_in_progress = false;
}

// Heals or wears down either the polymorphed form or the hero's own body, not both in one turn. A
// polymorphed hero whose form is at full hit points falls through to the last case and heals the
// own body, unless it is a sea monster out of water.
void regenerate_hit_points(int load_class) {
    if (hero_polymorphed() && hero_form_is_sea_monster() && !is_water_square(hero.x, hero.y) &&
        !on_water_level()) {
        // Drying out stops at 1 hit point, so this loss alone does not end the form.
        if (hero.polyform_hp > 1) {
            --hero.polyform_hp;
            gflags.status_redraw = true;
        } else if (hero.polyform_hp < 1) {
            revert_to_own_form();
        }
    } else if (hero_polymorphed() && hero.polyform_hp < hero.polyform_hp_max) {
        if (hero.polyform_hp < 1) {
            revert_to_own_form();
        } else if (hero_regenerates() || (load_class < 2 && turn_count % 20 == 0)) {
            ++hero.polyform_hp;
            gflags.status_redraw = true;
        }
    } else if (hero.hp < hero.hp_max && (load_class < 2 || !hero.moved_this_turn || hero_regenerates())) {
        int level = hero.experience_level;
        // Above level 9, healing comes on every third turn. With constitution 16 at level 12 the
        // roll is 1 to 16, capped at 3; constitution 12 or less heals 1.
        if (level > 9 && turn_count % 3 == 0) {
            int con = effective_attribute(attr_con);
            int heal = 1;
            if (con > 12) {
                heal = roll_die(con);
                if (heal > level - 9) heal = level - 9;
            }
            hero.hp += heal;
            if (hero.hp > hero.hp_max) hero.hp = hero.hp_max;
            gflags.status_redraw = true;
        } else if (hero_regenerates() || (level <= 9 && turn_count % (42 / (level + 2) + 1) == 0)) {
            // The division makes the wait shorter with level: every 15 turns at level 1 (42 / 3 +
            // 1), every 4 at level 9 (42 / 11 + 1).
            ++hero.hp;
            gflags.status_redraw = true;
        }
    }
}

// Heavy loads wear the hero down, but never to death: at 1 hit point the hero
// passes out instead.
void exertion(int load_class) {
    if (load_class <= 2 || !hero.moved_this_turn) return;
    // Load class 3 costs a point on turns divisible by 30, heavier classes on turns divisible by
    // 10.
    if (turn_count % (load_class == 3 ? 30 : 10) != 0) return;
    if (hero_polymorphed() && hero.polyform_hp > 1) {
        --hero.polyform_hp;
    } else if (!hero_polymorphed() && hero.hp > 1) {
        --hero.hp;
    } else {
        msg_you("pass out from exertion!");
        record_exercise(attr_con, false);
        become_helpless(-10, false);
    }
}

void regenerate_energy(int load_class) {
    if (hero.energy >= hero.energy_max) return;
    int k = hero_role_is(role_wizard) ? 3 : 4;
    // At level 1 this gives 18 turns for a wizard and 24 for others. It reaches 0 at high levels,
    // so the next line tests period > 0 before taking the remainder.
    int period = (38 - hero.experience_level) * k / 6;
    bool due = load_class < 2 && period > 0 && turn_count % period == 0;
    if (!due && !has_property(prop_energy_regeneration)) return;
    int wisdom_and_intellect = effective_attribute(attr_wis) + effective_attribute(attr_int);
    // Wisdom and intelligence adding up to 30 give 1 to 3 points.
    hero.energy += 1 + rand_below(wisdom_and_intellect / 15 + 1);
    if (hero.energy > hero.energy_max) hero.energy = hero.energy_max;
    gflags.status_redraw = true;
}

void random_teleport_and_shape_change() {
    if ((has_property(prop_teleportitis) || hero_form_teleports()) && !rand_below(85)) {
        int old_x = hero.x, old_y = hero.y;
        teleport_hero();
        // The teleport may leave the hero in place; leashes matter only after a real move.
        if (hero.x != old_x || hero.y != old_y) {
            if (!leashed_pets_keep_up()) check_leash_strain(old_x, old_y);
        }
        clear_key_queues();
    }
    // A change still waiting is dropped once its cause is gone.
    if (pending_shape_change == 1 && !has_property(prop_polymorphitis)) pending_shape_change = 0;
    if (pending_shape_change == 2 && hero.lycanthropy_kind < 0) pending_shape_change = 0;
    if (has_property(prop_polymorphitis) && !rand_below(100)) {
        // The polymorph roll goes first and wins if it succeeds; the animal form has 1 chance in
        // 80 by day and 1 in 60 at night.
        pending_shape_change = 1;
    } else if (hero.lycanthropy_kind >= 0 && !hero_polymorphed() && !rand_below(80 - 20 * (is_night() ? 1 : 0))) {
        pending_shape_change = 2;
    }
    // While the hero is helpless or cannot change, the decision stays pending and is tried again
    // on later turns.
    if (pending_shape_change && !has_property(prop_unchanging) && multi_turns >= 0) {
        if (current_occupation) halt_occupation();
        else set_multi_count(0);
        if (pending_shape_change == 1) polymorph_hero(0);
        else hero_lycanthropy_change();
        pending_shape_change = 0;
    }
}

void run_sanity_checks() {
    check_object_chains();
    check_timer_sanity();
}

}  // namespace

// A counted occupation is wrapped in counted_repeat_step, which takes its count from multi_turns;
// that count is not set here.
void start_occupation(occupation_fn fn, const char *text, bool counted) {
    if (counted) {
        current_occupation = counted_repeat_step;
        occupation_inner = fn;
    } else {
        current_occupation = fn;
    }
    occupation_text = text;
    occupation_turns = 0;
}

// Without an occupation this returns at once and leaves any repeat count alone; callers who must
// stop that too use set_multi_count(0).
void halt_occupation() {
    if (!current_occupation) return;
    if (!finish_meal_on_interrupt(1)) msg_you("stop %s.", occupation_text ? occupation_text : "");
    current_occupation = nullptr;
    gflags.status_redraw = true;
    set_multi_count(0);
    clear_pushed_keys();
}

// Lowers the count but does not raise it, so a shorter helplessness cannot replace a longer one.
// At -5 a request for -3 changes nothing and returns -3; at 20 a request for 0 is carried out and
// returns 0. An accepted call also ends invulnerability, the sleep record and any run.
int set_multi_count(int n) {
    if (multi_turns < n) return n;
    hero.state_bits &= static_cast<uint8_t>(~state_invulnerable);
    hero.sleep_start_turn = 0;
    multi_turns = n;
    clear_run_state();
    return 0;
}

void resume_movement(const char *text) {
    // Assigned directly, because set_multi_count(0) would refuse to raise a negative count.
    multi_turns = 0;
    if (text) wake_message = text;
    // A null message means the default text, while an empty one keeps the waking silent.
    const char *shown = wake_message ? wake_message : "You can move again.";
    if (*shown) show_message("%s", shown);
    wake_message = nullptr;
    hero.sleep_start_turn = 0;
    if (after_helpless_action) {
        void (*action)() = after_helpless_action;
        // Cleared before the call, so an action that installs a follow-up does not have it wiped.
        after_helpless_action = nullptr;
        action();
    }
}

int hostile_adjacent() {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            if (!dx && !dy) continue;
            int x = hero.x + dx, y = hero.y + dy;
            if (!on_playable_map(x, y)) continue;
            if (monster_interrupts_hero(monster_at(x, y))) return 1;
        }
    return 0;
}

int hero_movement_gain() {
    // The steed's speed counts only if the hero moved; otherwise the hero's own speed applies,
    // even in the saddle.
    if (hero.steed && hero.moved_this_turn) return monster_speed_gain(hero.steed);
    int gain = hero_form_speed();
    // From a base of 12, a very fast hero gets 18, or 24 one time in three; a fast one gets 18 two
    // times in three and otherwise 12.
    if (hero_very_fast()) {
        gain += 6;
        if (!rand_below(3)) gain += 6;
    } else if (has_property(prop_fast)) {
        if (rand_below(3) != 0) gain += 6;
    }
    return gain;
}

// Rounding is in the subtracted part: a gain of 12 becomes 9, 6, 3 and 2 for classes 1 to 4.
int reduce_gain_by_load(int gain, int load_class) {
    switch (load_class) {
        case 1: return gain - gain / 4;
        case 2: return gain - gain / 2;
        case 3: return gain - (3 * gain) / 4;
        case 4: return gain - (7 * gain) / 8;
        default: return gain;  // unencumbered, or overloaded: the move itself is refused
    }
}

// Movement is handed out first, then the clocks advance, so the periodic work below tests the new
// turn number. Helplessness is counted up last, so that work still sees the hero as helpless on
// the final turn.
void run_new_turn(int load_class) {
    monster_upkeep_pass();
    for (monster *m = fmon; m; m = m->next) m->movement = static_cast<int16_t>(m->movement + monster_speed_gain(m));

    // One chance in 25 with the demigod bit whatever the depth, else 1 in 50 below the castle's
    // depth and 1 in 70 elsewhere.
    int odds = (hero.event_bits2 & demigod_bit) ? 25 : level_depth(hero.level) > level_depth(castle_level) ? 50 : 70;
    if (!rand_below(odds)) spawn_monster(no_kind, 0, 0, 0);

    // Unspent movement carries over: 6 left plus a gain of 12 makes 18.
    int movement = hero_monster.movement + reduce_gain_by_load(hero_movement_gain(), load_class);
    hero_monster.movement = static_cast<int16_t>(movement < 0 ? 0 : movement);

    record_hero_trail(hero.x, hero.y);
    ++world_clock;
    ++turn_count;

    if (gflags.bypass_marks_in_use) reset_bypass_marks();
    if (has_property(prop_slippery_fingers)) slippery_fingers();
    tick_hero_timeouts();
    age_regions();
    if (hero.prayer_timeout) --hero.prayer_timeout;
    riding_practice_tick();
    if (gflags.time && gflags.run_mode == 0) gflags.status_redraw = true;

    if (hero_invulnerable()) {
        // Also affects regenerate_energy below, which then ignores the load.
        load_class = 0;
    } else {
        regenerate_hit_points(load_class);
        exertion(load_class);
    }
    regenerate_energy(load_class);

    if (!hero_invulnerable()) random_teleport_and_shape_change();

    if (has_property(prop_searching) && multi_turns >= 0) search_adjacent(1);
    level_ambient_sounds();
    air_level_storms();
    hunger_per_turn();
    age_spell_memory();
    periodic_attribute_check();
    vault_guard_check();
    if (hero.carried_specials & carrying_amulet) arch_villain_amulet_turn();
    // With dexterity 12 the chance is 1 in 76.
    if (!rand_below(3 * effective_attribute(attr_dex) + 40)) rub_out_under_hero(roll_die(3));
    if ((hero.event_bits2 & demigod_bit) && !hero_invulnerable()) {
        if (hero.harassment_countdown > 0) --hero.harassment_countdown;
        // A countdown already at 0 triggers at once; the next one is 50 to 249 turns long.
        if (hero.harassment_countdown == 0) {
            arch_villain_harasses();
            hero.harassment_countdown = 50 + rand_below(200);
        }
    }
    expire_temporary_attributes();
    if (on_water_level()) movebubbles();
    else if (hero_under_water()) show_underwater_view(0);
    else if (hero_buried()) show_buried_view(0);

    // A level change already scheduled when the hero recovers runs here, before the next action.
    if (multi_turns < 0 && ++multi_turns == 0) {
        resume_movement(nullptr);
        if (hero.pending_level_flags) run_scheduled_level_change();
    }
}

// Pays for the last action, then lets monsters move until the hero has 12 points again. A hero
// with 24 drops to 12 and acts again without a new turn; one with 12 drops to 0 and needs at least
// one. The load is looked up again each round, since a slow hero may need several turns.
void run_monster_phase() {
    hero_monster.movement = static_cast<int16_t>(hero_monster.movement - action_cost);
    do {
        int load_class = report_encumbrance_change();
        gflags.monsters_moving = true;
        // Above 12 points the hero gets the next action after a single round of monster moves; at
        // 12 or less the monsters first use up their movement.
        int monsters_can_act = move_all_monsters();
        while (hero_monster.movement <= action_cost && monsters_can_act) monsters_can_act = move_all_monsters();
        gflags.monsters_moving = false;
        // A turn begins only when neither side can act.
        if (!monsters_can_act && hero_monster.movement < action_cost) run_new_turn(load_class);
    } while (hero_monster.movement < action_cost);
}

namespace {

// The monsters, objects and traps the hero senses without seeing are drawn
// again, and vision is brought up to date, unless the hero runs with open eyes.
void refresh_sensed_display() {
    compute_hero_ac();
    if (!(gflags.running && !hero_blind())) {
        if (hero_hallucinating()) {
            redisplay_monsters();
            redisplay_objects();
            redisplay_traps();
            if (hero_engulfed()) show_engulfed_view(0);
        } else if (hero.properties[prop_telepathy].extrinsic || has_property(prop_warning) ||
                   has_property(prop_warned_of_monster)) {
            redisplay_monsters();
        }
        if (vision_recalc_pending) recompute_vision(0);
    }
    // Code that changes a displayed value only sets a flag; the lines are redrawn here, once per
    // pass.
    if (gflags.status_redraw || gflags.status_redraw_full) update_status_lines();
}

// One step of the occupation; ^A typed meanwhile, or a hostile monster
// beside the hero, interrupts it.
void continue_occupation() {
    bool interrupted = false;
    if (key_waiting()) {
        int key = active_port.read_key();
        if (key == 1) interrupted = true;  // ^A
        else push_key(key);
    }
    // Finished work is cleared before the check for hostile monsters, so halt_occupation then
    // finds nothing and prints no "You stop".
    if (!interrupted && !current_occupation()) current_occupation = nullptr;
    if (interrupted || hostile_adjacent()) {
        halt_occupation();
        note_meal_interrupted();
    }
    if (++occupation_turns % 7 == 0) active_port.show_window(map_window, false);
}

// Before the hero acts: the clairvoyant glimpse of the surroundings and
// sinking in lava.
void check_hero_surroundings(bool took_time) {
    bool amulet = hero.carried_specials & carrying_amulet;
    const hero_property &clairvoyance = hero.properties[prop_clairvoyant];
    if ((amulet || has_property(prop_clairvoyant)) && clairvoyance.blocked == 0 && !in_endgame() &&
        turn_count % 15 == 0 && !rand_below(2))
        map_vicinity();

    if (hero.trap_turns && hero.trap_type == hold_lava) {
        if (!is_lava_square(hero.x, hero.y)) {
            hero.trap_turns = 0;
        } else if (!hero_invulnerable()) {
            // Each pass takes 256 off, and less than 256 left is death: 520 becomes 264 and the
            // hero lives, the next pass leaves 8. The roll of up to 4 added below barely slows
            // this.
            hero.trap_turns -= 256;
            if (hero.trap_turns < 256) {
                killer_format = 1;
                snprintf(killer_text, sizeof killer_text, "%s", "molten lava");
                msg_you("sink below the surface and die.");
                end_game(cause_dissolved);
            } else if (took_time && !hero.moved_this_turn) {
                show_message_once("You sink deeper into the lava.");
                hero.trap_turns += roll_die(4);
            }
        }
    }
}

// The hero's action: the next step of a run or a repeated command, or a new
// command. False when a run ended before its step, which takes no time.
bool take_hero_action() {
    if (multi_turns > 0) {
        // The look around may end the run by setting multi_turns to 0. The flag is then cleared so
        // that the next pass skips the monsters' phase.
        running_lookaround();
        if (multi_turns == 0) {
            gflags.last_command_took_time = false;
            if (gflags.time) gflags.status_redraw = true;
            return false;
        }
        if (gflags.running) {
            // On the last counted step the run state is cleared before the move, so that step is
            // made as an ordinary one.
            if (multi_turns < run_without_count && --multi_turns == 0) clear_run_state();
            perform_move();
        } else {
            // Counted down before the command runs, so a count the command sets itself is kept.
            --multi_turns;
            dispatch_command(saved_command);
        }
    } else if (multi_turns == 0) {
        dispatch_command(nullptr);
    }
    // A helpless hero gets here without acting; the flag is still true, so the next pass lets time
    // go by.
    return true;
}

// After the action: a level change it scheduled, vision, and now and then a
// look at the map while the hero runs or repeats.
void finish_hero_action() {
    if (hero.pending_level_flags) {
        run_scheduled_level_change();
    } else if (gflags.time && (!gflags.last_command_took_time || !gflags.running)) {
        gflags.status_redraw = true;
    }
    if (vision_recalc_pending) recompute_vision(0);

    if (gflags.run_mode != 0 && iflags.runmode != 0) return;
    // A count held at 80 leaves 3 when divided by 7 and would never pass the second test; travel
    // goes by the turn number instead.
    if (multi_turns != 0 && (gflags.travel_in_progress ? turn_count % 7 == 0 : multi_turns % 7 == 0)) {
        if (gflags.time && gflags.run_mode) gflags.status_redraw = true;
        active_port.show_window(map_window, false);
    }
}

}  // namespace

void run_loop_iteration() {
    active_port.poll_window_events();
    bool took_time = gflags.last_command_took_time;
    if (took_time) run_monster_phase();

    refresh_sensed_display();
    // Assumed true before the hero acts; whatever takes no time has to clear it.
    gflags.last_command_took_time = true;

    if (multi_turns >= 0 && current_occupation) {
        continue_occupation();
        return;
    }

    check_hero_surroundings(took_time);
    if (iflags.sanity_check) run_sanity_checks();
    active_port.keep_in_view(hero.x, hero.y);
    // Cleared after check_hero_surroundings has read the old value and before the action, so the
    // next monsters' phase knows whether this action moved the hero.
    hero.moved_this_turn = 0;

    if (take_hero_action()) finish_hero_action();
}

void start_game_loop() {
    gflags.moon_phase = lunar_phase();
    if (gflags.moon_phase == 4) {
        msg_you("are lucky!  Full moon tonight.");
        adjust_luck(1);
    } else if (gflags.moon_phase == 0) {
        show_message("Be careful!  New moon tonight.");
    }
    gflags.friday_13th = friday_thirteenth();
    if (gflags.friday_13th) {
        show_message("Watch out!  Bad things can happen on Friday the 13th.");
        adjust_luck(-1);
    }
    clear_hero_trail();
    if (gflags.debug_mode) add_wizard_commands();
    report_encumbrance_change();
    hero.prev_level = hero.level;
    // Pays for the first action: run_monster_phase takes 12 off before adding any turn.
    hero_monster.movement = action_cost;
}

void game_loop() {
    start_game_loop();
    for (;;) run_loop_iteration();
}

// The turn counters as a section of the saved game state.
void save_turn_counters(byte_writer &out) {
    // The counters are 64 bits in memory but stored as 32, turn number first;
    // restore_turn_counters reads them in the same order.
    field_writer io{out};
    io.i32(static_cast<int32_t>(turn_count));
    io.i32(static_cast<int32_t>(world_clock));
}

bool restore_turn_counters(byte_reader &in, std::string *error) {
    int32_t turns = 0, clock = 0;
    field_reader io{in};
    io.i32(turns);
    io.i32(clock);
    if (!io.ok) return set_codec_error(error, "turn counters: cut short");
    in = io.r;
    // Both counters start at 1, so smaller values mean damaged data. The globals are assigned only
    // after both pass, so a failed restore leaves them as they were.
    if (turns < 1 || clock < 1) return set_codec_error(error, "turn counters: turn %d, clock %d", turns, clock);
    turn_count = turns;
    world_clock = clock;
    return true;
}

void reset_turn_counters() { turn_count = world_clock = 1; }

// Assigns the fields directly: halt_occupation would print a message, and set_multi_count(0) would
// leave a helpless hero's negative count in place.
void reset_occupation_state() {
    multi_turns = 0;
    current_occupation = nullptr;
    occupation_text = nullptr;
    occupation_inner = nullptr;
    occupation_turns = 0;
    wake_message = nullptr;
    helpless_asleep = false;
    after_helpless_action = nullptr;
    pending_shape_change = 0;
}
