// Ticket table files as they lie in a game folder, possibly damaged: opening one either fails with the engine's
// error or gives a table whose every row can be read, counted and jumped to.
#include "fuzz/FuzzTempFolder.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Files.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct TicketTableFuzz_Folder {
    TicketTableFuzz_Folder() {
        rtl::SetApplicationDir(dir);
        db::Session().AddStandardAlias("a_txtData", dir, "PARADOX");
        database.DatabaseName = "txtData";
        database.AliasName = "a_txtData";
    }
    fuzz_support::FuzzTempFolder folder; // made first, removed last
    const std::string& dir = folder.Path();
    db::TDatabase database;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TicketTableFuzz_Folder folder;
    // A new file each time: rewriting one in place makes the file system flush it at every close.
    rtl::DeleteFile(folder.dir + "T.db");
    rtl::WriteWholeFile(folder.dir + "T.db", std::string_view(reinterpret_cast<const char*>(data), size));
    db::TQuery q;
    q.DatabaseName = "txtData";
    q.SQL().Add("select * from T");
    try {
        q.Open();
    } catch (const db::EDBEngineError&) {
        return 0;
    }
    int count = q.RecordCount();
    int seen = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        for (int i = 0; i < q.FieldCount(); ++i) q.Fields(i)->AsString();
        ++seen;
    }
    if (seen != count) std::abort();
    if (count > 0) {
        q.SetRecNo(count / 2 + 1);
        if (q.RecNo() != count / 2 + 1) std::abort();
    }
    return 0;
}
