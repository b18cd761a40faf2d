#pragma once

#include "devtools/Prelude.h"
#include "engine/core/records/WorkspaceSnapshot.h"

namespace Orvane {

/// At start, checks that a workspace record with a sticky note survives both ways of writing it: inside a snapshot,
/// as workspaces are saved, and on its own, as properties are written. Both texts are read back and logged field by
/// field, and the two read-backs are compared; "... is different: False" on all ten lines means both are faithful.
class JsonTest : public Component {
public:
    static void Describe(Type<JsonTest>& type);

    struct Difference {
        std::string label;
        bool differs = false;
    };

    /// The probe record.
    static WorkspaceObjectProperties Probe();
    /// The ten comparisons, in order. Rotations are compared component by component, so that identical ones never
    /// count as different, normalised or not.
    static std::vector<Difference> Compare(const WorkspaceObjectProperties& a, const WorkspaceObjectProperties& b);
    /// The two ways of reading a record back. Both throw an `Error` for text that holds no such record.
    static WorkspaceObjectProperties ReadRecord(std::string_view text);
    static WorkspaceObjectProperties ReadSnapshotRecord(std::string_view text);
    /// Logs everything and gives the comparisons.
    static std::vector<Difference> Run(const Component* context);
    /// Runs the probe again.
    void RunProbe() { Run(this); }

private:
    void OnStart() override { Run(this); }
};

}  // namespace Orvane
