/*
 * Defines the head as a distance field and lays the features of the face over it. Lids, brows and
 * mouth are grids projected from the front onto that field, while the eyes are discs wrapped
 * around a ball. An expression changes where grid points lie but not how many there are or in
 * which order they come, so that two drawings of one person can be compared vertex by vertex. The
 * skin is cast separately, with hollows for the eyes.
 */
#include "tools/people/Head.h"

namespace tools {
namespace {

// The middle of the eye opening as seen from the front; the ball's own centre lies further in and
// deeper. On the ball, this point comes out at about z = 0.0945.
const Vec2 eyeCentre(0.0415f, -0.012f);
const Vec3 eyeballCentre(0.029f, -0.011f, 0.056f);
constexpr float eyeballRadius = 0.0405f;
constexpr float mouthHeight = -0.074f;

// Works from the position alone, so the lids match the skin around them. The largest of the three
// flushes wins, so cheeks, nose and ears do not add up where they meet.
Paint SkinPaint(const Person& person) {
    const Vec3 skin = Rgb(person.skin), flushed = skin * Vec3(1, 0.8f, 0.79f);
    const float strength = person.build == Build::Feminine ? 0.6f : 0.35f;
    return [=](Vec3 point) {
        const Vec3 p = Folded(point);
        const float cheek = Ramp(0.034f, 0.004f, (p - Vec3(0.056f, -0.05f, 0.078f)).Length());
        const float nose = Ramp(0.02f, 0.f, (p - Vec3(0, -0.042f, 0.124f)).Length());
        return LerpUnclamped(skin, flushed, std::max({cheek * strength, nose * 0.45f, Ramp(0.1f, 0.12f, p.x) * 0.4f}));
    };
}

class Face {
public:
    Face(const Person& person, Expression expression)
        : person(person),
          expression(expression),
          feminine(person.build == Build::Feminine),
          skin([build = person.build](Vec3 p) { return HeadSolid(p, build); }),
          lids([skin = skin](Vec3 p) {
              // Bulges the head over the eyeball with 0.0014 to spare, so that lids laid on this
              // field clear the ball.
              return Join(skin(p), Ball(Folded(p), eyeballCentre, eyeballRadius + 0.0014f), 0.004f);
          }) {}

    std::vector<Piece> Draw() {
        // Side -1 is the left eye. The order of the pieces must stay the same for every
        // expression.
        for (float side : {-1.f, 1.f}) {
            AddEyeball(side);
            AddLids(side, side < 0 ? expression.leftBlink : expression.rightBlink);
            AddBrow(side);
        }
        AddMouth();
        return std::move(pieces);
    }

private:
    /// Lays a grid on the face as seen from the front. `point` gives x, y and the height above the surface.
    Piece& Decal(const Field& surface, size_t rows, size_t columns, Paint paint,
                 const std::function<Vec3(float, float)>& point) {
        Surface decal;
        for (size_t row = 0; row < rows; ++row) {
            for (size_t column = 0; column < columns; ++column) {
                // `point` receives u from -1 to 1 and v from 0 to 1, so a grid needs at least two
                // rows and two columns.
                const Vec3 at = point(float(column) / float(columns - 1) * 2 - 1, float(row) / float(rows - 1));
                const Vec3 hit = Hit(surface, {at.x, at.y, 0.15f}, {0, 0, -1});
                // The height is added along z and not along the normal, so the outline seen from
                // the front stays exactly as given.
                decal.AddVertex({at.x, at.y, hit.z + at.z}, NormalAt(surface, hit, 0.003f), Vec2());
            }
        }
        // Bands that are closed at rest open in other expressions, so no triangle may be left out.
        const Vec3 across = point(0.1f, 0.5f) - point(-0.1f, 0.5f);
        const bool flip = across.x < 0;
        for (size_t row = 0; row + 1 < rows; ++row) {
            for (size_t column = 0; column + 1 < columns; ++column) {
                const auto a = uint32_t(row * columns + column), d = uint32_t(a + columns + 1);
                const uint32_t b = flip ? d - 1 : a + 1, c = flip ? a + 1 : d - 1;
                decal.indices.insert(decal.indices.end(), {a, b, d, a, d, c});
            }
        }
        // The reference holds until the next piece is added, so callers must use it at once.
        return pieces.emplace_back(Piece{std::move(decal), std::move(paint), {}, {}, false});
    }

    void AddEyeball(float side) {
        const Vec3 centre = eyeballCentre * Vec3(side, 1, 1), iris = Rgb(person.eyes), white(0.97f, 0.96f, 0.95f);
        // Lifts a point seen from the front onto the ball. The outermost white ring reaches 0.0463
        // sideways from the centre, beyond the radius of 0.0405; the clamp puts such points at the
        // centre's depth instead of taking the root of a negative number.
        const auto onBall = [&](Vec2 at, float lift) {
            const Vec2 off = at - Vec2(centre.x, centre.y);
            const Vec3 normal =
                Vec3(off.x, off.y, std::sqrt(std::max(0.f, eyeballRadius * eyeballRadius - Dot(off, off)))) /
                eyeballRadius;
            return std::pair(centre + normal * (eyeballRadius + lift), normal);
        };
        const auto disc = [&](Vec2 middle, std::initializer_list<float> radii, size_t sides, float lift, Paint paint) {
            Surface rings;
            for (float radius : radii) {
                // The first vertex is repeated at the end of the ring to close the seam, hence
                // sides + 1 columns.
                for (size_t i = 0; i <= sides; ++i) {
                    const float angle = float(i) / float(sides) * 2 * pi;
                    const auto [position, normal] =
                        onBall(middle + Vec2(std::cos(angle), std::sin(angle)) * radius, lift);
                    rings.AddVertex(position, (normal + Vec3(0, 0.1f, 0.6f)).Normalized(), Vec2());
                }
            }
            rings.JoinGrid(radii.size(), sides + 1);
            pieces.push_back({std::move(rings), std::move(paint), {}, side < 0 ? "LeftEye" : "RightEye", false});
        };
        const Vec2 pupil((eyeCentre.x - 0.0012f) * side, eyeCentre.y + 0.0008f);
        const Paint irisPaint = [=](Vec3 p) {
            // Darkens the iris to half at its outer edge. The brightness also falls from 1.25 at
            // the bottom to 0.7 at the top.
            const float rim = Ramp(0.0098f, 0.0112f, (Vec2(p.x, p.y) - pupil).Length());
            return iris * LerpUnclamped(1.25f, 0.7f, Ramp(-0.009f, 0.009f, p.y - pupil.y)) * (1 - 0.5f * rim);
        };
        // White, iris and pupil meet at radii 0.0112 and 0.0058 without overlapping, so they can
        // share one height.
        disc(pupil, {0.0112f, 0.019f, 0.027f, 0.035f}, 16, 0, Plain(white));
        disc(pupil, {0.0058f, 0.0096f, 0.0112f}, 16, 0, irisPaint);
        disc(pupil, {0, 0.0058f}, 16, 0, Plain(Vec3(0.06f, 0.05f, 0.06f)));
        // The offset is not multiplied by side, so the highlight sits on the same side in both
        // eyes. It is lifted to clear the pupil.
        disc(pupil + Vec2(0.0038f, 0.004f), {0, 0.0024f}, 8, 0.0005f, Plain(Vec3::one));
    }

    /// `u` runs from the inner corner (-1) to the outer one (1).
    void AddLids(float side, float blink) {
        // The sine packs the columns closer towards the corners, where the lid curves meet.
        const auto x = [=](float u) { return side * (eyeCentre.x + 0.0178f * std::sin(u * pi / 2)); };
        const auto corner = [=, this](float u) {
            return eyeCentre.y - 0.0015f + (feminine ? 0.0016f : 0.0006f) * std::sin(u * pi / 2);
        };
        const auto lower = [=](float u) { return corner(u) - 0.008f * std::cos(u * pi / 2); };
        // With blink at 1 the edge ends 0.0002 below the lower lid, which leaves no slit.
        const auto upper = [=, this](float u) {
            return LerpUnclamped(corner(u) + (feminine ? 0.0118f : 0.0108f) * std::cos(u * pi / 2), lower(u) - 0.0002f,
                                 blink);
        };
        // Lies 0.0006 below the surface, so the outer edge of the lids sinks into the skin.
        const auto rim = [=](float u, float up) {
            return Vec3(side * (eyeCentre.x + 0.031f * std::sin(u * pi / 2)),
                        eyeCentre.y + up * 0.029f * std::cos(u * pi / 2), -0.0006f);
        };
        const Paint paint = SkinPaint(person);
        Decal(lids, 6, 11, paint, [&](float u, float v) {
            return LerpUnclamped({x(u), upper(u), 0.0006f}, rim(u, 1), v);
        }).shaded = true;
        // These grids carry skin paint and lie within the shaded skin, so they take the crease
        // shading that Decal turns off.
        Decal(lids, 4, 11, paint, [&](float u, float v) {
            return LerpUnclamped(rim(u, -1), {x(u), lower(u), 0.0006f}, v);
        }).shaded = true;
        // The lash line starts 0.0004 below the lid's edge and follows it through a blink. It lies
        // at 0.0012, above the lid's 0.0006. The feminine one widens from 0.0014 to 0.0032 at the
        // outer corner.
        Decal(lids, 2, 11, Plain(Rgb(0x2a1d1a)), [&](float u, float v) {
            const float outer = Ramp(-0.2f, 1, u), width = feminine ? 0.0014f + 0.0018f * outer : 0.0015f;
            const Vec2 out(side * std::sin(u * pi / 2) * (feminine ? 1 + 0.5f * outer : 1),
                           std::cos(u * pi / 2) + 0.4f * outer);
            const Vec2 at = Vec2(x(u), upper(u)) + out * Lerp(-0.0004f, width, v);
            return Vec3(at.x, at.y, 0.0012f);
        });
    }

    void AddBrow(float side) {
        const Vec3 colour = Rgb(person.hairColour) * 0.72f;
        // The thickness tapers to 0 at both ends, and the clamp catches rounding under the root.
        // The middle row stands at 0.002 against 0.0008 at the edges. No expression enters here,
        // so the brows stay still in the blend shapes.
        Decal(lids, 3, 9, Plain(colour), [&](float u, float v) {
            const float t = std::sin(u * pi / 2), arch = 0.0215f - 0.0052f * (t - 0.05f) * (t - 0.05f) - 0.001f * t;
            const float half =
                (feminine ? 0.0024f : 0.0037f) * (1 - 0.3f * t) * std::sqrt(std::max(0.f, 1 - t * t * t * t));
            return Vec3(side * (0.044f + 0.021f * t), arch + half * (2 * v - 1), 0.0008f + 0.0012f * std::sin(v * pi));
        });
    }

    void AddMouth() {
        const float open = expression.mouthOpen, width = (0.0245f + 0.003f * person.smile) * (1 - 0.14f * open);
        const auto bulge = [](float u) { return 1 - u * u; };
        // Height of the line from which the bands measure downwards. The corners lie higher than
        // the middle, and less so when the mouth opens.
        const auto top = [&](float u) {
            return mouthHeight + (0.0068f - 0.0022f * person.smile) * u * u * (1 - 0.7f * open) +
                   0.002f * (person.smile + open);
        };
        // Depth of the opening below that line. In the middle a closed mouth has 0.0014 without a
        // smile and 0.0099 with a full one; without a smile, opening fully gives 0.0194.
        const auto gap = [&](float u) {
            return 0.0003f + (0.0011f + 0.0085f * person.smile * (1 - 0.6f * open)) * bulge(u) +
                   0.018f * open * std::sqrt(bulge(u));
        };
        const auto band = [&](Vec3 colour, float lift, const auto& from, const auto& to) {
            Decal(skin, 3, 13, Plain(colour), [&](float u, float v) {
                // The factor keeps u short of 1, so 1 - u * u stays positive under the root in
                // `gap`.
                u = std::sin(u * pi / 2) * 0.999f;
                return Vec3(u * width, top(u) - LerpUnclamped(to(u), from(u), v), lift);
            });
        };
        const Vec3 lips = Rgb(person.skin) * (feminine ? Vec3(0.92f, 0.6f, 0.64f) : Vec3(0.93f, 0.76f, 0.75f));
        const float fullness = feminine ? 0.0046f : 0.0032f;
        const auto upperLip = [&](float u) {
            return -fullness * 0.75f * bulge(u) * (1 - 0.3f * Ramp(0.3f, 0, std::abs(u)));
        };
        const auto zero = [](float) { return 0.f; };
        // The bands are stacked by height: lips at 0.0006, the dark inside at 0.0011, and the pale
        // and reddish ones at 0.0016. Those two share a height because one hangs from the top and
        // the other rises from the bottom.
        band(lips, 0.0006f, upperLip, [&](float u) { return gap(u) + fullness * bulge(u); });
        band(Rgb(0x55201f), 0.0011f, zero, gap);
        // At rest 0.0014 * 0.8 - 0.0012 is below 0, so the band has no height and does not show. A
        // full smile gives 0.0067, which is capped at 0.0056.
        band(Rgb(0xfaf7f0), 0.0016f, zero, [&](float u) { return std::clamp(gap(u) * 0.8f - 0.0012f, 0.f, 0.0056f); });
        band(
            Rgb(0xc9605f), 0.0016f, [&](float u) { return gap(u) - 0.0065f * open * Ramp(0.75f, 0.1f, std::abs(u)); },
            gap);
    }

    const Person& person;
    Expression expression;
    bool feminine;
    Field skin, lids;
    std::vector<Piece> pieces;
};

}  // namespace

float Scalp(Vec3 p) {
    return Ellipsoid(p, {0, 0.014f, -0.004f}, {0.098f, 0.106f, 0.108f});
}

// Built on the folded point, so one eye socket, nostril and ear serve both sides. Sockets are
// carved before the nose is joined, which keeps them from cutting into it.
float HeadSolid(Vec3 point, Build build) {
    const Vec3 p = Folded(point);
    const bool feminine = build == Build::Feminine;
    const float jaw = feminine ? Ellipsoid(p, {0, -0.046f, 0.024f}, {0.077f, 0.073f, 0.077f})
                               : Ellipsoid(p, {0, -0.05f, 0.022f}, {0.083f, 0.076f, 0.08f});
    float head = Join(Scalp(p), jaw, 0.025f);
    head =
        Join(head, Ellipsoid(p, {0, -0.098f, 0.06f}, {feminine ? 0.022f : 0.034f, feminine ? 0.021f : 0.025f, 0.025f}),
             0.025f);
    head = Carve(head, Ellipsoid(p, {0.046f, -0.011f, 0.117f}, {0.034f, 0.028f, 0.026f}), 0.016f);

    const float size = feminine ? 0.85f : 1;
    const float bridge = Limb(p, {0, -0.012f, 0.097f}, {0, -0.041f, 0.1f + 0.011f * size}, 0.005f, 0.0112f * size);
    head = Join(head, Join(bridge, Ball(p, {0.0105f * size, -0.046f, 0.103f}, 0.0078f * size), 0.005f), 0.008f);

    // Slanting x by depth turns the ear outwards towards the back: its middle lies at x = 0.1 for
    // z = -0.004 and at 0.1045 for z = -0.014.
    const Vec3 ear(p.x - 0.1f + (p.z + 0.004f) * 0.45f, p.y + 0.022f, p.z + 0.004f);
    // The ear is hollowed before it joins the head, so the hollow cannot cut into the skull.
    const float shell = Carve(Ellipsoid(ear, Vec3::zero, {0.01f, 0.025f, 0.017f}),
                              Ellipsoid(ear, {0.009f, 0.001f, 0.002f}, {0.007f, 0.015f, 0.009f}), 0.005f);
    return Join(head, shell, 0.006f);
}

Piece SkinPiece(const Person& person, Moulds& moulds) {
    const Field skin = [build = person.build](Vec3 p) { return HeadSolid(p, build); };
    // An eye that is shared between two bones shrinks as it turns, so it needs a hollow behind the lids.
    const Field hollowed = [skin](Vec3 p) {
        // The hollow is 0.0215 by 0.0165, larger than the eye opening but well inside the lids'
        // outer rim of 0.031 by 0.029, so the lids cover its edge.
        return Carve(skin(p), Ellipsoid(Folded(p), {eyeCentre.x, eyeCentre.y, 0.09f}, {0.0215f, 0.0165f, 0.02f}),
                     0.002f);
    };
    Piece piece = moulds.Cast(person.build == Build::Feminine ? "head feminine" : "head", hollowed,
                              {Vec3::one * -0.145f, Vec3::one * 0.145f, 0.003f, 2200}, SkinPaint(person));
    // The surface has the hollows, but later measurements use the plain head, so shading does not
    // take the sockets for open space.
    piece.solid = skin;
    return piece;
}

std::vector<Piece> FacePieces(const Person& person, Expression expression) {
    return Face(person, expression).Draw();
}

}  // namespace tools
