/*
 * Keeps one component as the live copy of a stored switch: the first one created registers itself
 * and reads the preference, and SetOfflineMode writes to both.
 */
#include "rooms/OrvaneConfig.h"

#include "engine/core/storage/Preferences.h"

namespace Orvane::Common {

void OrvaneConfig::Describe(Type<OrvaneConfig>& type) {
    type.Field("offlineMode", &OrvaneConfig::offlineMode);
    type.Operation("SetOfflineMode", +[](OrvaneConfig&, bool value) { SetOfflineMode(value); });
}

void OrvaneConfig::OnCreate() {
    if (instance()) {
        Owner().Destroy();
        return;
    }
    instance() = this;
    offlineMode = Preferences::GetInt(PPREF_OFFLINE_MODE) == 1;
}

void OrvaneConfig::SetOfflineMode(bool value) {
    Log::Info("SetOfflineMode to: {}", value ? "True" : "False");
    // Without an instance the preference is still written, and the next one created reads it.
    if (instance()) instance()->offlineMode = value;
    Preferences::SetInt(PPREF_OFFLINE_MODE, value ? 1 : 0);
    Preferences::Save();
}

}  // namespace Orvane::Common
