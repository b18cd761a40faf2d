/*
 * Sends web requests through a test engine and checks results, redirects, progress and the bundle
 * cache. The Http fixture answers from pages, a map from exact address to response, with a 404 for
 * the rest, and http->requests keeps what reached the transport. A test fills pages, completes
 * requests and can then tell a refusal made before sending from a failed answer. The test at the
 * end uses the curl transport against a socket that never replies.
 */
#include <netinet/in.h>
#include <unistd.h>

#include "engine/http/BundleRequest.h"
#include "support/http/SimulatedHttp.h"
#include "support/scene/TestEngine.h"

namespace engine {
namespace {

using testing::HasSubstr;

class Http : public testing::Test {
protected:
    template <class T>
    Shared<T> Complete(Shared<T> request) {
        request->Send();
        // Holds even for a request refused without being sent: the result comes while the engine
        // runs, not inside Send.
        EXPECT_FALSE(request->IsDone());
        EXPECT_TRUE(engine.RunUntil([&] { return request->IsDone(); }, 40));
        return request;
    }

    void Redirect(const std::string& from, int status, std::string_view to) {
        pages[from].status = status;
        pages[from].headers.Set("Location", to);
    }

    std::map<std::string, HttpResponse> pages;
    Shared<SimulatedHttp> http = std::make_shared<SimulatedHttp>([this](const HttpRequest& request) {
        // Asks contains first, because indexing a map with an unknown address would add an empty
        // page.
        return pages.contains(request.url) ? pages[request.url] : HttpResponse{404, {}, R"({"message": "Gone."})"};
    });
    // Declared last, so the engine goes first on the way down, while the transport and the pages
    // it reads still exist.
    TestEngine engine{{.provide = [this](Engine& each) { each.Provide<HttpTransport>(http); }}};
};

TEST_F(Http, TellsTheKindsOfFailureApart) {
    const auto missing = Complete(WebRequest::Get("https://a/x"));
    EXPECT_EQ(missing->Result(), HttpResult::ProtocolError);
    // The text comes from the message field of the JSON body.
    EXPECT_EQ(missing->ErrorText(), "Gone.");
    EXPECT_EQ(missing->Status(), 404);

    const auto injected = WebRequest::Get("https://a/x");
    injected->SetHeader("Authorization", "x\r\nHost: b");
    for (const auto& request : {injected, WebRequest::Get("file:///etc/passwd")})
        EXPECT_EQ(Complete(request)->Result(), HttpResult::ConnectionError);
    // Only the first request was sent. The header with a line break and the file address were
    // refused before the transport saw them.
    EXPECT_EQ(http->requests.size(), 1u);
}

TEST_F(Http, CredentialsDoNotFollowARedirectToAnotherServer) {
    Redirect("https://a/dir/1", 302, "2");
    // The relative target "2" resolves to an address with its port written out, hence the key with
    // :443.
    Redirect("https://a:443/dir/2", 307, "//b/3");
    Redirect("https://b/3", 301, "https://a/4");
    pages["https://a/4"] = {200, {}, "here"};
    const auto request = WebRequest::Get("https://a/dir/1");
    request->SetHeader("Authorization", "secret");
    EXPECT_EQ(Complete(request)->Body(), "here");
    std::vector<bool> authorised;
    for (const auto& sent : http->requests) authorised.push_back(sent.headers.Get("authorization").has_value());
    // The second hop is the same server, with or without :443, and keeps the header. The hop to b
    // drops it, and the return to a does not bring it back.
    EXPECT_THAT(authorised, testing::ElementsAre(true, true, false, false));

    for (const char* target : {"http://a/4", "file:///etc/passwd", "https://a/loop"}) {
        // Gives the plain http address a good answer, so a failure there means that the step down
        // from https was refused and not that the page was missing.
        pages["http://a/4"] = {200};
        Redirect("https://a/loop", 302, target);
        EXPECT_FALSE(Complete(WebRequest::Get("https://a/loop"))->Succeeded()) << target;
    }
    // The 301 set above still stands, and a post that meets it fails, unlike the 303 in the next
    // test.
    EXPECT_FALSE(Complete(WebRequest::Post("https://b/3", Form().Add("a", "b")))->Succeeded());
}

TEST_F(Http, ATlsVersionHoldsForItsOwnRequestAndItsRedirects) {
    Redirect("https://a/form", 303, "/result");
    const auto strict = WebRequest::Post("https://a/form", Form().Add("x", "1"));
    strict->SetMinimumTls(TlsVersion::Tls12);
    // Left unfinished on purpose: its redirect is followed while the other request runs, so a
    // setting shared between the two would show.
    strict->Send();
    const auto usual = WebRequest::Get("https://a/other");
    Complete(usual);
    ASSERT_EQ(http->requests.size(), 3u);
    // In order of sending: the form, the other page, then the form's redirect.
    EXPECT_EQ(http->requests[0].minimumTls, TlsVersion::Tls12);
    EXPECT_EQ(http->requests[1].minimumTls, TlsVersion::Default);
    EXPECT_EQ(http->requests[2].url, "https://a:443/result");
    EXPECT_EQ(http->requests[2].minimumTls, TlsVersion::Tls12);
}

TEST_F(Http, ReportsProgressBothWaysAndCanBeAborted) {
    pages["https://a/"] = {200, {}, std::string(1000, 'x')};
    http->bytesPerSecond = 1000;
    // "a=" and 998 characters make 1000 bytes, one second at this speed, and the page takes
    // another. So after 0.5 seconds half is sent, and after 1.5 all is sent and half received.
    const auto request = WebRequest::Post("https://a/", Form().Add("a", std::string(998, 'x')));
    request->Send();
    engine.Run(0.5);
    EXPECT_NEAR(request->UploadProgress(), 0.5, 0.05);
    EXPECT_EQ(request->DownloadProgress(), 0);
    engine.Run(1);
    EXPECT_EQ(request->UploadProgress(), 1);
    EXPECT_NEAR(request->DownloadProgress(), 0.5, 0.05);

    request->Abort();
    engine.Run(1);
    EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
    // About 500 bytes had arrived at the abort; the further second must not add the rest.
    EXPECT_LT(request->DownloadedBytes(), 600u);
}

TEST_F(Http, ADownloadTellsItsProgressWhileItRuns) {
    pages["https://a/big"] = {200, {}, std::string(1000, 'x')};
    // The 1000 bytes take half a second.
    http->bytesPerSecond = 2000;
    std::vector<float> told;
    const auto download = DownloadBytes("https://a/big", [&](float share) { told.push_back(share); });
    EXPECT_TRUE(engine.RunUntil([&] { return download.IsDone(); }, 5));
    EXPECT_EQ(download.Result()->size(), 1000u);
    ASSERT_GE(told.size(), 3u) << "about one report a tenth of a second for half a second";
    EXPECT_LE(told.size(), 6u);
    EXPECT_TRUE(std::ranges::is_sorted(told));
    EXPECT_GT(told.back(), 0.5);
    // Reports come only while the transfer runs, so the last one stays below 1 and completion has
    // to be read from the download itself.
    EXPECT_LT(told.back(), 1);
}

TEST_F(Http, ABundleIsCachedOnlyOnceItHasOpened) {
    const std::string zip = Bundle::Pack({{"hall.jsonc", R"({"objects": [{"name": "Floor"}]})"}});
    const Hash128 version = Hash128::Of(zip);
    // Half an archive arrives with status 200 but cannot be opened, so it must not enter the
    // cache.
    pages["https://a/hall"] = {200, {}, zip.substr(0, zip.size() / 2)};
    EXPECT_EQ(Complete(BundleRequest::Get("https://a/hall", "hall", version))->Result(),
              HttpResult::DataProcessingError);
    EXPECT_FALSE(BundleCache::Has("hall", version));

    pages["https://a/hall"].body = zip;
    // Opens, but is not kept, since no version was given to store it under.
    EXPECT_TRUE(Complete(BundleRequest::Get("https://a/hall", "hall"))->GetBundle());
    EXPECT_FALSE(BundleCache::Has("hall", version));
    EXPECT_TRUE(Complete(BundleRequest::Get("https://a/hall", "hall", version))->GetBundle());

    engine.Restart();
    http->requests.clear();
    // The cache outlives the restart, and the bundle comes from there without a request.
    EXPECT_EQ(Complete(BundleRequest::Get("", "hall", version))->GetBundle()->SceneFiles().size(), 1u);
    // A name that leads out of its folder is refused before anything is sent.
    EXPECT_THAT(Complete(BundleRequest::Get("https://a/hall", "../hall", version))->ErrorText(), HasSubstr("name"));
    EXPECT_TRUE(http->requests.empty());
}

TEST(Curl, ATransferThatStallsFailsAfterThirtySeconds) {
    const int mute = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(mute, reinterpret_cast<sockaddr*>(&address), size), 0);
    getsockname(mute, reinterpret_cast<sockaddr*>(&address), &size);
    // Nothing ever calls accept, but the system still completes the connection. The client can
    // therefore connect and then waits for bytes that never come.
    listen(mute, 1);

    TestEngine engine({.provide = [](Engine& each) { each.Provide<HttpTransport>(MakeCurlTransport()); }});
    const std::string url = fmt::format("http://127.0.0.1:{}/", ntohs(address.sin_port));
    EXPECT_TRUE(IsReachable(url));
    const auto download = DownloadBytes(url);
    // Still waiting after 29.5 seconds, given up by 30.5.
    engine.Run(29.5);
    EXPECT_FALSE(download.IsDone());
    engine.Run(1);
    EXPECT_TRUE(download.IsDone() && !download.Result());
    EXPECT_EQ(engine.Logged("stopped answering"), 1);
    close(mute);
}

}  // namespace
}  // namespace engine
