// The leak report's text: small blocks by size class with their count, larger ones by size.
#include "ui/LeakReport.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

TEST(LeakReport, SizeClassesStepBy16AndDoubleTheirStepEveryEightSteps) {
    struct Case {
        std::size_t size;
        SizeClass expected;
    };
    // Sizes sit on both sides of the class edges. The classes are 16 bytes wide up to 124, 32 up
    // to 252, 64 up to 508, 128 up to 1020 and 256 up to 2044; size 0 shares the first.
    const Case cases[] = {
        {0, {1, 12}},         {1, {1, 12}},         {12, {1, 12}},     {13, {13, 28}},
        {28, {13, 28}},       {124, {109, 124}},    {125, {125, 156}}, {252, {221, 252}},
        {253, {253, 316}},    {508, {445, 508}},    {509, {509, 636}}, {1020, {893, 1020}},
        {1021, {1021, 1276}}, {2044, {1789, 2044}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SizeClassOf(c.size), c.expected) << c.size;
}

TEST(LeakReport, GroupsSmallBlocksByClassAndListsLargerOnesOneByOne) {
    EXPECT_EQ(LeakReportText({}), "");
    // 20 and 13 share a class and count as 2. 2044 is the last small size, 2045 the first listed
    // by itself.
    EXPECT_EQ(LeakReportText({20, 8, 13, 5000, 2044, 2045}),
              "An unexpected memory leak has occurred. The unexpected small block leaks are:\r\n"
              "1 - 12 bytes: Unknown x 1\r\n"
              "13 - 28 bytes: Unknown x 2\r\n"
              "1789 - 2044 bytes: Unknown x 1\r\n"
              "\r\n"
              "The sizes of unexpected leaked medium and large blocks are: 5000, 2045");
    // Without small blocks their heading and the blank line drop out.
    EXPECT_EQ(LeakReportText({3000}), "An unexpected memory leak has occurred. The sizes of "
                                      "unexpected leaked medium and large blocks are: 3000");
}

} // namespace
