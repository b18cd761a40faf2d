#pragma once

#include "engine/render/Renderer.h"
#include "interaction/TagData.h"

namespace Tavorin {

/// Hides a marker while the player's head is near the marker's parent.
class GazeAttractorHider : public Component {
public:
    static void Describe(Type<GazeAttractorHider>& type);

    Ref<SceneObject> visibilityTriggerTransform;  ///< By default the player's head.
    std::vector<Ref<MeshRenderer>> Renderers;     ///< By default all on and below this object.
    float HideDistance = 1.5f;                    ///< Metres.

private:
    void OnCreate() override;
    void OnFrame() override;

    Ref<SceneObject> FindTrigger() const;

    bool visible = true;
};

/// Spins a marker at a speed that swells and ebbs.
class GazeAttractorRotator : public Component {
public:
    enum class RotationAxis { x, y, z };

    static void Describe(Type<GazeAttractorRotator>& type);

    Ref<SceneObject> mesh;
    float frequency = 3;                  ///< Of the swell, in radians per second.
    float minSpeed = 1.5f, maxSpeed = 2;  ///< Degrees per frame.
    RotationAxis rotationAxis = RotationAxis::x;
    bool localSpace = true;

private:
    void OnCreate() override;
    void OnFrame() override;

    Vec3 rotationDirection;
    float timer = 0;  ///< Seconds.
};

/// Eases an object back and forth between two others, once in 2 / `speed` seconds.
class PingPong : public Component {
public:
    static void Describe(Type<PingPong>& type);

    void SetStopMotion(bool value) { stopMotion = value; }

    Ref<SceneObject> mesh, a, b;
    float speed = 1;  ///< Passes from one end to the other per second.

private:
    void OnCreate() override { myTime = Time::Now(); }
    void OnFrame() override;

    bool stopMotion = false;
    double myTime = 0;  ///< Seconds of game time since it began.
};

}  // namespace Tavorin
