// The test runner's journal (see journal.h). The file is opened, appended
// to and closed at each entry, so that a killed game leaves every entry it
// wrote; it is opened without following a link and only as a regular file.
#include "storage/journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/file_areas.h"
#include "core/flags.h"
#include "core/turn_cycle.h"
#include "monsters/monster.h"
#include "objects/object.h"

namespace {

void append_line(const std::string &line) {
    const char *path = std::getenv("TROXDELVE_JOURNAL");
    if (!path || !*path) return;
    int fd = open_regular_file(path, O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return;
    std::string text = line + "\n";
    ssize_t written = write(fd, text.data(), text.size());
    (void)written;  // a journal that cannot be written leaves the game as it is
    close(fd);
}

long count_objects(const object *chain) {
    long n = 0;
    for (const object *o = chain; o; o = o->next) n += 1 + count_objects(o->contents);
    return n;
}

long count_monster_packs(const monster *chain, long *monsters) {
    long n = 0;
    for (const monster *m = chain; m; m = m->next) {
        if (m->hit_points <= 0) continue;
        ++*monsters;
        n += count_objects(m->minvent);
    }
    return n;
}

}  // namespace

void journal_message(const char *text) {
    if (!std::getenv("TROXDELVE_JOURNAL")) return;
    append_line(std::string("message ") + (text ? text : ""));
}

void journal_census(const char *event) {
    if (!std::getenv("TROXDELVE_JOURNAL")) return;
    long monsters = 0;
    long objects = count_objects(fobj) + count_objects(buried_objects) + count_objects(bill_objects) +
                   count_objects(invent) + count_objects(migrating_objects) + count_monster_packs(fmon, &monsters) +
                   count_monster_packs(migrating_monsters, &monsters);
    const char *mode = gflags.debug_mode ? "debug" : gflags.explore_mode ? "explore" : "normal";
    char line[160];
    std::snprintf(line, sizeof line, "%s turn=%lld objects=%ld monsters=%ld mode=%s", event ? event : "census",
                  static_cast<long long>(turn_count), objects, monsters, mode);
    append_line(line);
}
