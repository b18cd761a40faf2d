#pragma once

namespace engine {

class Registry;

void RegisterNet(Registry& registry);

}  // namespace engine
