/*
 * Checks how text, numbers, colours, times and JSON are read and written. Most tests are tables of
 * inputs with an exact result or an expected refusal, so a new case is usually one more entry.
 * Formatting depends on the culture, a service of the current Context, which is why the first test
 * creates one.
 */
#include "engine/core/Text.h"

#include <gmock/gmock.h>

#include "engine/core/Context.h"
#include "engine/core/Json.h"
#include "engine/core/math/Color.h"
#include "engine/core/time/DateTime.h"

namespace engine {
namespace {

TEST(Text, NumbersFollowTheCulture) {
    Context context;
    // -0.001 rounds to zero and must lose its minus sign; 42.5 percent rounds up to 43.
    EXPECT_EQ(ToText(true) + " " + ToText(0.1f) + " " + FormatFixed(-0.001, 2) + " " + FormatPercent(0.425),
              "True 0.1 0.00 43 %");
    Service<Culture>() = Culture::German();
    EXPECT_EQ(FormatFixed(12.5, 2), "12,50");
    // Typed numbers may have blanks around them and use the culture's decimal comma.
    EXPECT_EQ(ParseTypedNumber(" 1,75 "), 1.75f);
}

TEST(Text, IsCutByCodePointAndRepaired) {
    // The three characters kept take 2 + 2 + 4 = 8 bytes; the limit counts code points.
    EXPECT_EQ(Utf8::Truncate("äΩ😀x", 3), "äΩ😀");
    EXPECT_EQ(ToUpper("Müller"), "MÜLLER");
    // In turn: an overlong form, half of a surrogate pair, a sequence cut short and a byte that
    // UTF-8 never uses.
    for (const auto bad : {"\xC0\x80", "\xED\xA0\x80", "\xF0\x9F", "\xFF"}) {
        EXPECT_THAT(Utf8::Decode(bad), testing::Each(Utf8::replacement));
    }
}

TEST(Text, ColoursTimesAndEnumeratorsReadBack) {
    enum class Side { Unknown = -1, Left = 0, Right2 = 4 };
    EXPECT_EQ(EnumName(Side::Right2), "Right2");
    // 2 lies between the enumerators but is none of them, so it has no name.
    EXPECT_EQ(EnumName(static_cast<Side>(2)), "");
    EXPECT_EQ(ParseEnum<Side>("Unknown"), Side::Unknown);
    // Short colours double each digit, f80 becoming FF8800, and get full alpha.
    EXPECT_EQ(Color::Parse("#f80")->ToHex(), "FF8800FF");
    EXPECT_FALSE(Color::Parse("#12345g"));
    // 15:05 at one hour ahead of UTC is 14:05, and the fraction is written with three digits.
    EXPECT_EQ(FormatIsoTime(ParseIsoTime("2026-03-02T15:05:00.25+01:00").value()), "2026-03-02T14:05:00.250Z");
    EXPECT_FALSE(ParseIsoTime("yesterday"));
}

TEST(Json, KeepsOrderAndPrecision) {
    const Json json = Json::Parse(
        R"({"z": [1, -2.5e0, null,], /* note */ "a": "\u00e4\ud83d\ude00\n", "id": 9007199254740993} // end)",
        "a.jsonc", JsonSyntax::WithComments);
    // The id is 2^53 + 1, which a double cannot hold, so integers must not pass through one.
    EXPECT_EQ(json.Dump(), "{\"z\":[1,-2.5,null],\"a\":\"ä😀\\n\",\"id\":9007199254740993}");
    EXPECT_EQ(Json::Parse(json.Dump(true)), json);
    // A float keeps its own short form, not the longer digits of the double it widens to; NaN has
    // no JSON form and becomes null.
    EXPECT_EQ(Json(Json::Array{0.1f, 1.f, NAN}).Dump(), "[0.1,1.0,null]");
}

TEST(Json, RefusesMalformedTextWithItsLine) {
    // Includes a repeated key, a number too large for a double and nesting so deep that the parser
    // must stop with an error before it exhausts the stack.
    const std::string cases[] = {"",      "{\"a\" 1}", "[1 2]",
                                 "[1] x", "\"\\u12\"", "{\"a\":1,\"a\":2}",
                                 "/* x",  "1e999",     std::string(100'000, '[')};
    for (const std::string& text : cases) {
        // The newline put in front moves each mistake to the second line, which the message must
        // name.
        EXPECT_THAT([&] { Json::Parse("\n" + text, "file"); },
                    testing::ThrowsMessage<Error>(testing::StartsWith("file:2: ")));
    }
}

TEST(Json, NumbersFollowTheGrammarOfJson) {
    const std::pair<const char*, double> valid[] = {{"0", 0},    {"-0", 0},           {"-0.5", -0.5},
                                                    {"10", 10},  {"1e3", 1e3},        {"2.5E-1", .25},
                                                    {"0e+1", 0}, {"-12.75e1", -127.5}};
    for (const auto& [text, value] : valid) EXPECT_EQ(Json::Parse(text).AsDouble(), value) << text;
    for (const char* text : {"012", "-01", ".5", "1.", "2.e3", "+1", "1e", "1e+", "-", "--1", "0x10", "1.5.2", "00"}) {
        // Allowing comments must not loosen the number grammar, so each text is tried under both
        // syntaxes.
        for (const auto syntax : {JsonSyntax::Strict, JsonSyntax::WithComments})
            EXPECT_THROW(Json::Parse(fmt::format("[{}]", text), "file", syntax), Error) << text;
    }
}

TEST(Json, CommentsAndTrailingCommasAreForContentOnly) {
    const std::string texts[] = {"[1, 2,]", "{\"a\": 1,}", "[1] // note", "/* note */ {}"};
    for (const std::string& text : texts) {
        EXPECT_NO_THROW(Json::Parse(text, "room.jsonc", JsonSyntaxOf("room.jsonc"))) << text;
        // Without a syntax argument parsing is strict, so the same text fails.
        EXPECT_THAT([&] { Json::Parse(text, "reply"); },
                    testing::ThrowsMessage<Error>(testing::StartsWith("reply:1: ")))
            << text;
    }
    EXPECT_EQ(JsonSyntaxOf("deployment.json"), JsonSyntax::Strict);
}

TEST(Text, ListsAreInTheOrderPeopleReadThem) {
    std::vector<std::string> names = {"Zebra", "äpfel",  "Birne",   "Äpfel",  "apfel",
                                      "Ähre",  "Straße", "strasse", "10 Tore"};
    std::ranges::sort(names, [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    // Base letters decide first, so "Ähre" precedes "apfel" because h comes before p. Ties are
    // settled by accent and then case, and ß sorts as ss.
    EXPECT_THAT(names, testing::ElementsAre("10 Tore", "Ähre", "apfel", "äpfel", "Äpfel", "Birne", "strasse", "Straße",
                                            "Zebra"));
    EXPECT_EQ(CompareText("Ähre", "Ähre"), 0);
}

TEST(Text, OnlyHttpAndHttpsAddressesWithAHostCountAsWebAddresses) {
    for (const std::string_view address : {"https://example.org/a.png", "http://x", "HTTPS://Example.org"})
        EXPECT_TRUE(IsWebAddress(address)) << address;
    // Besides other schemes and a missing host, a line break inside or a blank in front is enough
    // for refusal.
    for (const std::string_view address :
         {"", "https://", "file:///etc/passwd", "/home/user/a.png", "javascript:alert(1)", "ftp://example.org",
          "https://example.org/\nrm -rf", " https://example.org"})
        EXPECT_FALSE(IsWebAddress(address)) << address;
}

}  // namespace
}  // namespace engine
