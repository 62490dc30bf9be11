// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "finder_extension/platform/pasteboard.h"

namespace KorvaneFinderSync::Sim {

// The general pasteboard: its current items, and how often it was cleared and written.
class SimPasteboard : public Pasteboard {
  public:
    void clearContents() override {
        std::lock_guard lock(mutex_);
        items_.clear();
        ++clears_;
    }
    void writeObjects(const std::vector<PasteboardItem>& items) override {
        std::lock_guard lock(mutex_);
        items_.insert(items_.end(), items.begin(), items.end());
        ++writes_;
    }

    // Puts something there as another program would, without counting it.
    void preset(std::vector<PasteboardItem> items) {
        std::lock_guard lock(mutex_);
        items_ = std::move(items);
    }
    std::vector<PasteboardItem> items() const {
        std::lock_guard lock(mutex_);
        return items_;
    }
    std::size_t writeCount() const {
        std::lock_guard lock(mutex_);
        return writes_;
    }
    std::size_t clearCount() const {
        std::lock_guard lock(mutex_);
        return clears_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<PasteboardItem> items_;
    std::size_t writes_ = 0;
    std::size_t clears_ = 0;
};

}  // namespace KorvaneFinderSync::Sim
