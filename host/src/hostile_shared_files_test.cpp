// SPDX-License-Identifier: MIT
// The shared files, their folder and the events about them, as a hostile program or a careless
// hand leaves them while the real host runs; the terminal front meets the result as a file
// manager would. In every case nothing waits: the host answers a sentinel click, the front shows
// its menu and has its click answered (or says why not), neither grows, and the folder a link
// points to is left as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/shared_state/shared_files.h"
#include "host/src/testing/file_facts.h"
#include "host/src/testing/serve_fixture.h"
#include "menu_kit/config/config_file.h"
#include "menu_kit/messaging/current_time.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"
#include "menu_kit/testing/file_text.h"

#if defined(KV_TERMINAL_PATH)

namespace KorvaneHost {
namespace {

using namespace std::chrono_literals;
using FinderMenuKit::FinderMessage;
using FinderMenuKit::Testing::readText;
namespace Contract = FinderMenuKit::FinderMenuContract;

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define KV_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define KV_SANITIZED_BUILD 1
#endif
#endif

// A program that has not ended in this time is stuck; `timeout` ends it with status 124.
constexpr const char* kMostSeconds = "20";
#ifdef KV_SANITIZED_BUILD
// A sanitizer's shadow memory counts in the resident size.
constexpr long kMostResidentKiB = 1024 * 1024;
#else
// The front and the host each hold a menu and a configuration of a few kilobytes here; a read
// that grew with a file of a gigabyte, or with /dev/zero, would pass this at once.
constexpr long kMostResidentKiB = 256 * 1024;
#endif

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

class HostileSharedFilesTest : public Testing::ServeFixture,
                               public ::testing::WithParamInterface<struct HostileCase> {
  public:
    // What the table's cases do their harm with.
    using ServeFixture::environment;
    using ServeFixture::key;
    using ServeFixture::shared;
    using ServeFixture::temp;

    void SetUp() override {
        ServeFixture::SetUp();
        other = temp.makeDirectory("other");
        temp.write("other/notes.txt", "the user's own");
        ::chmod(other.c_str(), 0755);
        temp.write("work/a.txt", "a");
        startHost();
        config = readText(shared + "finder-menu.json");
    }

    ProgramRun program(std::vector<std::string> arguments,
                       std::map<std::string, std::string> changes) {
        arguments.insert(arguments.begin(), {"timeout", "-s", "KILL", kMostSeconds});
        auto variables = environment();
        // The front in its source texts, which are the keys the cases click by.
        variables.erase("LANGUAGE");
        variables["LC_ALL"] = "zh_CN.UTF-8";
        for (auto& [name, value] : changes)
            variables[name] = value;
        std::vector<std::string> assignments;
        for (const auto& [name, value] : variables)
            assignments.push_back(name + "=" + value);
        std::vector<char*> argv, envp;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        for (auto& assignment : assignments)
            envp.push_back(assignment.data());
        envp.push_back(nullptr);
        gchar* out = nullptr;
        gchar* err = nullptr;
        int wait = 0;
        ProgramRun run;
        if (g_spawn_sync(nullptr, argv.data(), envp.data(), G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                         &out, &err, &wait, nullptr)) {
            run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
            run.out = out ? out : "";
            run.err = err ? err : "";
        }
        g_free(out);
        g_free(err);
        return run;
    }
    ProgramRun front(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), KV_TERMINAL_PATH);
        return program(std::move(arguments), {});
    }

    // The host's resident peak, from the kernel's account of it.
    long hostPeakKiB() const {
        std::ifstream status("/proc/" + std::to_string(host->pid()) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmHWM:", 0) == 0)
                return std::stol(line.substr(6));
        }
        return -1;
    }

    bool waitUntil(const std::function<bool()>& done) {
        return KorvaneLinux::Testing::iterateUntil(nullptr, done, 10'000);
    }
    bool holds(const std::string& path, const std::string& bytes) {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
               readText(path) == bytes;
    }

    std::string keyPath() const { return shared + "finder-menu.key"; }
    std::string configPath() const { return shared + "finder-menu.json"; }
    std::string lockPath() const { return shared + "finder-menu.lock"; }
    void replaceBy(const std::string& path, const std::function<void(const char*)>& make) {
        ::unlink(path.c_str());
        make(path.c_str());
    }
    std::string hostLog() { return readText(temp / "host.log"); }

    // Checked against the key the host started with, which is the one it signs with whatever
    // stands at the key file's place now.
    bool acknowledgedUnderStartKey(const std::string& id) {
        for (const std::string& text : events) {
            auto message = FinderMenuKit::FinderMessageCodec::decode(text);
            if (message && message->kind == FinderMessage::Kind::ack && message->id == id &&
                !FinderMenuKit::FinderMessageSigning::validate(
                    *message, key, FinderMenuKit::currentTimeMs(),
                    FinderMenuKit::FinderMessageSigning::windowMs)) {
                return true;
            }
        }
        return false;
    }

    // The fixture's sentinel, made from the configuration as the host started with it: the
    // file itself may be anything by now.
    void sentinel() {
        const std::string folder = temp / "sentinel";
        ::mkdir(folder.c_str(), 0755);
        FinderMenuKit::FinderClickPayload payload;
        payload.action = FinderMenuKit::FinderClickPayload::Action::newFile;
        payload.itemID = FinderMenuKit::ConfigFile::read(config).newFileTypes.at(0).id;
        payload.targetPath = folder;
        post(FinderMenuKit::FinderMessageCodec::encode(FinderMenuKit::FinderMessageSigning::sealed(
            FinderMessage(FinderMessage::Kind::click, payload, FinderMenuKit::currentTimeMs(),
                          Testing::kSentinelClick),
            key)));
        EXPECT_TRUE(waitUntil([&] {
            return acknowledgedUnderStartKey(Testing::kSentinelClick) &&
                   ::access((folder + "/Untitled.txt").c_str(), F_OK) == 0;
        })) << hostLog();
    }

    std::string other;
    std::string config;
};

// What the user of the front sees of the click: its answer; the alert that the configuration
// does not read (the menu then comes from the defaults) before the click goes out and is carried
// out; or the alert that Korvane has no key to be reached with.
enum class FrontClick { acknowledged, configurationAlert, noKey };

struct HostileCase {
    const char* what;
    // Does the harm to the running host's files, and waits for what the host does about it.
    std::function<void(HostileSharedFilesTest&)> harm;
    FrontClick click;
    // What is true afterwards of the files, beyond nothing blocking.
    std::function<void(HostileSharedFilesTest&)> after;
};

void keyAndConfigurationBack(HostileSharedFilesTest& t);
void lockClearedAndEditsLand(HostileSharedFilesTest& t, const std::string& cleared);

std::ostream& operator<<(std::ostream& out, const HostileCase& c) {
    return out << c.what;
}

TEST_P(HostileSharedFilesTest, NothingBlocksNothingGrowsAndNothingOutsideChanges) {
    const HostileCase& c = GetParam();
    struct stat otherBefore {};
    ASSERT_EQ(::stat(other.c_str(), &otherBefore), 0);

    c.harm(*this);

    sentinel();
    const ProgramRun menu = front({"menu", work + "/a.txt"});
    ASSERT_EQ(menu.status, 0) << menu.err;
    EXPECT_NE(menu.out.find("隐藏「a.txt」"), std::string::npos) << menu.out;
    const ProgramRun click = front({"click", "--title", "隐藏「a.txt」", work + "/a.txt"});
    if (c.click == FrontClick::acknowledged) {
        EXPECT_EQ(click.status, 0) << click.out << click.err << hostLog();
        EXPECT_EQ(click.out, "acknowledged\n") << click.err;
    } else if (c.click == FrontClick::configurationAlert) {
        EXPECT_EQ(click.status, 1) << click.out << click.err;
        EXPECT_EQ(click.out.rfind("配置文件无法读取\n", 0), 0u) << click.out;
        EXPECT_TRUE(waitUntil([&] {
            return hostLog().find("hid 1 of 1 items") != std::string::npos;
        })) << hostLog();
    } else {
        EXPECT_EQ(click.status, 1) << click.out << click.err;
        EXPECT_NE((click.out + click.err).find("Korvane还没有准备好"), std::string::npos)
            << click.out << click.err;
    }
    if (c.after)
        c.after(*this);

    rusage children{};
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &children), 0);
    EXPECT_LT(children.ru_maxrss, kMostResidentKiB);
    const long hostPeak = hostPeakKiB();
    EXPECT_GT(hostPeak, 0);
    EXPECT_LT(hostPeak, kMostResidentKiB);

    struct stat otherAfter {};
    ASSERT_EQ(::stat(other.c_str(), &otherAfter), 0);
    EXPECT_EQ(otherAfter.st_mode, otherBefore.st_mode);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(other))
        names.insert(entry.path().filename());
    EXPECT_EQ(names, std::set<std::string>{"notes.txt"});
    EXPECT_EQ(readText(other + "/notes.txt"), "the user's own");
}

void keyAndConfigurationBack(HostileSharedFilesTest& t) {
    EXPECT_TRUE(t.waitUntil([&] {
        return t.holds(t.keyPath(), t.key) && t.holds(t.configPath(), t.config);
    })) << t.hostLog();
}

// The host says what it did with what stood at the lock's place, and an edit made then lands.
void lockClearedAndEditsLand(HostileSharedFilesTest& t, const std::string& cleared) {
    EXPECT_TRUE(t.waitUntil([&] {
        return t.hostLog().find(t.lockPath() + cleared) != std::string::npos;
    })) << t.hostLog();
    const auto add = t.program({KV_HOST_PATH, "config", "add-dir", t.temp / "work"}, {});
    EXPECT_EQ(add.status, 0) << add.err;
    const ConfigOutcome outcome = loadConfig(t.shared);
    ASSERT_TRUE(outcome && outcome->config) << outcome.status().reason();
    EXPECT_EQ(outcome->config->directories.back().path, t.temp / "work");
}

const auto fifo = [](const char* path) { ASSERT_EQ(::mkfifo(path, 0600), 0); };
const auto toDevZero = [](const char* path) { ASSERT_EQ(::symlink("/dev/zero", path), 0); };
const auto toItself = [](const char* path) { ASSERT_EQ(::symlink(path, path), 0); };

// Each harm the way a program of the user's could do it, with the answer the user then gets.
const HostileCase kCases[] = {
    // The key is the host's: it is back within a look (100 ms); a click made before then is told
    // that Korvane is not ready.
    {"the key a FIFO",
     [](auto& t) {
         t.replaceBy(t.keyPath(), fifo);
         keyAndConfigurationBack(t);
     },
     FrontClick::acknowledged, nullptr},
    // Nobody's configuration either: the last one read is back within a look.
    {"the configuration a FIFO",
     [](auto& t) {
         t.replaceBy(t.configPath(), fifo);
         keyAndConfigurationBack(t);
     },
     FrontClick::acknowledged, nullptr},
    {"the key a link to /dev/zero",
     [](auto& t) {
         t.replaceBy(t.keyPath(), toDevZero);
         keyAndConfigurationBack(t);
     },
     FrontClick::acknowledged, nullptr},
    // A link may be the user's own doing: it is read by no one, left where it is, and said so.
    {"the configuration a link to /dev/zero",
     [](auto& t) { t.replaceBy(t.configPath(), toDevZero); }, FrontClick::configurationAlert,
     [](auto& t) {
         EXPECT_TRUE(t.waitUntil([&] {
             return t.hostLog().find("finder-menu.json is a symbolic link") != std::string::npos;
         })) << t.hostLog();
     }},
    // Nobody's lock: replaced by a lock file, so that edits are not refused until someone finds
    // it. A folder with something in it is moved aside whole.
    {"the lock a FIFO",
     [](auto& t) {
         t.replaceBy(t.lockPath(), fifo);
         lockClearedAndEditsLand(t, " by a lock file");
     },
     FrontClick::acknowledged, nullptr},
    {"the lock a folder with a file in it",
     [](auto& t) {
         ::unlink(t.lockPath().c_str());
         ASSERT_EQ(::mkdir(t.lockPath().c_str(), 0700), 0);
         FinderMenuKit::Testing::writeText(t.lockPath() + "/notes", "someone's");
         lockClearedAndEditsLand(t, " aside to " + t.lockPath() + ".aside");
     },
     FrontClick::acknowledged,
     [](auto& t) { EXPECT_EQ(readText(t.lockPath() + ".aside/notes"), "someone's"); }},
    {"the configuration a link to itself", [](auto& t) { t.replaceBy(t.configPath(), toItself); },
     FrontClick::configurationAlert, nullptr},
    {"the configuration a sparse file of 4 GiB",
     [](auto& t) { ASSERT_EQ(::truncate(t.configPath().c_str(), off_t{1} << 32), 0); },
     FrontClick::configurationAlert,
     [](auto& t) {
         EXPECT_TRUE(t.waitUntil([&] {
             return t.hostLog().find("a shared file may hold") != std::string::npos;
         })) << t.hostLog();
         // The command line says so too, and changes nothing.
         const auto show = t.program({KV_HOST_PATH, "config", "show"}, {});
         EXPECT_EQ(show.status, 1);
         EXPECT_NE(show.err.find("more than the 67108864 a shared file may hold"),
                   std::string::npos)
             << show.err;
         const auto add = t.program({KV_HOST_PATH, "config", "add-dir", t.temp / "work"}, {});
         EXPECT_EQ(add.status, 1);
         EXPECT_EQ(::access(t.configPath().c_str(), F_OK), 0);
     }},
    // The directory swapped for a link to another folder of the user's: nothing lands there.
    {"the shared directory a link to another folder",
     [](auto& t) {
         std::string bare = t.shared;
         bare.pop_back();
         std::filesystem::rename(bare, t.temp / "moved");
         ASSERT_EQ(::symlink(t.other.c_str(), bare.c_str()), 0);
         EXPECT_TRUE(t.waitUntil([&] {
             return t.hostLog().find("is a symbolic link, not a folder") != std::string::npos;
         })) << t.hostLog();
     },
     FrontClick::noKey, nullptr},
    {"the key deleted, then the host's whole folder",
     [](auto& t) {
         ::unlink(t.keyPath().c_str());
         keyAndConfigurationBack(t);
         std::filesystem::remove_all(t.temp / "korvane");
         keyAndConfigurationBack(t);
     },
     FrontClick::acknowledged, nullptr},
    {"twenty edits at once",
     [](auto& t) {
         std::vector<GPid> writers;
         for (int i = 0; i < 20; ++i) {
             std::vector<std::string> args{KV_HOST_PATH, "config", "add-dir",
                                           t.temp / ("folder" + std::to_string(i))};
             std::vector<std::string> assignments;
             for (const auto& [name, value] : t.environment())
                 assignments.push_back(name + "=" + value);
             std::vector<char*> argv, envp;
             for (auto& a : args)
                 argv.push_back(a.data());
             argv.push_back(nullptr);
             for (auto& a : assignments)
                 envp.push_back(a.data());
             envp.push_back(nullptr);
             GPid pid = 0;
             ASSERT_TRUE(g_spawn_async(nullptr, argv.data(), envp.data(), G_SPAWN_DO_NOT_REAP_CHILD,
                                       nullptr, nullptr, &pid, nullptr));
             writers.push_back(pid);
         }
         for (GPid pid : writers) {
             int status = 0;
             ASSERT_EQ(::waitpid(pid, &status, 0), pid);
             EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
         }
     },
     FrontClick::acknowledged,
     [](auto& t) {
         const ConfigOutcome outcome = loadConfig(t.shared);
         ASSERT_TRUE(outcome && outcome->config) << outcome.status().reason();
         std::size_t added = 0;
         for (const auto& directory : outcome->config->directories)
             added += directory.path.starts_with(t.temp / "folder") ? 1 : 0;
         EXPECT_EQ(added, 20u);
     }},
};

// A clean-up tool run again and again, or the folder sent to the trash again and again (moved
// away whole: every folder inside it lives on elsewhere): each time the key and the
// configuration are back, and running extensions are told to reread them.
TEST_F(HostileSharedFilesTest, TheHostsFolderRemovedOrMovedAwayFiveTimesComesBackEveryTime) {
    const std::string folder = temp / "korvane";
    const std::string trash = temp.makeDirectory("trash");
    const std::function<void(int)> ways[] = {
        [&](int) { std::filesystem::remove_all(folder); },
        [&](int round) { std::filesystem::rename(folder, trash + "/" + std::to_string(round)); },
    };
    int round = 0;
    for (const auto& away : ways) {
        for (int time = 1; time <= 5; ++time) {
            SCOPED_TRACE(std::string(&away == &ways[0] ? "removed" : "moved away") + ", time " +
                         std::to_string(time));
            const std::size_t readyBefore = valid(FinderMessage::Kind::hostReady).size();
            away(++round);
            keyAndConfigurationBack(*this);
            EXPECT_EQ(Testing::modeOf(shared), 0700u);
            EXPECT_TRUE(waitUntil([&] {
                return valid(FinderMessage::Kind::hostReady).size() > readyBefore;
            })) << hostLog();
        }
    }
    sentinel();
}

// Two programs post unsigned hostReady notifications as fast as the bus takes them while the
// front clicks: its click is answered within its three seconds all the same.
TEST_F(HostileSharedFilesTest, AFloodOfUnsignedHostReadyDelaysNeitherAClickNorItsAnswer) {
    const std::string forged = temp.write(
        "forged", FinderMenuKit::FinderMessageCodec::encode(FinderMessage(
                      FinderMessage::Kind::hostReady, std::nullopt, FinderMenuKit::currentTimeMs(),
                      "F0000000-0000-4000-8000-000000000000")));
    struct Flooder {
        GPid pid = 0;
        int out = -1;
    };
    std::vector<Flooder> flooders;
    for (int i = 0; i < 2; ++i) {
        std::vector<std::string> args{KV_BUS_FLOODER_PATH,
                                      bus.address(),
                                      std::string(Contract::eventNotificationName),
                                      forged,
                                      "100000000",
                                      "60"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        Flooder flooder;
        ASSERT_TRUE(g_spawn_async_with_pipes(
            nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr,
            &flooder.pid, nullptr, &flooder.out, nullptr, nullptr));
        flooders.push_back(flooder);
    }
    settle(500ms);  // the flood is under way
    std::vector<ProgramRun> clicks;
    for (const std::string name : {"a.txt", "b.txt", "c.txt"}) {
        temp.write("work/" + name, name);
        clicks.push_back(front({"click", "--title", "隐藏「" + name + "」", work + "/" + name}));
    }
    long posted = 0;
    for (const Flooder& flooder : flooders) {
        ::kill(flooder.pid, SIGTERM);
        std::string printed;
        for (char c = 0; ::read(flooder.out, &c, 1) == 1;)
            printed.push_back(c);
        ::close(flooder.out);
        ::waitpid(flooder.pid, nullptr, 0);
        posted += printed.empty() ? 0 : std::stol(printed);
    }
    // A flood, not a trickle: tens of thousands of posts a second while the front clicked.
    EXPECT_GT(posted, 10'000);
    RecordProperty("posts", static_cast<int>(posted));
    for (const ProgramRun& click : clicks) {
        EXPECT_EQ(click.status, 0) << click.out << click.err;
        EXPECT_EQ(click.out, "acknowledged\n");
    }
    // The front's clicks are the sentinels here: the test's own connection, which hears the
    // whole flood too, is no measure of the host.
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileSharedFilesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace KorvaneHost

#endif
