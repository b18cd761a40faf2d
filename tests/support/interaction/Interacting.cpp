/*
 * Registers the layers that interaction needs, finds scene objects by path, and works a person's
 * hands. The hand helpers move a tracked hand through `Person` and look up its controller with
 * `HandOf` to see what it holds or where its fingertip is. What cannot be found or taken raises an
 * error at once, so a test stops at the step that failed.
 */
#include "support/interaction/Interacting.h"

#include "engine/anim/Register.h"
#include "engine/audio/Register.h"
#include "engine/core/Text.h"
#include "engine/input/Register.h"
#include "engine/net/Register.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Register.h"
#include "engine/render/Register.h"
#include "engine/ui/Register.h"
#include "engine/xr/Register.h"
#include "interaction/Register.h"
#include "interaction/controllers/TOV_XR_Controller.h"
#include "interaction/grab/BaseGrabbable.h"

namespace support {

using namespace engine;

void RegisterUpToInteraction(Registry& registry) {
    RegisterRender(registry);
    RegisterAudio(registry);
    RegisterPhysics(registry);
    RegisterAnim(registry);
    RegisterNet(registry);
    RegisterInput(registry);
    RegisterXr(registry);
    RegisterUi(registry);
    Tavorin::RegisterInteraction(registry);
}

SceneObject& ObjectAt(std::string_view path) {
    Ref<SceneObject> object;
    for (const std::string& name : Split(path, '/')) {
        // The first name is sought in the whole scene, inactive objects included; each later one
        // only beneath the object found so far.
        object = object ? object->FindDescendant(name) : FindByName(name, Inactive::Include);
        if (!object) throw Error("There is no object {}", path);
    }
    return *object;
}

Tavorin::TOV_Controller& HandOf(Person& person, HandSide side) {
    person.Use();
    for (const auto& hand : FindAll<Tavorin::TOV_XR_Controller>()) {
        if (hand->isRight() == (side == HandSide::Right)) return *hand;
    }
    throw Error("This person has no such hand");
}

void TakeByHand(Person& person, Vec3 point, HandSide side) {
    person.MoveHand(side, point);
    person.Wait(0.15);
    person.Hold(side, DeviceButton::Grip);
    // Checks the controller, since pressing the grip succeeds even where there is nothing to grab.
    if (!HandOf(person, side).grabbedBaseGrabbable) throw Error("There is nothing to take at {}", ToText(point));
}

void OpenHand(Person& person, HandSide side) {
    person.Release(side, DeviceButton::Grip);
}

void MoveFingertip(Person& person, Vec3 point, double seconds, HandSide side) {
    // Only a collider whose own object carries the finger tag counts, and the first one found is
    // used.
    for (const Ref<Collider>& part : HandOf(person, side).GetComponentsInChildren<Collider>()) {
        if (part->Owner().Tag() != Tavorin::TagData::indexFingerTag) continue;
        // Shifts the hand by the distance the tip still lacks. With the hand at x = 1.0, its tip
        // at 1.1 and the point at 1.5, the hand goes to 1.4. This holds as long as the hand does
        // not turn on the way.
        person.MoveHand(side, person.HandPose(side).position + point - part->Owner().Position(), seconds);
        person.Step(2);
        return;
    }
    throw Error("This hand has no index finger");
}

}  // namespace support
