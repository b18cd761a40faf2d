/*
 * Converts plain values, such as numbers, vectors, colours, curves and layers, between JSON and
 * their C++ types. Read overwrites the value it is given and reports bad input through Fail on the
 * Json at fault, so the error can name the place. Several types accept a short form as well as a
 * full one; Write picks a single form whichever was read. The helpers at the top hold the length,
 * layer and ordering checks that the codecs share.
 */
#include "engine/scene/types/Codec.h"

namespace engine {
namespace {

/// A list of `fewest` to four numbers; the rest keep the values of `numbers`.
Vec4 ReadNumbers(const Json& json, std::size_t fewest, std::size_t most, Vec4 numbers = {}) {
    const auto& list = json.AsArray();
    // The upper bound also protects the loop below: callers pass at most 4, the number of
    // components in a Vec4.
    if (list.size() < fewest || list.size() > most) json.Fail(fmt::format("expected {} numbers", most));
    for (std::size_t i = 0; i < list.size(); ++i) numbers[static_cast<int>(i)] = list[i].AsFloat();
    return numbers;
}

Vec4 ReadVector(const Json& json, std::size_t size) {
    // A lone 2 becomes (2, 2, 2, 2), and the caller cuts off the components it has no use for.
    return json.IsNumber() ? Vec4{1, 1, 1, 1} * json.AsFloat() : ReadNumbers(json, size, size);
}

// The name is passed apart from the Json because a mask entry such as "-Name" is looked up without
// its sign.
Layer ReadLayer(const Json& where, std::string_view name) {
    if (const auto layer = Layer::Find(name)) return *layer;
    where.Fail(fmt::format("there is no layer \"{}\"", name));
}

template <class Keys>
void RequireAscending(const Keys& keys, const Json& json) {
    // Equal times pass, so two keys may share a moment.
    if (!std::ranges::is_sorted(keys, {}, &Keys::value_type::time)) json.Fail("the keys' times must ascend");
}

}  // namespace

void Codec<bool>::Read(bool& value, const Json& json, Reader&) {
    value = json.AsBool();
}
Json Codec<bool>::Write(const bool& value) {
    return value;
}

void Codec<float>::Read(float& value, const Json& json, Reader&) {
    value = json == "Infinity" ? infinity : json == "-Infinity" ? -infinity : json.AsFloat();
}
Json Codec<float>::Write(const float& value) {
    // JSON has no number for infinity, so it is written as the text that Read recognises.
    return std::isinf(value) ? Json(value > 0 ? "Infinity" : "-Infinity") : Json(value);
}

void Codec<double>::Read(double& value, const Json& json, Reader&) {
    value = json.AsDouble();
}
Json Codec<double>::Write(const double& value) {
    return value;
}

void Codec<std::string>::Read(std::string& value, const Json& json, Reader&) {
    value = json.AsString();
}
Json Codec<std::string>::Write(const std::string& value) {
    return value;
}

void Codec<Json>::Read(Json& value, const Json& json, Reader&) {
    value = json;
}
Json Codec<Json>::Write(const Json& value) {
    return value;
}

void Codec<Vec2>::Read(Vec2& value, const Json& json, Reader&) {
    value = ReadVector(json, 2).XYZ().XY();
}
Json Codec<Vec2>::Write(const Vec2& value) {
    return Json::Array{value.x, value.y};
}

void Codec<Vec3>::Read(Vec3& value, const Json& json, Reader&) {
    value = ReadVector(json, 3).XYZ();
}
Json Codec<Vec3>::Write(const Vec3& value) {
    return Json::Array{value.x, value.y, value.z};
}

void Codec<Vec4>::Read(Vec4& value, const Json& json, Reader&) {
    value = ReadVector(json, 4);
}
Json Codec<Vec4>::Write(const Vec4& value) {
    return Json::Array{value.x, value.y, value.z, value.w};
}

void Codec<Quat>::Read(Quat& value, const Json& json, Reader&) {
    const Vec4 v = ReadNumbers(json, 3, 4);
    // Three numbers are Euler angles; four are the components x, y, z, w, stored as given. Write
    // uses the second form, which spares a conversion back to angles.
    value = json.AsArray().size() == 3 ? Quat::Euler(v.XYZ()) : Quat{v.x, v.y, v.z, v.w};
}
Json Codec<Quat>::Write(const Quat& value) {
    return Json::Array{value.x, value.y, value.z, value.w};
}

void Codec<Color>::Read(Color& value, const Json& json, Reader&) {
    if (json.IsArray()) {
        // The default supplies the alpha: [1, 0.5, 0] is read as (1, 0.5, 0, 1).
        const Vec4 v = ReadNumbers(json, 3, 4, {0, 0, 0, 1});
        value = {v.x, v.y, v.z, v.w};
    } else if (const auto parsed = Color::Parse(json.AsString())) {
        value = *parsed;
    } else {
        json.Fail(fmt::format("\"{}\" is no colour", json.AsString()));
    }
}
Json Codec<Color>::Write(const Color& value) {
    return "#" + value.ToHex();
}

void Codec<Rect>::Read(Rect& value, const Json& json, Reader&) {
    const Vec4 v = ReadNumbers(json, 4, 4);
    value = {v.x, v.y, v.z, v.w};
}
Json Codec<Rect>::Write(const Rect& value) {
    return Json::Array{value.x, value.y, value.width, value.height};
}

void Codec<Curve>::Read(Curve& value, const Json& json, Reader&) {
    if (json.IsNumber()) return void(value = Curve::Constant(json.AsFloat()));
    const auto& list = json.AsArray();
    auto& keys = value.keys = {};
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Vec4 v = ReadNumbers(list[i], 2, 4);
        keys.push_back({v.x, v.y, v.z, v.w});
        if (i == 0) continue;
        // The slope of the straight line from the previous key to this one: from [0, 0] to [2, 4]
        // it is 2.
        const float slope = Curve::Linear(keys[i - 1].time, keys[i - 1].value, v.x, v.y).keys[0].slopeOut;
        // The outgoing slope of a key depends on its successor, so it is filled in one round late.
        // Keys with more than two numbers keep the slopes they state, even next to a key that gets
        // the line's slope.
        if (list[i - 1].AsArray().size() == 2) keys[i - 1].slopeOut = slope;
        if (list[i].AsArray().size() == 2) keys[i].slopeIn = slope;
    }
    RequireAscending(keys, json);
}
Json Codec<Curve>::Write(const Curve& value) {
    Json keys = Json::Array();
    // Writes four numbers per key, so slopes that Read derived come back as explicit ones.
    for (const auto& key : value.keys) keys.Push(Json::Array{key.time, key.value, key.slopeIn, key.slopeOut});
    return keys;
}

void Codec<Gradient>::Read(Gradient& value, const Json& json, Reader&) {
    // A single colour becomes one key at time 0.
    if (json.IsString()) return void(value.keys = {{0, FromJson<Color>(json)}});
    value.keys.clear();
    for (const Json& key : json.AsArray()) {
        if (key.AsArray().size() != 2) key.Fail("expected a time and a colour");
        value.keys.push_back({key.AsArray()[0].AsFloat(), FromJson<Color>(key.AsArray()[1])});
    }
    RequireAscending(value.keys, json);
}
Json Codec<Gradient>::Write(const Gradient& value) {
    Json keys = Json::Array();
    for (const auto& key : value.keys) keys.Push(Json::Array{key.time, ToJson(key.color)});
    return keys;
}

void Codec<Layer>::Read(Layer& value, const Json& json, Reader&) {
    value = ReadLayer(json, json.AsString());
}
Json Codec<Layer>::Write(const Layer& value) {
    return value.Name();
}

void Codec<LayerMask>::Read(LayerMask& value, const Json& json, Reader&) {
    value = {};
    for (const Json& entry : json.AsArray()) {
        const std::string_view name = entry.AsString();
        // Entries apply from left to right: ["*", "-A"] gives every layer but A, while ["-A", "*"]
        // gives every layer, because "*" replaces what came before. An empty list leaves the mask
        // empty.
        value = name == "*"             ? LayerMask::all
                : name.starts_with('-') ? value & ~LayerMask(ReadLayer(entry, name.substr(1)))
                                        : value | ReadLayer(entry, name);
    }
}
Json Codec<LayerMask>::Write(const LayerMask& value) {
    Json names = Json::Array();
    for (Layer layer; layer.index < Layer::count; ++layer.index) {
        // Layers without a name are left out, since Read finds layers by name. "*" is not written;
        // a full mask becomes a list of names.
        if (value.Contains(layer) && !layer.Name().empty()) names.Push(layer.Name());
    }
    return names;
}

}  // namespace engine
