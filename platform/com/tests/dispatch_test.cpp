// VARIANT ownership and both ends of a dispatch call's argument list.
#include "com/dispatch_args.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace velmora::com {
namespace {

TEST(VariantTest, ClearFreesTheStringAndCopyDuplicatesIt) {
    // The VARIANT takes over the new string, so the VariantClear calls below are what free the
    // memory.
    VARIANT original = VariantFromBstr(BstrFromUtf8("Idle"));
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &original), S_OK);
    EXPECT_NE(copy.bstrVal, original.bstrVal);
    VariantClear(&original); // the copy stays valid (the sanitizers see any sharing)
    EXPECT_EQ(original.vt, VT_EMPTY);
    EXPECT_EQ(Utf8FromBstr(copy.bstrVal), "Idle");
    VariantClear(&copy);
}

TEST(VariantTest, AddressFormCarriesAFullPointer) {
    // byref has to hold a whole pointer; a narrower field would cut off addresses on 64-bit
    // systems.
    static_assert(sizeof(VARIANT::byref) == sizeof(void *));
    int target = 0;
    VARIANT v = VariantFromAddress(&target);
    EXPECT_EQ(v.vt, VT_VARIANT);
    EXPECT_EQ(v.byref, &target);
    VariantClear(&v); // owns nothing
    EXPECT_EQ(target, 0);
}

// Declaration index i ends up at rgvarg[cArgs - 1 - i]: with three arguments the string at 0 lands
// in slot 2 and the UInt16 at 2 lands in slot 0.
TEST(DispatchArgsTest, BuilderLaysArgumentsOutLastFirst) {
    DispatchArgBuilder builder;
    builder.String("first").Int32(2).UInt16(3);
    const DISPPARAMS *p = builder.Params();
    ASSERT_EQ(p->cArgs, 3u);
    EXPECT_EQ(p->cNamedArgs, 0u);
    EXPECT_EQ(p->rgdispidNamedArgs, nullptr);
    EXPECT_EQ(p->rgvarg[0].vt, VT_UI2);
    EXPECT_EQ(p->rgvarg[1].vt, VT_I4);
    ASSERT_EQ(p->rgvarg[2].vt, VT_BSTR);
    EXPECT_EQ(Utf8FromBstr(p->rgvarg[2].bstrVal), "first");
}

TEST(DispatchArgsTest, ReaderReadsByDeclarationIndex) {
    DispatchArgBuilder builder;
    int target = 0;
    builder.String("path").UInt32(0xFFFFFFFFu).Address(&target);
    // A marker that must survive, since a successful read leaves the error position alone.
    std::uint32_t argError = 99;
    BSTR path = nullptr;
    std::uint32_t line = 0;
    void *address = nullptr;
    // The expected count of 3 is given up front; the chained calls then take arguments in
    // declaration order and Result gives the outcome of the whole chain.
    DispatchArgSequence args(builder.Params(), DISPATCH_METHOD, 3, &argError);
    EXPECT_EQ(args.String(path).UInt32(line).Address(address).Result(), S_OK);
    EXPECT_EQ(Utf8FromBstr(path), "path");
    EXPECT_EQ(line, 0xFFFFFFFFu);
    EXPECT_EQ(address, &target);
    EXPECT_EQ(argError, 99u);
}

TEST(DispatchArgsTest, CallShapeIsChecked) {
    DispatchArgBuilder builder;
    builder.Int32(1);
    DISPID named = 0;
    const struct {
        const char *what;
        std::uint16_t flags;
        std::uint32_t count;
        bool withNamedArg;
        HRESULT expected;
    } cases[] = {
        {"a method call of the right length", DISPATCH_METHOD, 1, false, S_OK},
        {"a property get", DISPATCH_PROPERTYGET, 1, false, DISP_E_MEMBERNOTFOUND},
        {"too few arguments", DISPATCH_METHOD, 2, false, DISP_E_BADPARAMCOUNT},
        {"too many arguments", DISPATCH_METHOD, 0, false, DISP_E_BADPARAMCOUNT},
        {"named arguments", DISPATCH_METHOD, 1, true, DISP_E_NONAMEDARGS},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A copy of the struct, so that adding a named argument leaves the builder's own
        // parameters as they were. The argument array stays shared.
        DISPPARAMS p = *builder.Params();
        if (c.withNamedArg) {
            p.cNamedArgs = 1;
            p.rgdispidNamedArgs = &named;
        }
        EXPECT_EQ(DispatchArgReader(&p, nullptr).CheckMethodCall(c.flags, c.count), c.expected);
    }
    // Null parameters count as a call with no arguments.
    EXPECT_EQ(DispatchArgReader(nullptr, nullptr).CheckMethodCall(DISPATCH_METHOD, 0), S_OK);
}

// Int16 accepts wider integer tags when the value fits: an I4 of 32767 does, while 32768 is one
// past the largest and overflows. Strings and addresses are a type mismatch.
TEST(DispatchArgsTest, IntegersConvertWhenTheValueFitsAndNameTheArgumentWhenNot) {
    const struct {
        const char *what;
        VARIANT value;
        HRESULT expected;
        std::int16_t result;
    } cases[] = {
        {"I2 as is", VariantFromInt16(-5), S_OK, -5},
        {"I4 in range", VariantFromInt32(32767), S_OK, 32767},
        {"I4 too large", VariantFromInt32(32768), DISP_E_OVERFLOW, 0},
        {"UI4 too large", VariantFromUInt32(70000), DISP_E_OVERFLOW, 0},
        {"a string", VariantFromBstr(nullptr), DISP_E_TYPEMISMATCH, 0},
        {"an address", VariantFromAddress(nullptr), DISP_E_TYPEMISMATCH, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DispatchArgBuilder builder;
        // The tested value sits between two strings, at declaration index 1; in the last-first
        // layout that is 3 - 1 - 1 = 1 as well.
        builder.String("before").Variant(c.value).String("after");
        std::uint32_t argError = 99;
        std::int16_t out = 0;
        EXPECT_EQ(DispatchArgReader(builder.Params(), &argError).Int16(1, out), c.expected);
        EXPECT_EQ(out, c.result);
        // Argument positions count last-first, as the caller laid them out: the middle one is 1.
        EXPECT_EQ(argError, c.expected == S_OK ? 99u : 1u);
    }
}

// An I4 of -1 has the bits 0xFFFFFFFF and is taken as the unsigned 4294967295. An I2 lacks the
// upper 16 bits, so its -1 cannot stand for a 32-bit value and overflows.
TEST(DispatchArgsTest, SignedThirtyTwoBitValuesStandForTheirUnsignedTwins) {
    DispatchArgBuilder builder;
    builder.Int32(-1).Int16(-1);
    std::uint32_t value = 0;
    DispatchArgReader reader(builder.Params(), nullptr);
    EXPECT_EQ(reader.UInt32(0, value), S_OK);
    EXPECT_EQ(value, 0xFFFFFFFFu);
    EXPECT_EQ(reader.UInt32(1, value), DISP_E_OVERFLOW); // a 16-bit -1 is just negative
}

TEST(DispatchArgsTest, PointerFormsAcceptTheirOwnTagOrEmpty) {
    BSTR strings[1] = {nullptr};
    std::uint32_t counter = 0;
    DispatchArgBuilder builder;
    // Declaration indices from here on: 0 is the string array, 1 the counter pointer, 2 the empty
    // value and 3 the integer.
    builder.Variant(VariantFromBstrArray(strings)).Variant(VariantFromUIntPointer(&counter));
    VARIANT empty;
    VariantInit(&empty);
    builder.Variant(empty).Int32(7);
    DispatchArgReader reader(builder.Params(), nullptr);
    BSTR *array = nullptr;
    std::uint32_t *pointer = nullptr;
    // Starts non-null so that reading the empty argument has to overwrite it with null.
    void *address = &counter;
    EXPECT_EQ(reader.BstrArray(0, array), S_OK);
    EXPECT_EQ(array, strings);
    EXPECT_EQ(reader.UIntPointer(1, pointer), S_OK);
    EXPECT_EQ(pointer, &counter);
    EXPECT_EQ(reader.Address(2, address), S_OK);
    EXPECT_EQ(address, nullptr);
    // The tag must match: an integer is no array, and a pointer to strings is no pointer to
    // counters.
    EXPECT_EQ(reader.BstrArray(3, array), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(reader.UIntPointer(0, pointer), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(reader.Address(3, address), DISP_E_TYPEMISMATCH);
}

} // namespace
} // namespace velmora::com
