// SPDX-License-Identifier: MIT
#include "fronts/common/front_request.h"

#include <string_view>
#include <utility>

#include "fronts/common/directory_coverage.h"
#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneFinderSync {

namespace {
// The cast comes before the addition, so the sum is a size_t like itemCount_; with a cap of 1000
// this gives 1001.
constexpr auto kKeptItems =
    static_cast<std::size_t>(FinderMenuKit::FinderMenuContract::maxSelectedPaths) + 1;
}

FrontRequestBuilder::FrontRequestBuilder(MenuKind kind, std::vector<std::string> directoryPaths)
    : directoryPaths_(std::move(directoryPaths)) {
    request_.kind = kind;
}

bool FrontRequestBuilder::accepts(const char* path) const {
    return path != nullptr && DirectoryCoverage::covers(directoryPaths_, std::string_view(path));
}

bool FrontRequestBuilder::addItem(const char* path, bool isDirectory) {
    if (refused_)
        return false;
    if (!accepts(path)) {
        // Never cleared again, so a single bad location decides the outcome whatever follows.
        refused_ = true;
        return false;
    }
    if (itemCount_ < kKeptItems) {
        FileURL url = FileURL::fromPath(path, isDirectory);
        // Only the first item sets the target, to its parent folder. "/" has no parent, so the
        // target then stays empty and later items do not fill it.
        if (itemCount_ == 0 && url.path() != "/")
            request_.target = url.deletingLastPathComponent();
        request_.selection.push_back(std::move(url));
    }
    ++itemCount_;
    return true;
}

bool FrontRequestBuilder::setFolder(const char* path) {
    if (refused_)
        return false;
    if (!accepts(path)) {
        refused_ = true;
        return false;
    }
    request_.target = FileURL::fromPath(path, true);
    return true;
}

std::optional<FrontRequest> FrontRequestBuilder::finish() && {
    if (refused_)
        return std::nullopt;
    // Each kind is held to its own requirement: an items request may leave here without a target,
    // as one for "/" does, and a background request without a selection.
    if (request_.kind == containerMenuKind ? !request_.target : request_.selection.empty())
        return std::nullopt;
    return std::move(request_);
}

}  // namespace KorvaneFinderSync
