#include "app/mime/body_text.h"

#include "app/mime/bidi_controls.h"
#include "app/mime/glib_owned.h"
#include "app/mime/html_text.h"
#include "app/mime/mime_library.h"
#include "app/mime/text_cut.h"
#include "app/mime/utf8_text.h"
#include "platform/core/ascii_case.h"

#include <gmime/gmime.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace mime {

namespace {

std::string mimeType(GMimeObject& part) {
    GMimeContentType* type = g_mime_object_get_content_type(&part);
    if (!type) return "text/plain";
    GText name(g_mime_content_type_get_mime_type(type));
    return name ? name.get() : "text/plain";
}

bool isAttachment(GMimeObject& part) {
    GMimeContentDisposition* disposition = g_mime_object_get_content_disposition(&part);
    return disposition && g_mime_content_disposition_is_attachment(disposition);
}

// The parts directly inside part, in their order; none for a leaf.
std::vector<GMimeObject*> childrenOf(GMimeObject& part) {
    std::vector<GMimeObject*> children;
    if (!GMIME_IS_MULTIPART(&part)) return children;
    GMimeMultipart* multipart = GMIME_MULTIPART(&part);
    for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i)
        children.push_back(g_mime_multipart_get_part(multipart, i));
    return children;
}

// The part that stands for a multipart/related: the one its "start" names, else its first.
GMimeObject* relatedRoot(GMimeMultipart& related) {
    if (const char* start = g_mime_object_get_content_type_parameter(GMIME_OBJECT(&related), "start")) {
        for (int i = 0; i < g_mime_multipart_get_count(&related); ++i) {
            GMimeObject* part = g_mime_multipart_get_part(&related, i);
            const char* id = g_mime_object_get_content_id(part);
            if (id && ("<" + std::string(id) + ">" == start || std::string(id) == start)) return part;
        }
    }
    return g_mime_multipart_get_count(&related) > 0 ? g_mime_multipart_get_part(&related, 0) : nullptr;
}

// The first part of the wanted text subtype that a reader takes for the message's body. The walk
// keeps its own stack: mail may nest parts deeper than the call stack would take.
GMimeObject* findBody(GMimeObject* root, std::string_view subtype) {
    std::vector<GMimeObject*> stack{root};
    while (!stack.empty()) {
        GMimeObject* part = stack.back();
        stack.pop_back();
        if (!part || isAttachment(*part)) continue;
        if (GMIME_IS_MULTIPART(part)) {
            if (EqualIgnoringAsciiCase(mimeType(*part), "multipart/related")) {
                stack.push_back(relatedRoot(*GMIME_MULTIPART(part)));
                continue;
            }
            const std::vector<GMimeObject*> children = childrenOf(*part);
            stack.insert(stack.end(), children.rbegin(), children.rend());
            continue;
        }
        if (GMIME_IS_PART(part) && EqualIgnoringAsciiCase(mimeType(*part), "text/" + std::string(subtype)))
            return part;
    }
    return nullptr;
}

// The content of a leaf part with its transfer encoding undone.
std::string decodedContent(GMimePart& part) {
    GMimeDataWrapper* content = g_mime_part_get_content(&part);
    if (!content) return {};
    Owned<GMimeStream> stream(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(content, stream.get());
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
    return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

std::string textOf(GMimePart& part, const std::string& fallbackCharset) {
    const std::string bytes = decodedContent(part);
    const char* charset = g_mime_object_get_content_type_parameter(GMIME_OBJECT(&part), "charset");
    // Mail that says ASCII often carries 8-bit text all the same.
    if (charset && !EqualIgnoringAsciiCase(charset, "us-ascii"))
        if (std::optional<std::string> text = CharsetToUtf8(bytes, charset)) return *text;
    return GuessedToUtf8(bytes, fallbackCharset);
}

// Line ends of any kind become "\n".
std::string unifiedLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // The stretches between carriage returns go over whole.
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t cr = std::min(text.find('\r', from), text.size());
        out.append(text.substr(from, cr - from));
        if (cr == text.size()) break;
        out += '\n';
        from = cr + (cr + 1 < text.size() && text[cr + 1] == '\n' ? 2 : 1);
    }
    return out;
}

// A name as mail gives it, on one line and in the order stored.
std::string oneLineName(std::string_view name) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
    const auto length = static_cast<std::int32_t>(name.size());
    std::string out;
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0x20 || c == 0x7F) {
            out += ' ';
        } else if (!IsBidiControl(static_cast<char32_t>(c))) {
            out.append(name.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
        }
    }
    return out;
}

// The size of the part's content once decoded, counted as it is written and kept nowhere.
std::size_t contentSize(GMimeObject& part) {
    Owned<GMimeStream> counter(g_mime_stream_null_new());
    if (GMIME_IS_PART(&part)) {
        if (GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(&part)))
            g_mime_data_wrapper_write_to_stream(content, counter.get());
    } else if (GMIME_IS_MESSAGE_PART(&part)) {
        if (GMimeMessage* message = g_mime_message_part_get_message(GMIME_MESSAGE_PART(&part)))
            g_mime_object_write_to_stream(GMIME_OBJECT(message), nullptr, counter.get());
    }
    return GMIME_STREAM_NULL(counter.get())->written;
}

std::string attachmentLine(GMimeObject& part) {
    const char* filename = GMIME_IS_PART(&part) ? g_mime_part_get_filename(GMIME_PART(&part)) : nullptr;
    if (!filename) filename = g_mime_object_get_content_disposition_parameter(&part, "filename");
    const std::string name = filename && *filename ? oneLineName(filename) : "(no name)";
    return "Attachment: " + name + " (" + mimeType(part) + ", " + std::to_string(contentSize(part)) +
           " bytes)";
}

// The parts that hold part, part itself included.
std::unordered_set<GMimeObject*> branchOf(GMimeObject* root, GMimeObject* part) {
    std::unordered_map<GMimeObject*, GMimeObject*> parents;
    std::vector<GMimeObject*> stack{root};
    while (!stack.empty()) {
        GMimeObject* node = stack.back();
        stack.pop_back();
        for (GMimeObject* child : childrenOf(*node)) {
            parents[child] = node;
            stack.push_back(child);
        }
    }
    std::unordered_set<GMimeObject*> branch;
    for (GMimeObject* node = part; node; node = parents.contains(node) ? parents[node] : nullptr)
        branch.insert(node);
    return branch;
}

// Every leaf part but the body, in the message's order; of an alternative that holds the body
// only the body's own branch, since the others are the same text once more.
std::vector<std::string> attachmentLines(GMimeObject* root, GMimeObject* body) {
    const std::unordered_set<GMimeObject*> bodyBranch =
        body ? branchOf(root, body) : std::unordered_set<GMimeObject*>{};
    std::vector<std::string> lines;
    std::vector<GMimeObject*> stack{root};
    while (!stack.empty()) {
        GMimeObject* part = stack.back();
        stack.pop_back();
        if (!part || part == body) continue;
        if (!GMIME_IS_MULTIPART(part)) {
            lines.push_back(attachmentLine(*part));
            continue;
        }
        const bool alternativeOfBody =
            bodyBranch.contains(part) && EqualIgnoringAsciiCase(mimeType(*part), "multipart/alternative");
        const std::vector<GMimeObject*> children = childrenOf(*part);
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            if (!alternativeOfBody || bodyBranch.contains(*child)) stack.push_back(*child);
    }
    return lines;
}

// Every line followed by CR LF, as the message pane takes its text.
std::string withCrLf(std::string_view text) {
    if (text.empty()) return {};
    if (text.back() == '\n') text.remove_suffix(1);
    std::string out;
    out.reserve(text.size() + text.size() / 32 + 2);
    for (std::size_t from = 0;;) {
        const std::size_t lineEnd = std::min(text.find('\n', from), text.size());
        out.append(text.substr(from, lineEnd - from));
        out += "\r\n";
        if (lineEnd == text.size()) return out;
        from = lineEnd + 1;
    }
}

} // namespace

std::optional<std::string> DisplayableBodyText(std::string_view message, const std::string& fallbackCharset,
                                               MessageEnd end) {
    EnsureMimeLibrary();
    Owned<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(message.data(), message.size()));
    Owned<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MESSAGE);
    Owned<GMimeMessage> parsed(g_mime_parser_construct_message(parser.get(), nullptr));
    if (!parsed) return std::nullopt;

    GMimeObject* root = g_mime_message_get_mime_part(parsed.get());
    GMimeObject* body = findBody(root, "plain");
    const bool html = !body && (body = findBody(root, "html"));
    std::string text;
    if (body) {
        text = unifiedLineEnds(textOf(*GMIME_PART(body), fallbackCharset));
        if (html) text = HtmlToText(text);
    }
    const std::vector<std::string> attachments = attachmentLines(root, body);
    if (!attachments.empty()) {
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        if (!text.empty()) text += "\n\n";
        for (const std::string& line : attachments)
            text += line + "\n";
    }

    std::string shown = CutText(text);
    if (end == MessageEnd::CutShort && shown.size() == text.size()) {
        if (!shown.empty() && shown.back() != '\n') shown += '\n';
        shown += RestLeftOut;
    }
    return withCrLf(shown);
}

} // namespace mime
