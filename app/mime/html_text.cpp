#include "app/mime/html_text.h"

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace mime {

namespace {

struct DocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

std::string_view nameOf(const xmlNode& node) {
    return reinterpret_cast<const char*>(node.name);
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements whose content is no text for a reader.
bool isHidden(std::string_view name) {
    return isOneOf(name, {"head", "script", "style", "noscript", "template", "object", "iframe", "svg"});
}

// Blocks that a blank line sets apart from what is around them.
bool isParagraph(std::string_view name) {
    return isOneOf(name,
                   {"p", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "pre", "table", "ul", "ol", "dl"});
}

// Blocks that start and end a line of their own.
bool isLineBlock(std::string_view name) {
    return isOneOf(name, {"div", "li", "tr", "dt", "dd", "section", "article", "header", "footer", "address",
                          "center", "form", "hr", "nav", "aside", "main", "figure", "caption"});
}

// Builds lines from the text of the tree: white space runs become one space outside <pre>, and
// breaks asked for between blocks are written only once text follows them.
class TextBuilder {
  public:
    void text(std::string_view content, bool preformatted) {
        for (const char c : content) {
            if (preformatted) {
                if (c == '\r') continue;
                if (c == '\n') {
                    writeBreaks();
                    endLine();
                    continue;
                }
                put(c);
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
                space_ = true;
                continue;
            }
            put(c);
        }
    }
    // At least one line end (1) or a blank line (2) before the next text.
    void lineBreak(int level) {
        breaks_ = std::max(breaks_, level);
        space_ = false;
    }
    // A <br>: a line end of its own, even twice in a row.
    void forcedBreak() {
        writeBreaks();
        endLine();
        space_ = false;
        lineStarted_ = false;
    }
    // A cell of a table row: apart from the one before it.
    void cellGap() {
        if (lineStarted_) space_ = true;
    }

    std::string finish() {
        trimLine();
        // No blank lines at the end, never more than one in a row.
        while (!out_.empty() && out_.back() == '\n')
            out_.pop_back();
        std::string text;
        int newlines = 0;
        for (const char c : out_) {
            if (c == '\n') {
                if (++newlines > 2) continue;
            } else {
                newlines = 0;
            }
            text += c;
        }
        return text;
    }

  private:
    void put(char c) {
        writeBreaks();
        if (space_ && lineStarted_) out_ += ' ';
        space_ = false;
        out_ += c;
        lineStarted_ = true;
    }
    void writeBreaks() {
        if (breaks_ > 0 && !out_.empty()) {
            if (lineStarted_) endLine();
            if (breaks_ > 1) endLine();
        }
        breaks_ = 0;
    }
    void endLine() {
        trimLine();
        out_ += '\n';
        lineStarted_ = false;
    }
    void trimLine() {
        while (!out_.empty() && out_.back() == ' ')
            out_.pop_back();
    }

    std::string out_;
    int breaks_ = 0;
    bool space_ = false;
    bool lineStarted_ = false;
};

// An element to leave: the breaks it asks for after its content.
struct Exit {
    int level;
    bool cell;
};

// The tree in document order, with a stack of its own: depth is the markup's, not ours to bound.
void walk(const xmlNode* first, TextBuilder& builder) {
    struct Step {
        const xmlNode* node;
        bool preformatted;
        std::optional<Exit> exit;
    };
    std::vector<Step> stack{{first, false, std::nullopt}};
    while (!stack.empty()) {
        Step step = stack.back();
        stack.pop_back();
        if (step.exit) {
            if (step.exit->level) builder.lineBreak(step.exit->level);
            if (step.exit->cell) builder.cellGap();
            continue;
        }
        const xmlNode* node = step.node;
        if (!node) continue;
        stack.push_back({node->next, step.preformatted, std::nullopt});
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            if (node->content) builder.text(reinterpret_cast<const char*>(node->content), step.preformatted);
            continue;
        }
        if (node->type != XML_ELEMENT_NODE) continue;
        const std::string_view name = nameOf(*node);
        if (isHidden(name)) continue;
        if (name == "br") {
            builder.forcedBreak();
            continue;
        }
        const Exit exit{isParagraph(name) ? 2 : isLineBlock(name) ? 1 : 0, name == "td" || name == "th"};
        if (exit.level) builder.lineBreak(exit.level);
        if (exit.cell) builder.cellGap();
        stack.push_back({nullptr, false, exit});
        stack.push_back({node->children, step.preformatted || name == "pre", std::nullopt});
    }
}

} // namespace

std::string HtmlToText(std::string_view html) {
    if (html.empty()) return {};
    // No network, no error output; recover what it can of broken markup.
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                        HTML_PARSE_COMPACT;
    std::unique_ptr<xmlDoc, DocumentFree> document(
        htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8", options));
    if (!document) return {};
    TextBuilder builder;
    walk(document->children, builder);
    return builder.finish();
}

} // namespace mime
