/*
 * Gives peers a small set of drawing templates and moves pens to produce lines. The 2D templates
 * build on the 3D ones and override a few values. A test holds a pen down, calls DrawLine, lets
 * go, and then reads the result through Draws and WorldPoints.
 */
#include "support/workspace/DrawingSession.h"

#include "support/interaction/Interacting.h"
#include "workspace/drawing/RegisterDrawing.h"
#include "workspace/editmode/RegisterEditMode.h"

namespace Quendral::Orvane {

DrawingSession::DrawingSession()
    : TestSession([](Registry& registry) {
          support::RegisterUpToInteraction(registry);
          RegisterDrawing(registry);
          RegisterEditMode(registry);
      }) {
    AddFile("line.jsonc", R"({ "LineRenderer": { "worldSpace": false, "width": 0.01 } })");
    AddFile("draw-3d.jsonc", R"({ "NetworkObject": {}, "NetworkTransform": {},
        "Draw": { "linePrefab": "line", "pin": "Pin", "isBoardDrawing": false },
        "children": [{ "name": "Pin", "MeshRenderer": {}, "BoxCollider": { "size": 0.02 } }] })");
    AddFile("draw-2d.jsonc", R"({ "template": "draw-3d", "Draw": { "isBoardDrawing": true } })");
    AddFile("pen-3d.jsonc", R"({ "NetworkObject": {}, "Drawer": { "tip": "Tip", "drawPrefab": "draw-3d" },
        "children": [{ "name": "Tip", "position": [0, 0, 0.1] }] })");
    AddFile("pen-2d.jsonc", R"({ "template": "pen-3d", "Drawer": { "drawPrefab": "draw-2d" },
        "ColorSelection": { "colorList": ["#000000", "#d33", "#36c"] } })");
    AddFile("board.jsonc", R"({ "NetworkObject": {}, "children": [{ "name": "Frame", "children": [
        { "name": "Surface", "scale": [2, 1, 0.01], "Board": {}, "BoxCollider": { "trigger": true } }] }] })");
}

void DrawingSession::DrawLine(Drawer& pen, int points, Vec3 start, float spacing) {
    for (int i = 0; i < points; ++i) {
        // Subtracting the tip's offset puts the tip, not the pen, on the point, as long as the pen
        // is neither turned nor scaled. With the tip at z 0.1, start (0, 1, 0) and spacing 0.002,
        // point 3 puts the pen at (0.006, 1, -0.1).
        pen.Owner().SetPosition(start + Vec3{spacing * float(i), 0, 0} - pen.tip->LocalPosition());
        Step();
    }
}

std::vector<Ref<Draw>> DrawingSession::Draws(TestPeer& peer) {
    peer.Use();
    auto draws = FindAll<Draw>(Inactive::Include);
    // Sorting by object id gives tests a fixed order to index.
    std::ranges::sort(draws, {}, [](const Ref<Draw>& draw) { return draw->Owner().Id(); });
    return draws;
}

std::vector<Vec3> DrawingSession::WorldPoints(const Draw& draw) {
    std::vector<Vec3> points;
    for (const Ref<LineRenderer>& line : draw.Lines())
        for (const Vec3 point : line->points) points.push_back(line->Owner().TransformPoint(point));
    return points;
}

}  // namespace Quendral::Orvane
