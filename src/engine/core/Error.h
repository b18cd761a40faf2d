#pragma once

#include <fmt/format.h>

#include <stdexcept>

namespace engine {

/// What the engine and the application throw. It ends the one callback it is thrown in, and is logged.
class Error : public std::runtime_error {
public:
    template <class... Args>
    explicit Error(fmt::format_string<Args...> format, Args&&... args)
        : std::runtime_error(fmt::format(format, std::forward<Args>(args)...)) {}
};

}  // namespace engine
