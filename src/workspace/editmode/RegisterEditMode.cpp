#include "workspace/editmode/RegisterEditMode.h"

#include "workspace/editmode/MouseOverInteractiveObject.h"
#include "workspace/objects/Deletable.h"

namespace Quendral::Orvane {

void RegisterEditMode(Registry& registry) {
    registry.Add<::Orvane::Deletable, ::Orvane::DeleteHandler, MouseOverInteractiveObject>();
}

}  // namespace Quendral::Orvane
