/*
 * Checks the limits on capture size, the choice of a free file name and the whole countdown in a
 * running room. The first test calls only static functions on a temporary folder. The second
 * triggers the sequence, lets session time pass in two spans, and reads the controller's state and
 * the server's media list.
 */
#include <fstream>

#include "engine/core/time/DateTime.h"
#include "support/workspace/WorkspaceRoom.h"
#include "workspace/media/ScreenshotController.h"

namespace Orvane {
namespace {

using Shot = ScreenshotController;

TEST(Screenshots, AreCappedSideBySideAndNamedByTheMinuteWithoutOverwriting) {
    // Each side is capped on its own, so 1280 x 2000 becomes 1280 x 1080 and its proportions
    // change.
    EXPECT_EQ(Shot::CaptureSize({2560, 1440}), std::pair(1920, 1080));
    EXPECT_EQ(Shot::CaptureSize({1280, 2000}), std::pair(1280, 1080));

    const TempFolder folder;
    const WallTime now = std::chrono::system_clock::now();
    const std::string stamp = FormatLocalTime(now, "yyyy-MM-dd_HH-mm");
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        const auto path = Shot::FreeFileName(folder.Path(), now);
        // The file must exist before the next round: `now` stays fixed, so only a taken name moves
        // the suffix on to _1 and _2.
        std::ofstream(path) << "taken";
        names.push_back(path.filename().string());
    }
    EXPECT_THAT(names, testing::ElementsAre(stamp + ".jpg", stamp + "_1.jpg", stamp + "_2.jpg"));
}

class Screenshot : public testing::Test, public WorkspaceRoom {};

TEST_F(Screenshot, CountsDownThenLandsInTheLibrary) {
    TestPeer& ann = Enter(R"({"name": "Eye", "tag": "MainCamera", "Camera": {}},
        {"name": "Screenshot", "ScreenshotController": {"visuals": "Overlay"}, "children": [{"name": "Overlay"}]})");
    ann.Use();
    const auto shooter = FindFirst<ScreenshotController>();
    const auto count = [&] {
        return server.Call(token, "GET", "media_objects/").json["media_objects"].AsArray().size();
    };
    const std::size_t before = count();
    shooter->TriggerScreenshotSequence();
    session.Run(4.5);
    ann.Use();
    EXPECT_TRUE(shooter->visuals->ActiveSelf());
    EXPECT_TRUE(shooter->temporaryFilePath.empty());
    session.Run(5);
    ann.Use();
    EXPECT_FALSE(shooter->visuals->ActiveSelf());
    EXPECT_TRUE(shooter->LoadTemporaryScreenshot());
    EXPECT_EQ(count(), before + 1);
    EXPECT_EQ(access.http->CountRequests("thumbnail"), 0);
}

}  // namespace
}  // namespace Orvane
