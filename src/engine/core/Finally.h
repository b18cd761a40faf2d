#pragma once

#include <utility>

namespace engine {

/// Runs a function at the end of a block, however that comes. In a routine this includes being stopped.
template <class F>
class [[nodiscard]] Finally {
public:
    explicit Finally(F action) : action(std::move(action)) {}
    Finally(const Finally&) = delete;
    ~Finally() { action(); }

private:
    F action;
};

}  // namespace engine
