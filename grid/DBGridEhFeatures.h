// The registry of dataset features: per dataset class, the object that applies a grid's title filter and sort
// markers to a dataset of that class (through its SQL text, its local filter, or however the class allows). Nothing
// in the program registers one: applications do. The grid's data service (DBGridEh.h) asks here.
//
// Here too: the short conditions a user types under a column title ("> 5", "<> Null", "In (1,2)", "New York"),
// parsed into a condition record, and the texts made from a grid's conditions: the dataset's local Filter text or
// the condition of an SQL WHERE clause, spliced into the query's text at its filter marker line; and the ORDER BY
// clause made from the titles' sort markers. The SQL features object ties them to datasets with an SQL text.
// Not here: the column filters and the filter row themselves (DBGridEh.h).
//
// Sources: DBGridEhFeatures.cpp (the features objects), DBGridEhFeatures_Expr.cpp (the title-row condition parser),
// DBGridEhFeatures_Sql.cpp (conditions and sort markers as Filter or SQL text).
#pragma once

#include "platform/db/DB.h"
#include "platform/rtl/Variants.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// What a dataset class can do for a grid; the base does nothing.
class TDatasetFeaturesEh : public vcl::TObject {
    VCL_CLASS(TDatasetFeaturesEh, vcl::TObject)
public:
    TDatasetFeaturesEh() = default;
    // The dataset class this object was registered for.
    vcl::TClass DataSetClass = nullptr;
    virtual void ApplySorting(vcl::TObject* Sender, db::TDataSet* DataSet, bool IsReopen);
    virtual void ApplyFilter(vcl::TObject* Sender, db::TDataSet* DataSet, bool IsReopen);
};

// The features class: makes a new features object (the class's virtual constructor).
using TDatasetFeaturesEhClass = std::function<std::unique_ptr<TDatasetFeaturesEh>()>;
template <class T> TDatasetFeaturesEhClass DatasetFeaturesClass() {
    return [] { return std::make_unique<T>(); };
}

// Makes an object of the features class for the dataset class; a class registered again gets the new object.
void RegisterDatasetFeaturesEh(const TDatasetFeaturesEhClass& DatasetFeaturesClass, vcl::TClass DataSetClass);
void UnregisterDatasetFeaturesEh(vcl::TClass DataSetClass);
// The entry of the nearest class among the class and its ancestors (names compared without regard to case); nullptr
// when none is registered.
TDatasetFeaturesEh* GetDatasetFeaturesForDataSetClass(vcl::TClass DataSetClass);
TDatasetFeaturesEh* GetDatasetFeaturesForDataSet(db::TDataSet* DataSet);

// ---- title-row conditions ------------------------------------------------------------------------------------------

class TCustomDBGridEh;

VCL_ENUM(TSTFilterOperatorEh, foNon, foEqual, foNotEqual, foGreaterThan, foLessThan, foGreaterOrEqual, foLessOrEqual,
         foLike, foNotLike, foIn, foNotIn, foNull, foNotNull, foAND, foOR, foValue)
VCL_ENUM(TSTOperandTypeEh, botNon, botString, botNumber, botDateTime, botBoolean)

// One column's condition: a first operator with its operand and, with a relation (foAND or foOR), a second one.
// Operands are Null, a string, a double, a date, or for foIn/foNotIn a variant array of these.
struct TSTFilterExpressionEh {
    TSTOperandTypeEh ExpressionType = botNon;
    TSTFilterOperatorEh Operator1 = foNon;
    rtl::Variant Operand1 = rtl::Variant::Null();
    TSTFilterOperatorEh Relation = foNon;
    TSTFilterOperatorEh Operator2 = foNon;
    rtl::Variant Operand2 = rtl::Variant::Null();
};

// The words a condition is shown with, and the SQL words, per operator (empty for foNon and foValue).
extern std::string STFilterOperatorsStrMapEh[16];
extern const char* const STFilterOperatorsSQLStrMapEh[16];
// The operand type of a field data type.
TSTOperandTypeEh STFldTypeMapEh(db::TFieldType DataType);
// The line of a query's text that the grid's filter condition replaces.
inline constexpr const char* SQLFilterMarker = "/*FILTER*/";
// Rewrites the display words from the localisable words (nothing calls it unless an application does).
void InitSTFilterOperatorsStrMap();

// Both operators and the relation foNon, both operands Null; the operand type stays.
void ClearSTFilterExpression(TSTFilterExpressionEh& Expression);
// Parses a condition into the record, whose ExpressionType the caller sets first. True only when a relation and a
// second term were read. A text it cannot read raises Exception with one of the parser's messages followed by the
// whole text ("Quote is absent: 'abc"); values the operand type cannot take raise the conversion's error.
bool ParseSTFilterExpressionEh(std::string Exp, TSTFilterExpressionEh& FilterExpression);

// A date operand as the database writes it (nullptr: quoted text).
using TDateValueToSQLStringProcEh = std::function<std::string(db::TDataSet* DataSet, const rtl::Variant& Value)>;
// One condition as text, appended to a column's text.
using TOneExpressionFilterStringProcEh = std::function<std::string(
    TSTFilterOperatorEh O, const rtl::Variant& v, const std::string& FieldName, db::TDataSet* DataSet,
    const TDateValueToSQLStringProcEh& DateValueToSQLStringProc, bool SupportsLocalLike)>;
// "[Qty] <> 5", "([Qty] = 1 OR [Qty] = 2)", with a leading blank; texts quoted with their quotes doubled.
std::string GetOneExpressionAsLocalFilterString(TSTFilterOperatorEh O, const rtl::Variant& v,
                                                const std::string& FieldName, db::TDataSet* DataSet,
                                                const TDateValueToSQLStringProcEh& DateValueToSQLStringProc,
                                                bool SupportsLocalLike);
// "Qty <> 5" with a leading blank, "Name IN ('a','b')"; numbers with "." whatever the decimal separator.
std::string GetOneExpressionAsSQLWhereString(TSTFilterOperatorEh O, const rtl::Variant& v, const std::string& FieldName,
                                             db::TDataSet* DataSet,
                                             const TDateValueToSQLStringProcEh& DateValueToSQLStringProc,
                                             bool SupportsLocalLike);
// The conditions of all the grid's columns joined by AND; empty without an open dataset.
std::string GetExpressionAsFilterString(TCustomDBGridEh* AGrid,
                                        const TOneExpressionFilterStringProcEh& OneExpressionProc,
                                        const TDateValueToSQLStringProcEh& DateValueToSQLStringProc,
                                        bool UseFieldOrigin, bool SupportsLocalLike);
// A date literal in the dialect of a database kind ("ORACLE", "MSACCESS", anything else quoted text).
std::string DateValueToDataBaseSQLString(const std::string& DataBaseName, const rtl::Variant& v);

// Whether the dataset has a published text property of that name (a string or a string list) and its text.
bool IsDataSetHaveSQLLikeProp(db::TDataSet* DataSet, const std::string& SQLPropName, std::string& SQLText);
bool IsSQLBasedDataSet(db::TDataSet* DataSet, rtl::TStrings*& SQL);
// Replaces the query's filter marker line with the marker and the grid's condition ("1=1" without one) and opens
// the dataset again when asked; "<class> is not SQL based dataset" without the property.
void ApplyFilterSQLBasedDataSet(TCustomDBGridEh* Grid, const TDateValueToSQLStringProcEh& DateValueToSQLString,
                                bool IsReopen, const std::string& SQLPropName);
// Replaces (or adds) the ORDER BY line with the grid's sort-marked columns: field numbers, or names.
void ApplySortingForSQLBasedDataSet(TCustomDBGridEh* Grid, db::TDataSet* DataSet, bool UseFieldName,
                                    const std::string& SQLPropName, bool IsReopen);

// The features of datasets with an SQL text: filters through the filter marker line (or the local Filter when the
// grid's STFilter is Local), sorting through the ORDER BY line.
class TSQLDatasetFeaturesEh : public TDatasetFeaturesEh {
    VCL_CLASS(TSQLDatasetFeaturesEh, TDatasetFeaturesEh)
public:
    TSQLDatasetFeaturesEh() = default;
    void ApplySorting(vcl::TObject* Sender, db::TDataSet* DataSet, bool IsReopen) override;
    void ApplyFilter(vcl::TObject* Sender, db::TDataSet* DataSet, bool IsReopen) override;
    bool SortUsingFieldName = false;
    std::string SQLPropName = "SQL";
    TDateValueToSQLStringProcEh DateValueToSQLString;
    bool SupportsLocalLike = false;
};

class TCommandTextDatasetFeaturesEh : public TSQLDatasetFeaturesEh {
    VCL_CLASS(TCommandTextDatasetFeaturesEh, TSQLDatasetFeaturesEh)
public:
    TCommandTextDatasetFeaturesEh() { SQLPropName = "CommandText"; }
};

// The features of the data-access layer's queries (db::TQuery): their SQL text and, filtering locally, their Filter,
// whose syntax reads LIKE with % and _ as the query's SQL does. So a condition such as ~ 'P%' (or a plain text in a
// text column) selects the same records through either path; the SQL path would otherwise write LIKE and the local
// path an exact comparison with the pattern's own characters.
class TQueryDatasetFeatures : public TSQLDatasetFeaturesEh {
    VCL_CLASS(TQueryDatasetFeatures, TSQLDatasetFeaturesEh)
public:
    TQueryDatasetFeatures() { SupportsLocalLike = true; }
};
