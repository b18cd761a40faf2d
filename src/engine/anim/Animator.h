#pragma once

#include <set>

#include "engine/anim/AnimationController.h"
#include "engine/anim/PoseMixer.h"
#include "engine/scene/Engine.h"

namespace engine {

/// Plays a controller on its object and the descendants, after the frame steps and before the late steps.
/// While it is disabled everything stays as it was last posed.
class Animator : public Component {
public:
    static void Describe(Type<Animator>& type);

    const Shared<AnimationController>& Controller() const { return controller; }
    /// Another controller starts afresh from the rest pose; the same one goes on.
    void SetController(Shared<AnimationController> value);

    // A parameter that the controller lacks reads 0, and is reported once.
    float GetFloat(std::string_view parameter) const;
    int GetInteger(std::string_view parameter) const { return RoundToInt(GetFloat(parameter)); }
    bool GetBool(std::string_view parameter) const { return GetFloat(parameter) != 0; }
    void SetFloat(std::string_view parameter, float value);
    void SetInteger(std::string_view parameter, int value) { SetFloat(parameter, static_cast<float>(value)); }
    void SetBool(std::string_view parameter, bool value) { SetFloat(parameter, value ? 1 : 0); }
    /// It stays set until a transition uses it.
    void SetTrigger(std::string_view parameter) { SetBool(parameter, true); }
    void ResetTrigger(std::string_view parameter) { SetBool(parameter, false); }

    /// -1 if there is none. Such an index reads as weight 0 and state "", and is not written.
    int LayerIndex(std::string_view layer) const;
    float LayerWeight(int layer) const { return HasLayer(layer) ? layers[layer].weight : 0; }
    void SetLayerWeight(int layer, float weight);
    /// The state that plays or is fading in.
    std::string_view CurrentState(int layer = 0) const;

    /// Starts the state from its beginning, in the first layer that has it. Throws if none has.
    void Play(std::string_view state) { CrossFade(state, 0); }
    void CrossFade(std::string_view state, float seconds);
    /// Moves on and poses the objects now. The engine does this every frame; call it to pose a model for a picture.
    void Advance(float seconds);

    float speed = 1;  ///< Factor of every clip's own pace.

private:
    struct Playing {
        int state;
        float weight;       ///< Factor, 0..1.
        double cycles = 0;  ///< How often the state has played through.
    };
    struct Layer {
        float weight;                  ///< Factor, 0..1.
        std::vector<Playing> playing;  ///< The last one is the current state; the others are fading out.
        float fadeLeft = 0;            ///< Seconds until the fade is over.
    };

    void OnEnable() override;
    void OnDisable() override;

    bool HasLayer(int layer) const { return layer >= 0 && layer < std::ssize(layers); }
    int Find(std::string_view parameter) const;
    void TakeTransition(Layer& layer, const AnimationController::Layer& source);
    static void Enter(Layer& layer, int state, float fade);
    static void Fade(Layer& layer, float seconds);
    void Mix(Playing& playing, const AnimationController::State& state, float seconds, float layerWeight);

    Shared<AnimationController> controller;
    std::vector<float> values, shares;
    std::vector<Layer> layers;
    std::vector<int> usedTriggers;
    PoseMixer mixer;
    SubscriptionId stepping{};
    mutable std::set<std::string, std::less<>> reported;
};

}  // namespace engine
