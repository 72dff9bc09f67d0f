// A class server library for the class registry's tests: it serves "Velmora.TestGreeter", whose
// one dispatch method Greet(name) answers "Hello, <name>".
#include "com/class_server.h"
#include "com/dispatch_args.h"
#include "com/registration_script.h"

#include <string>

namespace {

using namespace velmora::com;

constexpr CLSID kGreeterClsid{0x5E1A0000, 0x7C4B, 0x4D21, {0x9A, 0x30, 0x56, 0x45, 0x4C, 0x4D, 0x20, 0x01}};
constexpr DISPID kGreet = 1;

// A reference-counted object that lives on the heap only: the destructor is private, so Release is
// the one way to destroy it. It answers for IUnknown and IDispatch through the same pointer.
class Greeter final : public IDispatch {
  public:
    HRESULT QueryInterface(const IID &iid, void **object) override {
        if (object == nullptr) return E_POINTER;
        if (iid == IUnknown::kIid || iid == IDispatch::kIid) {
            *object = static_cast<IDispatch *>(this);
            // The pointer handed out counts as a reference, which the caller gives back with
            // Release.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return refs_.Add(); }
    std::uint32_t Release() override {
        // The count is kept in a local because refs_ no longer exists after the delete.
        const std::uint32_t left = refs_.Drop();
        if (left == 0) delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(std::uint32_t *count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo **) override { return DISP_E_BADINDEX; }
    // Names are not resolved here, so a caller has to pass the member number kGreet to Invoke
    // directly.
    HRESULT GetIDsOfNames(const IID &, OLECHAR **, std::uint32_t, LCID, DISPID *) override {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID member, const IID &, LCID, std::uint16_t flags, DISPPARAMS *params, VARIANT *result,
                   EXCEPINFO *, std::uint32_t *argError) override {
        if (member != kGreet) return DISP_E_MEMBERNOTFOUND;
        BSTR name = nullptr;
        DispatchArgSequence args(params, flags, 1, argError);
        // args holds the outcome of reading the single argument, so a missing or unsuitable one
        // ends the call with that code before name is used.
        if (Failed(args.String(name).Result())) return args.Result();
        // A caller that does not want the answer passes a null result. The text is joined as UTF-8
        // and converted back: "Ann" gives "Hello, Ann".
        if (result != nullptr) *result = VariantFromBstr(BstrFromUtf8("Hello, " + Utf8FromBstr(name)));
        return S_OK;
    }

  private:
    ~Greeter() = default;
    RefCount refs_;
};

// Builds the text that the registry applies. Velmora.TestGreeter has no CLSID subkey of its own,
// only CurVer, so finding its class means following CurVer to Velmora.TestGreeter.1 and reading
// the CLSID there. Each parent key is declared before its subkeys, as the script rules demand.
std::string Script() {
    const std::string clsid = FormatGuid(kGreeterClsid);
    RegistrationScript s;
    s.Replaced("Velmora.TestGreeter.1").Value("Velmora.TestGreeter.1", "@", "TestGreeter Class");
    s.Owned("Velmora.TestGreeter.1\\CLSID").Value("Velmora.TestGreeter.1\\CLSID", "@", clsid);
    s.Replaced("Velmora.TestGreeter").Value("Velmora.TestGreeter", "@", "TestGreeter Class");
    s.Owned("Velmora.TestGreeter\\CurVer").Value("Velmora.TestGreeter\\CurVer", "@", "Velmora.TestGreeter.1");
    // Shared, because other classes keep their keys under CLSID too; it must neither be cleared on
    // registering nor get a value from this script.
    s.Shared("CLSID");
    s.Replaced("CLSID\\" + clsid).Value("CLSID\\" + clsid, "@", "TestGreeter Class");
    s.Owned("CLSID\\" + clsid + "\\InprocServer32")
        .Value("CLSID\\" + clsid + "\\InprocServer32", "@", "%MODULE%")
        .Value("CLSID\\" + clsid + "\\InprocServer32", "ThreadingModel", "Apartment");
    return s.Format();
}

} // namespace

VELMORA_CLASS_SERVER_EXPORT const char *VelmoraRegistrationScript() {
    // The static string is built on the first call and outlives it, so the returned pointer stays
    // valid and the caller must not free it.
    static const std::string text = Script();
    return text.c_str();
}

VELMORA_CLASS_SERVER_EXPORT HRESULT VelmoraCreateInstance(const CLSID *clsid, const IID *iid, void **object) {
    // Checked before the next line, which writes through object so that the caller sees null on
    // the failures that follow.
    if (object == nullptr || clsid == nullptr || iid == nullptr) return E_POINTER;
    *object = nullptr;
    if (!(*clsid == kGreeterClsid)) return CLASS_E_CLASSNOTAVAILABLE;
    Greeter *greeter = new Greeter;
    const HRESULT hr = greeter->QueryInterface(*iid, object);
    // Gives up the reference held since creation. After a successful QueryInterface the caller's
    // reference keeps the object alive; after a failed one this call destroys it.
    greeter->Release();
    return hr;
}
