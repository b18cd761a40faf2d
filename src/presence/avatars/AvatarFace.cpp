/*
 * Turns shape names into mesh indices once, then reads and writes weights by tag through those
 * indices. OnFrame switches between open and closed eyes by the clock and writes weights only at a
 * switch, so values set from elsewhere stay until the next one.
 */
#include "presence/avatars/AvatarFace.h"

#include "engine/render/renderers/SkinnedMeshRenderer.h"

namespace Orvane {

void AvatarBlendShapeController::BlendShapeData::Describe(Type<BlendShapeData>& type) {
    type.Field("tag", &BlendShapeData::tag);
    type.Field("name", &BlendShapeData::name);
    type.Field("index", &BlendShapeData::index);
}

void AvatarBlendShapeController::Describe(Type<AvatarBlendShapeController>& type) {
    type.Field("blendshapes", &AvatarBlendShapeController::blendshapes);
    type.Field("blendshapeMesh", &AvatarBlendShapeController::blendshapeMesh);
    type.Field("enableEyeBlinking", &AvatarBlendShapeController::enableEyeBlinking);
    type.Field("blinkInterval", &AvatarBlendShapeController::blinkInterval);
    type.Field("blinkDuration", &AvatarBlendShapeController::blinkDuration);
    // ByName::Call reaches these by the names given here and needs an exact float, so 1.0f works
    // and 1 does not.
    type.Operation("SetOpenEyesValue", &AvatarBlendShapeController::SetOpenEyesValue);
    type.Operation("SetMouthOpenValue", &AvatarBlendShapeController::SetMouthOpenValue);
}

void AvatarBlendShapeController::Setup(Ref<SkinnedMeshRenderer> mesh) {
    // The mesh must be in place before the indices are looked up, as they are valid for that mesh
    // only. An empty one resets them all to -1.
    blendshapeMesh = std::move(mesh);
    Setup();
}

void AvatarBlendShapeController::Setup() {
    for (BlendShapeData& shape : blendshapes)
        shape.index = blendshapeMesh ? GetBlendshapeIndex(shape.name, *blendshapeMesh) : -1;
}

int AvatarBlendShapeController::GetBlendshapeIndex(std::string_view name, const SkinnedMeshRenderer& mesh) {
    return mesh.mesh ? mesh.mesh->FindBlendShape(name) : -1;
}

const AvatarBlendShapeController::BlendShapeData* AvatarBlendShapeController::Find(BlendShapeTag tag) const {
    // The first entry with the tag counts, even if it is unresolved and a later duplicate is not.
    // The pointer is into the vector and must not be kept across changes to it.
    const auto found = std::ranges::find(blendshapes, tag, &BlendShapeData::tag);
    return found == blendshapes.end() || found->index < 0 ? nullptr : &*found;
}

void AvatarBlendShapeController::SetBlendshape(BlendShapeTag tag, float value) {
    if (const BlendShapeData* shape = Find(tag); shape && blendshapeMesh)
        blendshapeMesh->SetBlendShapeWeight(shape->index, value);
}

float AvatarBlendShapeController::GetBlendshapeWeight(BlendShapeTag tag) const {
    const BlendShapeData* shape = Find(tag);
    return shape && blendshapeMesh ? blendshapeMesh->BlendShapeWeight(shape->index) : 0;
}

void AvatarBlendShapeController::SetOpenEyesValue(float value) {
    // The value is the weight of the closed shapes: 1 shuts the eyes and 0 opens them.
    SetBlendshape(BlendShapeTag::EYELEFTCLOSED, value);
    SetBlendshape(BlendShapeTag::EYERIGHTCLOSED, value);
}

void AvatarBlendShapeController::SetMouthOpenValue(float value) {
    SetBlendshape(BlendShapeTag::MOUTOPEN, value);
}

void AvatarBlendShapeController::OnFrame() {
    if (!blendshapeMesh || !enableEyeBlinking) return;
    const double now = Time::Now();
    // Both waits count from the moment of closing. With the defaults, eyes closed at 4.0 s open on
    // the first frame from 4.2 s and close again from 8.0 s.
    if (eyesAreOpen && now >= lastTimeBlinked + blinkInterval) {
        SetOpenEyesValue(1);
        eyesAreOpen = false;
        lastTimeBlinked = now;
    } else if (!eyesAreOpen && now >= lastTimeBlinked + blinkDuration) {
        SetOpenEyesValue(0);
        eyesAreOpen = true;
    }
}

void AvatarBlendShapeController::OnDisable() {
    // A blink cut short by disabling would otherwise leave the eyes shut. The flag is reset along
    // with the weights so that the next blink starts with a closing.
    SetOpenEyesValue(0);
    eyesAreOpen = true;
}

}  // namespace Orvane
