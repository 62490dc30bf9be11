// SPDX-License-Identifier: MIT
// The planner runs on every right-click, so its cost must follow the size of the menu it plans,
// not the size of the configuration or the selection. Counting allocations shows it: a huge
// configuration and selection that plan a small menu must cost as little as a small one.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "menu_kit/planning/finder_menu_spec.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// With the count off, the replacement operators below are left out and the test skips itself.
#define KV_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// The feature test sits in a nested #if so that a preprocessor without __has_feature never has to
// parse the call.
#define KV_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef KV_COUNTS_ALLOCATIONS
// Neither branch above defined the macro, so this is a plain build.
#define KV_COUNTS_ALLOCATIONS 1
#endif

namespace {
// Constant initialization sets this before any dynamic initialization runs, so allocations made
// before main are counted correctly too.
std::atomic<long> allocationCount{0};
}

#if KV_COUNTS_ALLOCATIONS
// Sanitizers bring their own allocator, so the count is only kept in plain builds.
void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so both forms of delete must hand it
// back with free.
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
#endif

namespace FinderMenuKit {
namespace {

// With offered false the records exist but none can be planned: applications and file types are
// switched off one by one, and directories through their action, having no flag of their own.
FinderMenuConfig configuration(std::size_t records, bool offered) {
    FinderMenuConfig config;
    config.disabledActions.clear();
    for (std::size_t i = 0; i < records; ++i) {
        // The name is too long for the usual small-string buffers, so copying a record that is not
        // planned would show in the count.
        config.apps.push_back(ExternalApp{UUID::random(),
                                          "Application with a long name",
                                          "b",
                                          "/p",
                                          {"{file}"},
                                          {},
                                          false,
                                          false,
                                          offered,
                                          offered});
        NewFileType type = NewFileType::make(NewFileType::Builtin::markdown);
        type.isEnabled = offered;
        config.newFileTypes.push_back(type);
        config.directories.push_back(
            CommonDirectory{UUID::random(), "Directory with a long name", "/d", "folder"});
    }
    if (!offered)
        config.setEnabled(false, FinderActionID::commonDirectories);
    return config;
}

FinderMenuContext contextWith(std::size_t selected) {
    FinderMenuContext context;
    // Without a running host, build would return before it reached the records.
    context.hostIsRunning = true;
    context.targetPath = "/target";
    context.selectedPaths.assign(selected, "/a/rather/long/path/to/a/selected/item.txt");
    return context;
}

struct Measured {
    long allocations;
    std::size_t plannedItems;
};

// The arguments are copied or built before the first reading, so the count covers moving them into
// build and the planning itself.
Measured planAndCount(FinderMenuConfig config, FinderMenuContext context) {
    const long before = allocationCount.load();
    FinderMenuSpec spec = FinderMenuSpec::build(std::move(config), std::move(context));
    // Read before the items are summed, while the spec is still alive.
    const long allocations = allocationCount.load() - before;
    return {allocations, spec.items.size() + spec.openWith.size() + spec.newFile.size() +
                             spec.directories.size() + spec.trailing.size()};
}

TEST(FinderMenuSpecCost, AllocationsFollowThePlanNotTheInput) {
    if (!KV_COUNTS_ALLOCATIONS)
        GTEST_SKIP() << "allocations are not counted under a sanitizer";

    // Both menus have five items: two copy items, the separator, the hide item and the delete
    // item. The smaller selection has two paths, not one, so that both use the count title and do
    // the same work.
    const Measured small = planAndCount(configuration(1, false), contextWith(2));
    const Measured large = planAndCount(configuration(5000, false), contextWith(1000));
    EXPECT_EQ(small.plannedItems, large.plannedItems);
    EXPECT_EQ(small.allocations, large.allocations);
    // For five items the limit is 4 + 3 * 5 = 19, far below the 5000 records and 1000 paths.
    EXPECT_LE(large.allocations, 4 + 3 * static_cast<long>(large.plannedItems));

    const Measured full = planAndCount(configuration(1000, true), contextWith(1000));
    // Four flat items, 1000 in each of the three submenus, and the delete item: 3005 in all, which
    // puts the limit below at 8 + 3 * 3005 = 9023.
    EXPECT_EQ(full.plannedItems, 4u + 3000u + 1u);
    EXPECT_LE(full.allocations, 8 + 3 * static_cast<long>(full.plannedItems));
}

}  // namespace
}  // namespace FinderMenuKit
