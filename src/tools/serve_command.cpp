/*
 * Serves one or two folders over HTTP on the loopback from a background thread, and runs that
 * server as a command until a signal comes. Start sets up types, headers, folders and logger,
 * binds the port and only then launches the thread; Stop ends the loop and joins it. The command's
 * main thread just waits in sigwait, while request lines are printed from the server's threads
 * under a lock.
 */
#include "tools/serve_command.h"

#include <httplib.h>
#include <signal.h>

#include <mutex>
#include <thread>

#include "tools/designer_command.h"

using namespace designer_command;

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
  // no-cache lets the browser keep a copy but makes it ask again before using it, so a folder
  // packed anew shows up on the next load.
  s.set_default_headers({{"Cross-Origin-Opener-Policy", "same-origin"},
                         {"Cross-Origin-Embedder-Policy", "require-corp"},
                         {"Cross-Origin-Resource-Policy", "same-origin"},
                         {"Cache-Control", "no-cache"}});
  // The page looks for its online data under /data/ beside itself.
  if (!dataFolder.empty() && !s.set_mount_point("/data", dataFolder.string())) {
    *error = dataFolder.string() + " is not a folder";
    return false;
  }
  // Comes after /data because mount points are tried in the order they were added: a file in the
  // data folder wins over one in a "data" folder inside `folder`.
  if (!s.set_mount_point("/", folder.string())) {
    *error = folder.string() + " is not a folder";
    return false;
  }
  // Runs on the server's worker threads, possibly several at once, so `log` must do its own
  // locking. An empty `log` is allowed.
  s.set_logger([log = std::move(log)](const httplib::Request& req, const httplib::Response& res) {
    if (log) log(req.method + " " + req.path + " " + std::to_string(res.status) + " " + std::to_string(res.body.size()) +
                 " bytes");
  });
  if (port == 0) {
    impl_->port = s.bind_to_any_port("127.0.0.1");
  } else if (s.bind_to_port("127.0.0.1", port)) {
    impl_->port = port;
  }
  // Catches both failures: bind_to_any_port returns -1, and a failed bind_to_port leaves the port
  // at 0.
  if (impl_->port <= 0) {
    *error = "cannot listen on 127.0.0.1:" + std::to_string(port);
    impl_->port = 0;
    return false;
  }
  // The port is bound before the thread exists, so a taken port is reported by Start itself. The
  // thread uses the server inside `impl_`, which must therefore outlive it; the destructor's Stop
  // sees to that.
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
