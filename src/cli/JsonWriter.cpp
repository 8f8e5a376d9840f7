/*
 * Builds JSON text by appending to one string. Each member or element passes through Key, which
 * uses a single flag to decide whether a comma goes first: an opening bracket clears it, and a
 * finished value or closing bracket sets it. Nesting is not tracked, so callers must pair their
 * Begin and End calls themselves.
 */
#include "cli/JsonWriter.h"

void JsonWriter::Key(const char *key)
{
    if (m_needComma)
        m_text += u',';
    if (key)
        m_text += Quoted(QString::fromUtf8(key)) + u':';
    m_needComma = true;
}

void JsonWriter::BeginObject(const char *key)
{
    Key(key);
    m_text += u'{';
    m_needComma = false;
}

void JsonWriter::EndObject()
{
    m_text += u'}';
    m_needComma = true;
}

void JsonWriter::BeginArray(const char *key)
{
    Key(key);
    m_text += u'[';
    m_needComma = false;
}

void JsonWriter::EndArray()
{
    m_text += u']';
    m_needComma = true;
}

void JsonWriter::Value(const char *key, const QString &text)
{
    Key(key);
    m_text += Quoted(text);
}

void JsonWriter::Value(const char *key, qint64 number)
{
    Key(key);
    m_text += QString::number(number);
}

void JsonWriter::Bool(const char *key, bool flag)
{
    Key(key);
    m_text += flag ? QLatin1String("true") : QLatin1String("false");
}

void JsonWriter::Null(const char *key)
{
    Key(key);
    m_text += QLatin1String("null");
}

QString JsonWriter::Quoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
                out += QString::asprintf("\\u%04x", c.unicode());
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}
