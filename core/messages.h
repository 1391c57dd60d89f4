#pragma once
// Every line the game tells the player goes through these routines. Each
// takes a format written in the program and its arguments; text from outside
// (a name, a file) is always an argument, never the format.

#include <cstdint>

#define TROX_PRINTF(a, b) __attribute__((format(printf, a, b)))

// The longest line: 255 characters; longer lines are cut.
constexpr int message_line_size = 256;
extern char last_message[message_line_size];

void show_message(const char *format, ...) TROX_PRINTF(1, 2);
// As show_message, but drops the line when it equals the last one shown.
void show_message_once(const char *format, ...) TROX_PRINTF(1, 2);
void msg_you(const char *format, ...) TROX_PRINTF(1, 2);
void msg_your(const char *format, ...) TROX_PRINTF(1, 2);
void msg_you_feel(const char *format, ...) TROX_PRINTF(1, 2);
void msg_you_cant(const char *format, ...) TROX_PRINTF(1, 2);
void msg_the(const char *format, ...) TROX_PRINTF(1, 2);
void msg_there(const char *format, ...) TROX_PRINTF(1, 2);
// "You hear ", "You barely hear " under water, "You dream that you hear " asleep.
void msg_you_hear(const char *format, ...) TROX_PRINTF(1, 2);
// The text in double quotes; nothing when the sound option is off.
void msg_quoted_speech(const char *format, ...) TROX_PRINTF(1, 2);
// Bypasses the message window: the port's raw print.
void raw_print_formatted(const char *format, ...) TROX_PRINTF(1, 2);
// A notice the player must read (a setting refused, a file set aside):
// raw-printed, and when the game's windows are not open yet, kept to be
// shown again in the message window once they are, since opening them
// clears the text screen it was printed on.
void print_notice(const char *format, ...) TROX_PRINTF(1, 2);
// The notices kept before the windows opened (at most 16), shown as
// messages, then forgotten.
void show_early_notices();

// The internal-error report: logs to "paniclog", shows the text and asks the
// player to quit; a report made during a report ends the game.
void impossible(const char *format, ...) TROX_PRINTF(1, 2);
void write_panic_log(const char *type, const char *reason);
void free_message_prefix_buffer();

// "lawful", "neutral", "chaotic", "unaligned" or "unknown".
const char *alignment_word(int alignment);
void hero_status_line();
struct monster;
// The probe report of a monster: name, alignment, level, hit points, armour
// class and the states it is in.
void monster_status_line(const monster *m);
void invisible_self_remark();
