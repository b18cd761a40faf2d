#include "bench/support/Figures.h"
#include "bench/support/ReferenceStep.h"
#include "engine/core/math/Random.h"
#include "engine/render/frame/DrawList.h"
#include "engine/render/shapes/Shapes.h"
#include "engine/render/shapes/Surface.h"
#include "support/render/Stage.h"

namespace engine {
namespace {

constexpr const char* sun = R"({"rotation": [50, -30, 0], "Light": {"kind": "Sun"}})";

Ref<MeshRenderer> Scatter(Random& random, Shared<Mesh> mesh, Shared<Material> material, Vec3 center, float radius) {
    const auto object = SceneObject::Create("Thing");
    object->SetLocalPose({center + random.InsideUnitSphere() * radius, Quat::Euler(random.InsideUnitSphere() * 180)});
    return object->AddComponent<MeshRenderer>([&](MeshRenderer& renderer) {
        renderer.mesh = mesh;
        renderer.SetSharedMaterial(material);
    });
}

// 20 meshes in 10 materials, one of them transparent; a tenth of the objects have a colour of their own. About half
// are in view, and the rest still cast shadows.
FIGURE(render_prepare) {
    Stage stage;
    stage.Add(sun);
    Random random(1);
    std::vector<Shared<Mesh>> meshes;
    std::vector<Shared<Material>> materials;
    for (int i = 0; i < 20; ++i) meshes.push_back(LoadAsset<Mesh>("cube")->Copy());
    for (int i = 0; i < 10; ++i)
        materials.emplace_back(std::make_shared<Material>())->SetFloat(property::roughness, i / 10.f);
    materials.back()->SetBlend(Material::Blend::Transparent);
    for (int i = 0; i < 5000; ++i) {
        const auto renderer =
            Scatter(random, meshes[random.Range(0, 20)], materials[random.Range(0, 10)], {0, 0, 18}, 20);
        if (i % 10 == 0) renderer->OwnMaterial()->SetColor(Color::FromHsv(random.Value(), 1, 1));
    }
    const double seconds = bench::CpuSeconds([&] { stage.graphics.Prepare(*stage.camera); }, 20);
    bench::Report("render_prepare_steps", seconds / bench::ReferenceStepSeconds(), 0.5);
}

// 1,000 objects of 20 meshes in ten of the rooms' own materials, six of them with a texture of their own. Every pass
// counts: shadows, the two for ambient occlusion, and colour; the full-screen passes, which a picture has whatever it
// shows, are left out.
FIGURE(draw_calls) {
    Stage stage;
    stage.Add(sun);
    stage.camera->clear = Camera::Clear::Sky;
    Random random(1);
    std::vector<Shared<Mesh>> meshes;
    for (int i = 0; i < 20; ++i) {
        if (i % 3 == 0) meshes.push_back(LoadAsset<Mesh>("cube")->Copy());
        if (i % 3 == 1) meshes.push_back(MeshOf(shapes::Sphere(0.5f, 12 + i)));
        if (i % 3 == 2) meshes.push_back(MeshOf(shapes::Cylinder(0.4f, 0.3f, 1, 0.02f, 12 + i)));
    }
    std::vector<Shared<Material>> materials;
    for (const char* name :
         {"brass", "carpet", "clay", "concrete", "fabric-teal", "oak", "plaster", "steel", "tiles", "white"})
        materials.push_back(LoadAsset<Material>(fmt::format("materials/{}", name)));
    for (int i = 0; i < 1000; ++i)
        Scatter(random, meshes[random.Range(0, 20)], materials[random.Range(0, 10)], {0, 0, 25}, 10);
    stage.Picture();
    const GraphicsDevice::DrawCounts calls = stage.graphics.Device()->DrawCalls();
    bench::Report("draw_calls_1000_copies", static_cast<double>(calls.meshes), 250);
}

}  // namespace
}  // namespace engine
