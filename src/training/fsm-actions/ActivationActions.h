#pragma once

#include "engine/ui/Values.h"
#include "training/fsm-actions/TavorinStateAction.h"

namespace Tavorin {
class IdentificationTag;
}

// Switching objects and components on and off, and reading simple facts into variables.
namespace Fsm::Actions {

/// Switches one kind of component, named by its type, on every object that carries the tag. Also written
/// "ActivateComponentsByIDTag".
class ActivateComponentByTOV_ID : public fsm::Action {
public:
    static void Describe(Type<ActivateComponentByTOV_ID>& type);
    void Reset() override;

    Shared<Tavorin::IdentificationTag> ID;
    Parameter<std::string> component;
    Parameter<bool> enable;

private:
    void OnEnter() override;

    Ref<Component> aComponent;  ///< The last one switched that is not a collider.
};

/// Switches one kind of component on the owner or an object.
class ActivateComponent2 : public fsm::Action {
public:
    static void Describe(Type<ActivateComponent2>& type);
    void Reset() override;

    OwnerOrObject gameObject;
    Parameter<std::string> component;
    Parameter<bool> activate;
    bool everyFrame = false;

private:
    void OnEnter() override;
    void OnFrame() override;

    Ref<Component> aComponent;  ///< The last one switched that is not a collider.
};

/// Activates or deactivates the objects that carry the tag. Also written "ActivateGameObjectsByTOV_ID".
class ActivateGameObjectsByIDTag : public fsm::Action {
public:
    static void Describe(Type<ActivateGameObjectsByIDTag>& type);
    void Reset() override;

    Shared<Tavorin::IdentificationTag> ID;
    bool enable = false;
    Parameter<bool> recursive, resetOnExit;

private:
    void OnEnter() override;
    void OnExit() override;

    std::vector<int> changedEntries;  ///< Started afresh at each entry.
    std::vector<Ref<SceneObject>> fsmGOs;
};

/// Activates or deactivates a list of objects, each by its own flag or all by `applyToAll`.
class ActivateGameObjects : public fsm::Action {
public:
    static void Describe(Type<ActivateGameObjects>& type);
    void Reset() override;

    std::vector<Parameter<Ref<SceneObject>>> gameObjects;
    std::vector<Parameter<bool>> enable;  ///< One for each object.
    Parameter<bool> applyToAll, recursive, resetOnExit;

private:
    void OnWake() override { AskForGui(); }
    void OnEnter() override;
    void OnExit() override;
    void OnGui(fsm::Gui&) override { ApplyDefaults(); }
    void ApplyDefaults();

    std::vector<int> changedEntries;  ///< Started afresh at each entry.
    int prevAmount = 0;
};

/// Sends `isActive` or `isNotActive` and stores the answer.
class GameObjectIsActiveInHierarchy : public fsm::Action {
public:
    static void Describe(Type<GameObjectIsActiveInHierarchy>& type);
    void Reset() override;

    OwnerOrObject gameObject;
    EventName isActive, isNotActive;
    Parameter<bool> storeResult;
    bool everyFrame = false;

private:
    void OnEnter() override;
    void OnFrame() override { Test(); }
    void Test();
};

/// Stores the object that carries the component held by `property`.
class GetGameObjectFromProperty : public fsm::Action {
public:
    static void Describe(Type<GetGameObjectFromProperty>& type);

    Parameter<fsm::ObjectValue> property;
    Parameter<Ref<SceneObject>> storeResult;

private:
    void OnEnter() override;
};

class GetInputMode : public fsm::Action {
public:
    static void Describe(Type<GetInputMode>& type);

    Target OrvaneInputReceiver;
    Parameter<bool> StoreIsXRModeActive;  ///< Must be bound to a variable.

private:
    void OnEnter() override;
};

/// Stores the local user's controller: the hand of that side in VR, the mouse on the desktop. The controllers belong
/// to the user's rig, outside the room, so a room's machine finds them through this action. It finishes once it has
/// found one, looking again every frame until then.
class GetLocalController : public fsm::Action {
public:
    static void Describe(Type<GetLocalController>& type);
    void Reset() override;

    Parameter<bool> rightHand;
    Target storeResult;

private:
    void OnEnter() override;
    void OnFrame() override;
    bool Find();
};

/// Offers buttons on a `ui::StateMachineGui` while its state is active; a click sends the button's event.
class ShowChoices : public fsm::Action {
public:
    struct Choice {
        static void Describe(Type<Choice>& type);

        ui::Phrase text;
        EventName event;
    };
    static void Describe(Type<ShowChoices>& type);

    ui::Phrase title;  ///< Shown above the buttons, unless empty.
    std::vector<Choice> choices;

private:
    void OnWake() override { AskForGui(); }
    void OnGui(fsm::Gui& gui) override;
};

/// Degrees.
class GetRotationValue : public fsm::Action {
public:
    static void Describe(Type<GetRotationValue>& type);

    Target gameObject;
    Parameter<float> rotationValue;
    bool everyFrame = false;

private:
    void OnEnter() override;
    void OnFrame() override;
    bool Store();
};

/// Copies the target's pose onto the object; by default after every frame, for as long as its state is active.
class MatchTransform : public fsm::Action {
public:
    enum class Space { World = 0, Local = 1 };
    static void Describe(Type<MatchTransform>& type);
    void Reset() override;

    OwnerOrObject gameObject;
    Target targetObject;
    bool matchPosition = true, matchRotation = true, matchScale = true;
    Space space = Space::World;
    bool everyFrame = true, lateUpdate = true;

private:
    void OnPreprocess() override;
    void OnEnter() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void Copy();
};

class ReturnObjectToStartPosition : public fsm::Action {
public:
    static void Describe(Type<ReturnObjectToStartPosition>& type);

    Target go;
    bool everyFrame = true;

private:
    void OnEnter() override;
};

}  // namespace Fsm::Actions
