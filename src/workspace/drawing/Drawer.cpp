/*
 * Samples the tip of a held pen into networked drawings, spawning them as needed. Two loops share
 * the work: the network tick compares grab and use with `status` and starts, pauses or finishes a
 * drawing, while the late frame adds points to whatever `currentDraw` then is. `projectionBoard`
 * comes from trigger contacts and decides for a 2D pen whether it is in use and how hard it
 * presses. A pause ends a line but keeps the drawing; letting go of the pen finishes it.
 */
#include "workspace/drawing/Drawer.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Search.h"
#include "workspace/drawing/Board.h"
#include "workspace/drawing/Draw.h"
#include "workspace/objects/WorkspaceObject.h"
#include "workspace/persistence/WorkspaceController.h"

namespace Quendral::Orvane {

void Drawer::Describe(Type<Drawer>& type) {
    type.Base<NetworkComponent>();
    // The tip is dereferenced without a null check on every sample, so it has to be set.
    type.Field("tip", &Drawer::tip).Required();
    type.Field("drawPrefab", &Drawer::drawPrefab).Required();
    type.Field("grabbable", &Drawer::grabbable);
    type.Field("color", &Drawer::color);
    type.Field("drawingHandleOffsetPosition", &Drawer::drawingHandleOffsetPosition);
    type.Field("audioType", &Drawer::audioType);
    type.Field("drawingMinResolution", &Drawer::drawingMinResolution);
    type.Field("minAction", &Drawer::minAction);
    type.Field("minDrawnPressure", &Drawer::minDrawnPressure);
    type.Field("detectableProjectionBoardLayer", &Drawer::detectableProjectionBoardLayer);
    type.Field("projectionBoardPositiveProximityThresholds", &Drawer::projectionBoardPositiveProximityThresholds);
    type.Field("projectionBoardNegativeProximityThresholds", &Drawer::projectionBoardNegativeProximityThresholds);
    type.Field("feedback", &Drawer::feedback);
    type.Operation("ToggleScreenDrawer", &Drawer::ToggleScreenDrawer);
    // Its points are taken once the hands and the rig have moved the pen in this tick.
    type.Order(10);
}

void Drawer::OnCreate() {
    if (!grabbable) grabbable = GetComponent<Tavorin::Grabbable>();
}

void Drawer::OnStart() {
    mouse = FindFirst<Tavorin::TOV_Mouse_Controller>(Inactive::Include);
    if (!feedback) feedback = GetComponent<Feedback>();
}

// Read from the prefab's stored values, so it is known before any drawing has been spawned. If the
// `Draw` entry or its flag is absent, or is not a boolean, the pen counts as a 3D one.
bool Drawer::Is2DPen() const {
    if (!drawPrefab) return false;
    const Json* draw = drawPrefab->Root().values.Find("Draw");
    const Json* flag = draw && draw->IsObject() ? draw->Find("isBoardDrawing") : nullptr;
    return flag && flag->IsBool() && flag->AsBool();
}

float Drawer::UseValue() const {
    const Ref<Tavorin::TOV_Controller> hand = grabbable ? grabbable->interactor : nullptr;
    return hand ? hand->TriggerValue() : 0;
}

// `forceUse` skips the grab, spawn and authority tests alike, so callers that need a spawned pen
// must test that themselves.
bool Drawer::IsGrabbedByLocalPLayer() const {
    if (forceUse) return true;
    return IsGrabbed() && IsSpawned() && HasStateAuthority();
}

// Upper bounds are exclusive and lower ones inclusive, and zero is tested against the lower one.
// With the default z limits of 0.045 and -0.005, a tip at 0.02 or at -0.005 is inside and one at
// 0.045 is outside.
bool Drawer::IsInBox(Vec3 local, Vec3 positive, Vec3 negative) {
    const auto inside = [](float value, float upper, float lower) {
        return value > 0 ? value < upper : value >= lower;
    };
    return inside(local.x, positive.x, negative.x) && inside(local.y, positive.y, negative.y) &&
           inside(local.z, positive.z, negative.z);
}

Vec3 Drawer::TipInBoard() const {
    return projectionBoard->Owner().InverseTransformPoint(tip->Position());
}

bool Drawer::IsUsed() const {
    // Comes before `forceUse`, so a board that is being erased or moved also stops drawing with
    // the mouse.
    if (projectionBoard && (projectionBoard->isErasingMode || projectionBoard->isMovingMode)) return false;
    if (forceUse) return true;
    if (!Is2DPen()) return UseValue() > minAction;
    if (!projectionBoard) return false;
    return IsInBox(TipInBoard(), projectionBoardPositiveProximityThresholds,
                   projectionBoardNegativeProximityThresholds);
}

// A 2D pen presses fully at or above the board plane and fades to nothing at the negative limit.
// With that limit at -0.005, a z of -0.001 gives |(-0.005 + 0.001) / -0.005| = 0.8.
float Drawer::Pressure() const {
    if (forceUse) return 1;
    if (!Is2DPen()) return UseValue();
    if (!projectionBoard) return 0;
    const float z = TipInBoard().z;
    const float negative = projectionBoardNegativeProximityThresholds.z;
    return z > 0 ? 1 : std::abs((negative - z) / negative);
}

void Drawer::OnLateFrame() {
    if (IsGrabbedByLocalPLayer() && IsUsed() && canDraw) OnDrawing();
}

void Drawer::OnDrawing() {
    // Maps 0..1 onto `minDrawnPressure`..1, so light strokes stay visible: with 0.2, a pressure of
    // 0.5 becomes 0.6. With a factor in 0..1 the result also never equals the negative
    // `NEW_LINE_PRESSURE` marker.
    const float pressure = minDrawnPressure + (1 - minDrawnPressure) * std::clamp(Pressure(), 0.f, 1.f);
    const Vec3 position = tip->Position();
    // Compared with the last accepted position, not the last frame's, so slow movement adds up
    // until it passes the threshold.
    if (Distance(position, lastDrawingPosition) <= drawingMinResolution) return;
    lastDrawingPosition = position;
    if (currentDraw && !currentDraw->AddDrawingPoint(position, pressure)) ContinueInChainedDraw(position, pressure);
    if (feedback) feedback->PlaySound(audioType);
}

// Moves a stroke from a full drawing to a fresh one at the same pose. The last point is repeated
// there, so the line shows no gap.
void Drawer::ContinueInChainedDraw(Vec3 position, float pressure) {
    Draw& full = *currentDraw;
    const Pose pose = full.Owner().WorldPose();
    std::optional<std::pair<Vec3, float>> continuation;
    // The last entry has to be read before `PauseDrawing` puts an end marker behind it. If it
    // already is a marker, the stroke had just ended and there is nothing to join up with.
    if (!full.Lines().empty() && full.PointCount > 0) {
        const DrawPoint last = full.DrawPoints[full.PointCount - 1];
        if (last.drawPressure != Draw::NEW_LINE_PRESSURE)
            continuation = {full.LineToWorld(last.localPosition), last.drawPressure};
    }
    // Links go to the head of the chain, not to the drawing before: when A fills up and then B,
    // both B and C have A as `BaseDraw`.
    const Ref<Draw> first = full.FirstOfChain();
    full.PauseDrawing();
    CreateDrawAndSetCurrentDraw(pose.position, pose.rotation);
    if (!currentDraw) return;
    currentDraw->BaseDraw = first;
    if (continuation) currentDraw->AddDrawingPoint(continuation->first, continuation->second);
    currentDraw->AddDrawingPoint(position, pressure);
}

void Drawer::OnNetworkTick() {
    UpdateDrawerStatus();
}

// Acts on changes of state only, so holding the pen in use does not resume it again each tick. A
// pen that is grabbed but not yet used stays `NotGrabbed`, and letting it go then finishes
// nothing.
void Drawer::UpdateDrawerStatus() {
    // With the mouse a board pen draws only through the board itself, never through a grab.
    canDraw = !(Is2DPen() && mouse) || !mouse->grabbedBaseGrabbable;
    const bool local = IsGrabbedByLocalPLayer();
    const bool used = local && IsUsed();
    if (local && used) {
        if (status != Status::Drawing) {
            status = Status::Drawing;
            ResumeDrawing();
        }
    } else if (local) {
        if (status == Status::Drawing) {
            status = Status::DrawingPaused;
            PauseDrawing();
        }
    } else {
        // The pause goes first so that the open line gets its end marker before the drawing is
        // finished.
        if (status == Status::Drawing) PauseDrawing();
        if (status != Status::NotGrabbed) {
            FinishDraw();
            status = Status::NotGrabbed;
        }
    }
}

void Drawer::ResumeDrawing() {
    // A drawing left by an earlier pause is reused, so one grab can put several separate lines
    // into the same drawing.
    if (!currentDraw) CreateDrawAndSetCurrentDraw(tip->Position() + Vec3::up * drawingHandleOffsetPosition, Quat{});
    if (currentDraw) currentDraw->ResumeDrawing();
    if (feedback) feedback->PlaySound(audioType);
}

void Drawer::PauseDrawing() {
    if (currentDraw) currentDraw->PauseDrawing();
    if (feedback) feedback->PauseSound();
}

void Drawer::FinishDraw() {
    if (const Ref<Draw> draw = currentDraw) {
        draw->FinishDraw();
        if (draw->Lines().empty()) {
            // A drawing without a single line would leave only an empty object behind on the
            // network.
            Runner()->Despawn(draw->NetObject());
        } else if (projectionBoard) {
            draw->SetEraseable(projectionBoard->isErasingMode);
        }
    }
    currentDraw = nullptr;
    // Far away from everything, so the first sample of the next drawing always passes the distance
    // test.
    lastDrawingPosition = Vec3{1e9f, 1e9f, 1e9f};
    if (feedback) feedback->StopSound();
}

void Drawer::CreateDrawAndSetCurrentDraw(Vec3 position, Quat rotation) {
    Log::Info(this, "Create Draw ");
    // The spawn test is not redundant, as `forceUse` makes the grab test true by itself. On this
    // return `currentDraw` keeps its old value, whereas a failed spawn below sets it to null.
    if (!IsGrabbedByLocalPLayer() || !IsSpawned()) {
        Log::Error(this, "Draw should be spawned by drawer");
        return;
    }
    // The identity is assigned in `beforeSpawned`, so the object already has it when its spawned
    // callbacks run. Passing 0 asks for a new unique id.
    const Ref<NetworkObject> spawned = Runner()->Spawn(
        drawPrefab, {.pose = Pose{position, rotation},
                     .inputAuthority = Runner()->LocalPlayer(),
                     .beforeSpawned = [](NetworkObject& object) { PrepareWorkspaceComponent(object.Owner(), 0); }});
    currentDraw = spawned ? spawned->GetComponentInChildren<Draw>(Inactive::Include) : nullptr;
    if (!currentDraw) return;
    currentDraw->ChangeLineColor(color);
    if (projectionBoard) {
        currentDraw->ProjectionBoard = projectionBoard;
        // The drawing becomes a sibling of the board, not its child, and keeps its world pose so
        // that it does not jump.
        if (const Ref<SceneObject> parent = projectionBoard->Owner().Parent())
            currentDraw->Owner().SetParent(parent, Keep::WorldPose);
    }
}

void Drawer::PrepareWorkspaceComponent(SceneObject& object, std::uint32_t id) {
    const Ref<::Orvane::WorkspaceObject> workspaceObject = object.GetComponent<::Orvane::WorkspaceObject>();
    if (!workspaceObject) {
        Log::Warning(&object, "Nope, that doesn't work that way!");
        return;
    }
    workspaceObject->workspaceObjectId = id != 0 ? id : ::Orvane::WorkspaceController::GetNewUniqueId();
}

// Remembers the board last touched. There is no matching exit handler: leaving the board is
// noticed by the box test in `IsUsed`.
void Drawer::OnTriggerEnter(Collider& other) {
    if (!detectableProjectionBoardLayer.Contains(other.Owner().GetLayer())) return;
    const Ref<Board> board = other.Owner().GetComponentInParent<Board>();
    if (!board) return;
    const bool changed = board != projectionBoard;
    projectionBoard = board;
    // The drawing may have gone meanwhile, deleted by someone else.
    if (!currentDraw || !currentDraw->IsSpawned()) return;
    const Ref<Board> drawBoard = currentDraw->ProjectionBoard.Get();
    // A drawing without a board joins this one only if the pen already had it as its board. A
    // drawing that belongs to another board is finished instead, and the next `ResumeDrawing`
    // spawns a new one.
    if (!drawBoard && !changed) {
        currentDraw->ProjectionBoard = board;
    } else if (changed && drawBoard && drawBoard != board) {
        FinishDraw();
    }
}

}  // namespace Quendral::Orvane
