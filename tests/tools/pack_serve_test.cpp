// tindle-tools pack and serve: a folder of level files becomes a config and an archive, the
// folder is served on the loopback, and a game pointed at it plays the new level 1.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "board/kest_data_utils.h"
#include "online/online_fixture.h"
#include "tools/pack_command.h"
#include "tools/serve_command.h"
#include "tools/tool_commands.h"

namespace {

namespace fs = std::filesystem;
using online_test::DownloadedLevel;

// Runs a command as the command line would, through a registry of its own; the first argument
// names the command and the result is its exit code. Output the caller passes no pointer for is
// dropped.
int RunTool(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr) {
  tools::ToolRegistry registry;
  tools::RegisterBuiltInToolCommands(registry);
  std::ostringstream o, e;
  int code = registry.Run(args, o, e);
  if (out) *out = o.str();
  if (err) *err = e.str();
  return code;
}

// Binary mode keeps the bytes as given, zero bytes included. The stream is a temporary that closes
// at the end of the statement, so the file is complete on return. The parent folder must already
// exist.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class PackTest : public ::testing::Test {
 protected:
  // The files are written out of level order, with a text file among them, so that the order and
  // the choice of entries in the archive are the pack command's work. `dir` is ready here, since
  // members are built before the constructor's body runs.
  PackTest() {
    fs::create_directories(Levels());
    Write(Levels() / "Level_10.json", DownloadedLevel(10));
    Write(Levels() / "Level_2a.json", DownloadedLevel(2));
    Write(Levels() / "Level_2.json", DownloadedLevel(2));
    Write(Levels() / "Level_1.json", DownloadedLevel(1));
    Write(Levels() / "notes.txt", "not a level");
  }
  fs::path Levels() const { return dir.Path() / "levels"; }
  // Not created by the fixture: the pack has to make it, and its absence shows that a refused pack
  // wrote nothing.
  fs::path Host() const { return dir.Path() / "host"; }
  testing_support::TempDir dir;
};

TEST_F(PackTest, WritesTheConfigAndAnArchiveWithItsFoldersFirstInLevelOrder) {
  std::string out, err;
  ASSERT_EQ(RunTool({"pack", Levels().string(), "--out", Host().string(), "--version", "8", "--num-levels", "360",
                     "--host", "https://files.example/game"},
                    &out, &err),
            0)
      << err;
  // A config that was not written reads as empty text, which the parser rejects with an exception,
  // and that fails the test.
  auto config = nlohmann::json::parse(engine::ReadFile(Host() / "TindleSort/ConfigGameAnd.dat").value_or(""));
  // Compared as parsed JSON, so spacing and key order do not matter. The level count is the 360 of
  // the option, not the four files packed, and the link joins the host, the fixed folders and the
  // version.
  EXPECT_EQ(config, nlohmann::json::parse(R"({"minver":0,"verdata":8,"minverdata":103,"numlevel":360,
                                             "link":"https://files.example/game/TindleSort/DataMap/8.zip"})"));
  auto archive = engine::ZipArchive::Open(engine::ReadFile(Host() / "TindleSort/DataMap/8.zip").value_or(""));
  ASSERT_TRUE(archive);
  std::vector<std::string> names;
  for (const auto& e : archive->Entries()) names.push_back(e.name);
  // Level 10 comes after 2 and 2a, where plain text order would put it before them.
  EXPECT_EQ(names, (std::vector<std::string>{"datagame/", "datagame/Levels/", "datagame/Levels/Level_1.json",
                                             "datagame/Levels/Level_2.json", "datagame/Levels/Level_2a.json",
                                             "datagame/Levels/Level_10.json"}));
  // Entries 0 and 1 are the folders, so 2 is the first level, which must come out byte for byte as
  // it went in.
  EXPECT_EQ(archive->Read(2), DownloadedLevel(1));
  EXPECT_NE(out.find("tindle --config-url https://files.example/game/TindleSort/ConfigGameAnd.dat"), std::string::npos)
      << out;
}

TEST_F(PackTest, ALevelFileTheGameWouldRefuseStopsThePackBeforeAnythingIsWritten) {
  // The capacity is text where a number belongs.
  Write(Levels() / "Level_3.json", R"({"tubes":[{"maxBallCapacity":"four"}]})");
  std::string err;
  EXPECT_EQ(RunTool({"pack", Levels().string(), "--out", Host().string(), "--version", "8"}, nullptr, &err), 1);
  EXPECT_NE(err.find("Level_3.json"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(Host()));
  // The bad level is still in the folder and would give 1, so a 2 shows that the arguments count
  // before the levels do.
  EXPECT_EQ(RunTool({"pack", Levels().string(), "--out", Host().string()}, nullptr, &err), 2) << "--version is needed";
  EXPECT_EQ(RunTool({"pack", Levels().string(), "--out", Host().string(), "--version", "8", "--host", "ftp://x/"},
                    nullptr, &err),
            2);
}

// The designer's minute: pack, serve, and a game that starts against the host plays the new
// level 1 from its next level load, with the version keys saying so.
class PublishTest : public online_test::OnlineFixture {};

TEST_F(PublishTest, APackedAndServedLevelReachesTheGame) {
  testing_support::TempDir work;
  fs::create_directories(work.Path() / "levels");
  Write(work.Path() / "levels" / "Level_1.json", DownloadedLevel(1));
  FolderServer server;
  std::vector<std::string> requests;
  // Guards `requests`, which the server's callback fills while the test is running.
  std::mutex lock;
  std::string error;
  // This start must fail, and must leave the same server object able to start once the folder
  // exists.
  ASSERT_TRUE(server.Start(work.Path() / "host", 0, [&](const std::string& line) {
    std::lock_guard l(lock);
    requests.push_back(line);
  }, &error) == false) << "the folder does not exist yet";
  fs::create_directories(work.Path() / "host");
  ASSERT_TRUE(server.Start(work.Path() / "host", 0, [&](const std::string& line) {
    std::lock_guard l(lock);
    requests.push_back(line);
  }, &error)) << error;
  // Port 0 lets the system choose a free port, so the address is known only after the start. The
  // pack therefore comes after it: the link in the config has to carry this port.
  const std::string base = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
  ASSERT_EQ(RunTool({"pack", (work.Path() / "levels").string(), "--out", (work.Path() / "host").string(), "--version",
                     "7", "--host", base}),
            0);

  // Both addresses must point at the local server before the game starts.
  Config::Settings().API_DATA_AR = base + "TindleSort/ConfigGameAnd.dat";
  Config::Settings().API_DATA_ABT = base + "TindleSort/DataMap/";
  StartGame();
  ASSERT_TRUE(RunUntilConfigDone(5));
  EXPECT_EQ(VerFile(), 7);
  // The level the game now reads is the packed file, byte for byte.
  EXPECT_EQ(Kest_DataUtils::GetDataClientByFolder("Levels/Level_1", false), DownloadedLevel(1));
  // Stopped before the requests are counted, so that the list is final.
  server.Stop();
  std::lock_guard l(lock);
  // One request for the config and then one for the archive it links to; a repeated download would
  // show here.
  ASSERT_EQ(requests.size(), 2u);
  // Searching backwards from position 0 can only match at the start, so this tests a prefix and
  // leaves the rest of the line open.
  EXPECT_EQ(requests[0].rfind("GET /TindleSort/ConfigGameAnd.dat 200", 0), 0u) << requests[0];
  EXPECT_EQ(requests[1].rfind("GET /TindleSort/DataMap/7.zip 200", 0), 0u) << requests[1];
}

// The web build hosted with its data: every answer (a missing file's too) carries the
// cross-origin isolation headers the threaded page needs, the WebAssembly goes out as
// application/wasm (streamed compile), "/" is the page, and /data/ is the data folder.
TEST(ServeTest, HostsTheWebPageWithItsIsolationHeadersAndTheDataUnderData) {
  testing_support::TempDir work;
  fs::create_directories(work.Path() / "page");
  fs::create_directories(work.Path() / "data" / "TindleSort");
  Write(work.Path() / "page" / "index.html", "<!doctype html>page");
  // The length is given because the text starts with a zero byte; without it the string would end
  // there and be empty.
  Write(work.Path() / "page" / "index.wasm", std::string("\0asm\1\0\0\0", 8));
  Write(work.Path() / "data" / "TindleSort" / "ConfigGameAnd.dat", "{\"ver_file\":3}");
  FolderServer server;
  std::string error;
  ASSERT_TRUE(server.Start(work.Path() / "page", work.Path() / "data", 0, nullptr, &error)) << error;
  httplib::Client client("127.0.0.1", server.Port());
  struct Case {
    std::string path;
    int status;
    std::string type, body;
  };
  for (const Case& c : std::vector<Case>{{"/", 200, "text/html", "<!doctype html>page"},
                                         {"/index.wasm", 200, "application/wasm", std::string("\0asm\1\0\0\0", 8)},
                                         {"/data/TindleSort/ConfigGameAnd.dat", 200, "application/json", "{\"ver_file\":3}"},
                                         {"/missing.js", 404, "", ""}}) {
    SCOPED_TRACE(c.path);
    auto res = client.Get(c.path);
    // Fails only when no answer came at all; a 404 is still an answer.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    EXPECT_EQ(res->get_header_value("Cross-Origin-Opener-Policy"), "same-origin");
    EXPECT_EQ(res->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp");
    // Placed after the isolation headers, so those are checked on the 404 as well, while its type
    // and body are left open.
    if (c.status != 200) continue;
    // A prefix, so a charset may follow the type.
    EXPECT_EQ(res->get_header_value("Content-Type").rfind(c.type, 0), 0u) << res->get_header_value("Content-Type");
    EXPECT_EQ(res->body, c.body);
  }
  FolderServer missing;
  // The page folder exists, so it is the data folder alone that stops the start, and the error has
  // to name it.
  EXPECT_FALSE(missing.Start(work.Path() / "page", work.Path() / "nowhere", 0, nullptr, &error));
  EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
}

// The build's compressed copies go out as they are, under the file's own type, when the
// browser accepts their coding, brotli first; otherwise (or when a file has none) the file
// itself. A copy is never compressed a second time.
TEST(ServeTest, SendsTheBuildsCompressedCopiesToABrowserThatAcceptsThem) {
  testing_support::TempDir work;
  fs::create_directories(work.Path() / "page");
  fs::create_directories(work.Path() / "data" / "TindleSort");
  Write(work.Path() / "page" / "index.html", "<!doctype html>page");
  Write(work.Path() / "page" / "index.js", "var page = 1;");
  // The copies hold plain words instead of compressed data, so the body tells which file was sent
  // and that its bytes were left alone.
  Write(work.Path() / "page" / "index.js.br", "brotli bytes of index.js");
  Write(work.Path() / "page" / "index.js.gz", "gzip bytes of index.js");
  Write(work.Path() / "page" / "index.wasm.gz", "gzip bytes of index.wasm");
  Write(work.Path() / "page" / "index.wasm", "wasm");
  Write(work.Path() / "data" / "TindleSort" / "ConfigGameAnd.dat", "{}");
  Write(work.Path() / "data" / "TindleSort" / "ConfigGameAnd.dat.br", "brotli config");
  FolderServer server;
  std::string error;
  ASSERT_TRUE(server.Start(work.Path() / "page", work.Path() / "data", 0, nullptr, &error)) << error;
  httplib::Client client("127.0.0.1", server.Port());
  // Without this the client would try to unpack the bodies, which are not really compressed.
  client.set_decompress(false);
  struct Case {
    std::string path, accept, coding, type, body;
  };
  // The second row refuses brotli, as a quality of 0 means "not acceptable", and so falls to gzip.
  // The wasm row accepts brotli, but that file has only a gzip copy. An empty coding stands for an
  // answer without the Content-Encoding header.
  for (const Case& c : std::vector<Case>{
           {"/index.js", "gzip, deflate, br", "br", "text/javascript", "brotli bytes of index.js"},
           {"/index.js", "gzip, br;q=0", "gzip", "text/javascript", "gzip bytes of index.js"},
           {"/index.js", "identity", "", "text/javascript", "var page = 1;"},
           {"/index.wasm", "br, gzip", "gzip", "application/wasm", "gzip bytes of index.wasm"},
           {"/data/TindleSort/ConfigGameAnd.dat", "br", "br", "application/json", "brotli config"}}) {
    SCOPED_TRACE(c.path + " " + c.accept);
    auto res = client.Get(c.path, {{"Accept-Encoding", c.accept}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Encoding"), c.coding);
    EXPECT_EQ(res->get_header_value("Content-Type").rfind(c.type, 0), 0u) << res->get_header_value("Content-Type");
    EXPECT_EQ(res->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp");
    EXPECT_EQ(res->body, c.body);
  }
  // A browser revalidating what it holds (the page is served no-cache) gets a 304, for a
  // copy by its tag and for a plain file by its date; a changed tag gets the file again.
  auto first = client.Get("/index.js", {{"Accept-Encoding", "br"}});
  ASSERT_TRUE(first);
  const std::string tag = first->get_header_value("ETag");
  // The conditional requests below mean something only with a real tag.
  ASSERT_FALSE(tag.empty());
  auto again = client.Get("/index.js", {{"Accept-Encoding", "br"}, {"If-None-Match", tag}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 304);
  EXPECT_TRUE(again->body.empty());
  // The tag belongs to the brotli copy. If the gzip copy shared it, this would be a 304 and the
  // browser would keep bytes in a coding it did not ask for.
  auto other = client.Get("/index.js", {{"Accept-Encoding", "gzip"}, {"If-None-Match", tag}});
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 200);
  EXPECT_EQ(other->body, "gzip bytes of index.js");
  auto page = client.Get("/");
  ASSERT_TRUE(page);
  // The page has no compressed copy, so its own date, sent back unchanged, decides.
  auto pageAgain = client.Get("/", {{"If-Modified-Since", page->get_header_value("Last-Modified")}});
  ASSERT_TRUE(pageAgain);
  EXPECT_EQ(pageAgain->status, 304);

  // A request that climbs out of the folder finds nothing, compressed or not.
  Write(work.Path() / "secret.txt", "outside");
  // Both files lie beside the page folder, so the plain path and the compressed one each have
  // something to find there.
  Write(work.Path() / "secret.txt.br", "outside, compressed");
  auto res = client.Get("/../secret.txt", {{"Accept-Encoding", "br"}});
  ASSERT_TRUE(res);
  // Only the body is judged; the status of the answer is left open.
  EXPECT_NE(res->body, "outside, compressed");
  EXPECT_NE(res->body, "outside");
}

}  // namespace
