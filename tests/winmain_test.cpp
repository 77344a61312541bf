// WinMain's failure handling: whatever escapes start-up is shown in the error box, and the
// program still returns 0. Built twice: with a broken form description (BROKEN_FORM) and with
// the program's real one.

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "RecordingFrontend.h"
#include "vcl.h"

namespace {

#ifdef BROKEN_FORM
TEST(WinMain, ABrokenFormDescriptionGivesTheErrorBoxAndReturnsZero) {
    RecordingFrontend frontend;
    TApplication application;
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 0);
    EXPECT_EQ(frontend.boxes,
              (std::vector<RecordedBox>{{true, application.Title.str(),
                                         "Form description, line 3: unknown property Colour of "
                                         "TForm1."}}));
}
#else

// A front end whose message loop fails, with an Exception and with anything else.
class FailingLoop : public RecordingFrontend {
public:
    std::function<void()> fail;
    void Run(TForm&) override { fail(); }
};

// The real form's start-up, with a message loop that fails.
TEST(WinMainStartUp, ReportsWhatEscapesTheMessageLoop) {
    struct {
        std::function<void()> fail;
        const char* shown;
    } cases[] = {
        {[] { throw Exception("Petla padla"); }, "Petla padla."},
        // A standard exception's own text; a failed allocation's in words.
        {[] { throw std::runtime_error("not an Exception"); }, "not an Exception."},
        {[] { throw std::bad_alloc(); }, "Out of memory."},
        // Nothing to say: the box is empty.
        {[] { throw 7; }, ""},
    };
    for (auto& c : cases) {
        FailingLoop frontend;
        frontend.fail = c.fail;
        TApplication application;
        EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 0);
        EXPECT_EQ(frontend.boxes,
                  (std::vector<RecordedBox>{{true, application.Title.str(), c.shown}}));
    }
}
#endif

}  // namespace
