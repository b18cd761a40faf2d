/*
 * Shows short-lived emotes at a player on every peer and builds the menu buttons that trigger
 * them. A click passes the cooldown in EmoteListController, then leaves as a remote call through
 * the local player's EmoteSpawner. Only the emote's name is sent, and each peer looks it up in its
 * own language's container, so names must agree between the sets. The spawner places the prefab
 * and hands picture and clip to EmoteBehaviour, which animates and finally destroys the object.
 */
#include "social/emotes/Emotes.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/Localization.h"
#include "engine/scene/Search.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "presence/avatars/AvatarRig.h"
#include "presence/desktop/PlayerViewChanger.h"
#include "rooms/players/LocalPlayer.h"
#include "rooms/players/OrvanePlayer.h"

namespace Orvane::Emote {
namespace {

std::string LanguageCode() {
    return Localization::Current() == Language::German ? "de" : "en";
}

}  // namespace

void Emote::Describe(Type<Emote>& type) {
    type.Field("name", &Emote::name);
    type.Field("label", &Emote::label);
    type.Field("image", &Emote::image);
    type.Field("sound", &Emote::sound);
}

void EmotesContainer::Describe(Type<EmotesContainer>& type) {
    type.Field("languageCode", &EmotesContainer::languageCode);
    type.Field("emotes", &EmotesContainer::emotes);
}

// Null entries are skipped while matching, but the fallback returns the first entry as it is, so
// callers test the result even for a filled list.
Shared<EmotesContainer> EmotesContainer::ForCurrentLanguage(const std::vector<Shared<EmotesContainer>>& containers) {
    const std::string code = LanguageCode();
    for (const auto& container : containers)
        if (container && container->languageCode == code) return container;
    if (containers.empty()) return nullptr;
    Log::Warning("No emote container found for language {}. Using fallback.", code);
    return containers.front();
}

// The pointer leads into this container's vector, so it holds only while the container lives and
// emotes is not changed. The first of several equal names wins.
const Emote* EmotesContainer::Find(const std::string& name) const {
    const auto found = std::ranges::find(emotes, name, &Emote::name);
    return found == emotes.end() ? nullptr : &*found;
}

// The floating emote

void EmoteBehaviour::Describe(Type<EmoteBehaviour>& type) {
    type.Field("image", &EmoteBehaviour::image);
    type.Field("aSource", &EmoteBehaviour::aSource);
    type.Field("lifetime", &EmoteBehaviour::lifetime).Header("Behaviour").Unit("s");
    type.Field("yPosOverLifetime", &EmoteBehaviour::yPosOverLifetime);
    type.Field("zRotationOverLifetime", &EmoteBehaviour::zRotationOverLifetime);
    type.Field("scaleOverLifetime", &EmoteBehaviour::scaleOverLifetime);
}

// Call this after the object has been placed, because its current position becomes the base from
// which OnFrame computes the rise.
void EmoteBehaviour::StartEmote(const ui::Sprite& sprite, Shared<AudioClip> clip) {
    emote = sprite;
    aClip = std::move(clip);
    if (image) image->sprite = emote;
    if (aSource) aSource->clip = aClip;
    startPos = Owner().Position();
    // OnFrame reads a start time of zero or less as not started, so a start at time 0 is lifted to
    // a tiny positive value.
    startTime = std::max(float(Time::Now()), 1e-6f);
    PlayEmote();
}

void EmoteBehaviour::PlayEmote() {
    if (aSource && aClip) aSource->Play();
}

void EmoteBehaviour::OnFrame() {
    if (startTime <= 0) return;
    // With the default lifetime of 5 s, 2.5 s after the start gives 0.5. The default scale curve
    // reaches full size at 0.1, which is 0.5 s, and begins to shrink at 0.85, which is 4.25 s.
    evaluationPos = (float(Time::Now()) - startTime) / lifetime;
    if (evaluationPos > 1) return Owner().Destroy();
    const float scale = scaleOverLifetime.Evaluate(evaluationPos);
    Owner().SetLocalScale({scale, scale, scale});
    // The height is added to the stored start position, not to the current one, so frames do not
    // add up and the rise does not depend on the frame rate.
    Owner().SetPosition(startPos + Vec3::up * yPosOverLifetime.Evaluate(evaluationPos));
    if (const auto camera = Camera::Main()) Owner().LookAt(camera->Owner().Position(), Vec3::up);
    // Turned about its world forward vector taken as a local axis, as the emote's curves were drawn for.
    const Vec3 axis = Owner().Forward();
    Owner().SetLocalRotation(Owner().LocalRotation() *
                             Quat::AngleAxis(zRotationOverLifetime.Evaluate(evaluationPos), axis));
}

// The player's spawner

void EmoteSpawner::Describe(Type<EmoteSpawner>& type) {
    type.Field("languageContainers", &EmoteSpawner::languageContainers);
    type.Field("emotePrefab", &EmoteSpawner::emotePrefab).Required();
    type.Field("labelOffset", &EmoteSpawner::labelOffset);
    DescribeRemoteCall(type, &EmoteSpawner::RpcSpawnEmote, CallTo::All, CallFrom::InputAuthority);
}

void EmoteSpawner::RpcSpawnEmote(const std::string& name) {
    const auto container = CurrentContainer();
    if (!container) return Log::Error("No emote container available!");
    const Emote* emote = container->Find(name);
    if (!emote) return Log::Error("Emote '{}' not found in container for language {}", name, LanguageCode());
    if (!emotePrefab) return;

    const Ref<SceneObject> made = Instantiate(emotePrefab);
    // This must run before the placement below: it also fills avatarToPlayerRig, which decides
    // between the rig's own offset and labelOffset.
    const Pose head = HeadReference();
    if (!mainCam)
        if (const auto camera = Camera::Main()) mainCam = &camera->Owner();
    // This branch is for the sender's own first-person view: the emote goes 0.4 m ahead of the
    // eyes in VR and 0.2 m on the desktop. Other peers, and a sender in another view, get it above
    // the head.
    if (HasInputAuthority() && SeesThroughOwnEyes() && mainCam) {
        const bool vr = LocalPlayer::IsVRUSer();
        const SceneObject& eye = *mainCam;
        made->SetPosition(eye.Position() + eye.Forward() * (vr ? 0.4f : 0.2f));
        if (const auto canvas = made->GetComponentInChildren<ui::Canvas>(Inactive::Include)) {
            const float scale = vr ? 0.5f : 0.3f;
            // The factor multiplies the prefab's canvas scale, so 0.01 becomes 0.005 in VR and
            // 0.003 on the desktop. The emote object's own scale would not do, as OnFrame
            // overwrites it.
            canvas->Owner().SetLocalScale(canvas->Owner().LocalScale() * scale);
        }
    } else {
        made->SetPosition(head.position +
                          (avatarToPlayerRig ? avatarToPlayerRig->avatarInFoLableToHeadOffset() : labelOffset));
    }
    made->SetRotation(head.rotation);
    if (const auto behaviour = made->GetComponent<EmoteBehaviour>()) behaviour->StartEmote(emote->image, emote->sound);
}

// Tries the avatar's head top, then the player's head transform, then the spawner's own pose. The
// rig is searched for on each call until one is found, which covers an avatar that arrives late.
Pose EmoteSpawner::HeadReference() {
    if (!avatarToPlayerRig && Owner().Parent())
        avatarToPlayerRig = Owner().Parent()->GetComponentInChildren<Orvane::AvatarToPlayerRig>(Inactive::Include);
    if (avatarToPlayerRig)
        if (const auto top = avatarToPlayerRig->HeadTop_End()) return top->WorldPose();
    // Without a loaded avatar the player's head stands in for its top.
    const auto player = GetComponentInParent<Common::OrvanePlayer>();
    if (player && player->headTransform) return player->headTransform->WorldPose();
    return Owner().WorldPose();
}

bool EmoteSpawner::SeesThroughOwnEyes() const {
    if (LocalPlayer::IsVRUSer()) return true;
    const auto view = PlayerViewChanger::Instance();
    return view && view->IsFirstPersonView();
}

// The emoji page

void EmoteListController::Describe(Type<EmoteListController>& type) {
    type.Field("languageContainers", &EmoteListController::languageContainers);
    type.Field("emoteButtonPrefab", &EmoteListController::emoteButtonPrefab).Required();
    type.Field("emoteContentHolder", &EmoteListController::emoteContentHolder).Required();
    type.Field("spawnCooldown", &EmoteListController::spawnCooldown);
    type.Operation("EmoteClicked", &EmoteListController::EmoteClicked);
    type.Operation("RefreshEmoteButtons", &EmoteListController::RefreshEmoteButtons);
}

void EmoteListController::OnStart() {
    SpawnEmoteButtons();
    Localization::OnChanged().Subscribe(this, &EmoteListController::OnLocaleChanged);
}

void EmoteListController::OnDestroy() {
    Localization::OnChanged().UnsubscribeAll(this);
}

void EmoteListController::OnLocaleChanged() {
    RefreshEmoteButtons();
}

void EmoteListController::RefreshEmoteButtons() {
    ClearCurrentButtons();
    SpawnEmoteButtons();
}

// Only appends. RefreshEmoteButtons clears first, or a language change would leave both sets on
// the page.
void EmoteListController::SpawnEmoteButtons() {
    const auto container = CurrentContainer();
    if (!container) return Log::Error("No emote container available!");
    if (!emoteButtonPrefab || !emoteContentHolder) return;
    for (const Emote& emote : container->emotes) {
        const Ref<SceneObject> button = Instantiate(emoteButtonPrefab, {.parent = emoteContentHolder});
        currentButtons.push_back(button);
        button->SetName(emote.name + " Emote Button");
        const auto images = button->GetComponentsInChildren<ui::Image>(Inactive::Include);
        if (images.size() > 1) images[1]->sprite = emote.image;
        if (const auto label = button->GetComponentInChildren<ui::Text>(Inactive::Include))
            label->SetText(ui::Literal(emote.Label()));
        // The name is captured by copy, since the loop variable refers into the container and the
        // click comes after the loop has ended.
        if (const auto click = button->GetComponent<ui::Button>())
            click->OnClick.Subscribe(this, [this, name = emote.name] { EmoteClicked(name); });
    }
}

void EmoteListController::ClearCurrentButtons() {
    for (const auto& button : currentButtons)
        if (button) button->Destroy();
    currentButtons.clear();
}

void EmoteListController::EmoteClicked(const std::string& emoteName) {
    const auto now = float(Time::Now());
    // With the default cooldown of 0.2 s, a click accepted at 10.0 s blocks one at 10.1 s with
    // about 0.10 s left, while one at 10.3 s passes.
    if (now < lastSpawnTime + spawnCooldown)
        return Log::Info("Emotespawn is on cooldown. Remaining time: {:.2f}", lastSpawnTime + spawnCooldown - now);
    Log::Info("Emote spawning: {}", emoteName);
    // Set before the player and spawner are looked up, so a click that fails there starts the
    // cooldown too.
    lastSpawnTime = now;
    const auto player = Common::OrvanePlayer::LocalPlayer();
    if (!player) return Log::Error("Local player not found!");
    const auto spawner = player->GetComponentInChildren<EmoteSpawner>(Inactive::Include);
    if (!spawner) return Log::Error("EmoteSpawner component not found on local player!");
    spawner->CallRemote(&EmoteSpawner::RpcSpawnEmote, emoteName);
}

void EmoteButtonBehaviour::Describe(Type<EmoteButtonBehaviour>&) {}

// Both components have to sit on this same object; when either is absent, a click has no
// animation.
void EmoteButtonBehaviour::OnStart() {
    const auto button = GetComponent<ui::Button>();
    const auto animator = GetComponent<Animator>();
    if (button && animator) button->OnClick.Subscribe(this, [animator] { animator->Play("Pressed"); });
}

}  // namespace Orvane::Emote
