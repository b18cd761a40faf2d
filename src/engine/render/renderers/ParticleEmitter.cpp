/*
 * Simulates particles in world space and draws each as one camera-facing quad. OnFrame moves and
 * ages them, removes the expired and then emits new ones, while CurrentGeometry rebuilds the quads
 * from whatever is alive. Play, the rate and the bursts all add particles through Emit, which
 * enforces `maxParticles`.
 */
#include "engine/render/renderers/ParticleEmitter.h"

namespace engine {

void ParticleEmitter::Describe(Type<ParticleEmitter>& type) {
    type.Base<Renderer>();
    type.Field("playOnEnable", &ParticleEmitter::playOnEnable);
    type.Field("loop", &ParticleEmitter::loop);
    type.Field("duration", &ParticleEmitter::duration);
    type.Field("rate", &ParticleEmitter::rate);
    type.Field("burst", &ParticleEmitter::burst);
    type.Field("maxParticles", &ParticleEmitter::maxParticles);
    type.Field("lifetime", &ParticleEmitter::lifetime);
    type.Field("speed", &ParticleEmitter::speed);
    type.Field("size", &ParticleEmitter::size);
    type.Field("variation", &ParticleEmitter::variation);
    type.Field("spread", &ParticleEmitter::spread);
    type.Field("radius", &ParticleEmitter::radius);
    type.Field("gravity", &ParticleEmitter::gravity);
    type.Field("drag", &ParticleEmitter::drag);
    type.Field("startColors", &ParticleEmitter::startColors);
    type.Field("colorOverLife", &ParticleEmitter::colorOverLife);
    type.Field("sizeOverLife", &ParticleEmitter::sizeOverLife);
    type.Operation("Play", &ParticleEmitter::Play);
    type.Operation("Stop", &ParticleEmitter::Stop);
    type.Operation("Clear", &ParticleEmitter::Clear);
    type.Operation("Emit", &ParticleEmitter::Emit);
}

// Particles already in flight stay; only the clock and the owed fraction start again.
void ParticleEmitter::Play() {
    emitting = true;
    elapsed = due = 0;
    Emit(burst);
}

void ParticleEmitter::Emit(int count) {
    // A variation of 0.3 turns a speed of 2 into 1.4 to 2. Speed, size and lifetime each draw
    // their own number.
    const auto varied = [&](float value) { return value * (1 - variation * random.Value()); };
    // A count beyond the room left is cut, and one of zero or less emits nothing.
    for (int i = std::min(count, maxParticles - Count()); i > 0; --i) {
        // Drawing the cosine evenly spreads directions evenly over the cone's cap; drawing the
        // angle evenly would crowd them around the axis.
        const float up = random.Range(std::cos(Radians(spread)), 1.f), around = random.Range(0.f, 2 * pi);
        const float out = std::sqrt(std::max(1 - up * up, 0.f));
        const Vec3 direction = Owner().Rotation() * Vec3{out * std::cos(around), up, out * std::sin(around)};
        particles.push_back({Owner().Position() + random.InsideUnitSphere() * radius, direction * varied(speed),
                             startColors.Evaluate(random.Value()), varied(size), varied(lifetime), 0});
    }
}

Renderer::Geometry ParticleEmitter::CurrentGeometry() {
    quads.Clear();
    quads.facesCamera = true;
    float largest = 0;
    for (const Particle& particle : particles) {
        const float life = InverseLerp(0, particle.lifetime, particle.age);
        const float width = particle.size * sizeOverLife.Evaluate(life);
        const Color color = particle.color * colorOverLife.Evaluate(life);
        largest = std::max(largest, width);
        const auto first = static_cast<std::uint32_t>(quads.positions.size());
        for (const Vec2 uv : {Vec2{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
            // All four corners sit at the centre and their offsets go into extras. For a width of
            // 0.1, uv (0, 0) is offset by (-0.05, 0.05), the upper left.
            quads.positions.push_back(particle.position);
            quads.uvs.push_back(uv);
            quads.colors.push_back(color);
            quads.extras[0].push_back({(uv.x - 0.5f) * width, (0.5f - uv.y) * width});
            quads.extras[1].push_back({1});  // Asks the unlit shader for a round dot.
        }
        quads.indices.insert(quads.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    quads.Commit();
    // A corner is about 0.71 widths from the centre, so a margin of one full width covers it.
    return InWorld(quads, largest);
}

// A generator of its own keeps decoration from shifting the engine's random numbers frame by frame.
void ParticleEmitter::OnCreate() {
    random = Random(Service<Random>().Next64());
}

void ParticleEmitter::OnEnable() {
    Renderer::OnEnable();
    if (playOnEnable) Play();
}

void ParticleEmitter::OnDisable() {
    Stop();
    Clear();
    Renderer::OnDisable();
}

void ParticleEmitter::OnFrame() {
    const float delta = Time::Delta();
    // Exponential decay makes two half steps slow a particle as much as one whole step, whatever
    // the frame rate.
    const float kept = std::exp(-drag * delta);
    for (Particle& particle : particles) {
        particle.velocity = particle.velocity * kept + Vec3::down * gravity * delta;
        particle.position += particle.velocity * delta;
        particle.age += delta;
    }
    // Removing comes before emitting, so the expired free their room within the same frame.
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    if (!emitting) return;

    // Fractions carry over: a rate of 90 at 60 frames per second owes 1.5, emits 1 and keeps 0.5,
    // then emits 2. The clamp bounds the cast to int, and whole particles that found no room are
    // not owed later.
    due = Clamp(due + rate * delta, 0, static_cast<float>(maxParticles));
    Emit(static_cast<int>(due));
    due -= std::floor(due);
    elapsed += delta;
    if (elapsed < duration) return;
    elapsed = 0;
    emitting = loop;
    if (loop) Emit(burst);
}

Shared<Material> ParticleEmitter::DefaultMaterial() const {
    return Material::DefaultUnlit();
}

}  // namespace engine
