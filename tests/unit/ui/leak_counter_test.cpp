// The counted heap's scopes: what a platform keeps for itself is not counted, and the program's
// own work that an uncounted loop calls back into is counted again.
#include "ui/LeakCounter.h"

#include <gmock/gmock.h>
#include <memory>

using namespace ui;

namespace {

TEST(LeakCounter, ACountedScopeCountsInsideAnUncountedOneAndOnlyThere) {
    LeakCounter::Start();
    std::unique_ptr<char[]> before(new char[11]);
    std::unique_ptr<char[]> outside, inside, after;
    {
        const LeakCounter::Uncounted platform;
        outside.reset(new char[22]);
        {
            const LeakCounter::Counted program;
            inside.reset(new char[33]);
        }
        after.reset(new char[44]);
    }
    EXPECT_THAT(LeakCounter::Finish(), ::testing::UnorderedElementsAre(11, 33));
}

} // namespace
