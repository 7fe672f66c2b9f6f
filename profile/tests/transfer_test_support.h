// Shared by the settings export and import tests: a subclass that copies a fixed catalogue
// of values (as the terminal's copies its option catalogue) and records its hooks, two
// configuration folders in INI files, and a router that records published reports.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/messages.h"
#include "profile/import_export_settings.h"
#include "profile/ini_file_store.h"
#include "profile/tests/ini_test_support.h"
#include "profile/tests/xml_store_test_support.h"

namespace transfer_test {

using xml_store_test::U;
using xml_store_test::Utf8;

// One value of the catalogue: its key path from the store's root (segments joined by
// backslashes), name and kind.
struct CatalogueValue {
    std::u16string keyPath;
    std::u16string name;
    YProfileValueKind kind;
};

// Descends a backslash path one key at a time (the XML store opens one name per step);
// the path is never empty.
inline std::unique_ptr<YProfileKey> OpenPath(YProfileKey& root, const std::u16string& path) {
    std::unique_ptr<YProfileKey> key;
    for (std::size_t start = 0; !path.empty() && start <= path.size();) {
        const std::size_t end = std::min(path.find(u'\\', start), path.size());
        const std::u16string segment = path.substr(start, end - start);
        YProfileKey& parent = key ? *key : root;
        key = std::make_unique<YProfileKey>(parent, ToYUnicodeString(segment));
        start = end + 1;
    }
    return key;
}

// Copies one value between keys; false when the source lacks it or the write fails.
inline bool CopyValue(YProfileKey& from, YProfileKey& to, const CatalogueValue& value) {
    const YUnicodeString name(value.name.c_str(), static_cast<int>(value.name.size()));
    switch (value.kind) {
        case YProfileValueDword: {
            platform::DWORD number = 0;
            return from.GetDword(name, number) && to.SetDword(name, number);
        }
        case YProfileValueString: {
            YUnicodeString text;
            return from.GetString(name, text) && to.SetString(name, text);
        }
        case YProfileValueBinary: {
            platform::DWORD size = 0;
            if (!from.GetBinary(name, nullptr, size)) {
                return false;
            }
            std::vector<platform::BYTE> bytes(size);
            return from.GetBinary(name, bytes.data(), size) &&
                   to.SetBinary(name, bytes.data(), size);
        }
        case YProfileValueMultiString: {
            YStringArray list;
            return from.GetMultiString(name, list) && to.SetMultiString(name, list);
        }
        default:
            return false;
    }
}

// Copies the catalogue of the configuration key between the live store and the document.
class CatalogueTransfer : public YImportExportSettings {
public:
    CatalogueTransfer(YProfileStoreFactory* factory, std::vector<CatalogueValue> catalogue)
        : YImportExportSettings(factory, u"Global", u"Ondrel", u"6.0"),
          catalogue_(std::move(catalogue)),
          factory_(factory) {}

    std::vector<std::u16string> exportFiles;
    std::vector<std::u16string> importNames;
    std::vector<std::string> calls;
    // What BeginTransfer answers; when true, BeginTransfer and the hooks it asks for are
    // recorded too.
    bool extra = false;
    // Run inside ExportSettings, to change the world while the document is open.
    std::function<void()> duringExport;

protected:
    void PrepareLog(YFileDestination&) override { calls.push_back("PrepareLog"); }
    bool BeginTransfer(const YCategorySet&) override {
        if (extra) {
            calls.push_back("BeginTransfer");
        }
        return extra;
    }
    void EndTransfer() override { calls.push_back("EndTransfer"); }
    bool ImportSettings(const YCategorySet& categories, YProfileKey& documentKey,
                        const YUnicodeString&, const YUnicodeString&) override {
        calls.push_back("ImportSettings");
        if (categories.Lookup(YString("global")) == nullptr) {
            return false;
        }
        YProfileStore live(factory_);
        for (const CatalogueValue& value : catalogue_) {
            auto from = OpenPath(documentKey, value.keyPath);
            auto to = OpenPath(live.GetRootKey(), value.keyPath);
            CopyValue(*from, *to, value);
        }
        return true;
    }
    void ImportExtra(const YCategorySet&, YProfileKey&) override { calls.push_back("ImportExtra"); }
    void GetImportFileNames(const YCategorySet&, YNameSet& names) override {
        for (const auto& name : importNames) {
            names.SetAt(ToYUnicodeString(name), true);
        }
    }
    void OnFileImported(const YUnicodeString& location, const YUnicodeString&) override {
        calls.push_back("OnFileImported " + Utf8(location));
    }
    void GetFolderSecurity(YSecurityDescriptor&) override {}
    void OnSettingsImported() override { calls.push_back("OnSettingsImported"); }
    void ExportSettings(const YCategorySet& categories, YProfileStore& liveStore,
                        YProfileKey& documentKey, const YUnicodeString&) override {
        calls.push_back("ExportSettings");
        if (duringExport) {
            duringExport();
        }
        if (categories.Lookup(YString("global")) == nullptr) {
            return;
        }
        for (const CatalogueValue& value : catalogue_) {
            auto from = OpenPath(liveStore.GetRootKey(), value.keyPath);
            auto to = OpenPath(documentKey, value.keyPath);
            CopyValue(*from, *to, value);
        }
    }
    void ExportExtra(const YCategorySet&, YProfileKey&) override { calls.push_back("ExportExtra"); }
    void GetExportFiles(const YCategorySet&, YNameSet& fileEntries) override {
        for (const auto& fileEntry : exportFiles) {
            fileEntries.SetAt(ToYUnicodeString(fileEntry), true);
        }
    }

private:
    std::vector<CatalogueValue> catalogue_;
    YProfileStoreFactory* factory_;
};

// Records every report and hands it to the destinations, as the program's router does.
class ForwardingRouter : public ini_test::RecordingRouter {
public:
    void RouteReport(IReportMessageParams* report) override {
        RecordingRouter::RouteReport(report);
        for (int index = 0; index < GetDestinationCount(); ++index) {
            GetDestination(index)->OnReport(report);
        }
    }
};

// Two configuration folders ("live" and "other"), an export folder "out", and the thread's
// reports recorded.
class TransferTest : public ini_test::IniFolderTest {
protected:
    void SetUp() override {
        IniFolderTest::SetUp();
        std::filesystem::create_directory(Native("other"));
        std::filesystem::create_directory(Native("out"));
        categories_.SetAt(YString("global"), true);
        current_ = &forwarding_;
    }

    bool Export(CatalogueTransfer& transfer, const std::string& path) {
        report_.Reset(0);
        return transfer.Export(U(Native(path)), categories_, report_);
    }
    bool Import(CatalogueTransfer& transfer, const std::string& path,
                const std::string& target = "") {
        report_.Reset(0);
        return transfer.Import(U(Native(path)), categories_,
                               target.empty() ? YUnicodeString() : U(Native(target)), report_);
    }
    // The codes published under a topic, in order.
    std::vector<platform::DWORD> Published(platform::LONG topic) const {
        std::vector<platform::DWORD> codes;
        for (const auto& seen : forwarding_.seen) {
            if (seen.topic == topic) {
                codes.push_back(seen.code);
            }
        }
        return codes;
    }

    ForwardingRouter forwarding_;
    YIniFileStoreFactory live_{Root()};
    YIniFileStoreFactory other_{Path("other")};
    YCategorySet categories_{kTransferSetBuckets};
    YReportMessageParams report_;
};

}  // namespace transfer_test
