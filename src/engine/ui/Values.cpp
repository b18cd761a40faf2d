/*
 * Builds pictures and localised texts for the interface, and converts them, theme inks and edge
 * lengths to and from the JSON of scene files. Read picks the kind of a value by the shape of its
 * JSON, and Write gives a form that the matching Read accepts, so a change to one needs the same
 * change in the other.
 */
#include "engine/ui/Values.h"

#include "engine/scene/Localization.h"
#include "engine/ui/text/Fonts.h"

namespace engine::ui {

Sprite Sprite::Icon(std::string name) {
    Sprite sprite;
    sprite.icon = std::move(name);
    return sprite;
}

Phrase Phrase::Translated(std::string german, std::string english) {
    Phrase phrase(std::move(english));
    phrase.german = std::move(german);
    return phrase;
}

Phrase Phrase::FromTable(std::string table, std::string key) {
    Phrase phrase(std::move(key));
    phrase.table = std::move(table);
    return phrase;
}

// A table wins over both texts, and `text` is then its key. Without a table, a language other than
// German gets `text`.
std::string Phrase::Resolve() const {
    if (!table.empty()) return Localization::Text(table, text);
    return german && Localization::Current() == Language::German ? *german : text;
}

}  // namespace engine::ui

namespace engine {

void Codec<ui::Sprite>::Read(ui::Sprite& value, const Json& json, Reader& reader) {
    // Cleared first, so that an old texture does not survive a switch to an icon.
    value = {};
    // A dot or a slash marks a path: "mic_off" is an icon, "logo.png" a texture.
    if (!json.IsString() || json.AsString().find_first_of("./") != std::string::npos) {
        return Codec<Shared<Texture>>::Read(value.texture, json, reader);
    }
    value.icon = json.AsString();
    // An empty name means no sprite and skips the lookup.
    if (value && !Service<ui::Fonts>().FindIcon(value.icon))
        json.Fail(fmt::format("there is no icon \"{}\"", value.icon));
}

Json Codec<ui::Sprite>::Write(const ui::Sprite& value) {
    return value.texture ? Codec<Shared<Texture>>::Write(value.texture) : Json(value.icon);
}

void Codec<ui::Phrase>::Read(ui::Phrase& value, const Json& json, Reader&) {
    if (json.IsString()) {
        value = json.AsString();
    } else if (json.Find("table")) {
        value = ui::Phrase::FromTable(json.At("table").AsString(), json.At("key").AsString());
    } else {
        value = ui::Phrase::Translated(json.At("de").AsString(), json.At("en").AsString());
    }
}

Json Codec<ui::Phrase>::Write(const ui::Phrase& value) {
    if (!value.table.empty()) return Json::Members{{"table", value.table}, {"key", value.text}};
    if (value.german) return Json::Members{{"de", *value.german}, {"en", value.text}};
    return value.text;
}

void Codec<ui::Ink>::Read(ui::Ink& value, const Json& json, Reader& reader) {
    if (!json.IsString()) {
        Color color;
        Codec<Color>::Read(color, json, reader);
        value = color;
    } else if (const auto parsed = ui::Ink::Parse(json.AsString())) {
        value = *parsed;
    } else {
        json.Fail(fmt::format("\"{}\" is neither a colour nor a role of the theme", json.AsString()));
    }
}

Json Codec<ui::Ink>::Write(const ui::Ink& value) {
    return value.Format();
}

void Codec<ui::Edges>::Read(ui::Edges& value, const Json& json, Reader&) {
    const Json::Array lengths = json.IsArray() ? json.AsArray() : Json::Array(1, json);
    // Three lengths fail because 4 % 3 is 1. The test for none comes first, as a remainder by zero
    // is undefined.
    if (lengths.empty() || 4 % lengths.size() != 0) json.Fail("expected one, two or four lengths");
    // The index wraps round: [8, 4] gives 8, 4, 8, 4, one length for left and right and one for
    // top and bottom.
    const auto at = [&](size_t i) { return lengths[i % lengths.size()].AsFloat(); };
    value = {at(0), at(1), at(2), at(3)};
}

Json Codec<ui::Edges>::Write(const ui::Edges& value) {
    return Json::Array{value.left, value.top, value.right, value.bottom};
}

}  // namespace engine
