// SPDX-License-Identifier: MIT
// The folder check asks whether each entry of a listing is hidden. Names and the folder's
// ".hidden" file decide without a system call per entry, so checking a folder of 10,000 entries
// should cost a fraction of listing it (the floor); asking the file system about each entry, as
// a GIO query of is-hidden does, costs a multiple of it.
#include <benchmark/benchmark.h>
#include <gio/gio.h>

#include <string>

#include "bench/support/bench_table.h"
#include "finder_extension/platform/linux/linux_file_system.h"
#include "linux/glib_handles.h"
#include "menu_kit/testing/temporary_directory.h"

namespace {

using namespace KorvaneFinderSync;

struct Folder {
    Folder() {
        for (int i = 0; i < 10000; ++i)
            dir.write("entry-" + std::to_string(i) + ".txt", "");
        dir.write(".hidden", "entry-9999.txt\n");
        url = FileURL::fromPath(dir.path(), true);
        listing = *LinuxFileSystem().contentsOfDirectory(url);
    }
    FinderMenuKit::Testing::TemporaryDirectory dir;
    FileURL url = FileURL::fromPath("/", true);
    std::vector<FileURL> listing;
};

const Folder& folder() {
    static const Folder shared;
    return shared;
}

void listTheFolder(benchmark::State& state) {
    const Folder& big = folder();  // made before the clock runs
    LinuxFileSystem files;
    for (auto _ : state)
        benchmark::DoNotOptimize(files.contentsOfDirectory(big.url));
}

void checkEveryEntry(benchmark::State& state) {
    for (auto _ : state) {
        LinuxFileSystem files;  // a cold cache every time
        int hidden = 0;
        for (const auto& entry : folder().listing)
            hidden += files.isHidden(entry) == ResourceFlag::yes ? 1 : 0;
        benchmark::DoNotOptimize(hidden);
    }
}

const bool kHiddenCheckRow = [] {
    const auto row = KvBench::addRow(
        {"hidden-check", "is-hidden of every entry, 10k folder", "listing the folder", "< 1×"},
        checkEveryEntry, listTheFolder);
    row.subject->Unit(benchmark::kMillisecond);
    row.floor->Unit(benchmark::kMillisecond);
    return true;
}();

void queryEveryEntryThroughGIO(benchmark::State& state) {
    for (auto _ : state) {
        int hidden = 0;
        for (const auto& entry : folder().listing) {
            KorvaneLinux::GLibHandles::Object<GFile> file(
                g_file_new_for_path(entry.path().c_str()));
            KorvaneLinux::GLibHandles::Object<GFileInfo> info(
                g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_IS_HIDDEN,
                                  G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
            hidden += info && g_file_info_get_is_hidden(info.get()) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hidden);
    }
}
BENCHMARK(queryEveryEntryThroughGIO)->Unit(benchmark::kMillisecond);

}  // namespace
