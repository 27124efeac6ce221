#include "winapi/accessible_control.h"

#include <oleacc.h>

#include <string_view>

// COM's interfaces are deleted through Release, never through a base pointer.
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace quarnel::winapi {

namespace {

bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

HRESULT Text(const std::wstring& text, BSTR* out) {
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The system's object of the control, whose answers stand but for the name, role, value and
// default action; a colour slider or a swatch has no parts of its own to tell of.
class AccessibleControl final : public IAccessible, public IOleWindow {
  public:
    AccessibleControl(HWND control, IAccessible* standard)
        : control_(control), standard_(standard) {}
    AccessibleControl(const AccessibleControl&) = delete;
    AccessibleControl& operator=(const AccessibleControl&) = delete;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID id, void** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = nullptr;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) ||
            IsEqualIID(id, kAccessibleId)) {
            *out = static_cast<IAccessible*>(this);
        } else if (IsEqualIID(id, IID_IOleWindow)) {
            *out = static_cast<IOleWindow*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    STDMETHODIMP_(ULONG) Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) {
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // IDispatch: screen readers call the methods themselves.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                        UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    STDMETHODIMP get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    STDMETHODIMP get_accChildCount(long* count) override {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP get_accChild(VARIANT, IDispatch** child) override {
        *child = nullptr;
        return E_INVALIDARG;
    }
    STDMETHODIMP get_accName(VARIANT child, BSTR* name) override {
        *name = nullptr;
        AccessibleFacts facts;
        const HRESULT asked = ask(child, facts);
        return FAILED(asked) ? asked : Text(facts.name, name);
    }
    STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override {
        *value = nullptr;
        AccessibleFacts facts;
        const HRESULT asked = ask(child, facts);
        if (FAILED(asked)) {
            return asked;
        }
        return facts.value ? Text(*facts.value, value) : S_FALSE;
    }
    STDMETHODIMP get_accDescription(VARIANT child, BSTR* text) override {
        return standard_->get_accDescription(child, text);
    }
    STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override {
        VariantInit(role);
        AccessibleFacts facts;
        const HRESULT asked = ask(child, facts);
        if (FAILED(asked)) {
            return asked;
        }
        role->vt = VT_I4;
        role->lVal = facts.role;
        return S_OK;
    }
    STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override {
        AccessibleFacts facts;
        const HRESULT asked = ask(child, facts);
        if (FAILED(asked)) {
            return asked;
        }
        const HRESULT standard = standard_->get_accState(child, state);
        if (FAILED(standard) || state->vt != VT_I4) {
            return standard;
        }
        state->lVal &= ~(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
        if (facts.focusable) {
            state->lVal |= STATE_SYSTEM_FOCUSABLE;
            if (GetFocus() == control_) {
                state->lVal |= STATE_SYSTEM_FOCUSED;
            }
        }
        return S_OK;
    }
    STDMETHODIMP get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    STDMETHODIMP get_accFocus(VARIANT* focus) override {
        VariantInit(focus);
        if (GetFocus() == control_) {
            focus->vt = VT_I4;
            focus->lVal = CHILDID_SELF;
        }
        return focus->vt == VT_EMPTY ? S_FALSE : S_OK;
    }
    STDMETHODIMP get_accSelection(VARIANT* selection) override {
        return standard_->get_accSelection(selection);
    }
    STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override {
        *action = nullptr;
        AccessibleFacts facts;
        const HRESULT asked = ask(child, facts);
        if (FAILED(asked)) {
            return asked;
        }
        return facts.pressable ? Text(L"Press", action) : S_FALSE;
    }
    STDMETHODIMP accSelect(long flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    STDMETHODIMP accLocation(long* left, long* top, long* width, long* height,
                             VARIANT child) override {
        return IsSelf(child) ? standard_->accLocation(left, top, width, height, child)
                             : E_INVALIDARG;
    }
    STDMETHODIMP accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
            VariantInit(end);
            return S_FALSE;
        }
        return standard_->accNavigate(direction, start, end);
    }
    STDMETHODIMP accHitTest(long x, long y, VARIANT* hit) override {
        VariantInit(hit);
        RECT r{};
        GetWindowRect(control_, &r);
        const POINT at{x, y};
        if (!IsWindow(control_) || !PtInRect(&r, at)) {
            return S_FALSE;
        }
        hit->vt = VT_I4;
        hit->lVal = CHILDID_SELF;
        return S_OK;
    }
    STDMETHODIMP accDoDefaultAction(VARIANT child) override {
        AccessibleFacts facts;
        const HRESULT asked = ask(child, facts);
        if (FAILED(asked)) {
            return asked;
        }
        if (!facts.pressable) {
            return DISP_E_MEMBERNOTFOUND;
        }
        // Posted: the click's sequence may take seconds, and the reader waits for this call.
        wchar_t kind[16] = {};
        GetClassNameW(control_, kind, 16);
        if (std::wstring_view(kind) == L"Button") {
            PostMessageW(control_, BM_CLICK, 0, 0);
        } else {
            PostMessageW(GetParent(control_), WM_COMMAND,
                         MAKEWPARAM(GetDlgCtrlID(control_), STN_CLICKED),
                         reinterpret_cast<LPARAM>(control_));
        }
        return S_OK;
    }
    STDMETHODIMP put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

    // IOleWindow
    STDMETHODIMP GetWindow(HWND* window) override {
        *window = control_;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  private:
    ~AccessibleControl() { standard_->Release(); }

    HRESULT ask(const VARIANT& child, AccessibleFacts& facts) const {
        if (!IsSelf(child)) {
            return E_INVALIDARG;
        }
        if (!IsWindow(control_) ||
            SendMessageW(GetParent(control_), kAccessibleFacts,
                         reinterpret_cast<WPARAM>(control_), reinterpret_cast<LPARAM>(&facts)) == 0) {
            return RPC_E_DISCONNECTED;
        }
        return S_OK;
    }

    LONG refs_ = 1;
    HWND control_;
    IAccessible* standard_;
};

}  // namespace

LRESULT AnswerAccessibleObject(HWND control, WPARAM wParam, LPARAM lParam) {
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT) {
        return 0;
    }
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(control, OBJID_CLIENT, kAccessibleId,
                                         reinterpret_cast<void**>(&standard))) ||
        standard == nullptr) {
        return 0;
    }
    auto* object = new AccessibleControl(control, standard);
    const LRESULT result = LresultFromObject(kAccessibleId, wParam, static_cast<IAccessible*>(object));
    object->Release();
    return result < 0 ? 0 : result;
}

void AccessibleValueChanged(HWND control) {
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace quarnel::winapi
