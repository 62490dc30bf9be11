// SPDX-License-Identifier: MIT
// Launch arguments come from the configuration file and paths from the file manager. The input
// is lines: options ("d" passes directories, "t" takes the next line as the target path), then
// the selected paths up to a line "--", then the arguments. Each expansion is compared with the
// rules worked out here from the values the kit reports. Token text that a value brings in is
// replaced again by each later pass, so an input of many tokens expands to gigabytes by design;
// inputs with more than eight are left out, which still lets every pass feed the next.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "menu_kit/files/finder_placeholder.h"

using namespace FinderMenuKit;
namespace P = FinderMenuKit::FinderPlaceholder;

namespace {

// A stable answer for every path: directory, file or unknown.
std::optional<bool> pretendIsDirectory(const std::string& path) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : path)
        hash = (hash ^ c) * 16777619u;
    switch (hash % 3) {
        case 0:
            return true;
        case 1:
            return false;
        default:
            return std::nullopt;
    }
}

bool isDirectory(const std::string& path) {
    return pretendIsDirectory(path) == true;
}

std::string replacedAll(std::string text, std::string_view token, const std::string& value) {
    for (auto at = text.find(token); at != std::string::npos;
         at = text.find(token, at + value.size())) {
        text.replace(at, token.size(), value);
    }
    return text;
}

std::string joined(const std::vector<std::string>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i == 0 ? "" : " ") + values[i];
    return text;
}

bool isCleanAbsolute(std::string_view path) {
    return path.size() > 1 && path.front() == '/' && path.back() != '/' &&
           path.find("//") == std::string_view::npos;
}

void checkPathParts(const std::string& path) {
    const std::string parent = P::parent(path);
    const std::string last = P::lastComponent(path);
    if (!isCleanAbsolute(path))
        return;
    KV_FUZZ_CHECK(last.find('/') == std::string::npos && !last.empty());
    KV_FUZZ_CHECK((parent == "/" ? "/" : parent + "/") + last == path);
    KV_FUZZ_CHECK(P::parent(path + "/") == parent && P::lastComponent(path + "/") == last);
}

std::vector<std::string> expectedExpansion(const std::string& argument, const P::Input& input,
                                           const std::vector<std::string>& files,
                                           const std::optional<std::string>& directory) {
    std::vector<std::string> names;
    for (const auto& file : files)
        names.push_back(P::lastComponent(file));
    const std::optional<std::string> folder = input.targetPath ? input.targetPath : directory;
    if (argument == P::file)
        return files;
    if (argument == P::name)
        return names;
    if (argument == P::directory)
        return directory ? std::vector{*directory} : std::vector<std::string>{};
    if (argument == P::folder)
        return folder ? std::vector{*folder} : std::vector<std::string>{};
    std::string text = replacedAll(argument, P::file, joined(files));
    text = replacedAll(text, P::name, joined(names));
    text = replacedAll(text, P::directory, directory.value_or(""));
    text = replacedAll(text, P::folder, folder.value_or(""));
    return {text};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = KorvaneFuzz::text(data, size);
    if (std::count(text.begin(), text.end(), '{') > 8)
        return 0;
    const auto lines = KorvaneFuzz::split(text, '\n');
    const std::string_view options = lines.front();
    P::Input input;
    input.passesDirectory = options.find('d') != std::string_view::npos;
    input.isDirectory = pretendIsDirectory;
    std::size_t next = 1;
    if (options.find('t') != std::string_view::npos && next < lines.size())
        input.targetPath = std::string(lines[next++]);
    for (; next < lines.size() && lines[next] != "--"; ++next)
        input.selectedPaths.emplace_back(lines[next]);
    std::vector<std::string> arguments;
    for (++next; next < lines.size(); ++next)
        arguments.emplace_back(lines[next]);

    std::vector<std::string> files;
    for (const auto& path : input.selectedPaths)
        files.push_back(input.passesDirectory && !isDirectory(path) ? P::parent(path) : path);
    if (input.selectedPaths.empty() && input.targetPath)
        files.push_back(*input.targetPath);
    const std::optional<std::string> directory =
        input.selectedPaths.empty() ? input.targetPath
                                    : std::optional(isDirectory(input.selectedPaths.front())
                                                        ? input.selectedPaths.front()
                                                        : P::parent(input.selectedPaths.front()));
    KV_FUZZ_CHECK(P::fileValues(input) == files);
    KV_FUZZ_CHECK(P::directoryValue(input) == directory);

    std::vector<std::string> all;
    for (const auto& argument : arguments) {
        const auto expanded = P::expanded(argument, input);
        KV_FUZZ_CHECK(expanded == expectedExpansion(argument, input, files, directory));
        all.insert(all.end(), expanded.begin(), expanded.end());
    }
    KV_FUZZ_CHECK(P::expand(arguments, input) == all);

    for (const auto& path : input.selectedPaths)
        checkPathParts(path);
    if (input.targetPath)
        checkPathParts(*input.targetPath);
    return 0;
}
