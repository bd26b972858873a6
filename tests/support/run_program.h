#pragma once
// One of our programs run as a player or a designer runs it: in its own process, under the
// dummy SDL drivers and a time limit, stdin closed, stdout and stderr kept apart.
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramRun {
  int code = -1;  // the exit code, -1 when killed by a signal or never started
  std::string out, err;
};

struct ProgramLimits {
  std::string env;              // "NAME=value ..." put before the program
  std::filesystem::path cwd;    // the scratch folder when empty
  int timeoutSeconds = 60;
  bool limitAddressSpace = false;  // 4 GiB, left off under the address sanitizer
};

// `args` starts with the program; every word is quoted for the shell. stderr goes through
// `scratch`/stderr.txt.
ProgramRun RunProgram(const std::filesystem::path& scratch, const std::vector<std::string>& args,
                      const ProgramLimits& limits = {});

std::string ShellQuote(const std::string& word);

}  // namespace testing_support
