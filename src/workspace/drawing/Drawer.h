#pragma once

#include "engine/net/NetworkComponent.h"
#include "engine/scene/content/Template.h"
#include "engine/xr/Feedback.h"
#include "interaction/controllers/TOV_Mouse_Controller.h"
#include "interaction/grab/Grabbable.h"
#include "workspace/Prelude.h"

namespace Quendral::Orvane {

class Board;
class Draw;

/// Turns a held pen into strokes. A 3D pen draws in space while its trigger is pulled; a 2D pen draws while its tip is
/// in the thin box just over a `Board`, pressing harder the closer it comes.
class Drawer : public NetworkComponent {
public:
    enum class Status { NotGrabbed, DrawingPaused, Drawing };

    static void Describe(Type<Drawer>& type);

    /// The hand's trigger, 0..1.
    float UseValue() const;
    bool IsGrabbed() const { return grabbable && grabbable->IsGrabbed(); }
    bool IsGrabbedByLocalPLayer() const;
    bool CanDraw() const { return canDraw; }
    bool Is2DPen() const;
    bool IsUsed() const;
    /// 0..1.
    float Pressure() const;
    /// Where the tip lies in the in-use box of the board, in the board's frame.
    static bool IsInBox(Vec3 local, Vec3 positive, Vec3 negative);

    void PauseDrawing();
    void ResumeDrawing();
    void FinishDraw();
    void CreateDrawAndSetCurrentDraw(Vec3 position, Quat rotation);
    void ToggleScreenDrawer(bool state) { canDraw = state; }
    /// Gives a drawing that is being spawned its workspace identity.
    static void PrepareWorkspaceComponent(SceneObject& object, std::uint32_t id);

    Ref<SceneObject> tip;
    Shared<Template> drawPrefab;
    Ref<Draw> currentDraw;
    Ref<Tavorin::Grabbable> grabbable;
    Color color = Color::black;
    float drawingHandleOffsetPosition = 0.2f;  ///< Metres above the tip, where a new drawing's handle goes.
    std::string audioType = "3Dpen";
    bool forceUse = false;  ///< Set by drawing with the mouse: grabbed here, in use, at full pressure.
    bool canDraw = true;
    float drawingMinResolution = 0.001f;  ///< Metres the tip moves between two points.
    float minAction = 0.05f;              ///< Of the trigger's travel, 0..1.
    float minDrawnPressure = 0.2f;        ///< Factor of the line's full width.
    LayerMask detectableProjectionBoardLayer = LayerMask::all;
    Ref<Board> projectionBoard;
    Vec3 projectionBoardPositiveProximityThresholds{0.5f, 0.5f, 0.045f};     ///< Metres, in the board's own space.
    Vec3 projectionBoardNegativeProximityThresholds{-0.5f, -0.5f, -0.005f};  ///< Metres, in the board's own space.
    Status status = Status::NotGrabbed;
    Ref<Feedback> feedback;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnLateFrame() override;
    void OnNetworkTick() override;
    void OnTriggerEnter(Collider& other) override;

    void OnDrawing();
    void UpdateDrawerStatus();
    void ContinueInChainedDraw(Vec3 position, float pressure);
    Vec3 TipInBoard() const;

    Vec3 lastDrawingPosition{1e9f, 1e9f, 1e9f};  ///< Metres, in the world.
    Ref<Tavorin::TOV_Mouse_Controller> mouse;
};

}  // namespace Quendral::Orvane
