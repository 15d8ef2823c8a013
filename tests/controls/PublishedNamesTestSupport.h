// The table test of published names, shared by the component library's table and the grid's: a row names a class,
// where an object of it sits in a form description (a component on the form, an object one publishes, or the first
// item of a collection one publishes, at any depth) and the names the class publishes. Checking a row writes a
// description that gives every name a value other than a new object's (set on a scratch object and written as the
// writer writes it, unless the row fixes the value), reads it, writes the form back, reads that again and compares
// every name's value at each step.
//
// The form class of a table publishes one handler per event signature the table needs, named H1, H2 ... (any
// signature: PUBLISHED_NAMES_HANDLERS and TPublishedHandlers below), and the rows may link to the components of
// References (a description of components on the form, each named Ref...): a link property takes the first of them
// of its class.
#pragma once

#include "platform/vcl/Forms.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace published_names {

struct TPublishedRow {
    std::string Class;     // the class the names belong to
    std::string Component; // the class of the component the description places
    // Where the object of Class is: "" the component; "Bevel" an object it publishes; "Panels" the first item of a
    // collection it publishes; dotted for deeper ones ("Columns.Title").
    std::string Path;
    std::vector<std::string> Names;
    // Values written as they stand (the text after "Name = ") for names a scratch object cannot be given one.
    std::vector<std::pair<std::string, std::string>> Values = {};
    // Published names that are read-only (and never written): they are only looked up.
    std::vector<std::string> ReadOnly = {};
    // Published names that are only looked up: a collection item's Index and DisplayName (the one item of the
    // description has no other place, and its display name is its class's).
    std::vector<std::string> LookedUp = {};
    // The class of a component that holds the component (an item of a list), or empty.
    std::string Container = {};
    // Names that rule out others of the row (a glyph that an image list replaces, sections that a storage replaces),
    // each checked in a description of its own.
    std::vector<std::string> Apart = {};
    // Lines every description of the row gives the component first (what the values need: a face controller's pool
    // of setting objects that its states name).
    std::string Setup = {};
};

struct TPublishedTable {
    std::function<vcl::TForm*()> MakeForm; // a new form of the table's form class
    // The form's own values, one "Name = value" line each: a colour, font, Ctl3D and reading order that no control
    // has by default, so that a control can take its parent's (ParentColor ...) and still differ from a new one.
    std::string FormProperties;
    std::string References; // descriptions of the Ref... components, one "object ... end" each
};

// The form's values of both tables (its Ctl3D, which a form does not publish, is set by MakeTable).
inline constexpr const char* kPublishedFormProperties =
    "Color = clAqua\nShowHint = True\nFont.Name = 'Arial'\nFont.Height = -13\nBiDiMode = bdRightToLeftReadingOnly\n";

// A table whose forms are TTableForm, owned by Owner, without Ctl3D.
template <class TTableForm> TPublishedTable MakeTable(vcl::TComponent* Owner, std::string References) {
    return {[Owner] {
                auto* form = new TTableForm(Owner);
                form->SetCtl3D(false);
                return static_cast<vcl::TForm*>(form);
            },
            kPublishedFormProperties, std::move(References)};
}

// Checks one row: an empty text when every name holds, else one line per fault.
std::string CheckPublishedRow(const TPublishedTable& Table, const TPublishedRow& Row);
// Checks every row (a failure names its row).
void ExpectPublishedRows(const TPublishedTable& Table, const std::vector<TPublishedRow>& Rows);

// Lists of names.
using TNames = std::vector<std::string>;
TNames operator+(TNames a, const TNames& b);
TNames Without(TNames Names, const TNames& Left);

// Declares a form's handlers H1, H2 ... in the order given: Handlers(&F::template PublishedHandler<...>).
class TPublishedHandlers {
public:
    explicit TPublishedHandlers(vcl::TClassBuilder& p) : p_(p) {}
    template <class M> TPublishedHandlers& operator()(M Method) {
        p_.Method("H" + std::to_string(++count_), Method);
        return *this;
    }

private:
    vcl::TClassBuilder& p_;
    int count_ = 0;
};

// The framework's own event signatures (notify, mouse, wheel, keys, drag and dock, context popup, resizing).
template <class F> void DescribeFrameworkHandlers(TPublishedHandlers& Handlers) {
    using vcl::TObject;
    using TShift = vcl::TShiftState;
    Handlers(&F::template PublishedHandler<TObject*>);
    Handlers(&F::template PublishedHandler<TObject*, bool&>);
    Handlers(&F::template PublishedHandler<TObject*, char32_t&>);
    Handlers(&F::template PublishedHandler<TObject*, gdi::TPoint, bool&>);
    Handlers(&F::template PublishedHandler<TObject*, int&, int&, bool&>);
    Handlers(&F::template PublishedHandler<TObject*, int&, int&, int&, int&>);
    Handlers(&F::template PublishedHandler<TObject*, TShift, gdi::TPoint, bool&>);
    Handlers(&F::template PublishedHandler<TObject*, TShift, int, gdi::TPoint, bool&>);
    Handlers(&F::template PublishedHandler<TObject*, TShift, int, int>);
    Handlers(&F::template PublishedHandler<TObject*, uint16_t&, TShift>);
    Handlers(&F::template PublishedHandler<TObject*, vcl::TMouseButton, TShift, int, int>);
    Handlers(&F::template PublishedHandler<TObject*, vcl::TDragDockObject*&>);
    Handlers(&F::template PublishedHandler<TObject*, vcl::TDragDockObject*, int, int>);
    Handlers(&F::template PublishedHandler<TObject*, vcl::TDragDockObject*, int, int, vcl::TDragState, bool&>);
    Handlers(&F::template PublishedHandler<TObject*, vcl::TDragObject*&>);
    Handlers(&F::template PublishedHandler<TObject*, TObject*, int, int>);
    Handlers(&F::template PublishedHandler<TObject*, TObject*, int, int, vcl::TDragState, bool&>);
    Handlers(&F::template PublishedHandler<TObject*, vcl::TControl*, gdi::TRect&, gdi::TPoint, bool&>);
    Handlers(&F::template PublishedHandler<TObject*, vcl::TControl*, vcl::TWinControl*, bool&>);
}

} // namespace published_names

// The handlers of every signature: &TForm::template PublishedHandler<vcl::TObject*>, and for an event that answers,
// &TForm::template PublishedResult<std::string, vcl::TObject*>.
#define PUBLISHED_NAMES_HANDLERS                                                                                       \
    template <class... A> void PublishedHandler(A...) {}                                                               \
    template <class R, class... A> R PublishedResult(A...) {                                                           \
        return R{};                                                                                                    \
    }
