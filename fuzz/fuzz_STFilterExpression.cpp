// Conditions typed under a column title: for every operand type the parser either raises an exception with its
// message or fills the record, and the local filter and SQL texts made from it read back as conditions of the
// data-access layer's filter syntax.
#include "grid/DBGridEhFeatures.h"
#include "platform/db/DBFilter.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void FuzzSTFilter_Check(const std::string& text, TSTOperandTypeEh type) {
    TSTFilterExpressionEh e;
    e.ExpressionType = type;
    try {
        ParseSTFilterExpressionEh(text, e);
    } catch (const rtl::Exception&) {
        return;
    }
    if (e.Relation != foNon && e.Operator2 == foNon) std::abort();
    if (e.Operator1 == foNon) return;
    std::string local = GetOneExpressionAsLocalFilterString(e.Operator1, e.Operand1, "F", nullptr, nullptr, true);
    std::string sql = GetOneExpressionAsSQLWhereString(e.Operator1, e.Operand1, "F", nullptr, nullptr, false);
    if (e.Relation != foNon) {
        local += " " + std::string(STFilterOperatorsSQLStrMapEh[e.Relation]) +
                 GetOneExpressionAsLocalFilterString(e.Operator2, e.Operand2, "F", nullptr, nullptr, true);
        sql += " " + std::string(STFilterOperatorsSQLStrMapEh[e.Relation]) + " " +
               GetOneExpressionAsSQLWhereString(e.Operator2, e.Operand2, "F", nullptr, nullptr, false);
    }
    // Values are quoted with their quotes doubled: a typed value never breaks out of its literal.
    db::FilterCondition::Parse(local);
    db::FilterCondition::Parse(sql);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (TSTOperandTypeEh type : {botString, botNumber, botDateTime, botBoolean}) FuzzSTFilter_Check(text, type);
    return 0;
}
