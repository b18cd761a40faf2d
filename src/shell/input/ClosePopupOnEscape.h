#pragma once

#include "shell/Prelude.h"

namespace Orvane {

/// Makes its object a popup that Escape closes. While it is shown, Escape is not the menu key.
class ClosePopupOnEscape : public Component {
public:
    static void Describe(Type<ClosePopupOnEscape>&) {}

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Orvane
