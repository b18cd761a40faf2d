#pragma once

#include "sdk/identity/OrvaneNetworkComponent.h"
#include "sdk/reset/IResettable.h"

namespace Quendral::Orvane {

class IOrvaneNetworkVariable : public IOrvaneNetworkUpdateSender {
public:
    /// Of its scene object.
    virtual const std::string& name() const = 0;

protected:
    ~IOrvaneNetworkVariable() = default;
};

/// One value that is equal on all peers. Offline a write takes effect at once. In a session it takes effect when the
/// network delivers it, on the writer as on everybody else. An object can share one variable of each type.
template <class T>
class OrvaneNetworkVariableBase : public Component, public IResettable, public IOrvaneNetworkVariable {
public:
    static void Describe(Type<OrvaneNetworkVariableBase>& type);

    const std::string& name() const override { return Name(); }
    OrvaneNetworkIdentity& identity() const override { return _identity.Of(*this); }

    const T& Value() const { return value; }
    void SetValue(T newValue);
    void NetworkToLocal(T newValue);
    void ResetObject() override { SetValue(originalValue); }
    void SetCurrentStateAsOriginal() override { originalValue = value; }

    std::string description;  ///< A note for authors.
    bool invokeOnEnable = false;
    Event<T> onValueChanged;
    SceneEvent<T> onValueChangedEvent;
    T newSyncValue{};  ///< What the syncer is to write; differs from the value while a write is pending.

protected:
    void OnEnable() override;
    virtual void Announce(T newValue);

private:
    void SetInitialValue(T initial) { value = newSyncValue = originalValue = initial; }
    bool Changed(const T& newValue) const { return newValue != value; }
    void LocalToLocal(T newValue);
    void LocalToNetwork();

    Beside<OrvaneNetworkIdentity> _identity;
    T value{}, originalValue{};
};

class OrvaneNetworkBool : public OrvaneNetworkVariableBase<bool> {
public:
    static void Describe(Type<OrvaneNetworkBool>& type);

    void ToggleValue() { SetValue(!Value()); }

    SceneEvent<bool> onValueChangedInvertedEvent;
    SceneEvent<> onTrueEvent, onFalseEvent;

private:
    void OnEnable() override;
    void Announce(bool newValue) override;
};

class OrvaneNetworkInt : public OrvaneNetworkVariableBase<int> {
public:
    static void Describe(Type<OrvaneNetworkInt>& type);

    // They wrap around.
    void Increment() { SetValue(static_cast<int>(Value() + 1u)); }
    void Decrement() { SetValue(static_cast<int>(Value() - 1u)); }
};

/// Carried in steps of 0.001.
class OrvaneNetworkFloat : public OrvaneNetworkVariableBase<float> {};

/// The first 128 characters are carried.
class OrvaneNetworkString : public OrvaneNetworkVariableBase<std::string> {};

}  // namespace Quendral::Orvane
