// Tests of progress reports, the random generator and the user messages (Progress.h, Random.h, UserMessage.h).
#include "platform/rtl/Progress.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/UserMessage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rtl;

namespace {
struct RecordingSink : ProgressSink {
    std::vector<int64_t> positions;
    // The second argument is dropped, as the tests check positions alone.
    void ProgressChanged(int64_t position, int64_t) override { positions.push_back(position); }
};
} // namespace

TEST(ProgressReporter, CoalescesMillionsOfStepsIntoFewReports) {
    RecordingSink sink;
    ProgressReporter p(&sink, 14'000'000);
    for (int i = 0; i < 14'000'000; ++i) p.Step();
    p.Finish();
    // With at most 102 reports for 14,000,000 steps, one report stands for more than 137,000 steps
    // on average.
    EXPECT_LE(sink.positions.size(), 102u);
    EXPECT_EQ(sink.positions.front(), 0);
    EXPECT_EQ(sink.positions.back(), 14'000'000);
    // Strictly rising positions also show that Finish does not report the last position a second
    // time.
    for (size_t i = 1; i < sink.positions.size(); ++i) EXPECT_GT(sink.positions[i], sink.positions[i - 1]);
}

TEST(ProgressReporter, SmallRunsReportEveryStepAndNullSinksNothing) {
    RecordingSink sink;
    ProgressReporter p(&sink, 3);
    p.Step();
    p.Step();
    p.Step();
    p.Finish();
    // The 0 is reported before any step counts, and Finish adds no second 3 because the third step
    // has already reported it.
    EXPECT_EQ(sink.positions, (std::vector<int64_t>{0, 1, 2, 3}));
    // Without a sink, stepping by 5 and finishing short of the total must simply do nothing; the
    // test passes by getting to its end.
    ProgressReporter none(nullptr, 10);
    none.Step(5);
    none.Finish();
}

TEST(UserMessages, ScriptAnswersAndRecordsThenFallsBackToTheCautiousAnswer) {
    ScriptedMessages script;
    // One answer is queued for three questions: the first takes Yes, and the others get the
    // refusing button of their set, No or Cancel.
    script.Answer(MessageAnswer::Yes);
    EXPECT_EQ(ShowUserMessage("Replace?", "The file has exist, replace? ", MessageButtons::YesNo), MessageAnswer::Yes);
    EXPECT_EQ(ShowUserMessage("Replace?", "again", MessageButtons::YesNo), MessageAnswer::No);
    EXPECT_EQ(ShowUserMessage("Tip!", "x", MessageButtons::OkCancel), MessageAnswer::Cancel);
    // An assertion rather than an expectation, since the lines below index into Shown. Questions
    // without a scripted answer are recorded too.
    ASSERT_EQ(script.Shown.size(), 3u);
    EXPECT_EQ(script.Shown[0].Title, "Replace?");
    EXPECT_EQ(script.Shown[0].Text, "The file has exist, replace? ");
}

TEST(Random, SeededGeneratorRepeatsAndStaysInRange) {
    // Equal seeds give equal sequences only while both generators are called equally often with
    // the same ranges, so the loop draws once from each.
    TRandom a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        int x = a.Next(49);
        EXPECT_EQ(x, b.Next(49));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 49);
    }
    // A range of 0 holds no number below its limit; the answer is 0.
    EXPECT_EQ(a.Next(0), 0);
}
