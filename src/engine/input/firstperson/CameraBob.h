#pragma once

#include <optional>

#include "engine/scene/types/Type.h"

namespace engine {

/// Sways a first-person camera while its owner walks: down and up with every step, to each side with every other.
struct HeadBob {
    static void Describe(Type<HeadBob>& type);

    /// `rest` is the camera's local position when standing; `stepInterval` the distance that one step counts for.
    void Setup(Vec3 rest, float stepInterval);
    /// Walks on at `speed` for `Time::Delta()` and gives the camera's local position.
    Vec3 Advance(float speed);

    float horizontalRange = 0.012f;  ///< Metres to either side.
    float verticalRange = 0.02f;     ///< Metres up and down.

private:
    Vec3 rest;               ///< Metres, in the parent's space.
    float stepInterval = 1;  ///< Metres walked for one step.
    float steps = 0;
};

/// The dip of a first-person camera after a landing.
struct JumpBob {
    static void Describe(Type<JumpBob>& type);

    void Start();
    /// How far the camera is lowered now, in metres; 0 outside a dip.
    float Offset() const;

    float duration = 0.35f;  ///< Seconds down and up again.
    float depth = 0.08f;     ///< Metres.

private:
    std::optional<double> startedAt;
};

}  // namespace engine
