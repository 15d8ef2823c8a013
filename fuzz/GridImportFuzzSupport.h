// What the grid importer targets share: the headless window layer, a ticket table of three text columns with three
// records, shown in a grid; each input is pasted at the first cell of the second record (the rest appended) and the
// table must read whole afterwards. Refused values are answered "go on". Header-only, for the two targets.
#pragma once

#include "grid/DBGridEhImpExp.h"
#include "platform/backend/null/NullBackend.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Files.h"
#include "platform/wm/Backend.h"
#include "platform/wm/Messages.h"
#include "fuzz/FuzzTempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace fuzz_grid {

// The fixture lives for the whole run and is never destroyed (its windows would outlive the window layer); its files
// lie in Folder, which the target keeps (and removes at the end).
class GridImportFixture {
public:
    explicit GridImportFixture(const std::string& folder) : dir_(folder) {
        auto* backend = new backend::NullBackend;
        wm::Initialize(*backend);
        rtl::SetApplicationDir(dir_);
        db::Session().AddStandardAlias("a_txtData", dir_, "PARADOX");
        database_.DatabaseName = "txtData";
        database_.AliasName = "a_txtData";
        Exec("create table T (A char(8), B char(8), C char(8))");
        query_.DatabaseName = "txtData";
        query_.RequestLive = true;
        query_.SQL().Add("select * from T");
        source_ = new db::TDataSource(nullptr);
        source_->SetDataSet(&query_);
        grid_ = new TDBGridEh(nullptr);
        DBGridEhImportErrorQuestion = [](const std::string&) { return wm::IDYES; };
    }

    void Paste(TDBGridEhImportClass cls, const uint8_t* data, size_t size) {
        query_.Close();
        Exec("delete from T");
        query_.Open();
        for (const char* row : {"a", "b", "c"}) {
            query_.Append();
            query_.Fields(0)->SetAsString(row);
            query_.Post();
        }
        if (grid_->DataSource() != source_) grid_->SetDataSource(source_);
        query_.SetRecNo(2);
        grid_->SetSelectedIndex(0);
        rtl::TStringStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
        try {
            ReadDBGridEhFromImportStream(cls, grid_, stream, false);
        } catch (const rtl::Exception&) {
        }
        // Whatever was pasted, the table reads whole and the cursor is usable.
        if (query_.State() != db::dsBrowse) std::abort();
        const int count = query_.RecordCount();
        int seen = 0;
        for (query_.First(); !query_.Eof(); query_.Next()) {
            for (int i = 0; i < query_.FieldCount(); ++i) query_.Fields(i)->AsString();
            ++seen;
        }
        if (seen != count || count < 3) std::abort();
    }

private:
    void Exec(const std::string& sql) {
        db::TQuery q;
        q.DatabaseName = "txtData";
        q.SQL().Add(sql);
        q.ExecSQL();
    }
    std::string dir_;
    db::TDatabase database_;
    db::TQuery query_;
    db::TDataSource* source_ = nullptr;
    TDBGridEh* grid_ = nullptr;
};

} // namespace fuzz_grid
