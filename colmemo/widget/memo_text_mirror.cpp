/*
 * Holds the document's blocks as 8-bit lines and answers byte and unit position queries from them.
 * A change puts blank entries in place of the lines it touched, or of all lines when these cannot
 * be told; the next query runs ensureStarts, which converts the blank ones and sums the lengths
 * into starts_. Positions inside a line come from its unitBytes table. Text bound for the document
 * is cut at CR LF and passed through appendSegment, and PrepareText keeps the cut lines so that
 * DocumentChanged can adopt them.
 */
#include "colmemo/widget/memo_text_mirror.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cstring>

namespace {

// Characters that the document does not keep as text inside a line.
bool isStructural(char16_t unit) {
    return unit == u'\n' || unit == u'\r' || unit == 0x2028 || unit == 0x2029 || unit == 0xFDD0 ||
           unit == 0xFDD1;
}

// The UTF-8 bytes of text, each unit's first byte in unitBytes and a closing entry after them,
// written directly: the code page's converter costs more than the rest of a line's conversion.
// False for a lone surrogate, which escapes a byte: the code page writes those.
bool appendUtf8(QStringView text, std::string& bytes, std::vector<std::int32_t>& unitBytes) {
    // Three bytes per unit is the upper bound: a surrogate pair takes four bytes but counts as two
    // units.
    bytes.reserve(static_cast<size_t>(text.size()) * 3);
    unitBytes.reserve(static_cast<size_t>(text.size()) + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        const auto start = static_cast<std::int32_t>(bytes.size());
        unitBytes.push_back(start);
        char32_t c = unit;
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(unit, text[++i].unicode());
            // Both halves of the pair belong to the character's bytes.
            unitBytes.push_back(start);
        } else if (QChar::isSurrogate(unit)) {
            return false;
        }
        // The length of the sequence follows from the size of c. U+00E9 takes the two-byte form:
        // 0xE9 >> 6 is 3, giving 0xC3, and the low six bits 0x29 give 0xA9.
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (c >> 18));
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    unitBytes.push_back(static_cast<std::int32_t>(bytes.size()));
    return true;
}

// Well-formed UTF-8 without a character that the document would not keep inside a line, straight
// into out with each unit's first byte in unitBytes, as the UTF-8 code page gives them; false,
// with both as they were, for anything else, which the code page then converts.
bool appendWellFormedUtf8(std::string_view bytes, QString& out, std::vector<std::int32_t>* unitBytes) {
    // No character takes more units than bytes: both are written in place, then cut to size.
    const qsizetype outSize = out.size();
    // The sizes before the call are kept because both outputs may already hold earlier segments,
    // which a failure must leave untouched.
    const size_t unitsSize = unitBytes ? unitBytes->size() : 0;
    out.resize(outSize + static_cast<qsizetype>(bytes.size()));
    // The pointer is taken after the resize, which may move the buffer; out must not change size
    // again until finish.
    char16_t* units = reinterpret_cast<char16_t*>(out.data()) + outSize;
    std::int32_t* starts = nullptr;
    if (unitBytes) {
        unitBytes->resize(unitsSize + bytes.size());
        starts = unitBytes->data() + unitsSize;
    }
    size_t count = 0;
    // Every exit goes through here: success cuts the outputs to the units written, failure cuts
    // them back to their sizes at entry.
    const auto finish = [&](bool wellFormed) {
        out.resize(outSize + (wellFormed ? static_cast<qsizetype>(count) : 0));
        if (unitBytes) unitBytes->resize(unitsSize + (wellFormed ? count : 0));
        return wellFormed;
    };
    const auto byteAt = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // The bounds check comes first, so a sequence cut off by the end of bytes counts as malformed
    // instead of being read past the end. The limits low and high narrow the second byte for some
    // leads.
    const auto continuation = [&](size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return i < bytes.size() && byteAt(i) >= low && byteAt(i) <= high;
    };
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char lead = byteAt(i);
        char32_t c = 0;
        size_t length = 1;
        // The lead ranges and second-byte limits admit only shortest forms: C0 and C1 are left
        // out, E0 needs A0 or more and F0 needs 90 or more. ED stops at 9F to keep surrogates out,
        // and F4 at 8F to stay within U+10FFFF.
        if (lead < 0x80) {
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF && continuation(i + 1)) {
            c = lead & 0x1F;
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF &&
                   continuation(i + 1, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF) &&
                   continuation(i + 2)) {
            c = lead & 0x0F;
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4 &&
                   continuation(i + 1, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF) &&
                   continuation(i + 2) && continuation(i + 3)) {
            c = lead & 0x07;
            length = 4;
        } else {
            return finish(false);
        }
        // Each continuation byte adds six bits. For E2 82 AC, c goes from 2 to 0x82 and then to
        // 0x20AC.
        for (size_t k = 1; k < length; ++k)
            c = (c << 6) | (byteAt(i + k) & 0x3F);
        // One structural character gives up the whole segment, since its bytes have to become
        // escapes, which appendSegment makes on its slower path.
        if (c < 0x10000 && isStructural(static_cast<char16_t>(c))) return finish(false);
        const auto start = static_cast<std::int32_t>(i);
        if (c < 0x10000) {
            units[count] = static_cast<char16_t>(c);
            if (starts) starts[count] = start;
            ++count;
        } else {
            units[count] = QChar::highSurrogate(c);
            units[count + 1] = QChar::lowSurrogate(c);
            // Both halves get the same first byte, which is how the position lookups recognize the
            // units of one character.
            if (starts) starts[count] = starts[count + 1] = start;
            count += 2;
        }
        i += length;
    }
    return finish(true);
}

} // namespace

MemoTextMirror::MemoTextMirror(const QTextDocument& document, int charset)
    : document_(document), charset_(charset), codePage_(charset) {
    invalidateAll();
}

void MemoTextMirror::SetCharset(int charset) {
    // The character set is stored also while the encoding is UTF-8, so that a return to
    // FontCharset finds it.
    charset_ = charset;
    openCodePage();
}

void MemoTextMirror::SetEncoding(TextEncoding encoding) {
    encoding_ = encoding;
    openCodePage();
}

void MemoTextMirror::openCodePage() {
    codePage_ = encoding_ == TextEncoding::Utf8 ? platform::CodePage(std::string("UTF-8"))
                                                : platform::CodePage(charset_);
    // The stored bytes came from the former code page, so none of them can be kept.
    invalidateAll();
}

void MemoTextMirror::invalidateAll() {
    // One blank entry per block; the conversion waits until line() asks for it.
    lines_.assign(static_cast<size_t>(document_.blockCount()), Line{});
    startsValid_ = false;
    textValid_ = false;
}

void MemoTextMirror::DocumentChanged(int position, int, int added) {
    // Both flags are cleared before the prepared lines are tried, because that path returns early
    // and its lines need new starts and a new joined text as well.
    startsValid_ = false;
    textValid_ = false;
    if (adoptPrepared()) return;
    const auto oldCount = static_cast<std::int32_t>(lines_.size());
    const std::int32_t newCount = document_.blockCount();
    const QTextBlock first = document_.findBlock(position);
    const QTextBlock last = document_.findBlock(position + added);
    // A position past the last block finds none and is taken as the last line.
    const std::int32_t firstLine = first.isValid() ? first.blockNumber() : newCount - 1;
    const std::int32_t lastNew = last.isValid() ? last.blockNumber() : newCount - 1;
    const std::int32_t lastOld = lastNew - (newCount - oldCount);
    // A range that does not fit the old lines means the stored entries no longer match the
    // document, so everything is converted anew. A lastOld of firstLine - 1 is allowed: it erases
    // nothing and only inserts.
    if (firstLine < 0 || lastNew < firstLine || lastOld < firstLine - 1 || lastOld >= oldCount) {
        invalidateAll();
        return;
    }
    // The lines from firstLine to lastOld became the lines from firstLine to lastNew.
    lines_.erase(lines_.begin() + firstLine, lines_.begin() + lastOld + 1);
    const std::int32_t insertedLines = lastNew - firstLine + 1;
    lines_.insert(lines_.begin() + firstLine, static_cast<size_t>(insertedLines), Line{});
}

void MemoTextMirror::convert(std::int32_t number, Line& line) const {
    const QString text = document_.findBlockByNumber(number).text();
    // An empty table stands for one byte per unit, which the ASCII path below relies on by leaving
    // it empty.
    line.unitBytes.clear();
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii && codePage_.IsAsciiTransparent()) {
        line.bytes = text.toStdString();
    } else {
        line.bytes.clear();
        if (encoding_ != TextEncoding::Utf8 || !appendUtf8(text, line.bytes, line.unitBytes))
            line.bytes = codePage_.FromUnicode(text, &line.unitBytes);
        // Equal sizes alone do not prove one byte per unit, as a surrogate pair could be stored in
        // two bytes, so each entry must also equal its own index. In UTF-8 a line of "a" and
        // U+00E9 has the table 0, 1, 3 and keeps it.
        bool oneBytePerUnit = line.bytes.size() == static_cast<size_t>(text.size());
        for (size_t u = 0; oneBytePerUnit && u < line.unitBytes.size(); ++u)
            oneBytePerUnit = line.unitBytes[u] == static_cast<std::int32_t>(u);
        if (oneBytePerUnit) line.unitBytes.clear();
    }
    line.converted = true;
}

const MemoTextMirror::Line& MemoTextMirror::line(std::int32_t number) const {
    // The number is not checked here; callers test it against lines_ first. The reference holds
    // until lines_ is changed.
    Line& found = lines_[static_cast<size_t>(number)];
    if (!found.converted) convert(number, found);
    return found;
}

const MemoTextMirror::Line& MemoTextMirror::lineWithUnits(std::int32_t number) const {
    line(number);
    Line& found = lines_[static_cast<size_t>(number)];
    // Only lines taken from PrepareText can be pending; convert fills the table at once or leaves
    // it empty on purpose.
    if (!found.unitsPending) return found;
    // The code page is the one the document text came through: a new one converts every line anew.
    QString units;
    // The units are produced a second time only for their offsets and then thrown away.
    appendSegment(found.bytes, units, &found.unitBytes);
    // appendSegment gives entries for units only, so the closing one, the line's byte length, is
    // added here.
    found.unitBytes.push_back(static_cast<std::int32_t>(found.bytes.size()));
    found.unitsPending = false;
    return found;
}

void MemoTextMirror::ensureStarts() const {
    if (startsValid_) return;
    // A change that reached us without its notification shows as a different block count.
    if (static_cast<std::int32_t>(lines_.size()) != document_.blockCount())
        const_cast<MemoTextMirror*>(this)->invalidateAll();
    // One entry more than there are lines. For "ab" CR LF "c" the entries are 0, 4 and 7: each
    // line counts two bytes for a break, the last one too, although it has none.
    starts_.resize(lines_.size() + 1);
    std::int32_t start = 0;
    for (size_t n = 0; n < lines_.size(); ++n) {
        starts_[n] = start;
        // Taking the size converts a blank line, so once startsValid_ is set, every line is
        // converted.
        start += static_cast<std::int32_t>(line(static_cast<std::int32_t>(n)).bytes.size()) + 2;
    }
    starts_[lines_.size()] = start;
    startsValid_ = true;
}

std::int32_t MemoTextMirror::BlockCount() const {
    // Run first because it also brings lines_ back to the document's block count.
    ensureStarts();
    return static_cast<std::int32_t>(lines_.size());
}

std::int32_t MemoTextMirror::LineStart(std::int32_t number) const {
    ensureStarts();
    if (number < 0 || number >= static_cast<std::int32_t>(lines_.size())) return -1;
    return starts_[static_cast<size_t>(number)];
}

std::int32_t MemoTextMirror::LineLength(std::int32_t number) const {
    return static_cast<std::int32_t>(LineBytes(number).size());
}

std::string_view MemoTextMirror::LineBytes(std::int32_t number) const {
    ensureStarts();
    if (number < 0 || number >= static_cast<std::int32_t>(lines_.size())) return {};
    // The view points into the stored line and must not be used after a change to the text or the
    // code page.
    return line(number).bytes;
}

std::int32_t MemoTextMirror::TextLength() const {
    ensureStarts();
    // The last entry counts a break that the last line does not have, hence the 2: with entries 0,
    // 4 and 7 the text is 5 bytes long.
    return starts_.back() - 2;
}

const std::string& MemoTextMirror::Text() const {
    if (textValid_) return text_;
    ensureStarts();
    text_.clear();
    text_.reserve(static_cast<size_t>(TextLength()));
    for (size_t n = 0; n < lines_.size(); ++n) {
        if (n > 0) text_ += "\r\n";
        // Read without line(), since ensureStarts has left every line converted.
        text_ += lines_[n].bytes;
    }
    textValid_ = true;
    return text_;
}

void MemoTextMirror::CopyBytes(std::int32_t from, std::int32_t to, char* out) const {
    // The range is cut to the text, so an empty or reversed one copies nothing. No closing zero is
    // written, and out must have room for the bytes of the range.
    from = std::max(from, 0);
    to = std::min(to, TextLength());
    // TextLength has already made starts_ valid. From the second round on, from stands at the
    // start of line n.
    for (std::int32_t n = LineOfByte(from); from < to; ++n) {
        const std::int32_t start = starts_[static_cast<size_t>(n)];
        const std::string& bytes = line(n).bytes;
        const std::int32_t textEnd = start + static_cast<std::int32_t>(bytes.size());
        // The line's bytes from where the copy stands, then as much of its CR LF as it takes.
        if (from < std::min(textEnd, to)) {
            const auto count = static_cast<size_t>(std::min(textEnd, to) - from);
            std::memcpy(out, bytes.data() + (from - start), count);
            out += count;
            from += static_cast<std::int32_t>(count);
        }
        // A range may begin or end between CR and LF. In "ab" CR LF "c", bytes 3 to 5 skip the
        // copy above, write the LF here and take "c" in the next round.
        for (; from < std::min(textEnd + 2, to); ++from)
            *out++ = from == textEnd ? '\r' : '\n';
    }
}

std::int32_t MemoTextMirror::LineOfByte(std::int32_t index) const {
    ensureStarts();
    const auto found = std::upper_bound(starts_.begin(), starts_.end() - 1, index);
    const auto number = static_cast<std::int32_t>(found - starts_.begin()) - 1;
    return std::clamp<std::int32_t>(number, 0, static_cast<std::int32_t>(lines_.size()) - 1);
}

std::int32_t MemoTextMirror::UnitAtOrBefore(std::int32_t number, std::int32_t byteInLine) const {
    // LineStart both rejects a missing line and brings the lines up to date before one is looked
    // up.
    if (LineStart(number) < 0) return 0;
    const Line& found = lineWithUnits(number);
    const auto length = static_cast<std::int32_t>(found.bytes.size());
    byteInLine = std::clamp(byteInLine, 0, length);
    if (found.unitBytes.empty()) return byteInLine;
    // With the table 0, 1, 3, byte 2 lies inside the second character and gives unit 1, while byte
    // 3 meets the closing entry and gives 2, the unit count.
    const auto at = std::upper_bound(found.unitBytes.begin(), found.unitBytes.end(), byteInLine);
    // The closing entry stands for the line's end; units of one character share its first byte.
    auto unit = static_cast<std::int32_t>(at - found.unitBytes.begin()) - 1;
    // A surrogate pair has two equal entries and the search lands on the second, so this steps
    // back to the first. For 0, 0, 4, byte 2 gives unit 0, not the middle of the pair.
    while (unit > 0 &&
           found.unitBytes[static_cast<size_t>(unit - 1)] == found.unitBytes[static_cast<size_t>(unit)])
        --unit;
    return unit;
}

std::int32_t MemoTextMirror::UnitAtOrAfter(std::int32_t number, std::int32_t byteInLine) const {
    if (LineStart(number) < 0) return 0;
    const Line& found = lineWithUnits(number);
    const auto length = static_cast<std::int32_t>(found.bytes.size());
    byteInLine = std::clamp(byteInLine, 0, length);
    if (found.unitBytes.empty()) return byteInLine;
    // The first entry not below the byte is wanted, so a byte inside a character moves on to the
    // next one: with 0, 1, 3, byte 2 gives unit 2. Of two equal entries the first is found, so a
    // pair is not split.
    const auto at = std::lower_bound(found.unitBytes.begin(), found.unitBytes.end(), byteInLine);
    return static_cast<std::int32_t>(at - found.unitBytes.begin());
}

std::int32_t MemoTextMirror::ByteOfUnit(std::int32_t number, std::int32_t unit) const {
    if (LineStart(number) < 0) return 0;
    const Line& found = lineWithUnits(number);
    if (found.unitBytes.empty()) return std::clamp(unit, 0, static_cast<std::int32_t>(found.bytes.size()));
    const auto last = static_cast<std::int32_t>(found.unitBytes.size()) - 1;
    // A unit past the end is held to the closing entry, the line's byte length. The second half of
    // a pair gives the byte where the pair starts.
    return found.unitBytes[static_cast<size_t>(std::clamp(unit, 0, last))];
}

QString MemoTextMirror::ToDocumentText(std::string_view bytes) const {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    size_t from = 0;
    for (;;) {
        // Only the two bytes together end a line; a lone CR or LF stays in its segment and is left
        // to appendSegment. A text that ends in CR LF yields one more, empty segment.
        const size_t lineEnd = bytes.find("\r\n", from);
        appendSegment(
            bytes.substr(from, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - from),
            out);
        if (lineEnd == std::string_view::npos) break;
        out += QChar(u'\n');
        from = lineEnd + 2;
    }
    return out;
}

QString MemoTextMirror::PrepareText(std::string_view bytes) {
    // Lines left from an earlier call are dropped, so that prepared_ and preparedText_ describe
    // the same text.
    prepared_.clear();
    preparedText_.clear();
    preparedText_.reserve(static_cast<qsizetype>(bytes.size()));
    size_t from = 0;
    for (;;) {
        const size_t lineEnd = bytes.find("\r\n", from);
        const std::string_view segment =
            bytes.substr(from, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - from);
        Line& line = prepared_.emplace_back();
        line.bytes = segment;
        // preparedText_ grows over all segments, so this segment's unit count is the growth from
        // here.
        const auto start = preparedText_.size();
        appendSegment(segment, preparedText_);
        // No character gives more units than it has bytes, so as many units as bytes is one unit
        // per byte, which needs no table (as a conversion back leaves it). Any other line gets
        // its table once a position in it is asked for: most lines never are.
        line.unitsPending = segment.size() != static_cast<size_t>(preparedText_.size() - start);
        line.converted = true;
        if (lineEnd == std::string_view::npos) break;
        preparedText_ += QChar(u'\n');
        from = lineEnd + 2;
    }
    return preparedText_;
}

void MemoTextMirror::DropPrepared() {
    prepared_.clear();
    preparedText_.clear();
}

bool MemoTextMirror::adoptPrepared() {
    // The block count is compared first as a cheap test, before the whole text is fetched.
    if (prepared_.empty() || static_cast<size_t>(document_.blockCount()) != prepared_.size()) return false;
    // The document keeps its paragraph breaks as separators of their own; the lines between them
    // are compared whole.
    const QString held = document_.toRawText();
    // A line feed in preparedText_ and a paragraph separator in the document are one unit each, so
    // equal texts have equal sizes, and the slices below stay within both.
    if (held.size() != preparedText_.size()) return false;
    const QStringView have(held);
    const QStringView want(preparedText_);
    // The bound includes want.size() so that the last line is compared too, even an empty one
    // after a closing break; from then passes the size and the loop ends.
    for (qsizetype from = 0; from <= want.size();) {
        qsizetype lineEnd = want.indexOf(u'\n', from);
        if (lineEnd < 0) lineEnd = want.size();
        if (have.sliced(from, lineEnd - from) != want.sliced(from, lineEnd - from)) return false;
        if (lineEnd < want.size() && have[lineEnd] != QChar::ParagraphSeparator) return false;
        from = lineEnd + 1;
    }
    // The lines can be used only once, as they are moved out; a mismatch above returns with them
    // still in place for a later change.
    lines_ = std::move(prepared_);
    DropPrepared();
    return true;
}

void MemoTextMirror::appendSegment(std::string_view bytes, QString& out,
                                   std::vector<std::int32_t>* unitBytes) const {
    // A failed attempt restores both outputs, so the code page below starts from the same state.
    if (encoding_ == TextEncoding::Utf8 && appendWellFormedUtf8(bytes, out, unitBytes)) return;
    std::vector<std::int32_t> offsets;
    const QString text = codePage_.ToUnicode(bytes, &offsets);
    if (unitBytes) unitBytes->reserve(static_cast<size_t>(text.size()) + 1);
    qsizetype plainFrom = 0; // the units since the last structural one, appended at once
    const auto appendPlain = [&](qsizetype to) {
        out += QStringView(text).sliced(plainFrom, to - plainFrom);
        // Offsets count from the start of this segment, as unitBytes does.
        if (unitBytes) unitBytes->insert(unitBytes->end(), offsets.begin() + plainFrom, offsets.begin() + to);
    };
    for (qsizetype u = 0; u < text.size(); ++u) {
        if (!isStructural(text[u].unicode())) continue;
        appendPlain(u);
        plainFrom = u + 1;
        // Each of these is one unit; its bytes run up to the next character's first byte.
        for (std::int32_t b = offsets[static_cast<size_t>(u)]; b < offsets[static_cast<size_t>(u) + 1]; ++b) {
            // Each byte becomes an escape unit with an entry of its own. If U+2028 comes from the
            // bytes E2 80 A8 at 5, three units are added with the entries 5, 6 and 7.
            out += QChar(static_cast<char16_t>(platform::EscapeBase +
                                               static_cast<unsigned char>(bytes[static_cast<size_t>(b)])));
            if (unitBytes) unitBytes->push_back(b);
        }
    }
    // The units after the last structural one, or the whole text when there was none.
    appendPlain(text.size());
}
