// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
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
//
// A sink that does not move (stderr a pipe nobody reads) must not let the lines pile up for as
// long as the file manager runs: what the writer holds, the lines being written included, stays
// within its bounds, and a line that does not fit is dropped and counted. Once the sink moves
// again, one line says how many were dropped, in the place where they would have been.
class QueuedLogWriter {
  public:
    using Sink = std::function<void(const KorvaneLinux::JournalEntry&)>;
    // Returns the running thread, or throws std::system_error as std::thread does.
    using StartThread = std::function<std::thread(std::function<void()> work)>;

    // What the writer holds at most: lines, and their bytes as bytesOf counts them.
    struct Bounds {
        std::size_t lines;
        std::size_t bytes;
    };
    // A few seconds of a busy file manager's lines, in well under a megabyte.
    static constexpr Bounds standardBounds{2048, 512 * 1024};

    struct Backlog {
        std::size_t lines;
        std::size_t bytes;
        std::size_t dropped;  // since the last line that said how many were
    };

    explicit QueuedLogWriter(Sink sink, StartThread startThread = startStandardThread,
                             Bounds bounds = standardBounds);
    ~QueuedLogWriter();

    QueuedLogWriter(const QueuedLogWriter&) = delete;
    QueuedLogWriter& operator=(const QueuedLogWriter&) = delete;

    void write(KorvaneLinux::JournalEntry entry);

    // What is held now, queued or being written.
    Backlog backlog() const;

    // The memory a queued line takes, near enough: its texts and the entry itself.
    static std::size_t bytesOf(const KorvaneLinux::JournalEntry& entry);
    // The line that says how many were dropped, with the subsystem and category of the first of
    // them.
    static KorvaneLinux::JournalEntry droppedLine(const KorvaneLinux::JournalEntry& firstDropped,
                                                  std::size_t count);

    static std::thread startStandardThread(std::function<void()> work);

  private:
    class Queue;

    static void enrolForExit(const std::shared_ptr<Queue>& queue);
    static void closeAllAtExit();

    std::shared_ptr<Queue> queue_;
};

}  // namespace KorvaneFinderSync
