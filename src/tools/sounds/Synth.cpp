/*
 * Builds short sounds by adding layers into one buffer of fixed length. Each layer is a function
 * of the time since its start, which Add samples and sums, except Hiss, which prepares its own lap
 * of noise. Finish leaves the buffer alone and returns a scaled copy, so layers can go in at any
 * level.
 */
#include "tools/sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace tools::sounds {
namespace {

constexpr double turn = 2 * std::numbers::pi;
// After nine time constants e^-9, about 0.0001 of the level, is left, so a layer can stop there
// without a click.
constexpr float timeConstantsUntilSilent = 9;

/// White noise through a state-variable band-pass filter.
class BandNoise {
public:
    explicit BandNoise(unsigned seed) : random(seed * 7919) {}

    // Restarts the random numbers but keeps the filter's state, which Hiss relies on. The factor
    // has to match the constructor's.
    void Reseed(unsigned seed) { random.seed(seed * 7919); }

    double Next(double frequency) {
        const double white = 2.0 * double(random()) / std::minstd_rand::max() - 1;
        const double tuning = 2 * std::sin(turn / 2 * frequency / sampleRate);
        low += tuning * band;
        band += tuning * (white - low - 0.8 * band);
        // A higher frequency passes a wider band and thus more noise; this evens out the loudness.
        // A frequency of 0 would divide by zero.
        return band / std::sqrt(tuning);
    }

private:
    std::minstd_rand random;
    double low = 0;
    double band = 0;
};

double Strike(double time, double decay) {
    // The rise over 0.8 ms, about 35 samples, avoids a click at the start.
    return std::min(time / 0.0008, 1.0) * std::exp(-time / decay);
}

double Swell(double progress) {
    // The power moves the peak forward to about 0.31 of the length. Both ends are 0.
    return std::pow(std::sin(turn / 2 * std::pow(progress, 0.6)), 2);
}

}  // namespace

Take::Take(float seconds) : samples(size_t(seconds * sampleRate)) {}

// Calls the signal once per sample in rising order, which the running phase of Glide and the noise
// filters need. A layer that starts past the end adds nothing; a start before 0 is not allowed.
template <class Signal>
Take& Take::Add(float at, float length, Signal signal) {
    const auto first = size_t(at * sampleRate);
    const size_t end = std::min(samples.size(), first + size_t(std::lround(length * sampleRate)));
    for (size_t i = first; i < end; ++i) samples[i] += float(signal(double(i - first) / sampleRate));
    return *this;
}

Take& Take::Ring(float at, float frequency, float decay, float level) {
    return Add(at, decay * timeConstantsUntilSilent,
               [&](double time) { return level * Strike(time, decay) * std::sin(turn * frequency * time); });
}

Take& Take::Bell(float at, float frequency, float decay, float level) {
    Ring(at, frequency, decay, level);
    Ring(at, frequency * 2, decay / 2, level * 0.25f);
    return Ring(at, frequency * 4.01f, decay / 6, level * 0.12f);
}

Take& Take::Glide(float at, float length, float from, float to, float level) {
    double phase = 0;
    return Add(at, length, [&](double time) {
        // Summed step by step, because the pitch changes all the time. Equal times give equal
        // ratios: 320 to 900 Hz passes 537 halfway.
        phase += turn * from * std::pow(to / from, time / length) / sampleRate;
        return level * Swell(time / length) * std::sin(phase);
    });
}

Take& Take::Burst(float at, float frequency, float decay, float level) {
    // A new seed for each noise layer, so that layers in a take differ while each run repeats the
    // same sound.
    BandNoise noise(++seed);
    return Add(at, decay * timeConstantsUntilSilent,
               [&](double time) { return level * Strike(time, decay) * noise.Next(frequency); });
}

Take& Take::Swish(float at, float length, float from, float to, float level) {
    BandNoise noise(++seed);
    return Add(at, length, [&](double time) {
        return level * Swell(time / length) * noise.Next(from * std::pow(to / from, time / length));
    });
}

Take& Take::Drone(float frequency, float level, float tremolo) {
    const double length = double(samples.size()) / sampleRate;
    // Rounds to whole cycles per take: over 2 s, frequencies move to multiples of 0.5 Hz. A
    // tremolo of 0 stays 0 and gives a steady tone.
    const auto wholeCycles = [&](double rate) { return std::round(rate * length) / length; };
    return Add(0, float(length), [&](double time) {
        const double tremble = 0.75 + 0.25 * std::cos(turn * wholeCycles(tremolo) * time);
        return level * tremble * std::sin(turn * wholeCycles(frequency) * time);
    });
}

Take& Take::Hiss(float frequency, float level) {
    // Two laps of the same noise: the filter enters the second in the state in which it leaves it.
    std::vector<double> lap(samples.size());
    BandNoise noise(++seed);
    for (int round = 0; round < 2; ++round) {
        noise.Reseed(seed);
        std::ranges::generate(lap, [&] { return noise.Next(frequency); });
    }
    for (size_t i = 0; i < samples.size(); ++i) samples[i] += float(level * lap[i]);
    return *this;
}

std::vector<float> Take::Finish(float peak, bool loops) const {
    // Not 0, so that a silent take is not divided by zero.
    float loudest = 1e-6f;
    for (const float sample : samples) loudest = std::max(loudest, std::abs(sample));
    std::vector<float> result = samples;
    const float fadeLength = 0.01f * sampleRate;
    for (size_t i = 0; i < result.size(); ++i) {
        // The last 441 samples fall to exactly 0. In a loop this would be heard as a gap.
        const float fade = loops ? 1 : std::min(float(result.size() - 1 - i) / fadeLength, 1.0f);
        result[i] *= fade * peak / loudest;
    }
    return result;
}

}  // namespace tools::sounds
