// A game folder of one benchmark file's own: a temporary folder as the application folder, its "Game" folder under the
// alias "a_<name>", and the database <name> on it with ticket tables stored as on the game folder's own alias.
// Each benchmark file names its own: the fixtures of the others (the filter runs' data module among them) live until
// the program ends, and a database name must find this folder, not theirs.
#pragma once

#include "platform/db/DBTables.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Files.h"
#include "tests/support/TestSupport.h"

#include <string>

namespace bench_support {

struct GameDatabaseFolder {
    explicit GameDatabaseFolder(const std::string& name) {
        rtl::SetApplicationDir(dir.Path());
        rtl::CreateDir(dir / "Game");
        const std::string alias = "a_" + name;
        if (!db::Session().IsAlias(alias)) db::Session().AddStandardAlias(alias, dir / "Game", "PARADOX");
        database.DatabaseName = name;
        database.AliasName = alias;
        database.TableStorage = db::tsFixedRecord;
    }
    testing_support::TempDir dir;
    db::TDatabase database;
};

} // namespace bench_support
