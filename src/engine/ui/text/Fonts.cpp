/*
 * Loads the typefaces and serves them in two forms: HarfBuzz fonts that turn characters into
 * placed glyphs, and FreeType faces that turn glyphs into pictures. Both forms come from the same
 * file, so an index that `Shape` reports is valid for `Draw`. Ordinary glyphs are flattened into
 * edges and become distance fields, while emoji are scaled down from colour bitmaps. The library
 * keeps what it has opened, along with one shaping buffer that `Shape` reuses, so two calls on the
 * same object must not overlap.
 */
#include "engine/ui/text/Fonts.h"

#include "engine/core/Error.h"
#include "engine/core/Text.h"
#include "engine/ui/text/DistanceField.h"

#include <ft2build.h>
#include <hb.h>
#include <array>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace engine::ui {
namespace {

// Indexed by the value of `Face`, so the order must follow that enum. The caches below take their
// length from here.
constexpr std::array fontFiles = {
    "opentype/inter/Inter-Regular.otf",        "opentype/inter/Inter-Medium.otf",
    "opentype/inter/Inter-SemiBold.otf",       "opentype/inter/Inter-Italic.otf",
    "opentype/inter/Inter-SemiBoldItalic.otf", "truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf",
    "truetype/noto/NotoColorEmoji.ttf",
};
// HarfBuzz gives positions as integers. At this scale an advance of 2048 means half an em.
constexpr int unitsPerEm = 4096;

std::string PathOf(Face face) {
    return std::string(ORVANE_FONT_FOLDER "/") + fontFiles[size_t(face)];
}

[[noreturn]] void FailToOpen(Face face) {
    throw Error("Cannot open the font {}", PathOf(face));
}

// Lets `unique_ptr` free a handle through the C function of its library.
template <auto release>
struct Release {
    void operator()(auto* handle) const { release(handle); }
};

/// Turns the curves of an outline into straight edges.
struct Flattener {
    static constexpr int stepsPerCurve = 8;

    float scale;
    // The end of the last edge and the start of the next.
    Vec2 pen{};
    std::vector<OutlineEdge> edges;

    Vec2 Point(const FT_Vector* point) const { return Vec2(float(point->x), float(point->y)) * scale; }

    // Zero tells FreeType to go on; another value would stop the walk along the outline.
    int Line(Vec2 to) {
        edges.push_back({pen, to});
        pen = to;
        return 0;
    }

    // Samples the curve at t = 1/8 to 7/8. The last edge goes to `d` itself rather than a computed
    // point, so rounding leaves no gap before the next segment.
    int Cubic(Vec2 b, Vec2 c, Vec2 d) {
        const Vec2 a = pen;
        for (int step = 1; step < stepsPerCurve; ++step) {
            const float t = float(step) / stepsPerCurve, s = 1 - t;
            Line(s * s * s * a + 3 * s * s * t * b + 3 * s * t * t * c + t * t * t * d);
        }
        return Line(d);
    }

    // A quadratic curve is exactly a cubic one whose control points lie two thirds of the way from
    // each end to `b`.
    int Conic(Vec2 b, Vec2 c) { return Cubic((pen + 2.0f * b) / 3.0f, (c + 2.0f * b) / 3.0f, c); }
};

GlyphPicture DrawOutline(FT_Face face, uint32_t index) {
    // Coordinates arrive in font units, and the scale of the flattener makes them pixels. With
    // 1000 units per em, 500 units become 28 pixels.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE)) return {};
    using Point = const FT_Vector*;
    FT_Outline_Funcs steps{};
    steps.move_to = [](Point to, void* user) {
        auto& self = *static_cast<Flattener*>(user);
        // Adds no edge. FreeType draws a line back to the start of a contour before it begins the
        // next, which gives the closed outlines that the winding rule needs.
        self.pen = self.Point(to);
        return 0;
    };
    steps.line_to = [](Point to, void* user) {
        auto& self = *static_cast<Flattener*>(user);
        return self.Line(self.Point(to));
    };
    steps.conic_to = [](Point b, Point c, void* user) {
        auto& self = *static_cast<Flattener*>(user);
        return self.Conic(self.Point(b), self.Point(c));
    };
    steps.cubic_to = [](Point b, Point c, Point d, void* user) {
        auto& self = *static_cast<Flattener*>(user);
        return self.Cubic(self.Point(b), self.Point(c), self.Point(d));
    };
    Flattener flattener{float(GlyphPicture::pixelsPerEm) / float(face->units_per_EM), {}, {}};
    FT_Outline_Decompose(&face->glyph->outline, &steps, &flattener);
    return DrawDistanceField(flattener.edges);
}

/// The emoji font has one bitmap size, about twice ours.
GlyphPicture DrawEmoji(FT_Face face, uint32_t index) {
    // FreeType returns non-zero on failure. The result is then an empty picture, not an exception.
    if (FT_Select_Size(face, 0) || FT_Load_Glyph(face, index, FT_LOAD_COLOR)) return {};
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) return {};

    GlyphPicture picture;
    // Rounding down drops an odd last column or row, so the two by two blocks below stay inside
    // the bitmap: 137 columns give 68 pixels, made from columns 0 to 135.
    picture.width = int(bitmap.width / 2);
    picture.height = int(bitmap.rows / 2);
    picture.left = float(face->glyph->bitmap_left) / 2;
    picture.top = float(face->glyph->bitmap_top) / 2;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* upper = bitmap.buffer + 2 * y * bitmap.pitch + 8 * x;
            const uint8_t* lower = upper + bitmap.pitch;
            // Swaps BGRA to RGBA while averaging four pixels. Colours are premultiplied, so a
            // plain average needs no weighting by alpha.
            for (int c : {2, 1, 0, 3})
                picture.pixels.push_back(uint8_t((upper[c] + upper[c + 4] + lower[c] + lower[c + 4]) / 4));
        }
    }
    return picture;
}

}  // namespace

struct Fonts::Library {
    hb_font_t* Shaper(Face face) {
        auto& font = shapers[size_t(face)];
        if (font) return font.get();
        // A failure throws before anything is cached, so a later call tries the file again.
        hb_blob_t* file = hb_blob_create_from_file_or_fail(PathOf(face).c_str());
        if (!file) FailToOpen(face);
        hb_face_t* tables = hb_face_create(file, 0);
        font.reset(hb_font_create(tables));
        hb_font_set_scale(font.get(), unitsPerEm, unitsPerEm);
        // The font holds its own reference to the tables, and they hold one to the file, so
        // letting go here frees neither.
        hb_face_destroy(tables);
        hb_blob_destroy(file);
        return font.get();
    }

    FT_Face Outlines(Face face) {
        auto& opened = outlines[size_t(face)];
        if (opened) return opened.get();
        // FreeType itself starts with the first face that is drawn.
        if (FT_Library started = nullptr; !freeType && !FT_Init_FreeType(&started)) freeType.reset(started);
        FT_Face loaded = nullptr;
        if (FT_New_Face(freeType.get(), PathOf(face).c_str(), 0, &loaded)) FailToOpen(face);
        opened.reset(loaded);
        return loaded;
    }

    std::unique_ptr<hb_buffer_t, Release<hb_buffer_destroy>> buffer{hb_buffer_create()};
    std::array<std::unique_ptr<hb_font_t, Release<hb_font_destroy>>, fontFiles.size()> shapers;
    // Must stay above `outlines`. Members are destroyed from the last to the first, and the faces
    // have to go before the library that owns them.
    std::unique_ptr<FT_LibraryRec_, Release<FT_Done_FreeType>> freeType;
    std::array<std::unique_ptr<FT_FaceRec_, Release<FT_Done_Face>>, fontFiles.size()> outlines;
};

Fonts::Fonts() : library(std::make_unique<Library>()) {}
Fonts::~Fonts() = default;

bool Fonts::Has(Face face, char32_t character) {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(library->Shaper(face), character, &glyph);
}

void Fonts::Shape(Face face, std::u32string_view text, size_t begin, size_t end, std::vector<ShapedGlyph>& out) {
    hb_buffer_t* buffer = library->buffer.get();
    hb_buffer_clear_contents(buffer);
    // Clearing also resets the content type, direction and script, so they are set again for each
    // run.
    hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
    // The index in the whole text serves as the cluster, so glyphs refer to `text` and not to the
    // range. A ligature reports the first character it covers.
    for (size_t i = begin; i < end; ++i) hb_buffer_add(buffer, text[i], unsigned(i));
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
    // Contextual forms would turn a typed "->" into an arrow, and "3x4" into a product.
    const hb_feature_t asTyped{HB_TAG('c', 'a', 'l', 't'), 0, 0, HB_FEATURE_GLOBAL_END};
    hb_shape(library->Shaper(face), buffer, &asTyped, 1);

    unsigned count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    const auto em = [](hb_position_t units) { return float(units) / unitsPerEm; };
    for (unsigned i = 0; i < count; ++i)
        out.push_back({{face, glyphs[i].codepoint},
                       glyphs[i].cluster,
                       em(positions[i].x_advance),
                       em(positions[i].x_offset),
                       em(positions[i].y_offset)});
}

// The icon font joins the letters of a known name into a single glyph, while an unknown name stays
// several. One letter alone would also give one glyph, hence the check on the length.
std::optional<GlyphId> Fonts::FindIcon(std::string_view name) {
    const std::u32string letters = Utf8::Decode(name);
    std::vector<ShapedGlyph> glyphs;
    Shape(Face::Icons, letters, 0, letters.size(), glyphs);
    if (glyphs.size() != 1 || letters.size() < 2) return std::nullopt;
    return glyphs[0].id;
}

GlyphPicture Fonts::Draw(GlyphId glyph) {
    FT_Face face = library->Outlines(glyph.face);
    return glyph.face == Face::Emoji ? DrawEmoji(face, glyph.index) : DrawOutline(face, glyph.index);
}

}  // namespace engine::ui
