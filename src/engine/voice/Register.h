/*
 * Declares the single call that adds the voice components to a registry.
 */
#pragma once

namespace engine {

class Registry;

void RegisterVoice(Registry& registry);

}  // namespace engine
