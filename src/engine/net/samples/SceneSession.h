#pragma once

#include "engine/net/NetworkRunner.h"
#include "engine/scene/content/Template.h"

namespace engine {

/// The simplest way to share a scene: joins a session at its start and registers the scene's network objects.
class SceneSession : public Component {
public:
    static void Describe(Type<SceneSession>& type);

    std::string sessionName;
    /// Spawned for each user once they have joined, and named as their player's object, which leaves with them.
    Shared<Template> playerObject;
    SceneEvent<> OnJoined;
    /// After `OnJoined`, for the user who found the session empty: the place to set up what exists once.
    SceneEvent<> OnFirstJoined;

private:
    void OnStart() override { StartRoutine(Join()); }
    Routine Join();
};

}  // namespace engine
