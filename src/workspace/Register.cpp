#include "workspace/Register.h"

#include "workspace/drawing/RegisterDrawing.h"
#include "workspace/editmode/RegisterEditMode.h"
#include "workspace/wall/RegisterWall.h"

namespace Orvane {

void RegisterWorkspace(engine::Registry& registry) {
    Quendral::Orvane::RegisterDrawing(registry);
    Quendral::Orvane::RegisterEditMode(registry);
    Quendral::Orvane::RegisterWall(registry);
}

}  // namespace Orvane
