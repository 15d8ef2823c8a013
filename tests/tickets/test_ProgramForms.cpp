// The settings the program's own forms give the library's controls, read back from every form of the program as it
// loads: a table of class, property and value checked against each control of that class, the page controls' tabs,
// the plain panels that fill the drawings editor and the game selection, and how many controls of each kind the
// windows hold. A form description that leaves a setting out shows the control in another look.
#include "TicketWindowFixture.h"

#include "controls/LMDCustomButton.h"
#include "controls/LMDPageControl.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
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

#include <algorithm>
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

// A setting every control of the class carries, or only those whose property When holds the value Is.
struct ProgramForms_Setting {
    const char* Class;
    const char* Property;
    const char* Value;
    const char* When = nullptr;
    const char* Is = nullptr;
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
    // The number and condition fields, the labels, the check boxes and the pages' scroll boxes; the two-digit number
    // fields (the picks and the hot-cold-prior counts) in bold 13-pixel type.
    {"TLMDEdit", "CtlXP", "False"},
    {"TLMDEdit", "Bevel.Mode", "bmWindows"},
    {"TLMDEdit", "Font3D.Style", "tdSunken"},
    {"TLMDEdit", "Caret.BlinkRate", "530"},
    {"TLMDEdit", "Font.Height", "-13", "MaxLength", "2"},
    {"TLMDEdit", "Font.Style", "[fsBold]", "MaxLength", "2"},
    {"TLMDLabel", "Bevel.Mode", "bmCustom"},
    {"TLMDLabel", "Options", "[]"},
    // The allowed-failure counts of the filter page and the rule editors, and the statistics window's option lists.
    {"TLMDSpinEdit", "CtlXP", "False"},
    {"TLMDSpinEdit", "Bevel.Mode", "bmWindows"},
    {"TLMDSpinEdit", "Caret.BlinkRate", "530"},
    {"TLMDSpinEdit", "AutoSelect", "True"},
    {"TLMDListComboBox", "CtlXP", "False"},
    {"TLMDListComboBox", "Bevel.Mode", "bmWindows"},
    {"TLMDListComboBox", "Caret.BlinkRate", "530"},
    {"TLMDListComboBox", "AutoSelect", "True"},
    {"TLMDListComboBox", "DropDownCount", "20"},
    {"TLMDCheckBox", "CtlXP", "False"},
    {"TLMDCheckBox", "Alignment.Spacing", "4"},
    {"TLMDRadioButton", "CtlXP", "False"},
    {"TLMDRadioButton", "Alignment.Spacing", "4"},
    {"TLMDScrollBox", "Align", "alClient"},
    {"TLMDScrollBox", "CtlXP", "False"},
    {"TLMDScrollBox", "Bevel.Mode", "bmStandard"},
    // The grids' pale yellow.
    {"TDBGridEh", "Color", "14286847"},
    // The plain panels that fill the drawings editor and the game selection: the bevel's own styles, no frame.
    {"TLMDSimplePanel", "Align", "alClient"},
    {"TLMDSimplePanel", "Bevel.Mode", "bmCustom"},
    {"TLMDSimplePanel", "Bevel.StyleInner", "bvNone"},
    {"TLMDSimplePanel", "Bevel.StyleOuter", "bvNone"},
};

// Every page control of the program's windows, by window: the ticket window's five tabs stand 100 pixels wide on a
// tab row that may break into more; the others size their tabs by their captions on one row.
struct ProgramForms_PageControl {
    const char* Form;
    const char* Name;
    const char* MultiLine;
    int TabWidth;
};

const ProgramForms_PageControl ProgramForms_PageControls[] = {
    {"frmTicket", "PageControl", "True", 100},
    {"frmTicket", "LMDPageControl1", "False", 0},
    {"frmSta", "PageControl", "False", 0},
};

// Every library label of the program's windows, by window, with its text effect: the page titles, the status texts
// and the dialogs' headings are sunken; the coloured lines (the wheel's guarantee in green, the count of ticked
// filters in red) keep the effect with no light copy, which would blur their colour; the option captions and the
// filter captions are plain. The draw-range bar's other texts are the framework's labels.
struct ProgramForms_Label {
    const char* Form;
    const char* Name;
    const char* Style;
    int LightDepth = 1;
    bool MultiLine = false;
};

const ProgramForms_Label ProgramForms_Labels[] = {
    {"frmMain", "workingLabel", "tdSunken"},
    {"FrmEdit", "LMDLabel", "tdSunken"},
    {"frmSelNumbers", "LMDLabel30", "tdSunken"},
    {"frmSta", "LMDLabel1", "tdNone"},
    {"frmSta", "LMDLabel2", "tdNone"},
    {"frmSta", "LMDLabel3", "tdNone"},
    // The ticket window: the pages' titles, the guarantee lines, the ticked count, the filter captions (filter 20's
    // two lines high) and the Basic 2 tab's separator.
    {"frmTicket", "LMDLabel1", "tdSunken"},
    {"frmTicket", "LMDLabel2", "tdSunken"},
    {"frmTicket", "LMDLabel6", "tdSunken"},
    {"frmTicket", "LMDLabel7", "tdSunken"},
    {"frmTicket", "LMDLabel33", "tdSunken"},
    {"frmTicket", "LMDLabel3", "tdSunken", 0},
    {"frmTicket", "LMDLabel4", "tdSunken", 0},
    {"frmTicket", "LMDLabel5", "tdSunken", 0},
    {"frmTicket", "LMDLabel32", "tdSunken", 0},
    {"frmTicket", "LMDLabel12", "tdNone"},
    {"frmTicket", "LMDLabel9", "tdNone"},
    {"frmTicket", "LMDLabel10", "tdNone"},
    {"frmTicket", "LMDLabel11", "tdNone"},
    {"frmTicket", "LMDLabel8", "tdNone"},
    {"frmTicket", "LMDLabel13", "tdNone"},
    {"frmTicket", "LMDLabel14", "tdNone"},
    {"frmTicket", "LMDLabel15", "tdNone"},
    {"frmTicket", "LMDLabel16", "tdNone"},
    {"frmTicket", "LMDLabel17", "tdNone"},
    {"frmTicket", "LMDLabel22", "tdNone"},
    {"frmTicket", "LMDLabel19", "tdNone"},
    {"frmTicket", "LMDLabel20", "tdNone"},
    {"frmTicket", "LMDLabel21", "tdNone"},
    {"frmTicket", "LMDLabel18", "tdNone"},
    {"frmTicket", "LMDLabel23", "tdNone"},
    {"frmTicket", "LMDLabel24", "tdNone"},
    {"frmTicket", "LMDLabel26", "tdNone"},
    {"frmTicket", "LMDLabel27", "tdNone"},
    {"frmTicket", "LMDLabel28", "tdNone", 1, true},
    {"frmTicket", "LMDLabel29", "tdNone"},
    {"frmTicket", "LMDLabel31", "tdNone"},
    {"frmTicket", "LMDLabel25", "tdNone"},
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
            ++kindsOn[form.Name()][kind];
            for (const ProgramForms_Setting& s : ProgramForms_Settings) {
                if (kind != s.Class) continue;
                if (s.When && ProgramForms_Property(*component, s.When) != s.Is) continue;
                EXPECT_EQ(ProgramForms_Property(*component, s.Property), s.Value)
                    << form.Name() << "." << component->Name() << " " << s.Property;
            }
            if (kind == "TLMDLabel") CheckLabel(form, *component);
            if (kind == "TLMDPageControl") CheckPageControl(form, *component);
            if (auto* button = dynamic_cast<TLMDCustomButton*>(component)) {
                const bool drawn = button->Glyph() && !button->Glyph()->Empty();
                if (kind == "TLMDTextButton") glyphs += drawn;
                if (kind == "TLMDDockButton") {
                    EXPECT_TRUE(drawn) << "a picture of its own: " << component->Name();
                }
            }
        }
    }
    // The entry of the table for this control of this window, noted as seen; a failure when the table has none.
    template <class Entry, size_t N>
    const Entry* Listed(const Entry (&table)[N], const vcl::TComponent& form, const vcl::TComponent& control,
                        std::vector<std::string>& seen, const char* what) {
        const std::string where = form.Name() + "." + control.Name();
        for (const Entry& e : table) {
            if (form.Name() != e.Form || control.Name() != e.Name) continue;
            seen.push_back(where);
            return &e;
        }
        ADD_FAILURE() << "a " << what << " the windows do not have: " << where;
        return nullptr;
    }
    void CheckLabel(const vcl::TComponent& form, const vcl::TComponent& label) {
        const ProgramForms_Label* l = Listed(ProgramForms_Labels, form, label, labelsSeen, "library label");
        if (!l) return;
        const std::string where = form.Name() + "." + label.Name();
        EXPECT_EQ(ProgramForms_Property(label, "FontFX.Style"), l->Style) << where;
        EXPECT_EQ(ProgramForms_Property(label, "FontFX.LightDepth"), std::to_string(l->LightDepth)) << where;
        EXPECT_EQ(ProgramForms_Property(label, "MultiLine"), l->MultiLine ? "True" : "False") << where;
    }
    void CheckPageControl(const vcl::TComponent& form, const vcl::TComponent& pages) {
        const ProgramForms_PageControl* p =
            Listed(ProgramForms_PageControls, form, pages, pageControlsSeen, "page control");
        if (!p) return;
        const std::string where = form.Name() + "." + pages.Name();
        EXPECT_EQ(ProgramForms_Property(pages, "MultiLine"), p->MultiLine) << where;
        EXPECT_EQ(ProgramForms_Property(pages, "TabWidth"), std::to_string(p->TabWidth)) << where;
    }
    // A window filled by one plain panel: the panel covers the client area exactly and takes no frame from it, so
    // every other control of the window, all of them on the panel, stands where it stood on the window.
    void CheckFilledByPanel(vcl::TForm& form) {
        vcl::TWinControl* panel = nullptr;
        for (int i = 0; i < form.ComponentCount(); ++i)
            if (form.Components(i)->ClassName() == "TLMDSimplePanel") {
                EXPECT_FALSE(panel) << form.Name() << ": one panel";
                panel = dynamic_cast<vcl::TWinControl*>(form.Components(i));
            }
        ASSERT_TRUE(panel) << form.Name();
        EXPECT_EQ(panel->Parent(), &form);
        EXPECT_TRUE(panel->Visible());
        EXPECT_EQ(panel->BoundsRect(), form.ClientRect()) << form.Name();
        EXPECT_EQ(panel->ClientRect(), form.ClientRect()) << form.Name() << ": no frame";
        for (int i = 0; i < form.ComponentCount(); ++i) {
            auto* control = dynamic_cast<vcl::TControl*>(form.Components(i));
            if (control && control != panel) {
                EXPECT_TRUE(panel->ContainsControl(control)) << form.Name() << "." << control->Name();
            }
        }
    }
    template <class Form> void CheckMade() {
        vcl::TObjectPtr<Form> form(vcl::New<Form>(nullptr));
        Check(*form);
    }

    std::map<std::string, int> kinds;
    std::map<std::string, std::map<std::string, int>> kindsOn; // by window
    std::vector<std::string> labelsSeen;
    std::vector<std::string> pageControlsSeen;
    int glyphs = 0;
};

TEST_F(ProgramForms, EveryFormGivesTheLibraryControlsTheirSettings) {
    // Every window of the program, made as the program makes it.
    Check(*main);
    Check(*select);
    TfrmTicket* tickets = Run(&TfrmMain::FullWheel1Click);
    ASSERT_TRUE(tickets);
    Check(*tickets);
    // The ticket window's five tabs side by side, 100 pixels each.
    const std::vector<gdi::TRect> tabs = tickets->PageControl->TabRects();
    ASSERT_EQ(tabs.size(), 5u);
    for (const gdi::TRect& tab : tabs) EXPECT_EQ(tab.Width(), 100);
    EXPECT_EQ(tabs[4].Top, tabs[0].Top) << "one row";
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

    CheckFilledByPanel(*select);
    CheckFilledByPanel(*FrmEdit);
    std::sort(pageControlsSeen.begin(), pageControlsSeen.end());
    EXPECT_EQ(pageControlsSeen,
              (std::vector<std::string>{"frmSta.PageControl", "frmTicket.LMDPageControl1", "frmTicket.PageControl"}));

    // How many of each the windows hold.
    const std::map<std::string, int> expected = {
        {"TLMDDockButton", 22}, {"TLMDButton", 2},       {"TLMDDBNavigator", 1}, {"TLMDCheckBox", 42},
        {"TLMDRadioButton", 2}, {"TLMDScrollBox", 16},   {"TDBGridEh", 19},      {"TLMDTextButton", 105},
        {"TLMDSpinEdit", 4},    {"TLMDListComboBox", 3}, {"TLMDSimpleLabel", 1}, {"TLMDInformationLabel", 4},
        {"TLMDEdit", 112},      {"TLMDLabel", 38},       {"TLMDSimplePanel", 2},
    };
    for (const auto& [kind, count] : expected) EXPECT_EQ(kinds[kind], count) << kind;
    EXPECT_EQ(glyphs, 15) << "the text buttons of the game selection, editing and rule dialogs show a glyph";
    EXPECT_EQ(kindsOn["frmTicket"]["TLMDTextButton"], 28);
    EXPECT_EQ(kindsOn["frmSelNumbers"]["TLMDTextButton"], 62);
    EXPECT_EQ(kindsOn["frmTicket"]["TLMDEdit"], 107);
    // Every label of the list is on its window, each once.
    std::vector<std::string> listed;
    for (const ProgramForms_Label& l : ProgramForms_Labels) listed.push_back(std::string(l.Form) + "." + l.Name);
    std::sort(listed.begin(), listed.end());
    std::sort(labelsSeen.begin(), labelsSeen.end());
    EXPECT_EQ(labelsSeen, listed);
    // The draw-range bar's counts and captions are the framework's labels.
    for (vcl::TLabel* label : {main->DrawLabel, main->Label1, main->Label2, main->ABLabel}) {
        ASSERT_TRUE(label);
        EXPECT_EQ(label->ClassName(), "TLabel") << label->Name();
    }
}

} // namespace
