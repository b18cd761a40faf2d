/*
 * Makes the chat, player list and emote components known to the registry, then lets voice and
 * screen sharing add their own. A new component type of these areas has to be added here to be
 * registered with them.
 */
#include "social/Register.h"

#include "social/chat/ChatController.h"
#include "social/chat/ChatDisplays.h"
#include "social/emotes/Emotes.h"
#include "social/players/SessionPlayerList.h"
#include "social/share/Register.h"
#include "social/voice/Register.h"

namespace Orvane {

void RegisterSocial(Registry& registry) {
    registry.Add<ChatController, ChatNotificationDisplay, ConnectionStateDisplay, BoolVarToggleDisplay>();
    registry.Add<SetOnlineOfflineToggleGroup, SessionPlayerList, PlayerInfo>();
    using namespace Emote;
    registry.Add<EmotesContainer, EmoteBehaviour, EmoteSpawner, EmoteListController, EmoteButtonBehaviour>();
    RegisterVoice(registry);
    RegisterScreenSharing(registry);
}

}  // namespace Orvane
