/*
 * Turns small pieces of HTML into plain text with HtmlToText and compares the result exactly,
 * white space included. The rows fix which elements give text, which start a line and how blank
 * lines are limited.
 */
#include "app/mime/html_text.h"

#include <gtest/gtest.h>

namespace {

// The html is handed over as UTF-8, whatever charset its markup names.
struct HtmlCase {
    const char* catches;
    const char* html;
    const char* text;
};

// Lines are parted by a single LF and the text has no line break at its end. Blank lines come from
// paragraphs or from repeated breaks: "<br><br>" gives one, neighbouring "<div>" blocks none.
const HtmlCase htmlCases[] = {
    {"tags dropped", "<b>bold</b> and <i>italic</i>", "bold and italic"},
    {"entities decoded", "caf&eacute; &amp; &lt;tea&gt; &#8364;5 &#x263A;", "café & <tea> €5 ☺"},
    {"paragraphs set apart by one blank line", "<p>one</p><p>two</p>", "one\n\ntwo"},
    {"line breaks kept, twice in a row too", "a<br>b<br><br>c", "a\nb\n\nc"},
    {"white space runs become one space", "a \n\t  b", "a b"},
    {"pre keeps its lines and spaces", "<pre>x  y\nz</pre>", "x  y\nz"},
    {"script, style and head hold no text",
     "<html><head><title>T</title><style>p{}</style></head><body><script>alert(1)</script>text</body></html>",
     "text"},
    {"blocks on lines of their own", "<div>a</div><div>b</div>text", "a\nb\ntext"},
    {"table cells apart, rows on lines", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>",
     "a b\nc"},
    {"no blank lines at the ends", "<p></p><p>x</p><p></p>", "x"},
    {"unclosed markup recovered", "<p>open <b>bold", "open bold"},
    {"a charset named inside the markup changes nothing: the text is UTF-8 by then",
     "<head><meta http-equiv=\"Content-Type\" content=\"text/html; "
     "charset=iso-8859-1\"></head><p>caf\xC3\xA9</p>",
     "café"},
    {"an image is no text", "<img src=\"http://example.org/x.png\" alt=\"x\">seen", "seen"},
};

TEST(HtmlToText, KeepsTheTextAReaderSees) {
    for (const HtmlCase& c : htmlCases)
        EXPECT_EQ(mime::HtmlToText(c.html), c.text) << c.catches;
}

} // namespace
