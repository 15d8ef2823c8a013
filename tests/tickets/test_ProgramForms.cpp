// The settings the program's own forms give the library's controls, read back from every form of the program as it
// loads: a table of class, property and value checked against each control of that class, and how many controls of
// each kind the windows hold. A form description that leaves a setting out shows the control in another look.
#include "TicketWindowFixture.h"

#include "controls/LMDCustomButton.h"
#include "platform/vcl/Graphics.h"
#include "shell/Morvenna.h"
#include "shell/U_about.h"
#include "shell/U_cd.h"
#include "shell/U_editlotto.h"
#include "shell/U_flash.h"
#include "shell/U_newlottery.h"
#include "shell/U_nuEdit.h"
#include "statistics/U_Child.h"
#include "statistics/U_chart.h"
#include "tickets/U_Addnumber.h"
#include "tickets/U_NumberList.h"
#include "tickets/U_mustsel.h"
#include "tickets/U_wzhz.h"
#include "tickets/U_hotcoldprior.h"
#include "tickets/U_preset.h"
#include "tickets/U_select.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A published property's value as a form description writes it, through nested objects ("Bevel.Mode").
std::string ProgramForms_Property(const vcl::TObject& object, const std::string& path) {
    const vcl::TObject* holder = &object;
    std::string name = path;
    for (size_t dot; (dot = name.find('.')) != std::string::npos; name = name.substr(dot + 1)) {
        holder = vcl::GetObjectProp(*holder, vcl::PropInfoOf(*holder, name.substr(0, dot)));
        if (!holder) return "(none)";
    }
    const vcl::TPropInfo& p = vcl::PropInfoOf(*holder, name);
    switch (p.Kind) {
    case vcl::tkEnumeration: return vcl::GetEnumProp(*holder, p);
    case vcl::tkString: return vcl::GetStrProp(*holder, p);
    case vcl::tkSet: return vcl::GetSetProp(*holder, p);
    case vcl::tkInteger:
    case vcl::tkInt64:
    case vcl::tkChar: return std::to_string(vcl::GetOrdProp(*holder, p));
    default: return "(kind " + std::to_string(p.Kind) + ")";
    }
}

struct ProgramForms_Setting {
    const char* Class;
    const char* Property;
    const char* Value;
};

const ProgramForms_Setting ProgramForms_Settings[] = {
    // The text buttons: plain-text captions on the classic face.
    {"TLMDTextButton", "ButtonStyle", "ubsDelphi"},
    {"TLMDTextButton", "CtlXP", "False"},
    {"TLMDTextButton", "TextSettings.ParserClass", "TLMDPlainTextParser"},
    {"TLMDButton", "ButtonStyle", "ubsDelphi"},
    {"TLMDButton", "CtlXP", "False"},
    // The filter panel's Default and Edit buttons keep the push button's own face and show the file glyph.
    {"TLMDDockButton", "ButtonStyle", "ubsWin40"},
    {"TLMDDockButton", "CtlXP", "False"},
    {"TLMDDockButton", "GlyphKind", "gkFile"},
    // The game selection's navigator: one flat row of four coloured 70 x 26 buttons.
    {"TLMDDBNavigator", "Width", "280"},
    {"TLMDDBNavigator", "Height", "26"},
    {"TLMDDBNavigator", "Flat", "True"},
    {"TLMDDBNavigator", "SingleLine", "True"},
    {"TLMDDBNavigator", "GlyphSet", "ngColored"},
    {"TLMDDBNavigator", "Bevel.Mode", "bmCustom"},
    {"TLMDDBNavigator", "CtlXP", "False"},
    {"TLMDDBNavigator", "Buttons", "[nbFirst,nbPrior,nbNext,nbLast]"},
    // The number and condition fields, the labels, the check boxes and the pages' scroll boxes.
    {"TLMDEdit", "CtlXP", "False"},
    {"TLMDEdit", "Bevel.Mode", "bmWindows"},
    {"TLMDEdit", "Font3D.Style", "tdSunken"},
    {"TLMDEdit", "Caret.BlinkRate", "530"},
    {"TLMDLabel", "Bevel.Mode", "bmCustom"},
    {"TLMDLabel", "FontFX.Style", "tdSunken"},
    {"TLMDCheckBox", "CtlXP", "False"},
    {"TLMDCheckBox", "Alignment.Spacing", "4"},
    {"TLMDRadioButton", "CtlXP", "False"},
    {"TLMDRadioButton", "Alignment.Spacing", "4"},
    {"TLMDScrollBox", "Align", "alClient"},
    {"TLMDScrollBox", "CtlXP", "False"},
    {"TLMDScrollBox", "Bevel.Mode", "bmStandard"},
    // The grids' pale yellow.
    {"TDBGridEh", "Color", "14286847"},
};

class ProgramForms : public TicketWindowFixture {
protected:
    ProgramForms() : TicketWindowFixture(7) {}

    // Checks every control Form owns against the settings of its class, and counts the kinds.
    void Check(vcl::TComponent& form) {
        for (int i = 0; i < form.ComponentCount(); ++i) {
            vcl::TComponent* component = form.Components(i);
            const std::string kind = component->ClassName();
            ++kinds[kind];
            for (const ProgramForms_Setting& s : ProgramForms_Settings) {
                if (kind != s.Class) continue;
                EXPECT_EQ(ProgramForms_Property(*component, s.Property), s.Value)
                    << form.Name() << "." << component->Name() << " " << s.Property;
            }
            if (auto* button = dynamic_cast<TLMDCustomButton*>(component)) {
                const bool drawn = button->Glyph() && !button->Glyph()->Empty();
                if (kind == "TLMDTextButton") glyphs += drawn;
                if (kind == "TLMDDockButton") {
                    EXPECT_TRUE(drawn) << "a picture of its own: " << component->Name();
                }
            }
        }
    }
    template <class Form> void CheckMade() {
        vcl::TObjectPtr<Form> form(vcl::New<Form>(nullptr));
        Check(*form);
    }

    std::map<std::string, int> kinds;
    int glyphs = 0;
};

TEST_F(ProgramForms, EveryFormGivesTheLibraryControlsTheirSettings) {
    // Every window of the program, made as the program makes it.
    Check(*main);
    Check(*select);
    TfrmTicket* tickets = Run(&TfrmMain::FullWheel1Click);
    ASSERT_TRUE(tickets);
    Check(*tickets);
    RegisterStatisticsWindow();
    main->BaseAnalyze1Click();
    app.pump();
    ASSERT_TRUE(frmSta);
    Check(*frmSta);
    InstallShellWindows();
    main->DrawsNClick();
    app.pump();
    ASSERT_TRUE(FrmEdit);
    Check(*FrmEdit);
    CheckMade<TfrmAbout>();
    CheckMade<TcdForm>();
    CheckMade<Tfrmflash>();
    CheckMade<TfrmEditLotto>();
    CheckMade<TfrmNewLotto>();
    CheckMade<TfrmChart>();
    CheckMade<TfrmAddnum>();
    CheckMade<TfrmHcp>();
    CheckMade<TF_preset>();
    CheckMade<TfrmNuList>();
    CheckMade<TfrmMustsel>();
    CheckMade<TfrmWzhz>();
    CheckMade<TfrmSelNumbers>();

    // How many of each the windows hold.
    const std::map<std::string, int> expected = {
        {"TLMDDockButton", 22}, {"TLMDButton", 2},     {"TLMDDBNavigator", 1}, {"TLMDCheckBox", 42},
        {"TLMDRadioButton", 2}, {"TLMDScrollBox", 16}, {"TDBGridEh", 19},
    };
    for (const auto& [kind, count] : expected) EXPECT_EQ(kinds[kind], count) << kind;
    EXPECT_EQ(glyphs, 15) << "the text buttons of the game selection, editing and rule dialogs show a glyph";
}

} // namespace
