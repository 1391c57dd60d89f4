// Granting a wish: the one place where the hero is asked for a description
// and receives the object the wish parser makes of it.

#include <cstring>

#include "core/commands.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/window_port.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/wishing.h"

namespace {
// Asks for a wish up to five times, makes one last request without the player's words, and hands
// over what comes back.
constexpr int wish_tries = 5;
}  // namespace

void grant_wish() {
    if (gflags.verbose) msg_you("may wish for an object.");
    // Stands for a wish for nothing. It is recognised by its address and must never be handed out,
    // as it lives only in this call.
    object nothing{};
    object *o = nullptr;
    for (int tries = 0; tries < wish_tries && !o; ++tries) {
        char answer[256] = "";
        if (active_port.read_line) active_port.read_line("For what do you wish?", answer, sizeof answer);
        if (answer[0] == escape_key) answer[0] = '\0';
        o = object_from_description(answer, &nothing, true);
        if (!o) show_message("Nothing fitting that description exists in the game.");
    }
    if (!o) {
        show_message("That's enough tries!");
        o = object_from_description(nullptr, &nothing, true);
        if (!o) return;
    }
    if (o == &nothing) return;
    // Counted before the next test, so a wish that yields blank_object still counts but leaves
    // prayer alone.
    ++hero.conduct[conduct_wishes];
    if (o == &blank_object) return;

    const char *verb = on_air_level() || hero_under_water() ? "slip" : "drop";
    take_or_drop_object(o, drop_oops_format(), with_article_the_cap(counted_name_with_verb(o, verb)), nullptr);
    // Adds 50 to 149 turns.
    hero.prayer_timeout += 50 + rand_below(100);
}
