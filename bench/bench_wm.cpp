// Window-layer benchmarks: a send through a subclass chain, and a post with its dispatch.
#include "platform/backend/null/NullBackend.h"
#include "platform/wm/Backend.h"
#include "platform/wm/Wm.h"

#include <benchmark/benchmark.h>

namespace {

using namespace wm;

LRESULT ClassProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_USER) return static_cast<LRESULT>(w) + 1;
    return DefWindowProc(h, msg, w, l);
}

// The layer on the headless backend with one hidden window of a plain class.
struct Layer {
    backend::NullBackend backend;
    HWND window = nullptr;
    Layer() {
        Initialize(backend);
        WNDCLASS wc;
        wc.lpfnWndProc = ClassProc;
        wc.lpszClassName = "Bench";
        RegisterClass(wc);
        window = CreateWindowEx(0, "Bench", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    ~Layer() { Shutdown(); }
};

// A send through two levels of subclassing down to the class's procedure: the framework's object instance (a
// method), and above it a hook component's bound procedure, each passing the message on with CallWindowProc.
void BM_SendMessage(benchmark::State& state) {
    Layer layer;
    HWND h = layer.window;
    WNDPROC classProc(GetWindowLongPtr(h, GWL_WNDPROC));
    WNDPROC method = MakeObjectInstance(
        [h, classProc](TMessage& m) { m.Result = CallWindowProc(classProc, h, m.Msg, m.WParam, m.LParam); });
    SetWindowLongPtr(h, GWL_WNDPROC, static_cast<LONG_PTR>(method));
    WNDPROC hook = MakeWndProc([method](HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
        return CallWindowProc(method, hwnd, msg, w, l);
    });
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
    Layer layer;
    MSG msg;
    WPARAM n = 0;
    for (auto _ : state) {
        PostMessage(layer.window, WM_USER, n++, 0);
        PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        benchmark::DoNotOptimize(DispatchMessage(&msg));
    }
}
BENCHMARK(BM_PostAndDispatch);

} // namespace
