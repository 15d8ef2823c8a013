// The grid unit's process-wide objects (see DBGridEh.h): its start and end, the named pictures inlined by the build
// (DBGridEhResources.txt), the indicator and sort-marker image lists, the cursors, shortcuts and search colours, and
// the data service that hands filtering and sorting to the dataset features.
#include "grid/DBGridEh.h"

#include "DBGridEhResources.txt.h"
#include "grid/DBGridEhFeatures.h"
#include "grid/GridConsts.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Resources.h"
#include "platform/vcl/Cursors.h"
#include "platform/wm/Input.h"
#include "platform/wm/InputCodes.h"

#include <map>
#include <set>
#include <vector>

using namespace vcl;

// Keeps the objects that all grids of the process share and ties their life to a counted start and
// end: the first start builds them, the last end destroys them. Pictures are decoded once from the
// inlined text, and each load turns one into a fresh bitmap, from which the cursors, the marker
// font's height and the image lists are made. Start order matters, since the search indicator is
// composed from the colour set just before it. The data service passes filtering and sorting to a
// handler or to the dataset's features, and the interceptors present column widths and column
// order as properties.
TDBGridEhDataService* DBGridEhDataService = nullptr;
TFont* SortMarkerFont = nullptr;
TImageList* DBGridEhIndicators = nullptr;
TImageList* DBGridEhSortMarkerImages = nullptr;
int ColSelectionAreaHeight = 7;
// The keys are scNone until the unit starts and again after its end. The first start writes the
// defaults over them, so a key chosen earlier is lost and has to be set after the start.
TShortCut DBGridEhInplaceSearchKey = scNone;
TShortCut DBGridEhInplaceSearchNextKey = scNone;
TShortCut DBGridEhInplaceSearchPriorKey = scNone;
TShortCut DBGridEhSetValueFromPrevRecordKey = scNone;
TShortCut DBGridEhFindDialogKey = scNone;
int DBGridEhInplaceSearchTimeOut = 0;
gdi::TColor DBGridEhInplaceSearchColor = gdi::clYellow;
gdi::TColor DBGridEhInplaceSearchTextColor = gdi::clBlack;

namespace {

// Starts not yet matched by an end; the shared objects exist while it is above zero.
int Unit_StartCount = 0;

// The cursor resources of the grid unit: pictures on fuchsia (what leaves the screen as it is), black and white,
// made into cursors with the hot spot at the arrow's tip.
struct Unit_CursorResource {
    const char* Name;
    TCursor Number;
    int HotX, HotY;
};
const Unit_CursorResource kUnit_GridCursors[] = {
    {"DOWNCUREH", crDownArrowEh, 7, 13}, {"RIGHTCUREH", crRightArrowEh, 13, 7}, {"LEFTCUREH", crLeftArrowEh, 2, 7}};
// The cursors the unit made, destroyed at its end.
std::vector<wm::HCURSOR> Unit_Cursors;

// A function-local static is built on first use, so the set is ready even when another static
// initialiser asks for it. std::less<> lets a string_view be looked up without making a string.
std::set<std::string, std::less<>>& Unit_HiddenResources() {
    static std::set<std::string, std::less<>> hidden;
    return hidden;
}

int Unit_HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The pictures by name: each line of the inlined description reads "NAME = {HEX}".
const std::map<std::string, std::string, std::less<>>& Unit_Pictures() {
    // The lambda runs once, on the first call. A line "A = {4142}" becomes the name "A" with the
    // two bytes 0x41 and 0x42.
    static const std::map<std::string, std::string, std::less<>> pictures = [] {
        std::map<std::string, std::string, std::less<>> result;
        std::string_view text = DBGridEhResources_txt;
        while (!text.empty()) {
            const size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            // The rest becomes empty when there is no further newline, which ends the loop after a
            // last line without one.
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            // Comments and lines lacking "=" or a pair of braces are skipped. The data ends at the
            // last closing brace, so whatever follows it, such as a carriage return, is ignored.
            const size_t eq = line.find('='), open = line.find('{'), close = line.rfind('}');
            if (line.empty() || line[0] == '#' || eq == std::string_view::npos || open == std::string_view::npos ||
                close == std::string_view::npos || close < open)
                continue;
            std::string name = rtl::Trim(line.substr(0, eq));
            std::string_view hex = line.substr(open + 1, close - open - 1);
            std::string bytes;
            bytes.reserve(hex.size() / 2);
            // Digits are taken in pairs; an odd digit at the end is dropped.
            for (size_t i = 0; i + 1 < hex.size(); i += 2)
                bytes += static_cast<char>(Unit_HexDigit(hex[i]) * 16 + Unit_HexDigit(hex[i + 1]));
            // emplace leaves an existing entry alone, so the first of two lines with the same name
            // wins.
            result.emplace(std::move(name), std::move(bytes));
        }
        return result;
    }();
    return pictures;
}

// For pictures the unit can't do without: absent and hidden names both throw here, where
// LoadGridBitmap returns null.
std::unique_ptr<TBitmap> Unit_Bitmap(std::string_view Name) {
    auto bitmap = LoadGridBitmap(Name);
    if (!bitmap) throw gdi::EResNotFound("Resource " + std::string(Name) + " not found");
    return bitmap;
}

void Unit_FreeCursors() {
    // The numbers are given up before the handles are destroyed, so no registered number refers to
    // a dead cursor. Clearing the list makes a second call harmless, which happens when loading
    // fails and the unit's end then runs too.
    for (const Unit_CursorResource& c : kUnit_GridCursors) RegisterCursor(c.Number, nullptr);
    for (wm::HCURSOR cursor : Unit_Cursors) wm::DestroyCursor(cursor);
    Unit_Cursors.clear();
}

// A cursor from a cursor picture: fuchsia leaves the screen, a light pixel is white, any other black.
wm::HCURSOR Unit_CursorFromPicture(TBitmap& picture, int hotX, int hotY) {
    const int width = picture.Width(), height = picture.Height();
    // Each row has one bit per pixel and is padded to 16 bits, as CreateCursor expects: a width of
    // 20 gives (20 + 15) / 16 * 2 = 4 bytes.
    const size_t stride = static_cast<size_t>((width + 15) / 16 * 2);
    // Both planes start as zeros, and a pixel with neither bit set is black, so black needs no
    // branch below.
    std::vector<uint8_t> andPlane(stride * static_cast<size_t>(height)), xorPlane(andPlane.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const gdi::TColor color = picture.Canvas()->Pixels(x, y);
            const gdi::COLORREF rgb = gdi::ColorToRGB(color);
            const size_t at = static_cast<size_t>(y) * stride + static_cast<size_t>(x / 8);
            // The leftmost pixel sits in the highest bit: x = 10 falls in byte 1 with the mask
            // 0x80 >> 2 = 0x20.
            const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
            // An AND bit alone keeps the screen, an XOR bit alone gives white. Light means an
            // average channel of at least 128: grey 128 sums to 384 and turns white, grey 127 sums
            // to 381 and stays black.
            if (color == gdi::clFuchsia)
                andPlane[at] |= bit;
            else if (gdi::GetRValue(rgb) + gdi::GetGValue(rgb) + gdi::GetBValue(rgb) >= 3 * 128)
                xorPlane[at] |= bit;
        }
    return wm::CreateCursor(nullptr, hotX, hotY, width, height, andPlane.data(), xorPlane.data());
}

// All three or none: a missing picture fails the start before any cursor is registered.
void Unit_LoadCursors() {
    // The first pass only loads, the second creates and registers, so that a missing picture
    // leaves nothing to undo.
    std::vector<std::unique_ptr<TBitmap>> pictures;
    for (const Unit_CursorResource& c : kUnit_GridCursors) {
        auto picture = LoadGridBitmap(c.Name);
        if (!picture || picture->Empty()) throw gdi::EOutOfResources(gridmsg::SCursorResource);
        pictures.push_back(std::move(picture));
    }
    for (size_t i = 0; i < std::size(kUnit_GridCursors); ++i) {
        const Unit_CursorResource& c = kUnit_GridCursors[i];
        wm::HCURSOR cursor = Unit_CursorFromPicture(*pictures[i], c.HotX, c.HotY);
        // Cursors from earlier rounds are already registered at this point and must be withdrawn
        // before the throw.
        if (!cursor) {
            Unit_FreeCursors();
            throw gdi::EOutOfResources(gridmsg::SCursorResource);
        }
        Unit_Cursors.push_back(cursor);
        RegisterCursor(c.Number, cursor);
    }
}

void Unit_BuildImageLists() {
    auto arrow = Unit_Bitmap("DBGARROWEH");
    // The list has no owner, so the unit's end deletes it. It is stored in the global before it is
    // filled, so that the end can also free it when a later picture is missing.
    DBGridEhIndicators = new TImageList(nullptr);
    DBGridEhIndicators->SetWidth(arrow->Width());
    DBGridEhIndicators->SetHeight(arrow->Height());
    DBGridEhIndicators->AddMasked(arrow.get(), gdi::clWhite);
    // The order fixes the image indexes: the arrow is 0, these four are 1 to 4, DBGARROWEHW is 5
    // and the search indicator is 6.
    for (const char* name : {"DBEDITEH", "DBINSERTEH", "DBMULTIDOTEH", "DBMULTIARROWEH"})
        DBGridEhIndicators->AddMasked(Unit_Bitmap(name).get(), gdi::clWhite);
    DBGridEhIndicators->AddMasked(Unit_Bitmap("DBGARROWEHW").get(), gdi::clTeal);
    RecreateInplaceSearchIndicator();

    auto down = Unit_Bitmap("DBSMDOWNEH");
    DBGridEhSortMarkerImages = new TImageList(nullptr);
    DBGridEhSortMarkerImages->SetWidth(down->Width());
    DBGridEhSortMarkerImages->SetHeight(down->Height());
    // The down marker is image 0 and the up marker image 1.
    DBGridEhSortMarkerImages->AddMasked(down.get(), gdi::clFuchsia);
    DBGridEhSortMarkerImages->AddMasked(Unit_Bitmap("DBSMUPEH").get(), gdi::clFuchsia);
}

} // namespace

bool GridResourceExists(std::string_view Name) {
    return !Unit_HiddenResources().contains(Name) && Unit_Pictures().contains(Name);
}

// Affects later lookups and loads only: the decoded pictures stay in the map, and image lists or
// cursors already made keep their images.
void HideGridResource(std::string_view Name, bool Hidden) {
    if (Hidden)
        Unit_HiddenResources().insert(std::string(Name));
    else
        Unit_HiddenResources().erase(std::string(Name));
}

// Each call decodes a new bitmap that belongs to the caller; null means the name is unknown or
// hidden.
std::unique_ptr<TBitmap> LoadGridBitmap(std::string_view Name) {
    if (Unit_HiddenResources().contains(Name)) return nullptr;
    auto it = Unit_Pictures().find(Name);
    if (it == Unit_Pictures().end()) return nullptr;
    auto bitmap = std::make_unique<TBitmap>();
    rtl::TStringStream stream(it->second);
    bitmap->LoadFromStream(stream);
    return bitmap;
}

void RecreateInplaceSearchIndicator() {
    // Before the start there is no list to update; the start builds the indicator itself, with the
    // colour it sets.
    if (!DBGridEhIndicators) return;
    auto arrow = Unit_Bitmap("DBGARROWEHW");
    TImageList composer(nullptr);
    composer.SetWidth(arrow->Width());
    composer.SetHeight(arrow->Height());
    // The arrow's own transparent colour cannot be its background: teal becomes a teal of its own.
    composer.SetBkColor(DBGridEhInplaceSearchColor == gdi::clTeal ? static_cast<gdi::TColor>(gdi::RGB(0, 127, 127))
                                                                  : DBGridEhInplaceSearchColor);
    // White is masked out of the arrow, so GetBitmap returns the arrow standing on the search
    // colour. Adding that result with teal as the mask then makes the arrow's teal parts
    // transparent.
    composer.AddMasked(arrow.get(), gdi::clWhite);
    TBitmap composed;
    composer.GetBitmap(0, &composed);
    // On the first build the list holds six images and nothing is deleted; later calls replace the
    // seventh. Either way the indicator ends up at index 6. The new picture is composed first, so
    // a failed load leaves the old one in place.
    if (DBGridEhIndicators->Count() == 7) DBGridEhIndicators->Delete(6);
    DBGridEhIndicators->AddMasked(&composed, gdi::clTeal);
}

bool DBGridEhUnitStarted() {
    return Unit_StartCount > 0;
}

void DBGridEhUnitStart() {
    // The count rises before the work begins, so a nested start returns at once and
    // DBGridEhUnitStarted already answers true while the objects are being built. Each call,
    // nested or not, needs its own end.
    if (Unit_StartCount++ > 0) return;
    try {
        PropFilerEhUnitStart();
        RegisterReadPropertyInterceptor(ClassOf<TColumnEh>(), InterceptorClassOf<TColumnEhPropertyInterceptor>());
        RegisterReadPropertyInterceptor(ClassOf<TDBGridColumnsEh>(),
                                        InterceptorClassOf<TColumnsEhPropertyInterceptor>());
        SetDBGridEhDefaultStyle(new TDBGridEhStyle());
        DBGridEhDataService = new TDBGridEhDataService();
        SortMarkerFont = new TFont();
        SortMarkerFont->SetName("Arial");
        auto marker = Unit_Bitmap("DBSMDOWNEH");
        // A negative font height asks for the character height without internal leading. A marker
        // 10 pixels high gives 1 - 10 = -9, one pixel less than the picture.
        SortMarkerFont->SetHeight(1 - marker->Height());
        Unit_LoadCursors();
        DBGridEhInplaceSearchKey = ShortCut('F', {ssCtrl});
        DBGridEhInplaceSearchNextKey = ShortCut(wm::VK_RETURN, {ssCtrl});
        DBGridEhInplaceSearchPriorKey = ShortCut(wm::VK_RETURN, {ssCtrl, ssShift});
        DBGridEhSetValueFromPrevRecordKey = ShortCut(222, {ssCtrl});
        DBGridEhFindDialogKey = ShortCut('F', {ssCtrl});
        DBGridEhInplaceSearchTimeOut = 1500;
        // Must be set before the image lists are built, because the search indicator is composed
        // on this colour.
        DBGridEhInplaceSearchColor = gdi::clYellow;
        DBGridEhInplaceSearchTextColor = gdi::clBlack;
        Unit_BuildImageLists();
        ToolCtrlsEhUnitStart();
    } catch (...) {
        // A unit that failed to start is not started: the next grid tries again.
        Unit_StartCount = 1;
        // With the count forced to 1, this call drops it to 0 and frees what was made so far;
        // pointers not yet filled are null, and deleting null does nothing.
        DBGridEhUnitEnd();
        throw;
    }
}

void DBGridEhUnitEnd() {
    // The zero test comes first, so a surplus end can't push the count below zero and upset the
    // next start.
    if (Unit_StartCount == 0 || --Unit_StartCount > 0) return;
    Unit_FreeCursors();
    delete DBGridEhIndicators;
    DBGridEhIndicators = nullptr;
    delete DBGridEhSortMarkerImages;
    DBGridEhSortMarkerImages = nullptr;
    delete SortMarkerFont;
    SortMarkerFont = nullptr;
    // Setting no style hands back the one that was in place, which is deleted here.
    delete SetDBGridEhDefaultStyle(nullptr);
    delete DBGridEhDataService;
    DBGridEhDataService = nullptr;
    DBGridEhInplaceSearchKey = DBGridEhInplaceSearchNextKey = DBGridEhInplaceSearchPriorKey = scNone;
    DBGridEhSetValueFromPrevRecordKey = DBGridEhFindDialogKey = scNone;
}

// ---- TDBGridEhDataService ------------------------------------------------------------------------------------------

void TDBGridEhDataService::ApplyFilter(TCustomDBGridEh* Grid) {
    // A handler replaces the default completely; one that only wants to add to it has to call
    // DefaultApplyFilter itself.
    if (OnApplyFilter)
        OnApplyFilter(Grid);
    else
        DefaultApplyFilter(Grid);
}

void TDBGridEhDataService::ApplySorting(TCustomDBGridEh* Grid) {
    if (OnApplySorting)
        OnApplySorting(Grid);
    else
        DefaultApplySorting(Grid);
}

void TDBGridEhDataService::DefaultApplyFilter(TCustomDBGridEh* Grid) {
    // A grid without a data source or dataset is left alone, and so is a dataset for which no
    // features are found: nothing is filtered and no error is raised.
    db::TDataSet* dataSet = Grid && Grid->DataSource() ? Grid->DataSource()->DataSet() : nullptr;
    if (!dataSet) return;
    if (TDatasetFeaturesEh* features = GetDatasetFeaturesForDataSet(dataSet))
        features->ApplyFilter(Grid, dataSet, true);
}

void TDBGridEhDataService::DefaultApplySorting(TCustomDBGridEh* Grid) {
    db::TDataSet* dataSet = Grid && Grid->DataSource() ? Grid->DataSource()->DataSet() : nullptr;
    if (!dataSet) return;
    if (TDatasetFeaturesEh* features = GetDatasetFeaturesForDataSet(dataSet))
        features->ApplySorting(Grid, dataSet, true);
}

// ---- property interceptors -----------------------------------------------------------------------------------------

void TColumnEhPropertyInterceptor::DescribeClass(TClassBuilder& p) {
    p.Prop("Width", &TColumnEhPropertyInterceptor::Width, &TColumnEhPropertyInterceptor::SetWidth);
}

// Read back as it is written: a stored weight comes back as the weight.
int TColumnEhPropertyInterceptor::Width() const {
    TColumnEh* column = Column();
    if (!column) return 0;
    TCustomDBGridEh* grid = column->Grid();
    // Under automatic fitting InitWidth is the weight and Width the fitted result, so returning
    // Width would store a size that depends on the current window.
    return grid && grid->AutoFitColWidths() ? column->InitWidth : column->Width();
}

void TColumnEhPropertyInterceptor::SetWidth(int Value) {
    TColumnEh* column = Column();
    if (!column) return;
    TCustomDBGridEh* grid = column->Grid();
    // The grid's setting at the moment of the call decides where the value goes, so
    // AutoFitColWidths has to be in force before a weight is assigned.
    if (grid && grid->AutoFitColWidths())
        column->InitWidth = Value;
    else
        column->SetWidth(Value);
}

void TColumnsEhPropertyInterceptor::DescribeClass(TClassBuilder& p) {
    p.Prop("ColumnsIndex", &TColumnsEhPropertyInterceptor::ColumnsIndex,
           &TColumnsEhPropertyInterceptor::SetColumnsIndex);
}

// Writes the field names in column order, in the form SetColumnsIndex reads. Every name is quoted
// and inner quotes are doubled, so commas and blanks survive: the fields ID and A"B give
// "ID","A""B".
std::string TColumnsEhPropertyInterceptor::ColumnsIndex() const {
    TDBGridColumnsEh* columns = Columns();
    std::string text;
    for (int i = 0; columns && i < columns->Count(); ++i) {
        if (i > 0) text += ',';
        text += '"';
        for (char c : columns->GetColumn(i)->FieldName()) {
            if (c == '"') text += '"';
            text += c;
        }
        text += '"';
    }
    return text;
}

void TColumnsEhPropertyInterceptor::SetColumnsIndex(const std::string& Value) {
    // Kept even when there are no columns to arrange.
    stored_ = Value;
    TDBGridColumnsEh* columns = Columns();
    if (!columns) return;
    // A comma list whose items may be quoted ("" inside quotes is one quote).
    std::vector<std::string> names;
    // The bound includes the end of the text so that a trailing comma yields a last, empty name:
    // "A," gives "A" and "". An empty item still takes up a position, so in "A,,B" the name B
    // stands for position 2.
    for (size_t i = 0; i <= Value.size();) {
        while (i < Value.size() && Value[i] == ' ') ++i;
        std::string name;
        if (i < Value.size() && Value[i] == '"') {
            for (++i; i < Value.size(); ++i) {
                if (Value[i] == '"') {
                    if (i + 1 < Value.size() && Value[i + 1] == '"') {
                        name += '"';
                        ++i;
                        continue;
                    }
                    // Steps past the closing quote; anything between it and the next comma is then
                    // skipped.
                    ++i;
                    break;
                }
                name += Value[i];
            }
            while (i < Value.size() && Value[i] != ',') ++i;
        } else {
            while (i < Value.size() && Value[i] != ',') name += Value[i++];
            name = rtl::Trim(name);
        }
        names.push_back(name);
        // Steps over the comma, or past the end of the text, which stops the loop.
        ++i;
    }
    columns->BeginUpdate();
    try {
        // Positions are filled from the left, so a later move doesn't disturb the columns already
        // placed. With columns A, B, C and the names C, A the order becomes C, A, B: unlisted
        // columns drift to the right. A name that matches no column is passed over but still uses
        // up its position, and of several columns with one field name the first is moved.
        for (size_t position = 0; position < names.size(); ++position)
            for (int c = 0; c < columns->Count(); ++c)
                if (columns->GetColumn(c)->FieldName() == names[position]) {
                    // A list can name more positions than there are columns; an index past the end
                    // is not set.
                    if (static_cast<int>(position) < columns->Count())
                        columns->GetColumn(c)->SetIndex(static_cast<int>(position));
                    break;
                }
    } catch (...) {
        // Ends the update on the failure path too, so that BeginUpdate stays paired.
        columns->EndUpdate();
        throw;
    }
    columns->EndUpdate();
}
