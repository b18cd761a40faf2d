/*
 * Registers the component types for voice chat, zones and their displays with the engine's
 * registry, including the engine's own voice types.
 */
#include "social/voice/Register.h"

#include "engine/voice/Register.h"
#include "social/voice/ChatBubble.h"
#include "social/voice/DynamicAudioGroupMember.h"
#include "social/voice/DynamicZones.h"
#include "social/voice/RecorderSwitches.h"
#include "social/voice/VoiceDisplays.h"
#include "social/voice/ZoneAudioInterestChanger.h"

namespace Orvane {

void RegisterVoice(engine::Registry& registry) {
    engine::RegisterVoice(registry);
    using namespace XR::Zone;
    registry.Add<Zone, ZoneManager, ZoneUser, ZoneAudioInterestChanger, InitialAudioInterestGroup>();
    registry.Add<DynamicAudioGroupMember>();
    using namespace XR::DynamicZones;
    // The using directives stay in force to the end of the function, so an unqualified name that
    // exists in two of these namespaces would be ambiguous from here on.
    registry.Add<Managers, DynamicZonesPool, DynamicZone, DynamicZoneSource, DynamicZoneAudioFeedback>();
    using namespace Voice;
    registry.Add<MuteRecorder, SwitchToGlobalZone, MicrophoneDisplay, OrvaneVoiceVisualizer>();
    registry.Add<MuteButtonVisibilityController, AudioZoneSpawner, XR::DynamicZones::ChatBubble>();
}

}  // namespace Orvane
