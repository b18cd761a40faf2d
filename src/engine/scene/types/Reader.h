#pragma once

#include "engine/scene/types/TypeInfo.h"

namespace engine {

class Asset;
class Library;
class SceneObject;

/// One call wired to a scene event.
struct WiredCall {
    void Remap(const CloneMap& clones);
    /// Does nothing once the target is destroyed.
    void Invoke(const std::any& raised) const;

    Ref<Object> target;
    std::string member;
    std::any constant;  ///< Without one the operation gets the raised argument, if it takes any.
};

/// What a value needs in order to be read from a file: where to find objects and assets. Failures throw an `Error`.
class Reader {
public:
    /// The object or component at `path`, seen from `from`.
    Object* FindReferenced(const Json& path, Caster caster, std::string_view typeName) const;
    /// An asset given by its path or written in place; `fallback` is its type if it states none.
    Shared<Asset> ReadAsset(const Json& json, Caster caster, const TypeInfo& fallback) const;
    std::vector<WiredCall> ReadCalls(const Json& json, const std::type_info& raised);

    Library* library = nullptr;   ///< Null for the application's own content.
    SceneObject* from = nullptr;  ///< Null outside scenes and templates.
    /// The root of the instance of the named file that `from` belongs to.
    std::function<SceneObject*(const std::string& file)> rootOfFile;
    bool ignoreUnknownFields = false;
    /// The file is a part that others complete, so required fields and references may be missing.
    bool incomplete = false;

private:
    SceneObject* FindObject(const Json& where, std::string_view path) const;
    std::vector<Object*> Candidates(const Json& path) const;
    std::vector<Object*> CallTargets(const Json& call) const;
};

}  // namespace engine
