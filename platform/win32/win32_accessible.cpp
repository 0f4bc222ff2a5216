/*
 * Answers screen readers for the window through a reference-counted COM object. The first request
 * for the client area loads the system libraries, starts COM on this thread and creates the
 * object; later requests reuse it. Name and value are read from the owner's caption, cells and
 * cursor at the moment of the call, while most other questions go to the system's standard object.
 * The owner sends change events once the object exists. Clients may hold the object longer than
 * the window lives, so WindowGone cuts its links to the owner before giving up the owner's
 * reference.
 */
#include "platform/win32/win32_accessible.h"

#include <oleacc.h>

namespace triliza {

namespace {

// The system functions this needs, from libraries loaded on the first request: the program's own
// start-up loads none of them.
struct Libraries {
  HRESULT(WINAPI* co_initialize_ex)(void*, DWORD) = nullptr;
  void(WINAPI* co_uninitialize)() = nullptr;
  HRESULT(WINAPI* co_disconnect_object)(IUnknown*, DWORD) = nullptr;
  LRESULT(WINAPI* lresult_from_object)(REFIID, WPARAM, IUnknown*) = nullptr;
  HRESULT(WINAPI* create_std_accessible_object)(HWND, LONG, REFIID, void**) = nullptr;
  BSTR(WINAPI* sys_alloc_string_len)(const OLECHAR*, UINT) = nullptr;
};

// Filled by LoadAll. An Object exists only after LoadAll has found every function, so its methods
// call through these pointers without a check.
Libraries libraries;

template <typename Function>
bool Find(HMODULE library, const char* name, Function& function) {
  // A library that did not load counts as a function not found, so LoadAll needs no check of its
  // own on the handles.
  const FARPROC found = library != nullptr ? GetProcAddress(library, name) : nullptr;
  // Through void (*)(), which converts to any function type without a warning.
  function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
  return found != nullptr;
}

bool LoadAll() {
  const HMODULE ole = LoadLibraryA("ole32.dll");
  const HMODULE oleacc = LoadLibraryA("oleacc.dll");
  const HMODULE oleaut = LoadLibraryA("oleaut32.dll");
  bool found = Find(ole, "CoInitializeEx", libraries.co_initialize_ex);
  // Find stands before && so that it runs even after an earlier miss and every pointer gets set.
  // Nothing here frees the libraries, which keeps the pointers valid.
  found = Find(ole, "CoUninitialize", libraries.co_uninitialize) && found;
  found = Find(ole, "CoDisconnectObject", libraries.co_disconnect_object) && found;
  found = Find(oleacc, "LresultFromObject", libraries.lresult_from_object) && found;
  found = Find(oleacc, "CreateStdAccessibleObject", libraries.create_std_accessible_object) && found;
  found = Find(oleaut, "SysAllocStringLen", libraries.sys_alloc_string_len) && found;
  return found;
}

std::wstring Utf16(std::u32string_view text) {
  // Every character a cell shows is in Unicode's first plane: one UTF-16 unit each.
  std::wstring utf16;
  utf16.reserve(text.size());
  for (const char32_t character : text)
    utf16 += static_cast<wchar_t>(character);
  return utf16;
}

// The screen is one object without numbered parts: the calls it answers itself refuse any other
// child with E_INVALIDARG.
bool IsSelf(const VARIANT& child) {
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

}  // namespace

// The client area's IAccessible. What the screen has to say (name, value, role, state) is its
// own; the rest (parent, place, navigation, hit test) is the system's standard object for a
// client area, to which it hands those calls on. Once the window is gone it answers nothing.
// A COM interface has no virtual destructor by design: the object deletes itself in Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class Win32Accessible::Object final : public IAccessible {
 public:
  Object(const Win32Accessible* owner, HWND window, IAccessible* standard)
      : owner_(owner), window_(window), standard_(standard) {}

  // Must come before the last Release, since the destructor does not release the standard object.
  // Afterwards both pointers are null, and the calls that need them return RPC_E_DISCONNECTED.
  void Detach() {
    owner_ = nullptr;
    if (standard_ != nullptr) standard_->Release();
    standard_ = nullptr;
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all three.
    if (IsEqualIID(id, __uuidof(IUnknown)) || IsEqualIID(id, __uuidof(IDispatch)) ||
        IsEqualIID(id, __uuidof(IAccessible))) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because the members are gone after delete.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: the object is reached through its interface only.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // What the screen says itself.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return Text(child, name, [this] { return owner_->Name(); });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return Text(child, value, [this] { return owner_->Value(); });
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (owner_ == nullptr) return RPC_E_DISCONNECTED;
    if (!IsSelf(child)) return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_TEXT;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (owner_ == nullptr) return RPC_E_DISCONNECTED;
    if (!IsSelf(child)) return E_INVALIDARG;
    // The keys typed into the window go to the screen, but only the program writes it.
    state->vt = VT_I4;
    // GetFocus sees only the calling thread's windows, which works because COM runs these calls on
    // the window's own thread.
    state->lVal = STATE_SYSTEM_READONLY | STATE_SYSTEM_FOCUSABLE |
                  (GetFocus() == window_ ? STATE_SYSTEM_FOCUSED : 0);
    return S_OK;
  }

  // What the standard object says.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return Forward(&IAccessible::get_accParent, parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return Forward(&IAccessible::get_accChildCount, count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** found) override {
    return Forward(&IAccessible::get_accChild, child, found);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return Forward(&IAccessible::get_accDescription, child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
    return Forward(&IAccessible::get_accHelp, child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return Forward(&IAccessible::get_accHelpTopic, file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
    return Forward(&IAccessible::get_accKeyboardShortcut, child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return Forward(&IAccessible::get_accFocus, child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return Forward(&IAccessible::get_accSelection, children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* text) override {
    return Forward(&IAccessible::get_accDefaultAction, child, text);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return Forward(&IAccessible::accSelect, flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return Forward(&IAccessible::accLocation, left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return Forward(&IAccessible::accNavigate, direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    return Forward(&IAccessible::accHitTest, x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return Forward(&IAccessible::accDoDefaultAction, child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return Forward(&IAccessible::put_accName, child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return Forward(&IAccessible::put_accValue, child, value);
  }

 private:
  ~Object() = default;  // through Release only

  // A call handed on to the standard object, while there is one.
  template <typename Method, typename... Arguments>
  HRESULT Forward(Method method, Arguments... arguments) {
    // Null after Detach, but also from the start when the system could not make a standard object;
    // the calls the screen answers itself still work then.
    if (standard_ == nullptr) return RPC_E_DISCONNECTED;
    return (standard_->*method)(arguments...);
  }

  template <typename Read>
  HRESULT Text(const VARIANT& child, BSTR* out, Read read) {
    *out = nullptr;
    // Checked before read runs, because the callers' lambdas go through owner_ without a check.
    if (owner_ == nullptr) return RPC_E_DISCONNECTED;
    if (!IsSelf(child)) return E_INVALIDARG;
    // The length is passed on, so no terminating zero is needed. The caller owns the new string
    // and frees it, as COM requires.
    const std::wstring text = read();
    *out = libraries.sys_alloc_string_len(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  // Starts at 1 for the reference that Win32Accessible holds in object_ and gives up in
  // WindowGone.
  LONG references_ = 1;
  // Not owned; null once the window is gone.
  const Win32Accessible* owner_;
  HWND window_;
  // One reference owned here, released in Detach.
  IAccessible* standard_;
};
#pragma GCC diagnostic pop

// The object and its standard object must be released while COM is still running, so WindowGone
// comes first. It does nothing if WM_DESTROY has already called it. CoUninitialize is called only
// to match a successful start.
Win32Accessible::~Win32Accessible() {
  WindowGone();
  if (com_started_) libraries.co_uninitialize();
}

bool Win32Accessible::LoadLibraries() {
  if (!libraries_tried_) {
    // Set before the attempt, so a failure is final: later requests return at once and get the
    // default handling.
    libraries_tried_ = true;
    // The object is called from other processes through COM, on this thread, in its message
    // loop.
    com_started_ = LoadAll() && SUCCEEDED(libraries.co_initialize_ex(nullptr,
                                                                     COINIT_APARTMENTTHREADED));
  }
  return com_started_;
}

bool Win32Accessible::OnGetObject(HWND window, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  // The object id is a 32-bit value, and a 64-bit lparam may carry it with or without its sign
  // extended. Cut to 32 bits, 0x00000000FFFFFFFC and 0xFFFFFFFFFFFFFFFC both become -4, which is
  // OBJID_CLIENT.
  if (static_cast<LONG>(static_cast<DWORD>(lparam)) != OBJID_CLIENT || !LoadLibraries())
    return false;
  if (object_ == nullptr) {
    void* standard = nullptr;
    if (FAILED(libraries.create_std_accessible_object(window, OBJID_CLIENT,
                                                      __uuidof(IAccessible), &standard)))
      standard = nullptr;
    window_ = window;
    object_ = new Object(this, window, static_cast<IAccessible*>(standard));
    // The starting point for Update: without it, the first drawing would be announced even if it
    // left the text as it was.
    announced_ = ScreenText(cells_, cursor_);
  }
  // The system takes the references it needs for the client; the one in object_ stays with this
  // class.
  result = libraries.lresult_from_object(__uuidof(IAccessible), wparam, object_);
  return true;
}

// The caption is kept even when no object exists, so that one created later has its name. It is
// stored before the event goes out, since a listener may ask for the name at once.
void Win32Accessible::SetCaption(std::string_view caption) {
  caption_ = std::string(caption);
  if (object_ != nullptr)
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window_, OBJID_CLIENT, CHILDID_SELF);
}

void Win32Accessible::Update() {
  if (object_ == nullptr) return;
  ScreenText now(cells_, cursor_);
  // Redrawing the same text announces nothing, which spares the listener a repeated reading.
  if (now.text() == announced_.text()) return;
  announced_ = std::move(now);
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window_, OBJID_CLIENT, CHILDID_SELF);
}

// The order matters: Detach first, so that a call still arriving finds no owner; then COM drops
// the connections of other processes; the owner's reference goes last, as it may delete the
// object. A second call finds object_ null and returns.
void Win32Accessible::WindowGone() {
  if (object_ == nullptr) return;
  object_->Detach();
  libraries.co_disconnect_object(object_, 0);
  object_->Release();
  object_ = nullptr;
  window_ = nullptr;
}

std::wstring Win32Accessible::Name() const {
  std::u32string name;
  for (const char byte : caption_)
    name += CellCharacter(static_cast<std::uint8_t>(byte));
  return Utf16(name);
}

// Built afresh from the live cells rather than from announced_, so a client that asks between two
// updates gets the present screen.
std::wstring Win32Accessible::Value() const {
  return Utf16(ScreenText(cells_, cursor_).text());
}

}  // namespace triliza
