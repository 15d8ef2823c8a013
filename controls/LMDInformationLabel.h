// TLMDInformationLabel: a label that shows one piece of system information (TLMDInfoType: the date, a lock key's
// state, memory, versions ...) after a prefix, keeps it current with a timer of its own and fits its width to the
// text. The main window's status bar shows four: the date and the Num, Scroll and Caps Lock states.
//
// The text is built each time it is painted or measured (ReturnCaption): the prefix (the type's standard caption, or
// the label's own caption), an optional colon, InsertTabs tab characters (or one blank when there are none and the
// prefix is not empty), then the value, numbers through the digit picture NumberFormat. The lock kinds refresh every
// 250 ms and the date every second; a tick repaints only when the value changed since the last tick.
#pragma once

#include "controls/LMDBaseLabel.h"
#include "controls/LMDSysInfo.h"

#include <cstdint>
#include <memory>
#include <string>

class TLMD3DCaption;
class TLMDBevel;
class TLMDTimer;

using TLMDDateTimeFormat = std::string;

// The value text put through a digit picture: reading the picture from its end, a "0" steps one character left
// over the value (and adds a leading "0" when the value has no character left), any other character is inserted
// where the step has reached. "7654321" through "0,000,000" gives "7,654,321"; "12" through "0000" gives "0012".
std::string LMDApplyDigitPicture(std::string Value, std::string_view Picture);

class TLMDInformationLabel : public TLMDBaseLabel {
    VCL_CLASS(TLMDInformationLabel, TLMDBaseLabel)
public:
    explicit TLMDInformationLabel(vcl::TComponent* AOwner);
    ~TLMDInformationLabel() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    TLMDInfoType Info() const { return info_; }
    // A new kind sets the refresh timer: the lock keys every 250 ms, the date every 1000 ms, nothing for the other
    // kinds (and never while designing); then GetChange.
    void SetInfo(TLMDInfoType Value);
    bool UseStandardCaption() const { return useStandardCaption_; }
    void SetStandartCaption(bool Value);
    // 0: a colon right after the prefix; n >= 1: a colon after the n-th tab; other values: none.
    int8_t InsertColon() const { return insertColon_; }
    void SetDB(int8_t Value);
    // Tab characters between prefix and value, counted as 0 to 255.
    int8_t InsertTabs() const { return insertTabs_; }
    void SetTabs(int8_t Value);
    // The divisor of numeric values (0 counts as 1).
    int DividerValue() const { return dividerValue_; }
    void SetDevide(int Value);
    const TLMDDateTimeFormat& DateTimeFormat() const { return dateTimeFormat_; }
    // A change repaints only a date label.
    void SetDateTimeFormat(const TLMDDateTimeFormat& Value);
    const std::string& NumberFormat() const { return numberFormat_; }
    // A change repaints only a label of a numeric kind.
    void SetNumberFormat(const std::string& Value);
    // Also moves the refresh timer to (500 ms) or from (1000 ms) the application's shared timer.
    void SetUseGlobalTimer(bool Value) override;
    TLMD3DCaption* Font3D() const { return font3D_.get(); }
    void SetFont3D(TLMD3DCaption* Value);
    TLMDBevel* Bevel() const { return bevel_.get(); }
    void SetBevel(TLMDBevel* Value);
    // The refresh timer (for what its interval and state are).
    TLMDTimer* RefreshTimer() const { return timer_.get(); }

    // The text to show. During a timer tick, for the lock and clock kinds, false when the value is the one the last
    // tick saw (Text is then not complete).
    bool ReturnCaption(std::string& Text);
    // CorrectBounds, then invalidates.
    void GetChange(vcl::TObject* Sender) override;
    // With AutoSize (not while being read): the size of the text with its effect and the bevel, wider by the status
    // bar's control gap; the position stays.
    void CorrectBounds() override;

protected:
    void Paint() override;
    // The refresh timer's tick: rebuilds the text and repaints when the value changed.
    void GetTimer(vcl::TObject* Sender);

private:
    TLMDInfoType info_ = itUser;
    bool useStandardCaption_ = true;
    int8_t insertColon_ = -1;
    int8_t insertTabs_ = 1;
    int dividerValue_ = 0;
    TLMDDateTimeFormat dateTimeFormat_;
    std::string numberFormat_;
    vcl::TObjectPtr<TLMD3DCaption> font3D_;
    vcl::TObjectPtr<TLMDBevel> bevel_;
    std::unique_ptr<TLMDTimer> timer_;
    bool tick_ = false;
    std::string lastValue_;
};
