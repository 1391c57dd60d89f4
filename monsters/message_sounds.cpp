// The message-to-sound rules of the configuration file: each SOUND line
// names a message pattern, a sound file in the sound folder and a volume.
// Every shown message plays the files of the rules whose patterns match it.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/config_file.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/text_utils.h"
#include "core/game.h"
#include "core/messages.h"
#include "monsters/monster.h"

// Builds a linked list of sound rules from configuration lines and plays, for each text passed in,
// the file of each matching rule. The folder is read while a line is parsed, so
// user_sound_directory must be set before the lines it should affect. Each rule owns heap copies
// of its pattern and path, which free_sound_mappings releases.
char *user_sound_directory = nullptr;
sound_mapping *sound_mappings = nullptr;

namespace {

constexpr int sound_text_size = 256;

char *heap_copy(const char *text) {
    size_t n = std::strlen(text) + 1;
    char *copy = static_cast<char *>(checked_alloc(n));
    std::memcpy(copy, text, n);
    return copy;
}

}  // namespace

int parse_sound_option(const char *value) {
    char pattern[sound_text_size], file[sound_text_size];
    int volume = 0;
    // The width 255 leaves room for the terminator, and both quoted parts must be non-empty with a
    // blank or tab between them. The skipped gap isn't counted, so a full match gives 3.
    if (!value || std::sscanf(value, "MESG \"%255[^\"]\"%*[\t ]\"%255[^\"]\" %d", pattern, file, &volume) != 3) {
        print_notice("syntax error in SOUND");
        return 0;
    }
    const char *folder = user_sound_directory ? user_sound_directory : ".";
    // At most 254 characters may remain here, so that with the slash the path has 255.
    if (std::strlen(folder) + std::strlen(file) >= sound_text_size - 1) {
        print_notice("sound file name too long");
        return 0;
    }
    char path[sound_text_size + 1];
    std::snprintf(path, sizeof path, "%s/%s", folder, file);
    if (!file_readable(path)) {
        print_notice("cannot read %.243s", path);
        return 0;
    }
    auto *rule = static_cast<sound_mapping *>(checked_alloc(sizeof(sound_mapping)));
    *rule = sound_mapping{heap_copy(pattern), heap_copy(path), volume, sound_mappings};
    // New rules go in front, so the last one parsed is tried first.
    sound_mappings = rule;
    return 1;
}

void play_message_sounds(const char *text) {
    if (!text || !gflags.sound) return;
    for (const sound_mapping *rule = sound_mappings; rule; rule = rule->next)
        if (wildcard_match(rule->pattern, text)) play_wav_file(rule->path, rule->volume);
}

void free_sound_mappings() {
    while (sound_mapping *rule = sound_mappings) {
        // The head moves on before the rule that holds the link is freed.
        sound_mappings = rule->next;
        std::free(rule->pattern);
        std::free(rule->path);
        std::free(rule);
    }
}
