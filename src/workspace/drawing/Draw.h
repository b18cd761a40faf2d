#pragma once

#include "common/Singleton.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/NetworkedCollections.h"
#include "engine/net/NetworkedRef.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/scene/content/Template.h"
#include "workspace/objects/Collaborators.h"

namespace Quendral::Orvane {

class Board;

/// One drawing made with a pen: a 2D drawing on a `Board`, or a 3D one in space. Its points live in networked state,
/// and every peer replays those it has not seen into local lines whose width follows the pen pressure.
///
/// A stroke longer than one drawing holds goes on in a new drawing whose `BaseDraw` is the first of the chain; the
/// chained ones follow the first, show no handle, and are deleted with it.
class Draw : public NetworkComponent, public ::Orvane::IDrawing {
public:
    static constexpr float NEW_LINE_PRESSURE = -1;
    static constexpr int capacity = 500;

    static void Describe(Type<Draw>& type);

    /// False when only the entry for the line end is left: the pen then goes on in a chained drawing.
    bool AddDrawingPoint(Vec3 worldPosition, float pressure);
    /// In the current line's frame. False when every entry is used.
    bool AddDataPoint(Vec3 localPosition, float pressure);
    /// Ends the current line with a marker that carries the colour it was drawn in.
    void AddLineEnd();
    void PauseDrawing() { AddLineEnd(); }
    void ResumeDrawing() {}
    static constexpr int MaxDrawPointCapacity() { return capacity; }

    /// On every peer: on the drawing peer when the pen is let go, elsewhere when the networked flag says so.
    void FinishDraw();
    /// The networked colour changes only with the state authority.
    void ChangeLineColor(Color color);
    /// These wait for the state authority up to 8 s, and then apply their local effects whatever the outcome.
    Task<> SetEraseable(bool state);
    Task<> SetMovable(bool state);
    void RefreshHandle();
    void SetPinPosition();

    /// False when the state authority did not come within 8 s; the drawing then stays.
    Task<bool> OnDeleteDraw();
    Task<bool> OnDeleteAllDrawsButton();
    /// Despawns this drawing and every live drawing chained to it.
    Task<bool> DeleteChain();
    void HandleOnForwardDeleteDraw();
    /// A click on the handle deletes the drawing while erasing is enabled.
    void OnPointerClick();

    const std::vector<Ref<LineRenderer>>& Lines() const { return lines; }
    bool EnableErasure() const { return enableErasure; }
    /// The drawing that this one continues, or itself.
    Ref<Draw> FirstOfChain();
    /// The point as stored, in the frame of the line it belongs to.
    Vec3 LineToWorld(Vec3 localPosition) const;

    // IDrawing
    ::Orvane::DrawProperties GetDrawProperties() const override;
    void RestoreDraw(const ::Orvane::DrawProperties& properties) override;
    bool IsErasedByMouseGrab() const override { return isBoardDrawing && enableErasure; }

    Networked<Color> CurrentColor;
    NetworkedRef<Board> ProjectionBoard;
    NetworkedRef<Draw> BaseDraw;
    Networked<int> PointCount;
    NetworkedArray<DrawPoint, capacity> DrawPoints;
    Networked<bool> DrawIsFinished;

    Shared<Template> linePrefab;
    std::vector<Ref<Renderer>> handleRenderers;
    Ref<SceneObject> pin;
    Ref<Collider> handleCollider;
    bool isBoardDrawing = false;

    Color HandleColor = Color::clear;
    Color ErasureColor{0.5f, 0.5f, 0.5f, 1};
    float minMovementSqr = 0.001f * 0.001f;  ///< Square metres.

private:
    friend class DrawController;

    void OnCreate() override;
    void OnSpawned() override;
    void OnDespawned() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnNetworkTick() override;
    void OnNetworkRender() override;
    void OnMouseDown() override { OnPointerClick(); }

    /// The stored count, as far as it can be trusted: a peer may send anything.
    int UsedPoints() const { return std::clamp(PointCount.Get(), 0, capacity); }
    void DrawLatestPoints();
    void LocalAddDataPoint(const DrawPoint& point);
    void LocalEndLine(Color color);
    void LocalAddDrawingPoint(const DrawPoint& point);
    void CreateLine();
    void OnDrawChange();
    void ExtendBoardRecording(Board& board);
    void UpdateHandleRotation();
    void ChangeHandleColor(Color color);
    void DisplayHandle(bool on);
    void ShowPin(bool on);
    void FollowBaseDraw(SceneObject& own, const SceneObject& base) const;
    SceneObject& Visual() const;
    std::vector<Ref<Draw>> LiveChain();

    bool enableErasure = false;
    std::vector<Ref<LineRenderer>> lines;
    Ref<LineRenderer> currentLine;
    std::vector<Vec3> drawingPoints;
    std::vector<float> drawingPressures;
    std::vector<float> drawingPathLength;
    Vec3 lastPoint;  ///< Metres, in the drawing's own space.
    int lastDrawnPointIndex = 0;
    Ref<Draw> previousBaseDraw;
    bool previousDrawIsFinished = false;
    Ref<Board> cachedProjectionBoard;
    Vec3 lastRecordedPosition;  ///< Metres, in the world.
    Ref<NetworkTransform> networkTransform;
};

/// Rebuilds the lines of every drawing when a room has loaded, and restores drawings from the snapshot.
class DrawController : public Singleton<DrawController> {
public:
    static void Describe(Type<DrawController>& type);

    void LoadDraws(const std::string& roomName);
    /// On the restoring peer, which holds the state authority, before the drawing's spawned callbacks.
    static void RestoreDraw(Draw& draw, ::Orvane::DrawProperties drawProperties);

    Ref<NetworkRunner> runner;

private:
    void OnCreate() override;
    void OnStart() override;
};

/// On a trigger collider of a drawing: a board drawing that is moved onto another board joins that board.
class SetupDraw : public Component {
public:
    static void Describe(Type<SetupDraw>& type);

    static void UpdateDraw(Draw& draw, Board& board);

private:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace Quendral::Orvane
