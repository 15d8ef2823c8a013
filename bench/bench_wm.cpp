// Window-layer benchmarks: a send through a subclass chain, a post with its dispatch, scrolling a screenful, and
// repainting a form of many child windows.
#include "bench/BenchSupport.h"
#include "platform/gdi/Dc.h"
#include "platform/wm/Wm.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace wm;

LRESULT Wm_ClassProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_USER) return static_cast<LRESULT>(w) + 1;
    return DefWindowProc(h, msg, w, l);
}

// One hidden window of a plain class on the benchmarks' shared layer; the windows a benchmark makes through Make go
// with it, so that none stays behind for the next benchmark.
struct Wm_Layer {
    HWND window = nullptr;
    Wm_Layer() {
        bench_support::WindowLayer();
        WNDCLASS wc;
        wc.lpfnWndProc = Wm_ClassProc;
        wc.lpszClassName = "Bench";
        RegisterClass(wc); // the class stays registered from an earlier benchmark: nothing changes
        window = Make(0, "Bench", WS_POPUP, 0, 0, 10, 10, nullptr);
    }
    ~Wm_Layer() {
        for (HWND w : made) DestroyWindow(w);
        bench_support::WindowLayer().pump();
    }
    Wm_Layer(const Wm_Layer&) = delete;
    Wm_Layer& operator=(const Wm_Layer&) = delete;
    HWND Make(DWORD exStyle, const char* className, DWORD style, int x, int y, int w, int h, HWND parent) {
        HWND hwnd = CreateWindowEx(exStyle, className, "", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
        if (!parent) made.push_back(hwnd);
        return hwnd;
    }
    std::vector<HWND> made; // the top-level windows; their children go with them
};

// A send through two levels of subclassing down to the class's procedure: the framework's object instance (a
// method), and above it a hook component's bound procedure, each passing the message on with CallWindowProc.
void BM_SendMessage(benchmark::State& state) {
    Wm_Layer layer;
    HWND h = layer.window;
    WNDPROC classProc(GetWindowLongPtr(h, GWL_WNDPROC));
    WNDPROC method = MakeObjectInstance(
        [h, classProc](TMessage& m) { m.Result = CallWindowProc(classProc, h, m.Msg, m.WParam, m.LParam); });
    SetWindowLongPtr(h, GWL_WNDPROC, static_cast<LONG_PTR>(method));
    WNDPROC hook = MakeWndProc(
        [method](HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return CallWindowProc(method, hwnd, msg, w, l); });
    SetWindowLongPtr(h, GWL_WNDPROC, static_cast<LONG_PTR>(hook));
    WPARAM n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(SendMessage(h, WM_USER, n++, 0));
    SetWindowLongPtr(h, GWL_WNDPROC, static_cast<LONG_PTR>(classProc));
    FreeObjectInstance(hook);
    FreeObjectInstance(method);
}
BENCHMARK(BM_SendMessage);

// A message posted to a window, taken from the queue and dispatched to the window's procedure.
void BM_PostAndDispatch(benchmark::State& state) {
    Wm_Layer layer;
    MSG msg;
    WPARAM n = 0;
    for (auto _ : state) {
        PostMessage(layer.window, WM_USER, n++, 0);
        PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        benchmark::DoNotOptimize(DispatchMessage(&msg));
    }
}
BENCHMARK(BM_PostAndDispatch);

// A class that erases with a system colour and paints nothing else (DefWindowProc: frame, erase, validate).
void Wm_RegisterPlainClass(const char* name, int color) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(color + 1));
    wc.lpszClassName = name;
    RegisterClass(wc);
}

// A 1024 x 768 window scrolled by three pixels: the pixels move (a memmove per row) and the band is invalidated.
// The target is under 2 ms.
void BM_ScrollWindow_1024x768(benchmark::State& state) {
    Wm_Layer layer;
    Wm_RegisterPlainClass("Scrolled", gdi::COLOR_WINDOW);
    HWND w = layer.Make(0, "Scrolled", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr);
    UpdateWindow(w);
    int dy = 3;
    for (auto _ : state) {
        ScrollWindowEx(w, 0, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
        ValidateRect(w, nullptr);
        dy = -dy;
    }
}
BENCHMARK(BM_ScrollWindow_1024x768)->Unit(benchmark::kMillisecond);

// A 1024 x 768 form with 100 child windows (edit-like: a client edge and the window colour), everything invalid,
// painted at once: frames, erasing, the form around its children, and presenting. The target is under 16 ms.
void BM_RepaintForm(benchmark::State& state) {
    Wm_Layer layer;
    Wm_RegisterPlainClass("Form", gdi::COLOR_BTNFACE);
    Wm_RegisterPlainClass("Field", gdi::COLOR_WINDOW);
    HWND form = layer.Make(0, "Form", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1024, 768, nullptr);
    for (int i = 0; i < 100; ++i)
        layer.Make(WS_EX_CLIENTEDGE, "Field", WS_CHILD | WS_VISIBLE, 10 + (i % 10) * 100, 10 + (i / 10) * 74, 90, 64,
                   form);
    UpdateWindow(form);
    for (auto _ : state)
        RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
BENCHMARK(BM_RepaintForm)->Unit(benchmark::kMillisecond);

} // namespace
