#pragma once

#include "support/net/TestSession.h"
#include "workspace/drawing/Draw.h"
#include "workspace/drawing/Drawer.h"

namespace Quendral::Orvane {

/// A session whose peers know small pens, drawings and a board: "pen-2d", "pen-3d", "draw-2d", "draw-3d", "board".
class DrawingSession : public TestSession {
public:
    DrawingSession();

    /// The pen draws wherever its tip is moved, at full pressure, as when the mouse draws on a board.
    static void HoldDown(Drawer& pen) { pen.forceUse = true; }
    /// One point a frame, a step of `spacing` metres along x.
    void DrawLine(Drawer& pen, int points, Vec3 start, float spacing = 0.002f);
    static void LetGo(Drawer& pen) { pen.forceUse = false; }

    /// The drawings as this peer sees them, first spawned first.
    static std::vector<Ref<Draw>> Draws(TestPeer& peer);
    /// All points of all lines of a drawing, in the world.
    static std::vector<Vec3> WorldPoints(const Draw& draw);
};

}  // namespace Quendral::Orvane
