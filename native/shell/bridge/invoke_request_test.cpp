#include "shell/bridge/invoke_request.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

using namespace std::string_literals;

struct PayloadCase {
  const char* payload;
  const char* args;     // expected arguments as JSON, or nullptr when decoding must fail
  const char* headers;  // expected headers as JSON
  const char* error;
};

TEST(DecodeInvokeRequest, ReadsArgumentsAndHeadersOfJsonRequests) {
  const PayloadCase cases[] = {
      {R"({"args":{"db":"sqlite:brellin.db"},"headers":{}})", R"({"db":"sqlite:brellin.db"})", "{}", ""},
      {R"({})", "{}", "{}", ""},
      {R"({"args":null})", "{}", "{}", ""},
      {R"({"args":{"values":[null,25,"x"]},"headers":{"Path":"%2Ftmp"}})", R"({"values":[null,25,"x"]})",
       R"({"path":"%2Ftmp"})", ""},
      // An object is bound as its JSON text, which keeps the page's key order.
      {R"({"args":{"values":[{"b":1,"a":[{"z":0,"y":1}]}],"db":"x"}})",
       R"({"values":[{"b":1,"a":[{"z":0,"y":1}]}],"db":"x"})", "{}", ""},
      {"not json", nullptr, nullptr, "invalid arguments for command plugin:x|y: the request is not a JSON object"},
      {R"([1])", nullptr, nullptr, "invalid arguments for command plugin:x|y: the request is not a JSON object"},
      {R"({"args":"text"})", nullptr, nullptr,
       "invalid arguments for command plugin:x|y: the arguments must be an object"},
      {R"({"args":{},"headers":{"options":1}})", nullptr, nullptr,
       "invalid arguments for command plugin:x|y: the header options is not text"},
  };
  for (const auto& c : cases) {
    CommandCall call;
    auto decoded = decodeInvokeRequest({"plugin:x|y", c.payload, std::nullopt, {}}, call);
    if (!c.args) {
      ASSERT_FALSE(decoded) << c.payload;
      EXPECT_EQ(decoded.error(), c.error);
      continue;
    }
    ASSERT_TRUE(decoded) << c.payload << ": " << decoded.error();
    EXPECT_EQ(call.args.dump(), nlohmann::ordered_json::parse(c.args).dump()) << c.payload;
    EXPECT_EQ(nlohmann::json(call.headers), nlohmann::json::parse(c.headers)) << c.payload;
    EXPECT_FALSE(call.body);
  }
}

// Half an emoji (a lone surrogate) has no UTF-8 form; the page's JSON escapes it, and it arrives
// as U+FFFD wherever it stands, while whole pairs and other escapes stay as they are.
TEST(DecodeInvokeRequest, ReadsALoneSurrogateInAnyTextAsTheReplacementCharacter) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"args":{"query":"SELECT ?","values":["Nkosi \ud83d"]}})",
       R"({"query":"SELECT ?","values":["Nkosi \ufffd"]})"},
      {R"({"args":{"values":["\ude00 and \uDBFF"]}})", R"({"values":["\ufffd and \ufffd"]})"},
      {R"({"args":{"values":["\ud83d\ude00","\ude00\ud83d"]}})", R"({"values":["😀","\ufffd\ufffd"]})"},
      {R"({"args":{"values":["\ud83d\ud83d\ude00!"]}})", R"({"values":["\ufffd😀!"]})"},
      {R"({"args":{"values":["\ud83d\n\ude00"]}})", R"({"values":["\ufffd\n\ufffd"]})"},
      // An escaped backslash before "ud83d" is text, not an escape.
      {R"({"args":{"values":["\\ud83d","\\\ud83d"]}})", R"({"values":["\\ud83d","\\\ufffd"]})"},
      {R"({"args":{"query":"SELECT 1 AS \"\ud800\"","\udfff":1}})", R"({"query":"SELECT 1 AS \"\ufffd\"","\ufffd":1})"},
  };
  for (const auto& [payload, args] : cases) {
    CommandCall call;
    auto decoded = decodeInvokeRequest({"plugin:sql|execute", payload, std::nullopt, {}}, call);
    ASSERT_TRUE(decoded) << payload << ": " << decoded.error();
    EXPECT_EQ(call.args.dump(), nlohmann::ordered_json::parse(args).dump()) << payload;
  }
  CommandCall call;
  ASSERT_TRUE(decodeInvokeRequest({"plugin:x|y", R"({"headers":{"Path":"\udc00"}})", std::nullopt, {}}, call));
  EXPECT_EQ(call.headers.at("path"), "\xEF\xBF\xBD");
  // A cut escape is still no JSON.
  EXPECT_FALSE(decodeInvokeRequest({"plugin:x|y", R"({"args":{"v":"\ud83d\u"}})", std::nullopt, {}}, call));
}

// Arguments nested `levels` deep, the arguments object being the first level.
std::string nestedValues(std::size_t levels) {
  return R"({"args":{"values":)" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}}";
}

TEST(DecodeInvokeRequest, RefusesArgumentsNestedDeeperThanTheLimit) {
  CommandCall call;
  ASSERT_TRUE(decodeInvokeRequest({"plugin:sql|select", nestedValues(kMaxArgumentDepth), std::nullopt, {}}, call));
  EXPECT_EQ(call.args.dump().size(), nestedValues(kMaxArgumentDepth).size() - R"({"args":})"s.size());
  // 200 kB of brackets would overflow the stack where the values are copied and bound.
  for (std::size_t levels : {kMaxArgumentDepth + 1, std::size_t{100000}}) {
    CommandCall deep;
    auto decoded = decodeInvokeRequest({"plugin:sql|select", nestedValues(levels), std::nullopt, {}}, deep);
    ASSERT_FALSE(decoded) << levels;
    EXPECT_EQ(decoded.error(),
              "invalid arguments for command plugin:sql|select: the arguments are nested deeper "
              "than 64 levels");
  }
}

// The text is refused by its length, before a parse that would take many times its size.
TEST(DecodeInvokeRequest, RefusesAPayloadLongerThanTheLimit) {
  constexpr std::size_t kLimit = std::size_t{1} << 20;
  const auto payloadOf = [](std::size_t size) {
    const std::string frame = R"({"args":{"v":""}})";
    return R"({"args":{"v":")" + std::string(size - frame.size(), 'x') + R"("}})";
  };
  CommandCall call;
  ASSERT_TRUE(decodeInvokeRequest({"plugin:sql|execute", payloadOf(kLimit), std::nullopt, {}}, call, kLimit));
  EXPECT_EQ(call.args["v"].get<std::string>().size(), kLimit - 17);
  auto decoded = decodeInvokeRequest({"plugin:sql|execute", payloadOf(kLimit + 1), std::nullopt, {}}, call, kLimit);
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error(), "invalid arguments for command plugin:sql|execute: the request is larger than 1 MiB");
}

TEST(DecodeInvokeRequest, KeepsTheBytesOfBinaryRequests) {
  CommandCall call;
  std::vector<std::uint8_t> bytes{0, 255, '%', 0x80};
  auto decoded =
      decodeInvokeRequest({"plugin:fs|write_file", "ignored", bytes, {{"Path", "%2Fa"}, {"options", "x"}}}, call);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(call.body, bytes);
  EXPECT_EQ(call.headers, (std::map<std::string, std::string>{{"options", "x"}, {"path", "%2Fa"}}));
  EXPECT_EQ(call.args, nlohmann::json::object());
}

}  // namespace
}  // namespace shell
