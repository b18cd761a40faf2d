#pragma once

#include "interaction/controllers/TOV_Controller.h"
#include "support/scene/TestEngine.h"
#include "support/xr/Person.h"

namespace support {

/// Interaction and everything that it stands on.
void RegisterUpToInteraction(engine::Registry& registry);

/// The object at a path such as "Buttons/Push button/Cap", where each name lies anywhere below the one before it.
/// Throws if there is none.
engine::SceneObject& ObjectAt(std::string_view path);

template <class T>
T& At(std::string_view path) {
    return *ObjectAt(path).GetComponent<T>();
}

/// Moves the hand there and closes it. Throws if it then holds nothing.
void TakeByHand(Person& person, engine::Vec3 point, engine::HandSide side = engine::HandSide::Right);
void OpenHand(Person& person, engine::HandSide side = engine::HandSide::Right);
/// Moves the hand so that the tip of its index finger gets there.
void MoveFingertip(Person& person, engine::Vec3 point, double seconds = 0.2,
                   engine::HandSide side = engine::HandSide::Right);
/// The controller of a tracked hand.
Tavorin::TOV_Controller& HandOf(Person& person, engine::HandSide side = engine::HandSide::Right);

}  // namespace support
