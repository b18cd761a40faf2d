/*
 * Declares the entry point that registers the interaction components.
 */
#pragma once

namespace engine {
class Registry;
}

namespace Tavorin {

void RegisterInteraction(engine::Registry& registry);

}  // namespace Tavorin
