#pragma once

#include "sync/syncvars/GenericVar.h"

namespace Orvane::Common::SyncVars {

/// A component that listens to one variable while it is enabled. Without a variable it does nothing.
template <class Var>
class VarListener : public Component {
public:
    using Value = std::remove_cvref_t<decltype(std::declval<Var>().Value())>;

    Shared<Var> variable;

protected:
    virtual void ValueChanged(Value value) = 0;
    /// What to do on being enabled: by default, react to the value as it is.
    virtual void CatchUp() { ValueChanged(variable->Value()); }

private:
    void OnEnable() final {
        if (!variable) return;
        variable->onValueChanged.Subscribe(this, &VarListener::ValueChanged);
        CatchUp();
    }
    void OnDisable() final {
        if (variable) variable->onValueChanged.UnsubscribeAll(this);
    }
};

}  // namespace Orvane::Common::SyncVars
