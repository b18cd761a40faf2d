#include "services/api/Snapshot.h"

#include <utility>

#include "engine/core/Json.h"

namespace services {
namespace {

using engine::Json;

/// A record with every member. Only the kinds of its values matter, and that the id is unsigned.
constexpr std::string_view modelSnapshot = R"({"data": [{
    "name": "", "id": 4294967295, "type": 0, "identifier": "", "mediumType": 0,
    "position": {"x": 0.5, "y": 0.5, "z": 0.5},
    "rotation": {"x": 0.5, "y": 0.5, "z": 0.5, "w": 0.5},
    "scale": {"x": 0.5, "y": 0.5, "z": 0.5},
    "isInteractable": true, "hasColorProperty": true,
    "color": {"r": 0.5, "g": 0.5, "b": 0.5, "a": 0.5},
    "defaultColor": {"r": 0.5, "g": 0.5, "b": 0.5, "a": 0.5},
    "drawProperties": {"isInitialized": true, "CurrentColor": "", "PointCount": 0, "DrawPoints": [
        {"isNewLineOrigin": {"_value": 0}, "localPosition": {"x": 0.5, "y": 0.5, "z": 0.5}, "drawPressure": 0.5}]},
    "noteProperties": {"isInitialized": true, "text": "", "size": 0, "color": {"r": 0.5, "g": 0.5, "b": 0.5, "a": 0.5}}
}]})";

/// The readers throw for a value of another kind.
void RequireLike(const Json& model, const Json& value) {
    if (model.IsObject()) {
        for (const auto& [key, member] : value.AsObject()) {
            const Json* expected = model.Find(key);
            const bool omitted = member.IsNull() && expected && (expected->IsString() || key.ends_with("Properties"));
            if (expected && !omitted) RequireLike(*expected, member);
        }
    } else if (model.IsArray()) {
        for (const Json& element : value.AsArray()) RequireLike(model.AsArray().front(), element);
    } else if (model.IsInteger()) {
        const int64_t number = value.AsInteger();
        const bool fits =
            model.AsInteger() > INT32_MAX ? std::in_range<uint32_t>(number) : std::in_range<int32_t>(number);
        if (!fits) value.Fail("the number is out of range");
    } else if (model.IsNumber()) {
        value.AsFloat();
    } else if (model.IsBool()) {
        value.AsBool();
    } else {
        value.AsString();
    }
}

}  // namespace

std::string CheckedSnapshot(std::string_view text) {
    const Json snapshot = Json::Parse(text, "snapshot_data");
    snapshot.At("data");
    RequireLike(Json::Parse(modelSnapshot), snapshot);
    return snapshot.Dump();
}

}  // namespace services
