/*
 * Records a pen drawing as a networked list of points and turns it into line renderers on each
 * peer. AddDrawingPoint and AddLineEnd append to DrawPoints, and DrawLatestPoints replays what is
 * new from a cursor, both right after an append and in the network tick. A drawing with a BaseDraw
 * follows that drawing's pose. FinishDraw enters the first drawing in its board's list, and
 * deletion despawns the objects one by one. DrawController sets drawings up again after a room has
 * loaded, and SetupDraw hands a drawing to the board it touches.
 */
#include "workspace/drawing/Draw.h"

#include "common/RoomEvents.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Search.h"
#include "interaction/grab/Grabbable.h"
#include "sync/SharedAuthorityExtensions.h"
#include "workspace/drawing/Board.h"
#include "workspace/objects/Deletable.h"

namespace Quendral::Orvane {
namespace {

bool IsUnset(Color color) {
    return color.r * color.r + color.g * color.g + color.b * color.b + color.a * color.a < 1e-10f;
}

/// An entry that has not arrived yet reads as zeros.
bool IsUnreceived(const DrawPoint& point) {
    return point.drawPressure == 0 && point.localPosition.LengthSquared() < 1e-10f;
}

}  // namespace

void Draw::Describe(Type<Draw>& type) {
    type.Base<NetworkComponent>();
    type.Field("CurrentColor", &Draw::CurrentColor);
    type.Field("ProjectionBoard", &Draw::ProjectionBoard);
    type.Field("BaseDraw", &Draw::BaseDraw);
    type.Field("PointCount", &Draw::PointCount);
    type.Field("DrawPoints", &Draw::DrawPoints);
    type.Field("DrawIsFinished", &Draw::DrawIsFinished);
    type.Field("linePrefab", &Draw::linePrefab).Required();
    type.Field("handleRenderers", &Draw::handleRenderers);
    type.Field("pin", &Draw::pin);
    type.Field("handleCollider", &Draw::handleCollider);
    type.Field("isBoardDrawing", &Draw::isBoardDrawing);
    type.Operation("FinishDraw", &Draw::FinishDraw);
    type.Operation("RefreshHandle", &Draw::RefreshHandle);
}

void Draw::OnCreate() {
    networkTransform = GetComponent<NetworkTransform>();
    if (!handleCollider) handleCollider = GetComponentInChildren<Collider>(Inactive::Include);
    if (!pin) Log::Error(this, "pin is not set");
    // Comes after the collider lookup, because it switches the collider off along with the
    // renderers.
    DisplayHandle(false);
}

void Draw::OnSpawned() {
    if (const Ref<::Orvane::Deletable> deletable = GetComponent<::Orvane::Deletable>())
        deletable->OnForwardDelete.Subscribe(this, &Draw::HandleOnForwardDeleteDraw);
    Runner()->OnPlayerLeft.Subscribe(this,
                                     [this] { Sync::SharedAuthorityExtensions::EnsureHasStateAuthority(NetObject()); });
}

void Draw::OnDespawned() {
    if (const Ref<::Orvane::Deletable> deletable = GetComponent<::Orvane::Deletable>())
        deletable->OnForwardDelete.Unsubscribe(this, &Draw::HandleOnForwardDeleteDraw);
}

void Draw::OnDestroy() {
    // The board's picture loses the drawing.
    if (cachedProjectionBoard) ExtendBoardRecording(*cachedProjectionBoard);
}

SceneObject& Draw::Visual() const {
    return networkTransform ? networkTransform->InterpolationTarget() : Owner();
}

Vec3 Draw::LineToWorld(Vec3 localPosition) const {
    // Without a line the visual gives the same result, since CreateLine puts each line at the
    // visual's pose.
    return (currentLine ? currentLine->Owner() : Visual()).TransformPoint(localPosition);
}

bool Draw::AddDrawingPoint(Vec3 worldPosition, float pressure) {
    // Leaves one entry free for AddLineEnd. With a capacity of 100, the last point goes to index
    // 98 and 99 remains for the end marker.
    if (PointCount >= capacity - 1) return false;
    if (!currentLine) CreateLine();
    const Vec3 local = currentLine ? currentLine->Owner().InverseTransformPoint(worldPosition) : Vec3{};
    return AddDataPoint(local, pressure);
}

bool Draw::AddDataPoint(Vec3 localPosition, float pressure) {
    const int count = PointCount;
    if (count >= capacity || count < 0) return false;
    DrawPoints.Set(count, DrawPoint{false, localPosition, pressure});
    PointCount = count + 1;
    DrawLatestPoints();
    return true;
}

void Draw::AddLineEnd() {
    const Color color = CurrentColor;
    // The end marker carries the line's colour in its position, with r, g and b as x, y and z.
    // Alpha is not stored; the replay sets it to 1.
    AddDataPoint({color.r, color.g, color.b}, NEW_LINE_PRESSURE);
}

void Draw::DrawLatestPoints() {
    const int count = UsedPoints();
    // The cursor keeps points from being drawn twice: at 3 with 5 received points, indices 3 and 4
    // are drawn and the cursor ends at 5, so the next call draws nothing.
    for (int index = lastDrawnPointIndex; index < count; ++index) {
        const DrawPoint point = DrawPoints[index];
        if (IsUnreceived(point)) continue;
        LocalAddDataPoint(point);
        lastDrawnPointIndex = index + 1;
    }
}

void Draw::LocalAddDataPoint(const DrawPoint& point) {
    if (point.drawPressure == NEW_LINE_PRESSURE) {
        LocalEndLine({point.localPosition.x, point.localPosition.y, point.localPosition.z, 1});
    } else {
        LocalAddDrawingPoint(point);
    }
}

void Draw::LocalEndLine(Color color) {
    // The colour must be set while currentLine still points at the line; the next point then
    // starts a new one.
    ChangeLineColor(color);
    currentLine = nullptr;
    OnDrawChange();
}

void Draw::LocalAddDrawingPoint(const DrawPoint& point) {
    if (!currentLine) CreateLine();
    drawingPoints.push_back(point.localPosition);
    drawingPressures.push_back(point.drawPressure);
    currentLine->points = drawingPoints;
    if (drawingPathLength.empty()) {
        drawingPathLength.push_back(0);
    } else {
        drawingPathLength.push_back(drawingPathLength.back() + Distance(lastPoint, point.localPosition));
        const float total = drawingPathLength.back();
        Curve widths;
        // Each new point changes the total, so all keys are rebuilt. Segments of 1 and 3 give
        // lengths 0, 1 and 4 and keys at 0, 0.25 and 1, each with its point's pressure as the
        // value. A total of 0 puts them all at 0 instead of dividing by it.
        for (size_t i = 0; i < drawingPoints.size(); ++i)
            widths.keys.push_back({total > 0 ? drawingPathLength[i] / total : 0, drawingPressures[i]});
        currentLine->widthCurve = std::move(widths);
    }
    lastPoint = point.localPosition;
    OnDrawChange();
}

void Draw::CreateLine() {
    drawingPoints.clear();
    drawingPressures.clear();
    drawingPathLength.clear();
    SceneObject& visual = Visual();
    const Ref<SceneObject> line = Instantiate(linePrefab, {.parent = visual, .pose = visual.WorldPose()});
    currentLine = line->GetComponent<LineRenderer>();
    lines.push_back(currentLine);
    ChangeLineColor(CurrentColor);
}

void Draw::ChangeLineColor(Color color) {
    if (IsSpawned() && HasStateAuthority()) CurrentColor = color;
    // HandleColor is filled once, so later lines in other colours don't change the handle.
    if (IsUnset(HandleColor)) HandleColor = color;
    if (currentLine) currentLine->SetColors(color, color);
}

void Draw::OnDrawChange() {
    if (!isBoardDrawing || !IsSpawned()) return;
    if (const Ref<Board> board = ProjectionBoard.Get()) ExtendBoardRecording(*board);
}

void Draw::ExtendBoardRecording(Board& board) {
    board.ActivateBoard();
    // Kept so that OnDestroy can still reach the board without reading networked state.
    cachedProjectionBoard = board;
}

void Draw::OnFrame() {
    if (!isBoardDrawing || !IsSpawned()) return;
    const Vec3 position = Visual().Position();
    // The board's camera renders on request, so a moved drawing has to ask for it.
    // lastRecordedPosition changes only past the threshold, so slow drift adds up until it counts.
    if ((position - lastRecordedPosition).LengthSquared() <= minMovementSqr) return;
    if (const Ref<Board> board = ProjectionBoard.Get()) ExtendBoardRecording(*board);
    lastRecordedPosition = position;
}

void Draw::OnNetworkTick() {
    const Ref<Draw> base = BaseDraw.Get();
    if (base) FollowBaseDraw(Owner(), base->Owner());
    DrawLatestPoints();
    if (base != previousBaseDraw) {
        previousBaseDraw = base;
        RefreshHandle();
    }
    // Peers that did not call FinishDraw themselves get here through the networked flag. The
    // caller can come here as well, so FinishDraw has to stand being run twice; its search in
    // drawList prevents a second entry.
    if (DrawIsFinished != previousDrawIsFinished) {
        Log::Info(this, "DrawIsFinished changed");
        previousDrawIsFinished = DrawIsFinished;
        if (previousDrawIsFinished) FinishDraw();
        RefreshHandle();
    }
}

void Draw::OnNetworkRender() {
    // The tick moves the real transform and this moves the interpolated one, so the visible lines
    // stay with the base between ticks.
    if (const Ref<Draw> base = BaseDraw.Get()) FollowBaseDraw(Visual(), base->Visual());
}

void Draw::FollowBaseDraw(SceneObject& own, const SceneObject& base) const {
    own.SetWorldPose(base.WorldPose());
}

Ref<Draw> Draw::FirstOfChain() {
    Ref<Draw> first = this;
    // A chain cannot loop through live drawings, but a peer may write anything.
    for (int step = 0; step < 64 && first->BaseDraw.Get(); ++step) first = first->BaseDraw.Get();
    return first;
}

void Draw::FinishDraw() {
    const Ref<Draw> base = IsSpawned() ? BaseDraw.Get() : nullptr;
    Log::Info(this, "Draw: FinishDraw is BaseDraw? {}", base ? "False" : "True");
    if (!IsSpawned()) return;
    if (!DrawIsFinished) DrawIsFinished = true;
    const Ref<Board> board = ProjectionBoard.Get();
    if (!board) {
        SetEraseable(true);
        ShowPin(true);
    } else {
        SetEraseable(board->isErasingMode);
        ShowPin(board->isMovingMode || board->isErasingMode);
    }
    // The base repeats these steps, on up to the first drawing, and that one alone goes on to the
    // board's list and the new parent.
    if (base) {
        base->FinishDraw();
        return;
    }
    if (!board) return;
    if (!lines.empty() && std::ranges::find(board->drawList, Ref<Draw>(this)) == board->drawList.end())
        board->drawList.emplace_back(this);
    // The drawing becomes a sibling of the board, so it moves with their common parent.
    if (const Ref<SceneObject> parent = board->Owner().Parent()) Owner().SetParent(parent, Keep::WorldPose);
    SetPinPosition();
}

void Draw::SetPinPosition() {
    if (pin && !drawingPoints.empty()) pin->SetLocalPosition(drawingPoints.front());
}

void Draw::UpdateHandleRotation() {
    const Ref<Board> board = ProjectionBoard.Get();
    if (!pin || !board) return;
    // Turns the pin so that its up axis points against the board's forward axis; once it is
    // aligned, another call changes nothing.
    pin->SetRotation(Quat::FromTo(pin->Up(), -board->Owner().Forward()) * pin->Rotation());
}

void Draw::ChangeHandleColor(Color color) {
    for (const Ref<Renderer>& renderer : handleRenderers)
        if (renderer) renderer->OwnMaterial()->SetColor(color.WithAlpha(0.6f));
}

// The collider follows the renderers, so a hidden handle can't be hit.
void Draw::DisplayHandle(bool on) {
    for (const Ref<Renderer>& renderer : handleRenderers)
        if (renderer) renderer->SetEnabled(on);
    if (handleCollider) handleCollider->SetEnabled(on);
}

void Draw::ShowPin(bool on) {
    // A chained drawing moves with the first one, which carries the only handle.
    DisplayHandle(on && !(IsSpawned() && BaseDraw.Get()));
}

void Draw::RefreshHandle() {
    if (!IsSpawned()) return;
    if (DrawIsFinished) {
        ChangeHandleColor(enableErasure ? ErasureColor : HandleColor);
        UpdateHandleRotation();
        // On a board the handles show only while its drawings are being moved or erased.
        const Ref<Board> board = ProjectionBoard.Get();
        DisplayHandle(!board || board->isMovingMode || board->isErasingMode);
    }
    // Has to come last, since the block above may just have shown the handle of a chained drawing.
    if (BaseDraw.Get()) DisplayHandle(false);
}

Task<> Draw::SetEraseable(bool state) {
    co_await WaitForStateAuthority(NetObject());
    // The drawing may have been destroyed during the wait, so this test comes before any member is
    // written.
    if (IsDestroyed()) co_return;
    enableErasure = state;
    ChangeHandleColor(state ? ErasureColor : HandleColor);
    ShowPin(state);
}

Task<> Draw::SetMovable(bool state) {
    co_await WaitForStateAuthority(NetObject());
    if (IsDestroyed()) co_return;
    ShowPin(state);
}

void Draw::OnPointerClick() {
    if (!enableErasure || !IsSpawned()) return;
    NetObject()->RequestStateAuthority();
    if (const Ref<Board> board = ProjectionBoard.Get()) std::erase(board->drawList, Ref<Draw>(this));
    OnDeleteDraw();
}

void Draw::HandleOnForwardDeleteDraw() {
    OnDeleteDraw();
}

Task<bool> Draw::OnDeleteDraw() {
    if (!co_await WaitForStateAuthority(NetObject())) {
        Log::Warning(this, "Failed to get Authority!");
        co_return false;
    }
    co_await DeleteChain();
    co_return true;
}

Task<bool> Draw::OnDeleteAllDrawsButton() {
    co_await OnDeleteDraw();
    co_return true;
}

// Lists this drawing first and then the spawned ones whose BaseDraw points directly at it;
// DeleteChain relies on that order.
std::vector<Ref<Draw>> Draw::LiveChain() {
    std::vector<Ref<Draw>> chain{this};
    for (const Ref<Draw>& other : FindAll<Draw>(Inactive::Include))
        if (other != this && other->IsSpawned() && other->BaseDraw.Get() == this) chain.push_back(other);
    return chain;
}

Task<bool> Draw::DeleteChain() {
    // The last round despawns the drawing this coroutine belongs to, so what is needed afterwards
    // is copied into locals first.
    const Ref<NetworkRunner> runner = Runner();
    const Ref<Board> board = cachedProjectionBoard;
    const Ref<Draw> self = this;
    std::vector<Ref<NetworkObject>> objects;
    for (const Ref<Draw>& draw : LiveChain()) objects.push_back(draw->NetObject());
    // Backwards, so the drawings that follow this one go before it does.
    for (auto object = objects.rbegin(); object != objects.rend(); ++object) {
        if (!co_await WaitForStateAuthority(*object)) continue;
        runner->Despawn(*object);
        while (*object) co_await NextFrame();
    }
    if (board) co_await board->DeleteDrawFromList(self);
    co_return true;
}

::Orvane::DrawProperties Draw::GetDrawProperties() const {
    ::Orvane::DrawProperties properties;
    properties.isInitialized = true;
    properties.CurrentColor = "#" + CurrentColor.Get().ToHex();
    // Copies just the used part of the array, so the stored count and the stored points agree.
    properties.PointCount = UsedPoints();
    properties.DrawPoints.assign(DrawPoints.begin(), DrawPoints.begin() + properties.PointCount);
    return properties;
}

void Draw::RestoreDraw(const ::Orvane::DrawProperties& properties) {
    DrawController::RestoreDraw(*this, properties);
}

void DrawController::Describe(Type<DrawController>& type) {
    type.Field("runner", &DrawController::runner);
}

void DrawController::OnCreate() {
    Singleton::OnCreate();
    // A second controller must not subscribe, or each drawing would be set up twice after a load.
    if (!IsInstance()) return;
    ::Orvane::RoomEvents::OnRoomLoaded().Subscribe(this, &DrawController::LoadDraws);
}

void DrawController::OnStart() {
    if (!runner) runner = FindFirst<NetworkRunner>(Inactive::Include);
}

void DrawController::LoadDraws(const std::string&) {
    for (const Ref<Draw>& draw : FindAll<Draw>(Inactive::Include)) {
        if (!draw->IsSpawned()) continue;
        // Each point becomes a line once on each peer: the replay cursor has seen those already drawn.
        draw->DrawLatestPoints();
        // Needs the replay above, because the pin goes to the first point of the drawn line.
        if (const Ref<Board> board = draw->ProjectionBoard.Get()) SetupDraw::UpdateDraw(*draw, *board);
    }
}

void DrawController::RestoreDraw(Draw& draw, ::Orvane::DrawProperties properties) {
    draw.ChangeLineColor(Color::Parse(properties.CurrentColor).value_or(Color::black));
    draw.DrawIsFinished = true;
    if (properties.PointCount > Draw::capacity) {
        Log::Warning(&draw, "Maximum supported Drawpoint length exceeded! Not all drawpoints could be restored.");
        properties.PointCount = Draw::capacity;
    }
    // A stored count may say more than the record holds.
    const int count = std::clamp(properties.PointCount, 0, int(properties.DrawPoints.size()));
    // A stored count of 10 with 7 points in the record gives 7, and a negative one gives 0.
    draw.PointCount = count;
    for (int index = 0; index < count; ++index) {
        draw.LocalAddDataPoint(properties.DrawPoints[index]);
        draw.DrawPoints.Set(index, properties.DrawPoints[index]);
    }
    // The loop has drawn these points already; without moving the cursor the next tick would draw
    // them again.
    draw.lastDrawnPointIndex = count;
    if (const Ref<Tavorin::Grabbable> grabbable = draw.GetComponent<Tavorin::Grabbable>())
        grabbable->SetIsInteractable(true);
    // A drawing without a board gets a thin box at its first point; SetupDraw::UpdateDraw removes
    // it once a board takes the drawing.
    if (!draw.ProjectionBoard.Get() && !draw.drawingPoints.empty()) {
        draw.Owner().AddComponent<BoxCollider>([&](BoxCollider& box) {
            box.SetSize({1, 0.001f, 0.001f});
            box.SetCenter(draw.drawingPoints.front());
        });
    }
}

void SetupDraw::Describe(Type<SetupDraw>&) {}

void SetupDraw::UpdateDraw(Draw& draw, Board& board) {
    draw.SetPinPosition();
    draw.SetEraseable(board.isErasingMode);
    draw.RefreshHandle();
    if (const Ref<SceneObject> parent = board.Owner().Parent()) draw.Owner().SetParent(parent, Keep::WorldPose);
    if (std::ranges::find(board.drawList, Ref<Draw>(draw)) == board.drawList.end()) board.drawList.emplace_back(draw);
    if (const Ref<BoxCollider> box = draw.GetComponent<BoxCollider>()) box->Remove();
}

void SetupDraw::OnTriggerEnter(Collider& other) {
    const Ref<Board> board = other.Owner().GetComponent<Board>();
    const Ref<Draw> draw = GetComponentInParent<Draw>();
    if (!board || !draw || !draw->IsSpawned() || board == draw->ProjectionBoard.Get()) return;
    // Taken off the old board before ProjectionBoard changes, as that field is the way to find it.
    if (const Ref<Board> old = draw->ProjectionBoard.Get()) std::erase(old->drawList, draw);
    draw->ProjectionBoard = board;
    // Follows the assignment, because RefreshHandle reads the new board from ProjectionBoard.
    UpdateDraw(*draw, *board);
}

}  // namespace Quendral::Orvane
