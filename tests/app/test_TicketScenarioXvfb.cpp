// The ticket window at full size in the real program on an X server of its own (Xvfb, with a window manager), the
// keys and clicks coming through the X server as a person's do (xdotool): F5, every number of the 49/6 game picked on
// the number picker, all 13,983,816 tickets generated with the gauge moving, the grid scrolled to the last one and
// the tickets saved under another name; and "Filtering Now!" over all of them with five Default filters, its count
// and its undo. Another process (xwd) takes the screen while a run goes on: the pictures of the gauge show what the X
// server showed a person at that moment, two of them taken while the run is held part-way (a run of any speed leaves
// them). How long each step took is printed.
#include "app/ProgramWindows.h"
#include "controls/LMDCheckBox.h"
#include "controls/LMDComboBox.h"
#include "controls/LMDCustomEdit.h"
#include "controls/LMDTextButton.h"
#include "grid/DBGridEh.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/backend/qt/testing/QtTestDriver.h"
#include "platform/db/DBTables.h"
#include "platform/gauge/Gauge.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Wm.h"
#include "shell/Generalunit.h"
#include "shell/Morvenna.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"
#include "tests/app/ProgramXvfbSupport.h"
#include "tests/shell/ShellFixture.h"
#include "tickets/TicketFiles.h"
#include "tickets/U_Ticket.h"
#include "tickets/U_select.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

namespace {

namespace qt = backend::qttest;

constexpr int64_t kScenario_AllSixOf49 = 13983816;

// ---- the X server's side -------------------------------------------------------------------------------------------

// Input as the X server gets a person's (XTEST): the program cannot tell it from a real keyboard and mouse.
void Scenario_Xdotool(const std::string& args) {
    ASSERT_EQ(std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()), 0) << "xdotool " << args;
}

std::string Scenario_ClickArgs(wm::TPoint p) {
    return "mousemove " + std::to_string(p.X) + " " + std::to_string(p.Y) + " sleep 0.05 click 1 sleep 0.05 ";
}

wm::TPoint Scenario_Middle(vcl::TControl* control) {
    return control->ClientToScreen({control->Width() / 2, control->Height() / 2});
}

// The whole screen as the X server holds it, 0xRRGGBB a pixel, read from what xwd writes.
struct Scenario_Screen {
    int Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;
    uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + x]; }
};

uint32_t Scenario_Card32(const std::string& data, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(data[at + i]);
    return v;
}

int Scenario_Shift(uint32_t mask) {
    int shift = 0;
    while (mask && !(mask & 1u)) mask >>= 1, ++shift;
    return shift;
}

// Empty when xwd failed or wrote a picture of another kind than the 24-bit TrueColour screen of these tests.
Scenario_Screen Scenario_TakeScreen() {
    Scenario_Screen screen;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("xwd -root -silent 2>/dev/null", "r"), pclose);
    if (!pipe) return screen;
    std::string data;
    std::array<char, 1 << 16> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0;) data.append(buf.data(), n);
    if (data.size() < 100) return screen;
    const uint32_t headerSize = Scenario_Card32(data, 0), width = Scenario_Card32(data, 16),
                   height = Scenario_Card32(data, 20), byteOrder = Scenario_Card32(data, 28),
                   bitsPerPixel = Scenario_Card32(data, 44), bytesPerLine = Scenario_Card32(data, 48),
                   red = Scenario_Card32(data, 56), green = Scenario_Card32(data, 60), blue = Scenario_Card32(data, 64),
                   colours = Scenario_Card32(data, 76);
    const size_t start = headerSize + size_t{12} * colours;
    // Three or four bytes a pixel (xwd writes either, depending on the X server's formats), rows of their own length.
    const uint32_t step = bitsPerPixel / 8;
    if ((bitsPerPixel != 24 && bitsPerPixel != 32) || size_t{step} * width > bytesPerLine ||
        data.size() < start + size_t{bytesPerLine} * height)
        return screen;
    screen.Width = static_cast<int>(width);
    screen.Height = static_cast<int>(height);
    screen.Pixels.resize(size_t{width} * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const auto* b =
                reinterpret_cast<const unsigned char*>(data.data() + start + size_t{y} * bytesPerLine + step * x);
            uint32_t v = 0;
            for (uint32_t i = 0; i < step; ++i) v |= uint32_t{b[i]} << (8 * (byteOrder == 0 ? i : step - 1 - i));
            screen.Pixels[size_t{y} * width + x] = ((v & red) >> Scenario_Shift(red)) << 16 |
                                                   ((v & green) >> Scenario_Shift(green)) << 8 |
                                                   ((v & blue) >> Scenario_Shift(blue));
        }
    return screen;
}

// How far a gauge in that screen rectangle is filled: the longest row of its blue bar, over its width.
double Scenario_GaugeFilled(const Scenario_Screen& screen, const wm::TRect& gauge) {
    if (screen.Pixels.empty()) return -1;
    int most = 0;
    for (int y = gauge.Top; y < gauge.Bottom && y < screen.Height; ++y) {
        int blue = 0;
        for (int x = gauge.Left; x < gauge.Right && x < screen.Width; ++x) blue += screen.At(x, y) == 0x0000FF;
        most = std::max(most, blue);
    }
    return static_cast<double>(most) / gauge.Width();
}

// How many pixels of a screen rectangle are dark (text in the window text colour; a disabled caption is grey).
int Scenario_DarkPixels(const Scenario_Screen& screen, const wm::TRect& r) {
    int n = 0;
    for (int y = std::max(r.Top, 0); y < r.Bottom && y < screen.Height; ++y)
        for (int x = std::max(r.Left, 0); x < r.Right && x < screen.Width; ++x) {
            const uint32_t c = screen.At(x, y);
            n += (c >> 16 & 0xFF) < 0x50 && (c >> 8 & 0xFF) < 0x50 && (c & 0xFF) < 0x50;
        }
    return n;
}

wm::TRect Scenario_ScreenRect(vcl::TControl* control) {
    const wm::TPoint p = control->ClientToScreen({0, 0});
    return {p.X, p.Y, p.X + control->Width(), p.Y + control->Height()};
}

gdi::Bitmap Scenario_Picture(const Scenario_Screen& screen) {
    gdi::Bitmap bmp(screen.Width, screen.Height, 24);
    for (int y = 0; y < screen.Height; ++y)
        for (int x = 0; x < screen.Width; ++x) {
            const uint32_t c = screen.At(x, y);
            bmp.SetPixel(x, y, gdi::RGB(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF));
        }
    return bmp;
}

// Takes the screen over and over on a thread of its own while the program's thread is busy with a long command, and
// keeps the first two pictures in which the gauge stands part-way (a moving gauge gives two different fills).
class Scenario_GaugeWatch {
public:
    explicit Scenario_GaugeWatch(const wm::TRect& gauge)
        : gauge_(gauge), thread_([this] {
              while (!stop_) {
                  Scenario_Screen screen = Scenario_TakeScreen();
                  const double filled = Scenario_GaugeFilled(screen, gauge_);
                  const std::lock_guard<std::mutex> lock(mutex_);
                  ++taken_;
                  if (filled > 0.02 && filled < 0.98 && midway_.size() < 2 &&
                      (midway_.empty() || filled != fills_.back())) {
                      midway_.push_back(std::move(screen));
                      fills_.push_back(filled);
                  }
                  takenOne_.notify_all();
              }
          }) {}
    ~Scenario_GaugeWatch() { Stop(); }
    Scenario_GaugeWatch(const Scenario_GaugeWatch&) = delete;
    Scenario_GaugeWatch& operator=(const Scenario_GaugeWatch&) = delete;

    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // Waits until a picture begun after the call has been taken (the one under way may have begun before); false
    // when none came within the test driver's patience.
    bool AwaitScreen() {
        std::unique_lock<std::mutex> lock(mutex_);
        const int enough = taken_ + 2;
        return takenOne_.wait_for(lock, std::chrono::milliseconds(qt::kPatienceMs), [&] {
            return taken_ >= enough || stop_;
        }) && taken_ >= enough;
    }
    // After Stop: the pictures taken part-way, with their fills.
    const std::vector<Scenario_Screen>& Midway() const { return midway_; }
    const std::vector<double>& Fills() const { return fills_; }
    int Taken() const { return taken_; }

private:
    wm::TRect gauge_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable takenOne_;
    int taken_ = 0;
    std::vector<Scenario_Screen> midway_;
    std::vector<double> fills_;
    std::thread thread_;
};

// Holds the program's thread twice while a run goes on, until the watch has taken the screen: when the gauge shows
// 30% done or more, and again at 60% or more (below 95% each time). The hold comes at the gauge's next paint, so the
// screen still shows the fill it painted last: two pictures part-way, however fast the run.
class Scenario_GaugeHold {
public:
    Scenario_GaugeHold(gauge::TCGauge* gauge, Scenario_GaugeWatch& watch)
        : gauge_(gauge), watch_(watch), paint_(gauge->WindowProc) {
        gauge->WindowProc = [this](vcl::TMessage& message) {
            if (message.Msg == wm::WM_PAINT && next_ < std::size(kHoldAt) && shown_ >= kHoldAt[next_] && shown_ < 95) {
                ++next_;
                EXPECT_TRUE(watch_.AwaitScreen()) << "the screen taken while the run waits at " << shown_ << "%";
            }
            paint_(message);
            if (message.Msg == wm::WM_PAINT) shown_ = gauge_->PercentDone();
        };
    }
    ~Scenario_GaugeHold() { gauge_->WindowProc = paint_; }
    Scenario_GaugeHold(const Scenario_GaugeHold&) = delete;
    Scenario_GaugeHold& operator=(const Scenario_GaugeHold&) = delete;

private:
    static constexpr int kHoldAt[] = {30, 60};
    gauge::TCGauge* gauge_;
    Scenario_GaugeWatch& watch_;
    wm::TWndMethod paint_;
    int shown_ = -1;
    size_t next_ = 0;
};

// A gauge's place on the screen while it shows: the bottom of its parent (it is aligned there and hidden between
// runs).
wm::TRect Scenario_GaugeRect(gauge::TCGauge* gauge) {
    vcl::TWinControl* parent = gauge->Parent();
    const wm::TRect client = parent->ClientRect();
    const wm::TPoint topLeft = parent->ClientToScreen({client.Left, client.Bottom - gauge->Height()});
    return {topLeft.X, topLeft.Y, topLeft.X + client.Width(), topLeft.Y + gauge->Height()};
}

// ---- the program's side ------------------------------------------------------------------------------------------

void Scenario_Pump() {
    qt::Pump([] { vcl::Application->ProcessMessages(); });
}

// Waits up to Seconds of idle time; a long command run from the queue meanwhile is not counted.
bool Scenario_WaitUntil(const std::function<bool()>& done, int seconds = qt::kPatienceMs / 1000) {
    for (int i = 0; i < seconds * 20; ++i) {
        Scenario_Pump();
        if (done()) return true;
        qt::RunFor(50);
    }
    return done();
}

int64_t Scenario_FileLines(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 1 << 16> buf{};
    int64_t lines = 0;
    while (in.read(buf.data(), buf.size()) || in.gcount() > 0)
        lines += std::count(buf.data(), buf.data() + in.gcount(), '\n');
    return lines;
}

// Prints how long a step took (the report of a run of the suite shows what each step costs).
class Scenario_Timer {
public:
    explicit Scenario_Timer(std::string step) : step_(std::move(step)), start_(std::chrono::steady_clock::now()) {}
    ~Scenario_Timer() {
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        std::printf("[ scenario ] %-60s %7.2f s\n", step_.c_str(), s);
        std::fflush(stdout);
    }
    Scenario_Timer(const Scenario_Timer&) = delete;
    Scenario_Timer& operator=(const Scenario_Timer&) = delete;

private:
    std::string step_;
    std::chrono::steady_clock::time_point start_;
};

class FullSizeTickets : public ProgramXvfb_Fixture {
protected:
    FullSizeTickets() {
        EXPECT_EQ(std::system("command -v xdotool >/dev/null && command -v xwd >/dev/null"), 0)
            << "and xdotool and xwd, which talk to the X server as a person's devices and eyes";
    }

    // The program up, its main window active under the pointer (the window manager gives the keyboard to the window
    // under the pointer), and F5 pressed: the ticket window on its Generate page.
    TfrmTicket* OpenTicketWindow() {
        if (!qt::WaitShown(frmMain->Handle()) || !qt::ActivateFromDesktop(frmMain->Handle())) return nullptr;
        Scenario_Xdotool(Scenario_ClickArgs(frmMain->ClientToScreen({frmMain->ClientWidth() / 2, 2})) + "key F5");
        {
            Scenario_Timer time("F5: the ticket window");
            if (!Scenario_WaitUntil([] {
                    return frmTicket && frmTicket->Visible() && frmTicket->ActivePageIndex() == TicketGeneratePage;
                }))
                return nullptr;
        }
        qt::GrabWindowSettled(frmMain->Handle());
        return frmTicket;
    }

    // "Generate" clicked with every number picked: all 13,983,816 tickets written, imported and shown. Returns the
    // watch of the gauge, stopped.
    std::unique_ptr<Scenario_GaugeWatch> GenerateAll(TfrmTicket* w) {
        auto watch = std::make_unique<Scenario_GaugeWatch>(Scenario_GaugeRect(w->fuGauge));
        {
            Scenario_GaugeHold hold(w->fuGauge, *watch);
            Scenario_Xdotool(Scenario_ClickArgs(Scenario_Middle(w->LMDTextButton2)));
            Scenario_Timer time("Generate: 13,983,816 tickets written, imported and shown");
            EXPECT_TRUE(Scenario_WaitUntil([] {
                return DaModule->ctTable->Active() && DaModule->ctTable->RecordCount() == kScenario_AllSixOf49;
            }));
        }
        watch->Stop();
        return watch;
    }
};

TEST_F(FullSizeTickets, APersonPicksEveryNumberGeneratesAllTicketsScrollsToTheLastAndSavesThem) {
    wm::SetCursorPos(1020, 760);
    app::RegisterProgramWindows();
    const std::string saved = install.Path() + "/all.Tck";
    ProgramXvfb_Start(ProgramXvfb_ThenClose([&] {
        TfrmTicket* w = OpenTicketWindow();
        ASSERT_TRUE(w);

        // The number picker: a click on each of the 49 numbers, a picture, then "Ok".
        bool pickerShown = false;
        qt::When([] { return frmSelNumbers && frmSelNumbers->Visible() && qt::IsShown(frmSelNumbers->Handle()); },
                 [&] {
                     pickerShown = true;
                     qt::GrabWindowSettled(frmSelNumbers->Handle());
                     std::string clicks;
                     for (int n = 1; n <= MaxNumber; ++n)
                         clicks += Scenario_ClickArgs(Scenario_Middle(frmSelNumbers->NumberButton(n)));
                     Scenario_Xdotool(clicks);
                     qt::When([] { return frmSelNumbers->LMDLabel30->Caption() == "Picked 49 Numbers."; },
                              [] {
                                  qt::RunFor(200);
                                  gdi::testing::SaveTestPng(qt::GrabWindow(frmSelNumbers->Handle()),
                                                            "program_tickets_full_number_picker");
                                  Scenario_Xdotool(Scenario_ClickArgs(Scenario_Middle(frmSelNumbers->LMDTextButton61)));
                              });
                 });
        Scenario_Xdotool(Scenario_ClickArgs(Scenario_Middle(w->LMDTextButton19)));
        ASSERT_TRUE(Scenario_WaitUntil([&] { return pickerShown && frmSelNumbers == nullptr; }));
        // The pointer left "Pick Panel" for the picker: the button is no longer drawn hot.
        EXPECT_TRUE(Scenario_WaitUntil([&] { return !w->LMDTextButton19->MouseAbove(); }));
        EXPECT_FALSE(w->LMDTextButton19->MouseAbove());
        ASSERT_EQ(w->seComboBox->Text(), "49");
        for (int n = 1; n <= 49; ++n) ASSERT_EQ(w->PickEdit(n)->GetText(), rtl::Format("%.2d", n)) << n;

        // "Generate": the gauge moves on the screen while the tickets are written and imported.
        const std::unique_ptr<Scenario_GaugeWatch> watch = GenerateAll(w);
        ASSERT_EQ(DaModule->ctTable->RecordCount(), kScenario_AllSixOf49);
        EXPECT_EQ(Scenario_FileLines(LotteryDir + CustomTicketsFile), kScenario_AllSixOf49);
        EXPECT_EQ(w->CountLabel->Caption(), "Tickets Count : 13983816");
        EXPECT_EQ(frmMain->workingLabel->Caption(), "");
        EXPECT_FALSE(w->fuGauge->Visible());
        std::printf("[ scenario ] %d screens taken during the run, the gauge seen part-way at", watch->Taken());
        for (double f : watch->Fills()) std::printf(" %.0f%%", 100 * f);
        std::printf("\n");
        ASSERT_EQ(watch->Midway().size(), 2u) << "the gauge moved on the screen during the run";
        gdi::testing::SaveTestPng(Scenario_Picture(watch->Midway()[0]), "program_tickets_full_generate_running");

        // A click on the grid, then Ctrl+End: the last ticket shows, selected.
        qt::GrabWindowSettled(frmMain->Handle());
        ASSERT_EQ(DaModule->ctTable->RecNo(), 1);
        TDBGridEh* grid = w->ctDBGridEh;
        const wm::TRect cell = grid->CellRect(grid->DataToRawColumn(0), grid->TopRow());
        Scenario_Xdotool(
            Scenario_ClickArgs(grid->ClientToScreen({(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2})) +
            "key ctrl+End");
        {
            Scenario_Timer time("Ctrl+End: the last of 13,983,816 rows");
            ASSERT_TRUE(Scenario_WaitUntil([] { return DaModule->ctTable->RecNo() == kScenario_AllSixOf49; }));
        }
        std::string last;
        for (int i = 0; i < PickCount; ++i) last += DaModule->ctTable->Fields(i)->AsString() + " ";
        EXPECT_EQ(last, "44 45 46 47 48 49 ");
        EXPECT_TRUE(grid->Focused());
        qt::RunFor(300);
        gdi::testing::SaveTestPng(qt::GrabWindow(frmMain->Handle()), "program_tickets_full_last_row");

        // "Save As": a file of another name with every ticket, the page's file unchanged.
        qt::AnswerNextFileDialog(saved);
        Scenario_Xdotool(Scenario_ClickArgs(Scenario_Middle(w->LMDTextButton13)));
        {
            Scenario_Timer time("Save As: 13,983,816 tickets");
            ASSERT_TRUE(Scenario_WaitUntil([&] { return rtl::FileExists(saved) && !qt::AnswerPending(); }));
            Scenario_Pump();
        }
        EXPECT_EQ(Scenario_FileLines(saved), kScenario_AllSixOf49);
        EXPECT_EQ(rtl::FileSize(saved), rtl::FileSize(LotteryDir + CustomTicketsFile));
    }));
}

TEST_F(FullSizeTickets, APersonFiltersAllTicketsWithFiveDefaultsSeesTheCountAndUndoesIt) {
    wm::SetCursorPos(1020, 760);
    app::RegisterProgramWindows();
    ProgramXvfb_Start(ProgramXvfb_ThenClose([&] {
        TfrmTicket* w = OpenTicketWindow();
        ASSERT_TRUE(w);
        // Every number typed in (the picker has its own scenario), then "Generate".
        w->seComboBox->SetItemIndex(w->seComboBox->Items()->IndexOf("49"));
        w->seComboBox->OnChange(w->seComboBox);
        for (int n = 1; n <= 49; ++n) w->PickEdit(n)->SetText(rtl::Format("%.2d", n));
        GenerateAll(w);
        ASSERT_EQ(DaModule->ctTable->RecordCount(), kScenario_AllSixOf49);

        // Ctrl+F: every ticket goes to the Filters page.
        Scenario_Xdotool("key ctrl+f");
        {
            Scenario_Timer time("Ctrl+F: 13,983,816 tickets to the Filters page");
            ASSERT_TRUE(Scenario_WaitUntil([&] {
                return w->ActivePageIndex() == TicketFiltersPage &&
                       w->filterLabel->Caption() == "Tickets Count: 13983816";
            })) << w->filterLabel->Caption();
        }
        EXPECT_EQ(w->filterLabel->Caption(), "Tickets Count: 13983816");

        // Five filters of the "Basic 2" tab from the draws: Default, then the box.
        for (int filter = 11; filter <= 15; ++filter) {
            Scenario_Xdotool(Scenario_ClickArgs(Scenario_Middle(w->FilterButton(filter))));
            ASSERT_TRUE(Scenario_WaitUntil([&] { return !w->FilterEdit(filter)->GetText().empty(); })) << filter;
            Scenario_Xdotool(Scenario_ClickArgs(Scenario_Middle(w->FilterCheckBox(filter))));
            ASSERT_TRUE(Scenario_WaitUntil([&] { return w->FilterCheckBox(filter)->Checked(); })) << filter;
        }
        EXPECT_EQ(w->LMDLabel32->Caption(), "Selected: 5");

        // "Filtering Now!": the gauge moves on the screen; the closing message is answered; the page shows what is
        // left, in the file, the table and the label alike.
        auto watch = std::make_unique<Scenario_GaugeWatch>(Scenario_GaugeRect(w->fiGauge));
        qt::AnswerNextMessageBox(wm::IDOK);
        {
            Scenario_GaugeHold hold(w->fiGauge, *watch);
            Scenario_Xdotool(Scenario_ClickArgs(Scenario_Middle(w->LMDTextButton17)));
            Scenario_Timer time("Filtering Now!: five filters over 13,983,816 tickets");
            ASSERT_TRUE(Scenario_WaitUntil([&] { return w->LMDTextButton18->Enabled() && !qt::AnswerPending(); }));
        }
        watch->Stop();
        std::printf("[ scenario ] %d screens taken during the run, the gauge seen part-way at", watch->Taken());
        for (double f : watch->Fills()) std::printf(" %.0f%%", 100 * f);
        std::printf("\n");
        ASSERT_EQ(watch->Midway().size(), 2u) << "the gauge moved on the screen during the run";
        gdi::testing::SaveTestPng(Scenario_Picture(watch->Midway()[0]), "program_ticket_filters_full_running");
        // Cancel shows enabled while the run goes on (its undo copy is taken before the tickets are tested): black
        // caption, not the grey of a disabled one.
        const wm::TRect cancel = Scenario_ScreenRect(w->LMDTextButton18);
        EXPECT_GT(Scenario_DarkPixels(watch->Midway().back(),
                                      {cancel.Left + 4, cancel.Top + 4, cancel.Right - 4, cancel.Bottom - 4}),
                  20);
        const int64_t left = Scenario_FileLines(LotteryDir + FiltersTicketsFile);
        EXPECT_GT(left, 0);
        EXPECT_LT(left, kScenario_AllSixOf49);
        EXPECT_EQ(DaModule->filterTable->RecordCount(), left);
        EXPECT_EQ(w->filterLabel->Caption(), "Tickets Count: " + std::to_string(left));
        EXPECT_EQ(frmMain->workingLabel->Caption(), "");
        std::printf("[ scenario ] %lld tickets left of %lld\n", static_cast<long long>(left),
                    static_cast<long long>(kScenario_AllSixOf49));
        qt::RunFor(300);
        gdi::testing::SaveTestPng(qt::GrabWindow(frmMain->Handle()), "program_ticket_filters_full_filtered");

        // "Cancel", answered Yes: every ticket is back and Cancel is off.
        qt::AnswerNextMessageBox(wm::IDYES);
        Scenario_Xdotool(Scenario_ClickArgs(Scenario_Middle(w->LMDTextButton18)));
        {
            Scenario_Timer time("Cancel: 13,983,816 tickets back");
            ASSERT_TRUE(Scenario_WaitUntil([&] { return !w->LMDTextButton18->Enabled() && !qt::AnswerPending(); }));
        }
        EXPECT_EQ(Scenario_FileLines(LotteryDir + FiltersTicketsFile), kScenario_AllSixOf49);
        EXPECT_EQ(DaModule->filterTable->RecordCount(), kScenario_AllSixOf49);
        EXPECT_EQ(w->filterLabel->Caption(), "Tickets Count: 13983816");
        qt::RunFor(300);
        gdi::testing::SaveTestPng(qt::GrabWindow(frmMain->Handle()), "program_ticket_filters_full_undone");
    }));
}

} // namespace
