#include "bench/support/Figures.h"
#include "bench/support/ReferenceStep.h"
#include "support/physics/PhysicsScene.h"

namespace engine {
namespace {

/// The reference scene as scene objects, with boxes of any size.
std::vector<Ref<RigidBody>> AddBoxes(PhysicsScene& scene, float size) {
    scene.AddFloor();
    std::vector<Ref<RigidBody>> bodies;
    for (const Vec3 position : bench::ReferenceBoxPositions()) {
        const auto box = SceneObject::Create("Box");
        box->SetPosition(position.WithY(size / 2));
        box->AddComponent<BoxCollider>()->SetSize(Vec3::one * size);
        bodies.push_back(box->AddComponent<RigidBody>());
    }
    return bodies;
}

/// A whole frame with one physics step, in reference steps.
double FrameCost(PhysicsScene& scene, std::span<const Ref<RigidBody>> keptAwake) {
    const auto frame = [&] {
        for (const auto& body : keptAwake) body->WakeUp();
        scene.Simulate();
    };
    for (int i = 0; i < 2 * bench::referenceWarmUpSteps; ++i) frame();
    return bench::CpuSeconds(frame, 5, 30) / bench::ReferenceStepSeconds();
}

FIGURE(physics_ratio) {
    PhysicsScene scene;
    bench::Report("physics_ratio", FrameCost(scene, AddBoxes(scene, bench::referenceBoxSize)), 1.5);
}

/// Hand-sized bodies take four substeps.
FIGURE(physics_small_parts_ratio) {
    PhysicsScene scene;
    bench::Report("physics_small_parts_ratio", FrameCost(scene, AddBoxes(scene, 0.04f)), 3);
}

/// 1,000 sleeping boxes, each in a trigger of its own, beside one small box that is awake.
FIGURE(physics_idle_steps) {
    PhysicsScene scene;
    const auto bodies = AddBoxes(scene, 0.1f);
    for (const auto& body : bodies) {
        const auto zone = SceneObject::Create("Zone");
        zone->SetPosition(body->Position() + Vec3{0, 0.48f, 0});
        zone->AddComponent<SphereCollider>()->SetTrigger(true);
        zone->GetComponent<SphereCollider>()->SetRadius(0.45f);
    }
    bench::Report("physics_idle_steps", FrameCost(scene, std::span(bodies).first(1)), 0.2);
}

}  // namespace
}  // namespace engine
