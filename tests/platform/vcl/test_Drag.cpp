// Dragging controls: an automatic drag from a press, targets asked as the pointer enters, moves over and leaves them,
// the cursor saying whether the target accepts, the drop on a target that accepts, and every other ending
// (released over a refusing target, below the threshold, Escape, EndDrag, the target freed) cancelling with
// OnEndDrag told of no target.
#include "ControlTestSupport.h"

#include "platform/backend/null/testing/InputInjector.h"

#include <gtest/gtest.h>

namespace ctltest {
namespace {

// The three controls stand in a row with gaps between them, so a point picks one control or none.
// Expected positions follow from the Left and Top here: root point 70,20 is 10,10 inside Refuses
// (70 - 60, 20 - 10), and 170,30 is 10,20 inside Accepts.
constexpr std::string_view kBoard = R"(object Root: TTestRoot
  Left = 100
  Top = 100
  Width = 300
  Height = 120
  object Source: TTestShape
    Left = 10
    Top = 10
    Width = 20
    Height = 20
  end
  object Refuses: TTestPanel
    Left = 60
    Top = 10
    Width = 80
    Height = 80
  end
  object Accepts: TTestPanel
    Left = 160
    Top = 10
    Width = 80
    Height = 80
  end
end
)";

// Loads the board and makes every drag event write one line to the shared log, so a test can
// compare the whole sequence, order included, with a list. Both panels get the same handlers and
// differ only in the answer they give to OnDragOver.
class DragTest : public ControlTest {
protected:
    void SetUp() override {
        Load(kBoard);
        root()->Show();
        app.pump();
        source = Find<TTestShape>("Source");
        for (const char* name : {"Refuses", "Accepts"}) {
            auto* target = Find<TTestPanel>(name);
            const bool accepts = std::string(name) == "Accepts";
            // The handler outlives this loop, so it captures name by value. The pointer stays
            // valid because it points to a string literal.
            target->OnDragOver = [this, name, accepts](TObject* s, TObject* from, int x, int y, TDragState state,
                                                       bool& accept) {
                // Indexed directly by the TDragState value, so the order of these words has to
                // match the order of the enumerators.
                static const char* states[] = {"enter", "leave", "move"};
                // A line ends in " ?" when the sender is null or the dragged object is not the
                // source. No expected list contains that mark, so either mistake fails the
                // comparison.
                Log().push_back(std::string(states[state]) + " " + name + " " + std::to_string(x) + "," +
                                std::to_string(y) + (from == source && s ? "" : " ?"));
                accept = accepts;
            };
            target->OnDragDrop = [name](TObject*, TObject* from, int x, int y) {
                Log().push_back(std::string("drop ") + name + " " + std::to_string(x) + "," + std::to_string(y) +
                                " from " + static_cast<TComponent*>(from)->Name());
            };
        }
        source->OnStartDrag = [](TObject*, TDragObject*&) { Log().push_back("start"); };
        // A null target is logged as "nothing". The position then is in screen coordinates, while
        // with a target it is relative to that target: releasing at root point 70,20 over Refuses
        // gives "end nothing 170,120", and a drop on Accepts gives "end Accepts 15,25".
        source->OnEndDrag = [](TObject*, TObject* target, int x, int y) {
            Log().push_back("end " + (target ? static_cast<TComponent*>(target)->Name() : std::string("nothing")) +
                            " " + std::to_string(x) + "," + std::to_string(y));
        };
        source->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) { Log().push_back("down"); };
        Log().clear();
    }

public:
    // The log without the crossings of the mouse and the paints.
    static Lines DragLog() {
        Lines out;
        for (const std::string& l : Log())
            if (l.rfind("mouse-", 0) != 0 && l.rfind("paint", 0) != 0) out.push_back(l);
        return out;
    }
    int CursorId() const { return const_cast<DragTest*>(this)->app.backend().CursorShape(); }
    // Turns a cursor name into the number that CursorId reports, so the two can be compared
    // without handles.
    static int Id(const char* idc) { return wm::SystemCursorId(wm::LoadCursor(nullptr, idc)); }
    TPoint At(int x, int y) const { return {100 + x, 100 + y}; } // the root is frameless at 100, 100

    TTestShape* source = nullptr;
    wm::testing::InputInjector input{app};
};

TEST_F(DragTest, AnAutomaticDragAsksTheTargetsOnItsWayAndDropsOnTheOneThatAccepts) {
    // In automatic mode the press itself begins the drag, so no BeginDrag call follows and
    // OnMouseDown does not fire, which is why "down" is missing from the expected log.
    source->SetDragMode(dmAutomatic);
    input.moveTo(At(15, 15));
    input.press();
    EXPECT_TRUE(source->Dragging());
    input.moveTo(At(70, 20));
    EXPECT_EQ(CursorId(), Id(wm::IDC_NO)) << "over a target that refuses";
    // One move crosses from one panel to the other. Refuses is told of the leave at the new
    // pointer position, which lies outside it: 170 - 60 = 110 and 30 - 10 = 20. Accepts is entered
    // after that.
    input.moveTo(At(170, 30));
    EXPECT_EQ(CursorId(), Id(wm::IDC_ARROW)) << "the drag cursor over one that accepts";
    // Still inside Accepts, so this gives a "move" and not a second "enter". The release then
    // drops at the same place, 175 - 160 = 15 and 35 - 10 = 25.
    input.moveTo(At(175, 35));
    input.release();
    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(DragLog(), (Lines{"start", "enter Refuses 10,10", "leave Refuses 110,20", "enter Accepts 10,20",
                                "move Accepts 15,25", "drop Accepts 15,25 from Source", "end Accepts 15,25"}))
        << "the press became the drag, not a mouse-down";
    EXPECT_EQ(wm::GetCapture(), nullptr);
}

// A control dragged as a dock client runs the same drag; its start and end are the dock events, not the drag ones.
TEST_F(DragTest, ADockDragTellsItsSourceOfItsStartAndEndByTheDockEvents) {
    source->DragKind = dkDock;
    source->SetDragMode(dmAutomatic);
    // The handlers for OnStartDrag and OnEndDrag from SetUp stay in place, so a plain "start" or
    // "end" in the log would show that the wrong events fired. The question mark would show a drag
    // object that was already set on entry.
    source->OnStartDock = [](TObject*, TDragDockObject*& DragObject) {
        Log().push_back(DragObject ? "start dock ?" : "start dock");
    };
    source->OnEndDock = [](TObject*, TObject* target, int x, int y) {
        Log().push_back("end dock " + (target ? static_cast<TComponent*>(target)->Name() : std::string("nothing")) +
                        " " + std::to_string(x) + "," + std::to_string(y));
    };
    input.moveTo(At(15, 15));
    input.press();
    EXPECT_TRUE(source->Dragging());
    input.moveTo(At(170, 30));
    input.moveTo(At(175, 35));
    input.release();
    EXPECT_EQ(DragLog(), (Lines{"start dock", "enter Accepts 10,20", "move Accepts 15,25",
                                "drop Accepts 15,25 from Source", "end dock Accepts 15,25"}));
    // Cancelled, it ends with no target.
    Log().clear();
    // The second run is released over the panel that refuses. The pointer has not moved since it
    // entered, so the leave repeats 10,10, and the end gives the screen position 170,120.
    input.moveTo(At(15, 15));
    input.press();
    input.moveTo(At(70, 20));
    input.release();
    EXPECT_EQ(DragLog(),
              (Lines{"start dock", "enter Refuses 10,10", "leave Refuses 10,10", "end dock nothing 170,120"}));
}

TEST_F(DragTest, EveryOtherEndingCancelsAndTellsTheSourceOfNoTarget) {
    // Each case acts on a drag that has already begun and lists the full log it must leave. Where
    // immediate is false the drag waits for the threshold.
    struct Case {
        const char* what;
        bool immediate;
        std::function<void(DragTest&)> act;
        Lines log;
    } cases[] = {
        {"released over a target that refuses",
         true,
         [](DragTest& t) {
             t.input.moveTo(t.At(70, 20));
             t.input.release();
         },
         {"down", "start", "enter Refuses 10,10", "leave Refuses 10,10", "end nothing 170,120"}},
        {"released before it moved the threshold",
         false,
         [](DragTest& t) {
             t.input.moveTo(t.At(17, 17));
             t.input.release();
         },
         {"down", "start", "end nothing 117,117"}},
        {"Escape",
         true,
         [](DragTest& t) {
             t.input.moveTo(t.At(170, 20));
             t.input.tap(wm::VK_ESCAPE);
             t.input.release();
         },
         {"down", "start", "enter Accepts 10,10", "leave Accepts 10,10", "end nothing 270,120"}},
        {"EndDrag without a drop",
         true,
         [](DragTest& t) {
             t.input.moveTo(t.At(170, 20));
             t.source->EndDrag(false);
             t.input.release();
         },
         {"down", "start", "enter Accepts 10,10", "leave Accepts 10,10", "end nothing 270,120"}},
        {"EndDrag with a drop",
         true,
         [](DragTest& t) {
             t.input.moveTo(t.At(170, 20));
             t.source->EndDrag(true);
             t.input.release();
         },
         {"down", "start", "enter Accepts 10,10", "drop Accepts 10,10 from Source", "end Accepts 10,10"}},
    };
    // The cases share one fixture, so each starts by emptying the log and bringing the pointer
    // back over the source. A drag left running by one case would spoil the next, which the checks
    // on Dragging and the capture would reveal.
    for (const Case& c : cases) {
        Log().clear();
        input.moveTo(At(15, 15));
        input.press();
        // The source is not in automatic mode here, so the press is logged as "down" before the
        // drag starts. With a threshold of 5, the case that moves from 15,15 to 17,17 stays below
        // it: the start and end are still reported, but no panel is asked.
        source->BeginDrag(c.immediate, 5);
        c.act(*this);
        EXPECT_EQ(DragLog(), c.log) << c.what;
        EXPECT_FALSE(source->Dragging()) << c.what;
        EXPECT_EQ(wm::GetCapture(), nullptr) << c.what;
    }
}

TEST_F(DragTest, ATargetFreedWhileTheDragIsOverItIsForgotten) {
    input.moveTo(At(15, 15));
    input.press();
    source->BeginDrag(true);
    input.moveTo(At(170, 20));
    // The panel goes while it is the current target. The log must show neither a leave nor a drop
    // for it, and the later move and release cross the place where it stood and find no target.
    Free(Find<TTestPanel>("Accepts"));
    input.moveTo(At(175, 25));
    input.release();
    EXPECT_EQ(DragLog(), (Lines{"down", "start", "enter Accepts 10,10", "end nothing 275,125"}));
}

} // namespace
} // namespace ctltest
