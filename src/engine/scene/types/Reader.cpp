/*
 * Resolves what JSON can only name: objects, components, assets and the calls wired to events. A
 * reference is first turned into an ordered list of candidates by Candidates, and the caller takes
 * the first one that fits its C++ type or has the wanted member. FindObject walks the path part,
 * starting at the object in from. If the file is marked incomplete, an object, reference or call
 * target that cannot be found yields null or is left out instead of failing.
 */
#include "engine/scene/types/Reader.h"

#include "engine/core/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/scene/content/Library.h"

namespace engine {
namespace {

/// The object with this name that is closest to `from`: below it, else below its parent, and so on.
SceneObject* FindNearest(SceneObject& from, std::string_view name) {
    for (SceneObject* scope = &from; scope; scope = scope->Parent().Get()) {
        // Descendants are tried before the scope's own name, so a child wins over a parent of the
        // same name.
        if (const auto found = scope->FindDescendant(name)) return found.Get();
        if (scope->Name() == name) return scope;
    }
    return nullptr;
}

bool IsOfType(const Object& object, std::string_view name) {
    // Walks up the base types, so the name of a base also matches objects of derived types.
    for (const TypeInfo* type = TypeOfObject(object); type; type = type->base) {
        if (type->name == name || type->ShortName() == name) return true;
    }
    return false;
}

BoundMember FindCallable(Object& target, std::string_view member) {
    const TypeInfo* type = TypeOfObject(target);
    // The cast to void* gives the address of the complete object, which may differ from that of
    // its Object part.
    return type ? type->FindCallable(dynamic_cast<void*>(&target), member) : BoundMember();
}

void AppendWithComponents(std::vector<Object*>& list, SceneObject& object) {
    list.push_back(&object);
    for (const auto& component : object.Components()) list.push_back(component.get());
}

std::any ReadArgument(const Json& call, const MemberInfo& member, const std::type_info& raised, Reader& reader) {
    const Json* with = call.Find("with");
    if (with && !member.kind) with->Fail(fmt::format("{} takes no argument", member.name));
    // Without "with" the raised value is passed on, so its type must be exactly the one the member
    // takes.
    if (!with && member.kind && member.kind->type != raised) call.Fail(fmt::format("{} needs \"with\"", member.name));
    if (!with) return {};
    std::any constant = member.kind->make();
    // A null "with" leaves the default value that make produced; it still counts as a constant.
    if (!with->IsNull()) member.kind->read(constant, *with, reader);
    return constant;
}

}  // namespace

void WiredCall::Remap(const CloneMap& clones) {
    Codec<Ref<Object>>::Remap(target, clones);
    // Comes after the target is remapped, because the member is looked up on the new target. The
    // constant may hold references of its own.
    if (target && constant.has_value()) FindCallable(*target, member).info->kind->remap(constant, clones);
}

void WiredCall::Invoke(const std::any& raised) const {
    if (target) FindCallable(*target, member).Set(constant.has_value() ? constant : raised);
}

SceneObject* Reader::FindObject(const Json& where, std::string_view path) const {
    SceneObject* object = from;
    const auto steps = Split(path, '/');
    for (std::size_t i = 0; object && i < steps.size(); ++i) {
        // For "/Door" the first step is the empty text before the slash, which moves to the root.
        if (i == 0 && path.starts_with('/')) {
            object = &object->Root();
        } else if (steps[i] == "~") {
            // Uses the file in which the reference is written, so "~" in a template leads to the
            // root of that template's instance.
            object = rootOfFile(where.Source());
        } else if (steps[i] == "..") {
            object = object->Parent().Get();
        } else if (!steps[i].empty() && steps[i] != ".") {
            // The first name is searched outwards from the start; later ones are searched strictly
            // below the object found so far.
            object = i == 0 ? FindNearest(*object, steps[i]) : object->FindDescendant(steps[i]).Get();
        }
    }
    if (!object && !incomplete) where.Fail(fmt::format("there is no object \"{}\"", path));
    return object;
}

// Takes "path:Type#number", where type and number are optional: "Door:Light#2" is the second Light
// on Door. An empty path means the object in from, and "^" lists it and its ancestors, nearest
// first.
std::vector<Object*> Reader::Candidates(const Json& json) const {
    const std::string_view text = json.AsString();
    const std::size_t colon = text.find(':');
    const std::string_view path = text.substr(0, colon);
    std::vector<Object*> candidates;
    if (path == "^") {
        for (SceneObject* each = from; each; each = each->Parent().Get()) AppendWithComponents(candidates, *each);
    } else if (SceneObject* object = FindObject(json, path)) {
        AppendWithComponents(candidates, *object);
    }
    if (colon == text.npos) return candidates;

    const auto typeAndNumber = Split(text.substr(colon + 1), '#');
    std::erase_if(candidates, [&](Object* each) { return !IsOfType(*each, typeAndNumber[0]); });
    // Without "#" the last piece is the type name, which is no integer, so the number is 1 and
    // nothing is skipped. With 2 candidates, "#5" is clamped to 3 and skips 2, which leaves an
    // empty list rather than erasing past the end.
    const auto skipped =
        Clamp<std::int64_t>(ParseInteger(typeAndNumber.back()).value_or(1), 1, std::ssize(candidates) + 1) - 1;
    candidates.erase(candidates.begin(), candidates.begin() + skipped);
    return candidates;
}

Object* Reader::FindReferenced(const Json& path, Caster caster, std::string_view typeName) const {
    for (Object* candidate : Candidates(path)) {
        if (caster(*candidate)) return candidate;
    }
    if (!incomplete) path.Fail(fmt::format("there is no {} at \"{}\"", detail::DottedName(typeName), path.AsString()));
    return nullptr;
}

Shared<Asset> Reader::ReadAsset(const Json& json, Caster caster, const TypeInfo& fallback) const {
    Shared<Asset> asset = (library ? *library : Service<Library>()).Read(json, fallback);
    if (!caster(*asset)) json.Fail(fmt::format("\"{}\" is no {}", asset->name, fallback.name));
    return asset;
}

std::vector<Object*> Reader::CallTargets(const Json& call) const {
    if (const Json* asset = call.Find("asset")) {
        asset->AsString();  // Only an asset with a path is kept alive by its library.
        // The Shared is dropped when this statement ends, so something else has to keep the asset
        // alive.
        return {ReadAsset(*asset, CastTo<Asset>, TypeOf<Asset>()).get()};
    }
    const Json* target = call.Find("target");
    return Candidates(target ? *target : Json("^"));
}

std::vector<WiredCall> Reader::ReadCalls(const Json& json, const std::type_info& raised) {
    std::vector<WiredCall> calls;
    for (const Json& call : json.AsArray()) {
        for (const auto& [key, value] : call.AsObject()) {
            if (key != "target" && key != "asset" && key != "call" && key != "with")
                value.Fail("a call has no \"" + key + "\"");
        }
        const std::string& text = call.At("call").AsString();
        const std::size_t dot = text.rfind('.');
        // "Light.Toggle" splits into type "Light" and member "Toggle". Without a dot, npos + 1
        // wraps to 0 and the whole text is the member.
        const std::string member = text.substr(dot + 1);
        const auto targets = CallTargets(call);
        // The first match wins, so a call without a target reaches the nearest object or component
        // upwards that has the member.
        const auto target = std::ranges::find_if(targets, [&](Object* each) {
            return (dot == text.npos || IsOfType(*each, text.substr(0, dot))) && FindCallable(*each, member);
        });
        if (target != targets.end()) {
            calls.push_back({*target, member, ReadArgument(call, *FindCallable(**target, member).info, raised, *this)});
        } else if (!incomplete) {
            call.Fail(fmt::format("the target has no operation or field \"{}\"", text));
        }
    }
    return calls;
}

}  // namespace engine
