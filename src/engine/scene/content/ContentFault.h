#pragma once

#include "engine/core/Context.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"

namespace engine {

/// A mistake in content that the program can live without the faulty piece: a question with five answers, a rule
/// that grades nothing. The content check refuses the file for it, and names the place; the running program leaves
/// the piece out, says so once, and goes on.
struct ContentFaults {
    /// Set by the content check.
    static inline const Static<bool> refuse;
};

/// Throws while content is checked; otherwise logs a warning, and the caller skips the piece. Call it from
/// `Component::Validate` or `Asset::OnLoaded`, so that a refusal names the file and the place.
template <class... A>
void ContentFault(fmt::format_string<A...> format, A&&... arguments) {
    std::string message = fmt::format(format, std::forward<A>(arguments)...);
    if (ContentFaults::refuse()) throw Error("{}", message);
    Log::Warning("{}", message);
}

}  // namespace engine
