/*
 * Models neck, arms, clothes and shoes as pieces in the model's space. Larger shapes are distance
 * fields, negative inside, that the moulds turn into surfaces; small trimmings are built directly
 * as tubes, lathes and grids. A garment is cast before its trimmings, because they are placed by
 * shooting rays at its solid. Shapes that come in pairs are built on the right side and mirrored.
 */
#include "tools/people/Body.h"

#include "tools/people/Figure.h"

namespace tools {
namespace {

// The axis lies at z = -0.008, which AroundNeck repeats. The profile closes at radius 0 at height
// 1.53, and the piece has no solid, so it neither hides others nor loses triangles.
Surface Neck(bool feminine) {
    const float r = feminine ? 0.041f : 0.048f;
    const std::vector<Vec2> profile{{r + 0.01f, 1.34f}, {r + 0.004f, 1.38f}, {r, 1.41f}, {r, 1.45f},
                                    {r, 1.49f},         {r * 0.7f, 1.52f},   {0, 1.53f}};
    Surface neck;
    neck.Append(shapes::Lathe(profile, 14), {0, 0, -0.008f});
    return neck;
}

// Works on the right foot, centred at x = 0.088. Trim keeps the part where its second field is
// negative, here everything above y = 0.012.
float ShoeUpper(Vec3 p) {
    p.x -= 0.088f;
    const float heel = Limb(p, {0, 0.035f, -0.018f}, {0, 0.085f, -0.004f}, 0.042f, 0.037f);
    const float toes = Ellipsoid(p, {0, 0.024f, 0.098f}, {0.047f, 0.04f, 0.08f});
    const float instep = Limb(p, {0, 0.056f, 0.012f}, {0, 0.028f, 0.095f}, 0.04f, 0.034f);
    return Trim(Join(Join(heel, instep, 0.02f), toes, 0.02f), 0.012f - p.y, 0.005f);
}

// Reading the upper at the fixed height 0.028 gives the same outline at every p.y, widened by
// 0.003. The slab then limits it to heights 0 to 0.025, so it overlaps the upper, which starts at
// 0.012.
float ShoeSole(Vec3 p) {
    return Trim(ShoeUpper({p.x, 0.028f, p.z}) - 0.003f, std::abs(p.y - 0.0125f) - 0.0125f, 0.008f);
}

class Tailor {
public:
    Tailor(const Person& person, const Skeleton& skeleton, Moulds& moulds)
        : person(person), figure(skeleton), moulds(moulds), cloth(Rgb(person.topColour)), accent(Rgb(person.accent)) {}

    // Moves the list out, so it can be called once per Tailor.
    std::vector<Piece> Dress() {
        AddSkin();
        AddTop();
        if (!person.halfBody) AddLegwear();
        return std::move(pieces);
    }

private:
    static constexpr float shortSleeve = 0.15f, longSleeve = 0.455f;

    Piece Cast(const std::string& name, Field solid, const Resolution& resolution, Vec3 colour) {
        // Folding the point onto one side lets a solid describe one half and still answer for
        // both, so a cast arm or shoe also counts as a neighbour on the left. The build goes into
        // the name because the figure's shape depends on it.
        const auto folded = [solid](Vec3 p) { return solid(Folded(p)); };
        return moulds.Cast(name + (figure.feminine ? " feminine" : ""), folded, resolution, Plain(colour));
    }

    /// Adds a piece of the right side and its mirror image.
    void AddPair(Piece piece) {
        // The copy keeps the source apart from the surface that is growing.
        piece.surface.Append(Surface(piece.surface), Vec3::zero, Quat::identity, Vec3(-1, 1, 1));
        pieces.push_back(std::move(piece));
    }

    void AddSkin() {
        const Vec3 skin = Rgb(person.skin);
        // The box begins at x = 0.13 and covers the right arm; the mirror image supplies the left.
        AddPair(Cast(
            "arm", [f = figure](Vec3 p) { return f.ArmAndHand(p); },
            {{0.13f, 0.76f, -0.08f}, {0.64f, 1.34f, 0.11f}, 0.003f, 1050}, skin));
        // Darkens with height, reaching full strength where p.y + 0.4 p.z is 1.45. At z = 0.04
        // that is already at height 1.434, so the shadow hangs lower in front.
        const Paint underChin = [=](Vec3 p) {
            return skin * Lerp(Vec3::one, {0.84f, 0.78f, 0.77f}, Ramp(1.38f, 1.45f, p.y + p.z * 0.4f));
        };
        pieces.push_back({Neck(figure.feminine), underChin, {}, {}, false});
    }

    Field AddGarment(const std::string& name, Field solid, Vec3 colour, size_t triangles = 1700) {
        pieces.push_back(
            Cast(name, solid, {{-0.56f, 0.8f, -0.2f}, {0.56f, 1.5f, 0.18f}, 0.0075f, triangles, 1.7f}, colour));
        // Returned by value, because trimmings added later may make the list of pieces reallocate.
        return pieces.back().solid;
    }

    Field AddShirt(Vec3 colour) {
        // The solid stays in its piece after the Tailor is gone, so the lambda copies the figure
        // rather than capturing this. The other garments do the same.
        return AddGarment(
            "shirt", [f = figure](Vec3 p) { return f.Garment(p, 0.005f, shortSleeve, 0.885f); }, colour, 1400);
    }

    /// Only what an open jacket shows, so that nothing can poke through at the shoulders.
    Field AddShirtFront() {
        const auto front = [f = figure](Vec3 p) {
            return Trim(f.Trunk(p) - 0.005f, std::max(0.885f - p.y, p.x - 0.1f), 0.012f);
        };
        AddGarment("shirt front", front, accent, 700);
        // Turns off the crease shading, which would otherwise count the jacket lying close around
        // this strip. It must follow AddGarment directly, while the shirt front is still the last
        // piece.
        pieces.back().shaded = false;
        return pieces.back().solid;
    }

    void AddTop() {
        switch (person.top) {
        case Top::Shirt:
            AddNeckBand(AddShirt(cloth), accent, 0.0065f);
            AddCuffs(shortSleeve - 0.004f, 0.0435f, accent);
            break;
        case Top::Polo: AddPoloDetails(AddShirt(cloth)); break;
        case Top::Sweater: {
            const Field solid = AddGarment("sweater", [f = figure](Vec3 p) { return Sweater(f, p); }, cloth);
            AddNeckBand(solid, cloth * 0.86f, 0.009f);
            AddCollar(solid, accent);
            AddCuffs(longSleeve, 0.029f, cloth * 0.86f);
            break;
        }
        case Top::Hoodie:
            AddDrawstrings(AddGarment("hoodie", [f = figure](Vec3 p) { return Hoodie(f, p); }, cloth, 2200));
            break;
        case Top::Jacket:
            // The band rests on the shirt front and not on the jacket, so it is made from that
            // solid.
            AddNeckBand(AddShirtFront(), accent * 0.94f, 0.006f);
            AddGarment("jacket", [f = figure](Vec3 p) { return Jacket(f, p); }, cloth, 2800);
            pieces.back().shaded = false;
            break;
        }
    }

    /// Loose, drawn in at the hem.
    static float Sweater(const Figure& figure, Vec3 p) {
        // The clearance grows from 0.006 at height 0.915 to 0.014 at 0.945.
        return figure.Garment(p, LerpUnclamped(0.006f, 0.014f, Ramp(0.915f, 0.945f, p.y)), longSleeve, 0.875f);
    }

    static float Hoodie(const Figure& figure, Vec3 p) {
        const float body = Sweater(figure, p);
        // The pouch is the body grown by 0.008 and cut to the front between heights 0.96 and 1.08.
        // Its slanted sides narrow from x = 0.1 at the bottom to 0.064 at the top.
        const float pouch = Trim(
            body - 0.008f, std::max({p.x - 0.1f + (p.y - 0.96f) * 0.3f, std::abs(p.y - 1.02f) - 0.06f, -p.z}), 0.006f);
        // A ring tilted down towards the front and thinner there: the tube radius is 0.0174 at z =
        // 0.07 and 0.0302 at z = -0.09.
        const Vec3 q = p - Vec3(0, 1.39f - p.z * 0.34f, -0.012f);
        const float roll = Vec2(Vec2(q.x, q.z * 0.9f).Length() - 0.072f, q.y).Length() - 0.023f + p.z * 0.08f;
        const float hood = Join(roll, Ellipsoid(p, {0, 1.355f, -0.1f}, {0.105f, 0.07f, 0.042f}), 0.02f);
        // The plain minimum leaves the pouch a crisp edge, while the hood blends into the body.
        return Join(std::min(body, pouch), hood, 0.008f);
    }

    static float Jacket(const Figure& figure, Vec3 p) {
        const float cloth = figure.Garment(p, 0.016f, longSleeve + 0.005f, 0.855f);
        // Half the width of the opening: 0.03 between heights 1 and 1.08, widening to 0.06 at 1.42
        // and to 0.05 at 0.84.
        const float gap = 0.03f + 0.03f * Ramp(1.08f, 1.42f, p.y) + 0.02f * Ramp(1.f, 0.84f, p.y);
        const float opening = std::max(p.x - gap, -0.01f - p.z);
        // Grows from 0 at height 1.02 to 0.048 at 1.3, then drops to 0.03 by 1.34, which cuts the
        // notch.
        const float lapelWidth = 0.048f * Ramp(1.02f, 1.3f, p.y) - 0.018f * Ramp(1.31f, 1.34f, p.y);
        const float lapel = Trim(cloth - 0.008f, std::max(p.x - gap - lapelWidth + 0.004f, -p.z - 0.01f), 0.005f);
        const Vec3 q = p - Vec3(0, 1.398f - p.z * 0.3f, -0.012f);
        const float collar = Vec2(Vec2(q.x, q.z).Length() - 0.063f, q.y * 0.6f).Length() - 0.012f;
        // The opening is carved last so that it also cuts lapel and collar. Below height 1.02 the
        // lapel ends 0.004 short of the gap and disappears with it.
        return Carve(Join(std::min(cloth, lapel), collar, 0.012f), opening, 0.007f);
    }

    /// A point on the garment around the neck; `turns` starts at the throat.
    Vec3 AroundNeck(const Field& garment, float turns, float distance) const {
        // The circle lies 0.005 outside the neck's radius when distance is 0. A quarter turn
        // points to +x and half a turn to the nape.
        const float radius = (figure.feminine ? 0.046f : 0.053f) + distance, angle = turns * 2 * pi;
        return Hit(garment, {std::sin(angle) * radius, 1.5f, -0.008f + std::cos(angle) * radius}, {0, -1, 0});
    }

    void AddNeckBand(const Field& garment, Vec3 colour, float radius) {
        const auto path = Trace(21, [&](float t) { return AroundNeck(garment, t, 0); });
        pieces.push_back({shapes::Tube(path, radius, radius, true, 6), Plain(colour)});
    }

    void AddCuffs(float downArm, float radius, Vec3 colour) {
        // The given radius suits the masculine arm: 0.0435 gives a width of 0.0505, or about
        // 0.0462 on the feminine one.
        const float width = radius * (figure.feminine ? 0.9f : 1) + 0.007f;
        const std::vector<Vec2> profile{
            {width - 0.012f, -0.014f}, {width, -0.012f}, {width, 0.008f}, {width - 0.016f, 0.01f}};
        Surface cuff;
        cuff.Append(shapes::Lathe(profile, 14), figure.shoulder + figure.along * downArm, figure.toHand.Inverse());
        AddPair({cuff, Plain(colour)});
    }

    /// A turned-down collar that opens at the throat.
    void AddCollar(const Field& garment, Vec3 colour) {
        constexpr size_t columns = 11;
        Surface collar;
        for (size_t column = 0; column < columns; ++column) {
            // Half a collar, from just beside the throat to the nape. `tip` falls from 1 to 0 over
            // the first half of the columns and draws the edge out into a point: its distance is
            // 0.034 at the throat and 0.02 from the middle on.
            const float t = float(column) / (columns - 1), turns = LerpUnclamped(0.012f, 0.5f, t),
                        tip = Ramp(0.5f, 0.f, t);
            const Vec3 out(std::sin(turns * 2 * pi), 0, std::cos(turns * 2 * pi)), up(0, 1, 0);
            const Vec3 fold =
                AroundNeck(garment, turns, -0.003f) + up * LerpUnclamped(0.008f, 0.026f, Ramp(0, 0.4f, t));
            const Vec3 edge = AroundNeck(garment, turns + 0.06f * tip, 0.02f + 0.014f * tip);
            // Five vertices per column, from inside the neck over the fold to the outer edge.
            // JoinGrid relies on that number and order.
            collar.AddVertex(fold - out * 0.006f - up * 0.02f, -out, Vec2());
            collar.AddVertex(fold, (up - out * 0.3f).Normalized(), Vec2());
            collar.AddVertex(fold + out * 0.008f, (up + out).Normalized(), Vec2());
            collar.AddVertex(edge + (up + out) * 0.006f, (up * 0.6f + out).Normalized(), Vec2());
            collar.AddVertex(edge - up * 0.002f, (out - up * 0.6f).Normalized(), Vec2());
        }
        collar.JoinGrid(columns, 5);
        AddPair({collar, Plain(colour)});
    }

    void AddPoloDetails(const Field& garment) {
        AddCollar(garment, accent);
        AddCuffs(shortSleeve - 0.004f, 0.0435f, accent);
        // The buttons sit on the centre line, so they are added without a mirror image.
        for (float y : {1.335f, 1.305f, 1.275f})
            pieces.push_back({Bead(Hit(garment, {0, y, 0.3f}, {0, 0, -1}), {0.006f, 0.006f, 0.004f}), Plain(accent)});
    }

    void AddDrawstrings(const Field& garment) {
        const auto path = Trace(7, [&](float t) {
            return Hit(garment, {0.028f + 0.006f * t, 1.355f - 0.13f * t, 0.3f}, {0, 0, -1}) + Vec3(0, 0, 0.002f);
        });
        AddPair({shapes::Tube(path, 0.0035f, 0.004f, false, 5), Plain(accent)});
        AddCuffs(longSleeve, 0.029f, cloth * 0.86f);
    }

    void AddLegwear() {
        pieces.push_back(Cast(
            "trousers", [f = figure](Vec3 p) { return f.Trousers(p); },
            {{-0.2f, 0.05f, -0.15f}, {0.2f, 1.f, 0.14f}, 0.008f, 1300}, Rgb(person.trousers)));
        const Vec3 low(0.02f, -0.015f, -0.08f), high(0.16f, 0.14f, 0.2f);
        // Kept after it is added, because the laces below are dropped onto its solid.
        const Piece upper = Cast("shoe", ShoeUpper, {low, high, 0.006f, 220}, Rgb(person.shoes));
        AddPair(upper);
        AddPair(Cast("sole", ShoeSole, {low, high, 0.005f, 160}, Rgb(0xe4ded2)));
        for (float z : {0.062f, 0.08f, 0.098f}) {
            // Runs from x = 0.07 to 0.106, centred on the shoe's 0.088.
            const auto lace =
                Trace(4, [&](float t) { return Hit(upper.solid, {0.07f + 0.036f * t, 0.2f, z}, {0, -1, 0}); });
            AddPair({shapes::Tube(lace, 0.003f, 0.003f, false, 4), Plain(Rgb(0xe4ded2))});
        }
    }

    const Person& person;
    Figure figure;
    Moulds& moulds;
    Vec3 cloth, accent;
    std::vector<Piece> pieces;
};

}  // namespace

std::vector<Piece> BodyPieces(const Person& person, const Skeleton& skeleton, Moulds& moulds) {
    return Tailor(person, skeleton, moulds).Dress();
}

}  // namespace tools
