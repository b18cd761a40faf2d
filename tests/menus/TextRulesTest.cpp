/*
 * Checks two text rules against tables of examples: which strings count as an email address, and
 * how version strings parse and compare. No engine or scene is involved.
 */
#include "menus/VersionCheck.h"
#include "menus/WelcomeUI.h"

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
    // Both texts are parsed first, so 1.10.0 beats 1.9.5 because 10 > 9; compared as text, '1' <
    // '9' would decide the other way.
    const auto newer = [](std::string_view a, std::string_view b) {
        return AppVersionNumber::Parse(a) > AppVersionNumber::Parse(b);
    };
    EXPECT_TRUE(newer("1.10.0", "1.9.5"));
    EXPECT_TRUE(newer("1.2.0", "1.2"));
    EXPECT_FALSE(newer("1.2", "1.2.0"));
    EXPECT_FALSE(newer("0.1.0", "0.1.0"));
    EXPECT_TRUE(newer("2.0", "1.99.99.99"));
    // Two to four parts parse in the cases above; one part, five parts, or an empty or non-numeric
    // part throws.
    for (const char* wrong : {"abc", "1", "1.2.3.4.5", "1..2", "1.-2", "1.2b", ""}) {
        EXPECT_THROW(AppVersionNumber::Parse(wrong), std::exception) << wrong;
    }
}

}  // namespace
