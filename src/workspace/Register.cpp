#include "workspace/Register.h"

#include "workspace/drawing/RegisterDrawing.h"

namespace Orvane {

void RegisterWorkspace(engine::Registry& registry) {
    Quendral::Orvane::RegisterDrawing(registry);
}

}  // namespace Orvane
