// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace KorvaneFinderSync::Testing {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program to its end with variables changed in its environment (nullopt unsets one).
ProgramRun runProgram(const std::vector<std::string>& argv,
                      const std::map<std::string, std::optional<std::string>>& environment);

// A program left running, ended with SIGTERM when the handle goes.
class RunningProgram {
  public:
    RunningProgram(const std::vector<std::string>& argv,
                   const std::map<std::string, std::optional<std::string>>& environment);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

  private:
    pid_t pid_ = 0;
};

}  // namespace KorvaneFinderSync::Testing
