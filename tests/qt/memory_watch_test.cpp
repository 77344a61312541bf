// The memory watch's rules that a run cannot be made to meet on purpose.

#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdlib>

// Qt goes on after a thread of its own could not start, and may then wait for it for ever.
TEST(MemoryWatchDeathTest, AThreadOfQtsThatCouldNotStartEndsTheProgramInItsLine) {
    // Qt runs threads of its own in the test: the child is a new run of it, not a fork. The
    // front end the test started watches memory, as in the program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            qWarning("QThread::start: Thread creation error (Resource temporarily unavailable)");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "Szablony: out of memory\n$");
}
