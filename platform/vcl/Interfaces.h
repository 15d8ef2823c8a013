// Interfaces as the framework has them: abstract classes with a fixed identifier (a GUID), which objects offer by
// deriving from them, and a query that asks an object for an interface. Interface references never own the object
// (nothing is counted): the object's own lifetime rules (ownership, removal notices) govern.
//
//     class IFoo : public vcl::IInterface {
//     public:
//         static constexpr vcl::TGUID IID = vcl::StringToGUID("{E795105E-6BB6-4A44-84D3-2E9664BBC1FE}");
//         virtual bool Foo() = 0;
//     };
//     class TBar : public TComponent, public IFoo { ... };
//     if (IFoo* foo = vcl::Supports<IFoo>(object)) foo->Foo();
#pragma once

#include "platform/vcl/System.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vcl {

struct TGUID {
    uint32_t D1 = 0;
    uint16_t D2 = 0;
    uint16_t D3 = 0;
    std::array<uint8_t, 8> D4{};
    friend constexpr bool operator==(const TGUID&, const TGUID&) = default;
};

namespace detail {
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace detail

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with hexadecimal digits; anything else raises rtl::EConvertError (at
// compile time, where it is a constant expression).
constexpr TGUID StringToGUID(std::string_view s) {
    constexpr std::string_view shape = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    bool valid = s.size() == shape.size();
    uint8_t bytes[16] = {};
    int n = 0;
    for (size_t i = 0; valid && i < shape.size(); ++i) {
        if (shape[i] != 'X') {
            valid = s[i] == shape[i];
            continue;
        }
        const int digit = detail::HexDigit(s[i]);
        valid = digit >= 0;
        if (valid) bytes[n / 2] = static_cast<uint8_t>(bytes[n / 2] * 16 + digit);
        ++n;
    }
    if (!valid) throw rtl::EConvertError("'" + std::string(s) + "' is not a valid GUID value");
    TGUID g;
    g.D1 = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
    g.D2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    g.D3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i) g.D4[i] = bytes[8 + i];
    return g;
}

// The basic interface every interface derives from.
class IInterface {
public:
    virtual ~IInterface() = default;
};

// The interface I of the object, or nullptr (also for a null object).
template <class I> I* Supports(TObject* Object) {
    return dynamic_cast<I*>(Object);
}
template <class I> bool Supports(TObject* Object, I*& Intf) {
    Intf = dynamic_cast<I*>(Object);
    return Intf != nullptr;
}

} // namespace vcl
