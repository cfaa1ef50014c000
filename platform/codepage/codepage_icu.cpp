/*
 * Converts between 8-bit text and Unicode through one ICU converter per CodePage. open sets the
 * converter up and probes it with the 128 ASCII bytes. ToUnicode converts, with undefined bytes
 * escaped by a callback, and then has escapeOneWayCharacters ask turnsBack whether the characters
 * yield their bytes again. FromUnicode writes escapes as raw bytes and hands the stretches between
 * them to appendConverted. The const methods still change the converter's state and the turnsBack_
 * cache, so two threads must not use one object at the same time.
 */
#include "platform/codepage/codepage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace platform {

namespace {

constexpr const char* FallbackCodePage = "windows-1252";

// Writes the escape character of every byte of a sequence the code page does not define.
void escapeUndefinedBytes(const void*, UConverterToUnicodeArgs* args, const char* codeUnits, int32_t length,
                          UConverterCallbackReason reason, UErrorCode* err) {
    // ICU also calls this when a converter is reset or closed; those calls bring no bytes to
    // escape.
    if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR) return;
    *err = U_ZERO_ERROR;
    // With err cleared, ICU takes the sequence as handled and goes on after it.
    for (int32_t i = 0; i < length && U_SUCCESS(*err); ++i) {
        const UChar escaped = static_cast<UChar>(EscapeBase + static_cast<unsigned char>(codeUnits[i]));
        // Offset i gives each escape the position of its own byte; with a shared offset,
        // escapeOneWayCharacters would take two escapes for one character.
        ucnv_cbToUWriteUChars(args, &escaped, 1, i, err);
    }
}

} // namespace

std::string CodePageNameOfCharset(int charset) {
    switch (charset) {
    case 0:
        return "windows-1252";
    case 1:
        return LocaleCodePageName();
    case 2:
        return "ISO-8859-1";
    case 77:
        return "macintosh";
    case 128:
        return "windows-932";
    case 129:
        return "windows-949";
    case 130:
        return "johab";
    case 134:
        return "windows-936";
    case 136:
        return "windows-950";
    case 161:
        return "windows-1253";
    case 162:
        return "windows-1254";
    case 163:
        return "windows-1258";
    case 177:
        return "windows-1255";
    case 178:
        return "windows-1256";
    case 186:
        return "windows-1257";
    case 204:
        return "windows-1251";
    case 222:
        return "windows-874";
    case 238:
        return "windows-1250";
    case 255:
        return "ibm-437";
    default:
        return FallbackCodePage;
    }
}

std::string CodePageNameInUse(int charset) {
    // By the name asked for, which for the locale's code page follows the environment.
    const std::string wanted = CodePageNameOfCharset(charset);
    static std::mutex guard;
    static std::map<std::string, std::string, std::less<>> names;
    const std::lock_guard<std::mutex> lock(guard);
    auto found = names.find(wanted);
    // The key is the name asked for and the value the name in use, so a converter that cannot be
    // opened is remembered as windows-1252 and not tried again. The lock is held during the
    // opening, so two callers do not both open it.
    if (found == names.end()) found = names.emplace(wanted, CodePage(wanted).Name()).first;
    return found->second;
}

void CodePage::ConverterClose::operator()(UConverter* converter) const {
    ucnv_close(converter);
}

CodePage::CodePage(int charset) {
    open(CodePageNameOfCharset(charset));
}

CodePage::CodePage(const std::string& name) {
    open(name);
}

CodePage::~CodePage() = default;
CodePage::CodePage(CodePage&&) noexcept = default;
CodePage& CodePage::operator=(CodePage&&) noexcept = default;

void CodePage::open(const std::string& name) {
    UErrorCode err = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name.c_str(), &err);
    name_ = name;
    if (U_FAILURE(err)) {
        if (converter) ucnv_close(converter);
        err = U_ZERO_ERROR;
        converter = ucnv_open(FallbackCodePage, &err);
        name_ = FallbackCodePage;
    }
    converter_.reset(converter);
    err = U_ZERO_ERROR;
    // The default callback puts the same substitute for different bytes, which would lose their
    // values.
    ucnv_setToUCallBack(converter, escapeUndefinedBytes, nullptr, nullptr, nullptr, &err);
    err = U_ZERO_ERROR;
    ucnv_setSubstChars(converter, "?", 1, &err);

    std::string ascii(128, '\0');
    for (int i = 0; i < 128; ++i)
        ascii[i] = static_cast<char>(i);
    // asciiTransparent_ is still false here, so outside UTF-8 even these bytes go through
    // turnsBack. Were it set earlier, the probe would take the very shortcut that it has to
    // justify.
    const QString text = ToUnicode(ascii);
    asciiTransparent_ = text.size() == 128 && FromUnicode(text) == ascii;
    // The round trip alone does not prove ASCII: a page that gives byte 0x5C another character and
    // turns it back would pass the test above.
    for (int i = 0; asciiTransparent_ && i < 128; ++i)
        asciiTransparent_ = text[i].unicode() == i;
}

QString CodePage::ToUnicode(std::string_view bytes, std::vector<std::int32_t>* unitOffsets) const {
    UConverter* converter = converter_.get();
    // Drops any shift state or half sequence that an earlier call left behind.
    ucnv_resetToUnicode(converter);
    // One byte gives at most one unit, and no character takes more units than bytes, except a
    // supplementary character of at least two bytes.
    QString text(static_cast<qsizetype>(bytes.size()) * 2 + 2, Qt::Uninitialized);
    std::vector<std::int32_t> offsets(static_cast<size_t>(text.size()));
    UChar* target = reinterpret_cast<UChar*>(text.data());
    UChar* const targetStart = target;
    const char* source = bytes.data();
    UErrorCode err = U_ZERO_ERROR;
    // The flush argument is true because bytes is the whole text: a lead byte cut off at the end
    // goes to the callback now instead of waiting for more input.
    ucnv_toUnicode(converter, &target, targetStart + text.size(), &source, bytes.data() + bytes.size(),
                   offsets.data(), true, &err);
    const auto length = static_cast<qsizetype>(target - targetStart);
    text.truncate(U_SUCCESS(err) ? length : 0);
    offsets.resize(static_cast<size_t>(text.size()));
    // The closing entry must be in place before the next call, which reads the end of the last
    // character from it.
    offsets.push_back(static_cast<std::int32_t>(bytes.size()));
    escapeOneWayCharacters(bytes, text, offsets);
    if (unitOffsets) *unitOffsets = std::move(offsets);
    return text;
}

// Replaces each character that would not give its bytes again by one escape per byte. Say the pair
// 0x87 0x90 gives a character that the page writes as 0x81 0xE0: it becomes U+DC87 U+DC90, with
// the offsets of the two bytes.
void CodePage::escapeOneWayCharacters(std::string_view bytes, QString& text,
                                      std::vector<std::int32_t>& offsets) const {
    // Every valid UTF-8 sequence comes back as itself.
    if (ucnv_getType(converter_.get()) == UCNV_UTF8) return;
    QString escaped;
    std::vector<std::int32_t> escapedOffsets;
    bool rebuilt = false;
    for (qsizetype unit = 0; unit < text.size();) {
        // The units of one character share the offset of its first byte.
        qsizetype next = unit + 1;
        while (next < text.size() && offsets[static_cast<size_t>(next)] == offsets[static_cast<size_t>(unit)])
            ++next;
        const std::int32_t from = offsets[static_cast<size_t>(unit)];
        const std::int32_t to = offsets[static_cast<size_t>(next)];
        const QStringView units = QStringView(text).sliced(unit, next - unit);
        const std::string_view source =
            bytes.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
        // An escape from the callback already stands for its byte, and the converter has no bytes
        // for a lone surrogate, so turnsBack is not asked.
        const bool escape = next - unit == 1 && IsEscapedByteAt(units, 0);
        const bool ascii =
            source.size() == 1 && units.size() == 1 && units[0].unicode() < 0x80 && asciiTransparent_;
        const bool oneWay = !escape && !ascii && !turnsBack(source, units);
        // Copying starts at the first one-way character; text without one stays as it is.
        if (oneWay && !rebuilt) {
            escaped = text.first(unit);
            escapedOffsets.assign(offsets.begin(), offsets.begin() + unit);
            rebuilt = true;
        }
        if (oneWay) {
            for (std::int32_t b = from; b < to; ++b) {
                escaped += QChar(static_cast<char16_t>(
                    EscapeBase + static_cast<unsigned char>(bytes[static_cast<size_t>(b)])));
                escapedOffsets.push_back(b);
            }
        } else if (rebuilt) {
            escaped += units;
            escapedOffsets.insert(escapedOffsets.end(), offsets.begin() + unit, offsets.begin() + next);
        }
        unit = next;
    }
    if (!rebuilt) return;
    escapedOffsets.push_back(offsets.back());
    text = std::move(escaped);
    offsets = std::move(escapedOffsets);
}

bool CodePage::turnsBack(std::string_view bytes, QStringView units) const {
    if (bytes.empty()) return false;
    std::uint8_t* known = nullptr;
    if (bytes.size() <= 2) {
        // Made on first use, 65,792 entries: a UTF-8 page never gets here and does without them.
        if (turnsBack_.empty()) turnsBack_.assign(256 + 256 * 256, 0);
        const auto first = static_cast<unsigned char>(bytes[0]);
        // The pair 0x81 0x40 has the index 256 + 129 * 256 + 64 = 33344, behind the 256 single
        // bytes.
        const size_t index =
            bytes.size() == 1 ? first : 256 + first * 256 + static_cast<unsigned char>(bytes[1]);
        known = &turnsBack_[index];
        if (*known != 0) return *known == 1;
    }
    UConverter* converter = converter_.get();
    std::string back(
        static_cast<size_t>(UCNV_GET_MAX_BYTES_FOR_STRING(units.size(), ucnv_getMaxCharSize(converter))),
        '\0');
    UErrorCode err = U_ZERO_ERROR;
    // This call resets the writing side of the converter itself, so one check does not affect the
    // next.
    const int32_t written = ucnv_fromUChars(converter, back.data(), static_cast<int32_t>(back.size()),
                                            reinterpret_cast<const UChar*>(units.data()),
                                            static_cast<int32_t>(units.size()), &err);
    // A failed conversion counts as not turning back, so the caller escapes the bytes and keeps
    // them.
    const bool same = U_SUCCESS(err) && std::string_view(back.data(), static_cast<size_t>(written)) == bytes;
    if (known) *known = same ? 1 : 2;
    return same;
}

std::string CodePage::FromUnicode(QStringView text, std::vector<std::int32_t>* unitOffsets) const {
    std::string out;
    if (unitOffsets) {
        unitOffsets->clear();
        unitOffsets->reserve(text.size() + 1);
    }
    // Escaped bytes are written as they are; the code page converts the stretches between them.
    qsizetype from = 0;
    // Runs one step past the end so that the last stretch is converted too. For "ab", U+DC81, "c",
    // step 2 converts "ab" and writes byte 0x81, and step 4 converts "c".
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !IsEscapedByteAt(text, i)) continue;
        if (i > from) appendConverted(text.mid(from, i - from), out, unitOffsets);
        if (i < text.size()) {
            if (unitOffsets) unitOffsets->push_back(static_cast<std::int32_t>(out.size()));
            out.push_back(static_cast<char>(text[i].unicode() - EscapeBase));
        }
        from = i + 1;
    }
    if (unitOffsets) unitOffsets->push_back(static_cast<std::int32_t>(out.size()));
    return out;
}

void CodePage::appendConverted(QStringView text, std::string& out,
                               std::vector<std::int32_t>* unitOffsets) const {
    UConverter* converter = converter_.get();
    ucnv_resetFromUnicode(converter);
    const std::size_t base = out.size();
    // The macro bounds the output for this many units, so the conversion does not run out of room.
    const auto room =
        static_cast<std::size_t>(UCNV_GET_MAX_BYTES_FOR_STRING(text.size(), ucnv_getMaxCharSize(converter)));
    out.resize(base + room);
    std::vector<std::int32_t> byteSources(unitOffsets ? room : 0);
    char* target = out.data() + base;
    char* const targetStart = target;
    const UChar* source = reinterpret_cast<const UChar*>(text.data());
    UErrorCode err = U_ZERO_ERROR;
    ucnv_fromUnicode(converter, &target, targetStart + room, &source, source + text.size(),
                     unitOffsets ? byteSources.data() : nullptr, true, &err);
    // A failed stretch adds no bytes; its units then all get the offset base.
    const auto written = static_cast<std::size_t>(U_SUCCESS(err) ? target - targetStart : 0);
    out.resize(base + written);
    if (!unitOffsets) return;
    // Every unit starts where the first byte made from it stands; a unit that made no byte of its
    // own (the second half of a surrogate pair) belongs to the character before it.
    const std::size_t first = unitOffsets->size();
    unitOffsets->resize(first + text.size(), -1);
    std::int32_t* units = unitOffsets->data() + first;
    // Backwards, so that the first byte of a character is written last and wins: a unit that made
    // bytes 0 and 1 gets base + 1, then base.
    for (std::size_t j = written; j-- > 0;) {
        const std::int32_t unit = byteSources[j];
        if (unit >= 0 && unit < text.size()) units[unit] = static_cast<std::int32_t>(base + j);
    }
    std::int32_t previous = static_cast<std::int32_t>(base);
    for (qsizetype u = 0; u < text.size(); ++u) {
        // For a surrogate pair that made bytes from base on, the second unit is still -1 and takes
        // base from the first.
        if (units[u] < 0) units[u] = previous;
        previous = units[u];
    }
}

} // namespace platform
