#pragma once

#include "engine/core/Context.h"
#include "engine/scene/types/Type.h"

namespace engine {

/// Data that objects share by reference, held as `Shared<T>`: a mesh, a material, a sound, a variable. It comes from
/// a file (see `Library`), is written in place in a scene file, or is made by code with `std::make_shared`.
class Asset : public Object {
public:
    static void Describe(Type<Asset>&) {}

    std::string Label() const override { return name; }

    /// After its fields were read from a file. Throw to refuse them.
    virtual void OnLoaded() {}

    std::string name;  ///< The file's name without its extension, unless the file says "name".
};

}  // namespace engine
