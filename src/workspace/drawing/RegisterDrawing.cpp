#include "workspace/drawing/RegisterDrawing.h"

#include "workspace/drawing/BlockableTip.h"
#include "workspace/drawing/Board.h"
#include "workspace/drawing/ColorSelection.h"
#include "workspace/drawing/Draw.h"
#include "workspace/drawing/Drawer.h"
#include "workspace/drawing/InteractiveMenu.h"
#include "workspace/drawing/ScreenDrawing.h"
#include "workspace/drawing/Whiteboard.h"
#include "workspace/drawing/focus/WhiteboardFocus.h"

namespace Quendral::Orvane {

void RegisterDrawing(Registry& registry) {
    registry.Add<Draw, DrawController, SetupDraw, Board, ConfirmPanel>();
    registry.Add<Drawer, ColorSelection, BlockableTip, InteractiveMenu>();
    registry.Add<WhiteboardController, Whiteboard, DrawingPen, WhiteboardSpawner, DrawingPenSpawner>();
    registry.Add<ScreenDrawing, ScreenDrawSwitch>();
    registry.Add<DesktopFocus, DesktopFocusManager, FocusManager, ScreenSharingFocusManager>();
    registry.Add<WhiteboardFocusManager, ChangePenColorInFocusMode>();
}

}  // namespace Quendral::Orvane
