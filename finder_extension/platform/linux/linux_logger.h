// SPDX-License-Identifier: MIT
#pragma once

#include "finder_extension/platform/linux/queued_log_writer.h"
#include "finder_extension/platform/logger.h"
#include "linux/journal_logger.h"

namespace KorvaneFinderSync {

// The extension's system log: the journal, or stderr where there is none, written off the
// caller's thread.
class LinuxLogger final : public Logger {
  public:
    LinuxLogger();

    void log(const LogRecord& record) override { writer_.write(entryOf(record)); }

    static KorvaneLinux::JournalEntry entryOf(const LogRecord& record);

  private:
    QueuedLogWriter writer_;
};

}  // namespace KorvaneFinderSync
