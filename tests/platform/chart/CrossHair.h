// What the graph window does on its chart while "Show Cross" is ticked: remove the cross drawn last, then draw one at
// the mouse when the mouse is over the plot, in the cross colour over the back colour, with exclusive or. The chart
// tests draw it on a bitmap's canvas and on the chart's own, from its mouse-move event.
#pragma once

#include "platform/chart/Chart.h"

namespace chart {

struct CrossHair {
    TChart& chart;
    vcl::TCanvas& canvas;
    int lastX = -1, lastY = 0;

    void Draw(int x, int y) {
        const TColor back = chart.BackColor() == clChartDefault ? gdi::clBtnFace : chart.BackColor();
        canvas.Pen()->SetColor(static_cast<TColor>(gdi::ColorToRGB(back) ^ gdi::RGB(255, 255, 0)));
        canvas.Pen()->SetStyle(vcl::psSolid);
        canvas.Pen()->SetMode(vcl::pmXor);
        canvas.Pen()->SetWidth(1);
        const TRect r = chart.ChartRect();
        canvas.MoveTo(x, r.Top - chart.VertOffset3D());
        canvas.LineTo(x, r.Bottom - chart.VertOffset3D());
        canvas.MoveTo(r.Left + chart.HorizOffset3D(), y);
        canvas.LineTo(r.Right + chart.HorizOffset3D(), y);
    }
    void MouseMove(int x, int y) {
        if (lastX != -1) {
            Draw(lastX, lastY);
            lastX = -1;
        }
        if (gdi::PtInRect(chart.ChartRect(), {x - chart.HorizOffset3D(), y + chart.VertOffset3D()})) {
            Draw(x, y);
            lastX = x;
            lastY = y;
        }
    }
};

} // namespace chart
