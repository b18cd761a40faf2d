#pragma once

#include "engine/core/records/JsonRecord.h"

// The workspace snapshot: what the application stores of a workspace and what its server checks before storing it.
// It is the one record of the application's own that the engine holds, since the server stands on the engine alone
// and both sides must read it alike. The keys, their order and the type codes are the stored format and never change.

namespace Orvane {

enum class WorkspaceObjectType { MediaObject, BuiltIn, DrawLine2D, DrawLine3D, StickyNote };

/// Flags, so that a filter can combine them. 0 means not set.
enum class MediaType { other = 1, glb = 2, png = 4, jpg = 8 };

struct AdditionalWorkspaceProperties {
    bool isInitialized = false;  ///< True only when filled from a live object.
};

struct DrawPoint {
    bool Equals(const DrawPoint& other) const;
    void Members(auto member) {
        member("isNewLineOrigin", engine::JsonRecord::Boxed{isNewLineOrigin});
        member("localPosition", localPosition), member("drawPressure", drawPressure);
    }

    bool isNewLineOrigin = false;
    engine::Vec3 localPosition;  ///< Metres, in the drawing's own space.
    /// Factor of the line's full width, 0..1. -1 ends the line: the next one takes the colour whose red, green and
    /// blue `localPosition` then holds.
    float drawPressure = 0;
};

struct DrawProperties : AdditionalWorkspaceProperties {
    bool Equals(const DrawProperties& other) const;
    void Members(auto member) {
        member("isInitialized", isInitialized), member("CurrentColor", CurrentColor);
        member("PointCount", PointCount), member("DrawPoints", DrawPoints);
    }

    std::string CurrentColor;  ///< "#RRGGBBAA"
    int PointCount = 0;        ///< In a stored snapshot it need not match `DrawPoints`.
    std::vector<DrawPoint> DrawPoints;
};

struct StickyNoteProperties : AdditionalWorkspaceProperties {
    enum class Size { small, medium, large };
    enum class ColorSelection { yellow, blue, red, green };

    StickyNoteProperties() = default;
    StickyNoteProperties(std::string text, engine::Color color, Size size)
        : AdditionalWorkspaceProperties{true}, text(std::move(text)), color(color), size(size) {}

    bool Equals(const StickyNoteProperties& other) const;
    void Members(auto member) {
        member("isInitialized", isInitialized), member("text", text), member("color", color), member("size", size);
    }

    std::string text;
    engine::Color color = engine::Color::clear;
    Size size = Size::small;
};

/// One placed object of a workspace.
struct WorkspaceObjectProperties {
    /// Whether the two would look the same to a user: poses are compared within a tolerance, and `mediumType`,
    /// `defaultColor` and `hasColorProperty` not at all.
    bool Equals(const WorkspaceObjectProperties& other) const;
    /// Whether no component differs by `precision` or more, in the vectors' own unit.
    static bool CompareVector3(engine::Vec3 a, engine::Vec3 b, float precision);
    static bool CompareQuaternion(engine::Quat a, engine::Quat b, float precision);

    void Members(auto member) {
        member("name", name), member("id", id), member("type", type), member("identifier", identifier);
        member("mediumType", mediumType), member("position", position), member("rotation", rotation);
        member("scale", scale), member("isInteractable", isInteractable), member("color", color);
        member("defaultColor", defaultColor), member("hasColorProperty", hasColorProperty);
        member("drawProperties", drawProperties), member("noteProperties", noteProperties);
    }

    std::string name;      ///< For a built-in object, the name of its template.
    std::uint32_t id = 0;  ///< 0 asks for a new one.
    WorkspaceObjectType type = WorkspaceObjectType::MediaObject;
    std::string identifier;  ///< Of the uploaded medium; empty for other kinds.
    MediaType mediumType{};
    engine::Vec3 position;  ///< Metres, in the world, like the rotation.
    engine::Quat rotation;
    engine::Vec3 scale{1, 1, 1};  ///< Factors of the template's own size.
    bool isInteractable = true;
    engine::Color color = engine::Color::clear;
    engine::Color defaultColor = engine::Color::clear;
    bool hasColorProperty = false;
    std::optional<DrawProperties> drawProperties;
    std::optional<StickyNoteProperties> noteProperties;
};

/// A workspace's snapshot. The order of the records means nothing.
struct WorkspaceContainer {
    /// Every record read has both its parts. Throws an `Error` for JSON that is no snapshot, so that a stray reply
    /// cannot pass for an empty workspace. Unknown members pass and absent ones keep their defaults, so that a
    /// snapshot that an older or newer client stored reads too.
    static WorkspaceContainer FromJson(const engine::Json& json);
    engine::Json ToJson() const;

    void Members(auto member) { member("data", data); }

    std::vector<WorkspaceObjectProperties> data;
};

}  // namespace Orvane
