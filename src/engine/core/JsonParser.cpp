/*
 * Reads JSON text by recursive descent in one pass. The unread text is a view that shrinks from
 * the front as each reader consumes what it recognises; Value picks a reader by the first token,
 * and Array and Object come back to it through List for their contents. Each value gets the shared
 * source name and its own first line. An error is thrown at once, so no partial document is
 * returned. A parser serves for one text.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>

#include "engine/core/Json.h"
#include "engine/core/Text.h"

namespace engine {

class JsonParser {
public:
    JsonParser(std::string_view text, std::string source, JsonSyntax syntax)
        : rest(text), source(std::make_shared<const std::string>(std::move(source))), syntax(syntax) {}

    Json Document() {
        // Drops a UTF-8 byte order mark, if there is one.
        Take("\xEF\xBB\xBF");
        Json json = Value(0);
        SkipSpace();
        if (!rest.empty()) Fail("unexpected text after the end");
        return json;
    }

private:
    // Each level of nesting is a level of recursion, so this bounds the stack. The outermost value
    // has depth 0.
    static constexpr int maxDepth = 128;

    [[noreturn]] void Fail(std::string_view message) const {
        // An empty rest replaces the message, so what has been consumed before a call decides
        // which text appears.
        throw Error("{}:{}: {}", *source, line, rest.empty() ? "the text ends too early" : message);
    }

    // Consumes nothing on a mismatch, so alternatives can be tried in turn. It does not count
    // lines; a token must not contain a newline.
    bool Take(std::string_view token) {
        if (!rest.starts_with(token)) return false;
        rest.remove_prefix(token.size());
        return true;
    }

    bool TakeAfterSpace(std::string_view token) {
        SkipSpace();
        return Take(token);
    }

    // A count of npos means everything that is left, so the result of a failed find can be passed
    // straight in.
    void Skip(std::size_t count) {
        const std::string_view skipped = rest.substr(0, count);
        line += static_cast<int>(std::ranges::count(skipped, '\n'));
        rest.remove_prefix(skipped.size());
    }

    void SkipSpace() {
        // Loops because space and further comments may follow a comment. The newline that ends a
        // // comment is left for the next round, which counts it.
        for (;;) {
            Skip(rest.find_first_not_of(" \t\r\n"));
            if (syntax == JsonSyntax::Strict) return;
            if (Take("//")) {
                Skip(rest.find('\n'));
            } else if (Take("/*")) {
                Skip(rest.find("*/"));
                if (!Take("*/")) Fail("unclosed comment");
            } else {
                return;
            }
        }
    }

    Json Value(int depth) {
        SkipSpace();
        if (depth > maxDepth) Fail("nested too deeply");
        const int firstLine = line;
        // The readers start behind their opening token. Number comes last and refuses whatever
        // nothing else recognised.
        Json json = Take("{")       ? Object(depth)
                    : Take("[")     ? Array(depth)
                    : Take("\"")    ? Json(String())
                    : Take("true")  ? Json(true)
                    : Take("false") ? Json(false)
                    : Take("null")  ? Json()
                                    : Number();
        json.source = source;
        json.line = firstLine;
        return json;
    }

    template <class ReadItem>
    void List(std::string_view close, ReadItem readItem) {
        // With comments allowed, a ',' before the bracket simply leads back here, where the
        // bracket ends the loop. [1,,2] fails in either syntax, because readItem finds no item at
        // the second comma.
        while (!TakeAfterSpace(close)) {
            readItem();
            if (TakeAfterSpace(",")) {
                if (syntax == JsonSyntax::Strict && TakeAfterSpace(close))
                    Fail(fmt::format("a ',' before '{}'", close));
            } else if (!rest.starts_with(close)) {
                Fail(fmt::format("expected ',' or '{}'", close));
            }
        }
    }

    Json Array(int depth) {
        Json::Array elements;
        List("]", [&] { elements.push_back(Value(depth + 1)); });
        return elements;
    }

    Json Object(int depth) {
        Json::Members members;
        std::unordered_set<std::string> keys;
        List("}", [&] {
            if (!Take("\"")) Fail("expected a name in quotes");
            std::string key = String();
            if (!keys.insert(key).second) Fail(fmt::format("\"{}\" appears twice", key));
            if (!TakeAfterSpace(":")) Fail("expected ':'");
            members.emplace_back(std::move(key), Value(depth + 1));
        });
        return members;
    }

    /// The length of the number that `rest` starts with, by RFC 8259: an optional minus, an integer part without
    /// leading zeros, an optional fraction with at least one digit, an optional exponent with at least one digit.
    std::size_t NumberLength() const {
        std::size_t at = 0;
        const auto digits = [&] {
            const std::size_t start = at;
            while (at < rest.size() && rest[at] >= '0' && rest[at] <= '9') ++at;
            return at - start;
        };
        if (at < rest.size() && rest[at] == '-') ++at;
        // A leading zero is the whole integer part: 01 yields length 1, and Number then refuses
        // the digit that follows.
        if (at < rest.size() && rest[at] == '0') {
            ++at;
        } else if (digits() == 0) {
            return 0;
        }
        if (at < rest.size() && rest[at] == '.') {
            ++at;
            if (digits() == 0) return 0;
        }
        if (at < rest.size() && (rest[at] == 'e' || rest[at] == 'E')) {
            ++at;
            if (at < rest.size() && (rest[at] == '+' || rest[at] == '-')) ++at;
            if (digits() == 0) return 0;
        }
        return at;
    }

    Json Number() {
        const std::size_t length = NumberLength();
        if (length == 0 ||
            (length < rest.size() && std::string_view("+-.0123456789eE").find(rest[length]) != std::string_view::npos))
            Fail("expected a value");
        const std::string_view text = rest.substr(0, length);
        // An integer cannot hold negative zero, so -0 is kept as a double.
        const auto integer = text == "-0" ? std::nullopt : ParseInteger(text);
        const auto real = ParseDouble(text);
        if (!real || !std::isfinite(*real)) Fail("expected a value");
        // Consumed after the checks, since Fail would report an empty rest as an early end.
        rest.remove_prefix(text.size());
        return integer ? Json(*integer) : Json(*real);
    }

    std::string String() {
        std::string text;
        while (!Take("\"")) {
            // Raw control characters are refused, newlines among them, so the line count stays
            // right without Skip.
            if (rest.empty() || static_cast<unsigned char>(rest[0]) < ' ') Fail("unclosed text");
            if (Take("\\")) {
                Utf8::Append(text, Escape());
            } else {
                text += rest[0];
                rest.remove_prefix(1);
            }
        }
        // Runs on the finished text, because bytes were copied singly and Escape can return half
        // of a surrogate pair.
        return Utf8::Repair(text);
    }

    char32_t Escape() {
        constexpr std::string_view escapes = "\"\\/nrtbf", meanings = "\"\\/\n\r\t\b\f";
        for (std::size_t i = 0; i < escapes.size(); ++i) {
            if (Take(escapes.substr(i, 1))) return meanings[i];
        }
        if (!Take("u")) Fail("unknown escape");
        const char32_t first = HexUnit();
        if (first < 0xD800 || first > 0xDBFF || !Take("\\u")) return first;
        return 0x10000 + ((first & 0x3FF) << 10) + (HexUnit() & 0x3FF);
    }

    char32_t HexUnit() {
        unsigned unit = 0;
        const std::string_view digits = rest.substr(0, 4);
        // Requires exactly four hex digits; from_chars stops early at any other character or at
        // the end of the text.
        if (std::from_chars(digits.begin(), digits.end(), unit, 16).ptr - digits.begin() != 4) Fail("bad \\u escape");
        rest.remove_prefix(4);
        return unit;
    }

    // Views the caller's text, which must outlive the parser; the parsed values hold their own
    // copies.
    std::string_view rest;
    std::shared_ptr<const std::string> source;
    JsonSyntax syntax;
    int line = 1;
};

Json Json::Parse(std::string_view text, std::string source, JsonSyntax syntax) {
    return JsonParser(text, std::move(source), syntax).Document();
}

JsonSyntax JsonSyntaxOf(std::string_view fileName) {
    // The comparison is case-sensitive, so a name ending in .JSONC is read as Strict.
    return fileName.ends_with(".jsonc") ? JsonSyntax::WithComments : JsonSyntax::Strict;
}

}  // namespace engine
