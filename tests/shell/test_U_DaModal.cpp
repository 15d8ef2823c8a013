// Tests of the data module (U_DaModal.h): the databases, their aliases and folders, the catalogue line.
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "tests/shell/ShellFixture.h"

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

std::string AliasPath(const std::string& appDir, const char* alias) {
    return rtl::TIniFile(appDir + "aliases.ini").ReadString(alias, "PATH", "");
}

} // namespace

TEST_F(ShellTest, FirstStartRegistersTheFolderAliasesAndConnectsNothing) {
    StartProgram();
    EXPECT_EQ(AliasPath(install.Path(), "a_ldData"), install / "lottery data");
    EXPECT_EQ(AliasPath(install.Path(), "a_whData"), install / "wheels");
    EXPECT_EQ(AliasPath(install.Path(), "a_tmData"), install / "temp data");
    EXPECT_EQ(AliasPath(install.Path(), "a_txtData"), "");
    for (auto* d : {data->ldDatabase, data->whDataDatabase, data->tmDataDatabase, data->txtDataDatabase})
        EXPECT_FALSE(d->Connected()) << d->Name();
    EXPECT_FALSE(data->selottoQuery->Active());
    EXPECT_EQ(data->selottoQuery->SQL().Text(), "select * from UnitedStates\r\n");
    EXPECT_EQ(data->ctTable->DatabaseName, "txtData");
    EXPECT_EQ(data->whTable->TableName, "05-02-2-2.DB");
    // Other modules' descriptions find the components by name.
    EXPECT_EQ(vcl::FindGlobalComponent("DaModule"), data.get());
    EXPECT_EQ(data->FindComponent("selottoDataSource"), data->selottoDataSource);
    EXPECT_EQ(data->selottoDataSource->DataSet(), data->selottoQuery);
}

TEST_F(ShellTest, ALaterStartKeepsAliasesAndTheDrawsReconnectRepointsItsOwn) {
    // An older configuration names other folders: the module's constructor leaves them; the draws reconnect puts
    // "a_ldData" back on the program's folder, so the program works after its folder has moved.
    WriteFile(install / "aliases.ini", "[a_ldData]\r\nTYPE=PARADOX\r\nPATH=/nowhere/lottery data\r\n\r\n"
                                       "[a_whData]\r\nTYPE=PARADOX\r\nPATH=/nowhere/wheels\r\n\r\n");
    StartProgram();
    EXPECT_EQ(AliasPath(install.Path(), "a_ldData"), "/nowhere/lottery data");
    EXPECT_EQ(AliasPath(install.Path(), "a_whData"), "/nowhere/wheels");
    EXPECT_EQ(AliasPath(install.Path(), "a_tmData"), install / "temp data"); // was missing
    data->ReconnectDrawsDatabase(true);
    EXPECT_TRUE(data->ldDatabase->Connected());
    EXPECT_EQ(AliasPath(install.Path(), "a_ldData"), install / "lottery data");
    EXPECT_EQ(AliasPath(install.Path(), "a_whData"), "/nowhere/wheels");
    data->ReconnectDrawsDatabase(false);
    EXPECT_FALSE(data->ldDatabase->Connected());
}

TEST_F(ShellTest, WheelsAndTicketsDatabasesFollowTheirFolders) {
    StartProgram();
    ASSERT_TRUE(rtl::ForceDirectories(install / "wheels"));
    data->ReconnectWheelsDatabase(true);
    EXPECT_TRUE(data->whDataDatabase->Connected());
    data->ReconnectWheelsDatabase(false);
    EXPECT_FALSE(data->whDataDatabase->Connected());

    ASSERT_TRUE(rtl::ForceDirectories(install / "GameA"));
    ASSERT_TRUE(rtl::ForceDirectories(install / "GameB"));
    data->ConnectTicketsDatabase(true, install / "GameA");
    EXPECT_EQ(data->txtDataDatabase->Directory(), install / "GameA/");
    data->ConnectTicketsDatabase(false, install / "GameB"); // the folder is not used when disconnecting
    EXPECT_FALSE(data->txtDataDatabase->Connected());
    EXPECT_EQ(AliasPath(install.Path(), "a_txtData"), install / "GameA");
    data->ConnectTicketsDatabase(true, install / "GameB");
    EXPECT_EQ(data->txtDataDatabase->Directory(), install / "GameB/");

    // A folder that is missing: the engine's error reaches the caller.
    data->ConnectTicketsDatabase(false, "");
    EXPECT_THROW(data->ConnectTicketsDatabase(true, install / "NoGame"), db::EDatabaseError);
}

TEST_F(ShellTest, CatalogueLineFollowsTheCatalogueOnly) {
    StartProgram();
    data->ReconnectDrawsDatabase(true);
    // A ticket page's change while the catalogue is closed shows nothing and raises nothing.
    select->Label->SetCaption("unchanged");
    EXPECT_NO_THROW(data->selottoDataSourceDataChange(data->ctDataSource, nullptr));
    EXPECT_EQ(select->Label->Caption(), "unchanged");

    data->selottoQuery->Open();
    data->selottoQuery->MoveBy(3);
    EXPECT_EQ(select->Label->Caption(), "Current Line: 4");
    data->selottoQuery->Last();
    EXPECT_EQ(select->Label->Caption(), "Current Line: " + rtl::IntToStr(data->selottoQuery->RecordCount()));
    // Any of the six sources shows the catalogue's line, not its own.
    data->selottoQuery->First();
    data->selottoDataSourceDataChange(data->checkwinDataSource, nullptr);
    EXPECT_EQ(select->Label->Caption(), "Current Line: 1");
}
