/*
 * Draws an outline by adding a mask and a fill material to each renderer while enabled. OnCreate
 * finds the renderers, copies both materials and, if asked, stores smoothed normals in the meshes;
 * OnEnable and OnDisable then add and remove the materials. Settings reach the materials through
 * UpdateMaterialProperties, called by the setters, by a new configuration and by the pulse in
 * every frame. Smoothed normals come from the lists that Validate bakes, or are computed on
 * waking.
 */
#include "interaction/highlighting/Outline.h"

#include <map>

#include "engine/scene/content/Library.h"
#include "interaction/highlighting/HighlightingEffectConfiguration.h"

namespace Tavorin {

namespace {

// The depth tests that one mode gives to the mask and the fill material.
struct DepthTests {
    DepthTest mask, fill;
};

/// By `Outline::Mode`.
constexpr DepthTests depthTests[]{{DepthTest::Always, DepthTest::Always},
                                  {DepthTest::Always, DepthTest::LessOrEqual},
                                  {DepthTest::Always, DepthTest::Greater},
                                  {DepthTest::LessOrEqual, DepthTest::Always},
                                  {DepthTest::LessOrEqual, DepthTest::Greater}};

}  // namespace

void Outline::Describe(Type<Outline>& type) {
    type.Property("outlineMode", &Outline::OutlineMode, &Outline::SetOutlineMode);
    type.Property("outlineColor", &Outline::OutlineColor, &Outline::SetOutlineColor);
    type.Property("outlineWidth", &Outline::OutlineWidth, &Outline::SetOutlineWidth);
    type.Field("isPulsating", &Outline::isPulsating);
    type.Field("pulseRate", &Outline::pulseRate);
    type.Field("pulseColors", &Outline::pulseColors);
    type.Field("precomputeOutline", &Outline::precomputeOutline)
        .Header("Optional")
        .Tooltip(
            "On: the per-vertex calculations are made once and kept with the object. Off: they are made when it wakes, "
            "which may pause for large meshes.");
    type.Field("useSmoothNormals", &Outline::useSmoothNormals);
    type.Field("bakeKeys", &Outline::bakeKeys);
    type.Field("bakeValues", &Outline::bakeValues);
}

void Outline::SetOutlineMode(Mode value) {
    outlineMode = value;
    if (applySettersAtOnce) UpdateMaterialProperties();
}

void Outline::SetOutlineColor(Color value) {
    outlineColor = value;
    if (applySettersAtOnce) UpdateMaterialProperties();
}

void Outline::SetOutlineWidth(float value) {
    outlineWidth = value;
    if (applySettersAtOnce) UpdateMaterialProperties();
}

void Outline::Validate() {
    // The two lists belong together by index, so when their lengths differ both are dropped and
    // built anew. Lists that match and are not empty are kept as they are.
    if (!precomputeOutline || bakeKeys.size() != bakeValues.size()) {
        bakeKeys.clear();
        bakeValues.clear();
    }
    if (!precomputeOutline || !bakeKeys.empty()) return;
    bakeKeys = RigidMeshes();
    for (const Shared<Mesh>& mesh : bakeKeys) bakeValues.push_back({SmoothNormals(*mesh)});
}

void Outline::OnCreate() {
    renderers = FindRenderers();
    // Copies, so that colour, width and mode set here do not change the outlines of other objects.
    outlineMaskMaterial = LoadAsset<Material>("Materials/OutlineMask")->Copy();
    outlineFillMaterial = LoadAsset<Material>("Materials/OutlineFill")->Copy();
    if (useSmoothNormals) LoadSmoothNormals();
    UpdateMaterialProperties();
}

void Outline::OnEnable() {
    for (const Ref<Renderer>& renderer : renderers) {
        // The list dates from OnCreate, and a renderer may have gone since then.
        if (!renderer) continue;
        renderer->AddMaterial(outlineMaskMaterial);
        renderer->AddMaterial(outlineFillMaterial);
    }
    if (isPulsating) flashingCoroutine = StartRoutine(Pulse());
}

void Outline::OnDisable() {
    for (const Ref<Renderer>& renderer : renderers) {
        if (!renderer) continue;
        renderer->RemoveMaterial(outlineMaskMaterial);
        renderer->RemoveMaterial(outlineFillMaterial);
    }
    flashingCoroutine.Stop();
}

void Outline::UpdatePropertiesAndActivateOutline(const OutlineConfig& config) {
    // Writes the fields directly instead of using the setters, so the materials are updated once
    // at the end, even with applySettersAtOnce off.
    outlineColor = config.defaultColor;
    outlineMode = config.outlineMode;
    outlineWidth = config.outlineWidth;
    isPulsating = config.isPulsating;
    pulseColors = config.pulsColors;
    pulseRate = config.pulsRate;
    // Stopped even if the new settings pulsate too, so that two pulses never run side by side.
    flashingCoroutine.Stop();
    if (isPulsating && Owner().ActiveInHierarchy()) flashingCoroutine = StartRoutine(Pulse());
    UpdateMaterialProperties();
}

Routine Outline::Pulse() {
    while (isPulsating) {
        // A rate of 0 holds the pulse at the start of the gradient.
        const float position = pulseRate > 0 ? engine::PingPong(static_cast<float>(Time::Now()), pulseRate) : 0;
        outlineColor = pulseColors.Evaluate(position);
        UpdateMaterialProperties();
        co_await NextFrame();
    }
}

void Outline::UpdateMaterialProperties() {
    // Setters may run before OnCreate has made the materials; the values stay in the fields and
    // OnCreate applies them.
    if (!outlineFillMaterial) return;
    outlineFillMaterial->SetColor("_OutlineColor", outlineColor);
    const auto mode = static_cast<std::size_t>(outlineMode);
    // Guards the table lookup against a mode value outside the enum.
    if (mode >= std::size(depthTests)) return;
    outlineMaskMaterial->SetDepthTest(depthTests[mode].mask);
    outlineFillMaterial->SetDepthTest(depthTests[mode].fill);
    outlineFillMaterial->SetFloat("_OutlineWidth", outlineMode == Mode::SilhouetteOnly ? 0 : outlineWidth);
    outlineFillMaterial->SetFloat("_UseSmoothNormals", useSmoothNormals ? 1 : 0);
}

// Skinned meshes keep their own normals, which follow the bones.
std::vector<Shared<Mesh>> Outline::RigidMeshes() const {
    std::vector<Shared<Mesh>> meshes;
    for (const Ref<MeshRenderer>& renderer : GetComponentsInChildren<MeshRenderer>(Inactive::Include)) {
        const Shared<Mesh>& mesh = renderer->mesh;
        if (mesh && mesh->joints.empty() && std::ranges::find(meshes, mesh) == meshes.end()) meshes.push_back(mesh);
    }
    return meshes;
}

void Outline::LoadSmoothNormals() {
    for (const Shared<Mesh>& mesh : RigidMeshes()) {
        // The result is stored in the mesh itself, so objects that share a mesh do this work once.
        if (!mesh->smoothNormals.empty()) continue;
        // SmoothNormals reads a position for each normal, so the counts have to agree.
        if (mesh->normals.size() != mesh->positions.size()) {
            Log::Error(this, "Mesh is not readable, can't apply outline.");
            return;
        }
        mesh->smoothNormals = BakedOrComputedNormals(mesh);
        mesh->Commit();
    }
}

std::vector<Vec3> Outline::BakedOrComputedNormals(const Shared<Mesh>& mesh) const {
    if (const auto key = std::ranges::find(bakeKeys, mesh); key != bakeKeys.end()) {
        const std::vector<Vec3>& baked = bakeValues.at(key - bakeKeys.begin()).data;
        // A bake of another length was made from a different state of the mesh, so the normals are
        // computed afresh instead.
        if (baked.size() == mesh->normals.size()) return baked;
        Log::Warning(this, "Precomputed Outlines don't match the current mesh! Please update!");
    }
    return SmoothNormals(*mesh);
}

// Adds up the normals at each position, then gives every vertex there the same normalized sum. At
// a cube's corner the normals (1,0,0), (0,1,0) and (0,0,1) add up to (1,1,1), so all three
// vertices get about 0.577 on each axis. Positions must be exactly equal to count as shared.
std::vector<Vec3> Outline::SmoothNormals(const Mesh& mesh) {
    const auto place = [&](std::size_t i) {
        return std::array{mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z};
    };
    std::map<std::array<float, 3>, Vec3> sums;
    for (std::size_t i = 0; i < mesh.normals.size(); ++i) sums[place(i)] += mesh.normals[i];
    std::vector<Vec3> smooth;
    for (std::size_t i = 0; i < mesh.normals.size(); ++i) smooth.push_back(sums[place(i)].Normalized());
    return smooth;
}

}  // namespace Tavorin
