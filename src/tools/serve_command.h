#pragma once
// tindle-tools serve: a file host on this machine for trying a level pack, or the web build
// with its data. It serves a folder (what `pack` wrote, or the page) over HTTP on the loopback
// only, with the headers a threaded web page needs, and prints one line per request. A file
// with a brotli (FILE.br) or gzip (FILE.gz) copy beside it, as the web build writes them, goes
// out as that copy when the browser accepts its coding.
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

inline constexpr const char* kServeCommandSummary = "Serve a folder over HTTP on this machine (to try a level pack)";

// The server behind the command: Start binds 127.0.0.1 (port 0: any free one) and serves in
// a thread of its own until Stop.
class FolderServer {
 public:
  using RequestLog = std::function<void(const std::string& line)>;

  FolderServer();
  ~FolderServer();  // Stop()
  FolderServer(const FolderServer&) = delete;
  FolderServer& operator=(const FolderServer&) = delete;

  bool Start(const std::filesystem::path& folder, int port, RequestLog log, std::string* error);
  // Also serves `dataFolder` (when not empty) under /data/.
  bool Start(const std::filesystem::path& folder, const std::filesystem::path& dataFolder, int port, RequestLog log,
             std::string* error);
  int Port() const;
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// `args` are the words after "serve". Runs until interrupted (Ctrl-C). Exit codes: 0 after
// an interrupt, 1 the port could not be taken, 2 bad arguments.
int RunServeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
