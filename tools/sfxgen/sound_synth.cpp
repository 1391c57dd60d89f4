// The nine sound effects, each built from a recipe of tone sweeps and noise
// under an attack-decay envelope. Everything is computed with a fixed noise
// generator, so the same program always writes the same files.

#include "tools/sfxgen/sound_synth.h"

#include <cmath>
#include <cstdio>

const char *const synth_effect_files[synth_effect_count] = {
    "hit.wav", "kill.wav", "mhit.wav", "spmiss.wav", "pickup.wav",
    "dead.wav", "cast1.wav", "cast2.wav", "opendoor.wav",
};

namespace {

constexpr double pi = 3.14159265358979323846;

enum wave_shape { wave_sine, wave_square, wave_saw, wave_noise };

// One voice: a wave whose frequency slides from `from` to `to` (Hz) between
// start and start + length (seconds), with a linear attack and an exponential
// decay, an optional vibrato, and a level 0..1.
struct voice {
    wave_shape shape;
    double start, length;
    double from, to;
    double attack, decay;   // attack seconds; decay rate per second
    double vibrato_hz, vibrato_depth;
    double level;
};

struct recipe {
    double length;  // seconds
    const voice *voices;
    int voice_count;
};

// ---- The recipes. ----
//   shape, start, length, from Hz, to Hz, attack s, decay /s, vibrato Hz, depth, level

// A dull thump with a burst of grit.
constexpr voice hit_voices[] = {
    {wave_sine,   0.000, 0.14, 160,  60, 0.002, 28, 0, 0, 0.9},
    {wave_noise,  0.000, 0.06,   0,   0, 0.001, 60, 0, 0, 0.5},
};
// A falling growl that ends in a crunch.
constexpr voice kill_voices[] = {
    {wave_square, 0.000, 0.30, 520, 110, 0.004, 7, 0, 0, 0.45},
    {wave_sine,   0.000, 0.30, 260,  55, 0.004, 6, 0, 0, 0.5},
    {wave_noise,  0.22,  0.12,   0,   0, 0.002, 30, 0, 0, 0.45},
};
// A low buzz that wavers: the hero is hurt.
constexpr voice hero_hurt_voices[] = {
    {wave_saw,    0.000, 0.26, 150, 120, 0.005, 9, 18, 0.08, 0.55},
    {wave_noise,  0.000, 0.05,   0,   0, 0.001, 70, 0, 0, 0.35},
};
// A spell that fizzles: a sagging whistle in hiss.
constexpr voice spell_miss_voices[] = {
    {wave_sine,   0.000, 0.34, 900, 240, 0.010, 5, 7, 0.03, 0.5},
    {wave_noise,  0.020, 0.30,   0,   0, 0.030, 9, 0, 0, 0.25},
};
// Two quick rising blips.
constexpr voice pickup_voices[] = {
    {wave_square, 0.000, 0.06, 660, 700, 0.002, 25, 0, 0, 0.35},
    {wave_square, 0.065, 0.07, 990, 1050, 0.002, 22, 0, 0, 0.35},
};
// A slow, falling three-note lament with a low drone.
constexpr voice death_voices[] = {
    {wave_sine,   0.00, 0.55, 392, 392, 0.02, 2.5, 5, 0.01, 0.45},
    {wave_sine,   0.45, 0.55, 311, 311, 0.02, 2.5, 5, 0.01, 0.45},
    {wave_sine,   0.90, 0.75, 262, 247, 0.02, 1.8, 4, 0.015, 0.5},
    {wave_saw,    0.00, 1.65,  65,  55, 0.30, 1.2, 0, 0, 0.15},
};
// The first cast chime: a rising arpeggio.
constexpr voice cast_first_voices[] = {
    {wave_sine,   0.00, 0.30, 523, 523, 0.005, 6, 0, 0, 0.4},
    {wave_sine,   0.08, 0.30, 659, 659, 0.005, 6, 0, 0, 0.4},
    {wave_sine,   0.16, 0.30, 784, 784, 0.005, 6, 0, 0, 0.4},
    {wave_sine,   0.24, 0.30, 1047, 1047, 0.005, 5, 0, 0, 0.4},
};
// The second cast chime: a bright bell ringing out with a shimmer.
constexpr voice cast_second_voices[] = {
    {wave_sine,   0.00, 0.55, 1319, 1319, 0.003, 4.5, 6, 0.004, 0.45},
    {wave_sine,   0.00, 0.55, 2637, 2637, 0.003, 7, 0, 0, 0.2},
    {wave_sine,   0.00, 0.55, 1976, 1976, 0.003, 5.5, 0, 0, 0.2},
};
// A creaking hinge and the door's knock against its frame.
constexpr voice door_voices[] = {
    {wave_saw,    0.00, 0.30,  95, 150, 0.020, 3, 11, 0.12, 0.4},
    {wave_noise,  0.29, 0.05,   0,   0, 0.001, 80, 0, 0, 0.5},
    {wave_sine,   0.29, 0.08, 110,  70, 0.001, 40, 0, 0, 0.6},
};

template <int n>
constexpr recipe make(double length, const voice (&v)[n]) { return recipe{length, v, n}; }

const recipe recipes[synth_effect_count] = {
    make(0.15, hit_voices),
    make(0.36, kill_voices),
    make(0.27, hero_hurt_voices),
    make(0.36, spell_miss_voices),
    make(0.14, pickup_voices),
    make(1.70, death_voices),
    make(0.56, cast_first_voices),
    make(0.58, cast_second_voices),
    make(0.38, door_voices),
};

struct noise_source {
    uint32_t state;
    double next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
};

double wave(wave_shape shape, double phase, noise_source &noise) {
    double frac = phase - std::floor(phase);
    switch (shape) {
        case wave_sine: return std::sin(2 * pi * frac);
        case wave_square: return frac < 0.5 ? 1.0 : -1.0;
        case wave_saw: return 2.0 * frac - 1.0;
        case wave_noise: return noise.next();
    }
    return 0;
}

void add_voice(const voice &v, std::vector<double> &mix, uint32_t seed) {
    noise_source noise{seed};
    int first = static_cast<int>(v.start * synth_sample_rate);
    int count = static_cast<int>(v.length * synth_sample_rate);
    double phase = 0;
    for (int i = 0; i < count && first + i < static_cast<int>(mix.size()); ++i) {
        double t = static_cast<double>(i) / synth_sample_rate;
        double along = count > 1 ? static_cast<double>(i) / (count - 1) : 0;
        double freq = v.from + (v.to - v.from) * along;
        if (v.vibrato_hz > 0) freq *= 1.0 + v.vibrato_depth * std::sin(2 * pi * v.vibrato_hz * t);
        phase += freq / synth_sample_rate;
        double envelope = (t < v.attack ? t / v.attack : 1.0) * std::exp(-v.decay * t);
        // A short fade at the voice's end keeps it from clicking.
        int tail = count - i;
        if (tail < 64) envelope *= tail / 64.0;
        mix[first + i] += v.level * envelope * wave(v.shape, phase, noise);
    }
}

void put_u16(std::vector<uint8_t> &out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put_u32(std::vector<uint8_t> &out, uint32_t v) {
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}
void put_tag(std::vector<uint8_t> &out, const char *tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<int16_t> synthesise_effect(int index) {
    if (index < 0 || index >= synth_effect_count) return {};
    const recipe &r = recipes[index];
    std::vector<double> mix(static_cast<size_t>(r.length * synth_sample_rate), 0.0);
    for (int v = 0; v < r.voice_count; ++v) add_voice(r.voices[v], mix, 0x5EED0000u + 97u * index + v);
    double peak = 0;
    for (double s : mix) peak = std::fmax(peak, std::fabs(s));
    double gain = peak > 0 ? 0.85 / peak : 0;
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<int16_t>(std::lround(mix[i] * gain * 32767));
    return out;
}

std::vector<uint8_t> encode_wav(const std::vector<int16_t> &samples, int rate) {
    uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + data_bytes);
    put_tag(out, "RIFF");
    put_u32(out, 36 + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, 1);  // mono
    put_u32(out, static_cast<uint32_t>(rate));
    put_u32(out, static_cast<uint32_t>(rate) * 2);
    put_u16(out, 2);   // bytes per frame
    put_u16(out, 16);  // bits per sample
    put_tag(out, "data");
    put_u32(out, data_bytes);
    for (int16_t s : samples) put_u16(out, static_cast<uint16_t>(s));
    return out;
}

bool write_effect_files(const std::string &folder, std::string *error) {
    for (int i = 0; i < synth_effect_count; ++i) {
        std::string path = folder + "/" + synth_effect_files[i];
        std::vector<uint8_t> bytes = encode_wav(synthesise_effect(i), synth_sample_rate);
        FILE *f = std::fopen(path.c_str(), "wb");
        bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if (f && std::fclose(f) != 0) ok = false;
        if (!ok) {
            if (error) *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}
