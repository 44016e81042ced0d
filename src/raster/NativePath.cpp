/*
 * Converts between native path bytes and QString without losing any byte. Each valid UTF-8 run is
 * decoded normally, and each byte that starts no valid sequence becomes the lone character 0xDC00
 * plus that byte. NativePath reverses this by turning every such character without a high
 * surrogate before it back into its byte. DisplayPath shows the same characters as the replacement
 * character in messages, where the raw byte has no meaning.
 */
#include "raster/NativePath.h"

namespace qzs {

namespace {

constexpr char16_t kKeptByteBase = 0xDC00; // + the byte (0x80..0xFF)

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
int ValidSequence(const unsigned char* s, qsizetype n, qsizetype i)
{
    const unsigned char c = s[i];
    auto cont = [&](qsizetype k) { return i + k < n && (s[i + k] & 0xC0) == 0x80; };
    if (c < 0x80)
        return 1;
    // C0 and C1 fall through to 0 because they could only start overlong two-byte forms.
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2))
            return 0;
        const unsigned char c1 = s[i + 1];
        if (c == 0xE0 && c1 < 0xA0)
            return 0; // overlong
        if (c == 0xED && c1 >= 0xA0)
            return 0; // a surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3))
            return 0;
        const unsigned char c1 = s[i + 1];
        // F0 with a second byte below 0x90 is overlong; F4 with 0x90 or above lies beyond
        // U+10FFFF.
        if (c == 0xF0 && c1 < 0x90)
            return 0;
        if (c == 0xF4 && c1 >= 0x90)
            return 0;
        return 4;
    }
    return 0;
}

} // namespace

QString PathFromNative(const QByteArray& bytes)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    QString out;
    out.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        // Collects the longest valid run from i and decodes it in one call, then escapes one
        // invalid byte; for example, 'a', 0xFF, 'b' gives 'a', U+DCFF, 'b'.
        qsizetype j = i;
        while (j < n) {
            const int len = ValidSequence(s, n, j);
            if (len == 0)
                break;
            j += len;
        }
        if (j > i)
            out += QString::fromUtf8(bytes.constData() + i, j - i);
        if (j < n) {
            // An invalid byte is always 0x80 or above, because every ASCII byte is valid, so the
            // escape lies in 0xDC80..0xDCFF.
            out += QChar(char16_t(kKeptByteBase + s[j]));
            ++j;
        }
        i = j;
    }
    return out;
}

QByteArray NativePath(const QString& path)
{
    QByteArray out;
    out.reserve(path.size() * 3);
    qsizetype start = 0;
    const qsizetype n = path.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = path.at(i).unicode();
        // A low surrogate that follows a high one belongs to a real pair and is encoded by toUtf8
        // with its partner.
        const bool kept = u >= 0xDC80 && u <= 0xDCFF
            && !(i > 0 && QChar::isHighSurrogate(path.at(i - 1).unicode()));
        if (!kept)
            continue;
        out += path.mid(start, i - start).toUtf8();
        // Subtracting the base restores the byte; for example, U+DCFF gives 0xFF.
        out += char(u - kKeptByteBase);
        start = i + 1;
    }
    out += path.mid(start).toUtf8();
    return out;
}

QString DisplayPath(const QString& path)
{
    QString out = path;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t u = out.at(i).unicode();
        // Uses the same unpaired-surrogate test as NativePath, so exactly the characters that
        // stand for raw bytes are replaced.
        if (u >= 0xDC80 && u <= 0xDCFF && !(i > 0 && QChar::isHighSurrogate(out.at(i - 1).unicode())))
            out[i] = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

} // namespace qzs
