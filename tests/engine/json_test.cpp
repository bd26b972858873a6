// The two JSON readers: strict for level files, lenient for config, replies and saves, and the
// nesting limit that keeps hostile text from exhausting the stack.
#include <gtest/gtest.h>

#include <string>

#include "engine/json.h"

using namespace engine;

namespace {

// Parses small literal documents and compares what JsonNode and ParseJsonStrict make of them.
// kLoose holds the awkward values; the first two tests look keys up in it and convert what they
// find, with a Reading table giving the expected results. Later tests feed in malformed text and
// then brackets nested to, or past, kMaxJsonDepth, and expect an empty node or a false result with
// a reason in the error string. Each test parses its own tree, so the tests can run in any order.
const char* kLoose = R"({
  "int": 12, "intText": "12", "floatText": "2.5", "spaced": " -3.9 ", "exp": "1e3",
  "junk": "12abc", "hex": "0x10", "yes": true, "no": false, "yesText": "TRUE", "none": null,
  "half": 0.5, "neg": -7.9, "big": 9007199254740993, "bigText": "9007199254740993",
  "huge": 1e300, "list": [1, "2", 3.7], "obj": {"k": "v"}, "text": "Tindle"
})";

// One row of expectations: a key to look up in kLoose and what each conversion must give. asString
// serves for both AsString and Value.
struct Reading {
  const char* key;
  int asInt;
  double asDouble;
  const char* asString;
  bool asBool;
};

}  // namespace

TEST(JsonNode, ReadsEveryKindLeniently) {
  JsonNode root = JsonNode::Parse(kLoose);
  ASSERT_TRUE(root.IsObject());
  // Text counts as a number only if the whole of it is one: "12abc" and "0x10" give 0, though the
  // spaces in " -3.9 " are allowed. Fractions are cut toward zero, so -7.9 gives -7. AsBool does
  // not go through AsInt: 0.5 is 0 as an int but true, and "TRUE" is true although it reads as 0.
  const Reading cases[] = {
      {"int", 12, 12, "12", true},
      {"intText", 12, 12, "12", true},
      {"floatText", 2, 2.5, "2.5", true},
      {"spaced", -3, -3.9, " -3.9 ", true},
      {"exp", 1000, 1000, "1e3", true},
      {"junk", 0, 0, "12abc", false},
      {"hex", 0, 0, "0x10", false},
      {"yes", 1, 1, "true", true},
      {"no", 0, 0, "false", false},
      {"yesText", 0, 0, "TRUE", true},
      {"none", 0, 0, "", false},
      {"half", 0, 0.5, "0.5", true},
      {"neg", -7, -7.9, "-7.9", true},
      {"huge", 2147483647, 1e300, "1e+300", true},
      {"list", 0, 0, "", false},
      {"obj", 0, 0, "", false},
      {"text", 0, 0, "Tindle", false},
      {"absent", 0, 0, "", false},
  };
  for (const Reading& c : cases) {
    SCOPED_TRACE(c.key);
    JsonNode n = root[c.key];
    EXPECT_EQ(n.AsInt(), c.asInt);
    EXPECT_DOUBLE_EQ(n.AsDouble(), c.asDouble);
    EXPECT_EQ(n.AsString(), c.asString);
    EXPECT_EQ(n.Value(), c.asString);
    EXPECT_EQ(n.AsBool(), c.asBool);
  }
  // 64-bit values (saved times) must not pass through a double.
  EXPECT_EQ(root["big"].AsLong(), 9007199254740993LL);
  // 9007199254740993 is 2^53 + 1, which no double can hold; it would come back as
  // 9007199254740992. The text form has to keep the last digit as well.
  EXPECT_EQ(root["bigText"].AsLong(), 9007199254740993LL);
  // A value too large for an int stops at the maximum. Keeping just its low 32 bits would give 1.
  EXPECT_EQ(root["big"].AsInt(), 2147483647);
  EXPECT_FLOAT_EQ(root["floatText"].AsFloat(), 2.5f);
}

TEST(JsonNode, AbsentKeysAndWrongShapesGiveEmptyNodes) {
  JsonNode root = JsonNode::Parse(kLoose);
  // A lookup on an empty node gives another empty node, so a chain of keys and indexes needs no
  // check between its steps.
  JsonNode deep = root["missing"]["deeper"][3]["x"];
  EXPECT_FALSE(deep.Exists());
  EXPECT_TRUE(deep.IsNull());
  EXPECT_EQ(deep.AsInt(), 0);
  EXPECT_EQ(deep.AsString(), "");
  EXPECT_EQ(deep.Count(), 0);

  EXPECT_FALSE(root["list"]["k"].Exists()) << "a key on an array";
  EXPECT_FALSE(root["int"][0].Exists()) << "an index on a number";
  // The list has three entries, so 3 is one past the end, and -1 does not count from the back.
  EXPECT_FALSE(root["list"][3].Exists());
  EXPECT_FALSE(root["list"][-1].Exists());
  // A null written in the document exists, while a missing key gives a node that is null without
  // existing. Exists is what tells the two apart.
  EXPECT_TRUE(root["none"].Exists());
  EXPECT_TRUE(root["none"].IsNull());

  EXPECT_EQ(root["list"].Count(), 3);
  // Array elements convert by the same rules as members: the text "2" gives 2 and 3.7 gives 3.
  EXPECT_EQ(root["list"][1].AsInt(), 2);
  EXPECT_EQ(root["list"][2].AsInt(), 3);
  EXPECT_EQ(root["obj"]["k"].Value(), "v");
  EXPECT_TRUE(root.HasKey("none"));
  EXPECT_FALSE(root.HasKey("absent"));
}

TEST(JsonNode, ObjectsKeepDocumentOrderAndNodesOutliveTheirRoot) {
  // Declared outside the block so that it is still there after root has been destroyed.
  JsonNode second;
  {
    JsonNode root = JsonNode::Parse(R"({"DataUser": {"mGold": 20}, "DataTutorial": {"mTutorialProgress": "1=0"}, "Extra": 1})");
    // Sorted keys would put DataTutorial before DataUser, so this list proves that the order of
    // the text is kept.
    EXPECT_EQ(root.Keys(), (std::vector<std::string>{"DataUser", "DataTutorial", "Extra"}));
    // An integer index on an object picks a member by position: 0 is DataUser.
    EXPECT_EQ(root[0]["mGold"].AsInt(), 20);
    EXPECT_EQ(root.Children().size(), 3u);
    second = root[1];
  }
  EXPECT_EQ(second["mTutorialProgress"].Value(), "1=0");
  EXPECT_EQ(second.ToString(), R"({"mTutorialProgress":"1=0"})");
}

TEST(JsonNode, BadTextGivesAnEmptyNodeWithAReason) {
  // The lenient reader has limits too: empty text, an object cut short, a missing value, a bare
  // word, a trailing comma and a string that is not valid UTF-8.
  for (const char* text : {"", "{", "{\"a\": }", "nonsense", "[1, 2,]", "\"\xff\xfe\""}) {
    SCOPED_TRACE(text);
    std::string error;
    JsonNode n = JsonNode::Parse(text, &error);
    EXPECT_FALSE(n.Exists());
    EXPECT_EQ(n["a"].AsInt(), 0);
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(JsonNode::Parse("// pushed by the helper\n{\"ad_inter\": 5 /* five */}")["ad_inter"].AsInt(), 5);
  EXPECT_EQ(JsonNode::Parse("\"12\"").AsInt(), 12) << "a bare value is a document too";
}

TEST(JsonStrict, AcceptsJsonAndRejectsAnythingElse) {
  std::string error;
  auto level = ParseJsonStrict(R"({"levelNumber": 12, "tubes": [{"layers": []}]})", &error);
  ASSERT_TRUE(level) << error;
  EXPECT_EQ((*level)["levelNumber"], 12);
  EXPECT_TRUE(ParseJsonStrict("\xEF\xBB\xBF{\"a\":1}")) << "a byte-order mark is tolerated";

  // Each text breaks one rule: nothing at all, a trailing comma, a comment, single quotes, a
  // second document, and a 0xC3 byte whose follower 0x28 cannot continue a UTF-8 character.
  for (const char* bad : {"", "{\"a\":1,}", "{\"a\":1} // note", "{'a':1}", "{\"a\":1}{}", "[\"\xc3\x28\"]"}) {
    SCOPED_TRACE(bad);
    // Emptied so that the message of the previous text cannot satisfy the check below.
    error.clear();
    EXPECT_FALSE(ParseJsonStrict(bad, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(JsonDepth, LimitHoldsForBothReadersWithoutCrashing) {
  auto nested = [](int depth, char open, char close) {
    return std::string(size_t(depth), open) + std::string(size_t(depth), close);
  };
  std::string hostile(100000, '[');
  std::string error;
  EXPECT_FALSE(ParseJsonStrict(hostile, &error));
  // The text is also bad for want of closing brackets. Finding the limit in the message shows that
  // the depth check ended the parse.
  EXPECT_NE(error.find("64"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(JsonNode::Parse(hostile, &error).Exists());
  EXPECT_NE(error.find("64"), std::string::npos) << error;
  EXPECT_FALSE(ParseJsonStrict(nested(100000, '[', ']')));
  // Two opening braces in a row are already bad JSON, so this shows just that a long run of them
  // ends in an empty node, not which check refused it.
  EXPECT_FALSE(JsonNode::Parse(std::string(50000, '{') + "\"a\":1").Exists());

  // The limit itself is allowed and one level more is refused, in both readers.
  EXPECT_TRUE(ParseJsonStrict(nested(kMaxJsonDepth, '[', ']')));
  EXPECT_FALSE(ParseJsonStrict(nested(kMaxJsonDepth + 1, '[', ']')));
  EXPECT_TRUE(JsonNode::Parse(nested(kMaxJsonDepth, '[', ']')).Exists());
  EXPECT_FALSE(JsonNode::Parse(nested(kMaxJsonDepth + 1, '[', ']')).Exists());
}

TEST(JsonDepth, BracketsInsideStringsDoNotCount) {
  std::string inString = "[\"" + std::string(200, '[') + "\"]";
  EXPECT_TRUE(ParseJsonStrict(inString));
  // An escaped quote does not end the string, so the brackets after it are still text.
  std::string escaped = "{\"k\": \"\\\"" + std::string(200, '{') + "\"}";
  EXPECT_TRUE(ParseJsonStrict(escaped));
  // The object is the single level; the 200 braces and the escaped quote before them belong to the
  // string.
  EXPECT_EQ(JsonNestingDepth(escaped), 1);
  // An escaped backslash does end it: the brackets after it are structure.
  EXPECT_EQ(JsonNestingDepth("[\"\\\\\", [[1]]]"), 3);
}

// The guard counts what the parser reads: a quote inside a comment once hid the brackets
// after it from a separate scan, and the 100,000-deep tree then overflowed the stack when it
// was written back.
TEST(JsonDepth, CommentsNeitherHideNorAddDepth) {
  auto nested = [](int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); };
  // The first two texts are far too deep behind a comment with an unpaired quote. In the third the
  // outer array adds one level to kMaxJsonDepth, so it is over by exactly one.
  const std::string cases[] = {
      "// \"\n" + nested(100000),
      "/* \" */" + nested(100000),
      "[\"a\", /* \" */ " + nested(kMaxJsonDepth) + "]",
  };
  for (const std::string& text : cases) {
    std::string error;
    JsonNode node = JsonNode::Parse(text, &error);
    EXPECT_FALSE(node.Exists()) << text.substr(0, 12);
    EXPECT_NE(error.find("64"), std::string::npos) << error;
    // Writing back must find no tree at all, so there is nothing deep to walk.
    EXPECT_EQ(node.ToString(), "");
  }
  EXPECT_TRUE(JsonNode::Parse("/* " + std::string(500, '[') + " */ {\"a\": 1}")["a"].Exists())
      << "brackets in a comment are not structure";
  // The same comment before brackets at exactly the limit passes, so the comment costs no level.
  EXPECT_TRUE(JsonNode::Parse("// \"\n" + nested(kMaxJsonDepth)).Exists());
}
