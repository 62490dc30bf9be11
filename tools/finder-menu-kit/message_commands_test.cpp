// SPDX-License-Identifier: MIT
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "menu_kit/messaging/current_time.h"
#include "menu_kit/testing/file_text.h"
#include "menu_kit/testing/temporary_directory.h"
#include "tools/finder-menu-kit/testing/tool_run.h"
#include "tools/finder-menu-kit/tool_support.h"

namespace FinderMenuKitTool {
namespace {

namespace fs = std::filesystem;

using FinderMenuKit::Testing::readText;
using FinderMenuKit::Testing::writeText;
using Testing::run;

// Checks the message and keygen commands through run(), passing the message as standard input.
// Each test gets a fresh temporary folder holding a key file with the bytes 00 to 1f, the key
// under which the published example is sealed. Exact output is compared with that example, while
// the tests of age and forgery seal small ack messages with the tool itself and then verify them.
// Exit statuses are checked along with the output, because a refusal and a usage error must stay
// distinct.
class MessageCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string key;
        // The first byte is zero, so code that treated the key as zero-terminated text would get
        // an empty key and fail the comparison with the example.
        for (int i = 0; i < 32; ++i)
            key += static_cast<char>(i);
        writeText(keyFile(), key);
    }
    std::string keyFile() const { return (dir_ / "finder-menu.key").string(); }

    FinderMenuKit::Testing::TemporaryDirectory temporary_;
    // Must stay below temporary_: members are initialized in the order of declaration, and this
    // one reads the folder's path.
    const fs::path dir_ = temporary_.path();
};

// The worked example of the published vectors, sealed under the key 00 01 .. 1f.
const nlohmann::json& workedExample() {
    // Parsed once, on first use, and kept until the program ends, so the returned reference stays
    // valid. at() throws if the file lacks the expected entries.
    static const nlohmann::json example = [] {
        std::ifstream file(std::string(KV_SOURCE_DIR) + "/docs/vectors/messages.json");
        return nlohmann::json::parse(file).at("messages").at(0);
    }();
    return example;
}

// Builds an unsealed message: mac is empty until the seal command fills it in.
std::string ackAt(std::int64_t timestampMs) {
    return R"({"id":"A","kind":"ack","mac":"","timestampMs":)" + std::to_string(timestampMs) + "}";
}

TEST_F(MessageCommands, EncodeContentAndSealPrintExactBytes) {
    const auto& example = workedExample();
    const std::string input = example.at("input");

    // encode and content need no key, so only the sealed result below depends on the key file.
    const auto encoded = run({"message", "encode"}, input);
    EXPECT_EQ(encoded.status, kExitOK);
    EXPECT_EQ(encoded.out, example.at("canonical").get<std::string>());

    const auto content = run({"message", "content"}, input);
    EXPECT_EQ(content.status, kExitOK);
    EXPECT_EQ(content.out, example.at("signedContent").get<std::string>());

    const auto sealed = run({"message", "seal", "--key", keyFile()}, input);
    EXPECT_EQ(sealed.status, kExitOK);
    EXPECT_EQ(sealed.out, example.at("sealed").get<std::string>());
}

TEST_F(MessageCommands, TextThatIsNoMessage) {
    for (const auto& sub : {"encode", "content", "seal"}) {
        Args args = {"message", sub};
        // seal needs its key here; without it the command would stop with a usage error before
        // looking at the text.
        if (std::string(sub) == "seal")
            args.insert(args.end(), {"--key", keyFile()});
        // The kind is spelled "Ack" where ackAt writes "ack". The JSON itself is well formed, so
        // this shows that kinds are matched with their letter case.
        const auto result = run(args, R"({"id":"A","kind":"Ack","mac":"","timestampMs":5})");
        EXPECT_EQ(result.status, kExitRefused) << sub;
        EXPECT_EQ(result.out, "") << sub;
        EXPECT_NE(result.err.find("not a message"), std::string::npos) << sub;
    }
    // verify differs from the other three: it names the problem on standard output.
    const auto verify = run({"message", "verify", "--key", keyFile()}, "{");
    EXPECT_EQ(verify.status, kExitRefused);
    EXPECT_EQ(verify.out, "undecodable\n");
}

TEST_F(MessageCommands, Verify) {
    // The smallest 64-bit value is written as a subtraction because 9223372036854775808 does not
    // fit a signed 64-bit literal.
    const std::string sealed =
        run({"message", "seal", "--key", keyFile()}, ackAt(-9223372036854775807 - 1)).out;
    const std::string sealedAt1000 = run({"message", "seal", "--key", keyFile()}, ackAt(1000)).out;
    std::string forged = sealedAt1000;
    // The searched text is 7 characters long, so this is the first character of the code. Flipping
    // its lowest bit changes the code and nothing else in the message.
    forged[forged.find("\"mac\":\"") + 7] ^= 1;
    struct Case {
        std::string text;
        Args options;
        std::string out;
    };
    // The window includes its edges: for a message stamped 1000, the times 61000 and -59000 are
    // both exactly 60000 away and valid, and one millisecond more is not. A window of -1 expires
    // even a message of age 0. The rows with the extreme timestamp have a true age beyond 64 bits,
    // which must still come out as expired, and an age of 0, which is valid. The last row was
    // never sealed.
    const std::vector<Case> cases = {
        {sealedAt1000, {"--now", "1000"}, "valid\n"},
        {sealedAt1000, {"--now", "61000"}, "valid\n"},
        {sealedAt1000, {"--now", "61001"}, "expired\n"},
        {sealedAt1000, {"--now", "-59000"}, "valid\n"},
        {sealedAt1000, {"--now", "-59001"}, "fromFuture\n"},
        {sealedAt1000, {"--now", "1010", "--window", "9"}, "expired\n"},
        {sealedAt1000, {"--window", "9223372036854775807", "--now", "1"}, "valid\n"},
        {sealedAt1000, {"--now", "1000", "--window", "-1"}, "expired\n"},
        {sealedAt1000, {}, "expired\n"},  // judged by the current time
        {forged, {"--now", "1000"}, "badMAC\n"},
        {sealed, {"--now", "9223372036854775807"}, "expired\n"},
        {sealed, {"--now", "-9223372036854775808"}, "valid\n"},
        {ackAt(1000), {"--now", "1000"}, "badMAC\n"},
    };
    for (const auto& c : cases) {
        Args args = {"message", "verify", "--key", keyFile()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto result = run(args, c.text);
        EXPECT_EQ(result.out, c.out) << c.text;
        // Only valid exits with success; each other verdict is a refusal.
        EXPECT_EQ(result.status, c.out == "valid\n" ? kExitOK : kExitRefused) << c.text;
    }

    // Leaves out --now and --window, so the real clock and the default window are used. The test
    // relies on both runs happening within that window.
    const std::string now =
        run({"message", "seal", "--key", keyFile()}, ackAt(FinderMenuKit::currentTimeMs())).out;
    EXPECT_EQ(run({"message", "verify", "--key", keyFile()}, now).out, "valid\n");
}

TEST_F(MessageCommands, UsageErrors) {
    // The number rows cover a plus sign, trailing text, an empty value and one more than the
    // largest 64-bit integer. Others lack a needed key, give an option to a command that does not
    // take it, or misspell a word.
    const std::vector<Args> usage = {
        {"message"},
        {"message", "sign"},
        {"message", "seal"},
        {"message", "verify", "--now", "5"},
        {"message", "verify", "--key"},
        {"message", "verify", "--key", keyFile(), "--now", "+5"},
        {"message", "verify", "--key", keyFile(), "--now", "5ms"},
        {"message", "verify", "--key", keyFile(), "--now", ""},
        {"message", "verify", "--key", keyFile(), "--window", "9223372036854775808"},
        {"message", "encode", "--key", keyFile()},
        {"message", "seal", "--key", keyFile(), "--now", "5"},
        {"message", "encode", "extra"},
        {"keygen"},
        {"keygen", "a", "b"},
        {"keygen", "a", "--forse"},
    };
    for (const auto& args : usage) {
        // The input is a well-formed message, so the failure can only come from the command line.
        const auto result = run(args, ackAt(5));
        EXPECT_EQ(result.status, kExitUsage) << ::testing::PrintToString(args);
        EXPECT_EQ(result.out, "");
    }
    // A key file that cannot be read is a refusal, since the command line itself is correct.
    const auto missingKey = run({"message", "seal", "--key", (dir_ / "none").string()}, ackAt(5));
    EXPECT_EQ(missingKey.status, kExitRefused);
    EXPECT_EQ(missingKey.out, "");
    EXPECT_EQ(run({"message", "--help"}).status, kExitOK);
}

TEST_F(MessageCommands, KeygenWritesAPrivateKeyOnce) {
    const fs::path key = dir_ / "new.key";
    const mode_t previous = ::umask(0);  // a lax umask must not widen the file's mode
    const auto first = run({"keygen", key.string()});
    ::umask(previous);
    ASSERT_EQ(first.status, kExitOK) << first.err;
    const std::string bytes = readText(key.string());
    EXPECT_EQ(bytes.size(), 32u);
    EXPECT_EQ(fs::status(key).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // The second run must fail, point to --force and leave the first key unchanged.
    const auto again = run({"keygen", key.string()});
    EXPECT_EQ(again.status, kExitRefused);
    EXPECT_NE(again.err.find("--force"), std::string::npos);
    EXPECT_EQ(readText(key.string()), bytes);

    // Widens the old file's mode, so the check after the replacement shows that the new file has
    // its own mode and does not inherit this one.
    fs::permissions(key, fs::perms::all);
    const auto forced = run({"keygen", "--force", key.string()});
    ASSERT_EQ(forced.status, kExitOK) << forced.err;
    const std::string replaced = readText(key.string());
    EXPECT_EQ(replaced.size(), 32u);
    // Two random keys of 32 bytes practically never match, so a difference shows that a new key
    // was written.
    EXPECT_NE(replaced, bytes);
    EXPECT_EQ(fs::status(key).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);

    // --force does not require an existing file.
    EXPECT_EQ(run({"keygen", "--force", (dir_ / "fresh.key").string()}).status, kExitOK);
    EXPECT_EQ(readText((dir_ / "fresh.key").string()).size(), 32u);

    // A key file that another file merely links to is not written through the link.
    const fs::path target = dir_ / "target";
    writeText(target.string(), "keep");
    fs::create_symlink(target, dir_ / "link.key");
    EXPECT_EQ(run({"keygen", (dir_ / "link.key").string()}).status, kExitRefused);
    EXPECT_EQ(readText(target.string()), "keep");

    // In a folder that does not exist, neither direct creation nor the temporary file can succeed,
    // so both ways are refused.
    EXPECT_EQ(run({"keygen", (dir_ / "missing" / "k").string()}).status, kExitRefused);
    EXPECT_EQ(run({"keygen", "--force", (dir_ / "missing" / "k").string()}).status, kExitRefused);
}

}  // namespace
}  // namespace FinderMenuKitTool
