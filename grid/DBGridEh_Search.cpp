// The grid's in-place (incremental) search: the collected search text, the walk to the first record whose text in
// the current column starts with it, the time-out that ends a search started by typing, and the keys that start,
// extend and end a search (and open the find dialog, DBGridEhFindDlgs.h).
#include "grid/DBGridEh.h"

#include "grid/DBGridEhFindDlgs.h"
#include "grid/DBGridEhInplace.h"
#include "platform/rtl/CaseFold.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/wm/Input.h"
#include "platform/wm/Queue.h"

namespace {

// The start of a record's text as long as the search text, counted in characters: a folded character may take
// another number of bytes than the one typed (the Kelvin sign and "k", the long s and "s").
std::string Search_Prefix(const std::string& Text, const std::string& Search) {
    return std::string(rtl::Utf8Prefix(Text, rtl::Utf8CharCount(Search)));
}

} // namespace

bool TCustomDBGridEh::InplaceEditorVisible() {
    return InplaceEditor() && InplaceEditor()->Visible();
}

// Looks for the collected text plus Text in the current column and puts the grid into search mode.
// When nothing matches, the old text stays: with "Ab" collected and "x" typed, "Abx" is tried, and
// if no record starts with it the text remains "Ab". An empty Text with inpsToNextEh or
// inpsToPriorEh looks for the collected text again.
void TCustomDBGridEh::StartInplaceSearch(const std::string& Text, int TimeOut, TInpsDirectionEh Direction) {
    if (!dataLink_->Active()) return;
    const int dataCol = SelectedIndex();
    TColumnEh* column = dataCol >= 0 && dataCol < columns_->Count() ? columns_->GetColumn(dataCol) : nullptr;
    std::string s = searchText_ + Text;
    const std::string oldText = searchText_;
    bool found = false;
    if (!s.empty() && column) {
        db::TDataSet* dataSet = dataLink_->DataSet();
        std::string prefix = Search_Prefix(column->DisplayText(), s);
        // The current record is tested only when the search runs from the first one. A step to the
        // next or prior match has to leave the current record, or it would find the same one
        // again.
        if (Direction == inpsFromFirstEh && rtl::SameTextFolded(prefix, s)) {
            // The current record matches: the search text takes the record's case.
            s = prefix;
            found = true;
        } else {
            // The walk may pass many records, so attached controls are held still until it ends.
            // Each way out of the block has to pair this with EnableControls, which is why the
            // catch repeats the call before rethrowing.
            dataSet->DisableControls();
            try {
                // The bookmark is taken before the first move, since RestoreBookmark below returns
                // to it when no record matches.
                SaveBookmark();
                if (Direction == inpsFromFirstEh)
                    dataSet->First();
                else if (Direction == inpsToPriorEh)
                    dataSet->Prior();
                else
                    dataSet->Next();
                while (Direction == inpsToPriorEh ? !dataSet->Bof() : !dataSet->Eof()) {
                    prefix = Search_Prefix(column->DisplayText(), s);
                    if (rtl::SameTextFolded(prefix, s)) {
                        s = prefix;
                        found = true;
                        break;
                    }
                    if (Direction == inpsToPriorEh)
                        dataSet->Prior();
                    else
                        dataSet->Next();
                }
                if (!found) RestoreBookmark();
            } catch (...) {
                searchScrolling_ = true;
                dataSet->EnableControls();
                searchScrolling_ = false;
                throw;
            }
            // The flag is up only while EnableControls runs, so code triggered by that call can
            // tell a move made by the search from other scrolling.
            searchScrolling_ = true;
            dataSet->EnableControls();
            searchScrolling_ = false;
        }
    }
    // This part runs even without text or column: a start with an empty text simply enters search
    // mode and waits for typing.
    HideEditor();
    inSearch_ = true;
    searchText_ = found ? s : oldText;
    InvalidateGridRow(Row());
    // The time is kept so that later keys can restart the timer with the same value; a negative
    // one means that no timer is set.
    searchTimeOut_ = TimeOut;
    StartInplaceSearchTimer();
}

// Ends the search and forgets its text. StartInplaceSearch hid the editor, so a grid that should
// keep it open shows it again here.
void TCustomDBGridEh::StopInplaceSearch() {
    StopInplaceSearchTimer();
    const bool was = inSearch_;
    inSearch_ = false;
    searchText_.clear();
    if (was) InvalidateGridRow(Row());
    if (options_.Contains(dgAlwaysShowEditor) && CanEditShow()) ShowEditor();
}

// A running timer is killed first, so the time counts from the latest search step and not from the
// start of the search.
void TCustomDBGridEh::StartInplaceSearchTimer() {
    StopInplaceSearchTimer();
    if (searchTimeOut_ < 0 || !HandleAllocated()) return;
    wm::SetTimer(Handle(), kInplaceSearchTimer, static_cast<unsigned>(searchTimeOut_));
    searchTimerActive_ = true;
}

void TCustomDBGridEh::StopInplaceSearchTimer() {
    if (!searchTimerActive_) return;
    if (HandleAllocated()) wm::KillTimer(Handle(), kInplaceSearchTimer);
    searchTimerActive_ = false;
}

// Removes the last whole character, stepping back over UTF-8 continuation bytes (10xxxxxx). For
// "aé", bytes 61 C3 A9, n goes from 2 to 1 and "a" remains. The record does not change, and search
// mode goes on even when the text becomes empty.
void TCustomDBGridEh::InplaceSearchBackspace() {
    if (searchText_.empty()) return;
    size_t n = searchText_.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(searchText_[n]) & 0xC0) == 0x80) --n;
    searchText_.resize(n);
    InvalidateGridRow(Row());
    StartInplaceSearchTimer();
}

// ---- the keys ------------------------------------------------------------------------------------------------------

bool TCustomDBGridEh::Search_KeyDown(uint16_t& Key, vcl::TShiftState Shift) {
    if (!dataLink_->Active()) return false;
    const vcl::TShortCut shortCut = vcl::ShortCut(Key, Shift);
    auto done = [&Key] {
        Key = 0;
        return true;
    };
    // This test precedes the one for the find dialog because both may be the same key. Then the
    // first press starts a search, and a second press during it ends it and opens the dialog.
    if (shortCut == DBGridEhInplaceSearchKey && optionsEh_.Contains(dghIncSearch)) {
        if (inSearch_ && DBGridEhInplaceSearchKey == DBGridEhFindDialogKey) {
            StopInplaceSearch();
            if (ExcecuteDBGridEhFindDialogProc)
                ExcecuteDBGridEhFindDialogProc(this, "", "", TColumnFieldsArrEh{}, IsFindDialogShowAsModal());
        } else {
            // The time-out of -1 keeps a search started by this key open until something ends it
            // explicitly.
            StartInplaceSearch("", -1, inpsFromFirstEh);
        }
        return done();
    }
    if (shortCut == DBGridEhFindDialogKey && optionsEh_.Contains(dghDialogFind)) {
        if (ExcecuteDBGridEhFindDialogProc)
            ExcecuteDBGridEhFindDialogProc(this, "", "", TColumnFieldsArrEh{}, IsFindDialogShowAsModal());
        return done();
    }
    if (!inSearch_) return false;
    // The key is left unchanged and false is returned, so Return, Escape or F2 can still have its
    // usual effect after ending the search.
    if (Shift.Empty() && (Key == wm::VK_RETURN || Key == wm::VK_ESCAPE || Key == wm::VK_F2)) {
        StopInplaceSearch();
        return false;
    }
    if (Shift.Empty() && Key == wm::VK_BACK) {
        InplaceSearchBackspace();
        return done();
    }
    if (shortCut == DBGridEhInplaceSearchNextKey) {
        StartInplaceSearch("", searchTimeOut_, inpsToNextEh);
        return done();
    }
    if (shortCut == DBGridEhInplaceSearchPriorKey) {
        StartInplaceSearch("", searchTimeOut_, inpsToPriorEh);
        return done();
    }
    if ((Key == 'V' && Shift == vcl::TShiftState{vcl::ssCtrl}) ||
        (Key == wm::VK_INSERT && Shift == vcl::TShiftState{vcl::ssShift})) {
        StartInplaceSearch(vcl::Clipboard()->AsText(), searchTimeOut_, inpsFromFirstEh);
        return done();
    }
    return false;
}

// Typing goes to the search when one is running, when the cell cannot be edited, or when searching
// is preferred and no editor is in the way. While the dataset is in an edit, insert or set-key
// state it does not.
bool TCustomDBGridEh::Search_TakesTyping(char32_t Key) {
    if ((Key < 32 && Key != 8) || !dataLink_->Active()) return false;
    const bool readOnlyCell = !options_.Contains(dgEditing) || !CanEditModifyColumn(SelectedIndex());
    const bool byTyping =
        inSearch_ || (optionsEh_.Contains(dghIncSearch) && readOnlyCell) ||
        (optionsEh_.Contains(dghPreferIncSearch) && !options_.Contains(dgAlwaysShowEditor) && !InplaceEditorVisible());
    const db::TDataSetState state = dataLink_->DataSet()->State();
    return byTyping && state != db::dsEdit && state != db::dsInsert && state != db::dsSetKey;
}

bool TCustomDBGridEh::Search_KeyPress(char32_t& Key) {
    if (Key < 32 || !Search_TakesTyping(Key)) return false;
    // The first character brings the default time-out. Later ones keep the running value, so a
    // search opened by its key with -1 does not begin to time out once the user types.
    StartInplaceSearch(rtl::Utf8Char(Key), inSearch_ ? searchTimeOut_ : DBGridEhInplaceSearchTimeOut, inpsFromFirstEh);
    Key = 0;
    return true;
}
