/*
 * Turns a JSON description into a tree of blueprints, and has a Builder make scene objects from
 * such a tree or from a live object. The Template constructor runs one Expander: a file gets its
 * parameters filled in, then Expand builds its top object and calls back into ExpandFile where an
 * object names a template. The object's own members are laid over the template's result, so the
 * outer file wins. The list of open files and the value count span the whole run, nested files
 * included.
 */
#include "engine/scene/content/Template.h"

#include "engine/core/Text.h"
#include "engine/scene/content/Builder.h"
#include "engine/scene/content/Library.h"

namespace engine {
namespace {

// Bundles come from outside, and a few nested templates could otherwise describe billions of values.
constexpr std::size_t mostValues = 4'000'000;
// Counts nested objects and nested templates together. Substitute allows four times as much, 256,
// because it counts JSON levels, and a child object takes two: the list and itself.
constexpr int deepestNesting = 64;

// Searches level by level, so the match nearest to the top wins; the top itself is not tested. The
// pointer leads into a children vector and holds until that vector grows.
Blueprint* FindDescendant(Blueprint& top, std::string_view name) {
    std::vector<Blueprint*> queue{&top};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        for (Blueprint& child : queue[i]->children) {
            const Json& childName = child.values["name"];
            if (childName.IsString() && childName.AsString() == name) return &child;
            queue.push_back(&child);
        }
    }
    return nullptr;
}

// Steps need not be direct children: "Arm/Hand" takes the nearest "Arm" below the top, then the
// nearest "Hand" below that.
Blueprint& FindPath(Blueprint& top, std::string_view path, const Json& where) {
    Blueprint* found = &top;
    for (const std::string& step : Split(path, '/')) {
        found = FindDescendant(*found, step);
        if (!found) where.Fail(fmt::format("the template has no object \"{}\"", path));
    }
    return *found;
}

/// Resolves "template", "with", "overrides" and "children".
class Expander {
public:
    explicit Expander(Library& library) : library(library) {}

    Blueprint ExpandFile(Json file, const Json& arguments, int depth) {
        if (std::ranges::count(open, file.Source()) > 0)
            file.Fail("the template contains itself: " + Join(open, " > "));
        open.push_back(file.Source());
        // Must come before Expand, so that the "with" of a nested template already holds this
        // file's values when it is passed on.
        Substitute(file, Parameters(file, arguments), 0);
        // Apply would otherwise merge the declarations into the object as a property.
        file.Erase("parameters");
        Blueprint root = Expand(file, depth);
        // Inner files come first: if the top object of B uses template C, the list reads C, B.
        root.rootOf.push_back(file.Source());
        open.pop_back();
        return root;
    }

private:
    // Starts from the declared defaults: with {"size": 1} declared and {"size": 3} passed, the
    // result is 3. Passing an undeclared name is an error.
    Json Parameters(const Json& file, const Json& arguments) {
        Json parameters = file["parameters"].IsNull() ? Json::Members() : file["parameters"].AsObject();
        if (arguments.IsNull()) return parameters;
        for (const auto& [name, value] : arguments.AsObject()) {
            if (!parameters.Find(name)) value.Fail(fmt::format("{} has no parameter \"{}\"", file.Source(), name));
            parameters.Set(name, value);
        }
        return parameters;
    }

    void Substitute(Json& json, const Json& parameters, int depth) {
        if (++values > mostValues || depth > 4 * deepestNesting) json.Fail("the description is too large");
        if (json.IsString()) {
            values += json.AsString().size() / 64;
            // The whole string must be "$" and the name, so a value of another type can take its
            // place. "a $size" and unknown names stay as text.
            const Json* value = json.AsString().starts_with('$') ? parameters.Find(json.AsString().substr(1)) : nullptr;
            // This pass has no parameters to resolve; it counts the inserted value against the
            // limits.
            if (value) Substitute(json = *value, {}, depth);
        } else if (json.IsArray()) {
            for (Json& element : json.AsArray()) Substitute(element, parameters, depth + 1);
        } else if (json.IsObject()) {
            for (auto& [key, member] : json.AsObject()) {
                values += key.size() / 64;
                Substitute(member, parameters, depth + 1);
            }
        }
    }

    Blueprint Expand(const Json& object, int depth) {
        if (depth > deepestNesting) object.Fail("objects are nested too deeply");
        Blueprint blueprint{Json::Members()};
        if (const Json* path = object.Find("template")) {
            blueprint = ExpandFile(library.Description(*path), object["with"], depth + 1);
            if (!blueprint.values.Find("name")) blueprint.values.Set("name", Split(path->AsString(), '/').back());
        } else if (const Json* with = object.Find("with")) {
            with->Fail("\"with\" needs a \"template\"");
        }
        Apply(blueprint, object, depth);
        return blueprint;
    }

    void Apply(Blueprint& blueprint, const Json& changes, int depth) {
        for (const auto& [key, value] : changes.AsObject()) {
            if (key == "children" || key == "objects") {
                AddChildren(blueprint, value, depth);
            } else if (key == "overrides") {
                for (const auto& [path, inner] : value.AsObject())
                    Apply(FindPath(blueprint, path, inner), inner, depth + 1);
            } else if (key != "template" && key != "with" && key != "slot") {
                Merge(blueprint.values, key, value);
            }
        }
        // Set after the loop, so this object's own children still go to the slot inherited from
        // its template. The new slot serves whoever uses the result.
        if (const Json* slot = changes.Find("slot")) blueprint.slot = *slot;
    }

    void AddChildren(Blueprint& blueprint, const Json& children, int depth) {
        if (children.IsNull()) return;
        if (!blueprint.slot.IsNull()) {
            return AddChildren(FindPath(blueprint, blueprint.slot.AsString(), blueprint.slot), children, depth + 1);
        }
        for (const Json& child : children.AsArray()) blueprint.children.push_back(Expand(child, depth + 1));
    }

    /// A component's fields are replaced one by one; null removes the component or resets the property.
    static void Merge(Json& values, const std::string& key, const Json& value) {
        Json* existing = values.Find(key);
        if (value.IsNull()) return values.Erase(key);
        if (!existing || !existing->IsObject()) return void(values.Set(key, value));
        // Goes one level deep: {"a": 1, "b": 2} changed by {"b": 3} becomes {"a": 1, "b": 3}, but
        // a field that is itself an object is replaced whole.
        for (const auto& [field, fieldValue] : value.AsObject()) existing->Set(field, fieldValue);
    }

    Library& library;
    std::vector<std::string> open;
    std::size_t values = 0;
};

}  // namespace

Template::Template(const Json& description, Library& library, std::string templateName)
    : root(Expander(library).ExpandFile(description, {}, 0)), library(library), isScene(description.Find("objects")) {
    source = description.Source();
    name = root.values.Find("name") ? std::string(root.values["name"].AsString()) : std::move(templateName);
}

Shared<Template> Template::Parse(std::string_view text, std::string name) {
    return std::make_shared<Template>(Json::Parse(text, name, JsonSyntax::WithComments), Service<Library>(), name);
}

Ref<SceneObject> Instantiate(const Template& original, const Placement& placement) {
    Builder builder;
    // Named before Place, so that setUp and the creation steps already see the final name.
    builder.Build(original).SetName(original.name + "(Clone)");
    return builder.Place(placement);
}

Ref<SceneObject> Instantiate(const Shared<Template>& original, const Placement& placement) {
    if (!original) throw Error("The template to instantiate is not set");
    return Instantiate(*original, placement);
}

Ref<SceneObject> Instantiate(const SceneObject& original, const Placement& placement) {
    Builder builder;
    builder.Clone(original).SetName(original.Name() + "(Clone)");
    return builder.Place(placement);
}

}  // namespace engine
