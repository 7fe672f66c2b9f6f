// Device-context handles and the drawing state.
#include "platform/framework/device_context.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/window/window.h"
#include "platform/window/window_paint.h"

namespace platform {
namespace {

// Maps device-context handles to objects and passes the drawing-state calls on to them. One mutex
// guards both maps: the first finds the object behind a handle, the second owns those made for
// windows. A window context comes from the installed factory, is bound to a new handle, then
// stored, and ReleaseDC undoes both steps. Installing a factory also sets the paint hooks, which
// take their contexts through the same GetDC and ReleaseDC.
struct ContextTable {
    std::mutex lock;
    std::unordered_map<HDC, DeviceContext*> contexts;
    // The contexts GetDC made, owned until ReleaseDC.
    std::unordered_map<HDC, std::unique_ptr<DeviceContext>> windowContexts;
    DeviceContextFactory factory;
    // Counts up and never goes back, so a released handle is not given out again: the first is
    // 0x44C0000, the next 0x44C0001.
    std::uintptr_t next = 0x44C0000;
};

// The table is never deleted, so handles can still be looked up or released while static objects
// are being destroyed.
ContextTable& Contexts() {
    static ContextTable* table = new ContextTable;
    return *table;
}

}  // namespace

COLORREF DeviceContext::SetTextColor(COLORREF color) {
    const COLORREF previous = textColor;
    textColor = color;
    return previous;
}

COLORREF DeviceContext::SetBkColor(COLORREF color) {
    const COLORREF previous = backgroundColor;
    backgroundColor = color;
    return previous;
}

int DeviceContext::SetBkMode(int mode) {
    const int previous = backgroundMode;
    backgroundMode = mode;
    return previous;
}

void DeviceContext::SetPaintClip(const RECT&) {}

HDC BindDeviceContext(DeviceContext* context) {
    ContextTable& table = Contexts();
    std::lock_guard guard(table.lock);
    HDC handle = reinterpret_cast<HDC>(table.next++);
    table.contexts[handle] = context;
    return handle;
}

void UnbindDeviceContext(HDC dc) {
    ContextTable& table = Contexts();
    std::lock_guard guard(table.lock);
    table.contexts.erase(dc);
}

// The lock covers the lookup only; the pointer is good until the context is released or its owner
// deletes it.
DeviceContext* DeviceContextFromHandle(HDC dc) {
    ContextTable& table = Contexts();
    std::lock_guard guard(table.lock);
    auto found = table.contexts.find(dc);
    return found != table.contexts.end() ? found->second : nullptr;
}

namespace {

HDC BeginPaintContext(HWND window, const RECT& paint) {
    HDC dc = GetDC(window);
    if (DeviceContext* context = DeviceContextFromHandle(dc)) {
        context->SetPaintClip(paint);
    }
    return dc;
}

void EndPaintContext(HWND window, HDC dc) {
    ReleaseDC(window, dc);
}

}  // namespace

DeviceContextFactory SetDeviceContextFactory(DeviceContextFactory factory) {
    // Must be read before the swap, after which `factory` holds the previous one.
    const bool installed = static_cast<bool>(factory);
    {
        ContextTable& table = Contexts();
        std::lock_guard guard(table.lock);
        std::swap(table.factory, factory);
    }
    SetPaintContextHooks(installed ? PaintContextHooks{&BeginPaintContext, &EndPaintContext}
                                   : PaintContextHooks{});
    return factory;
}

namespace {

HDC MakeWindowContext(HWND window, DeviceContextArea area) {
    if (!IsWindow(window)) {
        return nullptr;
    }
    DeviceContextFactory factory;
    {
        ContextTable& table = Contexts();
        std::lock_guard guard(table.lock);
        // Copied so that the factory runs without the lock, which is not recursive: a factory may
        // itself call functions that use the table.
        factory = table.factory;
    }
    std::unique_ptr<DeviceContext> context =
        factory ? factory(window, area) : std::make_unique<DeviceContext>();
    if (!context) {
        return nullptr;
    }
    // Takes the lock itself, so it has to come before the guard below.
    HDC handle = BindDeviceContext(context.get());
    ContextTable& table = Contexts();
    std::lock_guard guard(table.lock);
    table.windowContexts[handle] = std::move(context);
    return handle;
}

}  // namespace

HDC GetDC(HWND window) {
    return MakeWindowContext(window, DeviceContextArea::Client);
}

HDC GetWindowDC(HWND window) {
    return MakeWindowContext(window, DeviceContextArea::Window);
}

int ReleaseDC(HWND, HDC dc) {
    // Declared outside the locked block so that the context's destructor runs after the lock is
    // released.
    std::unique_ptr<DeviceContext> released;
    {
        ContextTable& table = Contexts();
        std::lock_guard guard(table.lock);
        auto found = table.windowContexts.find(dc);
        // A handle that came from BindDeviceContext alone ends here and stays bound.
        if (found == table.windowContexts.end()) {
            return 0;
        }
        released = std::move(found->second);
        table.windowContexts.erase(found);
        table.contexts.erase(dc);
    }
    return 1;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    DeviceContext* context = DeviceContextFromHandle(dc);
    // RGB gives at most 0x00FFFFFF, so CLR_INVALID cannot be mistaken for a previous colour made
    // with it.
    return context != nullptr ? context->SetTextColor(color) : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
    DeviceContext* context = DeviceContextFromHandle(dc);
    return context != nullptr ? context->SetBkColor(color) : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
    DeviceContext* context = DeviceContextFromHandle(dc);
    return context != nullptr ? context->SetBkMode(mode) : 0;
}

HGDIOBJ GetStockObject(int object) {
    // A token of its own for each stock object; 9 and 15 name none.
    static char tokens[STOCK_LAST + 1];
    if (object < 0 || object > STOCK_LAST || object == 9 || object == 15) {
        return nullptr;
    }
    // Only the address matters; the bytes are never read or written.
    return &tokens[object];
}

}  // namespace platform
