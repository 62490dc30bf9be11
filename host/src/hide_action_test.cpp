// SPDX-License-Identifier: MIT
// Hiding as the user meets it: what is refused is said, and the worker goes on to the next click.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host/src/action_performer.h"
#include "host/src/action_worker.h"
#include "host/src/testing/fake_desktop.h"
#include "menu_kit/testing/file_text.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::FinderClickPayload;
using Action = FinderClickPayload::Action;
using FinderMenuKit::Testing::readText;
using FinderMenuKit::Testing::TemporaryDirectory;

// Runs hide and unhide clicks through an ActionPerformer on temporary folders, then checks what
// the user was told, what was logged and what the .hidden files hold. The first test calls perform
// directly and looks at a single mixed selection. The second queues three clicks on an
// ActionWorker, so it also shows that they run in order and that a refused one does not stop the
// next.
FinderClickPayload hiding(Action action, std::vector<std::string> paths) {
    FinderClickPayload payload;
    payload.action = action;
    payload.selectedPaths = std::move(paths);
    return payload;
}

class HideActionTest : public ::testing::Test {
  protected:
    TemporaryDirectory temp;
    Testing::FakeDesktop desktop;
    // Initialised from temp and desktop, so it must stay declared after both: members are built in
    // declaration order.
    ActionPerformer performer{{temp / "shared", temp / "home"},
                              desktop,
                              FinderMenuKit::FinderMenuConfig::defaultConfiguration()};
};

TEST_F(HideActionTest, ANameWithALineBreakIsRefusedWithAMessageAndTheRestIsHidden) {
    performer.perform(hiding(Action::setHidden, {temp / "two\nlines", temp / "plain"}));
    ASSERT_EQ(desktop.told.size(), 1u);
    EXPECT_EQ(desktop.told[0], "Did not hide " + (temp / "two\nlines") +
                                   ": its name holds a line break, and listing it would hide "
                                   "other items.");
    EXPECT_EQ(readText(temp / ".hidden"), "plain\n");
    // Both counts refer to the whole selection: of two paths one was refused, which leaves "1 of
    // 2".
    EXPECT_EQ(desktop.logged.back(), "hid 1 of 2 items; refused 1 whose name holds a line break");
}

// A pipe named ".hidden" once held the only worker for good: every later click was acknowledged
// and never carried out.
TEST_F(HideActionTest, APipeInPlaceOfTheListIsReportedAndTheNextClickIsCarriedOut) {
    ASSERT_EQ(::mkdir((temp / "pipe").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((temp / "pipe/.hidden").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((temp / "next").c_str(), 0755), 0);
    {
        // The inner block ends the worker before told and logged are read, so no job can still be
        // adding to them.
        ActionWorker worker;
        worker.enqueue([&] { performer.perform(hiding(Action::setHidden, {temp / "pipe/x"})); });
        worker.enqueue([&] { performer.perform(hiding(Action::unhide, {temp / "pipe/x"})); });
        worker.enqueue([&] { performer.perform(hiding(Action::setHidden, {temp / "next/y"})); });
    }  // the worker finishes its jobs before it goes
    // Two messages from three clicks: hiding and unhiding each fail on the pipe, and the success
    // in "next" tells nothing.
    ASSERT_EQ(desktop.told.size(), 2u);
    for (const auto& message : desktop.told) {
        EXPECT_EQ(message, "Could not change the hidden list in " + (temp / "pipe") + ": " +
                               (temp / "pipe/.hidden") + " is not a regular file");
    }
    EXPECT_EQ(readText(temp / "next/.hidden"), "y\n");
    const std::string refused = " of 1 items; refused 1 in " + (temp / "pipe") + ": " +
                                (temp / "pipe/.hidden") + " is not a regular file";
    // Stops the test here if fewer lines exist, since end() - 3 would otherwise point before the
    // first one.
    ASSERT_GE(desktop.logged.size(), 3u);
    const std::vector<std::string> last(desktop.logged.end() - 3, desktop.logged.end());
    EXPECT_EQ(last, (std::vector<std::string>{"hid 0" + refused, "unhid 0" + refused,
                                              "hid 1 of 1 items"}));
}

}  // namespace
}  // namespace KorvaneHost
