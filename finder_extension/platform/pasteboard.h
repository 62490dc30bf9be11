// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace KorvaneFinderSync {

enum class PasteboardType { fileURL, string };

// One pasteboard item: contents under one or more types, in the order they were set.
struct PasteboardItem {
    std::vector<std::pair<PasteboardType, std::string>> contents;

    void setData(const std::string& bytes, PasteboardType type) {
        contents.emplace_back(type, bytes);
    }
    void setString(const std::string& text, PasteboardType type) {
        contents.emplace_back(type, text);
    }
    friend bool operator==(const PasteboardItem&, const PasteboardItem&) = default;
};

// The general pasteboard.
class Pasteboard {
  public:
    virtual ~Pasteboard() = default;
    virtual void clearContents() = 0;
    virtual void writeObjects(const std::vector<PasteboardItem>& items) = 0;
};

}  // namespace KorvaneFinderSync
