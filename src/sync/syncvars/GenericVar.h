/*
 * Holds shared values as assets and announces their changes. Operations, toggles, steps and resets
 * all go through ChangeValue, which drops an equal value, stores a new one and then raises
 * onValueChanged. Loading is the exception, as it sets the value without an event. The list
 * component groups such assets by kind for the classes derived from it.
 */
#pragma once

#include "engine/core/Text.h"
#include "engine/scene/content/Asset.h"
#include "sync/Prelude.h"

namespace Orvane::Common::SyncVars {

/// One value that everything referring to the asset shares. It knows nothing of networking; see `NetworkVarSyncer`.
///
///     { "type": "IntVar", "defaultValue": 3 }
template <class T>
class GenericVar : public Asset {
public:
    static void Describe(Type<GenericVar>& type) {
        type.Field("defaultValue", &GenericVar::defaultValue);
        type.Operation("ChangeValue", &GenericVar::ChangeValue);
        type.Operation("SetToDefaultValue", &GenericVar::SetToDefaultValue);
    }

    const T& Value() const { return value; }
    /// Does nothing if the value is the same.
    void ChangeValue(T newValue) {
        if (Equal(newValue, value)) return;
        // Stored before the event, so that a listener that calls Value() sees the new value. The
        // event carries the parameter, which stays as it is even if a listener changes the
        // variable again.
        value = newValue;
        Log::Info("<color=red>{}: Value changed to {}</color>", name, ToText(value));
        onValueChanged.Raise(newValue);
    }
    void SetToDefaultValue() { ChangeValue(defaultValue); }

    T defaultValue{};
    Event<T> onValueChanged;

private:
    // Sets the value directly, without an event, so a listener has to read the starting value
    // itself.
    void OnLoaded() override { value = defaultValue; }

    // NaN differs from itself under ==, so without the second test setting NaN over NaN would
    // raise an event each time. 0 and -0 count as equal.
    static bool SameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
    static bool Equal(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, float>) {
            return SameFloat(a, b);
        } else if constexpr (std::is_same_v<T, Quat>) {
            // Compares by component, so a quaternion and its negation, which stand for the same
            // rotation, count as different.
            return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.z, b.z) && SameFloat(a.w, b.w);
        } else {
            return a == b;
        }
    }

    T value{};
};

class BoolVar : public GenericVar<bool> {
public:
    static void Describe(Type<BoolVar>& type) {
        type.Base<GenericVar>();
        type.Operation("ToggleValue", &BoolVar::ToggleValue);
    }

    void ToggleValue() { ChangeValue(!Value()); }
};

class IntVar : public GenericVar<int> {
public:
    static void Describe(Type<IntVar>& type) {
        type.Base<GenericVar>();
        type.Operation("Increment", &IntVar::Increment);
        type.Operation("Decrement", &IntVar::Decrement);
    }

    // They wrap around.
    void Increment() { ChangeValue(static_cast<int>(Value() + 1u)); }
    // The 1u makes the arithmetic unsigned, where overflow is defined. From 0 the difference is
    // 4294967295, which the cast turns into -1.
    void Decrement() { ChangeValue(static_cast<int>(Value() - 1u)); }
};

class FloatVar : public GenericVar<float> {};
class StringVar : public GenericVar<std::string> {};
class Vector3Var : public GenericVar<Vec3> {};
class QuaternionVar : public GenericVar<Quat> {};

/// Six lists of variables, one for each kind.
class SyncVarLists : public Component {
public:
    static void Describe(Type<SyncVarLists>& type) {
        type.Field("boolSyncVars", &SyncVarLists::boolSyncVars)
            .Header("Add SyncVars to these lists in order to be synchronized with other players");
        type.Field("intSyncVars", &SyncVarLists::intSyncVars);
        type.Field("floatSyncVars", &SyncVarLists::floatSyncVars);
        type.Field("stringSyncVars", &SyncVarLists::stringSyncVars);
        type.Field("vector3SyncVars", &SyncVarLists::vector3SyncVars);
        type.Field("quaternionSyncVars", &SyncVarLists::quaternionSyncVars);
    }

    std::vector<Shared<BoolVar>> boolSyncVars;
    std::vector<Shared<IntVar>> intSyncVars;
    std::vector<Shared<FloatVar>> floatSyncVars;
    std::vector<Shared<StringVar>> stringSyncVars;
    std::vector<Shared<Vector3Var>> vector3SyncVars;
    std::vector<Shared<QuaternionVar>> quaternionSyncVars;

protected:
    // Keeps the bare lists from being created by themselves.
    SyncVarLists() = default;
};

/// Lists the variables that a room shares with the other players. Vectors and rotations stay local all the same.
class NetworkVarSyncer : public SyncVarLists {};

}  // namespace Orvane::Common::SyncVars
