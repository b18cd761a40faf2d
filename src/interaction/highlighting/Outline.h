#pragma once

#include "engine/core/math/Curve.h"
#include "engine/render/Renderer.h"
#include "interaction/TagData.h"

namespace Tavorin {

struct OutlineConfig;

/// While enabled, draws a line around the renderers on and below its object.
class Outline : public Component {
public:
    enum class Mode { OutlineAll, OutlineVisible, OutlineHidden, OutlineAndSilhouette, SilhouetteOnly };

    struct ListVector3 {
        static void Describe(Type<ListVector3>& type) { type.Field("data", &ListVector3::data); }

        std::vector<Vec3> data;
    };

    static void Describe(Type<Outline>& type);

    void UpdatePropertiesAndActivateOutline(const OutlineConfig& config);

    Mode OutlineMode() const { return outlineMode; }
    void SetOutlineMode(Mode value);
    Color OutlineColor() const { return outlineColor; }
    void SetOutlineColor(Color value);
    float OutlineWidth() const { return outlineWidth; }
    void SetOutlineWidth(float value);
    const Gradient& PulseColor() const { return pulseColors; }
    void SetPulseColor(Gradient value) { pulseColors = std::move(value); }
    bool IsPulsating() const { return isPulsating; }
    void SetIsPulsating(bool value) { isPulsating = value; }
    /// Seconds from one end of the pulse to the other.
    float PulsRate() const { return pulseRate; }
    void SetPulsRate(float value) { pulseRate = value; }

    /// The mesh's normals, averaged wherever vertices share a position.
    static std::vector<Vec3> SmoothNormals(const Mesh& mesh);

    bool precomputeOutline = false;  ///< Works the smooth normals out as the file is read, not when the object wakes.
    bool useSmoothNormals = false;   ///< Closes the gaps that the line has at hard edges.

protected:
    void Validate() override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The renderers that get the line.
    virtual std::vector<Ref<Renderer>> FindRenderers() const { return GetComponentsInChildren<Renderer>(); }

    /// Whether the colour, width and mode setters reach the materials at once, or only at the next update or pulse.
    bool applySettersAtOnce = true;

private:
    std::vector<Shared<Mesh>> RigidMeshes() const;
    std::vector<Vec3> BakedOrComputedNormals(const Shared<Mesh>& mesh) const;
    void LoadSmoothNormals();
    void UpdateMaterialProperties();
    Routine Pulse();

    Mode outlineMode = Mode::OutlineAll;
    Color outlineColor = Color::white;
    float outlineWidth = 2;  ///< Pixels.
    bool isPulsating = false;
    float pulseRate = 0;  ///< Seconds from one colour to the other; 0 for none.
    Gradient pulseColors;
    std::vector<Shared<Mesh>> bakeKeys;
    std::vector<ListVector3> bakeValues;
    std::vector<Ref<Renderer>> renderers;
    Shared<Material> outlineMaskMaterial, outlineFillMaterial;
    RoutineHandle flashingCoroutine;
};

}  // namespace Tavorin
