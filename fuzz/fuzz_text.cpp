// The marker toolkit's cutting and decoding operations, the code-page
// conversions and the file-name cleaning, on any text a page may hold.
// Input: one byte choosing the operation, two markers ending in 0x01, then
// the text (read as UTF-8, or as raw bytes by the conversions).

#include "FuzzInput.h"
#include "download/PhotoNaming.h"
#include "text/FileName.h"
#include "text/TextToolkit.h"

namespace {

constexpr int kCodePages[] = {CP_GBK, CP_BIG5, CP_EUCKR, CP_UTF8};

// True for U+0000 to U+001F and U+007F to U+009F; a space and U+00A0 already pass as ordinary
// characters.
bool IsControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

// No cut keeps half of a surrogate pair at its end.
bool EndsWhole(QStringView whole, QStringView cut)
{
    // The size test must come before whole.at(), which would read past the end when nothing was
    // cut off. A high surrogate at the end fails only if its low half is the next unit of whole;
    // one that stood alone there is accepted.
    return cut.isEmpty() || cut.size() == whole.size() || !cut.back().isHighSurrogate()
        || !whole.at(cut.size()).isLowSurrogate();
}

// op arrives divided by 3: its low three bits choose the case, the bits above are that case's
// parameters. With op 25, 25 % 8 is 1 and 25 & 8 is set, so SkipPast runs with a true third
// argument.
void Cutting(uint8_t op, const QString &start, const QString &end, const QString &input)
{
    QString text = input;
    switch (op % 8) {
    case 0: {
        const int flags = (op >> 3) & 3;
        const QString value = CutBetween(text, start, end, flags);
        FUZZ_CHECK(value.size() <= input.size() && text.size() <= input.size(), input);
        FUZZ_CHECK((flags & CUT_CONSUME) || text == input, input);
        break;
    }
    case 1: {
        const qsizetype at = SkipPast(text, start, op & 8);
        FUZZ_CHECK(at == -1 ? text == input : input.endsWith(text), input);
        break;
    }
    case 2: {
        const qsizetype at = TruncateAt(text, start);
        FUZZ_CHECK(at == -1 ? text == input : (text.size() == at && input.startsWith(text)), input);
        FUZZ_CHECK(TextBefore(input, start).size() <= input.size(), input);
        break;
    }
    case 3:
        // DropThrough takes from the front, so a suffix of input must remain. text is then
        // restored, because CutAt is judged against the whole input and must leave a prefix.
        DropThrough(text, {start, end});
        FUZZ_CHECK(input.endsWith(text), input);
        text = input;
        CutAt(text, {start, end});
        FUZZ_CHECK(input.startsWith(text), input);
        break;
    case 4: {
        QStringList pieces;
        const qsizetype count = SplitBy(input, start, pieces);
        const qsizetype occurrences = CountOf(input, start);
        FUZZ_CHECK(count == occurrences, input);
        // With "," as the marker, "a,b,c" has two occurrences and gives three pieces. Without an
        // occurrence pieces stays empty instead of holding the whole input, so the join below is
        // skipped then.
        FUZZ_CHECK(occurrences == 0 ? pieces.isEmpty() : pieces.size() == occurrences + 1, input);
        FUZZ_CHECK(pieces.isEmpty() || pieces.join(start) == input, input);
        break;
    }
    case 5: {
        // op is at most 85 here, so count runs from 0 to 70 in steps of 7.
        const qsizetype count = qsizetype(op >> 3) * 7;
        const QStringView cut = LeftWhole(input, count);
        FUZZ_CHECK(cut.size() <= count && input.startsWith(cut), input);
        FUZZ_CHECK(EndsWhole(input, cut), input);
        break;
    }
    case 6:
        FUZZ_CHECK(UnescapeUnicode(input).size() <= input.size(), input);
        DecodeHtmlEntities(text);
        FUZZ_CHECK(text.size() <= input.size(), input);
        FUZZ_CHECK(StripTags(input).size() <= input.size(), input);
        break;
    // Nothing is compared in this case: the calls only have to return without a crash.
    case 7:
        UrlDecode(input, op & 8);
        ReplacePairs(text, start, end);
        break;
    }
}

void Conversions(uint8_t op, const QByteArray &bytes)
{
    const int codePage = kCodePages[(op >> 3) % 4];
    const QString text = FromCodePage(bytes, codePage);
    // Whatever was read travels through UTF-8 unchanged.
    FUZZ_CHECK(FromCodePage(ToCodePage(text, CP_UTF8), CP_UTF8) == text, text);
    // Two bytes for each UTF-16 unit, so a surrogate pair takes four and there is no room for a
    // byte-order mark.
    FUZZ_CHECK(ToUtf16Le(text).size() == 2 * text.size(), text);
    // Once through the code page, a text stays what it is.
    const QString once = FromCodePage(ToCodePage(text, codePage), codePage);
    // The first trip may lose characters the code page lacks, so the second is compared with once
    // and not with text.
    FUZZ_CHECK(FromCodePage(ToCodePage(once, codePage), codePage) == once, once);
    IsUtf8(bytes);
    ToGbk(text);
}

void FileNames(uint8_t op, const QString &input)
{
    QString name = input;
    const bool albumMode = op & 8;
    SanitizeFileName(name, albumMode);
    for (const QChar c : std::as_const(name))
        FUZZ_CHECK(!IsControl(c) && c != u'/' && c != u'\\', name);
    FUZZ_CHECK(name != u"." && name != u"..", name);
    FUZZ_CHECK(!albumMode || IsSafeFileName(name), name);
    QString folder = name;
    LimitFolderName(folder);
    // Shortening must not make a safe name unsafe. An empty result passes, and so does a name that
    // was not safe before, which can get this far only without albumMode.
    FUZZ_CHECK(folder.isEmpty() || IsSafeFileName(folder) || !IsSafeFileName(name), folder);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t op = in.Byte();
    const QString start = QString::fromUtf8(in.Piece('\x01'));
    const QString end = QString::fromUtf8(in.Piece('\x01'));
    const QByteArray rest = in.Rest();
    // The remainder picks the group and the quotient goes on as its op: byte 40 gives 40 % 3 = 1
    // and 40 / 3 = 13, so Conversions runs with 13 >> 3 = 1, CP_BIG5.
    switch (op % 3) {
    case 0:
        Cutting(op / 3, start, end, QString::fromUtf8(rest));
        break;
    case 1:
        Conversions(op / 3, rest);
        break;
    case 2:
        FileNames(op / 3, QString::fromUtf8(rest));
        break;
    }
    return 0;
}
