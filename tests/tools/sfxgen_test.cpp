// The sound effect synthesiser: every effect is a well-formed mono 16-bit
// PCM WAV image of a short, audible, distinct sound, made the same way every
// time, and the files land under their game names.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tools/sfxgen/sound_synth.h"

namespace {

// Synthesises each effect and checks it from three sides: the WAV image field by field, the
// samples as a sound, and the written files against the image made in memory. The readers at the
// top put numbers together low byte first, as WAV stores them, so the result does not depend on
// the machine. Because an effect comes out the same on every call, the tests can make it again for
// comparison and store no reference sounds.
uint32_t u32_at(const std::vector<uint8_t> &b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t u16_at(const std::vector<uint8_t> &b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

TEST(SoundSynth, EveryEffectIsAWellFormedWav) {
    for (int i = 0; i < synth_effect_count; ++i) {
        std::vector<int16_t> samples = synthesise_effect(i);
        std::vector<uint8_t> wav = encode_wav(samples, synth_sample_rate);
        // A 44 byte header and two bytes for each sample. Asserted, because the fixed offsets
        // below would otherwise read past a shorter image.
        ASSERT_EQ(wav.size(), 44 + 2 * samples.size()) << synth_effect_files[i];
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
        // The size field leaves out the first 8 bytes, the tag and the field itself: 1000 samples
        // give 2044 bytes and the value 2036.
        EXPECT_EQ(u32_at(wav, 4), wav.size() - 8);
        EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(u32_at(wav, 16), 16u);
        EXPECT_EQ(u16_at(wav, 20), 1) << "PCM";
        EXPECT_EQ(u16_at(wav, 22), 1) << "mono";
        EXPECT_EQ(u32_at(wav, 24), static_cast<uint32_t>(synth_sample_rate));
        // Bytes per second: one channel of two bytes for each sample. The next field, 2, is the
        // size of one such frame.
        EXPECT_EQ(u32_at(wav, 28), static_cast<uint32_t>(synth_sample_rate) * 2);
        EXPECT_EQ(u16_at(wav, 32), 2);
        EXPECT_EQ(u16_at(wav, 34), 16);
        EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
        EXPECT_EQ(u32_at(wav, 40), 2 * samples.size());
        // Cast back to signed, so that a negative first sample compares equal.
        EXPECT_EQ(static_cast<int16_t>(u16_at(wav, 44)), samples[0]);
    }
}

TEST(SoundSynth, EffectsAreShortAudibleAndDistinct) {
    std::set<std::vector<int16_t>> seen;
    for (int i = 0; i < synth_effect_count; ++i) {
        std::vector<int16_t> s = synthesise_effect(i);
        double seconds = static_cast<double>(s.size()) / synth_sample_rate;
        // The death sound may take its time; the others are blips under a second.
        EXPECT_GT(seconds, 0.05) << synth_effect_files[i];
        // Effect 5 is dead.wav in the table of names below; reordering the effects would move this
        // longer limit to another sound.
        EXPECT_LT(seconds, i == 5 ? 2.0 : 1.0) << synth_effect_files[i];
        int peak = 0;
        // Widened to int first, so -32768 gives 32768 and then fails the clipping check.
        for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 20000) << "loud enough: " << synth_effect_files[i];
        EXPECT_LT(peak, 32767) << "never clipped: " << synth_effect_files[i];
        // Silent at both ends, so that a sound cut off by the next one does not click.
        EXPECT_LT(std::abs(static_cast<int>(s.front())), 2000) << synth_effect_files[i];
        EXPECT_LT(std::abs(static_cast<int>(s.back())), 2000) << synth_effect_files[i];
        // The set holds whole sample lists, so only an exact copy of an earlier effect is caught.
        EXPECT_TRUE(seen.insert(s).second) << synth_effect_files[i] << " sounds like another";
        EXPECT_EQ(synthesise_effect(i), s) << "the same every time";
    }
    // The numbers just outside the range at both ends give no samples.
    EXPECT_TRUE(synthesise_effect(-1).empty());
    EXPECT_TRUE(synthesise_effect(synth_effect_count).empty());
}

TEST(SoundSynth, WritesTheGamesFileNames) {
    // The process number keeps test runs at the same time apart; leftovers of an earlier run with
    // that number are removed first.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("troxdelve_sfx_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(write_effect_files(dir.string(), &error)) << error;
    // The order matters as well as the names, since the effect number is the index into this list.
    const char *names[] = {"hit.wav",  "kill.wav",  "mhit.wav",  "spmiss.wav",   "pickup.wav",
                           "dead.wav", "cast1.wav", "cast2.wav", "opendoor.wav"};
    for (int i = 0; i < synth_effect_count; ++i) {
        EXPECT_STREQ(synth_effect_files[i], names[i]);
        std::ifstream in(dir / names[i], std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(bytes, encode_wav(synthesise_effect(i), synth_sample_rate)) << names[i];
    }
    std::filesystem::remove_all(dir);
    // The parent directory is gone by now, and the writer is expected to fail with the path in its
    // message, not to create directories.
    EXPECT_FALSE(write_effect_files((dir / "missing").string(), &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace
