/*
 * Drives pens, drawings and a board in sessions of one or two peers and compares what they end up
 * with. A pen held down feeds points into a Draw, which keeps them in a fixed array with a count
 * and turns them into lines; when the array is full, the stroke goes on in another Draw tied to
 * the first. Several cases skip the pen and write to a Draw directly, to set up colours, gaps, bad
 * counts and restored records. Where another peer is read, session time runs between the change
 * and the check.
 */
#include "engine/core/time/Time.h"
#include "support/workspace/DrawingSession.h"
#include "workspace/drawing/Board.h"
#include "workspace/drawing/ColorSelection.h"

namespace Quendral::Orvane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

DrawPoint Point(float x, float pressure = 0.5f) {
    return {false, {x, 0, 0}, pressure};
}

::Orvane::DrawProperties Stored(int count, int stored, std::string color = "#FF0000FF") {
    ::Orvane::DrawProperties properties;
    properties.CurrentColor = std::move(color);
    properties.PointCount = count;
    // The claimed count and the number of points held are separate, so a record can promise more
    // than it has. Points start at x = 0.01 and go up by 0.01.
    for (int i = 0; i < stored; ++i) properties.DrawPoints.push_back(Point(0.01f * float(i + 1)));
    return properties;
}

TEST(Drawing, ALongStrokeGoesOnInChainedDrawingsWithoutAGap) {
    DrawingSession session;
    TestPeer& ann = session.Join();
    const Ref<Drawer> pen = ann.Spawn<Drawer>("pen-3d");
    DrawingSession::HoldDown(*pen);
    session.DrawLine(*pen, 1200, {0, 1, 0});
    DrawingSession::LetGo(*pen);
    session.Run(0.5);

    TestPeer& bob = session.Join();
    session.Run(1);
    for (TestPeer* peer : {&ann, &bob}) {
        const auto draws = DrawingSession::Draws(*peer);
        ASSERT_THAT(draws, SizeIs(3));
        // The chain is a star and not a list: both later drawings name drawing 0 as their base,
        // and drawing 0 names none.
        EXPECT_FALSE(draws[0]->BaseDraw.Get());
        EXPECT_EQ(draws[1]->BaseDraw.Get(), draws[0]);
        EXPECT_EQ(draws[2]->BaseDraw.Get(), draws[0]) << "never an intermediate one";
        for (const Ref<Draw>& draw : draws) EXPECT_THAT(draw->Lines(), SizeIs(1));
        // The last point of a full drawing starts the next one, with its pressure.
        const DrawPoint last = draws[0]->DrawPoints[draws[0]->PointCount - 2];
        // The entry at PointCount - 1 only ends the line, which is why the last real point was
        // read one place before it.
        const DrawPoint first = draws[1]->DrawPoints[0];
        EXPECT_EQ(first.drawPressure, last.drawPressure);
        EXPECT_THAT(DrawingSession::WorldPoints(*draws[1]).front(),
                    IsNear(DrawingSession::WorldPoints(*draws[0]).back(), 1e-4f));
        EXPECT_EQ(draws[0]->PointCount, Draw::capacity) << "the last entry ends the line";
        EXPECT_TRUE(draws[2]->DrawIsFinished);
    }
}

TEST(Drawing, EachLineKeepsItsColourForALateJoiner) {
    DrawingSession session;
    TestPeer& ann = session.Join();
    const Ref<Draw> draw = ann.Spawn<Draw>("draw-3d");
    draw->ChangeLineColor(Color::red);
    for (float x : {0.f, 0.1f, 0.2f}) draw->AddDrawingPoint({x, 1, 0}, 1);
    // A change of pen colour ends the line in the colour it was drawn in.
    draw->AddLineEnd();
    draw->ChangeLineColor(Color::blue);
    for (float x : {0.f, 0.1f}) draw->AddDrawingPoint({x, 1.5f, 0}, 1);
    draw->AddLineEnd();
    session.Run(0.2);

    // Bob joins after both lines are done, so he can learn their colours only from the state of
    // the drawing.
    TestPeer& bob = session.Join();
    session.Run(1);
    const auto lines = DrawingSession::Draws(bob).at(0)->Lines();
    ASSERT_THAT(lines, SizeIs(2));
    EXPECT_EQ(lines[0]->colors.Evaluate(0.5f), Color::red);
    EXPECT_EQ(lines[1]->colors.Evaluate(0.5f), Color::blue);
    EXPECT_THAT(lines[0]->points, SizeIs(3));
    EXPECT_EQ(lines[1]->widthCurve.keys.size(), 2u) << "the width follows the pressure of every point";
}

TEST(Drawing, AnEntryThatHasNotArrivedIsDrawnOnceItIsFilled) {
    DrawingSession session;
    TestPeer& ann = session.Join();
    const Ref<Draw> draw = ann.Spawn<Draw>("draw-3d");
    draw->DrawPoints.Set(0, Point(0.1f));
    // The count claims two entries while only entry 0 was written, as when a count arrives ahead
    // of its point. The line then has one point.
    draw->PointCount = 2;
    session.Run(0.1);
    ASSERT_THAT(draw->Lines(), SizeIs(1));
    EXPECT_THAT(draw->Lines()[0]->points, SizeIs(1));

    // PointCount stays as it is: the late entry alone has to make the line grow.
    draw->DrawPoints.Set(1, Point(0.2f));
    session.Run(0.1);
    EXPECT_THAT(draw->Lines()[0]->points, SizeIs(2));
}

TEST(Drawing, AnyCountFromAnotherPeerIsReadWithinTheArray) {
    DrawingSession session;
    TestPeer& ann = session.Join();
    TestPeer& bob = session.Join();
    const Ref<Draw> draw = ann.Spawn<Draw>("draw-3d");
    draw->AddDrawingPoint({0, 1, 0}, 1);
    draw->AddDrawingPoint({0.1f, 1, 0}, 1);
    session.Run(0.2);
    // 1048576 is far past the array, and the -7 further down is below it. Neither may cost bob the
    // two points he has drawn.
    draw->PointCount = 1 << 20;
    session.Run(0.2);
    draw->PointCount = -7;
    session.Run(0.2);
    EXPECT_THAT(DrawingSession::Draws(bob).at(0)->Lines().at(0)->points, SizeIs(2));
    EXPECT_FALSE(draw->AddDataPoint({}, 1));
}

TEST(Drawing, ARestoredRecordIsCutToWhatTheDrawingAndTheRecordHold) {
    struct Case {
        int count, stored, expected;
        bool warned;
    };
    // The result is the smallest of the claimed count, the points held and 500, and not below 0:
    // 600 gives 500, a claim of 10 with 3 held gives 3, and -5 gives 0. Only the first case goes
    // over the limit and logs the warning.
    for (const Case c : {Case{600, 600, 500, true}, {3, 3, 3, false}, {10, 3, 3, false}, {-5, 3, 0, false}}) {
        DrawingSession session;
        TestPeer& ann = session.Join();
        // The record goes in before the spawn, so the drawing starts its life with its points and
        // colour already set.
        const Ref<Draw> draw = ann.Spawn<Draw>("draw-3d", {.beforeSpawned = [&](NetworkObject& object) {
                                                   object.GetComponent<Draw>()->RestoreDraw(Stored(c.count, c.stored));
                                               }});
        session.Run(0.2);
        EXPECT_EQ(draw->PointCount, c.expected) << c.count;
        EXPECT_EQ(ann.Logged("Maximum supported Drawpoint length exceeded!") > 0, c.warned) << c.count;
        EXPECT_EQ(DrawingSession::WorldPoints(*draw).size(), size_t(c.expected)) << "each point is drawn once";
        EXPECT_EQ(draw->GetDrawProperties().PointCount, c.expected);
        EXPECT_EQ(draw->CurrentColor.Get(), Color::red);
    }
}

TEST(Drawing, DeletingAStrokeDeletesItsWholeChainOnEveryPeer) {
    DrawingSession session;
    TestPeer& ann = session.Join();
    TestPeer& bob = session.Join();
    const Ref<Drawer> pen = ann.Spawn<Drawer>("pen-3d");
    DrawingSession::HoldDown(*pen);
    // 700 points fill one drawing and part of a second; with the restored one that makes the three
    // expected on bob's side.
    session.DrawLine(*pen, 700, {0, 1, 0});
    DrawingSession::LetGo(*pen);
    // A restored piece of an old chain is a stroke of its own.
    const Ref<Draw> restored = ann.Spawn<Draw>("draw-3d", {.beforeSpawned = [](NetworkObject& object) {
                                                   object.GetComponent<Draw>()->RestoreDraw(Stored(4, 4));
                                               }});
    session.Run(0.5);
    ASSERT_THAT(DrawingSession::Draws(bob), SizeIs(3));

    const Ref<Draw> first = DrawingSession::Draws(bob).at(0);
    // Bob asks for the deletion although ann spawned the stroke. It has to take both chained
    // drawings on both peers and leave the restored one, which belongs to no chain.
    first->OnDeleteDraw();
    session.Run(2);
    EXPECT_THAT(DrawingSession::Draws(ann), ElementsAre(restored));
    EXPECT_THAT(DrawingSession::Draws(bob), SizeIs(1));
}

TEST(Drawing, ClearingABoardDeletesItsDrawingsAndEveryPeerForgetsThem) {
    DrawingSession session;
    TestPeer& ann = session.Join();
    TestPeer& bob = session.Join();
    const Ref<Board> board = ann.Spawn<Board>("board");
    const Ref<Drawer> pen = ann.Spawn<Drawer>("pen-2d");
    pen->projectionBoard = board;
    for (float y : {0.f, 0.1f, 0.2f}) {
        DrawingSession::HoldDown(*pen);
        session.DrawLine(*pen, 20, {-0.5f, y, -0.001f});
        DrawingSession::LetGo(*pen);
        session.Run(0.2);
    }
    ASSERT_THAT(board->drawList, SizeIs(3));
    EXPECT_TRUE(DrawingSession::Draws(ann)[0]->Owner().IsInside(*board->Owner().Parent()));
    const Ref<Board> seen = bob.Find<Board>();
    // Bob's list is filled by hand, so that finding it empty at the end proves that the entries
    // were removed there.
    for (const Ref<Draw>& draw : DrawingSession::Draws(bob)) seen->drawList.push_back(draw);

    ann.Use();
    board->DeleteAllDraws();
    ASSERT_TRUE(session.RunUntil([&] { return DrawingSession::Draws(ann).empty(); }));
    ann.Use();
    const double gone = Time::Now();
    session.Run(0.3);
    EXPECT_THAT(board->drawList, IsEmpty());
    EXPECT_THAT(seen->drawList, IsEmpty());
    EXPECT_GT(board->recordEndTime, gone) << "the picture is drawn again";
}

TEST(Drawing, ABoardInEraseModeStopsThePenAndMakesDrawingsErasable) {
    DrawingSession session;
    TestPeer& ann = session.Join();
    const Ref<Board> board = ann.Spawn<Board>("board");
    const Ref<Drawer> pen = ann.Spawn<Drawer>("pen-2d");
    pen->projectionBoard = board;
    DrawingSession::HoldDown(*pen);
    session.DrawLine(*pen, 10, {0, 0, -0.001f});
    DrawingSession::LetGo(*pen);
    session.Run(0.2);

    board->isErasingMode = true;
    DrawingSession::HoldDown(*pen);
    session.DrawLine(*pen, 10, {0, 0.2f, -0.001f});
    // The second stroke leaves no drawing: the one counted here is from before erase mode.
    EXPECT_THAT(DrawingSession::Draws(ann), SizeIs(1));
    const Ref<Draw> draw = board->drawList.at(0);
    draw->SetEraseable(true);
    session.Run(0.1);
    EXPECT_TRUE(draw->IsErasedByMouseGrab());
    draw->OnPointerClick();
    session.Run(1);
    EXPECT_THAT(DrawingSession::Draws(ann), IsEmpty());
}

TEST(Drawing, ThePenBoxAndPressureFollowTheBoardSurface) {
    // Lower limits belong to the box and upper ones do not: y = -0.5 counts as inside, while x =
    // 0.5 and z = 0.045 count as outside.
    const Vec3 upper{0.5f, 0.5f, 0.045f}, lower{-0.5f, -0.5f, -0.005f};
    for (const auto [point, inside] : {std::pair{Vec3{0, 0, 0}, true},
                                       {Vec3{0.49f, -0.5f, 0.044f}, true},
                                       {Vec3{0.5f, 0, 0}, false},
                                       {Vec3{0, 0, -0.0051f}, false},
                                       {Vec3{0, -0.51f, 0}, false},
                                       {Vec3{0, 0, 0.045f}, false}})
        EXPECT_EQ(Drawer::IsInBox(point, upper, lower), inside) << ToText(point);
}

TEST(Drawing, APenColourChangeEndsTheLineInTheOldColourAndWraps) {
    DrawingSession session;
    TestPeer& ann = session.Join();
    const Ref<Drawer> pen = ann.Spawn<Drawer>("pen-2d");
    const Ref<ColorSelection> colors = pen->GetComponent<ColorSelection>();
    DrawingSession::HoldDown(*pen);
    session.DrawLine(*pen, 5, {0, 1, 0});
    // An index that has run off either end wraps when no argument is given: -1 becomes 2, and the
    // 3 further down comes round to black.
    colors->colorIndex = -1;
    colors->ChangePenColor();
    // The pen is still held, so the new colour opens a second line in the same drawing.
    session.DrawLine(*pen, 5, {0, 1.1f, 0});
    const Ref<Draw> draw = pen->currentDraw;
    ASSERT_TRUE(draw);
    ASSERT_THAT(draw->Lines(), SizeIs(2));
    EXPECT_EQ(draw->Lines()[0]->colors.Evaluate(0), Color::black);
    EXPECT_EQ(draw->Lines()[1]->colors.Evaluate(0), Color::Parse("#36c"));
    EXPECT_EQ(colors->colorIndex, 2);

    colors->colorIndex = 3;
    colors->ChangePenColor();
    EXPECT_EQ(colors->PenColor.Get(), Color::black);
    // An index passed as an argument is not wrapped; 7 is reported as an error.
    colors->ChangePenColor(7);
    EXPECT_THAT(ann.TakeErrors(), ElementsAre(testing::StartsWith("Index color out of range")));
}

}  // namespace
}  // namespace Quendral::Orvane
