// What the ticket window's source files share (U_Ticket.cpp and the files of its pages): reading its combos, the
// progress of a long command, the import of a page's tickets and the frame every long command runs in. Private to
// the window's sources.
#pragma once

#include "controls/LMDComboBox.h"
#include "controls/LMDLabel.h"
#include "grid/DBGridEh.h"
#include "platform/db/DBTables.h"
#include "platform/gauge/Gauge.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Paint.h"
#include "shell/Generalunit.h"
#include "shell/U_FrmMain.h"
#include "tickets/TicketFiles.h"
#include "tickets/U_Ticket.h"

#include <chrono>
#include <functional>
#include <string>

// A drop-down list's text: its chosen entry (also while its page never showed and it has no window yet).
inline std::string Ticket_ComboText(TLMDComboBox* combo) {
    const int index = combo->ItemIndex();
    return index >= 0 && index < combo->Items()->Count() ? combo->Items()->Strings(index) : std::string();
}

// The number in a combo's text; 0 when it is none.
inline int Ticket_ComboNumber(TLMDComboBox* combo) {
    return rtl::StrToIntDef(Ticket_ComboText(combo), 0);
}

inline std::string Ticket_CountText(db::TQuery& query) {
    return rtl::IntToStr(static_cast<int>(query.RecordCount()));
}

// What the main window's status label says while a long command runs (emptied when it ends).
inline void Ticket_SetWorking(const std::string& text) {
    if (!frmMain || !frmMain->workingLabel) return;
    frmMain->workingLabel->SetCaption(text);
    frmMain->workingLabel->Update();
}

// The progress of a long command: the gauge moves, and every window repaints what needs it now and then, since no
// message is handled until the command ends (a window uncovered meanwhile shows its pixels again).
class TicketRun_Progress : public rtl::ProgressSink {
public:
    explicit TicketRun_Progress(gauge::TCGauge* gauge) : gauge_(gauge) {}
    void ProgressChanged(int64_t position, int64_t max) override {
        if (gauge_) gauge_->ProgressChanged(position, max);
        const auto now = std::chrono::steady_clock::now();
        if (now - painted_ < std::chrono::milliseconds(40)) return;
        painted_ = now;
        if (frmMain && frmMain->HandleAllocated())
            wm::RedrawWindow(frmMain->Handle(), nullptr, nullptr, wm::RDW_UPDATENOW | wm::RDW_ALLCHILDREN);
    }
    void StatusChanged(std::string_view text) override { Ticket_SetWorking(std::string(text)); }

private:
    gauge::TCGauge* gauge_;
    std::chrono::steady_clock::time_point painted_{};
};

// Shows the gauge for the time of a run.
class TicketRun_GaugeShown {
public:
    explicit TicketRun_GaugeShown(gauge::TCGauge* gauge) : gauge_(gauge) {
        gauge_->SetProgress(gauge_->MinValue());
        gauge_->SetVisible(true);
        gauge_->Repaint();
    }
    ~TicketRun_GaugeShown() { gauge_->SetVisible(false); }

private:
    gauge::TCGauge* gauge_;
};

// Unbinds the grid, builds the page's table again from its file and binds the grid again (also when the import
// fails, so the grid shows the table as it stands).
inline void Ticket_ImportPage(TDBGridEh* grid, db::TDataSource* source, gauge::TCGauge* gauge, const std::string& file,
                              db::TQuery& query, const char* table) {
    grid->SetDataSource(nullptr);
    TicketRun_GaugeShown shown(gauge);
    TicketRun_Progress progress(gauge);
    try {
        ImportTicketFile(&progress, file, query, table, PickCount);
    } catch (...) {
        grid->SetDataSource(source);
        throw;
    }
    grid->SetDataSource(source);
}

// Unbinds the grid, replaces the page's tickets (ReplaceTicketPage: Write makes the file anew and the table is built
// from it, both or neither) and binds the grid again, also when that fails.
inline void Ticket_ReplacePage(TDBGridEh* grid, db::TDataSource* source, gauge::TCGauge* gauge, const std::string& file,
                               db::TQuery& query, const char* table, const std::function<void()>& write) {
    grid->SetDataSource(nullptr);
    struct Rebound {
        TDBGridEh* grid;
        db::TDataSource* source;
        ~Rebound() { grid->SetDataSource(source); }
    } rebound{grid, source};
    TicketRun_GaugeShown shown(gauge);
    TicketRun_Progress progress(gauge);
    ReplaceTicketPage(file, query, table, PickCount, &progress, write);
}

template <class F> inline bool TfrmTicket::RunTicketCommand(F&& Command) {
    struct WorkingCleared {
        ~WorkingCleared() { Ticket_SetWorking(""); }
    } cleared;
    try {
        Command();
        return true;
    } catch (const rtl::EUserMessage& e) {
        Ticket_SetWorking("");
        rtl::ShowUserMessage(e.Msg);
    }
    return false;
}
