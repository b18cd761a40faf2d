#pragma once

#include "engine/fsm/Action.h"

namespace engine::fsm {

/// Finishes after some seconds of game time.
class Wait : public Action {
public:
    static void Describe(Type<Wait>& type) {
        type.Base<Action>();
        type.Field("time", &Wait::time).Required();
    }

    Parameter<float> time;

private:
    void OnEnter() override { end = Time::Now() + Get(time); }
    void OnFrame() override {
        if (Time::Now() >= end) Finish();
    }

    double end = 0;  ///< Seconds, on the scene's clock.
};

/// Makes the wired calls on entry, and finishes.
class Invoke : public Action {
public:
    static void Describe(Type<Invoke>& type) {
        type.Base<Action>();
        type.Field("calls", &Invoke::calls);
    }

    SceneEvent<> calls;

private:
    void OnEnter() override {
        calls.Raise();
        Finish();
    }
};

/// Adds to an integer variable, and finishes.
class AddToInt : public Action {
public:
    static void Describe(Type<AddToInt>& type) {
        type.Base<Action>();
        type.Field("sum", &AddToInt::sum).Required();
        type.Field("amount", &AddToInt::amount);
    }

    Parameter<int> sum;
    Parameter<int> amount{1};

private:
    void OnEnter() override {
        Set(sum, static_cast<int>(std::int64_t{Get(sum)} + Get(amount)));
        Finish();
    }
};

}  // namespace engine::fsm
