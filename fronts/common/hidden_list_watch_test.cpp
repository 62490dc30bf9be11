// SPDX-License-Identifier: MIT
#include "fronts/common/hidden_list_watch.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace KorvaneFinderSync {
namespace {

namespace fs = std::filesystem;

// Long enough never to end a watch in these tests.
constexpr std::chrono::seconds kPatience{600};

class HiddenListWatchTest : public ::testing::Test {
  protected:
    HiddenListWatchTest() {
        std::string pattern = (fs::temp_directory_path() / "kv-list-watch.XXXXXX").string();
        root = fs::path(mkdtemp(pattern.data()));
        fs::create_directory(root / "one");
        fs::create_directory(root / "two");
    }
    ~HiddenListWatchTest() override { fs::remove_all(root); }

    static void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // The way the host replaces a list: a whole new file renamed over it.
    static void replaceList(const fs::path& folder, const std::string& text) {
        write(folder / ".hidden.new", text);
        fs::rename(folder / ".hidden.new", folder / ".hidden");
    }
    // Serves the monitors until `calls` reaches `wanted`; gives up after a while, which fails
    // the count the test then checks.
    void serveUntil(int wanted) {
        const gint64 giveUp = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
        while (calls < wanted && g_get_monotonic_time() < giveUp)
            g_main_context_iteration(nullptr, FALSE);
    }
    // Serves what is already pending, a little after the last change.
    static void serveWhatCame() {
        const gint64 until = g_get_monotonic_time() + G_USEC_PER_SEC / 2;
        while (g_get_monotonic_time() < until)
            g_main_context_iteration(nullptr, FALSE);
    }
    std::vector<std::string> folders() const {
        return {(root / "one").string(), (root / "two").string()};
    }

    fs::path root;
    int calls = 0;
};

TEST_F(HiddenListWatchTest, EachWayTheHostChangesAListIsHeardOnce) {
    struct Case {
        const char* what;
        void (*change)(const fs::path& folder);
    };
    const Case cases[] = {
        {"a new list", [](const fs::path& f) { replaceList(f, "a.txt\n"); }},
        {"a list replaced", [](const fs::path& f) { replaceList(f, "a.txt\nb.txt\n"); }},
        {"a list removed", [](const fs::path& f) { fs::remove(f / ".hidden"); }},
        {"a list written in place", [](const fs::path& f) { write(f / ".hidden", "c.txt\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls = 0;
        watchHiddenLists(folders(), kPatience, [this] { ++calls; });
        c.change(root / "two");
        serveUntil(1);
        serveWhatCame();
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(HiddenListWatchTest, OtherFilesOfTheFolderAreNotHeardAndTheWatchEndsAtTheFirstChange) {
    watchHiddenLists(folders(), kPatience, [this] { ++calls; });
    write(root / "one" / "a.txt", "a");
    write(root / "one" / ".hidden-notes", "a.txt\n");
    fs::create_directory(root / "one" / "sub");
    serveWhatCame();
    EXPECT_EQ(calls, 0);

    replaceList(root / "one", "a.txt\n");
    serveUntil(1);
    replaceList(root / "two", "b.txt\n");
    replaceList(root / "one", "");
    serveWhatCame();
    EXPECT_EQ(calls, 1);
}

TEST_F(HiddenListWatchTest, AWatchOfNoFolderNeverCalls) {
    watchHiddenLists({}, kPatience, [this] { ++calls; });
    replaceList(root / "one", "a.txt\n");
    serveWhatCame();
    EXPECT_EQ(calls, 0);
}

TEST(HiddenListFolders, EachFolderOnceInTheOrderFirstMet) {
    struct Case {
        std::vector<std::string> items;
        std::vector<std::string> folders;
    };
    const Case cases[] = {
        {{"/d/a", "/e/c", "/d/b"}, {"/d", "/e"}},
        {{"/a", "/d/b"}, {"/", "/d"}},
        {{"/d/", "relative", ""}, {}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(foldersOf(c.items), c.folders);
}

TEST_F(HiddenListWatchTest, TheProcessSeesAListItHasNotReadBeforeAsItIs) {
    const fs::path one = root / "one";
    for (const char* name : {"a.txt", "b.txt", ".dot"})
        write(one / name, "x");
    // Written before GLib in this process ever looks at the folder, so nothing of it is kept.
    replaceList(one, "a.txt\n.dot\n");
    const std::string a = (one / "a.txt").string(), b = (one / "b.txt").string();
    EXPECT_TRUE(processSeesLists({a, b, (one / ".dot").string(), (one / "gone").string()}));

    // The same answer again, whatever GLib kept from the first look: the list did not change.
    EXPECT_TRUE(processSeesLists({a}));
}

}  // namespace
}  // namespace KorvaneFinderSync
