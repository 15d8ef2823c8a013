// The grid's layout storage: the user's arrangement of the columns (order, widths, visibility, sort markers,
// drop-down sizes) and the row height, saved to and restored from an ini file or the registry emulation.
//
// Stored format, one section per grid: per column the entry "<grid name>.<field name>" holding
// "index,width,sortmarker,visible,sortindex,dropdownrows,dropdownwidth" (sort marker 0 none, 1 down, 2 up), and for a
// whole grid "rowheight,rowlines" under "(Default)" (in the registry: the key's default value). Values are read
// as words split at blanks or commas; a missing or malformed word keeps the current value.
#include "grid/DBGridEh.h"

#include "platform/rtl/SysUtils.h"

#include <optional>

using namespace vcl;

namespace {

// Turns a grid's column arrangement and row height into text entries and applies them again. Each
// public save or restore picks the store and the section, then hands over to one of two producer
// pairs; the whole-grid pair runs the columns pair first and adds the row height entry itself.
// Saving writes the words of a column in a fixed order, and restoring picks them by position, so
// both sides must change together. Restoring works inside an update block with automatic width
// fitting switched off, and closes that block on failure too.
constexpr const char* kLayout_DefaultEntry = "(Default)";

// Collects characters until a separator, then converts the word. A malformed word keeps its place
// as an empty optional, so "12,abc,30" gives 12, nothing, 30 and the 30 is still word 2. Adjacent
// separators add no word: "5,,7" gives just two.
std::vector<std::optional<int>> Layout_Words(const std::string& Value) {
    std::vector<std::optional<int>> words;
    std::string word;
    auto flush = [&] {
        if (word.empty()) return;
        int number = 0;
        words.push_back(rtl::TryStrToInt(word, number) ? std::optional<int>(number) : std::nullopt);
        word.clear();
    };
    for (char c : Value) {
        if (c == ',' || c == ' ')
            flush();
        else
            word += c;
    }
    // The last word has no separator after it, so it must be flushed here.
    flush();
    return words;
}

// The index is tested before the word is looked at, so a value with fewer words than expected
// falls back to Current.
int Layout_Word(const std::vector<std::optional<int>>& Words, size_t Index, int Current) {
    return Index < Words.size() && Words[Index] ? *Words[Index] : Current;
}

// The registry keeps the row height as the key's default value; an ini file under "(Default)".
std::string Layout_DefaultEntry(const rtl::TCustomIniFile& Ini) {
    return dynamic_cast<const rtl::TRegIniFile*>(&Ini) ? std::string() : std::string(kLayout_DefaultEntry);
}

// Translates grid flags into the column flags the columns producer understands. grpRowHeightEh has
// no counterpart here; RestoreGridLayoutProducer tests it itself.
TColumnEhRestoreParams Layout_ColumnParams(TDBGridEhRestoreParams Params) {
    TColumnEhRestoreParams result;
    if (Params.Contains(grpColIndexEh)) result += crpColIndexEh;
    if (Params.Contains(grpColWidthsEh)) result += crpColWidthsEh;
    if (Params.Contains(grpSortMarkerEh)) result += crpSortMarkerEh;
    if (Params.Contains(grpColVisibleEh)) result += crpColVisibleEh;
    if (Params.Contains(grpDropDownRowsEh)) result += crpDropDownRowsEh;
    if (Params.Contains(grpDropDownWidthEh)) result += crpDropDownWidthEh;
    return result;
}

} // namespace

void TCustomDBGridEh::SaveColumnsLayoutProducer(rtl::TCustomIniFile& ARegIni, const std::string& Section,
                                                bool DeleteSection) {
    // A registry store is erased even when DeleteSection is false. Erasing takes the whole
    // section, including entries of other grids kept there, and must come before the writes below.
    if (DeleteSection || dynamic_cast<rtl::TRegIniFile*>(&ARegIni)) ARegIni.EraseSection(Section);
    for (int i = 0; i < columns_->Count(); ++i) {
        TColumnEh* column = columns_->GetColumn(i);
        // The entry is found by field name, not position, so it still matches after columns have
        // been moved. The word order here is what the restore reads as indexes 0 to 6.
        ARegIni.WriteString(Section, Name() + "." + column->FieldName(),
                            rtl::Format("%d,%d,%d,%d,%d,%d,%d", column->Index(), column->Width(),
                                        static_cast<int>(column->Title()->SortMarker()), column->Visible() ? 1 : 0,
                                        column->Title()->SortIndex(), static_cast<int>(column->DropDownRows),
                                        column->DropDownWidth()));
    }
}

// Works in three passes: read the entries and set the per-column properties, then set the sort
// indexes, then move the columns. Only the parts named in RestoreParams are applied.
void TCustomDBGridEh::RestoreColumnsLayoutProducer(rtl::TCustomIniFile& ARegIni, const std::string& Section,
                                                   TColumnEhRestoreParams RestoreParams) {
    // Holds what was read until all columns have been visited; moving a column during the first
    // loop would change the indexes that loop walks by.
    struct Target {
        TColumnEh* Column;
        int Index;
        int SortIndex;
    };
    const bool autoFit = autoFitColWidths_;
    BeginUpdate();
    columns_->BeginUpdate();
    // The field is set directly, so the saved widths go in with fitting off; finish turns it on
    // again through the setter.
    if (autoFit) autoFitColWidths_ = false;
    // Shared by the normal and the failing path. It ends the two update blocks in reverse order of
    // their opening and refreshes the sort marked columns before the layout is brought up to date.
    auto finish = [&] {
        columns_->EndUpdate();
        EndUpdate();
        SetSortMarkedColumns();
        if (autoFit)
            SetAutoFitColWidths(true);
        else
            LayoutChanged();
    };
    try {
        std::vector<Target> targets;
        for (int i = 0; i < columns_->Count(); ++i) {
            TColumnEh* column = columns_->GetColumn(i);
            // A column without an entry keeps its present index as its target.
            Target target{column, column->Index(), 0};
            const std::string value = ARegIni.ReadString(Section, Name() + "." + column->FieldName(), "");
            if (!value.empty()) {
                const auto words = Layout_Words(value);
                target.Index = Layout_Word(words, 0, column->Index());
                if (RestoreParams.Contains(crpColWidthsEh)) column->SetWidth(Layout_Word(words, 1, column->Width()));
                if (RestoreParams.Contains(crpSortMarkerEh)) {
                    const int marker = Layout_Word(words, 2, static_cast<int>(column->Title()->SortMarker()));
                    // Checked before the cast, so a stored number outside the enumeration, such as
                    // 7, leaves the marker alone.
                    if (marker >= smNoneEh && marker <= smUpEh)
                        column->Title()->SetSortMarker(static_cast<TSortMarkerEh>(marker));
                    target.SortIndex = Layout_Word(words, 4, 0);
                }
                if (RestoreParams.Contains(crpColVisibleEh))
                    column->SetVisible(Layout_Word(words, 3, column->Visible() ? 1 : 0) != 0);
                // Clamped before the conversion to unsigned: a stored -1 becomes 0 instead of a
                // huge row count.
                if (RestoreParams.Contains(crpDropDownRowsEh))
                    column->DropDownRows = static_cast<unsigned>(
                        std::max(0, Layout_Word(words, 5, static_cast<int>(column->DropDownRows))));
                if (RestoreParams.Contains(crpDropDownWidthEh))
                    column->SetDropDownWidth(Layout_Word(words, 6, column->DropDownWidth()));
            }
            targets.push_back(target);
        }
        // Runs once the markers of all columns are in place, and before any column moves.
        if (RestoreParams.Contains(crpSortMarkerEh))
            for (const Target& t : targets) t.Column->Title()->SetSortIndex(t.SortIndex);
        // Positions are filled from the left, so a later move does not disturb those already
        // settled. With A, B, C saved as 2, 0, 1: B moves to 0 (B, A, C), C to 1 (B, C, A), and A
        // is already at 2. A target outside the column range matches no position.
        if (RestoreParams.Contains(crpColIndexEh))
            for (int position = 0; position < columns_->Count(); ++position)
                for (const Target& t : targets)
                    if (t.Index == position) {
                        t.Column->SetIndex(position);
                        // If two columns claim the same position, the first in the earlier column
                        // order gets it.
                        break;
                    }
    } catch (...) {
        // Without this the grid would stay locked for updates and lose its automatic fitting.
        // Properties already restored are not rolled back.
        finish();
        throw;
    }
    finish();
}

void TCustomDBGridEh::SaveColumnsLayoutIni(const std::string& IniFileName, const std::string& Section,
                                           bool DeleteSection) {
    rtl::TIniFile ini(IniFileName);
    SaveColumnsLayoutProducer(ini, Section, DeleteSection);
}

void TCustomDBGridEh::RestoreColumnsLayoutIni(const std::string& IniFileName, const std::string& Section,
                                              TColumnEhRestoreParams RestoreParams) {
    rtl::TIniFile ini(IniFileName);
    RestoreColumnsLayoutProducer(ini, Section, RestoreParams);
}

// The section comes from the component's storage path, which the registry restore computes the
// same way.
void TCustomDBGridEh::SaveColumnsLayout(rtl::TRegIniFile& ARegIni) {
    SaveColumnsLayoutProducer(ARegIni, ComponentStoragePath(this), true);
}

// Existing entries stay unless the object passed is really a registry store, since the producer
// tests its actual type.
void TCustomDBGridEh::SaveColumnsLayout(rtl::TCustomIniFile& ACustIni, const std::string& Section) {
    SaveColumnsLayoutProducer(ACustIni, Section, false);
}

void TCustomDBGridEh::RestoreColumnsLayout(rtl::TRegIniFile& ARegIni, TColumnEhRestoreParams RestoreParams) {
    RestoreColumnsLayoutProducer(ARegIni, ComponentStoragePath(this), RestoreParams);
}

// Section must be the one used when saving; otherwise no entry is found and the columns keep their
// order.
void TCustomDBGridEh::RestoreColumnsLayout(rtl::TCustomIniFile& ACustIni, const std::string& Section,
                                           TColumnEhRestoreParams RestoreParams) {
    RestoreColumnsLayoutProducer(ACustIni, Section, RestoreParams);
}

// The row height is written last because saving the columns may erase the section.
void TCustomDBGridEh::SaveGridLayoutProducer(rtl::TCustomIniFile& ARegIni, const std::string& Section,
                                             bool DeleteSection) {
    SaveColumnsLayoutProducer(ARegIni, Section, DeleteSection);
    ARegIni.WriteString(Section, Layout_DefaultEntry(ARegIni), rtl::Format("%d,%d", RowHeight(), RowLines()));
}

void TCustomDBGridEh::RestoreGridLayoutProducer(rtl::TCustomIniFile& ARegIni, const std::string& Section,
                                                TDBGridEhRestoreParams RestoreParams) {
    // The columns' update block is already closed when the row height is handled below.
    RestoreColumnsLayoutProducer(ARegIni, Section, Layout_ColumnParams(RestoreParams));
    if (RestoreParams.Contains(grpRowHeightEh)) {
        const auto words = Layout_Words(ARegIni.ReadString(Section, Layout_DefaultEntry(ARegIni), ""));
        SetRowHeight(Layout_Word(words, 0, 0));
        SetRowLines(Layout_Word(words, 1, 0));
    }
}

void TCustomDBGridEh::SaveGridLayoutIni(const std::string& IniFileName, const std::string& Section,
                                        bool DeleteSection) {
    rtl::TIniFile ini(IniFileName);
    SaveGridLayoutProducer(ini, Section, DeleteSection);
}

void TCustomDBGridEh::RestoreGridLayoutIni(const std::string& IniFileName, const std::string& Section,
                                           TDBGridEhRestoreParams RestoreParams) {
    rtl::TIniFile ini(IniFileName);
    RestoreGridLayoutProducer(ini, Section, RestoreParams);
}

// Uses the same section as the columns-only registry save, so either save replaces what the other
// left there.
void TCustomDBGridEh::SaveGridLayout(rtl::TRegIniFile& ARegIni) {
    SaveGridLayoutProducer(ARegIni, ComponentStoragePath(this), true);
}

void TCustomDBGridEh::SaveGridLayout(rtl::TCustomIniFile& ACustIni, const std::string& Section) {
    SaveGridLayoutProducer(ACustIni, Section, false);
}

void TCustomDBGridEh::RestoreGridLayout(rtl::TRegIniFile& ARegIni, TDBGridEhRestoreParams RestoreParams) {
    RestoreGridLayoutProducer(ARegIni, ComponentStoragePath(this), RestoreParams);
}

// Also reads a section written by the columns-only save, as the column entries are identical.
void TCustomDBGridEh::RestoreGridLayout(rtl::TCustomIniFile& ACustIni, const std::string& Section,
                                        TDBGridEhRestoreParams RestoreParams) {
    RestoreGridLayoutProducer(ACustIni, Section, RestoreParams);
}
