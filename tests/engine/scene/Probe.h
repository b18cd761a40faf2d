/*
 * Provides the components that the scene tests observe: each lifecycle callback goes through Note,
 * which records it and then runs whatever hook a test has set for that step. EarlyProbe does the
 * same but runs ahead of plain probes, and RegisterProbes makes both known to an engine.
 */
#pragma once

#include "support/scene/TestEngine.h"

namespace engine {

/// Writes each of its steps into the engine's journal, as "step name".
class Probe : public Component {
public:
    static void Describe(Type<Probe>& type) {
        type.Field("number", &Probe::number).Unique();
        type.Field("friend", &Probe::other);
        type.Field("objects", &Probe::objects);
        type.Field("OnCount", &Probe::OnCount);
        type.Operation("Add", &Probe::Add);
    }

    static inline const Static<std::vector<std::string>> journal;
    // Returns the entries so far and leaves the journal empty, so that the next check sees only
    // newer steps.
    static std::vector<std::string> TakeJournal() { return std::exchange(journal(), {}); }

    void Add(int amount) { number += amount; }

    int number = 0;
    Ref<Probe> other;
    std::vector<Ref<SceneObject>> objects;
    SceneEvent<int> OnCount;
    // Keyed by the step names passed to Note, such as "frame" or "late". It is not described as a
    // field, so scene text cannot set it.
    std::map<std::string, std::function<void()>> during;

private:
    void Note(const std::string& step) {
        // The entry is written before the hook runs, so it remains even if the hook throws.
        journal().push_back(step + " " + Name());
        if (during[step]) during[step]();
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

class EarlyProbe : public Probe {
public:
    static void Describe(Type<EarlyProbe>& type) {
        // Takes over Probe's fields and operations, and lets searches for Probe find this type
        // too.
        type.Base<Probe>();
        type.Order(-1);
    }
};

inline void RegisterProbes(Registry& types) {
    types.Add<Probe, EarlyProbe>();
}

}  // namespace engine
