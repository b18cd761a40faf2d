#pragma once

namespace engine {

class Registry;

void RegisterUi(Registry& registry);

}  // namespace engine
