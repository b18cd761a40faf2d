/*
 * Implements state machine actions that switch objects and components, report facts about them and
 * copy poses. An action reads its parameters when it runs and calls `Finish` once it has no more
 * to do; repeating ones go on in `OnFrame` or `OnLateFrame`. The helpers at the top find objects
 * by tag and do the switching. The two actions that switch whole objects note in `changedEntries`
 * the list positions they changed on entry, and `OnExit` flips those again if `resetOnExit` is
 * set, so a position must mean the same entry at both times.
 */
#include "training/fsm-actions/ActivationActions.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Search.h"
#include "interaction/controllers/TOV_XR_Controller.h"
#include "interaction/handles/Rotatable.h"
#include "interaction/snapping/Identification.h"
#include "interaction/utilities/ReturnToStartPosition.h"
#include "sdk/bridge/OrvaneInputReceiver.h"

namespace Fsm::Actions {
namespace {

/// Switches the components of the kind named `typeName` on the object: every collider for a collider kind, else the
/// first component of that kind, which it keeps in `switched`. Only components with an enabled switch are changed.
/// Says what is missing, if anything.
std::optional<std::string> SwitchComponent(SceneObject& object, const std::string& typeName, bool value,
                                           Ref<Component>& switched) {
    const TypeInfo* type = Service<Registry>().Find(typeName);
    const auto missing = [&] { return fmt::format("No such component {} on {}", typeName, object.Name()); };
    // The name only selects the collider branch: naming one collider shape switches the colliders
    // of other shapes on the object as well. `switched` is left as it was here.
    if (type && type->Is<Collider>()) {
        const auto colliders = object.GetComponents<Collider>();
        if (colliders.empty()) return missing();
        for (const auto& collider : colliders) collider->SetEnabled(value);
        return std::nullopt;
    }
    // A type name the registry does not know gives the same message as a known type that the
    // object lacks.
    if (!type) return missing();
    for (const auto& component : object.GetComponents<Component>()) {
        if (!component->GetType().Is(*type)) continue;
        switched = component;
        // A component without an enabled switch counts as found, so the caller gets no error for
        // it. One already in the wanted state is not set again.
        if (component->GetType().HasEnabledSwitch() && component->Enabled() != value) component->SetEnabled(value);
        return std::nullopt;
    }
    return missing();
}

/// Every object whose `Identification` carries the tag, inactive ones included, in the order found.
std::vector<Ref<SceneObject>> Tagged(const Shared<Tavorin::IdentificationTag>& tag) {
    std::vector<Ref<SceneObject>> objects;
    // Without this check a null tag would match every `Identification` whose own `ID` is null, and
    // the callers would switch all of those objects.
    if (!tag) return objects;
    for (const auto& identification : FindAll<Tavorin::Identification>(Inactive::Include)) {
        if (identification->ID == tag) objects.emplace_back(identification->Owner());
    }
    return objects;
}

std::string TagText(const Shared<Tavorin::IdentificationTag>& tag) {
    return tag ? tag->Label() : std::string("None");
}

void SetActive(SceneObject& object, bool active, bool recursive) {
    object.SetActive(active);
    if (!recursive) return;
    std::vector<Ref<SceneObject>> below = object.Children();
    while (!below.empty()) {
        const Ref<SceneObject> next = below.back();
        below.pop_back();
        if (!next) continue;
        const auto children = next->Children();
        below.insert(below.end(), children.begin(), children.end());
        if (next->ActiveInHierarchy()) next->SetActive(active);
    }
}

// Flips the state each object has now; the state before entry is not stored anywhere. Calling it
// twice with the same list would therefore undo the first call.
void ToggleChanged(const std::vector<int>& changed, const std::vector<Ref<SceneObject>>& objects) {
    for (const int index : changed) {
        // The list may have been read again since the indices were noted, so it can be shorter or
        // hold an empty entry by now; such indices are passed over.
        if (index < 0 || index >= std::ssize(objects) || !objects[index]) continue;
        objects[index]->SetActive(!objects[index]->ActiveInHierarchy());
    }
}

}  // namespace

// Component switches

void ActivateComponentByTOV_ID::Describe(Type<ActivateComponentByTOV_ID>& type) {
    type.Base<fsm::Action>();
    type.Field("ID", &ActivateComponentByTOV_ID::ID).Required();
    type.Field("component", &ActivateComponentByTOV_ID::component).Required();
    type.Field("enable", &ActivateComponentByTOV_ID::enable);
}

void ActivateComponentByTOV_ID::Reset() {
    Action::Reset();
    ID = nullptr;
    component = Parameter<std::string>::None();
    enable = Parameter<bool>::None();
}

void ActivateComponentByTOV_ID::OnEnter() {
    const auto objects = Tagged(ID);
    if (objects.empty()) return Log::Info(this, "There is no GameObject with Identification Tag {}", TagText(ID));
    // A mistake on one object does not stop the loop: with three tagged objects of which the
    // second lacks the component, the first and third are still switched and one error is logged.
    for (const auto& object : objects) {
        if (!object) continue;
        if (auto mistake = SwitchComponent(*object, Get(component), Get(enable), aComponent))
            LogError(std::move(*mistake));
    }
    Finish();
}

void ActivateComponent2::Describe(Type<ActivateComponent2>& type) {
    type.Base<fsm::Action>();
    type.Field("gameObject", &ActivateComponent2::gameObject);
    type.Field("component", &ActivateComponent2::component).Required();
    type.Field("activate", &ActivateComponent2::activate);
    type.Field("everyFrame", &ActivateComponent2::everyFrame);
}

void ActivateComponent2::Reset() {
    Action::Reset();
    gameObject = {false, Target::None()};
    component = Parameter<std::string>::None();
    activate = Parameter<bool>::None();
    everyFrame = false;
}

// Entry does the work of one frame, so a single run and a repeating one share the same path. With
// `everyFrame` the parameters are read again each time, and a variable that changes later takes
// effect in the next frame.
void ActivateComponent2::OnEnter() {
    OnFrame();
    if (!everyFrame) Finish();
}

void ActivateComponent2::OnFrame() {
    // Once for a fixed mistake, not in every frame.
    auto* object = Resolve(gameObject);
    if (!object) return;
    if (auto mistake = SwitchComponent(*object, Get(component), Get(activate), aComponent))
        LogErrorOnce(std::move(*mistake));
}

// Object switches

void ActivateGameObjectsByIDTag::Describe(Type<ActivateGameObjectsByIDTag>& type) {
    type.Base<fsm::Action>();
    type.Field("ID", &ActivateGameObjectsByIDTag::ID).Required();
    type.Field("enable", &ActivateGameObjectsByIDTag::enable);
    type.Field("recursive", &ActivateGameObjectsByIDTag::recursive);
    type.Field("resetOnExit", &ActivateGameObjectsByIDTag::resetOnExit);
}

void ActivateGameObjectsByIDTag::Reset() {
    Action::Reset();
    ID = nullptr;
    enable = false;
    recursive = false;
    resetOnExit = false;
}

void ActivateGameObjectsByIDTag::OnEnter() {
    // Cleared before the search, because the early return below leaves `fsmGOs` as it was. Indices
    // kept from an earlier entry would make `OnExit` flip objects that this entry never touched.
    changedEntries.clear();
    const auto objects = Tagged(ID);
    if (objects.empty()) return Log::Info(this, "There is no GameObject with Identification Tag {}", TagText(ID));
    fsmGOs = objects;
    for (int i = 0; i < std::ssize(fsmGOs); ++i) {
        // Objects already in the wanted state are not noted, so leaving the state does not flip
        // them. With `enable` true and three unrelated objects that are off, on and off,
        // `changedEntries` becomes 0 and 2, and the second stays on at exit.
        if (!fsmGOs[i] || fsmGOs[i]->ActiveInHierarchy() == enable) continue;
        changedEntries.push_back(i);
        SetActive(*fsmGOs[i], enable, Get(recursive));
    }
    Finish();
}

void ActivateGameObjectsByIDTag::OnExit() {
    if (Get(resetOnExit)) ToggleChanged(changedEntries, fsmGOs);
}

void ActivateGameObjects::Describe(Type<ActivateGameObjects>& type) {
    type.Base<fsm::Action>();
    type.Field("gameObjects", &ActivateGameObjects::gameObjects);
    type.Field("enable", &ActivateGameObjects::enable);
    type.Field("applyToAll", &ActivateGameObjects::applyToAll);
    type.Field("recursive", &ActivateGameObjects::recursive);
    type.Field("resetOnExit", &ActivateGameObjects::resetOnExit);
}

void ActivateGameObjects::Reset() {
    Action::Reset();
    gameObjects.clear();
    enable.clear();
    applyToAll = Parameter<bool>::None();
    recursive = false;
    resetOnExit = false;
}

// Keeps `enable` as long as `gameObjects`, then lets `applyToAll`, if given, overrule the single
// flags. It runs on entry and at each GUI call, so it has to give the same result when repeated.
void ActivateGameObjects::ApplyDefaults() {
    enable.resize(gameObjects.size());
    // Defaults are given only when the number of objects changed, and only to entries without an
    // object. Going from two objects to three with the third empty sets `enable[2]` to true; the
    // next call finds `prevAmount` at 3 and leaves the flags alone.
    if (std::ssize(gameObjects) != prevAmount) {
        for (std::size_t i = 0; i < gameObjects.size(); ++i) {
            if (!Get(gameObjects[i])) enable[i] = true;
        }
        prevAmount = static_cast<int>(gameObjects.size());
    }
    if (applyToAll.IsNone()) return;
    for (auto& flag : enable) {
        // A flag bound to a variable keeps its binding and the value is written into the variable,
        // so whatever else reads that variable sees it too. Plain assignment is for flags that
        // hold their own value.
        if (flag.IsVariable())
            Set(flag, Get(applyToAll));
        else
            flag = Get(applyToAll);
    }
}

void ActivateGameObjects::OnEnter() {
    // Must come first: the loop below reads `enable[i]` for each object and relies on the two
    // lists being equally long.
    ApplyDefaults();
    changedEntries.clear();
    for (int i = 0; i < std::ssize(gameObjects); ++i) {
        const auto object = Get(gameObjects[i]);
        const bool wanted = Get(enable[i]);
        if (!object || object->ActiveInHierarchy() == wanted) continue;
        changedEntries.push_back(i);
        SetActive(*object, wanted, Get(recursive));
    }
    Finish();
}

void ActivateGameObjects::OnExit() {
    if (!Get(resetOnExit)) return;
    std::vector<Ref<SceneObject>> objects;
    // Empty entries are pushed too, so that the indices in `changedEntries` still fit. The
    // parameters are read anew: if a variable points to another object by now, that one is
    // flipped.
    for (const auto& object : gameObjects) objects.push_back(Get(object));
    ToggleChanged(changedEntries, objects);
}

// Queries

void GameObjectIsActiveInHierarchy::Describe(Type<GameObjectIsActiveInHierarchy>& type) {
    type.Base<fsm::Action>();
    type.Field("gameObject", &GameObjectIsActiveInHierarchy::gameObject);
    type.Field("isActive", &GameObjectIsActiveInHierarchy::isActive);
    type.Field("isNotActive", &GameObjectIsActiveInHierarchy::isNotActive);
    type.Field("storeResult", &GameObjectIsActiveInHierarchy::storeResult);
    type.Field("everyFrame", &GameObjectIsActiveInHierarchy::everyFrame);
}

void GameObjectIsActiveInHierarchy::Reset() {
    Action::Reset();
    gameObject = {false, Target::None()};
    storeResult = Parameter<bool>::None();
}

void GameObjectIsActiveInHierarchy::OnEnter() {
    Test();
    if (!everyFrame) Finish();
}

void GameObjectIsActiveInHierarchy::Test() {
    const auto* object = Resolve(gameObject);
    // Without an object neither event is sent, and `storeResult` keeps its previous value.
    if (!object) return;
    const bool active = object->ActiveInHierarchy();
    // Stored before the event goes out, so that a state reached through the event can already read
    // the new value.
    Set(storeResult, active);
    SendEvent(active ? isActive : isNotActive);
}

void GetGameObjectFromProperty::Describe(Type<GetGameObjectFromProperty>& type) {
    type.Base<fsm::Action>();
    type.Field("property", &GetGameObjectFromProperty::property).Required();
    type.Field("storeResult", &GetGameObjectFromProperty::storeResult);
}

void GetGameObjectFromProperty::OnEnter() {
    // A value that is empty or not a component leaves `storeResult` untouched; the action warns
    // and finishes all the same.
    if (auto* component = Get(property).As<Component>())
        Set(storeResult, Ref<SceneObject>(component->Owner()));
    else
        LogWarning("Expected a Component in property.Value");
    Finish();
}

void GetInputMode::Describe(Type<GetInputMode>& type) {
    type.Base<fsm::Action>();
    type.Field("OrvaneInputReceiver", &GetInputMode::OrvaneInputReceiver);
    type.Field("StoreIsXRModeActive", &GetInputMode::StoreIsXRModeActive).Required();
}

void GetInputMode::OnEnter() {
    auto* receiver = ComponentOn<::Orvane::OrvaneInputReceiver>(Get(OrvaneInputReceiver));
    // A missing receiver is stored as false, the same answer as a receiver that is not in VR mode.
    Set(StoreIsXRModeActive, receiver && receiver->IsVRModeActive());
    Finish();
}

void GetLocalController::Describe(Type<GetLocalController>& type) {
    type.Base<fsm::Action>();
    type.Field("rightHand", &GetLocalController::rightHand);
    type.Field("storeResult", &GetLocalController::storeResult).Required();
}

void GetLocalController::Reset() {
    Action::Reset();
    rightHand = true;
    storeResult = Target::None();
}

void GetLocalController::OnEnter() {
    // Warns on entry only; the later tries in `OnFrame` are silent. `Find` itself finishes the
    // action on success, so neither caller does.
    if (!Find()) LogWarning("There is no controller of the local user yet.");
}

void GetLocalController::OnFrame() {
    Find();
}

bool GetLocalController::Find() {
    // Only the local rig carries controllers, and only those of the active mode are active.
    Ref<Tavorin::TOV_Controller> found;
    for (const auto& controller : FindAll<Tavorin::TOV_Controller>()) {
        const bool hand = dynamic_cast<const Tavorin::TOV_XR_Controller*>(controller.Get()) != nullptr;
        // A hand of the wanted side ends the search at once, while a controller that is no hand is
        // only kept as a fallback. With `rightHand` true and the order mouse, left hand, right
        // hand, the mouse is kept first, the left hand is passed over and the right hand replaces
        // the mouse. A left hand alone gives no result.
        if (hand && controller->isRight() == Get(rightHand)) {
            found = controller;
            break;
        }
        if (!hand && !found) found = controller;
    }
    if (!found) return false;
    Set(storeResult, Ref<SceneObject>(found->Owner()));
    Finish();
    return true;
}

void ShowChoices::Choice::Describe(Type<Choice>& type) {
    type.Field("text", &Choice::text).Required();
    type.Field("event", &Choice::event).Required();
}

void ShowChoices::Describe(Type<ShowChoices>& type) {
    type.Base<fsm::Action>();
    type.Field("title", &ShowChoices::title);
    type.Field("choices", &ShowChoices::choices);
}

void ShowChoices::OnGui(fsm::Gui& gui) {
    if (const std::string shown = title.Resolve(); !shown.empty()) gui.Label(shown);
    for (const Choice& choice : choices) {
        // The transition leaves this state at once: the buttons after it are drawn by the next frame's state.
        if (gui.Button(choice.text.Resolve())) return SendEvent(choice.event);
    }
}

void GetRotationValue::Describe(Type<GetRotationValue>& type) {
    type.Base<fsm::Action>();
    type.Field("gameObject", &GetRotationValue::gameObject).Required();
    type.Field("rotationValue", &GetRotationValue::rotationValue);
    type.Field("everyFrame", &GetRotationValue::everyFrame);
}

bool GetRotationValue::Store() {
    const auto* rotatable = ComponentOn<Tavorin::Rotatable>(Get(gameObject));
    if (!rotatable) {
        LogErrorOnce("Missing Rotatable component!");
        return false;
    }
    Set(rotationValue, rotatable->TotalTurnedAngle());
    return true;
}

void GetRotationValue::OnEnter() {
    // A missing `Rotatable` ends the action even with `everyFrame`, so one added later is not
    // picked up until the state is entered again.
    if (!Store() || !everyFrame) Finish();
}

void GetRotationValue::OnFrame() {
    if (everyFrame && !Store()) Finish();
}

void MatchTransform::Describe(Type<MatchTransform>& type) {
    type.Base<fsm::Action>();
    type.Field("gameObject", &MatchTransform::gameObject);
    type.Field("targetObject", &MatchTransform::targetObject).Required();
    type.Field("matchPosition", &MatchTransform::matchPosition);
    type.Field("matchRotation", &MatchTransform::matchRotation);
    type.Field("matchScale", &MatchTransform::matchScale);
    type.Field("space", &MatchTransform::space);
    type.Field("everyFrame", &MatchTransform::everyFrame);
    type.Field("lateUpdate", &MatchTransform::lateUpdate);
}

void MatchTransform::Reset() {
    Action::Reset();
    gameObject = {false, Target::None()};
    targetObject = Target::None();
    matchPosition = matchRotation = matchScale = true;
    space = Space::World;
    everyFrame = lateUpdate = true;
}

void MatchTransform::OnPreprocess() {
    // Late frames have to be asked for; without this `OnLateFrame` would not do the copying that
    // the other two callbacks leave to it.
    if (lateUpdate) AskForLateFrame();
}

void MatchTransform::OnEnter() {
    // The two flags decide where the copy happens. With neither it is done here, once; with
    // `everyFrame` alone in each `OnFrame`; with `lateUpdate` alone once in the first late frame;
    // with both in each late frame.
    if (everyFrame || lateUpdate) return;
    Copy();
    Finish();
}

void MatchTransform::OnFrame() {
    if (!lateUpdate) Copy();
}

void MatchTransform::OnLateFrame() {
    if (!lateUpdate) return;
    Copy();
    if (!everyFrame) Finish();
}

void MatchTransform::Copy() {
    auto* object = Resolve(gameObject);
    const auto target = Get(targetObject);
    // With either object missing nothing is copied, but the callers finish or go on as usual, so a
    // target set later is followed if the action repeats.
    if (!object || !target) return;
    const bool world = space == Space::World;
    if (matchPosition)
        world ? object->SetPosition(target->Position()) : object->SetLocalPosition(target->LocalPosition());
    if (matchRotation)
        world ? object->SetRotation(target->Rotation()) : object->SetLocalRotation(target->LocalRotation());
    // Scale is copied as local scale in both spaces, so under parents of different scale the two
    // objects can still differ in size in the world.
    if (matchScale) object->SetLocalScale(target->LocalScale());
}

void ReturnObjectToStartPosition::Describe(Type<ReturnObjectToStartPosition>& type) {
    type.Base<fsm::Action>();
    type.Field("go", &ReturnObjectToStartPosition::go).Required();
    type.Field("everyFrame", &ReturnObjectToStartPosition::everyFrame);
}

void ReturnObjectToStartPosition::OnEnter() {
    // An object without the component is passed over without a message, and the action finishes
    // either way.
    if (auto* returner = ComponentOn<Tavorin::ReturnToStartPosition>(Get(go))) returner->ReturnToStart();
    Finish();
}

}  // namespace Fsm::Actions
