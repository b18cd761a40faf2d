/*
 * Declares the call that adds animation types and loaders to a registry.
 */
#pragma once

namespace engine {

class Registry;

void RegisterAnim(Registry& registry);

}  // namespace engine
