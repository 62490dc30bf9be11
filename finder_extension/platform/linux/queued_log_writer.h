// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "linux/journal_logger.h"

namespace KorvaneFinderSync {

// Log lines written off the caller's thread, since a journal write inside a menu callback holds
// up the file manager's main thread. `write` queues the entry and returns; one worker, started on
// the first line, hands the entries to the sink in the order they were queued, whatever thread
// queued them. Lines still queued are written before the writer goes, and before the process
// exits or the module holding the writer is unloaded; lines that come after that, or when the
// worker cannot start, are written on the caller's thread. Safe to call from any thread.
class QueuedLogWriter {
  public:
    using Sink = std::function<void(const KorvaneLinux::JournalEntry&)>;
    // Returns the running thread, or throws std::system_error as std::thread does.
    using StartThread = std::function<std::thread(std::function<void()> work)>;

    explicit QueuedLogWriter(Sink sink, StartThread startThread = startStandardThread);
    ~QueuedLogWriter();

    QueuedLogWriter(const QueuedLogWriter&) = delete;
    QueuedLogWriter& operator=(const QueuedLogWriter&) = delete;

    void write(KorvaneLinux::JournalEntry entry);

    static std::thread startStandardThread(std::function<void()> work);

  private:
    class Queue;

    static void enrolForExit(const std::shared_ptr<Queue>& queue);
    static void closeAllAtExit();

    std::shared_ptr<Queue> queue_;
};

}  // namespace KorvaneFinderSync
