#pragma once

#include "sdk/Prelude.h"

namespace Quendral::Orvane {

class OrvaneNetworkResettable;

/// A holder of state that can go back to an earlier one.
class IResettable {
public:
    virtual void SetCurrentStateAsOriginal() = 0;
    /// Changes local state only. The holder's own change detection sends it, so the caller takes authority first.
    virtual void ResetObject() = 0;

protected:
    ~IResettable() = default;
};

namespace SDK {

class IResetProvider {
public:
    void DoReset() { DoReset(0); }
    virtual void DoReset(float delay) = 0;
    /// From the call until the reset has finished or given up.
    virtual bool IsResetting() const = 0;

protected:
    ~IResetProvider() = default;
};

/// A reset provider that covers several objects.
class IResetter : public IResetProvider {
public:
    virtual std::vector<Ref<OrvaneNetworkResettable>> ObjectsToReset() const = 0;

protected:
    ~IResetter() = default;
};

}  // namespace SDK
}  // namespace Quendral::Orvane
