#pragma once
// The version record at the head of save, bones, level and data files.

#include <cstddef>
#include <cstdint>

constexpr int version_record_size = 16;
uint32_t version_number();
void version_string(char *buffer, size_t size);
// Reads and checks the record at the file's head; false when it does not fit.
bool read_version_record(int fd, const char *name);
