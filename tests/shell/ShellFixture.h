// What the tests of the shell share: a headless window layer, a temporary copy of the installation with the
// demonstration game current and no alias configuration (a first start), the main window's logic, the selection
// dialog's and the data module, and small games made on the spot.
#pragma once

#include "controls/ALStatusBar.h"
#include "controls/LMDComboBox.h"
#include "controls/LMDInformationLabel.h"
#include "controls/LMDLabel.h"
#include "controls/LMDRadioButton.h"
#include "controls/LMDSimpleLabel.h"
#include "controls/LMDStatusBar.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/backend/null/testing/HeadlessApp.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"
#include "shell/U_SeLotto.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// A draw of a game made on the spot: its date and its fields' texts (drawn numbers, then bonus numbers).
struct DrawRow {
    rtl::TDateTime Date;
    std::vector<std::string> Fields;
};

// The program's globals as before a start: empty texts, zeros, no windows, no child-window makers.
void ResetShellGlobals();
// The installation as at a first start: the shipped game current, no aliases, no files a start writes.
void PrepareFirstStart(const testing_support::TempInstallation& install);

class ShellTest : public ::testing::Test {
public:
    // The shipped "lottoset.ini": the demonstration game.
    static constexpr const char* DemoLottoSet =
        "2\r\nDemonstration\r\nDemoRandomDraws649\r\n49\r\n6\r\n1\r\nDemo Random Draws\r\n";

protected:
    void SetUp() override;
    void TearDown() override;

    // The main window, the selection dialog and the data module, made in start-up order.
    void StartProgram();
    // The same with the main window made by an application, as its main form (the frame of MDI children); the
    // application goes after the main window.
    void StartProgramAsMainForm();
    // That program shown as its start-up shows it: the first show loads the game and applies the range (MDI children
    // live in the application's main form).
    void StartProgramShown();
    // Makes the draw table Table (fields PK1..PK<Fields>) with one draw per date, numbers 01, 02, ... and writes
    // "lottoset.ini" for it (group 1, "Testland", highest number 49, title "Test Game").
    void MakeGame(const std::string& table, const std::vector<rtl::TDateTime>& dates, int pick = 6, int bonus = 0);
    // The same with these draws.
    void MakeGame(const std::string& table, const std::vector<DrawRow>& draws, int pick, int bonus);
    // Makes that game with these draws and loads it (its globals set, its range query open on the last 50 draws),
    // with the ticket database connected on its folder.
    void LoadGameOfDraws(const std::string& table, const std::vector<DrawRow>& draws, int pick, int bonus);
    // Every row of a table of "lottery data" as text, one line per row, fields joined by "|".
    std::vector<std::string> Rows(const std::string& table);
    // Keys pressed together as the desktop delivers them (released in the opposite order), taken by the
    // application's loop: the forms' shortcuts first.
    static void Chord(std::initializer_list<wm::BYTE> keys);

    // The window layer first: the main window is a form.
    wm::testing::HeadlessApp app;
    testing_support::TempInstallation install;
    rtl::ScriptedMessages messages;
    vcl::TObjectPtr<TfrmMain> main;
    vcl::TObjectPtr<TFrmSelect> select;
    vcl::TObjectPtr<TDaModule> data;
    std::unique_ptr<vcl::TApplication> mainApplication;
};
