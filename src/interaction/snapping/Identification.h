#pragma once

#include "engine/scene/content/Asset.h"
#include "interaction/TagData.h"

namespace Tavorin {

/// A kind of object. Two tags match only if they are the same asset, so each is a file of its own.
class IdentificationTag : public Asset {
public:
    IdentificationTag() { name = "ID Tag"; }
};

/// Gives an object a tag without listing it in a `Snappable`.
class Identification : public Component {
public:
    static void Describe(Type<Identification>& type) { type.Field("ID", &Identification::ID); }

    Shared<IdentificationTag> ID;
};

}  // namespace Tavorin
