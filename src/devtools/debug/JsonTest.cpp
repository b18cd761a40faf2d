#include "devtools/debug/JsonTest.h"

namespace Orvane {
namespace {

constexpr float squaredTolerance = 9.9999994e-11f;

float SquaredDistance(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

float SquaredDistance(Color a, Color b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al;
}

bool SameComponents(Quat a, Quat b) {
    const auto near = [](float x, float y) { return (x - y) * (x - y) < squaredTolerance; };
    return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z) && near(a.w, b.w);
}

/// "name = value" for every member of the record, as it would be written.
std::vector<std::string> FieldLines(const Json& record, std::string_view prefix) {
    std::vector<std::string> lines;
    for (const auto& [name, value] : record.AsObject()) {
        if (name == "noteProperties") continue;
        lines.push_back(fmt::format("{}{} = {}", prefix, name, value.IsString() ? value.AsString() : value.Dump()));
    }
    return lines;
}

}  // namespace

void JsonTest::Describe(Type<JsonTest>& type) {
    type.Operation("RunProbe", &JsonTest::RunProbe);
}

WorkspaceObjectProperties JsonTest::Probe() {
    WorkspaceObjectProperties probe;
    probe.name = "Test";
    probe.type = WorkspaceObjectType::MediaObject;
    probe.position = {1, 2, 3};
    probe.rotation = {0.1f, 0.2f, 0.3f, 0.4f};
    probe.scale = {4, 5, 6};
    probe.isInteractable = true;
    probe.noteProperties.emplace();
    probe.noteProperties->text = "Hello World";
    return probe;
}

std::vector<JsonTest::Difference> JsonTest::Compare(const WorkspaceObjectProperties& a,
                                                    const WorkspaceObjectProperties& b) {
    const StickyNoteProperties noteA = a.noteProperties.value_or(StickyNoteProperties());
    const StickyNoteProperties noteB = b.noteProperties.value_or(StickyNoteProperties());
    return {
        {"Props.id is different: ", a.id != b.id},
        {"Props.name is different: ", a.name != b.name},
        {"Props.type is different: ", a.type != b.type},
        {"Props.position is different: ", !(SquaredDistance(a.position, b.position) < squaredTolerance)},
        {"Props.rotation is different: ", !SameComponents(a.rotation, b.rotation)},
        {"Props.scale is different: ", !(SquaredDistance(a.scale, b.scale) < squaredTolerance)},
        {"Props.isInteractable is different: ", a.isInteractable != b.isInteractable},
        {"Props.noteProperties.text is different: ", noteA.text != noteB.text},
        {"Props.noteProperties.color is different: ", !(SquaredDistance(noteA.color, noteB.color) < squaredTolerance)},
        {"Props.noteProperties.size is different: ", noteA.size != noteB.size},
    };
}

WorkspaceObjectProperties JsonTest::ReadRecord(std::string_view text) {
    return JsonRecord::Read<WorkspaceObjectProperties>(Json::Parse(text, "record"));
}

WorkspaceObjectProperties JsonTest::ReadSnapshotRecord(std::string_view text) {
    const WorkspaceContainer container = WorkspaceContainer::FromJson(Json::Parse(text, "snapshot"));
    if (container.data.size() != 1) throw Error("The snapshot holds {} records, not one", container.data.size());
    return container.data.front();
}

std::vector<JsonTest::Difference> JsonTest::Run(const Component* context) {
    const WorkspaceObjectProperties probe = Probe();
    Log::Info(context, "noteProperties == null ? {}", ToText(!probe.noteProperties));

    // A: inside a snapshot, as a workspace is saved. B: the record on its own.
    const std::string textA = WorkspaceContainer{{probe}}.ToJson().Dump(true);
    Log::Info(context, "--- Written as a workspace snapshot ---\n{}", textA);
    const std::string textB = JsonRecord::Write(probe).Dump(true);
    Log::Info(context, "--- Written as a record ---\n{}", textB);

    Log::Info(context, "--- Deserialize ---");
    const WorkspaceObjectProperties r1 = ReadRecord(textB);
    const Json written1 = JsonRecord::Write(r1);
    for (const std::string& line : FieldLines(written1, "")) Log::Info(context, "{}", line);
    for (const std::string& line : FieldLines(written1["noteProperties"], "noteProperties."))
        Log::Info(context, "{}", line);

    Log::Info(context, "--- Deserialize the snapshot ---");
    const WorkspaceObjectProperties r2 = ReadSnapshotRecord(textA);
    const Json written2 = JsonRecord::Write(r2);
    const auto lines1 = FieldLines(written1, ""), lines2 = FieldLines(written2, "");
    for (size_t i = 0; i < std::max(lines1.size(), lines2.size()); ++i) {
        if (i < lines1.size()) Log::Info(context, "props2: {}", lines1[i]);
        if (i < lines2.size()) Log::Info(context, "props3: {}", lines2[i]);
    }
    for (const Json* written : {&written1, &written2})
        for (const std::string& line : FieldLines((*written)["noteProperties"], "noteProperties."))
            Log::Info(context, "{}", line);

    const std::vector<Difference> differences = Compare(r1, r2);
    for (const Difference& difference : differences)
        Log::Info(context, "{}{}", difference.label, ToText(difference.differs));
    return differences;
}

}  // namespace Orvane
