// SPDX-License-Identifier: MIT
#include "host/src/path_admission.h"

#include <gtest/gtest.h>

#include <climits>

namespace KorvaneHost {
namespace {

TEST(PathAdmissionTest, AbsoluteUTF8WithoutNULAndWithinTheSystemsLimit) {
    const std::string longest = "/" + std::string(PATH_MAX - 2, 'a');  // with its NUL: PATH_MAX
    const std::vector<std::pair<std::string, bool>> table = {
        {"/home/alice/Documents", true},
        {"/tmp/r\xc3\xa9sum\xc3\xa9.txt", true},
        {"/", true},
        {longest, true},
        {longest + "a", false},
        {"", false},
        {"work/victim", false},
        {"./victim", false},
        {std::string("/home/alice\0/x", 14), false},
        {"/tmp/\xff\xfe", false},
        {"/tmp/\xc3", false},
    };
    for (const auto& [path, admitted] : table) {
        EXPECT_EQ(PathAdmission::check(path).ok(), admitted) << PathAdmission::printable(path);
    }
}

TEST(PathAdmissionTest, APathIsShownWithItsUnprintableBytesEscapedAndCutShort) {
    EXPECT_EQ(PathAdmission::printable(std::string("/h\0/x\n\xff\\\xc3\xa9", 10)),
              "/h\\0/x\\x0a\\xff\\x5c\xc3\xa9");
    const std::string shown = PathAdmission::printable("/" + std::string(5000, 'a'));
    EXPECT_LT(shown.size(), 200u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "…");
}

TEST(PathAdmissionTest, EveryPathOfTheClickCountsAndAnEmptyTargetIsNone) {
    FinderMenuKit::FinderClickPayload click;
    click.selectedPaths = {"/a", "/b"};
    click.targetPath = "";
    EXPECT_TRUE(PathAdmission::check(click).ok());
    click.selectedPaths.push_back("c");
    EXPECT_FALSE(PathAdmission::check(click).ok());
    click.selectedPaths.pop_back();
    click.targetPath = "here";
    EXPECT_FALSE(PathAdmission::check(click).ok());
}

}  // namespace
}  // namespace KorvaneHost
