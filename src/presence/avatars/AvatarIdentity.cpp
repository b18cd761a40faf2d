#include "presence/avatars/AvatarDataManagement.h"
#include "rooms/players/LocalPlayer.h"

// Apart from the rest, so that only what chooses the local avatar needs the local player.
namespace Orvane {

void AvatarDataManagement::SetAvatarID(std::string_view id) {
    const std::string isolated = IsolateAvatarID(id);
    if (isolated.empty()) {
        Log::Error("Eligible Avatar ID could not be isolated from: \nID: {}", id);
        return;
    }
    Log::Info("AvatarDataManagement: the avatar is now {}", isolated);
    if (const Ref<LocalPlayer> player = LocalPlayer::Instance()) player->SetLocalAvatarIdentifier(isolated);
}

std::optional<std::string> AvatarDataManagement::GetAvatarID() {
    const Ref<LocalPlayer> player = LocalPlayer::Instance();
    if (!player || !player->localAppUser) return std::nullopt;
    return player->LocalAvatarIdentifier();
}

}  // namespace Orvane
