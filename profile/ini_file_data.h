// The values of an INI key, one class per line kind of the values file: D (32-bit), S
// (string), B (binary), Z (multi-string), and the lines kept as they were because they
// could not be read (damaged, or written by a newer version).
//
// Each value answers the get of its own kind (the others fail), is replaced rather than
// changed by a set, copies itself, and appends its own lines, each ended by CR LF, to the
// text of the values file under a given name.
#pragma once

#include <memory>
#include <vector>

#include "foundation/string_array.h"
#include "foundation/strings.h"
#include "platform/types.h"
#include "profile/profile_store.h"

class YIniFileData {
public:
    virtual ~YIniFileData() = default;

    virtual bool GetMultiString(YStringArray& list) const;
    // The size rule of YProfilePrivateKey::GetBinary.
    virtual bool GetBinary(void* buffer, platform::DWORD& size) const;
    virtual bool GetString(YUnicodeString& value) const;
    virtual bool GetDword(platform::DWORD& value) const;
    // The kind a value listing reports.
    virtual YProfileValueKind GetKind() const = 0;
    // True for what the file holds after every other value: the multi-strings, and the
    // lines kept unread that followed one.
    virtual bool IsWrittenLast() const { return false; }
    // Appends the value's lines under the name.
    virtual void Write(YUnicodeString& text, const YUnicodeString& name) const = 0;
    virtual std::unique_ptr<YIniFileData> Clone() const = 0;
};

class YIniFileDataDword final : public YIniFileData {
public:
    explicit YIniFileDataDword(platform::DWORD value) : value_(value) {}
    bool GetDword(platform::DWORD& value) const override;
    YProfileValueKind GetKind() const override { return YProfileValueDword; }
    void Write(YUnicodeString& text, const YUnicodeString& name) const override;
    std::unique_ptr<YIniFileData> Clone() const override {
        return std::make_unique<YIniFileDataDword>(*this);
    }

private:
    platform::DWORD value_;
};

class YIniFileDataString final : public YIniFileData {
public:
    explicit YIniFileDataString(const YUnicodeString& value) : value_(value) {}
    bool GetString(YUnicodeString& value) const override;
    YProfileValueKind GetKind() const override { return YProfileValueString; }
    void Write(YUnicodeString& text, const YUnicodeString& name) const override;
    std::unique_ptr<YIniFileData> Clone() const override {
        return std::make_unique<YIniFileDataString>(*this);
    }

private:
    YUnicodeString value_;
};

class YIniFileDataBinary final : public YIniFileData {
public:
    YIniFileDataBinary(const void* data, platform::DWORD size);
    explicit YIniFileDataBinary(std::vector<platform::BYTE> bytes) : bytes_(std::move(bytes)) {}
    bool GetBinary(void* buffer, platform::DWORD& size) const override;
    YProfileValueKind GetKind() const override { return YProfileValueBinary; }
    void Write(YUnicodeString& text, const YUnicodeString& name) const override;
    std::unique_ptr<YIniFileData> Clone() const override {
        return std::make_unique<YIniFileDataBinary>(*this);
    }

private:
    std::vector<platform::BYTE> bytes_;
};

class YIniFileDataStringSz final : public YIniFileData {
public:
    explicit YIniFileDataStringSz(const YStringArray& list) : list_(list) {}
    bool GetMultiString(YStringArray& list) const override;
    YProfileValueKind GetKind() const override { return YProfileValueMultiString; }
    bool IsWrittenLast() const override { return true; }
    void Write(YUnicodeString& text, const YUnicodeString& name) const override;
    std::unique_ptr<YIniFileData> Clone() const override {
        return std::make_unique<YIniFileDataStringSz>(*this);
    }

private:
    YStringArray list_;
};

// Lines of the file that could not be read as a value, written back as they were, in their
// place: right after the value read before them, so lines that followed a multi-string
// stay among the multi-strings at the end of the file, and others among the D, S and B
// values. They have no name and are never listed.
class YIniFileDataUnparsed final : public YIniFileData {
public:
    YIniFileDataUnparsed(std::vector<YUnicodeString> lines, bool afterMultiString)
        : lines_(std::move(lines)), afterMultiString_(afterMultiString) {}
    YProfileValueKind GetKind() const override { return YProfileValueOther; }
    bool IsWrittenLast() const override { return afterMultiString_; }
    void Write(YUnicodeString& text, const YUnicodeString& name) const override;
    std::unique_ptr<YIniFileData> Clone() const override {
        return std::make_unique<YIniFileDataUnparsed>(*this);
    }

private:
    std::vector<YUnicodeString> lines_;
    bool afterMultiString_;
};
