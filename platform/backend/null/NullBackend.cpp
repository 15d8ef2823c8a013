// The headless backend (NullBackend.h).
#include "platform/backend/null/NullBackend.h"

#include "platform/rtl/SysUtils.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace backend {

namespace {

// What a user who does not know the answer would choose: Cancel, No, Abort; OK where there is nothing safer.
int NullBackend_CautiousAnswer(const std::vector<int>& offered) {
    // The order of this list is the ranking, not the order of the buttons: a box offering Yes, No
    // and Cancel gets IDCANCEL, one offering Yes and No gets IDNO.
    for (int a : {wm::IDCANCEL, wm::IDNO, wm::IDABORT, wm::IDNOTOALL, wm::IDOK})
        if (std::find(offered.begin(), offered.end(), a) != offered.end()) return a;
    // Reached when none of the five is offered; the last button stands in, and an empty list still
    // yields a usable IDOK.
    return offered.empty() ? wm::IDOK : offered.back();
}

const char* NullBackend_KindName(NullBackend::DialogKind kind) {
    switch (kind) {
    case NullBackend::DialogKind::MessageBox: return "message box";
    case NullBackend::DialogKind::OpenFile: return "open dialog";
    case NullBackend::DialogKind::SaveFile: return "save dialog";
    case NullBackend::DialogKind::Print: return "print dialog";
    }
    return "dialog";
}

} // namespace

// Records what the layer sends to one top-level window. It enters itself in the owner's windows_
// map when built and erases itself when destroyed, so the raw pointers in that map stay valid
// without the backend owning the windows. The backend must therefore outlive every one of them.
class NullBackend::Window final : public wm::NativeWindow {
public:
    Window(NullBackend& owner, HWND hwnd) : owner_(owner), hwnd_(hwnd) { owner_.windows_[hwnd] = this; }
    ~Window() override { owner_.windows_.erase(hwnd_); }
    void Update(const wm::NativeWindowState& state) override {
        State = state;
        ++Updates;
    }
    void Present(const std::vector<TRect>& rects) override {
        Presented.insert(Presented.end(), rects.begin(), rects.end());
        ++Presents;
    }
    wm::NativeWindowState State;
    int Updates = 0;
    std::vector<TRect> Presented;
    int Presents = 0;

private:
    NullBackend& owner_;
    HWND hwnd_;
};

NullBackend::NullBackend(Options options) : options_(options), clock_(options.StartTime) {}

// Shutdown has to run in the body, while the members still exist, because each Window's destructor
// erases its entry from windows_. When another backend is current, the layer is left alone.
NullBackend::~NullBackend() {
    // The layer's windows hold native windows of this backend: they must go first.
    if (wm::CurrentBackend() == this) wm::Shutdown();
}

void NullBackend::WaitForEvents(std::optional<int64_t> deadline) {
    // The handler goes before the clock: what it did may have given the loop work for the present
    // time, so time must not jump to the deadline first.
    if (idle_ && idle_()) return;
    if (deadline) {
        clock_.Set(*deadline);
        return;
    }
    // Blocking here would hang the test for good, so the wait ends in an exception instead.
    throw rtl::EInvalidOperation(
        "The message loop waits for an event that cannot come: no timer runs and no idle handler acts");
}

std::unique_ptr<wm::NativeWindow> NullBackend::CreateNativeWindow(HWND hwnd) {
    return std::make_unique<Window>(*this, hwnd);
}

// The pointer leads into the live Window: a later Update changes what it shows, and it dangles
// once the window is destroyed. Copy the state to compare before and after.
const wm::NativeWindowState* NullBackend::WindowState(HWND hwnd) const {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : &it->second->State;
}

int NullBackend::UpdateCount(HWND hwnd) const {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? 0 : it->second->Updates;
}

void NullBackend::SetCursorShape(wm::HCURSOR cursor, int systemId) {
    cursorShown_ = cursor != nullptr;
    cursor_ = cursor;
    // Hiding the cursor keeps the last shape number, so CursorShape() still reports it while
    // Cursor() is null and CursorShown() is false.
    if (cursor) cursorShape_ = systemId;
}

std::vector<TRect> NullBackend::Presented(HWND hwnd) const {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? std::vector<TRect>{} : it->second->Presented;
}

int NullBackend::PresentCount(HWND hwnd) const {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? 0 : it->second->Presents;
}

// Starts a new observation for all windows at once; Updates is not reset, so UpdateCount keeps
// counting from the window's creation.
void NullBackend::ClearPresented() {
    for (auto& [hwnd, window] : windows_) {
        window->Presented.clear();
        window->Presents = 0;
    }
}

// ---- clipboard -----------------------------------------------------------------------------------------------------

std::vector<wm::ClipboardItem> NullBackend::ClipboardFormats() {
    std::vector<wm::ClipboardItem> formats;
    // Lists the formats with their bytes left out; a caller fetches those one format at a time
    // through ClipboardData.
    for (const wm::ClipboardItem& item : clipboard_) formats.push_back({item.Format, item.Name, {}});
    return formats;
}

// Matches on the format number alone and ignores the name. A format present with no bytes gives an
// empty string, an absent one gives nullopt.
std::optional<std::string> NullBackend::ClipboardData(const wm::ClipboardItem& format) {
    for (const wm::ClipboardItem& item : clipboard_)
        if (item.Format == format.Format) return item.Data;
    return std::nullopt;
}

// Replaces the whole content rather than adding to it; an empty list clears the clipboard and
// still counts as a write.
void NullBackend::SetClipboard(std::vector<wm::ClipboardItem> items) {
    clipboard_ = std::move(items);
    ++clipboardWrites_;
}

// ---- printing ------------------------------------------------------------------------------------------------------

class NullBackend::Job final : public wm::PrintJob {
public:
    // Keeps an index instead of a reference to its document, because printed_ is a vector and may
    // move its elements when another job begins.
    Job(NullBackend& owner, size_t index, PrintFailure failure) : owner_(owner), index_(index), failure_(failure) {}
    ~Job() override {
        // A job dropped without Finish or Abort counts as aborted. done_ keeps a job that has
        // already ended from being marked again.
        if (!done_) Abort();
    }
    bool AddPage(const gdi::Bitmap& page) override {
        // A failing page sets neither flag on the document; it becomes Aborted when the caller
        // aborts or drops the job.
        if (failure_ == PrintFailure::AtPage) return false;
        Document().Pages.push_back(std::make_shared<gdi::Bitmap>(page));
        return true;
    }
    bool Finish() override {
        // Set before the failure check, so that a failed Finish also ends the job. Its document is
        // then Aborted and never Finished, but keeps the pages added so far.
        done_ = true;
        if (failure_ == PrintFailure::AtFinish) {
            Document().Aborted = true;
            return false;
        }
        Document().Finished = true;
        return true;
    }
    void Abort() override {
        done_ = true;
        Document().Aborted = true;
    }

private:
    PrintedDocument& Document() { return owner_.printed_[index_]; }
    NullBackend& owner_;
    size_t index_;
    PrintFailure failure_;
    bool done_ = false;
};

bool NullBackend::GetPrinterPage(const std::string& printer, wm::PrinterPage* page) {
    if (std::find(options_.Printers.begin(), options_.Printers.end(), printer) == options_.Printers.end()) return false;
    // A null page makes this a plain check that the printer exists. All printers share the one
    // page from the options.
    if (page) *page = options_.Page;
    return true;
}

std::unique_ptr<wm::PrintJob> NullBackend::StartPrintJob(const std::string& printer, const wm::DOCINFO& info) {
    // The planned failure is used up by this attempt whatever comes of it, even when the printer
    // turns out to be unknown, so the following job runs normally.
    const PrintFailure failure = printFailure_;
    printFailure_ = PrintFailure::None;
    // Both refusals return before anything is added to printed_, so a job that never began leaves
    // no document behind.
    if (failure == PrintFailure::AtStart) return nullptr;
    if (std::find(options_.Printers.begin(), options_.Printers.end(), printer) == options_.Printers.end())
        return nullptr;
    PrintedDocument document;
    document.Printer = printer;
    document.Info = info;
    printed_.push_back(std::move(document));
    return std::make_unique<Job>(*this, printed_.size() - 1, failure);
}

// ---- dialogs -------------------------------------------------------------------------------------------------------

void NullBackend::ExpectMessageBox(int answer, std::string textContains) {
    // All four Expect methods append to the same queue, so the answers must be set in the order in
    // which the dialogs will appear, whatever their kinds.
    script_.push_back(Scripted{DialogKind::MessageBox, answer, std::move(textContains), {}, {}});
}

void NullBackend::ExpectOpenFile(std::vector<std::string> files) {
    script_.push_back(Scripted{DialogKind::OpenFile, 0, {}, std::move(files), {}});
}

void NullBackend::ExpectSaveFile(std::string file) {
    std::vector<std::string> files;
    // An empty name is stored as no file at all, which ShowFileDialog takes as a cancelled dialog.
    if (!file.empty()) files.push_back(std::move(file));
    script_.push_back(Scripted{DialogKind::SaveFile, 0, {}, std::move(files), {}});
}

void NullBackend::ExpectPrintDialog(std::optional<wm::PrintDialog> choice) {
    Scripted scripted{DialogKind::Print, 0, {}, {}, {}};
    scripted.Print = std::move(choice);
    script_.push_back(std::move(scripted));
}

void NullBackend::Unexpected(const std::string& description) {
    if (unexpected_)
        unexpected_(description);
    else
        std::cerr << "Unexpected dialog: " << description << "\n";
}

// Looks only at the front entry and removes it only when kind and text fit. After a mismatch the
// entry stays, so it also blocks the entries behind it until a fitting dialog comes, and
// PendingAnswers still counts it.
std::optional<NullBackend::Scripted> NullBackend::TakeAnswer(DialogKind kind, const std::string& description,
                                                             const std::string& text) {
    if (script_.empty()) {
        Unexpected(description + " (no answer was set)");
        return std::nullopt;
    }
    const Scripted& next = script_.front();
    if (next.Kind != kind) {
        Unexpected(description + " (the script expected a " + NullBackend_KindName(next.Kind) + ")");
        return std::nullopt;
    }
    // An empty TextContains accepts any text. File and print dialogs pass an empty text, and their
    // entries never set this condition.
    if (!next.TextContains.empty() && text.find(next.TextContains) == std::string::npos) {
        Unexpected(description + " (the script expected a text containing \"" + next.TextContains + "\")");
        return std::nullopt;
    }
    // Copied before the pop, since next refers to the element that pop_front destroys.
    Scripted taken = next;
    script_.pop_front();
    return taken;
}

int NullBackend::MessageBox(HWND, const std::string& text, const std::string& caption, UINT type) {
    const std::vector<int> answers = wm::MessageBoxAnswers(type);
    // The default button's number sits in bits 8 and up of the type: 0x100 gives index 1, the
    // second button. An index past the last button falls back to the first.
    const size_t defaultIndex = (type & wm::MB_DEFMASK) >> 8;
    return Ask(text, caption, type, answers, answers[defaultIndex < answers.size() ? defaultIndex : 0]);
}

int NullBackend::QuestionBox(HWND, const std::string& text, const std::string& caption, UINT icon,
                             const std::vector<int>& answers, int defaultAnswer) {
    return Ask(text, caption, icon, answers, defaultAnswer);
}

int NullBackend::Ask(const std::string& text, const std::string& caption, UINT type, const std::vector<int>& offered,
                     int defaultAnswer) {
    ShownDialog shown;
    shown.Kind = DialogKind::MessageBox;
    shown.Caption = caption;
    shown.Text = text;
    shown.Type = type;
    shown.Answers = offered;
    shown.DefaultAnswer = defaultAnswer;
    const std::string description = "message box \"" + caption + "\": \"" + text + "\"";
    // The cautious answer stands unless the script supplies one that the box really offers.
    int answer = NullBackend_CautiousAnswer(offered);
    if (auto scripted = TakeAnswer(DialogKind::MessageBox, description, text)) {
        if (std::find(offered.begin(), offered.end(), scripted->Answer) != offered.end()) {
            answer = scripted->Answer;
        } else {
            // The entry is already consumed here. With Yes and No offered and IDCANCEL scripted,
            // the mismatch is reported and the box returns IDNO.
            Unexpected(description + " has no button for the scripted answer " + std::to_string(scripted->Answer));
            shown.Expected = false;
        }
    } else {
        shown.Expected = false;
    }
    shown.Answer = answer;
    shown_.push_back(std::move(shown));
    DialogGone();
    return answer;
}

bool NullBackend::ShowFileDialog(wm::FileDialog& dialog) {
    ShownDialog shown;
    shown.Kind = dialog.Kind == wm::FileDialogKind::Save ? DialogKind::SaveFile : DialogKind::OpenFile;
    shown.Caption = dialog.Title;
    // Copied before the answer is written into dialog, so Shown() keeps the request as the caller
    // made it.
    shown.File = dialog;
    const std::string description = std::string(NullBackend_KindName(shown.Kind)) + " \"" + dialog.Title + "\"";
    auto scripted = TakeAnswer(shown.Kind, description, {});
    shown.Expected = scripted.has_value();
    // An entry without files is an expected cancel: Expected stays true while the dialog returns
    // false and the caller's fields are untouched.
    const bool accepted = scripted && !scripted->Files.empty();
    if (accepted) {
        dialog.Files = scripted->Files;
        dialog.FileName = dialog.Files.front();
    }
    shown.Answer = accepted ? 1 : 0;
    shown_.push_back(std::move(shown));
    DialogGone();
    return accepted;
}

} // namespace backend

namespace backend {

void NullBackend::DialogGone() {
    // With the initial empty rectangle no window is asked to repaint. A placed dialog uncovers the
    // same area each time one is answered.
    if (dialogPlace_.Width() > 0 && dialogPlace_.Height() > 0) wm::ScreenUncovered(dialogPlace_);
}

std::string NullBackend::CompleteComposition(HWND topLevel) {
    // A request for another window leaves the open composition in place; the matching one takes
    // the text, so a second call returns an empty string.
    if (composition_.first != topLevel) return {};
    std::string text = std::move(composition_.second);
    composition_ = {};
    return text;
}

bool NullBackend::ShowPrintDialog(wm::PrintDialog& dialog) {
    ShownDialog shown;
    shown.Kind = DialogKind::Print;
    shown.Caption = "Print";
    shown.Print = dialog;
    auto scripted = TakeAnswer(DialogKind::Print, "print dialog", {});
    shown.Expected = scripted.has_value();
    // Two levels of optional: no fitting entry is an unexpected dialog, an entry without a choice
    // is an expected cancel. Neither changes the caller's dialog.
    const bool accepted = scripted && scripted->Print;
    if (accepted) {
        wm::PrintDialog choice = *scripted->Print;
        // The scripted choice replaces the whole dialog, so the caller's owner is put back. An
        // empty printer name falls back to the one the caller asked for, then to the default
        // printer.
        choice.Owner = dialog.Owner;
        if (choice.Printer.empty()) choice.Printer = dialog.Printer.empty() ? DefaultPrinter() : dialog.Printer;
        dialog = choice;
    }
    shown.Answer = accepted ? 1 : 0;
    shown_.push_back(std::move(shown));
    DialogGone();
    return accepted;
}

} // namespace backend
