// SPDX-License-Identifier: MIT
#pragma once

#include "finder_extension/platform/logger.h"
#include "linux/journal_logger.h"

namespace KorvaneFinderSync {

// The extension's system log: the journal, or stderr where there is none.
class LinuxLogger final : public Logger {
  public:
    void log(const LogRecord& record) override { journal_.write(entryOf(record)); }

    static KorvaneLinux::JournalEntry entryOf(const LogRecord& record);

  private:
    KorvaneLinux::JournalLogger journal_;
};

}  // namespace KorvaneFinderSync
