#pragma once
// Message output. raw_print_formatted bypasses the message window and goes to
// the window port's raw print operation: it serves before the windows exist
// and on fatal paths.

void raw_print_formatted(const char *format, ...) __attribute__((format(printf, 1, 2)));
