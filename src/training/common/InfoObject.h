#pragma once

#include "interaction/snapping/Identification.h"
#include "rooms/Collaborators.h"
#include "training/Prelude.h"

namespace Orvane::Common {

/// An object with a label that shows while the user points at it, with the mouse or the info beam, and goes 0.2 s
/// after the last pointing.
class InfoObject : public Component, public IInfoObject {
public:
    static void Describe(Type<InfoObject>& type);

    /// Shows the label and puts off its hiding; call it in every frame of pointing.
    void ShowInfo() override;
    void HideInfo();

    Ref<SceneObject> infoLabel;

    static constexpr double hideAfter = 0.2;  ///< Seconds.

private:
    void OnStart() override { HideInfo(); }
    void OnMouseOver() override { ShowInfo(); }

    RoutineHandle hiding;
};

/// A trigger volume that raises events when a chosen object enters or leaves it.
class TriggerEvents : public Component {
public:
    enum class CompareMethod { GAMEOBJECT, NAME, TAG, GAMEOBJECT_TAG };

    static void Describe(Type<TriggerEvents>& type);

    Ref<SceneObject> GameobjectToEnter;
    std::string triggerName;
    Shared<Tavorin::IdentificationTag> idTag;
    std::string gameObjectTag;
    CompareMethod compare = CompareMethod::GAMEOBJECT;
    bool logEvents = false;
    SceneEvent<Ref<SceneObject>> OnTriggerEnterEvent, OnTriggerExitEvent;
    SceneEvent<Ref<SceneObject>> OnTriggerStayEvent;  ///< Never raised.

private:
    void OnTriggerEnter(Collider& other) override { Pass(other, true); }
    void OnTriggerExit(Collider& other) override { Pass(other, false); }
    void Pass(Collider& other, bool entering);
};

/// Raises its event on every peer once the room it stands in has been entered, so that training content starts with
/// the user there rather than while the room loads.
class RoomLoadedEvents : public Component {
public:
    static void Describe(Type<RoomLoadedEvents>& type);

    SceneEvent<> OnRoomLoaded;

private:
    void OnCreate() override;
};

/// Turns its object at a steady speed about its own axes.
class Rotate : public Component {
public:
    static void Describe(Type<Rotate>& type);

    Vec3 speed;  ///< Degrees a second about x, y and z.

private:
    void OnFrame() override;
};

}  // namespace Orvane::Common
