// Changing levels: the stair commands and goto_level, which writes the level
// left behind into its level file, reads the destination from its file or
// creates it, places the hero and lets the followers arrive.

#include <algorithm>
#include <string>

#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/regions.h"
#include "core/system_glue.h"
#include "core/text_utils.h"
#include "core/timers.h"
#include "core/trail.h"
#include "core/turn_cycle.h"
#include "core/movement.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "dungeon/ball_and_chain.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/level_creation.h"
#include "dungeon/special_level_file.h"
#include "dungeon/special_levels.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_polymorph.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_transfers.h"
#include "monsters/temple_priests.h"
#include "objects/artifacts.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/worn_items.h"
#include "combat/monster_combat.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "objects/inventory.h"
#include "objects/objects.h"
#include "storage/game_end.h"
#include "storage/game_state.h"
#include "storage/save_game.h"

bool at_ladder = false;

namespace {

bool hero_on(const stairway &s) { return s.x && s.x == hero.x && s.y == hero.y; }

const char *held_word() {
    if (!hero.holder) return nullptr;
    if (!hero_engulfed()) return "being held";
    return engulfed_by_animal() ? "swallowed" : "engulfed";
}

// A steed that cannot move or is still eating keeps the hero off the stairs;
// no time passes. False when it does.
bool steed_willing() {
    if (!hero.steed) return true;
    char name[message_line_size];
    if (!hero.steed->can_move) {
        show_message("%s won't move!", steed_name(name, sizeof name));
        return false;
    }
    if (hero.steed->eating_turns > 0) {
        show_message("%s is still eating.", steed_name(name, sizeof name));
        return false;
    }
    return true;
}

// At the valley's way down the hero is asked before entering Gehennom for
// the first time. False when the hero turns back.
bool willing_to_enter_gehennom() {
    if (!dungeon_landmarks.valley.level || !same_level(hero.level, dungeon_landmarks.valley) ||
        (hero.event_bits2 & event2_entered_gate))
        return true;
    msg_you("are standing at the gate to Gehennom.");
    show_message("Unspeakable cruelty and harm lurk down there.");
    if (ask_choice("Are you sure you want to enter?", "yn", 'n') != 'y') return false;
    show_message("So be it.");
    hero.event_bits2 |= event2_entered_gate;
    return true;
}

// A hero climbing into the castle from below arrives on the east bank: a
// square of x 73..77, y 3..19 that is plain ground. The draws are bounded so
// that a damaged level cannot hold the hero in the loop.
bool put_hero_on_castle_bank() {
    for (int tries = 0; tries < 1000; ++tries) {
        int x = 78 - roll_die(5), y = 3 + rand_below(17);
        int t = level_cell(x, y).terrain;
        bool bad = trap_at_spot(x, y) || (t >= terrain_stairs && t <= terrain_altar) || t == terrain_pool ||
                   t == terrain_moat || t == terrain_water || t == terrain_lava || is_wall_type(t) ||
                   (x == invocation_position.x && y == invocation_position.y);
        if (bad) continue;
        put_hero_at(x, y);
        return true;
    }
    return false;
}

// Going down the stairs or a ladder by the '>' command: a flying hero flies
// down; a burdened, punished or fumbling one falls and gets hurt (or thrown
// from the steed); else a ladder is climbed.
void come_down_stairs() {
    const char *way = at_ladder ? "ladder" : "stairs";
    if (hero.properties[prop_flying].extrinsic || kind_has1(hero_form(), mf1::flies) || steed_flies()) {
        msg_you("fly down along the %s.", way);
        return;
    }
    if (current_encumbrance() < load_burdened && !(worn_ball && worn_chain) && !has_property(prop_fumbling)) {
        if (at_ladder) msg_you("climb down the ladder.");
        return;
    }
    queue_map_effect(hero.x, hero.y, map_effect_hit);
    msg_you("fall down the %s.", way);
    drag_down_stairs();
    if (hero.steed) dismount_hero(dismount_fell);
    else take_damage(roll_die(3), "falling downstairs", 1);
    self_touch_check("Falling, you");
}

// Levitation the hero may end at will: that of the blessed potion or spell
// (the at-will bit with its timeout) and that of an invoked artifact.
bool levitation_ends_at_will() {
    const hero_property &p = hero.properties[prop_levitation];
    return (p.intrinsic & under_control) || (p.extrinsic & worn_bit_invoked_artifact);
}

// '>' ends such levitation: the artifacts whose invoked power it is need
// their rest before they lift the hero again, and the hero floats down
// unless another source keeps the hero up. Time passes only on landing.
int come_down_at_will() {
    for (object *o = invent; o; o = o->next)
        if (const artifact_info *a = artifact_row(o); a && a->invoke_power == prop_levitation)
            o->age = static_cast<int32_t>(random_log_scale(100) + std::max<int64_t>(o->age, world_clock));
    return end_levitation(timeout_mask | under_control, worn_bit_invoked_artifact) ? 1 : 0;
}

// A monster stands where the hero arrives: half the time the hero steps to
// a free square next to it, else the monster is moved aside; one that
// still stands there goes to a random square of the level.
void make_room_on_arrival(monster *m) {
    map_pos spot;
    if (rand_below(2) == 0 && nearest_free_spot(&spot, hero.x, hero.y, hero_form()) &&
        squared_distance(spot.x, spot.y, hero.x, hero.y) <= 2)
        put_hero_at(spot.x, spot.y);
    else
        move_monster_near_hero(m);
    if (monster *still = unburied_monster_at(hero.x, hero.y); still && still != hero.steed) {
        impossible("mnexto failed (do)?");
        rloc(still, false);
    }
}

void place_arriving_hero(bool going_up, bool at_stairs, bool portal, bool from_inside_tower, bool same_dungeon) {
    if (portal && !in_endgame()) {
        level_trap *t = current_level.traps;
        while (t && t->kind != trap_magic_portal) t = t->next;
        if (!t) panic("goto_level: no corresponding portal!");
        t->seen = true;
        put_hero_at(t->x, t->y);
        return;
    }
    if (!at_stairs || in_endgame()) {
        // Into the arrival area the level gives for the way the hero came,
        // outside its exclusion box; one who left from inside the wizard's
        // tower arrives inside it.
        const arrival_area &a = going_up ? arrival_from_below : arrival_from_above;
        int8_t area[4] = {a.lx, a.ly, a.hx, a.hy};
        int8_t exclusion[4] = {a.exclude_lx, a.exclude_ly, a.exclude_hx, a.exclude_hy};
        int kind = going_up ? lev::region_arrival_from_below : lev::region_arrival_from_above;
        if (from_inside_tower && on_tower_levels(hero.level)) {
            const arrival_area &tower = arrival_from_above;
            area[0] = tower.exclude_lx, area[1] = tower.exclude_ly, area[2] = tower.exclude_hx, area[3] = tower.exclude_hy;
            exclusion[0] = exclusion[1] = exclusion[2] = exclusion[3] = 0;
            kind = lev::region_arrival_from_above;
        }
        place_level_region(area, exclusion, kind, nullptr);
        return;
    }
    // By stairs or ladder: the matching ladder, the matching stairs of the
    // same dungeon, else the branch stairs of the dungeon left.
    if (going_up) {
        if (at_ladder && down_ladder.x) put_hero_at(down_ladder.x, down_ladder.y);
        else if (same_dungeon) put_hero_on_down_stairs();
        else if (!same_level(hero.level, dungeon_landmarks.castle) || !put_hero_on_castle_bank()) u_on_sstairs();
    } else {
        if (at_ladder && up_ladder.x) put_hero_at(up_ladder.x, up_ladder.y);
        else if (same_dungeon) put_hero_on_up_stairs();
        else u_on_sstairs();
    }
}

// Climbing Gehennom with the Amulet, now and then a force holds the hero
// back: the hero stays on this level, teleported to a random spot of it, or
// is pushed down up to two levels (one for a chaotic hero, none from inside
// the wizard's tower to outside its levels). True when the hero stays.
bool mysterious_force(level_id &destination, bool going_up, bool portal, bool from_inside_tower) {
    const level_id here = hero.level;
    if (!in_hellish_dungeon(here) || !going_up || destination.dungeon != here.dungeon || portal ||
        !(hero.carried_specials & carry_amulet) || here.level >= dungeons[here.dungeon].level_count - 3 ||
        rand_below(4))
        return false;
    int odds = hero.alignment_type + 3;
    int displacement = odds > 1 ? rand_below(odds) : 0;
    destination = here;
    if (displacement) {
        int level = std::clamp(here.level + roll_die(displacement), 1, static_cast<int>(dungeons[here.dungeon].level_count));
        level_id pushed = {here.dungeon, static_cast<int8_t>(level)};
        if (!from_inside_tower || on_tower_levels(pushed)) destination = pushed;
    }
    show_message("A mysterious force momentarily surrounds you...");
    if (!same_level(destination, here)) return false;
    random_teleport_spot(false);
    leashed_pets_keep_up();
    return true;
}

}  // namespace

void goto_level(level_id destination, bool at_stairs, bool falling, bool portal) {
    bool going_up = level_depth(destination) < level_depth(hero.level);
    bool from_inside_tower = inside_tower(hero.x, hero.y, hero.level);
    if (destination.dungeon >= 0 && destination.dungeon < dungeon_count &&
        destination.level > dungeons[destination.dungeon].level_count)
        destination.level = dungeons[destination.dungeon].level_count;
    // The endgame is entered from elsewhere only with the Amulet, on its first plane.
    if (in_endgame_dungeon(destination) && !in_endgame()) {
        if (!(hero.carried_specials & carry_amulet)) return;
        destination = dungeon_landmarks.earth;
    }
    int ledger = ledger_number(destination);
    if (ledger < 1) {
        end_game(cause_escaped);
        return;
    }
    level_id asked = destination;
    if (mysterious_force(destination, going_up, portal, from_inside_tower)) return;
    if (!same_level(destination, asked)) {
        // Pushed down: the hero arrives as by a fall, off the stairs.
        at_ladder = false;
        at_stairs = false;
        going_up = false;
        ledger = ledger_number(destination);
    }
    if (dungeon_landmarks.quest_start.level && same_level(hero.level, dungeon_landmarks.quest_start) &&
        destination.dungeon == hero.level.dungeon && !may_enter_quest()) {
        show_message("A mysterious force prevents you from descending.");
        return;
    }
    if (destination.dungeon == hero.level.dungeon && destination.level == hero.level.level) return;
    int here = ledger_number(hero.level);
    // The planes are a one-way door: the level left for them is never seen
    // again, so it is not written, and every level file goes with it once
    // the first plane is checkpointed.
    bool entering_endgame = in_endgame_dungeon(destination) && !in_endgame();
    // The level's file is made before anything of the leaving happens: a
    // file that cannot be made keeps the hero on the level, in its rooms.
    std::string why;
    int level_file = -1;
    if (!entering_endgame) {
        level_file = create_level_file(here, &why);
        if (level_file < 0) {
            show_message("%s", why.c_str());
            return;
        }
    }
    // What lies under a falling hero falls along.
    if (falling) drop_objects_below(nullptr, hero.x, hero.y, destination.level);
    // The hero leaves every room of this level; a shop warns of unpaid goods.
    enter_room_messages(1);

    hero.trap_turns = 0;
    settle_boulder_in_pit(hero.x, hero.y);
    hero.state_bits = static_cast<uint8_t>(hero.state_bits & ~(state_under_water | state_hiding));
    hero.holder = nullptr;
    hero.state_bits = static_cast<uint8_t>(hero.state_bits & ~state_engulfed);
    hero.engulfed_turns = 0;
    bool punished = worn_ball && worn_chain;
    if (punished) lift_ball_and_chain();
    if (!entering_endgame) stamp_last_move_times();
    gather_followers(false);
    recompute_vision(2);

    if (!entering_endgame && !write_level_to_file(level_file, here, &why)) {
        // The hero stays: the followers go back where they were, and the
        // rooms of the square are the hero's again without a greeting.
        while (monster *m = followers_list) {
            followers_list = m->next;
            mon_arrive(m, true);
        }
        show_message("%s", why.c_str());
        if (punished) lay_ball_and_chain();
        update_rooms_entered(false);
        return;
    }
    reset_level_section();

    hero.prev_level = hero.level;
    hero.level = destination;
    hero.pending_level = destination;
    hero.pending_level_flags = 0;
    if (dungeons[destination.dungeon].deepest_reached < destination.level)
        dungeons[destination.dungeon].deepest_reached = destination.level;
    show_level_in_its_style();
    // The kinds made at random depend on where the hero is: worked out anew.
    reset_kind_weight_cache(-1);
    clear_arrival_areas();

    bool newly_made = false;
    if (ledger_flags[ledger] & ledger_file_exists) {
        bool foreign = false;
        bool read = read_level_file(ledger, &why, &foreign);
        if (!read && foreign) {
            // Debug mode goes on, with the level as the file holds it.
            trickery(why.c_str());
            read = read_level_file(ledger, &why, nullptr, true);
        }
        if (!read) {
            show_message("%s", why.c_str());
            show_message("Probably someone removed it.");
            std::snprintf(killer_text, sizeof killer_text, "%s", why.c_str());
            killer_format = 2;
            end_game(cause_tricked);
            fatal_error_exit("Cannot continue this game.");
        }
        // The reader has brought its monsters up to date for the turns the
        // level lay stored.
    } else {
        if (ledger_flags[ledger] & (ledger_visited | ledger_forgotten)) {
            impossible("goto_level: returning to discarded level?");
            ledger_flags[ledger] &= static_cast<uint8_t>(~(ledger_visited | ledger_forgotten));
        }
        create_level();
        newly_made = true;
    }
    reset_sight_map();

    place_arriving_hero(going_up, at_stairs, portal, from_inside_tower, hero.prev_level.dungeon == hero.level.dungeon);
    // Which placement rule took the hero: the portal, the arrival area or the stairs.
    bool by_portal = portal && !in_endgame();
    bool by_stairs = !by_portal && at_stairs && !in_endgame();
    if (!by_portal && !by_stairs && falling) {
        if (punished) ball_falls_on_hero();
        self_touch_check("Falling, you");
    } else if (by_stairs && !going_up && hero.dz) {
        come_down_stairs();
    } else if (by_stairs && going_up) {
        if (punished && !hero_levitating() && hero_form()->mclass != mclass_eye)
            show_message("With great effort you climb the %s.", at_ladder ? "ladder" : "stairs");
        else if (at_ladder) msg_you("climb up the ladder.");
    }
    if (punished) lay_ball_and_chain();
    deliver_migrated_objects();
    arrive_followers();
    purge_genocided_monsters();
    fire_due_timers();
    clear_hero_trail();
    if (monster *m = unburied_monster_at(hero.x, hero.y); m && m != hero.steed) make_room_on_arrival(m);
    // The bubbles drift once as the hero arrives among them.
    if (on_water_level()) movebubbles();

    // A level the hero has forgotten is drawn afresh and greeted as familiar.
    bool familiar = false;
    if (ledger_flags[ledger] & ledger_forgotten) {
        forget_level_map(true);
        forget_level_traps();
        familiar = true;
        ledger_flags[ledger] &= static_cast<uint8_t>(~ledger_forgotten);
    }
    reset_sight_map();
    redraw_map();
    enter_room_messages(0);
    // The first arrival in the lower world from above greets the hero.
    if (newly_made && in_hellish_dungeon(hero.level) && !in_hellish_dungeon(hero.prev_level)) {
        if (dungeon_landmarks.valley.level != 0 && same_level(hero.level, dungeon_landmarks.valley)) {
            msg_you("arrive at the Valley of the Dead...");
            msg_the("odor of burnt flesh and decay pervades the air.");
            msg_you_hear("groans and moans everywhere.");
        } else {
            show_message("It is hot here.  You smell smoke...");
        }
    }
    if (familiar) {
        static const char *const sober[] = {"You have a sense of deja vu.", "You feel like you've been here before.",
                                            "This place %s familiar...", nullptr};
        static const char *const dazed[] = {"Whoa!  Everything %s different.",
                                            "You are surrounded by twisty little passages, all alike.",
                                            "Gee, this %s like uncle Conan's place...", nullptr};
        const char *text = (hero_hallucinating() ? dazed : sober)[rand_below(4)];
        if (text) show_message(text, hero_blind() ? "seems" : "looks");
    }
    if (newly_made && on_rogue_level()) msg_you("enter what seems to be an older, more primitive world.");
    // The arch-villain follows the Amulet into the planes.
    if (entering_endgame && (hero.carried_specials & carry_amulet)) arch_villain_returns();
    if (in_tower_dungeon(hero.level) && !in_tower_dungeon(hero.prev_level) && in_hellish_dungeon(hero.prev_level))
        msg_the("heat and smoke are gone.");
    quest_portal_call();
    // The treasury's alarm, until its keeper has died.
    if (dungeon_landmarks.knox.level && same_level(hero.level, dungeon_landmarks.knox) &&
        (newly_made || kind_vitals[mk_croesus].died == 0)) {
        msg_you("penetrated a high security area!");
        show_message("An alarm sounds!");
        for (monster *m = fmon; m; m = m->next)
            if (m->hit_points > 0) m->asleep = false;
    }
    if (on_astral_level()) arrive_on_astral_level();
    else quest_arrival_messages();
    hero.prev_level = hero.level;
    // The levels left for the planes go only once the checkpoint names the
    // first plane: a kill before then leaves the checkpoint of the level
    // left with its files, one after it the game on the plane. When the
    // checkpoint could not be written, the old one still names them.
    if (save_checkpoint() && entering_endgame) delete_all_level_files(ledger_number(hero.level));
    // The regions at the arrival square take the hero in, and what lies
    // there is picked up as on any arrival.
    hero_crosses_regions(hero.x, hero.y);
    pick_up_objects(1);
}

void show_level_in_its_style() {
    rogue_level_symbols(on_rogue_level());
    level_tileset_changed();
}

void arrive_on_astral_level() {
    for (monster *m = fmon; m; m = m->next) {
        bool servant = m->kind == kind_of(mk_aligned_priest) || m->kind == kind_of(mk_angel);
        if (m->hit_points <= 0 || !m->minion || !servant || priest_own_alignment(m) == hero.alignment_type) continue;
        m->tameness = 0;
        m->peaceful = false;
        set_kill_alignment_value(m);
        update_square(m->x, m->y);
    }
    make_player_monster_group(rand_below(4) + 3, true);

    map_pos spot;
    if (has_property(prop_conflict)) {
        show_message("A voice booms: \"Thy desire for conflict shall be fulfilled!\"");
        for (int n = roll_die(4); n > 0; --n)
            if (nearest_free_spot(&spot, hero.x, hero.y, kind_of(mk_angel)))
                create_roaming_minion(mk_angel, hero.alignment_type, spot.x, spot.y, 0);
        return;
    }
    if (hero.alignment_record < 9) return;
    show_message("A voice whispers: \"Thou hast been worthy of me!\"");
    if (!nearest_free_spot(&spot, hero.x, hero.y, kind_of(mk_angel))) return;
    monster *angel = create_roaming_minion(mk_angel, hero.alignment_type, spot.x, spot.y, 1);
    if (!angel) return;
    if (hero_blind()) msg_you_feel("the presence of a friendly angel near you.");
    else show_message("An angel appears near you.");
    // A guardian: tame without the pet's data.
    angel->tameness = 10;
    angel->level = static_cast<uint8_t>(rand_below(8) + 15);
    angel->hit_points = angel->max_hit_points = roll_dice(angel->level, 10) + roll_die(30) + 30;
    object *weapon = choose_melee_weapon(angel);
    if (!weapon) {
        weapon = make_object(kind_silver_saber, false, false);
        if (weapon && monster_takes_object(angel, weapon)) panic("merged weapon?");
    }
    if (weapon) {
        bless_object(weapon);
        if (weapon->enchantment < 4) weapon->enchantment = static_cast<int8_t>(weapon->enchantment + roll_die(4));
    }
    object *shield = mon_worn_in_slot(angel, worn_bit_shield);
    if (!shield || shield->kind != kind_shield_of_reflection) {
        give_item(angel, kind_amulet_of_reflection);
        mon_wear_armor(angel, true);
    }
}

int go_down_command() {
    bool stairs = hero_on(down_stairs) || (hero_on(branch_stairs) && !branch_stairs.up);
    bool ladder = hero_on(down_ladder);
    level_trap *trap = trap_at_spot(hero.x, hero.y);
    bool through_trap = !stairs && !ladder && trap && (trap->kind == trap_hole || trap->kind == trap_trap_door) &&
                        trap->seen && fall_through_allowed(hero.level);
    if (!steed_willing()) return 0;
    if (hero_levitating() || hero_form()->mclass == mclass_eye) {
        if (levitation_ends_at_will()) return come_down_at_will();
        msg_you("are floating high above the %s.", stairs ? "stairs" : ladder ? "ladder" : surface_word(hero.x, hero.y));
        return 0;
    }
    if (!stairs && !ladder && !through_trap) {
        object *tool = hero_wielded_weapon();
        if (gflags.autodig && !gflags.no_pickup && is_pick(tool)) {
            hero.dx = hero.dy = 0;
            hero.dz = 1;
            return start_digging_direction(tool);
        }
        msg_you_cant("go down here.");
        return 0;
    }
    if (const char *word = held_word()) {
        msg_you("are %s, and cannot go down.", word);
        return 1;
    }
    if (!willing_to_enter_gehennom()) return 0;
    if (!leashed_pets_keep_up()) {
        msg_you("are held back by your pet!");
        return 0;
    }
    if (through_trap) {
        msg_you("%s %s.", locomotion_verb(hero_form(), "jump"),
                trap->kind == trap_hole ? "down the hole" : "through the trap door");
        // The castle's trap doors lead past the bottom of the dungeon into the valley.
        if (dungeon_landmarks.castle.level != 0 && same_level(hero.level, dungeon_landmarks.castle)) {
            go_to_first_endgame_level(false, true);
            return 1;
        }
    }
    at_ladder = level_cell(hero.x, hero.y).terrain == terrain_ladder;
    descend_one_level(!through_trap);
    at_ladder = false;
    return 1;
}

int go_up_command() {
    bool stairs = hero_on(up_stairs) || (hero_on(branch_stairs) && branch_stairs.up);
    bool ladder = hero_on(up_ladder);
    if (!stairs && !ladder) {
        msg_you_cant("go up here.");
        return 0;
    }
    if (!steed_willing()) return 0;
    if (const char *word = held_word()) {
        msg_you("are %s, and cannot go up.", word);
        return 1;
    }
    if (current_encumbrance() >= 2) {
        msg_your("load is too heavy to climb the %s.", level_cell(hero.x, hero.y).terrain == terrain_stairs ? "stairs" : "ladder");
        return 1;
    }
    if (ledger_number(hero.level) == 1 &&
        ask_choice("Beware, there will be no return! Still climb?", "yn", 'n') != 'y')
        return 0;
    if (!leashed_pets_keep_up()) {
        msg_you("are held back by your pet!");
        return 0;
    }
    at_ladder = level_cell(hero.x, hero.y).terrain == terrain_ladder;
    ascend_one_level(true);
    at_ladder = false;
    return 1;
}

bool save_checkpoint() {
    std::string why;
    if (gflags.checkpoint && !write_current_level_file(ledger_number(hero.level), &why)) {
        show_message("%s", why.c_str());
        return false;
    }
    return write_checkpoint();
}

// ---------------------------------------------------------------------------
// Level changes decided inside another action, carried out once it is over.

namespace {

// The texts shown just before and just after the scheduled change.
std::string before_change_text, after_change_text;

}  // namespace

void schedule_level_change(level_id destination, bool at_stairs, bool falling, int portal, const char *before_text,
                           const char *after_text) {
    hero.pending_level = destination;
    uint8_t flags = pending_set;
    if (at_stairs) flags |= pending_at_stairs;
    if (falling) flags |= pending_falling;
    if (portal) flags |= pending_portal;
    if (portal < 0) flags |= pending_remove_trap;
    hero.pending_level_flags = flags;
    before_change_text = before_text ? before_text : "";
    after_change_text = after_text ? after_text : "";
}

const char *scheduled_before_text() { return before_change_text.c_str(); }
const char *scheduled_after_text() { return after_change_text.c_str(); }

void run_scheduled_level_change() {
    uint8_t flags = hero.pending_level_flags;
    level_id destination = hero.pending_level;
    // Taken first: goto_level clears the pending change itself, and a text
    // shown may lead to another change being scheduled.
    std::string before = std::move(before_change_text), after = std::move(after_change_text);
    before_change_text.clear();
    after_change_text.clear();
    hero.pending_level_flags = 0;
    if (!flags || same_level(destination, hero.level)) return;
    if (!before.empty()) show_message("%s", before.c_str());
    goto_level(destination, flags & pending_at_stairs, flags & pending_falling, flags & pending_portal);
    if (flags & pending_remove_trap) {
        if (level_trap *trap = trap_at_spot(hero.x, hero.y)) {
            remove_trap(trap);
            update_square(hero.x, hero.y);
        }
    }
    if (!after.empty()) show_message("%s", after.c_str());
}
