#pragma once

#include <map>

#include "engine/net/NetworkComponent.h"

namespace engine {

/// Runs the tick and render callbacks of spawned components, by the order of their types and then of their spawns.
class NetworkSteps {
public:
    /// It takes part from the next call of `AdmitNew` on.
    void Add(NetworkComponent& component) { waiting.emplace_back(component); }
    void AdmitNew();

    void Tick();
    void Render();

private:
    void Run(NetworkComponent::NetworkStep step, void (NetworkComponent::*callback)());

    std::vector<Ref<NetworkComponent>> waiting;
    std::array<std::map<int, std::vector<Ref<NetworkComponent>>>, NetworkComponent::networkStepCount> lists;
};

}  // namespace engine
