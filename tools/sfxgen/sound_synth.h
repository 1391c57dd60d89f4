#pragma once
// The synthesiser of the game's nine sound effects: each one a short mono
// 16-bit PCM WAV image made from a few oscillators, noise and envelopes.

#include <cstdint>
#include <string>
#include <vector>

constexpr int synth_sample_rate = 22050;
constexpr int synth_effect_count = 9;

// The file names under se/, in the order of the game's sound slots: hit, kill,
// hero hurt, spell miss, pick-up, death, the two cast chimes, the door.
extern const char *const synth_effect_files[synth_effect_count];

// The samples of one effect (index 0..8); empty for another index.
std::vector<int16_t> synthesise_effect(int index);
// A RIFF WAVE image: PCM, mono, 16 bits, at the rate given.
std::vector<uint8_t> encode_wav(const std::vector<int16_t> &samples, int rate);
// Writes every effect into the folder (which must exist); false with a
// message when a file cannot be written whole.
bool write_effect_files(const std::string &folder, std::string *error);
