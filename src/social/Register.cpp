#include "social/Register.h"

#include "social/voice/Register.h"

namespace Orvane {

void RegisterSocial(engine::Registry& registry) {
    RegisterVoice(registry);
}

}  // namespace Orvane
