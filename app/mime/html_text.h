#pragma once
// The readable text of an HTML part, for mail that has no plain text: tags dropped, entities
// decoded, paragraphs and line breaks kept. Nothing is fetched, no script runs, no image is read.
// Never fails: markup that libxml2 cannot make sense of gives whatever text it recovered.
#include <string>
#include <string_view>

namespace mime {

// html: UTF-8. The result is UTF-8 with "\n" between lines, no blank line at either end and never
// two blank lines in a row.
std::string HtmlToText(std::string_view html);

} // namespace mime
