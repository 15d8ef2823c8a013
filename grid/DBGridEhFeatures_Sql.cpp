// The grid's conditions and sort markers as a dataset's Filter text or as lines of a query's SQL text, and the SQL
// features object that applies them (see DBGridEhFeatures.h).
#include "grid/DBGridEh.h"
#include "grid/DBGridEhFeatures.h"

#include "platform/rtl/SysUtils.h"

using rtl::Variant;

namespace {

// One column's conditions joined by its relation; an OR joins in parentheses.
std::string SqlFeatures_ColumnText(TColumnEh* Column, const TOneExpressionFilterStringProcEh& OneExpressionProc,
                                   const TDateValueToSQLStringProcEh& DateProc, bool UseFieldOrigin,
                                   bool SupportsLocalLike) {
    db::TField* field = Column->Field();
    // A column not tied to a dataset field takes no part in the filter.
    if (!field) return "";
    TSTColumnFilterEh* filter = Column->STFilter();
    const TSTFilterExpressionEh& e = filter->GetExpression();
    if (e.ExpressionType == botNon || e.Operator1 == foNon) return "";
    // The data-access layer's fields have no origin apart from their names: the name serves both ways.
    (void)UseFieldOrigin;
    const std::string name = filter->GetFilterFieldName();
    db::TDataSet* dataSet = field->DataSet();
    std::string s = OneExpressionProc(e.Operator1, filter->GetOperand1(), name, dataSet, DateProc, SupportsLocalLike);
    if (e.Relation != foNon) {
        std::string second =
            OneExpressionProc(e.Operator2, filter->GetOperand2(), name, dataSet, DateProc, SupportsLocalLike);
        // The In list of the SQL text has no blank of its own before it.
        if (!second.empty() && second[0] != ' ') second = " " + second;
        // For "> 5 or < 2" on Qty the pieces " Qty > 5", " OR" and " Qty < 2" become "( Qty > 5 OR
        // Qty < 2)".
        s += " " + std::string(STFilterOperatorsSQLStrMapEh[e.Relation]) + second;
        // The caller joins columns by AND, which binds tighter than OR; without the parentheses
        // the second alternative would escape the other columns' conditions.
        if (e.Relation == foOR) s = "(" + s + ")";
    }
    return s;
}

// The published text property: a string, or a string list; an object of another class counts with no text.
const vcl::TPropInfo* SqlFeatures_Prop(db::TDataSet* DataSet, const std::string& Name) {
    return DataSet ? DataSet->ClassType()->FindProperty(Name) : nullptr;
}

void SqlFeatures_WriteText(db::TDataSet* DataSet, const std::string& Name, const std::string& Text) {
    const vcl::TPropInfo* prop = SqlFeatures_Prop(DataSet, Name);
    if (!prop || !prop->Get) return;
    // A string property is assigned through its setter; a string list is changed in place below,
    // and the property keeps pointing to the same list object.
    if (prop->Kind == vcl::tkString && prop->Set) {
        prop->Set(*DataSet, vcl::TPropValue(Text));
        return;
    }
    const vcl::TPropValue value = prop->Get(*DataSet);
    if (auto* lines = std::get_if<rtl::TStrings*>(&value); lines && *lines) (*lines)->SetText(Text);
}

std::vector<std::string> SqlFeatures_Lines(const std::string& Text) {
    rtl::TStringList lines;
    lines.SetText(Text);
    std::vector<std::string> out;
    for (int i = 0; i < lines.Count(); ++i) out.push_back(lines[i]);
    return out;
}

std::string SqlFeatures_Join(const std::vector<std::string>& Lines) {
    std::string s;
    // The last line gets a line end too, so a rewritten text always closes with one.
    for (const std::string& line : Lines) s += line + "\n";
    return s;
}

// Closes the dataset, writes the text back and opens it again when asked, with the controls disabled meanwhile.
void SqlFeatures_Rewrite(db::TDataSet* DataSet, const std::string& PropName, const std::vector<std::string>& Lines,
                         bool IsReopen) {
    DataSet->DisableControls();
    try {
        // Closing comes before the new text is written. The former state is not remembered:
        // without IsReopen an active dataset stays closed, and with it a closed one is opened.
        if (DataSet->Active()) DataSet->Close();
        SqlFeatures_WriteText(DataSet, PropName, SqlFeatures_Join(Lines));
        if (IsReopen) DataSet->Open();
    } catch (...) {
        // DisableControls needs its matching call on the error path as well, for instance when
        // Open rejects the query. The new text stays in the dataset then.
        DataSet->EnableControls();
        throw;
    }
    DataSet->EnableControls();
}

[[noreturn]] void SqlFeatures_NotSqlBased(db::TDataSet* DataSet) {
    // The class name needs an object, hence the fixed word for a null dataset.
    throw rtl::Exception((DataSet ? DataSet->ClassName() : std::string("nil")) + " is not SQL based dataset");
}

} // namespace

std::string GetExpressionAsFilterString(TCustomDBGridEh* AGrid,
                                        const TOneExpressionFilterStringProcEh& OneExpressionProc,
                                        const TDateValueToSQLStringProcEh& DateValueToSQLStringProc,
                                        bool UseFieldOrigin, bool SupportsLocalLike) {
    db::TDataSet* dataSet = AGrid && AGrid->DataSource() ? AGrid->DataSource()->DataSet() : nullptr;
    if (!dataSet || !dataSet->Active()) return "";
    std::string result;
    for (int i = 0; i < AGrid->Columns()->Count(); ++i) {
        const std::string s = SqlFeatures_ColumnText(AGrid->Columns()->GetColumn(i), OneExpressionProc,
                                                     DateValueToSQLStringProc, UseFieldOrigin, SupportsLocalLike);
        if (!s.empty()) result += s + " AND ";
    }
    // Each joined piece ends in " AND ", five characters, and four are cut: " Qty > 5 AND "
    // becomes " Qty > 5 " with one blank left. Without conditions the result stays empty, which
    // the SQL path tests for.
    if (result.size() >= 4) result.resize(result.size() - 4);
    return result;
}

bool IsDataSetHaveSQLLikeProp(db::TDataSet* DataSet, const std::string& SQLPropName, std::string& SQLText) {
    SQLText.clear();
    const vcl::TPropInfo* prop = SqlFeatures_Prop(DataSet, SQLPropName);
    // The result tells whether the property exists, not whether it holds text: an empty query
    // still returns true.
    if (!prop || !prop->Get) return false;
    const vcl::TPropValue value = prop->Get(*DataSet);
    if (auto* text = std::get_if<std::string>(&value)) {
        SQLText = *text;
        return true;
    }
    if (auto* lines = std::get_if<rtl::TStrings*>(&value)) {
        if (!*lines) return false;
        SQLText = (*lines)->Text();
        return true;
    }
    if (auto* object = std::get_if<vcl::TObject*>(&value)) {
        if (auto* list = dynamic_cast<rtl::TStrings*>(*object)) SQLText = list->Text();
        return *object != nullptr;
    }
    return false;
}

bool IsSQLBasedDataSet(db::TDataSet* DataSet, rtl::TStrings*& SQL) {
    SQL = nullptr;
    const vcl::TPropInfo* prop = SqlFeatures_Prop(DataSet, "SQL");
    if (!prop || !prop->Get) return false;
    const vcl::TPropValue value = prop->Get(*DataSet);
    // Unlike the function above, this accepts only a string list named SQL. The pointer refers to
    // the dataset's own list, so changes made through it reach the query directly.
    if (auto* lines = std::get_if<rtl::TStrings*>(&value)) SQL = *lines;
    return SQL != nullptr;
}

void ApplyFilterSQLBasedDataSet(TCustomDBGridEh* Grid, const TDateValueToSQLStringProcEh& DateValueToSQLString,
                                bool IsReopen, const std::string& SQLPropName) {
    // A grid without a data source gives a null dataset, for which the property test fails and the
    // exception is raised.
    db::TDataSet* dataSet = Grid->DataSource() ? Grid->DataSource()->DataSet() : nullptr;
    std::string text;
    if (!IsDataSetHaveSQLLikeProp(dataSet, SQLPropName, text)) SqlFeatures_NotSqlBased(dataSet);
    std::vector<std::string> lines = SqlFeatures_Lines(text);
    const size_t marker = std::string(SQLFilterMarker).size();
    size_t at = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (rtl::SameText(lines[i].substr(0, marker), SQLFilterMarker)) {
            // The first line that begins with the marker counts, in any letter case; a marker with
            // blanks or other text in front of it is not found.
            at = i;
            break;
        }
    // Must be built before the rewrite closes the dataset, because GetExpressionAsFilterString
    // returns an empty text for an inactive one.
    std::string condition =
        GetExpressionAsFilterString(Grid, GetOneExpressionAsSQLWhereString, DateValueToSQLString, true, false);
    // A condition that is true for each record keeps the SQL complete when the line before ends in
    // WHERE or AND.
    if (condition.empty()) condition = "1=1";
    // A query without the marker line is left alone, and the dataset is neither closed nor
    // reopened.
    if (at == lines.size()) return;
    // The marker is written back in front so that the next call finds the line again; whatever
    // else stood on the line is replaced.
    lines[at] = std::string(SQLFilterMarker) + " (" + condition + ")";
    SqlFeatures_Rewrite(dataSet, SQLPropName, lines, IsReopen);
}

void ApplySortingForSQLBasedDataSet(TCustomDBGridEh* Grid, db::TDataSet* DataSet, bool UseFieldName,
                                    const std::string& SQLPropName, bool IsReopen) {
    std::string text;
    if (!IsDataSetHaveSQLLikeProp(DataSet, SQLPropName, text)) SqlFeatures_NotSqlBased(DataSet);
    std::string order;
    for (TColumnEh* column : Grid->SortMarkedColumns()) {
        db::TField* field = column->Field();
        // A column without a field has no number to give, so its name is used even when numbers
        // are wanted.
        order += UseFieldName || !field ? column->FieldName() : std::to_string(field->FieldNo());
        // The up marker stands for descending order. Field 3 marked up followed by field 1 marked
        // down gives "3 DESC, 1, ", and the last two characters are cut below.
        order += column->Title()->SortMarker() == smUpEh ? " DESC, " : ", ";
    }
    if (!order.empty()) order = "ORDER BY " + order.substr(0, order.size() - 2);
    std::vector<std::string> lines = SqlFeatures_Lines(text);
    size_t at = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (rtl::SameText(lines[i].substr(0, 8), "ORDER BY")) {
            // Only a line that starts with these eight characters is found, and it is replaced or
            // removed whole, so the clause needs a line of its own.
            at = i;
            break;
        }
    // Adds an empty line so that the index is valid in both branches: it receives the new clause,
    // or is erased again when no column is marked.
    if (at == lines.size()) lines.emplace_back();
    if (order.empty())
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
    else
        lines[at] = order;
    SqlFeatures_Rewrite(DataSet, SQLPropName, lines, IsReopen);
}

void TSQLDatasetFeaturesEh::ApplyFilter(vcl::TObject* Sender, db::TDataSet* DataSet, bool IsReopen) {
    auto* grid = dynamic_cast<TCustomDBGridEh*>(Sender);
    // Senders that are not grids are ignored without an error.
    if (!grid) return;
    if (grid->STFilter()->Local) {
        // The local path changes only the Filter property and leaves the query's text and the
        // reopen flag unused. No date callback is passed, so dates are written as quoted text in
        // the regional format.
        DataSet->SetFilter(
            GetExpressionAsFilterString(grid, GetOneExpressionAsLocalFilterString, nullptr, false, SupportsLocalLike));
    } else {
        // This path takes the dataset from the grid's data source, not from the DataSet argument.
        ApplyFilterSQLBasedDataSet(grid, DateValueToSQLString, IsReopen, SQLPropName);
    }
}

void TSQLDatasetFeaturesEh::ApplySorting(vcl::TObject* Sender, db::TDataSet* DataSet, bool IsReopen) {
    auto* grid = dynamic_cast<TCustomDBGridEh*>(Sender);
    if (!grid) return;
    // Sorting here works only by rewriting the query, so a grid set to sort locally gets an
    // exception before the text is touched.
    if (grid->SortLocal)
        throw rtl::Exception("TSQLDatasetFeaturesEh can not sort data in dataset \"" + DataSet->Name() +
                             "\" in local mode");
    ApplySortingForSQLBasedDataSet(grid, DataSet, SortUsingFieldName, SQLPropName, IsReopen);
}
