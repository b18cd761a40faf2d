#pragma once

#include "shell/Prelude.h"

namespace engine {
class CharacterController;
}

namespace Quendral::Orvane {

/// Raises and lowers the desktop character from on-screen buttons.
class HeightController : public Component {
public:
    static void Describe(Type<HeightController>& type);

    void MoveUp();
    /// Not below 0.
    void MoveDown();

    float step = 0.01f;  ///< Metres.

private:
    void OnStart() override;

    Ref<CharacterController> controller;
};

}  // namespace Quendral::Orvane
