/*
 * Feeds small sets of JSON files to CheckContent and compares the faults and unused types it
 * reports. Check registers two component types, adds a door template that lacks its required
 * frame, and returns the report. Whether that template is a fault depends on how the other files
 * use it.
 */
#include "tools/pack/ContentCheck.h"

#include "support/scene/TestEngine.h"

namespace tools {
namespace {

using namespace engine;
using testing::HasSubstr;

struct Door : Component {
    static void Describe(Type<Door>& type) {
        type.Field("id", &Door::id).Unique();
        type.Field("frame", &Door::frame).Required();
        type.Field("spawns", &Door::spawns);
    }

    int id = 0;
    Ref<SceneObject> frame;
    Shared<Template> spawns;
};

// Appears in no file, so it must turn up in unusedTypes.
struct Window : Component {};

ContentReport Check(FileMap files) {
    Context context;
    Service<Registry>().Add<Door, Window>();
    // Assigned after the caller's files, so it would replace a door.jsonc among them.
    files["door.jsonc"] = R"({"Door": {}})";
    Service<Library>().AddFiles(std::move(files));
    return CheckContent();
}

// The room supplies the frame that door.jsonc lacks, so the template is no fault. Both doors keep
// id 0 without being reported as duplicates.
TEST(ContentCheck, AcceptsATemplateThatItsUsersCompleteAndListsUnusedTypes) {
    const auto report = Check(
        {{"room.jsonc", R"({"objects": [{"template": "door", "Door": {"frame": "."}}, {"Door": {"frame": "."}}]})"}});
    EXPECT_THAT(report.faults, testing::IsEmpty());
    EXPECT_THAT(report.unusedTypes, testing::ElementsAre("tools.Window"));
}

TEST(ContentCheck, ReportsEveryFaultyFile) {
    const auto report = Check({
        {"a.jsonc", R"({"Door": {"colour": 1}})"},
        {"b.jsonc", R"({"objects": [{"Door": {"frame": "Gone"}}]})"},
        {"c.jsonc",
         R"({"objects": [{"Door": {"id": 5, "frame": "."}}, {"Door": {"id": 5, "frame": ".", "spawns": "door"}}]})"},
    });
    EXPECT_THAT(report.faults,
                testing::UnorderedElementsAre(HasSubstr("a.jsonc:1: tools.Door has no field"),
                                              HasSubstr("b.jsonc:1: there is no object"), HasSubstr("the same id 5"),
                                              HasSubstr("door.jsonc:1: tools.Door needs")));
}

}  // namespace
}  // namespace tools
