// The special row of lookup lists and the key-value helpers (see ToolCtrlsEh.h).
#include "grid/ToolCtrlsEh.h"

#include "platform/vcl/Controls.h"

using namespace vcl;

// ---- TSpecRowEh ----------------------------------------------------------------------------------------------------

TSpecRowEh::TSpecRowEh(TPersistent* AOwner) : owner_(AOwner), font_(std::make_unique<TFont>()) {
    if (TFont* def = DefaultFont()) font_->Assign(def);
    // Hooked only after the first copy, because SpecRow_FontChanged would otherwise mark the
    // borrowed font as the row's own.
    font_->OnChange = TNotifyEvent(this, &TSpecRowEh::SpecRow_FontChanged);
}

TSpecRowEh::~TSpecRowEh() = default;

void TSpecRowEh::DescribeClass(TClassBuilder& p) {
    p.Prop("CellsText", &TSpecRowEh::CellsText, &TSpecRowEh::SetCellsText).Default(std::string());
    // Color and Font are stored only once the row has its own, so a borrowed look is not frozen
    // into the stream.
    p.Prop("Color", &TSpecRowEh::Color, &TSpecRowEh::SetColor).Idents(ColorIdents()).Stored(&TSpecRowEh::ColorAssigned);
    p.Prop<TSpecRowEh>(
         "Font", [](const TSpecRowEh& r) { return const_cast<TSpecRowEh&>(r).Font(); },
         [](TSpecRowEh& r, TFont* v) { r.SetFont(v); })
        .Stored(&TSpecRowEh::FontAssigned);
    // Must stay equal to the initial value of ShortCut in the class: a value equal to the declared
    // default is left out when the row is written.
    p.Prop("ShortCut", &TSpecRowEh::ShortCut).Default(static_cast<TShortCut>(scAlt | 0x2E));
    p.Prop("ShowIfNotInKeyList", &TSpecRowEh::ShowIfNotInKeyList, &TSpecRowEh::SetShowIfNotInKeyList).Default(true);
    p.Prop("Value", &TSpecRowEh::Value, &TSpecRowEh::SetValue);
    p.Prop("Visible", &TSpecRowEh::Visible, &TSpecRowEh::SetVisible).Default(false);
}

void TSpecRowEh::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TSpecRowEh*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // Holds back the setters' notifications, so the owner hears one change once every setting is
    // in place.
    BeginUpdate();
    try {
        SetCellsText(source->CellsText());
        SetColor(source->Color());
        if (source->FontAssigned()) SetFont(source->Font());
        ShortCut = source->ShortCut;
        SetShowIfNotInKeyList(source->ShowIfNotInKeyList());
        SetValue(source->Value());
        SetVisible(source->Visible());
    } catch (...) {
        // The count has to come down on failure too, or Changed would stay silent from then on.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TSpecRowEh::SetCellsText(const std::string& Value) {
    if (Value == cellsText_) return;
    cellsText_ = Value;
    // Split before Changed, so that a listener reading GetCellText already finds the new cells.
    SpecRow_SplitCells();
    Changed();
}

// Each pass reads one cell and the separator after it. "a;;b" gives a, an empty cell and b, and
// "a;" gives just a, because the loop ends with the text. A control character also ends an
// unquoted cell, so a and b with a tab between them are two cells.
void TSpecRowEh::SpecRow_SplitCells() {
    auto isControl = [](char c) { return c >= 1 && c <= 31; };
    cells_.BeginUpdate();
    cells_.Clear();
    const std::string& s = cellsText_;
    size_t i = 0;
    while (i < s.size() && isControl(s[i])) ++i;
    while (i < s.size()) {
        std::string cell;
        // A quote opens a quoted cell only as the cell's first character; later in an unquoted
        // cell it is plain text. Inside quotes, ";" and control characters are kept, and a missing
        // closing quote lets the cell run to the end of the text.
        if (s[i] == '"') {
            ++i;
            while (i < s.size()) {
                if (s[i] == '"') {
                    if (i + 1 < s.size() && s[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += s[i++];
            }
        } else {
            while (i < s.size() && !isControl(s[i]) && s[i] != ';') cell += s[i++];
        }
        cells_.Add(cell);
        while (i < s.size() && isControl(s[i])) ++i;
        if (i < s.size() && s[i] == ';') {
            ++i;
            while (i < s.size() && isControl(s[i])) ++i;
        } else if (i < s.size()) {
            // Text after a closing quote that is not a separator starts the next cell.
            continue;
        }
    }
    cells_.EndUpdate();
}

std::string TSpecRowEh::GetCellText(int Index) const {
    if (Index < 0 || Index >= cells_.Count()) return {};
    return cells_.Get(Index);
}

gdi::TColor TSpecRowEh::DefaultColor() const {
    if (auto* control = dynamic_cast<TControl*>(owner_)) return control->Color();
    return color_;
}

TFont* TSpecRowEh::DefaultFont() const {
    if (auto* control = dynamic_cast<TControl*>(owner_)) return control->Font();
    // Answering the row's own font means there is nothing to borrow; Font tests for this before
    // copying.
    return font_.get();
}

gdi::TColor TSpecRowEh::Color() const {
    return colorAssigned_ ? color_ : DefaultColor();
}

void TSpecRowEh::SetColor(gdi::TColor Value) {
    color_ = Value;
    colorAssigned_ = true;
    Changed();
}

TFont* TSpecRowEh::Font() {
    if (fontAssigned_) return font_.get();
    TFont* def = DefaultFont();
    // The colour is compared separately because a font handle does not carry it. The check runs on
    // each call, so a later change of the owner's font is picked up at the next one.
    if (def && def != font_.get() && (def->Handle() != font_->Handle() || def->Color() != font_->Color())) {
        // The handler is off during the copy: merely reading the font must neither mark it as set
        // nor notify the owner.
        font_->OnChange = {};
        font_->Assign(def);
        font_->OnChange = TNotifyEvent(this, &TSpecRowEh::SpecRow_FontChanged);
    }
    return font_.get();
}

void TSpecRowEh::SetFont(TFont* Value) {
    // A real change reaches the owner through the font's OnChange, so Changed is not called here.
    font_->Assign(Value);
    fontAssigned_ = true; // also when the copy changed nothing
}

void TSpecRowEh::SpecRow_FontChanged(TObject*) {
    // Also reached when a caller edits the font that Font returned; from then on the row stops
    // following its owner's font.
    fontAssigned_ = true;
    Changed();
}

void TSpecRowEh::SetShowIfNotInKeyList(bool Value) {
    if (Value == showIfNotInKeyList_) return;
    showIfNotInKeyList_ = Value;
    Changed();
}

void TSpecRowEh::SetValue(const rtl::Variant& Value) {
    value_ = Value;
    Changed();
}

void TSpecRowEh::SetVisible(bool Value) {
    if (Value == visible_) return;
    visible_ = Value;
    Changed();
}

bool TSpecRowEh::LocateKey(const rtl::Variant& KeyValue) const {
    // With the initial Null value, a visible row matches a Null key. ShowIfNotInKeyList plays no
    // part here.
    return visible_ && VarEquals(value_, KeyValue);
}

void TSpecRowEh::EndUpdate() {
    if (updateCount_ > 0) --updateCount_;
    // Inside an outer update this stays silent, as the count is still above zero. The last
    // EndUpdate notifies even if nothing changed.
    Changed();
}

void TSpecRowEh::Changed() {
    if (updateCount_ == 0 && OnChanged) OnChanged(this);
}

// ---- key-value helpers ---------------------------------------------------------------------------------------------

bool VarEquals(const rtl::Variant& V1, const rtl::Variant& V2) {
    try {
        const bool a1 = V1.IsArray(), a2 = V2.IsArray();
        if (a1 != a2) return false;
        if (a1) {
            const int dims = rtl::VarArrayDimCount(V1);
            if (dims != rtl::VarArrayDimCount(V2)) return false;
            const int low = rtl::VarArrayLowBound(V1, 1), high = rtl::VarArrayHighBound(V1, 1);
            // Bounds count as well as contents: an array over 0..1 differs from one over 1..2
            // holding the same elements.
            if (low != rtl::VarArrayLowBound(V2, 1) || high != rtl::VarArrayHighBound(V2, 1)) return false;
            for (int i = low; i <= high; ++i)
                if (!(V1[i] == V2[i])) return false;
            return true;
        }
        // Settles the case of one Unassigned side here, so the result does not depend on how ==
        // treats it.
        if (V1.IsEmpty() != V2.IsEmpty()) return false;
        return V1 == V2;
    } catch (const rtl::Exception&) {
        return false;
    }
}

void GetFieldsProperty(std::vector<db::TField*>* List, db::TDataSet* DataSet, TComponent* Control,
                       std::string_view FieldNames) {
    size_t pos = 0;
    // The last name sets pos to one past the size, which ends the loop: "A;B" has size 3 and pos
    // runs 0, 2, 4. An empty text or a trailing ";" yields one empty name, skipped below.
    while (pos <= FieldNames.size()) {
        size_t end = FieldNames.find(';', pos);
        if (end == std::string_view::npos) end = FieldNames.size();
        std::string name = rtl::Trim(std::string(FieldNames.substr(pos, end - pos)));
        pos = end + 1;
        if (name.empty()) continue;
        // The lookup runs even without a List, so such a call still checks the names. Fields are
        // appended to what List holds, and those found before a missing name stay in it.
        db::TField* field = db::GetFieldProperty(DataSet, Control, name);
        if (List) List->push_back(field);
    }
}

TFieldsArrEh GetFieldsProperty(db::TDataSet* DataSet, TComponent* Control, std::string_view FieldNames) {
    TFieldsArrEh fields;
    GetFieldsProperty(&fields, DataSet, Control, FieldNames);
    return fields;
}

void DataSetSetFieldValues(db::TDataSet* DataSet, std::string_view Fields, const rtl::Variant& Value) {
    // Just a plain Null takes this path. An array holding Nulls, or Unassigned, does not equal
    // Null and goes to SetFieldValues.
    if (VarEquals(Value, rtl::Null())) {
        for (db::TField* field : DataSet->GetFieldList(Fields)) field->Clear();
        return;
    }
    DataSet->SetFieldValues(Fields, Value);
}
