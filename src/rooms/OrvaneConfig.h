#pragma once

#include "rooms/Prelude.h"

namespace Orvane::Common {

/// The stored offline switch.
class OrvaneConfig : public Component {
public:
    static void Describe(Type<OrvaneConfig>& type);

    static constexpr const char* PPREF_OFFLINE_MODE = "Orvane.OfflineMode";
    static inline const Static<Ref<OrvaneConfig>> instance;

    /// The application always runs online, whatever is stored.
    static bool OfflineMode() { return false; }
    static void SetOfflineMode(bool value);

    bool offlineMode = false;

private:
    void OnCreate() override;
};

}  // namespace Orvane::Common
