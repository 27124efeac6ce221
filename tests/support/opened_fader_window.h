#pragma once

// A native fader window shown in-process (Windows only), for the tests of the native windows.
#include <chrono>
#include <memory>

#include "support/recording_actions.h"
#include "win32/fader_window.h"

namespace quarnel::win32::testing {

struct Pump : automation::EventPump {
    void processEvents() override {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
    void idle(std::chrono::milliseconds) override {}
};

// A form shown in its native window at 96 dots per inch. The form goes first.
struct Opened {
    quarnel::testing::RecordingActions actions;
    Pump pump;
    std::unique_ptr<FaderWindow> window;
    std::shared_ptr<core::FaderForm> form;

    explicit Opened(const core::FormLayout& layout, int dpi = 96)
        : form(std::make_shared<core::FaderForm>(layout, actions, pump)) {
        window = std::make_unique<FaderWindow>(form, dpi);
        form->attach(window.get());
        window->showWindow();
        window->focusFirstControl();
        pump.processEvents();
    }
    ~Opened() { form.reset(); }
    HWND operator()(const char* name) const { return window->control(name); }
    void click(const char* name) {
        const int id = FaderWindow::ControlId(form->layout(), name);
        SendMessageW(window->handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>((*this)(name)));
    }
    void slide(const char* name, int code, int position = 0) {
        SendMessageW(window->handle(), WM_HSCROLL, MAKEWPARAM(code, position),
                     reinterpret_cast<LPARAM>((*this)(name)));
    }
};

}  // namespace quarnel::win32::testing
