#include "tools/serve_command.h"

#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>

#include <ctime>

#include <mutex>
#include <optional>
#include <thread>

#include "engine/files.h"
#include "tools/designer_command.h"

using namespace designer_command;

namespace {

namespace fs = std::filesystem;

// The types of what the page and a level pack hold (and what a browser checks: WebAssembly
// compiles while it downloads only as application/wasm).
const char* ContentTypeOf(const fs::path& file) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {".html", "text/html"}, {".js", "text/javascript"}, {".wasm", "application/wasm"},
      {".data", "application/octet-stream"}, {".dat", "application/json"}, {".json", "application/json"},
      {".zip", "application/zip"}, {".webmanifest", "application/manifest+json"}, {".png", "image/png"},
      {".css", "text/css"}, {".svg", "image/svg+xml"}, {".txt", "text/plain"}};
  const std::string ext = file.extension().string();
  for (const auto& [suffix, type] : kTypes)
    if (ext == suffix) return type;
  return "application/octet-stream";
}

// Does an Accept-Encoding header allow `coding` ("br;q=0" refuses it)?
bool Accepts(const std::string& header, const std::string& coding) {
  size_t start = 0;
  while (start <= header.size()) {
    size_t end = header.find(',', start);
    if (end == std::string::npos) end = header.size();
    std::string item = header.substr(start, end - start);
    start = end + 1;
    const size_t semi = item.find(';');
    std::string name = item.substr(0, semi);
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    if (name != coding) continue;
    if (semi == std::string::npos) return true;
    const size_t q = item.find("q=", semi);
    return q == std::string::npos || std::strtod(item.c_str() + q + 2, nullptr) > 0;
  }
  return false;
}

// The file a request names below the served folders, as the mount points find it; nothing
// for a path that climbs out.
std::optional<fs::path> FileFor(const std::string& path, const fs::path& folder, const fs::path& dataFolder) {
  fs::path base = folder;
  std::string rel = path;
  if (!dataFolder.empty() && (path == "/data" || path.rfind("/data/", 0) == 0)) {
    base = dataFolder;
    rel = path.substr(5);
  }
  fs::path file = base;
  size_t start = 0;
  while (start < rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string::npos) end = rel.size();
    const std::string part = rel.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == ".." || part.find('\\') != std::string::npos) return std::nullopt;
    file /= part;
  }
  if (!rel.empty() && rel.back() == '/') file /= "index.html";
  if (rel.empty()) file /= "index.html";
  return file;
}

// "Tue, 05 Jan 2027 00:26:10 GMT"
std::string HttpDate(time_t t) {
  struct tm utc {};
  gmtime_r(&t, &utc);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return text;
}

// Every file below the served folders is sent from here, so that a browser's revalidation
// (the page is served "no-cache", and its service worker revalidates each file) costs a 304,
// not the file again. A file's brotli or gzip copy (what the web build writes beside it) goes
// out instead when the browser takes that coding, as is, with the file's own type, through a
// content provider of known length, which the server sends without compressing it again.
// Folders and missing files are left to the mount points.
bool SendFile(const httplib::Request& req, httplib::Response& res, const fs::path& folder, const fs::path& dataFolder) {
  if (req.method != "GET" && req.method != "HEAD") return false;
  const std::optional<fs::path> file = FileFor(req.path, folder, dataFolder);
  std::error_code ec;
  if (!file || !fs::is_regular_file(*file, ec)) return false;
  const std::string accepted = req.get_header_value("Accept-Encoding");
  fs::path sent = *file;
  std::string coding;
  bool copies = false;
  for (const auto& [name, suffix] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
    fs::path copy = *file;
    copy += suffix;
    if (!fs::is_regular_file(copy, ec)) continue;
    copies = true;
    if (coding.empty() && Accepts(accepted, name)) {
      sent = copy;
      coding = name;
    }
  }
  struct stat st {};
  if (::stat(sent.c_str(), &st) != 0) return false;
  // Weak for a file sent as it is: the server may still compress its text on the way.
  const std::string tag = std::string(coding.empty() ? "W/" : "") + "\"" + std::to_string(st.st_size) + "-" +
                          std::to_string(st.st_mtime) + (coding.empty() ? "" : "-" + coding) + "\"";
  const std::string modified = HttpDate(st.st_mtime);
  res.set_header("ETag", tag);
  res.set_header("Last-Modified", modified);
  if (copies) res.set_header("Vary", "Accept-Encoding");
  const std::string ifNoneMatch = req.get_header_value("If-None-Match");
  if ((!ifNoneMatch.empty() && ifNoneMatch.find(tag) != std::string::npos) ||
      (ifNoneMatch.empty() && req.get_header_value("If-Modified-Since") == modified)) {
    res.status = 304;
    return true;
  }
  std::optional<std::string> bytes = engine::ReadFile(sent, nullptr, size_t(1) << 30);
  if (!bytes) return false;
  if (coding.empty()) {
    res.set_content(std::move(*bytes), ContentTypeOf(*file));
    return true;
  }
  auto body = std::make_shared<std::string>(std::move(*bytes));
  res.set_header("Content-Encoding", coding);
  res.set_content_provider(body->size(), ContentTypeOf(*file),
                           [body](size_t offset, size_t length, httplib::DataSink& sink) {
                             return sink.write(body->data() + offset, length);
                           });
  return true;
}

}  // namespace

struct FolderServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;
};

FolderServer::FolderServer() : impl_(std::make_unique<Impl>()) {}
FolderServer::~FolderServer() { Stop(); }

int FolderServer::Port() const { return impl_->port; }

bool FolderServer::Start(const std::filesystem::path& folder, int port, RequestLog log, std::string* error) {
  return Start(folder, {}, port, std::move(log), error);
}

bool FolderServer::Start(const std::filesystem::path& folder, const std::filesystem::path& dataFolder, int port,
                         RequestLog log, std::string* error) {
  httplib::Server& s = impl_->server;
  // The game asks for the config with a JSON content type; answer in kind.
  s.set_file_extension_and_mimetype_mapping("dat", "application/json");
  s.set_file_extension_and_mimetype_mapping("zip", "application/zip");
  // The web build (scripts/web --build writes build-web/page) served from here too: browsers
  // compile WebAssembly while it downloads only when it comes as application/wasm, and they
  // give the threads the game runs only to a cross-origin isolated page.
  s.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  s.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
  s.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
  s.set_default_headers({{"Cross-Origin-Opener-Policy", "same-origin"},
                         {"Cross-Origin-Embedder-Policy", "require-corp"},
                         {"Cross-Origin-Resource-Policy", "same-origin"},
                         {"Cache-Control", "no-cache"}});
  // The page looks for its online data under /data/ beside itself.
  if (!dataFolder.empty() && !s.set_mount_point("/data", dataFolder.string())) {
    *error = dataFolder.string() + " is not a folder";
    return false;
  }
  if (!s.set_mount_point("/", folder.string())) {
    *error = folder.string() + " is not a folder";
    return false;
  }
  s.set_pre_routing_handler([folder, dataFolder](const httplib::Request& req, httplib::Response& res) {
    return SendFile(req, res, folder, dataFolder) ? httplib::Server::HandlerResponse::Handled
                                                            : httplib::Server::HandlerResponse::Unhandled;
  });
  s.set_logger([log = std::move(log)](const httplib::Request& req, const httplib::Response& res) {
    const std::string coding = res.get_header_value("Content-Encoding");
    const size_t bytes = res.body.empty() ? res.content_length_ : res.body.size();
    if (log) log(req.method + " " + req.path + " " + std::to_string(res.status) + " " + std::to_string(bytes) +
                 " bytes" + (coding.empty() ? "" : " (" + coding + ")"));
  });
  if (port == 0) {
    impl_->port = s.bind_to_any_port("127.0.0.1");
  } else if (s.bind_to_port("127.0.0.1", port)) {
    impl_->port = port;
  }
  if (impl_->port <= 0) {
    *error = "cannot listen on 127.0.0.1:" + std::to_string(port);
    impl_->port = 0;
    return false;
  }
  impl_->thread = std::thread([&s] { s.listen_after_bind(); });
  return true;
}

void FolderServer::Stop() {
  // Not joinable means never started or already stopped, so the destructor may call Stop again
  // after the caller has.
  if (!impl_->thread.joinable()) return;
  impl_->server.stop();
  impl_->thread.join();
}

int RunServeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{"Serve DIR over HTTP on 127.0.0.1 (this machine only), printing one line per request, until Ctrl-C.",
               "tindle-tools serve"};
  std::string folder;
  std::string data;
  int port = 8080;
  app.add_option("DIR", folder, "The folder to serve (what `tindle-tools pack --out` wrote, or the web build's page)")
      ->required()
      ->check(CLI::ExistingDirectory);
  app.add_option("--data", data, "A folder served under /data/ (where the web page looks for its online data)")
      ->check(CLI::ExistingDirectory);
  app.add_option("--port", port, "Port on 127.0.0.1")->check(CLI::Range(1, 65535))->capture_default_str();
  if (auto code = Parse(app, "serve", args, out, err)) return *code;

  // Ctrl-C is taken by sigwait below, not by a handler in the middle of the server's work.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Blocked before Start, since new threads inherit the mask: no server thread can then be
  // interrupted by Ctrl-C, and a signal that comes early stays pending until sigwait.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // Declared before `server`, so it is destroyed after it: the logger uses this lock until the
  // server's thread is joined.
  std::mutex outLock;
  FolderServer server;
  std::string error;
  if (!server.Start(folder, data, port, [&](const std::string& line) {
        std::lock_guard lock(outLock);
        out << line << std::endl;
      }, &error)) {
    err << "tindle-tools serve: " << error << "\n";
    pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
    return kExitFailed;
  }
  {
    std::lock_guard lock(outLock);
    out << "Serving " << folder << " at http://127.0.0.1:" << server.Port() << "/ (Ctrl-C stops)" << std::endl;
  }
  int signal = 0;
  sigwait(&stopSignals, &signal);
  // Joins the server's thread, so no request line can follow and "Stopped." needs no lock.
  server.Stop();
  pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
  out << "Stopped.\n";
  return kExitOk;
}
