// The small stacks the HTML style keeps its levels on: strings, integers, font-style sets and untyped pointers. The
// top of a stack is the value last pushed; each stack answers a fixed value for its top while it is empty, so a
// reader never has to test for emptiness first.
#pragma once

#include "platform/vcl/Graphics.h"
#include "platform/vcl/System.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TLMDStringStack : public vcl::TObject {
    VCL_CLASS(TLMDStringStack, vcl::TObject)
public:
    TLMDStringStack() = default;
    void Push(const std::string& Value) { items_.push_back(Value); }
    void Pop() {
        if (!items_.empty()) items_.pop_back();
    }
    // Empty text on an empty stack. The text is read in place: it stays until the stack changes.
    const std::string& Top() const { return items_.empty() ? empty_ : items_.back(); }
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }

private:
    std::vector<std::string> items_;
    inline static const std::string empty_;
};

class TLMDIntegerStack : public vcl::TObject {
    VCL_CLASS(TLMDIntegerStack, vcl::TObject)
public:
    // What Top answers on an empty stack.
    static constexpr int32_t EmptyValue = -10000;
    TLMDIntegerStack() = default;
    void Push(int32_t Value) { items_.push_back(Value); }
    void Pop() {
        if (!items_.empty()) items_.pop_back();
    }
    int32_t Top() const { return items_.empty() ? EmptyValue : items_.back(); }
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }

private:
    std::vector<int32_t> items_;
};

// A font-style set held as an object, as the font-style stack keeps its entries.
class TLMDFontStyles : public vcl::TObject {
    VCL_CLASS(TLMDFontStyles, vcl::TObject)
public:
    TLMDFontStyles() = default;
    explicit TLMDFontStyles(vcl::TFontStyles AStyles) : Styles(AStyles) {}
    vcl::TFontStyles Styles;
};

class TLMDFontStyleStack : public vcl::TObject {
    VCL_CLASS(TLMDFontStyleStack, vcl::TObject)
public:
    TLMDFontStyleStack() = default;
    void Push(vcl::TFontStyles Value) { items_.push_back(std::make_unique<TLMDFontStyles>(Value)); }
    void Pop() {
        if (!items_.empty()) items_.pop_back();
    }
    // The empty set on an empty stack.
    vcl::TFontStyles Top() const { return items_.empty() ? vcl::TFontStyles() : items_.back()->Styles; }
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }

private:
    std::vector<std::unique_ptr<TLMDFontStyles>> items_;
};

class TLMDPointerStack : public vcl::TObject {
    VCL_CLASS(TLMDPointerStack, vcl::TObject)
public:
    TLMDPointerStack() = default;
    void Push(void* Value) { items_.push_back(Value); }
    void Pop() {
        if (!items_.empty()) items_.pop_back();
    }
    // nullptr on an empty stack.
    void* Top() const { return items_.empty() ? nullptr : items_.back(); }
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }

private:
    std::vector<void*> items_;
};
