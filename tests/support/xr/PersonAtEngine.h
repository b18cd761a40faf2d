#pragma once

#include "support/scene/TestEngine.h"
#include "support/xr/Person.h"

namespace support {

/// A `Person` at a bare `TestEngine`, for the tests of one floor. `types` must include `RegisterInput`, and
/// `RegisterXr` for the headset, which `Xr::Start()` puts on.
template <std::derived_from<Person> Base>
class AtEngine : public Base {
public:
    explicit AtEngine(std::function<void(engine::Registry&)> types)
        : Base(1280, 720), test({.types = std::move(types), .provide = [this](engine::Engine& starting) {
                                     starting.Provide<engine::Window>(this->window);
                                     starting.Provide<engine::Headset>(this->headset);
                                 }}) {}

    engine::Engine& Use() override { return test.Use(); }
    void Step(int frames = 1) override { test.Step(frames); }

    engine::TestEngine test;
};

using PersonAtEngine = AtEngine<Person>;

}  // namespace support
