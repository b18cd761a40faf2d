/*
 * Starts a simulated server on a virtual clock with sample content, a guest and two signed-up
 * users, and gives tests short ways to call it and read its JSON. The token passed to a call says
 * who is calling, and the server keeps its state between calls.
 */
#pragma once

#include <gmock/gmock.h>

#include "support/services/SampleContent.h"
#include "support/services/SimulatedServer.h"

using engine::Form;
using engine::Json;

class ApiFixture : public testing::Test {
protected:
    static Form Field(std::string name, std::string value) { return Form().Add(std::move(name), std::move(value)); }

    static std::vector<std::string> Column(const Json& list, std::string_view key) {
        std::vector<std::string> values;
        for (const Json& record : list.AsArray()) values.push_back(record.At(key).AsString());
        return values;
    }

    Json Get(std::string_view token, std::string_view path) { return server.Call(token, "GET", path).json; }
    std::string UuidOf(std::string_view token) { return Get(token, "userinfos/show")["app_user"]["uuid"].AsString(); }

    /* A failed assertion returns from this helper only, so the calling test goes on. */
    void SwitchToAway(std::string_view token) {
        ASSERT_EQ(server.Call(token, "POST", "userinfos/switch_organization", Field("new_organization", "Away")).status,
                  200);
    }

    void Restart() {
        server.Stop();
        server.Start();
    }

    /* Members are built in this order: the server takes the clock and the content folder, and the
       three tokens come from the running server. */
    engine::Shared<engine::VirtualClock> clock = std::make_shared<engine::VirtualClock>();
    engine::SampleContent content;
    engine::SimulatedServer server{clock, {content.Path()}};
    std::string guest = server.GuestToken();
    std::string ann = server.SignUp("Ann");
    std::string bob = server.SignUp("Bob");
};
