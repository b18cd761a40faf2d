#include "menus/VersionCheck.h"
#include "menus/WelcomeUI.h"
#include "menus/profile/BuiltInAvatars.h"

namespace {

using Orvane::AppVersionNumber;

TEST(EmailAddresses, OnlyABareAddressCounts) {
    const std::pair<std::string, bool> cases[] = {
        {"ann@example.org", true},
        {"  ann@example.org  ", true},
        {"a@b", true},
        {"a@b.", false},
        {"Ann <ann@example.org>", false},
        {"<ann@example.org>", false},
        {"ann", false},
        {"ann@", false},
        {"@example.org", false},
        {"ann..albers@example.org", false},
        {"ann@exa mple.org", false},
        {"\"ann albers\"@example.org", true},
    };
    for (const auto& [email, valid] : cases) EXPECT_EQ(Orvane::WelcomeUI::IsValidEmail(email), valid) << email;
}

TEST(VersionNumbers, CompareByNumberAndAnAbsentPartIsLower) {
    const auto newer = [](std::string_view a, std::string_view b) {
        return AppVersionNumber::Parse(a) > AppVersionNumber::Parse(b);
    };
    EXPECT_TRUE(newer("1.10.0", "1.9.5"));
    EXPECT_TRUE(newer("1.2.0", "1.2"));
    EXPECT_FALSE(newer("1.2", "1.2.0"));
    EXPECT_FALSE(newer("0.1.0", "0.1.0"));
    EXPECT_TRUE(newer("2.0", "1.99.99.99"));
    for (const char* wrong : {"abc", "1", "1.2.3.4.5", "1..2", "1.-2", "1.2b", ""}) {
        EXPECT_THROW(AppVersionNumber::Parse(wrong), std::exception) << wrong;
    }
}

TEST(AvatarIds, AreFoundInLinksOrStandAlone) {
    const std::string id = "6581f2a4c0d1e2f3a4b5c6d7";
    EXPECT_EQ(Orvane::Menus::IsolateAvatarID("https://avatars.example.org/" + id + ".glb"), id);
    EXPECT_EQ(Orvane::Menus::IsolateAvatarID(id), id);
    EXPECT_EQ(Orvane::Menus::IsolateAvatarID("AB12CD"), "AB12CD");
    EXPECT_EQ(Orvane::Menus::IsolateAvatarID("ab12cd"), "");
    EXPECT_EQ(Orvane::Menus::IsolateAvatarID("abc"), "");
    EXPECT_EQ(Orvane::Menus::IsolateAvatarID(""), "");
}

}  // namespace
