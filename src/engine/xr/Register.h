#pragma once

namespace engine {

class Registry;

void RegisterXr(Registry& registry);

}  // namespace engine
