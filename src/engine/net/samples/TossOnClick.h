#pragma once

#include "engine/net/NetworkComponent.h"

namespace engine {

/// A click takes the state authority over this shared body and tosses it.
class TossOnClick : public NetworkComponent {
public:
    static void Describe(Type<TossOnClick>& type);

    Vec3 velocity{0, 3, 1};  ///< Metres per second, as the viewer faces.

private:
    void OnMouseDown() override;
    Routine Toss(Quat facing);
};

}  // namespace engine
