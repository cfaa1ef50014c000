#pragma once
// The memo's text as the 8-bit bytes of its code page, line by line, with the mapping between
// byte offsets and the document's UTF-16 units. A line is converted when first asked for after a
// change, so an edit costs the lines it touched. Never fails: bytes the code page does not define
// are kept as escape characters, and so is every byte of a character that the document would take
// for a line break or a frame mark, so that any byte string comes back from the document as it was.
#include "platform/codepage/codepage.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QTextDocument;

// How the memo's bytes become characters: through its font's character set, or as UTF-8 whatever
// that says (a text that is Unicode already, such as decoded mail).
enum class TextEncoding { FontCharset, Utf8 };

class MemoTextMirror {
  public:
    MemoTextMirror(const QTextDocument& document, int charset);
    MemoTextMirror(const MemoTextMirror&) = delete;
    MemoTextMirror& operator=(const MemoTextMirror&) = delete;

    int Charset() const { return charset_; }
    // Every line converts anew through the character set's code page, unless the encoding is UTF-8.
    void SetCharset(int charset);
    TextEncoding Encoding() const { return encoding_; }
    // Every line converts anew.
    void SetEncoding(TextEncoding encoding);
    // Stays at the same address for the life of the mirror.
    const platform::CodePage& CodePage() const { return codePage_; }

    // To be called with every contentsChange of the document.
    void DocumentChanged(int position, int removed, int added);

    // Lines are the document's blocks, an empty last one included.
    std::int32_t BlockCount() const;
    // The byte index of the first character of line; -1 when there is no such line.
    std::int32_t LineStart(std::int32_t line) const;
    // Bytes of line without its line break; 0 when there is no such line.
    std::int32_t LineLength(std::int32_t line) const;
    std::string_view LineBytes(std::int32_t line) const;
    std::int32_t TextLength() const;
    // The lines joined by CR LF.
    const std::string& Text() const;
    // The bytes of Text() from index from up to index to, into out; without building Text().
    void CopyBytes(std::int32_t from, std::int32_t to, char* out) const;
    // The line that holds a byte index, a line break belonging to the line it ends; indexes
    // outside the text give the first or the last line.
    std::int32_t LineOfByte(std::int32_t index) const;

    // Within one line: the unit of the character that holds a byte (bytes past the line's end give
    // the line's unit count), the first unit whose character starts at or after a byte, and the
    // byte at which the character of a unit starts.
    std::int32_t UnitAtOrBefore(std::int32_t line, std::int32_t byteInLine) const;
    std::int32_t UnitAtOrAfter(std::int32_t line, std::int32_t byteInLine) const;
    std::int32_t ByteOfUnit(std::int32_t line, std::int32_t unit) const;

    // Bytes as document text: CR LF becomes a paragraph break, every other byte goes through the
    // code page.
    QString ToDocumentText(std::string_view bytes) const;
    // The same for a text that is to replace the document's whole text: its lines are kept, and
    // the change that leaves the document holding exactly that text takes them instead of
    // converting the document's lines back, until DropPrepared.
    QString PrepareText(std::string_view bytes);
    void DropPrepared();

  private:
    struct Line {
        bool converted = false;
        std::string bytes;
        std::vector<std::int32_t> unitBytes; // per unit plus a closing entry; empty: one byte per unit
        // unitBytes are not filled yet: they follow from bytes when a position first asks.
        bool unitsPending = false;
    };
    const Line& line(std::int32_t number) const;
    // The line with its unitBytes filled.
    const Line& lineWithUnits(std::int32_t number) const;
    void convert(std::int32_t number, Line& line) const;
    void invalidateAll();
    void openCodePage();
    void ensureStarts() const;
    // unitBytes, when given, receives per unit of the segment the byte its character starts at.
    void appendSegment(std::string_view bytes, QString& out,
                       std::vector<std::int32_t>* unitBytes = nullptr) const;
    bool adoptPrepared();

    const QTextDocument& document_;
    int charset_;
    TextEncoding encoding_ = TextEncoding::FontCharset;
    platform::CodePage codePage_;
    mutable std::vector<Line> lines_;
    mutable std::vector<std::int32_t> starts_; // per line, then the text length plus 2
    mutable bool startsValid_ = false;
    mutable std::string text_;
    mutable bool textValid_ = false;
    std::vector<Line> prepared_;
    QString preparedText_;
};
