/*
 * Builds one shell command line, runs it through popen and collects the exit code and both
 * outputs. stdout comes through the pipe, while stderr takes the way round by a file.
 */
#include "support/run_program.h"

#include <sys/wait.h>

#include <cstdio>

#include "engine/files.h"

namespace testing_support {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizer reserves terabytes of address space
#else
constexpr bool kSanitized = false;
#endif

}  // namespace

std::string ShellQuote(const std::string& word) {
  std::string q = "'";
  // A single quote closes the quoted part, adds an escaped quote and opens it again: it's becomes
  // 'it'\''s'.
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

ProgramRun RunProgram(const std::filesystem::path& scratch, const std::vector<std::string>& args,
                      const ProgramLimits& limits) {
  std::string command = "cd " + ShellQuote((limits.cwd.empty() ? scratch : limits.cwd).string()) + " && ";
  // ulimit counts in KiB, so 4194304 is 4 GiB.
  if (limits.limitAddressSpace && !kSanitized) command += "ulimit -v 4194304 && ";
  // limits.env stays unquoted so that the shell splits it into several assignments. The dummy
  // drivers come after it and therefore win over the same names in it.
  command += "env " + limits.env + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout " +
             std::to_string(limits.timeoutSeconds);
  for (const std::string& a : args) command += " " + ShellQuote(a);
  const std::filesystem::path errFile = scratch / "stderr.txt";
  command += " 2>" + ShellQuote(errFile.string()) + " </dev/null";
  ProgramRun r;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int status = pclose(p);
    // A program stopped by the time limit comes back as 124, the exit status of timeout.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  r.err = engine::ReadFile(errFile).value_or("");
  return r;
}

}  // namespace testing_support
