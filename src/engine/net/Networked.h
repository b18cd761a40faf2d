#pragma once

#include "engine/net/Ids.h"
#include "engine/net/state/NetworkedProperty.h"
#include "engine/net/state/StateCodec.h"
#include "engine/scene/types/Type.h"

namespace engine {

namespace detail {

template <class T, class... Any>
concept OneOf = (std::same_as<T, Any> || ...);

/// Whether a scene file can give such a value.
template <class T>
concept Authorable = std::is_arithmetic_v<T> || std::is_enum_v<T> || requires { &T::Describe; } ||
                     OneOf<T, std::string, Vec2, Vec3, Vec4, Quat, Color, Rect>;

}  // namespace detail

/// A member of a `NetworkComponent` that has the same value on all peers. `Kind` is a number, flag or enumeration, a
/// plain struct or `std::array` of such kinds, `Quantised<T>` or `FixedText<N>`.
///
///     Networked<Quantised<float>> level;
///     type.Field("level", &Tank::level).OnChange(&Tank::OnLevelChanged);
///
/// Using it throws while its object is not spawned. A write without state authority stays on this peer, and lasts
/// until the holder changes the property, or for a second and a round trip.
template <class Kind>
class Networked : public NetworkedProperty {
public:
    using Value = ValueOf<Kind>;
    using DescribesItself = void;

    /// All zeros, even where `Value` has other defaults.
    Networked() : value(Zero()) {}
    explicit Networked(const Value& initial) : value(initial) {}

    const Value& Get() const {
        RequireSpawned();
        return value;
    }
    operator const Value&() const { return Get(); }
    const Value* operator->() const { return &Get(); }

    /// What is read back has been rounded or cut as `Kind` asks.
    void Set(const Value& wanted) { Write<Kind>(value, wanted); }
    Networked& operator=(const Value& wanted) {
        Set(wanted);
        return *this;
    }
    /// Changes part of a record: `info.Edit([](PlayerInfo& info) { info.IsMuted = true; })`.
    template <class F>
    void Edit(F change) {
        Value edited = Get();
        change(edited);
        Set(edited);
    }

    /// Inside the change callback: the value that was reported before this one.
    Value Previous() const { return StateCodec<Kind>::Load(PreviousBytes()); }

    template <class T, class Self>
    static PropertyOptions<T> DescribeMember(Type<T>& type, std::string_view name, Self T::* member) {
        if constexpr (detail::Authorable<Value>) {
            type.Property(
                name, [member](T& self) { return (self.*member).value; },
                [member](T& self, const Value& authored) { (self.*member).Author(authored); });
        }
        const auto declaration = std::make_shared<PropertyDeclaration>();
        declaration->locate = [member](void* self) -> NetworkedProperty& { return static_cast<T*>(self)->*member; };
        type.Extend(declaration);
        return PropertyOptions<T>(*declaration);
    }

protected:
    /// Replaces `target`, which is `value` or a part of it.
    template <class Part>
    void Write(ValueOf<Part>& target, const ValueOf<Part>& wanted) {
        RequireSpawned();
        const Stored<Part> bytes = ToStored<Part>(wanted);
        if (bytes == ToStored<Part>(target)) return;
        target = StateCodec<Part>::Load(bytes.data());
        MarkWritten();
    }

    Value value;

private:
    static Value Zero() { return StateCodec<Kind>::Load(Stored<Kind>().data()); }

    void Author(const Value& authored) {
        if (IsSpawned()) return Set(authored);
        value = authored;
    }

    size_t StateSize() const override { return StateCodec<Kind>::size; }
    void Store(uint8_t* bytes) const override { StateCodec<Kind>::Store(value, bytes); }
    void Load(const uint8_t* bytes) override { value = StateCodec<Kind>::Load(bytes); }
};

}  // namespace engine
