// What a screen reader learns of the fader windows through Microsoft Active Accessibility,
// asked as a reader asks: the window's accessible object, then name, role, value and state.
#include <oleacc.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/form_layouts.h"
#include "support/opened_fader_window.h"
#include "winapi/accessible_control.h"

namespace quarnel::win32 {
namespace {

using testing::Opened;

// Puts both fader windows into a known state and checks what their controls answer through
// IAccessible. Ask fetches a control's object and copies its answers into a Told, which the first
// test compares row by row with tables of Expected. COM has to be initialised on the thread before
// an object is asked for, so each test declares a Com first; destroyed last, it uninitialises
// after the windows have gone.
struct Com {
    Com() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~Com() { CoUninitialize(); }
};

// The value is optional so that a control with no value differs from one whose value is empty
// text.
struct Told {
    std::wstring name;
    long role = 0;
    std::optional<std::wstring> value;
    long state = 0;
    std::wstring action;
};

// Takes ownership of the string: it is copied by its stored length and then freed, so the caller
// must not use the pointer again. Null gives empty text, and SysFreeString accepts null.
std::wstring Take(BSTR text) {
    std::wstring taken = text != nullptr ? std::wstring(text, SysStringLen(text)) : L"";
    SysFreeString(text);
    return taken;
}

// Gives nothing when the control yields no accessible object. A single property that fails only
// leaves its default in Told, such as role 0 or an empty name.
std::optional<Told> Ask(HWND control) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                          winapi::kAccessibleId, reinterpret_cast<void**>(&object))) ||
        object == nullptr) {
        return std::nullopt;
    }
    // Each property call takes a child id; CHILDID_SELF asks about the control itself and not an
    // element inside it.
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    Told told;
    BSTR text = nullptr;
    // Compared with S_OK and not SUCCEEDED, because S_FALSE also counts as success and is how an
    // object says it has no such text.
    if (object->get_accName(self, &text) == S_OK) {
        told.name = Take(text);
    }
    VARIANT v;
    VariantInit(&v);
    if (SUCCEEDED(object->get_accRole(self, &v)) && v.vt == VT_I4) {
        told.role = v.lVal;
    }
    // Cleared before it is used again as an output, which frees anything the role call left in it.
    VariantClear(&v);
    // Take freed the last string, so the old pointer must not linger where a later Take could free
    // it twice.
    text = nullptr;
    if (object->get_accValue(self, &text) == S_OK) {
        told.value = Take(text);
    }
    if (SUCCEEDED(object->get_accState(self, &v)) && v.vt == VT_I4) {
        told.state = v.lVal;
    }
    VariantClear(&v);
    text = nullptr;
    if (object->get_accDefaultAction(self, &text) == S_OK) {
        told.action = Take(text);
    }
    object->Release();
    return told;
}

// One row of a table. Empty braces for the value mean the control must report none at all.
struct Expected {
    const char* control;
    const wchar_t* name;
    long role;
    std::optional<std::wstring> value;
};

constexpr long kButton = ROLE_SYSTEM_PUSHBUTTON;
constexpr long kSlider = ROLE_SYSTEM_SLIDER;
constexpr long kText = ROLE_SYSTEM_STATICTEXT;
constexpr long kGraphic = ROLE_SYSTEM_GRAPHIC;
constexpr long kBox = ROLE_SYSTEM_TEXT;

// Every control of both windows, after the sliders were set and the message faded.
TEST(AccessibleControl, EveryControlOfBothWindowsTellsItsNameRoleAndValue) {
    const Com com;
    // Two characters get two tags, here the middle colour, black, and the end colour, blue. The
    // start colour appears in neither.
    const std::wstring markup = L"<Font Color=#000000>H<Font Color=#0000FF>\u00e9";
    // The swatch texts follow from the sliders: red 200 is C8 in hexadecimal, so the start colour
    // reads #C80000.
    const std::vector<Expected> chat = {
        {"Label5", L"Minimise", kButton, {}},
        {"Label6", L"Close", kButton, {}},
        {"Label1", L"Start", kText, {}},
        {"Label2", L"Middle", kText, {}},
        {"Label3", L"End", kText, {}},
        {"red1", L"Start colour, red", kSlider, L"200"},
        {"green1", L"Start colour, green", kSlider, L"0"},
        {"blue1", L"Start colour, blue", kSlider, L"0"},
        {"color1", L"Start colour", kGraphic, L"#C80000"},
        {"red2", L"Middle colour, red", kSlider, L"0"},
        {"green2", L"Middle colour, green", kSlider, L"0"},
        {"blue2", L"Middle colour, blue", kSlider, L"0"},
        {"color2", L"Middle colour", kGraphic, L"#000000"},
        {"red3", L"End colour, red", kSlider, L"0"},
        {"green3", L"End colour, green", kSlider, L"0"},
        {"blue3", L"End colour, blue", kSlider, L"255"},
        {"Color3", L"End colour", kGraphic, L"#0000FF"},
        {"Text1", L"Message", kBox, L"H\u00e9"},
        {"Command1", L"Fade It", kButton, {}},
        {"Command2", L"Fade Wavy", kButton, {}},
        {"Command3", L"Send 2 Chat", kButton, {}},
        {"Command4", L"IM Fader", kButton, {}},
        {"Picture1", L"Preview", kText, L"H\u00e9"},
        {"Text2", L"Markup", kBox, markup},
    };
    // The two layouts reuse names for different controls: Label5 is the minimise mark in the chat
    // window but the End caption here. Hence a table for each.
    const std::vector<Expected> im = {
        {"Label1", L"Minimise", kButton, {}},
        {"Label2", L"Close", kButton, {}},
        {"Label3", L"Start", kText, {}},
        {"Label4", L"Middle", kText, {}},
        {"Label5", L"End", kText, {}},
        {"red1", L"Start colour, red", kSlider, L"200"},
        {"blue3", L"End colour, blue", kSlider, L"255"},
        {"color1", L"Start colour", kGraphic, L"#C80000"},
        {"Color3", L"End colour", kGraphic, L"#0000FF"},
        {"Text1", L"Screen name", kBox, L"Pal Two"},
        {"Text2", L"Message", kBox, L"H\u00e9"},
        {"Command1", L"Fade Normal", kButton, {}},
        {"Command2", L"Fade It Wavy", kButton, {}},
        {"Command3", L"Send 2 IM", kButton, {}},
        {"Picture1", L"Preview", kText, L"H\u00e9"},
        {"Text3", L"Markup", kBox, markup},
    };
    for (const auto& [layout, table] :
         {std::pair{&core::Form2Layout(), &chat}, {&core::Form1Layout(), &im}}) {
        SCOPED_TRACE(layout->name);
        Opened w(*layout);
        w.slide("red1", SB_THUMBPOSITION, 200);
        w.slide("blue3", SB_THUMBPOSITION, 255);
        for (const char* box : {"Text1", "Text2"}) {
            // Text1 holds the screen name in the IM window but the message in the chat window.
            const bool screenName = layout == &core::Form1Layout() && box == std::string("Text1");
            SetWindowTextW(w(box), screenName ? L"Pal Two" : L"H\u00e9");
        }
        // The markup and preview rows depend on this fade, so it comes after the sliders and texts
        // are set.
        w.click("Command1");
        std::size_t seen = 0;
        for (const Expected& e : *table) {
            SCOPED_TRACE(e.control);
            const std::optional<Told> told = Ask(w(e.control));
            // Fatal, because the lines below dereference the result.
            ASSERT_TRUE(told);
            EXPECT_EQ(told->name, e.name);
            EXPECT_EQ(told->role, e.role);
            EXPECT_EQ(told->value, e.value);
            EXPECT_FALSE(told->state & STATE_SYSTEM_INVISIBLE);
            ++seen;
        }
        EXPECT_EQ(seen, table->size());
    }
}

// The marks take no keyboard, but a reader can press them; a slider's new value is told.
TEST(AccessibleControl, TheMarksPressAndTheStateFollowsTheKeyboard) {
    const Com com;
    Opened w(core::Form1Layout());
    const std::optional<Told> close = Ask(w("Label2"));
    ASSERT_TRUE(close);
    EXPECT_EQ(close->action, L"Press");
    EXPECT_FALSE(close->state & STATE_SYSTEM_FOCUSABLE);
    // Held as a raw reference beyond the window's life, for the checks at the end.
    IAccessible* object = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(w("Label2"), static_cast<DWORD>(OBJID_CLIENT),
                                         winapi::kAccessibleId, reinterpret_cast<void**>(&object)),
              S_OK);
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    EXPECT_EQ(object->accDoDefaultAction(self), S_OK);
    w.pump.processEvents();
    EXPECT_EQ(w.actions.closes, 1);

    SetFocus(w("green2"));
    // One step from 0, which is why the value read next is 1.
    SendMessageW(w("green2"), WM_KEYDOWN, VK_RIGHT, 0);
    const std::optional<Told> slider = Ask(w("green2"));
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->value, L"1");
    EXPECT_TRUE(slider->state & STATE_SYSTEM_FOCUSED);
    EXPECT_TRUE(slider->state & STATE_SYSTEM_FOCUSABLE);

    // Once the window has gone, an object a reader still holds says so and does nothing.
    w.form.reset();
    w.window.reset();
    // The reference still held keeps the object alive without its window, so these calls are valid
    // and must fail through their result.
    BSTR name = nullptr;
    EXPECT_TRUE(FAILED(object->get_accName(self, &name)));
    EXPECT_TRUE(FAILED(object->accDoDefaultAction(self)));
    // Released by hand before Com leaves scope, since COM must still be initialised then.
    object->Release();
}

}  // namespace
}  // namespace quarnel::win32
