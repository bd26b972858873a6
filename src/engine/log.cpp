/*
 * Turns each logged message into one line on stderr and one call to each registered sink, all
 * under a single process-wide lock, so lines from different threads never interleave. The two
 * on/off flags are atomics outside that lock and can be flipped at any time. LogCapture is one
 * such sink: it copies lines into its own list, guarded by a second mutex that is taken while the
 * log's lock is held.
 */
#include "engine/log.h"

#include <atomic>
#include <cstdio>

namespace engine {

namespace {

struct SinkEntry {
  int id;
  LogSink sink;
};

struct LogState {
  std::mutex mutex;  // serialises whole lines across threads
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  std::atomic<bool> enabled{true};
  std::atomic<bool> toStderr{true};
};

LogState& State() {
  static LogState* state = new LogState;  // never destroyed: threads may log during exit
  return *state;
}

}  // namespace

std::string Log::Format(LogLevel level, std::string_view message) {
  std::string line;
  if (level == LogLevel::Warning) line = "WARNING: ";
  if (level == LogLevel::Error) line = "ERROR: ";
  line.append(message);
  return line;
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  // Tested before locking, so a muted informational line costs one atomic read and reaches no sink
  // either.
  if (level == LogLevel::Info && !s.enabled.load()) return;
  std::lock_guard lock(s.mutex);
  if (s.toStderr.load()) {
    std::string line = Format(level, message);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  // Runs even when stderr is muted. The lock is still held and is not recursive, so a sink that
  // logs, adds or removes a sink would deadlock.
  for (const SinkEntry& e : s.sinks) e.sink(level, message);
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::Enabled() { return State().enabled; }
void Log::SetStderrEnabled(bool enabled) { State().toStderr = enabled; }
bool Log::StderrEnabled() { return State().toStderr; }

int Log::AddSink(LogSink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Ids start at 1 and are not reused after removal, so 0 matches no sink.
  int id = s.nextId++;
  s.sinks.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const SinkEntry& e) { return e.id == id; });
}

LogCapture::LogCapture() {
  sinkId_ = Log::AddSink([this](LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
  });
}

// Waits for a line being delivered, so the sink's captured pointer is not used afterwards.
LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const LogLine& l : lines_)
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  // Counts lines, not occurrences: "aa" in "aaaa" adds 1.
  for (const LogLine& l : lines_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::string LogCapture::Text() const {
  std::lock_guard lock(mutex_);
  std::string all;
  for (const LogLine& l : lines_) all += Log::Format(l.level, l.text) + "\n";
  return all;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
