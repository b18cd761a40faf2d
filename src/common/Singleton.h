#pragma once

#include "common/Prelude.h"

/// A component of which one exists at a time: the first becomes `Instance()`, and a later one destroys its own object.
/// It is neither made on demand nor kept across scene loads.
template <class T>
class Singleton : public engine::Component {
public:
    static inline const engine::Static<engine::Ref<T>> Instance;

protected:
    /// An override calls this first, and stops unless `IsInstance()`.
    void OnCreate() override {
        if (Instance()) {
            Owner().Destroy();
        } else {
            Instance() = static_cast<T*>(this);
        }
    }

    bool IsInstance() const { return Instance().Get() == this; }
};
