/*
 * Turns workspace records into JSON and back and checks both the text and the records that come
 * out. Records are built in code or taken from a stored snapshot, written with ToJson and Dump,
 * and read through Read, which parses the text before FromJson maps it. The last test leaves JSON
 * aside and shows which differences Equals lets pass. Every test builds its own records, so none
 * depends on another.
 */
#include "engine/core/records/WorkspaceSnapshot.h"

#include <gtest/gtest.h>

#include "support/core/StoredSnapshot.h"

namespace {

using namespace engine;
using namespace Orvane;

WorkspaceContainer Read(std::string_view text) {
    return WorkspaceContainer::FromJson(Json::Parse(text));
}

TEST(Snapshot, IsWrittenInTheStoredFormAndReadsBackEqual) {
    // The id is above 2147483647, so it survives only in an unsigned or wider integer.
    WorkspaceObjectProperties line{.name = "Line", .id = 4000000000, .type = WorkspaceObjectType::DrawLine3D};
    // JSON has no infinity; the expected text below has 0 in its place.
    line.position = {0.1f, 2, std::numeric_limits<float>::infinity()};
    line.drawProperties = {{true}, "#FF0000FF", 1, {{true, {1, 2, 3}, 0.5f}}};
    const Json written = WorkspaceContainer{{line}}.ToJson();
    // Whole floats are dumped with a trailing .0, which is cut so that they match the integers in
    // the literal. A value such as 0.05 would turn into 05, so none may be used here. Parsing and
    // dumping the literal drops its line breaks and indentation.
    EXPECT_EQ(ReplaceAll(written.Dump(), ".0", ""), Json::Parse(R"({"data": [{
        "name": "Line", "id": 4000000000, "type": 3, "identifier": "", "mediumType": 0,
        "position": {"x": 0.1, "y": 2, "z": 0}, "rotation": {"x": 0, "y": 0, "z": 0, "w": 1},
        "scale": {"x": 1, "y": 1, "z": 1}, "isInteractable": true, "color": {"r": 0, "g": 0, "b": 0, "a": 0},
        "defaultColor": {"r": 0, "g": 0, "b": 0, "a": 0}, "hasColorProperty": false,
        "drawProperties": {"isInitialized": true, "CurrentColor": "#FF0000FF", "PointCount": 1, "DrawPoints": [
            {"isNewLineOrigin": {"_value": 1}, "localPosition": {"x": 1, "y": 2, "z": 3}, "drawPressure": 0.5}]},
        "noteProperties": {"isInitialized": false, "text": "", "color": {"r": 0, "g": 0, "b": 0, "a": 0}, "size": 0}
    }]})")
                                                        .Dump());

    // Reading yields 0 where infinity was written, and a note object even where the record had
    // none, so the original is brought to that state before it is compared.
    line.position.z = 0;
    line.noteProperties.emplace();
    EXPECT_TRUE(Read(written.Dump()).data.at(0).Equals(line));
}

TEST(Snapshot, AStoredSnapshotReadsWhole_AndWritesBackByteForByte) {
    const WorkspaceContainer stored = Read(storedSnapshot);
    ASSERT_EQ(stored.data.size(), 4u);
    // std::tie makes a tuple of references, so the four names refer to the stored records and not
    // to copies.
    const auto& [image, cube, line, note] = std::tie(stored.data[0], stored.data[1], stored.data[2], stored.data[3]);
    EXPECT_EQ(image.mediumType, MediaType::png);
    EXPECT_EQ(image.identifier, "a3f09c2e");
    EXPECT_FLOAT_EQ(image.rotation.y, 0.70710677f);
    EXPECT_EQ(cube.id, 4000000000u);
    EXPECT_FALSE(cube.isInteractable);
    EXPECT_TRUE(cube.hasColorProperty);
    EXPECT_EQ(line.type, WorkspaceObjectType::DrawLine2D);
    ASSERT_EQ(line.drawProperties->DrawPoints.size(), 3u);
    EXPECT_TRUE(line.drawProperties->DrawPoints[0].isNewLineOrigin);
    EXPECT_FLOAT_EQ(line.drawProperties->DrawPoints[1].drawPressure, 0.6f);
    EXPECT_EQ(note.noteProperties->text, "Buy milk \u00e4");
    EXPECT_EQ(note.noteProperties->size, StickyNoteProperties::Size::medium);

    EXPECT_EQ(stored.ToJson().Dump(), storedSnapshot);
}

TEST(Snapshot, UndefinedEnumeratorsReadAsZeroAndOtherJsonIsRefused) {
    // For type, 7 is undefined and reads as 0. For mediumType, 6 is undefined while 8 is jpg, so a
    // comparison with the largest enumerator would not be enough.
    const auto records = Read(R"({"data": [{"type": 7, "mediumType": 6}, {"type": 3, "mediumType": 8}]})").data;
    EXPECT_EQ(int(records[0].type) + int(records[0].mediumType), 0);
    // Both parts exist after reading although the JSON names neither.
    EXPECT_TRUE(records[0].drawProperties && records[0].noteProperties);
    EXPECT_EQ(records[1].type, WorkspaceObjectType::DrawLine3D);
    EXPECT_EQ(records[1].mediumType, MediaType::jpg);
    for (const char* text : {R"({"message": "Maintenance"})", R"({"data": [{"id": -1}]})", R"({"data": [null]})"})
        EXPECT_THROW(Read(text), Error) << text;
}

TEST(Snapshot, EqualityNoticesOnlyWhatAUserWould) {
    using Record = WorkspaceObjectProperties;
    // Pairs the expected answer with a change made to a copy. Positions may differ by 0.00005 but
    // not by 0.0001, a scale by 0.0009, while colour has no such room at 0.0001. Rotation is
    // compared by its components, so w = -1 counts as a change.
    const std::pair<bool, void (*)(Record&)> cases[] = {
        {true, [](Record& r) { r.position.x = 0.00005f, r.scale.y = 1.0009f; }},
        {true, [](Record& r) { r.mediumType = MediaType::png, r.hasColorProperty = true; }},
        {false, [](Record& r) { r.position.z = 0.0001f; }},
        {false, [](Record& r) { r.rotation.w = -1; }},
        {false, [](Record& r) { r.color.a = 0.0001f; }},
        {false, [](Record& r) { r.isInteractable = false; }},
        {false, [](Record& r) { r.noteProperties.reset(); }},
        {false, [](Record& r) { r.noteProperties->text = "Tea"; }},
        {false, [](Record& r) { r.drawProperties->DrawPoints[0].drawPressure = 1; }},
        {false, [](Record& r) { r.drawProperties->DrawPoints.clear(); }},
    };
    Record saved;
    saved.noteProperties = StickyNoteProperties("Milk", Color::yellow, StickyNoteProperties::Size::large);
    // One default point and a note are needed, because the cases above index DrawPoints[0] and
    // dereference noteProperties.
    saved.drawProperties = {{true}, "#000000FF", 1, {{}}};
    for (int i = 0; const auto& [equal, change] : cases) {
        Record changed = saved;
        change(changed);
        EXPECT_EQ(saved.Equals(changed), equal) << "case " << i++;
    }
}

}  // namespace
