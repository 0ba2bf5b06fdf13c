/*
 * Offers a title, a text and optionally one file through Windows' share UI. show() makes sure a
 * handler is registered for the window, writes the offer into an object shared with that handler
 * and opens the UI; Windows then calls the handler, which fills the data package from the offer. A
 * file takes a second, asynchronous step: a deferral holds the request open until the file's
 * lookup ends, successful or not. Objects passed to Windows count their own references, while Ref
 * and HString release what this side holds.
 */
#include "core/platform/windows_share.h"

#include <windows.h>

#include <eventtoken.h>
#include <inspectable.h>
#include <roapi.h>
#include <winstring.h>

#include <atomic>
#include <memory>
#include <type_traits>

// The share contract is a WinRT API. Its interfaces are declared here from Windows'
// published metadata (identifiers and method order) rather than taken from the SDK's
// generated headers, which not every toolchain has; only the methods this file calls are
// named, the slots before them keep their places. Parameterised interfaces (event handlers,
// the async result, the iterable of files) carry the identifiers Windows derives for these
// particular type arguments.

namespace pantrova::windows_share {

namespace {

// These are objects at namespace scope because ComObject takes its identifier as a reference
// template argument, which needs static storage.
constexpr GUID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kIidInspectable = {0xaf86e2e0, 0xb12d, 0x4c6a, {0x9c, 0x5a, 0xd7, 0xaa, 0x65, 0x10, 0x1e, 0x90}};
constexpr GUID kIidAgileObject = {0x94ea2b94, 0xe9cc, 0x49e0, {0xc0, 0xff, 0xee, 0x64, 0xca, 0x8f, 0x5b, 0x90}};
constexpr GUID kIidDataTransferManagerInterop = {0x3a3dcd6c, 0x3eab, 0x43dc, {0xbc, 0xde, 0x45, 0x67, 0x1c, 0xe8, 0x00, 0xc8}};
constexpr GUID kIidDataTransferManager = {0xa5caee9b, 0x8708, 0x49d1, {0x8d, 0x36, 0x67, 0xd2, 0x5a, 0x8d, 0xa0, 0x0c}};
// TypedEventHandler<DataTransferManager, DataRequestedEventArgs>
constexpr GUID kIidDataRequestedHandler = {0xec6f9cc8, 0x46d0, 0x5e0e, {0xb4, 0xd2, 0x7d, 0x77, 0x73, 0xae, 0x37, 0xa0}};
constexpr GUID kIidStorageFileStatics = {0x5984c710, 0xdaf2, 0x43c8, {0x8b, 0xb4, 0xa4, 0xd3, 0xea, 0xcf, 0xd0, 0x3f}};
// AsyncOperationCompletedHandler<StorageFile>
constexpr GUID kIidFileLoadedHandler = {0xe521c894, 0x2c26, 0x5946, {0x9e, 0x61, 0x2b, 0x5e, 0x18, 0x8d, 0x01, 0xed}};
constexpr GUID kIidStorageItem = {0x4207a996, 0xca2f, 0x42f7, {0xbd, 0xe8, 0x8b, 0x10, 0x45, 0x7a, 0x7f, 0x30}};
// IIterable<IStorageItem> and IIterator<IStorageItem>
constexpr GUID kIidStorageItemIterable = {0xbb8b8418, 0x65d1, 0x544b, {0xb0, 0x83, 0x6d, 0x17, 0x2f, 0x56, 0x8c, 0x73}};
constexpr GUID kIidStorageItemIterator = {0x05b487c2, 0x3830, 0x5d3c, {0x98, 0xda, 0x25, 0xfa, 0x11, 0x54, 0x2d, 0xbd}};

constexpr int kAsyncCompleted = 1; // AsyncStatus::Completed
// E_BOUNDS, which older SDK headers lack.
constexpr HRESULT kOutOfBounds = static_cast<HRESULT>(0x8000000BL);

// Derives from IUnknown, not IInspectable, so its own methods start at the fourth vtable slot
// instead of the seventh. Another base would shift both calls onto wrong functions.
struct IDataTransferManagerInterop : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetForWindow(HWND window, REFIID iid, void **manager) = 0;
  virtual HRESULT STDMETHODCALLTYPE ShowShareUIForWindow(HWND window) = 0;
};

struct IDataRequestDeferral : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE Complete() = 0;
};

struct IDataPackagePropertySet : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Title(HSTRING *value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Title(HSTRING value) = 0;
};

// Elements are typed IUnknown because nothing here calls a storage item's methods. The pointers
// given out must still be IStorageItem ones, since Windows uses them as such.
struct IStorageItemIterator : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Current(IUnknown **current) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_HasCurrent(boolean *hasCurrent) = 0;
  virtual HRESULT STDMETHODCALLTYPE MoveNext(boolean *hasCurrent) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetMany(UINT32 capacity, IUnknown **items, UINT32 *count) = 0;
};

struct IStorageItemIterable : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE First(IStorageItemIterator **first) = 0;
};

// A call finds its method by position alone. IInspectable takes six slots, so SetText, the
// eleventh method declared here, sits in slot 17, and SetStorageItemsReadOnly, the seventeenth, in
// slot 23. Removing or reordering a method above them would make these calls land on another
// function.
struct IDataPackage : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE GetView(IInspectable **view) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Properties(IDataPackagePropertySet **properties) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RequestedOperation(INT32 *operation) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_RequestedOperation(INT32 operation) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_OperationCompleted(IUnknown *handler, EventRegistrationToken *token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_OperationCompleted(EventRegistrationToken token) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_Destroyed(IUnknown *handler, EventRegistrationToken *token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_Destroyed(EventRegistrationToken token) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetData(HSTRING formatId, IInspectable *value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetDataProvider(HSTRING formatId, IUnknown *provider) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetText(HSTRING value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetUri(IInspectable *value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetHtmlFormat(HSTRING value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ResourceMap(IInspectable **map) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetRtf(HSTRING value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetBitmap(IInspectable *value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetStorageItemsReadOnly(IStorageItemIterable *items) = 0;
};

struct IDataRequest : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Data(IDataPackage **data) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Data(IDataPackage *data) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Deadline(INT64 *universalTime) = 0;
  virtual HRESULT STDMETHODCALLTYPE FailWithDisplayText(HSTRING text) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDeferral(IDataRequestDeferral **deferral) = 0;
};

struct IDataRequestedEventArgs : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Request(IDataRequest **request) = 0;
};

// WinRT event handlers are delegates, which derive from IUnknown alone: Invoke is the fourth slot,
// and the implementing class needs no IInspectable methods.
struct IDataRequestedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(IInspectable *sender, IDataRequestedEventArgs *args) = 0;
};

struct IDataTransferManager : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE add_DataRequested(IDataRequestedHandler *handler, EventRegistrationToken *token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_DataRequested(EventRegistrationToken token) = 0;
};

struct IFileOperation;

struct IFileLoadedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(IFileOperation *operation, INT32 status) = 0;
};

// IAsyncOperation<StorageFile>
struct IFileOperation : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE put_Completed(IFileLoadedHandler *handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Completed(IFileLoadedHandler **handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetResults(IUnknown **file) = 0;
};

struct IStorageFileStatics : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE GetFileFromPathAsync(HSTRING path, IFileOperation **operation) = 0;
};

// ---- small helpers ------------------------------------------------------------------

// Owns one reference to a COM object.
template <class T>
class Ref {
public:
  Ref() = default;
  // Takes over the caller's reference without an AddRef, which suits an object fresh from new,
  // whose count starts at 1. A borrowed pointer passed here would be released once too often.
  explicit Ref(T *adopted) : m_object(adopted) {}
  Ref(const Ref &) = delete;
  Ref &operator=(const Ref &) = delete;
  ~Ref() { reset(); }

  T *get() const { return m_object; }
  T *operator->() const { return m_object; }
  explicit operator bool() const { return m_object != nullptr; }
  // For out-parameters: drops what is held and lends the slot.
  T **put() {
    // Releasing first keeps a reused Ref from leaking its earlier object, and leaves null in the
    // slot if the call fails without writing to it.
    reset();
    return &m_object;
  }
  void **putVoid() { return reinterpret_cast<void **>(put()); }
  void reset() {
    if (m_object)
      m_object->Release();
    m_object = nullptr;
  }

private:
  T *m_object = nullptr;
};

// Owns one WinRT string. A failed creation leaves a null handle, which WinRT reads as the empty
// string and WindowsDeleteString accepts, so users need no check. The handle is valid only as long
// as this object; a temporary lasts to the end of the full expression, long enough for the call it
// is passed to.
class HString {
public:
  explicit HString(const std::wstring &text) {
    if (FAILED(WindowsCreateString(text.c_str(), static_cast<UINT32>(text.size()), &m_string)))
      m_string = nullptr;
  }
  HString(const HString &) = delete;
  HString &operator=(const HString &) = delete;
  ~HString() { WindowsDeleteString(m_string); }
  HSTRING get() const { return m_string; }

private:
  HSTRING m_string = nullptr;
};

// Fetches an interface of a runtime class's factory by the class's name. `iid` must be the
// identifier of T: the result is written through an untyped pointer, so the compiler cannot catch
// a mismatch.
template <class T>
HRESULT activationFactory(const wchar_t *runtimeClass, REFIID iid, Ref<T> &factory) {
  const HString name(runtimeClass);
  return RoGetActivationFactory(name.get(), iid, factory.putVoid());
}

// Reference counting and interface lookup for the objects handed to Windows. All are agile:
// Windows may call them from any thread (a file's lookup finishes on a pool thread).
template <class Interface, const GUID &Iid>
class ComObject : public Interface {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override {
    if (!object)
      return E_POINTER;
    // One pointer serves each accepted identifier, because the inheritance is a single chain that
    // begins with IUnknown's slots. IAgileObject is a marker without methods; answering to it
    // tells COM that calls from other threads need no proxy.
    bool known = IsEqualGUID(iid, Iid) || IsEqualGUID(iid, kIidUnknown) || IsEqualGUID(iid, kIidAgileObject);
    if constexpr (std::is_base_of_v<IInspectable, Interface>)
      known = known || IsEqualGUID(iid, kIidInspectable);
    if (!known) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<Interface *>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The result of the atomic decrement is kept, because the member is gone after the delete.
    // When two threads release together from a count of 2, one gets 1 and the other 0, so the
    // object is deleted once.
    const ULONG left = --m_references;
    if (left == 0)
      delete this;
    return left;
  }

protected:
  ComObject() = default;
  // Virtual so that the delete in Release reaches the derived destructor, which gives back what
  // the object holds. It is introduced below the interface, so its slot comes after the
  // interface's own and does not disturb them.
  virtual ~ComObject() = default;

private:
  std::atomic<ULONG> m_references{1};
};

// The three IInspectable methods, for the objects Windows sees as WinRT objects.
template <class Interface, const GUID &Iid>
class InspectableObject : public ComObject<Interface, Iid> {
public:
  // Reports only the object's own interface, not IUnknown or IInspectable. The array comes from
  // the COM task allocator because the caller frees it with CoTaskMemFree.
  HRESULT STDMETHODCALLTYPE GetIids(ULONG *count, IID **iids) override {
    if (!count || !iids)
      return E_POINTER;
    *iids = static_cast<IID *>(CoTaskMemAlloc(sizeof(IID)));
    if (!*iids)
      return E_OUTOFMEMORY;
    (*iids)[0] = Iid;
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING *name) override {
    if (!name)
      return E_POINTER;
    *name = nullptr; // no runtime class: an empty string
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel *level) override {
    if (!level)
      return E_POINTER;
    *level = BaseTrust;
    return S_OK;
  }
};

// ---- the file offered ---------------------------------------------------------------

class OneItemIterator final : public InspectableObject<IStorageItemIterator, kIidStorageItemIterator> {
public:
  // The iterator holds its own reference, so the item outlives the Refs of the code that made it.
  // `item` must not be null.
  explicit OneItemIterator(IUnknown *item) : m_item(item) { m_item->AddRef(); }

  HRESULT STDMETHODCALLTYPE get_Current(IUnknown **current) override {
    if (!current)
      return E_POINTER;
    if (m_done)
      return kOutOfBounds;
    *current = m_item;
    // The caller receives a reference of its own to release; the iterator's stays until its
    // destructor.
    m_item->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_HasCurrent(boolean *hasCurrent) override {
    if (!hasCurrent)
      return E_POINTER;
    *hasCurrent = !m_done;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE MoveNext(boolean *hasCurrent) override {
    if (!hasCurrent)
      return E_POINTER;
    m_done = true;
    *hasCurrent = false;
    return S_OK;
  }
  // Asked for 10 items, the first call gives one and a count of 1, and the next call a count of 0.
  // A capacity of 0 gives a count of 0 without moving on, and `items` may then be null.
  HRESULT STDMETHODCALLTYPE GetMany(UINT32 capacity, IUnknown **items, UINT32 *count) override {
    if (!count || (capacity > 0 && !items))
      return E_POINTER;
    *count = 0;
    if (!m_done && capacity > 0) {
      items[0] = m_item;
      m_item->AddRef();
      *count = 1;
      m_done = true;
    }
    return S_OK;
  }

private:
  ~OneItemIterator() override { m_item->Release(); }

  IUnknown *m_item;
  // The whole position of the iterator: false while it stands on the item, true once it is past
  // the end. Nothing sets it back.
  bool m_done = false;
};

class OneItemIterable final : public InspectableObject<IStorageItemIterable, kIidStorageItemIterable> {
public:
  explicit OneItemIterable(IUnknown *item) : m_item(item) { m_item->AddRef(); }

  // Makes a new iterator at each call, so the item can be enumerated more than once. The
  // iterator's initial reference passes to the caller.
  HRESULT STDMETHODCALLTYPE First(IStorageItemIterator **first) override {
    if (!first)
      return E_POINTER;
    *first = new OneItemIterator(m_item);
    return S_OK;
  }

private:
  ~OneItemIterable() override { m_item->Release(); }

  IUnknown *m_item;
};

// Puts the file into the package once Windows has looked it up, then lets the share go on.
// If the lookup fails the share goes on with the text alone.
class FileLoadedHandler final : public ComObject<IFileLoadedHandler, kIidFileLoadedHandler> {
public:
  // Both objects get a reference here because the lookup may end after attachFile has returned and
  // its Refs have let go.
  FileLoadedHandler(IDataPackage *data, IDataRequestDeferral *deferral) : m_data(data), m_deferral(deferral) {
    m_data->AddRef();
    m_deferral->AddRef();
  }

  HRESULT STDMETHODCALLTYPE Invoke(IFileOperation *operation, INT32 status) override {
    Ref<IUnknown> file;
    if (status == kAsyncCompleted && operation && SUCCEEDED(operation->GetResults(file.put())) && file) {
      Ref<IUnknown> item;
      // The lookup's result arrives as the file's default interface, whose slots differ from
      // IStorageItem's. Asking for IStorageItem gives the pointer that readers of the iterable
      // expect.
      if (SUCCEEDED(file->QueryInterface(kIidStorageItem, item.putVoid()))) {
        Ref<IStorageItemIterable> items(new OneItemIterable(item.get()));
        m_data->SetStorageItemsReadOnly(items.get());
      }
    }
    // Runs whether or not a file was added; without it the share UI would keep waiting for the
    // data.
    m_deferral->Complete();
    return S_OK;
  }

private:
  ~FileLoadedHandler() override {
    m_deferral->Release();
    m_data->Release();
  }

  IDataPackage *m_data;
  IDataRequestDeferral *m_deferral;
};

// Starts the lookup and returns without waiting for it. The deferral is taken last, so a failure
// in an earlier step leaves none open and the share goes on without the file.
void attachFile(IDataRequest *request, IDataPackage *data, const std::wstring &path) {
  Ref<IStorageFileStatics> files;
  Ref<IFileOperation> lookup;
  Ref<IDataRequestDeferral> deferral;
  if (FAILED(activationFactory(L"Windows.Storage.StorageFile", kIidStorageFileStatics, files)) ||
      FAILED(files->GetFileFromPathAsync(HString(path).get(), lookup.put())) || !lookup ||
      FAILED(request->GetDeferral(deferral.put())) || !deferral)
    return;
  Ref<IFileLoadedHandler> handler(new FileLoadedHandler(data, deferral.get()));
  // With no handler attached, Invoke will not run, so the deferral has to be completed here.
  if (FAILED(lookup->put_Completed(handler.get())))
    deferral->Complete();
}

// ---- the request from the share UI -----------------------------------------------------

// Fills the package with the offer of the moment when the share UI asks for it.
class DataRequestedHandler final : public ComObject<IDataRequestedHandler, kIidDataRequestedHandler> {
public:
  // Shares the offer instead of copying it, so each request reads what show() wrote last.
  explicit DataRequestedHandler(std::shared_ptr<const Offer> offer) : m_offer(std::move(offer)) {}

  HRESULT STDMETHODCALLTYPE Invoke(IInspectable *, IDataRequestedEventArgs *args) override {
    Ref<IDataRequest> request;
    Ref<IDataPackage> data;
    Ref<IDataPackagePropertySet> properties;
    if (!args || FAILED(args->get_Request(request.put())) || !request || FAILED(request->get_Data(data.put())) ||
        !data || FAILED(data->get_Properties(properties.put())) || !properties)
      return E_FAIL;
    properties->put_Title(HString(m_offer->title).get());
    if (!m_offer->text.empty())
      data->SetText(HString(m_offer->text).get());
    // The file may still be on its way when this method returns; the deferral taken in attachFile
    // keeps the request open until then.
    if (!m_offer->filePath.empty())
      attachFile(request.get(), data.get(), m_offer->filePath);
    return S_OK;
  }

private:
  std::shared_ptr<const Offer> m_offer;
};

// The window whose share requests we answer. Registered once per window and kept for the
// life of the process (never torn down at exit, when WinRT may already be gone).
struct Registration {
  HWND window = nullptr;
  IDataTransferManager *manager = nullptr;
  EventRegistrationToken token{};
  // Created once and then only overwritten in place by show(). Replacing the pointer would leave a
  // registered handler reading the old offer.
  std::shared_ptr<Offer> offer = std::make_shared<Offer>();
};

Registration &registration() {
  static Registration *kept = new Registration;
  return *kept;
}

// Keeps one window registered at a time: showing for A, A, B, A registers on the first, third and
// fourth call. The new handler is added before the old one is removed, so a failure on the way
// leaves the earlier registration as it was.
bool registerWindow(IDataTransferManagerInterop *interop, HWND window) {
  Registration &current = registration();
  if (current.window == window)
    return true;
  Ref<IDataTransferManager> manager;
  if (FAILED(interop->GetForWindow(window, kIidDataTransferManager, manager.putVoid())) || !manager)
    return false;
  Ref<IDataRequestedHandler> handler(new DataRequestedHandler(current.offer));
  EventRegistrationToken token{};
  if (FAILED(manager->add_DataRequested(handler.get(), &token)))
    return false;
  if (current.manager) {
    current.manager->remove_DataRequested(current.token);
    current.manager->Release();
  }
  current.window = window;
  current.manager = manager.get();
  // The local Ref releases its reference on return; this one belongs to the registration and is
  // given back when another window takes over.
  current.manager->AddRef();
  current.token = token;
  return true;
}

} // namespace

// Returns false when the UI could not be opened, so the caller can offer its own. An empty title
// is refused up front because the share contract requires one. True means only that the UI was
// asked to open, not that anything was shared.
bool show(void *hwnd, const Offer &offer) {
  const HWND window = static_cast<HWND>(hwnd);
  if (!window || offer.title.empty())
    return false;
  Ref<IDataTransferManagerInterop> interop;
  if (FAILED(activationFactory(L"Windows.ApplicationModel.DataTransfer.DataTransferManager",
                               kIidDataTransferManagerInterop, interop)) ||
      !interop || !registerWindow(interop.get(), window))
    return false;
  *registration().offer = offer;
  // Comes after the offer is stored, because the handler may ask for it as soon as the UI opens.
  return SUCCEEDED(interop->ShowShareUIForWindow(window));
}

} // namespace pantrova::windows_share
