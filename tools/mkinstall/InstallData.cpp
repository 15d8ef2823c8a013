// The installation's data and its lay-out (see InstallData.h).
#include "tools/mkinstall/InstallData.h"

#include "platform/db/DBTables.h"
#include "platform/db/SqlSubset.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "shell/CurrentGame.h"
#include "shell/U_newlottery.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <set>

namespace {

[[noreturn]] void InstallData_DataError(const std::string& fileName, int line, const std::string& what) {
    throw rtl::Exception(rtl::Format("%s, line %d: %s", fileName, line, what));
}

// A whole number in [0, n) from the engine alone, so that the draws do not depend on the standard library's
// distributions.
uint64_t InstallData_Below(std::mt19937_64& engine, uint64_t n) {
    uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    uint64_t v;
    do v = engine();
    while (v >= limit);
    return v % n;
}

std::string InstallData_TwoDigits(int n) {
    return (n < 10 ? "0" : "") + rtl::IntToStr(n);
}

} // namespace

std::vector<TCatalogueRow> ReadCatalogueText(const std::string& fileName) {
    rtl::TStringList lines;
    lines.LoadFromFile(fileName);
    std::vector<TCatalogueRow> rows;
    for (int i = 0; i < lines.Count(); ++i) {
        std::string line = rtl::Trim(lines[i]);
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
            fields.push_back(rtl::Trim(line.substr(start, bar - start)));
        fields.push_back(rtl::Trim(line.substr(start)));
        if (fields.size() != 5) InstallData_DataError(fileName, i + 1, "a catalogue row has five fields");
        if (static_cast<int>(fields[0].size()) > MaxRegionLength || static_cast<int>(fields[1].size()) > MaxEntryLength)
            InstallData_DataError(fileName, i + 1, "the country or the game entry is longer than its catalogue field");
        TCatalogueRow row{fields[0], fields[1], fields[2], fields[3], fields[4]};
        if (std::string fault = CatalogueRowFault(row); !fault.empty()) InstallData_DataError(fileName, i + 1, fault);
        rows.push_back(row);
    }
    return rows;
}

TDemoSettings ReadDemoSettings(const std::string& fileName) {
    rtl::TStringList lines;
    lines.LoadFromFile(fileName);
    for (int i = lines.Count() - 1; i >= 0; --i)
        if (rtl::Trim(lines[i]).empty() || rtl::Trim(lines[i])[0] == '#') lines.Delete(i);
    TDemoSettings demo;
    demo.Table = rtl::Trim(lines.Values("table"));
    try {
        demo.Seed = static_cast<uint64_t>(rtl::StrToInt64(lines.Values("seed")));
        demo.Draws = rtl::StrToInt(lines.Values("draws"));
        demo.First = rtl::StrToDate(lines.Values("first"));
    } catch (const rtl::EConvertError& e) {
        throw rtl::Exception(fileName + ": " + e.Message);
    }
    rtl::TStringList days;
    days.SetText(rtl::StringReplace(rtl::Trim(lines.Values("weekdays")), " ", "\n", rtl::rfReplaceAll));
    for (int i = 0; i < days.Count(); ++i) {
        const auto& names = rtl::FormatSettings().LongDayNames;
        auto it =
            std::find_if(names.begin(), names.end(), [&](const std::string& n) { return rtl::SameText(n, days[i]); });
        if (it == names.end()) throw rtl::Exception(fileName + ": '" + days[i] + "' is no weekday");
        demo.Weekdays.push_back(static_cast<int>(it - names.begin()) + 1);
    }
    if (!IsGameTableName(demo.Table) || demo.Draws <= 0 || demo.Weekdays.empty())
        throw rtl::Exception(fileName + ": the demonstration game needs a table, a count of draws and weekdays");
    return demo;
}

std::vector<TDrawLine> GenerateDemoDraws(const TDemoSettings& demo, int maxNumber, int pickCount, int bonusCount) {
    std::mt19937_64 engine(demo.Seed);
    std::vector<TDrawLine> draws;
    rtl::TDateTime date = demo.First;
    auto isDrawDay = [&](rtl::TDateTime d) {
        return std::find(demo.Weekdays.begin(), demo.Weekdays.end(), rtl::DayOfWeek(d)) != demo.Weekdays.end();
    };
    std::vector<int> pool(static_cast<size_t>(maxNumber));
    for (int i = 0; i < demo.Draws; ++i) {
        while (!isDrawDay(date)) date += 1;
        for (int n = 0; n < maxNumber; ++n) pool[static_cast<size_t>(n)] = n + 1;
        // A partial shuffle: the first PickCount + BonusCount places are the balls drawn, in order.
        int balls = pickCount + bonusCount;
        for (int k = 0; k < balls; ++k)
            std::swap(pool[static_cast<size_t>(k)],
                      pool[static_cast<size_t>(k) + InstallData_Below(engine, static_cast<uint64_t>(maxNumber - k))]);
        std::sort(pool.begin(), pool.begin() + pickCount);
        TDrawLine draw{date, {}};
        for (int k = 0; k < balls; ++k) draw.Numbers.push_back(InstallData_TwoDigits(pool[static_cast<size_t>(k)]));
        draws.push_back(std::move(draw));
        date += 1;
    }
    return draws;
}

namespace {

// Every catalogued game with its group; the draw tables of all games share one folder, so their names must differ.
struct InstallData_TCatalogue {
    std::vector<TCatalogueRow> UnitedStates;
    std::vector<TCatalogueRow> OtherCountries;
};

InstallData_TCatalogue InstallData_ReadCatalogues(const std::string& dataDir) {
    InstallData_TCatalogue c{ReadCatalogueText(dataDir + "catalogue/" + UnitedStatesTable + ".txt"),
                             ReadCatalogueText(dataDir + "catalogue/" + OtherCountriesTable + ".txt")};
    std::set<std::string> tables;
    for (const auto* rows : {&c.UnitedStates, &c.OtherCountries})
        for (const auto& row : *rows)
            if (!tables.insert(rtl::UpperCase(DrawTableOfEntry(row.Entry))).second)
                throw rtl::Exception("Two catalogued games share the draw table " + DrawTableOfEntry(row.Entry));
    return c;
}

// Creates a folder unless it exists; notes it.
void InstallData_MakeFolder(const std::string& folder, std::vector<std::string>& made) {
    if (rtl::DirectoryExists(folder)) return;
    if (!rtl::ForceDirectories(folder)) throw rtl::EFCreateError(rtl::Format(rtl::msg::SFCreateError, folder));
    made.push_back(folder);
}

// Sixteen positions of two digits and a blank: the longest record the wheel reader takes.
constexpr int InstallData_WheelRecordSize = 48;

// A wheel formula table's text: its table name and records.
struct InstallData_TWheelText {
    std::string Table;
    std::vector<std::string> Records;
};

// Writes tables into a folder of the installation through the data-access layer, so that they are exactly what the
// program reads. The folder is reached through an alias of its own, held in memory only: the installation's alias
// configuration is the program's.
class InstallData_TTableWriter {
public:
    // A writer into Folder through the alias and database of the given names, which no one else uses.
    InstallData_TTableWriter(const std::string& folder, const char* alias, const char* databaseName)
        : folder_(folder), alias_(alias) {
        if (!db::Session().IsAlias(alias_)) db::Session().AddStandardAlias(alias_, folder, "PARADOX");
        database_.DatabaseName = databaseName;
        database_.AliasName = alias_;
        database_.TableStorage = db::tsSQLite;
    }
    ~InstallData_TTableWriter() {
        database_.SetConnected(false);
        try {
            db::Session().DeleteAlias(alias_);
        } catch (const std::exception&) {
        }
    }
    InstallData_TTableWriter(const InstallData_TTableWriter&) = delete;
    InstallData_TTableWriter& operator=(const InstallData_TTableWriter&) = delete;

    void Catalogue(const std::string& table, const std::string& regionField, const std::vector<TCatalogueRow>& rows,
                   std::vector<std::string>& made) {
        if (!Create(table,
                    "create table " + table + " (" + regionField + " char(" + rtl::IntToStr(MaxRegionLength) +
                        "), Lottery char(" + rtl::IntToStr(MaxEntryLength) +
                        "), MaxNumber char(2), PickCount char(2), BonusCount char(2))",
                    made))
            return;
        Fill(table, rows.size(), [&](db::TQuery& q, size_t i) {
            const TCatalogueRow& r = rows[i];
            std::string fields[] = {r.Region, r.Entry, r.MaxNumber, r.PickCount, r.BonusCount};
            for (int f = 0; f < 5; ++f) q.Fields(f)->SetAsString(fields[f]);
        });
    }

    void Draws(const std::string& table, int numberFields, const std::vector<TDrawLine>& draws,
               std::vector<std::string>& made) {
        if (!Create(table, DrawTableStatement(table, numberFields), made)) return;
        Fill(table, draws.size(), [&](db::TQuery& q, size_t i) {
            q.Fields(0)->SetAsDateTime(draws[i].Date);
            for (int f = 0; f < numberFields; ++f)
                q.Fields(f + 1)->SetAsString(draws[i].Numbers[static_cast<size_t>(f)]);
        });
    }

    // A wheel formula table from its text, unless its file exists: one record a line, field 0 (Positions) holding the
    // line as it stands ("01 05 09 12 20 33"). The tables are read-only data shipped with the program, so they are
    // written unsynced: a table whose fill fails is dropped, never left half filled.
    void Wheel(const InstallData_TWheelText& wheel, std::vector<std::string>& made) {
        const std::string& table = wheel.Table;
        const std::vector<std::string>& lines = wheel.Records;
        if (!Create(table,
                    "create table \"" + table + "\" (Positions char(" + rtl::IntToStr(InstallData_WheelRecordSize) +
                        "))",
                    made))
            return;
        try {
            db::TQuery q;
            q.DatabaseName = database_.DatabaseName;
            q.RequestLive = true;
            q.DerivedData = true;
            q.SQL().Add("select * from \"" + table + "\"");
            q.Open();
            for (const std::string& line : lines) {
                q.Append();
                q.Fields(0)->SetAsString(line);
                q.Post();
            }
            q.Close();
        } catch (...) {
            Drop("\"" + table + "\"");
            throw;
        }
    }

private:
    // Creates the table unless its file exists; true when it was created.
    bool Create(const std::string& table, const std::string& statement, std::vector<std::string>& made) {
        if (rtl::FileExists(folder_ + table + ".db")) return false;
        db::TQuery q;
        q.DatabaseName = database_.DatabaseName;
        q.SQL().Add(statement);
        q.ExecSQL();
        made.push_back(folder_ + table + ".db");
        return true;
    }

    void Drop(const std::string& table) {
        try {
            db::TQuery q;
            q.DatabaseName = database_.DatabaseName;
            q.SQL().Add("drop table " + table);
            q.ExecSQL();
        } catch (const std::exception&) {
            // The error that made the fill fail is the one to report.
        }
    }

    template <class SetFields> void Fill(const std::string& table, size_t rows, SetFields setFields) {
        if (rows == 0) return;
        database_.StartTransaction();
        try {
            db::TQuery q;
            q.DatabaseName = database_.DatabaseName;
            q.RequestLive = true;
            q.SQL().Add("select * from " + table);
            q.Open();
            for (size_t i = 0; i < rows; ++i) {
                q.Append();
                setFields(q, i);
                q.Post();
            }
            q.Close();
            database_.Commit();
        } catch (...) {
            // No half-filled table stays behind to be taken for a laid-out one by the next build.
            database_.Rollback();
            Drop(table);
            throw;
        }
    }

    std::string folder_;
    std::string alias_;
    db::TDatabase database_;
};

// Every text of data/wheels/, checked for a table name "0k-NN-X-Y" and records that fit the table's field. The
// tables' guarantees are proven by the tests (tools/wheels/wheelcheck), not here.
std::vector<InstallData_TWheelText> InstallData_ReadWheelTexts(const std::string& folder) {
    std::vector<InstallData_TWheelText> wheels;
    for (const std::string& name : rtl::ListFiles(folder, "*.txt")) {
        const std::string textFile = folder + name;
        InstallData_TWheelText wheel;
        wheel.Table = rtl::ChangeFileExt(name, "");
        // "0k-NN-X-Y": digits but for the three dashes.
        const std::string& t = wheel.Table;
        bool named = t.size() == 9 && t[0] == '0' && t[2] == '-' && t[5] == '-' && t[7] == '-';
        for (size_t i : {1, 3, 4, 6, 8}) named = named && std::isdigit(static_cast<unsigned char>(t[i]));
        if (!named || !db::IsValidTableName(t))
            throw rtl::Exception(textFile + ": not a wheel formula table name 0k-NN-X-Y");
        rtl::TStringList lines;
        lines.LoadFromFile(textFile);
        for (int i = 0; i < lines.Count(); ++i) {
            if (lines[i].empty() || lines[i].size() > InstallData_WheelRecordSize)
                InstallData_DataError(textFile, i + 1,
                                      "a wheel record holds 1 to " + rtl::IntToStr(InstallData_WheelRecordSize) +
                                          " characters");
            wheel.Records.push_back(lines[i]);
        }
        wheels.push_back(std::move(wheel));
    }
    return wheels;
}

} // namespace

std::vector<std::string> LayOutInstallation(const std::string& dataDir, const std::string& installDir) {
    std::string data = rtl::IncludeTrailingPathDelimiter(dataDir);
    std::string install = rtl::IncludeTrailingPathDelimiter(installDir);
    InstallData_TCatalogue catalogue = InstallData_ReadCatalogues(data);
    TDemoSettings demo = ReadDemoSettings(data + "demo.txt");

    // "lottoset.ini" must name a catalogued game, since the program opens on it, and the generated draws must belong
    // to one.
    auto catalogued = [&](const std::string& table) {
        for (const auto* rows : {&catalogue.UnitedStates, &catalogue.OtherCountries})
            for (const auto& row : *rows)
                if (rtl::SameText(DrawTableOfEntry(row.Entry), table)) return true;
        return false;
    };
    if (!catalogued(ReadLottoSet(data + LottoSetFileName).DrawTable))
        throw rtl::Exception(std::string(LottoSetFileName) + " names no catalogued game");
    if (!catalogued(demo.Table)) throw rtl::Exception("The demonstration game " + demo.Table + " is not catalogued");
    const std::vector<InstallData_TWheelText> wheels = InstallData_ReadWheelTexts(data + "wheels/");
    // Every web command needs its address.
    for (const char* name : WebAddressNames)
        if (WebAddressIn(data + WebFile, name).empty())
            throw rtl::Exception(std::string(WebFile) + " gives no address \"" + name + "\"");

    std::vector<std::string> made;
    InstallData_MakeFolder(install + "lottery data/", made);
    InstallData_MakeFolder(install + "temp data/", made);
    for (const char* settings : {LottoSetFileName, WebFile})
        if (!rtl::FileExists(install + settings)) {
            rtl::TStringList lines;
            lines.LoadFromFile(data + settings);
            lines.SaveToFile(install + settings);
            made.push_back(install + settings);
        }
    InstallData_TTableWriter tables(install + "lottery data/", "mkinstall_lottery_data", "mkinstallDraws");
    tables.Catalogue(UnitedStatesTable, "State", catalogue.UnitedStates, made);
    tables.Catalogue(OtherCountriesTable, "Country", catalogue.OtherCountries, made);
    for (const auto* rows : {&catalogue.UnitedStates, &catalogue.OtherCountries})
        for (const auto& row : *rows) {
            std::string table = DrawTableOfEntry(row.Entry);
            int maxNumber = rtl::StrToInt(row.MaxNumber), pick = rtl::StrToInt(row.PickCount),
                bonus = rtl::StrToInt(row.BonusCount);
            std::vector<TDrawLine> draws;
            if (rtl::SameText(table, demo.Table)) draws = GenerateDemoDraws(demo, maxNumber, pick, bonus);
            tables.Draws(table, pick + bonus, draws, made);
        }
    InstallData_MakeFolder(install + "wheels/", made);
    InstallData_TTableWriter wheelTables(install + "wheels/", "mkinstall_wheels", "mkinstallWheels");
    for (const InstallData_TWheelText& wheel : wheels) wheelTables.Wheel(wheel, made);
    return made;
}
