#pragma once

#include "scenarios/electrical/tools/DesktopTools.h"

namespace engine {
class Animator;
}
namespace Tavorin {
class BaseGrabbable;
}

namespace Electrical {

/// What stripping and crimping pliers share: held, the jaws follow the trigger and a trigger press switches their jaw
/// volume on until the end of the next frame, so that the wire end it overlaps is prepared; at the desk a click
/// prepares the wire end under the mouse.
class WireEndPliers : public Component, public ITool {
public:
    void UseTool() override;
    void FullyCloseTool() override {}

protected:
    /// The jaw volume with its `ChangeWireEnd`.
    virtual Ref<SceneObject> JawVolume() const = 0;
    /// At a trigger press: switches the volume on and raises the tool's event.
    virtual void Use() = 0;
    virtual void PoseJaws(float trigger) = 0;
    /// Whether a use happened in the current frame.
    virtual bool& JustUsed() = 0;
    void Activate();

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnLateFrame() override;

    Ref<Tavorin::BaseGrabbable> baseGrabbable;

private:
    void Bind(const Ref<Tavorin::TOV_Controller>& controller);

    Ref<Tavorin::TOV_Controller> boundController;
};

/// Stripping pliers.
class ClippingTool : public WireEndPliers {
public:
    static constexpr float handleTurnAngle = 15;  ///< Degrees open at trigger 0.

    static void Describe(Type<ClippingTool>& type);

    void ClipWire();
    void FullyCloseTool() override;

    Ref<SceneObject> clippingPoint, leftHandle, rightHandle;
    SceneEvent<> OnClipWire;
    bool justClipped = false;

private:
    void OnCreate() override;
    Ref<SceneObject> JawVolume() const override { return clippingPoint; }
    void Use() override { ClipWire(); }
    void PoseJaws(float trigger) override;
    bool& JustUsed() override { return justClipped; }

    Quat defaultRotLeft, defaultRotRight;
};

/// Crimping pliers; their animation has the float "Closed".
class CrimpingTool : public WireEndPliers {
public:
    static void Describe(Type<CrimpingTool>& type);

    void CrimpWire();
    void FullyCloseTool() override;

    Ref<SceneObject> crimpingPoint;
    SceneEvent<> crimpWire;
    bool justCrimped = false;

private:
    void OnCreate() override;
    Ref<SceneObject> JawVolume() const override { return crimpingPoint; }
    void Use() override { CrimpWire(); }
    void PoseJaws(float trigger) override;
    bool& JustUsed() override { return justCrimped; }

    Ref<Animator> ownAnimator;
};

/// Cable cutters: held, a trigger press cuts the spool's wire where the blades meet; at the desk a click cuts it at the
/// point under the mouse. The cut point carries the `CutWireInitiator` that names the lines and the reach.
class CableCutter : public WireEndPliers {
public:
    static constexpr float cutPartTurnAngle = 15;  ///< Degrees open at trigger 0.

    static void Describe(Type<CableCutter>& type);

    void CheckForAWireToCut();
    void UseTool() override { CheckForAWireToCut(); }
    void FullyCloseTool() override;

    Ref<SceneObject> cutPoint, cutPartLeft, cutPartRight;

private:
    void OnCreate() override;
    Ref<SceneObject> JawVolume() const override { return nullptr; }
    void Use() override { CheckForAWireToCut(); }
    void PoseJaws(float trigger) override;
    bool& JustUsed() override { return justCut; }

    void Validate() override;

    Ref<MouseTool> mouseInteraction;
    bool justCut = false;
};

}  // namespace Electrical
