#pragma once

#include "sdk/reset/IResettable.h"

namespace Quendral::Orvane {

/// Resets the state holders of its object for everyone, after taking the object's authority.
class OrvaneNetworkResettable : public Component, public IResetProvider {
public:
    static void Describe(Type<OrvaneNetworkResettable>& type);

    using IResetProvider::DoReset;
    void DoReset(float delay) override;
    bool IsResetting() const override { return isResetting; }
    /// For a resetter to host, which lets it reset an inactive object.
    Routine ResetRoutine(float delay);

    SceneEvent<> OnReset;

private:
    Routine ResetSnappables();

    bool isResetting = false;
};

/// Runs the resets of many objects, inactive ones included.
class OrvaneNetworkResetter : public Component, public IResetter {
public:
    static void Describe(Type<OrvaneNetworkResetter>& type);

    using IResetProvider::DoReset;
    void DoReset(float delay) override;
    bool IsResetting() const override { return numCoroutinesRunning > 0; }

private:
    void OnCreate() override;
    Routine Run(Ref<OrvaneNetworkResettable> resettable, float delay);

    int numCoroutinesRunning = 0;
};

class OrvaneNetworkChildrenResetter : public OrvaneNetworkResetter {
public:
    std::vector<Ref<OrvaneNetworkResettable>> ObjectsToReset() const override {
        return GetComponentsInChildren<OrvaneNetworkResettable>(Inactive::Include);
    }
};

class OrvaneNetworkListResetter : public OrvaneNetworkResetter {
public:
    static void Describe(Type<OrvaneNetworkListResetter>& type);

    std::vector<Ref<OrvaneNetworkResettable>> ObjectsToReset() const override { return resettables; }

    std::vector<Ref<OrvaneNetworkResettable>> resettables;
};

}  // namespace Quendral::Orvane
