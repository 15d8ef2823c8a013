// The grid's find dialog: one shared window that searches one column or all visible columns of a grid for a text,
// from any part of a cell, the whole cell or its start, upward, downward or through all records, and says when
// nothing was found. Its lists are the library's combo box edits and its check boxes the library's check boxes, all
// bound to no field.
#pragma once

#include "grid/DBGridEh.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <string>
#include <vector>

// A column list the opening call accepts (the dialog does not use it).
struct TColumnFieldItemEh {
    TColumnEh* Column = nullptr;
    std::string FieldName;
};
using TColumnFieldsArrEh = std::vector<TColumnFieldItemEh>;

class TDBGridEhFindDlg : public vcl::TForm {
    VCL_CLASS(TDBGridEhFindDlg, vcl::TForm)
public:
    explicit TDBGridEhFindDlg(vcl::TComponent* AOwner);
    ~TDBGridEhFindDlg() override;

    // Shows the dialog for the grid with the text; modal or stay-on-top.
    void Excecute(TCustomDBGridEh* AGrid, const std::string& Text, const std::string& FindField,
                  const TColumnFieldsArrEh& ColumnFields, bool Modal);
    void FillColumnsList();
    void FillFindColumnsList();
    std::string ColText(TColumnEh* Column);
    void bFindClick(vcl::TObject* Sender);
    void bCancelClick(vcl::TObject* Sender);
    void cbFindInChange(vcl::TObject* Sender);
    void cbTextChange(vcl::TObject* Sender);
    void FormKeyDown(vcl::TObject* Sender, uint16_t& Key, vcl::TShiftState Shift);
    // The search of "Find next"; Backward reverses the direction chosen (Ctrl held).
    void FindNext(bool Reverse);

    vcl::TLabel* Label1;
    TDBComboBoxEh* cbText;
    vcl::TLabel* Label2;
    TDBComboBoxEh* cbFindIn;
    vcl::TLabel* cbMatchType;
    TDBComboBoxEh* cbMatchinType;
    vcl::TLabel* Label3;
    TDBComboBoxEh* cbFindDirection;
    TDBCheckBoxEh* cbCharCase;
    TDBCheckBoxEh* cbUseFormat;
    vcl::TButton* bFind;
    vcl::TButton* bCancel;

    TCustomDBGridEh* Grid() const { return grid_; }
    const TColumnsEhList& FindColumns() const { return columnsList_; }
    int CurColumn() const { return curColumn_; }
    bool Restart() const { return restart_; }

protected:
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

private:
    bool FindDlg_Matches(const std::string& Text, const std::string& S) const;
    void FindDlg_Step(db::TDataSet* DataSet, bool Forward);
    TCustomDBGridEh* grid_ = nullptr;
    TColumnsEhList columnsList_;
    int curColumn_ = -1;
    bool restart_ = true;
};

extern TDBGridEhFindDlg* DBGridEhFindDlg;
// Creates the shared dialog on first use (owned by the application) and opens it.
void ExcecuteDBGridEhFindDialog(TCustomDBGridEh* Grid, const std::string& Text, const std::string& FindField,
                                const TColumnFieldsArrEh& ColumnFields, bool Modal);
using TExcecuteDBGridEhFindDialogProc = void (*)(TCustomDBGridEh*, const std::string&, const std::string&,
                                                 const TColumnFieldsArrEh&, bool);
extern TExcecuteDBGridEhFindDialogProc ExcecuteDBGridEhFindDialogProc;
