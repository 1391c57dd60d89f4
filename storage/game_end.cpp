// The end of the game: every way out of a game (a death of any cause,
// genocide of the hero's own kind, trickery, quitting, escaping, ascending
// and an internal panic) comes through end_game, which gives life saving its
// chance, deletes the level files, asks the disclosure questions, computes
// the final score, draws the tombstone, shows the end texts, enters the
// score list and ends the program.

#include "storage/game_end.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/attributes.h"
#include "core/calendar.h"
#include "core/commands.h"
#include "core/datalib.h"
#include "core/file_areas.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/roles.h"
#include "core/system_glue.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/random_objects.h"
#include "storage/bones.h"
#include "storage/disclosure.h"
#include "storage/score_list.h"
#include "storage/journal.h"
#include "storage/tombstone.h"

// Carries a game from its fatal event to the exit of the program. A caller leaves the reason in
// killer_text and killer_format and calls end_game with a cause; life saving or a refused "Die?"
// may return control to it, with the reason cleared for the next death. Past that point the steps
// depend on their order, since they pass results on through hero.score_experience, hero.gold,
// killer_text and disclosure_stopped. die_by_monster and quit_command are two ways in, and
// finish_and_exit is the way out.
int killer_format = 0;
// Empty means that no reason was given; end_game then fills in the default text of the cause.
char killer_text[killer_text_size] = "";
char pending_killer_text[killer_text_size] = "";
bool game_over = false;
// Set by a 'q' at an end question and, in end_game, when there are no windows. It silences most of
// the remaining end texts but not the scoring.
bool disclosure_stopped = false;

void reset_death_reasons() {
    killer_format = 0;
    killer_text[0] = 0;
    pending_killer_text[0] = 0;
    game_over = false;
}

namespace {

// The rows are indexed directly by the cause number, so their order must match the numbering of
// the causes.
struct cause_texts {
    const char *killer;  // the killer text when a cause has none
    const char *word;    // "when you %s"
    const char *prefix;  // before the killer on the grave, the stone and the score list
};
// name                  killer-table text                         cause word               killer prefix
const cause_texts causes[] = {
    /* died */       {"died", "died", "killed by "},
    /* choked */     {"choked", "choked", "choked on "},
    /* poisoned */   {"poisoned", "were poisoned", "poisoned by "},
    /* starved */    {"starvation", "starved", "died of "},
    /* drowned */    {"drowning", "drowned", "drowned in "},
    /* burned */     {"burning", "burned", "burned by "},
    /* dissolved */  {"dissolving under the heat and pressure", "dissolved in the lava", "dissolved in "},
    /* crushed */    {"crushed", "were crushed", "crushed to death by "},
    /* stoned */     {"turned to stone", "turned to stone", "petrified by "},
    /* slimed */     {"turned into slime", "turned into slime", "turned to slime by "},
    /* genocided */  {"genocided", "were genocided", "killed by "},
    /* panicked */   {"panic", "panicked", ""},
    /* tricked */    {"trickery", "were tricked", ""},
    /* quit */       {"quit", "quit", ""},
    /* escaped */    {"escaped", "escaped", ""},
    /* ascended */   {"ascended", "ascended", ""},
};
// Checks the number of rows, not their order; a new cause needs its row inserted at the matching
// place.
static_assert(std::size(causes) == end_cause_count, "one row per cause of the end");

bool valid_cause(int cause) { return cause >= 0 && cause < end_cause_count; }

void set_killer(const char *text) { std::snprintf(killer_text, sizeof killer_text, "%s", text); }

// The text window of the end texts, or -1.
int end_window = -1;

// Declared separately to carry the printf attribute, which lets the compiler check the arguments
// against the format.
void end_line(const char *format, ...) TROX_PRINTF(1, 2);
void end_line(const char *format, ...) {
    char line[message_line_size];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // Without a window the line goes to the raw output, as it does in list_valuables.
    if (end_window >= 0) active_port.write_text(end_window, 0, line);
    else raw_print_formatted("%s", line);
}

// What the hero carries that the score list notes after the killer text.
void add_killer_suffix(int cause) {
    const char *suffix = nullptr;
    // The Amulet is noted for every cause and takes precedence; the other two notes apply to an
    // escape alone.
    if (hero.carried_specials & carry_amulet) {
        suffix = " (with the Amulet)";
    } else if (cause == cause_escaped) {
        if (hero.level == dungeon_landmarks.astral) suffix = " (in celestial disgrace)";
        else
            for (object *o = invent; o && !suffix; o = o->next)
                if (o->kind == kind_fake_amulet) suffix = " (with a fake Amulet)";
    }
    // strncat adds a terminator beyond its count, hence the - 1. A suffix that does not fit is cut
    // short.
    if (suffix) std::strncat(killer_text, suffix, sizeof killer_text - std::strlen(killer_text) - 1);
}

// "You died in The Halls of Murk on dungeon level 3 with 123 points,".
void where_line(int cause) {
    char line[message_line_size];
    const char *word = causes[cause].word;
    int dungeon = hero.level.dungeon;
    // Dungeon 0 at level 0 or above it lies outside the dungeon. Level -1 gives "You passed away
    // beyond the confines of the dungeon", while level 0 keeps the word of the cause.
    if (dungeon == 0 && hero.level.level <= 0) {
        std::snprintf(line, sizeof line, "You %s beyond the confines of the dungeon",
                      hero.level.level < 0 ? "passed away" : word);
    } else {
        const char *name = hero.level == dungeon_landmarks.astral ? "The Astral Plane"
                           : dungeon >= 0 && dungeon < dungeon_count ? dungeons[dungeon].name
                                                                      : "the dungeon";
        std::snprintf(line, sizeof line, "You %s in %s", word, name);
        // The endgame levels and Knox are shown without a number. In the quest the hero reads the
        // level within that dungeon, elsewhere the depth.
        if (!in_endgame() && !(hero.level == dungeon_landmarks.knox)) {
            int number = in_quest_dungeon(hero.level) ? hero.level.level : level_depth(hero.level);
            size_t used = std::strlen(line);
            std::snprintf(line + used, sizeof line - used, " on dungeon level %d", number);
        }
    }
    long score = hero.score_experience;
    size_t used = std::strlen(line);
    std::snprintf(line + used, sizeof line - used, " with %ld point%s,", score, score == 1 ? "" : "s");
    end_line("%s", line);
}

// Steps 11 and 12: what the body becomes, and the grave where the hero fell;
// the corpse left, if any.
object *leave_body_and_grave(int cause) {
    object *corpse = nullptr;
    if (cause == cause_slimed) hero.grave_arise_kind = mk_green_slime;
    // A value of 0 or more is the monster kind the hero rises as; then there is neither a corpse
    // nor a grave. Negative values go on to the grave: -1 may leave a corpse, while -2 (stoned)
    // and -3 (burned) leave none.
    if (hero.grave_arise_kind >= 0) return nullptr;
    if (cause == cause_burned) {
        hero.grave_arise_kind = -3;
    } else if (cause == cause_stoned) {
        hero.grave_arise_kind = -2;
    } else if (hero.grave_arise_kind == -1 && kind_leaves_corpse_now(hero.polyform_kind)) {
        int kind = hero.polyform_kind;
        // In the hero's own form the corpse is that of the race, in its female kind where there is
        // one. A polymorphed hero leaves the corpse of the current shape.
        if (hero.polyform_kind == hero.own_kind) {
            kind = hero_race.monster_kind;
            if (hero_is_female_own_form() && hero_race.female_monster_kind >= 0) kind = hero_race.female_monster_kind;
        }
        corpse = make_named_corpse_or_statue(kind_corpse, kind, hero.x, hero.y, player_name);
    }
    char epitaph[killer_text_size + 64];
    char death[killer_text_size + 32];
    // With format 0 and the text "jackal", a hero who died gets the player's name followed by ",
    // killed by a jackal".
    death_description(cause, death, sizeof death);
    std::snprintf(epitaph, sizeof epitaph, "%s, %s", player_name, death);
    turn_into_grave(hero.x, hero.y, epitaph);
    return corpse;
}

// Step 20: the final score from the gold and the depth reached.
void compute_final_score(int cause, long gold) {
    long gain = gold - hero.starting_gold;
    // Ending with less gold than at the start costs no points.
    if (gain < 0) gain = 0;
    // The deaths, numbered below cause_panicked, lose a tenth of the gain: 105 becomes 105 - 10 =
    // 95. Quitting and escaping keep it whole.
    if (cause < cause_panicked) gain -= gain / 10;
    long score = hero.score_experience + gain;
    int deepest = max_depth_visited(false);
    // Depth 25 adds 50 * 24 = 1200 here and 1000 * 5 = 5000 below. Past depth 30 the second bonus
    // stays at 10000.
    score += 50L * (deepest - 1);
    if (deepest > 20) score += deepest > 30 ? 10000 : 1000L * (deepest - 20);
    // Doubles the experience, gold and depth points together. Valuables are added later by
    // list_valuables and so are not doubled.
    if (cause == cause_ascended) score *= 2;
    hero.score_experience = static_cast<int32_t>(score > INT32_MAX ? INT32_MAX : score);
}

}  // namespace

const char *cause_killer_prefix(int cause) { return valid_cause(cause) ? causes[cause].prefix : ""; }

void death_description(int cause, char *out, size_t size) {
    const char *prefix = cause_killer_prefix(cause);
    // Format 1 joins the prefix and the text as it stands, format 2 uses the text alone, and
    // format 0 puts an article between them. An unknown format is reported and then handled as 0.
    switch (killer_format) {
        case 1: std::snprintf(out, size, "%s%s", prefix, killer_text); break;
        case 2: std::snprintf(out, size, "%s", killer_text); break;
        default:
            if (killer_format != 0) impossible("bad killer format?");
            std::snprintf(out, size, "%s%s", prefix, with_article_a(killer_text));
            break;
    }
}

// The port's tombstone operation: the stone between two empty lines. It
// lives here, beside end_game, so that every program linking the port
// finds it.
void compose_tombstone(int window, int cause) {
    char death[killer_text_size + 32];
    death_description(cause, death, sizeof death);
    char rows[tombstone_row_count][tombstone_row_size];
    // By now end_game has set hero.gold to the purse plus the gold in containers, so the stone
    // shows that total.
    tombstone_rows(player_name, hero.gold, death, current_year(), rows);
    active_port.write_text(window, 0, "");
    for (const char *row : rows) active_port.write_text(window, 0, row);
    active_port.write_text(window, 0, "");
}

void save_life(int cause) {
    hero.engulfed_turns = 0;
    // hp_max must already be positive or the hero would come back without hit points; end_game
    // repairs it before both of its calls.
    hero.hp = hero.hp_max;
    if (hero.polyform_kind != hero.own_kind) hero.polyform_hp = hero.polyform_hp_max;
    // Raises low nutrition to 500 and ends any hunger; a hero with more than that is left alone.
    if (hero.nutrition < 500) {
        hero.nutrition = 500;
        if (hero.hunger_state > hunger_not_hungry) hero.hunger_state = hunger_not_hungry;
    }
    // Cures a sickness down to its last count. One with more time left goes on.
    if (property_timeout(prop_sick) == 1) {
        set_property_timeout(prop_sick, 0);
        hero.sickness_kinds = 0;
    }
    if (cause == cause_choked) reset_nutrition();
    wake_message = "You survived that attempt on your life.";
    gflags.last_command_took_time = false;
    // Cancels a repeat count if one is running; otherwise -1 leaves the hero helpless briefly.
    if (multi_turns > 0) set_multi_count(0);
    else multi_turns = -1;
    if (hero.trap_turns && hero.trap_type == hold_lava) hero.trap_turns = 0;
    gflags.status_redraw = true;
    // Forgets what the body would have risen as, so a later death does not take over the choice
    // die_by_monster made for this one.
    hero.grave_arise_kind = -1;
    set_property_timeout(prop_unchanging, 0);
    // The death animation left the dead hero's figure on the square; the
    // living hero is drawn there again.
    update_square(hero.x, hero.y);
    flush_with_hero_cursor();
}

void end_game(int cause) {
    if (!valid_cause(cause)) cause = cause_died;
    if (cause == cause_tricked) {
        if (killer_text[0]) {
            // Once logged, the text is cleared, so that the cause's default is used if the game
            // does end.
            write_panic_log("trickery", killer_text);
            killer_text[0] = '\0';
        }
        if (gflags.debug_mode) {
            msg_you("are a very tricky wizard, it seems.");
            return;
        }
    }
    death_animation(cause);
    // These tests for an empty text must precede the default filled in below. Format 2 makes a
    // genocide read "genocided" and not "killed by a genocided".
    if (cause == cause_ascended || (cause == cause_genocided && !killer_text[0])) killer_format = 2;
    if ((cause == cause_starved || cause == cause_burned) && !killer_text[0]) killer_format = 1;
    // From cause_panicked on, the default replaces even a text the caller supplied.
    if (!killer_text[0] || cause >= cause_panicked) set_killer(causes[cause].killer);
    bool death = cause <= cause_genocided;
    // Counted before life saving gets its chance, so deaths the hero comes back from are included.
    if (death) ++hero.deaths_survived;

    if (death && hero.properties[prop_life_saving].extrinsic && worn_amulet) {
        show_message("But wait...");
        record_discovery(kind_amulet_of_life_saving, true, true);
        msg_your("medallion %s!", hero_blind() ? "feels warm" : "begins to glow");
        if (cause == cause_choked) msg_you("vomit ...");
        msg_you_feel("much better!");
        msg_the("medallion crumbles to dust!");
        use_up_one(worn_amulet);
        change_attribute(attr_con, -1, 1);
        // Must precede save_life, which copies hp_max into the hit points.
        if (hero.hp_max <= 0) hero.hp_max = 10;
        save_life(cause);
        // Genocide of the hero's own kind uses up the amulet but still falls through to the end of
        // the game.
        if (cause == cause_genocided) {
            show_message("Unfortunately you are still genocided...");
        } else {
            killer_text[0] = '\0';
            killer_format = 0;
            resume_music();
            return;
        }
    }
    if (death && (gflags.debug_mode || gflags.explore_mode) && ask_choice("Die?", "yn", 'n') != 'y') {
        show_message("OK, so you don't %s.", cause == cause_choked ? "choke" : "die");
        // A maximum that has been drained away is rebuilt from the level: level 5 gives 40.
        if (hero.hp_max <= 0) hero.hp_max = 8 * hero.experience_level;
        save_life(cause);
        killer_text[0] = '\0';
        killer_format = 0;
        resume_music();
        return;
    }

    // From here the game is over.
    game_over = true;
    game_in_progress = 0;
    iflags.vision_ready = false;
    inven_inuse(true);
    if (turn_count <= 1 && death) show_message("Do not pass go.  Do not collect 200 %s.", currency_word(200));
    // Decided once, here, from the original cause. A quit turned into a death just below therefore
    // leaves no bones.
    bool bones = cause < cause_genocided && can_make_bones();
    object *corpse = bones ? leave_body_and_grave(cause) : nullptr;
    if (cause == cause_quit) {
        killer_format = 2;
        // Quitting with no hit points left becomes a death, so the score loses its tenth and the
        // later texts say "died".
        if (hero.hp < 1) {
            cause = cause_died;
            ++hero.deaths_survived;
            set_killer("quit while already on Charon's boat");
        }
    }
    if (cause == cause_escaped || cause == cause_panicked) killer_format = 2;
    bool taken = false;
    if (cause != cause_panicked) {
        taken = settle_shops_at_end(cause == cause_escaped ? -1 : cause == cause_quit ? 0 : 1);
        settle_vault_gold();
        remove_offlevel_priests();
    }
    // Level file 0 first stops claiming its checkpoint, as after a save: a
    // kill while the level files go leaves an ended game, never a
    // checkpoint naming a level file already removed.
    if (!panic_keeps_level_files()) {
        forget_checkpoint();
        level_files_delete_all();
    }
    // Remembers whether there were windows at this point, for the choice of end texts further
    // down.
    bool port = windows_up;
    if (port) active_port.show_window(message_window_id, false);
    // With all five settings at '-' no list would be asked for or shown, so the whole step is
    // skipped.
    if (std::strncmp(reinterpret_cast<const char *>(gflags.disclose), "-----", 5) != 0 && cause != cause_panicked)
        disclosure_questions(cause, taken);
    if (bones && taken) move_possessions_to_spot();

    // Added up before savebones runs, because the purse's gold can go with the possessions left
    // there. The total is put back into hero.gold afterwards for the texts.
    long gold = hero.gold + gold_in_containers();
    compute_final_score(cause, gold);
    if (bones) {
        if (!gflags.debug_mode || ask_choice("Save bones?", "yn", 'n') == 'y') savebones(corpse);
    }
    hero.gold = static_cast<int32_t>(gold);

    end_window = -1;
    if (port) {
        active_port.show_window(message_window_id, true);
        active_port.close_window(map_window_id);
        active_port.close_window(status_window_id);
        active_port.close_window(message_window_id);
        if (!disclosure_stopped || gflags.tombstone) end_window = active_port.open_window(window_type_text);
        // Genocide and the causes after it get no stone.
        if (cause < cause_genocided && gflags.tombstone && end_window >= 0) active_port.draw_tombstone(end_window, cause);
    } else {
        disclosure_stopped = true;
    }
    // Comes after the grave, the bones and the stone, so those show the bare killer text and the
    // suffix appears in what follows, such as the score list.
    add_killer_suffix(cause);
    if (!disclosure_stopped) {
        const char *title = cause == cause_ascended ? (gflags.female ? "Demigoddess" : "Demigod")
                            : gflags.female && hero_role.name_female ? hero_role.name_female
                                                                     : hero_role.name_male;
        end_line("%s %s the %s...", role_farewell(), player_name, title ? title : "");
        end_line("%s", "");
    }
    if (cause == cause_escaped || cause == cause_ascended) {
        // Runs even when the texts are stopped, since it also adds the valuables to the score.
        list_valuables(cause, end_window);
    } else if (!disclosure_stopped) {
        where_line(cause);
    }
    if (!disclosure_stopped) {
        long moves = static_cast<long>(turn_count);
        // Continues the sentence begun by where_line or list_valuables, whose text ends in a
        // comma.
        end_line("and %ld piece%s of gold, after %ld move%s.", static_cast<long>(hero.gold), hero.gold == 1 ? "" : "s",
                 moves, moves == 1 ? "" : "s");
        end_line("You were level %d with a maximum of %d hit point%s when you %s.", hero.experience_level,
                 hero.hp_max, hero.hp_max == 1 ? "" : "s", causes[cause].word);
        end_line("%s", "");
        if (end_window >= 0) active_port.show_window(end_window, true);
    }
    if (end_window >= 0) active_port.close_window(end_window);
    end_window = -1;
    // With toptenwin the list is entered while the windows are still open; otherwise they are
    // closed first.
    if (gflags.toptenwin) {
        update_score_list(cause);
        if (windows_up) active_port.close_port(nullptr);
    } else {
        if (windows_up) active_port.close_port(nullptr);
        update_score_list(cause);
    }
    if (disclosure_stopped) {
        raw_print_formatted("%s", "");
        raw_print_formatted("%s", "");
    }
    journal_census("end");
    // A panic's end reports the failure in the exit status.
    finish_and_exit(cause == cause_panicked ? 1 : 0);
}

void die_by_monster(monster *m) {
    bool distorted = hero_hallucinating() && hero_perceives_monster(m);
    msg_you("die...");
    killer_format = 0;
    char text[killer_text_size] = "";
    // Appends within the room left, so a long name is cut instead of overrunning text.
    auto add = [&](const char *piece) { std::strncat(text, piece, sizeof text - std::strlen(text) - 1); };
    const monster_kind *k = m->kind;
    // A kind pointer inside the table gives its index directly. One that points elsewhere falls
    // back on the number stored in the monster.
    int kind = k >= monster_kinds && k < monster_kinds + monster_kind_count ? static_cast<int>(k - monster_kinds)
                                                                           : m->kind_number;
    bool ghost = kind == mk_ghost;
    const char *own_name = monster_own_name(m);
    // Unique monsters and named ghosts carry their own "the " or none, so format 1 keeps
    // death_description from adding an article. A high priest counts as unique here just when it
    // is a temple priest.
    if ((kind_is_unique(k) && (kind != mk_high_priest || m->temple_priest)) || (ghost && own_name)) {
        if (!kind_has2(k, mf2::proper_name)) add("the ");
        killer_format = 1;
    }
    // The adjectives follow any "the " and precede the name: an invisible jackal becomes "killed
    // by an invisible jackal".
    if (m->invisible) add("invisible ");
    if (distorted) add("hallucinogen-distorted ");
    if (ghost) {
        add("ghost");
        if (own_name) {
            add(" of ");
            add(own_name);
        }
    } else if (m->shopkeeper) {
        size_t used = std::strlen(text);
        // The name brings its own title, so format 1 is set here too, giving "killed by Mr." and
        // so on.
        std::snprintf(text + used, sizeof text - used, "%s %s, the shopkeeper", m->female ? "Ms." : "Mr.",
                      shopkeeper_name(m));
        killer_format = 1;
    } else if (m->temple_priest || m->minion) {
        add(monster_bare_name(m));
    } else {
        add(k->name);
        if (own_name) {
            add(" called ");
            add(own_name);
        }
    }
    if (multi_turns < 0) add(", while helpless");  // helpless: a negative count (asleep, paralysed...)
    set_killer(text);

    // What the body rises as.
    int rises = -1;
    if (k->mclass == mclass_wraith) rises = mk_wraith;
    else if (k->mclass == mclass_mummy && hero_race.mummy_kind >= 0) rises = hero_race.mummy_kind;
    else if (k->mclass == mclass_vampire && hero_race.monster_kind == mk_human) rises = mk_vampire;
    else if (kind == mk_ghoul) rises = mk_ghoul;
    // A genocided kind cannot be risen as; the death then takes the ordinary path with a corpse
    // and a grave.
    if (rises >= 0 && kind_genocided(rises)) rises = -1;
    // Must be set before end_game, where leave_body_and_grave reads it.
    hero.grave_arise_kind = rises;

    // Death by either of these counts as stoning, which reads "petrified by a cockatrice" and
    // leaves no corpse.
    bool petrifies = kind == mk_cockatrice || kind == mk_chickatrice;
    end_game(petrifies ? cause_stoned : cause_died);
}

int quit_command() {
    if (ask_choice("Really quit?", "yn", 'n') != 'y') {
        active_port.blank_window(message_window_id);
        flush_with_hero_cursor();
        // A declined quit also drops a running count. Invulnerability and the sleep start are
        // cleared just when the count is then zero, so a helpless hero, whose count is negative,
        // keeps both.
        if (multi_turns > 0) set_multi_count(0);
        if (!multi_turns) {
            hero.state_bits &= static_cast<uint8_t>(~state_invulnerable);
            hero.sleep_start_turn = 0;
        }
        return 0;
    }
    end_game(cause_quit);
    return 0;
}

void finish_and_exit(int status) {
    // During a panic the cleanup is skipped and the program ends directly with the status.
    if (!panic_in_progress()) {
        free_message_prefix_buffer();
        datalib_shutdown();
    }
    end_program(status);
}
