/*
 * Starts the local services on a temporary folder and checks that the server process outlives the
 * first of two users, ends cleanly after the last, and reports a failed start.
 */
#include "backend/LocalServices.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "backend/Deployment.h"
#include "engine/core/storage/Files.h"
#include "support/core/TempFolder.h"
#include "support/http/Fetch.h"

namespace Orvane {
namespace {

TEST(LocalServices, RunUntilTheLastApplicationHasGone) {
    const TempFolder folder;
    std::optional<LocalServices> first(folder.Path()), second(folder.Path());
    const Json deployment = Deployment::Read(second->DeploymentFile()).members;
    // The address and token were read through the second instance, so the request shows that the
    // server does not depend on the one that started first.
    first.reset();
    const auto transport = MakeCurlTransport(deployment["trustedCertificate"].AsString());
    const std::string address = deployment["ServerBaseURL"].AsString() + "userinfos/show";
    EXPECT_EQ(Fetch(*transport, "GET", address, deployment["defaultAuthToken"].AsString()).response.status, 200);
    EXPECT_FALSE(FileLock(folder.Path() / "applications.lock").TryExclusive()) << "or the server would stop";

    second.reset();
    int status = -1;
    // Collects the server's exit as a child process. The status starts at -1, so the check also
    // fails if there was no child to wait for.
    wait(&status);
    EXPECT_EQ(status, 0);
}

TEST(LocalServices, AServerThatCannotStartIsReported) {
    const TempFolder folder;
    WriteFile(folder.Path() / "server.sqlite", std::string(4096, 'x'));
    EXPECT_THROW(LocalServices{folder.Path()}, Error);
    // The 4096 letters are no database, and the failed start must leave the user's file as it was,
    // not replace it.
    EXPECT_EQ(ReadFile(folder.Path() / "server.sqlite"), std::string(4096, 'x'));
}

}  // namespace
}  // namespace Orvane
