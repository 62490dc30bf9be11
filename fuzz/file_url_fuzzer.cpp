// SPDX-License-Identifier: MIT
// File URLs come from the file manager. A URL read from any text is one that its own text reads
// back to, and any absolute path survives the trip through its URL text.
#include <optional>
#include <string>

#include "finder_extension/platform/file_url.h"
#include "fuzz/fuzz_support.h"

using KorvaneFinderSync::FileURL;

namespace {

bool sameURL(const FileURL& a, const FileURL& b) {
    return a == b && a.path() == b.path() && a.hasDirectoryPath() == b.hasDirectoryPath();
}

void checkURL(const FileURL& url) {
    const std::string& path = url.path();
    KV_FUZZ_CHECK(url.urlText().starts_with("file:///"));
    KV_FUZZ_CHECK(!path.empty() && path.front() == '/');
    KV_FUZZ_CHECK(path == "/" || path.back() != '/');
    KV_FUZZ_CHECK(url.hasDirectoryPath() == url.urlText().ends_with("/"));

    const auto reread = FileURL::fromURLText(url.urlText());
    KV_FUZZ_CHECK(reread && sameURL(*reread, url));
    KV_FUZZ_CHECK(sameURL(FileURL::fromPath(path, url.hasDirectoryPath()), url));

    const std::string last = url.lastPathComponent();
    KV_FUZZ_CHECK(path == "/" ? last == "/" : last.find('/') == std::string::npos);
    const FileURL parent = url.deletingLastPathComponent();
    KV_FUZZ_CHECK(parent.hasDirectoryPath());
    KV_FUZZ_CHECK(path.starts_with(parent.path()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = KorvaneFuzz::text(data, size);
    if (const auto url = FileURL::fromURLText(text))
        checkURL(*url);
    if (text.starts_with("/")) {
        for (const bool isDirectory : {false, true}) {
            const FileURL url = FileURL::fromPath(text, isDirectory);
            checkURL(url);
            KV_FUZZ_CHECK(url.hasDirectoryPath() == (isDirectory || url.path() == "/"));
        }
    }
    return 0;
}
