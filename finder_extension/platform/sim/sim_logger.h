// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "finder_extension/platform/logger.h"

namespace KorvaneFinderSync::Sim {

// Records every log line.
class SimLogger : public Logger {
  public:
    void log(const LogRecord& record) override {
        std::lock_guard lock(mutex_);
        records_.push_back(record);
    }

    std::vector<LogRecord> records() const {
        std::lock_guard lock(mutex_);
        return records_;
    }
    // The records written with this format string.
    std::vector<LogRecord> withFormat(std::string_view format) const {
        std::lock_guard lock(mutex_);
        std::vector<LogRecord> found;
        for (const auto& record : records_) {
            if (record.format == format)
                found.push_back(record);
        }
        return found;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        records_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<LogRecord> records_;
};

}  // namespace KorvaneFinderSync::Sim
