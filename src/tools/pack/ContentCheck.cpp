/*
 * Tries out content by loading and building it, and collects what goes wrong as text. CheckFile
 * takes each file in turn, and Build walks the components of the finished objects, noting their
 * types, comparing unique fields and following references to further templates. Exceptions become
 * faults, so one bad file does not stop the rest. Report comes last, because it compares the
 * registered types with those that the builds have met.
 */
#include "tools/pack/ContentCheck.h"

#include <set>

#include "engine/scene/Registry.h"
#include "engine/scene/content/Builder.h"
#include "engine/scene/content/Library.h"

namespace tools {
namespace {

using namespace engine;

class Checker {
public:
    void CheckFile(const std::string& path) {
        Attempt([&] {
            if (path.ends_with(".data.jsonc")) return void(Service<Library>().Description(path));
            const auto file = std::dynamic_pointer_cast<Template>(Service<Library>().Load(path));
            // A scene must be complete, while a template may have gaps. Loaded files that are
            // neither are not built.
            if (file) Build(*file, !file->IsScene());
        });
    }

    ContentReport Report() const {
        ContentReport report{{faults.begin(), faults.end()}};
        for (const TypeInfo* type : Service<Registry>().Types()) {
            // Whether a type is a component shows only on an instance, so one is made and thrown
            // away.
            const bool isComponent = type->create && std::dynamic_pointer_cast<Component>(type->create());
            if (isComponent && !used.contains(type)) report.unusedTypes.push_back(type->name);
        }
        return report;
    }

private:
    using Holders = std::map<std::pair<const MemberInfo*, std::string>, std::string>;

    // The first exception ends this piece of work only. Faults are a set, so the same message from
    // several places is reported once.
    void Attempt(const std::function<void()>& work) {
        try {
            work();
        } catch (const std::exception& error) {
            faults.insert(error.what());
        }
    }

    void Build(const Template& file, bool incomplete) {
        Builder builder;
        builder.incomplete = incomplete;
        const SceneObject& top = file.IsScene() ? builder.BuildScene(file) : builder.Build(file);
        // Starts empty for each build, so values need to be unique only within one scene or
        // template.
        Holders holders;
        for (const auto& component : top.GetComponentsInChildren<Component>(Inactive::Include)) {
            used.insert(&component->GetType());
            for (const BoundMember& field : component->GetType().Fields(dynamic_cast<void*>(component.Get()))) {
                if (field.info->unique) CheckUnique(file, *component, field, holders);
                CheckSpawnedTemplates(field.Get());
            }
        }
    }

    // Values are compared by their written JSON, as std::any has no comparison. Empty values may
    // repeat. The first holder stays in the map, so every later duplicate is reported against it.
    void CheckUnique(const Template& file, const Component& component, const BoundMember& field, Holders& holders) {
        const std::any value = field.Get();
        if (field.info->kind->isEmpty(value)) return;
        const std::string text = field.info->kind->write(value).Dump();
        const auto [first, isNew] = holders.try_emplace({field.info, text}, component.Label());
        if (!isNew)
            faults.insert(fmt::format("{}: {} and {} have the same {} {}", file.name, first->second, component.Label(),
                                      field.info->name, text));
    }

    // Builds templates that a field refers to, this time without allowing gaps. A list is handled
    // by calling this again for each element. The nested Attempt keeps a fault there from ending
    // the check of the outer file.
    void CheckSpawnedTemplates(const std::any& value) {
        if (const auto* list = std::any_cast<std::vector<Shared<Template>>>(&value)) {
            for (const auto& each : *list) CheckSpawnedTemplates(each);
        } else if (const auto* file = std::any_cast<Shared<Template>>(&value);
                   file && *file && spawned.insert(*file).second) {
            Attempt([&] { Build(**file, false); });
        }
    }

    std::set<std::string> faults;
    std::set<const TypeInfo*> used;
    // Filled before the build starts, so a template that refers to itself, directly or through
    // others, does not recurse for ever.
    std::set<Shared<Template>> spawned;
};

}  // namespace

ContentReport CheckContent() {
    Checker checker;
    for (const std::string& path : Service<Library>().List("")) {
        if (path.ends_with(".jsonc")) checker.CheckFile(path);
    }
    return checker.Report();
}

}  // namespace tools
