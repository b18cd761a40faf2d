#pragma once

#include "engine/core/math/Curve.h"
#include "engine/core/math/Random.h"
#include "engine/render/Renderer.h"

namespace engine {

/// Sends small camera-facing pictures along the object's +y; they then move in the world. Without a material they are
/// soft dots. Disabling it removes them.
class ParticleEmitter : public Renderer {
public:
    static void Describe(Type<ParticleEmitter>& type);

    ParticleEmitter() { castShadows = false; }

    /// Starts over with a `burst`, then emits at `rate` for `duration`, or for ever with `loop`.
    void Play();
    /// Emits no more; the particles live out their time.
    void Stop() { emitting = false; }
    void Clear() { particles.clear(); }
    void Emit(int count);
    bool IsPlaying() const { return emitting || !particles.empty(); }
    /// Whether it still sends new particles.
    bool IsEmitting() const { return emitting; }
    int Count() const { return static_cast<int>(particles.size()); }

    Geometry CurrentGeometry() override;

    bool playOnEnable = true, loop = true;
    float duration = 1;  ///< Seconds.
    float rate = 20;     ///< Per second.
    int burst = 0;
    int maxParticles = 1000;
    float lifetime = 1, speed = 1, size = 0.05f;  ///< Seconds, metres per second, metres.
    float variation = 0.3f;  ///< Each particle's lifetime, speed and size are up to this share less.
    float spread = 25;       ///< Degrees from +y; 180 is all around.
    float radius = 0;        ///< They start within this distance.
    float gravity = 0;       ///< Metres per second squared, downwards.
    float drag = 0;          ///< Share of the speed lost per second.
    Gradient startColors;    ///< Each particle picks a place in it.
    Gradient colorOverLife = Gradient::Between(Color::white, Color::white.WithAlpha(0));
    Curve sizeOverLife = Curve::Constant(1);

private:
    struct Particle {
        Vec3 position, velocity;
        Color color;
        float size, lifetime, age;
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    Shared<Material> DefaultMaterial() const override;

    std::vector<Particle> particles;
    Random random;
    bool emitting = false;
    float elapsed = 0, due = 0;  ///< Seconds.
    Mesh quads;
};

}  // namespace engine
