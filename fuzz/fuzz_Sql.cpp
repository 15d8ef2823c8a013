// SQL texts as the program builds them from table names and dates: the parser either refuses a text with the
// engine's error or gives a statement whose table name is safe to use as a file name.
#include "platform/db/SqlSubset.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        db::SqlStatement st = db::ParseSql(text);
        if (!db::IsValidTableName(st.Table)) std::abort();
        if (st.StatementKind == db::SqlStatement::CreateTable && st.Fields.empty()) std::abort();
        for (const auto& f : st.Fields)
            if (f.DataType == db::ftString && (f.Size < 1 || f.Size > db::kMaxCharSize))
                std::abort();
            else if (f.DataType == db::ftBCD && (f.Precision < 1 || f.Precision > db::kMaxBcdPrecision || f.Size < 0 ||
                                                 f.Size > db::kMaxBcdScale || f.Size > f.Precision))
                std::abort();
    } catch (const db::EDBEngineError&) {
    }
    return 0;
}
