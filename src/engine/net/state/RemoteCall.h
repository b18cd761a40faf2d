#pragma once

#include <typeindex>

#include "engine/core/Delegate.h"
#include "engine/net/state/StateCodec.h"
#include "engine/net/wire/Bytes.h"
#include "engine/scene/types/Type.h"

namespace engine {

enum class CallTo {
    StateAuthority,  ///< Whoever holds the object then; without a holder, the next one.
    Player,          ///< The one that `CallRemoteOn` names.
    All,
    Others,
};

enum class CallFrom { Anyone, StateAuthority, InputAuthority };

/// A remote call as its type's description holds it.
struct CallDeclaration {
    std::type_index signature;
    detail::MethodKey method;
    CallTo to;
    CallFrom from;
    /// `self` is the address of the describing type. Malformed arguments throw wire::ProtocolError.
    std::function<void(void* self, wire::ByteView arguments)> run;
};

namespace detail {

template <class T>
void AppendArgument(wire::Bytes& out, const T& argument) {
    if constexpr (std::is_same_v<T, std::string>) {
        wire::AppendUnsigned(out, argument.size());
        out.insert(out.end(), argument.begin(), argument.end());
    } else {
        wire::Append(out, ToStored<T>(argument));
    }
}

template <class T>
T ReadArgument(wire::Reader& in) {
    if constexpr (std::is_same_v<T, std::string>) {
        const wire::ByteView text = in.Take(in.Unsigned());
        return Utf8::Repair(std::string(text.begin(), text.end()));
    } else {
        return StateCodec<T>::Load(in.Take(StateCodec<T>::size).data());
    }
}

}  // namespace detail

/// Lets other peers run a method of a `NetworkComponent`; see `CallRemote`. Its parameters are `std::string` or kinds
/// that `Networked` can hold, 16 KB in all.
template <class T, class Owner, class... P>
void DescribeRemoteCall(Type<T>& type, void (Owner::*method)(P...), CallTo to, CallFrom from = CallFrom::Anyone) {
    const auto run = [method](void* self, wire::ByteView bytes) {
        [[maybe_unused]] wire::Reader in(bytes);
        std::tuple<T*, std::remove_cvref_t<P>...> arguments{static_cast<T*>(self),
                                                            detail::ReadArgument<std::remove_cvref_t<P>>(in)...};
        std::apply(method, std::move(arguments));
    };
    type.Extend(CallDeclaration{typeid(method), detail::KeyOf(method), to, from, run});
}

}  // namespace engine
