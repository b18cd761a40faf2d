#pragma once

#include "common/Prelude.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace Orvane {

/// Blinks the avatar's eyes at a steady rhythm through the model's blend shapes, and sets the eye and mouth shapes
/// for whatever else wants to move them.
class AvatarBlendShapeController : public Component {
public:
    enum class BlendShapeTag : std::int32_t { EYELEFTCLOSED = 0, EYERIGHTCLOSED = 1, MOUTOPEN = 2 };
    struct BlendShapeData {
        static void Describe(Type<BlendShapeData>& type);

        BlendShapeTag tag = BlendShapeTag::EYELEFTCLOSED;
        std::string name;  ///< In the mesh.
        int index = -1;    ///< In the mesh; -1 while unresolved or missing.
        bool operator==(const BlendShapeData&) const = default;
    };

    static void Describe(Type<AvatarBlendShapeController>& type);

    /// Drives this renderer's shapes from now on.
    void Setup(Ref<SkinnedMeshRenderer> mesh);
    /// Finds each shape's index by its name.
    void Setup();
    static int GetBlendshapeIndex(std::string_view name, const SkinnedMeshRenderer& mesh);
    /// 0..1. A shape that the mesh lacks is left alone and reads 0.
    void SetBlendshape(BlendShapeTag tag, float value);
    float GetBlendshapeWeight(BlendShapeTag tag) const;
    void SetOpenEyesValue(float value);
    void SetMouthOpenValue(float value);

    std::vector<BlendShapeData> blendshapes{{BlendShapeTag::EYELEFTCLOSED, "eyeBlinkLeft", -1},
                                            {BlendShapeTag::EYERIGHTCLOSED, "eyeBlinkRight", -1},
                                            {BlendShapeTag::MOUTOPEN, "mouthOpen", -1}};
    Ref<SkinnedMeshRenderer> blendshapeMesh;
    bool enableEyeBlinking = true;
    float blinkInterval = 4;     ///< Seconds from one closing to the next.
    float blinkDuration = 0.2f;  ///< Seconds the eyes stay closed.
    double lastTimeBlinked = 0;  ///< Seconds.
    bool eyesAreOpen = true;

private:
    void OnStart() override { Setup(); }
    void OnFrame() override;
    void OnDisable() override;

    const BlendShapeData* Find(BlendShapeTag tag) const;
};

}  // namespace Orvane
