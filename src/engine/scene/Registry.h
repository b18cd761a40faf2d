#pragma once

#include <map>

#include "engine/core/Context.h"
#include "engine/scene/types/Type.h"

namespace engine {

/// The component and asset types that content may name. Each floor adds its own in its `Register` function; the
/// finished registry never changes, so engines share it.
class Registry {
public:
    /// Makes an asset from a file's bytes, or throws.
    using AssetLoader = std::function<Shared<Asset>(const std::string& bytes)>;

    /// Starts with the scene runtime's own types.
    Registry();

    /// A type is known by its dotted name, and by its short name unless an earlier type has taken that.
    template <class... T>
    void Add() {
        (Add(TypeOf<T>()), ...);
    }
    void Add(const TypeInfo& type);

    /// Adds `Derived`, and has content that names `Base` by its short name get a `Derived` instead.
    template <class Base, std::derived_from<Base> Derived>
    void StandIn() {
        Add<Derived>();
        byName[std::string(TypeOf<Base>().ShortName())] = &TypeOf<Derived>();
    }

    /// Has content that names `name` get a `T`: for a type's older name. `T` is added if it was not. A `note` marks the
    /// name as one to replace, and says with what.
    template <class T>
    void Alias(std::string_view name, std::string note = {}) {
        Add<T>();
        byName.emplace(std::string(name), &TypeOf<T>());
        if (!note.empty()) obsolete.emplace(std::string(name), std::move(note));
    }
    /// What to use in place of an older name, if it is marked so; else empty.
    std::string_view ObsoleteNote(std::string_view name) const {
        const auto found = obsolete.find(name);
        return found == obsolete.end() ? std::string_view() : std::string_view(found->second);
    }

    /// `extension` includes the dot.
    void AddLoader(std::string extension, AssetLoader loader) { loaders[std::move(extension)] = std::move(loader); }

    /// Has every engine create `Service<T>()` at its start. For services that must take part in the frame unasked.
    template <class T>
    void AddService() {
        services.push_back([] { Service<T>(); });
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(const std::type_info& id) const;
    const AssetLoader* FindLoader(std::string_view extension) const;
    const std::vector<const TypeInfo*>& Types() const { return types; }
    void StartServices() const;

private:
    std::vector<const TypeInfo*> types;
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    std::map<std::string, std::string, std::less<>> obsolete;
    std::unordered_map<std::type_index, const TypeInfo*> byId;
    std::map<std::string, AssetLoader, std::less<>> loaders;
    std::vector<void (*)()> services;
};

/// The description of a scene object, a component or a registered asset; otherwise null.
const TypeInfo* TypeOfObject(const Object& object);

}  // namespace engine
