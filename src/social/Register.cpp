#include "social/Register.h"

#include "social/chat/ChatController.h"
#include "social/chat/ChatDisplays.h"

namespace Orvane {

void RegisterSocial(Registry& registry) {
    registry.Add<ChatController, ChatNotificationDisplay, ConnectionStateDisplay, BoolVarToggleDisplay>();
    registry.Add<SetOnlineOfflineToggleGroup>();
}

}  // namespace Orvane
