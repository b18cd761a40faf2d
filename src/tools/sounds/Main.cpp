// Writes the application's sounds to sounds/*.wav below the folder given.

#include "engine/audio/Samples.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/storage/Files.h"
#include "tools/sounds/Synth.h"

namespace tools::sounds {
namespace {

// Equal-tempered notes in hertz; an octave doubles the number, as from C5 to C6.
constexpr float C5 = 523.25f, E5 = 659.26f, G5 = 783.99f, A5 = 880, C6 = 1046.5f, E6 = 1318.5f;

// Filled by position: an entry that stops after its take gets the default peak and plays once, and
// one that loops has to spell out its peak first.
struct Sound {
    std::string name;
    Take take;
    // The largest absolute sample in the file. Finish scales the whole take to it, so the levels
    // given to the layers only set their balance against each other.
    float peak = 0.6f;
    // Leaves out the fade at the end. The layers themselves then have to meet at the seam, as
    // Drone and Hiss do, or be silent there.
    bool loops = false;
};

Take Footstep(float pitch) {
    return Take(0.25f)
        .Ring(0, 85 * pitch, 0.025f, 1)
        .Burst(0, 420 * pitch, 0.02f, 0.5f)
        .Burst(0.06f, 1100 * pitch, 0.018f, 0.15f);
}

std::vector<Sound> Library() {
    return {
        // Things
        {"click", Take(0.12f).Burst(0, 3200, 0.002f, 0.6f).Ring(0, 1250, 0.007f, 0.8f).Ring(0, 310, 0.014f, 0.6f)},
        {"switch", Take(0.15f)
                       .Burst(0, 2400, 0.002f, 0.4f)
                       .Burst(0.014f, 3800, 0.003f, 0.8f)
                       .Ring(0.014f, 880, 0.01f, 0.8f)
                       .Ring(0.014f, 240, 0.016f, 0.5f)},
        {"tick", Take(0.06f).Burst(0, 4200, 0.0012f, 0.5f).Ring(0, 1900, 0.004f, 0.8f), 0.4f},
        {"thud", Take(0.35f).Ring(0, 92, 0.05f, 1).Ring(0, 151, 0.03f, 0.6f).Burst(0, 500, 0.01f, 0.5f), 0.8f},
        {"knock", Take(0.2f).Ring(0, 215, 0.022f, 1).Ring(0, 540, 0.012f, 0.6f).Burst(0, 1600, 0.003f, 0.4f), 0.7f},
        {"snap", Take(0.25f)
                     .Swish(0, 0.05f, 900, 2400, 0.12f)
                     .Burst(0.045f, 3400, 0.003f, 0.7f)
                     .Ring(0.045f, 660, 0.022f, 0.8f)
                     .Ring(0.045f, 165, 0.025f, 0.7f)},
        {"unsnap", Take(0.18f).Burst(0, 2200, 0.003f, 0.5f).Glide(0, 0.08f, 520, 290, 0.7f), 0.45f},
        {"grab", Take(0.12f).Burst(0, 900, 0.008f, 0.4f).Ring(0, 260, 0.016f, 1), 0.4f},
        {"pop", Take(0.12f).Glide(0, 0.07f, 320, 900, 1), 0.5f},
        {"whoosh", Take(0.4f).Swish(0, 0.4f, 1500, 350, 1)},
        {"beep", Take(0.14f).Glide(0, 0.14f, 1760, 1760, 1), 0.35f},
        {"shutter",
         Take(0.22f).Burst(0, 3600, 0.005f, 1).Burst(0.08f, 2300, 0.01f, 0.8f).Ring(0.08f, 380, 0.01f, 0.4f)},
        // Moving about
        {"teleport",
         Take(0.6f).Swish(0, 0.3f, 400, 2600, 0.35f).Glide(0, 0.22f, 260, 780, 0.5f).Bell(0.14f, G5, 0.09f, 0.4f),
         0.5f},
        {"footstep1", Footstep(1), 0.3f},
        {"footstep2", Footstep(1.1f), 0.3f},
        {"footstep3", Footstep(0.92f), 0.3f},
        {"footstep4", Footstep(1.2f), 0.3f},
        {"jump", Take(0.25f).Burst(0, 500, 0.015f, 0.6f).Swish(0, 0.22f, 350, 900, 0.4f), 0.25f},
        {"land", Take(0.35f).Ring(0, 70, 0.045f, 1).Burst(0, 380, 0.03f, 0.6f), 0.45f},
        // Interface
        {"ui_hover", Take(0.06f).Ring(0, 1560, 0.007f, 1), 0.15f},
        {"ui_down", Take(0.1f).Ring(0, 620, 0.012f, 1).Burst(0, 2600, 0.0015f, 0.25f), 0.35f},
        {"ui_up", Take(0.12f).Ring(0, 930, 0.016f, 1).Burst(0, 3400, 0.0015f, 0.2f), 0.35f},
        {"chime", Take(1.4f).Bell(0, C6, 0.25f, 1).Bell(0.01f, G5, 0.28f, 0.5f), 0.45f},
        {"success",
         Take(1.3f).Bell(0, C5, 0.16f, 1).Bell(0.09f, E5, 0.16f, 1).Bell(0.18f, G5, 0.18f, 1).Bell(0.27f, C6, 0.22f, 1),
         0.5f},
        {"failure", Take(0.9f).Bell(0, 311.13f, 0.1f, 1).Bell(0.16f, 233.08f, 0.16f, 1), 0.5f},
        {"message", Take(0.8f).Bell(0, E5, 0.08f, 0.8f).Bell(0.09f, A5, 0.14f, 1), 0.4f},
        {"message_private", Take(0.9f).Bell(0, A5, 0.07f, 0.8f).Bell(0.08f, C6, 0.07f, 0.8f).Bell(0.16f, E6, 0.14f, 1),
         0.4f},
        // Loops
        {"charge_loop", Take(1).Drone(220, 1, 8).Drone(330, 0.5f, 8).Drone(441, 0.3f), 0.4f, true},
        {"aim_loop", Take(2).Drone(196, 1, 3).Drone(294, 0.6f, 2).Drone(588, 0.12f, 5), 0.12f, true},
        {"pen_loop", Take(1).Hiss(3000, 1).Hiss(900, 0.4f), 0.12f, true},
        {"motor_loop", Take(1).Drone(50, 1).Drone(100, 0.8f, 12).Drone(300, 0.25f, 25).Hiss(700, 0.2f), 0.4f, true},
        {"drill_loop", Take(1).Drone(190, 0.6f, 30).Drone(760, 0.5f, 30).Drone(1520, 0.2f).Hiss(2800, 0.3f), 0.35f,
         true},
        {"relay_loop",
         Take(0.5f).Burst(0, 3000, 0.002f, 1).Ring(0, 1100, 0.005f, 0.7f).Burst(0.25f, 2200, 0.002f, 0.7f), 0.35f,
         true},
        {"room_loop", Take(4).Hiss(140, 1).Hiss(480, 0.2f), 0.06f, true},
    };
}

}  // namespace
}  // namespace tools::sounds

// The handler covers the whole body, so a wrong call or a failed write is logged and ends with
// exit code 1. Sounds written before the failure stay on disk.
int main(int argumentCount, char** arguments) try {
    using namespace tools::sounds;
    // The count includes the program's own name, so 2 means exactly one folder.
    if (argumentCount != 2) throw engine::Error("Usage: generate-sounds CONTENT_FOLDER");
    for (const Sound& sound : Library()) {
        // One channel, at the rate the synthesiser counts its samples in; any other rate here
        // would shift pitch and length.
        const engine::Samples samples{sampleRate, 1, sound.take.Finish(sound.peak, sound.loops)};
        // EncodeWav needs no qualifier, as its argument's type belongs to the engine namespace.
        engine::WriteFile(std::filesystem::path(arguments[1]) / "sounds" / (sound.name + ".wav"), EncodeWav(samples));
    }
} catch (const std::exception& exception) {
    engine::Log::Exception(exception);
    return 1;
}
