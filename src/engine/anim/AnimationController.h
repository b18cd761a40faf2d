#pragma once

#include <span>

#include "engine/anim/AnimationClip.h"

namespace engine {

/// Which clips an `Animator` plays, and when: layers of states that parameters blend and switch.
/// See docs/animation.md for its form in content.
class AnimationController : public Asset {
public:
    static constexpr int none = -1;

    struct Parameter {
        std::string name;
        float initial = 0;  ///< The parameter's value before anything sets it.
        bool isTrigger = false;
    };

    /// One clip of a state.
    struct Source {
        static void Describe(Type<Source>& type);

        Shared<AnimationClip> clip;
        Vec2 at;             ///< The values of the state's `blend` parameters at which it plays alone.
        std::string weight;  ///< Without `blend`: the parameter that gives its share.

        int weightParameter = none;
    };

    struct State {
        static void Describe(Type<State>& type);

        /// The share of each of `clips`. They add up to 1 at most.
        void Shares(std::span<const float> values, std::vector<float>& shares) const;

        std::string name;
        Shared<AnimationClip> clip;  ///< Short for `clips` with one entry. A state may have no clip at all.
        std::vector<Source> clips;
        std::vector<std::string> blend;  ///< One or two parameters.
        std::string time;                ///< A parameter in 0..1 that takes the place of the clock.
        float speed = 1;                 ///< Factor of the clip's own pace.

        std::vector<int> blendParameters;
        int timeParameter = none;
    };

    struct Condition {
        enum class Test { Equal, NotEqual, Less, Greater };

        bool Holds(std::span<const float> values) const;

        int parameter;
        Test test;
        float value;
    };

    struct Transition {
        static void Describe(Type<Transition>& type);

        std::string from;  ///< "" for any state.
        std::string to;
        std::vector<std::string> when;  ///< All must hold: "Open", "!IsJumping", "Speed > 0.1", "Pose == 2".
        float duration = 0.2f;          ///< Seconds of cross-fade.
        bool atEnd = false;             ///< Waits until the state has played through once.

        int fromState = none, toState = none;
        std::vector<Condition> conditions;
    };

    /// A layer covers the layers before it, but only in what its clips animate.
    struct Layer {
        static void Describe(Type<Layer>& type);

        int FindState(std::string_view state) const;

        std::string name;
        float weight = 1;           ///< Factor, 0..1.
        std::vector<State> states;  ///< It starts in the first.
        /// The first that holds counts, even if it leads to the current state and so changes nothing.
        std::vector<Transition> transitions;
    };

    static void Describe(Type<AnimationController>& type);

    /// One state for each clip, named after it.
    static Shared<AnimationController> Playing(std::span<const Shared<AnimationClip>> clips);

    int FindParameter(std::string_view parameter) const;
    const std::vector<Parameter>& Parameters() const { return parameters; }
    const std::vector<Layer>& Layers() const { return layers; }

private:
    void OnLoaded() override;
    int RequireParameter(std::string_view parameter) const;
    Condition ParseCondition(std::string_view text) const;
    void Resolve(State& state) const;
    void Resolve(Transition& transition, const Layer& layer) const;

    std::map<std::string, Json> declared;
    std::vector<Parameter> parameters;
    std::vector<Layer> layers;
};

}  // namespace engine
