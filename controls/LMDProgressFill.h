// TLMDCustomProgressFill: the meter whose bar is painted by a fill object (a brush, a bitmap, a gradient) with an
// optional frame round the bar; its text is written in two colours so that it stays readable over the filled and
// the empty part. TLMDProgressFill publishes it.
#pragma once

#include "controls/LMDBaseMeter.h"

class TLMDFillObject;

class TLMDCustomProgressFill : public TLMDBaseMeter {
    VCL_CLASS(TLMDCustomProgressFill, TLMDBaseMeter)
public:
    // Colour clWindow, brush back colour clBtnFace, no frame round the bar.
    explicit TLMDCustomProgressFill(vcl::TComponent* AOwner);
    ~TLMDCustomProgressFill() override;
    // TLMDBaseMeter::Publish plus Bar3D, BrushBackColor, FillObject.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    TLMDFillObject* FillObject() const { return fillObject_.get(); }
    void SetFillObject(TLMDFillObject* Value);
    gdi::TColor BrushBackColor() const { return brushBackColor_; }
    void SetBack(gdi::TColor Value);
    TLMDBorderStyle Bar3D() const { return bar3D_; }
    void SetBar3D(TLMDBorderStyle Value);

protected:
    void DrawBar(vcl::TCanvas* Canvas, const gdi::TRect& Bar, const gdi::TRect& Rest, const gdi::TRect& Whole) override;
    // The fill's list bitmap follows the linked image list.
    void GetIMLChange(vcl::TObject* Sender) override;

private:
    vcl::TObjectPtr<TLMDFillObject> fillObject_;
    gdi::TColor brushBackColor_ = gdi::clBtnFace;
    TLMDBorderStyle bar3D_ = lsNone;
};

class TLMDProgressFill : public TLMDCustomProgressFill {
    VCL_CLASS(TLMDProgressFill, TLMDCustomProgressFill)
public:
    using TLMDCustomProgressFill::TLMDCustomProgressFill;
    static void DescribeClass(vcl::TClassBuilder& p);
};
