#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/types/Codec.h"
#include "engine/ui/Theme.h"
#include "engine/ui/layout/Layout.h"

namespace engine::ui {

/// A picture or a Material icon. In scene files "pictures/logo.png" or "mic_off".
struct Sprite {
    Sprite() = default;
    Sprite(std::nullptr_t) {}
    template <std::derived_from<Texture> T>
    Sprite(Shared<T> texture) : texture(std::move(texture)) {}
    static Sprite Icon(std::string name);

    explicit operator bool() const { return texture || !icon.empty(); }
    bool operator==(const Sprite&) const = default;

    Shared<Texture> texture;
    std::string icon;
};

/// A text that may depend on the language. In scene files "Quit", { "de": "Beenden", "en": "Quit" } or
/// { "table": "Main Menu", "key": "Quit" }.
struct Phrase {
    Phrase(std::string text = {}) : text(std::move(text)) {}
    Phrase(const char* text) : text(text) {}
    static Phrase Translated(std::string german, std::string english);
    static Phrase FromTable(std::string table, std::string key);

    /// In the current language.
    std::string Resolve() const;
    bool IsLocalized() const { return german || !table.empty(); }
    bool operator==(const Phrase&) const = default;

    std::string text;  ///< The only text, the English one, or the key.
    std::optional<std::string> german;
    std::string table;
};

}  // namespace engine::ui

namespace engine {

template <>
struct Codec<ui::Sprite> {
    static void Read(ui::Sprite& value, const Json& json, Reader& reader);
    static Json Write(const ui::Sprite& value);
};

template <>
struct Codec<ui::Phrase> {
    static void Read(ui::Phrase& value, const Json& json, Reader& reader);
    static Json Write(const ui::Phrase& value);
};

template <>
struct Codec<ui::Ink> {
    static void Read(ui::Ink& value, const Json& json, Reader& reader);
    static Json Write(const ui::Ink& value);
};

template <>
struct Codec<ui::Edges> {
    static void Read(ui::Edges& value, const Json& json, Reader& reader);
    static Json Write(const ui::Edges& value);
};

}  // namespace engine
