// AboutDialog: the About box (template 101, "About Ondrel"): the banner, the version line
// and two links, to the maker's web site and to its support page, which open in the
// browser when clicked.
#pragma once

#include <string>

#include "foundation_ui/static_url.h"
#include "platform/framework/dialog.h"

class AboutDialog : public platform::Dialog {
public:
    static constexpr platform::UINT kTemplateId = 101;
    static constexpr char16_t kWebPage[] = u"https://www.yorlith.com/";
    static constexpr char16_t kSupportPage[] = u"https://www.yorlith.com/support/";

    // The program's version as its version text formats it ("9.0.1 (build 12)").
    explicit AboutDialog(std::u16string versionText, platform::Wnd* parent = nullptr);

    bool OnInitDialog() override;

    // "Version " + the version + "   -   Official Release - February 24, 2009".
    static std::u16string VersionLine(const std::u16string& versionText);

private:
    std::u16string versionText_;
    YStaticURL webLink_;
    YStaticURL supportLink_;
};
