/*
 * Joins a shared session, registers the scene's objects, spawns the user's own object and only
 * then raises the events, so that their handlers find all of this in place.
 */
#include "engine/net/samples/SceneSession.h"

#include "engine/scene/Search.h"

namespace engine {

void SceneSession::Describe(Type<SceneSession>& type) {
    type.Requires<NetworkRunner>();
    type.Field("sessionName", &SceneSession::sessionName).Required();
    type.Field("playerObject", &SceneSession::playerObject);
    type.Field("OnJoined", &SceneSession::OnJoined);
    type.Field("OnFirstJoined", &SceneSession::OnFirstJoined);
}

Routine SceneSession::Join() {
    const Ref<NetworkRunner> runner = GetComponent<NetworkRunner>();
    // If the session cannot be joined, nothing is registered or spawned and neither event is
    // raised.
    if (!co_await runner->Start(SessionMode::Shared, sessionName)) co_return;

    auto objects = FindAll<NetworkObject>(Inactive::Include);
    std::erase_if(objects, [](const auto& object) { return !object->IsSceneObject(); });
    runner->RegisterSceneObjects(objects);
    if (playerObject) runner->SetPlayerObject(*runner->Spawn(playerObject, {.inputAuthority = runner->LocalPlayer()}));
    Log::Info("Joined the session \"{}\" as {}", sessionName, runner->LocalPlayer().ToString());
    // Counted before the handlers of `OnJoined` run, so that nothing they do can change the
    // answer.
    const bool first = runner->PlayerCount() == 1;
    OnJoined.Raise();
    if (first) OnFirstJoined.Raise();
}

}  // namespace engine
