/*
 * Sorts newly added components into one list per step and type order, and runs the step's callback
 * on each list.
 */
#include "engine/net/client/NetworkSteps.h"

namespace engine {

void NetworkSteps::AdmitNew() {
    for (const auto& component : std::exchange(waiting, {})) {
        if (!component) continue;
        for (auto& byOrder : lists) byOrder[component->GetType().order].push_back(component);
    }
}

void NetworkSteps::Tick() {
    Run(NetworkComponent::beforeTickStep, &NetworkComponent::OnBeforeNetworkTick);
    Run(NetworkComponent::tickStep, &NetworkComponent::OnNetworkTick);
}

void NetworkSteps::Render() {
    Run(NetworkComponent::renderStep, &NetworkComponent::OnNetworkRender);
}

void NetworkSteps::Run(NetworkComponent::NetworkStep step, void (NetworkComponent::*callback)()) {
    const auto isOver = [step](const Ref<NetworkComponent>& component) {
        return !component || !component->IsSpawned() || component->idleNetworkSteps[step];
    };
    // A callback may add components during this loop: `Add` touches only `waiting`, so the
    // iterators here stay valid.
    for (auto& [order, list] : lists[step]) {
        bool gaps = false;
        for (const Ref<NetworkComponent>& component : list) {
            if (isOver(component)) {
                gaps = true;
            } else if (component->IsActiveAndEnabled()) {
                // A component that is merely disabled is skipped but stays listed, so it resumes
                // at its old place.
                Guarded(component.Get(), [&] { (component.Get()->*callback)(); });
            }
        }
        if (gaps) std::erase_if(list, isOver);
    }
}

}  // namespace engine
