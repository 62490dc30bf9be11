// SPDX-License-Identifier: MIT
// The host link: shared files, signed clicks, the wait for their acknowledgement, launches and
// alerts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "finder_extension/src/testing/extension_test_support.h"

namespace KorvaneFinderSync {
namespace {

using FinderMenuKit::FinderClickPayload;
using FinderMenuKit::FinderMessage;
using Kind = FinderMessage::Kind;
using ::testing::ElementsAre;
using namespace std::chrono_literals;
namespace Contract = FinderMenuKit::FinderMenuContract;

// These titles are the untranslated texts, which also serve as the keys for translation. A test
// that installs no translation sees them in the alerts unchanged.
constexpr const char* kNoAnswer = "Korvane没有响应";
constexpr const char* kNotRunning = "Korvane刚才没有在运行";
constexpr const char* kNotFound = "找不到Korvane";
constexpr const char* kCannotLaunch = "无法启动Korvane";
constexpr const char* kNoKey = "Korvane还没有准备好";
// Log records are looked up by their unexpanded format, so the wording must match the link's own
// exactly. If the two drift apart, the checks that expect no such record would still pass and
// prove nothing.
constexpr const char* kNoKeyLog =
    "没有密钥，点击 %{public}s 没有发出：Korvane在运行，但共享目录中没有它的密钥";
constexpr const char* kRefusedLog = "丢弃一条验签不过的消息";
constexpr const char* kReloadLog = "重读共享文件：密钥 %ld 字节";

// The defaults give a payload that can be encoded and names one item. Tests pass other paths to
// vary the logged count, or to make the encoding fail; the target folder stays "/w" whatever the
// paths are.
FinderClickPayload deletePayload(std::vector<std::string> paths = {"/w/a.txt"}) {
    FinderClickPayload payload;
    payload.action = FinderClickPayload::Action::del;
    payload.selectedPaths = std::move(paths);
    payload.targetPath = "/w";
    return payload;
}

class HostLinkTest : public ::testing::Test, public Testing::ExtensionFixture {
  protected:
    FinderHostLink& link() { return *delegate->link(); }

    // Sends a click as click dispatch does, on the main queue, and returns its request id.
    std::string click(FinderClickPayload payload = deletePayload()) {
        // The count taken beforehand tells a new request from an old one. If one request was sent
        // earlier and this click sends none, the size stays 1 and the result is empty, not the
        // earlier id. An empty result therefore means that nothing was sent.
        const auto before = requests().size();
        // sendClick() belongs to the main thread, so it runs as a queued job. Running the queue
        // until idle does not move the time forward, so the wait for an acknowledgement is still
        // running when this helper returns.
        sim.mainQueue->post([this, payload] { link().sendClick(payload); });
        sim.mainQueue->runUntilIdle();
        const auto sent = requests();
        return sent.size() > before ? sent.back().id : std::string();
    }
};

TEST_F(HostLinkTest, ReadsBothSharedFilesAtStart) {
    auto config = Testing::everythingEnabled();
    config.apps = {Testing::app("Term", "/Applications/Term.app")};
    writeConfig(config);
    // The length is given because the key starts with a NUL byte: without it the string would be
    // built empty. The 3 bytes logged below show that the NUL, the byte that is not UTF-8 and the
    // final newline all count as key.
    writeKey(std::string("\0\xff\n", 3));
    start();
    EXPECT_EQ(delegate->store().config(), config);
    EXPECT_THAT(logLines(kReloadLog), ElementsAre("重读共享文件：密钥 3 字节"));
    EXPECT_EQ(sim.logger->withFormat(kReloadLog)[0].category, "link");
}

TEST_F(HostLinkTest, EveryStringMessageRereadsTheFilesEvenOneThatIsNoJSON) {
    prepareReachableHost();
    start();
    auto changed = Testing::everythingEnabled();
    changed.isEnabled = false;
    writeConfig(changed);
    // The text is refused as a message, yet it still makes the link look at the files. The
    // configuration was rewritten just before, so a second reload line joins the one from the
    // start.
    hostPostsText("not json");
    EXPECT_EQ(delegate->store().config(), changed);
    EXPECT_EQ(logLines(kReloadLog).size(), 2u);
    // With a key in memory a message that fails its check is logged as an error. Without a key the
    // same text leaves no line, as the next test shows.
    EXPECT_EQ(sim.logger->withFormat(kRefusedLog).size(), 1u);
    EXPECT_EQ(sim.logger->withFormat(kRefusedLog)[0].level, LogLevel::error);

    // A broadcast whose object is no string is not a message at all.
    sim.distributedCenter->postWithoutString(Contract::eventNotificationName);
    sim.mainQueue->runUntilIdle();
    EXPECT_EQ(logLines(kReloadLog).size(), 2u);
}

TEST_F(HostLinkTest, WithoutAKeyRefusedMessagesAreDroppedSilently) {
    start();
    // One text that is no JSON and one well-formed message take the same path: with no key there
    // is nothing to check a signature against, so neither is logged as refused.
    hostPostsText("not json");
    hostPosts(Kind::hostReady, "H1");
    EXPECT_EQ(logLines(kReloadLog).size(), 1u) << "read at start only: no file changed";
    EXPECT_TRUE(sim.logger->withFormat(kRefusedLog).empty());
}

TEST_F(HostLinkTest, AConfigurationThatDoesNotDecodeKeepsThePreviousOne) {
    prepareReachableHost();
    auto config = Testing::everythingEnabled();
    writeConfig(config);
    start();
    // Decoding fails in two ways here: the first text is complete JSON but an array instead of an
    // object, the second is an object cut off in the middle.
    for (const char* text : {"[1, 2]", "{\"isEnabled\": tru"}) {
        writeConfigText(text);
        hostPosts(Kind::configChanged, "C");
        EXPECT_EQ(delegate->store().config(), config) << text;
    }
    // Here the read itself is set to fail, where the texts above could be read but not decoded.
    // The store must hold on to its last good configuration in this case too.
    sim.fileSystem->setFailing(Sim::SimFileSystem::Query::read,
                               sharedDirectory() + std::string(Contract::configFileName));
    hostPosts(Kind::configChanged, "C2");
    EXPECT_EQ(delegate->store().config(), config);
}

// The menu then comes from the last configuration read, or the defaults: the user hears why,
// once for each version of the file, however often the host's messages have it read again.
TEST_F(HostLinkTest, AConfigurationThatDoesNotReadIsToldOnceForEachVersionOfTheFile) {
    prepareReachableHost();
    writeConfigText("{\"isEnabled\": tru");
    start();
    const std::string path = sharedDirectory() + std::string(Contract::configFileName);
    auto shown = sim.alerts->shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].messageText, "配置文件无法读取");
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // prefix. The reason that follows the colon is left open, and the whole text is printed if the
    // check fails.
    EXPECT_EQ(shown[0].informativeText.rfind(path + " 无法读取：", 0), 0u)
        << shown[0].informativeText;
    EXPECT_NE(shown[0].informativeText.find("Korvane 设置"), std::string::npos);

    hostPosts(Kind::hostReady, "R");
    hostPosts(Kind::configChanged, "C");
    EXPECT_EQ(sim.alerts->shown().size(), 1u);

    writeConfigText("[1, 2]");
    hostPosts(Kind::configChanged, "C2");
    EXPECT_EQ(sim.alerts->shown().size(), 2u);

    // Repaired, then broken again as it was: that is news again. (Each read waits out the
    // interval since the last one.)
    auto config = Testing::everythingEnabled();
    writeConfig(config);
    sim.mainQueue->advanceBy(FinderHostLink::rereadInterval);
    hostPosts(Kind::configChanged, "C3");
    EXPECT_EQ(delegate->store().config(), config);
    // This is the same text the user was told about at C2. The good version read in between makes
    // it count as new, so comparing the contents with the last broken ones would wrongly keep
    // quiet.
    writeConfigText("[1, 2]");
    sim.mainQueue->advanceBy(FinderHostLink::rereadInterval);
    hostPosts(Kind::configChanged, "C4");
    EXPECT_EQ(sim.alerts->shown().size(), 3u);
    EXPECT_EQ(delegate->store().config(), config);

    // No file yet is the state before the host first runs, not worth a word.
    sim.fileSystem->remove(path);
    sim.mainQueue->advanceBy(FinderHostLink::rereadInterval);
    hostPosts(Kind::configChanged, "C5");
    EXPECT_EQ(sim.alerts->shown().size(), 3u);
}

TEST_F(HostLinkTest, SendsASignedClickAndAMatchingAckEndsTheWait) {
    prepareReachableHost();
    start();
    const auto payload = deletePayload({"/w/a.txt", "/w/b"});
    const auto id = click(payload);
    ASSERT_FALSE(id.empty());

    const auto sent = requests().back();
    EXPECT_EQ(sent.kind, Kind::click);
    EXPECT_EQ(sent.payload, payload);
    EXPECT_EQ(sent.timestampMs, sim.clock->nowMs());
    // Parsing and printing again gives the canonical form, so the two are equal only if the id was
    // canonical when it was sent. The host's answer is matched by this text.
    EXPECT_EQ(FinderMenuKit::UUID::parse(id)->uuidString(), id) << "upper-case canonical text";
    // No value is the good result: validate() returns what is wrong with a message. The last
    // argument is the allowed distance in time, 60000 ms.
    EXPECT_EQ(FinderMenuKit::FinderMessageSigning::validate(sent, Testing::kKey, sim.clock->nowMs(),
                                                            60000),
              std::nullopt);
    EXPECT_THAT(logLines("发送点击 %{public}s 选中 %ld 项"),
                ElementsAre("发送点击 delete 选中 2 项"));
    EXPECT_EQ(link().pendingAckID(), id);

    // The answer comes 1000 ms into a wait of 3000 ms. The 10 s that follow go well past the
    // time-out and show that its alert was really called off.
    sim.mainQueue->advanceBy(1000ms);
    hostPosts(Kind::ack, id);
    EXPECT_EQ(link().pendingAckID(), std::nullopt);
    sim.mainQueue->advanceBy(10s);
    EXPECT_TRUE(sim.alerts->shown().empty());
}

TEST_F(HostLinkTest, WithoutAValidAckInTimeTheUserIsTold) {
    prepareReachableHost();
    start();
    struct Case {
        const char* name;
        std::function<void(HostLinkTest&, const std::string& id)> answer;
    };
    // The cases share one running link, so alerts pile up from case to case and are compared with
    // a running total. Each case must also leave no wait behind, or the next click would begin by
    // replacing it.
    const Case cases[] = {
        {"no answer", [](HostLinkTest&, const std::string&) {}},
        {"an ack for another click",
         [](HostLinkTest& t, const std::string&) { t.hostPosts(Kind::ack, "OTHER"); }},
        {"an ack stamped more than a minute back",
         [](HostLinkTest& t, const std::string& id) {
             // 61000 ms is one second beyond the 60000 ms a stamp may lie back, so the right id
             // and the right key do not save this ack.
             t.hostPosts(Kind::ack, id, t.sim.clock->nowMs() - 61000);
         }},
        {"an ack under another key",
         [](HostLinkTest& t, const std::string& id) {
             t.hostPosts(Kind::ack, id, std::nullopt, "another key");
         }},
        {"other kinds with the click's id",
         [](HostLinkTest& t, const std::string& id) {
             // These messages carry the right id and a good signature, but only an ack may end the
             // wait. A link that compared ids alone would fail here.
             t.hostPosts(Kind::hostReady, id);
             t.hostPosts(Kind::configChanged, id);
             t.hostPosts(Kind::click, id);
         }},
    };
    std::size_t alerts = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto id = click();
        c.answer(*this, id);
        EXPECT_EQ(link().pendingAckID(), id);
        // The two steps enclose the time-out of 3000 ms: nothing may show after 2999 ms, and the
        // alert must be there 1 ms later. Changing ackTimeout means changing these numbers as
        // well.
        sim.mainQueue->advanceBy(2999ms);
        EXPECT_EQ(sim.alerts->shown().size(), alerts);
        sim.mainQueue->advanceBy(1ms);
        ASSERT_EQ(sim.alerts->shown().size(), ++alerts);
        const auto alert = sim.alerts->shown().back();
        EXPECT_EQ(alert.messageText, kNoAnswer);
        EXPECT_EQ(alert.informativeText,
                  "主程序正在运行但没有回应。请退出Korvane后重新打开，再试一次。");
        EXPECT_THAT(alert.buttons, ElementsAre("好"));
        EXPECT_TRUE(alert.isWarning);
        EXPECT_EQ(link().pendingAckID(), std::nullopt);
    }
    // Every alert brings the application forward once, so after all the cases the activations
    // equal the alerts.
    EXPECT_EQ(sim.alerts->activationCount(), alerts);
}

TEST_F(HostLinkTest, ASecondClickReplacesTheWaitForTheFirst) {
    prepareReachableHost();
    start();
    const auto first = click();
    // The first click would time out at 3000 ms. The second, sent at 2000 ms, moves the end of the
    // wait to 5000 ms, so at 3500 ms nothing may have been shown.
    sim.mainQueue->advanceBy(2000ms);
    const auto second = click();
    sim.mainQueue->advanceBy(1500ms);  // past the first click's time-out
    EXPECT_TRUE(sim.alerts->shown().empty());

    // This ack is valid but names a click that no longer waits. It must leave the second click's
    // wait alone, otherwise a late answer would hide that the newer click got none.
    hostPosts(Kind::ack, first);
    EXPECT_EQ(link().pendingAckID(), second);
    hostPosts(Kind::ack, second);
    sim.mainQueue->advanceBy(10s);
    EXPECT_TRUE(sim.alerts->shown().empty());
}

TEST_F(HostLinkTest, AnAckAfterTheTimeOutAlertChangesNothing) {
    prepareReachableHost();
    start();
    const auto id = click();
    sim.mainQueue->advanceBy(3s);
    ASSERT_EQ(alertTitles(), std::vector<std::string>{kNoAnswer});
    // The signature is still good, so the late ack is not logged as refused. It finds no wait to
    // end and is dropped without a word.
    hostPosts(Kind::ack, id);
    sim.mainQueue->advanceBy(10s);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{kNoAnswer});
    EXPECT_TRUE(sim.logger->withFormat(kRefusedLog).empty());
}

TEST_F(HostLinkTest, AnAckHandledAfterTheTimeOutFiredButBeforeItsAlertRanEndsTheWaitQuietly) {
    prepareReachableHost();
    start();
    std::vector<std::pair<ClickOutcome, std::size_t>> reported;
    // The observer notes how many jobs are queued when the outcome arrives. A count of 1 proves
    // that the time-out had already fired and that its alert was next in line, which is the very
    // order this test is about.
    link().observeClickOutcomes([&](ClickOutcome outcome) {
        reported.push_back({outcome, sim.mainQueue->pendingCount()});
    });
    const auto id = click();
    sim.mainQueue->advanceBy(2999ms);
    // The ack is delivered a moment before the time-out is due; its handling is queued behind
    // the delivery. Then the time-out fires and queues its alert behind that handling.
    sim.distributedCenter->post(Contract::eventNotificationName, hostMessage(Kind::ack, id));
    // Setting the clock by hand runs nothing. Both the queued delivery and the time-out, now due
    // at 3000 ms, are therefore still outstanding when the queue starts to run.
    sim.clock->setNowMs(sim.clock->nowMs() + 1);
    sim.mainQueue->runUntilIdle();

    EXPECT_TRUE(sim.alerts->shown().empty());
    const std::vector<std::pair<ClickOutcome, std::size_t>> expected = {
        {ClickOutcome::acknowledged, 1u}};  // the time-out's alert job was waiting
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(link().pendingAckID(), std::nullopt);
}

TEST_F(HostLinkTest, AKeyFileDeletedWhileRunningCountsFromTheNextMessage) {
    prepareReachableHost();
    start();
    deleteKey();
    ASSERT_FALSE(click().empty()) << "the key in memory still serves until the next reload";
    hostPosts(Kind::configChanged, "C");
    EXPECT_TRUE(click().empty());
    // The one request is the click sent while the key was still in memory; the click after the
    // reload added none.
    EXPECT_EQ(requests().size(), 1u);
    // The host still runs, so it is not started again; the user learns why nothing happened.
    EXPECT_TRUE(sim.workspace->launches().empty());
    EXPECT_EQ(alertTitles(), std::vector<std::string>{kNoKey});
    EXPECT_THAT(logLines(kReloadLog).back(), "重读共享文件：密钥 0 字节");
}

// How often each shared file has been read.
struct Reads {
    std::size_t key = 0;
    std::size_t config = 0;
    bool operator==(const Reads&) const = default;
};
// GoogleTest prints a value through this operator when a comparison fails, so a wrong count reads
// as "key 1, config 0" and not as raw bytes.
std::ostream& operator<<(std::ostream& out, const Reads& reads) {
    return out << "key " << reads.key << ", config " << reads.config;
}

// Both files exist before the link starts, so the reads made at the start come before any count a
// test takes. Tests compare differences, never totals.
class SharedFileRereadTest : public HostLinkTest {
  protected:
    void SetUp() override {
        prepareReachableHost();
        writeConfig(Testing::everythingEnabled());
        start();
    }
    Reads reads() const {
        return {
            sim.fileSystem->readCount(sharedDirectory() + std::string(Contract::keyFileName)),
            sim.fileSystem->readCount(sharedDirectory() + std::string(Contract::configFileName))};
    }
    Reads readsSince(const Reads& before) const {
        const auto now = reads();
        return {now.key - before.key, now.config - before.config};
    }
};

TEST_F(SharedFileRereadTest, FilesAreReadAgainOnlyWhenTheyChangedWhateverTheMessage) {
    auto before = reads();
    const auto reloadLines = logLines(kReloadLog).size();
    hostPosts(Kind::ack, click());
    EXPECT_EQ(link().pendingAckID(), std::nullopt);
    EXPECT_EQ(readsSince(before), (Reads{0, 0})) << "an ack with the files as they were";
    EXPECT_EQ(logLines(kReloadLog).size(), reloadLines);

    before = reads();
    hostPostsText("not json");
    EXPECT_EQ(readsSince(before), (Reads{0, 0})) << "any text, with the files as they were";
    writeConfigText("{}");
    hostPostsText("not json");
    EXPECT_EQ(readsSince(before), (Reads{0, 1})) << "any text, with the configuration changed";

    // A message that announces files, even a valid one, reads none that did not change.
    sim.mainQueue->advanceBy(FinderHostLink::rereadInterval);
    for (const auto kind : {Kind::hostReady, Kind::configChanged}) {
        before = reads();
        hostPosts(kind, "H");
        EXPECT_EQ(readsSince(before), (Reads{0, 0})) << rawValue(kind);
    }

    // A configuration changed under an ack is read once the ack is handled.
    const auto id = click();
    auto fewer = Testing::everythingEnabled();
    fewer.isEnabled = false;
    writeConfig(fewer);
    before = reads();
    // The texts posted earlier in this test were refused and logged, so only a count taken here
    // can show that the ack added no refusal.
    const auto refusals = sim.logger->withFormat(kRefusedLog).size();
    hostPosts(Kind::ack, id);
    EXPECT_EQ(link().pendingAckID(), std::nullopt);
    EXPECT_EQ(readsSince(before), (Reads{0, 1}));
    EXPECT_EQ(delegate->store().config(), fewer);
    EXPECT_EQ(sim.logger->withFormat(kRefusedLog).size(), refusals);

    // A new key from the host is read at its hostReady.
    sim.mainQueue->advanceBy(FinderHostLink::rereadInterval);
    writeKey("a key the host has just written");
    before = reads();
    // The message is sealed with the new key, and only the key file is read for it: the
    // configuration has not changed since the ack brought it in, so its count stays at 0.
    hostPosts(Kind::hostReady, "H", std::nullopt, "a key the host has just written");
    EXPECT_EQ(readsSince(before), (Reads{1, 0}));
}

// Any program on the bus can post unsigned hostReady messages in a loop. They must cost the
// click that waits neither its answer nor file reads, and the log one line per second.
TEST_F(SharedFileRereadTest, AFloodOfUnsignedMessagesReadsNothingAndTheAckStillEndsTheWait) {
    constexpr int kFlood = 10'000;
    const auto id = click();
    const auto before = reads();
    // The text is built once and posted directly, without running the queue in between. All 10,000
    // copies are thus outstanding before the real ack is posted, which is the worst position for
    // it.
    const std::string forged = hostMessage(Kind::hostReady, "F", std::nullopt, "not the key");
    for (int i = 0; i < kFlood; ++i)
        sim.distributedCenter->post(Contract::eventNotificationName, forged);
    hostPosts(Kind::ack, id);
    EXPECT_EQ(link().pendingAckID(), std::nullopt);
    EXPECT_EQ(readsSince(before), (Reads{0, 0}));
    EXPECT_EQ(sim.logger->withFormat(kRefusedLog).size(), 1u);
    // The first refusal is logged at once and starts the interval of one second. When it ends, the
    // remaining 10,000 - 1 = 9,999 are reported in a single line.
    sim.mainQueue->advanceBy(FinderHostLink::refusalLogInterval);
    EXPECT_THAT(logLines("另有 %ld 条验签不过的消息已丢弃，未逐条记录"),
                ElementsAre("另有 9999 条验签不过的消息已丢弃，未逐条记录"));
    EXPECT_TRUE(sim.alerts->shown().empty());
}

// A configuration rewritten over and over while messages come: read at most once per interval,
// and its last version is the one the menu gets.
TEST_F(SharedFileRereadTest, RereadsOfAFileThatKeepsChangingAreSpacedAndEndOnItsLastVersion) {
    sim.mainQueue->advanceBy(FinderHostLink::rereadInterval);
    const auto before = reads();
    auto last = Testing::everythingEnabled();
    // No time passes in this loop, so all 50 versions fall into one interval. "App 0" is read at
    // once, the other 49 messages only ask for another read, and that read finds "App 49".
    for (int i = 0; i < 50; ++i) {
        last.apps = {Testing::app("App " + std::to_string(i), "/Applications/A.app")};
        writeConfig(last);
        hostPostsText("not json");
    }
    EXPECT_EQ(readsSince(before), (Reads{0, 1})) << "the first at once, the rest wait";
    sim.mainQueue->advanceBy(FinderHostLink::rereadInterval);
    EXPECT_EQ(readsSince(before), (Reads{0, 2})) << "one more for all that came meanwhile";
    EXPECT_EQ(delegate->store().config(), last);
    sim.mainQueue->advanceBy(FinderHostLink::rereadInterval * 10);
    EXPECT_EQ(readsSince(before), (Reads{0, 2})) << "nothing changed since";
}

TEST_F(SharedFileRereadTest, AnAckSealedWithAKeyReplacedSinceItWasReadStillEndsTheWait) {
    const auto id = click();
    const std::string newKey = "a key the host has just written";
    writeKey(newKey);
    // The link still holds the old key in memory, under which this ack does not validate. It must
    // pick up the changed key file before it gives up on the message, or the user would be told of
    // a missing answer that did arrive.
    hostPosts(Kind::ack, id, std::nullopt, newKey);
    EXPECT_EQ(link().pendingAckID(), std::nullopt);
    EXPECT_TRUE(sim.logger->withFormat(kRefusedLog).empty());
    sim.mainQueue->advanceBy(10s);
    EXPECT_TRUE(sim.alerts->shown().empty());

    // The next click is sealed with the new key.
    click();
    EXPECT_EQ(FinderMenuKit::FinderMessageSigning::validate(requests().back(), newKey,
                                                            sim.clock->nowMs(), 60000),
              std::nullopt);
}

TEST_F(SharedFileRereadTest, AKeyFileDeletedCountsFromTheNextAckToo) {
    const auto id = click();
    deleteKey();
    // Two things must happen for this one ack: it is accepted under the key still in memory, and
    // the deletion then takes effect. Dropping the key first would leave the click waiting until
    // its time-out.
    hostPosts(Kind::ack, id);
    EXPECT_EQ(link().pendingAckID(), std::nullopt) << "sealed with the key the click went out with";
    EXPECT_TRUE(click().empty());
    EXPECT_EQ(alertTitles(), std::vector<std::string>{kNoKey});
}

TEST_F(HostLinkTest, WithoutAKeyAClickOnlyLaunchesTheStoppedHostQuietly) {
    installHost();
    start();
    EXPECT_TRUE(click().empty());
    const auto launches = sim.workspace->launches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].application, Testing::folder("/Applications/Korvane.app"));
    // The whole environment is compared, so an additional variable would fail the test just as a
    // missing one would.
    const std::map<std::string, std::string> quiet = {{"KV_FINDER_LAUNCH", "1"}};
    EXPECT_EQ(launches[0].environment, quiet);
    EXPECT_TRUE(sim.alerts->shown().empty());
    // No request went out, so there is no acknowledgement to wait for. A timer started all the
    // same would later accuse a host that was never asked.
    EXPECT_EQ(sim.mainQueue->pendingCount(), 0u) << "no time-out is waiting";
}

TEST_F(HostLinkTest, WithoutAKeyARunningHostIsNotLaunchedAgainAndTheUserIsTold) {
    installHost();
    // The running host is the only difference from the previous test. Starting it again would not
    // produce a key, so the click ends with an alert and an error in the log.
    setHostRunning(true);
    start();
    EXPECT_TRUE(click().empty());
    EXPECT_TRUE(sim.workspace->launches().empty());
    const auto shown = sim.alerts->shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].messageText, kNoKey);
    EXPECT_EQ(shown[0].informativeText,
              "Korvane在运行，但还没有可用的密钥，这次点击没有发出。请稍后再试。");
    const auto records = sim.logger->withFormat(kNoKeyLog);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message,
              "没有密钥，点击 delete 没有发出：Korvane在运行，但共享目录中没有它的密钥");
    EXPECT_EQ(records[0].level, LogLevel::error);
    EXPECT_EQ(sim.mainQueue->pendingCount(), 0u) << "no time-out is waiting";
}

TEST_F(HostLinkTest, AKeyAndNoInstalledHostSayOnlyThatItCannotBeFound) {
    writeKey(Testing::kKey);
    start();
    std::vector<std::string> seenWhileShown;
    // The titles are collected as each alert opens, beside the list read afterwards. Both must
    // hold kNotFound alone, with no kNotRunning before or after it.
    sim.alerts->setWhileShown(
        [&](const AlertSpec& alert) { seenWhileShown.push_back(alert.messageText); });
    EXPECT_TRUE(click().empty());
    const auto shown = sim.alerts->shown();
    ASSERT_EQ(shown.size(), 1u) << "nothing was started, so nothing says it was";
    EXPECT_EQ(shown[0].messageText, kNotFound);
    EXPECT_EQ(shown[0].informativeText, "访达扩展属于「Korvane」App，请确认它还在「应用程序」里。");
    EXPECT_EQ(seenWhileShown, std::vector<std::string>{kNotFound});
    EXPECT_TRUE(sim.workspace->launches().empty());
}

TEST_F(HostLinkTest, AnAlertEndsTheWaitOfAnEarlierClick) {
    prepareReachableHost();
    start();
    click();
    // The second click finds the host stopped and brings its own alert. The first click's wait
    // must end with it, or its time-out would add a second alert about the same stopped host.
    setHostRunning(false);
    EXPECT_TRUE(click().empty());
    EXPECT_EQ(link().pendingAckID(), std::nullopt);
    sim.mainQueue->advanceBy(10s);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{kNotRunning});
}

TEST_F(HostLinkTest, ALaunchThatFailsOnThePlatformThreadIsLoggedThenShown) {
    installHost();
    writeKey(Testing::kKey);
    start();
    click();
    ASSERT_EQ(alertTitles(), std::vector<std::string>{kNotRunning});
    // The failure is reported away from the main thread. The log line may be written there at
    // once, but the alert has to be queued, which is why it is missing until the queue runs.
    sim.workspace->completeLaunches("The application is damaged.");
    EXPECT_THAT(logLines("拉起主程序失败：%{public}s"),
                ElementsAre("拉起主程序失败：The application is damaged."));
    EXPECT_EQ(alertTitles().size(), 1u) << "the alert waits for the main thread";
    sim.mainQueue->runUntilIdle();
    const auto shown = sim.alerts->shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].messageText, kCannotLaunch);
    EXPECT_EQ(shown[1].informativeText, "The application is damaged.");

    // A launch that succeeds says nothing.
    click();
    sim.workspace->completeLaunches(std::nullopt);
    sim.mainQueue->runUntilIdle();
    // The count goes from 2 to 3 because the second click again finds the host stopped and shows
    // kNotRunning. The successful launch itself adds nothing.
    EXPECT_EQ(alertTitles().size(), 3u);
}

TEST_F(HostLinkTest, AClickThatCannotBeEncodedIsDroppedWithALogLine) {
    prepareReachableHost();
    start();
    // In UTF-8 the byte E9 must be followed by two continuation bytes. Here the path ends after
    // it, so it has no valid text form. The click must fail before a wait is started, since
    // nothing was sent that could be answered.
    EXPECT_TRUE(click(deletePayload({"/w/caf\xe9"})).empty());
    EXPECT_EQ(link().pendingAckID(), std::nullopt);
    EXPECT_EQ(sim.mainQueue->pendingCount(), 0u);
    const auto lines = logLines("无法编码点击消息 %{public}s（选中 %ld 项），已丢弃");
    EXPECT_THAT(lines, ElementsAre("无法编码点击消息 delete（选中 1 项），已丢弃"));
    const auto shown = sim.alerts->shown();
    ASSERT_EQ(shown.size(), 1u) << "the user learns why nothing happens";
    EXPECT_EQ(shown[0].messageText, "无法发送这次点击");
    EXPECT_EQ(shown[0].informativeText, "有选中项目的名称不是有效的UTF-8文本，无法发给Korvane。");
}

TEST_F(HostLinkTest, AnAlertShowsTextThatIsNotUTF8WithItsBadBytesReplaced) {
    installHost();
    writeKey(Testing::kKey);
    start();
    // The escape ends before the K, which is no hex digit, so this is the single byte FF, never
    // valid in UTF-8. It shows that button texts are repaired as well as the message.
    sim.localization->translate("好", "O\xffK");
    click();
    sim.workspace->completeLaunches("cannot run /opt/caf\xe9/korvane");
    sim.mainQueue->runUntilIdle();
    const auto shown = sim.alerts->shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].messageText, kCannotLaunch);
    EXPECT_EQ(shown[1].informativeText, "cannot run /opt/caf\uFFFD/korvane");
    EXPECT_THAT(shown[1].buttons, ElementsAre("O\uFFFDK"));
    // The log keeps the bytes as they were: the system log takes any.
    EXPECT_THAT(logLines("拉起主程序失败：%{public}s"),
                ElementsAre("拉起主程序失败：cannot run /opt/caf\xe9/korvane"));
}

TEST_F(HostLinkTest, AlertTextsGoThroughTheTranslations) {
    sim.localization->translate(kNotFound, "Korvane not found");
    sim.localization->translate("好", "OK");
    writeKey(Testing::kKey);
    start();
    click();
    const auto shown = sim.alerts->shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].messageText, "Korvane not found");
    EXPECT_THAT(shown[0].buttons, ElementsAre("OK"));
}

// How each click ends, as the link reports it: once, and after the alerts it brought.
class ClickOutcomeTest;
// The functions are plain pointers, so the lambdas in the table cannot capture anything and get
// the fixture as an argument. `prepare` runs before the link starts, `act` after it, and `alerts`
// is the number expected both when the outcome comes and at the end.
struct OutcomeCase {
    const char* name;
    void (*prepare)(Testing::ExtensionFixture&);
    void (*act)(ClickOutcomeTest&);
    ClickOutcome outcome;
    std::size_t alerts;
};

class ClickOutcomeTest : public HostLinkTest, public ::testing::WithParamInterface<OutcomeCase> {
  public:
    using HostLinkTest::click;
    using HostLinkTest::link;

    // Each outcome with the number of alerts shown when it came.
    std::vector<std::pair<ClickOutcome, std::size_t>> reported;

  protected:
    // The files and the host's state must be in place before the start, which reads them. The
    // observer follows the start and precedes any click, because it hears only of later ones.
    void SetUp() override {
        GetParam().prepare(*this);
        start();
        link().observeClickOutcomes([this](ClickOutcome outcome) {
            // Counting the alerts at this moment pins the order: an outcome reported ahead of its
            // alert would record 0 where the table expects 1.
            reported.push_back({outcome, sim.alerts->shown().size()});
        });
    }
};

void launchesWell(ClickOutcomeTest& t) {
    EXPECT_TRUE(t.reported.empty()) << "not before the platform reports the launch";
    t.sim.workspace->completeLaunches(std::nullopt);
    t.sim.mainQueue->runUntilIdle();
}

// The rows differ in whether there is a key and whether the host is installed and running. With a
// key and a stopped host the user is told that the click was lost, hence 1 alert; without a key
// the same launch is silent, hence 0.
const OutcomeCase outcomeCases[] = {
    {"acknowledged", [](Testing::ExtensionFixture& f) { f.prepareReachableHost(); },
     [](ClickOutcomeTest& t) { t.hostPosts(Kind::ack, t.click()); }, ClickOutcome::acknowledged, 0},
    {"noAnswer", [](Testing::ExtensionFixture& f) { f.prepareReachableHost(); },
     [](ClickOutcomeTest& t) {
         t.click();
         t.sim.mainQueue->advanceBy(2999ms);
         EXPECT_TRUE(t.reported.empty());
         t.sim.mainQueue->advanceBy(1ms);
     },
     ClickOutcome::timedOut, 1},
    {"noMessageForm", [](Testing::ExtensionFixture& f) { f.prepareReachableHost(); },
     [](ClickOutcomeTest& t) { t.click(deletePayload({"/w/caf\xe9"})); }, ClickOutcome::nothingToDo,
     1},
    {"launchEntry", [](Testing::ExtensionFixture& f) { f.installHost(); },
     [](ClickOutcomeTest& t) {
         // launchHost() is called directly, not through a click, so it has to be put on the main
         // queue here, as click() does for sendClick().
         t.sim.mainQueue->post([&t] { t.link().launchHost(); });
         t.sim.mainQueue->runUntilIdle();
         launchesWell(t);
     },
     ClickOutcome::launched, 0},
    {"noKey",
     [](Testing::ExtensionFixture& f) {
         f.installHost();
         f.setHostRunning(true);
     },
     [](ClickOutcomeTest& t) { t.click(); }, ClickOutcome::noKey, 1},
    {"noKeyHostStopped", [](Testing::ExtensionFixture& f) { f.installHost(); },
     [](ClickOutcomeTest& t) {
         t.click();
         launchesWell(t);
     },
     ClickOutcome::launched, 0},
    {"hostStopped",
     [](Testing::ExtensionFixture& f) {
         f.installHost();
         f.writeKey(Testing::kKey);
     },
     [](ClickOutcomeTest& t) {
         t.click();
         launchesWell(t);
     },
     ClickOutcome::launched, 1},
    {"notInstalled", [](Testing::ExtensionFixture& f) { f.writeKey(Testing::kKey); },
     [](ClickOutcomeTest& t) { t.click(); }, ClickOutcome::refused, 1},
    {"launchFails", [](Testing::ExtensionFixture& f) { f.installHost(); },
     [](ClickOutcomeTest& t) {
         // There is no key in this row, so only the failed launch brings an alert. With a key
         // there would be two, the first saying that the host was not running.
         t.click();
         t.sim.workspace->completeLaunches("The application is damaged.");
         t.sim.mainQueue->runUntilIdle();
     },
     ClickOutcome::refused, 1},
};

TEST_P(ClickOutcomeTest, EachClickEndsInOneOutcomeAfterItsAlerts) {
    GetParam().act(*this);
    // The extra 10 s let a forgotten time-out fire. It would show up as a second outcome or a
    // further alert, and both are compared exactly below.
    sim.mainQueue->advanceBy(10s);
    const std::vector<std::pair<ClickOutcome, std::size_t>> expected = {
        {GetParam().outcome, GetParam().alerts}};
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(sim.alerts->shown().size(), GetParam().alerts);
}

// The case name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores. A new row needs a unique name of that form.
INSTANTIATE_TEST_SUITE_P(Clicks, ClickOutcomeTest, ::testing::ValuesIn(outcomeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostLinkTest, AClickWhoseWaitANewerClickReplacedEndsWithoutAnAnswer) {
    prepareReachableHost();
    start();
    std::vector<ClickOutcome> reported;
    link().observeClickOutcomes([&](ClickOutcome outcome) { reported.push_back(outcome); });
    const auto first = click();
    EXPECT_TRUE(reported.empty());
    // The first click's outcome comes as soon as it is replaced, without any time passing and
    // without an alert. Its own ack, which arrives later, must not report it a second time.
    const auto second = click();
    EXPECT_EQ(reported, std::vector<ClickOutcome>{ClickOutcome::timedOut});
    hostPosts(Kind::ack, first);
    hostPosts(Kind::ack, second);
    sim.mainQueue->advanceBy(10s);
    EXPECT_EQ(reported,
              (std::vector<ClickOutcome>{ClickOutcome::timedOut, ClickOutcome::acknowledged}));
    EXPECT_TRUE(sim.alerts->shown().empty());
}

}  // namespace
}  // namespace KorvaneFinderSync
