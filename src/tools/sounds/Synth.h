#pragma once

#include <vector>

namespace tools::sounds {

constexpr int sampleRate = 44100;  ///< Hz.

/// A mono recording that layers are added to. Times are seconds, frequencies hertz.
class Take {
public:
    explicit Take(float seconds);

    /// A struck resonator: a sine that dies away with the time constant `decay`.
    Take& Ring(float at, float frequency, float decay, float level);
    /// A soft mallet note with a few overtones.
    Take& Bell(float at, float frequency, float decay, float level);
    /// A sine that glides between two pitches while it swells and fades.
    Take& Glide(float at, float length, float from, float to, float level);
    /// A burst of noise around `frequency` that dies away with the time constant `decay`.
    Take& Burst(float at, float frequency, float decay, float level);
    /// Noise whose centre sweeps between two pitches while it swells and fades.
    Take& Swish(float at, float length, float from, float to, float level);
    /// A steady tone over the whole take, retuned slightly so that it loops without a seam.
    Take& Drone(float frequency, float level, float tremolo = 0);
    /// Steady noise over the whole take that loops without a seam.
    Take& Hiss(float frequency, float level);

    /// The samples, scaled to `peak`. Unless they loop, their end is faded out.
    std::vector<float> Finish(float peak, bool loops) const;

private:
    template <class Signal>
    Take& Add(float at, float length, Signal signal);

    std::vector<float> samples;
    unsigned seed = 1;
};

}  // namespace tools::sounds
