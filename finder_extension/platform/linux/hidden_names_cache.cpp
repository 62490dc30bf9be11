#include "finder_extension/platform/linux/hidden_names_cache.h"

#include <glib.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "menu_kit/text/posix_path.h"

namespace KorvaneFinderSync {

HiddenNamesCache::HiddenNamesCache(std::chrono::milliseconds freshFor, std::size_t capacity)
    : freshFor_(freshFor), capacity_(std::max<std::size_t>(capacity, 1)) {}

HiddenNamesCache::Names HiddenNamesCache::parse(const std::string& text) {
    Names names;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        auto line = std::string_view(text).substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            names.emplace(line);
        start = end + 1;
    }
    return names;
}

HiddenNamesCache::Stamp HiddenNamesCache::stampOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return {};
    constexpr long long nsPerSecond = 1'000'000'000;
    return {true,
            status.st_dev,
            status.st_ino,
            status.st_size,
            status.st_mtim.tv_sec * nsPerSecond + status.st_mtim.tv_nsec,
            status.st_ctim.tv_sec * nsPerSecond + status.st_ctim.tv_nsec};
}

std::shared_ptr<const HiddenNamesCache::Names> HiddenNamesCache::namesIn(
    const std::string& folderPath) {
    const auto now = Clock::now();
    std::optional<Entry> known;
    {
        std::lock_guard lock(mutex_);
        if (const auto found = entries_.find(folderPath); found != entries_.end()) {
            if (now - found->second.checkedAt < freshFor_)
                return found->second.names;
            known = found->second;
        }
    }

    const std::string path = FinderMenuKit::PosixPath::joined(folderPath, ".hidden");
    Entry entry;
    entry.stamp = stampOf(path);
    entry.checkedAt = now;
    bool wasRead = false;
    if (known && known->stamp == entry.stamp) {
        entry.names = known->names;
    } else {
        auto names = std::make_shared<Names>();
        gchar* contents = nullptr;
        gsize length = 0;
        if (entry.stamp.exists && g_file_get_contents(path.c_str(), &contents, &length, nullptr)) {
            *names = parse(std::string(contents, length));
            g_free(contents);
        }
        entry.names = std::move(names);
        wasRead = entry.stamp.exists;
    }

    std::lock_guard lock(mutex_);
    ++checkCount_;
    if (wasRead)
        ++readCount_;
    if (entries_.size() >= capacity_ && !entries_.contains(folderPath)) {
        const auto oldest = std::min_element(
            entries_.begin(), entries_.end(),
            [](const auto& a, const auto& b) { return a.second.checkedAt < b.second.checkedAt; });
        entries_.erase(oldest);
    }
    entries_.insert_or_assign(folderPath, entry);
    return entry.names;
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
