#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/ControlPath.h"
#include "engine/scene/types/Codec.h"

namespace engine {

/// Something the user can do, bound to any number of controls; the one that is deflected furthest counts. It is a
/// plain field of a component, and reads as zero until it is enabled. In a scene file it is its list of bindings:
///
///     "throwAction": ["<Keyboard>/t", { "positive": "<Keyboard>/e", "negative": "<Keyboard>/q" }]
class InputAction : public Object {
public:
    InputAction() = default;
    InputAction(std::initializer_list<std::string_view> paths);
    /// Copies take the bindings only.
    InputAction(const InputAction& other) : Object(), bindings(other.bindings) {}
    InputAction& operator=(const InputAction& other);

    // A path that names no control throws; see `ControlPath`.
    void Bind(std::string_view path);
    void BindAxis(std::string_view negative, std::string_view positive);
    /// Diagonals are no longer than 1.
    void BindVector(std::string_view up, std::string_view down, std::string_view left, std::string_view right);
    bool HasBindings() const { return !bindings.empty(); }

    void Enable();
    /// Raises no event.
    void Disable();
    bool IsEnabled() const { return enabled; }

    /// Of a control with two directions, x.
    float Value() const { return Vector().x; }
    Vec2 Vector() const;
    /// Deflected halfway or more.
    bool Held() const { return held; }
    bool Down() const { return held && changed; }
    bool Up() const { return !held && changed; }

    /// Raised as a frame begins, when `Held` turns true and false.
    Event<> OnPerformed, OnCanceled;

    static InputAction FromJson(const Json& json);
    Json ToJson() const;

private:
    friend class Input;

    /// One control; negative and positive; or up, down, left and right.
    using Binding = std::vector<ControlPath>;

    void Update();

    std::vector<Binding> bindings;
    bool enabled = false, held = false, changed = false;
};

template <>
struct Codec<InputAction> {
    static void Read(InputAction& action, const Json& json, Reader&) { action = InputAction::FromJson(json); }
    static Json Write(const InputAction& action) { return action.ToJson(); }
};

}  // namespace engine
