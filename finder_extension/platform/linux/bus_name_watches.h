// SPDX-License-Identifier: MIT
#pragma once

#include <gio/gio.h>

#include <memory>
#include <string_view>

namespace KorvaneFinderSync {

// Whether well-known bus names have owners, answered from memory where that is safe.
//
// The second question about a name starts a watch on it in the main context (a process that asks
// once needs none). While the watch has seen the name owned, the answer comes from memory;
// otherwise it comes from the bus, so a name that has just been claimed (a host that was just
// launched) counts as owned at once, before the watch has heard of it. Only a name that has just
// gone away can be answered wrong, until the watch hears of that.
class BusNameWatches {
  public:
    // The watches report on the thread that iterates `mainContext`.
    BusNameWatches(GDBusConnection* connection, GMainContext* mainContext);
    // Ends the watches; destroy it on the main thread.
    ~BusNameWatches();
    BusNameWatches(const BusNameWatches&) = delete;
    BusNameWatches& operator=(const BusNameWatches&) = delete;

    // Any thread. A name that is no well-known bus name has no owner.
    bool hasOwner(std::string_view name);

    struct Watch;
    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace KorvaneFinderSync
