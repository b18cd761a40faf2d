#pragma once

#include "engine/render/Renderer.h"
#include "sync/syncvars/VarListener.h"

// Components that wire shared variables to the scene without code.
namespace Orvane::Common::SyncVars {

class BoolVarEvents : public VarListener<BoolVar> {
public:
    using BoolValueEvent = SceneEvent<bool>;

    static void Describe(Type<BoolVarEvents>& type);

    bool sendInvertedValue = false;  ///< Concerns `OnValueChanged` only.
    bool InvokeOnEnable = false;
    BoolValueEvent OnValueChanged;
    SceneEvent<> OnTrue, OnFalse;

private:
    void ValueChanged(bool value) override;
    void CatchUp() override;
};

class IntVarEvents : public VarListener<IntVar> {
public:
    using IntValueEvent = SceneEvent<int>;

    static void Describe(Type<IntVarEvents>& type);

    bool InvokeOnEnable = false;
    float ignorePeriod = 0;  ///< Seconds after being enabled in which changes are ignored.
    IntValueEvent OnValueChanaged;

private:
    void ValueChanged(int value) override;
    void CatchUp() override;

    double startupTime = 0;  ///< Seconds of game time.
};

class IntVarIsEqualEvents : public VarListener<IntVar> {
public:
    static void Describe(Type<IntVarIsEqualEvents>& type);

    bool fireEventOnEnable = false;
    int checkValue = 0;
    SceneEvent<> eventToFire;

private:
    void ValueChanged(int value) override;
    void CatchUp() override;
};

/// The same, except that `fireEventOnEnable` fires whatever the value is.
class IntVarIsEqualEventsFix : public IntVarIsEqualEvents {
    void CatchUp() override;
};

/// Shows only the object at the variable's index.
class ListObjectActivator : public VarListener<IntVar> {
public:
    static void Describe(Type<ListObjectActivator>& type);

    std::vector<Ref<SceneObject>> objectsToActivate;

private:
    void ValueChanged(int index) override;
};

class MaterialToggle : public VarListener<BoolVar> {
public:
    static void Describe(Type<MaterialToggle>& type);

    Shared<Material> onMaterial, offMaterial;
    Ref<Renderer> targetRenderer;

private:
    void ValueChanged(bool on) override;
};

/// Sets some variables once others all have their designated states.
class MultiBoolChecker : public Component {
public:
    struct BoolVarAndState {
        static void Describe(Type<BoolVarAndState>& type);

        Shared<BoolVar> boolVar;
        bool designatedState = false;
    };

    static void Describe(Type<MultiBoolChecker>& type);

    void CheckState();

    bool checkOnChange = true;  ///< Otherwise only `CheckState` checks.
    std::vector<BoolVarAndState> boolVarsToCheck, boolVarsToSet;

private:
    void OnEnable() override;
    void OnDisable() override;
};

class SyncVarResetter : public SyncVarLists {
public:
    static void Describe(Type<SyncVarResetter>& type);

    void DoReset();
};

}  // namespace Orvane::Common::SyncVars
