#pragma once
// The save writer and restore reader that save, level and bones files go
// through: a buffered writer with a zero-run compression switch, and the
// matching reader.

#include <cstddef>

// Switches the writer's zero-run compression on or off for fd; the version
// record at a file's head is always written with it off.
void compression_on(int fd);
void compression_off(int fd);
// Writes n bytes through the writer; false when they could not all be written.
bool write_bytes(int fd, const void *data, size_t n);
// Empties the restore reader's buffer, so that its next read starts at the
// file's current position.
void reset_restore_buffer();
