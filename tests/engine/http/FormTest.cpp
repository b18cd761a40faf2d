/*
 * Encodes forms and reads them back, and checks which addresses Url accepts. Encode returns a
 * content type and a body that belong together: with a file in the form, Parse needs both.
 */
#include "engine/http/Form.h"

#include <gtest/gtest.h>

#include "engine/http/Url.h"

namespace engine {
namespace {

TEST(Form, EncodesRepeatedFieldsInOrder) {
    const auto encoded = Form().Add("a[]", "1 & 2").Add("b", "").Add("a[]", "ü+").Encode();
    EXPECT_EQ(encoded.contentType, "application/x-www-form-urlencoded");
    // Writing uses %20 for a space, while reading below also takes a plus as one, so a real plus
    // has to be sent as %2B.
    EXPECT_EQ(encoded.body, "a%5B%5D=1%20%26%202&b=&a%5B%5D=%C3%BC%2B");
    EXPECT_EQ(Form::ParseQuery("a=x+y&&flag&a=%2B")->Values("a"), (std::vector<std::string>{"x y", "+"}));
}

TEST(Form, AFileCannotBreakOutOfItsPart) {
    // A file that is itself a multipart body holds the boundary that would be chosen first.
    const std::string bytes = std::string(1, '\0') + "\r\n" + Form().AddFile("x", "y", "z").Encode().body;
    const auto encoded = Form().Add("name", "").AddFile("file", bytes, "a\"; name=\"b\r\n.png").Encode();
    const auto parsed = Form::Parse(encoded.contentType, encoded.body);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Fields(), (std::vector<Form::Field>{{"name", ""}, {"file", bytes, "a%22; name=%22b%0D%0A.png"}}));
    // Even the longest piece lacks three bytes, so the closing boundary is never complete and
    // parsing must fail.
    for (std::size_t size = 1; size < encoded.body.size() - 2; ++size)
        EXPECT_FALSE(Form::Parse(encoded.contentType, encoded.body.substr(0, size))) << size;
}

TEST(Url, AcceptsOnlyPlainHttpAddresses) {
    // Scheme and host are lowered and the default port is filled in.
    EXPECT_EQ(Url::Parse("HTTPS://Example.org?x#y")->Origin(), "https://example.org:443");
    EXPECT_EQ(Url::Parse("http://[::1]:80/a")->host, "::1");
    for (const char* text :
         {"", "file:///etc/passwd", "ftp://a/", "https://", "https://user@a/", "https://a:0/", "https://a:99999/",
          "https://a/b c", "https://a/\r\nX: y", "https://a\\@b/", "https://[::1/"})
        EXPECT_FALSE(Url::Parse(text)) << text;
    EXPECT_TRUE(IsLoopback("127.0.0.2"));
    // Begins like a loopback address but is a host name.
    EXPECT_FALSE(IsLoopback("127.0.0.1.example.org"));
}

}  // namespace
}  // namespace engine
