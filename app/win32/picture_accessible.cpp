/*
 * Gives the picture box a screen-reader object: AnswerAccessibleObject wraps the system's standard
 * client-area object in a PictureAccessible, which answers role and name for the box itself and
 * passes every other question to the standard object. The wrapper is reference counted and owns
 * one reference to the standard object, released when its own count reaches zero. ComApartment
 * joins the calling thread to a single-threaded COM apartment for as long as it lives.
 */
#include "picture_accessible.h"

#include <oleacc.h>

#include <atomic>
#include <new>

namespace pixmond::app::win32 {
namespace {

// Interfaces go by __uuidof: MinGW's oleacc and uuid libraries both define IID_IAccessible.

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The system's object for the box's client area, with its role and name replaced. No exception
// leaves it: COM calls it, from this process or from a screen reader's.
class PictureAccessible final : public IAccessible, public IOleWindow {
public:
    // Takes over the caller's reference to standard.
    PictureAccessible(HWND box, IAccessible* standard) noexcept : box_(box), standard_(standard) {}
    // Copying is shut off: the object lives only through its reference count and ends in Release.
    PictureAccessible(const PictureAccessible&) = delete;
    PictureAccessible& operator=(const PictureAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        // IUnknown and IDispatch are answered with the IAccessible pointer, so every query for
        // IUnknown gives the same pointer, as COM identity requires.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible))
            *out = static_cast<IAccessible*>(this);
        else if (iid == __uuidof(IOleWindow))
            *out = static_cast<IOleWindow*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        // Each interface handed out carries its own reference, matched by a later Release.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        // The count is returned from left, not from the member, since the object is gone after
        // delete.
        if (left == 0) delete this;
        return left;
    }

    // IOleWindow: which window the object stands for.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (!window) return E_POINTER;
        *window = box_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IDispatch: screen readers call the interface itself; no type information is offered.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // What is the box's own.
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        // Only the box itself (CHILDID_SELF) is answered here; any child id goes to the standard
        // object.
        if (!IsSelf(child)) return standard_->get_accRole(child, role);
        if (!role) return E_POINTER;
        VariantInit(role);
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_GRAPHIC;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!IsSelf(child)) return standard_->get_accName(child, name);
        if (!name) return E_POINTER;
        *name = nullptr;
        if (!IsWindow(box_)) return E_FAIL;
        const int length = GetWindowTextLengthW(box_);
        // An empty or unreadable title gives S_FALSE with a null name.
        if (length <= 0) return S_FALSE;
        // SysAllocStringLen with a null source reserves length characters plus a terminator, which
        // is why GetWindowTextW may be given length + 1.
        BSTR text = SysAllocStringLen(nullptr, static_cast<UINT>(length));
        if (!text) return E_OUTOFMEMORY;
        const int copied = GetWindowTextW(box_, text, length + 1);
        // The title can change between the two calls: if 10 characters were counted but 7 copied,
        // the string is cut to 7 so its length matches its text.
        if (copied != length && !SysReAllocStringLen(&text, text, static_cast<UINT>(copied))) {
            SysFreeString(text);
            return E_OUTOFMEMORY;
        }
        *name = text;
        return S_OK;
    }

    // The rest as the system tells it of any window.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return standard_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return standard_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return standard_->get_accHelp(child, help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return standard_->get_accFocus(focus); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        return standard_->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long how, VARIANT child) override { return standard_->accSelect(how, child); }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        return standard_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return standard_->put_accName(child, name); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    // Private so that only Release ends the object; it gives back the standard object's reference
    // taken over in the constructor.
    ~PictureAccessible() { standard_->Release(); }

    HWND box_;
    IAccessible* standard_;
    // Starts at 1 for the creator's reference; atomic so concurrent AddRef and Release keep it
    // exact.
    std::atomic<ULONG> references_{1};
};

}  // namespace

LRESULT AnswerAccessibleObject(HWND box, WPARAM wParam, LPARAM lParam) {
    // The object's number comes as a 32-bit value in a wider lParam.
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return 0;
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(box, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard))))
        return 0;
    // std::nothrow keeps an exception from leaving; on failure the standard object's reference is
    // given back here, as nothing else holds it.
    auto* picture = new (std::nothrow) PictureAccessible(box, standard);
    if (!picture) {
        standard->Release();
        return 0;
    }
    // LresultFromObject takes its own reference on success; if it fails, the Release below drops
    // the count to zero and deletes the wrapper.
    const LRESULT answer = LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(picture));
    picture->Release();  // the reference is the answer's now
    // A failed HRESULT comes back negative and is turned into 0.
    return answer > 0 ? answer : 0;
}

// joined_ is set only when CoInitializeEx succeeds, S_FALSE for an already-joined thread included,
// so each successful call is matched by one CoUninitialize.
ComApartment::ComApartment() noexcept
    : joined_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}

ComApartment::~ComApartment() {
    if (joined_) CoUninitialize();
}

}  // namespace pixmond::app::win32
