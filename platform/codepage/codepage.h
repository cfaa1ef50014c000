#pragma once
// Code pages at the toolkit's edge: a font's character set names the code page through which the
// 8-bit text of a pane becomes Unicode and back. Never fails: a byte the code page does not
// define, or whose character would not turn back into the same bytes, becomes the escape character
// EscapeBase + byte and turns back into that byte, so every byte string survives a round trip; a
// character the code page cannot write becomes "?".
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct UConverter;

namespace platform {

// Escape characters for undefined bytes: EscapeBase + byte, lone low surrogates, which no
// converter ever produces (the private use area is taken by real characters of some pages).
// Bytes from 0x80 on come out as U+DC80 to U+DCFF.
constexpr char16_t EscapeBase = 0xDC00;
// True when the unit at index of text is an escape: in the range and not the second half of a
// surrogate pair.
constexpr bool IsEscapedByteAt(QStringView text, qsizetype index) {
    const char16_t unit = text[index].unicode();
    if (unit < EscapeBase || unit > EscapeBase + 0xFF) return false;
    return index == 0 || !QChar::isHighSurrogate(text[index - 1].unicode());
}

// The converter name of a font character set: 0 ANSI gives windows-1252, 1 DEFAULT the locale's
// code page, 2 SYMBOL the bytes as Latin-1, and so on; an unknown value gives windows-1252.
std::string CodePageNameOfCharset(int charset);

// The converter name that a code page of the character set uses (CodePage(charset).Name()),
// its converter opened only the first time that name is asked for.
std::string CodePageNameInUse(int charset);

// The locale's code page from the environment, whatever setlocale has done; the C locale counts
// as UTF-8, as it does for the toolkit.
std::string LocaleCodePageName();

class CodePage {
  public:
    // The code page of a font character set. A converter that the ICU data lacks (johab on
    // Debian 12) gives windows-1252, which keeps the bytes.
    explicit CodePage(int charset);
    // A code page by its converter name; an unknown name gives windows-1252.
    explicit CodePage(const std::string& name);
    ~CodePage();
    CodePage(CodePage&&) noexcept;
    CodePage& operator=(CodePage&&) noexcept;

    // The converter name actually in use.
    const std::string& Name() const { return name_; }

    // True when the bytes 0 to 127 are ASCII and back, one unit per byte.
    bool IsAsciiTransparent() const { return asciiTransparent_; }

    // Bytes to text. unitOffsets, when given, receives for every UTF-16 unit of the result the
    // offset of the first byte of its character, then one closing entry: bytes.size().
    QString ToUnicode(std::string_view bytes, std::vector<std::int32_t>* unitOffsets = nullptr) const;

    // Text to bytes. unitOffsets, when given, receives for every UTF-16 unit of text the offset
    // in the result of the first byte of its character, then one closing entry: the result's size.
    std::string FromUnicode(QStringView text, std::vector<std::int32_t>* unitOffsets = nullptr) const;

  private:
    struct ConverterClose {
        void operator()(UConverter* converter) const;
    };
    void open(const std::string& name);
    void appendConverted(QStringView text, std::string& out, std::vector<std::int32_t>* unitOffsets) const;
    void escapeOneWayCharacters(std::string_view bytes, QString& text,
                                std::vector<std::int32_t>& offsets) const;
    bool turnsBack(std::string_view bytes, QStringView units) const;

    std::string name_;
    std::unique_ptr<UConverter, ConverterClose> converter_;
    bool asciiTransparent_ = false;
    // Whether the character of one byte or a pair of bytes turns back into them: 0 not known yet,
    // 1 yes, 2 no; single bytes first, then pairs. Filled as characters come.
    mutable std::vector<std::uint8_t> turnsBack_;
};

} // namespace platform
