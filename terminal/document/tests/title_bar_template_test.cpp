// The "Title Bar" template.
#include <gtest/gtest.h>

#include "terminal/document/title_bar_template.h"

namespace {

TEST(TitleBarTemplateTest, FieldsAndPercentSigns) {
    TitleBarFields fields;
    fields.session = u"Work";
    fields.host = u"host.example";
    fields.port = 2323;
    fields.user = u"tester";
    fields.extra = u"more";
    const struct {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"%h:%p", u"host.example:2323"},
        {u"%S on %H as %U", u"Work on host.example as tester"},
        {u"%x|%X", u"more|more"},
        {u"100%%", u"100%"},
        {u"a%qb", u"ab"},   // an unknown field gives nothing
        {u"end%", u"end"},  // so does a percent sign at the end
        {u"", u""},
        {u"plain", u"plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        EXPECT_EQ(ExpandTitleBarTemplate(c.text, fields), c.expected);
    }
}

}  // namespace
