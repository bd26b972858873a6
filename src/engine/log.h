#pragma once
// The engine's log. Lines go to stderr (warnings and errors marked) and to any sink that
// was added, e.g. a LogCapture in a test. Release builds turn informational lines off;
// warnings and errors are always kept, because they are what a bug report needs.
// Every function may be called from any thread: web workers and native replies log too.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Informational lines only; warnings and errors ignore the flag.
  static void SetEnabled(bool enabled);
  static bool Enabled();

  // stderr stays on by default; a headless tool that prints its own output may mute it.
  static void SetStderrEnabled(bool enabled);
  static bool StderrEnabled();

  // Sinks are called in the order they were added, one line at a time (never concurrently).
  // A sink must not log itself.
  static int AddSink(LogSink sink);
  static void RemoveSink(int id);

  // The text as stderr shows it: "WARNING: " / "ERROR: " before the message.
  static std::string Format(LogLevel level, std::string_view message);
};

// Mutes informational lines and stderr for a scope and gives back what was there before, so
// that quiet work done on the way (reading every built-in board, say) leaves the log as the
// caller had it.
class QuietLog {
 public:
  QuietLog() : enabled_(Log::Enabled()), toStderr_(Log::StderrEnabled()) {
    Log::SetEnabled(false);
    Log::SetStderrEnabled(false);
  }
  ~QuietLog() {
    Log::SetEnabled(enabled_);
    Log::SetStderrEnabled(toStderr_);
  }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

 private:
  bool enabled_;
  bool toStderr_;
};

struct LogLine {
  LogLevel level;
  std::string text;
};

// Records every line logged while it exists. Tests use it to assert on what the game logs.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // True when some line contains `text`.
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  // How many lines contain `text`.
  int Count(std::string_view text) const;
  std::vector<LogLine> Lines() const;
  // Every line as stderr shows it, one per line; handy in a failure message.
  std::string Text() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  int sinkId_ = 0;
};

}  // namespace engine
