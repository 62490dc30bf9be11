// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/hidden_names_cache.h"

#include <algorithm>

#include "finder_extension/platform/linux/file_clock.h"
#include "menu_kit/text/posix_path.h"

namespace KorvaneFinderSync {

namespace HiddenFile = KorvaneLinux::HiddenFile;

HiddenNamesCache::HiddenNamesCache(std::size_t capacity, std::size_t byteBudget)
    : capacity_(std::max<std::size_t>(capacity, 1)),
      byteBudget_(byteBudget),
      none_(std::make_shared<const Names>()) {}

HiddenNamesCache::Names HiddenNamesCache::parse(const std::string& text) {
    return HiddenFile::parse(text);
}

std::shared_ptr<const HiddenNamesCache::Names> HiddenNamesCache::namesIn(
    std::string_view folderPath) {
    const std::string path = FinderMenuKit::PosixPath::joined(folderPath, HiddenFile::fileName);
    const std::int64_t lookedAtNs = FileClock::nowNs();
    const HiddenFile::Look look = HiddenFile::look(path);
    {
        std::lock_guard lock(mutex_);
        ++checkCount_;
        if (look.presence != HiddenFile::Presence::regularFile)
            return none_;
        if (const auto found = entries_.find(folderPath); found != entries_.end() &&
                                                          found->second.settled &&
                                                          found->second.identity == look.identity) {
            found->second.lastUse = ++uses_;
            return found->second.names;
        }
    }

    // Read outside the lock: another thread's menu need not wait for this folder's file.
    const HiddenFile::ReadResult read = HiddenFile::read(path, HiddenFile::Links::follow);
    Entry entry;
    if (read.status == HiddenFile::ReadStatus::ok) {
        entry.names = std::make_shared<const Names>(HiddenFile::parse(read.contents));
        entry.identity = read.identity;
        entry.bytes = read.contents.size();
    } else {
        // Unreadable, or replaced by something that is not to be read since it was looked at: it
        // lists nothing until it changes again.
        entry.names = none_;
        entry.identity = look.identity;
    }
    // Rewritten in place with as many bytes within the tick of its last change, the file would
    // keep its identity: such a file is read again next time until its stamp is old enough.
    const std::int64_t changed = entry.identity.changedNs;
    entry.settled = FileClock::settled(changed, lookedAtNs,
                                       FileClock::tickNs(FileClock::isWholeSecond(changed)));
    auto names = entry.names;
    std::lock_guard lock(mutex_);
    if (read.status == HiddenFile::ReadStatus::ok)
        ++readCount_;
    remember(folderPath, std::move(entry));
    return names;
}

void HiddenNamesCache::remember(std::string_view folderPath, Entry entry) {
    const auto bytesOf = [](const Entry& e) { return e.bytes; };
    if (const auto found = entries_.find(folderPath); found != entries_.end()) {
        cachedBytes_ -= bytesOf(found->second);
        entries_.erase(found);
    }
    // The folder asked about now is kept whatever its size; older ones make room for it.
    while (!entries_.empty() &&
           (entries_.size() >= capacity_ || cachedBytes_ + bytesOf(entry) > byteBudget_)) {
        const auto oldest = std::min_element(
            entries_.begin(), entries_.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        cachedBytes_ -= bytesOf(oldest->second);
        entries_.erase(oldest);
    }
    entry.lastUse = ++uses_;
    cachedBytes_ += bytesOf(entry);
    entries_.emplace(std::string(folderPath), std::move(entry));
}

std::size_t HiddenNamesCache::readCount() const {
    std::lock_guard lock(mutex_);
    return readCount_;
}

std::size_t HiddenNamesCache::checkCount() const {
    std::lock_guard lock(mutex_);
    return checkCount_;
}

}  // namespace KorvaneFinderSync
